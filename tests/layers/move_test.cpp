// Putting objects on another layer: LAYCUR (the current layer), LAYMCH (a layer picked or typed,
// made on request) and TCYD (moving the objects of one picked layer).
#include "layer_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The position of the first call of the function with the first argument, or -1.
int CallIndex(const host::TestSession& session, const std::string& function, const std::string& first) {
    // The index counts every recorded call, whatever its function, so two results from the same
    // session can be compared to tell which call came first.
    const std::vector<host::CallRecord>& records = session.Calls().records();
    // The check for an empty argument list has to come before arguments[0], since a call without
    // arguments has no first element to read.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].function == function && !records[i].arguments.empty() &&
            records[i].arguments[0] == first)
            return static_cast<int>(i);
    // A missing call gives -1, which is less than any real index, so a caller testing for "earlier
    // than" must first check that the call was found.
    return -1;
}

// The selection is made before the command starts, so LAYCUR has to finish with no further input:
// one change command for the whole set, then the count.
TEST(LayCur, PutsThePickFirstSetOnTheCurrentLayerWithoutAsking) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("WALLS", 0);
    MakeLayer("DOORS", 0);
    SetVariable("CLAYER", "DOORS");
    // None of the three lines starts on DOORS, and they come from two different layers, so finding
    // all of them on DOORS shows that each one was moved.
    EntityName a = Line("WALLS", 0), b = Line("WALLS", 2), c = Line("0", 4);
    RunLines(session, {Select({a, b, c}), "LAYCUR"});
    for (const EntityName& e : {a, b, c})
        EXPECT_EQ(LayerOf(e), "DOORS");
    EXPECT_THAT(session.Transcript(), HasSubstr("3  个对象被改变到图层:DOORS."));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("选择要改变到当前层的对象")));
    Commands changes = CommandsNamed(session, {"_.change"});
    ASSERT_EQ(changes.size(), 1u);
    // The asserts on the sizes stop the test before changes[0][1] is read or written, which would
    // be out of range if the command were missing or cut short.
    ASSERT_EQ(changes[0].size(), 7u);
    EXPECT_THAT(changes[0][1], StartsWith("<Selection set: ")) << "the change is of a selection set";
    // The set's printed name is checked by its beginning alone. Putting a fixed word in its place
    // in this copy lets the whole argument list be compared at once, including the empty item that
    // ends the selection and the one that ends the command.
    changes[0][1] = "SET";
    EXPECT_EQ(changes[0], (std::vector<std::string>{"_.change", "SET", "", "_p", "_la", "DOORS", ""}));
    // String arguments are recorded with their quotes, so the text searched for has to contain
    // them too.
    int pickFirst = CallIndex(session, "sds_ssget", "\"I\"");
    int guard = CallIndex(session, "sds_getvar", "\"cmdecho\"");
    // Without this check a missing sds_ssget call would give -1 and pass the comparison below. A
    // missing sds_getvar call fails it anyway, as no found index is below -1.
    ASSERT_GE(pickFirst, 0);
    EXPECT_LT(pickFirst, guard) << "the pick-first set is taken before the guard is built";
    EXPECT_EQ(AnswerOf(session, "C:LAYCUR"), LINK_OK);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

