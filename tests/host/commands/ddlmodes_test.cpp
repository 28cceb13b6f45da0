// DDLMODES: the host's layer dialog, worked by the user on a copy of the layers.
#include "command_test_support.h"

#include "host/session.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Sets up four layers with "0" current, and runs the dialog with actions prepared in advance.
class DdlmodesTest : public CommandTest {
protected:
    // The base class has already opened the session, which AddLayer and SetVariable need. These
    // values are repeated in kUnchanged, so the two must be changed together.
    DdlmodesTest() {
        AddLayer("A", 1);
        AddLayer("B", 2);
        AddLayer("F", 3, 1); // frozen
        Session::Get().SetVariable("CLAYER", VarValue::Text("0"));
    }

    // Puts the four layers and the current one in a single text, so that one comparison also
    // catches a change to a layer the test did not mean to touch.
    std::string States() {
        std::string states;
        for (const char* name : {"0", "A", "B", "F"})
            states += std::string(name) + "=" + LayerState(name) + " ";
        return states + "current=" + Variable("CLAYER");
    }

    // Runs DDLMODES with the user's dialog actions.
    int Ddlmodes(std::initializer_list<std::string_view> actions) {
        // The actions are typed before the command starts, because the dialog reads them while the
        // call is running.
        session().Type(actions);
        return Words({"_.ddlmodes"});
    }
};

const char* const kUnchanged =
    "0=7/0/Continuous A=1/0/Continuous B=2/0/Continuous F=3/1/Continuous current=0";

TEST_F(DdlmodesTest, ButtonsChangeTheSelectedLayersAndOkWritesThem) {
    // Clicks on 1002 and 1005 turn A and B off and lock them. Colour 5 is set afterwards and must
    // keep them off, hence -5 with flag 4. F is thawed first and can then become current. Click 1
    // is OK, which writes the copy back.
    EXPECT_EQ(Ddlmodes({"::choosemany 1000 A B", "::click 1002", "::click 1005", "::settext 1008 5",
                        "::click 1009", "::choosemany 1000 F", "::click 1004", "::click 1007", "::click 1"}),
              STATUS_OK);
    EXPECT_EQ(States(), "0=7/0/Continuous A=-5/4/Continuous B=-5/4/Continuous F=3/0/Continuous current=F");
    EXPECT_THAT(Transcript(), HasSubstr("== dialog \"Layer Properties\" (#100)"));
    EXPECT_THAT(Transcript(), HasSubstr(" 1000 list box (extended)"));
    // The whole dialog is one undo step.
    EXPECT_EQ(Words({"U"}), STATUS_OK);
    EXPECT_EQ(States(), kUnchanged);
}

TEST_F(DdlmodesTest, RefusalsAsTheLayerCommandGivesThem) {
    // Each refusal concerns one layer and leaves the dialog open. Layer 0 cannot be frozen because
    // it is current, yet A, chosen with it, is frozen: its flags become 1.
    EXPECT_EQ(Ddlmodes({"::choosemany 1000 F", "::click 1007", "::choosemany 1000 0 A", "::click 1003",
                        "::click 1001", "::click 1"}),
              STATUS_OK);
    EXPECT_THAT(Transcript(), HasSubstr("Cannot make frozen layer \"F\" current."));
    EXPECT_THAT(Transcript(), HasSubstr("Cannot freeze layer \"0\".  It is the CURRENT layer."));
    EXPECT_EQ(States(), "0=7/0/Continuous A=1/1/Continuous B=2/0/Continuous F=3/1/Continuous current=0");
}

TEST_F(DdlmodesTest, CancelEscapeAndTheCloseBoxChangeNothing) {
    // Each ending follows a real change to layer A in the dialog's copy, which must be dropped.
    // The three share one drawing, so a change that got through would also show in the next round.
    for (const char* end : {"::click 2", "::escape", "::close"}) {
        SCOPED_TRACE(end);
        EXPECT_EQ(Ddlmodes({"::choosemany 1000 A", "::click 1002", end}), STATUS_CANCEL);
        EXPECT_EQ(States(), kUnchanged);
    }
}

TEST_F(DdlmodesTest, AColourOutsideTheRangeIsRefused) {
    // The two colours lie above and below the range. The dialog stays open after each refusal, and
    // OK still ends it with success, as there is nothing to write.
    EXPECT_EQ(Ddlmodes({"::choosemany 1000 A", "::settext 1008 300", "::click 1009", "::settext 1008 0",
                        "::click 1009", "::click 1"}),
              STATUS_OK);
    std::string transcript = Transcript();
    size_t first = transcript.find("Invalid color.");
    ASSERT_NE(first, std::string::npos);
    // Both refusals print the same words, so the second search starts just past the beginning of
    // the first match.
    EXPECT_NE(transcript.find("Invalid color.", first + 1), std::string::npos) << "both refused";
    EXPECT_EQ(States(), kUnchanged);
}

} // namespace
} // namespace host::testing
