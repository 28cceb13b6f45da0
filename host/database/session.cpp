/*
 * Keeps the open drawings, which of them is active, and the variables that belong to no drawing.
 * New drawings and those read from a file both pass through Adopt, which takes ownership, sets the
 * names and makes the drawing active. A flag in a variable's definition routes it to the active
 * drawing or to the session's own store. Entity names carry a slot and a drawing id instead of
 * pointers, and Resolve looks both up again on each use.
 */
#include "host/session.h"

#include "host/dxf.h"
#include "host/template.h"

#include "standin/paths.h"

#include <algorithm>

namespace host {

namespace {

// "Z:\home\u\plan.dxf" gives "plan.dxf" and "Z:\home\u\".
void SetDrawingNames(Drawing& drawing) {
    std::string windowsPath;
    // A drawing without a path keeps the name it has, such as the one NewDrawing gave it.
    if (drawing.path().empty() || !standin::LinuxToWindowsPath(drawing.path(), windowsPath))
        return;
    std::size_t separator = standin::FindLastSeparator(windowsPath);
    std::string folder =
        separator == std::string::npos ? std::string() : windowsPath.substr(0, separator + 1);
    std::string name = separator == std::string::npos ? windowsPath : windowsPath.substr(separator + 1);
    VariableStore& variables = drawing.mutableVariables();
    variables.Set(*FindVarDef("DWGNAME"), VarValue::Text(name));
    variables.Set(*FindVarDef("DWGPREFIX"), VarValue::Text(folder));
    variables.Set(*FindVarDef("DWGTITLED"), VarValue::Short(1));
}

} // namespace

Session& Session::Get() {
    static Session session;
    return session;
}

Session::Session() = default;

// EXEDIR is read out first and put back, since replacing the store would lose it. Pointers to
// drawings that callers still hold are invalid afterwards.
void Session::Reset() {
    drawings_.clear();
    active_ = nullptr;
    std::string exeDir = variables_.Get(*FindVarDef("EXEDIR")).text;
    variables_ = VariableStore();
    variables_.Set(*FindVarDef("EXEDIR"), VarValue::Text(exeDir));
    ClearHiddenVariables();
}

Drawing& Session::NewDrawing() {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(NextDrawingId());
    drawing->ClearJournal();
    // Counts on from the open drawings without a path: two of them beside one read from a file
    // give Drawing3.dwg.
    int untitled = 1;
    for (const auto& open : drawings_)
        if (open->path().empty())
            ++untitled;
    drawing->mutableVariables().Set(*FindVarDef("DWGNAME"),
                                    VarValue::Text("Drawing" + std::to_string(untitled) + ".dwg"));
    return Adopt(std::move(drawing));
}

Drawing* Session::Open(const std::string& path, std::string* error) {
    std::unique_ptr<Drawing> drawing = ReadDxfFile(path, NextDrawingId(), error);
    if (!drawing)
        return nullptr;
    return &Adopt(std::move(drawing));
}

Drawing& Session::Adopt(std::unique_ptr<Drawing> drawing) {
    SetDrawingNames(*drawing);
    // Comes after the names are set, so the drawing joins the list with an empty journal.
    drawing->ClearJournal();
    drawings_.push_back(std::move(drawing));
    // The list holds owning pointers, so drawings keep their address when the vector grows.
    active_ = drawings_.back().get();
    return *active_;
}

void Session::Close(Drawing& drawing) {
    auto found = std::find_if(drawings_.begin(), drawings_.end(),
                              [&](const std::unique_ptr<Drawing>& open) { return open.get() == &drawing; });
    if (found == drawings_.end())
        return;
    // Settled before the erase, which destroys the drawing and ends the caller's reference. The
    // drawing adopted last among those left takes over: with A, B and C opened in that order,
    // closing an active C activates B.
    bool wasActive = active_ == &drawing;
    drawings_.erase(found);
    if (wasActive)
        active_ = drawings_.empty() ? nullptr : drawings_.back().get();
}

Drawing* Session::FindDrawing(std::int32_t id) const {
    for (const auto& drawing : drawings_)
        if (drawing->id() == id)
            return drawing.get();
    return nullptr;
}

EntityName Session::NameOf(const Drawing& drawing, Slot slot) {
    EntityName name;
    name.word[0] = static_cast<std::int32_t>(slot);
    name.word[1] = drawing.id();
    return name;
}

ObjectRef Session::Resolve(const EntityName& name) const {
    Drawing* drawing = FindDrawing(name.word[1]);
    // A slot of zero or less is refused before the cast, so a zeroed name gives an empty
    // reference.
    if (!drawing || name.word[0] <= 0)
        return {};
    Slot slot = static_cast<Slot>(name.word[0]);
    const DbObject* object = drawing->Object(slot);
    if (!object)
        return {};
    return ObjectRef{drawing, slot, object};
}

const VarValue* Session::Variable(std::string_view name) const {
    const VarDef* def = FindVarDef(name);
    if (!def)
        return nullptr;
    if (def->flags & kVarDrawing)
        return active_ ? &active_->variables().Get(*def) : nullptr;
    return &variables_.Get(*def);
}

// Types must match exactly, with no conversion, and a drawing variable needs an active drawing;
// otherwise the result is false and nothing changes.
bool Session::SetVariable(std::string_view name, VarValue value) {
    const VarDef* def = FindVarDef(name);
    if (!def || def->type != value.type)
        return false;
    if (def->flags & kVarDrawing) {
        if (!active_)
            return false;
        active_->SetVariable(*def, std::move(value));
    } else
        variables_.Set(*def, std::move(value));
    return true;
}

int IntegerVariable(std::string_view name, int fallback) {
    const VarValue* value = Session::Get().Variable(name);
    return value ? value->integer : fallback;
}

double RealVariable(std::string_view name, double fallback) {
    const VarValue* value = Session::Get().Variable(name);
    return value ? value->real : fallback;
}

std::string TextVariable(std::string_view name) {
    const VarValue* value = Session::Get().Variable(name);
    return value ? value->text : std::string();
}

void Session::SetErrno(int value) { variables_.Set(*FindVarDef("ERRNO"), VarValue::Short(value)); }

// Only records the index; Variable and SetVariable don't consult it.
bool Session::HideVariable(std::string_view name) {
    const VarDef* def = FindVarDef(name);
    if (def)
        hiddenVariables_.insert(VarIndex(*def));
    return def != nullptr;
}

void Session::SetExeDir(std::string windowsPath) {
    // C:\app gains a closing backslash, while an empty path stays empty instead of turning into a
    // lone one.
    if (!windowsPath.empty() && windowsPath.back() != '\\')
        windowsPath += '\\';
    variables_.Set(*FindVarDef("EXEDIR"), VarValue::Text(windowsPath));
}

} // namespace host
