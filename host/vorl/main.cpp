// vorl.exe: the emulated host as a program.
//
//   vorl.exe [DRAWING.dxf ...] [--script FILE] [--save OUT.dxf] [--transcript FILE]
//
// Opens the drawings (the last one active; a new drawing when none is given), reads the aliases
// of "vorl.pgp" in its own folder, loads "Toolbelt.dll" from that folder when it is there, and
// runs the script, or without one reads the terminal (standard input). The transcript is shown
// on standard output; --transcript also writes it to a file; --save writes the active drawing at
// the end. The exit status is 0 when the session ran to its end, 1 when the script went astray or
// a file could not be read or written (the reason is on standard error), 2 for wrong arguments.
#include "host/command_line.h"
#include "host/dxf.h"
#include "host/runner.h"
#include "host/session.h"

#include "standin/codepage.h"
#include "standin/modules.h"
#include "standin/replacefile.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <windows.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Options {
    std::vector<std::string> drawings;
    std::string script;
    std::string save;
    std::string transcript;
};

constexpr const char* kUsage =
    "usage: vorl.exe [DRAWING.dxf ...] [--script FILE] [--save OUT.dxf] [--transcript FILE]\n";

bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        std::string* value = argument == "--script"       ? &options.script
                             : argument == "--save"       ? &options.save
                             : argument == "--transcript" ? &options.transcript
                                                          : nullptr;
        if (value) {
            if (i + 1 >= argc) {
                error = argument + " needs a file";
                return false;
            }
            *value = argv[++i];
        } else if (argument.rfind("--", 0) == 0) {
            error = "unknown option " + argument;
            return false;
        } else
            options.drawings.push_back(argument);
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

int Fail(const std::string& reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "vorl.exe: %s\n", reason.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseArguments(argc, argv, options, error)) {
        std::fprintf(stderr, "vorl.exe: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const std::string folder = host::ProgramFolder();
    host::Session& session = host::Session::Get();
    session.SetExeDir(host::WindowsPath(folder));

    // Every piece of the transcript goes to the terminal as it comes.
    standin::Transcript::Get().SetMirror([](std::string_view utf8) {
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fflush(stdout);
    });

    for (const std::string& drawing : options.drawings)
        if (!session.Open(drawing, &error))
            return Fail(error);
    if (options.drawings.empty())
        session.NewDrawing();

    std::string aliases = folder + "/vorl.pgp";
    host::CommandLine::Get().SetAliasPath(aliases);
    if (Exists(aliases) && !host::CommandLine::Get().LoadAliases(aliases, &error))
        std::fprintf(stderr, "vorl.exe: %s\n", error.c_str());

    standin::UserStream& user = standin::UserStream::Get();
    if (!options.script.empty()) {
        if (!user.LoadScript(options.script))
            return Fail(user.FailureMessage());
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
        status = Fail(user.FailureMessage());
    else if (run.exitStatus != 0)
        status = Fail("the library ended the session with status " + std::to_string(run.exitStatus));

    if (!options.save.empty() && session.active() &&
        !host::WriteDxfFile(*session.active(), options.save, &error))
        status = Fail(error);
    if (!options.transcript.empty() &&
        !standin::ReplaceFileContents(options.transcript,
                                      standin::Cp936ToUtf8Lenient(standin::Transcript::Get().Text())))
        status = Fail(options.transcript + ": the transcript cannot be written");
    return status;
}
