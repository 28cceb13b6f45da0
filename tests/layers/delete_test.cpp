// LAYDEL: choosing layers by pick and by name (each frozen at once), taking choices back, the
// refusals, the listing, the confirmation and the deletion in the drawing and its block
// definitions.
#include "layer_test_support.h"

#include "host/database.h"
#include "host/dxf.h"
#include "host/session.h"
#include "host/variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// The confirmation prompt, whose default is No. Tests look for it to prove the question was
// reached, or for its absence when no layer was chosen.
const char kConfirm[] = "\n你想继续吗? [是(Y)/否(N)] <否>";

// Lines on the layers A, B and C, and on WALL, the current layer CUR.
struct DeleteDrawing {
    EntityName onA, onB, onC, onWall;

    DeleteDrawing() {
        for (const char* layer : {"A", "B", "C", "WALL", "CUR"})
            MakeLayer(layer, 0);
        onA = Line("A", 0);
        onB = Line("B", 2);
        onC = Line("C", 4);
        onWall = Line("WALL", 6);
        // A current layer cannot be frozen or deleted, so the current one is CUR, which holds no
        // line; that leaves A, B, C and WALL free to be chosen. CLAYER is set after the loop
        // because the layer must exist by then.
        SetVariable("CLAYER", "CUR");
    }
};

Commands UndoCommands(const host::TestSession& session) { return CommandsNamed(session, {"Undo"}); }

bool Exists(const EntityName& entity) {
    // sds_entget returns no list for an erased entity, so a null result means the entity is gone.
    ResultBuffer* list = sds_entget(&entity);
    sds_relrb(list);
    return list != nullptr;
}

TEST(LayDel, PartlyLoadedDrawingIsRefusedBeforeAnything) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    // A value of 0 in FULLOPEN marks the drawing as partly loaded. It is written straight into the
    // drawing's variables, not through SetVariable, because FULLOPEN is read-only to users.
    session.drawing().mutableVariables().Set(*host::FindVarDef("FULLOPEN"), host::VarValue::Short(0));
    RunLines(session, {"LAYDEL"});
    EXPECT_THAT(session.Transcript(), HasSubstr("LAYDEL 命令不能应用在局部加载的图形文件中."));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("选择要删除")));
    // No undo group may be opened before the refusal; the missing `Undo` commands show that the
    // check comes first.
    EXPECT_TRUE(UndoCommands(session).empty());
    EXPECT_EQ(Variable("CMDECHO"), 1);
    EXPECT_EQ(AnswerOf(session, "c:laydel"), LINK_ERROR);
}

TEST(LayDel, PickedLayersAreFrozenAndListedLatestFirst) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    RunLines(session, {"LAYDEL", Pick(drawing.onA), Pick(drawing.onB), Pick(drawing.onC), "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n已选择图层:  C,B,A,"));
    EXPECT_THAT(session.Transcript(), HasSubstr("函数被取消!"));
    // The cancel thaws what the command froze, and closes its undo group.
    for (const char* layer : {"A", "B", "C"})
        EXPECT_EQ(LayerState(layer), "on") << layer;
    // Escape at the pick prompt closes the group without going back to the mark, so no `B` step
    // appears here. Escape at the name prompt does send one, as CancelWhileTypingGoesBackToTheMark
    // shows.
    EXPECT_EQ(UndoCommands(session), (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "E"}}));
    EXPECT_EQ(Variable("CMDECHO"), 1);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(LayDel, RefusedLayersAreNotChosen) {
    struct Case {
        const char* layer;
        const char* message;
    };
    const Case cases[] = {
        {"0", "\n无法删除图层 0."},
        {"DEFPOINTS", "\n无法删除定义点层."},
        {"CUR", "\n当前层不能被删除."},
        {"LOCKED", "\n图层LOCKED 被锁定不能被删除."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        host::TestSession session(VORL_HOST_DIR);
        DeleteDrawing drawing;
        MakeLayer("DEFPOINTS", 0);
        // The second argument holds the layer's flags as in DXF group 70: 1 is frozen, 4 is
        // locked.
        MakeLayer("LOCKED", 4);
        EntityName line = Line(c.layer, 20);
        // The empty answer ends choosing with nothing chosen, so no confirmation follows and the
        // script needs no answer for it.
        RunLines(session, {"LAYDEL", Pick(line), ""});
        EXPECT_THAT(session.Transcript(), HasSubstr(c.message));
        EXPECT_THAT(session.Transcript(), Not(HasSubstr("已选择图层")));
        EXPECT_THAT(LayerState(c.layer), Not(HasSubstr("frozen")));
        EXPECT_TRUE(Exists(line));
        EXPECT_EQ(UndoCommands(session).back(), (std::vector<std::string>{"Undo", "E"}));
    }
    // A typed name of no layer.
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    // A refused name keeps the name prompt open. The first empty answer therefore leaves that
    // prompt and the second ends the picking.
    RunLines(session, {"LAYDEL", "T", "NOSUCH", "", ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n无效层名！\n输入图层名或 [?]:"));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("已选择图层")));
}

TEST(LayDel, ALayerOfAnExternalReferenceIsRefusedPickedOrTyped) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    // The bar in a layer name is reserved for layers of external references, so the layer is made
    // under a plain name and gets its real one when the drawing is reopened. The pick is kept as
    // script text from before, so the test does not carry an entity name across the reopening.
    MakeLayer("XREF1-WALLS", 0);
    std::string onXref = Pick(Line("XREF1-WALLS", 20));
    ReopenRenamed(session, "XREF1-WALLS", "XREF1|WALLS");
    RunLines(session, {"LAYDEL", onXref, "T", "XREF1|WALLS", "", ""});
    // The count of 2 stands for one refusal of the pick and one of the typed name, both with the
    // same message.
    EXPECT_EQ(CountOf(session.Transcript(), "\n图层 XREF1|WALLS 由外部定义不能被删除."), 2);
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("已选择图层")));
    EXPECT_EQ(LayerState("XREF1|WALLS"), "on");
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(kConfirm)));
}

