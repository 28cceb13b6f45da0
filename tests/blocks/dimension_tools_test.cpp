// The dimension and leader commands on a real drawing's dimensions and leaders and on made ones:
// DIMFIX, DIMREASSOC, CHGDIMTXT, DIMUPDATE, QLATTACH, QLDETACHSET and QLATTACHSET.
#include "blocks_test_support.h"

#include "host/dxf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;

const std::filesystem::path kFixtures = std::filesystem::path(VORL_SHARED_DIR) / "fixtures/dxf";

EntityName ByHandle(const char* handle) {
    EntityName entity = {};
    // A handle that is not found fails the test but still returns a null name: an ASSERT cannot
    // stand here, because it returns without a value and is allowed only in void functions.
    EXPECT_EQ(sds_handent(handle, &entity), STATUS_OK) << handle;
    return entity;
}

class OnFixture : public ::testing::Test {
protected:
    void Open(const char* name) {
        std::filesystem::path path = kFixtures / name;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no fixture at " << path;
        ASSERT_NE(session_.Open(path.string()), nullptr);
    }
    // GoogleTest builds a new fixture object for each test, so drawings are not shared between
    // tests. The cases looped over inside one test do share this session.
    host::TestSession session_{VORL_HOST_DIR};
};

// Gives the entity a text override (group 1), made when it has none.
void SetOverride(const EntityName& entity, const char* text) {
    ResultBuffer* list = sds_entget(&entity);
    ResultBuffer* node = list;
    while (node && node->type != 1)
        node = node->next;
    if (!node) {
        // The new node goes directly behind group 0, where it belongs to the entity itself. The
        // loop expects the list to hold a group 0, as the list of an existing entity does.
        ResultBuffer* type = list;
        while (type->type != 0)
            type = type->next;
        node = sds_buildlist(1, text, 0);
        // The rest of the list is attached to the new node first; the other order would lose
        // everything behind group 0.
        node->next = type->next;
        type->next = node;
    } else {
        sds_free(node->value.string);
        // The replacement text must come from sds_malloc, since sds_relrb below frees the strings
        // along with the nodes. The extra byte is for the terminating zero.
        node->value.string = static_cast<char*>(sds_malloc(std::strlen(text) + 1));
        std::strcpy(node->value.string, text);
    }
    EXPECT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);
}

using ChangeDimensionText = OnFixture;

