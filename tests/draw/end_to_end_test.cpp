// vorl.exe running the drawing tools on a real drawing and saving it: a break line with the shipped
// symbol drawing and a Divide copy, splines turned into lines and a text linetype made; the saved file
// holds what they made, as an independent DXF reader sees it, and passes its auditor.
#include "../host/host_test_support.h"
#include "draw_test_support.h"
#include "standin/testfiles.h"
#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

const std::string kDrawing = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/r2000-example.dxf";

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
        int group = std::atoi(standin::TrimmedDxfLine(code).c_str());
        value = standin::TrimmedDxfLine(value);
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

// Runs vorl.exe on the drawing with the script (UTF-8) and saves it as "saved.dxf" in the sandbox;
// false, with the program's output in the test's failure, when it did not end cleanly.
bool RunAndSave(const standin::TestRoot& sandbox, const std::string& script) {
    std::string scriptPath = sandbox.WorkPath("session.scr");
    std::ofstream(scriptPath) << script;
    std::string command = "cd '" + sandbox.Work() + "' && '" + std::string(VORL_HOST_DIR) + "/vorl.exe' '" +
                          kDrawing + "' --script '" + scriptPath + "' --save '" +
                          sandbox.WorkPath("saved.dxf") + "' >'" + sandbox.WorkPath("out.txt") + "' 2>'" +
                          sandbox.WorkPath("err.txt") + "'";
    int raw = std::system(command.c_str());
    bool clean = WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
    EXPECT_TRUE(clean) << standin::FileText(sandbox.WorkPath("err.txt"))
                       << standin::FileText(sandbox.WorkPath("out.txt"));
    return clean;
}

TEST(DrawingToolsOnARealDrawing, ABreakLineAndADivideCopySaveCleanly) {
    if (!std::filesystem::exists(kDrawing))
        GTEST_SKIP() << "the fixture " << kDrawing << " is not there";
    standin::TestRoot sandbox;
    // 8D is a polyline of the drawing.
    ASSERT_TRUE(
        RunAndSave(sandbox, "DIMSCALE\n1\nBREAKLINE\n0,0\n20,0\n\nCOPYM\n::select 8D\n\n0,0\nD\n8,0\n4\n\n"));
    std::string saved = sandbox.WorkPath("saved.dxf");
    Contents before = ReadContents(kDrawing), after = ReadContents(saved);
    EXPECT_EQ(after.entities["LWPOLYLINE"], before.entities["LWPOLYLINE"] + 5)
        << "the break line and four copies\n"
        << standin::FileText(sandbox.WorkPath("out.txt"));
    EXPECT_EQ(after.entities["POINT"], before.entities["POINT"]) << "the markers are gone";
    EXPECT_EQ(after.entities["LINE"], before.entities["LINE"])
        << "the guide line and the joined line are gone";
    EXPECT_THAT(after.blocks, ::testing::Contains("BRKLINE"));
    std::optional<host::testing::Audit> audit = host::testing::AuditDxf(saved);
    if (!audit)
        GTEST_SKIP() << "the DXF auditor (python3-ezdxf) is not installed";
    EXPECT_EQ(audit->errors, 0) << audit->messages;
}

// What the independent reader finds of the lines that replaced each spline of the drawing, by the
// spline's handle, and of the added lines near no spline ("elsewhere"): the fields as
// tests/draw/lines_on_splines.py prints them.
std::map<std::string, std::vector<std::string>> ReadLinesOnSplines(const std::string& saved) {
    std::string command = "/usr/bin/python3 '" + std::string(VORL_SOURCE_DIR) +
                          "/tests/draw/lines_on_splines.py' '" + kDrawing + "' '" + saved + "'";
    std::map<std::string, std::vector<std::string>> splines;
    for (const std::vector<std::string>& fields : standin::TabFields(standin::RunCommand(command).output))
        if (!fields.empty())
            splines[fields[0]] = {fields.begin() + 1, fields.end()};
    return splines;
}

