// LAYMRG: choosing layers (each highlighted once), the target by pick or name with its refusals,
// the moves in block definitions and in the drawing, the purges, and No taking the block changes
// back.
#include "layer_test_support.h"

#include "host/dxf.h"
#include "host/session.h"
#include "host/variables.h"
#include "host/database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace layers_testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Lines on A, B and T, a block K with lines on A and B, and a reference to it on T.
struct MergeDrawing {
    EntityName onA, secondOnA, onB, onT;

    MergeDrawing() {
        // The layers are made before the lines and the block that refer to them by name.
        for (const char* layer : {"A", "B", "T"})
            MakeLayer(layer, 0);
        onA = Line("A", 0);
        secondOnA = Line("A", 1);
        onB = Line("B", 2);
        onT = Line("T", 4);
        Block("K", {"A", "B"});
        Insert("K", "T", 10);
    }
};

Commands UndoCommands(const host::TestSession& session) { return CommandsNamed(session, {"Undo"}); }

// The layers of block K's entities, in order.
std::vector<std::string> BlockLayers(const char* block) {
    std::vector<std::string> layers;
    ResultBuffer* record = sds_tblsearch("BLOCK", block, 0);
    const ResultBuffer* first = record;
    // Group -2 of a block's table record holds the name of the first entity in the definition.
    while (first && first->type != -2)
        first = first->next;
    // The entity name is copied out of the chain, because the chain is released on the next line.
    EntityName entity = first ? first->value.name : EntityName{};
    sds_relrb(record);
    if (!first)
        return layers;
    // The first entity is read before the first step, since sds_entnext gives only what follows.
    // The step fails at the end of the definition, which ends the loop.
    do {
        layers.push_back(LayerOf(entity));
    } while (sds_entnext(&entity, &entity) == STATUS_OK);
    return layers;
}

TEST(LayMrg, LayerIsChosenOnceAndHighlighted) {
    host::TestSession session(VORL_HOST_DIR);
    MergeDrawing drawing;
    // The second pick lies on a layer already chosen and must add nothing. The empty line ends the
    // choosing, and the escape cancels at the target prompt.
    RunLines(session, {"LAYMRG", Pick(drawing.onA), Pick(drawing.secondOnA), "", "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n已选择图层: A,\n"));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("A,A,")));
    // One highlight (3) followed by one return to normal (4) shows that the second pick did not
    // highlight again and that the cancel cleaned up.
    EXPECT_THAT(RedrawModes(session, drawing.onA), ElementsAre(3, 4));
    EXPECT_EQ(AnswerOf(session, "c:laymrg"), LINK_ERROR);
    EXPECT_EQ(UndoCommands(session).back(), (std::vector<std::string>{"Undo", "E"}));
}

TEST(LayMrg, TargetRefusals) {
    host::TestSession session(VORL_HOST_DIR);
    MergeDrawing drawing;
    // After the empty line there are four refused targets: a pick on the chosen layer, its name
    // typed in lower case, and two names this drawing has no layer for. Each refusal asks again,
    // so the prompt shows once and then four more times before the escape, five in all.
    RunLines(session, {"LAYMRG", Pick(drawing.onA), "", Pick(drawing.secondOnA), "T", "a", "T", "NOSUCH", "T",
                       "XREF1|WALLS", "::escape"});
    EXPECT_EQ(CountOf(session.Transcript(), "\n目标层名不能与合并层名相同!"), 2);
    EXPECT_THAT(session.Transcript(), HasSubstr("\n无效层名！"));
    EXPECT_EQ(CountOf(session.Transcript(), "\n选择目标图层的对象或 键入(T):"), 5);
    EXPECT_THAT(RedrawModes(session, drawing.onA), ElementsAre(3, 4)) << "the cancel unhighlights";
    EXPECT_EQ(LayerOf(drawing.onA), "A");
}

