// EXTRIM: cuts away, at a picked boundary (a polyline, line, circle or arc), the parts of every object
// that crosses it on the side the user points to, one side after another until Enter. The cut is the
// host's TRIM with the boundary as its only edge and a fence of offset copies of the boundary that
// run close beside it on that side; the copies are drawn invisible and deleted again. A pass leaves
// the user's system as it found it, the view zoomed to the boundary and every layer's lock as it was.
#include "draw_edit_strings.h"
#include "draw_support.h"
#include "trim_boundary.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Points closer than this in each of x, y and z count as one.
constexpr double kSamePoint = 0.0001;

bool CloseTo(const Point3 a, const Point3 b) {
    return std::fabs(a[0] - b[0]) <= kSamePoint && std::fabs(a[1] - b[1]) <= kSamePoint &&
           std::fabs(a[2] - b[2]) <= kSamePoint;
}

void SendWords(std::initializer_list<const char*> words) {
    CommandItems items;
    for (const char* word : words)
        items.AddText(word);
    items.Run();
}

void SendLayerOption(const char* option, const CString& layer) { SendWords({"_.layer", option, layer, ""}); }

// The host's measure of an object: "perimeter" and "area" after "_.area" "_ob".
void MeasureArea(const EntityName& entity, double& perimeter, double& area) {
    sds_command(TYPE_STRING, "_.area", TYPE_STRING, "_ob", TYPE_ENAME, &entity, 0);
    perimeter = GetSysVarReal("perimeter");
    area = GetSysVarReal("area");
}

// The points of a list without those within kSamePoint of the point kept before them.
PointList DistinctPoints(const ResultBuffer* outline) {
    PointList kept = nullptr;
    ResultBuffer** tail = &kept;
    const double* last = nullptr;
    for (const ResultBuffer* node = outline; node; node = node->next) {
        if (last && CloseTo(node->value.point, last))
            continue;
        ResultBuffer* copy = sds_newrb(TYPE_POINT);
        CopyPoint(copy->value.point, node->value.point);
        copy->next = nullptr;
        *tail = copy;
        tail = &copy->next;
        last = copy->value.point;
    }
    return kept;
}

int CountOf(const ResultBuffer* list) {
    int count = 0;
    for (; list; list = list->next)
        ++count;
    return count;
}

// Each entity of the set gets group 60 (visibility) of the value: changed where it has one, added at
// the end of its list where it has none.
int SetVisibility(const SelectionSetName& selection, short value) {
    int32_t length = 0;
    sds_sslength(&selection, &length);
    for (int32_t i = 0; i < length; ++i) {
        EntityName entity;
        if (sds_ssname(&selection, i, &entity) != STATUS_OK)
            continue;
        ResultBuffer* list = sds_entget(&entity);
        if (!list)
            continue;
        if (ResultBuffer* visibility = FindGroup(list, 60)) {
            visibility->value.integer = value;
        } else {
            ResultBuffer* added = sds_newrb(60);
            added->value.integer = value;
            AppendResultBuffer(&list, added);
        }
        sds_entmod(list);
        sds_entupd(&entity);
        sds_relrb(list);
    }
    return STATUS_OK;
}

void MakeInvisible(const EntityName& entity) {
    SelectionSetName selection = {};
    if (sds_ssadd(&entity, nullptr, &selection) != STATUS_OK)
        return;
    SetVisibility(selection, 1);
    sds_ssfree(&selection);
}

// A user system whose origin is the world's and whose Z axis is the world direction given.
int SetUcsByZAxis(const Point3 direction) {
    char x[64], y[64], z[64];
    sds_rtos(direction[0], 2, 8, x);
    sds_rtos(direction[1], 2, 8, y);
    sds_rtos(direction[2], 2, 8, z);
    CString axis;
    axis.Format("*%s,%s,%s", x, y, z);
    SendWords({"_.UCS", "_za", "*0.0,0.0,0.0", axis});
    return STATUS_OK;
}

// The corners of the view in the user's system.
struct ViewWindow {
    Point3 lowerLeft = {0, 0, 0};
    Point3 upperRight = {0, 0, 0};
};

