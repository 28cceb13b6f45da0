#include "host/command_line.h"

#include "host/database.h"
#include "host/session.h"

#include "commands/interpreter.h"
#include "input/input_state.h"

#include "standin/paths.h"
#include "standin/replacefile.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"
#include "standin/windowing.h"

#include <windows.h>

namespace host {

namespace {

using standin::ActionKind;

std::string_view TrimBlanks(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// The fields of a "vorl.pgp" line, split at commas and trimmed.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    for (;;) {
        std::size_t comma = line.find(',');
        fields.emplace_back(TrimBlanks(line.substr(0, comma)));
        if (comma == std::string_view::npos)
            return fields;
        line.remove_prefix(comma + 1);
    }
}

void Show(std::string_view text) { standin::Transcript::Get().Write(text); }

// What the command prompt takes: typed text and Enter, Escape, drawings opened or switched to, and
// objects chosen before the command.
standin::Asking Asking() {
    standin::Asking asking("a command", {ActionKind::Text, ActionKind::Enter, ActionKind::Escape,
                                         ActionKind::OpenDrawing, ActionKind::SwitchDrawing, ActionKind::Pick,
                                         ActionKind::Select, ActionKind::Window, ActionKind::Crossing});
    asking.prompt = "Command: ";
    return asking;
}

// A drawing the user names by its file name or path.
Drawing* FindOpenDrawing(std::string_view name) {
    std::string wanted(name);
    std::string linux;
    if (standin::WindowsToLinuxPath(wanted, linux))
        wanted = linux;
    for (const auto& drawing : Session::Get().drawings()) {
        const std::string& path = drawing->path();
        std::size_t slash = path.find_last_of('/');
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        const VarValue& dwgname = drawing->variables().Get(*FindVarDef("DWGNAME"));
        if (path == wanted || EqualNoCase(file, name) || EqualNoCase(dwgname.text, name))
            return drawing.get();
    }
    return nullptr;
}

} // namespace

CommandLine& CommandLine::Get() {
    static CommandLine line;
    return line;
}

void CommandLine::Reset() {
    aliasPath_.clear();
    aliases_.clear();
    externals_.clear();
}

std::optional<Call> CommandLine::NextCall() {
    standin::UserStream& user = standin::UserStream::Get();
    // The library is back in sds_link: the command it ran has finished.
    EndOfCommand();
    for (;;) {
        // Messages of other programs (the alias editor's) are handled between commands.
        standin::PumpWindowMessages();
        // Words typed ahead (sds_sendmessage) come before the user; the interpreter also finishes
        // here what the last handler left.
        std::string line;
        standin::Action action;
        bool typed = false;
        if (std::optional<std::string> ahead = Interpreter::Get().BeforePrompt())
            line = *ahead;
        else if (!TakeTypedLine(action, line))
            return std::nullopt;
        else
            typed = true;
        if (line.empty())
            continue;
        // A notice posted while the user was typing (the alias editor saved) applies to this line.
        if (typed)
            standin::PumpWindowMessages();
        std::string word = line.substr(0, line.find(' '));
        std::string command = AliasCommand(word).value_or(word);
        if (const ExternalCommand* external = FindExternal(command)) {
            RunExternal(*external);
            continue;
        }
        if (auto registered = Link::Get().CommandFor(command))
            return Call{registered->second, registered->first, nullptr};
        LineResult result = Interpreter::Get().RunLine(line);
        if (result.call)
            return std::move(result.call);
        // A host command ended itself (Interpreter::Finish), handing on what it gripped.
        if (result.known)
            continue;
        Show("Unknown command \"" + FoldCase(word) + "\".  Press F1 for help.\n");
        // In a script an unknown command is a script gone astray; at the terminal the user may
        // simply type again.
        if (typed)
            user.Reject(action, Asking(), "unknown command");
    }
}

