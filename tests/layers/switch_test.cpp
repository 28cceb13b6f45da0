// Switching all layers on or thawed (LAYON, LAYTHW and their other names), unlocking the layers of
// gathered objects (LAYULK) and turning off the layers of picked objects (LAYEROFF) with its
// nesting setting in the ini file.
#include "layer_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace layers_testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(AllLayers, OnAndThawWithOneLayerCommandEach) {
    struct Case {
        const char* command;
        const char* registered;
        Commands sent;
        const char* stateAfter; // of a layer that was off, frozen and locked
    };
    const Case cases[] = {
        {"LAYON", "c:layon", {{"-LAYER", "ON", "*", ""}}, "on frozen locked"},
        {"LAYOPA", "c:layopa", {{"-LAYER", "ON", "*", ""}}, "on frozen locked"},
        {"LAYER_OPENALL", "c:layer_openall", {{"-LAYER", "ON", "*", ""}}, "on frozen locked"},
        {"LAYTHW", "c:laythw", {{"-LAYER", "T", "*", ""}}, "off locked"},
        {"LAYTHA", "c:laytha", {{"-LAYER", "T", "*", ""}}, "off locked"},
        {"LAYER_THRAWALL", "c:layer_thrawall", {{"-LAYER", "T", "*", ""}}, "off locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("HIDDEN", 5, -3);
        MakeLayer("OTHER", 1, -3);
        RunLines(session, {c.command});
        EXPECT_EQ(LayerCommands(session), c.sent);
        EXPECT_EQ(LayerState("HIDDEN"), c.stateAfter);
        EXPECT_EQ(AnswerOf(session, c.registered), LINK_OK);
        EXPECT_EQ(Variable("CMDECHO"), 1);
        EXPECT_THAT(session.Transcript(), Not(HasSubstr("Enter an option"))) << "no echo while it runs";
    }
}

// A drawing for LAYULK: lines on the locked layers A and A.B, the unlocked B, and the locked A-B.
struct UnlockDrawing {
    EntityName onA, onB, onDotted, onDashed;

    UnlockDrawing() {
        MakeLayer("A", 4);
        MakeLayer("B", 0);
        MakeLayer("A.B", 4);
        MakeLayer("A-B", 4);
        onA = Line("A", 0);
        onB = Line("B", 2);
        onDotted = Line("A.B", 4);
        onDashed = Line("A-B", 10);
    }
};

std::string UnlockedLine(const char* layer) { return std::string("\n图层：") + layer + " 已经被解锁.\n"; }

