// The layer tool on layer records of every flag combination: freezing, thawing, switching on and
// off (and when a record is written back), the locked, current and existence tests, the name list,
// the refusals of deleting and merging, and highlighting the objects of layers.
#include "runtime_test_support.h"

#include "host/resbuf.h"

#include <toolbelt/layer_tool.h>
#include <toolbelt/sysvars.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace runtime_testing;

// Counts every write in the session's call log so far, so a test that needs the writes of one step
// takes the count before it and compares the difference afterwards.
size_t EntmodCount(const host::TestSession& session) { return session.Calls().Calls("sds_entmod").size(); }

// Freezing may only set bit 1 and thawing may only clear it. For flags 85 = 64 + 16 + 4 + 1 the
// freeze changes nothing and the thaw leaves 84, so the lock and the other bits survive both
// steps.
TEST(LayerTool, FreezeAndThawKeepTheOtherFlags) {
    struct Case {
        int flags;
        int frozen; // after FreezeLayer
        // Thawing runs on the result of the freeze, not on the starting flags, so a record that
        // began at 1 also ends at 0.
        int thawed; // after ThawLayer
    };
    // 1 frozen, 4 locked, 16 and 64 other flags of the record.
    const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {4, 5, 4}, {5, 5, 4}, {16, 17, 16}, {85, 85, 84}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        host::TestSession session;
        MakeLayer("L", c.flags);
        CLayerTool tool;

        size_t before = EntmodCount(session);
        tool.FreezeLayer("L");
        EXPECT_EQ(LayerFlags("L"), c.frozen);
        // A record that already has bit 1 must not be written again: flags 1, 5 and 85 expect no
        // write, flags 0, 4 and 16 expect one.
        EXPECT_EQ(EntmodCount(session) - before, c.frozen != c.flags ? 1u : 0u)
            << "written only when changed";

        before = EntmodCount(session);
        // The lower-case name must find the record made as "L", so the lookup has to ignore case.
        tool.ThawLayer("l");
        EXPECT_EQ(LayerFlags("L"), c.thawed);
        // After the freeze bit 1 is set in every case, so each row expects exactly one write here.
        EXPECT_EQ(EntmodCount(session) - before, c.thawed != c.frozen ? 1u : 0u);
        EXPECT_EQ(session.Heap().live, 0u);
    }
}

// The sign of the colour number carries the on/off state and its magnitude the colour itself.
// Colour -250 becomes 250 when switched on and -250 again when switched off, so the colour is
// never lost.
TEST(LayerTool, OnAndOffNegateTheColour) {
    struct Case {
        int colour;
        int on;
        int off;
    };
    for (const Case& c : {Case{3, 3, -3}, Case{-3, 3, -3}, Case{-250, 250, -250}}) {
        SCOPED_TRACE(c.colour);
        host::TestSession session;
        MakeLayer("L", 0, c.colour);
        CLayerTool tool;
        size_t before = EntmodCount(session);
        tool.TurnLayerOn("L");
        EXPECT_EQ(LayerColour("L"), c.on);
        // Only a negative starting colour needs a write; 3 is already on and must stay untouched.
        EXPECT_EQ(EntmodCount(session) - before, c.colour < 0 ? 1u : 0u);
        before = EntmodCount(session);
        tool.TurnLayerOff("L");
        EXPECT_EQ(LayerColour("L"), c.off);
        // The step before left the colour positive in every case, so switching off has to write
        // once.
        EXPECT_EQ(EntmodCount(session) - before, 1u);
        before = EntmodCount(session);
        tool.TurnLayerOff("L");
        EXPECT_EQ(EntmodCount(session) - before, 0u) << "an off layer stays as it is";
    }
}

// With no record to change, none of the four calls may write or leave a host buffer behind. The
// test makes no layers, so the absolute count can be compared with zero.
TEST(LayerTool, AMissingLayerIsLeftAlone) {
    host::TestSession session;
    CLayerTool tool;
    tool.FreezeLayer("NONE");
    tool.ThawLayer("NONE");
    tool.TurnLayerOn("NONE");
    tool.TurnLayerOff("NONE");
    EXPECT_EQ(EntmodCount(session), 0u);
    EXPECT_EQ(session.Heap().live, 0u);
}

