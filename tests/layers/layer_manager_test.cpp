// LMAN: the layer-state manager and its small dialogs, run by the user through the host.
#include "layer_test_support.h"

#include "select_test_support.h"

#include "host/session.h"
#include "standin/windowing.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// Heading the transcript prints when the manager dialog opens. Counting it tells how often the
// manager was opened, and its absence shows that it did not open.
const char* const kManager = "== dialog \"图层管理器:保存并恢复图层设置\" (#139)";
const char* const kNameDialog = "== dialog \"图层状态名称\" (#144)";

// The opening tags of the layer's "ZTQ" data, in order.
std::vector<std::string> StateTags(const char* layer) {
    std::vector<std::string> tags;
    EntityName record = {};
    // A missing layer gives a tag without the leading brace that state tags have, so a comparison
    // with an empty list fails instead of passing by accident.
    if (sds_tblobjname("LAYER", layer, &record) != STATUS_OK)
        return {"missing"};
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, "ZTQ", 0);
    ResultBuffer* list = sds_entgetx(&record, applications);
    // A state's block opens with a text such as "{Plan" and closes with "Plan}", so testing for a
    // leading brace counts a state once.
    for (const ResultBuffer* node = list; node; node = node->next)
        if (node->type == 1000 && node->value.string[0] == '{')
            tags.emplace_back(node->value.string);
    // Both chains belong to this function. The tags are std::string copies by now, so they outlive
    // the release.
    sds_relrb(list);
    sds_relrb(applications);
    return tags;
}

using select_testing::DialogRecorder;

// The text of the manager's status box when it last waited for the user.
std::string LastStatus(const DialogRecorder& recorder) {
    // Searches backwards to find the latest view first. The template has to be compared before the
    // control is read, because the name dialog has a static 1012 of its own.
    for (auto view = recorder.views().rbegin(); view != recorder.views().rend(); ++view)
        if (view->templateName == "#139")
            return view->Control(1012)->text;
    return "(none)";
}

// How often the rename dialog waited showing the text on its message line.
int RenameMessages(const DialogRecorder& recorder, const std::string& text) {
    // Counts recorded views, not separate messages: a dialog that waits twice with the same text
    // counts twice. Callers therefore only test for zero or more than zero.
    int count = 0;
    for (const standin::DialogView& view : recorder.views())
        count += view.templateName == "#146" && view.Control(1064)->text == text;
    return count;
}

// Rewrites group 62 of the layer record. A negative colour means the layer is off, so -9 is colour
// 9 turned off. A failed ASSERT leaves this helper but not the test that called it.
void ChangeLayer(const char* layer, int colour) {
    EntityName record = {};
    ASSERT_EQ(sds_tblobjname("LAYER", layer, &record), STATUS_OK);
    ResultBuffer* list = sds_entget(&record);
    for (ResultBuffer* node = list; node; node = node->next)
        if (node->type == 62)
            node->value.integer = static_cast<int16_t>(colour);
    EXPECT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);
}

// Fixture for the dialog tests. The session is declared first because the ini file is set up
// through it, and the recorder last, so that it is destroyed while the session still exists.
struct Manager {
    host::TestSession session{VORL_HOST_DIR};
    std::string ini = UseOwnIniFile(session);

    // A saved state is stored on the layers themselves, so a test can look for it on A or on B.
    // Colour 3 on A is what the restore tests expect to get back.
    Manager() {
        MakeLayer("A", 0, 3);
        MakeLayer("B", 0, 5);
    }
    // Runs LMAN with the lines, then closes the manager; the dialogs' views are recorded anew.
    std::unique_ptr<DialogRecorder> recorder;
    // The lines are taken by value because the command and the closing click are added around
    // them. They must leave the manager as the open dialog, or the last click would go elsewhere.
    // The session's transcript keeps growing from run to run, while the recorded views start
    // afresh.
    void Run(std::vector<std::string> lines) {
        recorder.reset(); // the old one puts back the watcher it replaced
        recorder = std::make_unique<DialogRecorder>();
        lines.insert(lines.begin(), "LMAN");
        lines.push_back("::click 1039");
        RunLines(session, lines);
        EXPECT_EQ(AnswerOf(session, "c:lman"), LINK_OK);
    }
    // Saves a state under the name in one LMAN.
    void Save(const char* name) { Run({"::click 1041", std::string("::settext 1006 ") + name, "::click 1"}); }
};

