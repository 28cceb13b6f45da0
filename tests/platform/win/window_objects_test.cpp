/*
 * Follows window objects from creation to destruction: classes, parents and owners, text, enabled
 * and shown state, focus, stored values, subclassing and the default procedure. Windows made with
 * Make report to a recording procedure, so a test clears Log, makes a call and compares Trace, or
 * the entries themselves, with the messages it expects. Answers sets what that procedure returns
 * for a message, which is how a test makes a window refuse something. Labels gives handles the
 * short names that Trace prints.
 */
#include "window_test_support.h"

#include <cstring>
#include <string>

using namespace windowtest;

namespace {

using Strings = std::vector<std::string>;

class WindowObjects : public WindowTest {};

// The create record as WM_CREATE saw it (it lives only during CreateWindowEx).
CREATESTRUCTA g_created{};
// Kept as a string of its own, because the name pointer inside g_created need not stay valid after
// creation.
std::string g_createdName;
// Copies the create record, then hands the message on, so that recording and prepared answers work
// as for other windows. A window of this class needs a title, since the name is read without a
// check for null.
LRESULT CALLBACK CapturingCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        g_created = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
        g_createdName = g_created.lpszName;
    }
    return RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(WindowObjects, CreationPassesTheCreateRecordAndTakesTheTitle) {
    WNDCLASSA capturing{};
    capturing.lpfnWndProc = CapturingCreate;
    capturing.lpszClassName = "Capturing";
    ASSERT_NE(RegisterClassA(&capturing), 0);
    int parameter = 7;
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, "CAPTURING", "标题", WS_POPUP, 10, 20, 300, 200, nullptr,
                                  nullptr, nullptr, &parameter);
    ASSERT_NE(window, nullptr);
    // The label can be given after the fact: the record holds handles, and Trace looks the names
    // up when it is called.
    Labels()[window] = "W";
    EXPECT_EQ(Trace(), (Strings{"W:WM_NCCREATE", "W:WM_CREATE"}));
    EXPECT_EQ(g_created.lpCreateParams, static_cast<void*>(&parameter));
    EXPECT_EQ(g_created.x, 10);
    EXPECT_EQ(g_created.cy, 200);
    EXPECT_EQ(g_createdName, "标题");
    EXPECT_EQ(g_created.dwExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    char title[16];
    // Two characters of two bytes each make 4.
    EXPECT_EQ(GetWindowTextA(window, title, sizeof title), 4);
    EXPECT_STREQ(title, "标题");
    char className[32];
    EXPECT_EQ(GetClassNameA(window, className, sizeof className), 9);
    // Class names are matched without regard to case, but the spelling used at registration is
    // reported.
    EXPECT_STREQ(className, "Capturing");
    EXPECT_TRUE(DestroyWindow(window));
    // This has to follow DestroyWindow, as a class that still has windows cannot be unregistered.
    EXPECT_TRUE(UnregisterClassA("Capturing", nullptr));
}

// One way for the window procedure to answer the two creation messages, and what must come of it.
// The marker for leaving WM_NCCREATE alone is -2 because 0 is itself an answer under test.
struct CreationCase {
    const char* name;
    LRESULT ncCreateAnswer; // -2: DefWindowProc's
    LRESULT createAnswer;
    bool created;
    Strings messages;
};

