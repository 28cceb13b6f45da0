// UNDO: groups, marks, back to a mark, and a number of steps (commands/undo.h).
#include "commands/commands.h"

#include "commands/undo.h"

namespace host {

// Joins the names in the order given, latest first, with one space between them: "LINE", "GROUP"
// prints as "LINE GROUP".
void ShowUndone(Context& context, const std::vector<std::string>& names) {
    if (names.empty()) {
        context.Print("Everything has been undone");
        return;
    }
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    context.Print(text);
}

CommandTask RunUndo(Context& context) {
    Drawing& drawing = context.drawing();
    UndoLog& log = UndoLog::Get();
    Reply option =
        co_await context.Ask({"Enter the number of operations to undo or [Auto/BEgin/End/Mark/Back] <1>: ",
                              "Auto BEgin End Mark Back Group", kWantKeyword | kWantInteger});
    if (option.kind == Reply::Kind::Enter || option.kind == Reply::Kind::Number) {
        // Enter stands for the 1 offered in the prompt. Zero and negative numbers are refused
        // before the log is touched, so the drawing and its history stay as they were.
        int count = option.kind == Reply::Kind::Enter ? 1 : static_cast<int>(option.number);
        if (count < 1) {
            context.Print("Requires a positive integer.");
            co_return STATUS_ERROR;
        }
        ShowUndone(context, log.UndoUnits(drawing, count));
    } else if (option.IsKeyword("Auto")) {
        Reply mode = co_await context.Ask(
            {std::string("Enter UNDO Auto mode [ON/OFF] <") + (log.automatic() ? "On" : "Off") + ">: ",
             "ON OFF"});
        // Enter gives no keyword and leaves the mode as it is.
        if (mode.kind == Reply::Kind::Keyword)
            log.SetAutomatic(mode.text == "ON");
    } else if (option.IsKeyword("BEgin") || option.IsKeyword("Group")) {
        // "Group" is taken as another word for "BEgin", though the prompt does not offer it.
        log.BeginGroup(drawing);
    } else if (option.IsKeyword("End")) {
        log.EndGroup(drawing);
    } else if (option.IsKeyword("Mark")) {
        log.SetMark(drawing);
    } else {
        // Of the keywords asked for, only "Back" is left here.
        ShowUndone(context, log.Back(drawing));
    }
    co_return STATUS_OK;
}

} // namespace host
