// COPYTOLAYER: the selection (pick-first or asked), the layer dialog (list, typed name with the
// offer to create it, pick), the refused names, and the copies moved onto the target layer or
// taken back.
#include "layer_test_support.h"

#include "host/dxf.h"
#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Lines on A and B, an object on DIM, and the layers WALLS and 0.
struct CopyDrawing {
    EntityName onA, onB, onDim;

    // The order of creation matters: onDim is drawn last, so EntitiesAfter(drawing.onDim) returns
    // just what a command added. The lines stand at x = 0, 2 and 20, which lets a test tell by x
    // which line a copy came from.
    CopyDrawing() {
        for (const char* layer : {"A", "B", "WALLS", "DIM"})
            MakeLayer(layer, 0);
        onA = Line("A", 0);
        onB = Line("B", 2);
        onDim = Line("DIM", 20);
    }
};

// The entities after the drawing's first `count` ones, as (layer, x) pairs.
std::vector<std::pair<std::string, double>> EntitiesAfter(const EntityName& last) {
    std::vector<std::pair<std::string, double>> found;
    // The walk starts behind `last`, which is not part of the result. It runs on a local copy
    // because sds_entnext writes each entity it finds over the name it started from. With nothing
    // behind `last` the loop body is not entered and the result is empty.
    EntityName entity = last;
    while (sds_entnext(&entity, &entity) == STATUS_OK)
        found.emplace_back(LayerOf(entity), XOf(entity));
    return found;
}

using Placed = std::vector<std::pair<std::string, double>>;

