// ATTIN: matching rows by picks, the question before it, locked layers, and the mismatch report.
#include "blocks_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Serves both as the starting values of the references and as the expected result where the import
// must leave them alone.
const std::vector<Attribute> kUnchanged = {{"NAME", "a"}, {"KIND", "b"}};

// Two references of TB at x 0 and 10 and a file whose middle row names no reference.
struct UnmatchedRow {
    EntityName first, second;
    std::string path;

    // The session must be open already, since the constructor draws in it and takes the file's
    // folder from it.
    explicit UnmatchedRow(host::TestSession& session) {
        AttributedBlock("TB", {"NAME", "KIND"});
        first = AttributedInsert("TB", "0", 0, kUnchanged);
        second = AttributedInsert("TB", "0", 10, kUnchanged);
        path = session.WorkPath("in.txt");
        // The three rows show how far an import got. The first sets NAME of first, the middle one
        // needs a pick, and the last sets only KIND of second. So second ends as N2, K3 after a
        // pick, as a, K3 when the row is skipped, and as a, b when the import stops there.
        WriteBytes(path, "HANDLE\tBLOCKNAME\tNAME\tKIND\r\n'" + Handle(first) +
                             "\tTB\tN1\t<>\r\n'FFFF\tTB\tN2\tK2\r\n'" + Handle(second) + "\tTB\t<>\tK3\r\n");
    }
};

TEST(Attin, RowsWithoutTheirReferenceAreMatchedByPicks) {
    struct Case {
        const char* what;
        std::vector<std::string> answers; // "PICK2" picks the second reference
        std::vector<Attribute> second;
        // Counts rows that changed a reference, so one reference may count twice: with a pick,
        // second changes for the middle row and again for its own, giving 3 with only two
        // references.
        long changed;
        int answer;
        const char* shown = ""; // a text the transcript shows
    };
    // The pick at 9,-8 hits nothing and becomes a window corner. With 12,3 as the other corner the
    // window holds second at x 10 and leaves out first at x 0. Enter at the corner only returns to
    // the pick prompt, so that case needs another Enter to skip the row.
    const Case cases[] = {
        {"No at the box stops at that row", {"::no"}, kUnchanged, 1, LINK_OK},
        {"a pick takes the row's values", {"::yes", "PICK2"}, {{"NAME", "N2"}, {"KIND", "K3"}}, 3, LINK_OK},
        {"Enter leaves the row", {"::yes", ""}, {{"NAME", "a"}, {"KIND", "K3"}}, 2, LINK_OK},
        {"Escape ends the import", {"::yes", "::escape"}, kUnchanged, 1, LINK_OK},
        {"a window after a miss takes its first reference",
         {"::yes", "::pick 9,-8", "12,3"},
         {{"NAME", "N2"}, {"KIND", "K3"}},
         3,
         LINK_OK,
         "\n另一角点:12,3\n找到 1 个.\n"},
        {"Escape at the window's corner ends the import",
         {"::yes", "::pick 9,-8", "::escape"},
         kUnchanged,
         1,
         LINK_OK},
        {"Enter at the window's corner asks again",
         {"::yes", "::pick 9,-8", "", ""},
         {{"NAME", "a"}, {"KIND", "K3"}},
         2,
         LINK_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        UnmatchedRow drawing(session);
        std::vector<std::string> lines = {"ATTIN", "::file " + drawing.path};
        // The pick text can only be made here, because it depends on a reference that is drawn
        // anew for each case.
        for (const std::string& answer : c.answers)
            lines.push_back(answer == "PICK2" ? Pick(drawing.second) : answer);
        RunLines(session, lines);
        // The first row is applied before the question comes up, so its result stands however the
        // question is answered.
        EXPECT_EQ(AttributesOf(drawing.first), (std::vector<Attribute>{{"NAME", "N1"}, {"KIND", "b"}}));
        EXPECT_EQ(AttributesOf(drawing.second), c.second);
        // The line feed in front ties the number to the start of its line, so 1 cannot match the
        // end of a longer number.
        EXPECT_THAT(session.Transcript(), HasSubstr("\n" + std::to_string(c.changed) + " 个块被修改."));
        EXPECT_EQ(AnswerOf(session, "c:attin"), c.answer);
        EXPECT_THAT(session.Transcript(), HasSubstr(c.shown));
        // The question is asked once for the import; a further pick prompt does not repeat it.
        EXPECT_EQ(CountOf(session.Transcript(), "ATTIN - 选择块?"), 1);
        EXPECT_EQ(LiveSelectionSets(), 0u);
        // The undo group must be closed on each way out, Escape and No included.
        EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
    }
}

TEST(Attin, PickedReferenceReportsWhatDiffersFromTheRow) {
    host::TestSession session(VORL_HOST_DIR);
    UnmatchedRow drawing(session);
    AttributedBlock("OTHER", {"KIND"});
    EntityName other = AttributedInsert("OTHER", "0", 20, {{"KIND", "b"}});
    RunLines(session, {"ATTIN", "::file " + drawing.path, "::yes", Pick(other)});
    // A pick that fits only in part is still used: KIND is written although NAME has no
    // counterpart in this block.
    EXPECT_EQ(AttributesOf(other), (std::vector<Attribute>{{"KIND", "K2"}}));
    const std::string& transcript = session.Transcript();
    // The row is listed before the pick, with the values starting 14 characters after the tags:
    // HANDLE is followed by 8 blanks, BLOCKNAME by 5.
    EXPECT_THAT(transcript, HasSubstr("\n TAG           VALUE\n ---           -----\n HANDLE        'FFFF\n"
                                      " BLOCKNAME     TB\n NAME          N2\n KIND          K2\n"
                                      "选择要修改属性的块,按回车[Enter]跳过,按取消[Esc]结束\n"));
    // The two fixed columns are compared as well. The picked reference has another handle than
    // FFFF and the block name OTHER instead of TB, so both are reported beside the missing NAME.
    EXPECT_THAT(transcript, HasSubstr("*数据不匹配*\n不能找到匹配的标记:  HANDLE  -  'FFFF .\n"));
    EXPECT_THAT(transcript, HasSubstr("*数据不匹配*\n不能找到匹配的标记:  BLOCKNAME  -  TB .\n"));
    EXPECT_THAT(transcript, HasSubstr("*数据不匹配*\n不能找到匹配的标记:  NAME  -  N2 .\n"));
}

TEST(Attin, PickedReferenceThatChangesNothingIsRefused) {
    host::TestSession session(VORL_HOST_DIR);
    UnmatchedRow drawing(session);
    AttributedBlock("BARE", {});
    EntityName bare = AttributedInsert("BARE", "0", 20, {});
    // The first pick offers no attribute to write, so the same row is asked for again, and the
    // second pick receives its values.
    RunLines(session, {"ATTIN", "::file " + drawing.path, "::yes", Pick(bare), Pick(drawing.second)});
    EXPECT_THAT(session.Transcript(), HasSubstr("在该块中没有找到匹配的属性标志\n请选择别的块."));
    EXPECT_EQ(AttributesOf(drawing.second), (std::vector<Attribute>{{"NAME", "N2"}, {"KIND", "K3"}}));
}

TEST(Attin, MissingTagsAreReportedAfterTheChange) {
    host::TestSession session(VORL_HOST_DIR);
    AttributedBlock("TB", {"NAME", "KIND"});
    EntityName insert = AttributedInsert("TB", "0", 0, kUnchanged);
    std::string path = session.WorkPath("in.txt");
    WriteBytes(path, "HANDLE\tBLOCKNAME\tNAME\tEXTRA\tMORE\r\n'" + Handle(insert) + "\tTB\tN1\tv\t<>\r\n");
    RunLines(session, {"ATTIN", "::file " + path});
    EXPECT_THAT(session.Transcript(),
                HasSubstr("*数据不匹配*\n不能找到匹配的标记:  EXTRA  -  v .\n1 个块被修改."));
    // MORE is missing from the block too, but its field is <>, which asks for no change, so
    // nothing is reported.
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("MORE")));
}

