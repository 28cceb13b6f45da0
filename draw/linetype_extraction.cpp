// The linetype maker's pattern extraction: every object reduced to the span of x it covers between
// the definition's two points; only texts and shapes keep an offset across the line.
#include "linetype_extraction.h"

#include "draw_edit_strings.h"
#include "draw_support.h"

#include <toolbelt/list_helpers.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>

namespace {

constexpr double kDegreesPerRadian = 180 / 3.1415926;

// Owns a result buffer list and releases it when the scope ends, which covers the early continue,
// break and return paths of the loops below. Copying is deleted because two holders would release
// the same list twice.
struct ListHolder {
    ResultBuffer* list;
    explicit ListHolder(ResultBuffer* list) : list(list) {}
    ~ListHolder() { sds_relrb(list); }
    ListHolder(const ListHolder&) = delete;
    ListHolder& operator=(const ListHolder&) = delete;
};

// Reads the real member of the value, so code must be a group that holds a real; a missing group
// counts as 0.
double RealOf(const ResultBuffer* list, int code) {
    const ResultBuffer* group = FindGroup(list, code);
    return group ? group->value.real : 0.0;
}

// The shape file of the drawing's first shape-file style (a style record without a name).
std::string ShapeFile() {
    // The 1 restarts the walk through the style table, the 0 moves on to the next record.
    for (ResultBuffer* style = sds_tblnext("STYLE", 1); style; style = sds_tblnext("STYLE", 0)) {
        ListHolder holder(style);
        if (GroupText(style, 2).IsEmpty())
            return std::string(GroupText(style, 3));
    }
    return {};
}

// Both ends are equal, so ApplyLinetypeScale turns the value into 0, which is how a pattern line
// writes a dot.
LinetypeElement Dot(double x, const char* kind) {
    LinetypeElement dot;
    dot.kind = kind;
    dot.startX = dot.endX = x;
    dot.value = 1;
    return dot;
}

LinetypeElement Span(double start, double end, double value) {
    LinetypeElement span;
    span.kind = "LINE";
    span.startX = start;
    span.endX = end;
    span.value = value;
    return span;
}

void WidenTo(double x, double& low, double& high) {
    low = std::min(low, x);
    high = std::max(high, x);
}

// The smallest and largest x of a line, a polyline's vertices or a point, and the y of its first point.
void GetObjectXExtent(const EntityName& entity, const ResultBuffer* list, const std::string& type,
                      double& low, double& high, double& y) {
    // The limits start the wrong way round so that the first point taken replaces both. lowest()
    // is needed because min() of a double is a small positive number and would hide negative x.
    low = std::numeric_limits<double>::max();
    high = std::numeric_limits<double>::lowest();
    y = 0;
    bool first = true;
    auto take = [&](const double* point) {
        WidenTo(point[0], low, high);
        if (first)
            y = point[1];
        first = false;
    };
    // The vertices of a POLYLINE are entities of their own that follow it in the drawing; the walk
    // ends at the first one that is not a VERTEX.
    if (type == "POLYLINE") {
        EntityName vertex = entity;
        while (sds_entnext(&vertex, &vertex) == STATUS_OK) {
            ListHolder vertexList(sds_entget(&vertex));
            if (GroupText(vertexList.list, 0) != "VERTEX")
                break;
            if (const ResultBuffer* point = FindGroup(vertexList.list, 10))
                take(point->value.point);
        }
    } else {
        // An LWPOLYLINE repeats group 10 for each vertex, so the whole list is walked. Group 11
        // counts for a LINE alone, where it is the end point.
        for (const ResultBuffer* node = list; node; node = node->next)
            if (node->type == 10 || (type == "LINE" && node->type == 11))
                take(node->value.point);
    }
    // Without any point the limits would still be reversed; the object is then treated as lying at
    // x = 0.
    if (first)
        low = high = 0;
}

// Touching an end counts as inside, so a dot or text exactly at s0 or s1 is kept.
bool IsInside(const LinetypeElement& element, double s0, double s1) {
    return element.endX >= s0 && element.startX <= s1;
}

void ReportOutside(const std::string& type) {
    sds_printf("%s%s%s", (LPCTSTR)DrawText(IDS_LINETYPE_OUTSIDE), type.c_str(),
               (LPCTSTR)DrawText(IDS_LINETYPE_OBJECTS));
    if (type == "SHAPE")
        sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_SHAPE_OUTSIDE));
    else if (type == "TEXT")
        sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_TEXT_OUTSIDE));
}

} // namespace

// Each dash must touch the span s0 to s1: clipping one that lies outside would leave its start
// beyond its end.
LinetypeElements MergeOverlappingDashes(double s0, double s1, const LinetypeElements& dashes) {
    LinetypeElements clipped;
    for (LinetypeElement dash : dashes) {
        dash.startX = std::max(dash.startX, s0);
        dash.endX = std::min(dash.endX, s1);
        clipped.push_back(std::move(dash));
    }
    // The loop below compares a dash only with the last merged one, which is enough only when the
    // starts ascend.
    SortElementsByStart(clipped);
    // The union of the spans: a span that starts within the one built so far joins it.
    LinetypeElements merged;
    for (LinetypeElement& dash : clipped) {
        // Spans 0-4, 1-2 and 3-6 become 0-6: the larger end is kept, so the enclosed 1-2 does not
        // shorten the first. With <=, touching spans join as well, and a dot on a dash disappears
        // into it.
        if (!merged.empty() && dash.startX <= merged.back().endX) {
            merged.back().endX = std::max(merged.back().endX, dash.endX);
            continue;
        }
        merged.push_back(std::move(dash));
    }
    return merged;
}