TEST_F(ChangeDimensionText, ShowsTheTextAndKeepsItsCodes) {
    Open("r2000-example.dxf");
    struct Case {
        const char* what;
        // The null is turned into an empty override below, which makes the dimension show its
        // measurement, 277,87.
        const char* override; // nullptr: none, the block's text shows
        const char* answer;
        const char* shown;
        // Only the shown part is exchanged. In \A1;ABC\Pdef the text between the leading code and
        // \P is ABC, so the answer XYZ gives \A1;XYZ\Pdef.
        const char* stored;
    };
    const Case cases[] = {
        {"the measurement of the block", nullptr, "30", "277,87", "30"},
        {"an override with codes around the text", "\\A1;ABC\\Pdef", "XYZ", "ABC", "\\A1;XYZ\\Pdef"},
        {"a plain override replaced whole", "plain text", "new", "plain text", "new"},
        {"a two-byte character whose second byte is a backslash", "\\A1;嘰x\\P", "y", "嘰x", "\\A1;y\\P"},
        {"Enter gives the measurement back", "plain", "", "plain", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntityName dimension = ByHandle("467");
        // All cases use the same dimension, which still carries the answer of the case before, so
        // the override is set anew each time.
        SetOverride(dimension, c.override ? c.override : "");
        RunLines(session_, {"CHGDIMTXT", Pick(dimension), c.answer});
        EXPECT_THAT(session_.Transcript(), HasSubstr(std::string("\n当前标注内容<") + c.shown +
                                                     ">,输入新的标注内容<实际测量尺寸>:"));
        EXPECT_EQ(GroupOf(dimension, 1), c.stored);
    }
}

TEST_F(ChangeDimensionText, ANonDimensionChangesNothing) {
    Open("r2000-example.dxf");
    RunLines(session_, {"CHGDIMTXT", Pick(ByHandle("90"))});
    // The prompt for a new text must not appear at all, which is why no answer is scripted after
    // the pick.
    EXPECT_EQ(session_.Transcript().find("当前标注内容"), std::string::npos);
}

TEST_F(ChangeDimensionText, ACancelledAnswerChangesNothingAndRemovesTheHighlight) {
    Open("r2000-example.dxf");
    EntityName dimension = ByHandle("467");
    SetOverride(dimension, "\\A1;ABC\\Pdef");
    // The snapshot is taken after the override is set, so any difference found later comes from
    // the command.
    std::string before = host::WriteDxf(session_.drawing());
    RunLines(session_, {"CHGDIMTXT", Pick(dimension), "::escape"});
    EXPECT_THAT(session_.Transcript(), HasSubstr("\n当前标注内容<ABC>,输入新的标注内容<实际测量尺寸>:"));
    EXPECT_EQ(host::WriteDxf(session_.drawing()), before);
    // Mode 3 highlights an entity and mode 4 removes the highlight, so the pair in this order
    // shows that a cancel also cleans up the screen.
    EXPECT_THAT(RedrawModes(session_, dimension), ::testing::ElementsAre(3, 4));
}

using ReassociateDimensions = OnFixture;

TEST_F(ReassociateDimensions, EmptiesOverridesWithoutThePlaceholder) {
    Open("r2000-example.dxf");
    EntityName plain = ByHandle("467");
    EntityName placeholder = ByHandle("47F");
    SetOverride(plain, "fixed text");
    SetOverride(placeholder, "<> mm");
    // The U directly after the command undoes it, and the override must be back in one step. The
    // count of 1 shows that the dimension with the <> placeholder is not touched.
    RunLines(session_, {"DIMREASSOC", "ALL", "", "U"});
    EXPECT_THAT(session_.Transcript(), HasSubstr("\n修改了 1 个标注。"));
    EXPECT_EQ(GroupOf(plain, 1), "fixed text") << "one U takes the change back";
    RunLines(session_, {"DIMREASSOC", "ALL", ""});
    EXPECT_EQ(GroupOf(plain, 1), "");
    EXPECT_EQ(GroupOf(placeholder, 1), "<> mm");
}

// A dimension with hand-placed text whose block holds arrowhead references at (0, 0) and (10, 0)
// of a block based at (0, 0), placed at (100, 0).
struct MadeDimension {
    EntityName dimension;

    // Definitions come before their users: ARROWHEAD before the block that refers to it, and
    // DIMBLOCK before the dimension.
    explicit MadeDimension(int arrowheads, double definitionX) {
        Point3 origin = {0, 0, 0};
        for (ResultBuffer* list : {sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "ARROWHEAD", 70, 0, 10, origin, 0),
                                   sds_buildlist(TYPE_GROUP0, "POINT", 8, "0", 10, origin, 0),
                                   sds_buildlist(TYPE_GROUP0, "ENDBLK", 0)}) {
            sds_entmake(list);
            sds_relrb(list);
        }
        std::vector<ResultBuffer*> lists = {
            sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "DIMBLOCK", 70, 0, 10, origin, 0)};
        for (int i = 0; i < arrowheads; ++i) {
            // The arrowheads stand 10 apart, so a third would be at (20, 0).
            Point3 at = {10.0 * i, 0, 0};
            lists.push_back(sds_buildlist(TYPE_GROUP0, "INSERT", 8, "0", 2, "ARROWHEAD", 10, at, 0));
        }
        lists.push_back(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
        for (ResultBuffer* list : lists) {
            EXPECT_EQ(sds_entmake(list), STATUS_OK);
            sds_relrb(list);
        }
        // Group 12 shifts the block by 100, so the arrowheads at 0 and 10 lie at 100 and 110 in
        // the drawing. The definition point has y 1, off the arrowheads' line, so a moved point is
        // recognised by its y of 0.
        Point3 definition = {definitionX, 1, 0}, placement = {100, 0, 0}, text = {105, 5, 0};
        // The 128 in group 70 is the flag for text placed by the user.
        dimension = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "DIMENSION", 8, "0", 2, "DIMBLOCK", 10,
                                                        definition, 11, text, 12, placement, 70, 128, 3,
                                                        "Standard", 0));
    }
};

