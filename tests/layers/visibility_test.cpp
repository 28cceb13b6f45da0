// Turning off, freezing and locking the layers of selected objects: LAYOFF, LAYOFFEX, LAYFRZ,
// LAYLCK and their second names.
#include "layer_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// The position of the first call matching function and arguments, or -1.
int CallIndex(const host::TestSession& session, const std::string& function,
              const std::vector<std::string>& arguments, std::size_t from = 0) {
    const std::vector<host::CallRecord>& records = session.Calls().records();
    for (std::size_t i = from; i < records.size(); ++i)
        if (records[i].function == function && records[i].arguments == arguments)
            return static_cast<int>(i);
    // A missing call gives -1, which comes before every real position, so the checks that compare
    // these indices also fail when a call was not made at all.
    return -1;
}

TEST(LayerVisibility, EachCommandSwitchesTheLayersOfTheSelection) {
    struct Case {
        const char* command;
        const char* registered;
        const char* prompt;
        Commands sent;
        const char* walls; // states after the command
        const char* doors;
        const char* current;
    };
    const char* kOff = "\n请选择要关闭图层的对象<退出>:";
    const char* kFreeze = "\n请选择要冻结图层的对象<退出>:";
    const char* kLock = "\n请选择要锁定图层的对象<退出>:";
    // CUR is the current layer. Turning it off makes the host ask for confirmation, hence the
    // extra Y after the names; freezing and locking send no Y. The current layer cannot be frozen,
    // so CUR is sent with F yet stays plain on, while it can be locked like the others.
    const Case cases[] = {
        {"LAYOFF", "c:layoff", kOff, {{"-LAYER", "OF", "Walls,Doors,CUR", "Y", ""}}, "off", "off", "off"},
        {"LAYER_CLOSE",
         "c:layer_close",
         kOff,
         {{"-LAYER", "OF", "Walls,Doors,CUR", "Y", ""}},
         "off",
         "off",
         "off"},
        {"LAYOFFEX", "c:layoffex", kOff, {{"-LAYER", "OF", "Walls,Doors,CUR", "Y", ""}}, "off", "off", "off"},
        {"LAYER_CLOSEEX",
         "c:layer_closeex",
         kOff,
         {{"-LAYER", "OF", "Walls,Doors,CUR", "Y", ""}},
         "off",
         "off",
         "off"},
        {"LAYFRZ",
         "c:layfrz",
         kFreeze,
         {{"-LAYER", "F", "Walls,Doors,CUR", ""}},
         "on frozen",
         "on frozen",
         "on"},
        {"LAYER_FREEZEN",
         "c:layer_freezen",
         kFreeze,
         {{"-LAYER", "F", "Walls,Doors,CUR", ""}},
         "on frozen",
         "on frozen",
         "on"},
        {"LAYLCK",
         "c:laylck",
         kLock,
         {{"-LAYER", "LO", "Walls,Doors,CUR", ""}},
         "on locked",
         "on locked",
         "on locked"},
        {"LAYER_LOCK",
         "c:layer_lock",
         kLock,
         {{"-LAYER", "LO", "Walls,Doors,CUR", ""}},
         "on locked",
         "on locked",
         "on locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("Walls", 0);
        MakeLayer("Doors", 0);
        MakeLayer("CUR", 0);
        SetVariable("CLAYER", "CUR");
        // The same layer spelled twice: the spelling met first is kept.
        EntityName a = Line("Walls", 0), b = Line("WALLS", 2), d = Line("Doors", 4), e = Line("CUR", 6);
        // Select answers the selection prompt and the empty line ends it. Four lines on three
        // layers must give three names in the order of the picked objects, with Walls and WALLS
        // counted as one.
        RunLines(session, {c.command, Select({a, b, d, e}), ""});
        EXPECT_THAT(session.Transcript(), HasSubstr(c.prompt));
        EXPECT_EQ(LayerCommands(session), c.sent);
        EXPECT_EQ(LayerState("Walls"), c.walls);
        EXPECT_EQ(LayerState("Doors"), c.doors);
        EXPECT_EQ(LayerState("CUR"), c.current);
        EXPECT_EQ(AnswerOf(session, c.registered), LINK_OK);
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

// The layer command reads its names as wild-card patterns, so a special character in a name has to
// be sent behind a backquote. Unescaped, the dot in A.B matches a non-alphanumeric character and
// would turn off A-B as well; the # in W# matches a digit and would catch W1.
TEST(LayerVisibility, NamesAreSentAsTheyMatchOnlyThemselves) {
    struct Case {
        const char* what;
        std::vector<const char*> picked; // layers of the selected lines
        const char* names;
        const char* unchanged; // a layer that must stay on
    };
    // The two Chinese names differ in their trail byte, 41 against 61 in hex, which are A and a in
    // ASCII. A byte-by-byte comparison that ignores case would take them for one layer and drop
    // the second.
    const Case cases[] = {
        {"one name goes without a comma", {"A.B"}, "A`.B", "A-B"},
        {"two-byte names are not folded together", {"丄", "乤"}, "丄,乤", "A-B"},
        {"a name with a wild card", {"W#"}, "W`#", "W1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        for (const char* layer : {"A.B", "A-B", "丄", "乤", "W#", "W1"})
            MakeLayer(layer, 0);
        std::string select = "::select";
        double x = 0;
        for (const char* layer : c.picked)
            select += " " + Handle(Line(layer, x += 2));
        Line(c.unchanged, 100);
        RunLines(session, {"LAYOFF", select, ""});
        // No Y follows the names here because the current layer is not among them.
        EXPECT_EQ(LayerCommands(session), (Commands{{"-LAYER", "OF", c.names, ""}}));
        for (const char* layer : c.picked)
            EXPECT_EQ(LayerState(layer), "off") << layer;
        EXPECT_EQ(LayerState(c.unchanged), "on");
    }
}

// OUTER holds lines on L1 and L2 and a reference (on layer 0) to INNER, which holds a line on L3;
// the selected reference lies on R.
TEST(LayerVisibility, NestingAddsTheLayersInsideBlockReferencesDepthFirst) {
    struct Case {
        const char* command;
        const char* names;
    };
    // LAYOFFEX goes into the blocks: R is the layer of the picked reference, L1 and L2 come from
    // the lines of OUTER, 0 from the nested reference to INNER and L3 from the line inside that.
    // The other two commands stop at the picked object.
    const Case cases[] = {
        {"LAYOFF", "R"},
        {"LAYOFFEX", "R,L1,L2,0,L3"},
        {"LAYFRZ", "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        host::TestSession session(VORL_HOST_DIR);
        for (const char* layer : {"R", "L1", "L2", "L3", "CUR"})
            MakeLayer(layer, 0);
        SetVariable("CLAYER", "CUR");
        Block("INNER", {"L3"});
        Block("OUTER", {"L1", "L2"}, "INNER");
        EntityName reference = Insert("OUTER", "R", 0);
        RunLines(session, {c.command, Select({reference}), ""});
        ASSERT_EQ(LayerCommands(session).size(), 1u);
        EXPECT_EQ(LayerCommands(session)[0][2], c.names);
        EXPECT_EQ(LayerCommands(session)[0].size(), 4u) << "the current layer is not among them";
    }
}

// A damaged drawing whose block SELF holds a reference to itself: the walk ends where the block
// comes round again.
TEST(LayerVisibility, NestingStopsAtABlockThatRefersToItself) {
    host::TestSession session(VORL_HOST_DIR);
    std::string path = session.WorkPath("self.dxf");
    // The drawing is written by hand as DXF, where a line with a group code is followed by a line
    // with its value. For a layer, 70 holds the flags, 62 the colour and 6 the linetype.
    std::string layers;
    for (const char* name : {"0", "R", "L1"})
        layers += std::string("0\nLAYER\n2\n") + name + "\n70\n0\n62\n7\n6\nCONTINUOUS\n";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The block holds a line on L1 and then an INSERT of SELF on layer 0. The drawing's one entity
    // is a reference with handle A0 on layer R, which the script selects.
    std::fputs(("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n" + layers +
                "0\nENDTAB\n0\nENDSEC\n"
                "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nSELF\n70\n0\n10\n0\n20\n0\n30\n0\n"
                "0\nLINE\n8\nL1\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                "0\nINSERT\n8\n0\n2\nSELF\n10\n0\n20\n5\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
                "0\nSECTION\n2\nENTITIES\n0\nINSERT\n5\nA0\n8\nR\n2\nSELF\n10\n0\n20\n0\n30\n0\n"
                "0\nENDSEC\n0\nEOF\n")
                   .c_str(),
               file);
    std::fclose(file);
    std::string error;
    ASSERT_NE(session.Open(path, &error), nullptr) << error;
    RunLines(session, {"LAYOFFEX", "::select A0", ""});
    // R comes from the picked reference, L1 and 0 from the first pass through SELF: the inner
    // reference still gives its own layer, but its block is not entered again. Layer 0 is current,
    // so the Y is sent.
    EXPECT_EQ(LayerCommands(session), (Commands{{"-LAYER", "OF", "R,L1,0", "Y", ""}}));
    EXPECT_EQ(LayerState("L1"), "off");
    EXPECT_EQ(AnswerOf(session, "c:layoffex"), LINK_OK);
}

TEST(LayerVisibility, ExpertIsZeroWhileTheLayerCommandRuns) {
    host::TestSession session(VORL_HOST_DIR);
    // A nonzero EXPERT suppresses the host's question about turning off the current layer, and the
    // Y would then be read as the answer to another prompt. Starting from 3 also shows whether the
    // user's setting comes back.
    SetVariable("EXPERT", 3);
    EntityName line = Line("0", 0);
    RunLines(session, {"LAYOFF", Select({line}), ""});
    EXPECT_EQ(LayerState("0"), "off") << "the host asked about the current layer and took the Y";
    int zero = CallIndex(session, "sds_setvar", {"\"EXPERT\"", "(0)"});
    int command = CallIndex(session, "sds_command", {"\"-LAYER\"", "\"OF\"", "\"0\"", "\"Y\"", "\"\""});
    int back = CallIndex(session, "sds_setvar", {"\"EXPERT\"", "(3)"});
    ASSERT_GE(zero, 0);
    EXPECT_LT(zero, command);
    EXPECT_LT(command, back);
    EXPECT_EQ(Variable("EXPERT"), 3);
    EXPECT_EQ(Variable("CMDECHO"), 1);
}

TEST(LayerVisibility, ACancelledSelectionTouchesNothing) {
    for (const char* command : {"LAYOFF", "LAYOFFEX", "LAYFRZ", "LAYLCK"}) {
        SCOPED_TRACE(command);
        host::TestSession session(VORL_HOST_DIR);
        Line("0", 0);
        RunLines(session, {command, "::escape"});
        EXPECT_TRUE(LayerCommands(session).empty());
        // No variable is written before the selection succeeds, so a cancel leaves nothing to put
        // back.
        EXPECT_TRUE(session.Calls().Calls("sds_setvar").empty());
        EXPECT_EQ(LayerState("0"), "on");
        EXPECT_EQ(AnswerOf(session, std::string("c:") + command), LINK_ERROR);
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

} // namespace