int AddExtraOffsetRing(double boundaryPerimeter, double offsetPerimeter, double boundaryArea,
                       double offsetArea, double distance, const ResultBuffer* fence, const Point3 side,
                       const ViewWindow& window, PointList* extra) {
    const double between = std::fabs(offsetArea - boundaryArea);
    const double band = distance * std::max(boundaryPerimeter, offsetPerimeter) -
                        distance * std::fabs(offsetPerimeter - boundaryPerimeter) / 2.0;
    if (std::fabs(band - between) <= 0.01 * std::max(boundaryArea, offsetArea))
        return STATUS_OK;
    MakePolylineFromPoints(fence);
    EntityName auxiliary;
    if (sds_entlast(&auxiliary) != STATUS_OK)
        return STATUS_OK;
    MakeInvisible(auxiliary);
    sds_command(TYPE_STRING, "_.offset", TYPE_REAL, distance, TYPE_ENAME, &auxiliary, TYPE_POINT, side,
                TYPE_STRING, "", 0);
    EntityName made;
    if (sds_entlast(&made) == STATUS_OK && !SameEntity(made, auxiliary)) {
        // The test against the fence so far runs in the user's system, where the window is.
        PointList vertices = nullptr, fenceInUcs = nullptr, windowFence = nullptr;
        GetPolylineVertices(&made, 1, &vertices);
        for (const ResultBuffer* node = fence; node; node = node->next)
            AppendPointResultBuffer(&fenceInUcs, node->value.point);
        TransformPointList(fenceInUcs, nullptr, 0, 1);
        BuildWindowFence(fenceInUcs, vertices, window.lowerLeft, window.upperRight, &windowFence);
        if (windowFence) {
            MakeInvisible(made);
            sds_command(TYPE_STRING, "_.area", TYPE_STRING, "_ob", TYPE_ENAME, &made, 0);
            GetPolylineVertices(&made, 0, extra);
        }
        sds_relrb(windowFence);
        sds_relrb(fenceInUcs);
        sds_relrb(vertices);
        sds_entdel(&made);
    }
    sds_entdel(&auxiliary);
    return STATUS_OK;
}

// The fence: its rings' points (world) one after another, and where each ring begins. The trim
// follows each ring alone: the step from one ring's end to the next ring's start may cut across the
// boundary (round the far side of a bent open polyline).
struct Fence {
    PointList points = nullptr;
    std::vector<const ResultBuffer*> ringStarts;

    void AddRing(PointList ring) {
        if (!ring)
            return;
        ringStarts.push_back(ring);
        AppendResultBuffer(&points, ring);
    }
    bool StartsRing(const ResultBuffer* node) const {
        return std::find(ringStarts.begin(), ringStarts.end(), node) != ringStarts.end();
    }
};

// What the rings of one fence share.
struct FenceJob {
    EntityName copy;        // the invisible copy of the boundary that is offset
    const double* side;     // the side point in the user's system
    ResultBuffer* boundary; // the boundary's points in the user's system
    bool closedEnds = false;
    bool openPolyline = false;
    ViewWindow window;
    double boundaryPerimeter = 0.0, boundaryArea = 0.0;
};

// One offset ring at `distance`, linked at the end of the fence; nothing when the offset failed or,
// for an open polyline, crosses the boundary.
void AddOffsetRing(const FenceJob& job, double distance, Fence& fence) {
    EntityName before = {};
    sds_entlast(&before);
    sds_command(TYPE_STRING, "_.offset", TYPE_REAL, distance, TYPE_ENAME, &job.copy, TYPE_POINT3D, job.side,
                TYPE_STRING, "", 0);
    EntityName offset = {};
    const bool made = sds_entlast(&offset) == STATUS_OK && !SameEntity(offset, before);
    PointList vertices = nullptr, windowFence = nullptr;
    if (made) {
        GetPolylineVertices(&offset, 1, &vertices);
        BuildWindowFence(job.boundary, vertices, job.window.lowerLeft, job.window.upperRight, &windowFence);
    }
    if (!made || !vertices || (job.openPolyline && !windowFence)) {
        sds_relrb(vertices);
        sds_relrb(windowFence);
        if (made)
            sds_entdel(&offset);
        return;
    }
    PointList ring = job.openPolyline ? windowFence : vertices;
    sds_relrb(job.openPolyline ? vertices : windowFence);
    TransformPointList(ring, nullptr, 1, 0);
    MakeInvisible(offset);
    double offsetPerimeter = 0.0, offsetArea = 0.0;
    if (job.closedEnds)
        MeasureArea(offset, offsetPerimeter, offsetArea);
    fence.AddRing(ring);
    sds_entdel(&offset);
    if (job.closedEnds) {
        PointList extra = nullptr;
        AddExtraOffsetRing(job.boundaryPerimeter, offsetPerimeter, job.boundaryArea, offsetArea, distance,
                           fence.points, job.side, job.window, &extra);
        fence.AddRing(extra);
    }
}

