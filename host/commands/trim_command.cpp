// TRIM and EXTEND: edges first (Enter with none chosen makes every object an edge), then objects
// picked until Enter, for TRIM also by fences. TRIM cuts the picked object between the nearest edge
// intersections on either side of the pick, or to its end where a side has none: a LINE, ARC or open
// polyline may become two (the first piece keeps the name, the second goes at the end with the same
// groups), a CIRCLE becomes an ARC, a closed polyline opens. EXTEND moves the picked end of a LINE or
// ARC to the nearest edge. Intersections are found in the XY plane of the user's system.
#include "commands/commands.h"

#include "commands/entity_edit.h"
#include "commands/layer_records.h"
#include "commands/polylines.h"

#include "geometry/entity_geometry.h"
#include "geometry/intersect.h"
#include "geometry/view_frames.h"
#include "host/entity_data.h"
#include "input/picking.h"
#include "input/regions.h"
#include "selection/entity_walk.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace host {

namespace {

constexpr double kSamePosition = 1e-9;

bool IsEdgeType(std::string_view type) {
    return type == "LINE" || type == "ARC" || type == "CIRCLE" || type == "LWPOLYLINE" || type == "POLYLINE";
}

// An object TRIM or EXTEND works on, as pieces in world coordinates. A position along it is the index
// of a piece plus the fraction of the piece's parameter range; a closed curve's positions run round.
struct Curve {
    std::string_view type;
    std::vector<Piece> pieces;
    bool closed = false;
    Polyline2d polyline; // for polylines

    double length() const { return static_cast<double>(pieces.size()); }
    double ParamAt(double position, std::size_t* index = nullptr) const {
        std::size_t i = std::min(static_cast<std::size_t>(std::max(position, 0.0)), pieces.size() - 1);
        if (index)
            *index = i;
        const Piece& piece = pieces[i];
        return piece.ParamBegin() +
               (position - static_cast<double>(i)) * (piece.ParamEnd() - piece.ParamBegin());
    }
    Vec3 PointAt(double position) const {
        std::size_t i = 0;
        double t = ParamAt(position, &i);
        return pieces[i].At(t);
    }
    double PositionOf(std::size_t index, double param) const {
        const Piece& piece = pieces[index];
        return static_cast<double>(index) +
               (param - piece.ParamBegin()) / (piece.ParamEnd() - piece.ParamBegin());
    }
};

std::optional<Curve> ReadCurve(const Drawing& drawing, Slot slot) {
    const DbObject& entity = *drawing.Object(slot);
    Curve curve;
    curve.type = entity.type();
    if (ReadPolyline(drawing, slot, curve.polyline)) {
        curve.pieces = PolylinePieces(curve.polyline);
        curve.closed = curve.polyline.closed();
    } else if (curve.type == "LINE" || curve.type == "ARC" || curve.type == "CIRCLE") {
        curve.pieces = EntityShape(drawing, entity).pieces;
        curve.closed = curve.type == "CIRCLE";
    }
    for (const Piece& piece : curve.pieces)
        if (!piece.IsBounded() || piece.kind == Piece::Kind::Point || piece.ParamEnd() == piece.ParamBegin())
            return std::nullopt;
    if (curve.pieces.empty())
        return std::nullopt;
    return curve;
}

// The edges' pieces in the user's system, each object's own left out by its slot.
struct Edges {
    std::vector<std::pair<Slot, Piece>> pieces;

    static Edges Of(const Drawing& drawing, const std::vector<Slot>& slots, const Frame& ucs) {
        Edges edges;
        for (Slot slot : slots) {
            const DbObject* entity = drawing.Object(slot);
            if (!entity || entity->erased())
                continue;
            for (const Piece& piece : EntityShape(drawing, *entity).pieces)
                edges.pieces.emplace_back(slot, piece.InFrame(ucs));
        }
        return edges;
    }
};

// The positions where an object meets the edges, ascending, a closed curve's brought into its range.
std::vector<double> EdgePositions(const Curve& curve, Slot slot, const Edges& edges, const Frame& ucs) {
    std::vector<double> positions;
    for (std::size_t i = 0; i < curve.pieces.size(); ++i) {
        const Piece own = curve.pieces[i].InFrame(ucs);
        for (const auto& [edge, piece] : edges.pieces) {
            if (edge == slot)
                continue;
            for (const PieceIntersection& meeting : IntersectPiecesXY(own, piece)) {
                double position = curve.PositionOf(i, meeting.paramFirst);
                if (curve.closed)
                    position = std::fmod(position + curve.length(), curve.length());
                positions.push_back(position);
            }
        }
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end(),
                                [](double a, double b) { return b - a < kSamePosition; }),
                    positions.end());
    return positions;
}

