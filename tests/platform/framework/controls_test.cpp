// The dialog manager and the controls at the level of their messages: dialogs with a plain dialog
// procedure, the by-id helpers, typing rules of edits, combo boxes, tab controls, tooltips, the
// get-message hook, and the file dialogs of the framework.
#include "dialog_test_support.h"

#include <afxdlgs.h>
#include <commctrl.h>
#include <richedit.h>

namespace dialog_test {
namespace {

class ControlsTest : public DialogTest {};

// Keys typed into the focused control: the whole text selected, then each byte as WM_CHAR (a two-byte
// character arrives as its two bytes).
void TypeKeys(HWND control, const char* text) {
    // With the whole text selected, the first accepted character replaces the old text instead of
    // being added to it.
    SendMessageA(control, EM_SETSEL, 0, -1);
    // The cast to unsigned char keeps bytes from 0x80 up positive; a signed char would be
    // sign-extended in wParam.
    for (const char* c = text; *c != '\0'; ++c)
        SendMessageA(control, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

// What PlainProc records about one dialog. The test owns it and passes its address as the init
// parameter, so it must outlive the dialog.
struct PlainRun {
    LPARAM initParam = 0;
    WPARAM initFocus = 0;
    std::vector<std::string> commands;
};

// Keeps the init parameter in DWLP_USER, so later messages find the test's record without a
// global. Messages that come before WM_INITDIALOG, and dialogs created with a zero parameter, find
// null there and record nothing.
INT_PTR CALLBACK PlainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        if (auto* run = reinterpret_cast<PlainRun*>(lParam)) {
            run->initParam = lParam;
            run->initFocus = wParam;
        }
        // TRUE leaves it to the dialog manager to set the focus to the control named in wParam.
        return TRUE;
    }
    auto* run = reinterpret_cast<PlainRun*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_COMMAND && run != nullptr) {
        // Recorded as control id, slash, notification code: "10/768" is EN_CHANGE (0x300) from
        // control 10, and "1/0" is a click on IDOK.
        run->commands.push_back(std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // The results 7 and 8 differ from IDOK and IDCANCEL, so a test can tell that the value
            // came from this EndDialog call.
            EndDialog(dialog, LOWORD(wParam) == IDOK ? 7 : 8);
            return TRUE;
        }
    }
    return FALSE;
}

TEST_F(ControlsTest, DialogBoxRunsAPlainDialogProcedure) {
    // The script has to be set before the dialog opens, because DialogBoxParamA does not return
    // until the dialog has ended.
    Script("::settext 10 hi\n::enter\n");
    PlainRun run;
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(kPlainDialog), nullptr,
                                     &PlainProc, reinterpret_cast<LPARAM>(&run));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(run.initParam, reinterpret_cast<LPARAM>(&run));
    EXPECT_NE(run.initFocus, 0u) << "WM_INITDIALOG names the first tab stop";
    EXPECT_EQ(run.commands, (std::vector<std::string>{"10/256", "10/1024", "10/768", "1/0", "10/512"}))
        << "EN_SETFOCUS, EN_UPDATE, EN_CHANGE, the default button, and EN_KILLFOCUS as EndDialog takes the "
           "focus";
    // A template that cannot be found gives -1, which neither of the procedure's own results can
    // be mistaken for.
    EXPECT_EQ(
        DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(kMissingDialog), nullptr, &PlainProc, 0), -1);
}

TEST_F(ControlsTest, EnterWithTheDefaultButtonDisabledDoesNothing) {
    Script("::enter\n::escape\n");
    PlainRun run;
    std::vector<LRESULT> defaults;
    bool first = true;
    // The flag limits the work to the watcher's first call: it reads the default button while that
    // is still enabled, then disables it. Enter therefore adds no "1/0" to the commands, and the
    // dialog stays open until Escape ends it with 8.
    standin::SetDialogWatcher([&](HWND dialog) {
        if (first) {
            first = false;
            defaults.push_back(SendMessageA(dialog, DM_GETDEFID, 0, 0));
            EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        }
    });
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(kPlainDialog), nullptr, &PlainProc,
                              reinterpret_cast<LPARAM>(&run)),
              8);
    // DM_GETDEFID answers with the button id in the low word and DC_HASDEFID in the high word.
    EXPECT_EQ(defaults, std::vector<LRESULT>{MAKELRESULT(IDOK, DC_HASDEFID)});
    // The edit had the focus from the start, and loses it as the dialog ends.
    EXPECT_EQ(run.commands, (std::vector<std::string>{"10/256", "2/0", "10/512"}));
}

