// The LISP call form of the command line: reading the arguments into a value list, the host
// functions handent, entlast and getvar, printing values, and the call of a registered name.
#include "command_test_support.h"

#include "commands/lisp.h"

#include "host/link.h"
#include "host/resbuf.h"
#include "host/session.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Checks the argument reader through printed text: one string comparison covers both the values
// read and the message of a refused call.
class LispTest : public CommandTest {
protected:
    // The arguments of a call form as the host's LISP prints them, or "; error: ..." when refused.
    std::string Arguments(const std::string& text) {
        // The value list belongs to the caller after a successful read, so it is printed first and
        // released after; the returned string does not depend on it.
        LispCall call;
        std::string error;
        if (!ReadLispCall(text, call, &error))
            return "; error: " + error;
        std::string printed = PrintLispValue(call.arguments);
        ReleaseList(call.arguments);
        return printed;
    }
};

TEST_F(LispTest, ArgumentsBecomeAValueList) {
    struct Case {
        const char* text;
        const char* printed;
    };
    // A list of two or three numbers is read as a point, so (1 2) prints as (1.0 2.0), while a
    // list with a string in it, or a bare 12, keeps its integers. Symbols other than nil and T are
    // refused even when quoted, and an unknown inner function is named in upper case.
    const Case cases[] = {
        {"(f \"a b\" 12 -3 2.5 nil T)", "(\"a b\" 12 -3 2.5 nil T)"},
        {"(f (1 2) '(1.5 2 3))", "((1.0 2.0) (1.5 2.0 3.0))"},
        {"(f (\"x\" (1 \"y\") 2 3 4))", "(\"x\" (1 \"y\") 2 3 4)"},
        {"(f '(8 . \"0\") 1)", "((8 . \"0\") 1)"},
        {"(f (quote (a)))", "; error: bad argument type: symbol a"},
        {"(f 70000)", "70000"},
        {"(f \"quote \\\" and \\\\ back\")", "\"quote \\\" and \\\\ back\""},
        {"(f ())", "nil"},
        {"(f \"one\")", "\"one\""},
        {"(f)", "nil"},
        {"(f ; a comment\n 1)", "1"},
        {"(f (g 1))", "; error: no function definition: G"},
        {"(f x)", "; error: bad argument type: symbol x"},
        {"(f \"open", "; error: malformed string on input"},
        {"(f (1 2)", "; error: malformed list on input"},
        {"(f 1))", "; error: extra text after the call"},
        {"(\"f\" 1)", "; error: bad function"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(Arguments(row.text), row.printed) << row.text;
}

// Nesting is read to a documented depth; deeper call lines are refused, not read until the stack
// runs out.
TEST_F(LispTest, NestingDeeperThanTheLimitIsRefused) {
    // Opens depth lists inside the call and closes depth + 1, the last one being the call's own.
    // With depth 200 that makes 201 open parentheses, which is refused.
    auto nested = [](int depth) {
        return "(f " + std::string(depth, '(') + "1" + std::string(depth + 1, ')');
    };
    EXPECT_THAT(Arguments(nested(150)), ::testing::StartsWith("((((")) << "150 levels are read";
    for (int depth : {200, 10000, 50000})
        EXPECT_EQ(Arguments(nested(depth)), "; error: the call nests deeper than 200 levels") << depth;
    // Quote marks count as nesting too: 300 of them hit the same limit without a single inner
    // parenthesis.
    EXPECT_EQ(Arguments("(f " + std::string(300, '\'') + "1)"),
              "; error: the call nests deeper than 200 levels");
}

TEST_F(LispTest, IntegersAreShortsWithinSixteenBits) {
    LispCall call;
    // 32768 is one above the 16-bit maximum and so turns long, while -32768 still fits. Each list
    // of numbers becomes one point node, not a node per number, which is why five arguments give
    // five types. The error pointer may be null.
    ASSERT_TRUE(ReadLispCall("(f 7 -32768 32768 (1 2 3) (1 2))", call, nullptr));
    std::vector<int> types;
    for (const ResultBuffer* node = call.arguments; node; node = node->next)
        types.push_back(node->type);
    EXPECT_THAT(types, ::testing::ElementsAre(TYPE_SHORT, TYPE_SHORT, TYPE_LONG, TYPE_POINT3D, TYPE_POINT));
    ReleaseList(call.arguments);
}

TEST_F(LispTest, HostFunctionsGiveEntitiesAndVariables) {
    Slot line = AddLine(0, 0, 1, 0);
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(Object(line).handle()));
    // The line is the newest entity, so handent with its handle and entlast must both print this
    // same name.
    EntityName name = Name(line);
    char printed[48];
    std::snprintf(printed, sizeof printed, "<Entity name: %d,%d>", name.word[0], name.word[1]);
    EXPECT_EQ(Arguments(std::string("(f (handent \"") + handle + "\") (entlast))"),
              std::string("(") + printed + " " + printed + ")");
    // A well-formed handle that no entity has gives nil, not an error; getvar does the same for an
    // unknown variable. Only a wrong number of arguments is refused.
    EXPECT_EQ(Arguments("(f (handent \"FFFFF\"))"), "nil");
    EXPECT_EQ(Arguments("(f (getvar \"clayer\") (getvar \"cmdecho\") (getvar \"nosuch\"))"), "(\"0\" 1 nil)");
    EXPECT_EQ(Arguments("(f (getvar))"), "; error: too few arguments");
    EXPECT_EQ(Arguments("(f (entlast 1))"), "; error: too many arguments");
}

TEST_F(LispTest, TheCommandLinePrintsHostFunctionValues) {
    Interpreter& interpreter = Interpreter::Get();
    EXPECT_TRUE(interpreter.RunLine("(getvar \"CLAYER\")").known);
    EXPECT_TRUE(interpreter.RunLine("(getvar \"lastpoint\")").known);
    // A call of an undefined function still counts as a known line; its error shows up in the
    // transcript only.
    EXPECT_TRUE(interpreter.RunLine("(nosuch 1)").known);
    EXPECT_THAT(Transcript(), HasSubstr("\"0\"\n"));
    EXPECT_THAT(Transcript(), HasSubstr("\n(0.0 0.0 0.0)\n"));
    EXPECT_THAT(Transcript(), HasSubstr("; error: no function definition: NOSUCH"));
}

TEST_F(LispTest, ARegisteredNameBecomesACallAndItsValueIsPrintedAfterwards) {
    Link::Get().Defun("c:layiso", 41);
    Link::Get().Defun("vx_str_to_list", 7);
    // The name is matched in any letter case. RunLine does not run the function: it hands back the
    // registered code with the arguments, and a call without arguments has a null list.
    LineResult command = Interpreter::Get().RunLine("(c:LAYISO)");
    ASSERT_TRUE(command.call);
    EXPECT_EQ(command.call->code, 41);
    EXPECT_EQ(command.call->arguments, nullptr);
    LineResult function = Interpreter::Get().RunLine("(vx_str_to_list \"a,b\" \",\" 3)");
    ASSERT_TRUE(function.call);
    EXPECT_EQ(function.call->code, 7);
    EXPECT_EQ(FormatList(function.call->arguments), "(\"a,b\" \",\" 3)");
    // The argument list of a returned call is the receiver's to release.
    ReleaseList(function.call->arguments);
}

} // namespace
} // namespace host::testing