// The flags 0, 1, 4 and 5 pair frozen with locked in every way, and each layer name ends in its
// flags. Only bit 4 may decide the lock: F1 is frozen yet unlocked, F5 is both and counts as
// locked.
TEST(LayerTool, LockedCurrentAndExistingLayers) {
    host::TestSession session;
    for (int flags : {0, 1, 4, 5})
        MakeLayer(("F" + std::to_string(flags)).c_str(), flags);
    CLayerTool tool;
    EXPECT_EQ(tool.IsLayerUnlocked("F0"), 1);
    EXPECT_EQ(tool.IsLayerUnlocked("F1"), 1);
    EXPECT_EQ(tool.IsLayerUnlocked("F4"), 0);
    EXPECT_EQ(tool.IsLayerUnlocked("f5"), 0);
    EXPECT_EQ(tool.IsLayerUnlocked("NONE"), 1) << "a missing layer counts as unlocked";

    SetSysVarString("CLAYER", "F4");
    // The answer is negated: 0 means the layer is the current one. The lower-case spelling must
    // still match the CLAYER value "F4".
    EXPECT_EQ(tool.IsNotCurrentLayer("f4"), 0);
    EXPECT_EQ(tool.IsNotCurrentLayer("F0"), 1);

    EXPECT_EQ(tool.CheckLayerExists("f1"), 1);
    // The transcript only grows, so the absence of the message has to be checked before the call
    // that prints it.
    EXPECT_EQ(session.Transcript().find("无效层名"), std::string::npos);
    EXPECT_EQ(tool.CheckLayerExists("NONE"), 0);
    EXPECT_THAT(session.Transcript(), ::testing::HasSubstr("\n无效层名！"));

    // This answer is negated too: 0 means the name was found. "Walls" must match "WALLS"
    // regardless of case, while "WALL" must not, because whole names are compared and not
    // beginnings.
    CStringArray names;
    names.Add("WALLS");
    names.Add("图层");
    EXPECT_EQ(tool.NotInList(names, "Walls"), 0);
    EXPECT_EQ(tool.NotInList(names, "图层"), 0);
    EXPECT_EQ(tool.NotInList(names, "WALL"), 1);
    EXPECT_EQ(session.Heap().live, 0u);
}

TEST(LayerTool, EntityLayer) {
    host::TestSession session;
    MakeLayer("图层甲", 0);
    Point3 a = {0, 0, 0}, b = {1, 1, 0};
    EntityName line = Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, "图层甲", 10, a, 11, b, 0));
    // The preset text shows whether the output was written: a call that finds no entity must leave
    // it alone rather than empty it.
    CString layer = "unchanged";
    CLayerTool().GetEntityLayer(&line, layer);
    EXPECT_EQ(std::string(layer), "图层甲");
    EntityName nothing = {};
    layer = "unchanged";
    CLayerTool().GetEntityLayer(&nothing, layer);
    EXPECT_EQ(std::string(layer), "unchanged");
}