// One text with the expected result. The value is unsigned, as GetDlgItemInt returns it, so -7 is
// written as its cast to UINT; a text that is not a number gives 0 with translated FALSE.
struct IntCase {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
};

TEST_F(ControlsTest, GetDlgItemIntReadsWholeNumbers) {
    HWND dialog =
        CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCE(kPlainDialog), nullptr, &PlainProc, 0);
    ASSERT_NE(dialog, nullptr);
    // The limits are tested from both sides: 2147483648 is one more than a signed int holds, and
    // 4294967295 is the largest unsigned value, with 4294967296 one past it. Blanks around a
    // number are accepted, a trailing letter is not.
    const IntCase cases[] = {
        {"42", TRUE, 42, TRUE},
        {" -7 ", TRUE, static_cast<UINT>(-7), TRUE},
        {"-7", FALSE, 0, FALSE},
        {"4x", TRUE, 0, FALSE},
        {"", TRUE, 0, FALSE},
        {"2147483648", TRUE, 0, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},
    };
    for (const IntCase& number : cases) {
        SetDlgItemTextA(dialog, kPlainNumber, number.text);
        // Starting from -1, which is neither TRUE nor FALSE, shows that the call really writes the
        // flag.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, kPlainNumber, &translated, number.isSigned), number.value)
            << number.text;
        EXPECT_EQ(translated, number.translated) << number.text;
    }
    SetDlgItemInt(dialog, kPlainNumber, static_cast<UINT>(-12), TRUE);
    char text[16] = "";
    GetDlgItemTextA(dialog, kPlainNumber, text, sizeof text);
    EXPECT_STREQ(text, "-12");
    // This dialog is modeless and was not ended by EndDialog, so the test destroys it itself.
    DestroyWindow(dialog);
}

TEST_F(ControlsTest, TypedTextFollowsTheEditsRules) {
    CDialog host;
    ASSERT_TRUE(host.Create(kPlainDialog));
    struct TypingCase {
        DWORD style;
        // The limit counts bytes, and 0 means that the test sets none. With 3, "a中文" keeps "a中",
        // one byte plus two, and the next character no longer fits.
        int limit;
        const char* typed;
        const char* shown;
    };
    const TypingCase cases[] = {
        {ES_UPPERCASE, 0, "abc中d", "ABC中D"},
        {ES_LOWERCASE, 0, "AbC", "abc"},
        {ES_NUMBER, 0, "1a2b3", "123"},
        {0, 3, "abcdef", "abc"},
        {0, 3, "a中文", "a中"},
        {ES_READONLY, 0, "x", "原"},
    };
    for (const TypingCase& typing : cases) {
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_VISIBLE | typing.style, CRect(0, 0, 50, 12), &host, 77));
        edit.SetWindowText("原");
        if (typing.limit != 0)
            edit.LimitText(typing.limit);
        // Clears the flag after the text was set from code, so that what GetModify gives below
        // comes from the typing.
        edit.SetModify(FALSE);
        TypeKeys(edit.m_hWnd, typing.typed);
        CString shown;
        edit.GetWindowText(shown);
        EXPECT_EQ(shown, CString(typing.shown)) << typing.typed;
        // A read-only edit must refuse the keys and also stay unmodified; its text remains the one
        // set at the start.
        bool typed = (typing.style & ES_READONLY) == 0;
        EXPECT_EQ(edit.GetModify(), typed ? TRUE : FALSE) << "typing marks the edit modified";
        // Destroys the window before the next round creates another edit with the same id on the
        // same host.
        edit.DestroyWindow();
    }
    host.DestroyWindow();
}

