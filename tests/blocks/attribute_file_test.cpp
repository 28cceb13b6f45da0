// The attribute file: ATTOUT's bytes, the reader's rules through ATTIN, and the round trip.
#include "blocks_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <standin/filefaults.h>
#include <winerror.h>

#include <fstream>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Two blocks of different tags; the first reference repeats NAME and A beside its own A(1), the
// second spells NAME in lower case and has two tags whose trail bytes differ only in letter case.
struct TwoBlocks {
    // Entity names rather than handles, valid only in the session in which the constructor ran.
    EntityName first, second;

    // The session must be open before this runs. The block definitions come before the inserts
    // that name them. A reference may carry tags its block does not define: TB defines two tags,
    // while its reference gets five attributes.
    TwoBlocks() {
        AttributedBlock("TB", {"NAME", "A"});
        AttributedBlock("TC", {"NAME"});
        // The repeats force numbered columns. The second NAME becomes NAME(1), but the second A
        // cannot become A(1), since that tag exists here in its own right, so its column is A(2).
        first = AttributedInsert("TB", "0", 0,
                                 {{"NAME", "A"}, {"NAME", "B"}, {"A(1)", "x"}, {"A", "y"}, {"A", "z"}});
        // The tag name shares the column NAME with the first reference. The last attribute holds
        // the text <> as its real value, the same text the writer puts where a reference lacks a
        // tag.
        second = AttributedInsert("TC", "0", 10, {{"name", "C"}, {"玥", "p"}, {"獺", "<>"}});
    }
};

TEST(AttributeFile, WriterGivesTheFileByteForByte) {
    host::TestSession session(VORL_HOST_DIR);
    TwoBlocks drawing;
    std::string path = session.WorkPath("values.txt");
    // The answers follow the order of the prompts: the file first, then the selection, then Enter
    // to end the selection.
    RunLines(session, {"ATTOUT", "::file " + path, Select({drawing.first, drawing.second}), ""});
    // Columns stand in order of first appearance over the selected references. The first row has
    // no value for the last two tags, so it ends in two <> marks. The second row puts C under
    // NAME, fills the next four columns with <>, gives p, and ends in a <> that is its own value.
    std::string expected = "HANDLE\tBLOCKNAME\tNAME\tNAME(1)\tA(1)\tA\tA(2)\t玥\t獺\r\n"
                           "'" +
                           Handle(drawing.first) +
                           "\tTB\tA\tB\tx\ty\tz\t<>\t<>\r\n"
                           "'" +
                           Handle(drawing.second) + "\tTC\tC\t<>\t<>\t<>\t<>\tp\t<>\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
    // Both tags share the lead byte AB, and their trail bytes 68 and 48 are the letters h and H.
    // Folding case byte by byte would merge the two columns, so these checks pin the bytes the
    // literals must have.
    EXPECT_EQ(std::string("\xAB\x68"), "玥");
    EXPECT_EQ(std::string("\xAB\x48"), "獺");
    EXPECT_THAT(session.Transcript(),
                HasSubstr("输出文件: \"" + runtime_testing::WindowsPath(path) + "\" 被创建."));
    EXPECT_EQ(AnswerOf(session, "c:attout"), LINK_OK);
    // The selection set made for the export must be released by the time the command has ended.
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

// With no attributes the header stops after its two fixed columns, and the row has no trailing
// TAB.
TEST(AttributeFile, ReferenceWithoutAttributesGivesOnlyItsKey) {
    host::TestSession session(VORL_HOST_DIR);
    AttributedBlock("EMPTY", {});
    EntityName insert = AttributedInsert("EMPTY", "0", 0, {});
    std::string path = session.WorkPath("empty.txt");
    RunLines(session, {"ATTOUT", "::file " + path, Select({insert}), ""});
    EXPECT_EQ(ReadBytes(path), "HANDLE\tBLOCKNAME\r\n'" + Handle(insert) + "\tEMPTY\r\n");
}

TEST(Attout, AsksForTheFileBeforeTheSelectionAndWritesNothingWhenItIsCancelled) {
    host::TestSession session(VORL_HOST_DIR);
    TwoBlocks drawing;
    std::string path = session.WorkPath("never.txt");
    RunLines(session, {"ATTOUT", "::file " + path, "::escape"});
    EXPECT_EQ(ReadBytes(path), "");
    // ReadBytes gives an empty string both for an empty file and for a missing one, so this check
    // is what proves that no file was created.
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_THAT(session.Transcript(), HasSubstr("选择的实体无效。"));
    EXPECT_EQ(AnswerOf(session, "c:attout"), LINK_ERROR);
    const std::vector<host::CallRecord>& calls = session.Calls().records();
    // Positions are stored as index + 1, so 0 means the call was not seen, even if the call is the
    // first record. A selection that never happened therefore fails the last comparison, because
    // dialog is above 0 by then.
    std::size_t dialog = 0, selection = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].function == "sds_getfiled" && !dialog)
            dialog = i + 1;
        if (calls[i].function == "sds_ssget" && !selection)
            selection = i + 1;
    }
    EXPECT_GT(dialog, 0u);
    EXPECT_GT(selection, dialog);
}