// The position of the object's point nearest to a point (world), measured in the user's XY plane, and
// that distance.
double NearestPosition(const Curve& curve, const Vec3& point, const Frame& ucs, double* distance = nullptr) {
    const Vec3 at = ucs.PointFromWorld(point);
    double best = 0.0;
    double nearest = INFINITY;
    for (std::size_t i = 0; i < curve.pieces.size(); ++i) {
        const Piece own = curve.pieces[i].InFrame(ucs);
        const double t = NearestParamXY(own, at);
        const double d = DistanceXY(own.At(t), at);
        if (d < nearest) {
            nearest = d;
            best = curve.PositionOf(i, t);
        }
    }
    if (distance)
        *distance = nearest;
    return best;
}

double Degrees(double radians) { return NormalizeAngle(radians) * 180.0 / kPi; }

// The object made the part of the curve from one position forward to another (the positions of an
// open curve within its range).
void KeepPart(Drawing& drawing, Slot slot, const Curve& curve, double from, double to) {
    if (curve.type == "LINE") {
        Vec3 start = curve.PointAt(from);
        Vec3 end = curve.PointAt(to);
        ChangeObject(drawing, slot,
                     {Group::Point(10, start.x, start.y, start.z), Group::Point(11, end.x, end.y, end.z)});
    } else if (curve.type == "ARC") {
        ChangeObject(
            drawing, slot,
            {Group::Real(50, Degrees(curve.ParamAt(from))), Group::Real(51, Degrees(curve.ParamAt(to)))});
    } else {
        Polyline2d part = curve.polyline;
        part.vertices = PolylinePart(curve.polyline, from, to);
        part.flags &= ~(1 | 2 | 4);
        part.curveType = 0;
        StorePolyline(drawing, slot, part);
    }
}

// A closed curve without the part between two positions: a CIRCLE gives way to an ARC of its
// properties at the end, a polyline opens. Gives the new object's slot, or 0.
Slot OpenClosed(Drawing& drawing, Slot slot, const Curve& curve, double from, double to) {
    if (curve.type != "CIRCLE") {
        KeepPart(drawing, slot, curve, to, from < to ? from + curve.length() : from);
        return 0;
    }
    const DbObject& circle = *drawing.Object(slot);
    GroupList properties = CommonProperties(circle);
    const std::size_t xdata = XdataStart(properties);
    GroupList data{Group::Text(0, "ARC")};
    data.insert(data.end(), properties.begin(), properties.begin() + static_cast<std::ptrdiff_t>(xdata));
    for (int code : {10, 40, 210})
        if (const Group* group = circle.Find(code))
            data.push_back(*group);
    data.push_back(Group::Real(50, Degrees(curve.ParamAt(to))));
    data.push_back(Group::Real(51, Degrees(curve.ParamAt(from))));
    data.insert(data.end(), properties.begin() + static_cast<std::ptrdiff_t>(xdata), properties.end());
    std::optional<Slot> arc = MakeEntity(drawing, std::move(data), nullptr);
    if (!arc)
        return 0;
    drawing.SetErased(slot, true);
    return *arc;
}

