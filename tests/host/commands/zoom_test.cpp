// ZOOM: a window of two corners fitted to the screen's aspect, and the stack of views Previous steps
// back through.
#include "command_test_support.h"

#include "host/session.h"

#include <cstdio>

namespace host::testing {
namespace {

class ZoomTest : public CommandTest {
protected:
    ZoomTest() { Session::Get().SetVariable("SCREENSIZE", VarValue::Point2(1200, 800)); }

    int Window(double x1, double y1, double x2, double y2) {
        return Run({{TYPE_STRING, "_.zoom"},
                    {TYPE_STRING, "w"},
                    PointItem(TYPE_POINT, x1, y1),
                    PointItem(TYPE_POINT, x2, y2)});
    }
    std::string View() {
        char height[32];
        std::snprintf(height, sizeof height, "%g", RealVariable("VIEWSIZE"));
        return Variable("VIEWCTR") + " " + height;
    }
};

TEST_F(ZoomTest, AWindowInEitherOrderIsFittedToTheScreensAspect) {
    struct Case {
        double x1, y1, x2, y2;
        const char* view;
    };
    // The screen is 1.5 times as wide as high: a wide window sets the height from its width.
    for (const Case& c :
         {Case{0, 0, 30, 10, "15,5,0 20"}, Case{30, 10, 0, 0, "15,5,0 20"}, Case{-4, 2, 6, 32, "1,17,0 30"},
          Case{6, 32, -4, 2, "1,17,0 30"}, Case{0, 0, 15, 10, "7.5,5,0 10"}}) {
        ASSERT_EQ(Window(c.x1, c.y1, c.x2, c.y2), STATUS_OK);
        EXPECT_EQ(View(), c.view) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    // A point as the first answer starts the window too.
    ASSERT_EQ(Words({"ZOOM", "0,0", "3,1"}), STATUS_OK);
    EXPECT_EQ(View(), "1.5,0.5,0 2");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(ZoomTest, TheCentreIsAPointOfTheUserSystem) {
    ASSERT_EQ(Words({"_.UCS", "_za", "*100,0,0", "*100,0,1"}), STATUS_OK);
    ASSERT_EQ(Window(0, 0, 30, 10), STATUS_OK);
    EXPECT_EQ(View(), "15,5,0 20");
    // Corners given in world terms ("*") land at the same centre of the user's system.
    ASSERT_EQ(Words({"ZOOM", "W", "*100,0", "*130,10"}), STATUS_OK);
    EXPECT_EQ(View(), "15,5,0 20");
}

TEST_F(ZoomTest, AWindowWithoutSizeChangesNothing) {
    const std::string before = View();
    EXPECT_EQ(Window(5, 5, 5, 5), STATUS_ERROR);
    EXPECT_EQ(View(), before);
    EXPECT_NE(Transcript().find("The window has no size."), std::string::npos);
    EXPECT_EQ(Words({"ZOOM", "P"}), STATUS_OK);
    EXPECT_NE(Transcript().find("No previous view saved."), std::string::npos);
}

TEST_F(ZoomTest, PreviousStepsBackThroughTenViewsPerDrawing) {
    const std::string initial = View();
    for (int i = 1; i <= 12; ++i)
        ASSERT_EQ(Window(0, 0, 3 * i, 2 * i), STATUS_OK);
    EXPECT_EQ(View(), "18,12,0 24");

    Drawing& first = drawing();
    Session::Get().NewDrawing();
    EXPECT_EQ(Words({"ZOOM", "P"}), STATUS_OK);
    EXPECT_NE(Transcript().find("No previous view saved."), std::string::npos);
    Session::Get().SetActive(first);

    // Ten views were kept: those before the windows 3 ... 12.
    for (int i = 11; i >= 2; --i) {
        ASSERT_EQ(Words({"_.zoom", i % 2 ? "_p" : "P"}), STATUS_OK);
        EXPECT_EQ(View(), std::to_string(3 * i / 2) + (i % 2 ? ".5," : ",") + std::to_string(i) + ",0 " +
                              std::to_string(2 * i));
    }
    std::size_t told = Transcript().size();
    EXPECT_EQ(Words({"_.zoom", "_p"}), STATUS_OK);
    EXPECT_NE(View(), initial);
    EXPECT_NE(Transcript().find("No previous view saved.", told), std::string::npos);
}

} // namespace
} // namespace host::testing
