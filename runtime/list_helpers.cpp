// Helpers on the host's value lists and entities.
#include <toolbelt/layer_tool.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

#include "text_characters.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

// Searches, edits and builds the host's result-buffer lists, and uses them to read entities, ask
// for file names, select by layer and run commands. Lookups go through FindGroup, which walks from
// the head and gives the first node with the code, or nullptr for a missing group or an empty
// list. The entity readers fetch a list, copy the wanted value out and release the list, so a
// result never points into freed nodes. CommandItems chains nodes in the order they are added,
// hands the chain to the host in Run and releases it when destroyed.
ResultBuffer* FindGroup(ResultBuffer* list, int code) {
    for (ResultBuffer* node = list; node; node = node->next) {
        if (node->type == code)
            return node;
    }
    return nullptr;
}

const ResultBuffer* FindGroup(const ResultBuffer* list, int code) {
    return FindGroup(const_cast<ResultBuffer*>(list), code);
}

// Returns a copy, which outlives the list; it is empty when the group is missing or has no text.
// The node's type is not checked, so `code` must name a group that holds text.
CString GroupText(const ResultBuffer* list, int code) {
    const ResultBuffer* group = FindGroup(list, code);
    return group && group->value.string ? CString(group->value.string) : CString();
}

// The new text is complete before the old one is freed, so a failed allocation leaves the node as
// it was, and `text` may even be a view into the node's own string.
bool SetNodeText(ResultBuffer* node, std::string_view text) {
    char* copy = static_cast<char*>(sds_malloc(text.size() + 1));
    if (!copy)
        return false;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    sds_free(node->value.string);
    node->value.string = copy;
    return true;
}

namespace {

// The text of group `code` of the entity into out; false when the entity cannot be read or the
// group is missing.
bool ReadEntityText(const EntityName* entity, int code, CString& out) {
    ResultBuffer* list = sds_entget(entity);
    if (!list)
        return false;
    const ResultBuffer* group = FindGroup(list, code);
    bool found = group && group->value.string;
    if (found)
        out = group->value.string;
    // `group` points into this list, so its text has to be copied before the release.
    sds_relrb(list);
    return found;
}

} // namespace

int GetEntityType(const EntityName* entity, CString& type) {
    return ReadEntityText(entity, 0, type) ? STATUS_OK : STATUS_ERROR;
}

CString GetHostExeDir() {
    CString folder;
    GetSysVarString("EXEDIR", folder);
    return folder;
}

void CopyPoint(Point3 destination, const Point3 source) {
    for (int axis = 0; axis < 3; ++axis)
        destination[axis] = source[axis];
}

// `point` keeps its earlier value when the group is missing, and the status does not tell the two
// cases apart.
int GetEntityGroupPoint(short code, const EntityName* entity, Point3 point) {
    ResultBuffer* list = sds_entget(entity);
    if (const ResultBuffer* group = FindGroup(list, code))
        CopyPoint(point, group->value.point);
    sds_relrb(list);
    return STATUS_OK;
}

bool IsEntityOnLockedLayer(const EntityName* entity) {
    CString layer;
    if (!ReadEntityText(entity, 8, layer))
        return false;
    return IsLayerLocked(layer);
}

bool SameEntity(const EntityName& a, const EntityName& b) {
    return a.word[0] == b.word[0] && a.word[1] == b.word[1];
}

bool IsLayerLocked(const char* layerName) { return CLayerTool().IsLayerUnlocked(layerName) == 0; }

CString NameWithExtension(const CString& drawingName, const CString& extension) {
    // The dot of the extension: the last one after the last folder separator.
    int dot = drawingName.ReverseFind('.');
    int separator = std::max(drawingName.ReverseFind('\\'), drawingName.ReverseFind('/'));
    // Without a dot both searches can give -1, which also lands here. "C:\a.b\plan" has its dot at
    // 4 and its last separator at 6, so the extension is appended; in "C:\a.b\plan.dwg" the dot at
    // 11 wins and the old extension is replaced.
    if (dot <= separator)
        return drawingName + "." + extension;
    return drawingName.Left(dot + 1) + extension;
}

