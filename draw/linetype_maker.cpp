// MKLTYPE: a linetype made from drawn geometry. The user chooses a linetype file, names the
// linetype, describes it, picks the start and end of the definition (along x) and selects the
// objects; the definition is written into the file in place of any older one of that name and
// loaded into the drawing with the host's -LINETYPE.
#include "draw_edit_strings.h"
#include "draw_support.h"
#include "linetype_extraction.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Command echo, the expert level, the UCS icon and UCS following off (expert 2: the host's linetype
// command asks nothing) for the whole command, put back on every way out.
class CSysVarGuard {
public:
    CSysVarGuard() {
        for (int i = 0; i < kCount; ++i)
            m_saved[i] = GetSysVarInt(kNames[i]);
        for (const char* name : kNames)
            SetSysVarInt(name, 0);
        SetSysVarInt("expert", 2);
    }
    ~CSysVarGuard() {
        for (int i = 0; i < kCount; ++i)
            SetSysVarInt(kNames[i], static_cast<short>(m_saved[i]));
        sds_retvoid();
    }
    CSysVarGuard(const CSysVarGuard&) = delete;
    CSysVarGuard& operator=(const CSysVarGuard&) = delete;

private:
    static constexpr int kCount = 4;
    static constexpr const char* kNames[kCount] = {"cmdecho", "expert", "ucsicon", "ucsfollow"};
    int m_saved[kCount] = {};
};

// The drawing's name with the extension ".lin" in place of its own (appended when it has none).
std::string DefaultFileName() {
    CString drawing;
    GetSysVarString("dwgname", drawing);
    std::string name = (LPCTSTR)drawing;
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name + ".lin";
}

int ChooseLinetypeFile(std::string& path) {
    ResultBuffer* chosen = sds_newrb(TYPE_STRING);
    if (!chosen)
        return STATUS_ERROR;
    int status =
        sds_getfiled(DrawText(IDS_LINETYPE_FILE_TITLE), DefaultFileName().c_str(), "lin", 11, chosen);
    const ResultBuffer* file = FindGroup(chosen, TYPE_STRING);
    if (status == STATUS_OK && file && file->value.string)
        path = file->value.string;
    else
        status = STATUS_ERROR;
    sds_relrb(chosen);
    return status;
}

std::string Trimmed(const char* text) {
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return trimmed;
}

int AskLinetypeName(std::string& name) {
    for (;;) {
        char answer[SDS_MAX_ANSWER] = "";
        if (sds_getstring(0, DrawText(IDS_LINETYPE_NAME), answer) != STATUS_OK)
            return STATUS_ERROR;
        sds_xstrcase(answer);
        name = Trimmed(answer);
        if (!name.empty() && sds_snvalid(name.c_str(), 0) == STATUS_OK)
            return STATUS_OK;
        sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_BAD_NAME));
    }
}

int AskDefinitionPoints(Point3 start, Point3 end) {
    Point3 first = {}, second = {};
    sds_initget(1, nullptr);
    if (sds_getpoint(nullptr, DrawText(IDS_LINETYPE_START), first) != STATUS_OK)
        return STATUS_ERROR;
    for (;;) {
        sds_initget(1, nullptr);
        if (sds_getpoint(first, DrawText(IDS_LINETYPE_END), second) != STATUS_OK)
            return STATUS_ERROR;
        if (sds_distance(first, second) >= 1e-9)
            break;
        sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_SAME_POINTS));
    }
    bool leftToRight = first[0] <= second[0];
    CopyPoint(start, leftToRight ? first : second);
    CopyPoint(end, leftToRight ? second : first);
    return STATUS_OK;
}

bool LinetypeInDrawing(const std::string& name) {
    EntityName record = {};
    return sds_tblobjname("LTYPE", name.c_str(), &record) == STATUS_OK;
}

