// The layer-state store: the "ZTQ" groups a save writes, saving again, listing, deleting,
// renaming, the match test and the change flags.
#include "layer_states_support.h"

#include "../../layers/layer_states.h"

#include <toolbelt/list_helpers.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace layers_testing;
using Groups = std::vector<std::string>;

// Reads the session's call record, which adds up over the whole test, so a count that stays at 1
// after a second save shows that nothing was registered again.
int RegappCalls(const host::TestSession& session) {
    return static_cast<int>(session.Calls().Calls("sds_regapp").size());
}

// Copies the names into standard strings so that a whole list can be compared at once. The order
// is the one ListLayerStates gives, and the tests rely on it.
std::vector<std::string> StateNames() {
    CStringArray names;
    ListLayerStates(names);
    std::vector<std::string> out;
    for (int i = 0; i < names.GetSize(); ++i)
        out.emplace_back(names[i]);
    return out;
}

// Layer 0 gets nine groups: -3, the application name, the opening text, flags, colour, linetype,
// lineweight, plot value and the closing text. WALLS gets a tenth, "1070 1" after the linetype,
// because it is the current layer when the state is saved.
TEST(LayerStateStore, SaveWritesEveryLayersGroupsAndMarksTheCurrentOne) {
    StateSession s;
    MakeLayer("WALLS", 4, -1);
    SetVariable("CLAYER", "WALLS");
    ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
    EXPECT_EQ(StateGroups("0"), (Groups{"-3", "1001 ZTQ", "1000 {Plan", "1070 0", "1070 7", "1000 Continuous",
                                        "1071 -3", "1071 1", "1000 Plan}"}));
    EXPECT_EQ(StateGroups("WALLS"), (Groups{"-3", "1001 ZTQ", "1000 {Plan", "1070 4", "1070 -1",
                                            "1000 CONTINUOUS", "1070 1", "1071 -3", "1071 1", "1000 Plan}"}));
    EXPECT_EQ(RegappCalls(s.session), 1) << "registered once";
    ASSERT_EQ(SaveLayerState("Second"), STATUS_OK);
    EXPECT_EQ(RegappCalls(s.session), 1);
    // The second state adds only its own seven groups, since -3 and 1001 stand once for both: 9 +
    // 7 = 16. Index 9 is therefore the first group behind "1000 Plan}".
    EXPECT_EQ(StateGroups("0").size(), 16u) << "a new state goes to the end";
    EXPECT_EQ(StateGroups("0")[9], "1000 {Second");
}

// The second save of the state spells its name "PLAN". On A the old values are replaced in front
// of "Other" and the first spelling stays; B, which has no such state yet, gets the new spelling.
// The listing has to fold the two into one name.
TEST(LayerStateStore, SavingAgainReplacesTheValuesWhereTheyStand) {
    StateSession s;
    MakeLayer("A", 0, 3);
    ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
    ASSERT_EQ(SaveLayerState("Other"), STATUS_OK);
    MakeLayer("B", 0); // a layer made after the first saves
    // Flag 1 freezes the layer and the negative colour turns it off, so both saved numbers must
    // differ from the first save.
    ChangeLayer("A", 1, -5);
    ASSERT_EQ(SaveLayerState("PLAN"), STATUS_OK);
    EXPECT_EQ(StateGroups("A"),
              (Groups{"-3", "1001 ZTQ", "1000 {Plan", "1070 1", "1070 -5", "1000 CONTINUOUS", "1071 -3",
                      "1071 1", "1000 Plan}", "1000 {Other", "1070 0", "1070 3", "1000 CONTINUOUS", "1071 -3",
                      "1071 1", "1000 Other}"}));
    EXPECT_EQ(StateGroups("B"), (Groups{"-3", "1001 ZTQ", "1000 {PLAN", "1070 0", "1070 7", "1000 CONTINUOUS",
                                        "1071 -3", "1071 1", "1000 PLAN}"}));
    EXPECT_EQ(StateNames(), (std::vector<std::string>{"PLAN", "OTHER"})) << "each once, upper case";
}

