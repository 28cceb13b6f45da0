// SPLINE2LINE: splines, picked or taken by a crossing window, replaced by chains of lines whose
// number follows from each spline's length and two settings; ARCSUM: the total length of the
// selected curves. Both measure with the host's AREA.
#include "draw_edit_strings.h"
#include "draw_support.h"

#include <toolbelt/command_table.h>
#include <toolbelt/ini_settings.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kSection = "SPLINE2LINE";

struct ListHolder {
    ResultBuffer* list;
    explicit ListHolder(ResultBuffer* list) : list(list) {}
    ~ListHolder() { sds_relrb(list); }
    ListHolder(const ListHolder&) = delete;
    ListHolder& operator=(const ListHolder&) = delete;
};

// The settings as stored: the shortest line and the most lines a spline gives.
struct SplineSettings {
    double minLength = 1.0;
    int maxCount = 5000;
};

// The host's "vorl.ini", as the other drawing tools find it.
CString SettingsPath() { return DrawIniPath(); }

// Bad text falls back to usable numbers: atof gives 0 for "abc", so the length becomes 1.0, and a
// count below 3 becomes 3. The length test is written as a negation so that NaN falls back as
// well.
SplineSettings ReadSettings() {
    CIniSettings ini(SettingsPath(), kSection);
    CString length, count;
    ini.GetCString("minlength", "1.0", length);
    ini.GetCString("maxcount", "5000", count);
    SplineSettings settings;
    settings.minLength = std::atof(length);
    if (!(settings.minLength > 0))
        settings.minLength = 1.0;
    settings.maxCount = std::max(std::atoi(count), 3);
    return settings;
}

void WriteMinLength(double value) {
    CString text;
    // Two decimals are stored, so a length of 2.346 is read back as 2.35.
    text.Format("%.2f", value);
    CIniSettings(SettingsPath(), kSection).WriteString("minlength", text);
}

void WriteMaxCount(int value) {
    CString text;
    text.Format("%d", value);
    CIniSettings(SettingsPath(), kSection).WriteString("maxcount", text);
}

// The length the host's AREA gives the entity ("perimeter").
double MeasuredLength(const EntityName& entity) {
    // AREA leaves its result in "perimeter", so the variable has to be read before the next AREA
    // overwrites it.
    sds_command(TYPE_STRING, "AREA", TYPE_STRING, "E", TYPE_ENAME, &entity, 0);
    return GetSysVarReal("perimeter");
}

void Highlight(const SelectionSetName& set, int mode) {
    EntityName entity = {};
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i)
        sds_redraw(&entity, mode);
}

// A polyline vertex of the list (in the polyline's own system, at its elevation) in the world.
void VertexToWorld(const ResultBuffer* list, const double* vertex, Point3 world) {
    ResultBuffer extrusion = {};
    extrusion.type = TYPE_POINT3D;
    // The normal is the Z axis, (0, 0, 1), unless the list has a group 210.
    extrusion.value.point[2] = 1;
    if (const ResultBuffer* normal = FindGroup(list, 210))
        CopyPoint(extrusion.value.point, normal->value.point);
    const ResultBuffer* elevation = FindGroup(list, 38);
    // A group 38 elevation takes the place of the vertex's own Z: vertex (3, 4) with elevation 2
    // and no group 210 becomes (3, 4, 2) in the world.
    Point3 own = {vertex[0], vertex[1], elevation ? elevation->value.real : vertex[2]};
    ResultBuffer worldSystem = {};
    worldSystem.type = TYPE_SHORT;
    // For sds_trans a short 0 names the world system, while the normal in extrusion names the
    // polyline's own.
    worldSystem.value.integer = 0;
    if (sds_trans(own, &extrusion, &worldSystem, 0, world) != STATUS_OK)
        CopyPoint(world, own);
}

void SetPoint(ResultBuffer* list, int code, const Point3 point) {
    if (ResultBuffer* group = FindGroup(list, code))
        CopyPoint(group->value.point, point);
}

} // namespace

