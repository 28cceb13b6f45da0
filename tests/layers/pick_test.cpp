// The current layer and layer colours by pick: TCSZ and PCHC.
#include "layer_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace layers_testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(Tcsz, MakesThePickedLayerCurrent) {
    struct Case {
        const char* what;
        std::vector<std::string> answers; // "PICK" picks the line on WALLS
        const char* current;
        int prompts; // how often the pick was asked
        int answer;
    };
    // A miss does not end the command but repeats the prompt, hence the count of 2. Enter and
    // Escape both leave layer 0 current and differ in the answer: Enter is a normal end, Escape an
    // error.
    const Case cases[] = {
        {"a pick", {"PICK"}, "WALLS", 1, LINK_OK},
        {"a miss asks again", {"::pick 500,500", "PICK"}, "WALLS", 2, LINK_OK},
        {"Enter ends", {""}, "0", 1, LINK_OK},
        {"Escape ends", {"::escape"}, "0", 1, LINK_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("WALLS", 0);
        // Starting from colour 3 shows that the command itself sets BYLAYER, even when it ends
        // without a pick.
        SetVariable("CECOLOR", "3");
        EntityName line = Line("WALLS", 0);
        std::vector<std::string> lines = {"TCSZ"};
        for (const std::string& answer : c.answers)
            lines.push_back(answer == "PICK" ? Pick(line) : answer);
        RunLines(session, lines);
        EXPECT_EQ(CurrentLayer(), c.current);
        EXPECT_EQ(CountOf(session.Transcript(), "\n请点取实体设置当前图层<回车结束>: "), c.prompts);
        EXPECT_EQ(AnswerOf(session, "C:tcsz"), c.answer);
        EXPECT_EQ(TextVariable("CECOLOR"), "BYLAYER") << "new objects take the layer's colour from now on";
        // The conversion to std::string compares the text; comparing two const char pointers would
        // compare addresses.
        if (std::string(c.current) == "WALLS") {
            EXPECT_THAT(session.Transcript(), HasSubstr("\n当前图层为WALLS:"));
            // The whole list is compared, so a second layer command would fail the test too. The
            // empty item ends the option prompt of the layer command.
            EXPECT_EQ(LayerCommands(session), (Commands{{"_.-layer", "S", "WALLS", ""}}));
        } else
            EXPECT_TRUE(LayerCommands(session).empty());
    }
}

// A drawing for PCHC: WALLS with a line of a colour of its own and one by layer, the layer A.B
// with a line of its own colour beside A-B with another, and a locked layer.
struct ColourDrawing {
    EntityName ownColour, byLayer, onDotted, onDashed, onLocked;

    // The layers and lines go into the drawing of the running session, so the tests build this
    // after their TestSession.
    ColourDrawing() {
        // All four layers start with colour 5, so a layer that still has 5 afterwards was left
        // alone. The lines given a colour of their own start with 3.
        MakeLayer("WALLS", 0, 5);
        MakeLayer("A.B", 0, 5);
        MakeLayer("A-B", 0, 5);
        MakeLayer("FIXED", 4, 5);
        ownColour = Line("WALLS", 0, 3);
        // Without a colour argument the line is by layer, which reads back as 256.
        byLayer = Line("WALLS", 2);
        onDotted = Line("A.B", 4, 3);
        onDashed = Line("A-B", 6, 3);
        onLocked = Line("FIXED", 8, 3);
    }
};

