// The entry point of a program written on the framework (object library framework_main): the
// program defines its application object and no main of its own.
//
//   PROGRAM.exe [--script FILE] [--transcript FILE] [arguments of the program]
//
// The stand-in options are taken off the command line before the application sees it: the user
// stream comes from the script, or without one from the terminal when standard input is one; the
// transcript is shown on standard output and, with --transcript, also written to that file
// (UTF-8). The exit status is the application's, or 1 when the script could not be read or went
// astray (the reason on standard error), 2 for an option without its file.
#include <afxwin.h>

#include "standin/codepage.h"
#include "standin/replacefile.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    std::string script;
    std::string transcript;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        std::string* value = argument == "--script"       ? &script
                             : argument == "--transcript" ? &transcript
                                                          : nullptr;
        if (value == nullptr) {
            rest.push_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: %s needs a file\n", argv[0], argv[i]);
            return 2;
        }
        *value = argv[++i];
    }

    standin::Transcript::Get().SetMirror([](std::string_view utf8) {
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fflush(stdout);
    });
    standin::UserStream& user = standin::UserStream::Get();
    if (!script.empty()) {
        if (!user.LoadScript(script)) {
            std::fprintf(stderr, "%s: %s\n", argv[0],
                         standin::Cp936ToUtf8Lenient(user.FailureMessage()).c_str());
            return 1;
        }
    } else if (isatty(STDIN_FILENO)) {
        user.ReadTerminal(stdin);
    }

    rest.push_back(nullptr);
    int status = AfxWinMain(static_cast<int>(rest.size()) - 1, rest.data());
    std::fflush(stdout);
    if (user.Failed()) {
        // The failure quotes program text (dialog captions, names) in code page 936.
        std::fprintf(stderr, "%s: %s\n", argv[0], standin::Cp936ToUtf8Lenient(user.FailureMessage()).c_str());
        status = 1;
    }
    if (!transcript.empty() &&
        !standin::ReplaceFileContents(transcript,
                                      standin::Cp936ToUtf8Lenient(standin::Transcript::Get().Text()))) {
        std::fprintf(stderr, "%s: %s: the transcript cannot be written\n", argv[0], transcript.c_str());
        status = 1;
    }
    return status;
}