TEST_F(WindowObjects, CreationFailsWhenTheProcedureRefuses) {
    // The later the refusal, the more is undone: after WM_NCCREATE fails only WM_NCDESTROY
    // follows, while -1 from WM_CREATE brings the full pair of WM_DESTROY and WM_NCDESTROY.
    const CreationCase cases[] = {
        {"accepted", -2, 0, true, {"W:WM_NCCREATE", "W:WM_CREATE"}},
        {"nccreate false", FALSE, 0, false, {"W:WM_NCCREATE", "W:WM_NCDESTROY"}},
        {"create -1", -2, -1, false, {"W:WM_NCCREATE", "W:WM_CREATE", "W:WM_DESTROY", "W:WM_NCDESTROY"}},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        Answers().clear();
        if (c.ncCreateAnswer != -2)
            Answers()[WM_NCCREATE] = c.ncCreateAnswer;
        Answers()[WM_CREATE] = c.createAnswer;
        HWND window =
            CreateWindowExA(0, kTestClass, "W", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // A failed creation returns no handle, so the window is labelled through the handles in
        // the record.
        for (const Received& received : Log())
            Labels()[received.window] = "W";
        EXPECT_EQ(window != nullptr, c.created);
        EXPECT_EQ(Trace(), c.messages);
        if (window != nullptr) {
            Answers().clear();
            DestroyWindow(window);
        } else {
            // The handle that the procedure saw during the failed creation must be dead by now.
            EXPECT_FALSE(IsWindow(Log().front().window));
        }
    }
}

// A procedure that notes, at WM_DESTROY of the parent, whether its children still exist.
HWND g_childAtDestroy = nullptr;
// Starts false, so the test also fails if the parent never receives WM_DESTROY.
bool g_childAliveAtDestroy = false;
LRESULT CALLBACK CheckingChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The label picks out the parent, the one window whose WM_DESTROY matters here.
    if (message == WM_DESTROY && Labels()[window] == "P")
        g_childAliveAtDestroy = IsWindow(g_childAtDestroy) != FALSE;
    return RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(WindowObjects, DestructionReachesOwnedWindowsThenDescendants) {
    HWND parent = Make("P", WS_OVERLAPPEDWINDOW);
    HWND first = Make("A", WS_CHILD, parent, 1);
    HWND grandchild = Make("A1", WS_CHILD, first, 11);
    HWND second = Make("B", WS_CHILD, parent, 2);
    HWND owned = Make("O", WS_POPUP, second); // owned by the top-level ancestor of B
    ASSERT_TRUE(parent && first && grandchild && second && owned);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    g_childAtDestroy = grandchild;
    // Only the parent is switched to the checking procedure. It passes everything on, so the
    // record stays complete.
    SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CheckingChildren));
    Log().clear();
    EXPECT_TRUE(DestroyWindow(parent));
    // The owned window goes first and completely. Then WM_DESTROY runs from the parent down, each
    // child followed by its own children, and WM_NCDESTROY runs from the innermost windows back up
    // to the parent.
    EXPECT_EQ(
        Trace({WM_DESTROY, WM_NCDESTROY}),
        (Strings{"O:WM_DESTROY", "O:WM_NCDESTROY", "P:WM_DESTROY", "A:WM_DESTROY", "A1:WM_DESTROY",
                 "B:WM_DESTROY", "A1:WM_NCDESTROY", "A:WM_NCDESTROY", "B:WM_NCDESTROY", "P:WM_NCDESTROY"}));
    EXPECT_TRUE(g_childAliveAtDestroy);
    for (HWND window : {parent, first, grandchild, second, owned})
        EXPECT_FALSE(IsWindow(window));
    // Clearing the error first proves that the value read afterwards comes from this call.
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowObjects, CreationErrors) {
    // A valid owner for the last case, so that the menu is the only thing wrong there.
    HWND parent = Make("P", WS_POPUP);
    struct Case {
        const char* name;
        const char* className;
        DWORD style;
        HWND parent;
        // For a popup this argument is a menu handle and is checked as one; for a child it would
        // be the control id.
        HMENU menu;
        DWORD error;
    } cases[] = {
        {"unknown class", "NoSuchClass", WS_POPUP, nullptr, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"child without parent", kTestClass, WS_CHILD, nullptr, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"parent gone", kTestClass, WS_CHILD, reinterpret_cast<HWND>(0x1234), nullptr,
         ERROR_INVALID_WINDOW_HANDLE},
        {"not a menu", kTestClass, WS_POPUP, parent, reinterpret_cast<HMENU>(0x99),
         ERROR_INVALID_MENU_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(
            CreateWindowExA(0, c.className, "", c.style, 0, 0, 1, 1, c.parent, c.menu, nullptr, nullptr),
            nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    DestroyWindow(parent);
}

TEST_F(WindowObjects, ClassesAreFoundByNameAtomAndInstance) {
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = RecordingProcedure;
    description.lpszClassName = "Second";
    // The instance is part of what identifies a class: the same name may be registered once for
    // each instance.
    description.hInstance = reinterpret_cast<HINSTANCE>(0x1000);
    ATOM atom = RegisterClassExA(&description);
    ASSERT_NE(atom, 0);
    SetLastError(0);
    EXPECT_EQ(RegisterClassExA(&description), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    description.hInstance = reinterpret_cast<HINSTANCE>(0x2000); // another module may use the name
    // The atom stands for the name, so both registrations get the same one.
    EXPECT_EQ(RegisterClassExA(&description), atom);

    // An atom takes the place of the class name pointer, and the instance decides which of the two
    // classes named \"Second\" is meant.
    HWND byAtom = CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  reinterpret_cast<HINSTANCE>(0x1000), nullptr);
    ASSERT_NE(byAtom, nullptr);
    char name[16];
    GetClassNameA(byAtom, name, sizeof name);
    EXPECT_STREQ(name, "Second");
    SetLastError(0);
    // The name is matched without regard to case, and the open window keeps the class registered.
    EXPECT_FALSE(UnregisterClassA("SECOND", reinterpret_cast<HINSTANCE>(0x1000)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(byAtom);
    EXPECT_TRUE(UnregisterClassA("SECOND", reinterpret_cast<HINSTANCE>(0x1000)));
    EXPECT_TRUE(UnregisterClassA("Second", reinterpret_cast<HINSTANCE>(0x2000)));
    EXPECT_FALSE(UnregisterClassA("Second", reinterpret_cast<HINSTANCE>(0x2000)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));

    // The rest of the description is still valid, so the missing procedure is the only reason to
    // fail.
    description.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassExA(&description), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Answers WM_USER with 42, which the test can tell from the 0 that DefWindowProc gives.
LRESULT CALLBACK EditBehaviour(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        return 42;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowObjects, PredefinedClassesTakeTheirBehaviourFromTheDialogLayer) {
    HWND parent = Make("P", WS_POPUP);
    // The name asked for and the spelling the class reports: \"edit\" and \"BUTTON\" find \"Edit\"
    // and \"Button\".
    struct Case {
        const char* asked;
        const char* reported;
    } names[] = {{"BUTTON", "Button"},
                 {"edit", "Edit"},
                 {"STATIC", "Static"},
                 {"LISTBOX", "ListBox"},
                 {"COMBOBOX", "ComboBox"},
                 {"SysListView32", "SysListView32"},
                 {"SysTabControl32", "SysTabControl32"},
                 {"RICHEDIT", "RICHEDIT"},
                 {"RichEdit20A", "RichEdit20A"},
                 {"tooltips_class32", "tooltips_class32"},
                 {"#32770", "#32770"}};
    for (const Case& c : names) {
        SCOPED_TRACE(c.asked);
        HWND control =
            CreateWindowExA(0, c.asked, "", WS_CHILD, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(control, nullptr);
        char name[32];
        GetClassNameA(control, name, sizeof name);
        EXPECT_STREQ(name, c.reported);
        EXPECT_EQ(SendMessageA(control, WM_USER, 0, 0), 0); // DefWindowProc until given a behaviour
    }
    WNDCLASSEXA dialog{};
    // The structure must carry its size before the call, which is how the Ex functions know its
    // version.
    dialog.cbSize = sizeof dialog;
    ASSERT_TRUE(GetClassInfoExA(nullptr, WC_DIALOG, &dialog));
    EXPECT_EQ(dialog.cbWndExtra, DLGWINDOWEXTRA);

    EXPECT_FALSE(standin::SetPredefinedClassBehaviour("NoSuchClass", EditBehaviour, 0));
    // A dialog's own data lies in the first DLGWINDOWEXTRA bytes, so a behaviour that asks for
    // fewer is refused.
    EXPECT_FALSE(standin::SetPredefinedClassBehaviour("#32770", EditBehaviour, DLGWINDOWEXTRA - 1));
    // The 8 extra bytes hold one LONG_PTR at index 0. It starts as 0, which is the previous value
    // the first store returns.
    ASSERT_TRUE(standin::SetPredefinedClassBehaviour("Edit", EditBehaviour, 8));
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageA(edit, WM_USER, 0, 0), 42);
    EXPECT_EQ(SetWindowLongPtrA(edit, 0, 5), 0);
    EXPECT_EQ(GetWindowLongPtrA(edit, 0), 5);
    // EditBehaviour must not stay on the class, which the rest of the process shares.
    EXPECT_TRUE(standin::SetPredefinedClassBehaviour("Edit", nullptr, 0));
    DestroyWindow(parent);
}

TEST_F(WindowObjects, ParentsOwnersAndControls) {
    HWND owner = Make("Owner", WS_OVERLAPPEDWINDOW);
    HWND popup = Make("Popup", WS_POPUP, owner);
    HWND overlapped = Make("Overlapped", WS_OVERLAPPED, owner);
    HWND first = Make("First", WS_CHILD, owner, 1004);
    HWND second = Make("Second", WS_CHILD, owner, 1005);
    HWND duplicate = Make("Duplicate", WS_CHILD, owner, 1004);
    HWND inner = Make("Inner", WS_CHILD, first, 7);

    EXPECT_EQ(GetParent(first), owner);
    EXPECT_EQ(GetParent(popup), owner);        // the owner of a popup
    EXPECT_EQ(GetParent(overlapped), nullptr); // no parent for an owned overlapped window
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner);
    EXPECT_EQ(GetDlgItem(owner, 1004), first); // the first of two with the id
    EXPECT_EQ(GetDlgItem(owner, 1005), second);
    EXPECT_EQ(GetDlgItem(owner, 7), nullptr); // a grandchild is not a control of the dialog
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_EQ(GetDlgCtrlID(second), 1005);
    EXPECT_EQ(GetDlgCtrlID(owner), 0);
    // IsChild accepts a descendant at any depth, whereas GetDlgItem above looks only at direct
    // children.
    EXPECT_TRUE(IsChild(owner, inner));
    EXPECT_FALSE(IsChild(second, inner));

    // Children keep their creation order.
    EXPECT_EQ(GetWindow(owner, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), duplicate);
    EXPECT_EQ(GetWindow(duplicate, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(duplicate, GW_HWNDFIRST), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDPREV), nullptr);

    std::vector<HWND> enumerated;
    EnumChildWindows(
        owner,
        [](HWND window, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&enumerated));
    // The enumeration goes into each child before moving to its sibling, so the grandchild comes
    // right after its parent.
    EXPECT_EQ(enumerated, (std::vector<HWND>{first, inner, second, duplicate}));

    // Moving a child: it goes to the top of its new siblings; a window cannot go under itself.
    EXPECT_EQ(SetParent(second, first), owner);
    EXPECT_EQ(GetWindow(first, GW_CHILD), second);
    EXPECT_EQ(GetParent(second), first);
    // The inner window lies inside the first one, so this move would close a circle of parents.
    EXPECT_EQ(SetParent(first, inner), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DestroyWindow(owner);
    // The popup goes because it is owned, the second window because it is now a grandchild.
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(IsWindow(second));
}

TEST_F(WindowObjects, TextIsCutToTheBufferWithoutSplittingCharacters) {
    // The size includes the terminator. \"a中文\" is 1 + 2 + 2 bytes: a buffer of 5 has room for 4
    // of them, which would cut the last character in half, so only 3 are copied.
    struct Case {
        const char* text;
        int size;
        int copied;
        const char* expected;
    } cases[] = {
        {"Hello", 10, 5, "Hello"}, {"Hello", 6, 5, "Hello"}, {"Hello", 3, 2, "He"},    {"Hello", 1, 0, ""},
        {"a中文", 4, 3, "a中"},    {"a中文", 5, 3, "a中"},   {"a中文", 6, 5, "a中文"}, {"", 4, 0, ""},
    };
    HWND window = Make("W", WS_POPUP);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.size));
        ASSERT_TRUE(SetWindowTextA(window, c.text));
        EXPECT_EQ(GetWindowTextLengthA(window), static_cast<int>(strlen(c.text)));
        char buffer[16];
        // Filling the buffer makes a missing terminator show up in the string comparison.
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetWindowTextA(window, buffer, c.size), c.copied);
        EXPECT_STREQ(buffer, c.expected);
    }
    char untouched[4] = "abc";
    // With a size of 0 there is no room even for the terminator, so the buffer must stay as it is.
    EXPECT_EQ(GetWindowTextA(window, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");

    // SetWindowText goes through the procedure, which may refuse it.
    Log().clear();
    // The prepared answer is returned in place of the default handling that stores the text, so
    // the title stays as the last case left it, which is empty.
    Answers()[WM_SETTEXT] = FALSE;
    EXPECT_FALSE(SetWindowTextA(window, "refused"));
    EXPECT_EQ(Trace({WM_SETTEXT}), (Strings{"W:WM_SETTEXT"}));
    char buffer[16];
    GetWindowTextA(window, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    // The refusal must not outlast this check.
    Answers().clear();
    DestroyWindow(window);
}

TEST_F(WindowObjects, EnablingAndShowingReportThePreviousState) {
    HWND dialog = Make("D", WS_POPUP);
    HWND edit = Make("E", WS_CHILD | WS_VISIBLE, dialog, 1);
    // EnableWindow returns whether the window was disabled before, not whether the call worked.
    // Each step starts from the state the one before left, and WM_ENABLE is sent only when that
    // state changes.
    struct EnableStep {
        BOOL enable;
        BOOL previouslyDisabled;
        bool messageSent;
    } enableSteps[] = {{FALSE, FALSE, true}, {FALSE, TRUE, false}, {TRUE, TRUE, true}, {TRUE, FALSE, false}};
    for (const EnableStep& step : enableSteps) {
        Log().clear();
        EXPECT_EQ(EnableWindow(edit, step.enable), step.previouslyDisabled);
        EXPECT_EQ(IsWindowEnabled(edit), step.enable);
        EXPECT_EQ(Trace({WM_ENABLE}).size(), step.messageSent ? 1u : 0u);
    }

    // ShowWindow returns whether the window was visible before. A minimized window still counts as
    // visible, so minimizing and restoring send no WM_SHOWWINDOW. The steps build on each other
    // and end with the dialog hidden.
    struct ShowStep {
        int command;
        BOOL previouslyVisible;
        bool messageSent;
        bool iconic;
    } showSteps[] = {{SW_SHOW, FALSE, true, false},    {SW_SHOW, TRUE, false, false},
                     {SW_MINIMIZE, TRUE, false, true}, {SW_RESTORE, TRUE, false, false},
                     {SW_HIDE, TRUE, true, false},     {SW_HIDE, FALSE, false, false}};
    for (const ShowStep& step : showSteps) {
        Log().clear();
        EXPECT_EQ(ShowWindow(dialog, step.command), step.previouslyVisible);
        EXPECT_EQ(Trace({WM_SHOWWINDOW}).size(), step.messageSent ? 1u : 0u);
        EXPECT_EQ(IsIconic(dialog) != FALSE, step.iconic);
    }
    // A visible child of a hidden parent is not visible.
    EXPECT_FALSE(IsWindowVisible(edit));
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(ShowWindow(dialog, 99), FALSE);
    // FALSE could also mean that the window was hidden before, so the error code is what shows the
    // refusal.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DestroyWindow(dialog);
}

TEST_F(WindowObjects, FocusMovesWithKillAndSetFocusMessages) {
    HWND dialog = Make("D", WS_POPUP);
    HWND first = Make("A", WS_CHILD, dialog, 1);
    HWND second = Make("B", WS_CHILD, dialog, 2);
    // Nothing had the focus yet, so there is no previous window to return.
    EXPECT_EQ(SetFocus(first), nullptr);
    Log().clear();
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(Trace({WM_KILLFOCUS, WM_SETFOCUS}), (Strings{"A:WM_KILLFOCUS", "B:WM_SETFOCUS"}));
    // Each message names the other window: WM_KILLFOCUS the one that gains the focus, WM_SETFOCUS
    // the one that lost it.
    EXPECT_EQ(reinterpret_cast<HWND>(Log()[0].wParam), second);
    EXPECT_EQ(reinterpret_cast<HWND>(Log()[1].wParam), first);
    EXPECT_EQ(GetFocus(), second);

    // Focusing the focused window sends nothing; a disabled window cannot take the focus.
    Log().clear();
    EXPECT_EQ(SetFocus(second), second);
    EXPECT_TRUE(Log().empty());
    EnableWindow(first, FALSE);
    // Null means failure here, so the next line checks that the focus did not move.
    EXPECT_EQ(SetFocus(first), nullptr);
    EXPECT_EQ(GetFocus(), second);

    // Disabling the parent of the focus takes the focus away.
    Log().clear();
    EnableWindow(dialog, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    // The focused child loses the focus before the dialog is told that it is disabled.
    EXPECT_EQ(Trace({WM_KILLFOCUS, WM_ENABLE}), (Strings{"B:WM_KILLFOCUS", "D:WM_ENABLE"}));
    EnableWindow(dialog, TRUE);
    // The focus is set again so that the next line destroys a window that has it.
    SetFocus(second);
    DestroyWindow(second);
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(dialog);
}

// The procedure that Subclass replaced. It must be set before Subclass can pass a message on.
WNDPROC g_original = nullptr;
LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        return 99;
    // The added 1000 leaves a mark in the record: a wParam of 5 arrives as 1005 only if the
    // message came through here.
    return CallWindowProcA(g_original, window, message, wParam + 1000, lParam);
}

TEST_F(WindowObjects, SubclassingThroughTheWindowProcedureValue) {
    HWND window = Make("W", WS_POPUP);
    g_original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    EXPECT_EQ(g_original, RecordingProcedure);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
    Log().clear();
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 99);
    // Subclass answered WM_USER itself, so the original procedure never saw it.
    EXPECT_TRUE(Log().empty());
    SendMessageA(window, WM_USER + 1, 5, 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].wParam, 1005u);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_original));
    // With the original procedure back, WM_USER gets the default answer of 0 instead of 99.
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 0);
    DestroyWindow(window);
}

