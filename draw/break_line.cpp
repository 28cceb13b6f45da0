// BREAKLINE: a straight line between two picked points, lengthened at both ends, with a break symbol
// from a block drawing at a chosen position on it, all joined into one polyline. The symbol drawing's
// two POINT markers on "DEFPOINTS" say where the symbol meets the line. The block file, the symbol
// size and the extension are options in the ini file; everything is drawn by host commands inside
// one undo group.
#include "break_symbol.h"
#include "draw_strings.h"
#include "draw_support.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <cmath>

namespace {

// Draws the break line by staging the symbol drawing out of view, measuring it by its two markers,
// then fitting it onto the picked segment. c_breakline wraps BreakLineLoop, which serves the
// options until a start point is picked and then calls DrawBreakLine once. StageBreakSymbol hands
// over a selection set and two marker points; the host moves, turns and scales the entities while
// DrawBreakLine repeats each step on the points, because the line pieces attach there. A
// STATUS_CANCEL that reaches c_breakline undoes the whole group, while other endings leave the
// drawing as it is.
constexpr const char* kBlockKey = "Breakline-Block";
constexpr const char* kSizeKey = "Breakline-Size";
constexpr const char* kExtensionKey = "Breakline-Exe";

// Both lengths are stored before DrawingScale is applied. With a drawing scale of 10, a size of
// 1.0 puts the markers 10 units apart and an extension of 2.5 adds 25 units at each end.
struct BreakLineSettings {
    CString block;
    double size = 1.0;      // W0
    double extension = 2.5; // E0
};

bool IsDwgName(const CString& name) {
    // The test runs on an uppercase copy, so "a.dwg" matches too and the caller's name keeps its
    // case.
    CString upper = name;
    upper.MakeUpper();
    return sds_wcmatch(upper, "*.DWG") == STATUS_OK;
}

void AddDwgExtension(CString& name) {
    if (!IsDwgName(name))
        name += ".DWG";
}

void StripDwgExtension(CString& name) {
    // The name comes back in uppercase, and the loop removes repeated extensions: "a.dwg.dwg"
    // becomes "A".
    name.MakeUpper();
    while (IsDwgName(name))
        name = name.Left(name.GetLength() - 4);
}

void ReadBreakLineSettings(BreakLineSettings& settings, const CString& iniPath) {
    settings.block = ReadDrawOption(iniPath, kBlockKey, "BRKLINE.DWG");
    AddDwgExtension(settings.block);
    settings.size = ReadDrawDistance(iniPath, kSizeKey, "1", 1.0);
    settings.extension = ReadDrawDistance(iniPath, kExtensionKey, "2.5", 2.5);
    sds_printf(DrawText(IDS_BREAKLINE_SETTINGS), (LPCTSTR)settings.block, settings.size, settings.extension);
}

void Erase(const SelectionSetName& set) {
    // An empty set is skipped, since the erase command would otherwise be left waiting at its
    // selection prompt.
    int32_t length = 0;
    if (sds_sslength(&set, &length) == STATUS_OK && length > 0)
        sds_command(TYPE_STRING, "._erase", TYPE_SELSET, &set, TYPE_STRING, "", 0);
}

// For symbols that are not wanted: the entities leave the drawing and the set is released, so it
// must not be used afterwards. A finished line needs sds_ssfree alone.
void EraseAndFree(SelectionSetName& set) {
    Erase(set);
    sds_ssfree(&set);
}

CString GetEntityGroupString(const EntityName& entity, int code) {
    ResultBuffer* data = sds_entget(&entity);
    const ResultBuffer* group = FindGroup(data, code);
    // The string belongs to the list, so it is copied before the list is released. A missing group
    // gives an empty string.
    CString text = group && group->value.string ? group->value.string : "";
    sds_relrb(data);
    return text;
}

void GetMarkerPoint(const EntityName& entity, Point3 point) {
    Point3 world = {};
    GetEntityGroupPoint(10, &entity, world);
    // Entity data holds world coordinates, while the points given to host commands are read in the
    // current UCS.
    WcsToUcs(world, point);
}

// Returns two opposite corners of the current view in UCS coordinates. VIEWSIZE is the view's
// height, and the width follows from the screen's proportions: a height of 100 on a 1600 by 800
// screen gives h = 50 and w = 100.
void GetViewWindow(Point3 lowerLeft, Point3 upperRight) {
    ResultBuffer centre = {}, height = {}, screen = {};
    sds_getvar("VIEWCTR", &centre);
    sds_getvar("VIEWSIZE", &height);
    sds_getvar("SCREENSIZE", &screen);
    double h = height.value.real / 2;
    double w = screen.value.point[1] > 0 ? h / screen.value.point[1] * screen.value.point[0] : h;
    ResultBuffer ucs = {}, display = {};
    ucs.type = display.type = TYPE_SHORT;
    ucs.value.integer = 1;
    display.value.integer = 2;
    Point3 c;
    // The half sizes are added in the display system, because the UCS axes may be turned against
    // the screen. The corners are then converted back.
    sds_trans(centre.value.point, &ucs, &display, 0, c);
    Point3 low = {c[0] - w, c[1] - h, c[2]}, high = {c[0] + w, c[1] + h, c[2]};
    sds_trans(low, &display, &ucs, 0, lowerLeft);
    sds_trans(high, &display, &ucs, 0, upperRight);
}

// The entities after `after` (all of the drawing when there is none), POINTs on "DEFPOINTS" in
// `markers`, the others in `symbol`. Sub-entities (vertices, attributes, ends of sequences) stay
// with their main entity.
int CollectSymbolEntities(const EntityName* after, SelectionSetName& symbol, SelectionSetName& markers) {
    // Both sets start out empty and are filled by this call, so sets from an earlier call must be
    // freed first. On STATUS_ERROR both are already freed and the caller has nothing to release.
    sds_ssadd(nullptr, nullptr, &symbol);
    sds_ssadd(nullptr, nullptr, &markers);
    auto sort = [&](const EntityName& entity) {
        CString type = GetEntityGroupString(entity, 0), layer = GetEntityGroupString(entity, 8);
        type.MakeUpper();
        layer.MakeUpper();
        // sds_entnext also visits sub-entities, including those of the entity that `after` names,
        // so they have to be filtered out here.
        if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB")
            return;
        SelectionSetName& into = type == "POINT" && layer == "DEFPOINTS" ? markers : symbol;
        sds_ssadd(&entity, &into, &into);
    };
    if (after) {
        EntityName entity = *after, next;
        while (sds_entnext(&entity, &next) == STATUS_OK) {
            sort(next);
            entity = next;
        }
        return STATUS_OK;
    }
    SelectionSetName all = {};
    int32_t length = 0;
    // With no earlier entity to start from, the drawing was empty before the insert, so everything
    // in it now belongs to the symbol.
    int status = sds_ssget("X", nullptr, nullptr, nullptr, &all);
    if (status != STATUS_OK || sds_sslength(&all, &length) != STATUS_OK) {
        if (status == STATUS_OK)
            sds_ssfree(&all);
        sds_ssfree(&symbol);
        sds_ssfree(&markers);
        return STATUS_ERROR;
    }
    EntityName entity;
    for (int32_t i = 0; i < length && sds_ssname(&all, i, &entity) == STATUS_OK; ++i)
        sort(entity);
    sds_ssfree(&all);
    return STATUS_OK;
}

// The staged symbol: its entities and the two markers, or nothing.
struct StagedSymbol {
    SelectionSetName set = {};
    Point3 first = {};
    Point3 second = {};
};

// Returns a list of the symbol's selection set and the two marker points, or null after a failure.
// The caller takes over the set and must erase or free it; TakeStagedSymbol unpacks the list in
// this same order.
ResultBuffer* StageBreakSymbol(const CString& path) {
    Point3 low, high, at;
    GetViewWindow(low, high);
    // The insertion point lies one view diagonal past the upper right corner, out of sight.
    // Corners at (0,0) and (200,100) give (400,200).
    sds_polar(high, sds_angle(low, high), sds_distance(low, high), at);
    EntityName last = {};
    // The last entity before the insert marks where the symbol's own entities begin. Without one,
    // the whole drawing is collected.
    bool hasLast = sds_entlast(&last) == STATUS_OK;
    CString name = path;
    StripDwgExtension(name);
    sds_command(TYPE_STRING, "_.insert", TYPE_STRING, (LPCTSTR)name, TYPE_POINT, at, TYPE_STRING, "1",
                TYPE_STRING, "1", TYPE_STRING, "0", 0);
    EntityName insert = {};
    // If the last entity has not changed, the insert added nothing, and exploding it would break
    // up an object of the user's.
    bool inserted = sds_entlast(&insert) == STATUS_OK && !(hasLast && SameEntity(insert, last));
    if (!inserted) {
        sds_alert(DrawText(IDS_BREAKLINE_NO_MARKERS));
        return nullptr;
    }
    sds_command(TYPE_STRING, "_.explode", TYPE_ENAME, &insert, 0);
    SelectionSetName symbol = {}, markers = {};
    if (CollectSymbolEntities(hasLast ? &last : nullptr, symbol, markers) != STATUS_OK)
        return nullptr;
    int32_t length = 0;
    // The second explode breaks up what the first one left whole, such as nested blocks. It
    // replaces entities, so the old sets are freed and the collection is repeated from the same
    // starting entity.
    if (sds_sslength(&symbol, &length) == STATUS_OK && length > 0)
        sds_command(TYPE_STRING, "_.explode", TYPE_SELSET, &symbol, 0);
    sds_ssfree(&symbol);
    sds_ssfree(&markers);
    if (CollectSymbolEntities(hasLast ? &last : nullptr, symbol, markers) != STATUS_OK)
        return nullptr;
    int32_t markerCount = 0;
    sds_sslength(&markers, &markerCount);
    if (markerCount != 2) {
        EraseAndFree(symbol);
        EraseAndFree(markers);
        sds_alert(DrawText(IDS_BREAKLINE_NO_MARKERS));
        return nullptr;
    }
    Point3 first, second;
    EntityName marker;
    sds_ssname(&markers, 0, &marker);
    GetMarkerPoint(marker, first);
    sds_ssname(&markers, 1, &marker);
    GetMarkerPoint(marker, second);
    // The markers only carry positions and must not stay in the finished line, so they go once
    // both points are read.
    EraseAndFree(markers);
    // DrawBreakLine divides by this distance to get its scale factor, so coinciding markers cannot
    // be used.
    if (sds_distance(first, second) < 1e-6) {
        EraseAndFree(symbol);
        sds_alert(DrawText(IDS_BREAKLINE_SAME_MARKERS));
        return nullptr;
    }
    return sds_buildlist(TYPE_SELSET, &symbol, TYPE_POINT, first, TYPE_POINT, second, 0);
}

// Takes the staged symbol out of its list, which is released.
bool TakeStagedSymbol(ResultBuffer* list, StagedSymbol& staged) {
    if (!list)
        return false;
    // The set is copied out before the list is released and is then owned by `staged`. On a null
    // list `staged` is left untouched.
    staged.set = list->value.selection;
    CopyPoint(staged.first, list->next->value.point);
    CopyPoint(staged.second, list->next->next->value.point);
    sds_relrb(list);
    return true;
}

// The angle from point to centre, less half a turn, is the direction from centre to point. Turning
// (2,0) about (0,0) by 90 degrees gives 180 + 90 - 180 = 90 degrees and so (0,2). The result may
// be the same array as the point, as the arguments are worked out before it is written.
void RotatePointAbout(const Point3 point, const Point3 centre, double angle, Point3 result) {
    sds_polar(centre, sds_angle(point, centre) + angle - 3.141592653589793, sds_distance(point, centre),
              result);
}

void Midpoint(const Point3 a, const Point3 b, Point3 result) {
    for (int i = 0; i < 3; ++i)
        result[i] = (a[i] + b[i]) / 2;
}

// The end point, at least the symbol's width from the start. STATUS_OK, or the prompt's status.
int AskEndPoint(const Point3 start, double width, Point3 end) {
    // Starting with end equal to start makes the loop ask at least once. The test for zero
    // distance still matters when the width is 0.
    CopyPoint(end, start);
    while (width > sds_distance(start, end) || sds_distance(start, end) == 0) {
        // sds_initget covers only the next prompt, so it is repeated on each pass; here it refuses
        // an empty answer.
        sds_initget(1, nullptr);
        // A cancel also becomes STATUS_ERROR, on which BreakLineLoop ends without an undo.
        if (sds_getpoint(start, DrawText(IDS_BREAKLINE_END), end) != STATUS_OK)
            return STATUS_ERROR;
        if (sds_distance(start, end) < width)
            sds_prompt(DrawText(IDS_BREAKLINE_TOO_CLOSE));
    }
    return STATUS_OK;
}

// The symbol's position on the segment: its midpoint on Enter, else the nearest point to a pick on
// it. STATUS_OK, or STATUS_CANCEL.
int AskSymbolPosition(const Point3 start, const Point3 end, Point3 position) {
    for (;;) {
        Point3 point;
        int status;
        {
            // The inner braces limit this snap setting to the one prompt.
            ScopedSysVarInt snap("osmode", 514);
            status = sds_getpoint(nullptr, DrawText(IDS_BREAKLINE_POSITION), point);
        }
        if (status == STATUS_NONE) {
            Midpoint(start, end, position);
            return STATUS_OK;
        }
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        // A point on the segment splits its length exactly, and any other point makes the sum
        // longer. For a segment from (0,0) to (10,0), (4,0) gives 4 + 6 - 10 = 0 and passes, while
        // (12,0) gives 12 + 2 - 10 = 4 and is refused.
        if (status == STATUS_OK && sds_osnap(point, "nea", position) == STATUS_OK &&
            sds_distance(start, position) + sds_distance(end, position) - sds_distance(start, end) < 0.001)
            return STATUS_OK;
        sds_prompt(DrawText(IDS_BREAKLINE_BAD_POSITION));
    }
}

// The point `distance` beyond `from` on the line from `towards`.
void Beyond(const Point3 from, const Point3 towards, double distance, Point3 result) {
    sds_polar(from, sds_angle(towards, from), distance, result);
}

int DrawBreakLine(const CString& block, double size, double extension, const Point3 start) {
    StagedSymbol symbol;
    if (!TakeStagedSymbol(StageBreakSymbol(block), symbol))
        return STATUS_ERROR;
    // The marker with the smaller x becomes the first, so the symbol's direction does not depend
    // on the order in which the markers were collected.
    if (symbol.first[0] > symbol.second[0]) {
        Point3 swap;
        CopyPoint(swap, symbol.first);
        CopyPoint(symbol.first, symbol.second);
        CopyPoint(symbol.second, swap);
    }
    Point3 centre;
    Midpoint(symbol.first, symbol.second, centre);
    double scale = DrawingScale();
    double width = size * scale;
    // Markers 4 units apart and a width of 10 give a factor of 2.5.
    double factor = width / sds_distance(symbol.first, symbol.second);

    Point3 end;
    if (AskEndPoint(start, width, end) != STATUS_OK) {
        EraseAndFree(symbol.set);
        return STATUS_ERROR;
    }
    // This guide line shows the segment and gives the position prompt something to snap to. It is
    // erased once the position is known; after a cancel the undo in c_breakline removes it.
    sds_command(TYPE_STRING, "_.line", TYPE_POINT, start, TYPE_POINT, end, TYPE_STRING, "", 0);
    Point3 at;
    if (AskSymbolPosition(start, end, at) == STATUS_CANCEL) {
        EraseAndFree(symbol.set);
        return STATUS_CANCEL;
    }
    // Running object snaps could pull the points passed to the commands below onto nearby
    // geometry.
    ScopedSysVarInt noSnap("osmode", 0);
    EntityName guide = {};
    sds_entlast(&guide);
    sds_command(TYPE_STRING, "_.erase", TYPE_ENAME, &guide, TYPE_STRING, "", 0);

    sds_command(TYPE_STRING, "_.move", TYPE_SELSET, &symbol.set, TYPE_STRING, "", TYPE_POINT, centre,
                TYPE_POINT, at, 0);
    // The marker points are plain copies that the host does not move, so they get the same shift
    // as the entities.
    for (double* marker : {symbol.first, symbol.second})
        for (int i = 0; i < 3; ++i)
            marker[i] += at[i] - centre[i];

    // The rotate command measures the new angle from its base point, so the segment's direction is
    // laid off from `at`. A start of (0,0), an end of (0,10) and a position of (0,4) give (0,14).
    Point3 direction = {at[0] + end[0] - start[0], at[1] + end[1] - start[1], at[2] + end[2] - start[2]};
    sds_command(TYPE_STRING, "_.rotate", TYPE_SELSET, &symbol.set, TYPE_STRING, "", TYPE_POINT, at,
                TYPE_STRING, "R", TYPE_POINT, symbol.first, TYPE_POINT, symbol.second, TYPE_POINT, direction,
                0);
    double turn = sds_angle(start, end) - sds_angle(symbol.first, symbol.second);
    RotatePointAbout(symbol.first, at, turn, symbol.first);
    RotatePointAbout(symbol.second, at, turn, symbol.second);

    sds_command(TYPE_STRING, "_.scale", TYPE_SELSET, &symbol.set, TYPE_STRING, "", TYPE_POINT, at, TYPE_REAL,
                factor, 0);
    // The same scaling about `at`: a coordinate of 8 with `at` at 10 and a factor of 2.5 becomes
    // 10 + 2.5 * (8 - 10) = 5. The markers are now exactly the symbol's width apart, the first
    // towards the start and the second towards the end.
    for (double* marker : {symbol.first, symbol.second})
        for (int i = 0; i < 3; ++i)
            marker[i] = at[i] + factor * (marker[i] - at[i]);

    double lengthening = extension * scale;
    Point3 outerStart, outerEnd;
    Beyond(start, end, lengthening, outerStart);
    Beyond(end, start, lengthening, outerEnd);
    EntityName first = {}, last = {};
    // The first piece is a polyline because pedit starts from it; the symbol and the second piece
    // are then joined to it where their ends meet.
    sds_command(TYPE_STRING, "_.pline", TYPE_POINT, outerStart, TYPE_POINT, symbol.first, TYPE_STRING, "", 0);
    sds_entlast(&first);
    sds_command(TYPE_STRING, "_.line", TYPE_POINT, symbol.second, TYPE_POINT, outerEnd, TYPE_STRING, "", 0);
    sds_entlast(&last);
    sds_command(TYPE_STRING, "_.pedit", TYPE_ENAME, &first, TYPE_STRING, "_join", TYPE_ENAME, &first,
                TYPE_SELSET, &symbol.set, TYPE_ENAME, &last, TYPE_STRING, "", TYPE_STRING, "_x", 0);

    // The joined polyline's own width is read back and set for all of it, so that every part has
    // one width.
    ResultBuffer* joined = sds_entget(&first);
    const ResultBuffer* widthGroup = FindGroup(joined, 40);
    double lineWidth = widthGroup ? widthGroup->value.real : 0.0;
    sds_relrb(joined);
    sds_command(TYPE_STRING, "_.pedit", TYPE_ENAME, &first, TYPE_STRING, "W", TYPE_REAL, lineWidth,
                TYPE_STRING, "_x", 0);
    sds_ssfree(&symbol.set);
    return STATUS_OK;
}

// Asks for a value until it is positive (or, with zero allowed, not negative); Enter keeps it.
int AskBreakLineValue(bool nonZero, const CString& title, double& value) {
    CString prompt;
    prompt.Format("\n%s<%.2f>:", (LPCTSTR)title, value);
    for (;;) {
        double answer = 0.0;
        int status = sds_getreal(prompt, &answer);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status == STATUS_NONE)
            return STATUS_OK;
        if (status != STATUS_OK)
            continue;
        if (nonZero ? answer > 0 : answer >= 0) {
            value = answer;
            return STATUS_OK;
        }
        sds_prompt(DrawText(nonZero ? IDS_VALUE_NOT_POSITIVE : IDS_VALUE_NEGATIVE));
    }
}