// Trims the object at a point near it. Gives the new objects it became or split off; `trimmed` tells
// whether anything changed.
std::vector<Slot> TrimAt(Context& context, Slot slot, const Vec3& point, const std::vector<Slot>& edgeSlots,
                         bool& trimmed) {
    Drawing& drawing = context.drawing();
    trimmed = false;
    std::optional<Curve> curve = ReadCurve(drawing, slot);
    if (!curve) {
        context.Print("Cannot trim this object.");
        return {};
    }
    const Frame ucs = CurrentUcs();
    const std::vector<double> positions =
        EdgePositions(*curve, slot, Edges::Of(drawing, edgeSlots, ucs), ucs);
    const double at = NearestPosition(*curve, point, ucs);
    auto before = std::find_if(positions.rbegin(), positions.rend(), [&](double p) { return p < at; });
    auto after = std::find_if(positions.begin(), positions.end(), [&](double p) { return p > at; });
    if (curve->closed) {
        if (positions.size() < 2) {
            context.Print("Object does not intersect an edge.");
            return {};
        }
        double from = before != positions.rend() ? *before : positions.back();
        double to = after != positions.end() ? *after : positions.front();
        trimmed = true;
        Slot made = OpenClosed(drawing, slot, *curve, from, to);
        return made ? std::vector<Slot>{made} : std::vector<Slot>{};
    }
    if (positions.empty() || (before == positions.rend() && after == positions.end())) {
        context.Print("Object does not intersect an edge.");
        return {};
    }
    const double from = before != positions.rend() ? *before : 0.0;
    const double to = after != positions.end() ? *after : curve->length();
    const bool first = from > kSamePosition;
    const bool second = to < curve->length() - kSamePosition;
    trimmed = true;
    if (!first && !second) {
        drawing.SetErased(slot, true);
        return {};
    }
    std::vector<Slot> made;
    if (first && second) {
        Slot copy = CopyEntity(drawing, slot);
        KeepPart(drawing, copy, *curve, to, curve->length());
        made.push_back(copy);
    }
    if (first)
        KeepPart(drawing, slot, *curve, 0.0, from);
    else
        KeepPart(drawing, slot, *curve, to, curve->length());
    return made;
}

// The edges: the objects chosen, or every edge of the current space when Enter chose none.
Task<std::vector<Slot>> ChooseEdges(Context& context, std::string_view heading) {
    if (context.echoing())
        context.Print(heading);
    std::vector<Slot> chosen = co_await SelectObjects(context);
    if (chosen.empty())
        chosen = SelectAllSelectable(context.drawing());
    std::vector<Slot> edges;
    for (Slot slot : chosen)
        if (IsEdgeType(context.drawing().Object(slot)->type()))
            edges.push_back(slot);
    co_return edges;
}

// The object a pick at a point (world) finds that TRIM or EXTEND may change, or 0 with a message.
Slot PickedObject(Context& context, const Vec3& point) {
    Drawing& drawing = context.drawing();
    Slot slot = PickAt(drawing, CurrentUcs().PointFromWorld(point));
    if (!slot) {
        context.Print("No object found there.");
        return 0;
    }
    if (LeaveOutLocked(context, {slot}).empty())
        return 0;
    return slot;
}

// Where an object or a fence leg lies in the user's XY plane: its box, and for a straight one its
// ends, so that it is filed under the cells it passes through rather than every cell of its box.
struct Reach {
    Extents box;
    bool straight = false;
    Vec3 from{}, to{};

    static Reach Line(const Vec3& from, const Vec3& to) {
        Reach reach;
        reach.box.Add(from);
        reach.box.Add(to);
        reach.straight = true;
        reach.from = from;
        reach.to = to;
        return reach;
    }
    static Reach Box(const Extents& box) {
        Reach reach;
        reach.box = box;
        return reach;
    }
    static Reach Of(const Piece& ucsPiece) {
        if (ucsPiece.kind == Piece::Kind::Segment)
            return Line(ucsPiece.a, ucsPiece.b);
        Extents box;
        AddPieceExtents(ucsPiece, box);
        return Box(box);
    }
};

// Items (numbers) filed under the cells of a square grid in the user's XY plane that their reaches
// pass through, widened by a margin beyond the intersection tolerance, so that what meets a reach is
// found among the items of its cells. Items filed in batches are kept as one sorted list of cells,
// those added one by one in a map.
class ReachGrid {
public:
    // A cell as large as the reaches are on the mean; nothing filed yet.
    static ReachGrid ForReaches(const std::vector<Reach>& reaches) {
        double extent = 0.0;
        for (const Reach& reach : reaches)
            extent += std::max(reach.box.max.x - reach.box.min.x, reach.box.max.y - reach.box.min.y);
        return ReachGrid(reaches.empty() ? 1.0
                                         : std::max(extent / static_cast<double>(reaches.size()), 1e-9));
    }
    // The items are the reaches' indexes, all filed.
    explicit ReachGrid(const std::vector<Reach>& reaches) : ReachGrid(ForReaches(reaches)) {
        File(reaches, [](const Reach&) { return true; });
    }

