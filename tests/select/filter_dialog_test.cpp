// FILTER's dialog through scripts: its first opening, editing the working list beside named ones,
// saving and deleting lists, the pick that closes and reopens it, apply, the list choice and help.
#include "select_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace select_testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The file's first line with its CRLF. A file with no named lists consists of exactly these bytes,
// which the deletion test relies on.
const std::string kHeader = "Filter.nfl  --  请不要编辑该文件.\r\n";
// The start of a type line's text in the list box. The type's name is appended, so kObject + "圆"
// is the whole row expected after that type is added.
const std::string kObject = Padded("对象", 22) + " = ";
constexpr int kError = 3023;

// A file holding the lists, each of one type line.
std::string FileOfTypeLists(std::initializer_list<std::pair<const char*, const char*>> lists) {
    // For {"kept", "LINE"} this yields the header, then ":ai_lisp|kept", the value line (0 .
    // "LINE"), ":ai_str|kept" and the text line kObject + "LINE", each ended by CRLF. The dialog
    // shows the stored text as it stands, so a row from the file reads "LINE" where a typed one
    // reads "直线"; the tests tell the two apart by that.
    std::string bytes = kHeader;
    for (const auto& [name, type] : lists)
        bytes += std::string(":ai_lisp|") + name + "\r\n(0 . \"" + type + "\")\r\n:ai_str|" + name + "\r\n" +
                 kObject + type + "\r\n";
    return bytes;
}

// Call this before RunFilter: the lists have to be on disk when the dialog opens, and the
// session's own work folder keeps one test's lists out of another's.
void UseFilterFile(host::TestSession& session, const std::string& bytes) {
    UseOwnIniFile(session);
    WriteBytes(session.WorkPath("filter.nfl"), bytes);
}

// Returns an empty ControlView when the dialog has no control of that id, so a check on its items
// or text fails with a readable message instead of dereferencing null. The result may refer into
// the view, which must therefore outlive it.
const standin::ControlView& Control(const standin::DialogView& view, int id) {
    static const standin::ControlView none;
    const standin::ControlView* control = view.Control(id);
    return control ? *control : none;
}

TEST(FilterDialog, OpensWithTheDefaults) {
    host::TestSession session(VORL_HOST_DIR);
    DialogRecorder dialog;
    RunFilter(session, {"::click 2"});
    const standin::DialogView& view = dialog.Last();
    // This is an ASSERT because front() and back() below are undefined on an empty vector.
    ASSERT_EQ(Control(view, 3001).items.size(), 67u);
    EXPECT_EQ(Control(view, 3001).items.front(), "圆弧");
    EXPECT_EQ(Control(view, 3001).items.back(), "** 结束  NOT");
    EXPECT_EQ(Control(view, 3001).text, "圆弧");
    for (int id : {3006, 3007, 3008})
        EXPECT_EQ(Control(view, id).text, "0.0000");
    EXPECT_THAT(Control(view, 3003).items, ElementsAre("=", "!=", "<", "<=", ">", ">=", "*"));
    EXPECT_EQ(Control(view, 3016).text, "*未命名");
    // A list without lines still shows one empty row. It is the place to choose for adding at the
    // end, which is why the expected rows throughout these tests finish with "".
    EXPECT_THAT(Control(view, 3000).items, ElementsAre(""));
    EXPECT_EQ(Control(view, kError).text, "");
    EXPECT_FALSE(std::ifstream(session.WorkPath("filter.nfl")).good()) << "Cancel writes nothing";
}

