// WJSR: a text file's lines placed as texts one spacing apart; the plotted sizes below the
// thresholds; long lines cut into pieces without splitting a pair; the ends of the command.
#include "text_test_support.h"

#include "host/session.h"
#include "standin/filefaults.h"

#include <winerror.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// What the tests compare of a TEXT: its content (group 1), the x and y of its point 10, and its
// height (group 40). The elevation is left out.
struct Placed {
    std::string content;
    double x, y, height;
};

// Every TEXT of the drawing, in order.
std::vector<Placed> PlacedTexts() {
    std::vector<Placed> texts;
    EntityName entity = {};
    // A null first argument starts the walk at the drawing's first entity. After that the same
    // variable is both the entity to go on from and the one received, and the loop ends at the
    // first status other than STATUS_OK.
    for (int status = sds_entnext(nullptr, &entity); status == STATUS_OK;
         status = sds_entnext(&entity, &entity)) {
        if (TextGroup(entity, 0) != "TEXT")
            continue;
        Xy at = PointGroup(entity, 10);
        texts.push_back({TextGroup(entity, 1), at.x, at.y, RealGroup(entity, 40)});
    }
    return texts;
}

// A file of the session's working folder with the bytes given; its path.
std::string WriteFile(host::TestSession& session, const char* name, const std::string& bytes) {
    std::string path = session.WorkPath(name);
    // Binary mode keeps CR LF and code page bytes as given. The stream is a temporary, so the file
    // is flushed and closed at the end of this statement, before a command reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Checks the offered defaults as well as the placed result: the height offered is TEXTSIZE, and
// the spacing offered is 1.6 times the height just given.
TEST(TextFile, TheSizesGivenOrTheirDefaultsAreTakenAsPlottedBelowTheThresholds) {
    struct Case {
        const char* textsize;
        const char* height;
        const char* spacing;
        const char* heightPrompt;
        const char* spacingPrompt;
        double placedHeight, placedSpacing;
    };
    // Below its threshold (15 for the height, 25 for the spacing) a size is multiplied by 100; at
    // or above it, it is taken as it is. So 2.5 gives 250 and its default spacing 2.5 * 1.6 = 4
    // gives 400, while 15 and 25 stay. Each size is judged alone: 3.5 becomes 350 beside a typed
    // spacing of 500. Defaults below the threshold are offered with two decimals (24.00), the
    // others here as whole numbers (32).
    const Case cases[] = {
        {"2.5", "", "", "2.50>: ", "4.00>: ", 250, 400},
        {"350", "", "", "350>: ", "560>: ", 350, 560},
        {"2.5", "3.5", "500", "2.50>: ", "5.60>: ", 350, 500},
        {"2.5", "20", "", "2.50>: ", "32>: ", 20, 32},
        {"2.5", "15", "25", "2.50>: ", "24.00>: ", 15, 25},
        {"2.5", "14.5", "24.5", "2.50>: ", "23.20>: ", 1450, 2450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + "/" + c.spacing);
        host::TestSession session(VORL_HOST_DIR);
        // The empty middle line makes no text but still takes up a spacing, which is why B is
        // expected two spacings below A.
        std::string path = WriteFile(session, "lines.txt", "A\n\nB\n");
        RunLines(session, {"TEXTSIZE", c.textsize, "WJSR", "::file " + path, "0,0", c.height, c.spacing});
        std::vector<Placed> texts = PlacedTexts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].content, "A");
        EXPECT_DOUBLE_EQ(texts[0].y, 0);
        EXPECT_DOUBLE_EQ(texts[0].height, c.placedHeight);
        EXPECT_EQ(texts[1].content, "B");
        EXPECT_DOUBLE_EQ(texts[1].y, -2 * c.placedSpacing);
        EXPECT_DOUBLE_EQ(texts[1].x, 0);
        // Matching from the "<" to the ">: " pins the whole default, so a number with other
        // leading digits or decimals fails.
        EXPECT_THAT(session.Transcript(),
                    HasSubstr("\n字高(小于15为出图实际字高) <" + std::string(c.heightPrompt)));
        EXPECT_THAT(session.Transcript(),
                    HasSubstr("\n行距(小于25为出图实际行距) <" + std::string(c.spacingPrompt)));
        EXPECT_EQ(AnswerOf(session, "C:wjsr"), LINK_OK);
    }
}

TEST(TextFile, LinesKeepTheirBytesAndLongOnesAreCutWithoutSplittingAPair) {
    host::TestSession session(VORL_HOST_DIR);
    std::string pairs;
    for (int i = 0; i < 600; ++i)
        pairs += "中";
    // The file mixes CR LF ends, a line of blanks, a lone backslash and a last line with no line
    // end; each of these must still come out as a text with its bytes unchanged.
    std::string bytes = std::string(2000, 'x') + "\r\nC\r\n" + pairs + "\r\n   \r\n\\\r\n中 A\tb";
    std::string path = WriteFile(session, "long.txt", bytes);
    RunLines(session, {"WJSR", "::file " + path, "10,20", "350", "500"});
    std::vector<Placed> texts = PlacedTexts();
    ASSERT_EQ(texts.size(), 8u);
    // A piece holds at most 1023 bytes: 2000 becomes 1023 + 977. In the line of two-byte
    // characters byte 1023 would be the first half of the 512th, so the cut falls after 511 of
    // them, at 1022.
    const std::vector<std::string> contents = {std::string(1023, 'x'),
                                               std::string(977, 'x'),
                                               "C",
                                               pairs.substr(0, 1022),
                                               pairs.substr(1022),
                                               "   ",
                                               "\\",
                                               "中 A\tb"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].content, contents[i]);
        EXPECT_DOUBLE_EQ(texts[i].x, 10);
        // Each piece of a cut line takes a spacing of its own, so the eight texts run on evenly:
        // the second piece of x is at -480 and "C" at -980.
        EXPECT_DOUBLE_EQ(texts[i].y, 20 - 500.0 * i);
        EXPECT_DOUBLE_EQ(texts[i].height, 350);
    }
}