    double cell() const { return cell_; }

    // Files the reaches `wanted` picks, each under its index.
    template <typename Wanted>
    void File(const std::vector<Reach>& reaches, Wanted wanted) {
        const auto start = static_cast<std::ptrdiff_t>(sorted_.size());
        for (std::size_t i = 0; i < reaches.size(); ++i)
            if (wanted(reaches[i]))
                ForEachCell(reaches[i], [&](std::uint64_t key) { sorted_.emplace_back(key, i); });
        std::sort(sorted_.begin() + start, sorted_.end());
        std::inplace_merge(sorted_.begin(), sorted_.begin() + start, sorted_.end());
    }
    void Add(std::size_t item, const Reach& reach) {
        ForEachCell(reach, [&](std::uint64_t key) { added_[key].push_back(item); });
    }
    // The items of the cells the reach passes through, each once, ascending.
    std::vector<std::size_t> Near(const Reach& reach) const {
        std::vector<std::size_t> found;
        ForEachCell(reach, [&](std::uint64_t key) {
            auto first = std::lower_bound(sorted_.begin(), sorted_.end(),
                                          std::pair<std::uint64_t, std::size_t>{key, 0});
            for (; first != sorted_.end() && first->first == key; ++first)
                found.push_back(first->second);
            auto cell = added_.find(key);
            if (cell != added_.end())
                found.insert(found.end(), cell->second.begin(), cell->second.end());
        });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    explicit ReachGrid(double cell) : cell_(cell) {}

    std::int64_t CellOf(double coordinate) const {
        return static_cast<std::int64_t>(std::floor(std::clamp(coordinate / cell_, -4e15, 4e15)));
    }

    // Column by column, the rows the reach covers there: all of its box's, or a straight one's y range
    // within the column.
    template <typename Visit>
    void ForEachCell(const Reach& reach, Visit visit) const {
        const Extents& box = reach.box;
        const double margin = ScaledTolerance(std::max(MaxAbs(box.min), MaxAbs(box.max)), 1e-7);
        const double dx = reach.to.x - reach.from.x;
        const std::int64_t lastColumn = CellOf(box.max.x + margin);
        for (std::int64_t column = CellOf(box.min.x - margin); column <= lastColumn; ++column) {
            double low = box.min.y, high = box.max.y;
            if (reach.straight && dx != 0.0) {
                const double left = std::max(box.min.x, static_cast<double>(column) * cell_ - margin);
                const double right = std::min(box.max.x, static_cast<double>(column + 1) * cell_ + margin);
                const double y1 = reach.from.y + (reach.to.y - reach.from.y) * (left - reach.from.x) / dx;
                const double y2 = reach.from.y + (reach.to.y - reach.from.y) * (right - reach.from.x) / dx;
                low = std::max(box.min.y, std::min(y1, y2));
                high = std::min(box.max.y, std::max(y1, y2));
            }
            const std::int64_t lastRow = CellOf(high + margin);
            for (std::int64_t row = CellOf(low - margin); row <= lastRow; ++row)
                visit(static_cast<std::uint64_t>(column) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(row));
        }
    }

    double cell_ = 1.0;
    std::vector<std::pair<std::uint64_t, std::size_t>> sorted_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> added_;
};

// An object as a fence meets it: its curve, its pieces in the user's system and, for an object of
// many pieces, a grid of them, so that a fence leg looks only at the pieces near it.
struct FenceTarget {
    static constexpr std::size_t kPiecesWithoutGrid = 16;

    Curve curve;
    std::vector<Piece> ucsPieces;
    std::optional<ReachGrid> grid;

    FenceTarget(Curve read, const Frame& ucs) : curve(std::move(read)) {
        std::vector<Reach> reaches;
        for (const Piece& piece : curve.pieces) {
            ucsPieces.push_back(piece.InFrame(ucs));
            reaches.push_back(Reach::Of(ucsPieces.back()));
        }
        if (reaches.size() > kPiecesWithoutGrid)
            grid.emplace(reaches);
    }

