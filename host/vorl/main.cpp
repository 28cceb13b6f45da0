// vorl.exe: the emulated host as a program.
//
//   vorl.exe [DRAWING.dxf ...] [--script FILE] [--save OUT.dxf ...] [--transcript FILE]
//
// Opens the drawings (the last one active; a new drawing when none is given), reads the aliases
// of "vorl.pgp" in its own folder, loads "Toolbelt.dll" from that folder when it is there, and
// runs the script, or without one reads the terminal (standard input). The transcript is shown
// on standard output; --transcript also writes it to a file. --save is given once per drawing, in
// the order of the drawings, and writes each at the end; a single --save with several drawings
// writes the active one. A script that went astray saves nothing. Drawings whose changes are not
// saved are named on standard error. The exit status is 0 when the session ran to its end and
// every change was saved, 1 when the script went astray, a file could not be read or written or a
// change was not saved (the reason is on standard error), 2 for wrong arguments.
#include "host/command_line.h"
#include "host/dxf.h"
#include "host/runner.h"
#include "host/session.h"

#include "standin/codepage.h"
#include "standin/modules.h"
#include "standin/paths.h"
#include "standin/replacefile.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <windows.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
    std::vector<std::string> drawings;
    std::optional<std::string> script;
    std::vector<std::string> saves;
    std::optional<std::string> transcript;
};

constexpr const char* kUsage =
    "usage: vorl.exe [DRAWING.dxf ...] [--script FILE] [--save OUT.dxf ...] [--transcript FILE]\n";

bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        const bool known = argument == "--script" || argument == "--save" || argument == "--transcript";
        if (known) {
            if (i + 1 >= argc) {
                error = argument + " needs a file";
                return false;
            }
            std::string value = argv[++i];
            if (argument == "--save")
                options.saves.push_back(std::move(value));
            else if ((argument == "--script" ? options.script : options.transcript).has_value()) {
                error = argument + " is given twice";
                return false;
            } else
                (argument == "--script" ? options.script : options.transcript) = std::move(value);
        } else if (argument.rfind("--", 0) == 0) {
            error = "unknown option " + argument;
            return false;
        } else
            options.drawings.push_back(argument);
    }
    if (options.saves.size() > 1 && options.saves.size() != options.drawings.size()) {
        error = "--save is given " + std::to_string(options.saves.size()) + " times for " +
                std::to_string(options.drawings.size()) + " drawings (once, or once per drawing)";
        return false;
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Messages quote program text in code page 936 and paths in UTF-8; the terminal takes UTF-8.
std::string ForTerminal(const std::string& text) {
    std::string cp936;
    return standin::Utf8ToCp936(text, cp936) ? text : standin::Cp936ToUtf8Lenient(text);
}

int Fail(const std::string& reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "vorl.exe: %s\n", ForTerminal(reason).c_str());
    return 1;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Why a file or link to nothing stands where a file is to be read or written; empty when a
// regular file or nothing stands there.
std::string KindRefusal(const std::string& path, bool& exists) {
    exists = false;
    if (path.empty())
        return "the name is empty";
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        exists = true;
        if (S_ISDIR(info.st_mode))
            return "it is a folder";
        if (!S_ISREG(info.st_mode))
            return "it is not a regular file";
        return {};
    }
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return "it is a link to nothing";
    return {};
}

// Why a whole file cannot be written at `path` (a temporary beside it, renamed over it), in words;
// empty when it can.
std::string OutputRefusal(const std::string& path) {
    bool exists = false;
    std::string refusal = KindRefusal(path, exists);
    if (!refusal.empty())
        return refusal;
    std::string target = path;
    if (exists) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved))
            target = resolved;
        struct stat info {};
        if (stat(target.c_str(), &info) == 0 && (info.st_mode & 0222) == 0)
            return "permission denied (the file is read-only)";
    }
    const std::string folder = FolderOf(target);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return "the folder does not exist";
    if (access(folder.c_str(), W_OK | X_OK) != 0 || (exists && access(target.c_str(), W_OK) != 0))
        return "permission denied";
    return {};
}

// The arguments that name files, checked before anything runs: what is wrong with the first one
// that will not do, or empty.
std::string FileRefusal(const Options& options) {
    bool exists = false;
    if (options.script) {
        if (std::string refusal = KindRefusal(*options.script, exists); !refusal.empty())
            return "--script '" + *options.script + "': " + refusal;
    }
    for (const std::string& save : options.saves)
        if (std::string refusal = OutputRefusal(save); !refusal.empty())
            return "--save '" + save + "': " + refusal;
    if (options.transcript) {
        if (std::string refusal = OutputRefusal(*options.transcript); !refusal.empty())
            return "--transcript '" + *options.transcript + "': " + refusal;
    }
    return {};
}

bool IsOpen(const host::Drawing* drawing) {
    for (const auto& open : host::Session::Get().drawings())
        if (open.get() == drawing)
            return true;
    return false;
}

