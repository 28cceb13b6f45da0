// Helpers of the text tools' tests: texts made through the host interface, their groups read
// back, and the dialogs the library showed.
#pragma once

#include "layer_test_support.h"

#include "standin/dialogs.h"

#include <sds.h>

#include <string>
#include <vector>

namespace text_testing {

using namespace layers_testing;

struct Xy {
    double x = 0.0;
    double y = 0.0;
};

// A TEXT (or ATTDEF, with a tag) with its content at (x, y) on the layer.
struct TextSpec {
    const char* content = "A";
    Xy at{};
    double height = 2.5;
    double rotation = 0.0; // radians
    const char* layer = "0";
    int colour = -1; // without a colour of its own when negative
};
EntityName Text(const TextSpec& spec);
EntityName Attdef(const TextSpec& spec, const char* tag);
// An MTEXT with its content at (x, y), attached at `attachment`.
EntityName MText(const TextSpec& spec, int attachment = 1);

// Groups of an entity as the host lists them (the test fails when the group is missing).
std::string TextGroup(const EntityName& entity, int code);
double RealGroup(const EntityName& entity, int code);
int ShortGroup(const EntityName& entity, int code);
Xy PointGroup(const EntityName& entity, int code);
bool HasGroup(const EntityName& entity, int code);
bool Exists(const EntityName& entity);

// The dialogs shown, by template id ("#133").
std::vector<standin::ShownDialog> DialogsShown(int templateId);
// The check state of a control when the dialog first waited for the user.
int CheckedWhenOpened(const standin::ShownDialog& dialog, int control);

} // namespace text_testing
