// "filter.nfl": the writer's exact bytes, lists read back as they were saved, the reader's rules,
// damaged files left as they are, and a write that fails.
#include "select_test_support.h"

#include "host/output.h"
#include "standin/filefaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace select_testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const std::string kHeader = "Filter.nfl  --  请不要编辑该文件.\r\n";
constexpr int kError = 3023;

// Ends each line with CRLF, the last one too, as the writer does. The exact comparisons of file
// bytes depend on this.
std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The chain the host was given for the user's selection of an apply.
std::string AppliedChain(const host::TestSession& session) {
    // Takes the first call whose first argument is "nil", the one that asks the user to select,
    // and returns its filter, the fourth argument. Calls of another form or with fewer arguments
    // are passed over.
    for (const host::CallRecord& call : session.Calls().Calls("sds_ssget")) {
        if (call.arguments.size() > 3 && call.arguments[0] == "nil")
            return call.arguments[3];
    }
    return "(not applied)";
}

// Every kind of line, typed.
std::vector<std::string> EveryKindOfLine() {
    // Nine typed lines make ten rows: the arc radius brings its type line 圆弧, while the line start
    // finds 直线 already in the list. All of them stand inside one OR group, so that the chain is
    // valid when applied.
    return Join({TypedLine("** 开始  OR"), TypedLine("直线"), TypedLine("图层", "walls"),
                 TypedLine("颜色", "1", "", "", "!="), TypedLine("直线起点", "1", "2", "3", "=", "=", "="),
                 TypedLine("圆弧半径", "1.5", "", "", "<"), TypedLine("标注样式", "STANDARD"),
                 TypedLine("外部数据标识符", "APP"), TypedLine("** 结束  OR")});
}

TEST(FilterFile, KeepsEveryKindOfLineAndReadsItBack) {
    host::TestSession session(VORL_HOST_DIR);
    const std::string object = Padded("对象", 22) + " = ";
    // Saving and then applying in one run gives both the file's bytes and the chain built from the
    // typed lines, against which the chain read back later is compared.
    std::string file = RunFilter(
        session, Join({EveryKindOfLine(), {"::settext 3018 all", "::click 3017", "::click 3013", ""}}));
    std::string firstChain = AppliedChain(session);
    // The thirteen value lines belong to ten text lines. The operators "!=", "=,=,=" and "<" have
    // lines of their own and count with the value after them, while the two brackets are also -4
    // lines but have a text each. The blanks in the radius line and the form of the -3 line are
    // part of what is checked.
    EXPECT_EQ(ReadBytes(file), kHeader + Lines({":ai_lisp|all",
                                                "(-4 . \"<OR\")",
                                                "(0 . \"Line\")",
                                                "(8 . \"walls\")",
                                                "(-4 . \"!=\")",
                                                "(62 . 1)",
                                                "(-4 . \"=,=,=\")",
                                                "(10 1.000000 2.000000 3.000000)",
                                                "(0 . \"Arc\")",
                                                "(-4 . \"<\")",
                                                "(40 .        1.500000)",
                                                "(3 . \"STANDARD\")",
                                                "( -3 (\"APP\"))",
                                                "(-4 . \"OR>\")",
                                                ":ai_str|all",
                                                "** 开始  OR    ",
                                                object + "直线",
                                                Padded("图层", 22) + " = walls",
                                                Padded("颜色", 22) + " != 1 - 红",
                                                Padded("直线起点", 20) + " X = 1.0000 Y = 2.0000 Z = 3.0000",
                                                object + "圆弧",
                                                Padded("圆弧半径", 22) + " < 1.5000",
                                                Padded("标注样式", 22) + " = STANDARD",
                                                Padded("外部数据标识符", 22) + " = APP",
                                                "** 结束  OR    "}));

    // A new run reads the list back: the same lines (their end blanks gone) and the same chain.
    host::TestSession second(VORL_HOST_DIR);
    // The path belongs to the first session's work folder, so the bytes are carried over into the
    // second one's. Nothing but the file links the two runs.
    std::string copy = ReadBytes(file);
    UseOwnIniFile(second);
    WriteBytes(second.WorkPath("filter.nfl"), copy);
    DialogRecorder dialog;
    RunFilter(second, {"::choose 3016 all", "::focus 3018", "::click 3013", ""});
    // View 1 is taken after the first action, the choice of the list, and so shows the rows as
    // they were read.
    ASSERT_GE(dialog.views().size(), 2u);
    EXPECT_THAT(dialog.views()[1].Control(3000)->items,
                ElementsAre("** 开始  OR", object + "直线", Padded("图层", 22) + " = walls",
                            Padded("颜色", 22) + " != 1 - 红",
                            Padded("直线起点", 20) + " X = 1.0000 Y = 2.0000 Z = 3.0000", object + "圆弧",
                            Padded("圆弧半径", 22) + " < 1.5000", Padded("标注样式", 22) + " = STANDARD",
                            Padded("外部数据标识符", 22) + " = APP", "** 结束  OR", ""));
    // Equal chains show that the values survive being written as text: the radius 1.5, for
    // example, goes through "1.500000" and must come back as the same number.
    EXPECT_EQ(AppliedChain(second), firstChain);
}