// Expects the sorted, separate spans of MergeOverlappingDashes. For s0 = 0, s1 = 10 and one dash
// 2-5 the result is dot 0, gap 0-2, dash 2-5, gap 5-10, dot 10. The pieces thus cover s0 to s1
// without a hole, which InsertTextElements relies on to place each text.
LinetypeElements BuildDashGapSequence(double s0, double s1, LinetypeElements merged) {
    LinetypeElements sequence;
    if (merged.empty())
        return sequence;
    if (s0 < merged.front().startX)
        merged.insert(merged.begin(), Dot(s0, "POINT"));
    if (s1 > merged.back().endX)
        merged.push_back(Dot(s1, "POINT"));
    sequence.push_back(merged.front());
    for (std::size_t i = 1; i < merged.size(); ++i) {
        if (merged[i].startX > merged[i - 1].endX)
            sequence.push_back(Span(merged[i - 1].endX, merged[i].startX, -1));
        merged[i].value = 1;
        sequence.push_back(merged[i]);
    }
    return sequence;
}

// Walks the pieces and the texts in parallel, both ascending by x. A text has no length along the
// line, so it splits the piece it falls in, and start moves up to mark what is left of that piece.
// A text outside all pieces would not be written, and an unsorted one could hold up those behind
// it.
LinetypeElements InsertTextElements(const LinetypeElements& dashesAndGaps, LinetypeElements textLike,
                                    double t) {
    std::deque<LinetypeElement> pending(textLike.begin(), textLike.end());
    LinetypeElements result;
    auto lastIsTextLike = [&] { return !result.empty() && IsTextLike(result.back()); };
    for (LinetypeElement piece : dashesAndGaps) {
        double start = piece.startX, end = piece.endX;
        while (!pending.empty() && pending.front().startX >= start && pending.front().startX <= end) {
            double at = pending.front().startX;
            // Strictly inside: dash 0-4 with a text at 1 gives dash 0-1, the text and, after the
            // loop, dash 1-4. Both parts keep the sign of the piece.
            if (at > start && at < end) {
                LinetypeElement before = piece;
                before.startX = start;
                before.endX = at;
                result.push_back(before);
            } else if (at == end) {
                LinetypeElement whole = piece;
                whole.startX = start;
                whole.endX = end;
                // A piece this short with no numeric item before it is stretched to t. A text at
                // s0 on the opening dot thus follows a dash of length t, and a second text there
                // is kept apart from the first by another.
                if (end - start <= t && (result.empty() || lastIsTextLike()))
                    whole.endX = start + t;
                result.push_back(whole);
            } else {
                // Here the text stands at the start of a longer piece. If nothing is written yet,
                // a dot goes first, so that the pattern never opens with a text.
                if (result.empty())
                    result.push_back(Dot(start, "LINE"));
                if (lastIsTextLike())
                    // Two texts at one position are kept apart by a gap of length t.
                    result.push_back(Span(result.back().startX, result.back().startX + t, -1));
            }
            result.push_back(pending.front());
            pending.pop_front();
            start = std::max(start, at);
        }
        piece.startX = start;
        piece.endX = end;
        // After a text at the end of a piece nothing is left of it, and the empty remainder is
        // dropped. A dot that does not follow a text is kept although its length is also 0.
        if (!(lastIsTextLike() && end - start <= 1e-6))
            result.push_back(piece);
    }
    return result;
}

LinetypeElements ExtractLinetypeElements(const Point3 s0, const Point3 s1, const SelectionSetName& set,
                                         double t) {
    // Text and shape offsets are measured from halfway between the heights of the two points.
    double middle = (s0[1] + s1[1]) / 2;
    LinetypeElements numeric, textLike;
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i) {
        ListHolder list(sds_entget(&entity));
        if (!list.list)
            continue;
        std::string type(GroupText(list.list, 0));
        LinetypeElement element;
        element.kind = type;
        if (type == "SHAPE" || type == "TEXT") {
            const ResultBuffer* point = FindGroup(list.list, 10);
            element.startX = element.endX = point ? point->value.point[0] : 0;
            element.offsetY = (point ? point->value.point[1] : 0) - middle;
            element.size = RealOf(list.list, 40);
            element.rotation = RealOf(list.list, 50) * kDegreesPerRadian;
            if (type == "SHAPE") {
                element.styleOrShapeName = GroupText(list.list, 2);
                element.quotedTextOrShapeFile = ShapeFile();
            } else {
                std::string text(GroupText(list.list, 1));
                // A double quote would end the item's text early and make the file unreadable.
                if (text.find('"') != std::string::npos) {
                    sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_QUOTED_TEXT));
                    continue;
                }
                element.styleOrShapeName = GroupText(list.list, 7);
                element.quotedTextOrShapeFile = "\"" + text + "\"";
            }
        } else {
            GetObjectXExtent(entity, list.list, type, element.startX, element.endX, element.offsetY);
            element.value = 1;
        }
        // Must come before the clipping below, which would reverse the ends of an object outside
        // the span.
        if (!IsInside(element, s0[0], s1[0])) {
            ReportOutside(type);
            continue;
        }
        element.startX = std::max(element.startX, s0[0]);
        element.endX = std::min(element.endX, s1[0]);
        (IsTextLike(element) ? textLike : numeric).push_back(std::move(element));
    }
    // Without dashes BuildDashGapSequence would return nothing and the texts would have no piece
    // to go into. With this dot, a text at 4 between 0 and 10 gives dot 0, gap 0-4, text, gap
    // 4-10, dot 10.
    if (numeric.empty())
        numeric.push_back(Dot(s0[0], "POINT"));
    LinetypeElements sequence =
        BuildDashGapSequence(s0[0], s1[0], MergeOverlappingDashes(s0[0], s1[0], numeric));
    SortElementsByStart(textLike);
    return InsertTextElements(sequence, std::move(textLike), t);
}
