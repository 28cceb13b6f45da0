// vorl.exe drawing a break line with the shipped symbol drawing and a Divide copy on a real drawing,
// then saving it: the saved file holds the new objects and passes the independent DXF auditor.
#include "../host/host_test_support.h"
#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

const std::string kDrawing = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/r2000-example.dxf";

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

// How many entities of each type the ENTITIES section holds, and the names of the block definitions.
struct Contents {
    std::map<std::string, int> entities;
    std::vector<std::string> blocks;
};

Contents ReadContents(const std::string& path) {
    Contents contents;
    std::ifstream file(path, std::ios::binary);
    std::string code, value, section;
    bool sectionName = false, inBlock = false;
    while (std::getline(file, code) && std::getline(file, value)) {
        int group = std::atoi(Trimmed(code).c_str());
        value = Trimmed(value);
        if (sectionName && group == 2)
            section = value;
        sectionName = group == 0 && value == "SECTION";
        if (group == 0) {
            inBlock = section == "BLOCKS" && value == "BLOCK";
            if (section == "ENTITIES" && value != "SECTION" && value != "ENDSEC")
                ++contents.entities[value];
        } else if (inBlock && group == 2) {
            contents.blocks.push_back(value);
        }
    }
    return contents;
}

TEST(DrawingToolsOnARealDrawing, ABreakLineAndADivideCopySaveCleanly) {
    if (!std::filesystem::exists(kDrawing))
        GTEST_SKIP() << "the fixture " << kDrawing << " is not there";
    standin::TestRoot sandbox;
    std::string script = sandbox.WorkPath("session.scr");
    // 8D is a polyline of the drawing.
    std::ofstream(script) << "DIMSCALE\n1\nBREAKLINE\n0,0\n20,0\n\nCOPYM\n::select 8D\n\n0,0\nD\n8,0\n4\n\n";
    std::string saved = sandbox.WorkPath("saved.dxf");
    std::string command = "cd '" + sandbox.Work() + "' && '" + std::string(VORL_HOST_DIR) + "/vorl.exe' '" +
                          kDrawing + "' --script '" + script + "' --save '" + saved + "' >'" +
                          sandbox.WorkPath("out.txt") + "' 2>'" + sandbox.WorkPath("err.txt") + "'";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0) << ReadFile(sandbox.WorkPath("err.txt"))
                                   << ReadFile(sandbox.WorkPath("out.txt"));
    Contents before = ReadContents(kDrawing), after = ReadContents(saved);
    EXPECT_EQ(after.entities["LWPOLYLINE"], before.entities["LWPOLYLINE"] + 5)
        << "the break line and four copies\n"
        << ReadFile(sandbox.WorkPath("out.txt"));
    EXPECT_EQ(after.entities["POINT"], before.entities["POINT"]) << "the markers are gone";
    EXPECT_EQ(after.entities["LINE"], before.entities["LINE"])
        << "the guide line and the joined line are gone";
    EXPECT_THAT(after.blocks, ::testing::Contains("BRKLINE"));
    std::optional<host::testing::Audit> audit = host::testing::AuditDxf(saved);
    if (!audit)
        GTEST_SKIP() << "the DXF auditor (python3-ezdxf) is not installed";
    EXPECT_EQ(audit->errors, 0) << audit->messages;
}

} // namespace
