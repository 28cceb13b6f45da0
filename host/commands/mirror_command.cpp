// MIRROR: reflects the selected objects about a line of two points, in the plane of the user's
// system: in place ("Y", the objects keep their names) or as mirrored copies ("N"). With MIRRTEXT 0 a
// text keeps reading forwards and upright.
#include "commands/commands.h"

#include "commands/entity_edit.h"

#include "geometry/view_frames.h"

#include "host/session.h"

namespace host {

namespace {

// The reflection of world points about the plane through `from` and `to` that holds the normal.
Matrix4 ReflectionAbout(const Vec3& from, const Vec3& to, const Vec3& planeNormal) {
    const Vec3 across = Normalized(Cross(to - from, planeNormal));
    const double n[3] = {across.x, across.y, across.z};
    const double offset = 2 * Dot(from, across);
    Matrix4 reflection;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            reflection.m[row][column] = (row == column ? 1.0 : 0.0) - 2 * n[row] * n[column];
        reflection.m[row][3] = offset * n[row];
    }
    return reflection;
}

} // namespace

CommandTask RunMirror(Context& context) {
    std::vector<Slot> selected = co_await SelectObjects(context);
    if (selected.empty())
        co_return STATUS_ERROR;
    std::vector<Slot> objects = LeaveOutLocked(context, selected);
    Reply first = co_await context.Ask({"Specify first point of mirror line: ", "", kWantPoint, false});
    Reply second = co_await context.Ask({"Specify second point of mirror line: ", "", kWantPoint, false});
    const Frame ucs = CurrentUcs();
    if (Length(Cross(second.point - first.point, ucs.zAxis)) < 1e-12) {
        context.Print("\nThe mirror line needs two different points.");
        co_return STATUS_ERROR;
    }
    Reply erase = co_await context.Ask({"Erase source objects? [Yes/No] <N>: ", "Yes No", kWantKeyword});
    const bool inPlace = erase.IsKeyword("Yes");
    const Matrix4 reflection = ReflectionAbout(first.point, second.point, ucs.zAxis);
    TransformOptions options;
    options.readableText = IntegerVariable("MIRRTEXT") == 0;
    for (Slot slot : objects)
        TransformEntity(context.drawing(), inPlace ? slot : CopyEntity(context.drawing(), slot), reflection,
                        options);
    co_return STATUS_OK;
}

} // namespace host