int ChooseBreakSymbolBlock(CString& block) {
    AddDwgExtension(block);
    CString prompt = DrawText(IDS_BREAKLINE_BLOCK) + block + ">:";
    for (;;) {
        char answer[SDS_MAX_ANSWER] = {};
        int status = sds_getstring(0, prompt, answer);
        if (status == STATUS_CANCEL)
            return STATUS_CANCEL;
        if (status != STATUS_OK)
            continue;
        CString name = answer;
        if (name.IsEmpty())
            return STATUS_OK;
        AddDwgExtension(name);
        char found[SDS_MAX_ANSWER] = {};
        if (sds_findfile(name, found) != STATUS_OK) {
            sds_printf(DrawText(IDS_BREAKLINE_NOT_FOUND), (LPCTSTR)name);
            continue;
        }
        sds_printf("\n%s", (LPCTSTR)name);
        // Staging is the test of the file: it must insert and hold two separate markers. The trial
        // copy is erased at once, and `block` takes the path that was found only after success;
        // otherwise the question is asked again.
        StagedSymbol symbol;
        if (TakeStagedSymbol(StageBreakSymbol(found), symbol)) {
            block = found;
            EraseAndFree(symbol.set);
            return STATUS_OK;
        }
    }
}

// The options of the start prompt. STATUS_CANCEL ends the command.
int HandleBreakLineKeyword(const CString& iniPath, BreakLineSettings& settings) {
    char word[SDS_MAX_ANSWER] = {};
    sds_getinput(word);
    // The word is compared without case, and text that matches no option falls through to
    // STATUS_OK, which brings the start prompt back.
    CString keyword = word;
    if (keyword.CompareNoCase("Block") == 0) {
        if (ChooseBreakSymbolBlock(settings.block) == STATUS_CANCEL)
            return STATUS_CANCEL;
        WriteDrawOption(iniPath, kBlockKey, settings.block);
    } else if (keyword.CompareNoCase("Size") == 0) {
        if (AskBreakLineValue(true, DrawText(IDS_BREAKLINE_SIZE), settings.size) == STATUS_CANCEL)
            return STATUS_CANCEL;
        WriteDrawDistance(iniPath, kSizeKey, settings.size);
    } else if (keyword.CompareNoCase("Extension") == 0) {
        if (AskBreakLineValue(false, DrawText(IDS_BREAKLINE_EXTENSION), settings.extension) == STATUS_CANCEL)
            return STATUS_CANCEL;
        WriteDrawDistance(iniPath, kExtensionKey, settings.extension);
    } else if (keyword.CompareNoCase("Specify") == 0) {
        if (InsertBuiltInBreakSymbols(settings.size) == STATUS_CANCEL)
            return STATUS_CANCEL;
    } else if (keyword.CompareNoCase("eXit") == 0) {
        return STATUS_CANCEL;
    }
    return STATUS_OK;
}

