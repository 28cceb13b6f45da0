// Selections: every sds_ssget mode on a small drawing, with filters; the host's own "Select objects:"
// prompt; and the semantics of selection sets, dead sets included.
#include "input_support.h"

#include "input/selection_sets.h"

#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <gmock/gmock.h>

#include <map>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// A: a line; B: a circle on WALLS; C: a text; D, E, F: lines on a frozen, a locked and an off layer; G: a
// line in paper space.
class Selections : public InputTest {
protected:
    Selections() {
        Layer("WALLS");
        Layer("FROZEN", 1);
        Layer("LOCKED", 4);
        Layer("OFF", 0, -7);
        names_['A'] = Line({0, 0, 0}, {10, 0, 0});
        names_['B'] = Circle({20, 0, 0}, 2, "WALLS");
        names_['C'] = Make(Chain{{TYPE_GROUP0, "TEXT"}, {10, P3{0, 10, 0}}, {40, 2.0}, {1, "abc"}});
        names_['D'] = Line({30, 0, 0}, {40, 0, 0}, "FROZEN");
        names_['E'] = Line({50, 0, 0}, {60, 0, 0}, "LOCKED");
        names_['F'] = Line({70, 0, 0}, {80, 0, 0}, "OFF");
        names_['G'] = Make(Chain{{TYPE_GROUP0, "LINE"}, {67, 1}, {10, P3{0, 0, 0}}, {11, P3{5, 5, 0}}});
    }

    // The members of a set by their letters, in order.
    std::string Letters(const SelectionSetName& set) {
        std::string letters;
        EntityName member;
        for (int32_t i = 0; sds_ssname(&set, i, &member) == STATUS_OK; ++i) {
            char letter = '?';
            for (const auto& [key, name] : names_)
                if (SameName(name, member))
                    letter = key;
            letters += letter;
        }
        return letters;
    }
    std::string H(char letter) { return Handle(names_[letter]); }

    std::map<char, EntityName> names_;
};

struct ModeCase {
    const char* mode;
    std::vector<P3> points; // two corners, or the chain of a polygon or fence
    std::vector<Item> filter;
    const char* expected; // letters; null: STATUS_ERROR
};