// Lines along the polyline's vertices (its closing segment included), all with the first line's
// properties and, when colour is 0 or more, that colour. The caller keeps the list.
int PolylineToLines(const ResultBuffer* list, int colour) {
    if (!list)
        return STATUS_ERROR;
    const ResultBuffer* type = FindGroup(list, 0);
    if (!type || !type->value.string ||
        (std::strcmp(type->value.string, "POLYLINE") && std::strcmp(type->value.string, "LWPOLYLINE")))
        return STATUS_ERROR;
    std::vector<std::array<double, 3>> vertices;
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == 10) {
            std::array<double, 3> world = {};
            VertexToWorld(list, node->value.point, world.data());
            vertices.push_back(world);
        }
    const ResultBuffer* flags = FindGroup(list, 70);
    // The first vertex is repeated at the end: a closed triangle becomes four points and so three
    // lines.
    if (flags && flags->value.integer == 1 && !vertices.empty())
        vertices.push_back(vertices.front());
    // Too few points for a line. ConvertSplinesToLines keeps the spline on this status.
    if (vertices.size() < 2)
        return STATUS_NONE;
    Point3 from = {}, to = {};
    // The LINE command reads points in the UCS, so these two are converted. The later lines are
    // made from entity data, which holds world coordinates, and take the vertices as they are.
    WcsToUcs(vertices[0].data(), from);
    WcsToUcs(vertices[1].data(), to);
    sds_command(TYPE_STRING, "LINE", TYPE_POINT3D, from, TYPE_POINT3D, to, TYPE_STRING, "", 0);
    EntityName first = {};
    sds_entlast(&first);
    // The line just drawn is the pattern for the rest: its layer and other properties carry over
    // because the loop below changes only the two end points in this list.
    ListHolder line(sds_entget(&first));
    if (!line.list)
        return STATUS_NONE;
    if (colour >= 0) {
        ResultBuffer* own = FindGroup(line.list, 62);
        // An object coloured by its layer has no group 62, so one is appended. sds_entmod
        // recolours the first line, and the others get the colour through the same list.
        if (!own) {
            own = sds_buildlist(62, static_cast<int>(colour), 0);
            AppendResultBuffer(&line.list, own);
        }
        own->value.integer = static_cast<int16_t>(colour);
        sds_entmod(line.list);
    }
    // Starts at 1 because the segment from vertex 0 to vertex 1 is already drawn. Five vertices
    // give i = 1, 2 and 3, so four lines in all.
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
        SetPoint(line.list, 10, vertices[i].data());
        SetPoint(line.list, 11, vertices[i + 1].data());
        sds_entmake(line.list);
    }
    return STATUS_OK;
}

