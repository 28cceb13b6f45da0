// MKLTYPE: a linetype made from lines and texts drawn along x, written into the chosen file and
// loaded into the drawing; the overwrite question, refused patterns and a failed write.
#include "draw_test_support.h"

#include "host/session.h"
#include "standin/filefaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <winerror.h>

#include <fstream>
#include <sstream>

namespace {

using namespace draw_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Drives the MKLTYPE command through scripted input lines and checks the file it writes, the
// linetype it loads, its messages and its answer. A script follows the order of the prompts: file,
// name, the overwrite question if the name is taken, description, two points, selection and an
// empty line that closes it. The scripts give "::yes" after the file only where that file already
// exists. Each test needs its session before anything is drawn.
std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The height .2 and the style come back as s=.2 and STANDARD in kPattern. The entity is fetched as
// the last one in the drawing, so it must be read straight after it is made.
EntityName MakeText(double x, const char* text) {
    Point3 at = {x, 0, 0};
    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "TEXT", 10, at, 40, 0.2, 1, text, 7, "STANDARD", 0);
    EXPECT_EQ(sds_entmake(list), STATUS_OK);
    sds_relrb(list);
    EntityName made = {};
    sds_entlast(&made);
    return made;
}

// Looks the name up in the drawing's linetype table, which shows whether the load took effect and
// not only whether the file was written.
bool LinetypeLoaded(const char* name) {
    EntityName record = {};
    return sds_tblobjname("LTYPE", name, &record) == STATUS_OK;
}

// Two dashes with a text between them, from x 0 to 5.
struct Drawn {
    // These initializers draw into the current drawing, so a session must exist before a Drawn is
    // declared.
    EntityName first = MakeLine(0, 0, 1, 0), second = MakeLine(3, 0, 4, 0), text = MakeText(2, "T");
    std::string Selection() const { return Select({first, second, text}); }
};

// Dash 0 to 1, gap of 1 to the text at 2, gap of 1 to the dash 3 to 4, then a gap of 1 and a dot
// at the end, x 5.
const char* const kPattern = "A,1,-1,[\"T\",STANDARD,x=0,s=.2],-1,1,-1,0";

TEST(Mkltype, WritesTheDefinitionLoadsItAndPutsTheVariablesBack) {
    host::TestSession session(VORL_HOST_DIR);
    Drawn drawn;
    // These values are set before the run and read again after it, so a variable the command
    // changes and does not put back is noticed.
    for (auto [name, value] : {std::pair{"EXPERT", 1}, std::pair{"UCSICON", 3}, std::pair{"UCSFOLLOW", 1}})
        SetVariable(name, value);
    std::string path = session.WorkPath("made.lin");
    std::ofstream(path, std::ios::binary) << ";; mine\r\n*OTHER,x\r\nA,1,-1\r\n";
    // The points right to left give the same pattern.
    RunLines(session,
             {"MKLTYPE", "::file " + path, "::yes", "dash3", "two", "5,0", "0,0", drawn.Selection(), ""});
    // The name typed as dash3 is written in capitals. The file already ends in \r\n, so the
    // definition follows without an empty line.
    EXPECT_EQ(Bytes(path), ";; mine\r\n*OTHER,x\r\nA,1,-1\r\n*DASH3,two\r\n" + std::string(kPattern));
    EXPECT_TRUE(LinetypeLoaded("DASH3"));
    EXPECT_THAT(session.Transcript(), HasSubstr("线型“DASH3”已被创建和加载。"));
    EXPECT_EQ(Variable("EXPERT"), 1);
    EXPECT_EQ(Variable("UCSICON"), 3);
    EXPECT_EQ(Variable("UCSFOLLOW"), 1);
    EXPECT_EQ(AnswerOf(session, "c:mkltype"), LINK_OK);
    ExpectNothingLeft();
}

TEST(Mkltype, ANameInTheFileOrTheDrawingIsOverwrittenOnlyOnYes) {
    struct Case {
        const char* answer;
        bool written;
        int link;
        const char* message;
    };
    // An empty answer counts as no.
    for (Case c : {Case{"Y", true, LINK_OK, "线型“OLD”已被重定义和加载。"},
                   Case{"N", false, LINK_ERROR, "操作被忽略!"}, Case{"", false, LINK_ERROR, "操作被忽略!"}}) {
        host::TestSession session(VORL_HOST_DIR);
        Drawn drawn;
        std::string path = session.WorkPath("old.lin");
        // The name is in lower case here, yet typing OLD still brings up the question.
        const std::string old = "*old,in the file only\r\nA,2,-2\r\n";
        std::ofstream(path, std::ios::binary) << old;
        std::vector<std::string> lines = {"MKLTYPE", "::file " + path, "::yes", "OLD", c.answer};
        // The command goes on to the description, points and objects only after a yes; on a no it
        // has ended, and further lines would reach the host as new commands.
        if (c.written)
            lines.insert(lines.end(), {"new", "0,0", "5,0", drawn.Selection(), ""});
        RunLines(session, lines);
        // The old definition was the file's whole content, so after a yes only the new one
        // remains.
        EXPECT_EQ(Bytes(path), c.written ? "*OLD,new\r\n" + std::string(kPattern) : old) << c.answer;
        EXPECT_THAT(session.Transcript(), HasSubstr("直线定义已经存在。覆盖它吗?"));
        EXPECT_THAT(session.Transcript(), HasSubstr(c.message)) << c.answer;
        EXPECT_EQ(AnswerOf(session, "c:mkltype"), c.link) << c.answer;
        EXPECT_EQ(LinetypeLoaded("OLD"), c.written);
        ExpectNothingLeft();
    }
}

