// The host's session: the open drawings (one active), the session's own variables, and the
// translation between entity names and objects. One session per process; tests reset it.
#pragma once

#include "host/database.h"

#include <sds.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// An object named by an entity name: its drawing, slot and object (erased objects included).
struct ObjectRef {
    Drawing* drawing = nullptr;
    Slot slot = 0;
    const DbObject* object = nullptr;

    explicit operator bool() const { return object != nullptr; }
};

class Session {
public:
    static Session& Get();

    // Closes every drawing and sets the session variables back to their initial values. Drawing
    // ids keep counting: an id is never given twice in a process.
    void Reset();

    // --- Drawings
    // A new drawing made from the host's template (the release and code page of the host) or read
    // from a DXF file; it becomes the active drawing. Open gives null and sets `error` (naming the
    // file, the line and the reason) when the file cannot be read.
    Drawing& NewDrawing();
    Drawing* Open(const std::string& path, std::string* error);
    // Takes over a drawing made elsewhere (a test's, the DXF reader's); it becomes active.
    Drawing& Adopt(std::unique_ptr<Drawing> drawing);
    void Close(Drawing& drawing);
    // The next drawing id, for drawings made outside the session that it will adopt.
    std::int32_t NextDrawingId() { return nextDrawingId_++; }

    Drawing* active() const { return active_; }
    void SetActive(Drawing& drawing) { active_ = &drawing; }
    Drawing* FindDrawing(std::int32_t id) const;
    const std::vector<std::unique_ptr<Drawing>>& drawings() const { return drawings_; }

    // --- Entity names
    static EntityName NameOf(const Drawing& drawing, Slot slot);
    // The object an entity name names, in any open drawing; empty for a name of nothing.
    ObjectRef Resolve(const EntityName& name) const;
    ObjectRef Resolve(const EntityName* name) const { return name ? Resolve(*name) : ObjectRef{}; }

    // --- Variables (of the active drawing for drawing variables)
    // The value of a variable by name in any letter case, or null for an unknown name (and for a
    // drawing variable when no drawing is open).
    const VarValue* Variable(std::string_view name) const;
    // Sets a variable without the read-only check (the host's own changes: ERRNO, CMDNAMES,
    // VIEWCTR). Gives false for an unknown name or a value of another type.
    bool SetVariable(std::string_view name, VarValue value);
    void SetErrno(int value);

    // --- Test control: a hidden variable answers sds_getvar and sds_setvar as an unknown name
    // does, until the hidden ones are cleared (Reset clears them). Gives false for an unknown name.
    bool HideVariable(std::string_view name);
    void ClearHiddenVariables() { hiddenVariables_.clear(); }
    bool IsHidden(const VarDef& def) const { return hiddenVariables_.count(VarIndex(def)) != 0; }

    // The host's program folder as a Windows path ending in a backslash ("EXEDIR").
    void SetExeDir(std::string windowsPath);

private:
    Session();

    std::vector<std::unique_ptr<Drawing>> drawings_;
    Drawing* active_ = nullptr;
    std::int32_t nextDrawingId_ = 1;
    VariableStore variables_;
    std::set<std::size_t> hiddenVariables_; // catalogue indexes
};

// Sets a variable as sds_setvar does, with its checks (unknown name, read-only, type, a layer,
// linetype or text style that must exist, a colour in range; CLAYER takes the layer's own
// spelling), without the call log. Gives 0, or the "ERRNO" value of the refusal (also set).
int SetVariableChecked(std::string_view name, VarValue value);

// A variable's value as Session::Variable finds it, read as a number or text; the fallback (or an
// empty text) for an unknown name.
int IntegerVariable(std::string_view name, int fallback = 0);
double RealVariable(std::string_view name, double fallback = 0.0);
std::string TextVariable(std::string_view name);

} // namespace host
