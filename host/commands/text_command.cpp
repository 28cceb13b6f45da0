// TEXT: a single-line text by its start point (or, justified "Center", its centre point on the
// baseline), height, rotation and contents, in the plane of the user's system and in the current
// text style.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "geometry/text_box.h"
#include "geometry/view_frames.h"
#include "host/session.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <unordered_map>

namespace host {

namespace {

// The rotation of the last text the command made, per drawing (0 before the first).
double& LastRotation(const Drawing& drawing) {
    // The map lasts as long as the process, and a drawing's first lookup inserts 0. References to
    // its elements survive later insertions, which RunText needs, as it holds one while it waits
    // for answers.
    static std::unordered_map<std::int32_t, double> rotations;
    return rotations[drawing.id()];
}

// The format must take exactly one double. A result over 127 characters is cut off.
std::string Prompt(const char* format, double value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// TEXTSTYLE is looked up at the call, so RunText calls this after its Style option can no longer
// change it.
const DbObject* CurrentStyle(const Drawing& drawing) {
    return drawing.Object(drawing.FindRecord(Table::Style, TextVariable("TEXTSTYLE")));
}

// A missing style and a style without the group both give the fallback.
double StyleReal(const DbObject* style, int code, double fallback) {
    const Group* group = style ? style->Find(code) : nullptr;
    return group ? group->real() : fallback;
}

// The angle of the line from a to b (world points) in the user's system.
double AngleInUcs(const Vec3& a, const Vec3& b) {
    // Only the difference of the points is transformed, so the origin of the user's system plays
    // no part. The angle is in radians; equal points give 0.
    Frame ucs = CurrentUcs();
    Vec3 d = ucs.VectorFromWorld(b - a);
    return std::atan2(d.y, d.x);
}

} // namespace

// Asks for the place, the height if the style fixes none, the rotation and the contents, then
// builds the entity's groups. TEXTSTYLE and TEXTSIZE change as soon as they are answered and stay
// changed if no text is made.
CommandTask RunText(Context& context) {
    Drawing& drawing = context.drawing();
    bool centred = false;
    Reply start;
    for (;;) {
        start = co_await context.Ask({"Specify start point of text or [Justify/Style]: ", "Justify Style",
                                      kWantKeyword | kWantPoint, false});
        if (start.IsKeyword("Justify")) {
            // The answer is not looked at, because Center is the only option offered.
            co_await context.Ask({"Enter an option [Center]: ", "Center", kWantKeyword, false});
            start = co_await context.Ask({"Specify center point of text: ", "", kWantPoint, false});
            centred = true;
            break;
        }
        if (start.IsKeyword("Style")) {
            Reply name = co_await context.Ask(
                {"Enter style name <" + TextVariable("TEXTSTYLE") + ">: ", "", kWantText, true});
            // Enter or an empty name leaves the style alone; after that, as after a valid name,
            // the start point is asked again.
            if (name.kind == Reply::Kind::Text && !name.text.empty() &&
                SetVariableChecked("TEXTSTYLE", VarValue::Text(name.text)) != 0) {
                context.Print("Cannot find text style \"" + name.text + "\".");
                co_return STATUS_ERROR;
            }
            continue;
        }
        break;
    }
    Frame ucs = CurrentUcs();
    Vec3 startUcs = ucs.PointFromWorld(start.point);
    const DbObject* style = CurrentStyle(drawing);
    // A height above 0 in the style is final: the prompt is skipped and TEXTSIZE is left
    // untouched.
    double height = StyleReal(style, 40, 0.0);
    if (!(height > 0)) {
        height = RealVariable("TEXTSIZE", 2.5);
        for (;;) {
            Query ask(Prompt("Specify height <%.4f>: ", height), "", kWantReal | kWantPoint, true);
            ask.base = startUcs;
            Reply given = co_await context.Ask(std::move(ask));
            if (given.kind == Reply::Kind::Enter)
                break;
            // A point 3 units from the start gives a height of 3. A value not above 0 repeats the
            // prompt.
            double value =
                given.kind == Reply::Kind::Point ? Distance(given.point, start.point) : given.number;
            if (value > 0) {
                height = value;
                break;
            }
            context.Print("Value must be positive and nonzero.");
        }
        SetVariableChecked("TEXTSIZE", VarValue::Real(height));
    }
    // Kept in radians and shown in degrees. Being a reference, it takes the new rotation at the
    // end.
    double& last = LastRotation(drawing);
    Query askRotation(Prompt("Specify rotation angle of text <%g>: ", last * 180 / std::numbers::pi), "",
                      kWantReal | kWantPoint, true);
    askRotation.base = startUcs;
    Reply turn = co_await context.Ask(std::move(askRotation));
    double rotation = last;
    if (turn.kind == Reply::Kind::Point)
        rotation = AngleInUcs(start.point, turn.point);
    else if (turn.kind == Reply::Kind::Number)
        rotation = turn.number * std::numbers::pi / 180;
    Reply contents = co_await context.Ask({"Enter text: ", "", kWantText, true});
    if (contents.kind != Reply::Kind::Text || contents.text.empty())
        co_return STATUS_OK;

    // The text's own system is that of the user's z axis; its rotation is measured from its x axis.
    Frame plane;
    Frame::FromExtrusion(ucs.zAxis, plane);
    Vec3 at = plane.PointFromWorld(start.point);
    Vec3 xInPlane = plane.VectorFromWorld(ucs.xAxis);
    // The typed rotation counts from the user's x axis, the stored one from the plane's. With the
    // user's system turned 30 degrees about the world z axis, a typed 15 is stored as 45.
    double angle = rotation + std::atan2(xInPlane.y, xInPlane.x);
    double widthFactor = StyleReal(style, 41, 1.0);
    GroupList data{Group::Text(0, "TEXT"),
                   Group::Point(10, at.x, at.y, at.z),
                   Group::Real(40, height),
                   Group::Text(1, contents.text),
                   Group::Real(50, angle * 180 / std::numbers::pi), // kept in degrees, as ARC and INSERT
                   Group::Real(41, widthFactor),
                   Group::Real(51, StyleReal(style, 50, 0.0)),
                   Group::Text(7, TextVariable("TEXTSTYLE"))};
    if (centred) {
        // Group 10 is moved back from the centre by half the width along the baseline: a width of
        // 10 at angle 0 puts it 5 to the left. The index 1 relies on the point being second in the
        // list above.
        double half = MeasureTextBox(TextKind::SingleLine, contents.text, height, widthFactor, 1.0).width / 2;
        data[1] = Group::Point(10, at.x - half * std::cos(angle), at.y - half * std::sin(angle), at.z);
        data.push_back(Group::Integer(72, 1));
        data.push_back(Group::Point(11, at.x, at.y, at.z));
        data.push_back(Group::Integer(73, 0));
    }
    // The extrusion direction is written only when it differs from the world z axis.
    if (!(ucs.zAxis == Vec3{0, 0, 1}))
        data.push_back(Group::Point(210, ucs.zAxis.x, ucs.zAxis.y, ucs.zAxis.z));
    std::string why;
    if (!MakeEntity(drawing, std::move(data), &why)) {
        context.Print(why);
        co_return STATUS_ERROR;
    }
    // Remembered only once the entity exists, so an empty or failed text does not change the next
    // default.
    last = rotation;
    co_return STATUS_OK;
}

} // namespace host