TEST(FilterFile, ListsWithoutLinesAndTheWorkingListAreNotKept) {
    host::TestSession session(VORL_HOST_DIR);
    std::string file = RunFilter(session, {"::settext 3018 empty", "::click 3017", "::click 2"});
    // A list saved without lines is written as its two markers with nothing between them.
    EXPECT_EQ(ReadBytes(file), kHeader + Lines({":ai_lisp|empty", ":ai_str|empty"}));

    // Made after the first run, so that it records the second run's dialog alone.
    DialogRecorder dialog;
    RunFilter(session,
              Join({TypedLine("直线"), {"::settext 3018 a", "::click 3017", "::click 3019", "::click 2"}}));
    EXPECT_EQ(ReadBytes(file), kHeader) << "the empty list was not read back; a deleted one is gone";
    EXPECT_THAT(dialog.Last().Control(3016)->items, ElementsAre("*未命名"));
}

// What the reader makes of files the writer would not have made.
TEST(FilterFile, ReadsByPositionAndReportsADamagedFileWithoutWritingIt) {
    struct Case {
        const char* what;
        std::string bytes;
        int line;                       // the line reported, 0 for a sound file
        std::vector<std::string> items; // of the list "a", its last empty line left out
    };
    const Case cases[] = {
        {"a sound file", kHeader + Lines({":ai_lisp|a", "(0 . \"LINE\")", ":ai_str|a", "one"}), 0, {"one"}},
        {"texts first", kHeader + Lines({":ai_str|a", "one", ":ai_lisp|a", "(0 . \"LINE\")"}), 0, {"one"}},
        {"no header", Lines({":ai_lisp|a", "(0 . \"LINE\")", ":ai_str|a", "one"}), 1, {"one"}},
        {"a line outside a section",
         kHeader + Lines({"(0 . \"ARC\")", ":ai_lisp|a", "(0 . \"LINE\")", ":ai_str|a", "one"}),
         2,
         {"one"}},
        {"an unknown marker",
         kHeader + Lines({":ai_lisp|a", "(0 . \"LINE\")", ":ai_other|a", ":ai_str|a", "one"}),
         4,
         {"one"}},
        {"a value line of nothing the writer makes",
         kHeader + Lines({":ai_lisp|a", "hello", ":ai_str|a", "one"}),
         3,
         {"one"}},
        {"more values than texts",
         kHeader + Lines({":ai_lisp|a", "(0 . \"LINE\")", "(8 . \"0\")", ":ai_str|a", "one"}),
         2,
         {"one", ""}},
        {"an operator line at the end",
         kHeader + Lines({":ai_str|a", "one", ":ai_lisp|a", "(0 . \"LINE\")", "(-4 . \"=\")"}),
         6,
         {"one"}},
        {"a list given twice",
         kHeader + Lines({":ai_lisp|a", "(0 . \"LINE\")", ":ai_str|a", "one", ":ai_lisp|a", "(0 . \"ARC\")",
                          ":ai_str|a", "two"}),
         6,
         {"two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        std::string file = session.WorkPath("filter.nfl");
        WriteBytes(file, c.bytes);
        DialogRecorder dialog;
        // List "a" is extended by 圆, saved as "b", chosen and applied. With a damaged file "b"
        // cannot reach the disk, so applying it shows that the run keeps its lists in memory.
        RunFilter(session,
                  Join({{"::choose 3016 a", "::focus 3018"},
                        TypedLine("圆"),
                        {"::settext 3018 b", "::click 3017", "::choose 3016 b", "::click 3013", ""}}));
        // Views: at the opening, after choosing "a", ..., after the save (waiting to choose "b").
        ASSERT_GE(dialog.views().size(), 8u);
        // The error text at the opening, before any action, shows that the file is checked as soon
        // as the dialog comes up.
        std::string opened = dialog.views().front().Control(kError)->text;
        if (c.line == 0) {
            EXPECT_EQ(opened, "");
            EXPECT_NE(ReadBytes(file), c.bytes) << "a sound file takes the new list";
        } else {
            EXPECT_EQ(opened, "过滤器文件 " + runtime_testing::WindowsPath(file) + " 第 " +
                                  std::to_string(c.line) + " 行格式错误, 本次不改写该文件.");
            // The whole file is compared, so that even its sound parts may not be rewritten or
            // tidied after the damage has been reported.
            EXPECT_EQ(ReadBytes(file), c.bytes) << "a damaged file is left as it is";
            EXPECT_EQ(dialog.views()[6].Control(kError)->text, "过滤器文件格式错误, 更改未写入文件.");
        }
        std::vector<std::string> items = c.items;
        items.push_back("");
        EXPECT_THAT(dialog.views()[1].Control(3000)->items, ElementsAreArray(items));
        // This holds for sound and damaged files alike, so the chain is searched for the added
        // type and not compared whole, as the other nodes differ by case.
        EXPECT_NE(AppliedChain(session).find("\"Circle\""), std::string::npos) << "the saved list applies";
    }
}

TEST(FilterFile, ReadsCoordinatesOfAnyLength) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    // Six decimals without an exponent make large numbers long: 1e30 takes 31 digits before the
    // point, and they are not round because they spell out the nearest double. Reading must take
    // the full length and give back 1e+30, -2.5 and 1e+20.
    WriteBytes(
        session.WorkPath("filter.nfl"),
        kHeader + Lines({":ai_lisp|far", "(-4 . \"<,<,<\")",
                         "(10 1000000000000000019884624838656.000000 -2.500000 100000000000000000000.000000)",
                         ":ai_str|far", "far point"}));
    RunFilter(session, {"::choose 3016 far", "::click 3013", ""});
    EXPECT_EQ(AppliedChain(session), "((-4 . \"<,<,<\") (10 1e+30 -2.5 1e+20))");
}

TEST(FilterFile, AFailedWriteKeepsTheOldFileAndTheRunsList) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    std::string file = session.WorkPath("filter.nfl");
    const std::string old = kHeader + Lines({":ai_lisp|old", "(0 . \"LINE\")", ":ai_str|old", "old line"});
    WriteBytes(file, old);
    host::ClearAlerts();
    // The failure is set for this path once the old file is in place, so it strikes the command's
    // save and not the preparation. The alerts are cleared before it because the check below
    // expects exactly one.
    standin::InjectFileFailure(file, standin::FileOperation::Write, ERROR_DISK_FULL);
    RunFilter(session,
              Join({TypedLine("圆"),
                    {"::settext 3018 new", "::click 3017", "::choose 3016 new", "::click 3013", ""}}));
    // The old bytes must be complete: a save that emptied or cut the file before failing would
    // lose the user's lists.
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_THAT(host::Alerts(), ElementsAre("无法将过滤器列表保存到文件.\n- 必须对目录有写权限."));
    // The list "new" was never written, yet it can be chosen and applied in the same run, since a
    // failed write does not drop it from memory.
    EXPECT_EQ(AppliedChain(session), "((0 . \"Circle\"))");
}

} // namespace