// A drawing named on the command line is found as "::open" finds it: a Windows path, and a name
// whose letter case differs from the file's.
std::string DrawingPath(const std::string& argument) {
    std::string cp936, linux;
    if (standin::Utf8ToCp936(argument, cp936) && standin::WindowsToLinuxPath(cp936, linux) && Exists(linux))
        return linux;
    return argument;
}

// The file name of a drawing for messages.
std::string DrawingName(const host::Drawing& drawing) {
    const std::string& path = drawing.path();
    if (path.empty())
        return drawing.variables().Get(*host::FindVarDef("DWGNAME")).text;
    return path.substr(path.find_last_of('/') + 1);
}

// Whether the drawing holds what its file (or, for a new drawing, `fresh`) does not.
bool HasUnsavedChanges(const host::Drawing& drawing, const std::string& fresh) {
    const std::string now = host::WriteDxf(drawing);
    if (drawing.path().empty())
        return now != fresh;
    std::string error;
    std::unique_ptr<host::Drawing> onDisk = host::ReadDxfFile(drawing.path(), 0, &error);
    return !onDisk || host::WriteDxf(*onDisk) != now;
}

// Ctrl-C at the terminal is Escape; otherwise, and for SIGTERM, the program ends, without the
// temporary of a write it was making.
bool g_interactive = false;

void OnSignal(int signal) {
    if (signal == SIGINT && g_interactive && !standin::ReplacementsInFlight()) {
        standin::UserStream::Interrupt();
        return;
    }
    standin::RemoveReplacementsInFlight();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallSignalHandlers(bool interactive) {
    g_interactive = interactive;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: Ctrl-C interrupts the read of the terminal
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseArguments(argc, argv, options, error)) {
        std::fprintf(stderr, "vorl.exe: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (std::string refusal = FileRefusal(options); !refusal.empty())
        return Fail(refusal);
    InstallSignalHandlers(!options.script);
    const std::string folder = host::ProgramFolder();
    host::Session& session = host::Session::Get();
    session.SetExeDir(host::WindowsPath(folder));

    // Every piece of the transcript goes to the terminal as it comes.
    standin::Transcript::Get().SetMirror([](std::string_view utf8) {
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fflush(stdout);
    });

    std::vector<host::Drawing*> given;
    for (const std::string& drawing : options.drawings) {
        host::Drawing* opened = session.Open(DrawingPath(drawing), &error);
        if (!opened)
            return Fail(error);
        given.push_back(opened);
    }
    std::string fresh;
    if (options.drawings.empty()) {
        given.push_back(&session.NewDrawing());
        fresh = host::WriteDxf(*given.back());
    }

    std::string aliases = folder + "/vorl.pgp";
    host::CommandLine::Get().SetAliasPath(aliases);
    if (Exists(aliases) && !host::CommandLine::Get().LoadAliases(aliases, &error))
        std::fprintf(stderr, "vorl.exe: %s\n", ForTerminal(error).c_str());

    standin::UserStream& user = standin::UserStream::Get();
    if (options.script) {
        if (!user.LoadScript(*options.script))
            return Fail(standin::Cp936ToUtf8Lenient(user.FailureMessage()));
    } else
        user.ReadTerminal(stdin);

    HWND window = host::MakeMainWindow();
    std::string library = folder + "/Toolbelt.dll";
    host::RunOutcome run =
        host::RunSession(Exists(library) ? host::WindowsPath(library) : std::string(), window);
    DestroyWindow(window);
    std::fputs("\n", stdout);

    int status = 0;
    if (!run.error.empty())
        status = Fail(run.error);
    if (run.userFailed)
        status = Fail(standin::Cp936ToUtf8Lenient(user.FailureMessage()));
    else if (run.exitStatus != 0)
        status = Fail("the library ended the session with status " + std::to_string(run.exitStatus));

    // What a script that went astray left is no drawing to keep; the terminal's user saves what
    // the session made, however it ended.
    const bool keep = !(options.script && run.userFailed);
    std::vector<const host::Drawing*> saved;
    for (std::size_t i = 0; i < options.saves.size(); ++i) {
        const host::Drawing* drawing = options.saves.size() == 1 ? session.active() : given[i];
        const std::string& path = options.saves[i];
        if (!IsOpen(drawing))
            continue;
        if (!keep) {
            standin::Transcript& transcript = standin::Transcript::Get();
            transcript.StartLine();
            transcript.Write("*** " + DrawingName(*drawing) + " was not saved to " + path +
                             ": the script went astray\n");
            continue;
        }
        if (host::WriteDxfFile(*drawing, path, &error))
            saved.push_back(drawing);
        else
            status = Fail(error);
    }
    // Where the user asked for saving, changes to the drawings left out are not lost without a word.
    if (!options.saves.empty())
        for (const auto& drawing : session.drawings())
            if (std::find(saved.begin(), saved.end(), drawing.get()) == saved.end() &&
                HasUnsavedChanges(*drawing, fresh))
                status = Fail("changes to " + DrawingName(*drawing) + " were not saved");

    if (options.transcript &&
        !standin::ReplaceFileContents(*options.transcript,
                                      standin::Cp936ToUtf8Lenient(standin::Transcript::Get().Text())))
        status = Fail(*options.transcript + ": the transcript cannot be written");
    return status;
}