// From (101, 1) the arrowhead at 100 is about 1.4 away and the one at 110 about 9.1, so the first
// wins. From (105, 1) both are equally far and the second is taken. With any number other than two
// the dimension is left alone and not counted.
TEST(DimensionFix, PutsTheDefinitionPointOnTheNearerArrowhead) {
    struct Case {
        const char* what;
        int arrowheads;
        double x;
        const char* point;
        const char* count;
    };
    const Case cases[] = {
        {"the nearer of two", 2, 101, "100,0,0", "\n共修正1个标注."},
        {"a tie takes the second", 2, 105, "110,0,0", "\n共修正1个标注."},
        {"one arrowhead: unchanged", 1, 101, "101,1,0", "\n共修正0个标注."},
        {"three arrowheads: unchanged", 3, 101, "101,1,0", "\n共修正0个标注."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        MadeDimension made(c.arrowheads, c.x);
        RunLines(session, {"DIMFIX", Select({made.dimension}), ""});
        EXPECT_EQ(GroupOf(made.dimension, 10), c.point);
        EXPECT_THAT(session.Transcript(), HasSubstr(c.count));
    }
}

TEST(DimensionFix, ADimensionWhoseBlockIsMissingIsPassedOver) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 definition = {101, 1, 0}, text = {105, 5, 0}, placement = {100, 0, 0};
    EntityName lost =
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "DIMENSION", 8, "0", 2, "LOSTBLOCK", 10, definition,
                                            11, text, 12, placement, 70, 128, 3, "Standard", 0));
    MadeDimension made(2, 101);
    // The dimension with the missing block is listed first, so giving up on it would leave the
    // second one unrepaired.
    RunLines(session, {"DIMFIX", Select({lost, made.dimension}), ""});
    EXPECT_EQ(GroupOf(lost, 10), "101,1,0");
    EXPECT_EQ(GroupOf(made.dimension, 10), "100,0,0") << "the dimension after it is still repaired";
    EXPECT_THAT(session.Transcript(), HasSubstr("\n共修正1个标注."));
    EXPECT_EQ(AnswerOf(session, "c:dimfix"), LINK_OK);
}

using DimensionUpdate = OnFixture;

TEST_F(DimensionUpdate, GivesTheSamplesLikesTheReferencesOverrides) {
    Open("r2000-example.dxf");
    // Extended data can be stored only under a registered application name, so this has to come
    // before sds_entmod.
    sds_regapp("ACAD");
    EntityName reference = ByHandle("467");
    ResultBuffer* list = sds_entget(&reference);
    ResultBuffer* end = list;
    while (end->next)
        end = end->next;
    // The overrides are extended data: after DSTYLE and the opening brace come pairs of a group
    // number (1070) and its value. Here group 41, the arrow size, is set to 5.0. The section is
    // appended behind the entity's ordinary groups.
    end->next = sds_buildlist(-3, 1001, "ACAD", 1000, "DSTYLE", 1002, "{", 1070, 41, 1040, 5.0, 1002, "}", 0);
    ASSERT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);
    // The first pick is the dimension whose overrides are copied; the second is the sample that
    // decides which dimensions receive them.
    RunLines(session_, {"DIMUPDATE", Pick(reference), Pick(ByHandle("420"))});
    // The eight other dimensions of the style had no overrides, as the sample; the reference had others.
    EXPECT_THAT(session_.Transcript(), HasSubstr("\n共刷新了8个标注实体."));
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, "ACAD", 0);
    EntityName sample = ByHandle("420");
    // sds_entget gives no extended data; sds_entgetx adds it for the applications named in the
    // list.
    ResultBuffer* updated = sds_entgetx(&sample, applications);
    sds_relrb(applications);
    bool overridden = false;
    for (const ResultBuffer* node = updated; node; node = node->next)
        overridden = overridden || (node->type == 1040 && node->value.real == 5.0);
    sds_relrb(updated);
    EXPECT_TRUE(overridden);
}

// Gives the dimension the overrides of "ACAD": one text and one real.
void SetOverrides(const EntityName& dimension, const char* text, double real) {
    // The text is a parameter so that a test can vary its letter case; the real is the arrow size,
    // as in the override built by hand above.
    ResultBuffer* list = sds_entget(&dimension);
    ResultBuffer* end = list;
    while (end->next)
        end = end->next;
    end->next = sds_buildlist(-3, 1001, "ACAD", 1000, text, 1002, "{", 1070, 41, 1040, real, 1002, "}", 0);
    ASSERT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);
}

bool HasOverrides(const EntityName& dimension) {
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, "ACAD", 0);
    ResultBuffer* list = sds_entgetx(&dimension, applications);
    sds_relrb(applications);
    bool found = false;
    for (const ResultBuffer* node = list; node; node = node->next)
        found = found || node->type == 1040;
    sds_relrb(list);
    return found;
}