// SPLINE2LINE on the drawing's two splines, then MKLTYPE making a text linetype from two lines and a
// text drawn far from the drawing's objects: the lines lie on the splines as the independent reader
// evaluates them, the linetype file and the saved drawing hold the same text linetype, and the saved
// file passes the auditor.
TEST(DrawingToolsOnARealDrawing, SplinesBecomeLinesOnThemAndATextLinetypeIsMade) {
    if (!std::filesystem::exists(kDrawing))
        GTEST_SKIP() << "the fixture " << kDrawing << " is not there";
    if (!host::testing::HaveAuditor())
        GTEST_SKIP() << "the DXF auditor (python3-ezdxf) is not installed";
    standin::TestRoot sandbox;
    std::string linetypes = sandbox.WorkPath("made.lin");
    ASSERT_TRUE(RunAndSave(sandbox, "SPLINE2LINE\n::pick 16E\n::pick 894\n\n"
                                    "LINE\n20000,20000\n20001,20000\n\nLINE\n20003,20000\n20004,20000\n\n"
                                    "TEXT\n20002,20000.1\n0.2\n90\nGAS\n"
                                    "MKLTYPE\n::file " +
                                        linetypes +
                                        "\nGASLINE\nGas\n20000,20000\n20005,20000\n"
                                        "::window 19999,19999 20006,20001\n\n"));
    std::string saved = sandbox.WorkPath("saved.dxf");
    std::string out = standin::FileText(sandbox.WorkPath("out.txt"));

    std::map<std::string, std::vector<std::string>> splines = ReadLinesOnSplines(saved);
    ASSERT_EQ(splines.size(), 3u) << out;
    EXPECT_EQ(splines["elsewhere"], std::vector<std::string>{"2"}) << "only the linetype's two lines";
    splines.erase("elsewhere");
    for (auto& [handle, fields] : splines) {
        ASSERT_EQ(fields.size(), 7u) << handle;
        EXPECT_EQ(fields[0], "gone") << handle;
        // One line per unit of length (minlength 1), and one more.
        double expected = std::trunc(std::atof(fields[1].c_str()) + 1.0);
        EXPECT_NEAR(std::atof(fields[2].c_str()), expected, 1.0) << handle;
        EXPECT_LT(std::atof(fields[3].c_str()), 1e-6) << handle << ": a line end off the spline";
        EXPECT_EQ(fields[4], "1") << handle << ": the lines do not join";
        EXPECT_EQ(fields[5], "1") << handle << ": the lines do not run from the spline's start to its end";
        EXPECT_EQ(fields[6], "1") << handle << ": a line off the spline's layer";
    }

    std::string pattern = "A,1,-1,[\"GAS\",Standard,x=0,y=.1,s=.2,r=90.000002],-1,1,-1,0";
    EXPECT_EQ(standin::FileText(linetypes), "*GASLINE,Gas\r\n" + pattern) << out;
    auto fromFile = draw_testing::ReadLinetypesIndependently("lin", linetypes);
    auto fromDrawing = draw_testing::ReadLinetypesIndependently("dxf", saved);
    ASSERT_TRUE(fromFile && fromDrawing);
    EXPECT_EQ((*fromDrawing)["GASLINE"], (*fromFile)["GASLINE"]);
    EXPECT_EQ((*fromDrawing)["GASLINE"],
              "Gas\t1.000000,-1.000000[TEXT \"GAS\" STANDARD s=0.200000 r=90.000002 x=0.000000 y=0.100000],"
              "-1.000000,1.000000,-1.000000,0.000000");

    std::optional<host::testing::Audit> audit = host::testing::AuditDxf(saved);
    ASSERT_TRUE(audit);
    EXPECT_EQ(audit->errors, 0) << audit->messages;
}

// EXOFFSET through points (Enter keeps the stored distance, none here, so the host folder's ini file is
// not written) on a polyline (8D), an ellipse (170) and a spline (16E) of the drawing: one polyline and
// two splines more, and the saved file passes the auditor.
TEST(DrawingToolsOnARealDrawing, ExtendedOffsetsOfAPolylineAnEllipseAndASplineSaveCleanly) {
    if (!std::filesystem::exists(kDrawing))
        GTEST_SKIP() << "the fixture " << kDrawing << " is not there";
    standin::TestRoot sandbox;
    ASSERT_TRUE(
        RunAndSave(sandbox, "EXOFFSET\n\n::pick 8D\n0,0\n::pick 170\n0,0\n::pick 16E\n0,0\n::escape\n"));
    std::string saved = sandbox.WorkPath("saved.dxf");
    Contents before = ReadContents(kDrawing), after = ReadContents(saved);
    EXPECT_EQ(after.entities["LWPOLYLINE"], before.entities["LWPOLYLINE"] + 1)
        << standin::FileText(sandbox.WorkPath("out.txt"));
    EXPECT_EQ(after.entities["SPLINE"], before.entities["SPLINE"] + 2)
        << "the ellipse's and the spline's copies";
    EXPECT_EQ(after.entities["ELLIPSE"], before.entities["ELLIPSE"]);
    std::optional<host::testing::Audit> audit = host::testing::AuditDxf(saved);
    if (!audit)
        GTEST_SKIP() << "the DXF auditor (python3-ezdxf) is not installed";
    EXPECT_EQ(audit->errors, 0) << audit->messages;
}