TEST_F(Selections, EveryMode) {
    const ModeCase cases[] = {
        {"X", {}, {}, "ABCDEFG"},
        {"_X", {}, {}, "ABCDEFG"},
        {"X", {}, {{8, "walls"}}, "B"},
        {"X", {}, {{TYPE_GROUP0, "line"}}, "ADEFG"},
        {"X", {}, {{TYPE_GROUP0, "text,mtext"}}, "C"},
        {"X", {}, {{8, "NOPE"}}, nullptr},
        {"W", {{-1, -1, 0}, {11, 1, 0}}, {}, "A"},
        {"W", {{-1, -1, 0}, {5, 1, 0}}, {}, nullptr},
        {"C", {{-1, -1, 0}, {5, 1, 0}}, {}, "A"},
        {"Window", {{-1, -3, 0}, {23, 3, 0}}, {}, "AB"},
        {"Crossing", {{5, -1, 0}, {19, 1, 0}}, {}, "AB"},
        {"C", {{-1, -1, 0}, {85, 1, 0}}, {}, "ABE"}, // frozen, off and paper space left out, locked in
        {"C", {{-1, -1, 0}, {85, 1, 0}}, {{TYPE_GROUP0, "CIRCLE"}}, "B"},
        {"Box", {{11, 1, 0}, {-1, -1, 0}}, {}, "A"},    // to the left: a crossing
        {"Box", {{-1, -1, 0}, {5, 1, 0}}, {}, nullptr}, // to the right: a window
        {"WP", {{-1, -1, 0}, {11, -1, 0}, {11, 1, 0}, {-1, 1, 0}}, {}, "A"},
        {"WPolygon", {{-1, -1, 0}, {5, -1, 0}, {5, 1, 0}}, {}, nullptr},
        {"CP", {{5, -1, 0}, {19, -1, 0}, {19, 1, 0}, {5, 1, 0}}, {}, "AB"},
        {"CPolygon", {{5, -1, 0}, {19, -1, 0}, {19, 1, 0}, {5, 1, 0}}, {{8, "WALLS"}}, "B"},
        {"F", {{5, -5, 0}, {5, 5, 0}, {20, 5, 0}, {20, -5, 0}}, {}, "AB"},
        {"Fence", {{5, 0, 0}}, {}, "A"}, // one point: what passes through it
        {"Fence", {{5, 3, 0}}, {}, nullptr},
        {"WP", {{-1, -1, 0}, {11, 1, 0}}, {}, nullptr}, // a polygon needs three corners
        {"Q", {}, {}, nullptr},
    };
    for (const ModeCase& c : cases) {
        const Chain filter(c.filter);
        std::vector<Item> chainItems;
        for (const P3& p : c.points)
            chainItems.push_back({TYPE_POINT3D, p});
        const Chain chain(chainItems);
        const void* first = nullptr;
        const void* second = nullptr;
        const bool polygon = std::string_view(c.mode).find_first_of("PF") != std::string_view::npos;
        if (polygon) {
            first = chain.head();
        } else if (c.points.size() == 2) {
            first = c.points[0].data();
            second = c.points[1].data();
        }
        SelectionSetName set{{77, 77}};
        const int status = sds_ssget(c.mode, first, second, filter.head(), &set);
        const std::string title = std::string(c.mode) + " " + std::to_string(c.points.size());
        if (!c.expected) {
            EXPECT_EQ(status, STATUS_ERROR) << title;
            EXPECT_EQ(set.word[0], 77) << title << ": the result is written only on success";
            continue;
        }
        ASSERT_EQ(status, STATUS_OK) << title;
        EXPECT_EQ(Letters(set), c.expected) << title;
        EXPECT_EQ(sds_ssfree(&set), STATUS_OK);
    }
    EXPECT_EQ(SelectionSets::Get().liveCount(), 0u);
}

TEST_F(Selections, BadFiltersSetErrno) {
    struct Case {
        std::vector<Item> filter;
        int errnoValue;
    };
    const Case cases[] = {{{{-4, "<AND"}, {8, "0"}}, 56}, {{{-4, "??"}, {8, "0"}}, 58}, {{{-1, "x"}}, 63}};
    for (const Case& c : cases) {
        const Chain filter(c.filter);
        SelectionSetName set{{77, 77}};
        EXPECT_EQ(sds_ssget("X", nullptr, nullptr, filter.head(), &set), STATUS_ERROR);
        EXPECT_EQ(Errno(), c.errnoValue);
        EXPECT_EQ(set.word[0], 77);
    }
    // A bad filter is refused before the user is asked.
    const Chain bad{{-4, "<OR"}};
    SelectionSetName set;
    EXPECT_EQ(sds_ssget(nullptr, nullptr, nullptr, bad.head(), &set), STATUS_ERROR);
    EXPECT_THAT(Transcript(), ::testing::Not(HasSubstr("Select objects")));
    // The window modes need their points.
    EXPECT_EQ(sds_ssget("W", nullptr, nullptr, nullptr, &set), STATUS_ERROR);
}

