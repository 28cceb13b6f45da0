// The text form of user actions: every word parsed, malformed lines refused with their messages,
// the C++ builder giving the same actions, and actions written back as lines that read the same.
#include "standin/user_action.h"

#include <winuser_input.h>
#include <winuser_messagebox.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using standin::Action;
using standin::Actions;
using standin::ParseLine;
using standin::UserItem;
using standin::UserPoint;

// Checks the translation between script lines and actions in both directions, with the Actions
// builder supplying the expected values. Good lines are parsed, written by FormatAction and parsed
// again, so a change to the syntax must keep parser, formatter and builder in agreement. Bad lines
// are compared with their full error text. The other tests fix what counts as equal, how lines are
// numbered in scripts and builder chains, and how key names map to key codes.
UserPoint P(double x, double y) { return {x, y, 0, false}; }
// The true marks z as given. A point with z 0 therefore differs from one without z, although both
// store 0, and FormatAction can write back exactly the coordinates that were typed.
UserPoint P(double x, double y, double z) { return {x, y, z, true}; }

struct GoodLine {
    const char* line;
    Actions expected;      // one action
    const char* canonical; // how FormatAction writes it; null when the line is already canonical
};

// The table is built anew on each call. The range-for in the test binds the returned vector and
// keeps it alive for the whole loop, so references to its rows stay valid there.
std::vector<GoodLine> GoodLines() {
    // Rows with a third text show what FormatAction evens out: action words and key names become
    // lower case, hex digits upper case, runs of blanks between arguments one blank, and 1e3
    // becomes 1000. Quotation marks stay where the text needs them, as around blanks, and a"b is
    // written "a""b". They also decide the meaning: #3 is an index but "#3" a text, and ::menu 105
    // is a command id but ::menu "105" a caption.
    return {
        {"LAYCUR", Actions().Type("LAYCUR"), nullptr},
        {"", Actions().Enter(), nullptr},
        {"::enter", Actions().Enter(), ""},
        {"  two words ", Actions().Type("  two words "), nullptr},
        {"10,20", Actions().Type("10,20"), nullptr},
        {"选择对象", Actions().Type("选择对象"), nullptr},
        {"::escape", Actions().Escape(), nullptr},
        {"::ESCAPE", Actions().Escape(), "::escape"},
        {"::pick 2F", Actions().Pick(0x2F), nullptr},
        {"::pick 2f 10,5", Actions().Pick(0x2F, P(10, 5)), "::pick 2F 10,5"},
        {"::pick 1.5,-2,3", Actions().PickPoint(P(1.5, -2, 3)), nullptr},
        {"::pick FFFFFFFFFFFFFFFF", Actions().Pick(0xFFFFFFFFFFFFFFFFull), nullptr},
        {"::select 2F 30   A1B", Actions().Select({0x2F, 0x30, 0xA1B}), "::select 2F 30 A1B"},
        {"::window 0,0 10,10", Actions().Window(P(0, 0), P(10, 10)), nullptr},
        {"::crossing -1,-1,0 5,5,0", Actions().Crossing(P(-1, -1, 0), P(5, 5, 0)), nullptr},
        {"::move 3.25,4", Actions().MoveCursor(P(3.25, 4)), nullptr},
        {"::move 1e3,0.1", Actions().MoveCursor(P(1000, 0.1)), "::move 1000,0.1"},
        {"::hold shift", Actions().Hold(VK_SHIFT), nullptr},
        {"::hold Control", Actions().Hold(VK_CONTROL), "::hold control"},
        {"::release escape", Actions().Release(VK_ESCAPE), nullptr},
        {"::hold A", Actions().Hold('A'), "::hold a"},
        {"::hold 7", Actions().Hold('7'), nullptr},
        {"::hold f5", Actions().Hold(VK_F5), nullptr},
        {"::hold 0x5b", Actions().Hold(0x5B), "::hold 0x5B"},
        {"::ok", Actions().Answer(IDOK), nullptr},
        {"::cancel", Actions().CancelFile(), nullptr},
        {"::abort", Actions().Answer(IDABORT), nullptr},
        {"::retry", Actions().Answer(IDRETRY), nullptr},
        {"::ignore", Actions().Answer(IDIGNORE), nullptr},
        {"::yes", Actions().Answer(IDYES), nullptr},
        {"::No", Actions().Answer(IDNO), "::no"},
        {"::tryagain", Actions().Answer(IDTRYAGAIN), nullptr},
        {"::continue", Actions().Answer(IDCONTINUE), nullptr},
        {"::file Z:\\tmp\\a.lay", Actions().ChooseFile("Z:\\tmp\\a.lay"), nullptr},
        {"::file \"/tmp/my plans/a.lay\"", Actions().ChooseFile("/tmp/my plans/a.lay"), nullptr},
        {"::file \"图层.lay\"", Actions().ChooseFile("图层.lay"), "::file 图层.lay"},
        {"::click 1030", Actions().Click(1030), nullptr},
        {"::click 1050 40,6", Actions().Click(1050, P(40, 6)), nullptr},
        {"::check 1035", Actions().Check(1035), nullptr},
        {"::uncheck 1040", Actions().Uncheck(1040), nullptr},
        {"::focus 1033", Actions().Focus(1033), nullptr},
        {"::settext 1006 \"new name\"", Actions().SetText(1006, "new name"), nullptr},
        {"::settext 1006 \"\"", Actions().SetText(1006, ""), nullptr},
        {"::settext 1006 \"say \"\"hi\"\"\"", Actions().SetText(1006, "say \"hi\""), nullptr},
        {"::settext 1006 a\"b", Actions().SetText(1006, "a\"b"), "::settext 1006 \"a\"\"b\""},
        {"::choose 1042 Layer1", Actions().Choose(1042, UserItem::WithText("Layer1")), nullptr},
        {"::choose 1042 #3", Actions().Choose(1042, UserItem::AtIndex(3)), nullptr},
        {"::choose 200 \"#3\"", Actions().Choose(200, UserItem::WithText("#3")), nullptr},
        {"::choose 200 0", Actions().Choose(200, UserItem::WithText("0")), "::choose 200 \"0\""},
        {"::choose 1033 \"图层 一\"", Actions().Choose(1033, UserItem::WithText("图层 一")), nullptr},
        {"::choosemany 1042 A #2 \"B C\"",
         Actions().ChooseMany(1042,
                              {UserItem::WithText("A"), UserItem::AtIndex(2), UserItem::WithText("B C")}),
         nullptr},
        {"::choosemany 1042", Actions().ChooseMany(1042, {}), nullptr},
        {"::dblclick 1001", Actions().DoubleClick(1001), nullptr},
        {"::dblclick 1001 Block1", Actions().DoubleClick(1001, UserItem::WithText("Block1")), nullptr},
        {"::tab 1004 #1", Actions().SwitchTab(1004, UserItem::AtIndex(1)), nullptr},
        {"::rclick 1042", Actions().RightClick(1042), nullptr},
        {"::rclick 1042 10,20", Actions().RightClick(1042, P(10, 20)), nullptr},
        {"::menu 105", Actions().ChooseMenu(UserItem::WithId(105)), nullptr},
        {"::menu 删除", Actions().ChooseMenu(UserItem::WithText("删除")), nullptr},
        {"::menu \"105\"", Actions().ChooseMenu(UserItem::WithText("105")), nullptr},
        {"::close", Actions().Close(), nullptr},
        {"::open \"/tmp/plan 1.dxf\"", Actions().OpenDrawing("/tmp/plan 1.dxf"), nullptr},
        {"::switch plan.dxf", Actions().SwitchDrawing("plan.dxf"), nullptr},
    };
}

