// The table of host commands by name.
#include "commands/commands.h"

namespace host {

namespace {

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

} // namespace

const HostCommand* FindHostCommand(std::string_view name) {
    for (const HostCommand& command : kCommands)
        if (EqualNoCase(command.name, name))
            return &command;
    return nullptr;
}

} // namespace host
