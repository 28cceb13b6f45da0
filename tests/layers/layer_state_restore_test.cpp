// Restoring layer states: the one "-layer" run built from the differences the restore options
// select, the current layer, and linetypes the drawing lacks.
#include "layer_states_support.h"

#include "../../layers/layer_states.h"

#include <toolbelt/list_helpers.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(LayerStateRestore, TheOptionsChooseWhatIsSent) {
    // The mask is the LMAN_OPTION text written to the ini file. Its bits decide which differences
    // between the state and the drawing are sent to the "-layer" command.
    struct Case {
        const char* mask;
        Commands sent;
        const char* aAfter; // LayerValues("A") after the restore
    };
    // Saved: A colour 5, on, unlocked, CONTINUOUS; then A becomes colour -3 (off) and locked, and
    // 0 is current.
    const Case cases[] = {
        {"0", {}, "4 -3 CONTINUOUS -3"},
        {"16", {{"-layer", "C", "5", "A", ""}}, "4 -5 CONTINUOUS -3"},
        {"1", {{"-layer", "ON", "A", ""}}, "4 3 CONTINUOUS -3"},
        {"511", {{"-layer", "C", "5", "A", "U", "A", "ON", "A", ""}}, "0 5 CONTINUOUS -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        StateSession s;
        MakeLayer("A", 0, 5);
        // A has to be current at the time of the save, because the state records which layer was
        // current.
        SetVariable("CLAYER", "A");
        ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
        SetVariable("CLAYER", "0");
        ChangeLayer("A", 4, -3);
        SetIniValue(s.ini, "LMAN_OPTION", c.mask);
        // The state was saved as "Plan", so the name is found regardless of case.
        EXPECT_EQ(RestoreLayerState("PLAN"), STATUS_OK);
        EXPECT_EQ(CmdRuns(s.session), c.sent);
        EXPECT_EQ(LayerValues("A"), c.aAfter);
        EXPECT_EQ(CurrentLayer(), "A") << "the saved current layer, whatever the mask";
    }
}

TEST(LayerStateRestore, TheCurrentLayerTurnedOffGetsItsConfirmation) {
    // The host's questions depend on EXPERT, so the same run has to work with both settings.
    for (int expert : {0, 1}) {
        SCOPED_TRACE(expert);
        StateSession s;
        MakeLayer("A", 0, -2);
        MakeLayer("B", 0, 4);
        SetVariable("CLAYER", "A");
        ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK); // A current and off
        ChangeLayer("A", 0, 2);
        ChangeLayer("B", 0, 6);
        SetVariable("EXPERT", expert);
        EXPECT_EQ(RestoreLayerState("Plan"), STATUS_OK);
        // Turning off the current layer needs a confirmation, which the Y answers. Without it the
        // following C would be taken as the reply, and B would not get its colour 4 back. A's
        // colour is 2 before and after, so it is not sent.
        EXPECT_EQ(CmdRuns(s.session), (Commands{{"-layer", "OF", "A", "Y", "C", "4", "B", ""}}));
        EXPECT_EQ(LayerValues("A"), "0 -2 CONTINUOUS -3");
        EXPECT_EQ(LayerValues("B"), "0 4 CONTINUOUS -3") << "the groups after the confirmation";
        EXPECT_EQ(CurrentLayer(), "A");
        EXPECT_EQ(Variable("EXPERT"), expert);
        EXPECT_THAT(s.session.Transcript(), Not(HasSubstr("无效")));
    }
}

TEST(LayerStateRestore, NothingDifferentRunsNothingAndTheDefaultLineweightIsEnter) {
    StateSession s;
    MakeLayer("A", 0, 5);
    ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
    EXPECT_EQ(RestoreLayerState("Plan"), STATUS_OK);
    // The state was saved a moment ago, so no value differs and no command is run.
    EXPECT_TRUE(CmdRuns(s.session).empty());

    runtime_testing::Make(
        sds_buildlist(TYPE_GROUP0, "LAYER", 2, "W", 70, 0, 62, 7, 6, "CONTINUOUS", 370, 25, 0));
    ASSERT_EQ(SaveLayerState("Weights"), STATUS_OK);
    EntityName record = {};
    ASSERT_EQ(sds_tblobjname("LAYER", "A", &record), STATUS_OK);
    ResultBuffer* list = sds_entget(&record);
    ResultBuffer* weight = FindGroup(list, 370);
    ASSERT_NE(weight, nullptr);
    // Moves A from the default lineweight, stored as -3, to 0.50 mm. The state "Weights" holds the
    // default, so the restore has to bring it back.
    weight->value.integer = 50;
    ASSERT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);
    ChangeLayer("W", 0, 7);
    EXPECT_EQ(RestoreLayerState("Weights"), STATUS_OK);
    // The default is asked for with an empty answer and not with a number. W still has its saved
    // 25 and is left out.
    EXPECT_EQ(CmdRuns(s.session), (Commands{{"-layer", "LW", "", "A", ""}}));
    EXPECT_EQ(LayerValues("A"), "0 5 CONTINUOUS -3");
    EXPECT_EQ(LayerValues("W"), "0 7 CONTINUOUS 25");
}

TEST(LayerStateRestore, AMissingLinetypeIsLoadedOnceThenReported) {
    StateSession s;
    MakeLayer("A", 0, 5);
    // The state names a linetype the host's file has and one nobody has.
    ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
    EntityName record = {};
    ASSERT_EQ(sds_tblobjname("LAYER", "A", &record), STATUS_OK);
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, "ZTQ", 0);
    ResultBuffer* list = sds_entgetx(&record, applications);
    // Edits the stored state and not the layer: the layer's own linetype is in group 6, while the
    // state's copy is a 1000 text in the extended data.
    for (ResultBuffer* node = list; node; node = node->next)
        if (node->type == 1000 && std::string(node->value.string) == "CONTINUOUS")
            SetNodeText(node, "NOSUCHTYPE");
    ASSERT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);
    sds_relrb(applications);
    // Gives the restore a second difference, so that the test can show the missing linetype does
    // not hold up the colour.
    ChangeLayer("A", 0, 3);

    EXPECT_EQ(RestoreLayerState("Plan"), STATUS_OK);
    EXPECT_EQ(CommandsNamed(s.session, {"_.-linetype"}),
              (Commands{{"_.-linetype", "_load", "NOSUCHTYPE", "vorl.lin", ""}}));
    EXPECT_THAT(s.session.Transcript(), HasSubstr("\n不能发现线型: NOSUCHTYPE 使用linetype命令调用它。"));
    EXPECT_EQ(CmdRuns(s.session), (Commands{{"-layer", "C", "5", "A", ""}})) << "the other values restored";
}

TEST(LayerStateRestore, ASavedCurrentLayerFrozenSinceEndsCurrent) {
    StateSession s;
    MakeLayer("A", 0, 5);
    SetVariable("CLAYER", "A");
    ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
    SetVariable("CLAYER", "0");
    // A can be frozen here because layer 0 was made current just before.
    ChangeLayer("A", 1, 5);
    EXPECT_EQ(RestoreLayerState("Plan"), STATUS_OK);
    // The thaw must come before A is made current again, since a frozen layer cannot be the
    // current one.
    EXPECT_EQ(CmdRuns(s.session), (Commands{{"-layer", "T", "A", ""}}));
    EXPECT_EQ(CurrentLayer(), "A");
    EXPECT_EQ(LayerValues("A"), "0 5 CONTINUOUS -3");
}

} // namespace