// The style's own height of 30 wins over the 350 typed, yet that answer must still be used up.
// Were it taken by another prompt, the second text's content or its place at -500 would be wrong.
TEST(TextFile, AStyleOfFixedHeightKeepsThePromptsInStep) {
    host::TestSession session(VORL_HOST_DIR);
    ResultBuffer* style =
        sds_buildlist(TYPE_GROUP0, "STYLE", 2, "FIXED", 70, 0, 40, 30.0, 41, 1.0, 50, 0.0, 3, "txt", 0);
    ASSERT_EQ(sds_entmake(style), STATUS_OK);
    sds_relrb(style);
    SetVariable("TEXTSTYLE", "FIXED");
    std::string path = WriteFile(session, "two.txt", "A\nB\n");
    RunLines(session, {"WJSR", "::file " + path, "0,0", "350", "500"});
    std::vector<Placed> texts = PlacedTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].content, "B");
    EXPECT_DOUBLE_EQ(texts[1].y, -500);
    EXPECT_DOUBLE_EQ(texts[1].height, 30);
}

TEST(TextFile, EachEndPlacesNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> answers; // after the file
        int answer;
    };
    // Enter at the point is an ordinary end and answers LINK_OK; Escape at any of the three
    // prompts answers LINK_ERROR. Neither leaves a text behind, even when the point and height
    // were already given.
    const Case cases[] = {
        {"Enter at the point", {""}, LINK_OK},
        {"Escape at the point", {"::escape"}, LINK_ERROR},
        {"Escape at the height", {"0,0", "::escape"}, LINK_ERROR},
        {"Escape at the spacing", {"0,0", "350", "::escape"}, LINK_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        std::vector<std::string> lines = {"WJSR", "::file " + WriteFile(session, "a.txt", "A\n")};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        RunLines(session, lines);
        EXPECT_TRUE(PlacedTexts().empty());
        EXPECT_EQ(AnswerOf(session, "C:wjsr"), c.answer);
    }
    host::TestSession session(VORL_HOST_DIR);
    RunLines(session, {"WJSR", "::cancel"});
    // Read before the next run, which ends with LINK_OK in the same session.
    EXPECT_EQ(AnswerOf(session, "C:wjsr"), LINK_ERROR);
    std::string empty = WriteFile(session, "empty.txt", "");
    // An empty file is no error: the prompts are still answered, nothing is placed and the command
    // ends with LINK_OK.
    RunLines(session, {"WJSR", "::file " + empty, "0,0", "", ""});
    EXPECT_TRUE(PlacedTexts().empty());
    EXPECT_EQ(AnswerOf(session, "C:wjsr"), LINK_OK);
}

// The file dialog takes no folder, and the tests may read every file: the failures are injected.
TEST(TextFile, AFileThatCannotBeOpenedOrReadWholePlacesNothing) {
    struct Case {
        const char* what;
        standin::FileOperation operation;
        int before;                       // operations of that kind that succeed before the refused one
        std::vector<std::string> answers; // after the file
        bool said;                        // whether the command says it could not read the file
    };
    // The file is opened twice: once before the point is asked for, so the first case needs no
    // answers, and again after the spacing to read the lines. Only the failed read is reported in
    // words; both refused openings just answer LINK_ERROR.
    const Case cases[] = {
        {"opening refused at the test", standin::FileOperation::Open, 0, {}, false},
        {"opening refused at the reading", standin::FileOperation::Open, 1, {"0,0", "350", "500"}, false},
        {"reading failed part way", standin::FileOperation::Read, 1, {"0,0", "350", "500"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // More lines than one read brings in, so that a failed second read stops the file part way.
        std::string text;
        // These 2000 lines come to 18890 bytes.
        for (int i = 0; i < 2000; ++i)
            text += "line " + std::to_string(i) + "\n";
        std::string path = WriteFile(session, "lines.txt", text);
        standin::InjectFileFailure(path, c.operation, ERROR_ACCESS_DENIED, c.before);
        std::vector<std::string> lines = {"WJSR", "::file " + path};
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        RunLines(session, lines);
        // In the last case the first read succeeds, so this also checks that lines already read
        // are not placed when the rest cannot be.
        EXPECT_TRUE(PlacedTexts().empty());
        EXPECT_EQ(AnswerOf(session, "C:wjsr"), LINK_ERROR);
        // A failure that was not reached would still be pending, so zero shows that the command
        // got as far as the refused operation.
        EXPECT_EQ(standin::PendingFileFailures(), 0);
        if (c.answers.empty()) {
            EXPECT_THAT(session.Transcript(), Not(HasSubstr("请给出第一行文字的插入点")));
        }
        // Compared with the flag in both directions: the message must appear in the read case and
        // must be absent in the other two.
        EXPECT_EQ(session.Transcript().find("无法读取文件") != std::string::npos, c.said);
    }
}

} // namespace