TEST(Pchc, ColoursTheLayerOrTheObject) {
    struct Case {
        const char* what;
        const char* picked; // "WALLS own", "WALLS bylayer" or "A.B"
        std::vector<std::string> answers;
        // The colours expected afterwards. A case that changed nothing would show 5, 5, 3, 256 and
        // 3.
        int wallsColour, dottedColour, ownColour, byLayerColour, onDottedColour;
        Commands layerCommands;
    };
    // Enter at the question takes the default 1, the layer. In layer mode objects with a colour of
    // their own follow: in the first case WALLS goes from 5 to 1 and the line with 3 becomes 1,
    // while the by-layer line stays 256. The second case picks the by-layer line, yet the other
    // line still changes. BYLAYER (256) and 0 are no layer colours, so no command is sent. The
    // backquote in A`.B makes the dot stand for itself.
    const Case cases[] = {
        {"Enter colours the layer and its objects of their own colour",
         "WALLS own",
         {"", "1"},
         1,
         5,
         1,
         256,
         3,
         {{"_.-layer", "c", "1", "WALLS", ""}}},
        {"1 colours the layer",
         "WALLS bylayer",
         {"1", "2"},
         2,
         5,
         2,
         256,
         3,
         {{"_.-layer", "c", "2", "WALLS", ""}}},
        {"0 colours the object alone", "WALLS own", {"0", "4"}, 5, 5, 4, 256, 3, {}},
        {"0 gives an object by layer a colour of its own", "WALLS bylayer", {"0", "4"}, 5, 5, 3, 4, 3, {}},
        {"a layer named A.B leaves A-B alone",
         "A.B",
         {"", "6"},
         5,
         6,
         3,
         256,
         6,
         {{"_.-layer", "c", "6", "A`.B", ""}}},
        {"the dialog's BYLAYER cannot colour a layer", "WALLS own", {"", "BYLAYER"}, 5, 5, 3, 256, 3, {}},
        {"Enter in the dialog gives 0, which cannot either", "WALLS own", {"", ""}, 5, 5, 3, 256, 3, {}},
        {"the dialog's BYLAYER on the object", "WALLS own", {"0", "BYLAYER"}, 5, 5, 256, 256, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        ColourDrawing drawing;
        const EntityName& picked = std::string(c.picked) == "A.B"         ? drawing.onDotted
                                   : std::string(c.picked) == "WALLS own" ? drawing.ownColour
                                                                          : drawing.byLayer;
        std::vector<std::string> lines = {"PCHC", Pick(picked)};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        // PCHC asks for another object after each one, so an extra Enter is needed to end it
        // normally.
        lines.push_back("");
        RunLines(session, lines);
        EXPECT_EQ(LayerColour("WALLS"), c.wallsColour);
        EXPECT_EQ(LayerColour("A.B"), c.dottedColour);
        // A-B and its line must keep their colours in every case; they would change if the dot in
        // A.B were taken as a wildcard.
        EXPECT_EQ(LayerColour("A-B"), 5);
        EXPECT_EQ(ColourOf(drawing.ownColour), c.ownColour);
        EXPECT_EQ(ColourOf(drawing.byLayer), c.byLayerColour);
        EXPECT_EQ(ColourOf(drawing.onDotted), c.onDottedColour);
        EXPECT_EQ(ColourOf(drawing.onDashed), 3);
        EXPECT_EQ(LayerCommands(session), c.layerCommands);
        // Mode 3 highlights an entity and mode 4 takes the highlight away. Exactly one of each, in
        // this order, means nothing stays highlighted, also when the chosen colour was refused.
        EXPECT_THAT(RedrawModes(session, picked), ElementsAre(3, 4));
        EXPECT_EQ(AnswerOf(session, "C:pchc"), LINK_OK);
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(Pchc, EscapeOrACancelledDialogEndsWithTheHighlightRemoved) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
    };
    // An empty list stands for Escape at the pick itself; the other cases pick the line first and
    // break off at a later prompt.
    const Case cases[] = {
        {"Escape at the pick", {}},
        {"Escape at the question", {"::escape"}},
        {"the dialog cancelled", {"", "::cancel"}},
        {"the dialog cancelled in object mode", {"0", "::escape"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        ColourDrawing drawing;
        bool picked = !c.answers.empty();
        std::vector<std::string> lines = {"PCHC", picked ? Pick(drawing.ownColour) : "::escape"};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        // No closing Enter is added here, because the cancel has to end the command instead of
        // leading to the next pick.
        RunLines(session, lines);
        EXPECT_EQ(LayerColour("WALLS"), 5);
        EXPECT_EQ(ColourOf(drawing.ownColour), 3);
        // Without a pick there is no entity to highlight, so no redraw may be recorded for it.
        if (picked)
            EXPECT_THAT(RedrawModes(session, drawing.ownColour), ElementsAre(3, 4));
        else
            EXPECT_TRUE(RedrawModes(session, drawing.ownColour).empty());
        EXPECT_EQ(AnswerOf(session, "C:pchc"), LINK_ERROR);
        EXPECT_EQ(Variable("OSMODE"), 4133);
    }
}

TEST(Pchc, PassesOverLockedLayersAndMissesAndGoesOnUntilEnter) {
    host::TestSession session(VORL_HOST_DIR);
    ColourDrawing drawing;
    // The marks are switched on first, so the 0 checked at the end can only come from the command.
    SetVariable("BLIPMODE", 1);
    RunLines(session, {"PCHC", Pick(drawing.onLocked), "::pick 500,500", Pick(drawing.ownColour), "0", "1",
                       Pick(drawing.onDotted), "0", "2", ""});
    EXPECT_EQ(ColourOf(drawing.onLocked), 3);
    EXPECT_TRUE(RedrawModes(session, drawing.onLocked).empty()) << "nothing asked for a locked layer";
    EXPECT_EQ(ColourOf(drawing.ownColour), 1);
    EXPECT_EQ(ColourOf(drawing.onDotted), 2);
    // Five prompts: the locked line, the miss, the two lines that get coloured, and the Enter that
    // ends the command. The colour question below appears twice, since the locked line and the
    // miss lead straight back to the pick.
    EXPECT_EQ(CountOf(session.Transcript(), "\n选择需改变颜色的图层实体<回车结束>:"), 5);
    EXPECT_EQ(CountOf(session.Transcript(), "\n改变颜色 (图层→1, 选中的实体→0) <1>:"), 2);
    EXPECT_EQ(AnswerOf(session, "C:pchc"), LINK_OK);
    EXPECT_EQ(Variable("BLIPMODE"), 0) << "the marks stay off after the command";
    EXPECT_EQ(Variable("OSMODE"), 4133) << "the object snaps come back";
}

} // namespace
