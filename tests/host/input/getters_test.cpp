// The host's prompts for values: sds_initget's flags and keywords, and what each sds_get function
// answers for each kind of answer the user gives.
#include "input_support.h"

#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

constexpr double kPi = 3.14159265358979323846;

// One prompt: the rules set before it, the user's lines, and what it should answer.
struct Case {
    const char* title;
    // The bits add up: 1 refuses Enter, 2 zero, 4 negative numbers, 8 lets points lie outside the
    // limits, 64 measures distances in 2D, 128 accepts arbitrary text.
    int flags;
    const char* keywords; // null: sds_initget is not called
    std::vector<std::string_view> lines;
    int status;
    double value;        // the number, or x of the point
    const char* input;   // what sds_getinput gives after a keyword (null: not checked)
    const char* message; // a host message the prompt showed (null: none checked)
};

// Runs one Case at a time: Prepare sets the rules and the script, the test makes the call, and
// Check compares the outcome. Prepare has to run before the prompt, because the call takes its
// rules and answers from what is already set.
class Getters : public InputTest {
protected:
    void Prepare(const Case& c) {
        ResetInput();
        // Messages are searched for in the whole transcript, so text of an earlier case must not
        // remain.
        standin::Transcript::Get().Clear();
        // Flags alone also need the call, then with null keywords; a case with neither tests a
        // prompt that has no rules.
        if (c.keywords || c.flags)
            sds_initget(c.flags, c.keywords);
        std::string script;
        // Each answer ends in a newline, so an empty string is a bare Enter.
        for (std::string_view line : c.lines)
            script += std::string(line) + "\n";
        session_.TypeScript(script);
    }
    void Check(const Case& c, int status, double value) {
        EXPECT_EQ(status, c.status) << c.title;
        // The number is compared only on success; for Enter, Escape and keywords the value in the
        // table is a filler.
        if (status == STATUS_OK) {
            EXPECT_NEAR(value, c.value, 1e-9) << c.title;
        }
        // The keyword has to be fetched here, before another input call discards it.
        if (c.input) {
            char input[SDS_MAX_ANSWER];
            EXPECT_EQ(sds_getinput(input), STATUS_OK) << c.title;
            EXPECT_STREQ(input, c.input) << c.title;
        }
        if (c.message) {
            EXPECT_THAT(Transcript(), HasSubstr(c.message)) << c.title;
        }
        // Catches a script that ran out of answers or gave one the prompt could not take, even
        // where the status looks right.
        EXPECT_FALSE(session_.UserFailed()) << c.title << ": " << session_.UserFailure();
        standin::UserStream::Get().Reset();
    }
};

TEST_F(Getters, GetPoint) {
    // In keyword lists the capitals are the abbreviation: X is enough for eXit, and the full
    // spelling comes back. "w" fits both Width and Window, so the prompt repeats until "wid"
    // settles it. Under 128 a keyword or a point is still recognised as such, and other text is
    // passed on as typed.
    const Case cases[] = {
        {"typed", 0, nullptr, {"3,4"}, STATUS_OK, 3, nullptr, nullptr},
        {"picked", 0, nullptr, {"::pick 7,8"}, STATUS_OK, 7, nullptr, nullptr},
        {"cursor moves are looked past", 0, nullptr, {"::move 1,1", "2,2"}, STATUS_OK, 2, nullptr, nullptr},
        {"Enter", 0, nullptr, {""}, STATUS_NONE, 0, nullptr, nullptr},
        {"Escape", 0, nullptr, {"::escape"}, STATUS_CANCEL, 0, nullptr, nullptr},
        {"keyword", 0, "Q", {"q"}, STATUS_KEYWORD, 0, "Q", nullptr},
        {"no Enter under flag 1",
         1,
         nullptr,
         {"", "1,5"},
         STATUS_OK,
         1,
         nullptr,
         "Point or option keyword required."},
        {"text that is no point", 0, "Q", {"hello", "2,2"}, STATUS_OK, 2, nullptr, "Invalid point."},
        {"arbitrary text under 128", 128, "Block eXit", {"hello"}, STATUS_KEYWORD, 0, "hello", nullptr},
        {"a keyword under 128", 128, "Block eXit", {"X"}, STATUS_KEYWORD, 0, "eXit", nullptr},
        {"a point under 128", 128, "Block eXit", {"4,4"}, STATUS_OK, 4, nullptr, nullptr},
        {"ambiguous", 0, "Width Window", {"w", "wid"}, STATUS_KEYWORD, 0, "Width", "Ambiguous response"},
    };
    for (const Case& c : cases) {
        Prepare(c);
        Point3 point = {-1, -1, -1};
        const int status = sds_getpoint(nullptr, "\nPoint: ", point);
        Check(c, status, point[0]);
    }
}