namespace {

// Adds a picked spline to the collection; STATUS_ERROR for another object or a locked one.
int AddPickedSpline(const EntityName& entity, SelectionSetName& set) {
    CString type;
    if (GetEntityType(&entity, type) != STATUS_OK || type.CompareNoCase("SPLINE"))
        return STATUS_ERROR;
    if (IsEntityOnLockedLayer(&entity)) {
        sds_printf("%s", (LPCTSTR)DrawText(IDS_ENTITY_ON_LOCKED));
        return STATUS_ERROR;
    }
    sds_ssadd(&entity, &set, &set);
    sds_redraw(&entity, 3);
    return STATUS_OK;
}

void ConvertSplinesToLines(const SelectionSetName& set) {
    SplineSettings settings = ReadSettings();
    SendUndo("Undo", "BE");
    double perimeter = GetSysVarReal("perimeter");
    CString layer;
    // PolylineToLines draws on the current layer, so CLAYER is switched to each spline's layer in
    // the loop and put back after it.
    GetSysVarString("CLAYER", layer);
    EntityName spline = {};
    for (int32_t i = 0; sds_ssname(&set, i, &spline) == STATUS_OK; ++i) {
        double length = MeasuredLength(spline);
        bool closed = false;
        // Stays -1 for a spline without a colour of its own, which tells PolylineToLines to leave
        // the colour alone.
        int colour = -1;
        {
            ListHolder list(sds_entget(&spline));
            const ResultBuffer* flags = FindGroup(list.list, 70);
            closed = flags && (flags->value.integer & 1);
            if (const ResultBuffer* own = FindGroup(list.list, 62))
                colour = own->value.integer;
            const ResultBuffer* splineLayer = FindGroup(list.list, 8);
            if (splineLayer && splineLayer->value.string)
                SetSysVarString("CLAYER", splineLayer->value.string);
        }
        // Length 10.5 with a shortest line of 2 gives trunc(6.25) = 6 segments. The limits are
        // applied while the number is still a double, so a huge quotient is cut to maxCount before
        // the cast to int, which it could overflow.
        double segments = std::trunc(length / settings.minLength + 1.0);
        int count =
            static_cast<int>(std::max(std::min(segments, static_cast<double>(settings.maxCount)), 3.0));
        // An open chain has one vertex more than it has segments, a closed one as many, since its
        // last segment returns to the start. Six segments therefore ask for 7 or 6.
        ListHolder polyline(sds_spline2lwpolyline(&spline, closed ? count : count + 1));
        // The spline is erased only once its lines exist; on another status it stays in the
        // drawing.
        if (PolylineToLines(polyline.list, colour) == STATUS_OK)
            sds_entdel(&spline);
    }
    SetSysVarReal("perimeter", perimeter);
    SetSysVarString("CLAYER", layer);
    SendUndo("Undo", "E");
}

// Enter converts what was collected (or says there is nothing); a missed pick opens a crossing
// window whose splines join the collection. STATUS_OK ends the command.
int HandleEmptyPick(const Point3 pick, SelectionSetName& set) {
    // Read first, because a later host call may set ERRNO anew.
    int reason = GetSysVarInt("ERRNO");
    if (reason == 52) {
        int32_t count = 0;
        sds_sslength(&set, &count);
        if (count == 0) {
            sds_printf("%s", (LPCTSTR)DrawText(IDS_NOTHING_SELECTED));
        } else {
            Highlight(set, 4);
            ConvertSplinesToLines(set);
        }
        return STATUS_OK;
    }
    if (reason != 7)
        return STATUS_ERROR;
    Point3 corner = {};
    if (sds_getcorner(pick, DrawText(IDS_OTHER_CORNER), corner) != STATUS_OK)
        return STATUS_ERROR;
    ResultBuffer* filter = sds_buildlist(TYPE_GROUP0, "SPLINE", 0);
    SelectionSetName found = {};
    // The missed pick serves as the first corner, and the filter lets only splines into the set.
    bool selected = sds_ssget("C", pick, corner, filter, &found) == STATUS_OK;
    sds_relrb(filter);
    // Stays 0 when the window finds nothing, so the message reports 0 and the loop is skipped.
    int32_t count = 0;
    if (selected)
        sds_sslength(&found, &count);
    sds_printf("%s%ld%s", (LPCTSTR)DrawText(IDS_FOUND), static_cast<long>(count),
               (LPCTSTR)DrawText(IDS_FOUND_COUNT));
    int locked = 0;
    EntityName entity = {};
    for (int32_t i = 0; i < count && sds_ssname(&found, i, &entity) == STATUS_OK; ++i) {
        if (IsEntityOnLockedLayer(&entity)) {
            ++locked;
            continue;
        }
        sds_ssadd(&entity, &set, &set);
        sds_redraw(&entity, 3);
    }
    if (locked)
        sds_printf("%d%s", locked, (LPCTSTR)DrawText(IDS_COUNT_ON_LOCKED));
    if (selected)
        sds_ssfree(&found);
    // Not a failure here: any status but STATUS_OK sends c_spline2line back to its pick prompt.
    return STATUS_ERROR;
}

// The shortest line, typed or measured between two points, then the most lines a spline gives.
int EditSplineToLineSettings() {
    char typed[SDS_MAX_ANSWER] = "";
    // Fetches the keyword that ended the pick prompt in c_spline2line.
    sds_getinput(typed);
    if (std::strcmp(typed, "S"))
        return STATUS_ERROR;
    SplineSettings settings = ReadSettings();
    CString prompt;
    prompt.Format(DrawText(IDS_SPLINE_MIN_LENGTH), settings.minLength);
    // 6 is 2 + 4, which refuses zero and negative numbers. Enter is allowed and keeps the stored
    // length.
    sds_initget(6, "S");
    double value = settings.minLength;
    int status = sds_getreal(prompt, &value);
    if (status == STATUS_CANCEL || status == STATUS_ERROR)
        return STATUS_ERROR;
    if (status == STATUS_OK) {
        settings.minLength = value;
    } else if (status == STATUS_KEYWORD) {
        sds_getinput(typed);
        if (!std::strcmp(typed, "S")) {
            Point3 start = {}, end = {};
            if (sds_getpoint(nullptr, DrawText(IDS_SPLINE_START), start) != STATUS_OK)
                return STATUS_ERROR;
            for (;;) {
                if (sds_getpoint(start, DrawText(IDS_END_POINT), end) != STATUS_OK)
                    return STATUS_ERROR;
                // Only X and Y count: from (0, 0, 0) to (3, 4, 9) the length is 5. Two points one
                // above the other give 0, and the end point is asked for again.
                double length = std::hypot(end[0] - start[0], end[1] - start[1]);
                if (length > 0) {
                    settings.minLength = length;
                    break;
                }
                sds_printf("%s", (LPCTSTR)DrawText(IDS_SPLINE_ZERO_DISTANCE));
            }
        }
    }
    // Written before the second question, so cancelling that one still keeps the new length.
    WriteMinLength(settings.minLength);
    prompt.Format(DrawText(IDS_SPLINE_MAX_COUNT), settings.maxCount);
    sds_initget(6, nullptr);
    int count = settings.maxCount;
    status = sds_getint(prompt, &count);
    // Enter writes the stored count back. A typed 1 or 2 is written as it is, and ReadSettings
    // raises it to 3.
    if (status == STATUS_OK || status == STATUS_NONE)
        WriteMaxCount(status == STATUS_OK ? count : settings.maxCount);
    return STATUS_OK;
}

} // namespace