// A boundary list whose ends meet becomes a ring that starts half way round: its first point (the
// last one again) goes, and the list is cut again before the point at index n/2 of the n left.
void StartHalfWayRound(PointList* boundary) {
    ResultBuffer* first = *boundary;
    if (!first)
        return;
    *boundary = first->next;
    first->next = nullptr;
    sds_relrb(first);
    const int half = CountOf(*boundary) / 2;
    if (half == 0)
        return;
    ResultBuffer* beforeHalf = *boundary;
    for (int i = 1; i < half; ++i)
        beforeHalf = beforeHalf->next;
    ResultBuffer* start = beforeHalf->next;
    beforeHalf->next = nullptr;
    AppendResultBuffer(&start, *boundary);
    *boundary = start;
}

int BuildOffsetFence(const EntityName& copy, Point3 side, PointList* boundary, bool closedEnds,
                     bool openPolyline, Fence& fence) {
    FenceJob job;
    job.copy = copy;
    job.closedEnds = closedEnds;
    job.openPolyline = openPolyline;
    if (closedEnds) {
        StartHalfWayRound(boundary);
        MeasureArea(copy, job.boundaryPerimeter, job.boundaryArea);
    }
    job.boundary = *boundary;
    TransPoint(side, 0, 1, side);
    job.side = side;
    double distance = 0.05 * GetSysVarReal("viewsize");
    const double step = distance / (3.0 - 1.0);
    double pixel = 0.0;
    GetPixelSize(pixel);
    GetViewCorners(job.window.lowerLeft, job.window.upperRight);
    for (; distance > pixel; distance -= step)
        AddOffsetRing(job, distance, fence);
    AddOffsetRing(job, pixel, fence);
    sds_entdel(&copy);
    return STATUS_OK;
}

// The cutting edge of an open polyline: a copy of zero width made in the boundary's own plane, while
// the boundary itself is deleted (TrimOneSide restores it). Where no copy could be made, the
// boundary stays and is the edge; `copied` tells which.
EntityName ZeroWidthEdge(const EntityName& boundary, const ResultBuffer* data, const CString& layer,
                         bool locked, bool& copied) {
    if (locked)
        SendLayerOption("_unl", layer);
    Point3 extrusion = {0, 0, 1};
    if (const ResultBuffer* node = FindGroup(data, 210))
        CopyPoint(extrusion, node->value.point);
    SetUcsByZAxis(extrusion);
    EntityName before = {}, edge = boundary;
    sds_entlast(&before);
    sds_command(TYPE_STRING, "_.copy", TYPE_ENAME, &boundary, TYPE_STRING, "", TYPE_STRING, "0,0,0",
                TYPE_STRING, "0,0,0", 0);
    copied = sds_entlast(&edge) == STATUS_OK && !SameEntity(edge, before);
    if (copied) {
        sds_entdel(&boundary);
        sds_command(TYPE_STRING, "_.pedit", TYPE_ENAME, &edge, TYPE_STRING, "_w", TYPE_STRING, "0.0",
                    TYPE_STRING, "_x", 0);
    } else {
        edge = boundary;
    }
    SendWords({"_.ucs", "p"});
    if (locked)
        SendLayerOption("_lock", layer);
    return edge;
}

