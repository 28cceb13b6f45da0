// The screen side: highlights of sds_redraw, the exclusive-or vectors of sds_grdraw, the events of
// sds_grread and the drags of sds_draggen with the library's callback.
#include "input_support.h"

#include "input/screen.h"

#include "standin/user_stream.h"

#include <gmock/gmock.h>

#include <vector>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

class ScreenTest : public InputTest {
protected:
    Screen& screen() { return Screen::Get(); }
};

TEST_F(ScreenTest, RedrawModesAreKeptPerEntity) {
    const EntityName a = Line({0, 0, 0}, {1, 0, 0});
    const EntityName b = Line({0, 1, 0}, {1, 1, 0});
    EXPECT_EQ(sds_redraw(&a, 3), STATUS_OK);
    EXPECT_TRUE(screen().IsHighlighted(a));
    EXPECT_FALSE(screen().IsHighlighted(b));
    EXPECT_EQ(sds_redraw(&a, 3), STATUS_OK); // twice is still one highlight
    EXPECT_EQ(screen().highlightedCount(), 1u);
    EXPECT_EQ(sds_redraw(&a, 4), STATUS_OK);
    EXPECT_FALSE(screen().IsHighlighted(a));
    EXPECT_EQ(sds_redraw(&b, 2), STATUS_OK);
    EXPECT_TRUE(screen().IsUndrawn(b));
    EXPECT_EQ(sds_redraw(&b, 1), STATUS_OK);
    EXPECT_FALSE(screen().IsUndrawn(b));
    for (int mode : {0, 5, -1}) {
        EXPECT_EQ(sds_redraw(&a, mode), STATUS_ERROR) << mode;
    }
    const EntityName nothing{{4242, drawing().id()}};
    EXPECT_EQ(sds_redraw(&nothing, 3), STATUS_ERROR);
    ASSERT_EQ(sds_entdel(&b), STATUS_OK);
    EXPECT_EQ(sds_redraw(&b, 3), STATUS_ERROR);
    sds_redraw(&a, 3);
    ClearHighlights(); // what a regeneration does
    EXPECT_EQ(screen().highlightedCount(), 0u);
}

TEST_F(ScreenTest, ExclusiveOrVectorsCancelInPairs) {
    const Point3 a = {0, 0, 0};
    const Point3 b = {3, 4, 0};
    const Point3 c = {5, 5, 0};
    struct Step {
        const double* from;
        const double* to;
        int colour;
        std::size_t left; // vectors on the screen after the step
    };
    const Step steps[] = {
        {a, b, -1, 1}, {b, a, -1, 0}, // the same line in either direction erases it
        {a, b, -1, 1}, {a, c, -1, 2}, {a, b, -1, 1},
        {a, c, -1, 0}, {a, b, 1, 1},  {a, b, 1, 2}, // other colours stay
        {a, b, -1, 3}, // an exclusive-or line is not erased by a line of a colour
    };
    for (const Step& step : steps) {
        ASSERT_EQ(sds_grdraw(step.from, step.to, step.colour, 0), STATUS_OK);
        EXPECT_EQ(screen().vectors().size(), step.left);
    }
    EXPECT_EQ(sds_grdraw(nullptr, b, -1, 0), STATUS_ERROR);
    // Redrawing the screen clears the vectors.
    EXPECT_EQ(sds_redraw(nullptr, 0), STATUS_OK);
    EXPECT_TRUE(screen().vectors().empty());
}

TEST_F(ScreenTest, GrreadEvents) {
    struct Expected {
        int status;
        int type;
        int key;    // for keys and the auxiliary event
        Vec3 point; // for points
    };
    struct Case {
        const char* title;
        int track;
        std::vector<std::string_view> lines;
        std::vector<Expected> events;
    };
    const Case cases[] = {
        {"cursor", 1, {"::move 1,2"}, {{STATUS_OK, 5, 0, {1, 2, 0}}}},
        {"moves untracked", 0, {"::move 1,2", "::pick 3,4"}, {{STATUS_OK, 3, 0, {3, 4, 0}}}},
        {"pick", 3, {"::pick 3,4,5"}, {{STATUS_OK, 3, 0, {3, 4, 5}}}},
        {"a key", 1, {"Q"}, {{STATUS_OK, 2, 'Q', {}}}},
        {"a typed line is its keys", 1, {"ab"}, {{STATUS_OK, 2, 'a', {}}, {STATUS_OK, 2, 'b', {}}}},
        {"Enter", 1, {""}, {{STATUS_OK, 2, 13, {}}}},
        {"space", 1, {" "}, {{STATUS_OK, 2, 32, {}}}},
        {"right click", 1, {"::rclick 0 5,6"}, {{STATUS_OK, 11, 0, {}}, {STATUS_OK, 12, 0, {5, 6, 0}}}},
        {"right click at the cursor",
         1,
         {"::move 7,8", "::rclick 0"},
         {{STATUS_OK, 5, 0, {7, 8, 0}}, {STATUS_OK, 11, 0, {}}, {STATUS_OK, 12, 0, {7, 8, 0}}}},
        {"Escape", 1, {"::escape"}, {{STATUS_CANCEL, 12, 0, {}}}},
    };
    for (const Case& c : cases) {
        ResetInput();
        std::string script;
        for (std::string_view line : c.lines)
            script += std::string(line) + "\n";
        session_.TypeScript(script);
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Expected& e = c.events[i];
            int type = 0;
            ResultBuffer value{};
            ASSERT_EQ(sds_grread(c.track, &type, &value), e.status) << c.title << " " << i;
            EXPECT_EQ(type, e.type) << c.title << " " << i;
            if (type == 2 || type == 11) {
                EXPECT_EQ(value.type, TYPE_SHORT) << c.title;
                EXPECT_EQ(value.value.integer, e.key) << c.title << " " << i;
            } else if (e.status == STATUS_OK) {
                EXPECT_EQ(value.type, TYPE_POINT) << c.title;
                EXPECT_EQ(Vec3::From(value.value.point), e.point) << c.title << " " << i;
            }
        }
        EXPECT_FALSE(session_.UserFailed()) << c.title << ": " << session_.UserFailure();
    }
    // A right click on a control is no event of the drawing.
    Type({"::rclick 5"});
    int type = 0;
    ResultBuffer value{};
    EXPECT_EQ(sds_grread(1, &type, &value), STATUS_CANCEL);
    EXPECT_TRUE(session_.UserFailed());
}

