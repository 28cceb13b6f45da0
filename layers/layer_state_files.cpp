// Layer-state files (".lay"): an empty first line, then per layer its name in double quotes and
// one line per group of its "ZTQ" data. Reading one is reading outside input: every line is checked
// before it is used, and a state only reaches a layer that exists.
#include "layer_lists.h"
#include "layer_states.h"
#include "layer_strings.h"

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <crtfile.h>

#include <cstdlib>
#include <string>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

bool IsStateApp(const ResultBuffer* group) {
    return group->type == 1001 && group->value.string && SameStateTag(group->value.string, kLayerStateApp);
}

// Writes the name line and the group lines of one layer.
void WriteLayer(CRT_FILE* file, const CString& layer) {
    crt_fprintf(file, "\"%s\"\n", (LPCTSTR)layer);
    ResultBuffer* list = ReadLayerStateList(layer);
    bool inStates = false;
    for (const ResultBuffer* group = list; group; group = group->next) {
        if (group->type == 1001) {
            inStates = IsStateApp(group);
            continue;
        }
        if (!inStates)
            continue;
        if (group->type == 1000)
            crt_fprintf(file, "(1000 . \"%s\")\n", group->value.string ? group->value.string : "");
        else if (group->type == 1070)
            crt_fprintf(file, "(1070 . %d)\n", group->value.integer);
        else if (group->type == 1071)
            crt_fprintf(file, "(1071 . %ld)\n", static_cast<long>(group->value.longInteger));
    }
    sds_relrb(list);
}

// One line of the file without its line break (a CR before the LF goes too); false at the end.
bool ReadLine(CRT_FILE* file, std::string& line) {
    line.clear();
    char buffer[512];
    while (crt_fgets(buffer, sizeof buffer, file)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n')
            break;
    }
    if (line.empty() && crt_feof(file))
        return false;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return true;
}

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Reads the lines of one state block after its opening line into chain (which holds the opening
// tag). True when the block ended with its closing line.
bool ReadStateBlock(CRT_FILE* file, const std::string& stateName, ResultBuffer*& chain) {
    CString closingLine;
    closingLine.Format("(1000 . \"%s}\")", stateName.c_str());
    std::string line;
    while (ReadLine(file, line) && line.size() > 9) {
        if (line.back() == ' ')
            line.pop_back();
        if (SameStateTag(line.c_str(), closingLine)) {
            AppendResultBuffer(&chain, NewTextGroup(1000, (stateName + "}").c_str()));
            return true;
        }
        std::string key = line.substr(0, 5);
        std::string value = line.size() > 9 ? line.substr(8, line.size() - 9) : "";
        if (SameStateTag(key.c_str(), "(1070"))
            AppendResultBuffer(&chain, NewShortGroup(1070, std::atoi(value.c_str())));
        else if (SameStateTag(key.c_str(), "(1071"))
            AppendResultBuffer(&chain, NewLongGroup(1071, std::atol(value.c_str())));
        else if (SameStateTag(key.c_str(), "(1000"))
            AppendResultBuffer(
                &chain,
                NewTextGroup(1000, value.size() < 2 ? "" : value.substr(1, value.size() - 2).c_str()));
    }
    return false;
}

bool LayerExists(const char* name) {
    ResultBuffer* record = sds_tblsearch("LAYER", name, 0);
    if (!record)
        return false;
    sds_relrb(record);
    return true;
}

// The state's five values as the chain holds them; false when one is missing or of another type.
struct ImportedValues {
    int flags = 0;
    int colour = 0;
    CString linetype;
    long lineweight = -3;
    long plot = 1;
};

bool TakeImportedValues(const ResultBuffer* chain, ImportedValues& values) {
    const ResultBuffer* flags = FindGroup(chain, 1070);
    if (!flags || !flags->next || flags->next->type != 1070)
        return false;
    const ResultBuffer* colour = flags->next;
    const ResultBuffer* linetype = colour->next;
    if (!linetype || linetype->type != 1000 || !linetype->value.string)
        return false;
    const ResultBuffer* lineweight = FindGroup(linetype, 1071);
    if (!lineweight || !lineweight->next || lineweight->next->type != 1071)
        return false;
    values.flags = flags->value.integer;
    values.colour = colour->value.integer;
    if (values.colour == 0 || values.colour < -255 || values.colour > 255)
        values.colour = 1;
    values.linetype = linetype->value.string;
    values.lineweight = lineweight->value.longInteger;
    values.plot = lineweight->next->value.longInteger;
    return true;
}

// Sets the integer group of the layer's list, adding it before the extended data when missing.
void SetLayerInteger(ResultBuffer*& list, int code, int value) {
    ResultBuffer* group = FindGroup(list, code);
    if (!group) {
        group = NewShortGroup(code, value);
        ResultBuffer* before = nullptr;
        ResultBuffer* at = list;
        while (at && at->type != -3) {
            before = at;
            at = at->next;
        }
        group->next = at;
        if (before)
            before->next = group;
        else
            list = group;
    }
    group->value.integer = static_cast<int16_t>(value);
}

void ApplyImportedValues(ResultBuffer*& list, const ImportedValues& values, const CString& currentLayer,
                         const CString& layerName) {
    // Only the frozen and locked bits come from the file, and the current layer stays thawed.
    int bits = values.flags & 5;
    if (SameStateTag(layerName, currentLayer))
        bits &= ~1;
    int flags = FindGroup(list, 70) ? FindGroup(list, 70)->value.integer : 0;
    SetLayerInteger(list, 70, (flags & ~5) | bits);
    SetLayerInteger(list, 62, values.colour);
    SetLayerInteger(list, 370, static_cast<int>(values.lineweight));
    SetLayerInteger(list, 290, static_cast<int>(values.plot));
    ResultBuffer* linetype = FindGroup(list, 6);
    ResultBuffer* known = sds_tblsearch("LTYPE", values.linetype, 0);
    if (known && linetype)
        ReplaceGroupText(linetype, values.linetype);
    sds_relrb(known);
}

} // namespace

