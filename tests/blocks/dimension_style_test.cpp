// DIMEX and DIMIM: the dimension-style file's exact bytes, styles made and changed by its reader,
// a real drawing's styles carried into a new drawing, and the dialogs' refusals.
#include "blocks_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standin/filefaults.h"
#include "standin/user_boxes.h"

#include <windows.h>

#include <filesystem>
#include <functional>
#include <tuple>
#include <map>
#include <sstream>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;

const std::filesystem::path kFixture =
    std::filesystem::path(VORL_SHARED_DIR) / "fixtures/dxf/r2000-example.dxf";

// A dimension style record of the name with the groups given after its 70.
void MakeDimStyle(const char* name, ResultBuffer* groups) {
    // TYPE_GROUP0 stands for group 0 because a plain 0 in the place of a type ends the argument
    // list. In "70, 0, 0" the first 0 is the value of group 70 and the second is that end.
    ResultBuffer* record = sds_buildlist(TYPE_GROUP0, "DIMSTYLE", 2, name, 70, 0, 0);
    // The record has exactly three nodes (0, 2 and 70), so the given groups hang after the third.
    // From then on they belong to the record and are freed with it; the caller must not release
    // them. A null list leaves the record as it is.
    record->next->next->next = groups;
    EXPECT_EQ(sds_entmake(record), STATUS_OK) << name;
    sds_relrb(record);
}

// A group of the style's record as text ("(none)" when it has none or there is no such style).
std::string StyleGroup(const char* style, int code) {
    ResultBuffer* record = sds_tblsearch("DIMSTYLE", style, 0);
    // A missing style and a style without the group give different texts, so a failed comparison
    // tells which of the two happened.
    if (!record)
        return "(no style)";
    std::string text = "(none)";
    for (const ResultBuffer* node = record; node; node = node->next) {
        if (node->type != code)
            continue;
        std::ostringstream value;
        // The code decides which member of the value is valid: text for 2 to 7, a real for 40 to
        // 48 and 140 to 148, an integer otherwise. A group outside these ranges that holds text or
        // a real needs its own case here. A null string reads as empty.
        if ((code >= 3 && code <= 7) || code == 2)
            value << (node->value.string ? node->value.string : "");
        else if ((code >= 40 && code <= 48) || (code >= 140 && code <= 148))
            value << node->value.real;
        else
            value << node->value.integer;
        text = value.str();
        break;
    }
    sds_relrb(record);
    return text;
}

// Exports the styles with the text-style choice (1015 or 1017) into the file.
std::vector<std::string> ExportLines(const std::string& styles, const std::string& file, int choice = 1015) {
    // The styles go into the line as they are, so a name containing spaces must arrive already
    // quoted; several names can be passed in one string.
    return {"DIMEX", "::choosemany 1013 " + styles, "::settext 1011 \"" + file + "\"",
            "::click " + std::to_string(choice), "::click 1"};
}

std::vector<std::string> ImportLines(const std::string& file, int choice = 1019) {
    // Choice 1019 leaves existing text styles alone and 1021 overwrites them. The last click
    // accepts the dialog.
    return {"DIMIM", "::settext 1023 \"" + file + "\"", "::click " + std::to_string(choice), "::click 1"};
}