// A callback as the library writes them: it erases its previous rubber band, fills the matrix with the
// move from the base to the cursor, and draws the new band.
Point3 g_base = {1, 1, 0};
Point3 g_end = {1, 1, 0};
std::vector<Vec3> g_cursors;

int MoveCallback(Point3 cursor, TransformMatrix matrix) {
    g_cursors.push_back(Vec3::From(cursor));
    sds_grdraw(g_base, g_end, -1, 0);
    if (!matrix)
        return STATUS_OK;
    Matrix4 move = Matrix4::Translation(Vec3::From(cursor) - Vec3::From(g_base));
    move.ToArray(matrix);
    sds_grdraw(g_base, cursor, -1, 0);
    for (int i = 0; i < 3; ++i)
        g_end[i] = cursor[i];
    cursor[0] = 999; // what the callback does to its copy does not reach the answer
    return STATUS_OK;
}

class Drags : public InputTest {
protected:
    Drags() {
        const EntityName line = Line({0, 0, 0}, {1, 0, 0});
        sds_ssadd(&line, nullptr, &set_);
        g_cursors.clear();
        for (int i = 0; i < 3; ++i)
            g_end[i] = g_base[i];
    }
    SelectionSetName set_{{0, 0}};
};

TEST_F(Drags, TheCallbackFollowsTheCursorAndThePickIsRaw) {
    Type({"::move 2,1", "::move 4,3", "::pick 5,5"});
    Point3 point = {0, 0, 0};
    ASSERT_EQ(sds_draggen(&set_, "\nSecond point: ", 2, MoveCallback, point), STATUS_OK);
    EXPECT_EQ(Vec3::From(point), (Vec3{5, 5, 0}));
    EXPECT_EQ(g_cursors, (std::vector<Vec3>{{2, 1, 0}, {4, 3, 0}}));
    const std::vector<DragSample>& samples = Screen::Get().dragSamples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].matrix.ApplyToPoint({1, 1, 0}), (Vec3{4, 3, 0}));
    // One band is left from the last sample; drawing it again, as the library does when it is done,
    // leaves the screen clean.
    ASSERT_EQ(Screen::Get().vectors().size(), 1u);
    sds_grdraw(g_base, g_end, -1, 0);
    EXPECT_TRUE(Screen::Get().vectors().empty());
    EXPECT_THAT(Transcript(), HasSubstr("Second point: "));
}

TEST_F(Drags, Answers) {
    struct Case {
        const char* title;
        int flags;
        const char* keywords;
        std::vector<std::string_view> lines;
        int status;
        const char* input;
    };
    const Case cases[] = {
        {"typed point", 0, nullptr, {"3,3"}, STATUS_OK, nullptr},
        {"Enter", 0, nullptr, {""}, STATUS_NONE, nullptr},
        {"no Enter", 1, nullptr, {"", "3,3"}, STATUS_OK, nullptr},
        {"Escape", 0, nullptr, {"::move 2,2", "::escape"}, STATUS_CANCEL, nullptr},
        {"keyword", 136, "Undo eXit", {"x"}, STATUS_KEYWORD, "eXit"},
        {"typed text under 128", 136, nullptr, {"45"}, TYPE_STRING, "45"},
        {"text without 128", 0, nullptr, {"45", "1,1"}, STATUS_OK, nullptr},
    };
    for (const Case& c : cases) {
        ResetInput();
        if (c.flags || c.keywords)
            sds_initget(c.flags, c.keywords);
        std::string script;
        for (std::string_view line : c.lines)
            script += std::string(line) + "\n";
        session_.TypeScript(script);
        SelectionSetName set;
        sds_ssadd(nullptr, nullptr, &set);
        Point3 point;
        EXPECT_EQ(sds_draggen(&set, "\nPoint: ", 2, MoveCallback, point), c.status) << c.title;
        if (c.input) {
            char input[SDS_MAX_ANSWER];
            ASSERT_EQ(sds_getinput(input), STATUS_OK) << c.title;
            EXPECT_STREQ(input, c.input) << c.title;
        }
        EXPECT_FALSE(session_.UserFailed()) << c.title;
    }
    // A dead selection set is refused before anything is asked.
    SelectionSetName set;
    sds_ssadd(nullptr, nullptr, &set);
    sds_ssfree(&set);
    Point3 point;
    EXPECT_EQ(sds_draggen(&set, "\nPoint: ", 2, MoveCallback, point), STATUS_ERROR);
}

} // namespace
} // namespace host::testing
