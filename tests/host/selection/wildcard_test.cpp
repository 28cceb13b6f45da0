/*
 * Runs WildcardPattern over tables of pattern, text and expected result. The loops build a new
 * pattern object for each row and ask it once with Matches, so rows share no state and their order
 * does not matter. Letter case counts unless Case::Insensitive is given to the constructor. The
 * last test asks IsLiteral instead, which concerns the pattern alone and needs no text.
 */
#include "selection/wildcard.h"

#include <gtest/gtest.h>

namespace host {
namespace {

struct MatchCase {
    const char* pattern;
    const char* text;
    bool matches;
};

// In "*@*,*.*" the dot is itself a wildcard for a character that is neither letter nor digit: "1a"
// passes by the first alternative, "1.5" by the second, and "255" by neither. A leading ~ turns
// round its own alternative and not the list: for "~A*,B*" the text "ABC" fails the negated A* and
// then B* too. A lone ~ negates the empty pattern, so it refuses "" and takes "X".
TEST(WildcardPattern, FollowsTheHostRules) {
    const MatchCase cases[] = {
        // Literal text, case-sensitive.
        {"LINE", "LINE", true},
        {"LINE", "line", false},
        {"LINE", "LINES", false},
        {"", "", true},
        {"", "A", false},
        // * and ?
        {"*", "", true},
        {"*", "anything", true},
        {"A*", "A", true},
        {"*.DWG", "PLAN.DWG", true},
        {"*.DWG", "PLAN.dwg", false},
        {"*.DWG", "PLAN-DWG", true},
        {"*END*", "BLOCKEND", true},
        {"*END*", "ENDING", true},
        {"*END*", "EN", false},
        {"A*B*C", "AXXBYYC", true},
        {"A*B*C", "AXXBYY", false},
        {"A**B", "AB", true},
        {"?", "", false},
        {"??", "AB", true},
        {"??", "ABC", false},
        // # @ .
        {"#", "7", true},
        {"#", "A", false},
        {"@", "q", true},
        {"@", "7", false},
        {".", "-", true},
        {".", " ", true},
        {".", "A", false},
        {".", "5", false},
        {"*@*,*.*", "12", false},
        {"*@*,*.*", "1a", true},
        {"*@*,*.*", "1.5", true},
        {"*@*,*.*", "255", false},
        // Brackets.
        {"[AB]1", "B1", true},
        {"[AB]1", "C1", false},
        {"[A-C]", "B", true},
        {"[A-C]", "D", false},
        {"[~AB]", "C", true},
        {"[~AB]", "A", false},
        {"[~A-Z]*", "7UP", true},
        {"[]]", "]", true},
        {"[~]]", "]", false},
        {"[,]", ",", true},
        {"[A-]", "-", true},
        {"[A", "[A", true},
        {"[A", "A", false},
        // Alternatives.
        {"LINE,ARC", "ARC", true},
        {"LINE,ARC", "CIRCLE", false},
        {"LINE,", "", true},
        {"A,B,C", "C", true},
        // Negation at the start of an alternative.
        {"~*A*", "BCD", true},
        {"~*A*", "BAD", false},
        {"~A*,B*", "ABC", false},
        {"~A*,B*", "BBC", true},
        {"~", "", false},
        {"~", "X", true},
        {"A~", "A~", true},
        // Backquote escapes.
        {"A`.B", "A.B", true},
        {"A`.B", "A-B", false},
        {"A.B", "A-B", true},
        {"P`#1", "P#1", true},
        {"P#1", "P#1", false},
        {"`*", "*", true},
        {"`*", "X", false},
        {"A`,B", "A,B", true},
        {"A`,B", "A", false},
        {"`~A", "~A", true},
        {"A`", "A`", true},
        {"[`]]", "]", true},
        {"*|*", "XREF|LAYER", true},
        {"*|*", "LAYER", false},
        {"{*", "{A", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(WildcardPattern(c.pattern).Matches(c.text), c.matches)
            << "pattern '" << c.pattern << "' text '" << c.text << "'";
    }
}

TEST(WildcardPattern, TakesCodePage936PairsAsOneCharacter) {
    // "墙" and "体" are two-byte characters; the second byte of "墙" (0xC7) is no letter or digit.
    const MatchCase cases[] = {
        {"?", "墙", true},      {"??", "墙", false}, {"?体", "墙体", true},  {"墙*", "墙体A", true},
        {".", "墙", true},      {"@", "墙", false},  {"[墙体]", "体", true}, {"[~墙]", "体", true},
        {"[~墙]", "墙", false}, {"#?", "1墙", true}, {"*A", "墙A", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(WildcardPattern(c.pattern).Matches(c.text), c.matches) << c.pattern;
    }
}

// Folding has to reach bracket ranges before their negation is applied: "B" counts as inside a-c,
// so "[a-c]x" takes "BX" and "[~a-c]x" refuses it.
TEST(WildcardPattern, CanIgnoreLetterCase) {
    const MatchCase cases[] = {
        {"Arc", "ARC", true},         {"*POLYLINE", "lwpolyline", true},
        {"*Text", "MTEXT", true},     {"3dface", "3DFACE", true},
        {"[a-c]x", "BX", true},       {"[~a-c]x", "BX", false},
        {"Circle", "CIRCLES", false}, {"wall", "墙", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(WildcardPattern(c.pattern, WildcardPattern::Case::Insensitive).Matches(c.text), c.matches)
            << c.pattern << " " << c.text;
    }
}

TEST(WildcardPattern, ReportsLiteralPatterns) {
    EXPECT_TRUE(WildcardPattern("WALL").IsLiteral());
    // The backquote strips the star of its meaning, so an escaped pattern is still literal.
    EXPECT_TRUE(WildcardPattern("A`*").IsLiteral());
    EXPECT_FALSE(WildcardPattern("WALL*").IsLiteral());
    // A comma is enough to make a pattern non-literal, though both alternatives are plain text.
    EXPECT_FALSE(WildcardPattern("A,B").IsLiteral());
    EXPECT_FALSE(WildcardPattern("~A").IsLiteral());
}

} // namespace
} // namespace host
