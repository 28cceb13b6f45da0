// TEXTMASK and TEXTUNMASK: the corners of each mask type, the mask's layer, draw order and group,
// removal by those groups, the selection prompt's steps and their undo, and the settings kept in the
// ini file.
#include "text_test_support.h"

#include "geometry/text_box.h"
#include "host/harness.h"
#include "input/screen.h"
#include "standin/filefaults.h"
#include "host/session.h"
#include "host_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;
using ::testing::Not;

const double kQuarterTurn = 3.14159265358979323846 / 2;

// The overrides outlive a session and must be cleared between tests, as later masks would
// otherwise be sized from old boxes.
class TextMask : public ::testing::Test {
protected:
    void TearDown() override { host::ClearTextBoxOverrides(); }
};

// The live entities of the type in the drawing.
std::vector<EntityName> EntitiesOfType(const char* type) {
    std::vector<EntityName> found;
    EntityName entity = {};
    // A null first argument starts the walk at the first entity. Later calls pass the same
    // variable as the place to go on from and as the result, until the status is no longer
    // STATUS_OK.
    for (int status = sds_entnext(nullptr, &entity); status == STATUS_OK;
         status = sds_entnext(&entity, &entity)) {
        ResultBuffer* list = sds_entget(&entity);
        for (const ResultBuffer* node = list; node; node = node->next)
            if (node->type == 0 && std::strcmp(node->value.string, type) == 0)
                found.push_back(entity);
        // Every list from sds_entget belongs to the caller, so it is released before the walk
        // moves on.
        sds_relrb(list);
    }
    return found;
}

// Corner i is stored in group 10 + i, so the order of the corners is checked along with their
// positions.
void ExpectCorners(const EntityName& mask, const std::vector<Xy>& corners) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        SCOPED_TRACE(i);
        Xy at = PointGroup(mask, 10 + static_cast<int>(i));
        EXPECT_NEAR(at.x, corners[i].x, 1e-9);
        EXPECT_NEAR(at.y, corners[i].y, 1e-9);
    }
}

// The GROUP objects whose reactor the entity lists, as their 340 members.
std::vector<std::vector<std::string>> GroupsOf(const EntityName& entity, std::string* description = nullptr) {
    std::vector<std::vector<std::string>> groups;
    // Group 330 holds the owner of an entity as well as its reactors. Each reference is therefore
    // opened and kept only if its type is GROUP. With several groups the description is that of
    // the last one read.
    ResultBuffer* list = sds_entget(&entity);
    for (const ResultBuffer* node = list; node; node = node->next) {
        if (node->type != 330)
            continue;
        ResultBuffer* group = sds_entget(&node->value.name);
        // The type is searched for and not taken from the first node; a null list ends the search
        // too and is then ignored.
        const ResultBuffer* type = group;
        while (type && type->type != 0)
            type = type->next;
        if (type && std::strcmp(type->value.string, "GROUP") == 0) {
            std::vector<std::string> members;
            for (const ResultBuffer* g = group; g; g = g->next) {
                if (g->type == 340)
                    members.push_back(Handle(g->value.name));
                if (g->type == 300 && description)
                    *description = g->value.string;
            }
            groups.push_back(members);
        }
        // This release also serves the references that turned out not to be groups.
        sds_relrb(group);
    }
    sds_relrb(list);
    return groups;
}