TEST(Lman, SaveProposesTheSelectionOrTheDefaultName) {
    Manager m;
    // Button 1041 opens the name dialog, and button 1 accepts the proposed name unchanged.
    m.Run({"::click 1041", "::click 1"});
    std::string first = m.session.Transcript();
    EXPECT_THAT(first, HasSubstr(kNameDialog));
    EXPECT_THAT(first,
                HasSubstr(" 1012 static: \"保存当前图层状态:\"\n 1006 edit, focused: \"LAYER_STATE1\""));
    EXPECT_EQ(LastStatus(*m.recorder), "生成状态名称: LAYER_STATE1");
    EXPECT_EQ(StateTags("A"), (std::vector<std::string>{"{LAYER_STATE1"}));
    // The save is enclosed in one undo group, opened by BE and closed by E.
    EXPECT_EQ(CommandsNamed(m.session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));

    // The selected state, kept as it is, is saved again without asking.
    m.Run({"::choose 1042 LAYER_STATE1", "::click 1041", "::click 1"});
    // Cuts off the first run's text, so that the missing warning is checked for the second save
    // alone.
    std::string second = m.session.Transcript().substr(first.size());
    EXPECT_THAT(second, Not(HasSubstr("*警告!*")));
    EXPECT_EQ(LastStatus(*m.recorder), "重新定义: LAYER_STATE1");
    // Saving again replaces the block. An appended one would give the tag twice.
    EXPECT_EQ(StateTags("A"), (std::vector<std::string>{"{LAYER_STATE1"}));
}

TEST(Lman, AnotherStatesNameAsksBeforeOverwritingAndCancelReopensWithTheTypedName) {
    Manager m;
    m.Save("Plan");
    m.Save("Other");
    size_t before = m.session.Transcript().size();
    // OTHER is selected but "plan" is typed, so the first accept brings up the warning. Click 2
    // declines it and reopens the name dialog, the next click 1 accepts the name again, and the
    // last one confirms the overwrite.
    m.Run({"::choose 1042 OTHER", "::click 1041", "::settext 1006 plan", "::click 1", "::click 2",
           "::click 1", "::click 1"});
    std::string run = m.session.Transcript().substr(before);
    EXPECT_THAT(run, HasSubstr("1063 static: \"\" plan \" 已经存在.\\n你确认覆盖它吗?\""));
    // Looks for the name dialog after the warning, not the one that came before it. Without a
    // warning the inner find gives npos, the outer one then finds nothing, and the ASSERT stops
    // the test.
    size_t reopened = run.find(kNameDialog, run.find("*警告!*"));
    ASSERT_NE(reopened, std::string::npos);
    EXPECT_THAT(run.substr(reopened), HasSubstr("1006 edit, focused: \"plan\""));
    EXPECT_EQ(LastStatus(*m.recorder), "重新定义: plan");
    // The typed "plan" matches the saved "Plan" regardless of case. The stored tag keeps its
    // spelling and its place before "{Other", although the status shows the name as typed.
    EXPECT_EQ(StateTags("A"), (std::vector<std::string>{"{Plan", "{Other"})) << "saved in place";
}

