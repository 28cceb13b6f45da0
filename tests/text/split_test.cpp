// HZCF and WZDD: texts cut into characters or in two, each piece where it was drawn; the nearer
// character boundary; justified texts; the user's system; texts the host keeps whole.
#include "text_test_support.h"

#include "geometry/text_box.h"
#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace text_testing;

class TextSplit : public ::testing::Test {
protected:
    // The overrides belong to the host and not to a session, so they would distort the
    // measurements of later tests if they stayed.
    void TearDown() override { host::ClearTextBoxOverrides(); }
};

// A TEXT of height 2 (each single-byte character 1 wide, a pair 2) at (x, 0), justified by 72 with
// its alignment point at (alignX, 0).
EntityName JustifiedText(const char* content, double x, int justification, double alignX,
                         const char* layer = "0") {
    Point3 at = {x, 0, 0}, alignment = {alignX, 0, 0};
    // Codes and values alternate until a code of 0 ends the list, so the entity type cannot be
    // given under a plain 0 and goes in as TYPE_GROUP0. The last pair is 73 with the value 0; the
    // 0 after it is the end.
    return runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "TEXT", 8, layer, 10, at, 40, 2.0, 1, content, 50,
                                               0.0, 72, justification, 11, alignment, 73, 0, 0));
}

struct Piece {
    std::string content;
    double x;      // group 10
    double alignX; // group 11
};

// The texts after `before` in the drawing, in order.
std::vector<Piece> TextsAfter(const EntityName& before) {
    std::vector<Piece> pieces;
    EntityName entity = before;
    // The walk may start from an entity that the command has deleted, as the HZCF tests do. What
    // follows must be texts, because a missing group 1, 10 or 11 fails the test.
    while (sds_entnext(&entity, &entity) == STATUS_OK)
        pieces.push_back({TextGroup(entity, 1), PointGroup(entity, 10).x, PointGroup(entity, 11).x});
    return pieces;
}

MATCHER_P3(IsPiece, content, x, alignX, "") {
    return arg.content == content && std::abs(arg.x - x) < 1e-9 && std::abs(arg.alignX - alignX) < 1e-9;
}

// The letters are 1 wide, so the pieces start at 0, 1 and 2. The empty text yields no piece but is
// deleted as well; it was made last, so the walk for new texts starts behind it.
TEST_F(TextSplit, HzcfMakesOneTextPerCharacterWhereItWasDrawnAndDeletesTheText) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName text = Text({.content = "AB中", .height = 2});
    EntityName empty = Text({.content = "", .at = {0, 10}});
    RunLines(session, {"HZCF", Select({text, empty}), ""});
    EXPECT_FALSE(Exists(text));
    EXPECT_FALSE(Exists(empty));
    EXPECT_THAT(TextsAfter(empty),
                ::testing::ElementsAre(IsPiece("A", 0, 0), IsPiece("B", 1, 0), IsPiece("中", 2, 0)));
    EXPECT_EQ(AnswerOf(session, "C:hzcf"), LINK_OK);
}

// "AB" is 2 wide and centred on 10, so it is drawn from 9 to 11. "A" covers 9 to 10 with its
// middle at 9.5, "B" covers 10 to 11 with its middle at 10.5.
TEST_F(TextSplit, HzcfCentresEachCharacterOnItsOwnMiddle) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName text = JustifiedText("AB", 9, 1, 10);
    RunLines(session, {"HZCF", Select({text}), ""});
    EXPECT_THAT(TextsAfter(text), ::testing::ElementsAre(IsPiece("A", 9, 9.5), IsPiece("B", 10, 10.5)));
}

TEST_F(TextSplit, TheTrailingSpaceOfTheLastCharacterIsMeasuredOnAWholePair) {
    // A pair whose second byte is below 0x80; its probes are wider after the letter than before it.
    host::TestSession session(VORL_HOST_DIR);
    // The probes differ by 3.5 - 3.0 = 0.5, the trailing space of the pair. Without it "A" would
    // end at 3 - 2 = 1 instead of 0.5. A probe made from the second byte alone would match neither
    // override. H is no hex digit, so it ends the escape before it.
    host::SetTextBoxOverride("\x81\x40H", 3.5, 2);
    host::SetTextBoxOverride("H\x81\x40", 3.0, 2);
    EntityName text = JustifiedText("A\x81\x40", 0, 2, 3);
    RunLines(session, {"HZCF", Select({text}), ""});
    // The right end of "A" lies the advance of the rest, 2 + 0.5, before the right end of the whole.
    EXPECT_THAT(TextsAfter(text), ::testing::ElementsAre(IsPiece("A", 0, 0.5), IsPiece("\x81\x40", 1, 3)));
}