    std::vector<std::size_t> PiecesNear(const Reach& leg) const {
        if (grid)
            return grid->Near(leg);
        std::vector<std::size_t> all(ucsPieces.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        return all;
    }
};

// The objects of the current space a fence may cross, found by the cells of their boxes, so that a
// fence looks only at objects near its legs however many others the drawing holds, and the objects
// as fences meet them, read once. Made at a TRIM run's first fence; the boxes of all objects are read
// then, but only those near the fences so far are filed in the grid (a fence beyond them files more).
// The pieces trims split off come in with the box of the object they came from, which bounds them as
// it bounds what a trim leaves.
class FenceCandidates {
public:
    FenceCandidates(const Drawing& drawing, const Frame& ucs)
        : ucs_(ucs), grid_(ReachGrid::ForReaches(Reaches(drawing, ucs))) {}

    // Files the objects that may meet a fence lying in `region` (the user's XY plane): those whose box
    // comes within a cell of it, which no crossing lies beyond. A fence beyond the region filed so far
    // widens it to three times the size that takes in both, so that fences given leg by leg file the
    // drawing's objects in a few passes over them.
    void Cover(const Extents& region) {
        if (region.IsEmpty())
            return;
        const double reach =
            grid_.cell() + ScaledTolerance(std::max(MaxAbs(region.min), MaxAbs(region.max)), 1e-6);
        Extents wanted = region;
        wanted.min = wanted.min - Vec3{reach, reach, 0};
        wanted.max = wanted.max + Vec3{reach, reach, 0};
        if (!covered_.IsEmpty() && Within(wanted, covered_))
            return;
        const Extents before = covered_;
        wanted.Add(covered_);
        const double widen = std::max(wanted.max.x - wanted.min.x, wanted.max.y - wanted.min.y);
        covered_.Add(wanted.min - Vec3{widen, widen, 0});
        covered_.Add(wanted.max + Vec3{widen, widen, 0});
        grid_.File(firstReaches_, [&](const Reach& object) {
            return MeetsXY(object.box, covered_) && (before.IsEmpty() || !MeetsXY(object.box, before));
        });
    }
    // An object split off `from` (or made in its place).
    void AddPiece(Slot piece, Slot from) {
        std::optional<Reach> bound = ReachOf(from);
        if (!bound)
            return;
        grid_.Add(items_.size(), *bound);
        items_.push_back(piece);
        added_.emplace(piece, *bound);
    }
    // The object changed: it is read again when a fence meets it next.
    void Changed(Slot slot) { targets_.erase(slot); }

    // The objects filed under the cells the leg passes through, in drawing order.
    std::vector<Slot> Near(const Reach& leg) const {
        std::vector<Slot> slots;
        for (std::size_t item : grid_.Near(leg))
            slots.push_back(items_[item]);
        std::sort(slots.begin(), slots.end());
        return slots;
    }
    // The object as fences meet it, or null for one TRIM cannot cut or the user cannot select. Layers
    // keep their state while TRIM runs, so that is known once per object.
    const FenceTarget* Target(const Drawing& drawing, Slot slot) {
        auto known = targets_.find(slot);
        if (known == targets_.end()) {
            std::optional<Curve> curve =
                IsSelectable(drawing, slot) ? ReadCurve(drawing, slot) : std::nullopt;
            known =
                targets_
                    .emplace(slot, curve ? std::optional<FenceTarget>(std::in_place, std::move(*curve), ucs_)
                                         : std::nullopt)
                    .first;
        }
        return known->second ? &*known->second : nullptr;
    }

private:
    // Where the objects TRIM may cut lie (a LINE by its ends, the others by their boxes); their slots
    // go into items_ in the same (drawing) order.
    const std::vector<Reach>& Reaches(const Drawing& drawing, const Frame& ucs) {
        const std::size_t entities = drawing.container(Drawing::kEntities).slots.size();
        items_.reserve(entities);
        firstReaches_.reserve(entities);
        const SelectableEntities selectable(drawing);
        ForEachEntity(drawing, [&](Slot slot, const DbObject& entity) {
            if (!IsEdgeType(entity.type()) || !selectable(slot))
                return;
            Extents box;
            if (entity.type() == "LINE") {
                const Group* from = entity.Find(10);
                const Group* to = entity.Find(11);
                if (!from || !to)
                    return;
                firstReaches_.push_back(Reach::Line(ucs.PointFromWorld(Vec3::From(from->point().data())),
                                                    ucs.PointFromWorld(Vec3::From(to->point().data()))));
            } else {
                if (!QuickBoundsIn(drawing, entity, ucs, box))
                    box = EntityShape(drawing, entity).InFrame(ucs).Bounds();
                if (box.IsEmpty() || box.unbounded)
                    return;
                firstReaches_.push_back(Reach::Box(box));
            }
            items_.push_back(slot);
        });
        return firstReaches_;
    }
    static bool MeetsXY(const Extents& a, const Extents& b) {
        return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y;
    }
    static bool Within(const Extents& inner, const Extents& outer) {
        return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
               inner.max.y <= outer.max.y;
    }
    std::optional<Reach> ReachOf(Slot slot) const {
        const auto end = items_.begin() + static_cast<std::ptrdiff_t>(firstReaches_.size());
        auto first = std::lower_bound(items_.begin(), end, slot);
        if (first != end && *first == slot)
            return firstReaches_[static_cast<std::size_t>(first - items_.begin())];
        auto added = added_.find(slot);
        return added != added_.end() ? std::optional<Reach>(added->second) : std::nullopt;
    }

