// BLOCKREPLACE and BLOCKTOXREF: the dialogs' stages, picks, the purge question and the switch of
// the references.
#include "blocks_test_support.h"

#include "select_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// The record is released first and the pointer is then only compared with null, never followed.
bool HasBlock(const char* name) {
    ResultBuffer* record = sds_tblsearch("BLOCK", name, 0);
    sds_relrb(record);
    return record != nullptr;
}

// Blocks OLD, NEW and A#, AB beside them, two references of OLD, one of NEW, AB and A#.
struct Blocks {
    // References stand 10 units apart in x, so that a pick or a window can take one without its
    // neighbours.
    EntityName old1, old2, onNew, onHash, onAb;

    Blocks() {
        for (const char* name : {"OLD", "NEW", "A#", "AB"})
            Block(name, {"0"});
        old1 = Insert("OLD", "0", 0);
        old2 = Insert("OLD", "0", 10);
        onNew = Insert("NEW", "0", 20);
        onHash = Insert("A#", "0", 30);
        onAb = Insert("AB", "0", 40);
    }
};

TEST(BlockReplace, DialogStagesSwitchTheReferencesAndAnswerThePurgeQuestion) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // The block that both references of OLD must name afterwards.
        const char* old1Block;
        bool oldPurged;
        const char* shown;
    };
    // The first stage settles the old block and the second the new one, each by list, typed name
    // or pick. After the second stage comes the purge question: Enter and Y purge, N keeps the
    // block, and Escape drops the whole replacement. A pick in the second stage leads straight to
    // that question, so the case has no further click between PICK NEW and Y.
    const Case cases[] = {
        {"Enter purges",
         {"::choose 1001 OLD", "::click 1007", "::choose 1001 NEW", "::click 1007", ""},
         "NEW",
         true,
         "2个块被替换。\n结果可能要到下一次使用REGEN命令后才会出现。\n"},
        {"N keeps the old block",
         {"::settext 1006 OLD", "::click 1007", "::settext 1006 NEW", "::dblclick 1001 NEW", "N"},
         "NEW",
         false,
         "2个块被替换。"},
        {"Escape changes nothing",
         {"::choose 1001 OLD", "::click 1007", "::choose 1001 NEW", "::click 1007", "::escape"},
         "OLD",
         false,
         "\n函数被取消!"},
        {"a typed name that is no block keeps the dialog",
         {"::settext 1006 NOPE", "::click 1007", "::click 1008"},
         "OLD",
         false,
         "== end of dialog \"块转换\": 1"},
        {"the same name twice warns and reopens the first stage",
         {"::choose 1001 OLD", "::click 1007", "::settext 1006 OLD", "::click 1007", "::click 1008"},
         "OLD",
         false,
         "警告：块名不能相同！"},
        {"a pick in the first stage sets the old block",
         {"::click 1004", "PICK OLD", "::choose 1001 NEW", "::click 1007", ""},
         "NEW",
         true,
         "\n已选择块:OLD."},
        {"a pick in the second stage replaces at once",
         {"::choose 1001 OLD", "::click 1007", "::click 1004", "PICK NEW", "Y"},
         "NEW",
         true,
         "\n已选择块:NEW."},
        {"Enter at the pick reopens the dialog",
         {"::click 1004", "", "::click 1008"},
         "OLD",
         false,
         "== dialog \"块转换\" (#129)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        Blocks drawing;
        std::vector<std::string> lines = {"BLOCKREPLACE"};
        // A pick needs the entity of this case's drawing, so its placeholder is resolved here.
        // PICK OLD takes old2, while the checks below also look at old1: a pick names the block,
        // and all its references follow.
        for (const std::string& line : c.lines)
            lines.push_back(line == "PICK OLD"   ? Pick(drawing.old2)
                            : line == "PICK NEW" ? Pick(drawing.onNew)
                                                 : line);
        RunLines(session, lines);
        EXPECT_EQ(GroupOf(drawing.old1, 2), c.old1Block);
        EXPECT_EQ(GroupOf(drawing.old2, 2), c.old1Block);
        // A purge is possible only after the references have left OLD, so this also shows that the
        // switch came first.
        EXPECT_EQ(HasBlock("OLD"), !c.oldPurged);
        EXPECT_THAT(session.Transcript(), HasSubstr(c.shown));
        // However often the dialog is reopened, the command opens and closes a single undo group.
        EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
        EXPECT_EQ(LiveSelectionSets(), 0u);
    }
}