TEST(FilterDialog, AddsAtTheSelectedLine) {
    // Each case starts from the rows 直线, 圆弧 and the empty one, numbered #0 to #2. A choice of #0
    // puts 圆 before 直线, and #2 puts it after 圆弧. Clicking 3014 empties the list and leaves no row
    // chosen, so 圆 stands alone above the empty row.
    struct Case {
        const char* what;
        const char* choice; // before the third line is added
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no line chosen: on top", "::click 3014", {kObject + "圆", ""}},
        {"the first line: in front of it",
         "::choose 3000 #0",
         {kObject + "圆", kObject + "直线", kObject + "圆弧", ""}},
        {"the empty last line: at the end",
         "::choose 3000 #2",
         {kObject + "直线", kObject + "圆弧", kObject + "圆", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        RunFilter(session,
                  Join({TypedLine("直线"), TypedLine("圆弧"), {c.choice}, TypedLine("圆"), {"::click 2"}}));
        EXPECT_THAT(Control(dialog.Last(), 3000).items, ::testing::ElementsAreArray(c.lines));
    }
}

TEST(FilterDialog, EditsGoIntoTheWorkingListAndLeaveNamedListsAlone) {
    // The edits start from the named list "kept", so the first addition has to copy it into the
    // working list. Row #1 of "kept" is its empty last row, hence 圆 lands behind LINE, and 点 then
    // lands behind 圆.
    host::TestSession session(VORL_HOST_DIR);
    // "$first" sorts before the working list.
    UseFilterFile(session, FileOfTypeLists({{"$first", "ARC"}, {"kept", "LINE"}}));
    DialogRecorder dialog;
    RunFilter(session, Join({{"::choose 3016 kept", "::choose 3000 #1"},
                             TypedLine("圆"),
                             TypedLine("点"),
                             {"::choose 3016 kept", "::focus 3018", "::choose 3016 $first", "::click 3014",
                              "::choose 3016 kept", "::click 2"}}));
    // View 0 is taken at the opening and one more after each action. A line typed by its property
    // alone takes two actions, so the two choices and two additions end at view 6. Choosing "kept"
    // gives view 7, the focus 8, "$first" 9, the clearing 10 and the last choice 11. Adding or
    // removing an action in the script shifts these indices.
    const std::vector<standin::DialogView>& views = dialog.views();
    ASSERT_GE(views.size(), 12u);
    // After the two additions the working list is the copy with both lines, and it is current.
    EXPECT_EQ(Control(views[6], 3016).text, "*未命名");
    EXPECT_THAT(Control(views[6], 3000).items,
                ElementsAre(kObject + "LINE", kObject + "圆", kObject + "点", ""));
    EXPECT_THAT(Control(views[7], 3000).items, ElementsAre(kObject + "LINE", ""))
        << "the named list is unchanged";
    // Clearing while "$first" is current empties the working list, and the working list is current.
    EXPECT_EQ(Control(views[10], 3016).text, "*未命名");
    EXPECT_THAT(Control(views[10], 3000).items, ElementsAre(""));
    EXPECT_THAT(Control(views[11], 3000).items, ElementsAre(kObject + "LINE", ""));
}

TEST(FilterDialog, EditLoadsALineIntoTheFields) {
    // Each case types a line, overwrites the fields with other values, then chooses the line and
    // clicks 3015 to load it. The expected values can thus come from the stored line and not from
    // what was typed earlier.
    struct Case {
        const char* what;
        std::vector<std::string> typed;
        const char* property;
        const char* x;
        const char* xOperator;
        // A radius brings the type line 圆 as row 0 and stands itself at row 1, while a colour or a
        // layer brings none and stands at row 0.
        int line; // of the typed property, after the type line it may bring
    };
    const Case cases[] = {
        {"a radius below a value", TypedLine("圆半径", "2", "", "", "<"), "圆半径", "2.000000", "<", 1},
        {"a colour other than one", TypedLine("颜色", "5", "", "", "!="), "颜色", "5", "!=", 0},
        // A line without an operator leaves the operator lists as they are.
        {"a dimension style", TypedLine("标注样式", "ISO-25"), "标注样式", "ISO-25", ">=", 0},
        {"a layer", TypedLine("图层", "walls"), "图层", "walls", ">=", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        // The property, operator and value set here differ from those expected in the cases with
        // an operator. Where the line has none, the ">=" chosen here is what must remain in 3003.
        // The row is chosen last, just before the click that loads it.
        RunFilter(session, Join({c.typed,
                                 {"::choose 3001 圆心", "::choose 3003 \">=\"", "::settext 3006 9",
                                  "::choose 3000 #" + std::to_string(c.line), "::click 3015", "::click 2"}}));
        EXPECT_EQ(Control(dialog.Last(), 3001).text, c.property);
        // The value comes back with six decimals for a real number, so a typed radius of "2" reads
        // "2.000000", although the list row shows four decimals. A colour comes back as its bare
        // number.
        EXPECT_EQ(Control(dialog.Last(), 3006).text, c.x);
        EXPECT_EQ(Control(dialog.Last(), 3003).text, c.xOperator);
    }
}

TEST(FilterDialog, SavesUnderValidNamesOnly) {
    // An empty name and the working list's own name share one message, and the characters ".", "*"
    // and "@" share another. A blank inside a name is allowed.
    struct Case {
        const char* name;
        const char* error;
        bool saved;
    };
    const Case cases[] = {
        {"", "无效过滤器名.", false},
        {"*未命名", "无效过滤器名.", false},
        {"a.b", "过滤器名中有无效字符.", false},
        {"a*", "过滤器名中有无效字符.", false},
        {"a@b", "过滤器名中有无效字符.", false},
        {"my list", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        std::string file = RunFilter(
            session, Join({TypedLine("直线"),
                           {std::string("::settext 3018 \"") + c.name + "\"", "::click 3017", "::click 2"}}));
        EXPECT_EQ(dialog.TextOf(kError), c.error);
        // With the empty name the text searched for is the bare marker ":ai_lisp|", so in that
        // case the presence of any list at all in the file fails the check.
        EXPECT_EQ(ReadBytes(file).find(std::string(":ai_lisp|") + c.name) != std::string::npos, c.saved);
        if (c.saved) {
            EXPECT_EQ(Control(dialog.Last(), 3016).text, c.name);
        }
    }
}

TEST(FilterDialog, AskesBeforeReplacingAListAndSelectsTheSavedNameExactly) {
    for (const char* answer : {"::cancel", "::ok"}) {
        SCOPED_TRACE(answer);
        host::TestSession session(VORL_HOST_DIR);
        // "A" and "a" differ in case only and hold the same line. A lookup that ignored case could
        // replace or select the wrong one, and the checks below look for "a" exactly.
        UseFilterFile(session, FileOfTypeLists({{"A", "ARC"}, {"a", "ARC"}}));
        DialogRecorder dialog;
        std::string file = RunFilter(
            session, Join({TypedLine("圆"), {"::settext 3018 a", "::click 3017", answer, "::click 2"}}));
        EXPECT_THAT(session.Transcript(), HasSubstr("名称: a 的过滤器已存在.\n是否重定义?"));
        bool replaced = std::string(answer) == "::ok";
        // The CRLF right after the name ties the Circle line to list "a": the match needs the new
        // value to be the first line of that very section. After a cancel "a" still holds ARC, so
        // the text is not found.
        EXPECT_EQ(ReadBytes(file).find(":ai_lisp|a\r\n(0 . \"Circle\")") != std::string::npos, replaced);
        EXPECT_EQ(Control(dialog.Last(), 3016).text, replaced ? "a" : "*未命名");
    }
}

TEST(FilterDialog, DeletesNamedListsButNeverTheWorkingList) {
    host::TestSession session(VORL_HOST_DIR);
    UseFilterFile(session, FileOfTypeLists({{"gone", "ARC"}}));
    DialogRecorder dialog;
    // The first click on 3019 comes while the working list is current and must be refused; the
    // second comes after "gone" is chosen and must delete it. The 圆 typed at the start shows
    // whether the working list survives both.
    std::string file = RunFilter(
        session, Join({TypedLine("圆"),
                       {"::click 3019", "::focus 3018", "::choose 3016 gone", "::click 3019", "::click 2"}}));
    ASSERT_GE(dialog.views().size(), 6u);
    // View 3 follows the two actions that type 圆 and the first click on 3019. The message is read
    // there because the later actions go on to change the dialog.
    EXPECT_EQ(Control(dialog.views()[3], kError).text, "无法删除 *未命名过滤器列表.");
    EXPECT_EQ(ReadBytes(file), kHeader);
    EXPECT_EQ(Control(dialog.Last(), 3016).text, "*未命名");
    EXPECT_THAT(Control(dialog.Last(), 3016).items, ElementsAre("*未命名"));
    EXPECT_THAT(Control(dialog.Last(), 3000).items, ElementsAre(kObject + "圆", ""));
}

TEST(FilterDialog, APickReopensTheDialogAsItWas) {
    host::TestSession session(VORL_HOST_DIR);
    UseFilterFile(session, FileOfTypeLists({{"kept", "ARC"}}));
    Point3 a = {0, 0, 0}, b = {1, 0, 0};
    EntityName line = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, "0", 10, a, 11, b, 0));
    DialogRecorder dialog;
    // The fields, the operator, the unsaved name and the chosen row are all set before clicking
    // 3011, so the reopened dialog can be compared with them. Row #0 is the ARC line of "kept", in
    // front of which the picked entity's lines must go.
    RunFilter(session, {"::choose 3016 kept", "::choose 3001 圆心", "::settext 3006 7", "::choose 3004 \"<\"",
                        "::settext 3018 later", "::choose 3000 #0", "::click 3011", Pick(line), "::click 2"});
    const standin::DialogView& reopened = dialog.Last();
    EXPECT_EQ(Control(reopened, 3001).text, "圆心");
    EXPECT_EQ(Control(reopened, 3006).text, "7");
    EXPECT_EQ(Control(reopened, 3004).text, "<");
    EXPECT_EQ(Control(reopened, 3018).text, "later");
    EXPECT_EQ(Control(reopened, 3016).text, "*未命名");
    std::vector<std::string> lines = Control(reopened, 3000).items;
    // At least one picked line, the ARC line and the empty row are needed before the rows are read
    // by index from both ends.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], kObject + "直线") << "the picked line's lines at the chosen place";
    EXPECT_EQ(lines[lines.size() - 2], kObject + "ARC") << "the named list copied behind them";
    // The chosen row moves down with its line: if the pick adds n rows in front, ARC goes from row
    // 0 to row n, which is the last but one, and stays selected.
    EXPECT_THAT(Control(reopened, 3000).selected, ElementsAre(static_cast<int>(lines.size()) - 2));
}

TEST(FilterDialog, PicksThatFindNothingOrAreGivenUp) {
    struct Case {
        const char* what;
        std::vector<std::string> pick;
        bool reopened;
    };
    const Case cases[] = {
        {"a miss reopens with the named list copied", {"::pick 500,500"}, true},
        {"Escape held reopens", {"::hold escape", "::escape", "::release escape"}, true},
        {"Escape not held ends the command", {"::escape"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        UseFilterFile(session, FileOfTypeLists({{"kept", "ARC"}}));
        // The number of dialogs shown is checked below, so records left from an earlier case have
        // to go first.
        standin::ClearShownDialogs();
        DialogRecorder dialog;
        std::vector<std::string> lines = {"::choose 3016 kept", "::click 3011"};
        lines.insert(lines.end(), c.pick.begin(), c.pick.end());
        // A reopened dialog still has to be closed. Where Escape ends the command there is no
        // dialog left to take this click.
        if (c.reopened)
            lines.push_back("::click 2");
        RunFilter(session, lines);
        // Two dialogs are the opening and the reopening after the pick; one means that the command
        // ended at the pick.
        EXPECT_EQ(standin::ShownDialogs().size(), c.reopened ? 2u : 1u);
        // Of the reopening cases just the miss has a single pick action, so these checks of the
        // copied list apply to it alone; holding Escape takes three.
        if (c.reopened && c.pick.size() == 1) {
            EXPECT_THAT(Control(dialog.Last(), 3000).items, ElementsAre(kObject + "ARC", ""));
            EXPECT_EQ(Control(dialog.Last(), 3016).text, "*未命名");
        }
    }
}

TEST(FilterDialog, ApplyGripsWhatPassesTheCurrentList) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 a = {0, 0, 0}, b = {1, 0, 0}, centre = {5, 5, 0};
    std::vector<EntityName> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, "0", 10, a, 11, b, 0)));
    runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 8, "0", 10, centre, 40, 1.0, 0));
    // Clicking 3013 applies the list, and "ALL" with an empty answer makes the selection. ERASE
    // then takes it through "P", which works only if the command left the three lines as the
    // previous selection. The circle is there to be filtered out.
    RunFilter(session, Join({TypedLine("直线"), {"::click 3013", "ALL", "", "ERASE", "P", ""}}));
    Commands grips = CommandsNamed(session, {"selgrips"});
    ASSERT_EQ(grips.size(), 1u);
    EXPECT_EQ(grips[0].size(), 3u);
    EXPECT_EQ(grips[0].back(), "");
    EXPECT_THAT(session.Transcript(), HasSubstr("\n激活的选择集sss中,共有3个被选中的实体.\n"));
    for (const EntityName& line : lines) {
        // An erased entity yields no list. EXPECT does not stop the test, so on a failure the list
        // is a real one and still has to be released.
        ResultBuffer* list = sds_entget(&line);
        EXPECT_EQ(list, nullptr) << "erased as the previous selection";
        sds_relrb(list);
    }
    // The selection sets made while applying must be freed by the end of the command, and CMDECHO
    // must be left at 1 for whatever runs next.
    EXPECT_EQ(LiveSelectionSets(), 0u);
    EXPECT_EQ(Variable("CMDECHO"), 1);
}

