// The selection and settings tools run by vorl.exe on a real drawing: system variables exported
// from one drawing and imported into another, GETSEL's grip used by the next command, and a saved
// filter applied in a later run.
#include "select_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using namespace select_testing;

const std::filesystem::path kFixture =
    std::filesystem::path(VORL_SHARED_DIR) / "fixtures/dxf/r2000-example.dxf";

constexpr const char* kPython = "/usr/bin/python3";

// Runs vorl.exe of the host folder (the build's by default) on the drawing with the script, saving
// the drawing when `saved` is given; its exit status.
int RunHost(const std::filesystem::path& drawing, const std::string& script,
            const std::filesystem::path& folder, const std::filesystem::path& saved = {},
            const std::filesystem::path& hostFolder = VORL_HOST_DIR) {
    std::filesystem::path scriptFile = folder / "run.scr";
    std::ofstream(scriptFile) << script;
    std::string command = (hostFolder / "vorl.exe").string() + " '" + drawing.string() + "' --script '" +
                          scriptFile.string() + "' --transcript '" + (folder / "transcript.txt").string() +
                          "'";
    if (!saved.empty())
        command += " --save '" + saved.string() + "'";
    return std::system((command + " >/dev/null 2>'" + (folder / "stderr.txt").string() + "'").c_str());
}

// The ezdxf reader's answer to a Python expression over the drawing `d` and its model space `m`.
std::string Ezdxf(const std::filesystem::path& drawing, const std::string& expression) {
    std::filesystem::path out = drawing.string() + ".answer";
    std::string command = std::string(kPython) + " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); " +
                          "m=d.modelspace(); print(" + expression + ")\" '" + drawing.string() + "' > '" +
                          out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return "(unreadable)";
    std::ifstream file(out);
    std::string value;
    std::getline(file, value);
    return value;
}

class SelectEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFixture))
            GTEST_SKIP() << "no fixture at " << kFixture << " (the shared folder is not beside the clone)";
        if (std::system((std::string(kPython) + " -c 'import ezdxf' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "the ezdxf reader (python3-ezdxf) is not installed";
        folder_ = std::filesystem::temp_directory_path() / ("select-e2e-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(SelectEndToEnd, SystemVariablesTravelFromOneDrawingToAnother) {
    std::filesystem::path copy = folder_ / "copy.dxf";
    std::filesystem::path values = folder_ / "values.vsv";
    std::filesystem::path saved = folder_ / "saved.dxf";
    std::filesystem::copy_file(kFixture, copy);
    // The copy's values differ from the fixture's; they are exported with the shipped catalogue.
    ASSERT_EQ(RunHost(copy,
                      "LTSCALE\n3.75\nORTHOMODE\n1\nPDMODE\n35\nSYSVDLG\n::click 1057\n::file " +
                          values.string() + "\n::click 2\n",
                      folder_),
              0);
    ASSERT_EQ(RunHost(kFixture, "SYSVDLG\n::click 1059\n::file " + values.string() + "\n::click 1\n", folder_,
                      saved),
              0);
    EXPECT_EQ(Ezdxf(saved, "d.header['\\$LTSCALE'], d.header['\\$ORTHOMODE'], d.header['\\$PDMODE']"),
              "3.75 1 35");
}

TEST_F(SelectEndToEnd, GetSelGripsWhatTheNextCommandTakes) {
    std::filesystem::path saved = folder_ / "saved.dxf";
    // The arc 90 lies on "Tavolo 2", the polyline 8E on "Tavolo 3".
    ASSERT_EQ(RunHost(kFixture, "GETSEL\n::pick 90\n::pick 8E\nERASE\nP\n\n", folder_, saved), 0);
    EXPECT_EQ(Ezdxf(saved, "len(m.query('LWPOLYLINE[layer==\\\"Tavolo 2\\\"]')), "
                           "len(m.query('LWPOLYLINE[layer==\\\"Tavolo 3\\\"]')), len(m.query('ARC'))"),
              "0 7 2");
}

// A filter saved in one run and applied in the next, from a copy of the host folder, so that
// "filter.nfl" never lands in the build.
TEST_F(SelectEndToEnd, ASavedFilterSelectsTheLinesAndArcsOfALayer) {
    std::filesystem::path host = folder_ / "vorl";
    std::filesystem::copy(VORL_HOST_DIR, host, std::filesystem::copy_options::recursive);
    // Scripts are UTF-8; the program's literals are code page 936.
    std::string build =
        reinterpret_cast<const char*>(u8"FILTER\n"
                                      u8"::choose 3001 \"** 开始  OR\"\n::click 3009\n"
                                      u8"::choose 3001 直线\n::click 3009\n"
                                      u8"::choose 3001 圆弧\n::click 3009\n"
                                      u8"::choose 3001 \"** 结束  OR\"\n::click 3009\n"
                                      u8"::choose 3001 图层\n::settext 3006 \"Tavolo 3\"\n::click 3009\n"
                                      u8"::settext 3018 tavolo\n::click 3017\n::click 2\n");
    ASSERT_EQ(RunHost(kFixture, build, folder_, {}, host), 0) << ReadBytes((folder_ / "stderr.txt").string());
    ASSERT_TRUE(std::filesystem::exists(host / "filter.nfl"));
    std::filesystem::path saved = folder_ / "saved.dxf";
    ASSERT_EQ(RunHost(kFixture, "FILTER\n::choose 3016 tavolo\n::click 3013\nALL\n\nERASE\nP\n\n", folder_,
                      saved, host),
              0);
    EXPECT_EQ(Ezdxf(saved, "len(m.query('LINE')), len(m.query('ARC[layer==\\\"Tavolo 3\\\"]')), "
                           "len(m.query('ARC[layer==\\\"Tavolo 2\\\"]')), len(m.query('LWPOLYLINE'))"),
              "0 0 1 11");
}

} // namespace