TEST(BlockReplace, TheNotFoundLineIsShownOnlyWhileItHoldsAMessage) {
    host::TestSession session(VORL_HOST_DIR);
    Blocks drawing;
    // Must exist before the lines run, since it collects the dialog's views while they happen.
    select_testing::DialogRecorder recorder;
    RunLines(session, {"BLOCKREPLACE", "::settext 1006 NOPE", "::click 1007", "::settext 1006 OLD",
                       "::click 1007", "::click 1008"});
    // Hidden in the template; shown with the name and message 2218; empty and hidden again once a
    // name is found (the second stage).
    std::vector<std::pair<bool, std::string>> states; // each change of the line, as the user saw it
    // Keeps a view only if it differs from the last one kept, so repeated views of the same state
    // collapse into one entry. Views without this control are passed over.
    for (const standin::DialogView& view : recorder.views())
        if (const standin::ControlView* line = view.Control(1010))
            if (states.empty() || states.back() != std::make_pair(line->visible, line->text))
                states.emplace_back(line->visible, line->text);
    EXPECT_EQ(states, (std::vector<std::pair<bool, std::string>>{
                          {false, ""}, {true, "NOPE块没有被发现"}, {false, ""}}));
}

TEST(BlockReplace, ListLeavesOutAnonymousAndSpecialNames) {
    host::TestSession session(VORL_HOST_DIR);
    for (const char* name : {"PLAIN", "$DOLLAR", "{BRACE"})
        Block(name, {"0"});
    RunLines(session, {"BLOCKREPLACE", "::click 1008"});
    // Shows that the list was written to the transcript at all; without it the checks for hidden
    // names would also pass on an empty list.
    EXPECT_THAT(session.Transcript(), HasSubstr("\"PLAIN\""));
    // *Model_Space is not made here, as a drawing has it from the start. The quotes around each
    // name keep a match to whole list entries.
    for (const char* hidden : {"$DOLLAR", "{BRACE", "*Model_Space"})
        EXPECT_THAT(session.Transcript(), Not(HasSubstr(std::string("\"") + hidden + "\"")));
}

// In a selection filter # stands for a single digit. Used as a bare pattern, A# would match a name
// like A1 and miss its own references, so the name must be taken literally.
TEST(BlockReplace, NameWithWildCardsSwitchesOnlyItsOwnReferences) {
    host::TestSession session(VORL_HOST_DIR);
    Blocks drawing;
    RunLines(session,
             {"BLOCKREPLACE", "::settext 1006 A#", "::click 1007", "::settext 1006 NEW", "::click 1007", ""});
    EXPECT_EQ(GroupOf(drawing.onHash, 2), "NEW");
    EXPECT_EQ(GroupOf(drawing.onAb, 2), "AB");
    EXPECT_FALSE(HasBlock("A#"));
    EXPECT_TRUE(HasBlock("AB"));
    EXPECT_THAT(session.Transcript(), HasSubstr("1个块被替换。"));
}

