// VXZZBD: points annotated with their coordinates through the host's INSERT, LINE, MIRROR, EXPLODE
// and -GROUP, the side chosen with scripted cursor moves, and the sizes and options kept in the ini
// file of the host folder.
#include "blocks_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;

// A session whose host folder is its own working folder, holding the coordinate block drawing
// (unless `withBlock` is false) and a fresh "vorl.ini". Gives the ini path.
std::string PrepareHostFolder(host::TestSession& session, bool withBlock = true) {
    // Every test gets its ini file before the command runs, so the values that IniValue reads
    // later were written either by that test or by its own command.
    const std::string ini = UseOwnIniFile(session);
    if (withBlock) {
        // std::filesystem::copy_file neither creates a missing parent folder nor replaces an
        // existing target; it throws in both cases. The folder therefore comes first, and a
        // session may be prepared with the block only once.
        std::filesystem::create_directories(session.WorkPath("dedodeDoz"));
        std::filesystem::copy_file(std::string(VORL_HOST_DIR) + "/dedodeDoz/_dimzb1.dwg",
                                   session.WorkPath("dedodeDoz/_dimzb1.dwg"));
    }
    return ini;
}

// The ends are kept as printed text for easy comparison, but printing can round a tiny
// displacement away. fromX exists for the checks that must see one.
struct LineEnds {
    std::string from, to;
    double fromX = 0; // the start's x as stored, unrounded
};

// Every LINE of the drawing whose length is `length`, as its two ends.
std::vector<LineEnds> LinesOfLength(double length) {
    std::vector<LineEnds> lines;
    for (const EntityName& line : EntitiesOfType("LINE")) {
        // a and b point into this list, so everything taken from them has to be copied before
        // sds_relrb releases it.
        ResultBuffer* list = sds_entget(&line);
        const double* a = nullptr;
        const double* b = nullptr;
        for (const ResultBuffer* node = list; node; node = node->next) {
            if (node->type == 10)
                a = node->value.point;
            if (node->type == 11)
                b = node->value.point;
        }
        // Lines are told apart by length alone, measured in x and y. The tolerance of 1e-6 lets
        // callers ask for computed lengths such as hypot(750, 750), about 1060.66. A line lacking
        // either end is passed over.
        if (a && b && std::fabs(std::hypot(b[0] - a[0], b[1] - a[1]) - length) < 1e-6)
            lines.push_back({GroupOf(line, 10), GroupOf(line, 11), a[0]});
        sds_relrb(list);
    }
    return lines;
}

// The TEXT showing the value, or a null name.
EntityName TextShowing(const std::string& value) {
    for (const EntityName& text : EntitiesOfType("TEXT"))
        if (GroupOf(text, 1) == value)
            return text;
    // A value-initialized name has 0 in both words, which is how the callers recognise that no
    // text matched. With several matching texts the loop above has already returned the first.
    return {};
}

// Group 11 is the alignment point of a justified TEXT, the point that places it. An entity without
// that group gives 0, so the result means something only for texts known to be justified.
double YOf11(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    double y = 0;
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == 11)
            y = node->value.point[1];
    sds_relrb(list);
    return y;
}

