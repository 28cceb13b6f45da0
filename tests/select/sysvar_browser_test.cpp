// SYSVDLG: the catalogue as the browser reads it, the values shown and set by type, the filter and
// the selection, unreadable variables and the pending edits.
#include "select_test_support.h"

#include "host/session.h"
#include "host/variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace select_testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The scripts spell these numbers out again, as in "::settext 1061", so a changed id has to be
// changed in both places.
constexpr int kFilter = 1006, kList = 1042, kCurrent = 1047, kInitial = 1049, kSavedIn = 1051, kType = 1053,
              kDescription = 1055, kExport = 1057, kNewValue = 1061, kStatus = 1063;

// Runs SYSVDLG over the catalogue with the user's dialog actions, then the closing ones.
void RunBrowser(host::TestSession& session, const std::vector<std::string>& catalogue,
                const std::vector<std::string>& actions) {
    // The catalogue is written before the command starts, as the browser reads it on opening.
    // Nothing is added to the actions: they must close the dialog themselves, and may go on with
    // further commands such as "U" or a second SYSVDLG.
    UseCatalogue(session, catalogue);
    std::vector<std::string> lines = {"SYSVDLG"};
    lines.insert(lines.end(), actions.begin(), actions.end());
    RunLines(session, lines);
}

// A missing control gives an empty one instead of null, so the expectations can read its fields
// directly. It is static because a reference to it is returned.
const standin::ControlView& Control(const DialogRecorder& dialog, int id) {
    static const standin::ControlView none;
    const standin::ControlView* control = dialog.Last().Control(id);
    return control ? *control : none;
}

