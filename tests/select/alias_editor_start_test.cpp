// ALIASEDIT: which editor it starts from the host's folder, and the alert when there is none.
#include "select_test_support.h"

#include "host/output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using namespace select_testing;
using ::testing::ElementsAre;

// A stand-in editor that writes the path it was started as into the log and ends.
void PlaceEditor(const std::filesystem::path& folder, const std::filesystem::path& log) {
    // The program is a shell script that logs its own path from $0. It appends, so several starts
    // leave one line each.
    std::filesystem::create_directories(folder);
    std::filesystem::path program = folder / "ShortcutPad.exe";
    std::ofstream(program) << "#!/bin/sh\necho \"$0\" >> '" << log.string() << "'\n";
    // Without the execute permission the host could not start the script.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

// The log's lines once `count` starts have written theirs (waiting a few seconds at most).
std::vector<std::string> StartedPrograms(const std::filesystem::path& log, std::size_t count) {
    std::vector<std::string> lines;
    // The editor runs on its own after the command has returned, so its line may come late. Up to
    // 500 waits of 10 ms make about 5 seconds, and the file is read afresh each time.
    for (int attempt = 0; attempt < 500 && lines.size() < count; ++attempt) {
        ::usleep(10000);
        lines.clear();
        std::ifstream file(log);
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
    }
    return lines;
}

TEST(AliasEdit, StartsTheEditorOfTheProgramFolderOrItsResourceFolder) {
    struct Case {
        const char* what;
        bool inFolder, inResources;
        const char* started; // relative to the folder, empty for none
    };
    const Case cases[] = {
        {"the program folder's", true, false, "ShortcutPad.exe"},
        {"only under dedodeDoz", false, true, "dedodeDoz/ShortcutPad.exe"},
        {"both: the program folder's", true, true, "ShortcutPad.exe"},
        {"neither", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // The alerts are not part of the session object, so those of an earlier case are dropped
        // to keep the check for none meaningful.
        host::ClearAlerts();
        UseOwnIniFile(session);
        std::filesystem::path folder = session.WorkPath("");
        std::filesystem::path log = folder / "started.log";
        if (c.inFolder)
            PlaceEditor(folder, log);
        if (c.inResources)
            PlaceEditor(folder / "dedodeDoz", log);
        RunLines(session, {"(c:aliasedit)"});
        // The command answers LINK_OK even when no editor is found; only the alert tells the user.
        EXPECT_EQ(AnswerOf(session, "c:aliasedit"), LINK_OK);
        if (*c.started) {
            // The path is normalised because the log is compared as text, where a doubled
            // separator would count as a difference.
            EXPECT_THAT(StartedPrograms(log, 1),
                        ElementsAre((folder / c.started).lexically_normal().string()));
            EXPECT_TRUE(host::Alerts().empty());
        } else {
            EXPECT_THAT(host::Alerts(), ElementsAre(TextVariable("EXEDIR") +
                                                    "ShortcutPad.exe 没有找到.\n请检查您的安装路径!"));
        }
    }
}

TEST(AliasEdit, ReturnsAtOnceSoTwoRunsStartTwoEditors) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    std::filesystem::path folder = session.WorkPath("");
    PlaceEditor(folder, folder / "started.log");
    RunLines(session, {"(c:aliasedit)", "(c:aliasedit)"});
    // Both runs write to one log, so two lines show that the second start neither replaced nor was
    // blocked by the first.
    EXPECT_EQ(StartedPrograms(folder / "started.log", 2).size(), 2u);
}

} // namespace