    Frame ucs_;
    std::vector<Slot> items_; // the slot of each grid item
    std::vector<Reach> firstReaches_;
    ReachGrid grid_;
    Extents covered_; // the region of the objects filed in grid_, empty before the first fence
    std::unordered_map<Slot, Reach> added_;
    std::unordered_map<Slot, std::optional<FenceTarget>> targets_;
};

// A fence's crossings with the objects of the current space, along the fence: each trims the object
// (or the piece of it) that runs through the crossing.
void TrimByFence(Context& context, const std::vector<Vec3>& fence, const std::vector<Slot>& edges,
                 FenceCandidates& candidates) {
    Drawing& drawing = context.drawing();
    const Frame ucs = CurrentUcs();
    struct Crossing {
        double along;
        Slot slot;
        Vec3 point;
    };
    std::vector<Crossing> crossings;
    Extents region;
    for (std::size_t leg = 0; leg + 1 < fence.size(); ++leg)
        region.Add(Reach::Of(Piece::MakeSegment(fence[leg], fence[leg + 1]).InFrame(ucs)).box);
    candidates.Cover(region);
    for (std::size_t leg = 0; leg + 1 < fence.size(); ++leg) {
        const Piece segment = Piece::MakeSegment(fence[leg], fence[leg + 1]).InFrame(ucs);
        const Reach reach = Reach::Of(segment);
        for (Slot slot : candidates.Near(reach)) {
            const FenceTarget* target = candidates.Target(drawing, slot);
            if (!target)
                continue;
            for (std::size_t i : target->PiecesNear(reach))
                for (const PieceIntersection& meeting : IntersectPiecesXY(segment, target->ucsPieces[i]))
                    crossings.push_back({static_cast<double>(leg) + meeting.paramFirst, slot,
                                         target->curve.pieces[i].At(meeting.paramSecond)});
        }
    }
    std::stable_sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
        return a.along < b.along || (a.along == b.along && a.slot < b.slot);
    });
    // What each crossed object has become so far: itself and the pieces split off it.
    std::map<Slot, std::vector<Slot>> pieces;
    for (const Crossing& crossing : crossings) {
        std::vector<Slot>& family = pieces[crossing.slot];
        if (family.empty()) {
            if (LeaveOutLocked(context, {crossing.slot}).empty())
                continue;
            family.push_back(crossing.slot);
        }
        for (Slot member : family) {
            const DbObject* entity = drawing.Object(member);
            if (entity->erased())
                continue;
            std::optional<Curve> curve = ReadCurve(drawing, member);
            double distance = INFINITY;
            if (curve)
                NearestPosition(*curve, crossing.point, ucs, &distance);
            if (!(distance <= ScaledTolerance(MaxAbs(crossing.point), 1e-7)))
                continue;
            bool trimmed = false;
            std::vector<Slot> made = TrimAt(context, member, crossing.point, edges, trimmed);
            if (trimmed)
                candidates.Changed(member);
            for (Slot piece : made)
                candidates.AddPiece(piece, member);
            family.insert(family.end(), made.begin(), made.end());
            break;
        }
    }
}