TEST(ScriptText, EveryWordParsesToTheActionTheBuilderMakes) {
    for (const GoodLine& c : GoodLines()) {
        SCOPED_TRACE(c.line);
        // Only the first action of the chain is compared below, so a row that built two would hide
        // the second.
        ASSERT_EQ(c.expected.list().size(), 1u);
        const Action& expected = c.expected.list()[0];
        standin::ParsedLine parsed = ParseLine(c.line);
        // Both assertions come before the dereference, because a line can parse without error and
        // still give no action, as comments do.
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ASSERT_TRUE(parsed.action.has_value());
        EXPECT_EQ(*parsed.action, expected);
        // For "::move 1e3,0.1" this is "::move 1000,0.1". With a null canonical text the line
        // itself must come back unchanged, including outer blanks such as those in "  two words ".
        std::string canonical = c.canonical ? c.canonical : c.line;
        EXPECT_EQ(standin::FormatAction(expected), canonical);
        // Reading the written form again shows that formatting loses nothing, even where the text
        // has changed.
        standin::ParsedLine again = ParseLine(canonical);
        ASSERT_TRUE(again.action.has_value());
        EXPECT_EQ(*again.action, expected);
    }
}

TEST(ScriptText, ActionsThatDifferInOneFieldAreNotEqual) {
    // The four picks differ in one respect each from the first: z given as 0, another handle, and
    // no handle at all.
    Actions a = Actions().Pick(0x2F, P(1, 2)).Pick(0x2F, P(1, 2, 0)).Pick(0x30, P(1, 2)).PickPoint(P(1, 2));
    const std::vector<Action>& list = a.list();
    // Compares each ordered pair, so equality is tested in both directions and also of an action
    // with itself.
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = 0; j < list.size(); ++j)
            EXPECT_EQ(list[i] == list[j], i == j) << i << " " << j;
    // The line is where an action came from, not what it is.
    Action moved = list[0];
    moved.line = 99;
    EXPECT_EQ(moved, list[0]);
}