TEST(Lman, NamesAreChecked) {
    struct Case {
        std::string name;
        const char* message; // empty: accepted
    };
    const char* const blanks = "图层 名称不能以空格开始或结束";
    const char* const characters = "图层 名称包含非法字符";
    // Quotes in a ::settext line preserve the blanks at the ends of a name. The two long names
    // mark the limit: 254 characters are accepted and 255 are refused.
    std::vector<Case> cases = {
        {"\"\"", blanks},
        {"\" Plan\"", blanks},
        {"\"Plan \"", blanks},
        {std::string(254, 'N'), ""},
        {std::string(255, 'N'), "图层名太长!"},
        {"平面乗图", ""}, // 0x5C is the trail byte of the third character
    };
    // Puts each forbidden character between two letters, so that the rule about blanks at the ends
    // cannot be what refuses it. The set includes the backslash, 0x5C, which a check byte by byte
    // would also find in the two-byte name above.
    for (char c : std::string("<>/\\`:?*|,="))
        cases.push_back({std::string("A") + c + "B", characters});
    // The doubled quote inside the quoted line stands for one, so the name tried is A"B.
    cases.push_back({"\"A\"\"B\"", characters});
    // Each case gets its own session, so the transcript and the layer data hold nothing from the
    // case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager m;
        // A refused name needs two more answers: ::ok closes the message box, and click 2 cancels
        // the name dialog, which is still open behind it.
        if (*c.message)
            m.Run({"::click 1041", "::settext 1006 " + c.name, "::click 1", "::ok", "::click 2"});
        else
            m.Run({"::click 1041", "::settext 1006 " + c.name, "::click 1"});
        std::string transcript = m.session.Transcript();
        if (*c.message) {
            EXPECT_THAT(transcript, HasSubstr("== message box \"图层状态名称\""));
            EXPECT_THAT(transcript, HasSubstr(c.message));
            EXPECT_EQ(StateTags("A"), std::vector<std::string>{});
        } else {
            EXPECT_THAT(transcript, Not(HasSubstr("== message box")));
            EXPECT_EQ(StateTags("A").size(), 1u);
        }
    }
    // The loop looks for the first line of the message. This run checks the whole text, including
    // the list of characters.
    Manager m;
    m.Run({"::click 1041", "::settext 1006 A*B", "::click 1", "::ok", "::click 2"});
    EXPECT_THAT(m.session.Transcript(),
                HasSubstr("图层 名称包含非法字符\n下列字符图层 名称中无效的字符包括：\n<>/\\`:?*|,=\""));
}

TEST(Lman, RenameTrimsAndRefusesANameInUse) {
    Manager m;
    m.Save("Plan");
    m.Save("Other");
    // The first name is the state's own in capitals and the second is another state's in small
    // letters. Both are refused, so the comparison ignores case and does not exempt the state
    // being renamed.
    for (const char* taken : {"PLAN", "other"}) {
        SCOPED_TRACE(taken);
        // Button 1029 opens the rename dialog. Click 1 is refused with a text on the dialog's own
        // message line, which leaves the dialog open for click 2 to cancel.
        m.Run({"::choose 1042 PLAN", "::click 1029", std::string("::settext 1043 ") + taken, "::click 1",
               "::click 2"});
        EXPECT_GT(RenameMessages(*m.recorder, "这个名字已经被使用."), 0);
        EXPECT_THAT(m.session.Transcript(), Not(HasSubstr("== message box")));
    }
    EXPECT_EQ(StateTags("B"), (std::vector<std::string>{"{Plan", "{Other"}));
    // The quotes carry the blanks into the edit box, and "  New " is stored as "New".
    m.Run({"::choose 1042 PLAN", "::click 1029", "::settext 1043 \"  New \"", "::click 1"});
    EXPECT_EQ(RenameMessages(*m.recorder, "这个名字已经被使用."), 0);
    EXPECT_EQ(LastStatus(*m.recorder), "当前图层状态: New");
    // The renamed state stays in front of "{Other", so its block is changed where it stands.
    EXPECT_EQ(StateTags("B"), (std::vector<std::string>{"{New", "{Other"}));
}

TEST(Lman, DeleteRestoreAndDoubleClick) {
    Manager m;
    m.Save("Plan");
    m.Save("Other");
    // Button 1031 asks for confirmation, and the following click 1 gives it.
    m.Run({"::choose 1042 OTHER", "::click 1031", "::click 1"});
    EXPECT_THAT(m.session.Transcript(), HasSubstr("1063 static: \"你确认删除 OTHER ?\""));
    EXPECT_EQ(LastStatus(*m.recorder), "被删除状态名: OTHER");
    EXPECT_EQ(StateTags("A"), (std::vector<std::string>{"{Plan"}));

    // Nothing selected: Restore does nothing.
    ChangeLayer("A", -9);
    m.Run({"::click 1037"});
    EXPECT_EQ(LayerColour("A"), -9);
    EXPECT_EQ(LastStatus(*m.recorder), "当前图层状态: *未命名*");

    m.Run({"::choose 1042 PLAN", "::click 1037"});
    EXPECT_EQ(LastStatus(*m.recorder), "已恢复: PLAN");
    EXPECT_EQ(LayerColour("A"), 3);
    // A double click restores and closes the manager.
    ChangeLayer("A", -9);
    // Calls RunLines directly, because Run would add a click on 1039 after the double click has
    // already closed the manager.
    RunLines(m.session, {"LMAN", "::dblclick 1042 PLAN"});
    EXPECT_EQ(LayerColour("A"), 3);
}

