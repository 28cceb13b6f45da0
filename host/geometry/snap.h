// Object snaps: the point of an entity that a snap mode takes near a given point. The shapes and the
// point are given in the frame of the view (Shape::InFrame); distances are measured in its xy plane.
#pragma once

#include "geometry/primitives.h"

#include <optional>
#include <string_view>
#include <vector>

namespace host {

// The modes as "OSMODE" numbers them.
enum SnapMode : unsigned {
    kSnapEndpoint = 1,
    kSnapMidpoint = 2,
    kSnapCentre = 4,
    kSnapNode = 8,
    kSnapQuadrant = 16,
    kSnapIntersection = 32,
    kSnapInsertion = 64,
    kSnapPerpendicular = 128,
    kSnapTangent = 256,
    kSnapNearest = 512,
};

// Mode words separated by commas, each abbreviated to its first three letters or more: "end", "mid",
// "cen", "nod", "qua", "int", "ins", "per", "tan", "nea", and "non" (none); any letter case, an
// optional "_" before a word and blanks around words allowed. False for another word.
bool ParseSnapModes(std::string_view text, unsigned& modes);

// The snapped point: of all candidates of the modes whose distance from the point is within the
// aperture, the nearest; a centre counts at the distance of its circle, and the nearest point of an
// entity only when no other mode found a candidate. Perpendicular and tangent need a point to start
// from and find nothing here.
std::optional<Vec3> SnapPoint(const std::vector<Shape>& shapes, const Vec3& point, unsigned modes,
                              double aperture);

} // namespace host