TEST(Attin, LayersLockedAloneAreUnlockedForTheImportAndLockedAgain) {
    host::TestSession session(VORL_HOST_DIR);
    // Flag 4 is locked and flag 1 is frozen, so 5 is both. Only layers with 4 alone are opened for
    // the import.
    MakeLayer("L4", 4);
    MakeLayer("A.B", 4);
    // A dot in a layer name pattern matches any character that is neither letter nor digit.
    // Without an escape, locking A.B would lock this layer as well.
    MakeLayer("A-B", 0);
    AttributedBlock("TB", {"NAME", "KIND"});
    EntityName onL4 = AttributedInsert("TB", "L4", 0, kUnchanged);
    EntityName onDotted = AttributedInsert("TB", "A.B", 10, kUnchanged);
    EntityName onFrozen = AttributedInsert("TB", "0", 20, kUnchanged);
    MakeLayer("L5", 5);
    // The reference on L5 is moved there after it was made, since a locked layer takes no new object.
    EXPECT_EQ(LayerFlags("L5"), 5);
    std::string path = session.WorkPath("in.txt");
    std::string rows;
    for (const EntityName& insert : {onL4, onDotted, onFrozen})
        rows += "'" + Handle(insert) + "\tTB\tNEW\t<>\r\n";
    WriteBytes(path, "HANDLE\tBLOCKNAME\tNAME\tKIND\r\n" + rows);
    // L5 is unlocked to receive the reference and locked again before ATTIN starts, so the import
    // meets it both frozen and locked.
    RunLines(session, {"-LAYER", "U", "L5", "", "CHPROP", Select({onFrozen}), "", "LA", "L5", "", "-LAYER",
                       "LO", "L5", "", "ATTIN", "::file " + path});
    EXPECT_EQ(LayerOf(onFrozen), "L5");
    EXPECT_EQ(AttributesOf(onL4)[0].second, "NEW");
    EXPECT_EQ(AttributesOf(onDotted)[0].second, "NEW");
    // The layer stays shut, so its row changes nothing and is not part of the count of 2.
    EXPECT_EQ(AttributesOf(onFrozen)[0].second, "a");
    EXPECT_THAT(session.Transcript(), HasSubstr("2 个块被修改."));
    EXPECT_EQ(LayerFlags("L4"), 4);
    EXPECT_EQ(LayerFlags("A.B"), 4);
    EXPECT_EQ(LayerFlags("A-B"), 0);
    EXPECT_EQ(LayerFlags("L5"), 5);
    // One command locks both layers again, with the dot escaped by a back quote. L5 is not named
    // in it because it was never unlocked by the import.
    EXPECT_EQ(CommandsNamed(session, {"_.LAYER"}), (Commands{{"_.LAYER", "_LOCK", "L4,A`.B", ""}}));
}

} // namespace