TEST(ScriptText, CommentsGiveNoAction) {
    // The mark turns the rest of the line into a comment, even when an action word follows at
    // once. The result is neither an error nor an action, a third outcome that callers must allow
    // for.
    for (const char* line : {"::#", "::# a comment", "::#::escape"}) {
        standin::ParsedLine parsed = ParseLine(line);
        EXPECT_TRUE(parsed.ok()) << line;
        EXPECT_FALSE(parsed.action.has_value()) << line;
    }
}

// The error is compared as a whole, so a changed wording or usage text has to be changed here too.
struct BadLine {
    const char* line;
    const char* error;
};

TEST(ScriptText, MalformedLinesAreRefusedWithTheirReason) {
    // A wrong number of arguments repeats the usage of the action word, while a bad argument is
    // quoted alone with the form it should have. In ::pick a comma decides which form is meant, so
    // "1," is refused as a point and "G1" as a handle. The handle 10000000000000000 has 17 hex
    // digits, one more than 64 bits hold. Coordinates must be finite, which rules out nan and
    // 1e999, and a leading plus sign is refused.
    const BadLine cases[] = {
        {"::", "\"::\" needs an action word"},
        {":: escape", "\"::\" needs an action word"},
        {"::foo", "unknown action \"::foo\""},
        {"::escape now", "wrong arguments for \"::escape\": ::escape"},
        {"::yes please", "wrong arguments for \"::yes\": ::yes"},
        {"::pick", "wrong arguments for \"::pick\": ::pick HANDLE [X,Y[,Z]] or ::pick X,Y[,Z]"},
        {"::pick 2F 1,2 3,4", "wrong arguments for \"::pick\": ::pick HANDLE [X,Y[,Z]] or ::pick X,Y[,Z]"},
        {"::pick G1", "\"G1\" is not an entity handle (1 to 16 hex digits, not 0)"},
        {"::pick 0", "\"0\" is not an entity handle (1 to 16 hex digits, not 0)"},
        {"::pick 10000000000000000",
         "\"10000000000000000\" is not an entity handle (1 to 16 hex digits, not 0)"},
        {"::pick \"2F\"", "\"2F\" is not an entity handle (1 to 16 hex digits, not 0)"},
        {"::pick 2F 1,x", "\"1,x\" is not a point (x,y or x,y,z)"},
        {"::pick 1,2,3,4", "\"1,2,3,4\" is not a point (x,y or x,y,z)"},
        {"::pick 1,", "\"1,\" is not a point (x,y or x,y,z)"},
        {"::select", "wrong arguments for \"::select\": ::select HANDLE..."},
        {"::select 2F zz", "\"zz\" is not an entity handle (1 to 16 hex digits, not 0)"},
        {"::window 0,0", "wrong arguments for \"::window\": ::window X,Y[,Z] X,Y[,Z]"},
        {"::crossing 0,0 1", "\"1\" is not a point (x,y or x,y,z)"},
        {"::move 1,nan", "\"1,nan\" is not a point (x,y or x,y,z)"},
        {"::move 1e999,0", "\"1e999,0\" is not a point (x,y or x,y,z)"},
        {"::move +1,0", "\"+1,0\" is not a point (x,y or x,y,z)"},
        {"::hold", "wrong arguments for \"::hold\": ::hold KEY"},
        {"::hold hyper", "\"hyper\" is not a key name"},
        {"::release f13", "\"f13\" is not a key name"},
        {"::hold 0x100", "\"0x100\" is not a key name"},
        {"::hold \"shift\"", "\"shift\" is not a key name"},
        {"::file", "wrong arguments for \"::file\": ::file PATH"},
        {"::file a b", "wrong arguments for \"::file\": ::file PATH"},
        {"::file \"\"", "\"::file\" needs a name, not an empty text"},
        {"::open", "wrong arguments for \"::open\": ::open PATH"},
        {"::click x", "\"x\" is not a control id (0 to 65535)"},
        {"::click 70000", "\"70000\" is not a control id (0 to 65535)"},
        {"::check -1", "\"-1\" is not a control id (0 to 65535)"},
        {"::click 1 2", "\"2\" is not a point (x,y or x,y,z)"},
        {"::settext 1006", "wrong arguments for \"::settext\": ::settext ID TEXT"},
        {"::choose 1042", "wrong arguments for \"::choose\": ::choose ID ITEM"},
        {"::choose 1042 #x", "\"#x\" is not an item index (#0, #1, ...)"},
        {"::choose 1042 #-1", "\"#-1\" is not an item index (#0, #1, ...)"},
        {"::choose 1042 \"abc", "unterminated quotation"},
        {"::choose 1042 \"a\"b", "text right after a closing quotation mark"},
        {"::choosemany", "wrong arguments for \"::choosemany\": ::choosemany ID [ITEM...]"},
        {"::dblclick 1 a b", "wrong arguments for \"::dblclick\": ::dblclick ID [ITEM]"},
        {"::tab 1004", "wrong arguments for \"::tab\": ::tab ID ITEM"},
        {"::rclick 1042 a", "\"a\" is not a point (x,y or x,y,z)"},
        {"::menu", "wrong arguments for \"::menu\": ::menu COMMAND-ID or ::menu TEXT"},
        {"::menu 99999", "\"99999\" is not a command id (0 to 65535)"},
        {"::close now", "wrong arguments for \"::close\": ::close"},
    };
    for (const BadLine& c : cases) {
        standin::ParsedLine parsed = ParseLine(c.line);
        EXPECT_EQ(parsed.error, c.error) << c.line;
        // An error and an action must not come together, so that a caller cannot act on a line
        // that was refused.
        EXPECT_FALSE(parsed.action.has_value()) << c.line;
    }
}