TEST(LayMrg, TargetOfAnExternalReferenceIsRefused) {
    host::TestSession session(VORL_HOST_DIR);
    MergeDrawing drawing;
    // The layer is first made with a hyphen, and the reopening below turns the hyphen into the bar
    // of an external reference's layer.
    MakeLayer("XREF1-WALLS", 0);
    // Both picks are turned into text before the drawing is reopened. Handles survive the
    // reopening, while the entity names in the drawing struct belong to the drawing that is
    // replaced.
    std::string onXref = Pick(Line("XREF1-WALLS", 20));
    std::string onA = Pick(drawing.onA);
    ReopenRenamed(session, "XREF1-WALLS", "XREF1|WALLS");
    RunLines(session, {"LAYMRG", onA, "", onXref, "T", "XREF1|WALLS", "::escape"});
    // The layer is refused once as a pick and once as a typed name, so the prompt appears three
    // times: at the start and after both refusals.
    EXPECT_EQ(CountOf(session.Transcript(), "\n层名 XREF1|WALLS 是外部参照的不能被使用!"), 2);
    EXPECT_EQ(CountOf(session.Transcript(), "\n选择目标图层的对象或 键入(T):"), 3);
}

TEST(LayMrg, CancelWhileTypingTheTargetGoesBackToTheMark) {
    // The escape comes once at the request for the name and once after "?" has started the
    // listing; both must end in the same way.
    const std::vector<std::string> typings[] = {{"T", "::escape"}, {"T", "?", "::escape"}};
    for (const std::vector<std::string>& typing : typings) {
        SCOPED_TRACE(typing.size() == 2 ? "at the name" : "at the listing");
        host::TestSession session(VORL_HOST_DIR);
        MergeDrawing drawing;
        std::vector<std::string> lines = {"LAYMRG", Pick(drawing.onA), ""};
        lines.insert(lines.end(), typing.begin(), typing.end());
        RunLines(session, lines);
        // BE opens the group, M sets the mark, B goes back to it and E closes the group. The step
        // back has to come before the close.
        EXPECT_EQ(UndoCommands(session),
                  (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "B"}, {"Undo", "E"}}));
        EXPECT_THAT(session.Transcript(), HasSubstr("\n函数被取消!"));
        EXPECT_THAT(session.Transcript(), Not(HasSubstr("警告")));
        EXPECT_THAT(RedrawModes(session, drawing.onA), ElementsAre(3, 4));
        EXPECT_EQ(LayerOf(drawing.onA), "A");
        EXPECT_EQ(AnswerOf(session, "c:laymrg"), LINK_ERROR);
        // The command must leave the variable at 1 on the cancelled path as well.
        EXPECT_EQ(Variable("CMDECHO"), 1);
    }
}

// An empty line at the target prompt ends the command without a step back to the mark, unlike the
// cancel while a name is being typed. The answer is still LINK_ERROR.
TEST(LayMrg, EnterAtTheTargetUnhighlights) {
    host::TestSession session(VORL_HOST_DIR);
    MergeDrawing drawing;
    RunLines(session, {"LAYMRG", Pick(drawing.onA), Pick(drawing.onB), "", ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("操作被忽略!"));
    EXPECT_THAT(RedrawModes(session, drawing.onA), ElementsAre(3, 4));
    EXPECT_THAT(RedrawModes(session, drawing.onB), ElementsAre(3, 4));
    EXPECT_EQ(AnswerOf(session, "c:laymrg"), LINK_ERROR);
    EXPECT_EQ(UndoCommands(session), (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "E"}}));
    EXPECT_EQ(Variable("CMDECHO"), 1);
}

TEST(LayMrg, UndoDropsTheLastChoiceWithoutAnUndoStep) {
    host::TestSession session(VORL_HOST_DIR);
    MergeDrawing drawing;
    RunLines(session, {"LAYMRG", Pick(drawing.onA), Pick(drawing.onB), "U", "", "::escape"});
    // The later choice stands first in the list, so "B,A," shows that both layers had been chosen
    // before U dropped B.
    EXPECT_THAT(session.Transcript(), HasSubstr("\n已选择图层: B,A,"));
    EXPECT_THAT(RedrawModes(session, drawing.onB), ElementsAre(3, 4)) << "the dropped layer is unhighlighted";
    // Dropping a choice concerns only the command's own list. An "Undo 1" here would take back a
    // step of the drawing.
    for (const std::vector<std::string>& undo : UndoCommands(session))
        EXPECT_NE(undo, (std::vector<std::string>{"Undo", "1"}));
    EXPECT_EQ(UndoCommands(session), (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "E"}}));
}

