// TCOUNT: the start and increment read from the user, the orders, the four placements on TEXT,
// MTEXT and ATTDEF, the MTEXT pieces that find-and-replace works on, and Escape at each prompt.
#include "text_test_support.h"

#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;

// Picks the helper that makes the entity and the group read back afterwards: an ATTDEF is checked
// by its tag in group 2, the other two by their content in group 1.
enum Kind { kText, kMText, kAttdef };

// A text left at the default point shares it with its neighbours. That does no harm where the
// order prompt is answered with Enter, since the numbers then follow the selection.
struct Numbered {
    Kind kind;
    std::string content;
    Xy at{};
};

// TCOUNT on texts picked first in the given order, with the answers; the numbered fields after.
std::vector<std::string> Numbers(const std::vector<Numbered>& texts, const std::vector<std::string>& answers,
                                 host::TestSession* keep = nullptr) {
    // Declared at function level so that a session made here outlives the reading of the fields. A
    // caller that passes its own session can look at the transcript and the calls afterwards.
    std::unique_ptr<host::TestSession> own;
    if (!keep) {
        own = std::make_unique<host::TestSession>(VORL_HOST_DIR);
        keep = own.get();
    }
    std::vector<EntityName> made;
    // The handles go into the selection in the order of creation, so "as selected" means the order
    // of the list in each case.
    std::string select = "::select";
    for (const Numbered& text : texts) {
        TextSpec spec{.content = text.content.c_str(), .at = text.at};
        made.push_back(text.kind == kMText    ? MText(spec)
                       : text.kind == kAttdef ? Attdef(spec, "TAG")
                                              : Text(spec));
        select += " " + Handle(made.back());
    }
    // The answers follow the prompts: order, start with increment, placement and, after F alone,
    // the query.
    std::vector<std::string> lines = {select, "TCOUNT"};
    lines.insert(lines.end(), answers.begin(), answers.end());
    RunLines(*keep, lines);
    std::vector<std::string> fields;
    // Read in creation order and not in numbered order, so each expected field stands at the index
    // of its text.
    for (std::size_t i = 0; i < made.size(); ++i)
        fields.push_back(TextGroup(made[i], texts[i].kind == kAttdef ? 2 : 1));
    return fields;
}