// The overwrite question for a name the drawing or the file holds already: STATUS_OK to go on.
int ConfirmOverwrite() {
    sds_initget(0, "Yes No");
    char answer[SDS_MAX_ANSWER] = "";
    int status = sds_getkword(DrawText(IDS_LINETYPE_OVERWRITE), answer);
    if (status == STATUS_NONE) {
        sds_printf("%s", (LPCTSTR)DrawText(IDS_OPERATION_IGNORED));
        return STATUS_NONE;
    }
    if (status == STATUS_CANCEL) {
        sds_printf("%s", (LPCTSTR)DrawText(IDS_FUNCTION_CANCELLED));
        return STATUS_CANCEL;
    }
    if (status == STATUS_OK && (answer[0] == 'N' || answer[0] == 'n')) {
        sds_printf("%s", (LPCTSTR)DrawText(IDS_OPERATION_IGNORED));
        return STATUS_ERROR;
    }
    return STATUS_OK;
}

ResultBuffer* DefinitionFilter() {
    return sds_buildlist(-4, "<AND", -4, "<OR", TYPE_GROUP0, "LINE", TYPE_GROUP0, "LWPOLYLINE", -4, "<AND",
                         TYPE_GROUP0, "POLYLINE", -4, "AND>", TYPE_GROUP0, "POINT", TYPE_GROUP0, "SHAPE",
                         TYPE_GROUP0, "TEXT", -4, "OR>", -4, "AND>", 0);
}

// The pattern of the objects the user selects between the two points, scaled; STATUS_ERROR when
// nothing was selected.
int SelectPattern(const Point3 start, const Point3 end, LinetypeElements& pattern) {
    double tolerance = std::max((end[0] - start[0]) / 100000, 1e-6);
    ResultBuffer* filter = DefinitionFilter();
    SelectionSetName selection = {};
    int status = sds_ssget(nullptr, nullptr, nullptr, filter, &selection);
    sds_relrb(filter);
    if (status != STATUS_OK)
        return STATUS_ERROR;
    LinetypeElements elements = ExtractLinetypeElements(start, end, selection, tolerance);
    sds_ssfree(&selection);
    pattern = ApplyLinetypeScale(elements);
    return STATUS_OK;
}

void ReportLoad(const std::string& name, bool redefined) {
    if (LinetypeInDrawing(name))
        sds_printf("%s%s%s", (LPCTSTR)DrawText(IDS_LINETYPE_QUOTE), name.c_str(),
                   (LPCTSTR)DrawText(redefined ? IDS_LINETYPE_REDEFINED : IDS_LINETYPE_CREATED));
    else
        sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_FAILED));
}

} // namespace

int c_mkltype(ResultBuffer*) {
    CSysVarGuard guard;
    std::string path;
    if (ChooseLinetypeFile(path) != STATUS_OK)
        return STATUS_ERROR;
    std::vector<std::string> names;
    ReadLinetypeNames(path.c_str(), names);
    std::string name;
    if (AskLinetypeName(name) != STATUS_OK)
        return STATUS_ERROR;
    bool redefine = false;
    if (LinetypeInDrawing(name) || !IsNameNotInList(names, name)) {
        int answer = ConfirmOverwrite();
        if (answer != STATUS_OK)
            return answer;
        redefine = true;
    }
    for (;;) {
        char description[SDS_MAX_ANSWER] = "";
        if (sds_getstring(0, DrawText(IDS_LINETYPE_DESCRIPTION), description) != STATUS_OK)
            return STATUS_ERROR;
        Point3 start = {}, end = {};
        if (AskDefinitionPoints(start, end) != STATUS_OK)
            return STATUS_ERROR;
        LinetypeElements pattern;
        if (SelectPattern(start, end, pattern) != STATUS_OK)
            return STATUS_ERROR;
        if (pattern.size() <= 1) {
            sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_CONTINUOUS));
            continue;
        }
        if (pattern.size() > 12) {
            sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_TOO_MANY));
            continue;
        }
        std::string header = "*" + name + "," + description;
        if (WriteLinetypeDefinition(path.c_str(), header, BuildLinetypeDefinition(pattern), name) !=
            STATUS_OK) {
            sds_printf("%s", (LPCTSTR)DrawText(IDS_LINETYPE_FAILED));
            return STATUS_OK;
        }
        sds_command(TYPE_STRING, "-linetype", TYPE_STRING, "l", TYPE_STRING, name.c_str(), TYPE_STRING,
                    path.c_str(), TYPE_STRING, "", 0);
        ReportLoad(name, redefine);
        return STATUS_OK;
    }
}
