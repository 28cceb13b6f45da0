// GETSEL: the outcomes of both picks, the filters and "SELGRIPS" items sent, the messages, and the
// gripped objects as the next command's previous selection.
#include "select_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace select_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Lines and a circle on "P#1", a line on "A.B" and one on "A-B".
struct Drawing {
    EntityName line1, line2, circle, dotted, dashed;

    // The layer names are chosen for what they mean as patterns. Unescaped, "P#1" would want a
    // digit in the middle and so miss its own layer, while "A.B" would take in "A-B" as well. The
    // constructor makes entities, so a session must be open before a Drawing is declared.
    Drawing() {
        MakeLayer("P#1", 0);
        MakeLayer("A.B", 0);
        MakeLayer("A-B", 0);
        line1 = Line("P#1", 0);
        line2 = Line("P#1", 2);
        Point3 centre = {10, 10, 0};
        circle =
            runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 8, "P#1", 10, centre, 40, 1.0, 0));
        dotted = Line("A.B", 4);
        dashed = Line("A-B", 6);
    }
};

// An erased entity has no list to give, so only whether one came back counts here.
bool Erased(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    sds_relrb(list);
    return list == nullptr;
}

// The filters of the library's "X" selections, as the call log prints them.
std::vector<std::string> Filters(const host::TestSession& session) {
    std::vector<std::string> filters;
    // sds_ssget takes the mode, two points and then the filter, which makes the filter argument 3
    // counted from 0. A "?" marks a call logged with fewer arguments.
    for (const host::CallRecord& call : session.Calls().Calls("sds_ssget"))
        filters.push_back(call.arguments.size() > 3 ? call.arguments[3] : "?");
    return filters;
}