TEST_F(Getters, TypedPointsReferToTheBaseOrTheLastPoint) {
    // With base (1,1) "@2,3" gives (3,4). That becomes the last point, so the next "@1,0" gives
    // (4,4). "1,1,5" has no "@" and is absolute, whatever the base.
    Type({"@2,3", "@1,0", "1,1,5"});
    const Point3 base = {1, 1, 0};
    Point3 point;
    ASSERT_EQ(sds_getpoint(base, "\nNext: ", point), STATUS_OK);
    EXPECT_EQ(Vec3::From(point), (Vec3{3, 4, 0}));
    // Without a base "@" refers to the last point given.
    ASSERT_EQ(sds_getpoint(nullptr, "\nNext: ", point), STATUS_OK);
    EXPECT_EQ(Vec3::From(point), (Vec3{4, 4, 0}));
    ASSERT_EQ(sds_getcorner(base, "\nCorner: ", point), STATUS_OK);
    EXPECT_EQ(Vec3::From(point), (Vec3{1, 1, 5}));
    ResultBuffer last{};
    ASSERT_EQ(sds_getvar("LASTPOINT", &last), STATUS_OK);
    EXPECT_EQ(Vec3::From(last.value.point), (Vec3{1, 1, 5}));
    // The prompts and the answers are in the transcript.
    EXPECT_THAT(Transcript(), HasSubstr("Next: @2,3\n"));
    EXPECT_THAT(Transcript(), HasSubstr("Corner: 1,1,5\n"));
    // No answer is left for this call, so STATUS_ERROR shows that a corner without a base is
    // refused before the prompt reads; an exhausted script would give STATUS_CANCEL.
    EXPECT_EQ(sds_getcorner(nullptr, "\nCorner: ", point), STATUS_ERROR);
}