void TrimWithFence(const EntityName& edge, const Fence& fence) {
    CommandItems items;
    items.AddText("_.trim");
    items.AddName(edge);
    items.AddText("");
    for (const ResultBuffer* node = fence.points; node && node->next; node = node->next) {
        if (fence.StartsRing(node->next))
            continue;
        Point3 from, to;
        WcsToUcs(node->value.point, from);
        WcsToUcs(node->next->value.point, to);
        items.AddText("F");
        items.AddPoint(TYPE_POINT, from);
        items.AddPoint(TYPE_POINT, to);
        items.AddText("");
    }
    items.AddText("");
    items.Run();
}

// One pass: trims at the boundary on the side of the point (UCS; changed in place).
int TrimOneSide(const EntityName& boundary, Point3 side) {
    ResultBuffer* data = sds_entget(&boundary);
    CString type;
    GetEntityType(&boundary, type);
    const bool polyline = type.CompareNoCase("POLYLINE") == 0 || type.CompareNoCase("LWPOLYLINE") == 0;
    if (!data || (!polyline && type.CompareNoCase("LINE") != 0 && type.CompareNoCase("CIRCLE") != 0 &&
                  type.CompareNoCase("ARC") != 0)) {
        sds_relrb(data);
        return STATUS_ERROR;
    }
    const ResultBuffer* flags = FindGroup(data, 70);
    const bool openPolyline = polyline && !(flags && (flags->value.integer & 1));
    TransPoint(side, 1, 0, side);
    SendWords({"_.ucs", "_View"});

    // Zoomed to the boundary with a margin, so that a pixel is small beside it.
    PointList outline = nullptr;
    GetBoundaryOutline(&boundary, false, 0.0, &outline);
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool zoomed = false;
    if (GetPointListBounds(outline, minX, maxX, minY, maxY) == STATUS_OK && (maxX > minX || maxY > minY)) {
        const double marginX = 0.075 * (maxX - minX), marginY = 0.075 * (maxY - minY);
        const Point3 upperRight = {maxX + marginX, maxY + marginY, 0};
        const Point3 lowerLeft = {minX - marginX, minY - marginY, 0};
        sds_command(TYPE_STRING, "_.zoom", TYPE_STRING, "w", TYPE_POINT, upperRight, TYPE_POINT, lowerLeft,
                    0);
        zoomed = true;
    }
    sds_entupd(&boundary);
    double pixel = 0.0;
    GetPixelSize(pixel);
    sds_relrb(outline);
    outline = nullptr;
    GetBoundaryOutline(&boundary, true, pixel / 2.0, &outline);

    // The points the temporary copy is drawn through; the crossing test and the fences use them.
    PointList points = DistinctPoints(outline);
    Point3 crossing;
    const bool degenerate = CountOf(points) < 2;
    if (degenerate || (openPolyline && HasSelfCrossing(points, false, crossing))) {
        if (zoomed)
            SendWords({"_.zoom", "_p"});
        SendWords({"_.ucs", "_p"});
        if (!degenerate)
            sds_printf("%s", (LPCTSTR)DrawText(IDS_EXTRIM_SELF_CROSSING));
        sds_relrb(points);
        sds_relrb(outline);
        sds_relrb(data);
        return degenerate ? STATUS_ERROR : STATUS_OK;
    }
    const ResultBuffer* lastOutlinePoint = outline;
    while (lastOutlinePoint->next)
        lastOutlinePoint = lastOutlinePoint->next;
    const bool closedEnds = openPolyline && CloseTo(outline->value.point, lastOutlinePoint->value.point);

    CString currentLayer;
    GetSysVarString("clayer", currentLayer);
    const bool currentLocked = IsLayerLocked(currentLayer);
    if (currentLocked)
        SendLayerOption("_unl", currentLayer);
    CommandItems pline;
    pline.AddText("PLINE");
    for (const ResultBuffer* node = points; node; node = node->next)
        pline.AddPoint(TYPE_POINT3D, node->value.point);
    pline.AddText("");
    pline.Run();
    sds_relrb(outline);
    EntityName copy = {};
    sds_entlast(&copy);
    MakeInvisible(copy);

    Fence fence;
    BuildOffsetFence(copy, side, &points, closedEnds, openPolyline, fence);
    sds_relrb(points);
    if (currentLocked)
        SendLayerOption("lock", currentLayer);
    SendWords({"_.ucs", "_p"});
    if (!fence.points) {
        sds_relrb(data);
        SendWords({""});
        return STATUS_ERROR;
    }
    SetSysVarInt("highlight", 0);

    ResultBuffer* lastPoint = sds_newrb(TYPE_POINT);
    const ResultBuffer* lastFencePoint = fence.points;
    while (lastFencePoint->next)
        lastFencePoint = lastFencePoint->next;
    CopyPoint(lastPoint->value.point, lastFencePoint->value.point);
    SelectionSetName touched = {};
    if (sds_ssget("F", lastPoint, nullptr, nullptr, &touched) == STATUS_OK) {
        int32_t length = 0;
        sds_sslength(&touched, &length);
        if (length > 0)
            sds_command(TYPE_STRING, "_.move", TYPE_SELSET, &touched, TYPE_STRING, "", TYPE_STRING, "0,0,0",
                        TYPE_STRING, "0,0,0", 0);
        sds_ssfree(&touched);
    }
    sds_relrb(lastPoint);

    CString boundaryLayer;
    if (const ResultBuffer* layer = FindGroup(data, 8))
        boundaryLayer = layer->value.string;
    const bool boundaryLocked = openPolyline && IsLayerLocked(boundaryLayer);
    bool copied = false;
    const EntityName edge =
        openPolyline ? ZeroWidthEdge(boundary, data, boundaryLayer, boundaryLocked, copied) : boundary;
    TrimWithFence(edge, fence);
    sds_relrb(fence.points);
    if (copied) {
        if (boundaryLocked)
            SendLayerOption("_unl", boundaryLayer);
        sds_entdel(&edge);
        sds_entdel(&boundary);
        if (boundaryLocked)
            SendLayerOption("_lock", boundaryLayer);
    }
    sds_relrb(data);
    return STATUS_OK;
}

} // namespace

