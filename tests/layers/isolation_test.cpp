// Layer isolation: LAYISO, LAYUNISO and LAYONEX, their records kept per open drawing.
#include "layer_test_support.h"

#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;
using ::testing::Not;

const char* const kRestored = "已恢复由 LAYISO 命令隔离的图层.";
const char* const kNothingToRestore = "没有要从 LAYISO 命令恢复的图层.";

// Layers in table order 0, A, B (off), F (frozen), L (locked), C (current), with a line on each.
struct IsoDrawing {
    EntityName on0, onA, onB, onF, onL, onC;

    // The order of these calls fixes the table order that the expected lists follow, as in
    // `0,A,F,L,C,`. B is off through its negative colour -7, F is frozen through flag 1 and L
    // locked through flag 4. Moving a layer here changes the expected strings in the tests below.
    IsoDrawing() {
        MakeLayer("A", 0);
        MakeLayer("B", 0, -7);
        MakeLayer("F", 1);
        MakeLayer("L", 4);
        MakeLayer("C", 0);
        SetVariable("CLAYER", "C");
        on0 = Line("0", 0);
        onA = Line("A", 2);
        onB = Line("B", 4);
        onF = Line("F", 6);
        onL = Line("L", 8);
        onC = Line("C", 10);
    }

    // Every layer's state in table order, the current one marked with "*".
    static std::vector<std::string> States() {
        // The states are read from whichever drawing is active, not from an IsoDrawing object, so
        // a test with two drawings must activate the right one before asking.
        std::vector<std::string> states;
        for (const char* layer : {"0", "A", "B", "F", "L", "C"})
            states.push_back(std::string(layer) + (CurrentLayer() == layer ? "* " : " ") + LayerState(layer));
        return states;
    }
};

const std::vector<std::string> kIsoDrawingStates = {"0 on",        "A on",        "B off",
                                                    "F on frozen", "L on locked", "C* on"};

