// The host's command line: it prompts "Command: ", takes what the user types from the user
// stream (words typed ahead by sds_sendmessage first), and runs it: a registered name of the
// library becomes a call for the request loop; an alias of "vorl.pgp" stands for its command; an
// external command of "vorl.pgp" starts its program; anything else goes to the host-command
// interpreter (commands/interpreter.h), and a word nobody knows prints "Unknown command". Drawings
// opened or switched to and objects chosen before a command are taken here too.
#pragma once

#include "host/link.h"

#include "standin/user_action.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A line of "vorl.pgp" that starts a program: "NAME,command,flag,*prompt,".
struct ExternalCommand {
    std::string name;
    std::string command;
    int flags = 0; // 1: do not wait for the program; 8: put the argument in double quotes
    std::string prompt;
};

class CommandLine {
public:
    static CommandLine& Get();

    // Forgets aliases, external commands and the interpreter.
    void Reset();

    // Runs what the user types until a registered name is called (its call is given) or the
    // user stream ends or fails (nothing is given).
    std::optional<Call> NextCall();

    // Reads aliases and external commands from a "vorl.pgp" file (a Linux path), replacing those
    // read before. false with *error for a file that cannot be read (the aliases read before stay
    // as they were) or with malformed lines: each is named, one per line of *error, and the good
    // lines are taken.
    bool LoadAliases(const std::string& path, std::string* error);
    // The file ReloadAliases reads, also when it does not exist yet (the alias editor may make it).
    void SetAliasPath(std::string path) { aliasPath_ = std::move(path); }
    // Reads the file of the last LoadAliases again (when the alias editor says it changed it).
    bool ReloadAliases(std::string* error);
    bool LoadAliasText(std::string_view text, std::string_view source, std::string* error);
    // The command an alias stands for (any letter case), or nothing.
    std::optional<std::string> AliasCommand(std::string_view alias) const;
    const ExternalCommand* FindExternal(std::string_view name) const;

private:
    // The next line the user types at the command prompt; false when the user stream ends or fails.
    bool TakeTypedLine(standin::Action& action, std::string& line);
    void RunExternal(const ExternalCommand& command);

    std::string aliasPath_;
    std::map<std::string, std::string> aliases_; // folded alias -> command
    std::map<std::string, ExternalCommand> externals_;
};

} // namespace host
