/*
 * Compiles filter chains into a SelectionFilter and checks which entities of a small fixed drawing
 * pass, or which error number a bad chain gives. The fixture appends the entities and keeps a
 * label for each slot; Select compiles a chain, runs the filter over the slots in that order and
 * joins the labels of those that match. Most tests are tables of a chain and the expected text, so
 * a changed entity in SetUp can alter the results of many rows.
 */
#include "selection/filter.h"

#include "../result_chain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace host {
namespace {

using testing::Chain;
using testing::Item;

using P = std::array<double, 3>;

// A small drawing whose entities are named by their handles' labels in the expectations.
class FilterTest : public ::testing::Test {
protected:
    // The entities differ on purpose in what they leave out. Most have no 62 or 67, so the rows
    // below also test the values that count for absent groups. The order matters too: results list
    // labels in it, and some tests take the line, circle and arc as labels_[0], [1] and [2].
    void SetUp() override {
        Add("line", {Group::Text(0, "LINE"), Group::Text(8, "WALL"), Group::Integer(62, 1),
                     Group::Point(10, 0, 0, 0), Group::Point(11, 10, 0, 0)});
        Add("circle",
            {Group::Text(0, "CIRCLE"), Group::Text(8, "0"), Group::Point(10, 5, 5, 0), Group::Real(40, 2.5)});
        // The radius 1.0000004 differs from the mtext's 1.0 by less than the tolerance of the
        // comparisons, so the two have to count as equal.
        Add("arc",
            {Group::Text(0, "ARC"), Group::Text(8, "Door"), Group::Integer(62, 3), Group::Point(10, 1, 2, 3),
             Group::Real(40, 1.0000004), Group::Real(50, 0.0), Group::Real(51, 1.5707963)});
        Add("text",
            {Group::Text(0, "TEXT"), Group::Text(8, "wall"), Group::Integer(67, 1), Group::Point(10, 0, 0, 0),
             Group::Real(40, 2.5), Group::Text(1, "Hello"), Group::Text(7, "Standard")});
        // Three points share code 10, so that point tests have to look at more than the first one.
        Add("lwpoly", {Group::Text(0, "LWPOLYLINE"), Group::Text(8, "A.B"), Group::Integer(90, 3),
                       Group::Integer(70, 1), Group::Real(38, 5.0), Group::Point(10, 0, 0, 0, 2),
                       Group::Point(10, 5, 0, 0, 2), Group::Point(10, 5, 5, 0, 2)});
        Add("mtext", {Group::Text(0, "MTEXT"), Group::Text(8, "A-B"), Group::Point(10, 20, 0, 0),
                      Group::Real(40, 1.0), Group::Text(1, "\\PSecond")});
        Add("insert", {Group::Text(0, "INSERT"), Group::Text(8, "0"), Group::Text(2, "DOOR"),
                       Group::Point(10, 2, 2, 0), Group::Text(1001, "MYAPP"), Group::Text(1000, "x"),
                       Group::Text(1001, "OTHER"), Group::Integer(1070, 4)});
        Add("polyline", {Group::Text(0, "POLYLINE"), Group::Text(8, "P#1"), Group::Integer(66, 1),
                         Group::Integer(70, 0)});
    }

    void Add(const char* label, GroupList groups) {
        const Slot slot = drawing_.Append(Drawing::kEntities, std::move(groups));
        labels_.emplace_back(slot, label);
    }

    // The labels of the entities that pass, in drawing order, or "ERRNO n".
    std::string Select(const Chain& chain) {
        // Starts at -1 so that the check for 0 below proves that Compile sets the number on
        // success too.
        int error = -1;
        const std::optional<SelectionFilter> filter = SelectionFilter::Compile(chain.head(), error);
        // Failure is returned as text, which lets the tables compare good and bad chains in the
        // same way.
        if (!filter) {
            return "ERRNO " + std::to_string(error);
        }
        EXPECT_EQ(error, 0);
        std::string result;
        for (const auto& [slot, label] : labels_) {
            if (filter->Matches(*drawing_.Object(slot))) {
                result += (result.empty() ? "" : " ") + std::string(label);
            }
        }
        return result;
    }