TEST_F(ControlsTest, ComboBoxesClearTheSelectionOnAnIndexOutsideTheirItems) {
    CDialog host;
    ASSERT_TRUE(host.Create(kPlainDialog));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 50, 100), &host, 78));
    for (const char* item : {"0", "1"})
        combo.AddString(item);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("1"));
    // An index past the items is an error and also drops the earlier selection: the current index
    // becomes CB_ERR and the shown text empty, while the items stay readable.
    EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString(""));
    CString item;
    combo.GetLBText(0, item);
    EXPECT_EQ(item, CString("0"));
    EXPECT_EQ(combo.GetLBTextLen(7), CB_ERR);
    EXPECT_EQ(combo.SetEditSel(0, 1), CB_ERR) << "a drop-down list has no edit part";
    host.DestroyWindow();
}

TEST_F(ControlsTest, ClearingTheSelectedTextOfAComboBoxCountsAsTyping) {
    CDialog host;
    ASSERT_TRUE(host.Create(kPlainDialog));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 50, 100), &host, 79));
    combo.AddString("LINE");
    combo.SetCurSel(0);
    // An end of -1 reaches to the end of the text, so "NE" is selected and clearing it leaves
    // "LI". That is no longer the chosen item's text, hence the lost selection.
    combo.SetEditSel(2, -1);
    combo.Clear();
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("LI"));
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    host.DestroyWindow();
}

TEST_F(ControlsTest, ATabControlsDisplayAreaAndItsTabs) {
    CDialog host;
    ASSERT_TRUE(host.Create(kPlainDialog));
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(0, 0, 200, 100), &host, 80));
    EXPECT_EQ(tabs.GetCurSel(), -1);
    tabs.InsertItem(0, "一");
    tabs.InsertItem(1, "二");
    // Inserting at 0 moves the earlier tabs up, giving 零, 一, 二. The current tab 一 goes from index
    // 0 to 1.
    tabs.InsertItem(0, "零");
    EXPECT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetCurSel(), 1) << "the first tab inserted stays current as tabs go before it";
    CRect area(0, 0, 200, 100);
    // FALSE turns the control's rectangle into the display area: 4 off each side and 24 off the
    // top, where the tabs are. TRUE does the reverse, so the second call must restore the starting
    // rectangle.
    tabs.AdjustRect(FALSE, &area);
    EXPECT_EQ(area, CRect(4, 24, 196, 96));
    tabs.AdjustRect(TRUE, &area);
    EXPECT_EQ(area, CRect(0, 0, 200, 100));
    char text[8] = "";
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // The caller supplies the text buffer, and this size is what keeps GetItem from writing past
    // it.
    item.cchTextMax = sizeof text;
    EXPECT_TRUE(tabs.GetItem(2, &item));
    EXPECT_STREQ(text, "二");
    // SetCurSel returns the tab that was current before, here 1; an index without a tab gives -1.
    EXPECT_EQ(tabs.SetCurSel(2), 1);
    EXPECT_EQ(tabs.SetCurSel(9), -1);
    host.DestroyWindow();
}

TEST_F(ControlsTest, ARichEditTellsOfChangesOnlyForItsEventMask) {
    class RichDlg : public CDialog {
    public:
        RichDlg() : CDialog(kPlainDialog) {}
        CRichEditCtrl rich;
        int changes = 0;
        // Counts the change notifications of control 81, then hands every command on to the base
        // class so that the dialog's normal handling is kept.
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
            if (HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == 81)
                ++changes;
            return CDialog::OnCommand(wParam, lParam);
        }
    };
    RichDlg host;
    ASSERT_TRUE(host.Create(kPlainDialog));
    ASSERT_TRUE(host.rich.Create(WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 100, 40), &host, 81));
    host.rich.SetWindowText("一");
    EXPECT_EQ(host.changes, 0);
    // The call returns the previous mask. It was ENM_NONE, which is why the first SetWindowText
    // was not reported although the text changed.
    EXPECT_EQ(host.rich.SetEventMask(ENM_CHANGE), static_cast<DWORD>(ENM_NONE));
    host.rich.SetWindowText("二");
    EXPECT_EQ(host.changes, 1);
    host.rich.SetReadOnly(TRUE);
    EXPECT_NE(host.rich.GetStyle() & ES_READONLY, 0u);
    // Both the text and the count must stay as they were, since a read-only control refuses the
    // key and has no change to report.
    TypeKeys(host.rich.m_hWnd, "x");
    CString text;
    host.rich.GetWindowText(text);
    EXPECT_EQ(text, CString("二"));
    EXPECT_EQ(host.changes, 1);
    host.DestroyWindow();
}