TEST(Attout, CancelledFileDialogEndsTheCommand) {
    host::TestSession session(VORL_HOST_DIR);
    TwoBlocks drawing;
    RunLines(session, {"ATTOUT", "::cancel"});
    EXPECT_THAT(session.Transcript(), HasSubstr("没有选择文件。"));
    EXPECT_EQ(AnswerOf(session, "c:attout"), LINK_ERROR);
    // The cancelled dialog must end the command before any selection is asked for.
    EXPECT_TRUE(session.Calls().Calls("sds_ssget").empty());
}

TEST(Attout, UnwritableFileIsReportedAndTheOldFileKept) {
    // One failure strikes when the file is opened, the other when data is written. Both must give
    // the same message and leave the old bytes in place, so a writer that empties the target
    // before its data is stored would fail the second case.
    for (standin::FileOperation failing : {standin::FileOperation::Open, standin::FileOperation::Write}) {
        SCOPED_TRACE(failing == standin::FileOperation::Open ? "cannot be created" : "disk full");
        host::TestSession session(VORL_HOST_DIR);
        TwoBlocks drawing;
        std::string path = session.WorkPath("values.txt");
        // The file exists beforehand, which is why the answers below hold a ::yes that the other
        // exports do not need.
        WriteBytes(path, "old content\r\n");
        standin::InjectFileFailure(
            path, failing, failing == standin::FileOperation::Open ? ERROR_ACCESS_DENIED : ERROR_DISK_FULL);
        RunLines(session, {"ATTOUT", "::file " + path, "::yes", Select({drawing.first}), ""});
        // Cleared before the file is read back, so that the injected failure cannot strike the
        // check itself or the next pass.
        standin::ClearFileFailures();
        EXPECT_EQ(ReadBytes(path), "old content\r\n");
        EXPECT_THAT(session.Transcript(), HasSubstr("*错误* 不能写文件" + runtime_testing::WindowsPath(path) +
                                                    "。此文件可能正在被使用。"));
        EXPECT_THAT(session.Transcript(), Not(HasSubstr("被创建")));
        EXPECT_EQ(AnswerOf(session, "c:attout"), LINK_ERROR);
    }
}

// ATTIN over a file of the given bytes on a drawing of two references of TB (NAME, KIND).
struct ImportCase {
    const char* what;
    std::string file; // "H1" and "H2" stand for the references' handles
    // The number in the closing message, which counts changed references and not changed values.
    long changed;
    // The complete attribute lists expected after the import, in drawing order.
    std::vector<Attribute> first, second;
};