// Fractions stay in the counter and are rounded only when written: "1.5" counts 1.5, 2.5 and both
// come out as 2, the half going to the even digit, while "3,0.5" counts 3, 3.5 and gives 3, 4. A
// negative increment counts as 1, so "4,-2" gives 4, 5. An answer that is no number starts at 0,
// Enter at 1.
TEST(TextNumbering, TheStartAndIncrementAreReadFromOneAnswer) {
    struct Case {
        const char* typed;
        std::vector<std::string> fields;
    };
    // The bytes A3 AC separate start and increment just as a comma does. That literal is split
    // because the hex escape would otherwise take the following 2 as one of its digits.
    const Case cases[] = {
        {"5", {"5 a", "6 b"}},
        {"10\xA3\xAC"
         "2",
         {"10 a", "12 b"}},
        {"3,0.5", {"3 a", "4 b"}},
        {"abc", {"0 a", "1 b"}},
        {"", {"1 a", "2 b"}},
        {"1.5", {"2 a", "2 b"}},
        {"4,-2", {"4 a", "5 b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Numbers({{kText, "a"}, {kText, "b", {5, 0}}}, {"", c.typed, ""}), c.fields);
    }
}

// X runs from small to large, Y from large to small. Ties differ in these cases: at equal x the
// earlier pick comes first (a at 2, b at 3), at equal y the later one does (b at 2, a at 3). The
// last case shows the same with p and c on one point.
TEST(TextNumbering, TextsAreNumberedByXByYOrAsSelected) {
    struct Case {
        const char* order;
        std::vector<Numbered> texts;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"X", {{kText, "a", {30, 0}}, {kText, "b", {10, 0}}, {kText, "c", {20, 0}}}, {"3 a", "1 b", "2 c"}},
        {"X", {{kText, "a", {10, 5}}, {kText, "b", {10, 0}}, {kText, "c", {0, 0}}}, {"2 a", "3 b", "1 c"}},
        {"Y", {{kText, "a", {0, 10}}, {kText, "b", {0, 30}}, {kText, "c", {0, 20}}}, {"3 a", "1 b", "2 c"}},
        {"Y", {{kText, "a", {0, 10}}, {kText, "b", {5, 10}}, {kText, "c", {0, 20}}}, {"3 a", "2 b", "1 c"}},
        {"", {{kText, "a", {30, 0}}, {kText, "b", {10, 0}}}, {"1 a", "2 b"}},
        // An MTEXT takes a number per paragraph; the texts after it in the order start after them.
        {"X",
         {{kText, "a", {30, 0}}, {kMText, "p\\Pq", {10, 0}}, {kText, "c", {20, 0}}},
         {"4 a", "1 p\\P2 q", "3 c"}},
        {"Y",
         {{kMText, "p\\Pq", {0, 10}}, {kText, "b", {0, 30}}, {kText, "c", {0, 10}}},
         {"3 p\\P4 q", "1 b", "2 c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // Enter at the other two prompts leaves start 1, increment 1 and the prefix, so the order
        // alone decides the result.
        EXPECT_EQ(Numbers(c.texts, {c.order, "", ""}), c.fields);
    }
}

// The space depends on type and placement: a suffix sits right against an MTEXT paragraph and is
// followed by a space ("A1 "), but is set off from a TEXT by one ("A 1"). Overwriting keeps the
// space after the number. Three paragraphs use up 1 to 3, so the TEXT after them gets 4.
TEST(TextNumbering, EachPlacementOnEachType) {
    struct Case {
        const char* what;
        const char* placement;
        const char* start;
        std::vector<Numbered> texts;
        std::vector<std::string> fields;
    };
    // The long content has 150 + 2 + 148 = 300 bytes, more than the 250 characters that DXF puts
    // in one group of an MTEXT, so the edit has to work across pieces.
    const Case cases[] = {
        {"overwrite numbers each paragraph",
         "O",
         "1",
         {{kMText, "a\\Pb\\Pc"}, {kText, "x"}},
         {"1 \\P2 \\P3 ", "4 "}},
        {"prefix goes before codes", "", "7", {{kMText, "{\\H2x;AB}\\PCD"}}, {"7 {\\H2x;AB}\\P8 CD"}},
        {"suffix of an MTEXT", "S", "1", {{kMText, "A\\PB"}}, {"A1 \\PB2 "}},
        {"suffix of a TEXT", "S", "1", {{kText, "A"}}, {"A 1"}},
        {"suffix across a hundred", "S", "99", {{kMText, "A\\PB\\PC"}}, {"A99 \\PB100 \\PC101 "}},
        {"overwrite of an ATTDEF's tag", "O", "1", {{kAttdef, "v"}}, {"1 "}},
        {"prefix of an ATTDEF's tag", "P", "3", {{kAttdef, "v"}}, {"3 TAG"}},
        {"an escaped backslash before P is no break",
         "P",
         "1",
         {{kMText, "a\\\\Pb\\Pc"}},
         {"1 a\\\\Pb\\P2 c"}},
        {"a 300-byte content",
         "S",
         "1",
         {{kMText, std::string(150, 'x') + "\\P" + std::string(148, 'y')}},
         {std::string(150, 'x') + "1 \\P" + std::string(148, 'y') + "2 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Numbers(c.texts, {"", c.start, c.placement}), c.fields);
    }
}

// Unlike the placements, a replacement adds no space and does not count paragraphs: both sides of
// a break get the same 10. The counter moves on only after a text that was changed, so a text
// without the query or with refused codes leaves its number to the next one.
TEST(TextNumbering, FindAndReplacePutsOneNumberPerTextInPlaceOfTheQuery) {
    struct Case {
        const char* what;
        const char* query;
        const char* start;
        std::vector<Numbered> texts;
        std::vector<std::string> fields;
    };
    // In the second-byte case the query "a" equals the second byte of the pair 81 61. Only the
    // single "a" after the pair may become 1; replacing inside the pair would break the character.
    const Case cases[] = {
        {"every occurrence in a TEXT", "#", "5", {{kText, "#-#"}, {kText, "#"}}, {"5-5", "6"}},
        {"a text without the query uses no number", "#", "5", {{kText, "none"}, {kText, "#"}}, {"none", "5"}},
        {"the codes of an MTEXT stay", "##", "9", {{kMText, "{\\H2x;##}\\P##"}}, {"{\\H2x;9}\\P9"}},
        {"across a paragraph break", "#", "10", {{kMText, "#\\P#"}}, {"10\\P10"}},
        {"an empty query changes nothing", "", "1", {{kText, "#"}}, {"#"}},
        {"escapes in the plain text are kept", "#", "3", {{kMText, "\\{#\\}"}}, {"\\{3\\}"}},
        {"a refused content keeps its text and the counter",
         "#",
         "1",
         {{kMText, "\\Xa#"}, {kText, "#"}},
         {"\\Xa#", "1"}},
        {"a code without its semicolon is refused",
         "#",
         "1",
         {{kMText, "\\H2#"}, {kMText, "#"}},
         {"\\H2#", "1"}},
        {"no match starts on a second byte",
         "\x61",
         "1",
         {{kText, "\x81\x61"
                  "a"}},
         {"\x81\x61"
          "1"}},
        {"a 300-byte MTEXT",
         "#",
         "4",
         {{kMText, std::string(299, 'x') + "#"}},
         {std::string(299, 'x') + "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Numbers(c.texts, {"", c.start, "F", c.query}), c.fields);
    }
}

TEST(TextNumbering, TheNumberingIsOneUndoGroupAndEscapeAtAnyPromptChangesNothing) {
    host::TestSession session(VORL_HOST_DIR);
    EXPECT_EQ(Numbers({{kText, "a"}}, {"X", "", "P"}, &session), (std::vector<std::string>{"1 a"}));
    EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
    // The prompt names S as its default, which is why Enter at this prompt numbers by selection
    // throughout these tests.
    EXPECT_THAT(session.Transcript(),
                HasSubstr("排序选定对象的方式[X/Y/选择的先后顺序(S)]<选择先后顺序(S)>:"));

    // One list for each prompt to be left, the Escape coming one answer later each time. The query
    // prompt is reached only through F.
    const std::vector<std::vector<std::string>> escapes = {
        {"::escape"}, {"", "::escape"}, {"", "", "::escape"}, {"", "", "F", "::escape"}};
    for (const std::vector<std::string>& answers : escapes) {
        SCOPED_TRACE(answers.size());
        host::TestSession escaped(VORL_HOST_DIR);
        EXPECT_EQ(Numbers({{kText, "#"}}, answers, &escaped), (std::vector<std::string>{"#"}));
        // Stronger than the unchanged content above: no modification was even tried. The command
        // still reports LINK_OK, and its selection set has to be freed on this path too.
        EXPECT_TRUE(escaped.Calls().Calls("sds_entmod").empty());
        EXPECT_EQ(AnswerOf(escaped, "c:tcount"), LINK_OK);
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(TextNumbering, TheUndoOfTheNumberingRestoresEveryText) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName a = Text({.content = "a"}), b = MText({.content = "b\\Pc", .at = {5, 0}});
    // Three times Enter writes "1 a" and "2 b\\P3 c" before the U. A single U must bring back both
    // texts, which depends on the undo group around all the changes.
    RunLines(session, {Select({a, b}), "TCOUNT", "", "", "", "U"});
    EXPECT_EQ(TextGroup(a, 1), "a");
    EXPECT_EQ(TextGroup(b, 1), "b\\Pc");
}

} // namespace