TEST_F(Selections, PreviousAndPickFirst) {
    SelectionSetName set;
    EXPECT_EQ(sds_ssget("P", nullptr, nullptr, nullptr, &set), STATUS_ERROR);
    EXPECT_EQ(sds_ssget("I", nullptr, nullptr, nullptr, &set), STATUS_ERROR);
    const Chain walls{{8, "WALLS"}};
    ASSERT_EQ(sds_ssget("X", nullptr, nullptr, walls.head(), &set), STATUS_OK);
    sds_ssfree(&set);
    // A failed selection leaves the previous one.
    const Chain none{{8, "NONE"}};
    EXPECT_EQ(sds_ssget("X", nullptr, nullptr, none.head(), &set), STATUS_ERROR);
    ASSERT_EQ(sds_ssget("P", nullptr, nullptr, nullptr, &set), STATUS_OK);
    EXPECT_EQ(Letters(set), "B");
    sds_ssfree(&set);
    const Chain lines{{TYPE_GROUP0, "LINE"}};
    EXPECT_EQ(sds_ssget("P", nullptr, nullptr, lines.head(), &set), STATUS_ERROR);

    // The pick-first set is what the user selected at the command prompt.
    standin::Action select;
    select.kind = standin::ActionKind::Select;
    select.handles = {Session::Get().Resolve(names_['C']).object->handle(),
                      Session::Get().Resolve(names_['A']).object->handle(),
                      Session::Get().Resolve(names_['D']).object->handle()}; // D is frozen: left out
    ASSERT_TRUE(AddToPickFirst(select));
    standin::Action window;
    window.kind = standin::ActionKind::Window;
    window.corners = {standin::UserPoint{17, -3}, standin::UserPoint{23, 3}};
    ASSERT_TRUE(AddToPickFirst(window));
    ASSERT_EQ(sds_ssget("I", nullptr, nullptr, nullptr, &set), STATUS_OK);
    EXPECT_EQ(Letters(set), "CAB");
    sds_ssfree(&set);
    const Chain texts{{TYPE_GROUP0, "TEXT"}};
    ASSERT_EQ(sds_ssget("I", nullptr, nullptr, texts.head(), &set), STATUS_OK);
    EXPECT_EQ(Letters(set), "C");
    sds_ssfree(&set);
    standin::Action unknown;
    unknown.kind = standin::ActionKind::Select;
    unknown.handles = {0xFFFFF};
    EXPECT_FALSE(AddToPickFirst(unknown));
    EndOfCommand();
    EXPECT_EQ(sds_ssget("I", nullptr, nullptr, nullptr, &set), STATUS_ERROR);
}

TEST_F(Selections, TheSelectObjectsPrompt) {
    const Chain walls{{8, "WALLS"}};
    SelectionSetName previous;
    ASSERT_EQ(sds_ssget("X", nullptr, nullptr, walls.head(), &previous), STATUS_OK);
    sds_ssfree(&previous);
    struct Case {
        const char* title;
        std::vector<std::string> lines;
        const char* expected;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a pick", {"::pick " + H('A'), ""}, "A", "1 found"},
        {"window and pick", {"::window -1,-1 11,1", "::pick " + H('B'), ""}, "AB", "1 found, 2 total"},
        {"crossing", {"::crossing 5,-1 19,1", ""}, "AB", "2 found"},
        {"ALL", {"ALL", ""}, "ABCE", "4 found"},
        {"Remove", {"ALL", "r", "::pick " + H('B'), ""}, "ACE", "1 removed, 3 total"},
        {"Add again", {"r", "::pick " + H('A'), "a", "::pick " + H('A'), ""}, "A", "0 removed, 0 total"},
        {"twice", {"::pick " + H('A'), "::pick " + H('A'), ""}, "A", "1 found (1 duplicate), 1 total"},
        {"select", {"::select " + H('A') + " " + H('C'), ""}, "AC", "2 found"},
        {"a miss opens a crossing to the left",
         {"::pick 12,1", "-1,-1", ""},
         "A",
         "Specify opposite corner: "},
        {"a miss opens a window to the right", {"::pick -1,-3", "::pick 23,3", ""}, "AB", nullptr},
        {"a typed point", {"5,0", ""}, "A", nullptr},
        {"previous", {"P", ""}, "B", nullptr},
        {"nonsense", {"xyz", "::pick " + H('A'), ""}, "A", "*Invalid selection*"},
    };
    for (const Case& c : cases) {
        standin::Transcript::Get().Clear();
        std::string script;
        for (const std::string& line : c.lines)
            script += line + "\n";
        session_.TypeScript(script);
        SelectionSetName set;
        ASSERT_EQ(sds_ssget(nullptr, nullptr, nullptr, nullptr, &set), STATUS_OK) << c.title;
        EXPECT_EQ(Letters(set), c.expected) << c.title;
        if (c.message) {
            EXPECT_THAT(Transcript(), HasSubstr(c.message)) << c.title;
        }
        EXPECT_THAT(Transcript(), HasSubstr("Select objects: ")) << c.title;
        EXPECT_FALSE(session_.UserFailed()) << c.title << ": " << session_.UserFailure();
        sds_ssfree(&set);
        // "previous" must find B: set it back after each case.
        ASSERT_EQ(sds_ssget("X", nullptr, nullptr, walls.head(), &set), STATUS_OK);
        sds_ssfree(&set);
    }
}