TEST(LayIso, KeepsOnlyTheSelectedLayersOnTheFirstCurrent) {
    struct Case {
        const char* what;
        bool two; // A and L selected, else A alone
        Commands sent;
        const char* message;
        std::vector<std::string> states;
    };
    // `OFF *` turns off every layer including the new current one, which `Y` confirms, and `ON`
    // then brings back the selected ones. Freezing and locking are untouched: F ends as off and
    // still frozen, and L stays locked whether it is on or off.
    const Case cases[] = {
        {"two layers",
         true,
         {{"-LAYER", "S", "A", "OFF", "*", "Y", "ON", "A,L,", ""}},
         "已隔离 2 个图层.图层 A 为当前图层.\n",
         {"0 off", "A* on", "B off", "F off frozen", "L on locked", "C off"}},
        {"one layer",
         false,
         {{"-LAYER", "S", "A", "OFF", "*", "Y", "ON", "A,", ""}},
         "已隔离图层 A.\n",
         {"0 off", "A* on", "B off", "F off frozen", "L off locked", "C off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        IsoDrawing drawing;
        // EXPERT 1 suppresses the question about turning off the current layer. The `Y` in the
        // expected command answers that question, so the command has to run with a lower value and
        // put the user's 1 back, as checked below.
        SetVariable("EXPERT", 1);
        RunLines(session, {"LAYISO", c.two ? Select({drawing.onA, drawing.onL}) : Select({drawing.onA}), ""});
        EXPECT_THAT(session.Transcript(), HasSubstr("\n请选择要隔离图层的对象<退出>:"));
        EXPECT_EQ(LayerCommands(session), c.sent);
        EXPECT_THAT(session.Transcript(), HasSubstr(c.message));
        EXPECT_EQ(IsoDrawing::States(), c.states);
        EXPECT_EQ(AnswerOf(session, "c:layiso"), LINK_OK);
        EXPECT_EQ(Variable("EXPERT"), 1);
        EXPECT_EQ(Variable("CMDECHO"), 1);
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(LayUniso, PutsEveryLayerBackInSevenSteps) {
    host::TestSession session(VORL_HOST_DIR);
    IsoDrawing drawing;
    RunLines(session, {"LAYISO", Select({drawing.onA}), "", "LAYUNISO"});
    Commands sent = LayerCommands(session);
    // One command from LAYISO and seven from LAYUNISO. The first is skipped in the comparison that
    // follows.
    ASSERT_EQ(sent.size(), 8u);
    // The steps work in opposite pairs, each layer falling into one half: F is frozen and the
    // other five thawed, B is turned off and the other five on, L is locked and the other five
    // unlocked. Thawing comes before `SET` because a frozen layer cannot become current.
    EXPECT_EQ(Commands(sent.begin() + 1, sent.end()), (Commands{
                                                          {"-LAYER", "THAW", "0,A,B,L,C,", ""},
                                                          {"-LAYER", "FREEZE", "F,", ""},
                                                          {"-LAYER", "SET", "C", ""},
                                                          {"-LAYER", "OFF", "B,", ""},
                                                          {"-LAYER", "ON", "0,A,F,L,C,", ""},
                                                          {"-LAYER", "LOCK", "L,", ""},
                                                          {"-LAYER", "UNLOCK", "0,A,B,F,C,", ""},
                                                      }));
    EXPECT_EQ(IsoDrawing::States(), kIsoDrawingStates);
    EXPECT_THAT(session.Transcript(), HasSubstr(kRestored));
    // The whole session shows one group, opened and closed by the restore, so LAYISO itself sends
    // no such commands and a single U takes back the seven steps together.
    EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
    EXPECT_EQ(AnswerOf(session, "c:layuniso"), LINK_OK);
    EXPECT_EQ(Variable("CMDECHO"), 1);
}

TEST(LayUniso, TurnsOffAgainACurrentLayerThatWasOff) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("A", 0);
    // The negative colour makes C off although it becomes the current layer on the next line.
    MakeLayer("C", 0, -7);
    SetVariable("CLAYER", "C");
    EntityName onA = Line("A", 0);
    RunLines(session, {"LAYISO", Select({onA}), "", "LAYUNISO"});
    Commands sent = LayerCommands(session);
    // Turning off the current layer raises a question, so this step carries an extra `Y` that the
    // ordinary `OFF` step for B does not have. A `Y` sent without the question would be taken as
    // an option, which the check for `Invalid option` would show.
    EXPECT_THAT(sent, ::testing::Contains(std::vector<std::string>{"-LAYER", "OFF", "C,", "Y", ""}));
    EXPECT_EQ(CurrentLayer(), "C");
    EXPECT_EQ(LayerState("C"), "off");
    EXPECT_EQ(LayerState("A"), "on");
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("Invalid option")));
}

TEST(LayUniso, WithoutAnIsolationSaysSoOnceAndLayOnExSaysNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int messages;
    };
    const Case cases[] = {
        {"no isolation yet", {"LAYUNISO", "LAYONEX"}, 1},
        {"a second restore", {"LAYISO", "SELECT", "", "LAYUNISO", "LAYUNISO"}, 1},
        {"a cancelled isolation stores nothing", {"LAYISO", "::escape", "LAYUNISO", "LAYONEX"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        IsoDrawing drawing;
        std::vector<std::string> lines;
        for (const std::string& line : c.lines)
            lines.push_back(line == "SELECT" ? Select({drawing.onA}) : line);
        RunLines(session, lines);
        std::string transcript = session.Transcript();
        int messages = 0;
        for (std::size_t at = transcript.find(kNothingToRestore); at != std::string::npos;
             at = transcript.find(kNothingToRestore, at + 1))
            ++messages;
        // One message per case, although two commands run with nothing to restore in the first and
        // third: LAYUNISO reports it and LAYONEX stays silent. In the second case the first
        // LAYUNISO succeeds and only the repeated one reports.
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(AnswerOf(session, "c:layuniso"), LINK_ERROR);
        EXPECT_EQ(IsoDrawing::States(), kIsoDrawingStates);
    }
}

TEST(LayOnEx, TurnsOnWhatIsolationsTurnedOffThatStillExists) {
    host::TestSession session(VORL_HOST_DIR);
    IsoDrawing drawing;
    // EMPTY gets no line, so the purge can remove it after the isolation has turned it off and
    // noted it.
    MakeLayer("EMPTY", 0);
    RunLines(session,
             {"LAYISO", Select({drawing.onA}), "", "-PURGE", "LA", "EMPTY", "N", "LAYONEX", "LAYONEX"});
    EXPECT_EQ(LayerState("EMPTY"), "missing");
    Commands sent = LayerCommands(session);
    ASSERT_EQ(sent.size(), 3u);
    // With A selected, the isolation turned off 0, F, L, C and EMPTY.
    const std::vector<std::string> on = {"-LAYER", "ON", "0,F,L,C,", ""};
    EXPECT_EQ(sent[1], on) << "what the isolation turned off: not B, which was off before, nor EMPTY, gone";
    EXPECT_EQ(sent[2], on) << "the list stays for the next call";
    EXPECT_EQ(AnswerOf(session, "c:layonex"), LINK_OK);
    // LAYONEX only turns layers on. A stays current, where LAYUNISO would have gone back to C.
    EXPECT_EQ(IsoDrawing::States(),
              (std::vector<std::string>{"0 on", "A* on", "B off", "F on frozen", "L on locked", "C on"}));
}

// A second isolation before a restore replaces the record by the state it found. When some layer
// was off before it, the off list keeps what it held and gains what the second isolation turned
// off; when none was, the list becomes what is off after it.
TEST(LayIso, ASecondIsolationReplacesTheRecordAndUpdatesTheOffList) {
    struct Case {
        const char* what;
        bool allOnBetween; // LAYON between the two isolations
        const char* offList;
        const char* restoredCurrent;
    };
    // Traced: isolating A and L turns off 0, F and C, B being off already. Isolating L next adds A
    // at the end, giving `0,F,C,A,`. With LAYON in between nothing is off, so the list is built
    // anew in table order and includes B. Both restore A as current, because the first isolation
    // made it so.
    const Case cases[] = {
        {"straight after the first", false, "0,F,C,A,", "A"},
        {"with every layer on in between", true, "0,A,B,F,C,", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        IsoDrawing drawing;
        std::vector<std::string> lines = {"LAYISO", Select({drawing.onA, drawing.onL}), ""};
        if (c.allOnBetween)
            lines.push_back("LAYON");
        for (const std::string& line : {std::string("LAYISO"), Select({drawing.onL}), std::string(""),
                                        std::string("LAYUNISO"), std::string("LAYONEX")})
            lines.push_back(line);
        RunLines(session, lines);
        Commands sent = LayerCommands(session);
        // The assertion comes first because back() on an empty list is undefined.
        ASSERT_FALSE(sent.empty());
        // LAYONEX runs last in the script, so the last layer command holds the off list as it
        // stands after both isolations and the restore.
        EXPECT_EQ(sent.back(), (std::vector<std::string>{"-LAYER", "ON", c.offList, ""}));
        EXPECT_THAT(sent,
                    ::testing::Contains(std::vector<std::string>{"-LAYER", "SET", c.restoredCurrent, ""}))
            << "the restore goes back to the state the second isolation found";
    }
}

TEST(LayIso, LeavesALayerNamedLikeAPatternAlone) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("A.B", 0);
    MakeLayer("A-B", 0);
    EntityName dotted = Line("A.B", 0);
    Line("A-B", 2);
    RunLines(session, {"LAYISO", Select({dotted}), ""});
    // The same name is sent in two forms: `S` takes one layer name as it is, while `ON` takes a
    // list of patterns, where the dot needs a backquote. Unescaped, the pattern would turn A-B on
    // as well.
    EXPECT_EQ(LayerCommands(session), (Commands{{"-LAYER", "S", "A.B", "OFF", "*", "Y", "ON", "A`.B,", ""}}));
    EXPECT_EQ(LayerState("A.B"), "on");
    EXPECT_EQ(LayerState("A-B"), "off");
}

// Two drawings isolated one after the other keep their own records; restoring one, and undoing
// that restore, leaves the other as it is.
TEST(LayIso, EachOpenDrawingKeepsItsOwnRecord) {
    host::TestSession session(VORL_HOST_DIR);
    IsoDrawing first;
    // The new drawing becomes the active one, so P, Q and their lines go there, while `first`
    // holds entity names of drawing 1 that are used after switching back.
    session.NewDrawing();
    MakeLayer("P", 0);
    MakeLayer("Q", 0);
    EntityName onP = Line("P", 0);
    Line("Q", 2);
    RunLines(session,
             {"::switch Drawing1.dwg", "LAYISO", Select({first.onA}), "", "::switch Drawing2.dwg", "LAYISO",
              Select({onP}), "", "::switch Drawing1.dwg", "LAYUNISO", "::switch Drawing2.dwg"});
    // Drawing 2 is still isolated, drawing 1 restored.
    EXPECT_EQ(LayerState("P"), "on");
    EXPECT_EQ(LayerState("Q"), "off");
    EXPECT_EQ(CurrentLayer(), "P");
    // The script ends in drawing 2, so drawing 1 has to be made active before its states are read.
    host::Session::Get().SetActive(*host::Session::Get().drawings()[0]);
    EXPECT_EQ(IsoDrawing::States(), kIsoDrawingStates);
    EXPECT_EQ(AnswerOf(session, "c:layuniso"), LINK_OK);
}

TEST(LayIso, UndoingARestoreIsolatesAgainInThatDrawingOnly) {
    host::TestSession session(VORL_HOST_DIR);
    IsoDrawing first;
    session.NewDrawing();
    MakeLayer("P", 0);
    MakeLayer("Q", 0);
    EntityName onP = Line("P", 0);
    Line("Q", 2);
    // Drawing 2 is isolated first and restored last, with the isolation, the restore and the U of
    // drawing 1 in between. If the records were shared, the last LAYUNISO would work from the
    // record of drawing 1 and not turn Q on again.
    RunLines(session,
             {"::switch Drawing2.dwg", "LAYISO", Select({onP}), "", "::switch Drawing1.dwg", "LAYISO",
              Select({first.onA}), "", "LAYUNISO", "U", "::switch Drawing2.dwg", "LAYUNISO"});
    EXPECT_EQ(LayerState("P"), "on");
    EXPECT_EQ(LayerState("Q"), "on") << "drawing 2 restored by its own record";
    host::Session::Get().SetActive(*host::Session::Get().drawings()[0]);
    EXPECT_EQ(IsoDrawing::States(),
              (std::vector<std::string>{"0 off", "A* on", "B off", "F off frozen", "L off locked", "C off"}))
        << "the undone restore leaves drawing 1 isolated";
}

} // namespace