TEST(CopyToLayer, PickFirstSetGoesToTheDialogWithLayer0Chosen) {
    host::TestSession session(VORL_HOST_DIR);
    CopyDrawing drawing;
    // The selection comes before the command name, so it already exists when COPYTOLAYER starts;
    // the absent `Select objects` prompt shows that it was taken over.
    RunLines(session, {Select({drawing.onA, drawing.onB}), "COPYTOLAYER", "::click 2"});
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("Select objects")));
    EXPECT_THAT(session.Transcript(), HasSubstr("== dialog \"改层复制\" (#134)"));
    EXPECT_THAT(session.Transcript(), HasSubstr("1005 edit"));
    EXPECT_THAT(session.Transcript(), HasSubstr("* \"0\""));
    EXPECT_THAT(session.Transcript(), HasSubstr("focused: \"0\""));
    EXPECT_TRUE(EntitiesAfter(drawing.onDim).empty());
    // Leaving the dialog with `::click 2` copies nothing and still answers LINK_OK, whereas a
    // cancelled selection answers LINK_ERROR.
    EXPECT_EQ(AnswerOf(session, "c:copytolayer"), LINK_OK);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(CopyToLayer, FullRunPutsDisplacedCopiesOnTheTarget) {
    host::TestSession session(VORL_HOST_DIR);
    CopyDrawing drawing;
    // Here the command comes first: the selection answers its prompt, the empty line ends
    // selecting, and the two points after the dialog give the displacement.
    RunLines(session, {"COPYTOLAYER", Select({drawing.onA, drawing.onB}), "", "::choose 1000 WALLS",
                       "::click 1", "0,0", "10,5"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n有2个对象放置在层WALLS上。"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n指定基点或回车结束："));
    // From 0,0 to 10,5 the shift in x is 10, so the lines at 0 and 2 have copies at 10 and 12. XOf
    // reports x alone, so the shift of 5 in y is not checked.
    EXPECT_EQ(EntitiesAfter(drawing.onDim), (Placed{{"WALLS", 10}, {"WALLS", 12}}));
    EXPECT_EQ(LayerOf(drawing.onA), "A");
    EXPECT_EQ(XOf(drawing.onA), 0);
    // Comparing the full list proves that one undo group is opened and closed again, with no
    // further undo step in a run that succeeds.
    EXPECT_EQ(CommandsNamed(session, {"_.undo"}), (Commands{{"_.undo", "_be"}, {"_.undo", "_e"}}));
    EXPECT_EQ(AnswerOf(session, "c:copytolayer"), LINK_OK);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(CopyToLayer, TypedNames) {
    struct Case {
        const char* what;
        std::vector<std::string> dialog; // after the dialog opened
        const char* target;              // the name sent to "_.change", null for no copies
        const char* layer;               // the layer the copies are on then
        bool asked;                      // whether the offer to create the layer was shown
    };
    // `target` and `layer` differ in the first case because layer names match without regard to
    // case: `walls` finds WALLS and no layer is created. `WAL` must match a whole name, so it
    // leads to the offer and to a new layer of that name.
    const Case cases[] = {
        {"a listed name in other case is used as typed",
         {"::settext 1005 walls", "::click 1"},
         "walls",
         "WALLS",
         false},
        {"the beginning of a name is not found",
         {"::settext 1005 WAL", "::click 1", "::ok"},
         "WAL",
         "WAL",
         true},
        {"a new name with % in it", {"::settext 1005 50%", "::click 1", "::ok"}, "50%", "50%", true},
        {"Cancel at the offer keeps the dialog",
         {"::settext 1005 NEW", "::click 1", "::cancel", "::click 2"},
         nullptr,
         nullptr,
         true},
        {"a double click takes the list's name", {"::dblclick 1000 DIM"}, "DIM", "DIM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        CopyDrawing drawing;
        std::vector<std::string> lines = {Select({drawing.onA}), "COPYTOLAYER"};
        lines.insert(lines.end(), c.dialog.begin(), c.dialog.end());
        // Points are asked for only when copies are made, so the cancelled case gets none. The
        // shift from 0,0 to 0,3 leaves x alone, which is why the copy is expected at x = 0 like
        // its original.
        if (c.target) {
            lines.push_back("0,0");
            lines.push_back("0,3");
        }
        RunLines(session, lines);
        EXPECT_EQ(CountOf(session.Transcript(), "== message box \"新建图层?\""), c.asked ? 1 : 0);
        if (!c.target) {
            EXPECT_TRUE(EntitiesAfter(drawing.onDim).empty());
            EXPECT_TRUE(CommandsNamed(session, {"_.layer"}).empty());
            continue;
        }
        EXPECT_EQ(EntitiesAfter(drawing.onDim), (Placed{{c.layer, 0}}));
        // The assertion guards the index [0] below: with no recorded command it ends the test
        // instead of reading past the end of the list.
        ASSERT_EQ(CommandsNamed(session, {"_.change"}).size(), 1u);
        EXPECT_EQ(CommandsNamed(session, {"_.change"})[0][5], c.target);
        EXPECT_THAT(session.Transcript(), HasSubstr(std::string("\n有1个对象放置在层") + c.target + "上。"));
        if (c.asked) {
            EXPECT_THAT(session.Transcript(), HasSubstr(std::string("图层") + c.target + "不存在,是否新建?"));
            EXPECT_EQ(CommandsNamed(session, {"_.layer"}), (Commands{{"_.layer", "_new", c.target, ""}}));
        }
    }
}

TEST(CopyToLayer, LayerNameOf255Bytes) {
    host::TestSession session(VORL_HOST_DIR);
    CopyDrawing drawing;
    // A name cut short anywhere on the way would not match the layer made here: either the offer
    // to create a layer would appear, or the copy's layer would compare unequal.
    std::string longName(255, 'L');
    MakeLayer(longName.c_str(), 0);
    RunLines(session,
             {Select({drawing.onA}), "COPYTOLAYER", "::settext 1005 " + longName, "::click 1", "0,0", "0,1"});
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("不存在,是否新建?")));
    EXPECT_EQ(EntitiesAfter(drawing.onDim), (Placed{{longName, 0}}));
}