TEST_F(DimensionUpdate, AReferenceWithoutOverridesTakesTheSamplesAway) {
    Open("r2000-example.dxf");
    sds_regapp("ACAD");
    // The sample and two more carry its overrides (a real within 1e-6, a text in other letter case);
    // one carries others.
    SetOverrides(ByHandle("420"), "DSTYLE", 5.0);
    // This real differs from the sample's by 1e-7, inside the tolerance, while the 5.1 of handle
    // 453 is outside it and keeps that dimension from being updated.
    SetOverrides(ByHandle("430"), "dstyle", 5.0000001);
    SetOverrides(ByHandle("43B"), "DStyle", 5.0);
    SetOverrides(ByHandle("453"), "DSTYLE", 5.1);
    RunLines(session_, {"DIMUPDATE", Pick(ByHandle("467")), Pick(ByHandle("420"))});
    EXPECT_THAT(session_.Transcript(), HasSubstr("\n共刷新了3个标注实体."));
    // The reference has no overrides, so being updated means losing them, and the sample itself is
    // among the three.
    for (const char* handle : {"420", "430", "43B"})
        EXPECT_FALSE(HasOverrides(ByHandle(handle))) << handle;
    EXPECT_TRUE(HasOverrides(ByHandle("453")));
    // The progress counts what was updated so far: a rejected dimension repeats the number.
    std::size_t progress = 0;
    // The step past each match starts the next search behind it; without it the same position
    // would be found forever.
    for (std::size_t at = 0; (at = session_.Transcript().find("\r正在刷新第", at)) != std::string::npos; ++at)
        ++progress;
    EXPECT_EQ(progress, 9u) << "one line for each dimension of the style";
}

using Leaders = OnFixture;

TEST_F(Leaders, DetachCountAndAttachAgain) {
    Open("r2004-leader.dxf");
    EntityName leader = ByHandle("72E");
    EntityName mtext = ByHandle("731");
    // Only the leader counts as a leader; the text is counted as the annotation attached to it.
    RunLines(session_, {"QLATTACHSET", Select({leader, mtext}), ""});
    EXPECT_THAT(session_.Transcript(), HasSubstr("\n未锁定引线实体数量:1\n被附着注释数量:1"));
    RunLines(session_, {"QLDETACHSET", Select({leader}), ""});
    // Group 73 tells what a leader is attached to: 0 for text, 2 for a block reference, 3 for
    // nothing.
    EXPECT_EQ(GroupOf(leader, 73), "3");
    RunLines(session_, {"QLATTACHSET", Select({leader}), ""});
    EXPECT_THAT(session_.Transcript(), HasSubstr("\n未锁定引线实体数量:1\n被附着注释数量:0"));
    // The variable is set explicitly because the gap between the leader and the annotation depends
    // on it, as the cases with made leaders show.
    SetVariable("DIMTAD", 0);
    RunLines(session_, {"QLATTACH", Pick(leader), Pick(mtext)});
    EXPECT_EQ(GroupOf(leader, 73), "0");
    ResultBuffer* text = sds_entget(&mtext);
    const ResultBuffer* insertion = text;
    while (insertion && insertion->type != 10)
        insertion = insertion->next;
    ASSERT_NE(insertion, nullptr);
    // The coordinate is copied out because the node holding it is released in the next step.
    double x = insertion->value.point[0];
    sds_relrb(text);
    ResultBuffer* list = sds_entget(&leader);
    // A leader repeats group 10 for each vertex in order, so the one found last is the end that
    // meets the text.
    const ResultBuffer* last = nullptr;
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == 10)
            last = node;
    ASSERT_NE(last, nullptr);
    // The leader stops 0.625 to the left of the text's insertion point, leaving the gap free.
    EXPECT_NEAR(last->value.point[0], x - 0.625, 1e-9);
    sds_relrb(list);
    RunLines(session_, {"QLATTACHSET", Select({leader}), ""});
    EXPECT_THAT(session_.Transcript(), HasSubstr("\n未锁定引线实体数量:1\n被附着注释数量:1"));
}

// A leader of three vertices ending at (5, 5), without an annotation, its hookline flag as given.
EntityName MadeLeader(int hookline) {
    // Group 76 says 3 and three groups 10 follow. The two must agree, so a change to the vertices
    // means changing the count as well.
    Point3 a = {0, 0, 0}, b = {3, 3, 0}, c = {5, 5, 0};
    return runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LEADER", 8, "0", 3, "Standard", 71, 1, 72, 0, 73,
                                               3, 74, 0, 75, hookline, 76, 3, 10, a, 10, b, 10, c, 0));
}

// The z is left out of the texts, so the expected vertices have two numbers.
std::vector<std::string> Vertices(const EntityName& leader) {
    std::vector<std::string> vertices;
    ResultBuffer* list = sds_entget(&leader);
    for (const ResultBuffer* node = list; node; node = node->next) {
        if (node->type == 10) {
            std::ostringstream text;
            text << node->value.point[0] << "," << node->value.point[1];
            vertices.push_back(text.str());
        }
    }
    sds_relrb(list);
    return vertices;
}

