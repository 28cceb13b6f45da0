// An MTEXT says its direction twice: the rotation (group 50, radians, in the plane of its
// extrusion 210) and the direction vector (group 11, world coordinates). DXF readers take 11 where
// it stands, so a change of either through the host interface brings the other along.
#pragma once

#include "host/group.h"

namespace host {

// After a change of an MTEXT: `stored` are its groups before, `given` the groups of the caller's
// list, `edited` the groups it gets. When the list changes 11, 50 follows it; when it changes 50
// but not 11, 11 turns to the new angle. A group the edited object lacks is not added.
void KeepMTextDirectionInStep(const GroupList& stored, const GroupList& given, GroupList& edited);

// The direction (world) and rotation (radians) an MTEXT's groups say, each from the other where one
// is missing; the x axis of its plane without either.
void MTextOrientation(const GroupList& groups, std::array<double, 3>& direction, double& angle);

// A new MTEXT given both: its rotation is taken from its direction.
void TakeMTextDirection(GroupList& groups);

} // namespace host
