// BREAKLINE drawing its line with a symbol drawing: the shipped one, a second run meeting the block
// the first defined, Escape at the position, the refusal of drawings without two distinct markers,
// and the Block option.
#include "draw_test_support.h"

#include "host/dxf.h"
#include "host/output.h"
#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;

// The session's own program folder (UseOwnIniFile) with a copy of the shipped symbol drawing, which
// the build makes in the host folder.
std::string UseOwnHostFolder(host::TestSession& session) {
    std::string ini = UseOwnIniFile(session);
    std::filesystem::copy_file(session.HostPath("BRKLINE.DWG"), session.WorkPath("BRKLINE.DWG"));
    return ini;
}

// A symbol drawing of its own: a line on layer 0 and POINT entities on the layers and at the x
// given, written as DXF text to the session's working folder; its Windows path.
std::string SymbolDrawing(host::TestSession& session, const char* name,
                          std::initializer_list<std::pair<const char*, double>> points) {
    host::Drawing& current = *host::Session::Get().active();
    host::Drawing& symbol = session.NewDrawing();
    MakeLine(0, 0, 1, 0);
    for (const auto& [layer, x] : points) {
        Point3 at = {x, 0, 0};
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "POINT", 8, layer, 10, at, 0));
    }
    std::string path = session.WorkPath(name);
    std::string error;
    EXPECT_TRUE(host::WriteDxfFile(symbol, path, &error)) << error;
    host::Session::Get().SetActive(current);
    return runtime_testing::WindowsPath(path);
}

// BREAKLINE from (0,0) to (20,0) with the symbol at the midpoint, DIMSCALE 10.
const std::vector<std::string> kBreakLine = {"BREAKLINE", "0,0", "20,0", ""};

TEST(BreakLine, OnePolylineThroughTheShippedSymbol) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnHostFolder(session);
    SetReal("DIMSCALE", 10);
    SetVariable("OSMODE", 33);
    MakeLine(0, 50, 10, 50);
    RunLines(session, kBreakLine);
    ASSERT_EQ(Types(), "LINE LWPOLYLINE");
    EntityName line = Entities()[1];
    EXPECT_EQ(PointsText(line, 10), "-25,0 5,0 8,0 9,5 11,-5 12,0 15,0 45,0");
    EXPECT_EQ(RealsText(line, 40), RealsText(line, 41)) << "one width throughout";
    EXPECT_EQ(Variable("OSMODE"), 33);
    EXPECT_EQ(AnswerOf(session, "C:BREAKLINE"), LINK_OK);
    ExpectNothingLeft();
    // A second run meets the block defined by the first.
    RunLines(session, {"BREAKLINE", "0,10", "0,30", "0,25"});
    ASSERT_EQ(Types(), "LINE LWPOLYLINE LWPOLYLINE");
    EXPECT_EQ(PointText(Entities()[2], 10), "0,-15");
    ExpectNothingLeft();
}

TEST(BreakLine, AWideFirstPieceGivesItsWidthToTheWholeLine) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnHostFolder(session);
    SetReal("DIMSCALE", 10);
    SetReal("PLINEWID", 2);
    RunLines(session, kBreakLine);
    ASSERT_EQ(Types(), "LWPOLYLINE");
    EntityName line = Entities()[0];
    EXPECT_EQ(PointsText(line, 10), "-25,0 5,0 8,0 9,5 11,-5 12,0 15,0 45,0");
    EXPECT_EQ(RealsText(line, 40), "2.00000 2.00000 2.00000 2.00000 2.00000 2.00000 2.00000 2.00000");
    EXPECT_EQ(RealsText(line, 41), "2.00000 2.00000 2.00000 2.00000 2.00000 2.00000 2.00000 2.00000");
    ExpectNothingLeft();
}

TEST(BreakLine, EscapeAtThePositionTakesTheRunBack) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnHostFolder(session);
    MakeLine(0, 50, 10, 50);
    std::string before = DrawingText();
    RunLines(session, {"BREAKLINE", "S", "2", "0,0", "20,0", "::escape"});
    EXPECT_EQ(DrawingText(), before);
    EXPECT_NE(AnswerOf(session, "C:BREAKLINE"), LINK_OK);
    ExpectNothingLeft();
}

TEST(BreakLine, AnEndPointTooCloseIsAskedAgain) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnHostFolder(session);
    SetReal("DIMSCALE", 0);
    RunLines(session, {"BREAKLINE", "0,0", "0.5,0", "1,0", "1,0"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n*无效*  两点之间距离太近，不能插入折线符号。"));
    ASSERT_EQ(Types(), "LWPOLYLINE");
    EXPECT_EQ(PointText(Entities()[0], 10), "-2.5,0") << "with DIMSCALE 0 the raw extension";
    ExpectNothingLeft();
}

TEST(BreakLine, ASymbolDrawingWithoutTwoDistinctMarkersIsRefused) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<const char*, double>> points;
        const char* alert;
    };
    const Case cases[] = {
        {"one marker", {{"DEFPOINTS", 0}, {"0", 1}}, "*无效*。\n块中必须包括在图层DEFPOINTS 上的两个点。"},
        {"three markers",
         {{"DEFPOINTS", 0}, {"defpoints", 1}, {"DEFPOINTS", 2}},
         "*无效*。\n块中必须包括在图层DEFPOINTS 上的两个点。"},
        {"markers on one spot", {{"DEFPOINTS", 1}, {"DEFPOINTS", 1}}, "*无效*。\n块中两个点必须是不同的。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        SetIniValue(ini, "Breakline-Block", SymbolDrawing(session, "ODD.DWG", c.points).c_str());
        std::string before = DrawingText();
        RunLines(session, {"BREAKLINE", "0,0"});
        EXPECT_THAT(host::Alerts(), ::testing::ElementsAre(c.alert));
        EXPECT_EQ(Entities().size(), 0u) << "nothing staged is left";
        ExpectNothingLeft();
    }
}

TEST(BreakLine, TheBlockOptionStoresTheFoundPath) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnHostFolder(session);
    RunLines(session, {"BREAKLINE", "B", "brkline", ""});
    std::string stored = IniValue(ini, "Breakline-Block");
    EXPECT_EQ(stored, runtime_testing::WindowsPath(session.WorkPath("brkline.DWG"))) << "the full path found";
    EXPECT_EQ(Entities().size(), 0u) << "the staged symbol is erased";
    ExpectNothingLeft();
}

} // namespace
