// Helpers of the drawing tools' tests, beside the layer tests' session helpers: small drawings made
// through the host interface, the entities and points read back, the whole drawing as one text for
// comparisons, and the host's undo and screen state after a run.
#pragma once

#include "layer_test_support.h"

#include <sds.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace draw_testing {

using namespace layers_testing;

EntityName MakeLine(double x1, double y1, double x2, double y2, const char* layer = "0");
// An LWPOLYLINE through the points (x, y, bulge), closed or open.
EntityName MakePolyline(std::initializer_list<std::array<double, 3>> points, bool closed,
                        const char* layer = "0");

// The main entities of the drawing (not erased), in order.
std::vector<EntityName> Entities();
// Their types ("LINE LINE LWPOLYLINE").
std::string Types();
// The first point of group `code` of the entity, as "x,y" rounded to 1e-6 ("-0" shown as "0").
std::string PointText(const EntityName& entity, int code);
// Every point of group `code`, each as PointText gives it, joined by blanks.
std::string PointsText(const EntityName& entity, int code);
// Every real of group `code`, with five decimals, joined by blanks.
std::string RealsText(const EntityName& entity, int code);
double RealOf(const EntityName& entity, int code, double fallback = 0.0);
std::string TextOf(const EntityName& entity, int code);
bool SameName(const EntityName& a, const EntityName& b);

// A point variable's x and y as PointText gives them.
std::string PointVariableText(const char* name);
// Sets a real system variable (the test fails when the host refuses it).
void SetReal(const char* name, double value);

// The whole drawing as DXF text, for before-and-after comparisons.
std::string DrawingText();
// Undo groups still open in the drawing, and rubber-band lines still on the screen.
int OpenUndoGroups();
std::size_t StrayVectors();
// The command the host is still running ("" when none).
std::string PendingCommand();
// Checks that a run left no undo group open, no selection set alive and no command pending.
void ExpectNothingLeft();

// The linetypes the independent reader of python3-ezdxf finds in a linetype file (kind "lin") or a
// DXF drawing ("dxf"): name to "description<TAB>elements" as tests/draw/read_linetypes.py prints
// them (UTF-8); nothing when python3-ezdxf is not installed.
std::optional<std::map<std::string, std::string>> ReadLinetypesIndependently(const std::string& kind,
                                                                             const std::string& path);

} // namespace draw_testing