TEST(DimStyleFile, TheWriterKeepsEveryValueAsItsKeyAsks) {
    host::TestSession session(VORL_HOST_DIR);
    // Each value tries one rule of the writer: 0.0000004 vanishes at six decimals, 278 holds the
    // character code 44 and is written as a comma, and the empty arrow name is written as a point.
    MakeDimStyle("Some sDim style", sds_buildlist(3, "<> mm", 48, 0.0000004, 278, 44, 5, "", 0));
    std::string file = session.WorkPath("styles.dim");
    RunLines(session, ExportLines("\"Some sDim style\"", file));
    std::string bytes = ReadBytes(file);
    // rfind with position 0 can match only at the very start, so the result 0 means that the file
    // begins with these lines.
    EXPECT_EQ(
        bytes.rfind("DIMENSION_STYLE_NAME SOME SDIM STYLE\r\nDIMPOST <> mm\r\nDIMAPOST .\r\nDIMBLK .\r\n", 0),
        0u)
        << bytes;
    EXPECT_THAT(bytes, HasSubstr("\r\nDIMTM 0.000000\r\n"));
    EXPECT_THAT(bytes, HasSubstr("\r\nDIMDSEP ,\r\n"));
    EXPECT_THAT(bytes, HasSubstr("\r\nDIMTXSTY Standard\r\nDIMTXT_FULLINFO 0\r\nEND_DIMTXT\r\n"));
    const std::string end = "\r\nEND_OF_STYLE SOME SDIM STYLE\r\n\r\n";
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
    EXPECT_EQ(bytes.find("DIMLWD"), std::string::npos) << "the line weights are never written";
    EXPECT_THAT(session.Transcript(), HasSubstr("\n标注样式成功输出。"));

    // The full description of the text style.
    RunLines(session, ExportLines("\"Some sDim style\"", file, 1017));
    bytes = ReadBytes(file);
    EXPECT_THAT(bytes, HasSubstr("\r\nDIMTXSTY Standard\r\nDIMTXT_FULLINFO 1\r\n"));
    EXPECT_THAT(bytes, HasSubstr("\r\nDIMTXT_XSCALE 1.000000\r\n"));
    EXPECT_THAT(bytes, HasSubstr("\r\nEND_DIMTXT\r\n"));
}

TEST(DimStyleFile, TheReaderMakesAndChangesStyles) {
    const std::string begin = "DIMENSION_STYLE_NAME ";
    struct Case {
        const char* what;
        std::function<void()> before;
        std::string file;
        // Style names are expected in capitals because the reader stores them so: "new one" in the
        // file becomes "NEW ONE", and "old" finds the existing "OLD".
        std::vector<std::tuple<const char*, int, const char*>> expected; // style, group, value
    };
    const Case cases[] = {
        {"a new style takes the file's values and the current ones for the rest",
         [] {},
         "DIMENSION_STYLE_NAME new one\r\nDIMPOST <> mm\r\nDIMASZ 9.5\r\nDIMDSEP .\r\nDIMLWD 30\r\nDIMFRAC "
         "2\r\nEND_OF_STYLE NEW ONE\r\n\r\n",
         {{"NEW ONE", 3, "<> mm"},
          {"NEW ONE", 41, "9.5"},
          {"NEW ONE", 278, "46"},
          {"NEW ONE", 371, "30"},
          {"NEW ONE", 42, "0.625"},
          {"NEW ONE", 276, "0"}}},
        {"a current scale of 0 or almost 0 starts as 1",
         [] {
             // The variable is set to a value that is not exactly 0, so a plain comparison with 0
             // in the reader would not be enough to get the expected scale of 1.
             ResultBuffer scale = {};
             scale.type = TYPE_REAL;
             scale.value.real = 1e-12;
             EXPECT_EQ(sds_setvar("DIMSCALE", &scale), STATUS_OK);
         },
         "DIMENSION_STYLE_NAME S\r\nEND_OF_STYLE S\r\n",
         {{"S", 40, "1"}}},
        {"arrows: built-in names and blocks are kept, others emptied",
         [] {},
         "DIMENSION_STYLE_NAME A\r\nDIMBLK _DOT\r\nDIMBLK1 OPEN9\r\nDIMBLK2 d\r\nEND_OF_STYLE A\r\n",
         {{"A", 5, "_DOT"}, {"A", 6, ""}, {"A", 7, ""}}},
        {"an existing style keeps its unit and takes the rest",
         [] { MakeDimStyle("OLD", sds_buildlist(270, 2, 41, 1.0, 278, 44, 0)); },
         "DIMENSION_STYLE_NAME old\r\nDIMUNIT 6\r\nDIMASZ 4\r\nDIMDSEP .\r\nEND_OF_STYLE OLD\r\n",
         {{"OLD", 270, "2"}, {"OLD", 41, "4"}, {"OLD", 278, "46"}}},
        {"a file ending inside a block still makes the style",
         [] {},
         "DIMENSION_STYLE_NAME CUT\r\nDIMASZ 7\r\n",
         {{"CUT", 41, "7"}}},
        {"a block without its end is ended by the next one",
         [] {},
         begin + "FIRST\r\nDIMASZ 3\r\n" + begin + "SECOND\r\nDIMASZ 5\r\nEND_OF_STYLE SECOND\r\n",
         {{"FIRST", 41, "3"}, {"SECOND", 41, "5"}}},
        {"a name with a two-byte character keeps it",
         [] {},
         "DIMENSION_STYLE_NAME 标注玥\r\nDIMASZ 6\r\nEND_OF_STYLE 标注玥\r\n",
         {{"标注玥", 41, "6"}}},
    };
    // Styles and variables stay in a drawing, so each case has its own session; otherwise a style
    // made by one case would already exist for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // This must follow the construction of the session and precede the import, since it
        // prepares the current drawing the reader will work on.
        c.before();
        std::string file = session.WorkPath("in.dim");
        WriteBytes(file, c.file);
        RunLines(session, ImportLines(file));
        EXPECT_THAT(session.Transcript(), HasSubstr("\n标注样式已经成功输入。"));
        for (const auto& [style, code, value] : c.expected)
            EXPECT_EQ(StyleGroup(style, code), value) << style << " " << code;
    }
}

