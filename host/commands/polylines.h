// The 2D polylines that the host's drawing and editing commands make and change, light (LWPOLYLINE)
// and heavy (POLYLINE with VERTEX entities), in one form: the vertices in the polyline's own system,
// each with the widths and the bulge of the segment it starts. Storing a form back changes only the
// polyline's geometry; its layer, colour, linetype, handle and extended data stay.
#pragma once

#include "geometry/coordinate_system.h"
#include "geometry/primitives.h"
#include "host/database.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

struct PolylineVertex {
    double x = 0.0; // in the polyline's own system
    double y = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0; // of the segment from this vertex to the next
    int flags = 0;      // a heavy polyline's VERTEX 70: 1 made by fitting, 8 spline point, 16 frame point
};

struct Polyline2d {
    std::vector<PolylineVertex> vertices;
    // Group 70 of the polyline: 1 closed, 2 curve-fit, 4 spline-fit, 128 linetype generation.
    int flags = 0;
    double elevation = 0.0;
    Vec3 normal{0, 0, 1};
    // A light polyline's constant width (43), when it has one.
    std::optional<double> constantWidth;
    // A heavy polyline's curve type (75): 0 none, 5 quadratic, 6 cubic B-spline.
    int curveType = 0;

    bool closed() const { return (flags & 1) != 0; }
    // The entity system (origin at the world origin) the vertices are given in.
    Frame Plane() const;
    // A vertex's point in world coordinates.
    Vec3 WorldPoint(const PolylineVertex& vertex) const;
    // The vertices drawn (a heavy polyline's frame points of a spline fit are not).
    std::vector<PolylineVertex> DrawnVertices() const;
};

// A light polyline, or a heavy one that is 2D (no 3D polyline, mesh or polyface), read into the
// form; false for any other entity.
bool ReadPolyline(const Drawing& drawing, Slot slot, Polyline2d& polyline);

// The segments of the drawn vertices as pieces in world coordinates (one per segment, in order, the
// closing one last), as the entity's shape gives them.
std::vector<Piece> PolylinePieces(const Polyline2d& polyline);

// A place along a polyline is its position: the index of a drawn segment plus the fraction of that
// segment's parameter range (0 at its first vertex). The vertices of the open part from one position
// forward to another (a closed polyline's part may run on past its last segment, wrapping round);
// widths are interpolated, an arc's part keeps its curve. None when the part has no length.
std::vector<PolylineVertex> PolylinePart(const Polyline2d& polyline, double from, double to);

// A new polyline of the form at the end of model space, an LWPOLYLINE or (heavy) a POLYLINE with its
// VERTEX and SEQEND entities, with the given properties (CommonProperties of an entity it replaces)
// or, where they are not given, the drawing's current layer, colour and linetype.
std::optional<Slot> MakePolyline(Drawing& drawing, const Polyline2d& polyline, bool heavy,
                                 const GroupList& properties, std::string* why);

// Gives the polyline at `slot` (light or heavy) the geometry of the form: the vertices (a heavy
// polyline's VERTEX entities are replaced when their number changes), 70, the widths, the elevation,
// the extrusion and a heavy polyline's curve type.
void StorePolyline(Drawing& drawing, Slot slot, const Polyline2d& polyline);

} // namespace host