TEST(LayUlk, UnlocksTheLockedLayersOfTheGatheredObjects) {
    struct Case {
        const char* what;
        std::vector<std::string> answers; // "A", "B", "A.B" pick the line on that layer
        const char* sent;                 // the name list of "-LAYER" "U", or null for none
        std::vector<const char*> printed; // the layers named in the closing lines
        const char* count;                // the count of a crossing, or null
    };
    const Case cases[] = {
        {"picks of A and B", {"A", "B", ""}, "A,", {"A", "B"}, nullptr},
        {"A.B is not A-B", {"A.B", ""}, "A`.B,", {"A.B"}, nullptr},
        {"All takes every object", {"all", ""}, "A,A`.B,A`-B,", {"A", "B", "A.B", "A-B"}, nullptr},
        {"a miss starts a crossing window",
         {"::pick -50,-50", "5,1", ""},
         "A,A`.B,",
         {"A", "B", "A.B"},
         "找到 3 个.\n\n"},
        {"Escape at the crossing's corner selects nothing",
         {"::pick -50,-50", "::escape", "B", ""},
         nullptr,
         {"B"},
         nullptr},
        {"a crossing that catches nothing", {"::pick -50,-50", "-60,-60", "B", ""}, nullptr, {"B"}, nullptr},
        {"Enter at once", {""}, nullptr, {}, nullptr},
        {"Escape ends without a change", {"A", "::escape"}, nullptr, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        UnlockDrawing drawing;
        std::vector<std::string> lines = {"LAYULK"};
        for (const std::string& answer : c.answers)
            lines.push_back(answer == "A"     ? Pick(drawing.onA)
                            : answer == "B"   ? Pick(drawing.onB)
                            : answer == "A.B" ? Pick(drawing.onDotted)
                                              : answer);
        RunLines(session, lines);
        if (c.sent)
            EXPECT_EQ(LayerCommands(session), (Commands{{"-LAYER", "U", c.sent, ""}}));
        else
            EXPECT_TRUE(LayerCommands(session).empty());
        for (const char* layer : c.printed)
            EXPECT_THAT(session.Transcript(), HasSubstr(UnlockedLine(layer)));
        EXPECT_EQ(CountOf(session.Transcript(), " 已经被解锁."), static_cast<int>(c.printed.size()));
        if (c.count)
            EXPECT_THAT(session.Transcript(), HasSubstr(c.count));
        else
            EXPECT_THAT(session.Transcript(), Not(HasSubstr("找到 ")));
        EXPECT_EQ(LayerState("A-B"), c.sent && std::string(c.sent) == "A,A`.B,A`-B," ? "on" : "on locked");
        EXPECT_EQ(AnswerOf(session, "c:layulk"), LINK_OK);
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(LayUlk, HighlightsWhatIsGatheredUntilTheEnd) {
    host::TestSession session(VORL_HOST_DIR);
    UnlockDrawing drawing;
    RunLines(session, {"LAYULK", Pick(drawing.onA), Pick(drawing.onB), ""});
    EXPECT_THAT(RedrawModes(session, drawing.onA), ElementsAre(3, 3, 4));
    EXPECT_THAT(RedrawModes(session, drawing.onB), ElementsAre(3, 4));
    EXPECT_EQ(LayerState("A"), "on");
    EXPECT_EQ(CountOf(session.Transcript(), "\n请选择需要解锁对象的图层:"), 3);
}

TEST(LayUlk, TakesObjectsSelectedBeforehandWithoutAsking) {
    host::TestSession session(VORL_HOST_DIR);
    UnlockDrawing drawing;
    RunLines(session, {Select({drawing.onA, drawing.onB}), "LAYER_UNLOCK"});
    EXPECT_EQ(LayerCommands(session), (Commands{{"-LAYER", "U", "A,", ""}}));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("请选择需要解锁对象的图层")));
    EXPECT_TRUE(session.Calls().Calls("sds_redraw").empty());
    EXPECT_EQ(LayerState("A"), "on");
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

// A drawing for LAYEROFF: OUTER (referenced on LO) holds a reference to INNER, whose line lies on
// LN; the external reference XR (referenced on LX) holds a line on LXI; a plain line lies on LP.
struct NestedDrawing {
    EntityName outer, xref, plain, onCurrent;

    NestedDrawing() {
        for (const char* layer : {"LO", "LN", "LX", "LXI", "LP", "CUR"})
            MakeLayer(layer, 0);
        SetVariable("CLAYER", "CUR");
        Block("INNER", {"LN"});
        Block("OUTER", {}, "INNER");
        Xref("XR", {"LXI"});
        outer = Insert("OUTER", "LO", 0);
        xref = Insert("XR", "LX", 20);
        plain = Line("LP", 40);
        onCurrent = Line("CUR", 60);
    }
};
const char* kInBlock = "::pick 0.5,5";
const char* kInXref = "::pick 20.5,0";
const char* kPlain = "::pick 40.5,0";

TEST(LayerOff, APickStandsForWhatTheSettingSays) {
    struct Case {
        const char* ini;     // the value in the ini file, or null for none
        const char* shown;   // the setting's name in the first line
        const char* inBlock; // the layer turned off by a pick inside the nested block
        const char* inXref;  // by a pick inside the external reference
    };
    const Case cases[] = {
        {nullptr, "块(B)", "LO", "LXI"}, {"B", "块(B)", "LO", "LXI"}, {"E", "图元(E)", "LO", "LXI"},
        {"n", "无(N)", "LO", "LX"},      {"N", "无(N)", "LO", "LX"},  {"X", "块(B)", "LO", "LXI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "none");
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        if (c.ini)
            SetIniValue(ini, "EXCMDLAYEROFF", c.ini);
        NestedDrawing drawing;
        RunLines(session, {"LAYEROFF", kInBlock, kInXref, kPlain, ""});
        EXPECT_THAT(session.Transcript(), HasSubstr(std::string("\n当前设置: 块嵌套级别 = ") + c.shown));
        EXPECT_EQ(LayerCommands(session), (Commands{{"-LAYER", "OFF", c.inBlock, ""},
                                                    {"-LAYER", "OFF", c.inXref, ""},
                                                    {"-LAYER", "OFF", "LP", ""}}));
        for (const char* layer : {c.inBlock, c.inXref, "LP"})
            EXPECT_EQ(LayerState(layer), "off") << layer;
        EXPECT_EQ(LayerState("LN"), "on");
        EXPECT_EQ(IniValue(ini, "EXCMDLAYEROFF"), c.ini ? c.ini : "(none)") << "reading writes nothing";
        EXPECT_EQ(AnswerOf(session, "c:layeroff"), LINK_OK);
    }
}

TEST(LayerOff, TheSettingsPromptStoresTheAnswer) {
    struct Case {
        const char* ini;
        const char* answer;
        const char* shown;  // the current value's name at the prompt
        const char* stored; // in the ini file afterwards
        const char* inXref; // the layer a pick inside the external reference turns off afterwards
    };
    const Case cases[] = {
        {"B", "N", "块(B)", "N", "LX"}, {"N", "e", "无(N)", "E", "LXI"},
        {"X", "", "块(B)", "X", "LXI"}, {nullptr, "", "块(B)", "B", "LXI"},
        {"n", "", "无(N)", "n", "LX"},  {"E", "::escape", "图元(E)", "E", "LXI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ini ? c.ini : "none") + " " + c.answer);
        host::TestSession session(VORL_HOST_DIR);
        std::string ini = UseOwnIniFile(session);
        if (c.ini)
            SetIniValue(ini, "EXCMDLAYEROFF", c.ini);
        NestedDrawing drawing;
        RunLines(session, {"LAYEROFF", "s", c.answer, kInXref, ""});
        EXPECT_THAT(session.Transcript(),
                    HasSubstr(std::string("\n输入块选择嵌套级别 [块(B)/图元(E)/无(N)]<") + c.shown + ">"));
        EXPECT_EQ(IniValue(ini, "EXCMDLAYEROFF"), c.stored);
        EXPECT_EQ(LayerCommands(session), (Commands{{"-LAYER", "OFF", c.inXref, ""}}));
    }
}

// An ini file that cannot be written: the new setting holds for the command and the failure is
// said once.
TEST(LayerOff, ASettingThatCannotBeWrittenIsSaidOnce) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    std::filesystem::create_directory(session.WorkPath("vorl.ini"));
    NestedDrawing drawing;
    RunLines(session, {"LAYEROFF", "s", "N", kInXref, ""});
    EXPECT_EQ(CountOf(session.Transcript(), "\n无法保存设置到 " + ini + "."), 1);
    EXPECT_EQ(LayerCommands(session), (Commands{{"-LAYER", "OFF", "LX", ""}})) << "the setting N holds";
}

TEST(LayerOff, MissesEnterEscapeAndTheCurrentLayer) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        Commands sent;
        int misses;          // "未选择对象。" printed
        const char* current; // the state of the current layer afterwards
    };
    const Case cases[] = {
        {"a miss goes on", {"::pick 500,500", kPlain, ""}, {{"-LAYER", "OFF", "LP", ""}}, 1, "on"},
        {"Escape ends", {kPlain, "::escape"}, {{"-LAYER", "OFF", "LP", ""}}, 0, "on"},
        {"the current layer is confirmed", {"CURRENT", ""}, {{"-LAYER", "OFF", "CUR", "Y", ""}}, 0, "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        NestedDrawing drawing;
        SetVariable("EXPERT", 2);
        std::vector<std::string> lines = {"LAYEROFF"};
        for (const std::string& answer : c.answers)
            lines.push_back(answer == "CURRENT" ? Pick(drawing.onCurrent) : answer);
        RunLines(session, lines);
        EXPECT_EQ(LayerCommands(session), c.sent);
        EXPECT_EQ(CountOf(session.Transcript(), "\n未选择对象。"), c.misses);
        EXPECT_EQ(LayerState("CUR"), c.current);
        EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
        EXPECT_EQ(AnswerOf(session, "c:layeroff"), LINK_OK);
        EXPECT_EQ(Variable("EXPERT"), 2);
        EXPECT_EQ(Variable("CMDECHO"), 1);
        EXPECT_THAT(session.Transcript(), Not(HasSubstr("Invalid option"))) << "no item strays into -LAYER";
    }
}

// The layers one LAYEROFF turned off come back with one undo, also when the current layer was
// among them.
TEST(LayerOff, OneUndoTakesBackEveryPick) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    NestedDrawing drawing;
    RunLines(session, {"LAYEROFF", kPlain, Pick(drawing.onCurrent), "", "U"});
    EXPECT_EQ(LayerState("LP"), "on");
    EXPECT_EQ(LayerState("CUR"), "on");
}

} // namespace