TEST(CoordinateAnnotation, DefaultsAnnotateThePointWithTwoTextsLeaderCrossAndOneGroup) {
    host::TestSession session(VORL_HOST_DIR);
    const std::string ini = PrepareHostFolder(session);
    // The two empty lines accept the proposed scale and height, the coordinates give the point,
    // the pick confirms the side, and the last empty line leaves the next point prompt.
    RunLines(session, {"VXZZBD", "", "", "1000,2000", "::pick 1750,1250", ""});

    EXPECT_THAT(session.Transcript(), HasSubstr("请点取要标的坐标点<退出>"));
    EXPECT_THAT(session.Transcript(), HasSubstr("请点取标注方向或 [改参数(Q)]:<确定>"));
    EXPECT_TRUE(EntitiesOfType("INSERT").empty());
    EXPECT_TRUE(EntitiesOfType("ATTDEF").empty());
    const EntityName upper = TextShowing("X=1000.000");
    const EntityName lower = TextShowing("Y=2000.000");
    ASSERT_EQ(EntitiesOfType("TEXT").size(), 2u);
    // A text that was not found has zero words; stopping here keeps the group checks below from
    // reading a null name.
    ASSERT_NE(upper.word[0] + upper.word[1], 0);
    ASSERT_NE(lower.word[0] + lower.word[1], 0);
    EXPECT_GT(YOf11(upper), YOf11(lower));
    EXPECT_EQ(GroupOf(upper, 40), "3");
    // Group 73 of a TEXT is its vertical justification: 1 aligns by the bottom and 3 by the top.
    // The X text therefore stands on its point above the line, and the Y text hangs from its point
    // below it.
    EXPECT_EQ(GroupOf(upper, 73), "1");
    EXPECT_EQ(GroupOf(lower, 73), "3");

    // At the default sizes the leader runs 750 right and 750 down, from (1000, 2000) to (1750,
    // 1250). Its length differs from the 200 of the cross lines and the 24 of the block's line, so
    // each search finds only its own kind.
    const std::vector<LineEnds> leader = LinesOfLength(std::hypot(750.0, 750.0));
    ASSERT_EQ(leader.size(), 1u);
    EXPECT_EQ(leader[0].from, "1000,2000,0");
    EXPECT_EQ(leader[0].to, "1750,1250,0");
    // Both cross lines are centred on the point with a half-length of 100: the horizontal one
    // starts at x 900, the vertical one at y 1900. The indexes rely on the horizontal one being
    // made first.
    const std::vector<LineEnds> cross = LinesOfLength(200);
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(cross[0].from, "900,2000,0");
    EXPECT_EQ(cross[1].from, "1000,1900,0");
    const std::vector<LineEnds> blockLine = LinesOfLength(24);
    ASSERT_EQ(blockLine.size(), 1u);
    EXPECT_EQ(blockLine[0].from, "1750,1250,0");

    const auto groups = Groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.begin()->second.size(), 6u); // leader, cross, two texts, the block's line
    EXPECT_EQ(IniValue(ini, "Dimcoor"), "3635");
    EXPECT_EQ(IniValue(ini, "DimcoorBl"), "1.0");
    EXPECT_EQ(IniValue(ini, "DimcoorZg"), "3.0");
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(CoordinateAnnotation, SizesComeFromTheIniFileOnEnterAndTypedOnesAreStoredWithOneDecimal) {
    host::TestSession session(VORL_HOST_DIR);
    const std::string ini = PrepareHostFolder(session);
    SetIniValue(ini, "DimcoorBl", "2.04");
    SetIniValue(ini, "DimcoorZg", "6");
    RunLines(session, {"VXZZBD", "", "", "1000,2000", "::pick 2500,500", ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("输入标注文字比例<2.0>:"));
    EXPECT_THAT(session.Transcript(), HasSubstr("请输入标注字高<6.0>:"));
    // H 6, S 2: offset 1500, cross half-length 200, block scale 4.
    ASSERT_EQ(LinesOfLength(96).size(), 1u);
    // The offset of 1500 takes the leader's end from (1000, 2000) to (2500, 500), and the block's
    // line of 24 grows by the scale of 4 to 96.
    EXPECT_EQ(LinesOfLength(96)[0].from, "2500,500,0");
    EXPECT_EQ(LinesOfLength(400).size(), 2u);
    EXPECT_EQ(IniValue(ini, "DimcoorBl"), "2.0");
    EXPECT_EQ(IniValue(ini, "DimcoorZg"), "6.0");

    host::TestSession typed(VORL_HOST_DIR);
    const std::string typedIni = PrepareHostFolder(typed);
    RunLines(typed, {"VXZZBD", "1", "2.55", ""});
    // The double nearest to 2.55 lies slightly below it, so one decimal gives 2.5 and not 2.6. An
    // expectation of 2.6 would fail here.
    EXPECT_EQ(IniValue(typedIni, "DimcoorZg"), "2.5");
    // No point was annotated in this session, so the options are written once the sizes are
    // answered and do not wait for an annotation.
    EXPECT_EQ(IniValue(typedIni, "Dimcoor"), "3635");
}

TEST(CoordinateAnnotation, EscapeAtASizePromptEndsWithoutWritingTheOptions) {
    host::TestSession session(VORL_HOST_DIR);
    const std::string ini = PrepareHostFolder(session);
    // The scale is answered and the height is cancelled. Each size is stored as soon as it is
    // accepted, so 1.5 stays in the file while the other two keys are still absent.
    RunLines(session, {"VXZZBD", "1.5", "::escape"});
    EXPECT_EQ(IniValue(ini, "DimcoorBl"), "1.5");
    EXPECT_EQ(IniValue(ini, "DimcoorZg"), "(none)");
    EXPECT_EQ(IniValue(ini, "Dimcoor"), "(none)");
}

TEST(CoordinateAnnotation, SideStepFollowsTheCursorIntoItsQuadrant) {
    struct Case {
        const char* name;
        const char* dimcoor;
        std::vector<std::string> moves;
        const char* blockLineFrom;
        // The direction from start to end shows the mirroring: 400 to 376 runs left, 1500 to 1524
        // runs right.
        const char* blockLineTo;
        // The side is remembered in the number: ending on the left turns 3635 into 3639 (4 more),
        // ending above turns it into 3643 (8 more), and returning to the right and below gives
        // 3635 again.
        const char* storedDimcoor;
        // The pick only confirms. Its position (0, 0) must not move the annotation, whose expected
        // ends follow from the last move.
        std::vector<std::string> end = {"::pick 0,0", ""}; // ends the side step, then the command
    } cases[] = {
        {"right-below stays", "3635", {"::move 1500,1500"}, "1500,1500,0", "1524,1500,0", "3635"},
        {"to the left mirrors once",
         "3635",
         {"::move 500,1900", "::move 400,1800"},
         "400,1800,0",
         "376,1800,0",
         "3639"},
        {"on the vertical line counts as left",
         "3635",
         {"::move 1000,1500"},
         "1000,1500,0",
         "976,1500,0",
         "3639"},
        {"above swaps then mirrors",
         "3635",
         {"::move 1500,2500", "::move 1600,2600"},
         "1600,2600,0",
         "1624,2600,0",
         "3643"},
        {"left and back again",
         "3635",
         {"::move 400,1800", "::move 1600,1700", "::move 1700,1600"},
         "1700,1600,0",
         "1724,1600,0",
         "3635"},
        {"without stretch the block sits beyond the cursor",
         "1587",
         {"::move 1500,1500"},
         "2250,750,0",
         "2274,750,0",
         "1587"},
        {"a move below 1e-6 changes nothing",
         "3635",
         {"::move 1500,1500", "::move 1500.0000005,1500.0000005"},
         "1500,1500,0",
         "1524,1500,0",
         "3635"},
        {"Escape finishes the annotation where it is and ends the command",
         "3635",
         {"::move 500,1900", "::move 400,1800"},
         "400,1800,0",
         "376,1800,0",
         "3639",
         {"::escape"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::TestSession session(VORL_HOST_DIR);
        const std::string ini = PrepareHostFolder(session);
        SetIniValue(ini, "Dimcoor", c.dimcoor);
        std::vector<std::string> lines = {"VXZZBD", "", "", "1000,2000"};
        lines.insert(lines.end(), c.moves.begin(), c.moves.end());
        lines.insert(lines.end(), c.end.begin(), c.end.end());
        RunLines(session, lines);
        const std::vector<LineEnds> blockLine = LinesOfLength(24);
        ASSERT_EQ(blockLine.size(), 1u);
        EXPECT_EQ(blockLine[0].from, c.blockLineFrom);
        // std::stod stops at the first comma, so "1500,1500,0" gives 1500. The text above would
        // hide a shift of 5e-7, which this tolerance of 1e-9 catches.
        EXPECT_NEAR(blockLine[0].fromX, std::stod(c.blockLineFrom), 1e-9);
        EXPECT_EQ(blockLine[0].to, c.blockLineTo);
        const EntityName upper = TextShowing("X=1000.000");
        const EntityName lower = TextShowing("Y=2000.000");
        // Mirroring must not leave the X text under the Y text, whichever quadrant the cursor
        // ended in.
        EXPECT_GT(YOf11(upper), YOf11(lower));
        EXPECT_EQ(IniValue(ini, "Dimcoor"), c.storedDimcoor);
        EXPECT_EQ(Groups().size(), 1u);
    }
}

TEST(CoordinateAnnotation, OptionsDialogFromThePointPromptAndFromTheSideStep) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        size_t texts, crossLines, blockLines;
    } cases[] = {
        {"Q before the first pick erases nothing", {"Q", "::click 1", ""}, 0, 0, 0},
        {"Q after an annotation draws it again without the cross",
         {"1000,2000", "::pick 0,0", "Q", "::click 1002", "::click 1", "::pick 0,0", ""},
         2,
         0,
         1},
        {"the cross turned off during the side step",
         {"1000,2000", "q", "::click 1002", "::click 1", "::pick 0,0", ""},
         2,
         0,
         1},
        {"the cross turned back on during the side step",
         {"1000,2000", "q", "::click 1002", "::click 1", " ", "::click 1002", "::click 1", "::pick 0,0", ""},
         2,
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::TestSession session(VORL_HOST_DIR);
        PrepareHostFolder(session);
        std::vector<std::string> lines = {"VXZZBD", "", ""};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        RunLines(session, lines);
        // Two texts and not four after a redraw show that the earlier annotation was erased before
        // the new one was made.
        EXPECT_EQ(EntitiesOfType("TEXT").size(), c.texts);
        EXPECT_EQ(LinesOfLength(200).size(), c.crossLines);
        EXPECT_EQ(LinesOfLength(24).size(), c.blockLines);
        if (c.texts > 0) {
            EXPECT_NE(TextShowing("X=1000.000").word[0], 0);
            const auto groups = Groups();
            // Nothing here requires a redraw to leave a single group, so the largest one is
            // examined. The guard on texts keeps the search off an empty map, whose end iterator
            // must not be dereferenced.
            const auto last =
                std::max_element(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
                    return a.second.size() < b.second.size();
                });
            // The 4 are the leader, two texts and the block's line; with the cross on, its two
            // lines make 6.
            EXPECT_EQ(last->second.size(), 4u + c.crossLines) << "one group holds the whole annotation";
        }
    }
}

TEST(CoordinateAnnotation, WorldValuesUnderAUserSystemLeaveTheGeometryAtThePointPicked) {
    host::TestSession session(VORL_HOST_DIR);
    const std::string ini = PrepareHostFolder(session);
    SetIniValue(ini, "Dimcoor", "3891"); // world values
    // A user system at (100, 0) turned a quarter turn: user (1000, 2000) is world (-1900, 1000).
    RunLines(session, {"UCS", "3Point", "100,0,0", "100,1,0", "99,0,0", "VXZZBD", "", "", "1000,2000",
                       "::pick 0,0", ""});
    EXPECT_NE(TextShowing("X=-1900.000").word[0], 0);
    EXPECT_NE(TextShowing("Y=1000.000").word[0], 0);
    const std::vector<LineEnds> leader = LinesOfLength(std::hypot(750.0, 750.0));
    ASSERT_EQ(leader.size(), 1u);
    EXPECT_EQ(leader[0].from, "-1900,1000,0");
    // The usual offset of (750, -750) in the user system becomes (750, 750) in the world after the
    // quarter turn, so the end is (-1900 + 750, 1000 + 750).
    EXPECT_EQ(leader[0].to, "-1150,1750,0");
}

TEST(CoordinateAnnotation, MissingBlockDrawingPrintsTheMessageAndMakesNothing) {
    host::TestSession session(VORL_HOST_DIR);
    const std::string ini = PrepareHostFolder(session, false);
    // A line of the drawing's own, made beforehand, shows that cleaning up after the failure
    // removes nothing but the command's entities.
    const EntityName own = Line("0", 0);
    RunLines(session, {"VXZZBD", "", "", "1000,2000"});
    EXPECT_THAT(session.Transcript(), HasSubstr("不能插入坐标标注块: "));
    EXPECT_THAT(session.Transcript(), HasSubstr("_dimzb1.dwg"));
    EXPECT_EQ(EntitiesOfType("LINE").size(), 1u);
    EXPECT_EQ(GroupOf(own, 10), "0,0,0");
    EXPECT_TRUE(EntitiesOfType("TEXT").empty());
    EXPECT_TRUE(Groups().empty());
    EXPECT_EQ(IniValue(ini, "Dimcoor"), "3635");
}

} // namespace