TEST(LayDel, UndoTakesBackOneChoiceOrAll) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    MakeLayer("ICE", 1); // frozen before the command
    std::string before = host::WriteDxf(session.drawing());
    // The four U answers take back, in turn, B, then ICE, then A, and the last one finds the list
    // empty. The first and third send `Undo 1`, the second sends nothing, and the fourth goes back
    // to the mark with `Undo B`. Escape then closes the group.
    RunLines(session,
             {"LAYDEL", Pick(drawing.onA), Pick(drawing.onB), "U", "T", "ICE", "U", "U", "U", "::escape"});
    // B was frozen by the command: its freezing is undone. ICE was frozen already: it is only dropped.
    EXPECT_EQ(
        UndoCommands(session),
        (Commands{
            {"Undo", "BE"}, {"Undo", "M"}, {"Undo", "1"}, {"Undo", "1"}, {"Undo", "B"}, {"Undo", "E"}}));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n已选择图层:  A,"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n已选择图层:  ICE,A,"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n所有操作都已被放弃。\n"));
    EXPECT_EQ(LayerState("A"), "on");
    EXPECT_EQ(LayerState("B"), "on");
    EXPECT_EQ(LayerState("ICE"), "on frozen");
    EXPECT_EQ(host::WriteDxf(session.drawing()), before);
}

TEST(LayDel, CancelAtThePickThawsOnlyWhatTheCommandFroze) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    MakeLayer("ICE", 1);
    // An accepted name returns to the pick prompt, so Escape is given there with both layers
    // chosen. The command has to remember for each choice whether it did the freezing, since A and
    // ICE look alike by then.
    RunLines(session, {"LAYDEL", Pick(drawing.onA), "T", "ICE", "::escape"});
    EXPECT_EQ(LayerState("A"), "on");
    EXPECT_EQ(LayerState("ICE"), "on frozen");
}

TEST(LayDel, TypedNamesListingAndDuplicates) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    // Traced: `?` with an empty answer lists all layers, `b` is chosen, `B` is refused as the same
    // layer, `?` with `A` lists that layer, and the next `A` chooses it. The empty answer ends
    // choosing and Escape cancels at the confirmation.
    RunLines(session, {"LAYDEL", "T", "?", "", "b", "T", "B", "?", "A", "A", "", "::escape"});
    EXPECT_EQ(CommandsNamed(session, {"layer"}),
              (Commands{{"layer", "?", "*", ""}, {"layer", "?", "A", ""}}));
    // After the listing the next answer is still a name to choose; a chosen name again is refused
    // without a message.
    EXPECT_THAT(session.Transcript(), HasSubstr("\n已选择图层:  A,b,"));
    EXPECT_EQ(CountOf(session.Transcript(), "无效层名"), 0);
}

TEST(LayDel, CancelWhileTypingGoesBackToTheMark) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    RunLines(session, {"LAYDEL", Pick(drawing.onA), "T", "::escape"});
    // This cancel relies on the mark: `Undo B` takes back the freezing of A, and the group is
    // closed only after that.
    EXPECT_EQ(UndoCommands(session),
              (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "B", ""}, {"Undo", "E"}}));
    EXPECT_EQ(LayerState("A"), "on");
    EXPECT_THAT(session.Transcript(), HasSubstr("函数被取消!"));
}

TEST(LayDel, EnterAtTheConfirmationRestoresAndClosesTheGroup) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    std::string before = host::WriteDxf(session.drawing());
    // The first empty answer ends the picking, the second takes the default No at the
    // confirmation.
    RunLines(session, {"LAYDEL", Pick(drawing.onA), Pick(drawing.onB), "", ""});
    // The confirmation names the layers in the order they were chosen, A before B, while the
    // running list during the choice shows the latest first.
    EXPECT_THAT(session.Transcript(), HasSubstr("你将从图层中永久删除以下图层：\n \nA\nB\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr(kConfirm));
    EXPECT_THAT(session.Transcript(), HasSubstr("操作被忽略!"));
    EXPECT_EQ(UndoCommands(session), (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "B"}, {"Undo", "E"}}));
    EXPECT_TRUE(Exists(drawing.onA));
    EXPECT_EQ(host::WriteDxf(session.drawing()), before);
    EXPECT_EQ(AnswerOf(session, "c:laydel"), LINK_ERROR);
    EXPECT_EQ(Variable("CMDECHO"), 1);
}