TEST(DimStyleFile, TextStylesChangeOnlyWhenOverwriting) {
    for (int choice : {1019, 1021}) {
        SCOPED_TRACE(choice);
        host::TestSession session(VORL_HOST_DIR);
        // The style exists before the import, so the reader takes the path that changes a style.
        MakeDimStyle("KEPT", nullptr);
        std::string file = session.WorkPath("in.dim");
        WriteBytes(
            file,
            "DIMENSION_STYLE_NAME KEPT\r\nDIMTXSTY Standard\r\nDIMTXT_FULLINFO 1\r\nDIMTXT_XSCALE 0.8\r\n"
            "END_DIMTXT\r\nDIMASZ 2\r\nEND_OF_STYLE KEPT\r\n");
        RunLines(session, ImportLines(file, choice));
        ResultBuffer* style = sds_tblsearch("STYLE", "Standard", 0);
        ASSERT_NE(style, nullptr);
        double width = 0;
        for (const ResultBuffer* node = style; node; node = node->next)
            if (node->type == 41)
                width = node->value.real;
        sds_relrb(style);
        EXPECT_DOUBLE_EQ(width, choice == 1021 ? 0.8 : 1.0);
        // DIMASZ stands after END_DIMTXT, so the value 2 under both choices shows that reading
        // goes on behind the text style's description even when that description is not applied.
        EXPECT_EQ(StyleGroup("KEPT", 41), "2");
    }
}

TEST(DimStyleFile, TheDialogsRefuseWithoutClosing) {
    host::TestSession session(VORL_HOST_DIR);
    // Each refused accept (click 1) leaves its dialog open, so a click 2 has to follow to close it
    // before the next command can start.
    RunLines(session, {"DIMEX", "::choosemany 1013", "::click 1", "::click 2", "DIMIM",
                       "::settext 1023 nowhere.dim", "::click 1", "::click 2"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n没有选中标注样式，请选择一个要输出的标注样式。"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n不能获取指定的输入文件。"));
}

TEST(DimStyleFile, AFileThatCannotBeWrittenKeepsTheOldOneAndTheDialog) {
    host::TestSession session(VORL_HOST_DIR);
    std::string file = session.WorkPath("styles.dim");
    WriteBytes(file, "old");
    // The failure is set up after the old contents are written, so it strikes the export and not
    // the preparation.
    standin::InjectFileFailure(file, standin::FileOperation::Write, ERROR_DISK_FULL);
    std::vector<std::string> lines = ExportLines("Standard", file);
    // The first added line answers the message about the failure; the second closes the export
    // dialog, which is still open behind it.
    lines.insert(lines.end(), {"::ok", "::click 2"});
    RunLines(session, lines);
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(session.Transcript().find("\n标注样式成功输出。"), std::string::npos);
}

