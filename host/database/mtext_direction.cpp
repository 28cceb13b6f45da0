// The rotation and direction of an MTEXT kept in step.
#include "mtext_direction.h"

#include "geometry/coordinate_system.h"

#include <cmath>
#include <optional>

namespace host {

namespace {

const double kSame = 1e-9;

// Without a group 210, or with one that FromExtrusion rejects, the plane is that of the world z
// axis.
Frame ObjectFrame(const GroupList& groups) {
    Vec3 extrusion{0, 0, 1};
    if (const Group* normal = FirstGroup(groups, 210))
        extrusion = {normal->point()[0], normal->point()[1], normal->point()[2]};
    Frame frame;
    if (!Frame::FromExtrusion(extrusion, frame))
        Frame::FromExtrusion({0, 0, 1}, frame);
    return frame;
}

Vec3 PointOf(const Group& group) { return {group.point()[0], group.point()[1], group.point()[2]}; }

// The part along the extrusion is dropped and the length doesn't count: (0, 2, 0) in the frame
// gives atan2(2, 0), about 1.5708.
double AngleOf(const Vec3& direction, const Frame& frame) {
    Vec3 own = frame.VectorFromWorld(direction);
    return std::atan2(own.y, own.x);
}

Vec3 DirectionOf(double angle, const Frame& frame) {
    return frame.VectorToWorld({std::cos(angle), std::sin(angle), 0});
}

// The direction and angle an object's groups say, each from the other where one is missing.
struct Orientation {
    Vec3 direction{1, 0, 0};
    double angle = 0.0;
};

// Group 50 is read first and group 11 then overrides the direction. With both present each value
// comes from its own group, even when they disagree.
Orientation OrientationOf(const GroupList& groups, const Frame& frame) {
    Orientation orientation;
    const Group* direction = FirstGroup(groups, 11);
    const Group* rotation = FirstGroup(groups, 50);
    if (rotation) {
        orientation.angle = rotation->real();
        orientation.direction = DirectionOf(orientation.angle, frame);
    }
    if (direction) {
        orientation.direction = PointOf(*direction);
        if (!rotation)
            orientation.angle = AngleOf(orientation.direction, frame);
    }
    return orientation;
}

// Compares coordinates, not headings: (2, 0, 0) differs from (1, 0, 0).
bool SameDirection(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame && std::fabs(a.z - b.z) <= kSame;
}

Group* Find(GroupList& groups, int code) { return const_cast<Group*>(FirstGroup(groups, code)); }

void SetAngle(GroupList& groups, const Vec3& direction) {
    if (Group* rotation = Find(groups, 50))
        *rotation = Group::Real(50, AngleOf(direction, ObjectFrame(groups)));
}

// The new direction has unit length whatever the old one had; only the number of dimensions is
// carried over.
void SetDirection(GroupList& groups, double angle) {
    if (Group* direction = Find(groups, 11)) {
        Vec3 turned = DirectionOf(angle, ObjectFrame(groups));
        *direction = Group::Point(11, turned.x, turned.y, turned.z,
                                  direction->dimensions() ? direction->dimensions() : 3);
    }
}

} // namespace

// A change is measured against the stored groups, so a list that merely repeats 11 doesn't block a
// new 50. With 11 stored as (1, 0, 0) and 50 as 0 in the default plane, a list with the same 11
// and 50 at 1.5708 turns 11 to about (0, 1, 0). If both changed, 11 wins and 50 is recomputed.
void KeepMTextDirectionInStep(const GroupList& stored, const GroupList& given, GroupList& edited) {
    Orientation before = OrientationOf(stored, ObjectFrame(stored));
    const Group* direction = FirstGroup(given, 11);
    const Group* rotation = FirstGroup(given, 50);
    if (direction && !SameDirection(PointOf(*direction), before.direction))
        SetAngle(edited, PointOf(*direction));
    else if (rotation && std::fabs(rotation->real() - before.angle) > kSame)
        SetDirection(edited, rotation->real());
}

void MTextOrientation(const GroupList& groups, std::array<double, 3>& direction, double& angle) {
    Orientation orientation = OrientationOf(groups, ObjectFrame(groups));
    direction = {orientation.direction.x, orientation.direction.y, orientation.direction.z};
    angle = orientation.angle;
}

// Does nothing unless both groups stand before the xdata; one alone leaves nothing to reconcile.
void TakeMTextDirection(GroupList& groups) {
    if (const Group* direction = FirstGroup(groups, 11); direction && FirstGroup(groups, 50))
        SetAngle(groups, PointOf(*direction));
}

} // namespace host