TEST(LayDel, YesDeletesObjectsBlocksAndLayers) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    // K holds objects on A alone and is left empty by the deletion; KEEP also has one on WALL and
    // must survive. Both references lie on WALL, so the reference to K can only go because of its
    // emptied block, not because of its own layer.
    Block("K", {"A"});
    Block("KEEP", {"A", "WALL"});
    EntityName reference = Insert("K", "WALL", 30);
    EntityName kept = Insert("KEEP", "WALL", 40);
    RunLines(session, {"LAYDEL", Pick(drawing.onA), "", "Y"});
    // Both K and KEEP count, since each has at least one object on A; being emptied is not what is
    // counted.
    EXPECT_THAT(session.Transcript(), HasSubstr("\n在你将要删除图层中有2个块定义\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("你将从图层中永久删除 A 图层：\n \n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n重新定义块 K\n "));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n正在删除图层 \"A\"!\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n已删除1个图层。\n"));
    EXPECT_FALSE(Exists(drawing.onA));
    EXPECT_FALSE(Exists(reference)) << "the emptied block's references are erased";
    EXPECT_TRUE(Exists(kept));
    EXPECT_EQ(LayerState("A"), "missing");
    ResultBuffer* k = sds_tblsearch("BLOCK", "K", 0);
    EXPECT_EQ(k, nullptr) << "the emptied block is purged";
    sds_relrb(k);
    ResultBuffer* keep = sds_tblsearch("BLOCK", "KEEP", 0);
    ASSERT_NE(keep, nullptr);
    sds_relrb(keep);
    EXPECT_EQ(UndoCommands(session).back(), (std::vector<std::string>{"Undo", "E"}));
    // LAYDEL answers LINK_ERROR after a completed deletion too, the same as after a refusal or a
    // No, so a caller cannot read success from this value.
    EXPECT_EQ(AnswerOf(session, "c:laydel"), LINK_ERROR);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(LayDel, LayerStillUsedInAnAnonymousBlockIsListedAndNotCounted) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    MakeLayer("DIM", 0);
    EntityName onDim = Line("DIM", 10);
    Point3 origin = {0, 0, 0}, end = {1, 0, 0};
    // The name `*D` and flag 1 in group 70 make this an anonymous block, and its line keeps DIM in
    // use after the drawing's own line on DIM is erased.
    runtime_testing::MakeBlock({sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "*D", 70, 1, 10, origin, 0),
                                sds_buildlist(TYPE_GROUP0, "LINE", 8, "DIM", 10, origin, 11, end, 0),
                                sds_buildlist(TYPE_GROUP0, "ENDBLK", 0)});
    RunLines(session, {"LAYDEL", Pick(drawing.onA), Pick(onDim), "", "Y"});
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("个块定义"))) << "anonymous blocks are not counted";
    EXPECT_FALSE(Exists(onDim));
    EXPECT_EQ(LayerState("A"), "missing");
    // DIM was chosen and frozen but could not be removed. It stays frozen after the command,
    // appears in the alert, and is left out of the total, which is 1 for two chosen layers.
    EXPECT_EQ(LayerState("DIM"), "on frozen");
    ASSERT_EQ(session.Calls().Calls("sds_alert").size(), 1u);
    EXPECT_THAT(session.Calls().Calls("sds_alert")[0].arguments[0], HasSubstr("\n\tDIM\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n已删除1个图层。\n"));
}

TEST(LayDel, NamesWithPatternCharactersDeleteThatLayerAlone) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("A.B", 0);
    MakeLayer("A-B", 0);
    EntityName dotted = Line("A.B", 0);
    EntityName dashed = Line("A-B", 2);
    Block("K", {"A.B", "A-B"});
    // In a name pattern a dot matches any character that is neither letter nor digit, so `A.B`
    // used as a pattern would take A-B along. The purge must send the dot behind a backquote to
    // mean the dot itself.
    RunLines(session, {"LAYDEL", Pick(dotted), "", "Y"});
    EXPECT_FALSE(Exists(dotted));
    EXPECT_TRUE(Exists(dashed));
    EXPECT_EQ(LayerState("A.B"), "missing");
    EXPECT_EQ(LayerState("A-B"), "on");
    EXPECT_THAT(CommandsNamed(session, {"purge"}),
                ::testing::Contains(std::vector<std::string>{"purge", "la", "A`.B", "Y", "Y"}));
}

TEST(LayDel, BlockMembershipIgnoresLetterCase) {
    host::TestSession session(VORL_HOST_DIR);
    DeleteDrawing drawing;
    Block("K", {"A", "WALL"});
    // The layer is typed as `wall` while block K records its object on `WALL`; the count of 1
    // shows that the two are compared without regard to case.
    RunLines(session, {"LAYDEL", "T", "wall", "", "Y"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n在你将要删除图层中有1个块定义\n"));
    EXPECT_FALSE(Exists(drawing.onWall));
    EXPECT_EQ(LayerState("WALL"), "missing");
}

} // namespace