// Escape at the pick ends the command, unlike Enter, which returns to the dialog. The undo group
// must still be closed.
TEST(BlockReplace, EscapeWhilePickingEndsTheCommand) {
    host::TestSession session(VORL_HOST_DIR);
    Blocks drawing;
    RunLines(session, {"BLOCKREPLACE", "::click 1004", "::escape"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n函数被取消!"));
    EXPECT_EQ(AnswerOf(session, "c:blockreplace"), LINK_ERROR);
    EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
}

TEST(BlockReplace, CrossingWindowAfterAMissReportsWhatItFiltered) {
    host::TestSession session(VORL_HOST_DIR);
    Blocks drawing;
    Line("0", 100);
    // The first window, from x 99 to 102, finds only the line, so it yields no block and another
    // pick is asked for. The second spans x -1 to 12, where both references of OLD stand, and
    // gives the old block. The dialog then comes back for the new name.
    RunLines(session, {"BLOCKREPLACE", "::click 1004", "::pick 99,-5", "102,5", "::pick -1,-5", "12,5",
                       "::choose 1001 NEW", "::click 1007", "N"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n1 个实体被过滤掉.\n"));
    // The second window also reports one entity as filtered, directly before the chosen name. This
    // message has a blank after the colon, which the one for a single pick lacks.
    EXPECT_THAT(session.Transcript(), HasSubstr("\n1 个实体被过滤掉.\n已选择块: OLD."));
    EXPECT_EQ(GroupOf(drawing.old1, 2), "NEW");
}

// BLOCKTOXREF with a drawing file named name in the session's folder.
struct XrefCase {
    const char* what;
    const char* file;
    // The answer to the purge question; empty where the command stops before asking it.
    std::vector<std::string> answers;
    const char* oldBlock; // what the references of OLD name afterwards
    bool oldKept;
    const char* shown;
};

TEST(BlockToXref, DefinesTheExternalReferenceAndSwitchesTheReferences) {
    // The name ends at the first dot, so pump.rev.dwg gives pump, and .dwg gives an empty name
    // that is refused. NEW.dwg gives the name of an ordinary block, which must not be redefined as
    // an external reference.
    const XrefCase cases[] = {
        {"the name is the file's up to its first dot", "pump.rev.dwg", {""}, "pump", false, "2个块被替换。"},
        {"N switches without purging", "pump.dwg", {"N"}, "pump", true, "2个块被替换。"},
        {"an empty name switches nothing", ".dwg", {}, "OLD", true, "\n无效的块名，参照没有被替换。"},
        {"a name held by another block switches nothing",
         "NEW.dwg",
         {},
         "OLD",
         true,
         "\n已有同名的块 NEW，参照没有被替换。"},
    };
    for (const XrefCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        Blocks drawing;
        std::string path = session.WorkPath(c.file);
        WriteBytes(path, "0\nEOF\n");
        std::vector<std::string> lines = {"BLOCKTOXREF", "::choose 1001 OLD", "::click 1007",
                                          "::file " + path};
        // Appended as they are, so a case without answers adds no line and leaves no input over
        // for a question that never comes.
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        RunLines(session, lines);
        EXPECT_EQ(GroupOf(drawing.old1, 2), c.oldBlock);
        EXPECT_EQ(HasBlock("OLD"), c.oldKept);
        EXPECT_THAT(session.Transcript(), HasSubstr(c.shown));
        if (std::string(c.oldBlock) == "pump") {
            ResultBuffer* record = sds_tblsearch("BLOCK", "pump", 0);
            ASSERT_NE(record, nullptr);
            // In a block record, bit 4 of group 70 marks an external reference and group 1 holds
            // its path, here expected in Windows form.
            for (const ResultBuffer* node = record; node; node = node->next) {
                if (node->type == 70) {
                    EXPECT_TRUE(node->value.integer & 4);
                }
                if (node->type == 1) {
                    EXPECT_EQ(std::string(node->value.string), runtime_testing::WindowsPath(path));
                }
            }
            // Released only after the loop, because node points into this list.
            sds_relrb(record);
        } else
            EXPECT_THAT(session.Transcript(), Not(HasSubstr("被替换。\n结果")));
        // The references of another block must stay as they are, whether or not the switch took
        // place.
        EXPECT_EQ(GroupOf(drawing.onNew, 2), "NEW");
    }
}

TEST(BlockToXref, ExternalReferenceOfTheSamePathIsReused) {
    host::TestSession session(VORL_HOST_DIR);
    Blocks drawing;
    std::string path = session.WorkPath("pump.dwg");
    WriteBytes(path, "0\nEOF\n");
    // In the second run the name pump is already taken, but by an external reference to the same
    // path, so it is used again instead of being refused as an ordinary block would be. N keeps
    // OLD in the first run, and Enter purges NEW in the second.
    RunLines(session, {"BLOCKTOXREF", "::choose 1001 OLD", "::click 1007", "::file " + path, "N",
                       "BLOCKTOXREF", "::choose 1001 NEW", "::click 1007", "::file " + path, ""});
    EXPECT_EQ(GroupOf(drawing.old1, 2), "pump");
    EXPECT_EQ(GroupOf(drawing.onNew, 2), "pump");
    EXPECT_FALSE(HasBlock("NEW"));
}

TEST(BlockToXref, PickPathAndListFilter) {
    host::TestSession session(VORL_HOST_DIR);
    Blocks drawing;
    Xref("XR", {"0"});
    std::string path = session.WorkPath("valve.dwg");
    WriteBytes(path, "0\nEOF\n");
    // The pick settles the old block and the file is asked for next, with no further click in the
    // dialog. Only old1 is picked, yet old2 must be switched too.
    RunLines(session, {"BLOCKTOXREF", "::click 1004", Pick(drawing.old1), "::file " + path, "Y"});
    EXPECT_EQ(GroupOf(drawing.old2, 2), "valve");
    EXPECT_FALSE(HasBlock("OLD"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\"XR\"")) << "an external reference itself is listed";
    EXPECT_EQ(AnswerOf(session, "c:blocktoxref"), LINK_OK);
}

} // namespace