TEST_F(ControlsTest, TheFrameworksTooltipsAskTheDialogForTheTextOfTheControlUnderTheMouse) {
    // The second click is on control 1, IDOK, which ends the modal loop with the expected result.
    Script("::click 20\n::click 1\n");
    CTipDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"tip 0 window 20", "tip 0 window 1"}))
        << "the mouse moves onto each button before it is clicked";
}

TEST_F(ControlsTest, ATooltipShowsTheTextOfItsToolAndAsksForCallbackTexts) {
    CTipDlg host;
    ASSERT_TRUE(host.Create(kTipDialog));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host, TTS_ALWAYSTIP));
    CWnd* button = host.GetDlgItem(kTipButton);
    CWnd* ok = host.GetDlgItem(IDOK);
    EXPECT_TRUE(tip.AddTool(button, "固定"));
    // Added without a text, this tool has its text requested from the dialog when it is needed;
    // the tool above carries a fixed one.
    EXPECT_TRUE(tip.AddTool(ok));
    EXPECT_EQ(tip.GetToolCount(), 2);
    // A hand-made mouse move, passed on with RelayEvent, tells the tooltip which tool the mouse is
    // over. For the fixed text the dialog's log must stay empty.
    MSG move{button->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3), 0, {0, 0}};
    tip.RelayEvent(&move);
    CString text;
    tip.GetText(text, button);
    EXPECT_EQ(text, CString("固定"));
    EXPECT_TRUE(host.log.empty());
    move.hwnd = ok->m_hWnd;
    tip.RelayEvent(&move);
    tip.GetText(text, ok);
    EXPECT_EQ(text, CString("tip of 1"));
    // One entry, so the dialog was asked once, and only for the tool without a text of its own.
    EXPECT_EQ(host.log, std::vector<std::string>{"tip 0 window 1"});
    tip.DestroyWindow();
    host.DestroyWindow();
}

// Globals, because a hook procedure has no parameter through which the test could pass its own
// data.
std::vector<UINT>* g_hooked = nullptr;
HHOOK g_hook = nullptr;

// Counts a message only when it is taken off the queue; a message first looked at with PM_NOREMOVE
// would otherwise be listed twice. It is passed to the next hook in either case.
LRESULT CALLBACK Hook(int code, WPARAM remove, LPARAM message) {
    if (code >= 0 && remove == PM_REMOVE && g_hooked != nullptr)
        g_hooked->push_back(reinterpret_cast<MSG*>(message)->message);
    return CallNextHookEx(g_hook, code, remove, message);
}

TEST_F(ControlsTest, TheUsersInputPassesTheGetMessageHook) {
    std::vector<UINT> hooked;
    g_hooked = &hooked;
    g_hook = SetWindowsHookExA(WH_GETMESSAGE, &Hook, nullptr, 0);
    Script("::click 2\n");
    CSampleDlg dialog;
    dialog.DoModal();
    UnhookWindowsHookEx(g_hook);
    // The pointer refers to a local vector, so it is cleared before the test returns.
    g_hooked = nullptr;
    std::vector<UINT> input;
    // Keeps the mouse messages alone, since the loop may also fetch others that have nothing to do
    // with the click.
    for (UINT message : hooked)
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
            input.push_back(message);
    EXPECT_EQ(input, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(ControlsTest, TheFileDialogGivesThePathAndItsParts) {
    // The answers are used in order: the open dialog takes the path, the save dialog the cancel.
    Script(std::string("::file ") + WindowsWorkPath("plan.pgp") + "\n::cancel\n");
    CFileDialog open(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "文件(*.pgp)|*.pgp||");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), CString(WindowsWorkPath("plan.pgp").c_str()));
    EXPECT_EQ(open.GetFileName(), CString("plan.pgp"));
    EXPECT_EQ(open.GetFileExt(), CString("pgp"));
    EXPECT_EQ(open.GetFileTitle(), CString("plan"));
    // A fatal check, because the lines below index the list and must not run if it is empty.
    ASSERT_EQ(standin::ShownFileDialogs().size(), 1u);
    EXPECT_EQ(standin::ShownFileDialogs()[0].filter,
              (std::vector<std::pair<std::string, std::string>>{{"文件(*.pgp)", "*.pgp"}}));
    EXPECT_FALSE(standin::ShownFileDialogs()[0].save);
    CFileDialog save(FALSE, "lay", "图层");
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_TRUE(standin::ShownFileDialogs()[1].save);
    EXPECT_EQ(standin::ShownFileDialogs()[1].proposedName, "图层");
    EXPECT_EQ(standin::ShownFileDialogs()[1].defaultExtension, "lay");
}

