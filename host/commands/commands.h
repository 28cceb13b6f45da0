// The host commands, one file each, and the helpers several of them share.
#pragma once

#include "commands/command.h"

#include <vector>

namespace host {

CommandTask RunUndo(Context& context);
CommandTask RunU(Context& context);
CommandTask RunLayer(Context& context);
CommandTask RunDdlmodes(Context& context);
CommandTask RunChange(Context& context);
CommandTask RunChprop(Context& context);
CommandTask RunMove(Context& context);
CommandTask RunCopy(Context& context);
CommandTask RunErase(Context& context);
CommandTask RunLine(Context& context);
CommandTask RunCircle(Context& context);
CommandTask RunText(Context& context);
CommandTask RunRegen(Context& context);
CommandTask RunRedraw(Context& context);
CommandTask RunPurge(Context& context);
CommandTask RunLinetype(Context& context);
CommandTask RunBlock(Context& context);
CommandTask RunUcs(Context& context);
CommandTask RunPline(Context& context);
CommandTask RunExplode(Context& context);
CommandTask RunSelgrips(Context& context);
CommandTask RunRectang(Context& context);
CommandTask RunBreak(Context& context);
CommandTask RunGroup(Context& context);
CommandTask RunInsert(Context& context);
CommandTask RunPedit(Context& context);
CommandTask RunRotate(Context& context);
CommandTask RunMirror(Context& context);
CommandTask RunScale(Context& context);
CommandTask RunTrim(Context& context);
CommandTask RunExtend(Context& context);
CommandTask RunFace(Context& context);
CommandTask RunSolid(Context& context);
CommandTask RunDraworder(Context& context);
CommandTask RunWipeout(Context& context);
CommandTask RunArea(Context& context);
CommandTask RunUcsicon(Context& context);
CommandTask RunOffset(Context& context);
CommandTask RunZoom(Context& context);

// An entry of the drawing's class list, for the object types of later releases that the host makes.
struct ClassEntry {
    const char* record;
    const char* className;
    int proxyFlags;
    bool isEntity;
};
// Adds the entry to the drawing's CLASSES section (made when missing) unless it is there.
void EnsureClass(Drawing& drawing, const ClassEntry& entry);
// A system variable's name typed as a command: asks for its new value (context.name() names it).
CommandTask RunSetVariable(Context& context);

// The host's "Select objects: " loop: entity names, selection sets, "Last", "Previous" and "ALL"
// add to the selection; Enter ends it (as does the end of the user's own selection). With
// SelectionEnd::FirstAnswer the first answer is the whole selection (an entity, a set, a pick or
// the user's own selection), with no closing Enter. The result becomes the previous selection.
enum class SelectionEnd { Enter, FirstAnswer };
Task<std::vector<Slot>> SelectObjects(Context& context, SelectionEnd end = SelectionEnd::Enter);

// The selected objects that are not on a locked layer; the others are counted in a message.
std::vector<Slot> LeaveOutLocked(Context& context, const std::vector<Slot>& selected);

// The property loop of CHANGE (with "Elev") and CHPROP: colour, layer, linetype (and elevation)
// of the objects, until Enter.
CommandTask ChangeProperties(Context& context, std::vector<Slot> objects, bool withElevation);

// The names of undone units as the host prints them ("LINE GROUP"), or its message that nothing
// was left to undo.
void ShowUndone(Context& context, const std::vector<std::string>& names);

} // namespace host
