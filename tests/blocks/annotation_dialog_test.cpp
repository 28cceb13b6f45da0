// dlg_zzbd and dlg_zzbd_setval: the coordinate annotation's options dialog offered to LISP, its
// initial state from the argument list, its preview and the list of choices it gives back.
#include "blocks_test_support.h"

#include <standin/dialogs.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace blocks_testing;

// The dialog as it was each time it waited for the user.
class DialogViews {
public:
    DialogViews() {
        // The watcher captures this object's address, so the object must stay where it is, neither
        // copied nor moved, until the destructor has run.
        previous_ =
            standin::SetDialogWatcher([this](HWND dialog) { views.push_back(standin::ViewDialog(dialog)); });
    }
    // Putting the previous watcher back keeps later dialogs from calling into a destroyed object.
    // In the tests the object is declared after the session and so goes first.
    ~DialogViews() { standin::SetDialogWatcher(previous_); }
    // A missing control gives a question mark instead of ending the test, while a view number out
    // of range throws from at().
    std::string Text(size_t view, int id) const {
        const standin::ControlView* control = views.at(view).Control(id);
        return control ? control->text : "?";
    }
    int Check(size_t view, int id) const {
        const standin::ControlView* control = views.at(view).Control(id);
        // With -1 for a missing control, neither a checked (1) nor an unchecked (0) expectation
        // can pass by accident.
        return control ? control->check : -1;
    }
    std::vector<standin::DialogView> views;

private:
    standin::DialogWatcher previous_;
};

// Builds a chain of a list-begin node, one node for each number and a list-end node. Without reals
// each number must fit 16 bits, and its fraction is dropped by the cast.
ResultBuffer* NumberList(std::initializer_list<double> numbers, bool reals = false) {
    ResultBuffer* list = sds_newrb(TYPE_LIST_BEGIN);
    for (double number : numbers) {
        ResultBuffer* node = sds_newrb(reals ? TYPE_REAL : TYPE_SHORT);
        if (reals)
            node->value.real = number;
        else
            node->value.integer = static_cast<int16_t>(number);
        AppendNodes(&list, node);
    }
    AppendNodes(&list, sds_newrb(TYPE_LIST_END));
    return list;
}

// Runs the queued calls with the script and gives the value of each call of the name.
std::vector<std::string> Values(host::TestSession& session, const std::string& name,
                                const std::string& script) {
    // Calls are queued by the test and the script is typed here, both before the library runs,
    // because the dialogs open and take their answers during the run.
    session.TypeScript(script);
    host::RunOutcome run = session.RunLibrary(ToolbeltPath());
    // These checks are not fatal ones, since an ASSERT can only stand in a function returning
    // void. After a failure the values gathered are still returned.
    EXPECT_TRUE(run.libraryLoaded) << run.error;
    EXPECT_FALSE(session.UserFailed()) << session.UserFailure();
    std::vector<std::string> values;
    for (const host::RequestRecord& call : runtime_testing::CallsOf(session, name)) {
        EXPECT_EQ(call.answer, LINK_OK);
        values.push_back(call.value);
    }
    return values;
}

TEST(AnnotationDialog, ConfirmedAtOnceGivesTheConstructorsChoices) {
    host::TestSession session(VORL_HOST_DIR);
    const std::string ini = UseOwnIniFile(session);
    DialogViews dialog;
    session.link().QueueCall("dlg_zzbd", nullptr);
    // The answer is the precision, here 0 decimals, followed by eight switches.
    EXPECT_EQ(Values(session, "dlg_zzbd", "::click 1\n"), (std::vector<std::string>{"(0 T T T T T T T T)"}));
    ASSERT_EQ(dialog.views.size(), 1u);
    EXPECT_EQ(dialog.views[0].caption, "注坐标点");
    EXPECT_EQ(dialog.Text(0, 214), "X=1234");
    // The dashes match the length of the label: six for X=1234, and nine for B=1234.10 in the
    // preview test.
    EXPECT_EQ(dialog.Text(0, 213), "------");
    EXPECT_EQ(dialog.Text(0, 212), "Y=1234");
    EXPECT_EQ(IniValue(ini, "Dimcoor"), "(none)") << "the LISP functions write no options";
}