bool CommandLine::TakeTypedLine(standin::Action& action, std::string& line) {
    standin::UserStream& user = standin::UserStream::Get();
    for (;;) {
        // The terminal is read only after the prompt shows; a script's end is known before it.
        const bool fromTerminal = user.ReadsTerminal() && !user.HasQueued();
        if (user.Failed() || (!fromTerminal && user.AtEnd()))
            return false;
        Show("\nCommand: ");
        if (fromTerminal && user.AtEnd())
            return false;
        action = user.Take(Asking());
        if (user.Failed())
            return false;
        switch (action.kind) {
        case ActionKind::Escape:
            Show("*Cancel*\n");
            continue;
        case ActionKind::OpenDrawing: {
            std::string path;
            if (!standin::WindowsToLinuxPath(action.text, path))
                path = action.text;
            std::string error;
            if (!Session::Get().Open(path, &error))
                user.Reject(action, Asking(), error);
            continue;
        }
        case ActionKind::SwitchDrawing:
            if (Drawing* drawing = FindOpenDrawing(action.text))
                Session::Get().SetActive(*drawing);
            else
                user.Reject(action, Asking(), "no open drawing has that name");
            continue;
        case ActionKind::Pick:
        case ActionKind::Select:
        case ActionKind::Window:
        case ActionKind::Crossing:
            // Objects chosen before a command make the pick-first set.
            if (!AddToPickFirst(action))
                user.Reject(action, Asking(), "it names no entity of the drawing");
            continue;
        case ActionKind::Text:
            line = std::string(TrimBlanks(action.text));
            return true;
        default: // Enter alone does nothing at the command prompt
            continue;
        }
    }
}

void CommandLine::RunExternal(const ExternalCommand& command) {
    std::string commandLine = command.command;
    if (!command.prompt.empty()) {
        Show(command.prompt);
        standin::Asking asking("an answer to \"" + command.prompt + "\"",
                               {ActionKind::Text, ActionKind::Enter, ActionKind::Escape});
        asking.prompt = command.prompt;
        standin::Action answer = standin::UserStream::Get().Take(asking);
        if (answer.kind == ActionKind::Escape)
            return;
        if (answer.kind == ActionKind::Text)
            commandLine += (command.flags & 8) ? " \"" + answer.text + "\"" : " " + answer.text;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        Show("Cannot start \"" + commandLine + "\".\n");
        return;
    }
    if (!(command.flags & 1))
        WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

bool CommandLine::ReloadAliases(std::string* error) {
    if (aliasPath_.empty())
        return false;
    std::string path = aliasPath_;
    return LoadAliases(path, error);
}

bool CommandLine::LoadAliases(const std::string& path, std::string* error) {
    aliasPath_ = path;
    std::string bytes;
    if (!standin::ReadFileContents(path, bytes)) {
        if (error)
            *error = path + ": the file cannot be read";
        return false;
    }
    std::size_t slash = path.find_last_of('/');
    return LoadAliasText(bytes, slash == std::string::npos ? path : path.substr(slash + 1), error);
}

bool CommandLine::LoadAliasText(std::string_view text, std::string_view source, std::string* error) {
    std::map<std::string, std::string> aliases;
    std::map<std::string, ExternalCommand> externals;
    std::string errors;
    int number = 0;
    while (!text.empty()) {
        // Lines end in LF, CR LF or CR alone.
        std::size_t end = text.find_first_of("\r\n");
        std::string_view line = TrimBlanks(text.substr(0, end));
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        text.remove_prefix(next);
        ++number;
        if (line.empty() || line[0] == ';')
            continue;
        std::size_t lastComma = line.rfind(',');
        std::string_view after =
            lastComma == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(lastComma + 1));
        std::vector<std::string> fields;
        bool alias = !after.empty() && after[0] == '*';
        if (lastComma != std::string_view::npos)
            fields = Fields(alias ? line : line.substr(0, lastComma));
        if (alias && fields.size() == 2 && !fields[0].empty()) {
            aliases[FoldCase(fields[0])] = fields[1].substr(1);
            continue;
        }
        if (!alias && fields.size() == 4 && !fields[0].empty()) {
            ExternalCommand command{fields[0], fields[1], std::atoi(fields[2].c_str()),
                                    fields[3].empty() || fields[3][0] != '*' ? std::string()
                                                                             : fields[3].substr(1)};
            externals[FoldCase(fields[0])] = std::move(command);
            continue;
        }
        // A bad line is named and left out; the good ones around it still count.
        errors += (errors.empty() ? "" : "\n") + std::string(source) + ":" + std::to_string(number) +
                  ": not an alias or external command line";
    }
    aliases_ = std::move(aliases);
    externals_ = std::move(externals);
    if (!errors.empty() && error)
        *error = errors;
    return errors.empty();
}

std::optional<std::string> CommandLine::AliasCommand(std::string_view alias) const {
    auto found = aliases_.find(FoldCase(alias));
    if (found == aliases_.end())
        return std::nullopt;
    return found->second;
}

const ExternalCommand* CommandLine::FindExternal(std::string_view name) const {
    auto found = externals_.find(FoldCase(name));
    return found == externals_.end() ? nullptr : &found->second;
}

} // namespace host
