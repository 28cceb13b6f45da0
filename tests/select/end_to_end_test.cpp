// The selection and settings tools run by vorl.exe on a real drawing: system variables exported
// from one drawing and imported into another, and GETSEL's grip used by the next command.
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

// Runs vorl.exe of the build's host folder on the drawing with the script (saving the drawing when
// `saved` is given); its exit status.
int RunHost(const std::filesystem::path& drawing, const std::string& script,
            const std::filesystem::path& folder, const std::filesystem::path& saved = {}) {
    std::filesystem::path scriptFile = folder / "run.scr";
    std::ofstream(scriptFile) << script;
    std::string command = std::string(VORL_HOST_DIR) + "/vorl.exe '" + drawing.string() + "' --script '" +
                          scriptFile.string() + "' --transcript '" + (folder / "transcript.txt").string() +
                          "'";
    if (!saved.empty())
        command += " --save '" + saved.string() + "'";
    return std::system((command + " >/dev/null 2>&1").c_str());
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

} // namespace