// The prompt loop: options any number of times, then at most one break line. STATUS_CANCEL when the
// drawing of the line was cancelled at its position, else STATUS_OK.
int BreakLineLoop() {
    CString iniPath = DrawIniPath();
    BreakLineSettings settings;
    ReadBreakLineSettings(settings, iniPath);
    for (;;) {
        // Capitals mark the shortest abbreviation: P and X are used because S and E already belong
        // to Size and Extension.
        sds_initget(128, "Block Size Extension sPecify eXit");
        Point3 start;
        int status = sds_getpoint(nullptr, DrawText(IDS_BREAKLINE_START), start);
        if (status == STATUS_KEYWORD) {
            // A cancelled option and eXit both end with STATUS_OK, so symbols already cut by
            // sPecify are kept.
            if (HandleBreakLineKeyword(iniPath, settings) == STATUS_CANCEL)
                return STATUS_OK;
            continue;
        }
        if (status == STATUS_CANCEL || status == STATUS_NONE || status == STATUS_ERROR)
            return STATUS_OK;
        if (status != STATUS_OK)
            continue;
        status = DrawBreakLine(settings.block, settings.size, settings.extension, start);
        if (status == STATUS_CANCEL || status == STATUS_OK || status == STATUS_ERROR)
            return status == STATUS_CANCEL ? STATUS_CANCEL : STATUS_OK;
    }
}

} // namespace

extern "C" int c_breakline(ResultBuffer*) {
    int echo = GetSysVarInt("cmdecho");
    SetSysVarInt("cmdecho", 0);
    SendUndo("_.undo", "_begin");
    int status = BreakLineLoop();
    SendUndo("_.undo", "_end");
    // The group must be closed first, so that one undo step takes back everything since the
    // command began, including symbols cut earlier by sPecify. cmdecho is restored afterwards to
    // keep this step silent too.
    if (status == STATUS_CANCEL)
        sds_command(TYPE_STRING, "_.u", 0);
    SetSysVarInt("cmdecho", static_cast<short>(echo));
    sds_retvoid();
    return status;
}