TEST(GetSel, GripsTheObjectsOfThePickedTypeOnThePickedLayer) {
    struct Case {
        const char* what;
        const char* first; // "LINE1", "DOTTED", "DASHED", "CIRCLE", or a script line
        // Null and the empty string differ: "" sends an Enter as the second answer, null sends
        // nothing because the command has already ended.
        const char* second;
        const char* collecting;        // the first line printed, empty for none
        std::vector<const char*> kept; // what ERASE "P" leaves of line1 line2 circle dotted dashed ("y" kept)
        const char* count;             // the count line, empty for none
        int answer;
    };
    // The first pick gives the layer and the second the type. In the first case LINE1 gives "P#1"
    // and DOTTED gives LINE, so line1 and line2 go; the circle stays for its type, the dotted line
    // for its layer. A skipped or missed pick drops that condition, as in the fourth case, where
    // all four lines go and only the circle is kept.
    const Case cases[] = {
        {"a type on a layer with wild-card characters",
         "LINE1",
         "DOTTED",
         "\n收集 P#1 层上的 LINE 类型对象...\n",
         {"n", "n", "y", "y", "y"},
         "\n2个对象已放在激活的选择集内!",
         LINK_OK},
        {"all types on a layer",
         "DOTTED",
         "",
         "\n收集 A.B 层上的所有类型对象...\n",
         {"y", "y", "y", "n", "y"},
         "\n1个对象已放在激活的选择集内!",
         LINK_OK},
        {"one type on all layers",
         "",
         "CIRCLE",
         "\n收集所有层上的 CIRCLE 类型对象...\n",
         {"y", "y", "n", "y", "y"},
         "\n1个对象已放在激活的选择集内!",
         LINK_OK},
        {"a miss skips the layer",
         "::pick 500,500",
         "DASHED",
         "\n收集所有层上的 LINE 类型对象...\n",
         {"n", "n", "y", "n", "n"},
         "\n4个对象已放在激活的选择集内!",
         LINK_OK},
        {"everything", "", "", "", {"n", "n", "n", "n", "n"}, "\n5个对象已放在激活的选择集内!", LINK_OK},
        {"nothing of that type on that layer",
         "DASHED",
         "CIRCLE",
         "\n收集 A-B 层上的 CIRCLE 类型对象...\n",
         {"y", "y", "y", "y", "y"},
         "",
         LINK_OK},
        {"Escape at the type keeps everything",
         "LINE1",
         "::escape",
         "",
         {"y", "y", "y", "y", "y"},
         "",
         LINK_OK},
        {"Escape at the layer fails", "::escape", nullptr, "", {"y", "y", "y", "y", "y"}, "", LINK_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        Drawing drawing;
        // Entities differ from session to session, so the table holds words that become picks
        // here. Any other word, such as "::escape" or "", goes to the script unchanged.
        auto answer = [&](const char* what) {
            const std::string word = what;
            if (word == "LINE1")
                return Pick(drawing.line1);
            if (word == "DOTTED")
                return Pick(drawing.dotted);
            if (word == "DASHED")
                return Pick(drawing.dashed);
            if (word == "CIRCLE")
                return Pick(drawing.circle);
            return word;
        };
        std::vector<std::string> lines = {"GETSEL", answer(c.first)};
        // After an Escape at the layer no second answer may be sent, or it would be read as a
        // command of its own before ERASE.
        if (c.second)
            lines.push_back(answer(c.second));
        // Erasing the previous selection turns what was gripped into something that can be
        // checked: the objects that are gone were in the set.
        lines.insert(lines.end(), {"ERASE", "P", ""});
        RunLines(session, lines);
        const EntityName* entities[] = {&drawing.line1, &drawing.line2, &drawing.circle, &drawing.dotted,
                                        &drawing.dashed};
        // The order of this array must match the columns of `kept`.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Erased(*entities[i]), std::string(c.kept[i]) == "n") << "entity " << i;
        }
        if (*c.collecting) {
            EXPECT_THAT(session.Transcript(), HasSubstr(c.collecting));
        }
        if (*c.count) {
            EXPECT_THAT(session.Transcript(), HasSubstr(c.count));
        } else {
            // The text is searched without its number, so a count line of any size would fail the
            // case.
            EXPECT_THAT(session.Transcript(), Not(HasSubstr("个对象已放在激活的选择集内!")));
        }
        // Finding nothing, or an Escape at the type, still answers LINK_OK; only an Escape at the
        // first prompt gives LINK_ERROR. The checks below hold on all these paths: echo is on
        // again and no selection set stays allocated.
        EXPECT_EQ(AnswerOf(session, "c:getsel"), c.answer);
        EXPECT_EQ(Variable("CMDECHO"), 1);
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(GetSel, SendsEscapedFiltersAndTheGripCommands) {
    host::TestSession session(VORL_HOST_DIR);
    Drawing drawing;
    // Two runs in one session: the first with both picks, the second with both skipped. The lists
    // below therefore hold one entry for each run, in that order.
    RunLines(session, {"GETSEL", Pick(drawing.line1), Pick(drawing.dotted), "GETSEL", "", ""});
    // The type comes before the layer in the filter, and the "#" of the layer name is escaped.
    // With both picks skipped the search has no filter at all, printed as "nil".
    EXPECT_EQ(Filters(session), (std::vector<std::string>{"((0 . \"LINE\") (8 . \"P`#1\"))", "nil"}));
    Commands grips = CommandsNamed(session, {"SELGRIPS"});
    ASSERT_EQ(grips.size(), 2u);
    // The middle argument is the selection set, whose printed name is not fixed, so only the
    // number of arguments and the closing Enter are checked. The run without a filter sends "_ALL"
    // in its place.
    EXPECT_EQ(grips[0].size(), 3u);
    EXPECT_EQ(grips[0].back(), "");
    EXPECT_EQ(grips[1], (std::vector<std::string>{"SELGRIPS", "_ALL", ""}));
    // Each run sets one undo mark and sends no other Undo.
    EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "M"}, {"Undo", "M"}}));
}

// With only layer "0" in the drawing, skipping the layer still prints that layer's name and not
// the "all layers" text that the drawing with several layers gives.
TEST(GetSel, ADrawingOfOneLayerNamesItEitherWay) {
    for (bool pickLayer : {true, false}) {
        SCOPED_TRACE(pickLayer ? "picked" : "skipped");
        host::TestSession session(VORL_HOST_DIR);
        EntityName line = Line("0", 0);
        Line("0", 2);
        RunLines(session, {"GETSEL", pickLayer ? Pick(line) : "", Pick(line)});
        EXPECT_THAT(session.Transcript(), HasSubstr("\n收集 0 层上的 LINE 类型对象...\n"));
        EXPECT_THAT(session.Transcript(), HasSubstr("\n2个对象已放在激活的选择集内!"));
    }
}

// With objects present these same answers send SELGRIPS with "_ALL"; here the command must not be
// sent at all, and an empty drawing is still no error.
TEST(GetSel, BothPicksSkippedInAnEmptyDrawingGripNothing) {
    host::TestSession session(VORL_HOST_DIR);
    RunLines(session, {"GETSEL", "", ""});
    EXPECT_TRUE(CommandsNamed(session, {"SELGRIPS"}).empty());
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("个对象已放在激活的选择集内!")));
    EXPECT_EQ(AnswerOf(session, "c:getsel"), LINK_OK);
}

} // namespace