// The filter is split at bars, so the split has to step over whole characters. Going byte by byte,
// it would take the 0x7C of the first character for a separator and end the description after
// 0x81.
TEST_F(ControlsTest, AFilterBarThatIsATrailByteStaysInItsCharacter) {
    // 0x81 0x7C is one character whose second byte is "|".
    std::string description = "\x81\x7C(*.txt)";
    Script("::cancel\n");
    CFileDialog open(TRUE, NULL, NULL, 0, (description + "|*.txt||").c_str());
    open.DoModal();
    ASSERT_EQ(standin::ShownFileDialogs().size(), 1u);
    EXPECT_EQ(standin::ShownFileDialogs()[0].filter,
              (std::vector<std::pair<std::string, std::string>>{{description, "*.txt"}}));
}

} // namespace
} // namespace dialog_test

namespace dialog_test {
namespace {

// An application that counts the keys offered to it before they are dispatched.
class CountingApp : public CWinApp {
public:
    CountingApp() : CWinApp("计数") {}
    int keys = 0;
    // Counts the key and then returns the base class's answer, which tells the loop whether the
    // message was already handled and must not be dispatched.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN)
            ++keys;
        return CWinApp::PreTranslateMessage(pMsg);
    }
};

HHOOK g_appHook = nullptr;

// The hook a library installs so that its dialogs see their input inside a host's loop: the
// application's pre-translation, a handled message made a null message.
LRESULT CALLBACK PreTranslatingHook(int code, WPARAM remove, LPARAM lParam) {
    // lParam points to the message structure the loop is about to use, so changes made here are
    // what the loop sees.
    auto* message = reinterpret_cast<MSG*>(lParam);
    bool input = (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) ||
                 message->message == WM_MOUSEMOVE;
    // PreTranslateMessage stands last in the condition because it acts on the message: it must not
    // run for a negative code, for a message that stays in the queue, or for other kinds of
    // message.
    if (code >= 0 && remove == PM_REMOVE && input && AfxGetApp()->PreTranslateMessage(message)) {
        // A handled key turned into WM_NULL gives the loop nothing to handle again; left alone,
        // Enter would reach the pre-translation twice.
        message->message = WM_NULL;
        message->wParam = 0;
        message->lParam = 0;
    }
    return CallNextHookEx(g_appHook, code, remove, lParam);
}

// Counts the OK commands before the base class closes the dialog, so that a key handled twice
// would show as 2.
class OkCounter : public CDialog {
public:
    OkCounter() : CDialog(kPlainDialog) {}
    int oks = 0;

protected:
    void OnOK() override {
        ++oks;
        CDialog::OnOK();
    }
};

TEST_F(ControlsTest, TheApplicationSeesTheDialogsKeysAndPassesThemToTheDialog) {
    // The application object is created first because the framework looks it up through AfxGetApp
    // while the dialog runs.
    CountingApp app;
    Script("::enter\n");
    OkCounter dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // One Enter is one WM_KEYDOWN offered to the application, and the base class's pre-translation
    // still carries it on to the dialog's OK.
    EXPECT_EQ(app.keys, 1);
    EXPECT_EQ(dialog.oks, 1);
}

TEST_F(ControlsTest, AKeyTheHookAlreadyHadTranslatedIsHandledOnce) {
    CountingApp app;
    // Installed before the dialog runs, so that its loop fetches the Enter key through this hook.
    g_appHook = SetWindowsHookExA(WH_GETMESSAGE, &PreTranslatingHook, nullptr, 0);
    Script("::enter\n");
    OkCounter dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    UnhookWindowsHookEx(g_appHook);
    EXPECT_EQ(dialog.oks, 1);
    EXPECT_EQ(app.keys, 1) << "the loop gets a null message after the hook handled the key";
}

} // namespace
} // namespace dialog_test