TEST(LayerStateStore, DeleteAndRenameTouchOnlyTheirState) {
    StateSession s;
    MakeLayer("A", 0);
    ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
    MakeLayer("B", 0);
    ASSERT_EQ(SaveLayerState("Keep"), STATUS_OK);
    // Taken while B holds only "Keep". It proves that the deletion leaves B alone and later serves
    // as the base of the expected groups after the rename.
    Groups keepOnB = StateGroups("B");

    ASSERT_EQ(DeleteLayerState("plan"), STATUS_OK);
    EXPECT_EQ(StateNames(), (std::vector<std::string>{"KEEP"}));
    EXPECT_EQ(StateGroups("B"), keepOnB) << "B never had the state";
    // With Plan's groups gone, Keep moves up to index 2, directly behind -3 and the application
    // name.
    EXPECT_EQ(StateGroups("A")[2], "1000 {Keep");

    // The new name comes first and the old one second. The old name is given in upper case
    // although it was saved as "Keep".
    ASSERT_EQ(RenameLayerState("New", "KEEP"), STATUS_OK);
    Groups renamed = keepOnB;
    // The name stands in the opening and in the closing group, so a rename has to change both,
    // while the values between them must stay as they were.
    renamed[2] = "1000 {New";
    renamed.back() = "1000 New}";
    EXPECT_EQ(StateGroups("B"), renamed);
    EXPECT_EQ(StateNames(), (std::vector<std::string>{"NEW"}));
}