TEST(SysVarCatalogue, ReadsRecordsWithTheDescriptionBelowEach) {
    struct Case {
        const char* what;
        std::vector<std::string> catalogue;
        std::vector<std::string> items;
        const char* chosen; // the item looked at (the first is shown at once)
        const char* type;
        const char* savedIn;
        const char* initial;
        const char* description;
    };
    // A record is a marker, the name, the type, the place it is saved and the initial value, split
    // by bars. In the first case the list is sorted, so DWGNAME comes ahead of ORTHOMODE; the
    // quotes around "plan.dwg" go, and the description's \n and \t become CR LF and a tab. In the
    // third, "!SHORT|Real" has too few fields to be listed, an empty initial value shows as one
    // space, and a second description line is joined on with CR LF. A lone quote, in the fourth,
    // gives an empty text.
    const Case cases[] = {
        {"markers, the sorted list, a description's escapes",
         {"!ORTHOMODE|Switch|图形|0", "正交模式", "#DWGNAME|String|图形|\"plan.dwg\"",
          "文件名\\n第二行\\t末尾"},
         {"DWGNAME", "ORTHOMODE"},
         "DWGNAME",
         "String",
         "图形",
         "plan.dwg",
         "文件名\r\n第二行\t末尾"},
        {"a record without a description leaves the next one's in place",
         {"!USERI2|Integer|图形|1", "!USERI1|Integer|图形|2", "第一个用户整数"},
         {"USERI1", "USERI2"},
         "USERI1",
         "Integer",
         "图形",
         "2",
         "第一个用户整数"},
        {"lines before the first record and short records are passed over",
         {"说明在前", "!SHORT|Real", "!LUPREC|Integer|图形|", "线性精度", "第二行"},
         {"LUPREC"},
         "LUPREC",
         "Integer",
         "图形",
         " ",
         "线性精度\r\n第二行"},
        {"a string's initial value shorter than its quotes",
         {"!LUPREC|Integer|图形|4", "精度", "!DIMPOST|String|注册表|\"", "后缀"},
         {"DIMPOST", "LUPREC"},
         "DIMPOST",
         "String",
         "注册表",
         "",
         "后缀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        // The views are recorded while the dialog waits, so the last one shows the fields after
        // the choice and before the closing click.
        RunBrowser(session, c.catalogue, {std::string("::choose 1042 ") + c.chosen, "::click 2"});
        EXPECT_THAT(Control(dialog, kList).items, ElementsAreArray(c.items));
        EXPECT_EQ(dialog.TextOf(kType), c.type);
        EXPECT_EQ(dialog.TextOf(kSavedIn), c.savedIn);
        EXPECT_EQ(dialog.TextOf(kInitial), c.initial);
        EXPECT_EQ(dialog.TextOf(kDescription), c.description);
    }
}

TEST(SysVarCatalogue, AReadOnlyVariableShowsItsValueInADisabledBox) {
    host::TestSession session(VORL_HOST_DIR);
    DialogRecorder dialog;
    // The record's initial value is empty while the box is compared with the host's DWGNAME, so
    // the current value must come from the host and not from the catalogue.
    RunBrowser(session, {"#DWGNAME|String|图形|\"\"", "名称"}, {"::click 2"});
    EXPECT_EQ(dialog.TextOf(kCurrent), TextVariable("DWGNAME"));
    EXPECT_EQ(Control(dialog, kNewValue).text, "(Read-only)");
    EXPECT_FALSE(Control(dialog, kNewValue).enabled);
    // The box is checked for both states, since a disabled control and a read-only one are
    // separate settings in Windows.
    EXPECT_TRUE(Control(dialog, kNewValue).readOnly);
}

TEST(SysVarCatalogue, AMissingFileIsNamedInTheStatusLine) {
    host::TestSession session(VORL_HOST_DIR);
    DialogRecorder dialog;
    // Only the folder is set up and no catalogue is written. The dialog must open all the same,
    // with an empty list, and the command still answers LINK_OK.
    UseOwnIniFile(session);
    RunLines(session, {"SYSVDLG", "::click 2"});
    EXPECT_TRUE(Control(dialog, kList).items.empty());
    // EXEDIR ends in a backslash, so the file name follows it directly.
    EXPECT_EQ(dialog.TextOf(kStatus), "无法读取系统变量列表文件 " + TextVariable("EXEDIR") + "sysvdlg.dat");
    EXPECT_EQ(AnswerOf(session, "c:sysvdlg"), LINK_OK);
}

// One variable of a type: what the browser shows for the host's value, and what a new value text sets.
TEST(SysVarValues, AreShownAndSetByTheirType) {
    struct Case {
        const char* what;
        const char* record; // the catalogue record; its variable is set to `before` first
        const char* before;
        const char* shown;
        const char* typed;
        const char* after; // the variable's value as the host prints it
        // Rows that leave this out expect an empty status line. Only the point without a comma
        // expects a message; the other refused texts leave the old value without a word.
        const char* status = "";
    };
    // Integers are read from the left: "35abc" sets 35 and "abc" sets nothing. 70000 is above
    // 32767, the largest 16-bit value, so 3 stays. A point needs at least one comma: "7,8" becomes
    // 7,8,0, while "5" is refused. The spelling of a type may vary in case, as "3D point" and "3D
    // Point" both work. A 3D vector is shown like a point, but its new text is ignored.
    const Case cases[] = {
        {"a switch shows Off and takes On in any case", "!ORTHOMODE|Switch|图形|0", "0", "Off", "on", "1"},
        {"a switch takes any other text as 0", "!ORTHOMODE|Switch|图形|0", "1", "On", "yes", "0"},
        {"an integer takes its leading digits", "!USERI1|Integer|图形|0", "3", "3", "35abc", "35"},
        {"an integer with a sign", "!USERI1|Integer|图形|0", "3", "3", "-2", "-2"},
        {"an integer text without a number sets nothing", "!USERI1|Integer|图形|0", "3", "3", "abc", "3"},
        {"an integer beyond 16 bits sets nothing", "!USERI1|Short|图形|0", "3", "3", "70000", "3"},
        {"a real at the drawing's precision", "!LTSCALE|Real|图形|1", "2.5", "2.5", "1.25", "1.25"},
        {"a real the host cannot read sets nothing", "!LTSCALE|Real|图形|1", "2.5", "2.5", "x", "2.5"},
        {"a 3D point", "!INSBASE|3D Point|图形|0,0,0", "1,2,3", "1,2,3", "4,5,6", "4,5,6"},
        {"a 3D point with one comma lies at z 0", "!INSBASE|3D point|图形|0,0,0", "1,2,3", "1,2,3", "7,8",
         "7,8,0"},
        {"a point without a comma is refused", "!INSBASE|3D Point|图形|0,0,0", "1,2,3", "1,2,3", "5", "1,2,3",
         "错误的更新系统变量值！"},
        {"a 2D point", "!LIMMAX|2D Point|图形|0,0", "420,297", "420,297", "3,4", "3,4"},
        {"a 3D vector is shown, never set", "!INSBASE|3D vector|图形|0,0,0", "1,2,3", "1,2,3", "4,5,6",
         "1,2,3"},
        {"a string as it is", "!DIMPOST|String|图形|\"\"", "", "", "毫米 mm", "毫米 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // Cuts the name out between the marker and the first bar: in "!ORTHOMODE|Switch" the bar
        // is at 10, so 9 characters are taken from position 1.
        std::string name = std::string(c.record).substr(1, std::string(c.record).find('|') - 1);
        // The variable is set before the browser opens, as `shown` is compared with the very first
        // view.
        SetVariableText(name.c_str(), c.before);
        DialogRecorder dialog;
        RunBrowser(session, {c.record, "说明"},
                   {std::string("::settext 1061 \"") + c.typed + "\"", "::click 1"});
        ASSERT_FALSE(dialog.views().empty());
        // The first view is the dialog before anything was typed, so it shows `before` in the
        // browser's form, such as "Off" for 0.
        EXPECT_EQ(dialog.views().front().Control(kCurrent)->text, c.shown);
        EXPECT_EQ(VariableText(name.c_str()), c.after);
        ASSERT_FALSE(standin::ShownDialogs().empty());
        // OK may write the status line after the dialog's last wait, when no more views are
        // recorded. The state kept at closing is therefore read here and not the recorder's last
        // view.
        EXPECT_EQ(standin::ShownDialogs().back().closed.Control(kStatus)->text, c.status);
    }
}

TEST(SysVarBrowser, FiltersTheListByPattern) {
    const std::vector<std::string> catalogue = {"!OSMODE|Integer|注册表|4133", "捕捉",
                                                "!ORTHOMODE|Switch|图形|0",    "正交",
                                                "!LTSCALE|Real|图形|1",        "比例"};
    struct Case {
        const char* filter;
        std::vector<std::string> items;
        const char* exportText;
    };
    // The pattern ignores case, as "osm*" finds OSMODE. Both "*" and an empty filter count as no
    // filter, so the export button offers everything; a pattern that matches nothing still counts
    // as one.
    const Case cases[] = {
        {"osm*", {"OSMODE"}, "导出过滤项..."},
        {"O*", {"ORTHOMODE", "OSMODE"}, "导出过滤项..."},
        {"*", {"LTSCALE", "ORTHOMODE", "OSMODE"}, "导出全部..."},
        {"", {"LTSCALE", "ORTHOMODE", "OSMODE"}, "导出全部..."},
        {"X*", {}, "导出过滤项..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        // "X" matches none of the names, so the list is emptied first and every case, the empty
        // filter included, has to fill it anew or leave it empty by its own pattern.
        RunBrowser(session, catalogue,
                   {"::settext 1006 X", std::string("::settext 1006 \"") + c.filter + "\"", "::click 2"});
        EXPECT_THAT(Control(dialog, kList).items, ElementsAreArray(c.items));
        EXPECT_EQ(dialog.TextOf(kExport), c.exportText);
        // A filtered list selects its first item and shows it. With no item left, the fields must
        // be empty and not keep the last variable's type.
        if (c.items.empty()) {
            EXPECT_EQ(dialog.TextOf(kType), "");
        } else {
            EXPECT_THAT(Control(dialog, kList).selected, ElementsAre(0));
        }
    }
}

TEST(SysVarBrowser, SeveralOrNoSelectedNamesEmptyTheFields) {
    const std::vector<std::string> catalogue = {"!LTSCALE|Real|图形|1", "比例", "!ORTHOMODE|Switch|图形|0",
                                                "正交"};
    struct Case {
        const char* what;
        const char* choice;
        const char* exportText;
        bool fieldsShown;
    };
    // The fields describe one variable, so they are filled only when exactly one name is selected.
    // The export text follows the same rule: none selected counts as a selection of its own, while
    // a single name offers the whole list again.
    const Case cases[] = {
        {"two", "::choosemany 1042 LTSCALE ORTHOMODE", "导出已选项...", false},
        {"none", "::choosemany 1042", "导出已选项...", false},
        {"one again", "::choosemany 1042 ORTHOMODE", "导出全部...", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        RunBrowser(session, catalogue, {c.choice, "::click 2"});
        EXPECT_EQ(dialog.TextOf(kExport), c.exportText);
        EXPECT_EQ(dialog.TextOf(kType), c.fieldsShown ? "Switch" : "");
        EXPECT_EQ(dialog.TextOf(kDescription), c.fieldsShown ? "正交" : "");
        EXPECT_EQ(dialog.TextOf(kCurrent), c.fieldsShown ? "Off" : "");
        // The box for the new value is open only while one variable is meant, as a text typed for
        // two or none would have no target.
        EXPECT_EQ(Control(dialog, kNewValue).enabled, c.fieldsShown);
    }
}

TEST(SysVarBrowser, AnUnreadableVariableLeavesNothingOfThePreviousOne) {
    host::TestSession session(VORL_HOST_DIR);
    // Asserted, because the test would prove nothing with a readable variable. It must come after
    // the session is opened and before the browser reads the values.
    ASSERT_TRUE(host::Session::Get().HideVariable("USERI2"));
    DialogRecorder dialog;
    RunBrowser(session, {"!USERI1|Integer|图形|0", "一", "!USERI2|Integer|图形|0", "二"},
               {"::choose 1042 USERI2", "::click 2"});
    // The browser opens on USERI1, so its value would still stand in the boxes if they were not
    // cleared for USERI2. The type and the description come from the catalogue and are shown all
    // the same; the two value boxes depend on the host and stay empty, with the new value closed
    // to typing.
    EXPECT_EQ(dialog.TextOf(kType), "Integer");
    EXPECT_EQ(dialog.TextOf(kDescription), "二");
    EXPECT_EQ(dialog.TextOf(kCurrent), "");
    EXPECT_EQ(Control(dialog, kNewValue).text, "");
    EXPECT_FALSE(Control(dialog, kNewValue).enabled);
}

TEST(SysVarBrowser, PendingEditsAreSetAtOkAndLastOnlyThatRun) {
    const std::vector<std::string> catalogue = {"!USERI1|Integer|图形|0", "一", "!USERI2|Integer|图形|0",
                                                "二"};
    struct Case {
        const char* what;
        const char* ending;
        int first, second;
    };
    const Case cases[] = {
        {"OK sets every edit", "::click 1", 11, 22},
        {"Cancel sets none", "::click 2", 0, 0},
        {"the close box sets none", "::close", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        // The first text goes to USERI1, which is shown on opening. Moving to USERI2 and back must
        // keep both 11 and 22 pending until the dialog ends. The second run presses OK without
        // typing, so an edit left over from a cancelled run would be set there and show up in the
        // variables below.
        RunBrowser(session, catalogue,
                   {"::settext 1061 11", "::choose 1042 USERI2", "::settext 1061 22", "::choose 1042 USERI1",
                    c.ending,
                    // a second run: nothing of the first is pending
                    "SYSVDLG", "::click 1"});
        EXPECT_EQ(Variable("USERI1"), c.first);
        EXPECT_EQ(Variable("USERI2"), c.second);
        // The last view belongs to the second run, which opens on USERI1 again: 11 after OK, 0
        // after Cancel or the close box.
        EXPECT_EQ(Control(dialog, kNewValue).text, std::to_string(c.first));
        // Each run opens and closes one undo group, also when nothing is set.
        EXPECT_EQ(CommandsNamed(session, {"Undo"}),
                  (Commands{{"Undo", "BE"}, {"Undo", "E"}, {"Undo", "BE"}, {"Undo", "E"}}));
        EXPECT_EQ(Variable("CMDECHO"), 1);
    }
}

TEST(SysVarBrowser, OneUndoTakesBackWhatOkSet) {
    host::TestSession session(VORL_HOST_DIR);
    // The list is sorted, so the browser opens on LTSCALE although USERI1 is the first record: the
    // 2 goes to LTSCALE and the 9 to USERI1. A single U must then take back both, which works only
    // if OK set them within one undo group.
    RunBrowser(session, {"!USERI1|Integer|图形|0", "一", "!LTSCALE|Real|图形|1", "比例"},
               {"::settext 1061 2", "::choose 1042 USERI1", "::settext 1061 9", "::click 1", "U"});
    EXPECT_EQ(Variable("USERI1"), 0);
    EXPECT_EQ(RealVariable("LTSCALE"), 1.0);
}

} // namespace

namespace {

// The shipped catalogue against the host's table of variables.
TEST(ShippedCatalogue, NamesEveryHostVariableWithItsTypeAndWritability) {
    // Reads the file in the host folder itself, without a session or a dialog, so these checks
    // concern its text and not the browser's reading of it.
    std::string bytes = ReadBytes(std::string(VORL_HOST_DIR) + "/sysvdlg.dat");
    ASSERT_FALSE(bytes.empty());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find("\r\n", start);
        // Asserted and not just expected: without a line end the next start would be computed from
        // npos and the loop would go wrong.
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    std::map<std::string, std::string> types; // name with marker -> type
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Empty lines and descriptions are passed over; a record is known by its first character
        // alone.
        if (line.empty() || (line[0] != '!' && line[0] != '#'))
            continue;
        std::vector<std::string> fields;
        // Only text followed by a bar is collected, so the initial value after the last bar is
        // left out: "!LTSCALE|Real|图形|1" gives LTSCALE, Real and 图形. Three fields therefore mean a
        // complete record of four parts, and an initial value with a bar in it would fail the
        // count.
        for (std::size_t start = 1, bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            fields.push_back(line.substr(start, bar - start));
        ASSERT_EQ(fields.size(), 3u) << line;
        const host::VarDef* def = host::FindVarDef(fields[0]);
        ASSERT_NE(def, nullptr) << line;
        // The marker must agree with the host's flag in both directions: "#" for a read-only
        // variable and "!" for one that can be set.
        EXPECT_EQ(line[0] == '#', (def->flags & host::kVarReadOnly) != 0) << line;
        const std::string& type = fields[1];
        switch (def->type) {
        case host::VarType::Short:
            // The host has no switch type of its own, so a 16-bit variable may be called Switch
            // only when its initial value is 0 or 1. Such a variable may also be an Integer, a
            // choice this check leaves open.
            EXPECT_TRUE(type == "Integer" || (type == "Switch" && (std::string(def->initial) == "0" ||
                                                                   std::string(def->initial) == "1")))
                << line;
            break;
        case host::VarType::Real:
            EXPECT_EQ(type, "Real") << line;
            break;
        case host::VarType::Text:
            EXPECT_EQ(type, "String") << line;
            break;
        case host::VarType::Point2:
            EXPECT_EQ(type, "2D Point") << line;
            break;
        case host::VarType::Point3:
            EXPECT_EQ(type, "3D Point") << line;
            break;
        case host::VarType::Long:
            // 32-bit variables must not be in the catalogue at all; the search through the host's
            // table below passes over them for the same reason.
            ADD_FAILURE() << "a 32-bit variable the value table does not know: " << line;
        }
        // Makes sure that there is a next line before it is looked at. The browser copes with a
        // record that has no description, but the shipped catalogue must give each one its own.
        ASSERT_LT(i + 1, lines.size()) << line;
        EXPECT_TRUE(!lines[i + 1].empty() && lines[i + 1][0] != '!' && lines[i + 1][0] != '#')
            << "a description follows " << line;
        // The key keeps the marker, such as "!LTSCALE", so one name under both markers makes two
        // entries.
        types[line.substr(0, line.find('|'))] = type;
    }
    // The loop above goes from the file to the host, this one from the host to the file. The sum
    // is 0 for a variable left out and 2 for one listed both as read-only and as settable.
    for (const host::VarDef& def : host::AllVarDefs()) {
        if (def.type == host::VarType::Long)
            continue;
        std::size_t records =
            types.count(std::string("!") + def.name) + types.count(std::string("#") + def.name);
        EXPECT_EQ(records, 1u) << def.name;
    }
    // Fixed names pin down what the loops leave open, such as Switch or Integer for a 16-bit
    // variable, and do so without consulting the host's table.
    const std::pair<const char*, const char*> required[] = {
        {"!ORTHOMODE", "Switch"}, {"!FILLMODE", "Switch"},  {"!PDMODE", "Integer"},  {"!LUPREC", "Integer"},
        {"!LTSCALE", "Real"},     {"!TEXTSIZE", "Real"},    {"!PDSIZE", "Real"},     {"!TEXTSTYLE", "String"},
        {"!CLAYER", "String"},    {"!INSBASE", "3D Point"}, {"!LIMMAX", "2D Point"}, {"#DWGNAME", "String"},
        {"#EXTMIN", "3D Point"}};
    // Indexing the map with a name it lacks adds an empty type, so a missing record, or one with
    // the other marker, fails as a difference from the expected type.
    for (const auto& [name, type] : required)
        EXPECT_EQ(types[name], type) << name;
}

} // namespace