TEST(ScriptText, ScriptsKeepLineNumbersAndReportEveryBadLine) {
    // The script mixes CRLF and LF line ends and has no newline after its last line. The carriage
    // return must not become part of LAYCUR or make the blank third line into typed text.
    std::string script = "::# a test\r\n"
                         "LAYCUR\r\n"
                         "\r\n"
                         "::pick 2F\n"
                         "::bogus\n"
                         "::# comment\n"
                         "::window 0,0\n"
                         "::yes";
    std::vector<std::string> errors;
    // Parsing goes on after a bad line, so the good actions and the complete list of errors come
    // back together.
    std::vector<Action> actions = standin::ParseScript(script, &errors);
    Actions expected = Actions().Type("LAYCUR").Enter().Pick(0x2F).Answer(IDYES);
    ASSERT_EQ(actions.size(), expected.list().size());
    const int lines[] = {2, 3, 4, 8};
    for (size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i], expected.list()[i]) << i;
        // Checked apart from the action itself, because equality ignores the line.
        EXPECT_EQ(actions[i].line, lines[i]) << i;
    }
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "line 5: unknown action \"::bogus\"",
                          "line 7: wrong arguments for \"::window\": ::window X,Y[,Z] X,Y[,Z]",
                      }));
}

TEST(ScriptText, BuilderNumbersItsActions) {
    // Add must give the parsed action its position in the chain, 3, in place of the number it had
    // from parsing.
    Actions actions = Actions().Type("A").Escape().Add(*ParseLine("::ok").action);
    for (size_t i = 0; i < actions.list().size(); ++i)
        EXPECT_EQ(actions.list()[i].line, static_cast<int>(i) + 1);
    EXPECT_EQ(actions.list()[2], Actions().Answer(IDOK).list()[0]);
    // Typing nothing is Enter alone.
    EXPECT_EQ(Actions().Type("").list()[0].kind, standin::ActionKind::Enter);
}

TEST(ScriptText, KeyNamesAndCodes) {
    // Letters and digits have their ASCII codes as key codes, letters in upper case, so the name
    // "z" stands for 'Z'. A key without a name of its own is written as a hex code.
    struct Case {
        const char* name;
        int key;
    } cases[] = {{"shift", VK_SHIFT},
                 {"escape", VK_ESCAPE},
                 {"enter", VK_RETURN},
                 {"space", VK_SPACE},
                 {"z", 'Z'},
                 {"0", '0'},
                 {"f1", VK_F1},
                 {"f12", VK_F12},
                 {"lshift", VK_LSHIFT},
                 {"0x01", VK_LBUTTON},
                 {"0xFE", 0xFE}};
    for (const Case& c : cases) {
        EXPECT_EQ(standin::KeyFromName(c.name), c.key) << c.name;
        // The round trip compares codes and not names, since several names can mean one key: 0x01
        // is written back as "lbutton", which must again read as code 1.
        EXPECT_EQ(standin::KeyFromName(standin::KeyName(c.key)), c.key) << c.name;
    }
    EXPECT_EQ(standin::KeyName(VK_LBUTTON), "lbutton");
    EXPECT_EQ(standin::KeyName(0xFE), "0xFE");
    // The hex form runs from 0x01 to 0xFE, so the neighbours 0x0 and 0xFF are refused. Function
    // keys begin at f1, and a known name with more letters after it is no match.
    for (const char* bad : {"", "f0", "0x", "0x0", "0xFF", "ab", "shiftx"})
        EXPECT_FALSE(standin::KeyFromName(bad).has_value()) << bad;
}

} // namespace
