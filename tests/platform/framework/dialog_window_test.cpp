// The life of a framework window: creation messages and their handlers, a handler that refuses the
// creation, modeless dialogs that delete themselves, the close box, and where a dialog is placed.
#include "dialog_test_support.h"

namespace dialog_test {
namespace {

class WindowTest : public DialogTest {};

// Notes the window messages of its life; with `refuse` its creation fails; modeless it deletes itself.
class CLifeDlg : public CDialog {
public:
    // The log is held by reference and belongs to the test, so it can still be read after the
    // dialog has deleted itself.
    CLifeDlg(Log& log, bool refuse = false) : CDialog(kPlainDialog), m_log(log), m_refuse(refuse) {}
    // Set only for an object made with new, because a non-null pointer makes PostNcDestroy delete
    // the dialog.
    bool* m_deleted = nullptr;
    bool m_modeless = false;
    // A negative x leaves the window where it was created.
    CPoint m_placeAt{-1, -1};

protected:
    // Runs while the window is being created, before the template's controls exist, so GetDlgItem
    // finds nothing yet. Returning -1 makes the creation fail.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        m_log.push_back(std::string("create, ") +
                        (GetDlgItem(IDOK) == NULL ? "no controls yet" : "controls"));
        if (CDialog::OnCreate(lpCreateStruct) == -1 || m_refuse)
            return -1;
        if (m_placeAt.x >= 0) {
            CRect rect;
            GetWindowRect(&rect);
            MoveWindow(m_placeAt.x, m_placeAt.y, rect.Width(), rect.Height(), TRUE);
        }
        return 0;
    }
    BOOL OnInitDialog() override {
        m_log.push_back(std::string("init, ") + (GetDlgItem(IDOK) != NULL ? "controls" : "no controls"));
        return CDialog::OnInitDialog();
    }
    afx_msg void OnClose() {
        m_log.push_back("close");
        CDialog::OnClose();
    }
    // The window still exists at this point, so its last place can be read.
    afx_msg void OnDestroy() {
        CRect rect;
        GetWindowRect(&rect);
        m_log.push_back("destroy at " + std::to_string(rect.left) + "," + std::to_string(rect.top));
        CDialog::OnDestroy();
    }
    void OnCancel() override {
        m_log.push_back("cancel");
        // CDialog::OnCancel calls EndDialog, which ends a modal loop but only hides a modeless
        // dialog, so that one must destroy its window itself.
        if (m_modeless)
            DestroyWindow();
        else
            CDialog::OnCancel();
    }
    // The last call the object gets for its window. The log entry and the flag are written first,
    // since no member may be touched after `delete this`.
    void PostNcDestroy() override {
        m_log.push_back("post nc destroy");
        if (m_deleted != nullptr) {
            *m_deleted = true;
            delete this;
        }
    }
    DECLARE_MESSAGE_MAP()

private:
    Log& m_log;
    bool m_refuse;
};

BEGIN_MESSAGE_MAP(CLifeDlg, CDialog)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(WindowTest, AModalDialogsLifeFromCreationToItsLastMessage) {
    Log log;
    Script("::close\n");
    CLifeDlg dialog(log);
    dialog.m_placeAt = CPoint(120, 80);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(log, (Log{"create, no controls yet", "init, controls", "close", "cancel", "destroy at 120,80",
                        "post nc destroy"}))
        << "the place OnCreate chose is kept";
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

// Refused in OnCreate, the window is destroyed without OnInitDialog having run, and DoModal gives
// -1. The click stays unread in the script.
TEST_F(WindowTest, ACreationTheHandlerRefusesGivesMinusOne) {
    Log log;
    Script("::click 1\n");
    CLifeDlg dialog(log, true);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(log, (Log{"create, no controls yet", "destroy at 0,0", "post nc destroy"}));
    EXPECT_FALSE(standin::UserStream::Get().AtEnd()) << "no action was taken";
}

TEST_F(WindowTest, AModelessDialogEndsWithItsWindowAndMayDeleteItself) {
    Log log;
    bool deleted = false;
    // Must come from new, since the dialog deletes itself in PostNcDestroy.
    auto* dialog = new CLifeDlg(log);
    dialog->m_deleted = &deleted;
    dialog->m_modeless = true;
    ASSERT_TRUE(dialog->Create(kPlainDialog));
    EXPECT_FALSE(dialog->IsWindowVisible()) << "the template has no WS_VISIBLE";
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog->m_hWnd), dialog);
    // Copied because `dialog` points to a deleted object once the cancel message has been handled.
    HWND handle = dialog->m_hWnd;
    // Cancel by program, as its Cancel button would: the dialog destroys its window.
    ::SendMessageA(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(handle, IDCANCEL)));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
    EXPECT_EQ(log.back(), "post nc destroy");
}

TEST_F(WindowTest, ADetachedWindowOutlivesItsObjectAndAnAttachedOneEndsWithIt) {
    HWND kept = nullptr;
    {
        CDialog dialog;
        ASSERT_TRUE(dialog.Create(kPlainDialog));
        // Detach takes the handle out of the object, so the destructor at the end of the block has
        // no window to destroy.
        kept = dialog.Detach();
    }
    EXPECT_TRUE(::IsWindow(kept));
    CWnd* temporary = CWnd::FromHandle(kept);
    EXPECT_EQ(CWnd::FromHandle(kept), temporary) << "one temporary object per handle";
    EXPECT_EQ(CWnd::FromHandlePermanent(kept), nullptr);
    {
        // Attaching makes `owner` the permanent object of the handle, so FromHandle now gives it
        // in place of the temporary one, and its destructor destroys the window.
        CWnd owner;
        EXPECT_TRUE(owner.Attach(kept));
        EXPECT_EQ(CWnd::FromHandle(kept), &owner);
    }
    EXPECT_FALSE(::IsWindow(kept)) << "an object destroys the window it still holds";
}

TEST_F(WindowTest, ADialogSitsAtItsTemplatePlaceInItsOwnersClientArea) {
    // The click opens the nested dialog, the first escape closes it and the second closes the
    // sample. The watcher thus sees the sample at wait 1 and the nested dialog at wait 2, and
    // ignores the later one.
    Script("::click 1002\n::escape\n::escape\n");
    CSampleDlg dialog;
    RECT outer{}, inner{};
    POINT origin{0, 0};
    int waits = 0;
    standin::SetDialogWatcher([&](HWND waiting) {
        if (++waits == 1) {
            ::ClientToScreen(waiting, &origin);
            ::GetWindowRect(waiting, &outer);
        } else if (waits == 2) {
            ::GetWindowRect(waiting, &inner);
        }
    });
    dialog.DoModal();
    // The nested template sits at 20,20 dialog units; 宋体 9 has base units 6 by 12.
    EXPECT_EQ(inner.left, origin.x + 30);
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height: 20 * 6 / 4 = 30 and 20 * 12 / 8 = 30 pixels.
    EXPECT_EQ(inner.top, origin.y + 30);
    // The sample is 320 by 240 dialog units of client area.
    RECT client{0, 0, 480, 360};
    ::AdjustWindowRectEx(&client, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE,
                         WS_EX_DLGMODALFRAME);
    // 320 * 6 / 4 = 480 and 240 * 12 / 8 = 360 pixels of client area; AdjustWindowRectEx adds the
    // frame and caption, so the outer sizes can be compared.
    EXPECT_EQ(outer.right - outer.left, client.right - client.left);
    EXPECT_EQ(outer.bottom - outer.top, client.bottom - client.top);
}

} // namespace
} // namespace dialog_test