TEST(CopyToLayer, EmptyAndInvalidNamesAreRefusedInTheDialog) {
    for (const char* name : {"", "a,b", "a<b"}) {
        SCOPED_TRACE(name);
        host::TestSession session(VORL_HOST_DIR);
        CopyDrawing drawing;
        // The refusal leaves the dialog open, so the script has to answer twice: `::ok` closes the
        // warning and `::click 2` then leaves the dialog. The quotes keep the empty name visible
        // as an argument of `::settext`.
        RunLines(session, {Select({drawing.onA}), "COPYTOLAYER",
                           std::string("::settext 1005 \"") + name + "\"", "::click 1", "::ok", "::click 2"});
        EXPECT_THAT(session.Transcript(), HasSubstr("== message box \"改层复制\" (warning)\n无效层名！\n"));
        EXPECT_THAT(session.Transcript(), Not(HasSubstr("不存在,是否新建?")));
        EXPECT_TRUE(CommandsNamed(session, {"_.layer"}).empty());
        EXPECT_TRUE(EntitiesAfter(drawing.onDim).empty());
    }
}

TEST(CopyToLayer, PickButtonTakesThePickedLayerOrKeepsTheTypedName) {
    {
        host::TestSession session(VORL_HOST_DIR);
        CopyDrawing drawing;
        // No `::click 1` follows the pick: a picked object settles the layer by itself and the
        // next answers are already the points. The shift of 1 puts the copy of the line at x = 0
        // at x = 1.
        RunLines(session,
                 {Select({drawing.onA}), "COPYTOLAYER", "::click 1003", Pick(drawing.onDim), "0,0", "1,0"});
        EXPECT_THAT(session.Transcript(), HasSubstr("\n选择一个想要的图层的对象:"));
        EXPECT_EQ(EntitiesAfter(drawing.onDim), (Placed{{"DIM", 1}}));
    }
    {
        host::TestSession session(VORL_HOST_DIR);
        CopyDrawing drawing;
        // The point 500,500 is far from the lines at x = 0, 2 and 20, so the pick finds nothing
        // and the name typed before it, B, is used.
        RunLines(session, {Select({drawing.onA}), "COPYTOLAYER", "::settext 1005 B", "::click 1003",
                           "::pick 500,500", "0,0", "1,0"});
        EXPECT_EQ(EntitiesAfter(drawing.onDim), (Placed{{"B", 1}}));
    }
    // A missed pick with a name of no layer copies nothing.
    host::TestSession session(VORL_HOST_DIR);
    CopyDrawing drawing;
    RunLines(session, {Select({drawing.onA}), "COPYTOLAYER", "::settext 1005 NOSUCH", "::click 1003",
                       "::pick 500,500"});
    EXPECT_THAT(session.Transcript(), HasSubstr("无效层名！"));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("对象放置在层")));
    EXPECT_TRUE(EntitiesAfter(drawing.onDim).empty());
    // With no copy command sent, the name must have been checked before any copying, so there is
    // nothing to take back.
    EXPECT_TRUE(CommandsNamed(session, {"_.copy"}).empty());
    EXPECT_EQ(AnswerOf(session, "c:copytolayer"), LINK_ERROR);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(CopyToLayer, EnterAtTheBasePointTakesTheCopiesBack) {
    host::TestSession session(VORL_HOST_DIR);
    CopyDrawing drawing;
    // The drawing's DXF text is kept to be compared as a whole, which also shows changes outside
    // the entities, such as a layer left behind.
    std::string before = host::WriteDxf(session.drawing());
    RunLines(session, {Select({drawing.onA, drawing.onB}), "COPYTOLAYER", "::click 1", ""});
    EXPECT_TRUE(EntitiesAfter(drawing.onDim).empty());
    EXPECT_EQ(host::WriteDxf(session.drawing()), before);
    // The copies already exist when the base point is asked for. The group is closed first and `u`
    // comes after it, so that one step takes back everything done inside the group.
    EXPECT_EQ(CommandsNamed(session, {"_.undo", "u"}),
              (Commands{{"_.undo", "_be"}, {"_.undo", "_e"}, {"u"}}));
    EXPECT_EQ(AnswerOf(session, "c:copytolayer"), LINK_ERROR);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(CopyToLayer, CancelledSelectionEndsWithoutADialog) {
    host::TestSession session(VORL_HOST_DIR);
    CopyDrawing drawing;
    RunLines(session, {"COPYTOLAYER", "::escape"});
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("改层复制")));
    EXPECT_EQ(AnswerOf(session, "c:copytolayer"), LINK_ERROR);
}

} // namespace