TEST_F(WindowObjects, WindowValues) {
    HWND parent = Make("P", WS_POPUP);
    HWND window = Make("W", WS_CHILD, parent, 12);
    // The user data value does not fit in 32 bits, so a store that cut it would fail. Indexes 0
    // and 8 are the two LONG_PTR slots in the window's sixteen extra bytes.
    struct Case {
        int index;
        LONG_PTR stored;
    } cases[] = {{GWLP_USERDATA, 0x123456789AB},  {GWLP_ID, 77}, {GWL_STYLE, WS_CHILD | WS_BORDER},
                 {GWL_EXSTYLE, WS_EX_CLIENTEDGE}, {0, -5},       {8, 0x7FFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        LONG_PTR before = GetWindowLongPtrA(window, c.index);
        EXPECT_EQ(SetWindowLongPtrA(window, c.index, c.stored), before);
        EXPECT_EQ(GetWindowLongPtrA(window, c.index), c.stored);
    }
    // The id stored through GWLP_ID above is the same one that GetDlgCtrlID reads.
    EXPECT_EQ(GetDlgCtrlID(window), 77);
    // Bytes 12 to 15 are the upper half of the 0x7FFF stored at 8, hence 0.
    EXPECT_EQ(GetWindowLongA(window, 12), 0); // the last four of the sixteen extra bytes
    // Eight bytes from index 9 would end at 17, one past the sixteen; 16 starts beyond them, and
    // -100 names no value.
    for (int index : {9, 16, -100}) {
        SCOPED_TRACE(index);
        SetLastError(0);
        EXPECT_EQ(SetWindowLongPtrA(window, index, 1), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    }
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(window, GWLP_WNDPROC, 1), 0); // no procedure in 32 bits
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(parent));
    DestroyWindow(parent);
}

