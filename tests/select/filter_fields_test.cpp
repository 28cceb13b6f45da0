// FILTER's typed lines: the fields each property enables, the line each makes with its type line,
// the refusals, and the selection chain the lines give the host.
#include "select_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace select_testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The id of the control that shows the dialog's messages; its text is empty while nothing has been
// refused.
constexpr int kError = 3023;

TEST(FilterFields, TypedLinesWithTheirTypeLines) {
    // Point properties pad the label to 20 and go on with " X ", others pad to 22 and go on with
    // the operator. A type line appears if the list does not yet hold it: the second 圆心 finds 圆
    // there and adds one row. It also keeps the operators =, < and > of the first, since it gives
    // none of its own.
    struct Case {
        const char* what;
        std::vector<std::string> actions;
        std::vector<std::string> lines; // without the empty last line
    };
    const std::string object = Padded("对象", 22) + " = ";
    const Case cases[] = {
        {"a point brings its type line once",
         Join({TypedLine("圆心", "1", "2", "0", "=", "<", ">"), TypedLine("圆心", "3", "4", "5")}),
         {object + "圆", Padded("圆心", 20) + " X = 1.0000 Y < 2.0000 Z > 0.0000",
          Padded("圆心", 20) + " X = 3.0000 Y < 4.0000 Z > 5.0000"}},
        {"an arc centre and an attribute position",
         Join({TypedLine("圆弧圆心", "0", "0", "0"), TypedLine("属性位置", "0", "0", "0")}),
         {object + "圆弧", Padded("圆弧圆心", 20) + " X = 0.0000 Y = 0.0000 Z = 0.0000", object + "属性",
          Padded("属性位置", 20) + " X = 0.0000 Y = 0.0000 Z = 0.0000"}},
        {"colours",
         Join({TypedLine("颜色", "7"), TypedLine("颜色", "256", "", "", "!=")}),
         {Padded("颜色", 22) + " = 7 - 白", Padded("颜色", 22) + " != 256 - 随层"}},
        {"a name loses its blanks", TypedLine("图层", "  walls  "), {Padded("图层", 22) + " = walls"}},
        {"a negative radius and a zero height",
         Join({TypedLine("圆半径", "-2"), TypedLine("字高", "0", "", "", "<=")}),
         {object + "圆", Padded("圆半径", 22) + " = -2.0000", object + "文字",
          Padded("字高", 22) + " <= 0.0000"}},
        {"an angle shows as typed",
         TypedLine("块旋转", "90"),
         {object + "块", Padded("块旋转", 22) + " = 90"}},
        {"a bracket and a type",
         Join({TypedLine("** 开始  OR"), TypedLine("多段线")}),
         {"** 开始  OR    ", object + "多段线"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        std::vector<std::string> actions = c.actions;
        actions.push_back("::click 2");
        RunFilter(session, actions);
        std::vector<std::string> expected = c.lines;
        // The list box ends in an empty row for adding at the end, which the cases leave out.
        expected.push_back("");
        EXPECT_THAT(FilterLines(dialog), ElementsAreArray(expected));
        EXPECT_EQ(dialog.TextOf(kError), "");
    }
}

TEST(FilterFields, RefusedFieldsNameTheFieldToCorrect) {
    // A colour must be a whole number from 0 to 256: 257, -1, 3.5, a word and a blank are refused
    // alike, while the test above accepts 256. For a point the message and the focus follow the
    // coordinate at fault, so a bad Y names Y and focuses 3007.
    struct Case {
        std::vector<std::string> actions;
        const char* message;
        int focused;
    };
    const Case cases[] = {
        {TypedLine("圆心", "abc", "0", "0"), "X 坐标无效.", 3006},
        {TypedLine("圆心", "1", " ", "0"), "Y 坐标无效.", 3007},
        {TypedLine("法线矢量", "0", "0", "z"), "Z 坐标无效.", 3008},
        {TypedLine("圆半径", "x"), "无效数字.", 3006},
        {TypedLine("块旋转", "north"), "角度无效.", 3006},
        {TypedLine("颜色", "257"), "颜色号无效(0-256).", 3006},
        {TypedLine("颜色", "-1"), "颜色号无效(0-256).", 3006},
        {TypedLine("颜色", "3.5"), "颜色号无效(0-256).", 3006},
        {TypedLine("颜色", "red"), "颜色号无效(0-256).", 3006},
        {TypedLine("颜色", " "), "颜色号无效(0-256).", 3006},
        {TypedLine("图层", "   "), "不能为空或空格开始!", 3006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        std::vector<std::string> actions = c.actions;
        actions.push_back("::click 2");
        RunFilter(session, actions);
        EXPECT_EQ(dialog.TextOf(kError), c.message);
        // The focus has to be on the wrong field, so that the user can retype it at once. The
        // pointer is asserted first, since an id the dialog lacks gives null.
        const standin::ControlView* field = dialog.Last().Control(c.focused);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->focused);
        // Only a type line the property brings may stand in the list.
        for (const std::string& line : FilterLines(dialog))
            EXPECT_TRUE(line.empty() || line.rfind(Padded("对象", 22), 0) == 0) << line;
    }
}

TEST(FilterFields, EachPropertyEnablesItsFields) {
    struct Case {
        const char* label;
        std::vector<bool> enabled; // 3002, 3003, 3006, 3004, 3007, 3005, 3008
    };
    // A layer offers the list button 3002 and a value but no operator. A colour has all three, a
    // radius lacks the button, and a text value has its field alone. Type and bracket lines need
    // no value, so nothing is enabled for them.
    const Case cases[] = {
        {"圆心", {false, true, true, true, true, true, true}},
        {"图层", {true, false, true, false, false, false, false}},
        {"文字值", {false, false, true, false, false, false, false}},
        {"颜色", {true, true, true, false, false, false, false}},
        {"圆半径", {false, true, true, false, false, false, false}},
        {"直线", {false, false, false, false, false, false, false}},
        {"** 结束  NOT", {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host::TestSession session(VORL_HOST_DIR);
        DialogRecorder dialog;
        RunFilter(session, {std::string("::choose 3001 \"") + c.label + "\"", "::click 2"});
        // The order must match the columns of `enabled`: the list button first, then the operator
        // and value of X, of Y and of Z in pairs.
        const int ids[] = {3002, 3003, 3006, 3004, 3007, 3005, 3008};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(dialog.Last().Control(ids[i])->enabled, c.enabled[i]) << ids[i];
    }
}

// The chain the host was given when the list was applied, as the call log prints it.
std::string AppliedChain(const host::TestSession& session) {
    // The log may hold other sds_ssget calls, so the one wanted is recognised by "nil" as its
    // first argument, the form that asks the user to select. Its fourth argument is the filter,
    // hence the check for more than three before index 3 is read.
    std::vector<host::CallRecord> calls = session.Calls().Calls("sds_ssget");
    for (const host::CallRecord& call : calls) {
        if (call.arguments.size() > 3 && call.arguments[0] == "nil")
            return call.arguments[3];
    }
    return "(not applied)";
}

TEST(FilterChain, LinesBecomeTheHostsFilter) {
    // An operator becomes a -4 node in front of its value, even when it is "=". A point joins its
    // three operators in one node, as in "=,=,=" before group 10. Layer, type and dimension style
    // nodes stand without one, and brackets are -4 nodes of their own.
    struct Case {
        const char* what;
        std::vector<std::string> actions;
        const char* chain;
    };
    const Case cases[] = {
        {"a polyline type and a layer", Join({TypedLine("多段线"), TypedLine("图层", "0")}),
         "((0 . \"*POLYLINE\") (8 . \"0\"))"},
        {"a colour with an operator", TypedLine("颜色", "1", "", "", "!="), "((-4 . \"!=\") (62 . 1))"},
        {"a point", TypedLine("点位置", "1", "2", "3"), "((0 . \"POINT\") (-4 . \"=,=,=\") (10 1 2 3))"},
        {"an elevation and a thickness", Join({TypedLine("标高", "5"), TypedLine("厚度", "2", "", "", ">")}),
         "((-4 . \"=\") (38 . 5) (-4 . \">\") (39 . 2))"},
        {"a dimension style", TypedLine("标注样式", "STANDARD"), "((3 . \"STANDARD\"))"},
        {"application names follow their extended-data node", TypedLine("外部数据标识符", "APP*"),
         "((-3) (1001 . \"APP*\"))"},
        {"brackets in list order",
         Join({TypedLine("** 开始  OR"), TypedLine("直线"), TypedLine("圆"), TypedLine("** 结束  OR")}),
         "((-4 . \"<OR\") (0 . \"Line\") (0 . \"Circle\") (-4 . \"OR>\"))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        std::vector<std::string> actions = c.actions;
        // The empty answer ends the selection at once. The drawing need not hold anything that
        // matches, because the call is logged with its chain whatever it finds.
        actions.insert(actions.end(), {"::click 3013", ""});
        RunFilter(session, actions);
        EXPECT_EQ(AppliedChain(session), c.chain);
    }
}

TEST(FilterChain, AChainTheHostRefusesKeepsTheDialogOpen) {
    host::TestSession session(VORL_HOST_DIR);
    DialogRecorder dialog;
    // The OR group is opened and never closed, which makes the chain invalid. The click on 2 after
    // the failed apply needs a dialog that is still open.
    RunFilter(session, Join({TypedLine("** 开始  OR"), {"::click 3013", "::click 2"}}));
    // rfind from position 0 tests for a prefix, so the detail after the dash is left open. The
    // user must not have been asked to select, and no selection set may remain.
    EXPECT_EQ(dialog.TextOf(kError).rfind("过滤器列表无效 - ", 0), 0u) << dialog.TextOf(kError);
    EXPECT_EQ(AppliedChain(session), "(not applied)");
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

} // namespace
