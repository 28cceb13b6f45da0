// Keyword lists and the values typed at the host's prompts.
#include "input/keywords.h"
#include "input/typed_input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host {
namespace {

// Checks how typed answers are matched against keyword lists and how typed points, reals and
// integers are parsed. A KeywordList is built from one string of words, and its Find tells a
// match, no match and an ambiguous answer apart. ParseTypedPoint reads its text against a
// PointContext, whose reference point, elevation, frame and units shape the result. The parsers
// answer unusable text with an empty optional, and the integer parser also flags a number out of
// range.
TEST(KeywordList, AnswersMatchByCapitalsOrWholeWord) {
    struct Case {
        const char* list;
        const char* answer;
        const char* keyword; // null: no keyword
    };
    const char* mask =
        "Masktype Offset Undo Window Crossing Box ALL Previous Add Remove WPolygon CPolygon Fence";
    const char* xdata =
        "STring LAyer 3Real Position DISPlacement Handle DIRection Real DISTance SCale Integer LOng EXit Xit";
    // Upper and lower case in the answer do not matter. A keyword accepts its capital part, or a
    // start of the word that reaches through the capitals: for eXit both "x" and "exi" pass, while
    // "e" stops short of the X. A keyword without capitals, such as 3dface, has no short form.
    const Case cases[] = {
        {mask, "a", "Add"},
        {mask, "AD", "Add"},
        {mask, "AL", nullptr}, // "ALL" has to be typed whole
        {mask, "all", "ALL"},
        {mask, "W", "Window"},
        {mask, "wp", "WPolygon"},
        {mask, "WPOL", "WPolygon"},
        {mask, "cp", "CPolygon"},
        {mask, "c", "Crossing"},
        {mask, "bo", "Box"},
        {mask, "masktype", "Masktype"},
        {mask, "masktypes", nullptr},
        {mask, "x", nullptr},
        {xdata, "st", "STring"},
        {xdata, "s", nullptr},
        {xdata, "3r", "3Real"},
        {xdata, "3", nullptr},
        {xdata, "r", "Real"},
        {xdata, "dis", nullptr},
        {xdata, "disp", "DISPlacement"},
        {xdata, "dist", "DISTance"},
        {xdata, "dir", "DIRection"},
        {xdata, "x", "Xit"},
        {xdata, "ex", "EXit"},
        {xdata, "e", nullptr},
        {"eXit sPecify", "x", "eXit"},
        {"eXit sPecify", "exi", "eXit"},
        {"eXit sPecify", "e", nullptr},
        {"eXit sPecify", "P", "sPecify"},
        {"3dface Solid Wipeout", "3DFACE", "3dface"},
        {"3dface Solid Wipeout", "3d", nullptr},
        {"3dface Solid Wipeout", "s", "Solid"},
        {"0 1", "1", "1"},
        {"0 1", "2", nullptr},
        {"S Solid", "s", "S"}, // a whole keyword wins over another's abbreviation
        {"TL TC", "tc", "TC"},
        {"TL TC", "t", nullptr},
        {"Yes No", "yes", "Yes"},
        {"Yes No", "yess", nullptr},
        {"Yes No", "", nullptr},
        {"  Type   Undo  Done ", "d", "Done"},
    };
    for (const Case& c : cases) {
        const KeywordList list(c.list);
        const KeywordList::Match match = list.Find(c.answer);
        // This holds for the rows without a keyword too: "dis" is too short for DISPlacement and
        // for DISTance, so it matches neither and is not ambiguous.
        EXPECT_FALSE(match.ambiguous) << c.list << " / " << c.answer;
        if (c.keyword) {
            ASSERT_NE(match.keyword, nullptr) << c.list << " / " << c.answer;
            EXPECT_EQ(*match.keyword, c.keyword) << c.list << " / " << c.answer;
        } else {
            // The message is built only when the check fails, and keyword is not null then, so a
            // null is never dereferenced here.
            EXPECT_EQ(match.keyword, nullptr) << c.list << " / " << c.answer << " gave " << *match.keyword;
        }
    }
}

TEST(KeywordList, AnAnswerTwoKeywordsAcceptIsAmbiguous) {
    const KeywordList list("Width Window");
    for (const char* answer : {"w", "Wi"}) {
        const KeywordList::Match match = list.Find(answer);
        EXPECT_TRUE(match.ambiguous) << answer;
        EXPECT_EQ(match.keyword, nullptr) << answer;
    }
    EXPECT_EQ(*list.Find("wid").keyword, "Width");
    EXPECT_EQ(*list.Find("window").keyword, "Window");
    EXPECT_EQ(list.keywords().size(), 2u);
}

TEST(TypedInput, Points) {
    // The elevation differs from the z of relativeTo, so a row shows which one filled a missing z:
    // "1,2" gets 2, "@1,1" gets 1.
    PointContext context;
    context.relativeTo = {5, 5, 1};
    context.elevation = 2;
    struct Case {
        const char* text;
        bool valid;
        Vec3 point;
    };
    const Case cases[] = {
        {"1,2", true, {1, 2, 2}}, // two coordinates: at the elevation
        {"1,2,3", true, {1, 2, 3}},
        {" -1.5 , 2e1 ", true, {-1.5, 20, 2}},
        {"@1,1", true, {6, 6, 1}}, // relative: the z of the point referred to
        {"@1,2,3", true, {6, 7, 4}},
        {"@", true, {5, 5, 1}},
        {"1", false, {}},
        {"1,2,3,4", false, {}},
        {"a,b", false, {}},
        {"1,,2", false, {}},
        {"", false, {}},
        {"@x", false, {}},
    };
    for (const Case& c : cases) {
        const std::optional<Vec3> point = ParseTypedPoint(c.text, context);
        ASSERT_EQ(point.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(*point, c.point) << c.text;
        }
    }
}

TEST(TypedInput, WorldPointsAndUnits) {
    PointContext context;
    // The frame's x runs along world y. The star marks world coordinates: (10,1,0) less the origin
    // is (0,1,0), one unit along the frame's x, hence (1,0).
    ASSERT_TRUE(Frame::FromAxes({10, 0, 0}, {0, 1, 0}, {-1, 0, 0}, context.ucs));
    const std::optional<Vec3> world = ParseTypedPoint("*10,1,0", context);
    ASSERT_TRUE(world);
    EXPECT_NEAR(world->x, 1, 1e-12);
    EXPECT_NEAR(world->y, 0, 1e-12);
    context.units = 4; // architectural: feet and inches
    const std::optional<Vec3> feet = ParseTypedPoint("1',6\"", context);
    ASSERT_TRUE(feet);
    EXPECT_DOUBLE_EQ(feet->x, 12);
    EXPECT_DOUBLE_EQ(feet->y, 6);
}

TEST(TypedInput, Numbers) {
    EXPECT_EQ(ParseTypedReal("2.5"), 2.5);
    EXPECT_EQ(ParseTypedReal(" -1e3 "), -1000.0);
    EXPECT_FALSE(ParseTypedReal("abc"));
    EXPECT_FALSE(ParseTypedReal(""));
    EXPECT_FALSE(ParseTypedReal("1,2"));
    struct Case {
        const char* text;
        std::optional<int> value;
        bool outOfRange;
    };
    // The limits are those of a signed 16-bit integer. Text that is no integer, such as 3.5, gives
    // no value and no flag, while twenty digits still count as out of range.
    const Case cases[] = {{"12", 12, false},         {"+7", 7, false},
                          {"-32768", -32768, false}, {"32767", 32767, false},
                          {"32768", {}, true},       {"-40000", {}, true},
                          {"3.5", {}, false},        {"x", {}, false},
                          {"", {}, false},           {"99999999999999999999", {}, true}};
    for (const Case& c : cases) {
        bool outOfRange = false;
        EXPECT_EQ(ParseTypedInteger(c.text, &outOfRange), c.value) << c.text;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
    }
}

} // namespace
} // namespace host