TEST(FilterDialog, ApplyThatFindsNothingSaysSo) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 centre = {5, 5, 0};
    runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 8, "0", 10, centre, 40, 1.0, 0));
    // The drawing holds one circle and the list asks for lines, so selecting ALL passes nothing.
    // The script ends there, as no selection follows for another command to use.
    RunFilter(session, Join({TypedLine("直线"), {"::click 3013", "ALL", ""}}));
    EXPECT_TRUE(CommandsNamed(session, {"selgrips"}).empty());
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(FilterDialog, TheListChoiceFillsTheValueWithLiteralNames) {
    // The names are chosen as walls, then A.B, but the value lists them in the box's order. The
    // dot in A.B is a wildcard in a filter pattern, so it gets a backquote, giving "A`.B,walls",
    // to match the layer's literal name.
    struct Case {
        const char* what;
        std::vector<std::string> choice;
        const char* x;
    };
    const Case cases[] = {
        {"two layers in the list's order", {"::choosemany 3024 walls A.B", "::click 1"}, "A`.B,walls"},
        {"a double click takes one name", {"::choosemany 3024 walls A.B", "::dblclick 3024 walls"}, "walls"},
        {"nothing chosen keeps the value", {"::click 1"}, "0.0000"},
        {"Cancel keeps the value", {"::choosemany 3024 walls", "::click 2"}, "0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        MakeLayer("walls", 0);
        MakeLayer("A.B", 0);
        DialogRecorder dialog;
        std::vector<std::string> lines = {"::choose 3001 图层", "::click 3002"};
        // The case's own actions end by closing the choice dialog, so the focus and the click on 2
        // that follow go to the filter dialog behind it.
        lines.insert(lines.end(), c.choice.begin(), c.choice.end());
        lines.insert(lines.end(), {"::focus 3018", "::click 2"});
        RunFilter(session, lines);
        EXPECT_EQ(Control(dialog.Last(), 3006).text, c.x);
        // The loop keeps the last match, that is, the choice shown most recently. The pointer
        // stays null if none was shown, and the ASSERT below stops the case before it is used.
        const standin::ShownDialog* choice = nullptr;
        for (const standin::ShownDialog& shown : standin::ShownDialogs())
            if (shown.templateName == "#151")
                choice = &shown;
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->caption, "选择 图层");
        EXPECT_THAT(Control(choice->opened, 3024).items, ElementsAre("0", "A.B", "walls"));
        EXPECT_EQ(Control(choice->opened, 3026).text, "*");
    }
}