// Mode 1 words the refusal for deleting, mode 2 for merging, and mode 3 refuses without a message.
// The current layer is the exception: it prints the same deletion text in all three modes.
TEST(LayerTool, WhichLayersMayBeDeletedOrMerged) {
    struct Case {
        const char* name;
        int mode;
        int result;
        const char* message; // printed; "" for none
    };
    const Case cases[] = {
        {"0", 1, 0, "\n无法删除图层 0."},
        {"0", 2, 0, "\n无法合并图层 0."},
        {"0", 3, 0, ""},
        {"defpoints", 1, 0, "\n无法删除定义点层."},
        {"Defpoints", 2, 0, "\n无法合并定义点层."},
        {"XREF1|WALLS", 1, 0, "\n图层 XREF1|WALLS 由外部定义不能被删除."},
        {"XREF1|WALLS", 2, 0, "\n图层 XREF1|WALLS 由外部定义不能被合并."},
        {"XREF1|WALLS", 3, 0, ""},
        {"CURRENT", 1, 0, "\n当前层不能被删除."},
        {"current", 2, 0, "\n当前层不能被删除."},
        {"CURRENT", 3, 0, "\n当前层不能被删除."},
        {"LOCKED", 1, 0, "\n图层LOCKED 被锁定不能被删除."},
        {"LOCKED", 2, 0, "\n图层LOCKED 被锁定不能被合并."},
        {"LOCKED", 3, 0, ""},
        {"PLAIN", 1, 1, ""},
        {"PLAIN", 2, 1, ""},
        {"FROZEN", 2, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
        // A fresh session for each row keeps layers and output apart. No record is made here for
        // the XREF1|WALLS or defpoints rows, whose refusals are expected all the same.
        host::TestSession session;
        MakeLayer("CURRENT", 0);
        MakeLayer("LOCKED", 4);
        MakeLayer("PLAIN", 0);
        MakeLayer("FROZEN", 1);
        SetSysVarString("CLAYER", "CURRENT");
        size_t before = session.Transcript().size();
        EXPECT_EQ(CLayerTool().CanDeleteOrMerge(c.name, c.mode), c.result);
        // Only the text printed after the position saved above is compared, so an empty message
        // proves that the call printed nothing.
        EXPECT_EQ(session.Transcript().substr(before), c.message);
    }
}

// In a selection filter a dot is a wildcard for any single non-alphanumeric character. A name
// passed on unescaped would make "A.B" select the line on "A-B" as well, which these two layers
// would reveal.
TEST(LayerTool, HighlightsTheObjectsOfALayerAndNoOther) {
    host::TestSession session;
    MakeLayer("A.B", 0);
    MakeLayer("A-B", 0);
    Point3 a = {0, 0, 0}, b = {1, 1, 0};
    EntityName dotted1 = Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, "A.B", 10, a, 11, b, 0));
    EntityName dashed = Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, "A-B", 10, a, 11, b, 0));
    EntityName dotted2 = Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 8, "a.b", 10, a, 40, 1.0, 0));
    // Reads the call log anew each time it is called. The log is cleared between the steps, so
    // each expectation sees the redraws of its own step only.
    auto redraws = [&] {
        std::vector<std::vector<std::string>> calls;
        for (const host::CallRecord& call : session.Calls().Calls("sds_redraw"))
            calls.push_back(call.arguments);
        return calls;
    };
    auto name = [](const EntityName& entity) { return host::FormatName(&entity); };

    CLayerTool tool;
    tool.HighlightLayer("A.B");
    // Redraw mode 3 highlights an entity and mode 4 ends the highlight. The circle was made on
    // "a.b", so it must be found under "A.B" too.
    EXPECT_EQ(redraws(), (std::vector<std::vector<std::string>>{{name(dotted1), "3"}, {name(dotted2), "3"}}));

    host::CallLog::Get().Clear();
    CStringArray layers;
    layers.Add("A-B");
    layers.Add("A.B");
    tool.UnhighlightLayers(layers);
    // Layers are handled in list order, so the line on "A-B" comes first although it was made
    // after the first line on "A.B".
    EXPECT_EQ(redraws(), (std::vector<std::vector<std::string>>{
                             {name(dashed), "4"}, {name(dotted1), "4"}, {name(dotted2), "4"}}));
    EXPECT_EQ(layers.GetSize(), 0) << "the list is emptied";

    host::CallLog::Get().Clear();
    MakeLayer("EMPTY", 0);
    tool.HighlightLayer("EMPTY");
    EXPECT_TRUE(redraws().empty());
    // An empty selection yields no set, so there is nothing to free, and freeing one anyway would
    // show up here.
    EXPECT_TRUE(session.Calls().Calls("sds_ssfree").empty()) << "no set was made";
    EXPECT_EQ(session.Heap().live, 0u);
}

} // namespace