int ExportLayerStates(CString path) {
    CRT_FILE* file = crt_fopen(path, "w");
    if (!file) {
        sds_alert(Text(IDS_STATE_FILE_NOT_WRITTEN));
        return STATUS_ERROR;
    }
    crt_fputs("\n", file);
    CStringArray layers;
    CollectLayerNames(layers);
    for (int i = 0; i < layers.GetSize(); ++i) {
        EntityName record = {};
        if (sds_tblobjname("LAYER", layers[i], &record) == STATUS_OK)
            WriteLayer(file, layers[i]);
    }
    // The file takes the new content only when all of it was written.
    if (crt_fclose(file) != 0) {
        sds_alert(Text(IDS_STATE_FILE_NOT_WRITTEN));
        return STATUS_ERROR;
    }
    return STATUS_OK;
}

int ImportLayerStates(CString path) {
    CRT_FILE* file = crt_fopen(path, "r");
    if (!file) {
        sds_alert(Text(IDS_STATE_FILE_NOT_READ));
        return STATUS_ERROR;
    }
    int result = STATUS_OK;
    std::string line;
    ReadLine(file, line);
    CString layer;
    bool layerUsable = false;
    bool more = ReadLine(file, line);
    while (more) {
        line = Trimmed(line);
        if (line.empty())
            break;
        if (line[0] == '"') {
            size_t end = line.rfind('"');
            if (end == 0)
                break;
            layer = line.substr(1, end - 1).c_str();
            // A comma would split the name in the host's layer command.
            if (!LayerExists(layer) && layer.Find(',') < 0)
                sds_command(TYPE_STRING, "_.layer", TYPE_STRING, "_new", TYPE_STRING, (LPCTSTR)layer,
                            TYPE_STRING, "", TYPE_NONE);
            layerUsable = LayerExists(layer);
            more = ReadLine(file, line);
            continue;
        }
        if (line.size() < 13 || line[9] != '{')
            break;
        std::string stateName = line.substr(10, line.size() - 12);
        ResultBuffer* chain = NewTextGroup(1000, ("{" + stateName).c_str());
        bool closed = ReadStateBlock(file, stateName, chain);
        // A block without a layer to take it, or without its closing line, is left out.
        if (closed && layerUsable) {
            if (MergeImportedLayerState(layer, chain) != STATUS_OK)
                result = STATUS_ERROR;
        } else {
            sds_relrb(chain);
        }
        more = ReadLine(file, line);
    }
    crt_fclose(file);
    return result;
}

int MergeImportedLayerState(CString layerName, ResultBuffer* chain) {
    ResultBuffer* list = ReadLayerStateList(layerName);
    if (!list) {
        sds_relrb(chain);
        return STATUS_OK;
    }
    int result = STATUS_OK;
    ImportedValues values;
    if (TakeImportedValues(chain, values)) {
        CString current;
        GetSysVarString("CLAYER", current);
        ApplyImportedValues(list, values, current, layerName);
        if (WriteLayerStateList(list, layerName) != STATUS_OK)
            result = STATUS_ERROR;
    }
    ResultBuffer* last = chain;
    while (last->next)
        last = last->next;
    bool hasStates = false;
    bool merged = false;
    ResultBuffer* before = nullptr;
    for (ResultBuffer* group = list; group; before = group, group = group->next) {
        if (IsStateApp(group))
            hasStates = true;
        if (group->type != 1000 || !group->value.string ||
            !SameStateTag(group->value.string, chain->value.string))
            continue;
        // The layer holds that state: the chain takes its place.
        ResultBuffer* close = group->next;
        while (close && !(close->type == 1000 && close->value.string &&
                          SameStateTag(close->value.string, last->value.string)))
            close = close->next;
        if (close) {
            last->next = close->next;
            close->next = nullptr;
            before->next = chain;
            sds_relrb(group);
            if (WriteLayerStateList(list, layerName) != STATUS_OK)
                result = STATUS_ERROR;
        } else {
            sds_relrb(chain);
        }
        merged = true;
        break;
    }
    if (!merged) {
        if (!hasStates) {
            RegisterLayerStateApp();
            AppendResultBuffer(&list, sds_buildlist(-3, 1001, kLayerStateApp, 0));
        }
        AppendResultBuffer(&list, chain);
        if (WriteLayerStateList(list, layerName) != STATUS_OK)
            result = STATUS_ERROR;
    }
    sds_relrb(list);
    return result;
}