// Every style of a real drawing exported, then imported into a new drawing: every value the file
// carries comes back.
TEST(DimStyleFile, ARealDrawingsStylesComeBackInANewDrawing) {
    if (!std::filesystem::exists(kFixture))
        GTEST_SKIP() << "no fixture at " << kFixture;
    host::TestSession session(VORL_HOST_DIR);
    ASSERT_NE(session.Open(kFixture.string()), nullptr);
    std::string file = session.WorkPath("all.dim");
    // ISO-25 is the one style chosen, with the full text style description.
    RunLines(session, ExportLines("ISO-25", file, 1017));
    std::map<int, std::string> original;
    const int codes[] = {3,   4,   5,   6,   7,   40,  41,  42,  43,  44,  45,  46,  47,  48,  140,
                         141, 142, 143, 144, 145, 146, 147, 148, 71,  72,  73,  74,  75,  76,  77,
                         78,  79,  170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 270, 271, 272,
                         273, 274, 275, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288};
    // The values are read before NewDrawing, because StyleGroup looks in the current drawing and
    // the original style is gone from it afterwards.
    for (int code : codes)
        original[code] = StyleGroup("ISO-25", code);
    session.NewDrawing();
    RunLines(session, ImportLines(file));
    // Reals travel with six decimals.
    for (int code : codes) {
        // This split must match the one in StyleGroup: std::stod throws on text that is not a
        // number, such as an empty arrow name.
        bool real = (code >= 40 && code <= 48) || (code >= 140 && code <= 148);
        if (real)
            EXPECT_NEAR(std::stod(StyleGroup("ISO-25", code)), std::stod(original[code]), 1e-6) << code;
        else
            EXPECT_EQ(StyleGroup("ISO-25", code), original[code]) << code;
    }
}

} // namespace

namespace {

using namespace blocks_testing;

TEST(DimStyleDialogs, ProposeTheDrawingsNameInTheSearchPathsFirstFolder) {
    struct Case {
        const char* searchPath;
        // A search path with a single folder gives no folder in the proposal; with two, the first
        // is proposed.
        const char* folder; // of the proposal, empty for none
    };
    const Case cases[] = {{"Z:\\tmp\\first;Z:\\tmp\\second", "Z:\\tmp\\first"}, {"Z:\\tmp\\only", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.searchPath);
        host::TestSession session(VORL_HOST_DIR);
        SetVariable("SRCHPATH", c.searchPath);
        // The list of shown dialogs is kept outside the session, so without this the second case
        // would count those of the first as well.
        standin::ClearShownBoxes();
        std::string dwgName = TextVariable("DWGNAME");
        // The extension is swapped at the last point, as in "a.b.dwg" to "a.b.dim". A name without
        // a point keeps all its characters and gains the extension.
        std::string expected = dwgName.substr(0, dwgName.rfind('.')) + ".dim";
        // In each command the first click opens the file dialog, the cancel closes that one, and
        // click 2 closes the style dialog underneath.
        RunLines(session, {"DIMEX", "::click 1009", "::cancel", "::click 2", "DIMIM", "::click 1025",
                           "::cancel", "::click 2"});
        ASSERT_EQ(standin::ShownFileDialogs().size(), 2u);
        for (const standin::ShownFileDialog& dialog : standin::ShownFileDialogs()) {
            std::string proposal = dialog.initialFolder.empty()
                                       ? dialog.proposedName
                                       : dialog.initialFolder + "\\" + dialog.proposedName;
            EXPECT_EQ(proposal, *c.folder ? std::string(c.folder) + "\\" + expected : expected);
        }
        // The order is that of the commands: DIMEX asks for a file to save, then DIMIM for one to
        // open.
        EXPECT_TRUE(standin::ShownFileDialogs()[0].save);
        EXPECT_FALSE(standin::ShownFileDialogs()[1].save);
    }
}

TEST(DimStyleDialogs, ABareNameIsFoundAlongTheSearchPath) {
    host::TestSession session(VORL_HOST_DIR);
    std::filesystem::path folder = session.WorkPath("styles");
    std::filesystem::create_directories(folder);
    WriteBytes((folder / "found.dim").string(),
               "DIMENSION_STYLE_NAME FOUND\r\nDIMASZ 8\r\nEND_OF_STYLE FOUND\r\n");
    // The search path needs the folder with its drive, while WriteBytes above uses the path
    // without one; both name the same folder.
    SetVariable("SRCHPATH", ("Z:" + folder.string()).c_str());
    RunLines(session, {"DIMIM", "::settext 1023 found.dim", "::click 1"});
    EXPECT_EQ(StyleGroup("FOUND", 41), "8");
}

} // namespace