// A filter on the interactive selection: "N found" counts what the user chose, and the host then
// says how many the filter left out.
TEST_F(Selections, TheInteractiveSelectionSaysWhatTheFilterLeftOut) {
    const Chain walls{{8, "WALLS"}};
    struct Case {
        std::string line;
        const char* expected;
        const char* message;
    };
    const Case cases[] = {
        {"ALL", "B", "4 found\n\nSelect objects: \n3 were filtered out.\n"},
        {"::select " + H('A') + " " + H('B'), "B", "2 found\n\nSelect objects: \n1 was filtered out.\n"},
        {"::pick " + H('B'), "B", nullptr},
    };
    for (const Case& c : cases) {
        standin::Transcript::Get().Clear();
        Type({c.line, ""});
        SelectionSetName set;
        ASSERT_EQ(sds_ssget(nullptr, nullptr, nullptr, walls.head(), &set), STATUS_OK) << c.line;
        EXPECT_EQ(Letters(set), c.expected) << c.line;
        if (c.message) {
            EXPECT_THAT(Transcript(), HasSubstr(c.message)) << c.line;
        } else {
            EXPECT_THAT(Transcript(), ::testing::Not(HasSubstr("filtered out"))) << c.line;
        }
        sds_ssfree(&set);
    }
}

// At the terminal an unknown handle is refused and the selection goes on: at "Select objects: "
// and at the opposite corner of a window a missed pick opened.
TEST_F(Selections, AtTheTerminalARefusedHandleLeavesTheSelectionGoingOn) {
    session_.TypeAtTerminal({"::pick FFFFFF 5,0", "::select " + H('A') + " FFFFFF", "::pick " + H('B'),
                             "::pick -1,-3", "::pick FFFFFF", "::pick 23,13", ""});
    SelectionSetName set;
    ASSERT_EQ(sds_ssget(nullptr, nullptr, nullptr, nullptr, &set), STATUS_OK);
    EXPECT_EQ(Letters(set), "BAC");
    EXPECT_FALSE(session_.UserFailed()) << session_.UserFailure();
    EXPECT_THAT(Transcript(),
                HasSubstr("(no entity of the drawing has that handle)\nSpecify opposite corner: "));
    EXPECT_THAT(Transcript(), ::testing::Not(HasSubstr("Select objects: \nSelect objects: ")));
    sds_ssfree(&set);
}