Task<std::vector<Vec3>> AskFence(Context& context) {
    std::vector<Vec3> fence;
    Reply first = co_await context.Ask({"Specify first fence point: ", "", kWantPoint});
    if (first.kind != Reply::Kind::Point)
        co_return fence;
    fence.push_back(first.point);
    for (;;) {
        Reply next = co_await context.Ask({"Specify next fence point: ", "", kWantPoint});
        if (next.kind != Reply::Kind::Point)
            co_return fence;
        fence.push_back(next.point);
    }
}

// EXTEND of one LINE or ARC: the end nearer the point moves on along the object to the nearest edge.
bool ExtendAt(Context& context, Slot slot, const Vec3& point, const std::vector<Slot>& edgeSlots) {
    Drawing& drawing = context.drawing();
    std::optional<Curve> curve = ReadCurve(drawing, slot);
    if (!curve || (curve->type != "LINE" && curve->type != "ARC")) {
        context.Print("Cannot extend this object.");
        return false;
    }
    const Frame ucs = CurrentUcs();
    const bool atEnd = NearestPosition(*curve, point, ucs) > 0.5;
    const Piece& piece = curve->pieces.front();
    // The way on beyond the chosen end: a ray along the line, or the rest of the arc's circle.
    Piece onward;
    if (curve->type == "LINE") {
        Vec3 from = atEnd ? piece.b : piece.a;
        onward = Piece::MakeRay(from, atEnd ? piece.b - piece.a : piece.a - piece.b);
    } else {
        onward = piece;
        onward.start = atEnd ? piece.start + piece.sweep : piece.start;
        onward.sweep = (atEnd ? 1.0 : -1.0) * (kTwoPi - piece.sweep);
    }
    const Piece onwardUcs = onward.InFrame(ucs);
    double best = INFINITY;
    for (const auto& [edge, edgePiece] : Edges::Of(drawing, edgeSlots, ucs).pieces) {
        if (edge == slot)
            continue;
        for (const PieceIntersection& meeting : IntersectPiecesXY(onwardUcs, edgePiece)) {
            double gone = std::fabs(meeting.paramFirst - onward.ParamBegin());
            if (gone > kSamePosition && gone < best)
                best = gone;
        }
    }
    if (best == INFINITY) {
        context.Print("Object does not meet an edge.");
        return false;
    }
    double reached = onward.ParamBegin() + (onward.ParamEnd() >= onward.ParamBegin() ? best : -best);
    if (curve->type == "LINE") {
        Vec3 end = onward.At(reached);
        ChangeObject(drawing, slot, {Group::Point(atEnd ? 11 : 10, end.x, end.y, end.z)});
    } else {
        ChangeObject(drawing, slot, {Group::Real(atEnd ? 51 : 50, Degrees(reached))});
    }
    return true;
}

} // namespace

CommandTask RunTrim(Context& context) {
    std::vector<Slot> edges = co_await ChooseEdges(context, "Select cutting edges ...");
    std::optional<FenceCandidates> candidates;
    for (;;) {
        Reply reply =
            co_await context.Ask({"Select object to trim or [Fence]: ", "Fence", kWantKeyword | kWantPoint});
        if (reply.kind == Reply::Kind::Enter)
            co_return STATUS_OK;
        if (reply.IsKeyword("Fence")) {
            std::vector<Vec3> fence = co_await AskFence(context);
            if (!candidates)
                candidates.emplace(context.drawing(), CurrentUcs());
            TrimByFence(context, fence, edges, *candidates);
            continue;
        }
        if (Slot slot = PickedObject(context, reply.point)) {
            bool trimmed = false;
            std::vector<Slot> made = TrimAt(context, slot, reply.point, edges, trimmed);
            if (candidates && trimmed)
                candidates->Changed(slot);
            for (Slot piece : made)
                if (candidates)
                    candidates->AddPiece(piece, slot);
        }
    }
}

CommandTask RunExtend(Context& context) {
    std::vector<Slot> edges = co_await ChooseEdges(context, "Select boundary edges ...");
    for (;;) {
        Reply reply = co_await context.Ask({"Select object to extend: ", "", kWantPoint});
        if (reply.kind == Reply::Kind::Enter)
            co_return STATUS_OK;
        if (Slot slot = PickedObject(context, reply.point))
            ExtendAt(context, slot, reply.point, edges);
    }
}

} // namespace host