TEST_F(WindowObjects, DefaultProcedureClosesIconsAndForwardsContextMenus) {
    HWND window = Make("W", WS_OVERLAPPEDWINDOW);
    HWND child = Make("C", WS_CHILD, window, 3, {10, 20, 60, 70});
    HICON big = reinterpret_cast<HICON>(0x501);
    HICON small = reinterpret_cast<HICON>(0x502);
    // WM_SETICON returns the icon it replaces, so the first call for each size gives 0. The big
    // and small icons are kept apart: clearing the big one leaves the small one in place.
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageA(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));

    // A right button released on the child asks its parent for a context menu at the screen point.
    Log().clear();
    // The button message carries client coordinates, and the context menu message screen
    // coordinates, so the expected point is converted before the comparison.
    SendMessageA(child, WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
    // The child's default procedure passes the unhandled WM_CONTEXTMENU on to its parent.
    EXPECT_EQ(Trace({WM_CONTEXTMENU}), (Strings{"C:WM_CONTEXTMENU", "W:WM_CONTEXTMENU"}));
    POINT expected{5, 6};
    ClientToScreen(child, &expected);
    EXPECT_EQ(GET_X_LPARAM(Log().back().lParam), expected.x);
    EXPECT_EQ(GET_Y_LPARAM(Log().back().lParam), expected.y);

    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(window));
    Log().clear();
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE | 0x2, 0); // the low four bits are ignored
    // The default handling turns the command into WM_CLOSE, and WM_CLOSE into the destruction of
    // the window and its child.
    EXPECT_EQ(Trace({WM_CLOSE, WM_DESTROY}), (Strings{"W:WM_CLOSE", "W:WM_DESTROY", "C:WM_DESTROY"}));
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