TEST_F(Selections, TheSelectObjectsPromptsOtherAnswers) {
    struct Case {
        const char* title;
        int flags;
        const char* keywords;
        std::vector<std::string> lines;
        std::vector<Item> filter;
        int status;
        const char* input;
    };
    const std::vector<Case> cases = {
        {"Enter with nothing", 0, nullptr, {""}, {}, STATUS_ERROR, nullptr},
        {"a frozen entity is a miss", 0, nullptr, {"::pick " + H('D'), "", ""}, {}, STATUS_ERROR, nullptr},
        {"Escape", 0, nullptr, {"::pick " + H('A'), "::escape"}, {}, STATUS_CANCEL, nullptr},
        {"a keyword of initget", 0, "Undo", {"u"}, {}, STATUS_KEYWORD, "Undo"},
        {"initget's ALL before the prompt's", 136, "ALL", {"ALL"}, {}, STATUS_KEYWORD, "ALL"},
        {"arbitrary text", 128, nullptr, {"zzz"}, {}, STATUS_KEYWORD, "zzz"},
        {"the filter leaves nothing",
         0,
         nullptr,
         {"::pick " + H('A'), ""},
         {{TYPE_GROUP0, "CIRCLE"}},
         STATUS_ERROR,
         nullptr},
    };
    for (const Case& c : cases) {
        ResetInput();
        if (c.flags || c.keywords)
            sds_initget(c.flags, c.keywords);
        std::string script;
        for (const std::string& line : c.lines)
            script += line + "\n";
        session_.TypeScript(script);
        const Chain filter(c.filter);
        SelectionSetName set{{77, 77}};
        EXPECT_EQ(sds_ssget(nullptr, nullptr, nullptr, filter.head(), &set), c.status) << c.title;
        EXPECT_EQ(set.word[0], 77) << c.title;
        if (c.status == STATUS_ERROR) {
            EXPECT_EQ(Errno(), 0) << c.title;
        }
        if (c.input) {
            char input[SDS_MAX_ANSWER];
            ASSERT_EQ(sds_getinput(input), STATUS_OK) << c.title;
            EXPECT_STREQ(input, c.input) << c.title;
        }
        EXPECT_FALSE(session_.UserFailed()) << c.title;
    }
    // The filter applies to what the prompt gathered.
    Type({"::select " + H('A') + " " + H('B'), ""});
    const Chain circles{{TYPE_GROUP0, "CIRCLE"}};
    SelectionSetName set;
    ASSERT_EQ(sds_ssget(nullptr, nullptr, nullptr, circles.head(), &set), STATUS_OK);
    EXPECT_EQ(Letters(set), "B");
    // "Last": the last entity of the drawing, when it can be selected (G, in paper space, cannot).
    Type({"L", ""});
    EXPECT_EQ(sds_ssget(nullptr, nullptr, nullptr, nullptr, &set), STATUS_ERROR);
    names_['H'] = Line({0, -5, 0}, {1, -5, 0});
    Type({"L", ""});
    ASSERT_EQ(sds_ssget(nullptr, nullptr, nullptr, nullptr, &set), STATUS_OK);
    EXPECT_EQ(Letters(set), "H");
    // A handle of nothing fails the script.
    Type({"::select FFFFF"});
    EXPECT_EQ(sds_ssget(nullptr, nullptr, nullptr, nullptr, &set), STATUS_CANCEL);
    EXPECT_TRUE(session_.UserFailed());
}