TEST_F(TextSplit, AnEscapedSelectionReturnsItsStatusAndALockedTextStaysWhole) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("LOCKED", 4);
    EntityName locked = Text({.content = "AB", .layer = "LOCKED"});
    RunLines(session, {"HZCF", Select({locked}), ""});
    EXPECT_TRUE(Exists(locked));
    EXPECT_TRUE(TextsAfter(locked).empty());
    RunLines(session, {"HZCF", "::escape"});
    EXPECT_EQ(AnswerOf(session, "C:hzcf"), LINK_ERROR);
}

// Boundaries lie at 0, 1, 2, 3, 4 and 5. A pick at 2.3 is nearer to 2 and one at 2.7 nearer to 3.
// Picks at 0.3 and -4 go to 0, which leaves the first text empty; picks at 4.7 and 9 go to 5,
// where no second text is made.
TEST_F(TextSplit, WzddBreaksAtTheNearerCharacterBoundary) {
    struct Case {
        const char* pick;
        const char* first;
        std::vector<Piece> rest;
    };
    const Case cases[] = {
        {"2.3,0.5", "AB", {{"CDE", 2, 0}}},
        {"2.7,0.5", "ABC", {{"DE", 3, 0}}},
        {"0.3,0.5", "", {{"ABCDE", 0, 0}}},
        {"-4,0", "", {{"ABCDE", 0, 0}}},
        {"4.7,0", "ABCDE", {}},
        {"9,0", "ABCDE", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        host::TestSession session(VORL_HOST_DIR);
        EntityName text = Text({.content = "ABCDE", .height = 2});
        RunLines(session, {"WZDD", Pick(text), c.pick});
        EXPECT_EQ(TextGroup(text, 1), c.first);
        std::vector<Piece> rest = TextsAfter(text);
        // This has to stop the test on a mismatch, because the loop below indexes both lists by
        // the same i. The loop hands each piece its own alignX, so content and x are what it
        // compares.
        ASSERT_EQ(rest.size(), c.rest.size());
        for (std::size_t i = 0; i < rest.size(); ++i)
            EXPECT_THAT(rest[i], IsPiece(c.rest[i].content, c.rest[i].x, rest[i].alignX));
        EXPECT_EQ(RedrawModes(session, text), (std::vector<int>{3, 4}));
    }
}

// The first part "AB" is 2 wide and starts at 0, so its alignment point has to move from 5 to 2;
// left at 5, the text would jump to 3. "CDE" keeps the old right end.
TEST_F(TextSplit, WzddKeepsARightJustifiedFirstPartWhereItWasDrawn) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName text = JustifiedText("ABCDE", 0, 2, 5);
    RunLines(session, {"WZDD", Pick(text), "2.3,0.5"});
    EXPECT_EQ(TextGroup(text, 1), "AB");
    EXPECT_DOUBLE_EQ(PointGroup(text, 11).x, 2);
    EXPECT_THAT(TextsAfter(text), ::testing::ElementsAre(IsPiece("CDE", 2, 5)));
}

TEST_F(TextSplit, WzddMeasuresThePickInTheUsersSystem) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName text = Text({.content = "ABCDE", .at = {100, 50}, .height = 2});
    // The user's origin is put on the text's start, so the pick 2.3,0.5 means 102.3,50.5 in the
    // world. The nearer boundary is 2, and the new text is stored at the world's x = 102.
    RunLines(session, {"UCS", "3Point", "100,50,0", "101,50,0", "100,51,0"});
    RunLines(session, {"WZDD", Pick(text), "2.3,0.5"});
    EXPECT_EQ(TextGroup(text, 1), "AB");
    EXPECT_THAT(TextsAfter(text), ::testing::ElementsAre(IsPiece("CDE", 102, 0)));
}

TEST_F(TextSplit, WzddLeavesALockedTextWholeAndEndsOnEnterOrEscape) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("LOCKED", 4);
    EntityName locked = Text({.content = "ABCDE", .height = 2, .layer = "LOCKED"});
    RunLines(session, {"WZDD", Pick(locked), "2.3,0.5"});
    EXPECT_EQ(TextGroup(locked, 1), "ABCDE");
    EXPECT_TRUE(TextsAfter(locked).empty());
    // The line is made after the check for new texts, since TextsAfter would otherwise meet it and
    // fail on its missing text groups.
    EntityName line = Line("0", 40);
    RunLines(session, {"WZDD", Pick(line), ""});
    EXPECT_EQ(AnswerOf(session, "C:wzdd"), LINK_ERROR);
    RunLines(session, {"WZDD", Pick(locked), "::escape"});
    // The two commands that picked this text each highlighted it and restored it, the one ended by
    // Escape included.
    EXPECT_EQ(RedrawModes(session, locked), (std::vector<int>{3, 4, 3, 4}));
}

} // namespace