TEST(AnnotationDialog, CancelGivesNil) {
    host::TestSession session(VORL_HOST_DIR);
    session.link().QueueCall("dlg_zzbd", nullptr);
    EXPECT_EQ(Values(session, "dlg_zzbd", "::click 2\n"), (std::vector<std::string>{"nil"}));
}

TEST(AnnotationDialog, InitialStateFromTheListWithTheDirectionForced) {
    host::TestSession session(VORL_HOST_DIR);
    DialogViews dialog;
    // The first number, 3, is the precision. The next five come back inverted, 1 0 1 1 0 giving
    // nil T nil nil T, and the last three keep their sense, 1 0 1 giving T nil T.
    session.link().QueueCall("dlg_zzbd_setval", NumberList({3, 1, 0, 1, 1, 0, 1, 0, 1}));
    EXPECT_EQ(Values(session, "dlg_zzbd_setval", "::click 1\n"),
              (std::vector<std::string>{"(3 nil T nil nil T T nil T)"}));
    ASSERT_EQ(dialog.views.size(), 1u);
    EXPECT_EQ(dialog.Text(0, 200), "0.000");
    EXPECT_EQ(dialog.Text(0, 201), "毫米");
    EXPECT_EQ(dialog.Check(0, 202), 1);  // A/B
    EXPECT_EQ(dialog.Check(0, 209), 1);  // XA在上
    EXPECT_EQ(dialog.Check(0, 207), 1);  // 普通坐标
    EXPECT_EQ(dialog.Check(0, 210), 1);  // 按世界坐标定值
    EXPECT_EQ(dialog.Check(0, 1002), 0); // no cross
    EXPECT_EQ(dialog.Check(0, 1066), 1);
    // Precision 3 gives the three decimals, and the A/B choice replaces X with A.
    EXPECT_EQ(dialog.Text(0, 214), "A=1234.210");
}

TEST(AnnotationDialog, RealsAreTruncatedAndAHugeOneStopsTheReading) {
    host::TestSession session(VORL_HOST_DIR);
    // 2.9 is cut to 2, the two ones become nil, and the six switches the list does not reach stay
    // T.
    session.link().QueueCall("dlg_zzbd_setval", NumberList({2.9, 1, 1}, true));
    // Reading ends at 1e9, so the ones behind it are not applied: had they been read, they would
    // show as nil. The precision read before it is kept.
    session.link().QueueCall("dlg_zzbd_setval", NumberList({1, 1e9, 1, 1}, true));
    EXPECT_EQ(Values(session, "dlg_zzbd_setval", "::click 1\n::click 1\n"),
              (std::vector<std::string>{"(2 nil nil T T T T T T)", "(1 T T T T T T T T)"}));
}

TEST(AnnotationDialog, PreviewFollowsTheChoices) {
    host::TestSession session(VORL_HOST_DIR);
    DialogViews dialog;
    session.link().QueueCall("dlg_zzbd", nullptr);
    // The choice 0.00 gives precision 2, and the two checks turn the first two switches to nil. In
    // the preview A then stands in control 212 and B in 214, the reverse of the usual order.
    EXPECT_EQ(Values(session, "dlg_zzbd", "::choose 200 0.00\n::check 204\n::check 202\n::click 1\n"),
              (std::vector<std::string>{"(2 nil nil T T T T T T)"}));
    // Guards the subtraction below, which would wrap round to a huge index if no view had been
    // recorded.
    ASSERT_FALSE(dialog.views.empty());
    // A view is added each time the dialog waits, so only the last one shows the effect of all
    // three choices.
    const size_t last = dialog.views.size() - 1;
    EXPECT_EQ(dialog.Text(last, 214), "B=1234.10");
    EXPECT_EQ(dialog.Text(last, 213), "---------");
    EXPECT_EQ(dialog.Text(last, 212), "A=1234.10");
}

} // namespace
