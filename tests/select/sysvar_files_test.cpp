// The system-variable files of SYSVDLG: export's exact bytes, import, compare, a round trip between
// drawings and a write that fails.
#include "select_test_support.h"

#include "host/output.h"
#include "host/session.h"
#include "standin/filefaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace select_testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Runs the SYSVDLG dialog from scripted lines and checks what its export, import and compare leave
// behind: the bytes of the file, the variables, the status text and the alerts. The fixture loads
// a small catalogue and fixes the number format. Run then sends the clicks and file answers of a
// test and closes the dialog with Cancel. An answer such as "::file" has to follow the click that
// asks for it. A DialogRecorder has to exist before the run whose texts it is asked for.
constexpr int kExport = 1057, kImport = 1059, kCompare = 1065, kStatus = 1063, kFilter = 1006, kList = 1042;

// Each variable takes two entries, a record of name, type, group and value, then a description.
// DWGNAME, the one marked "#", is the read-only one that export and import must pass over. The
// order here is deliberately not alphabetical, so the sorted lines expected from the export come
// from the command and not from this table.
const std::vector<std::string> kCatalogue = {
    "!LTSCALE|Real|图形|1",         "比例", "!ORTHOMODE|Switch|图形|0",  "正交",
    "#DWGNAME|String|图形|\"\"",    "名称", "!CLAYER|String|图形|\"0\"", "层",
    "!INSBASE|3D Point|图形|0,0,0", "基点"};

std::string Click(int id) { return "::click " + std::to_string(id); }

class SysVarFiles : public ::testing::Test {
protected:
    SysVarFiles() {
        // With DIMZIN 0 trailing zeros are kept and with LUPREC 4 reals get four places, so the
        // expected bytes are fixed: 2.5 is written as "2.5000".
        UseCatalogue(session_, kCatalogue);
        SetVariableText("DIMZIN", "0");
        SetVariableText("LUPREC", "4");
        SetVariableText("LTSCALE", "2.5");
        file_ = session_.WorkPath("values.vsv");
    }

    // Runs the browser with the actions, then Cancel (nothing pending is set by it).
    void Run(const std::vector<std::string>& actions) {
        std::vector<std::string> lines = {"SYSVDLG"};
        lines.insert(lines.end(), actions.begin(), actions.end());
        lines.push_back("::click 2");
        RunLines(session_, lines);
    }

    // Built before the constructor body runs, which needs it for the variables and the work path.
    // Each test gets its own fixture, so no value carries over from another test.
    host::TestSession session_{VORL_HOST_DIR};
    std::string file_;
};