TEST(Mkltype, ContinuousAndOverlongPatternsSendTheUserBackToTheDescription) {
    host::TestSession session(VORL_HOST_DIR);
    // One line covers the whole range from 0 to 5, so the pattern has no gap and is refused as
    // continuous.
    EntityName whole = MakeLine(0, 0, 5, 0);
    std::vector<EntityName> many;
    // Seven dashes of .5 start at x 10 to 16. With a gap after each one and the closing dot that
    // makes 15 items, over the limit of 12.
    for (int i = 0; i < 7; ++i)
        many.push_back(MakeLine(10 + i, 0, 10.5 + i, 0));
    std::string path = session.WorkPath("refused.lin");
    std::string manySelection = "::select";
    for (const EntityName& line : many)
        manySelection += " " + Handle(line);
    RunLines(session, {"MKLTYPE", "::file " + path, "R", "one", "0,0", "5,0", Select({whole}), "", "many",
                       "10,0", "17.5,0", manySelection, "", "::escape"});
    std::string transcript = session.Transcript();
    EXPECT_THAT(transcript, HasSubstr("\n*无效* 那是连续线型!"));
    EXPECT_THAT(transcript, HasSubstr("\n*无效* 线型定义中包含太多的线段。"));
    EXPECT_THAT(transcript, HasSubstr("\n正在优化线段..."));
    // The prompt appears for "one", again for "many" after the first refusal, and a third time
    // after the second refusal, where the escape ends the command.
    EXPECT_EQ(CountOf(transcript, "输入线型描述:"), 3);
    // Both patterns are refused before any writing, so the file is not even created.
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(AnswerOf(session, "c:mkltype"), LINK_ERROR);
    ExpectNothingLeft();
}

TEST(Mkltype, AFailedWriteLoadsNothingAndSaysSo) {
    host::TestSession session(VORL_HOST_DIR);
    Drawn drawn;
    std::string path = session.WorkPath("locked.lin");
    const std::string old = "*KEEP,k\r\nA,1,-1\r\n";
    std::ofstream(path, std::ios::binary) << old;
    // The failure is set before the run, so the name, description and points are all accepted and
    // only the write fails.
    standin::InjectFileFailure(path, standin::FileOperation::Write, ERROR_DISK_FULL);
    RunLines(session,
             {"MKLTYPE", "::file " + path, "::yes", "FAILS", "d", "0,0", "5,0", drawn.Selection(), ""});
    standin::ClearFileFailures();
    EXPECT_EQ(Bytes(path), old);
    EXPECT_THAT(session.Transcript(), HasSubstr("\n线型创建失败。"));
    // The load is not attempted after a failed write, which is checked apart from the table
    // lookup.
    EXPECT_TRUE(CommandsNamed(session, {"-linetype"}).empty());
    EXPECT_FALSE(LinetypeLoaded("FAILS"));
    ExpectNothingLeft();
}

TEST(Mkltype, BadNamesAndCoincidingPointsAreAskedAgain) {
    host::TestSession session(VORL_HOST_DIR);
    Drawn drawn;
    std::string path = session.WorkPath("again.lin");
    // A|B is refused and the name asked for again, so GOOD is taken as the name. The same point
    // given twice is then refused too, and the escape answers the repeated question.
    RunLines(session, {"MKLTYPE", "::file " + path, "A|B", "GOOD", "d", "1,1", "1,1", "::escape"});
    std::string transcript = session.Transcript();
    EXPECT_THAT(transcript, HasSubstr("\n*无效线型名称*"));
    EXPECT_THAT(transcript, HasSubstr("\n*无效*点之间的距离必须非零!"));
    EXPECT_EQ(AnswerOf(session, "c:mkltype"), LINK_ERROR);
    EXPECT_FALSE(std::ifstream(path).good());
    ExpectNothingLeft();
}

} // namespace