// The margin is the default offset factor 0.35 times the text height. At height 2.5 it is 0.875,
// so the box from (10,20) to (22,22.5) grows to (9.125,19.125) and (22.875,23.375). At height 2 it
// is 0.7, and the 20 by 4 box centred on (10,10) reaches from (-0.7,7.3) to (20.7,12.7). A TEXT
// starts its corners at the lower left, an MTEXT at the upper left; both turn with the text.
TEST_F(TextMask, FacesCoverEachTextsBoxGrownByItsMarginInItsFrame) {
    struct Case {
        const char* what;
        bool mtext;
        double rotation;
        std::vector<Xy> corners;
    };
    const Case cases[] = {
        {"a text", false, 0, {{9.125, 19.125}, {9.125, 23.375}, {22.875, 23.375}, {22.875, 19.125}}},
        {"a text turned a quarter",
         false,
         kQuarterTurn,
         {{10.875, 19.125}, {6.625, 19.125}, {6.625, 32.875}, {10.875, 32.875}}},
        {"an mtext attached in the middle", true, 0, {{-0.7, 12.7}, {-0.7, 7.3}, {20.7, 7.3}, {20.7, 12.7}}},
        {"a turned mtext stays centred on its point",
         true,
         kQuarterTurn,
         {{7.3, -0.7}, {12.7, -0.7}, {12.7, 20.7}, {7.3, 20.7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        // A 3DFACE keeps its four corners as plain points in groups 10 to 13, which lets them be
        // compared directly.
        SetIniValue(ini, "TEXTMASK_MASKTYPE", "3dface");
        host::SetTextBoxOverride("box", 12, 2.5);
        host::SetTextBoxOverride("mid", 20, 4);
        EntityName text =
            c.mtext ? MText({.content = "mid", .at = {10, 10}, .height = 2, .rotation = c.rotation}, 5)
                    : Text({.content = "box", .at = {10, 20}, .height = 2.5, .rotation = c.rotation});
        RunLines(session, {"TEXTMASK", Pick(text), ""});
        std::vector<EntityName> faces = EntitiesOfType("3DFACE");
        ASSERT_EQ(faces.size(), 1u);
        ExpectCorners(faces[0], c.corners);
        // The value 15 is 1 + 2 + 4 + 8, one bit for each edge, so all four edges of the face are
        // invisible.
        EXPECT_EQ(ShortGroup(faces[0], 70), 15);
        EXPECT_THAT(session.Transcript(), HasSubstr("1 个TEXT(s)实体被3DFACE屏蔽."));
    }
}

// A SOLID takes its third and fourth points crossed; in the order of a 3DFACE it would be drawn as
// a bow tie. The last two corners are therefore swapped against the face in the test before, with
// the same box and margin.
TEST_F(TextMask, SolidsTakeTheColourAndTheCrossedOrderAWipeoutIsMadeWithFramesOff) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    SetIniValue(ini, "TEXTMASK_MASKTYPE", "solid");
    SetIniValue(ini, "TEXTMASK_COLOR", "5");
    host::SetTextBoxOverride("box", 12, 2.5);
    EntityName text = Text({.content = "box", .at = {10, 20}, .height = 2.5});
    RunLines(session, {"TEXTMASK", Pick(text), ""});
    std::vector<EntityName> solids = EntitiesOfType("SOLID");
    ASSERT_EQ(solids.size(), 1u);
    ExpectCorners(solids[0], {{9.125, 19.125}, {9.125, 23.375}, {22.875, 19.125}, {22.875, 23.375}});
    EXPECT_EQ(ShortGroup(solids[0], 62), 5);
    EXPECT_EQ(ShortGroup(solids[0], 70), 1);
    EXPECT_THAT(session.Transcript(), HasSubstr(", 屏蔽类型 = solid, 屏蔽颜色 = 5\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("被SOLID屏蔽."));
    EXPECT_EQ(IniValue(ini, "TEXTMASK_MASKTYPE"), "solid");

    // The type is changed in the file between two runs of one session, so the command has to read
    // its settings anew at each start.
    SetIniValue(ini, "TEXTMASK_MASKTYPE", "Wipeout");
    RunLines(session, {"TEXTMASK", Pick(text), ""});
    EXPECT_TRUE(EntitiesOfType("SOLID").empty()) << "masking again replaces the mask";
    ASSERT_EQ(EntitiesOfType("WIPEOUT").size(), 1u);
    host::Drawing& drawing = session.drawing();
    // The frame setting of wipeouts belongs to the drawing and not to the entity: it is group 70
    // of this entry in the named object dictionary, and 0 turns the frames off.
    host::Slot variables = drawing.DictionaryEntry(drawing.NamedObjectDictionary(), "ACAD_WIPEOUT_VARS");
    // A slot of 0 means that there is no such entry, so the test stops before the object is used.
    ASSERT_NE(variables, 0u);
    EXPECT_EQ(drawing.Object(variables)->Find(70)->integer(), 0);
}

// Lines are drawn before and after the text to show both sides of the order. The run has to end
// with before, after, mask, text: the mask hides what lies under it but not its own text.
TEST_F(TextMask, TheMaskLiesOnTheTextsLayerJustBeneathItAndGroupedWithIt) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    MakeLayer("notes", 0);
    EntityName before = Line("0", 100);
    EntityName text = Text({.content = "box", .at = {10, 20}, .layer = "notes"});
    EntityName after = Line("0", 200);
    RunLines(session, {"TEXTMASK", Pick(text), ""});
    std::vector<EntityName> masks = EntitiesOfType("WIPEOUT");
    ASSERT_EQ(masks.size(), 1u);
    EntityName mask = masks[0];
    EXPECT_EQ(LayerOf(mask), "notes");
    std::vector<host::Handle> order = host::testing::DrawOrder(session.drawing());
    auto at = [&](const EntityName& e) {
        // The handle is turned from hexadecimal text into the number used in the draw order, and
        // its position there is returned. An entity that is not listed gets the position past the
        // end.
        return std::find(order.begin(), order.end(), std::stoull(Handle(e), nullptr, 16)) - order.begin();
    };
    EXPECT_EQ(at(mask) + 1, at(text)) << "the mask is drawn just before its text";
    EXPECT_LT(at(before), at(mask));
    std::string description;
    // The members are compared in order, the mask first and its text second.
    EXPECT_THAT(GroupsOf(text, &description),
                ::testing::ElementsAre(std::vector<std::string>{Handle(mask), Handle(text)}));
    EXPECT_EQ(description, "文字屏蔽");
    EXPECT_GT(at(mask), at(after)) << "the pair comes to the front";
}

// The text ends up in three groups: the one with its mask, a pair with a plain line, and one of
// three members. Only the first may lose its partner. The pair shows that two members alone are
// not enough, since the other one must also be a mask.
TEST_F(TextMask, RemovalTakesOnlyMaskPartnersOfGroupsOfTwo) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    EntityName text = Text({.content = "box", .at = {10, 20}});
    EntityName partner = Line("0", 100);
    EntityName other = Line("0", 200);
    RunLines(session, {"TEXTMASK", Pick(text), ""});
    // The empty line after each group name answers the description prompt, and the one after the
    // picks ends the selection.
    RunLines(session, {"-GROUP", "C", "pair", "", Pick(partner), Pick(text), "", "-GROUP", "C", "three", "",
                       Pick(partner), Pick(other), Pick(text), ""});
    // Masking twice, then a third time, leaves one mask.
    RunLines(session, {"TEXTMASK", Pick(text), "", "TEXTMASK", Pick(text), ""});
    EXPECT_EQ(EntitiesOfType("WIPEOUT").size(), 1u);
    RunLines(session, {"TEXTUNMASK", Pick(text), ""});
    EXPECT_TRUE(EntitiesOfType("WIPEOUT").empty());
    EXPECT_TRUE(Exists(partner));
    EXPECT_TRUE(Exists(other));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n从 1 个文字对象上清除屏蔽."));
    // One U takes the whole unmask back.
    RunLines(session, {"U"});
    EXPECT_EQ(EntitiesOfType("WIPEOUT").size(), 1u);
}

// Only a step that changed the selection can be undone. Removing c, which was not selected, leaves
// the pick of b as the last step, so Undo drops b and keeps a. Picking a twice counts once, so one
// Undo empties the selection. After ALL, Undo takes back only the texts that ALL added, and a
// stays.
TEST_F(TextMask, UndoTakesBackExactlyWhatEachStepChanged) {
    struct Case {
        const char* what;
        std::vector<std::string> steps; // after TEXTMASK; a, b name the texts
        std::vector<bool> masked;       // of a, b, c
    };
    const Case cases[] = {
        {"undo after ALL keeps the earlier pick", {"a", "ALL", "Undo", ""}, {true, false, false}},
        {"undo after Remove ALL adds back the members removed",
         {"a", "Remove", "ALL", "Undo", ""},
         {true, false, false}},
        {"a removed non-member makes no step", {"a", "b", "Remove", "c", "Undo", ""}, {true, false, false}},
        {"a repeated pick makes no step: Undo takes the first back",
         {"a", "a", "Undo", ""},
         {false, false, false}},
        {"all", {"ALL", ""}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        SetIniValue(ini, "TEXTMASK_MASKTYPE", "3dface");
        EntityName texts[] = {Text({.content = "a", .at = {0, 0}}), Text({.content = "b", .at = {50, 0}}),
                              Text({.content = "c", .at = {100, 0}})};
        std::vector<std::string> lines = {"TEXTMASK"};
        // The letters become picks on the three texts; anything else is sent as a keyword or as
        // Enter.
        for (const std::string& step : c.steps)
            lines.push_back(step == "a"   ? Pick(texts[0])
                            : step == "b" ? Pick(texts[1])
                            : step == "c" ? Pick(texts[2])
                                          : step);
        RunLines(session, lines);
        // The texts start without any group, so being in one afterwards means that the text was
        // masked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(!GroupsOf(texts[i]).empty(), c.masked[static_cast<std::size_t>(i)]) << i;
        // However the steps were taken back, no selection set may be left open at the end.
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

// Both picks are refused, the first with its own message for the locked layer. Enter then finds an
// empty selection, and no mask may be made.
TEST_F(TextMask, PicksOnLockedLayersAndOtherTypesAreLeftOut) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    MakeLayer("L", 4);
    EntityName locked = Text({.content = "a", .layer = "L"});
    EntityName line = Line("0", 10);
    RunLines(session, {"TEXTMASK", Pick(locked), Pick(line), ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("实体位于一个锁定图层上。\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("没有选择。\n"));
    EXPECT_TRUE(EntitiesOfType("WIPEOUT").empty());
}

// The window from (-5,-5) to (40,10) catches the text, the locked text and the line, which makes
// 3. For TEXTUNMASK the mask made beforehand raises it to 4. The line and the mask are part of the
// count found but not of the locked or the taken ones.
TEST_F(TextMask, AWindowFromAMissedPickCountsWhatItCaughtAndWhatWasLocked) {
    struct Case {
        const char* command;
        const char* shown; // the objects caught, those left out as locked, the texts taken
        std::size_t masksAfter;
    };
    const Case cases[] = {
        {"TEXTMASK", "找到 3 个.\n1个在锁定图层上。\n\n找到1个.", 1},
        // The mask of the text is caught too.
        {"TEXTUNMASK", "找到 4 个.\n\n1个在锁定图层上。\n\n找到1个.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        MakeLayer("L", 4);
        EntityName text = Text({.content = "a", .at = {0, 0}});
        EntityName locked = Text({.content = "b", .at = {10, 0}, .layer = "L"});
        Line("0", 20);
        // Removal needs something to remove, so this case first masks the text by a run of its
        // own.
        if (std::strcmp(c.command, "TEXTUNMASK") == 0)
            RunLines(session, {"TEXTMASK", Pick(text), ""});
        // The first pick hits nothing and so becomes a window corner; the next point is the
        // opposite corner.
        RunLines(session, {c.command, "::pick -5,-5", "40,10", ""});
        EXPECT_THAT(session.Transcript(), HasSubstr(c.shown));
        EXPECT_EQ(EntitiesOfType("WIPEOUT").size(), c.masksAfter);
        EXPECT_TRUE(GroupsOf(locked).empty());
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

// Enter and Escape both write the settings. The colour key appears only once a colour was chosen
// for Solid. Cancelling the colour dialog goes back to the type held before, so a first try stays
// at Wipeout, while Solid with colour 3 keeps both. An offset that is blank or no number leaves
// 0.35 in place.
TEST_F(TextMask, TheSettingsAreShownAskedAndWrittenAtEveryEnd) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        const char* type;
        const char* offset;
        const char* colour;
        // This is a piece of the transcript that proves the path taken, for instance the default
        // repeated in the prompt after a blank offset.
        const char* shown;
    };
    const Case cases[] = {
        {"Enter at once", {""}, "Wipeout", "0.350000", "(none)", "没有选择。"},
        {"Escape", {"::escape"}, "Wipeout", "0.350000", "(none)", "\n函数被取消!"},
        {"offset 0", {"O", "0", ""}, "Wipeout", "0.000000", "(none)", "偏移因子 =  0.0000"},
        {"an offset that is no number", {"O", "abc", ""}, "Wipeout", "0.350000", "(none)", "需要数值。"},
        {"a blank offset", {"O", " ", ""}, "Wipeout", "0.350000", "(none)", "<0.3500>"},
        {"solid with its colour", {"M", "S", "3", ""}, "Solid", "0.350000", "3", "屏蔽颜色 = 3"},
        {"solid, dialog cancelled",
         {"M", "S", "::escape", ""},
         "Wipeout",
         "0.350000",
         "(none)",
         "[3dface/Solid/Wipeout] <Wipeout>"},
        {"3dface", {"M", "3dface", "::escape"}, "3dface", "0.350000", "(none)", "屏蔽类型 = 3dface"},
        {"Enter while Solid asks for the colour again",
         {"M", "S", "3", "M", "", "5", ""},
         "Solid",
         "0.350000",
         "5",
         "[3dface/Solid/Wipeout] <Solid>"},
        {"Enter while Solid, dialog cancelled, keeps Solid and its colour",
         {"M", "S", "3", "M", "", "::escape", ""},
         "Solid",
         "0.350000",
         "3",
         "屏蔽类型当前被设为  Solid\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        std::vector<std::string> lines = {"TEXTMASK"};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        RunLines(session, lines);
        EXPECT_EQ(IniValue(ini, "TEXTMASK_MASKTYPE"), c.type);
        // The file holds the offset with six decimals, while the prompt and the settings line show
        // four.
        EXPECT_EQ(IniValue(ini, "TEXTMASK_OFFSET"), c.offset);
        EXPECT_EQ(IniValue(ini, "TEXTMASK_COLOR"), c.colour);
        EXPECT_THAT(session.Transcript(), HasSubstr(c.shown));
        EXPECT_THAT(session.Transcript(), HasSubstr("\n当前设置: 偏移因子 =  "));
    }
}

} // namespace

namespace {

// Polygon corners after a typed first point: each later point is a cursor move and a pick there
// (input before the first move of a point is dropped, so Enter follows a move too).
std::vector<std::string> Corners(std::initializer_list<const char*> points) {
    std::vector<std::string> lines;
    for (const char* point : points) {
        lines.push_back(std::string("::move ") + point);
        lines.push_back(std::string("::pick ") + point);
    }
    return lines;
}

// The session lives only inside Masked, so the transcript is copied into the fixture for the test
// to look at afterwards. A second call replaces it.
class TextMaskPolygon : public TextMask {
protected:
    // Runs TEXTMASK with the lines after the keyword and Enter; gives whether a and b got masks.
    std::vector<bool> Masked(const char* keyword, std::vector<std::string> input) {
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        SetIniValue(ini, "TEXTMASK_MASKTYPE", "3dface");
        EntityName a = Text({.content = "a", .at = {0, 0}});
        EntityName b = Text({.content = "b", .at = {50, 0}});
        std::vector<std::string> lines = {"TEXTMASK", keyword};
        lines.insert(lines.end(), input.begin(), input.end());
        // The input ends the polygon itself; this further Enter ends the selection of texts and
        // starts the masking.
        lines.push_back("");
        RunLines(session, lines);
        // The polygon is drawn on the screen while it is being picked, and those temporary lines
        // must be gone however the input ended.
        EXPECT_TRUE(host::Screen::Get().vectors().empty()) << "no line stays on the screen";
        transcript_ = session.Transcript();
        return {!GroupsOf(a).empty(), !GroupsOf(b).empty()};
    }
    std::string transcript_;
};

// U takes back (10,10), which is then picked again before (-5,10) completes the square. The text
// at (0,0) lies inside and the one at (50,0) outside, so only the first is masked.
TEST_F(TextMaskPolygon, AWindowPolygonWithATakenBackPointAndShiftHeldSelectsWhatItEncloses) {
    std::vector<std::string> input = {"-5,-5"};
    for (const std::string& line : Corners({"10,-5", "10,10"}))
        input.push_back(line);
    // The cursor moves before U because input that comes ahead of the first move of a point is
    // dropped.
    input.insert(input.end(), {"::move 11,11", "U"});
    for (const std::string& line : Corners({"10,10", "-5,10"}))
        input.push_back(line);
    // Shift is down while Enter arrives and is released afterwards; the held key must not keep
    // Enter from closing the polygon.
    input.insert(input.end(), {"::move 0,0", "::hold shift", "", "::release shift"});
    EXPECT_EQ(Masked("WP", input), (std::vector<bool>{true, false}));
    EXPECT_THAT(transcript_, HasSubstr("\n请输入多边形第一点:"));
}

// The edge from (60,10) to (20,-20) would meet the first edge, y = -5, at x = 40. With the point
// dropped the rectangle runs from -5 to 60 and holds both texts.
TEST_F(TextMaskPolygon, APolygonRefusesAPointWhoseEdgeCrossesAnEarlierOne) {
    std::vector<std::string> input = {"-5,-5"};
    // (20,-20) would cross the first edge; it is dropped and the polygon stays a rectangle.
    for (const std::string& line : Corners({"60,-5", "60,10", "20,-20", "-5,10"}))
        input.push_back(line);
    input.insert(input.end(), {"::move 0,0", ""});
    EXPECT_EQ(Masked("WP", input), (std::vector<bool>{true, true}));
    // Five prompts come from three accepted points, the refused one, and the Enter that closes the
    // polygon.
    EXPECT_EQ(CountOf(transcript_, "U回退 /请输入下一点<回车结束>:"), 5);
}

// The first run gives Enter instead of a point, the second only one point. Neither may select
// anything, and the command still has to end in the ordinary way.
TEST_F(TextMaskPolygon, OnePointOrEnterAtTheFirstGivesNoPolygon) {
    EXPECT_EQ(Masked("F", {""}), (std::vector<bool>{false, false}));
    EXPECT_THAT(transcript_, HasSubstr("围栏的第一点:"));
    EXPECT_EQ(Masked("CP", {"-5,-5", "::move 1,1", ""}), (std::vector<bool>{false, false}));
    EXPECT_THAT(transcript_, HasSubstr("没有选择。"));
}

} // namespace

namespace {

// Binary mode keeps line ends as they are on disk, so two readings can be compared byte for byte.
// A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

TEST_F(TextMask, TheIniKeysAreWrittenAsTheNextRunReadsThemAndAFailedWriteLeavesTheFile) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    RunLines(session, {"TEXTMASK", "M", "S", "7", "O", "0.5", ""});
    std::string bytes = FileBytes(session.WorkPath("vorl.ini"));
    EXPECT_THAT(bytes, HasSubstr("TEXTMASK_MASKTYPE=Solid"));
    EXPECT_THAT(bytes, HasSubstr("TEXTMASK_OFFSET=0.500000"));
    EXPECT_THAT(bytes, HasSubstr("TEXTMASK_COLOR=7"));
    RunLines(session, {"TEXTMASK", ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("偏移因子 =  0.5000, 屏蔽类型 = Solid, 屏蔽颜色 = 7\n"));
    EntityName text = Text({.content = "A"});
    RunLines(session, {Select({text}), "TCIRCLE", "-0.2", "::escape"});
    EXPECT_THAT(FileBytes(session.WorkPath("vorl.ini")), HasSubstr("TEXTCIRCLE=-0.2000"));

    std::string kept = FileBytes(session.WorkPath("vorl.ini"));
    // The write is made to fail as if the disk were full. The new offset 0.9 must then be lost as
    // a whole, without the old file being cut short or emptied.
    standin::InjectFileFailure(session.WorkPath("vorl.ini"), standin::FileOperation::Write, ERROR_DISK_FULL);
    RunLines(session, {"TEXTMASK", "O", "0.9", "::escape"});
    // The injected failure is not tied to the session, so it is lifted here; otherwise it could
    // reach later writes to the same path.
    standin::ClearFileFailures();
    EXPECT_EQ(FileBytes(session.WorkPath("vorl.ini")), kept);
}

} // namespace