TEST_F(Selections, SetSemantics) {
    const EntityName a = names_['A'];
    const EntityName b = names_['B'];
    int32_t length = -1;
    // A new empty set without an entity or a live set.
    SelectionSetName set{{0, 0}};
    ASSERT_EQ(sds_ssadd(nullptr, nullptr, &set), STATUS_OK);
    ASSERT_EQ(sds_sslength(&set, &length), STATUS_OK);
    EXPECT_EQ(length, 0);
    // Adding twice is harmless and answers OK both times.
    EXPECT_EQ(sds_ssadd(&a, &set, &set), STATUS_OK);
    EXPECT_EQ(sds_ssadd(&a, &set, &set), STATUS_OK);
    EXPECT_EQ(sds_ssadd(&b, &set, &set), STATUS_OK);
    ASSERT_EQ(sds_sslength(&set, &length), STATUS_OK);
    EXPECT_EQ(length, 2);
    // A live set as set and result keeps its members.
    EXPECT_EQ(sds_ssadd(nullptr, &set, &set), STATUS_OK);
    EXPECT_EQ(Letters(set), "AB");
    EXPECT_EQ(sds_ssmemb(&b, &set), STATUS_OK);
    EXPECT_EQ(sds_ssdel(&a, &set), STATUS_OK);
    EXPECT_EQ(sds_ssdel(&a, &set), STATUS_ERROR); // no member any more
    EXPECT_EQ(sds_ssmemb(&a, &set), STATUS_ERROR);
    EntityName member;
    EXPECT_EQ(sds_ssname(&set, 0, &member), STATUS_OK);
    EXPECT_TRUE(SameName(member, b));
    EXPECT_EQ(sds_ssname(&set, 1, &member), STATUS_ERROR);
    EXPECT_EQ(sds_ssname(&set, -1, &member), STATUS_ERROR);
    // A set named by an entity only.
    SelectionSetName single;
    const SelectionSetName zero{{0, 0}};
    ASSERT_EQ(sds_ssadd(&a, &zero, &single), STATUS_OK);
    EXPECT_EQ(Letters(single), "A");
    EntityName nothing{{9999, drawing().id()}};
    EXPECT_EQ(sds_ssadd(&nothing, &single, &single), STATUS_ERROR);

    // Dead sets: every function answers an error, none crashes.
    ASSERT_EQ(sds_ssfree(&set), STATUS_OK);
    EXPECT_EQ(sds_ssfree(&set), STATUS_ERROR);
    length = -1;
    EXPECT_EQ(sds_sslength(&set, &length), STATUS_ERROR);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(sds_ssname(&set, 0, &member), STATUS_ERROR);
    EXPECT_EQ(sds_ssdel(&b, &set), STATUS_ERROR);
    EXPECT_EQ(sds_ssmemb(&b, &set), STATUS_ERROR);
    const SelectionSetName neverMade{{12345, 0}};
    EXPECT_EQ(sds_ssfree(&neverMade), STATUS_ERROR);
    EXPECT_EQ(sds_ssfree(&zero), STATUS_ERROR);
    EXPECT_EQ(sds_ssfree(nullptr), STATUS_ERROR);
    // ... and sds_ssadd makes a new set in place of a dead one.
    SelectionSetName fresh;
    ASSERT_EQ(sds_ssadd(nullptr, &set, &fresh), STATUS_OK);
    EXPECT_NE(fresh.word[0], set.word[0]);
    ASSERT_EQ(sds_sslength(&fresh, &length), STATUS_OK);
    EXPECT_EQ(length, 0);
    sds_ssfree(&fresh);
    sds_ssfree(&single);
    EXPECT_EQ(SelectionSets::Get().liveCount(), 0u);
}

TEST(SelectionSetOrder, RemovalsByIndexKeepTheOrderOfTheRest) {
    SelectionSet set;
    std::vector<EntityName> expected;
    for (int i = 1; i <= 1000; ++i) {
        EntityName name{{i, 7}};
        set.Add(name);
        if (i % 3 != 0 && i > 2 && i < 990)
            expected.push_back(name);
    }
    // The walk of a command that leaves members out in place: look at member i, maybe delete it, and
    // look at position i again.
    for (std::size_t i = 0; i < set.size(); ++i) {
        int number = set.At(i).word[0];
        if ((number % 3 == 0 || number <= 2 || number >= 990) && set.Remove(set.At(i)))
            --i;
    }
    ASSERT_EQ(set.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(set.At(i).word[0], expected[i].word[0]) << i;
    EXPECT_FALSE(set.Contains(EntityName{{3, 7}}));
    EXPECT_FALSE(set.Remove(EntityName{{3, 7}}));
    // Adding after removals appends; the whole list has no gaps.
    EXPECT_TRUE(set.Add(EntityName{{3, 7}}));
    EXPECT_FALSE(set.Add(EntityName{{4, 7}}));
    expected.push_back(EntityName{{3, 7}});
    ASSERT_EQ(set.members().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(set.members()[i].word[0], expected[i].word[0]);
    EXPECT_TRUE(set.Remove(expected.front()));
    EXPECT_EQ(set.At(0).word[0], expected[1].word[0]);
    EXPECT_EQ(set.At(set.size() - 1).word[0], 3);
}

} // namespace
} // namespace host::testing