TEST(LayerStateStore, TheMatchFailsAfterAnyChangeOfTheLayers) {
    struct Case {
        const char* what;
        void (*change)();
    };
    // Every row after the first changes one thing. A layer made by MakeLayer without a colour has
    // colour 7, so the frozen row passes 7 to change only the flags, and the colour row passes 0
    // to keep them.
    const Case cases[] = {
        {"nothing changed", [] {}},
        {"a new layer", [] { MakeLayer("NEW", 0); }},
        {"a layer frozen", [] { ChangeLayer("B", 1, 7); }},
        {"another current layer", [] { SetVariable("CLAYER", "B"); }},
        {"a colour", [] { ChangeLayer("B", 0, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each row keeps one row's change out of the next.
        StateSession s;
        MakeLayer("A", 0);
        MakeLayer("B", 0);
        SetVariable("CLAYER", "A");
        ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
        c.change();
        EXPECT_EQ(LayerStateMatchesDrawing("PLAN"), std::string(c.what) == "nothing changed" ? 1 : 0);
        // A name that was never saved gives 0 as well, the same answer as a state that no longer
        // matches.
        EXPECT_EQ(LayerStateMatchesDrawing("Missing"), 0);
    }
}

TEST(LayerStateStore, ALayerWithoutRoomIsNamedAndTheOthersAreWritten) {
    StateSession s;
    MakeLayer("FULL", 0);
    MakeLayer("B", 0);
    // FULL's extended data nearly fills the room an object has.
    RegisterLayerStateApp();
    EntityName record = {};
    ASSERT_EQ(sds_tblobjname("LAYER", "FULL", &record), STATUS_OK);
    ResultBuffer* list = sds_entget(&record);
    // The chain starts with -3 and the application name; the 64 texts added below bring it to 66
    // groups, the size expected after the failed save.
    ResultBuffer* data = sds_buildlist(-3, 1001, "ZTQ", 0);
    // 64 texts of 250 characters make 16000 characters, which leaves little room for one more
    // state.
    std::string filler(250, 'x');
    for (int i = 0; i < 64; ++i)
        AppendResultBuffer(&data, NewTextGroup(1000, filler.c_str()));
    AppendResultBuffer(&list, data);
    ASSERT_EQ(sds_entmod(list), STATUS_OK);
    // The data chain was appended to list above and has no release of its own.
    sds_relrb(list);

    // The long name is written twice, with "{" in front and with "}" behind, so the state needs
    // 402 characters for its name alone. One layer that fails makes the whole call return an
    // error, yet the remaining layers must still be written.
    EXPECT_EQ(SaveLayerState(std::string(200, 'S').c_str()), STATUS_ERROR);
    EXPECT_THAT(s.session.Transcript(), ::testing::HasSubstr("\n图层 FULL 的图层状态未能写入."));
    EXPECT_EQ(StateGroups("FULL").size(), 66u) << "kept as it was";
    EXPECT_EQ(StateGroups("B").size(), 9u) << "the other layers are written";
    EXPECT_EQ(StateGroups("0").size(), 10u) << "with the current layer's marker";
}

TEST(LayerStateStore, ChangeFlagsFollowTheMask) {
    struct Case {
        int mask;
        int savedColour, currentColour; // saved as absolute value with savedOn
        int savedOn;
        const char* flagged; // letters of the flags set: o f l c t w p
    };
    // In row {1, 5, -5, 1} the current colour is negative, so the layer is off while it was saved
    // as on, which sets "o". With mask 16 the same colours set nothing, because 5 equals the
    // absolute value of -5. Saved colours 0 and 300 set nothing either, although the current
    // colour is 3. Mask 0 sets no flag whatever differs.
    const Case cases[] = {
        {511, 5, 3, 1, "fcw"}, {16, 5, 3, 1, "c"},     {16, 0, 3, 1, ""}, {16, 300, 3, 1, ""},
        {16, 5, -5, 1, ""},    {1, 5, -5, 1, "o"},     {1, 5, 5, 0, "o"}, {0, 5, -3, 0, ""},
        {2 | 8, 5, 5, 1, "f"}, {4 | 256, 5, 3, 0, ""}, {32, 5, 5, 1, ""}, {64, 5, 5, 1, "w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.savedColour << " " << c.currentColour);
        LayerStateRecord record;
        record.savedOn = c.savedOn;
        record.savedColour = c.savedColour;
        record.currentColour = c.currentColour;
        record.savedFrozen = 0;      // now frozen: currentFlags 5
        record.savedLocked = 1;      // and locked
        record.savedLineweight = 25; // now -3
        record.savedLinetype = "continuous";
        record.currentLinetype = "CONTINUOUS";
        record.SetChangeFlags(c.mask);
        // The letters are added in a fixed order, so the table has to spell its expectation in
        // that order: "fcw", not "cfw".
        std::string flagged;
        if (record.onChanged)
            flagged += 'o';
        if (record.frozenChanged)
            flagged += 'f';
        if (record.lockedChanged)
            flagged += 'l';
        if (record.colourChanged)
            flagged += 'c';
        if (record.linetypeChanged)
            flagged += 't';
        if (record.lineweightChanged)
            flagged += 'w';
        if (record.plotChanged)
            flagged += 'p';
        EXPECT_EQ(flagged, c.flagged);
        EXPECT_EQ(record.HasChanges() != 0, !flagged.empty());
    }
    // The table has no column for the plot flag, so mask 128 is tried on separate records.
    LayerStateRecord plot;
    plot.savedPlot = 0;
    plot.currentPlot = 1;
    plot.SetChangeFlags(128);
    EXPECT_EQ(plot.plotChanged, 1);
    LayerStateRecord bothPlot;
    bothPlot.savedPlot = 2;
    bothPlot.SetChangeFlags(128);
    EXPECT_EQ(bothPlot.plotChanged, 0) << "only a plot flag of 0 differs";
}

TEST(LayerStateStore, LayersOfARealDrawingWithoutPlotFlagsGetAllValueGroups) {
    StateSession s;
    std::string path = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/r2000-example.dxf";
    std::string error;
    // A drawing that cannot be opened skips the test instead of failing it.
    if (!s.session.Open(path, &error))
        GTEST_SKIP() << error;
    ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
    CStringArray layers;
    CollectLayerNames(layers);
    ASSERT_GT(layers.GetSize(), 1);
    for (int i = 0; i < layers.GetSize(); ++i) {
        SCOPED_TRACE(std::string(layers[i]));
        Groups groups = StateGroups(layers[i]);
        // The current layer has one group more than the others, so only the lower bound is fixed
        // and the last groups are addressed from the end.
        ASSERT_GE(groups.size(), 9u);
        EXPECT_EQ(groups[2], "1000 {Plan");
        EXPECT_EQ(groups.back(), "1000 Plan}");
        ResultBuffer* record = sds_tblsearch("LAYER", layers[i], 0);
        // The node found lies inside the record's chain, so the record is released only after the
        // comparison has read it.
        const ResultBuffer* plot = FindGroup(record, 290);
        EXPECT_EQ(groups[groups.size() - 2], "1071 " + std::to_string(plot ? plot->value.integer : 1))
            << "a layer without 290 plots";
        sds_relrb(record);
    }
    EXPECT_EQ(LayerStateMatchesDrawing("Plan"), 1);
}

} // namespace