// Puts real handles in place of the marks, so with handle 2F the text 'H1 becomes '2F. The search
// starts again from the beginning after each replacement and ends because a handle has only
// hexadecimal digits and can never contain an H.
std::string WithHandles(std::string text, const EntityName& first, const EntityName& second) {
    for (auto [mark, entity] : {std::pair{"H1", first}, std::pair{"H2", second}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, 2, Handle(entity));
    return text;
}

TEST(AttributeFile, ReaderTakesRowsUnderTheHeaderAboveThem) {
    // Each case starts with both references at NAME a and KIND b, so an expected a or b means the
    // value was left alone. In the trailing TAB case the first row has four fields, the last one
    // empty, and is taken; the second has three under a header of four and is dropped. In a row,
    // <> keeps the present value, while an empty field clears it.
    const ImportCase cases[] = {
        {"LF line ends read as CR LF",
         "HANDLE\tBLOCKNAME\tNAME\tKIND\n'H1\tTB\tN1\tK1\n'H2\tTB\tN2\tK2\n",
         2,
         {{"NAME", "N1"}, {"KIND", "K1"}},
         {{"NAME", "N2"}, {"KIND", "K2"}}},
        {"blank and TAB-only lines and lines without a TAB are skipped",
         "HANDLE\tBLOCKNAME\tNAME\tKIND\r\n\r\n \t \r\nno tab here\r\n'H1\tTB\tN1\tK1\r\n",
         1,
         {{"NAME", "N1"}, {"KIND", "K1"}},
         {{"NAME", "a"}, {"KIND", "b"}}},
        {"a trailing TAB is an empty value; a wrong count drops the row",
         "HANDLE\tBLOCKNAME\tNAME\tKIND\r\n'H1\tTB\tN1\t\r\n'H2\tTB\tN2\r\n",
         1,
         {{"NAME", "N1"}, {"KIND", ""}},
         {{"NAME", "a"}, {"KIND", "b"}}},
        {"a second header applies to the rows below it only",
         "HANDLE\tBLOCKNAME\tKIND\r\n'H1\tTB\tK1\r\nhandle\tblockname\tNAME\tKIND\r\n'H2\tTB\tN2\tK2\r\n",
         2,
         {{"NAME", "a"}, {"KIND", "K1"}},
         {{"NAME", "N2"}, {"KIND", "K2"}}},
        {"handle forms: apostrophe, blanks, bare; block name empty or in other case",
         "HANDLE\tBLOCKNAME\tNAME\tKIND\r\n  'H1 \t\tN1\t<>\r\nH2\ttb\t<>\tK2\r\n",
         2,
         {{"NAME", "N1"}, {"KIND", "b"}},
         {{"NAME", "a"}, {"KIND", "K2"}}},
        {"a value differing in letter case only is no change",
         "HANDLE\tBLOCKNAME\tNAME\tKIND\r\n'H1\tTB\tA\tB\r\n",
         0,
         {{"NAME", "a"}, {"KIND", "b"}},
         {{"NAME", "a"}, {"KIND", "b"}}},
        {"a header without rows changes nothing",
         "HANDLE\tBLOCKNAME\tNAME\tKIND\r\n",
         0,
         {{"NAME", "a"}, {"KIND", "b"}},
         {{"NAME", "a"}, {"KIND", "b"}}},
        {"no header at all changes nothing",
         "'H1\tTB\r\n",
         0,
         {{"NAME", "a"}, {"KIND", "b"}},
         {{"NAME", "a"}, {"KIND", "b"}}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        AttributedBlock("TB", {"NAME", "KIND"});
        EntityName first = AttributedInsert("TB", "0", 0, {{"NAME", "a"}, {"KIND", "b"}});
        EntityName second = AttributedInsert("TB", "0", 10, {{"NAME", "a"}, {"KIND", "b"}});
        std::string path = session.WorkPath("in.txt");
        // The file can only be written now, since the handles are known only once the references
        // exist.
        WriteBytes(path, WithHandles(c.file, first, second));
        RunLines(session, {"ATTIN", "::file " + path});
        EXPECT_EQ(AttributesOf(first), c.first);
        EXPECT_EQ(AttributesOf(second), c.second);
        EXPECT_THAT(session.Transcript(), HasSubstr(std::to_string(c.changed) + " 个块被修改."));
        EXPECT_THAT(session.Transcript(), HasSubstr("读取输入文件...完成."));
        // The command answers LINK_OK even when no row changed anything.
        EXPECT_EQ(AnswerOf(session, "c:attin"), LINK_OK);
    }
}

TEST(AttributeFile, RoundTripChangesOnlyTheEditedValue) {
    host::TestSession session(VORL_HOST_DIR);
    TwoBlocks drawing;
    std::string path = session.WorkPath("trip.txt");
    RunLines(session, {"ATTOUT", "::file " + path, Select({drawing.first, drawing.second}), "", "ATTIN",
                       "::file " + path});
    // No change means that numbered columns such as A(2) found their way back to the same
    // attributes, and that <> overwrote nothing.
    EXPECT_THAT(session.Transcript(), HasSubstr("0 个块被修改."));

    std::string bytes = ReadBytes(path);
    std::size_t at = bytes.find("\tx\t");
    // Without this stop, a failed search would hand npos to replace, which throws.
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 3, "\tX2\t");
    WriteBytes(path, bytes);
    // The file still holds handles from the first drawing. They fit here only because the same
    // objects are made in the same order in a new session.
    host::TestSession again(VORL_HOST_DIR);
    TwoBlocks same;
    WriteBytes(path, WithHandles(bytes, drawing.first, drawing.second));
    RunLines(again, {"ATTIN", "::file " + path});
    EXPECT_THAT(again.Transcript(), HasSubstr("1 个块被修改."));
    // X2 must land in the attribute whose tag is literally A(1), and not in the second A, whose
    // column is A(2).
    EXPECT_EQ(AttributesOf(same.first),
              (std::vector<Attribute>{{"NAME", "A"}, {"NAME", "B"}, {"A(1)", "X2"}, {"A", "y"}, {"A", "z"}}));
    EXPECT_EQ(AttributesOf(same.second), (std::vector<Attribute>{{"name", "C"}, {"玥", "p"}, {"獺", "<>"}}));
}

} // namespace
