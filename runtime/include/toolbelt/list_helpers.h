// Helpers on the host's value lists and entities. What they fetch from the host they release
// before they return.
#pragma once

#include <afx.h>
#include <sds.h>

#include <string_view>

// The first node of a list whose type code equals code, or null; the list is not changed.
ResultBuffer* FindGroup(ResultBuffer* list, int code);
const ResultBuffer* FindGroup(const ResultBuffer* list, int code);
// The text of the list's first group `code`, or an empty text when it has none.
CString GroupText(const ResultBuffer* list, int code);
// Replaces the node's text by a copy on the host's heap; false, node unchanged, when the host has
// no memory for it.
bool SetNodeText(ResultBuffer* node, std::string_view text);

// The entity's type name (group 0, "LINE"); STATUS_ERROR, type unchanged, when it cannot be read.
int GetEntityType(const EntityName* entity, CString& type);
// The host's program folder ("EXEDIR"), ending in a backslash, to which file names are appended.
CString GetHostExeDir();
void CopyPoint(Point3 destination, const Point3 source);
// Whether two names name the same entity.
bool SameEntity(const EntityName& a, const EntityName& b);
// STATUS_OK; the point of the entity's first group `code`, or the point unchanged when the entity
// cannot be read or has no such group.
int GetEntityGroupPoint(short code, const EntityName* entity, Point3 point);
// Whether the layer of the entity (group 8) is locked; an entity that cannot be read is not.
bool IsEntityOnLockedLayer(const EntityName* entity);
// Whether the layer record exists and is locked (bit 4 of group 70).
bool IsLayerLocked(const char* layerName);

// Asks for a file with the host's file dialog, proposing the drawing's name with `extension`
// (flags 10 to open, 11 to save, as the host takes them). STATUS_OK with the chosen path in path;
// STATUS_ERROR when the user cancelled (after the message "\n没有选择文件。") or no record could be
// made. path keeps the drawing's name then.
int GetFileNameForDrawing(CString& path, CString extension, int flags, CString title);
// The default name the file dialog proposes: the drawing's name with its extension replaced by
// `extension`, or with `extension` appended when the name has none.
CString NameWithExtension(const CString& drawingName, const CString& extension);

// Links `nodes` (one node or a chain) after the last node of *list, or makes it the list when
// *list is empty. STATUS_OK.
int AppendResultBuffer(ResultBuffer** list, ResultBuffer* nodes);
// A new node of `type` holding a copy of text on the host's heap, in *node. STATUS_OK, or
// STATUS_ERROR (*node null) when the host has no memory for it.
int NewStringResultBuffer(int type, const char* text, ResultBuffer** node);

// A layer or block name as a literal wild-card pattern: the host's wild-card characters escaped
// with the backquote, so that a filter or name list with "A.B" matches that name alone. Blanks at
// either end are escaped as well, so that a name list keeps them ("A` " is layer "A ", not "A").
CString EscapeWildcards(const char* name);

// Every entity of the drawing (both spaces, whatever the layer's state) on the layer, selected with
// sds_ssget "X" and a filter on group 8 that matches that name alone. STATUS_OK with the set, which
// the caller frees; another status (no set) when nothing lies on the layer.
int SelectEntitiesOnLayer(const char* layerName, SelectionSetName* selection);

// The items of one sds_cmd call, appended at their end and released with the object.
class CommandItems {
public:
    CommandItems() = default;
    CommandItems(const CommandItems&) = delete;
    CommandItems& operator=(const CommandItems&) = delete;
    ~CommandItems();

    // Takes the node (or chain); a null one is left out.
    void Add(ResultBuffer* item);
    void AddText(const char* text);
    // A TYPE_POINT or TYPE_POINT3D item.
    void AddPoint(int type, const Point3 point);
    void AddName(const EntityName& entity);
    void AddReal(double value);
    const ResultBuffer* Head() const { return m_head; }
    // The host's status of sds_cmd with the items.
    int Run() const;

private:
    ResultBuffer* m_head = nullptr;
    ResultBuffer** m_tail = &m_head;
};