    Drawing drawing_{1, Release::R2018};
    std::vector<std::pair<Slot, const char*>> labels_;
};

struct FilterCase {
    Chain chain;
    const char* expected;
};

TEST_F(FilterTest, StringTestsAreWildcardsWithoutRegardToCase) {
    // The patterns follow AutoCAD's wildcards: '.' stands for a character that is neither letter
    // nor digit, '#' for a digit, '~' in front negates, a comma separates alternatives and a
    // backquote takes the next character literally. So "A.B" finds both A.B and A-B, while "A`.B"
    // finds just the first, and "P#1" misses the layer of that very name. Groups side by side must
    // all match, and an empty chain lets everything through.
    const FilterCase cases[] = {
        {{{0, "line"}}, "line"},
        {{{TYPE_GROUP0, "Arc"}}, "arc"},
        {{{TYPE_GROUP0, "text,mtext"}}, "text mtext"},
        {{{0, "*Text"}}, "text mtext"},
        {{{0, "*POLYLINE"}}, "lwpoly polyline"},
        {{{0, "LINE,ARC,CIRCLE"}}, "line circle arc"},
        {{{8, "WALL"}}, "line text"},
        {{{8, "A.B"}}, "lwpoly mtext"},
        {{{8, "A`.B"}}, "lwpoly"},
        {{{8, "P#1"}}, ""},
        {{{8, "P`#1"}}, "polyline"},
        {{{8, "~0"}}, "line arc text lwpoly mtext polyline"},
        {{{1, "Hel*"}}, "text"},
        {{{2, "door"}}, "insert"},
        {{{0, "CIRCLE"}, {8, "0"}}, "circle"},
        {{{0, "CIRCLE"}, {8, "WALL"}}, ""},
        {{}, "line circle arc text lwpoly mtext insert polyline"},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(Select(c.chain), c.expected);
    }
}

TEST_F(FilterTest, NumbersAndPointsWithRelationalOperators) {
    // An operator applies to the one group after it, and an absent group counts with its default:
    // 256 for 62, 0 for 39 and 67. Thus 62 above 1 and below 256 leaves just the arc with its 3.
    // Group 40 has no such default, so even "*" passes over entities without it. Reals within the
    // tolerance are equal: the arc's 1.0000004 is not greater than 1.0, but 1.00001 matches
    // neither. For points one matching vertex is enough, so (5,5,0) finds the lwpoly by its third.
    const FilterCase cases[] = {
        {{{62, 1}}, "line"},
        {{{-4, "!="}, {62, 1}}, "circle arc text lwpoly mtext insert polyline"},
        {{{-4, "/="}, {62, 1}}, "circle arc text lwpoly mtext insert polyline"},
        {{{-4, "<>"}, {62, 1}}, "circle arc text lwpoly mtext insert polyline"},
        {{{62, 256}}, "circle text lwpoly mtext insert polyline"},
        {{{-4, ">"}, {62, 1}, {-4, "<"}, {62, 256}}, "arc"},
        {{{-4, ">="}, {62, 3}}, "circle arc text lwpoly mtext insert polyline"},
        {{{-4, "<="}, {62, 3}}, "line arc"},
        {{{-4, "*"}, {40, 0.0}}, "circle arc text mtext"},
        {{{40, 1.0}}, "arc mtext"},
        {{{40, 1.00001}}, ""},
        {{{-4, ">"}, {40, 1.0}}, "circle text"},
        {{{-4, ">="}, {40, 1.0}}, "circle arc text mtext"},
        {{{-4, "<"}, {40, 1.0000004}}, ""},
        {{{38, 5.0}}, "lwpoly"},
        {{{39, 0.0}}, "line circle arc text lwpoly mtext insert polyline"},
        {{{67, 0}}, "line circle arc lwpoly mtext insert polyline"},
        {{{67, 1}}, "text"},
        {{{70, 1}}, "lwpoly"},
        {{{90, 3, true}}, "lwpoly"},
        {{{10, P{5, 5, 0}}}, "circle lwpoly"},
        {{{10, P{5, 5, 0.0000005}}}, "circle lwpoly"},
        {{{-4, "="}, {10, P{1, 2, 3}}}, "arc"},
        {{{-4, "!="}, {10, P{0, 0, 0}}}, "circle arc lwpoly mtext insert"},
        {{{-4, ">,>,*"}, {10, P{1, 1, 0}}}, "circle lwpoly insert"},
        {{{-4, ">,>,*"}, {10, P{4, 4, 0}}}, "circle lwpoly"},
        {{{-4, "=,=,>"}, {10, P{1, 2, 0}}}, "arc"},
        {{{-4, "<=,*,*"}, {10, P{0, 0, 0}}}, "line text lwpoly"},
        // A text's and an MTEXT's 11 count with the value the format gives an absent one.
        {{{-4, "*,*,*"}, {11, P{0, 0, 0}}}, "line text mtext"},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(Select(c.chain), c.expected);
    }
}

TEST_F(FilterTest, LogicalClausesNest) {
    // XOR takes the entities that pass exactly one of its two tests: the text is on layer WALL and
    // also of type TEXT, so it drops out, and line and circle stay. An operator and its group
    // count as one operand, which is why "<" with 40 fits inside a NOT. The arc passes there, as
    // its radius is not below 0.5.
    const FilterCase cases[] = {
        {{{-4, "<OR"}, {0, "LINE"}, {0, "CIRCLE"}, {-4, "OR>"}}, "line circle"},
        {{{-4, "<or"}, {0, "LINE"}, {-4, "or>"}}, "line"},
        {{{-4, "<AND"}, {8, "WALL"}, {62, 1}, {-4, "AND>"}}, "line"},
        {{{-4, "<NOT"}, {8, "0"}, {-4, "NOT>"}}, "line arc text lwpoly mtext polyline"},
        {{{-4, "<XOR"}, {8, "WALL"}, {0, "TEXT,CIRCLE"}, {-4, "XOR>"}}, "line circle"},
        {{{-4, "<OR"},
          {-4, "<AND"},
          {0, "LINE"},
          {62, 1},
          {-4, "AND>"},
          {-4, "<AND"},
          {0, "ARC"},
          {-4, "<NOT"},
          {-4, "<"},
          {40, 0.5},
          {-4, "NOT>"},
          {-4, "AND>"},
          {-4, "OR>"}},
         "line arc"},
        {{{0, "*"}, {-4, "<NOT"}, {-4, "<OR"}, {8, "0"}, {8, "WALL"}, {-4, "OR>"}, {-4, "NOT>"}},
         "arc lwpoly mtext polyline"},
        // The not-equal of an absent group follows the host's default (62 256).
        {{{-4, "<NOT"}, {-4, "="}, {62, 256}, {-4, "NOT>"}}, "line arc"},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(Select(c.chain), c.expected);
    }
}

TEST_F(FilterTest, ExtendedDataByApplicationName) {
    // Just the insert carries extended data, for MYAPP and OTHER. Several names in one chain must
    // each be found, so MYAPP with THIRD fails, whereas names joined by a comma are alternatives.
    // The names may come in the -3 item itself or in 1001 items after it. The last row negates "*"
    // and so keeps entities without any extended data.
    const FilterCase cases[] = {
        {{{-3, "MYAPP"}}, "insert"},
        {{{-3, "myapp"}}, "insert"},
        {{{-3, "MY*"}}, "insert"},
        {{{-3, "NOAPP,OTHER"}}, "insert"},
        {{{-3, nullptr}, {1001, "MYAPP"}, {1001, "OTHER"}}, "insert"},
        {{{-3, "MYAPP"}, {1001, "THIRD"}}, ""},
        {{{-3, "NOAPP"}}, ""},
        {{{-4, "<NOT"}, {-3, "*"}, {-4, "NOT>"}, {0, "INSERT,LINE"}}, "line"},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(Select(c.chain), c.expected);
    }
}

TEST_F(FilterTest, BadChainsSetTheHostErrorNumbers) {
    // The rows are grouped by number. 56 is a chain that ends too early, 57 an operator that is
    // empty or has no plain test after it, 58 an unknown operator. 59 is an empty AND or OR or a
    // close without an open, 60 a close of the wrong kind, 61 a wrong count of operands for NOT or
    // XOR. 63 is a code that cannot be filtered on. 64 to 67 are operators or values that do not
    // suit a string, a point, a real or an integer, in that order.
    const FilterCase cases[] = {
        {{{-4, "="}}, "ERRNO 56"},
        {{{-4, "<OR"}, {0, "LINE"}}, "ERRNO 56"},
        {{{-4, "<AND"}}, "ERRNO 56"},
        {{{-4, "="}, {-4, "<OR"}, {38, 5.0}, {-4, "OR>"}}, "ERRNO 57"},
        {{{-4, "<OR"}, {-4, "="}, {-4, "OR>"}}, "ERRNO 57"},
        {{{-4, "="}, {-3, "APP"}}, "ERRNO 57"},
        {{{-4, nullptr}, {0, "LINE"}}, "ERRNO 57"},
        {{{-4, ""}, {0, "LINE"}}, "ERRNO 57"},
        {{{-4, "=="}, {62, 1}}, "ERRNO 58"},
        {{{-4, "<FOO"}, {62, 1}}, "ERRNO 58"},
        {{{-4, ">,>"}, {10, P{0, 0, 0}}}, "ERRNO 58"},
        {{{-4, ">,>,>,>"}, {10, P{0, 0, 0}}}, "ERRNO 58"},
        {{{-4, "&"}, {70, 1}}, "ERRNO 58"},
        {{{-4, "<OR"}, {-4, "OR>"}}, "ERRNO 59"},
        {{{-4, "<AND"}, {-4, "AND>"}}, "ERRNO 59"},
        {{{0, "LINE"}, {-4, "OR>"}}, "ERRNO 59"},
        {{{-4, "<OR"}, {0, "LINE"}, {-4, "AND>"}}, "ERRNO 60"},
        {{{-4, "<AND"}, {-4, "<OR"}, {0, "LINE"}, {-4, "AND>"}, {-4, "OR>"}}, "ERRNO 60"},
        {{{-4, "<NOT"}, {-4, "NOT>"}}, "ERRNO 61"},
        {{{-4, "<NOT"}, {0, "LINE"}, {8, "0"}, {-4, "NOT>"}}, "ERRNO 61"},
        {{{-4, "<XOR"}, {0, "LINE"}, {-4, "XOR>"}}, "ERRNO 61"},
        {{{-4, "<XOR"}, {0, "A"}, {0, "B"}, {0, "C"}, {-4, "XOR>"}}, "ERRNO 61"},
        {{{-1, 0}}, "ERRNO 63"},
        {{{330, 0}}, "ERRNO 63"},
        {{{20, 1.0}}, "ERRNO 63"},
        {{{1000, "x"}}, "ERRNO 63"},
        {{{1001, "APP"}}, "ERRNO 63"},
        {{{TYPE_STRING, "x"}}, "ERRNO 63"},
        {{{-4, "<"}, {8, "A"}}, "ERRNO 64"},
        {{{-4, "=,=,="}, {0, "LINE"}}, "ERRNO 64"},
        {{{8, nullptr}}, "ERRNO 64"},
        {{{-3, nullptr}}, "ERRNO 64"},
        {{{-4, "<"}, {10, P{0, 0, 0}}}, "ERRNO 65"},
        {{{-4, ">="}, {210, P{0, 0, 1}}}, "ERRNO 65"},
        {{{-4, "=,=,="}, {40, 1.0}}, "ERRNO 66"},
        {{{-4, "=,=,="}, {62, 1}}, "ERRNO 67"},
        {{{-4, "*,*,*"}, {90, 3, true}}, "ERRNO 67"},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(Select(c.chain), c.expected);
    }
}

TEST_F(FilterTest, NestingHasALimit) {
    // Puts one LINE test inside the given number of AND clauses, each properly closed, so that
    // depth is the one thing that can be wrong with the chain.
    const auto nested = [](int depth) {
        std::vector<Item> items;
        for (int i = 0; i < depth; ++i) {
            items.push_back({-4, "<AND"});
        }
        items.push_back({0, "LINE"});
        for (int i = 0; i < depth; ++i) {
            items.push_back({-4, "AND>"});
        }
        return items;
    };
    // 64 levels are accepted and 65 give error 62. At the limit the filter also has to work, so it
    // must still take the line and refuse the circle.
    for (const auto& [depth, expected] : {std::pair{64, "line"}, std::pair{65, "ERRNO 62"}}) {
        const Chain chain(nested(depth));
        int error = 0;
        const std::optional<SelectionFilter> filter = SelectionFilter::Compile(chain.head(), error);
        if (std::string(expected) == "line") {
            ASSERT_TRUE(filter);
            EXPECT_TRUE(filter->Matches(*drawing_.Object(labels_[0].first)));
            EXPECT_FALSE(filter->Matches(*drawing_.Object(labels_[1].first)));
        } else {
            EXPECT_FALSE(filter);
            EXPECT_EQ(error, 62);
        }
    }
}

TEST_F(FilterTest, HandlesAsTheirHexadecimalText) {
    const DbObject& arc = *drawing_.Object(labels_[2].first);
    char handle[24];
    // The filter compares a handle as uppercase hexadecimal without leading zeros. A 64-bit value
    // needs at most 16 digits and the terminator, which fit in the 24 bytes.
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(arc.handle()));
    EXPECT_EQ(Select({{5, handle}}), "arc");
    EXPECT_EQ(Select({{-4, "!="}, {5, handle}}), "line circle text lwpoly mtext insert polyline");
    const std::string prefix = std::string(handle) + "*";
    // Other handles may begin with the same digits, so the test asks that the arc is among the
    // results and not that it is the only one.
    EXPECT_NE(Select({{5, prefix.c_str()}}).find("arc"), std::string::npos);
}

TEST_F(FilterTest, CachedStringTestsFollowTheText) {
    // The same filter, used on many entities, keeps giving each text its own answer.
    int error = 0;
    const Chain chain{{8, "W*"}};
    // One compiled filter serves all 900 entities, so anything it remembers about a text is still
    // there when the next one comes.
    const std::optional<SelectionFilter> filter = SelectionFilter::Compile(chain.head(), error);
    ASSERT_TRUE(filter);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) {
            // Odd numbers give W1, W3 and so on, which match, and even ones X0, X2, which do not,
            // so the answer changes with each entity. The second and third rounds bring the same
            // 300 texts again on new entities, where a remembered answer must still belong to its
            // own text.
            const std::string layer = (i % 2 ? "W" : "X") + std::to_string(i);
            const Slot slot =
                drawing_.Append(Drawing::kEntities, {Group::Text(0, "POINT"), Group::Text(8, layer)});
            EXPECT_EQ(filter->Matches(*drawing_.Object(slot)), i % 2 == 1) << layer;
        }
    }
}

} // namespace
} // namespace host