TEST_F(Getters, PointsOutsideTheLimitsWhileTheyAreChecked) {
    ResultBuffer on{};
    on.type = TYPE_SHORT;
    on.value.integer = 1;
    // Set once for both cases, which count on the reset in Prepare leaving LIMCHECK on.
    ASSERT_EQ(sds_setvar("LIMCHECK", &on), STATUS_OK);
    const Case cases[] = {
        {"outside, checked", 0, nullptr, {"1000,1000", "1,1"}, STATUS_OK, 1, nullptr, "**Outside limits"},
        {"outside, flag 8", 8, nullptr, {"1000,1000"}, STATUS_OK, 1000, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Prepare(c);
        Point3 point;
        const int status = sds_getpoint(nullptr, "\nPoint: ", point);
        Check(c, status, point[0]);
    }
}

TEST_F(Getters, GetDist) {
    // "3,4,12" from the origin is sqrt(9 + 16 + 144) = 13 in 3D and 5 under flag 64, which leaves
    // z out. The zero check covers both ways to answer: "0" and two equal points are refused
    // alike. Flag 69 is 64 + 4 + 1.
    const Case cases[] = {
        {"typed", 0, nullptr, {"5"}, STATUS_OK, 5, nullptr, nullptr},
        {"two points", 0, nullptr, {"0,0", "3,4"}, STATUS_OK, 5, nullptr, "Specify second point: "},
        {"a second point picked", 0, nullptr, {"::pick 0,0", "::pick 0,2"}, STATUS_OK, 2, nullptr, nullptr},
        {"3D", 0, nullptr, {"0,0,0", "3,4,12"}, STATUS_OK, 13, nullptr, nullptr},
        {"2D under flag 64", 64, nullptr, {"0,0,0", "3,4,12"}, STATUS_OK, 5, nullptr, nullptr},
        {"no negative", 4, nullptr, {"-1", "2"}, STATUS_OK, 2, nullptr, "Value must be positive."},
        {"no zero", 2, nullptr, {"0", "1,1", "1,1", "3"}, STATUS_OK, 3, nullptr, "Value must be nonzero."},
        {"keyword", 6, "Through", {"t"}, STATUS_KEYWORD, 0, "Through", nullptr},
        {"Enter", 0, nullptr, {""}, STATUS_NONE, 0, nullptr, nullptr},
        {"no Enter",
         69,
         nullptr,
         {"", "7"},
         STATUS_OK,
         7,
         nullptr,
         "Requires numeric distance or two points."},
        {"Enter at the second point", 0, nullptr, {"0,0", ""}, STATUS_NONE, 0, nullptr, nullptr},
        {"Escape at the second point", 0, nullptr, {"0,0", "::escape"}, STATUS_CANCEL, 0, nullptr, nullptr},
        {"not a distance", 0, nullptr, {"far", "1"}, STATUS_OK, 1, nullptr, "Requires numeric distance"},
    };
    for (const Case& c : cases) {
        Prepare(c);
        double distance = -1;
        const int status = sds_getdist(nullptr, "\nDistance: ", &distance);
        Check(c, status, distance);
    }
    // With a base, the first point typed is already the second one, so a single answer is enough.
    Type({"3,4"});
    const Point3 base = {0, 0, 0};
    double distance = 0;
    ASSERT_EQ(sds_getdist(base, "\nDistance: ", &distance), STATUS_OK);
    EXPECT_DOUBLE_EQ(distance, 5);
}

TEST_F(Getters, GetAngle) {
    // Angles come back in radians within one turn: -90 becomes 270 degrees, and 360.5 becomes 0.5,
    // which passes the zero check that refused 0. For two points the direction runs from the first
    // to the second, so (1,1) to (0,1) is pi.
    const Case cases[] = {
        {"degrees", 0, nullptr, {"45"}, STATUS_OK, kPi / 4, nullptr, nullptr},
        {"negative degrees", 0, nullptr, {"-90"}, STATUS_OK, 3 * kPi / 2, nullptr, nullptr},
        {"two points", 0, nullptr, {"1,1", "0,1"}, STATUS_OK, kPi, nullptr, nullptr},
        {"Enter", 0, nullptr, {""}, STATUS_NONE, 0, nullptr, nullptr},
        {"not an angle",
         0,
         nullptr,
         {"steep", "90"},
         STATUS_OK,
         kPi / 2,
         nullptr,
         "Requires valid numeric angle"},
        {"zero refused",
         2,
         nullptr,
         {"0", "360.5"},
         STATUS_OK,
         0.5 * kPi / 180,
         nullptr,
         "Value must be nonzero."},
    };
    for (const Case& c : cases) {
        Prepare(c);
        double angle = -1;
        const int status = sds_getangle(nullptr, "\nAngle: ", &angle);
        Check(c, status, angle);
    }
    const Point3 base = {2, 2, 0};
    Type({"2,5"});
    double angle = 0;
    ASSERT_EQ(sds_getangle(base, "\nAngle: ", &angle), STATUS_OK);
    EXPECT_NEAR(angle, kPi / 2, 1e-12);
    // Angles count from ANGBASE.
    ResultBuffer angbase{};
    angbase.type = TYPE_REAL;
    angbase.value.real = kPi / 2;
    ASSERT_EQ(sds_setvar("ANGBASE", &angbase), STATUS_OK);
    // From (2,2) to (3,2) is direction 0; less the base of pi/2 that is -pi/2, brought into the
    // turn as 3 pi/2.
    Type({"3,2"});
    ASSERT_EQ(sds_getangle(base, "\nAngle: ", &angle), STATUS_OK);
    EXPECT_NEAR(angle, 3 * kPi / 2, 1e-12);
}

TEST_F(Getters, GetRealAndGetInt) {
    // "1,2" is refused because a point does not count as a number. Flag 6 is 2 + 4, so 0 and -2
    // are refused in turn before 0.5 passes.
    const Case reals[] = {
        {"typed", 0, nullptr, {"2.5"}, STATUS_OK, 2.5, nullptr, nullptr},
        {"no number", 0, nullptr, {"abc", "1,2", "-1"}, STATUS_OK, -1, nullptr, "Requires numeric value."},
        {"no zero, no negative",
         6,
         nullptr,
         {"0", "-2", "0.5"},
         STATUS_OK,
         0.5,
         nullptr,
         "Value must be positive."},
        {"Enter", 0, nullptr, {""}, STATUS_NONE, 0, nullptr, nullptr},
        {"keyword", 0, "S", {"s"}, STATUS_KEYWORD, 0, "S", nullptr},
        {"Escape", 0, nullptr, {"::escape"}, STATUS_CANCEL, 0, nullptr, nullptr},
    };
    for (const Case& c : reals) {
        Prepare(c);
        double value = 0;
        const int status = sds_getreal("\nReal: ", &value);
        Check(c, status, value);
    }
    // Integers are limited to 16 bits although the result is an int: 40000 is asked again and the
    // lower bound -32768 passes. Flag 4 alone lets 0 through; 7 refuses Enter, 0 and -1 in turn.
    const Case integers[] = {
        {"typed", 0, nullptr, {"12"}, STATUS_OK, 12, nullptr, nullptr},
        {"not whole", 0, nullptr, {"3.5", "4"}, STATUS_OK, 4, nullptr, "Requires an integer value"},
        {"beyond 16 bits",
         0,
         nullptr,
         {"40000", "-32768"},
         STATUS_OK,
         -32768,
         nullptr,
         "between -32768 and 32767"},
        {"no negative", 4, nullptr, {"-3", "0"}, STATUS_OK, 0, nullptr, "Value must be positive."},
        {"flags 7", 7, nullptr, {"", "0", "-1", "2"}, STATUS_OK, 2, nullptr, "Value must be nonzero."},
        {"Enter", 0, nullptr, {""}, STATUS_NONE, 0, nullptr, nullptr},
    };
    for (const Case& c : integers) {
        Prepare(c);
        int value = 0;
        const int status = sds_getint("\nCount: ", &value);
        Check(c, status, value);
    }
}

TEST_F(Getters, GetKword) {
    struct KwordCase {
        const char* title;
        int flags;
        const char* keywords;
        std::vector<std::string_view> lines;
        int status;
        const char* result;
        const char* message;
    };
    // Arbitrary text under 128 comes back with STATUS_OK here, where sds_getpoint reports it as
    // STATUS_KEYWORD. "mc" picks MC although M is a keyword too.
    const KwordCase cases[] = {
        {"abbreviation", 0, "Yes No", {"y"}, STATUS_OK, "Yes", nullptr},
        {"any case", 0, "Yes No", {"nO"}, STATUS_OK, "No", nullptr},
        {"Enter keeps the buffer", 0, "Yes No", {""}, STATUS_NONE, "Y", nullptr},
        {"unknown word asked again", 0, "Yes No", {"maybe", "n"}, STATUS_OK, "No", "Invalid option keyword."},
        {"ambiguous asked again", 0, "Width Window", {"w", "win"}, STATUS_OK, "Window", "Ambiguous response"},
        {"no Enter", 1, "Yes No", {"", "yes"}, STATUS_OK, "Yes", "Invalid option keyword."},
        {"arbitrary", 128, "Yes No", {"perhaps"}, STATUS_OK, "perhaps", nullptr},
        {"Escape", 0, "Yes No", {"::escape"}, STATUS_CANCEL, "Y", nullptr},
        {"fourteen keywords", 0, "S C M R TL TC TR ML MC MR BL BC BR", {"mc"}, STATUS_OK, "MC", nullptr},
    };
    for (const KwordCase& c : cases) {
        ResetInput();
        standin::Transcript::Get().Clear();
        sds_initget(c.flags, c.keywords);
        std::string script;
        for (std::string_view line : c.lines)
            script += std::string(line) + "\n";
        session_.TypeScript(script);
        // Preset so that Enter and Escape can be seen to leave the buffer alone; a caller can keep
        // its default there.
        char answer[SDS_MAX_ANSWER] = "Y";
        EXPECT_EQ(sds_getkword("\nChoose: ", answer), c.status) << c.title;
        EXPECT_STREQ(answer, c.result) << c.title;
        if (c.message) {
            EXPECT_THAT(Transcript(), HasSubstr(c.message)) << c.title;
        }
        EXPECT_FALSE(session_.UserFailed()) << c.title;
        standin::UserStream::Get().Reset();
    }
}

TEST_F(Getters, GetString) {
    struct StringCase {
        int spacesAllowed;
        std::string_view line;
        int status;
        const char* result;
    };
    // When spaces are not allowed the answer ends at the first one, so " leading" gives an empty
    // string. Enter is STATUS_OK with an empty string, not STATUS_NONE as in the other prompts,
    // and Escape leaves the buffer alone.
    const StringCase cases[] = {
        {1, "two words", STATUS_OK, "two words"},
        {0, "two words", STATUS_OK, "two"},
        {0, " leading", STATUS_OK, ""},
        {1, "", STATUS_OK, ""},
        {0, "", STATUS_OK, ""},
        {1, "::escape", STATUS_CANCEL, "unchanged"},
        {1, "图层 一", STATUS_OK, "图层 一"},
    };
    for (const StringCase& c : cases) {
        Type({c.line});
        char answer[SDS_MAX_ANSWER] = "unchanged";
        EXPECT_EQ(sds_getstring(c.spacesAllowed, "\nText: ", answer), c.status) << c.line;
        EXPECT_STREQ(answer, c.result) << c.line;
    }
}

TEST_F(Getters, AnswersAreCutToTheLongestAnswerAtACharacterBoundary) {
    // The a's leave two bytes: one for the terminator and one that cannot hold 中, which takes
    // three in UTF-8. The cut therefore falls before it instead of leaving a broken character.
    const std::string line = std::string(SDS_MAX_ANSWER - 2, 'a') + "中文";
    Type({line});
    // A buffer of exactly the documented size: the sanitizers see any write beyond it.
    std::vector<char> answer(SDS_MAX_ANSWER);
    ASSERT_EQ(sds_getstring(1, "\nText: ", answer.data()), STATUS_OK);
    EXPECT_EQ(std::string(answer.data()), std::string(SDS_MAX_ANSWER - 2, 'a'));
}

TEST_F(Getters, InitgetGovernsTheNextInputCallOnly) {
    // sds_getstring takes no rules, yet uses them up.
    sds_initget(1, "Q");
    Type({"", ""});
    char text[SDS_MAX_ANSWER];
    EXPECT_EQ(sds_getstring(0, "\nText: ", text), STATUS_OK);
    Point3 point;
    EXPECT_EQ(sds_getpoint(nullptr, "\nPoint: ", point), STATUS_NONE);
    // A keyword is forgotten when the next input call starts.
    sds_initget(0, "Q");
    Type({"q", "1,1"});
    ASSERT_EQ(sds_getpoint(nullptr, "\nPoint: ", point), STATUS_KEYWORD);
    ASSERT_EQ(sds_getpoint(nullptr, "\nPoint: ", point), STATUS_OK);
    // The second sds_getpoint dropped the stored Q, and the refused call still empties the buffer.
    EXPECT_EQ(sds_getinput(text), STATUS_ERROR);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(session_.UserFailed());
}

TEST_F(Getters, AnActionThePromptCannotTakeFailsTheScript) {
    // A point prompt has no use for a click, so the call ends as if cancelled and the recorded
    // failure names what was wanted.
    Type({"::click 1"});
    Point3 point;
    EXPECT_EQ(sds_getpoint(nullptr, "\nPoint: ", point), STATUS_CANCEL);
    EXPECT_TRUE(session_.UserFailed());
    EXPECT_THAT(session_.UserFailure(), HasSubstr("a point"));
}

// At the terminal the same actions are refused and the prompt waits again, for a point and for a
// distance.
TEST_F(Getters, AtTheTerminalARefusedActionLeavesThePromptWaiting) {
    // The first three entries belong to the point prompt and the last two to the distance prompt.
    // A refused entry uses up one answer but neither cancels the call nor marks the script as
    // failed.
    session_.TypeAtTerminal({"::click 1", "::pick FFFFFF", "3,4", "::pick FFFFFF 1,1", "7"});
    Point3 point = {0, 0, 0};
    ASSERT_EQ(sds_getpoint(nullptr, "\nPoint: ", point), STATUS_OK);
    EXPECT_EQ(point[0], 3);
    double distance = 0;
    ASSERT_EQ(sds_getdist(nullptr, "\nDistance: ", &distance), STATUS_OK);
    EXPECT_EQ(distance, 7);
    EXPECT_FALSE(session_.UserFailed()) << session_.UserFailure();
    // The prompt appears again after the refusal, so the transcript shows that the answer went to
    // a fresh prompt.
    EXPECT_THAT(Transcript(), HasSubstr("(no entity of the drawing has that handle)\n\nPoint: 3,4"));
    EXPECT_THAT(Transcript(), HasSubstr("(no entity of the drawing has that handle)\n\nDistance: 7"));
}

TEST_F(Getters, TheEndOfTheScriptAnswersEscape) {
    double value = 0;
    // Nothing was typed: a script that is too short ends the prompt and is recorded as a failure,
    // so it cannot pass for a real Escape.
    EXPECT_EQ(sds_getreal("\nReal: ", &value), STATUS_CANCEL);
    EXPECT_TRUE(session_.UserFailed());
}

} // namespace
} // namespace host::testing