// Each pass asks for one pick. A hit goes to AddPickedSpline, Enter or a miss to HandleEmptyPick,
// "S" to the settings. Splines are converted only on Enter; Escape takes back the highlight and
// leaves them as they are.
int c_spline2line(ResultBuffer*) {
    CSysVarIntScope echo("cmdecho", 0);
    SelectionSetName set = {};
    // Makes an empty set up front, so that picks and windows have one to add to and Enter can
    // count it.
    sds_ssadd(nullptr, nullptr, &set);
    for (;;) {
        // Repeated on each pass, because sds_initget holds for the next input call only.
        sds_initget(0, "S");
        EntityName entity = {};
        Point3 pick = {};
        int status = sds_entsel(DrawText(IDS_SPLINE_PICK), &entity, pick);
        if (status == STATUS_OK) {
            AddPickedSpline(entity, set);
        } else if (status == STATUS_ERROR) {
            if (HandleEmptyPick(pick, set) == STATUS_OK)
                break;
        } else if (status == STATUS_KEYWORD) {
            EditSplineToLineSettings();
        } else if (status == STATUS_CANCEL) {
            Highlight(set, 4);
            break;
        }
    }
    sds_ssfree(&set);
    sds_retvoid();
    return STATUS_OK;
}

int C_ArcSum(ResultBuffer*) {
    CSysVarIntScope echo("cmdecho", 0);
    // The "<OR" and "OR>" pair lets an object through when it matches one of the types between
    // them.
    ResultBuffer* filter =
        sds_buildlist(-4, "<OR", TYPE_GROUP0, "LINE", TYPE_GROUP0, "LWPOLYLINE", TYPE_GROUP0, "SPLINE",
                      TYPE_GROUP0, "ARC", TYPE_GROUP0, "CIRCLE", TYPE_GROUP0, "ELLIPSE", -4, "OR>", 0);
    SelectionSetName set = {};
    int status = sds_ssget(nullptr, nullptr, nullptr, filter, &set);
    sds_relrb(filter);
    if (status != STATUS_OK) {
        sds_retvoid();
        return STATUS_ERROR;
    }
    SendUndo("Undo", "BE");
    double perimeter = GetSysVarReal("perimeter");
    double total = 0.0;
    EntityName entity = {};
    // Lengths are added one entity at a time: a line of 3 and a circle of radius 1 give about 3 +
    // 6.28 = 9.28.
    for (int32_t i = 0; sds_ssname(&set, i, &entity) == STATUS_OK; ++i)
        total += MeasuredLength(entity);
    sds_printf(DrawText(IDS_ARCSUM_TOTAL), total);
    sds_ssfree(&set);
    SetSysVarReal("perimeter", perimeter);
    SendUndo("Undo", "E");
    sds_retvoid();
    return STATUS_OK;
}