int C_extrim(ResultBuffer*) {
    CCommandGuard guard;
    EntityName boundary;
    Point3 picked;
    int status = sds_entsel(DrawText(IDS_EXTRIM_BOUNDARY), &boundary, picked);
    if (status != STATUS_OK)
        return status;

    const int regenmode = GetSysVarInt("regenmode");
    const int osmode = GetSysVarInt("osmode");
    const double offsetdist = GetSysVarReal("offsetdist");
    const int attreq = GetSysVarInt("attreq");
    const int plinetype = GetSysVarInt("plinetype");
    const int gridmode = GetSysVarInt("gridmode");
    const double plinewid = GetSysVarReal("plinewid");
    CString celtype;
    GetSysVarString("celtype", celtype);

    SetSysVarInt("regenmode", 1);
    SetSysVarInt("osmode", 0);
    SetSysVarReal("offsetdist", 0.0);
    SetSysVarInt("attreq", 0);
    SetSysVarInt("plinetype", 1);
    SetSysVarInt("gridmode", 0);
    SetSysVarReal("plinewid", 0.0);
    SetSysVarString("celtype", "CONTINUOUS");
    SendWords({"ucsicon", "off"});

    for (;;) {
        sds_redraw(&boundary, 3);
        Point3 side;
        if (sds_getpoint(nullptr, DrawText(IDS_EXTRIM_SIDE), side) != STATUS_OK)
            break;
        if (TrimOneSide(boundary, side) != STATUS_OK)
            break;
    }

    sds_redraw(&boundary, 4);
    SendWords({"ucsicon", "on"});
    SetSysVarInt("regenmode", static_cast<short>(regenmode));
    SetSysVarInt("osmode", static_cast<short>(osmode));
    SetSysVarReal("offsetdist", offsetdist);
    SetSysVarInt("attreq", static_cast<short>(attreq));
    SetSysVarInt("plinetype", static_cast<short>(plinetype));
    SetSysVarInt("gridmode", static_cast<short>(gridmode));
    SetSysVarReal("plinewid", plinewid);
    SetSysVarString("celtype", celtype);
    return STATUS_OK;
}
