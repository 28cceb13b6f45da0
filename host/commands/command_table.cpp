// The table of host commands by name.
#include "commands/commands.h"

#include "host/database.h"

#include <string>
#include <unordered_map>

namespace host {

namespace {

// Rows with and without the dash, such as LAYER and -LAYER, run the same coroutine, and a spelling
// that has no row here is not found. ZOOM makes no undo step either, like UNDO and U.
const HostCommand kCommands[] = {
    {"UNDO", RunUndo, false},          {"U", RunU, false},
    {"INSERT", RunInsert, true},       {"-INSERT", RunInsert, true},
    {"-BLOCK", RunBlock, true},        {"BLOCK", RunBlock, true},
    {"-LAYER", RunLayer, true},        {"LAYER", RunLayer, true},
    {"CHANGE", RunChange, true},       {"CHPROP", RunChprop, true},
    {"MOVE", RunMove, true},           {"COPY", RunCopy, true},
    {"ERASE", RunErase, true},         {"LINE", RunLine, true},
    {"CIRCLE", RunCircle, true},       {"REGEN", RunRegen, true},
    {"REDRAW", RunRedraw, true},       {"PURGE", RunPurge, true},
    {"-PURGE", RunPurge, true},        {"-LINETYPE", RunLinetype, true},
    {"LINETYPE", RunLinetype, true},   {"UCS", RunUcs, true},
    {"PLINE", RunPline, true},         {"EXPLODE", RunExplode, true},
    {"SELGRIPS", RunSelgrips, true},   {"RECTANG", RunRectang, true},
    {"BREAK", RunBreak, true},         {"GROUP", RunGroup, true},
    {"-GROUP", RunGroup, true},        {"PEDIT", RunPedit, true},
    {"ROTATE", RunRotate, true},       {"SCALE", RunScale, true},
    {"TRIM", RunTrim, true},           {"EXTEND", RunExtend, true},
    {"3DFACE", RunFace, true},         {"SOLID", RunSolid, true},
    {"DRAWORDER", RunDraworder, true}, {"MIRROR", RunMirror, true},
    {"TEXT", RunText, true},           {"DDLMODES", RunDdlmodes, true},
    {"WIPEOUT", RunWipeout, true},     {"AREA", RunArea, true},
    {"UCSICON", RunUcsicon, true},     {"OFFSET", RunOffset, true},
    {"ZOOM", RunZoom, false},
};

// Commands by their upper-case names: every typed or sent command is looked up here.
const std::unordered_map<std::string, const HostCommand*>& CommandIndex() {
    // Built on the first lookup and kept for the life of the program. The values point into
    // kCommands, whose rows never move, so they stay valid.
    static const std::unordered_map<std::string, const HostCommand*> index = [] {
        std::unordered_map<std::string, const HostCommand*> built;
        // If two rows had the same folded name, emplace would keep the earlier one and silently
        // drop the later.
        for (const HostCommand& command : kCommands)
            built.emplace(FoldCase(command.name), &command);
        return built;
    }();
    return index;
}

} // namespace

// The name must come without prefixes: only letter case is evened out here, by the same FoldCase
// that made the keys, so "line" and "LINE" reach one row. The result belongs to the table and must
// not be freed.
const HostCommand* FindHostCommand(std::string_view name) {
    const auto& index = CommandIndex();
    auto found = index.find(FoldCase(name));
    return found == index.end() ? nullptr : found->second;
}

} // namespace host