TEST(Lman, ADoubleClickOnNothingAsksForAState) {
    Manager m;
    // The closing click that Run adds still finds the manager open, so the alert does not end the
    // command.
    m.Run({"::dblclick 1042"});
    EXPECT_THAT(m.session.Transcript(), HasSubstr("\n[alert] 请选择要恢复的图层状态.\n"));
}

TEST(Lman, EditInTheHostsLayerDialog) {
    Manager m;
    m.Save("Plan");
    // Nothing changed: the manager opens again without asking, with its status text.
    m.Run({"::choose 1042 PLAN", "::click 1044", "::click 1"});
    std::string unchanged = m.session.Transcript();
    EXPECT_THAT(unchanged, HasSubstr("== dialog \"Layer Properties\" (#100)"));
    // One opening comes from Save and two from this run: before the layer dialog and after it.
    EXPECT_EQ(CountOf(unchanged, kManager), 3) << "opened twice by the Edit run";
    EXPECT_EQ(CountOf(unchanged, kNameDialog), 1) << "only the first save asked";

    // A layer turned off: the name dialog asks in mode 2, and the state is saved again.
    m.Run({"::choose 1042 PLAN", "::click 1044", "::choosemany 1000 A", "::click 1002", "::click 1",
           "::click 1"});
    std::string edited = m.session.Transcript().substr(unchanged.size());
    EXPECT_THAT(edited, HasSubstr(" 1012 static: \"保存修改后图层状态:\"\n 1006 edit, focused: \"PLAN\""));
    EXPECT_EQ(LastStatus(*m.recorder), "重新定义: PLAN");
    // Colour 3 with its sign reversed: the layer is off and keeps its colour.
    EXPECT_EQ(LayerColour("A"), -3);
    EXPECT_EQ(StateTags("A"), (std::vector<std::string>{"{Plan"}));
    EXPECT_EQ(CommandsNamed(m.session, {"ddlmodes"}).size(), 2u);
    EXPECT_EQ(CommandsNamed(m.session, {"Undo"}).back(), (std::vector<std::string>{"Undo", "E"}));
}

TEST(Lman, ASaveTheHostRefusesIsNotShownAsDone) {
    Manager m;
    // Layer A's extended data nearly fills the room an object has.
    sds_regapp("ZTQ");
    EntityName record = {};
    ASSERT_EQ(sds_tblobjname("LAYER", "A", &record), STATUS_OK);
    ResultBuffer* list = sds_entget(&record);
    ResultBuffer* tail = list;
    while (tail->next)
        tail = tail->next;
    // The new chain hangs on the entity list, so releasing the list later frees it too. Moving on
    // two nodes puts the tail on the 1001 node, after which the filler texts follow.
    tail->next = sds_buildlist(-3, 1001, "ZTQ", 0);
    tail = tail->next->next;
    std::string filler(250, 'x');
    // 64 texts of 250 characters make 16000. The state then adds its 200-character name twice,
    // once with the opening brace and once with the closing one.
    for (int i = 0; i < 64; ++i) {
        tail->next = sds_buildlist(1000, filler.c_str(), 0);
        tail = tail->next;
    }
    ASSERT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);

    std::string name(200, 'S');
    m.Run({"::click 1041", "::settext 1006 " + name, "::click 1"});
    EXPECT_EQ(LastStatus(*m.recorder), "图层状态未能完整写入: " + name);
    EXPECT_THAT(m.session.Transcript(), HasSubstr("\n图层 A 的图层状态未能写入."));
    // The failure on A does not stop the save: B still receives its block.
    EXPECT_EQ(StateTags("B"), (std::vector<std::string>{"{" + name}));
}

TEST(Lman, OptionsWriteTheMask) {
    Manager m;
    m.Run({"::click 1036", "::uncheck 1054", "::click 1"});
    // Starting from 511, with nine bits set, clearing the box worth 16 leaves 495.
    EXPECT_EQ(IniValue(m.ini, "LMAN_OPTION"), "495");
    m.Run({"::click 1036", "::uncheck 1046", "::click 2"});
    EXPECT_EQ(IniValue(m.ini, "LMAN_OPTION"), "495") << "Cancel writes nothing";
    SetIniValue(m.ini, "LMAN_OPTION", "4");
    m.Run({"::click 1036", "::check 1046", "::click 1"});
    // The stored 4 belongs to a box the dialog shows disabled. Checking 1046 adds 1, which gives
    // 5.
    EXPECT_EQ(IniValue(m.ini, "LMAN_OPTION"), "5") << "the disabled boxes keep their bits";
}