TEST_F(SysVarFiles, ExportWritesTheListedOrSelectedWritableVariables) {
    struct Case {
        const char* what;
        std::vector<std::string> choice;
        std::string bytes;
    };
    // The expected bytes include the CR LF line ends, so a file written with bare line feeds would
    // fail.
    const std::string header = "VorlSystemVarFile\r\n";
    const Case cases[] = {
        {"one selected: all the list shows, read-only ones left out",
         {},
         header + "CLAYER|0\r\nINSBASE|0.0000,0.0000,0.0000\r\nLTSCALE|2.5000\r\nORTHOMODE|Off\r\n"},
        {"two selected: those",
         {"::choosemany 1042 ORTHOMODE LTSCALE"},
         header + "LTSCALE|2.5000\r\nORTHOMODE|Off\r\n"},
        {"a read-only one among the selected", {"::choosemany 1042 DWGNAME CLAYER"}, header + "CLAYER|0\r\n"},
        {"none selected: the header alone", {"::choosemany 1042"}, header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogRecorder dialog;
        // An empty choice leaves the selection the dialog opens with, which is the case of one
        // selected item.
        std::vector<std::string> actions = c.choice;
        actions.insert(actions.end(), {Click(kExport), "::file " + file_});
        Run(actions);
        EXPECT_EQ(ReadBytes(file_), c.bytes);
        EXPECT_EQ(dialog.TextOf(kStatus), "系统变量导出完毕！");
        // An existing file makes the export ask before overwriting, as the "::yes" of the failed
        // export shows. These cases give no such answer, so the file must be gone before the next
        // one.
        std::remove(file_.c_str());
    }
}

// Four places would turn this value into 0.3333, which no longer reads back as the same real, so
// fifteen digits are expected instead. Two variables are chosen because a single selected one
// exports the whole list.
TEST_F(SysVarFiles, ExportKeepsARealThatThePrecisionWouldCut) {
    SetVariableText("LTSCALE", "0.333333333333333314829616256247");
    Run({"::choosemany 1042 LTSCALE ORTHOMODE", Click(kExport), "::file " + file_});
    EXPECT_EQ(ReadBytes(file_), "VorlSystemVarFile\r\nLTSCALE|0.333333333333333\r\nORTHOMODE|Off\r\n");
    EXPECT_EQ(Variable("DIMZIN"), 0) << "the zero rule is put back";
}

TEST_F(SysVarFiles, AFailedExportKeepsTheOldFile) {
    WriteBytes(file_, "old bytes");
    standin::InjectFileFailure(file_, standin::FileOperation::Write, ERROR_DISK_FULL);
    DialogRecorder dialog;
    // The "::yes" accepts overwriting the old file, so the run really gets as far as the failing
    // write.
    Run({Click(kExport), "::file " + file_, "::yes"});
    EXPECT_EQ(ReadBytes(file_), "old bytes");
    EXPECT_THAT(host::Alerts(), ElementsAre("\n*错误* 不能写文件" + runtime_testing::WindowsPath(file_) +
                                            "。此文件可能正在被使用。"));
    EXPECT_EQ(dialog.TextOf(kStatus), "");
}

// Run ends with Cancel, so a changed variable proves that import sets values without waiting for
// OK.
TEST_F(SysVarFiles, ImportSetsTheFileValuesAtOnce) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* ltscale;
        const char* orthomode;
        const char* status;
        std::vector<std::string> alerts;
    };
    // The start values are LTSCALE 2.5 and ORTHOMODE 0, and a case expecting these means the line
    // was not applied. In the empty line case LTSCALE becomes 3 but ORTHOMODE stays 0, and the
    // status text differs from that of a file read to its end. "ORTHOMODE|on|2" has one field too
    // many and is passed over, while the import still reports completion.
    const Case cases[] = {
        {"a header in capitals",
         "VORLSYSTEMVARFILE\r\nLTSCALE|3\r\nORTHOMODE|On\r\n",
         "3",
         "1",
         "系统变量导入完毕！",
         {}},
        {"an empty line ends it",
         "VorlSystemVarFile\r\nLTSCALE|3\r\n\r\nORTHOMODE|On\r\n",
         "3",
         "0",
         "系统变量更新完毕！",
         {}},
        {"read-only, unknown and unreadable values are passed over",
         "VorlSystemVarFile\r\nDWGNAME|x.dwg\r\nNOSUCH|1\r\nLTSCALE|abc\r\nORTHOMODE|on|2\r\n",
         "2.5",
         "0",
         "系统变量导入完毕！",
         {}},
        {"no header: nothing is set",
         "LTSCALE|3\r\nORTHOMODE|On\r\n",
         "2.5",
         "0",
         "",
         {"\n*错误* 不是系统变量存储文件\n"}},
        {"an empty file", "", "2.5", "0", "", {"\n*错误* 不是系统变量存储文件\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one session, so alerts and both variables are put back before each of
        // them.
        host::ClearAlerts();
        SetVariableText("LTSCALE", "2.5");
        SetVariableText("ORTHOMODE", "0");
        WriteBytes(file_, c.bytes);
        DialogRecorder dialog;
        Run({Click(kImport), "::file " + file_});
        EXPECT_EQ(VariableText("LTSCALE"), c.ltscale);
        EXPECT_EQ(VariableText("ORTHOMODE"), c.orthomode);
        EXPECT_EQ(dialog.TextOf(kStatus), c.status);
        EXPECT_THAT(host::Alerts(), ElementsAreArray(c.alerts));
    }
}

TEST_F(SysVarFiles, AFileThatCannotBeReadAlerts) {
    WriteBytes(file_, "VorlSystemVarFile\r\nLTSCALE|3\r\n");
    Run({Click(kImport), "::cancel"});
    EXPECT_TRUE(host::Alerts().empty()) << "a cancelled choice does nothing";
    standin::InjectFileFailure(file_, standin::FileOperation::Open, ERROR_ACCESS_DENIED);
    Run({Click(kImport), "::file " + file_});
    EXPECT_THAT(host::Alerts(), ElementsAre("\n*错误* 不能读文件\n"));
    // The file holds 3, so 2.5 shows that nothing was read from it in either run.
    EXPECT_EQ(VariableText("LTSCALE"), "2.5");
}

TEST_F(SysVarFiles, CompareListsTheDifferencesAndOkSetsThem) {
    SetVariableText("CLAYER", "0");
    WriteBytes(file_, "VorlSystemVarFile\r\n"
                      "LTSCALE|2.50\r\n"             // the same value at other places
                      "orthomode|on\r\n"             // differs, whatever the letter case
                      "CLAYER|0\r\n"                 // the same
                      "INSBASE|0,0.0000000001,0\r\n" // within 1e-9
                      "DWGNAME|other.dwg\r\n"        // read-only: never listed
                      "NOSUCH|1\r\n"                 // unknown to the catalogue: listed, set nothing
                      "EMPTY|\r\n");                 // unknown and empty: not listed
    DialogRecorder dialog;
    // Run would add Cancel, so the lines are sent directly and end with button 1, which is OK.
    RunLines(session_, {"SYSVDLG", Click(kCompare), "::file " + file_, "::click 1"});
    EXPECT_EQ(dialog.TextOf(kFilter), "*.From File");
    const standin::ControlView* list = dialog.Last().Control(kList);
    ASSERT_NE(list, nullptr);
    // The name appears as the file spells it, in small letters, although the catalogue has
    // ORTHOMODE.
    EXPECT_THAT(list->items, ElementsAre("NOSUCH", "orthomode"));
    EXPECT_EQ(dialog.TextOf(kStatus), "系统变量比较完毕！");
    EXPECT_EQ(dialog.TextOf(kExport), "导出过滤项...");
    EXPECT_EQ(Variable("ORTHOMODE"), 1) << "OK set the file's value";
    EXPECT_EQ(VariableText("LTSCALE"), "2.5");
}

TEST_F(SysVarFiles, ValuesWrittenAtOtherPrecisionsCompareEqual) {
    SetVariableText("LTSCALE", "1.23456789");
    for (const char* precision : {"2", "6"}) {
        SCOPED_TRACE(precision);
        SetVariableText("LUPREC", precision);
        Run({"::choosemany 1042 LTSCALE", Click(kExport), "::file " + file_});
        // The file was written at 2 or 6 places, but the comparison runs at 4. An empty list
        // therefore shows that the display precision does not create differences.
        SetVariableText("LUPREC", "4");
        DialogRecorder dialog;
        Run({Click(kCompare), "::file " + file_});
        const standin::ControlView* list = dialog.Last().Control(kList);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->items.empty());
        std::remove(file_.c_str());
    }
}

TEST_F(SysVarFiles, ARoundTripCarriesEveryWritableValueToAnotherDrawing) {
    SetVariableText("LTSCALE", "0.1");
    SetVariableText("ORTHOMODE", "1");
    SetVariableText("CLAYER", "0");
    // The second coordinate differs from -2 only by 1e-9, so it would be lost at four places. The
    // tolerance of 2e-12 below notices that loss.
    SetVariableText("INSBASE", "1.125,-2.000000001,3e5");
    Run({Click(kExport), "::file " + file_});

    session_.NewDrawing();
    // The catalogue is given again for the new drawing, before the import has to look up the names
    // in the file.
    UseCatalogue(session_, kCatalogue);
    Run({Click(kImport), "::file " + file_});
    EXPECT_NEAR(RealVariable("LTSCALE"), 0.1, 1e-13);
    EXPECT_EQ(Variable("ORTHOMODE"), 1);
    std::array<double, 3> base = PointVariable("INSBASE");
    EXPECT_NEAR(base[0], 1.125, 1e-12);
    EXPECT_NEAR(base[1], -2.000000001, 2e-12);
    EXPECT_NEAR(base[2], 3e5, 3e-7);
}

} // namespace
