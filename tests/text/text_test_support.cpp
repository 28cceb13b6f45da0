/*
 * Makes test entities from lists of group codes and reads their groups back through the same host
 * interface. The makers build a list, append a colour if the spec has one and pass it to Make. The
 * readers fetch a new list on each call and release it before they return, so their results are
 * copies that outlive the list. A group that is missing is recorded as a test failure and yields
 * an empty value, so the test runs on.
 */
#include "text_test_support.h"

#include "host/resbuf.h"

#include <gtest/gtest.h>

namespace text_testing {

using runtime_testing::Make;

namespace {

// The colour node is linked behind the last node, so the result is still one list with the same
// head. The list must have at least one node. Colour 0 is appended like other colours; a negative
// one is not.
ResultBuffer* WithColour(ResultBuffer* list, int colour) {
    if (colour < 0)
        return list;
    ResultBuffer* last = list;
    while (last->next)
        last = last->next;
    last->next = sds_buildlist(62, colour, 0);
    return list;
}

// The entity's first node of the code through read, the list released afterwards.
template <typename Read>
auto ReadNode(const EntityName& entity, int code, Read read) {
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* node = list;
    while (node && node->type != code)
        node = node->next;
    EXPECT_NE(node, nullptr) << "group " << code << " of " << host::FormatList(list);
    // EXPECT_NE does not stop the test, so a missing group still needs a value: an empty string, 0
    // or (0, 0). The value is read before the release because the node goes with its list.
    auto value = node ? read(node) : decltype(read(node)){};
    sds_relrb(list);
    return value;
}

} // namespace

EntityName Text(const TextSpec& spec) {
    Point3 at = {spec.at.x, spec.at.y, 0}, alignment = {0, 0, 0};
    // With 72 and 73 at 0 the text is placed by group 10, and the alignment point in 11 can stay
    // at the origin.
    return Make(WithColour(sds_buildlist(TYPE_GROUP0, "TEXT", 8, spec.layer, 10, at, 40, spec.height, 1,
                                         spec.content, 50, spec.rotation, 72, 0, 11, alignment, 73, 0, 0),
                           spec.colour));
}

EntityName Attdef(const TextSpec& spec, const char* tag) {
    Point3 at = {spec.at.x, spec.at.y, 0}, alignment = {0, 0, 0};
    // An ATTDEF keeps its vertical justification in group 74, where a TEXT uses 73.
    return Make(WithColour(sds_buildlist(TYPE_GROUP0, "ATTDEF", 8, spec.layer, 10, at, 40, spec.height, 1,
                                         spec.content, 2, tag, 3, "Prompt", 50, spec.rotation, 70, 0, 72, 0,
                                         11, alignment, 74, 0, 0),
                           spec.colour));
}

EntityName MText(const TextSpec& spec, int attachment) {
    Point3 at = {spec.at.x, spec.at.y, 0};
    return Make(WithColour(sds_buildlist(TYPE_GROUP0, "MTEXT", 8, spec.layer, 10, at, 40, spec.height, 71,
                                         attachment, 1, spec.content, 50, spec.rotation, 0),
                           spec.colour));
}

std::string TextGroup(const EntityName& entity, int code) {
    return ReadNode(entity, code, [](const ResultBuffer* node) {
        return node->value.string ? std::string(node->value.string) : std::string();
    });
}

double RealGroup(const EntityName& entity, int code) {
    return ReadNode(entity, code, [](const ResultBuffer* node) { return node->value.real; });
}

int ShortGroup(const EntityName& entity, int code) {
    return ReadNode(entity, code,
                    [](const ResultBuffer* node) { return static_cast<int>(node->value.integer); });
}

Xy PointGroup(const EntityName& entity, int code) {
    return ReadNode(entity, code, [](const ResultBuffer* node) {
        return Xy{node->value.point[0], node->value.point[1]};
    });
}

bool HasGroup(const EntityName& entity, int code) {
    ResultBuffer* list = sds_entget(&entity);
    bool found = false;
    for (const ResultBuffer* node = list; node; node = node->next)
        found = found || node->type == code;
    sds_relrb(list);
    return found;
}

bool Exists(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    sds_relrb(list);
    // A deleted entity gives no list. The pointer is compared after the release but no longer
    // followed.
    return list != nullptr;
}

std::vector<standin::ShownDialog> DialogsShown(int templateId) {
    std::vector<standin::ShownDialog> shown;
    for (const standin::ShownDialog& dialog : standin::ShownDialogs())
        if (dialog.templateName == "#" + std::to_string(templateId))
            shown.push_back(dialog);
    return shown;
}

int CheckedWhenOpened(const standin::ShownDialog& dialog, int control) {
    const standin::ControlView* view = dialog.opened.Control(control);
    EXPECT_NE(view, nullptr) << control;
    // The -1 cannot be mistaken for an unchecked or checked control.
    return view ? view->check : -1;
}

} // namespace text_testing