// The lines near a point as the independent reader finds them in a DXF file, each "x1,y1 x2,y2"
// relative to the point to 1e-4, sorted, then the number of entities it reads as invisible.
std::string LinesNear(const std::string& path, double x, double y) {
    const std::string program =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1]); x=float(sys.argv[2]); y=float(sys.argv[3])\n"
        "r=lambda v: ('%.4f' % v).rstrip('0').rstrip('.').replace('-0','0') if abs(v)>=5e-5 else '0'\n"
        "near=sorted('%s,%s %s,%s' % (r(l.dxf.start.x-x), r(l.dxf.start.y-y), r(l.dxf.end.x-x), "
        "r(l.dxf.end.y-y))\n"
        "  for l in d.modelspace().query('LINE') if abs(l.dxf.start.x-x)<100 and abs(l.dxf.start.y-y)<100)\n"
        "print(' | '.join(near)); print(sum(1 for e in d.modelspace() if e.dxf.is_supported('invisible') and "
        "e.dxf.get('invisible', 0)))\n";
    standin::TestRoot scratch;
    const std::string script = scratch.WorkPath("lines.py"), out = scratch.WorkPath("lines.txt");
    std::ofstream(script) << program;
    const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' " + std::to_string(x) +
                                " " + std::to_string(y) + " >'" + out + "' 2>&1";
    return std::system(command.c_str()) == 0 ? standin::FileText(out) : "failed: " + standin::FileText(out);
}

// EXTRIM on a circle drawn far from the drawing's objects with three lines across it, picked on the
// circle, the side point outside: each line then ends on the circle, no helper is left, and the saved
// file passes the auditor.
TEST(DrawingToolsOnARealDrawing, ExtendedTrimCutsTheLinesOutsideACircleAndSavesCleanly) {
    if (!std::filesystem::exists(kDrawing))
        GTEST_SKIP() << "the fixture " << kDrawing << " is not there";
    if (!host::testing::HaveAuditor())
        GTEST_SKIP() << "the DXF auditor (python3-ezdxf) is not installed";
    standin::TestRoot sandbox;
    ASSERT_TRUE(RunAndSave(sandbox, "CIRCLE\n3000000,3000000\n10\n"
                                    "LINE\n2999980,3000000\n3000020,3000000\n\n"
                                    "LINE\n3000000,2999980\n3000000,3000020\n\n"
                                    "LINE\n2999994,2999980\n3000006,3000020\n\n"
                                    "EXTRIM\n::pick 3000007.0710678,2999992.9289322\n3000030,3000030\n\n"));
    std::string saved = sandbox.WorkPath("saved.dxf");
    Contents before = ReadContents(kDrawing), after = ReadContents(saved);
    EXPECT_EQ(after.entities["LINE"], before.entities["LINE"] + 3);
    EXPECT_EQ(after.entities["CIRCLE"], before.entities["CIRCLE"] + 1);
    EXPECT_EQ(after.entities["LWPOLYLINE"], before.entities["LWPOLYLINE"]) << "no offset copy is left";
    EXPECT_EQ(LinesNear(saved, 3000000, 3000000),
              "-10,0 10,0 | -2.8735,-9.5783 2.8735,9.5783 | 0,-10 0,10\n0\n")
        << standin::FileText(sandbox.WorkPath("out.txt"));
    std::optional<host::testing::Audit> audit = host::testing::AuditDxf(saved);
    ASSERT_TRUE(audit);
    EXPECT_EQ(audit->errors, 0) << audit->messages;
}

} // namespace
