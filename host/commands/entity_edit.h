// Edits of entities that the host commands make: moving by a displacement, copying, changing the
// elevation, and making new entities from the drawing's current settings.
#pragma once

#include "geometry/matrix.h"
#include "geometry/vector.h"
#include "host/database.h"

#include <optional>
#include <string>

namespace host {

// Moves an entity and its sub-entities by a displacement in world coordinates. Each point group is
// moved in the system it is given in (the world's, or the entity's own); directions, axes and
// vectors stay. Types whose geometry the host does not keep as points (HATCH, REGION, solids) are
// left as they are and give false.
bool MoveEntity(Drawing& drawing, Slot slot, const Vec3& displacement);

// How a transformation treats texts under a mirror: by default a TEXT, ATTDEF or ATTRIB is mirrored
// (written backwards); readable keeps it reading forwards and upright, its alignment point mirrored
// and its justification swapped (left and right, or bottom and top). MTEXT always stays readable.
struct TransformOptions {
    bool readableText = false;
};

// An entity's list under an affine transformation of world coordinates: points, directions, normals,
// sizes, angles and the positions, displacements, directions, distances and scale factors of its
// extended data, each in the system it is given in. A mirror keeps arcs arcs (their ends swapped) and
// gives a reference a negative X scale. A circle or arc whose plane scales unevenly becomes, when
// allowNewType, the data of an ELLIPSE (group 0 ELLIPSE, structure dropped, ready to be completed as a
// new object). Nothing for a singular transformation, for what the type cannot take exactly (a curved
// polyline or a hatch scaled unevenly in its plane, a reference whose block axes would not stay square,
// a circle or arc without allowNewType) and for types without point geometry (REGION, solids, ...).
std::optional<GroupList> TransformedGroups(const Drawing& drawing, const DbObject& entity,
                                           const Matrix4& transform, const TransformOptions& options,
                                           bool allowNewType);

// The same for the list of an entity that needs no main entity's context (not a VERTEX), such as an
// attribute definition as lists give it.
std::optional<GroupList> TransformedGroups(const Drawing& drawing, const GroupList& groups,
                                           const Matrix4& transform, const TransformOptions& options);

// Transforms an entity and its sub-entities in place (names kept). False, with nothing changed, when
// TransformedGroups gives nothing for it or one of its sub-entities, or the type would change.
bool TransformEntity(Drawing& drawing, Slot slot, const Matrix4& transform,
                     const TransformOptions& options = {});

// The groups of an entity without its reactors and extension dictionary (the 102 blocks), as a copy
// takes them.
GroupList WithoutReactors(const GroupList& groups);

// A copy of an entity with its live sub-entities at the end of the entity list (or of the container
// given, owned by `owner`), with new handles; its extended data comes along, its reactors and
// extension dictionary do not. Gives the copy's slot.
Slot CopyEntity(Drawing& drawing, Slot slot, ContainerId container = Drawing::kEntities,
                std::optional<Handle> owner = std::nullopt);

// Sets the elevation (the z of the entity's own system) of the points that carry it: LINE 10 and 11,
// POINT, CIRCLE, ARC, SHAPE and INSERT 10, TEXT and ATTDEF 10 and 11, a 2D POLYLINE with its vertices,
// LWPOLYLINE 38. False for other types (left unchanged).
bool SetElevation(Drawing& drawing, Slot slot, double elevation);

// A new entity in model space from its data (group 0 first): the rest comes from the current layer,
// colour, linetype and the drawing's release; a layer it names that is missing is made. Gives its
// slot, or nothing with *why when the database refuses the data.
std::optional<Slot> MakeEntity(Drawing& drawing, GroupList data, std::string* why);

// The properties an entity made from another takes over: layer, linetype, colour, lineweight,
// linetype scale, visibility, true colour, transparency, plot style, material, shadows, thickness, and
// the extended data (last); layer, colour and linetype always, "0", BYLAYER and BYLAYER when absent.
GroupList CommonProperties(const DbObject& entity);

// A new object in the object list, owned by `owner` and naming it among its reactors; 0 when the
// drawing refuses it.
Slot AppendOwnedObject(Drawing& drawing, GroupList data, Handle owner);

// The object under `key` in the named-object dictionary, made from `data` and entered there when
// missing; 0 when the drawing has no such dictionary or refuses the object.
Slot NamedObjectEntry(Drawing& drawing, std::string_view key, GroupList data);

} // namespace host