TEST(LayMrg, YesMovesBlockAndDrawingObjectsAndPurgesTheLayers) {
    host::TestSession session(VORL_HOST_DIR);
    MergeDrawing drawing;
    // A is chosen by pick and B by name. After the empty line, the first "T" is the keyword for
    // typing and the second is the name of the target layer.
    RunLines(session, {"LAYMRG", Pick(drawing.onA), "T", "B", "", "T", "T", "Y"});
    EXPECT_THAT(session.Transcript(), HasSubstr("在你将要删除图层中有1个块定义。\n"));
    EXPECT_THAT(session.Transcript(),
                HasSubstr("这个块将被重新定义并且所涉及图层的实体将被改变到T上。\n \n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("你将永久地将下列图层合并到图层T中:\n \nA\nB\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("正在将图层“A” 合并到图层“T”中.\n\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("在图层“B”上的所有图元已经被移到图层“T”上.\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("正在删除图层 “A”!\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n已删除2个图层。\n"));
    // Both lines in the definition must have moved, not just the entities in the drawing.
    EXPECT_EQ(BlockLayers("K"), (std::vector<std::string>{"T", "T"}));
    for (const EntityName& line : {drawing.onA, drawing.secondOnA, drawing.onB, drawing.onT})
        EXPECT_EQ(LayerOf(line), "T");
    EXPECT_EQ(LayerState("A"), "missing");
    EXPECT_EQ(LayerState("B"), "missing");
    EXPECT_EQ(CommandsNamed(session, {"regen"}).size(), 2u);
    EXPECT_EQ(UndoCommands(session).back(), (std::vector<std::string>{"Undo", "E"}));
    EXPECT_EQ(AnswerOf(session, "c:laymrg"), LINK_OK);
    // The sets used to find the objects must have been released by the end of the run.
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(LayMrg, NoPutsTheBlockBackAndClosesTheGroup) {
    host::TestSession session(VORL_HOST_DIR);
    MergeDrawing drawing;
    // The whole drawing is kept as text, so the later comparison also catches leftovers outside
    // the block, such as a changed layer table.
    std::string before = host::WriteDxf(session.drawing());
    RunLines(session, {"LAYMRG", Pick(drawing.onA), "", Pick(drawing.onT), "N"});
    EXPECT_THAT(session.Transcript(), HasSubstr("你将永久地将A图层合并到图层T中:\n \n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("操作被忽略!"));
    EXPECT_EQ(BlockLayers("K"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(host::WriteDxf(session.drawing()), before);
    // The block is redefined before the question is asked, so answering No needs the step back to
    // the mark.
    EXPECT_EQ(UndoCommands(session), (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "B"}, {"Undo", "E"}}));
    // Declining at the question counts as a normal end, unlike a cancel or an empty target, which
    // answer LINK_ERROR.
    EXPECT_EQ(AnswerOf(session, "c:laymrg"), LINK_OK);
}

TEST(LayMrg, PartlyLoadedDrawingAndTypedCancel) {
    {
        // The inner braces end this session before the second one begins, as helpers such as
        // Variable read from the host's current session.
        host::TestSession session(VORL_HOST_DIR);
        MergeDrawing drawing;
        // The value is written straight into the drawing's variables instead of through
        // SetVariable with its check by the host.
        session.drawing().mutableVariables().Set(*host::FindVarDef("FULLOPEN"), host::VarValue::Short(0));
        RunLines(session, {"LAYMRG"});
        EXPECT_THAT(session.Transcript(), HasSubstr("\nLAYMRG 命令不用应用在局部加载的图形文件中."));
        // The refusal has to come before the undo group is opened; otherwise a group would be left
        // to close.
        EXPECT_TRUE(UndoCommands(session).empty());
        EXPECT_EQ(Variable("CMDECHO"), 1);
    }
    host::TestSession session(VORL_HOST_DIR);
    MergeDrawing drawing;
    // Here the name is typed while the layers are still being chosen. A cancel in the listing must
    // go back to the mark there too and return the picked line to normal display.
    RunLines(session, {"LAYMRG", Pick(drawing.onA), "T", "?", "::escape"});
    EXPECT_EQ(UndoCommands(session), (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "B"}, {"Undo", "E"}}));
    EXPECT_THAT(RedrawModes(session, drawing.onA), ElementsAre(3, 4));
}

} // namespace
