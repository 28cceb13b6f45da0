/*
 * Moves x and y to grid nodes independently, reading the snap variables afresh on each call; z
 * passes through.
 */
#include "input/grid_snap.h"

#include "host/session.h"

#include <cmath>

namespace host {

namespace {

double ToNode(double value, double base, double spacing) {
    spacing = std::fabs(spacing);
    if (spacing == 0)
        return value;
    // A halfway value goes away from the base: base 1, spacing 0.5 and value 2.25 give 2.5 steps,
    // rounded to 3, so 2.5.
    return base + std::round((value - base) / spacing) * spacing;
}

} // namespace

Vec3 SnapToGrid(const Vec3& ucsPoint) {
    if (IntegerVariable("SNAPMODE") != 1)
        return ucsPoint;
    const VarValue* unit = Session::Get().Variable("SNAPUNIT");
    const VarValue* base = Session::Get().Variable("SNAPBASE");
    if (!unit)
        return ucsPoint;
    double baseX = base ? base->point[0] : 0.0, baseY = base ? base->point[1] : 0.0;
    return {ToNode(ucsPoint.x, baseX, unit->point[0]), ToNode(ucsPoint.y, baseY, unit->point[1]), ucsPoint.z};
}

} // namespace host