// The host's change command skips objects on locked layers and says how many; the count printed
// after it is of the objects it changed.
TEST(LayerMove, TheCountLeavesOutObjectsOnLockedLayers) {
    struct Case {
        const char* command;
        std::vector<const char*> answers; // after the command, for its target
        bool withUnlocked;                // a line on an unlocked layer is selected too
        const char* message;
        const char* target;
    };
    // With the unlocked line three objects are selected and two are locked, so 3 - 2 = 1 is
    // printed; without it 2 - 2 = 0. The two empty answers to LAYMCH are Enter at the target and
    // Enter to accept the current layer, which adds the current-layer wording to the message.
    const Case cases[] = {
        {"LAYCUR", {}, true, "1  个对象被改变到图层:DOORS.", "DOORS"},
        {"LAYCUR", {}, false, "0  个对象被改变到图层:DOORS.", "DOORS"},
        {"LAYMCH", {"Type", "PLAN"}, true, "1  个对象被改变到图层:PLAN.", "PLAN"},
        {"LAYMCH", {"", ""}, true, "1  个对象被改变到图层:DOORS(当前层).", "DOORS"},
        {"LAYMCH", {"Type", "PLAN"}, false, "0  个对象被改变到图层:PLAN.", "PLAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.withUnlocked ? " with" : " without") + " an unlocked one");
        // Each case gets its own session, so layers, transcript and recorded calls from one case
        // cannot satisfy the checks of the next.
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("WALLS", 0);
        // The flag value 4 marks a layer as locked; the layers made with 0 are unlocked.
        MakeLayer("FIXED", 4);
        MakeLayer("DOORS", 0);
        MakeLayer("PLAN", 0);
        SetVariable("CLAYER", "DOORS");
        // The line on WALLS is drawn in every case, even when it is not selected, so that the
        // check at the end can show an unselected object staying where it was.
        EntityName open = Line("WALLS", 0), locked = Line("FIXED", 2), other = Line("FIXED", 4);
        std::vector<std::string> lines = {
            c.withUnlocked ? Select({open, locked, other}) : Select({locked, other}), c.command};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        RunLines(session, lines);
        EXPECT_THAT(session.Transcript(), HasSubstr(c.message));
        EXPECT_THAT(session.Transcript(), HasSubstr("2 were on a locked layer."));
        EXPECT_EQ(LayerOf(locked), "FIXED");
        EXPECT_EQ(LayerOf(open), c.withUnlocked ? c.target : "WALLS");
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(LayCur, AsksForObjectsWithoutAPickFirstSet) {
    struct Case {
        const char* what;
        // "SELECT" is a placeholder, because the real answer names an entity that does not exist
        // until the case's session is running. The empty answer after it closes the selection.
        std::vector<std::string> answers; // after the command's own prompt
        const char* layerAfter;
        int answer;
    };
    // Both ways of ending without objects leave the line on WALLS and answer LINK_ERROR; a
    // cancelled and an empty selection are not told apart.
    const Case cases[] = {
        {"objects selected", {"SELECT", ""}, "DOORS", LINK_OK},
        {"Escape at the selection", {"::escape"}, "WALLS", LINK_ERROR},
        {"Enter without objects", {""}, "WALLS", LINK_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("WALLS", 0);
        MakeLayer("DOORS", 0);
        SetVariable("CLAYER", "DOORS");
        EntityName line = Line("WALLS", 0);
        std::vector<std::string> lines = {"LAYCUR"};
        for (const std::string& answer : c.answers)
            lines.push_back(answer == "SELECT" ? Select({line}) : answer);
        RunLines(session, lines);
        EXPECT_THAT(session.Transcript(), HasSubstr("\n选择要改变到当前层的对象: "));
        EXPECT_EQ(LayerOf(line), c.layerAfter);
        EXPECT_EQ(AnswerOf(session, "C:LAYCUR"), c.answer);
        // This is checked for the cancelled cases as well, so the variable has to be restored on
        // the early ways out and not just after a finished move.
        EXPECT_EQ(Variable("CMDECHO"), 1) << "the guard puts command echo back";
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

// LAYMCH with objects selected beforehand, the target named by each way the prompts allow.
TEST(LayMch, SettlesTheTargetLayer) {
    struct Case {
        const char* what;
        std::vector<std::string> answers; // "PICK" picks the object on WALLS
        const char* layerAfter;           // of the selected object
        const char* message;              // printed at the end, or null when the command was cancelled
    };
    // The selected line starts on layer 0, so "0" as the layer afterwards means it was not moved.
    // Answering no, either to the current layer or to making a missing one, leads back to the
    // target prompt, which is why a pick can follow. In the case typed as "doors" the object ends
    // on DOORS, while the message repeats the name as typed.
    const Case cases[] = {
        {"a pick on an object of WALLS", {"PICK"}, "WALLS", "1  个对象被改变到图层:WALLS."},
        {"Enter, then Enter takes the current layer",
         {"", ""},
         "DOORS",
         "1  个对象被改变到图层:DOORS(当前层)."},
        {"a missed pick, then yes",
         {"::pick 500,500", "yes"},
         "DOORS",
         "1  个对象被改变到图层:DOORS(当前层)."},
        {"Y in lower case", {"", "y"}, "DOORS", "(当前层)."},
        {"n asks for the target again", {"", "n", "PICK"}, "WALLS", "1  个对象被改变到图层:WALLS."},
        {"Type and an existing layer", {"t", "WALLS"}, "WALLS", "1  个对象被改变到图层:WALLS."},
        {"Type and the current layer in other letters",
         {"Type", "doors"},
         "DOORS",
         "1  个对象被改变到图层:doors(当前层)."},
        {"Type, a missing layer, Enter makes it",
         {"Type", "NEW ONE", ""},
         "NEW ONE",
         "1  个对象被改变到图层:NEW ONE."},
        {"Type, a missing layer, no, then a pick",
         {"Type", "NEWER", "no", "PICK"},
         "WALLS",
         "1  个对象被改变到图层:WALLS."},
        {"Escape at the target", {"::escape"}, "0", nullptr},
        {"Escape at the current-layer question", {"", "::escape"}, "0", nullptr},
        {"Escape at the typed name", {"Type", "::escape"}, "0", nullptr},
        {"Escape at the make question", {"Type", "NEWEST", "::escape"}, "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("WALLS", 0);
        MakeLayer("DOORS", 0);
        SetVariable("CLAYER", "DOORS");
        EntityName moved = Line("0", 0);
        // This line marks the target and is not part of the selection. It lies at 5, away from the
        // selected line at 0, so a pick on it cannot hit the other.
        EntityName onWalls = Line("WALLS", 5);
        std::vector<std::string> lines = {Select({moved}), "LAYMCH"};
        for (const std::string& answer : c.answers)
            lines.push_back(answer == "PICK" ? Pick(onWalls) : answer);
        RunLines(session, lines);
        EXPECT_EQ(LayerOf(moved), c.layerAfter);
        EXPECT_EQ(LayerOf(onWalls), "WALLS");
        if (c.message) {
            EXPECT_THAT(session.Transcript(), HasSubstr(c.message));
            EXPECT_EQ(AnswerOf(session, "C:LAYMCH"), LINK_OK);
        } else {
            // An unmoved object alone would not prove a clean cancel, so the change command must
            // not have been sent at all.
            EXPECT_TRUE(CommandsNamed(session, {"_.change"}).empty());
            EXPECT_EQ(AnswerOf(session, "C:LAYMCH"), LINK_ERROR);
        }
        // These names are typed in the cases where the make question is declined or escaped.
        // Neither answer may leave a new layer behind; in the other cases the checks hold
        // trivially.
        EXPECT_EQ(LayerState("NEWER"), "missing");
        EXPECT_EQ(LayerState("NEWEST"), "missing");
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(LayMch, AsksForObjectsWithoutAPickFirstSet) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("WALLS", 0);
    EntityName line = Line("0", 0), onWalls = Line("WALLS", 5);
    // The empty line ends the object selection. The pick after it answers the target prompt, so it
    // names WALLS and does not add to the selection.
    RunLines(session, {"LAYMCH", Select({line}), "", Pick(onWalls)});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n选择要改变图层的对象<退出>: "));
    EXPECT_EQ(LayerOf(line), "WALLS");
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(LayMch, MakesAMissingLayerWithColourSevenAndContinuousLines) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    // The last, empty answer is Enter at the question whether to make PLAN, which counts as yes.
    RunLines(session, {Select({line}), "LAYMCH", "Type", "PLAN", ""});
    ResultBuffer* record = sds_tblsearch("LAYER", "PLAN", 0);
    ASSERT_NE(record, nullptr);
    // The starting values differ from the expected 7, 0 and CONTINUOUS, so a record that lacks one
    // of these groups fails the test.
    int colour = 0, flags = -1;
    std::string linetype;
    for (const ResultBuffer* node = record; node; node = node->next) {
        // In a layer record group 62 is the colour, 70 the flags and 6 the linetype name. The
        // value has to be read from the union member that fits the group.
        if (node->type == 62)
            colour = node->value.integer;
        if (node->type == 70)
            flags = node->value.integer;
        if (node->type == 6)
            linetype = node->value.string;
    }
    // The caller owns the list from sds_tblsearch and must release it. The linetype was copied
    // into a std::string above, so it can still be compared afterwards.
    sds_relrb(record);
    EXPECT_EQ(colour, 7);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(linetype, "CONTINUOUS");
    EXPECT_EQ(LayerOf(line), "PLAN");
}

TEST(LayMch, ARefusedLayerNameIsReportedAndTheTargetAskedAgain) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("WALLS", 0);
    EntityName line = Line("0", 0), onWalls = Line("WALLS", 5);
    // Enter after A<B agrees to make the layer. The name is refused at that point, and the pick
    // then answers the target prompt that comes back.
    RunLines(session, {Select({line}), "LAYMCH", "Type", "A<B", "", Pick(onWalls)});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n无效的图层名."));
    EXPECT_EQ(LayerState("A<B"), "missing");
    EXPECT_EQ(LayerOf(line), "WALLS");
}

// Two-byte names whose second bytes differ only as ASCII letters would are different layers.
TEST(LayMch, ComparesTwoByteNamesWhole) {
    host::TestSession session(VORL_HOST_DIR);
    // In code page 936 the two names are the bytes 81 41 and 81 61, whose second bytes are the
    // letters A and a. A comparison that ignores case byte by byte would take them for the same
    // layer.
    MakeLayer("丄", 0);
    MakeLayer("乤", 0);
    SetVariable("CLAYER", "丄");
    EntityName line = Line("0", 0), target = Line("乤", 5);
    RunLines(session, {Select({line}), "LAYMCH", Pick(target)});
    EXPECT_EQ(LayerOf(line), "乤");
    // The full stop directly after the name matters: if the target were taken for the current
    // layer, the current-layer wording would stand between them.
    EXPECT_THAT(session.Transcript(), HasSubstr("1  个对象被改变到图层:乤."));
}

struct MoveCase {
    const char* what;
    std::vector<std::string> answers; // "PICK" picks the first line on the layer, "WINDOW" selects all
    // True when the case gives both points, so the lines on the picked layer end 10 further along
    // x.
    bool moved;
    int answer;
};

TEST(Tcyd, MovesOnlyObjectsOfThePickedLayer) {
    const MoveCase cases[] = {
        {"a window, a base point and a second point", {"PICK", "WINDOW", "", "0,0", "10,0"}, true, LINK_OK},
        {"Enter at the base point", {"PICK", "WINDOW", "", ""}, false, LINK_ERROR},
        {"Escape at the selection", {"PICK", "::escape"}, false, LINK_ERROR},
        {"Enter at the layer pick", {""}, false, LINK_ERROR},
        {"Escape at the layer pick", {"::escape"}, false, LINK_ERROR},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // A.B beside A-B: the layer filter must not take one for the other.
        MakeLayer("A.B", 0);
        // In a layer name pattern an unescaped dot matches any single character that is neither a
        // letter nor a digit, so A.B used as it stands would also match A-B.
        MakeLayer("A-B", 0);
        // A value other than BYLAYER is set first, so that the BYLAYER found at the end must come
        // from the command, also in the cases that move nothing.
        SetVariable("CECOLOR", "1");
        // The lines start at x = 0, 2, 4 and 6, all inside the window from -1,-1 to 20,1. Nothing
        // but the layer filter can therefore keep the last two from moving.
        EntityName first = Line("A.B", 0), second = Line("A.B", 2), other = Line("A-B", 4),
                   zero = Line("0", 6);
        std::vector<std::string> lines = {"TCYD"};
        for (const std::string& answer : c.answers)
            lines.push_back(answer == "PICK"     ? Pick(first)
                            : answer == "WINDOW" ? "::window -1,-1 20,1"
                                                 : answer);
        RunLines(session, lines);
        // From 0,0 to 10,0 is a shift of 10, so the lines at 0 and 2 arrive at 10 and 12.
        EXPECT_EQ(XOf(first), c.moved ? 10 : 0);
        EXPECT_EQ(XOf(second), c.moved ? 12 : 2);
        EXPECT_EQ(XOf(other), 4);
        EXPECT_EQ(XOf(zero), 6);
        EXPECT_EQ(AnswerOf(session, "C:tcyd"), c.answer);
        EXPECT_EQ(Variable("OSMODE"), 4133) << "the guard restores the object snaps";
        EXPECT_EQ(TextVariable("CECOLOR"), "BYLAYER") << "the colour for new objects stays by layer";
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(Tcyd, RefusesALockedLayer) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("FIXED", 4);
    EntityName line = Line("FIXED", 0);
    // No answers follow the pick, because the command has to end by itself once it sees that the
    // layer is locked, before it asks for objects or starts a move.
    RunLines(session, {"TCYD", Pick(line)});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n选中的图层为FIXED.实体在锁定的层上!"));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("请选取该图层需移动的部分")));
    EXPECT_TRUE(CommandsNamed(session, {"move"}).empty());
    EXPECT_EQ(AnswerOf(session, "C:tcyd"), LINK_ERROR);
}

} // namespace