TEST(Lman, ImportAndExportSetTheStatusOnlyWhenDone) {
    Manager m;
    m.Save("Plan");
    std::string path = m.session.WorkPath("plan.lay");
    size_t before = m.session.Transcript().size();
    m.Run({"::click 1034", "::file " + path});
    std::string exported = m.session.Transcript().substr(before);
    EXPECT_THAT(exported, HasSubstr("== save file dialog \"输出文件名称\""));
    EXPECT_THAT(LastStatus(*m.recorder), HasSubstr("输出图层状态到: "));
    EXPECT_THAT(LastStatus(*m.recorder), HasSubstr("plan.lay"));
    // Binary mode keeps the carriage returns that the comparison below expects.
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_THAT(bytes.str(), HasSubstr("(1000 . \"{Plan\")\r\n"));

    before = m.session.Transcript().size();
    m.Run({"::click 1034", "::cancel"});
    // A newly opened manager starts with this text, so finding it here means the cancelled export
    // set no status.
    EXPECT_EQ(LastStatus(*m.recorder), "当前图层状态: *未命名*");

    before = m.session.Transcript().size();
    m.Run({"::click 1032", "::file " + path});
    std::string imported = m.session.Transcript().substr(before);
    EXPECT_THAT(imported, HasSubstr("== open file dialog \"输入文件名称\""));
    EXPECT_THAT(LastStatus(*m.recorder), HasSubstr("输入图层状态从: "));

    // A file that cannot be read: the alert, and the status stays.
    m.Run({"::click 1032", "::file " + m.session.WorkPath("nofolder"), "::cancel"});
    EXPECT_EQ(LastStatus(*m.recorder), "当前图层状态: *未命名*");
}

// While it lives, every dialog window fails its creation: the dialog class refuses WM_NCCREATE and
// passes every other message to its own procedure.
class DialogsCannotBeCreated {
public:
    // The original procedure must be stored before Refuse is installed, because Refuse forwards to
    // it.
    DialogsCannotBeCreated() {
        WNDCLASSA dialogClass{};
        EXPECT_TRUE(GetClassInfoA(nullptr, "#32770", &dialogClass));
        dialogProcedure_ = dialogClass.lpfnWndProc;
        EXPECT_TRUE(standin::SetPredefinedClassBehaviour("#32770", Refuse, DLGWINDOWEXTRA));
    }
    ~DialogsCannotBeCreated() {
        standin::SetPredefinedClassBehaviour("#32770", dialogProcedure_, DLGWINDOWEXTRA);
    }

private:
    static LRESULT CALLBACK Refuse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // A FALSE answer to WM_NCCREATE makes the window creation fail and return a null handle.
        if (message == WM_NCCREATE)
            return FALSE;
        return CallWindowProcA(dialogProcedure_, window, message, wParam, lParam);
    }
    // Static because a window procedure has no object to refer to. Only one instance may live at a
    // time, since a second would overwrite the stored procedure.
    static inline WNDPROC dialogProcedure_ = nullptr;
};

TEST(Lman, AManagerThatCannotBeCreatedEndsTheCommandOnce) {
    // Does without the Manager fixture, whose Run would send a closing click to a dialog that does
    // not exist.
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    size_t windows = standin::LiveWindowCount();
    {
        // The inner scope puts the dialog class back before the results are checked.
        DialogsCannotBeCreated refusing;
        RunLines(session, {"LMAN"});
    }
    EXPECT_EQ(CountOf(session.Transcript(), "\n图层状态管理器无法打开."), 1);
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(kManager)));
    // The undo group is closed on the failing path too, and the checks below expect the echo
    // setting and the window count to be as they should after a normal run.
    EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "E"}}));
    EXPECT_EQ(Variable("CMDECHO"), 1);
    EXPECT_EQ(AnswerOf(session, "c:lman"), LINK_OK);
    EXPECT_EQ(standin::LiveWindowCount(), windows);
}

} // namespace
