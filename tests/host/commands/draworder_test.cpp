// DRAWORDER: the space's sort table made on first use, Front, Back, Above and Under, the order read
// back from the saved file, one undo step a run, and the refusal in a release 12 drawing.
#include "../host_test_support.h"
#include "command_test_support.h"

#include "host/dxf.h"
#include "host/session.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DraworderTest : public CommandTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i)
            lines_.push_back(AddLine(i, 0, i + 1, 0));
    }
    Handle H(int i) { return Object(lines_[static_cast<std::size_t>(i)]).handle(); }
    Item E(int i) { return {TYPE_ENAME, Name(lines_[static_cast<std::size_t>(i)])}; }
    std::vector<Slot> lines_;
};

TEST_F(DraworderTest, FrontBackAboveAndUnderReorderTheSpace) {
    const Item end{TYPE_STRING, ""};
    ASSERT_EQ(Run({{TYPE_STRING, "DRAWORDER"}, E(0), end, {TYPE_STRING, "F"}}), STATUS_OK);
    EXPECT_THAT(DrawOrder(drawing()), ElementsAre(H(1), H(2), H(3), H(0)));
    // Just above the reference, which is on top: the fast path.
    ASSERT_EQ(Run({{TYPE_STRING, "draworder"}, E(2), end, {TYPE_STRING, "A"}, E(0), end}), STATUS_OK);
    EXPECT_THAT(DrawOrder(drawing()), ElementsAre(H(1), H(3), H(0), H(2)));
    // Just above a reference inside the order.
    ASSERT_EQ(Run({{TYPE_STRING, "draworder"}, E(1), end, {TYPE_STRING, "A"}, E(3), end}), STATUS_OK);
    EXPECT_THAT(DrawOrder(drawing()), ElementsAre(H(3), H(1), H(0), H(2)));
    // Under the lowest of two references.
    ASSERT_EQ(Run({{TYPE_STRING, "draworder"}, E(2), end, {TYPE_STRING, "U"}, E(0), E(1), end}), STATUS_OK);
    EXPECT_THAT(DrawOrder(drawing()), ElementsAre(H(3), H(2), H(1), H(0)));
    // Back is the default.
    ASSERT_EQ(Run({{TYPE_STRING, "draworder"}, E(0), end, end}), STATUS_OK);
    EXPECT_THAT(DrawOrder(drawing()), ElementsAre(H(0), H(3), H(2), H(1)));
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    // The saved file keeps the order.
    std::string error;
    std::unique_ptr<Drawing> read = ReadDxf(WriteDxf(drawing()), "saved", 99, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_THAT(DrawOrder(*read), ElementsAre(H(0), H(3), H(2), H(1)));
    EXPECT_THAT(WriteDxf(drawing()), HasSubstr("AcDbSortentsTable"));
}

TEST_F(DraworderTest, EachRunIsOneUndoStep) {
    const Item end{TYPE_STRING, ""};
    ASSERT_EQ(Run({{TYPE_STRING, "DRAWORDER"}, E(0), end, {TYPE_STRING, "F"}}), STATUS_OK);
    ASSERT_EQ(Run({{TYPE_STRING, "DRAWORDER"}, E(3), end, {TYPE_STRING, "B"}}), STATUS_OK);
    EXPECT_THAT(DrawOrder(drawing()), ElementsAre(H(3), H(1), H(2), H(0)));
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_THAT(DrawOrder(drawing()), ElementsAre(H(1), H(2), H(3), H(0)));
}

TEST_F(DraworderTest, UndoTakesBackTheOrderWhetherTheTableWasWrittenOrNot) {
    const Item end{TYPE_STRING, ""};
    const std::string untouched = DrawingImage(drawing());
    ASSERT_EQ(Run({{TYPE_STRING, "DRAWORDER"}, E(1), end, {TYPE_STRING, "F"}}), STATUS_OK);
    const std::string before = DrawingImage(drawing());
    ASSERT_EQ(Run({{TYPE_STRING, "DRAWORDER"}, E(0), end, {TYPE_STRING, "F"}}), STATUS_OK);
    // Saved between the runs: the table's groups are written out, later runs change the keys again.
    const std::string afterFront = DrawingImage(drawing());
    ASSERT_EQ(Run({{TYPE_STRING, "DRAWORDER"}, E(3), end, {TYPE_STRING, "B"}}), STATUS_OK);
    ASSERT_EQ(Run({{TYPE_STRING, "DRAWORDER"}, E(1), end, {TYPE_STRING, "F"}}), STATUS_OK);
    ASSERT_EQ(Run({{TYPE_STRING, "DRAWORDER"}, E(2), end, {TYPE_STRING, "U"}, E(3), end}), STATUS_OK);
    EXPECT_THAT(DrawOrder(drawing()), ElementsAre(H(2), H(3), H(0), H(1)));
    std::string error;
    std::unique_ptr<Drawing> read = ReadDxf(WriteDxf(drawing()), "saved", 99, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_THAT(DrawOrder(*read), ElementsAre(H(2), H(3), H(0), H(1)));

    ASSERT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_THAT(DrawOrder(drawing()), ElementsAre(H(3), H(2), H(0), H(1)));
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), afterFront));
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
    // The first run made the table, its dictionary entry and its class: all go.
    ASSERT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), untouched));
}

TEST_F(DraworderTest, ReleaseTwelveDrawingGetsAMessageAndNoChange) {
    drawing().SetRelease(Release::R12);
    std::string before = DrawingImage(drawing());
    EXPECT_EQ(Run({{TYPE_STRING, "DRAWORDER"}, E(0), {TYPE_STRING, ""}, {TYPE_STRING, "F"}}), STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("A release 12 drawing keeps no draw order."));
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
}

} // namespace
} // namespace host::testing