TEST(FilterDialog, TheListChoiceOffersTheApplications) {
    host::TestSession session(VORL_HOST_DIR);
    sds_regapp("SURVEY");
    standin::ClearShownDialogs();
    // The first click on 2 cancels the choice dialog and the second closes the filter dialog. The
    // choice is therefore the second dialog shown, index 1.
    RunFilter(session, {"::choose 3001 外部数据标识符", "::click 3002", "::click 2", "::click 2"});
    ASSERT_EQ(standin::ShownDialogs().size(), 2u);
    const standin::ShownDialog& choice = standin::ShownDialogs()[1];
    EXPECT_EQ(choice.templateName, "#151");
    EXPECT_THAT(Control(choice.opened, 3024).items, ElementsAre("ACAD", "SURVEY"));
}

TEST(FilterDialog, HelpOpensTheTopicOfTheHelpFile) {
    host::TestSession session(VORL_HOST_DIR);
    RunFilter(session, {"::click 3012", "::click 2"});
    std::vector<host::CallRecord> calls = session.Calls().Calls("sds_help");
    ASSERT_EQ(calls.size(), 1u);
    // The call log prints string arguments in quotes, so the expected texts carry them too. EXEDIR
    // is joined to "Help" with no separator between them, so its value has to end in one.
    EXPECT_EQ(calls[0].arguments,
              (std::vector<std::string>{"\"" + TextVariable("EXEDIR") + "Help\\VORL_QRF.chm\"", "\"Filter\"",
                                        "0"}));
    EXPECT_EQ(Variable("CMDECHO"), 1);
}

} // namespace