TEST(MadeLeaders, TheLastVertexMeetsTheAnnotation) {
    struct Case {
        const char* what;
        int dimtad;
        bool block;
        const char* vertex;
        // Group 212 is the offset of the last vertex from the block reference's insertion point:
        // 9.375 - 10 = -0.625 beside the line, and 0 when the leader runs up to the point itself.
        int offsetGroup; // checked when not 0
        const char* offset;
    };
    const Case cases[] = {
        {"a text beside the line", 0, false, "9.375,20", 0, ""},
        {"a block reference", 0, true, "9.375,20", 212, "-0.625,0,0"},
        {"a block reference with the text above", 1, true, "10,20", 212, "0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        SetVariable("DIMTAD", c.dimtad);
        Point3 at = {10, 20, 0};
        EntityName annotation;
        if (c.block) {
            // The block has to be defined before the reference to it is made; it needs no
            // attributes, so the tag list is empty.
            AttributedBlock("MARK", {});
            annotation =
                runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "INSERT", 8, "0", 2, "MARK", 10, at, 0));
        } else {
            annotation = runtime_testing::Make(
                sds_buildlist(TYPE_GROUP0, "MTEXT", 8, "0", 10, at, 40, 2.5, 1, "note", 0));
        }
        EntityName leader = MadeLeader(0);
        RunLines(session, {"QLATTACH", Pick(leader), Pick(annotation)});
        EXPECT_EQ(Vertices(leader).back(), c.vertex);
        if (c.offsetGroup) {
            ResultBuffer* list = sds_entget(&leader);
            // A leader that lacks the group gives this text, which fails the comparison below
            // instead of passing as a zero offset.
            std::string offset = "(none)";
            for (const ResultBuffer* node = list; node; node = node->next) {
                if (node->type == c.offsetGroup) {
                    std::ostringstream text;
                    text << node->value.point[0] << "," << node->value.point[1] << ","
                         << node->value.point[2];
                    offset = text.str();
                }
            }
            sds_relrb(list);
            EXPECT_EQ(offset, c.offset);
        }
        EXPECT_EQ(GroupOf(leader, 73), c.block ? "2" : "0");
        // Attaching again changes nothing.
        RunLines(session, {"QLATTACH", Pick(leader), Pick(annotation)});
        EXPECT_EQ(Vertices(leader).back(), c.vertex);
    }
}

TEST(MadeLeaders, DetachingKeepsTheVertexCountTrue) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 at = {10, 20, 0};
    EntityName withHookline = MadeLeader(1);
    EntityName plain = MadeLeader(0);
    EntityName alone = MadeLeader(0);
    EntityName first =
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "MTEXT", 8, "0", 10, at, 40, 2.5, 1, "a", 0));
    EntityName second =
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "MTEXT", 8, "0", 10, at, 40, 2.5, 1, "b", 0));
    RunLines(session, {"QLATTACH", Pick(withHookline), Pick(first), "QLATTACH", Pick(plain), Pick(second)});
    // The attachment set the hookline of the text's leader: the detach takes its vertex with it.
    RunLines(session, {"QLDETACHSET", Select({withHookline, plain, alone}), ""});
    // All three leaders are counted, but only two annotations, as the third leader never had one.
    EXPECT_THAT(session.Transcript(), HasSubstr("\n未锁定引线实体数量:3\n被附着注释数量:2"));
    for (const EntityName& leader : {withHookline, plain}) {
        // The stored count is compared with the vertices actually present, so removing a vertex
        // without lowering group 76 would be noticed.
        EXPECT_EQ(GroupOf(leader, 76), std::to_string(Vertices(leader).size()));
        EXPECT_EQ(GroupOf(leader, 73), "3");
    }
    // Without an attachment there is no vertex to take away, so the three original ones must
    // remain.
    EXPECT_EQ(Vertices(alone).size(), 3u);
}

TEST_F(Leaders, AWrongTypeIsReportedAndEscapeCancels) {
    Open("r2004-leader.dxf");
    // A text is picked where the leader is asked for. The command reports it and stays at the
    // prompt, which is why an Escape is needed to end it.
    RunLines(session_, {"QLATTACH", Pick(ByHandle("731")), "::escape"});
    EXPECT_THAT(session_.Transcript(), HasSubstr("\n错误的实体类型!\n"));
    EXPECT_THAT(session_.Transcript(), HasSubstr("\n函数被取消!"));
    // A cancelled command also answers with an error code, so a caller can tell it from a finished
    // one.
    EXPECT_EQ(AnswerOf(session_, "c:qlattach"), LINK_ERROR);
}

} // namespace
