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

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

bool IsStateApp(const ResultBuffer* group) {
    return group->type == 1001 && group->value.string && SameStateTag(group->value.string, kLayerStateApp);
}

// Appends the name line and the group lines of one layer to the file's text.
void AppendLayer(std::string& text, const CString& layer) {
    char line[600];
    std::snprintf(line, sizeof line, "\"%s\"\n", (LPCTSTR)layer);
    text += line;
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
            std::snprintf(line, sizeof line, "(1000 . \"%s\")\n",
                          group->value.string ? group->value.string : "");
        else if (group->type == 1070)
            std::snprintf(line, sizeof line, "(1070 . %d)\n", group->value.integer);
        else if (group->type == 1071)
            std::snprintf(line, sizeof line, "(1071 . %ld)\n", static_cast<long>(group->value.longInteger));
        else
            continue;
        text += line;
    }
    sds_relrb(list);
}

// The lines of a file read whole, each without its line break.
class LineReader {
public:
    explicit LineReader(std::string text) : m_text(std::move(text)) {}
    // The next line (a CR before the LF goes too); false at the end.
    bool ReadLine(std::string& line) {
        if (m_at >= m_text.size())
            return false;
        size_t end = m_text.find('\n', m_at);
        if (end == std::string::npos)
            end = m_text.size();
        line.assign(m_text, m_at, end - m_at);
        m_at = end + 1;
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

private:
    std::string m_text;
    size_t m_at = 0;
};

// The whole text of a file opened in text mode.
std::string ReadAll(CRT_FILE* file) {
    std::string text;
    char buffer[65536];
    for (size_t read; (read = crt_fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, read);
    return text;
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
bool ReadStateBlock(LineReader& file, const std::string& stateName, ResultBuffer*& chain) {
    CString closingLine;
    closingLine.Format("(1000 . \"%s}\")", stateName.c_str());
    std::string line;
    while (file.ReadLine(line) && line.size() > 9) {
        if (line.back() == ' ')
            line.pop_back();
        if (SameStateTag(line.c_str(), closingLine)) {
            AppendResultBuffer(&chain, NewTextGroup(1000, (stateName + "}").c_str()));
            return true;
        }
        // The keys hold no letters: their bytes compare as they stand.
        std::string_view key = std::string_view(line).substr(0, 5);
        std::string value = line.substr(8, line.size() - 9);
        if (key == "(1070")
            AppendResultBuffer(&chain, NewShortGroup(1070, std::atoi(value.c_str())));
        else if (key == "(1071")
            AppendResultBuffer(&chain, NewLongGroup(1071, std::atol(value.c_str())));
        else if (key == "(1000")
            AppendResultBuffer(
                &chain,
                NewTextGroup(1000, value.size() < 2 ? "" : value.substr(1, value.size() - 2).c_str()));
    }
    return false;
}

bool LayerExists(const char* name) {
    EntityName record = {};
    return sds_tblobjname("LAYER", name, &record) == STATUS_OK;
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

bool LinetypeExists(const char* name) {
    EntityName record = {};
    return sds_tblobjname("LTYPE", name, &record) == STATUS_OK;
}

// Gives the layer's list the values of the states in turn, so that the last state's values stay:
// its flags (only the frozen and locked bits, the current layer kept thawed), colour, lineweight
// and plot flag, and the linetype of the last state whose linetype the drawing has.
void ApplyImportedValues(ResultBuffer*& list, const std::vector<ResultBuffer*>& chains,
                         const CString& layerName) {
    std::vector<ImportedValues> complete;
    for (const ResultBuffer* chain : chains) {
        ImportedValues values;
        if (TakeImportedValues(chain, values))
            complete.push_back(values);
    }
    if (complete.empty())
        return;
    const ImportedValues& last = complete.back();
    CString current;
    GetSysVarString("CLAYER", current);
    int bits = last.flags & 5;
    if (SameStateTag(layerName, current))
        bits &= ~1;
    int flags = FindGroup(list, 70) ? FindGroup(list, 70)->value.integer : 0;
    SetLayerInteger(list, 70, (flags & ~5) | bits);
    SetLayerInteger(list, 62, last.colour);
    SetLayerInteger(list, 370, static_cast<int>(last.lineweight));
    SetLayerInteger(list, 290, static_cast<int>(last.plot));
    ResultBuffer* linetype = FindGroup(list, 6);
    for (auto values = complete.rbegin(); linetype && values != complete.rend(); ++values) {
        if (LinetypeExists(values->linetype)) {
            SetNodeText(linetype, (LPCTSTR)values->linetype);
            break;
        }
    }
}

// Merges one state, from its opening to its closing tag, into a layer's list read with its "ZTQ"
// data: a state of the same name is replaced where it stands, another goes to the end. The chain
// becomes part of the list, or is released when it cannot be placed; a replaced state goes to the
// front of `replaced`.
void MergeChain(ResultBuffer*& list, ResultBuffer* chain, ResultBuffer*& replaced) {
    ResultBuffer* last = chain;
    while (last->next)
        last = last->next;
    bool hasStates = false;
    ResultBuffer* before = nullptr;
    for (ResultBuffer* group = list; group; before = group, group = group->next) {
        if (IsStateApp(group))
            hasStates = true;
        // Opening tags start with a brace, which has no case.
        if (group->type != 1000 || !group->value.string || group->value.string[0] != '{' ||
            !SameStateTag(group->value.string, chain->value.string))
            continue;
        ResultBuffer* close = group->next;
        while (close && !(close->type == 1000 && close->value.string &&
                          SameStateTag(close->value.string, last->value.string)))
            close = close->next;
        if (!close) {
            sds_relrb(chain);
            return;
        }
        last->next = close->next;
        close->next = replaced;
        before->next = chain;
        replaced = group;
        return;
    }
    if (!hasStates) {
        RegisterLayerStateApp();
        AppendResultBuffer(&list, sds_buildlist(-3, 1001, kLayerStateApp, 0));
    }
    AppendResultBuffer(&list, chain);
}

// Merges the states imported for one layer and gives the layer their values, writing the layer
// once. The chains are taken over.
int MergeImportedStates(const CString& layerName, std::vector<ResultBuffer*>& chains) {
    ResultBuffer* list = ReadLayerStateList(layerName);
    if (!list) {
        for (ResultBuffer* chain : chains)
            sds_relrb(chain);
        chains.clear();
        return STATUS_OK;
    }
    ApplyImportedValues(list, chains, layerName);
    // The replaced states are released after the write: freed before it, their nodes would be
    // merged into the heap's sorted bins by the write's large blocks and come back cold to every
    // later read.
    ResultBuffer* replaced = nullptr;
    for (ResultBuffer* chain : chains)
        MergeChain(list, chain, replaced);
    chains.clear();
    int result = WriteLayerStateList(list, layerName);
    sds_relrb(list);
    sds_relrb(replaced);
    return result;
}

} // namespace

int ExportLayerStates(CString path) {
    CRT_FILE* file = crt_fopen(path, "w");
    if (!file) {
        sds_alert(Text(IDS_STATE_FILE_NOT_WRITTEN));
        return STATUS_ERROR;
    }
    std::string text = "\n";
    CStringArray layers;
    CollectLayerNames(layers);
    for (int i = 0; i < layers.GetSize(); ++i) {
        EntityName record = {};
        if (sds_tblobjname("LAYER", layers[i], &record) == STATUS_OK)
            AppendLayer(text, layers[i]);
    }
    crt_fwrite(text.data(), 1, text.size(), file);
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
    LineReader reader(ReadAll(file));
    crt_fclose(file);
    int result = STATUS_OK;
    std::string line;
    reader.ReadLine(line);
    CString layer;
    bool layerUsable = false;
    // The states read for the present layer, merged when its blocks end.
    std::vector<ResultBuffer*> chains;
    auto mergeLayer = [&] {
        if (!chains.empty() && MergeImportedStates(layer, chains) != STATUS_OK)
            result = STATUS_ERROR;
    };
    bool more = reader.ReadLine(line);
    while (more) {
        line = Trimmed(line);
        if (line.empty())
            break;
        if (line[0] == '"') {
            size_t end = line.rfind('"');
            if (end == 0)
                break;
            mergeLayer();
            layer = line.substr(1, end - 1).c_str();
            // A comma would split the name in the host's layer command.
            if (!LayerExists(layer) && layer.Find(',') < 0)
                sds_command(TYPE_STRING, "_.layer", TYPE_STRING, "_new", TYPE_STRING, (LPCTSTR)layer,
                            TYPE_STRING, "", TYPE_NONE);
            layerUsable = LayerExists(layer);
            more = reader.ReadLine(line);
            continue;
        }
        if (line.size() < 13 || line[9] != '{')
            break;
        std::string stateName = line.substr(10, line.size() - 12);
        ResultBuffer* chain = NewTextGroup(1000, ("{" + stateName).c_str());
        bool closed = ReadStateBlock(reader, stateName, chain);
        // A block without a layer to take it, or without its closing line, is left out.
        if (closed && layerUsable)
            chains.push_back(chain);
        else
            sds_relrb(chain);
        more = reader.ReadLine(line);
    }
    mergeLayer();
    return result;
}

int MergeImportedLayerState(CString layerName, ResultBuffer* chain) {
    std::vector<ResultBuffer*> chains = {chain};
    return MergeImportedStates(layerName, chains);
}