int GetFileNameForDrawing(CString& path, CString extension, int flags, CString title) {
    GetSysVarString("dwgname", path);
    CString proposal = NameWithExtension(path, extension);
    ResultBuffer* chosen = sds_newrb(TYPE_STRING);
    if (!chosen)
        return STATUS_ERROR;
    if (sds_getfiled(title, proposal, extension, flags, chosen) != STATUS_OK) {
        sds_printf("%s", (LPCTSTR)g_hResModule.LoadResString(IDS_NO_FILE_CHOSEN));
        sds_relrb(chosen);
        return STATUS_ERROR;
    }
    if (chosen->value.string)
        path = chosen->value.string;
    sds_relrb(chosen);
    return STATUS_OK;
}

int AppendResultBuffer(ResultBuffer** list, ResultBuffer* nodes) {
    // `end` is the address of a link, not of a node, so an empty list needs no case of its own:
    // the head pointer itself is then filled.
    ResultBuffer** end = list;
    while (*end)
        end = &(*end)->next;
    *end = nodes;
    return STATUS_OK;
}

int NewStringResultBuffer(int type, const char* text, ResultBuffer** node) {
    *node = sds_newrb(type);
    if (!*node)
        return STATUS_ERROR;
    size_t size = std::strlen(text) + 1;
    (*node)->value.string = static_cast<char*>(sds_malloc(size));
    if (!(*node)->value.string) {
        // Leaves the caller a null pointer and nothing to release.
        sds_relrb(*node);
        *node = nullptr;
        return STATUS_ERROR;
    }
    std::memcpy((*node)->value.string, text, size);
    return STATUS_OK;
}

CString EscapeWildcards(const char* name) {
    static const char kSpecial[] = "#@.*?~[]-,`";
    // Blanks at either end are escaped too: the host drops unescaped ones around each listed name.
    const char* first = name + std::strspn(name, " ");
    const char* end = name + std::strlen(name);
    // For a name of blanks alone `end` stops at `first`, and each blank then counts as a leading
    // one.
    while (end > first && end[-1] == ' ')
        --end;
    CString escaped;
    for (const char* c = name; *c; c += CharacterLength(c)) {
        // " A#1" becomes "` A`#1": the leading blank and the # each get a backquote. Two-byte
        // characters are copied whole, so a second byte equal to a special character is not
        // escaped.
        bool outerBlank = *c == ' ' && (c < first || c >= end);
        if (outerBlank || (CharacterLength(c) == 1 && std::strchr(kSpecial, *c)))
            escaped += '`';
        escaped += CString(c, static_cast<int>(CharacterLength(c)));
    }
    return escaped;
}

int SelectEntitiesOnLayer(const char* layerName, SelectionSetName* selection) {
    CString pattern = EscapeWildcards(layerName);
    ResultBuffer filter = {};
    filter.type = 8;
    // The filter node borrows the pattern's buffer and lives on the stack, so it must not be
    // passed to sds_relrb.
    filter.value.string = pattern.GetBuffer(pattern.GetLength());
    int status = sds_ssget("X", nullptr, nullptr, &filter, selection);
    pattern.ReleaseBuffer();
    return status;
}

CommandItems::~CommandItems() { sds_relrb(m_head); }

void CommandItems::Add(ResultBuffer* item) {
    if (!item)
        return;
    *m_tail = item;
    // An item may itself be a chain; the tail has to move to its last link, or the next Add would
    // cut off the rest.
    while (item->next)
        item = item->next;
    m_tail = &item->next;
}

void CommandItems::AddText(const char* text) {
    ResultBuffer* node = nullptr;
    NewStringResultBuffer(TYPE_STRING, text, &node);
    Add(node);
}

void CommandItems::AddPoint(int type, const Point3 point) {
    ResultBuffer* node = sds_newrb(type);
    if (node)
        CopyPoint(node->value.point, point);
    Add(node);
}

void CommandItems::AddName(const EntityName& entity) {
    ResultBuffer* node = sds_newrb(TYPE_ENAME);
    if (node)
        node->value.name = entity;
    Add(node);
}

void CommandItems::AddReal(double value) {
    ResultBuffer* node = sds_newrb(TYPE_REAL);
    if (node)
        node->value.real = value;
    Add(node);
}

int CommandItems::Run() const { return sds_cmd(m_head); }
