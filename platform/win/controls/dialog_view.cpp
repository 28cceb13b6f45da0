// What a dialog shows: its caption and each control's kind, state, text and items, as tests read
// them and as the transcript and the terminal show them.
#include "controls_internal.h"

#include "standin/dialogs.h"

#include <cstdio>

namespace standin {
namespace {

using namespace controls;

// Button types are numbers within BS_TYPEMASK, not separate flags, so they are compared after
// masking. The function only ever sets isDefault to true and does not clear it, so the caller must
// pass it in as false.
std::string ButtonKind(DWORD style, bool& isDefault) {
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return "check box";
    case BS_3STATE:
    case BS_AUTO3STATE:
        return "3-state check box";
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return "radio button";
    case BS_GROUPBOX:
        return "group box";
    // Breaks out instead of returning so that the picture styles below still count: a default
    // button with BS_BITMAP is a "bitmap button" with isDefault set. Check boxes, radio buttons
    // and group boxes have returned by then, so a picture style does not change their kind.
    case BS_DEFPUSHBUTTON:
        isDefault = true;
        break;
    default:
        break;
    }
    if ((style & BS_BITMAP) != 0)
        return "bitmap button";
    if ((style & BS_ICON) != 0)
        return "icon button";
    return "button";
}

// The static type is also a number under a mask. Rectangles, frames and etched lines all read as
// "frame", and the text alignments fall to "static".
std::string StaticKind(DWORD style) {
    switch (style & SS_TYPEMASK) {
    case SS_ICON:
        return "icon";
    case SS_BITMAP:
        return "bitmap";
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME:
        return "frame";
    default:
        return "static";
    }
}

// The separator depends on what is already there, so words must start empty: adding "sorted" and
// then "extended" gives "sorted, extended". DescribeDialog builds its state list the same way.
void Join(std::string& words, const char* word) {
    words += words.empty() ? "" : ", ";
    words += word;
}

void ViewList(HWND control, ControlView& view) {
    DWORD style = StyleOf(control);
    view.items = ListBoxTexts(control);
    // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and LB_ERR,
    // which is negative, on failure, hence the test for more than 0. The stored numbers are
    // positions in view.items.
    for (size_t i = 0; i < view.items.size(); ++i)
        if (SendMessageA(control, LB_GETSEL, i, 0) > 0)
            view.selected.push_back(static_cast<int>(i));
    if ((style & LBS_SORT) != 0)
        Join(view.styleWords, "sorted");
    // Extended selection is tested first, so a list with both styles is described as "extended"
    // alone.
    if ((style & LBS_EXTENDEDSEL) != 0)
        Join(view.styleWords, "extended");
    else if ((style & LBS_MULTIPLESEL) != 0)
        Join(view.styleWords, "multiple");
}

void ViewCombo(HWND control, ControlView& view) {
    DWORD style = StyleOf(control);
    view.items = ComboBoxTexts(control);
    LRESULT current = SendMessageA(control, CB_GETCURSEL, 0, 0);
    // With nothing selected the answer is CB_ERR, which is negative, and selected stays empty.
    if (current >= 0)
        view.selected.push_back(static_cast<int>(current));
    // The low two bits hold the combo type as a number: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
    // CBS_DROPDOWNLIST 3. Testing them as flags would find "simple" in a drop-down list as well.
    DWORD type = style & 0x3;
    Join(view.styleWords, type == CBS_DROPDOWNLIST ? "drop-down list"
                          : type == CBS_SIMPLE     ? "simple"
                                                   : "drop-down");
    if ((style & CBS_SORT) != 0)
        Join(view.styleWords, "sorted");
}

void ViewListView(HWND control, ControlView& view) {
    DWORD style = StyleOf(control);
    view.columns = ListViewColumns(control);
    std::vector<std::vector<std::string>> rows = ListViewRows(control);
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row becomes a single item, its cells joined by a bar: "a" and "b" give "a | b". One
        // item per row keeps the positions in selected in step with items.
        std::string joined;
        for (size_t c = 0; c < rows[i].size(); ++c)
            joined += (c ? " | " : "") + rows[i][c];
        view.items.push_back(joined);
        if (SendMessageA(control, LVM_GETITEMSTATE, i, LVIS_SELECTED) != 0)
            view.selected.push_back(static_cast<int>(i));
    }
    if ((style & LVS_SINGLESEL) != 0)
        Join(view.styleWords, "single selection");
    // When both sort bits are set, ascending wins and the word is "sorted".
    if ((style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0)
        Join(view.styleWords, (style & LVS_SORTASCENDING) != 0 ? "sorted" : "sorted descending");
}

ControlView ViewControl(HWND control) {
    ControlView view;
    view.handle = control;
    view.id = GetDlgCtrlID(control);
    view.visible = IsWindowVisible(control) != FALSE;
    view.enabled = IsWindowEnabled(control) != FALSE;
    HWND focus = GetFocus();
    // A control also counts as focused when a window inside it has the focus, as with the edit
    // inside a combo box. The null test comes first because GetFocus returns null when no window
    // of the thread has the focus.
    view.focused = focus != nullptr && (focus == control || IsChild(control, focus));
    DWORD style = StyleOf(control);
    view.text = TextOf(control);
    switch (KindOf(control)) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        view.kind = ButtonKind(style, view.isDefault);
        view.check = static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0));
        break;
    case ControlKind::Static:
        view.kind = StaticKind(style);
        break;
    case ControlKind::Edit:
    case ControlKind::RichEdit:
        // Edits and rich edits share this branch because the same ES_ style bits describe both;
        // only the word for the kind differs.
        view.kind = KindOf(control) == ControlKind::Edit ? "edit" : "rich edit";
        view.readOnly = (style & ES_READONLY) != 0;
        if ((style & ES_MULTILINE) != 0)
            Join(view.styleWords, "multi-line");
        if ((style & ES_PASSWORD) != 0)
            Join(view.styleWords, "password");
        break;
    case ControlKind::ListBox:
        view.kind = "list box";
        ViewList(control, view);
        break;
    case ControlKind::ComboBox:
        view.kind = "combo box";
        ViewCombo(control, view);
        break;
    case ControlKind::ListView:
        view.kind = "list view";
        ViewListView(control, view);
        break;
    case ControlKind::TabControl: {
        view.kind = "tab control";
        view.items = TabTexts(control);
        LRESULT current = SendMessageA(control, TCM_GETCURSEL, 0, 0);
        if (current >= 0)
            view.selected.push_back(static_cast<int>(current));
        break;
    }
    // Any other control is named by its window class. The buffer starts empty, so a failed call
    // leaves an empty kind, and a class name longer than 63 characters is cut.
    default: {
        char name[64] = "";
        GetClassNameA(control, name, sizeof name);
        view.kind = name;
        break;
    }
    }
    return view;
}

// A text in quotes, its line breaks written as \n.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only when a line feed follows, so a CR LF pair is written as a
        // single \n. A lone carriage return is copied unchanged.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\n' ? std::string("\\n") : std::string(1, text[i]);
    }
    return out + "\"";
}

bool IsSelected(const ControlView& view, size_t index) {
    for (int selected : view.selected)
        if (selected == static_cast<int>(index))
            return true;
    return false;
}

std::string IdColumn(int id) {
    char column[16];
    // Both values mark a control without an id of its own: -1 is the usual id for static texts,
    // and it reads as 0xFFFF when kept in 16 bits. The width of five keeps the kinds aligned below
    // each other.
    if (id == 0xFFFF || id == -1)
        std::snprintf(column, sizeof column, "%5s", "-");
    else
        std::snprintf(column, sizeof column, "%5d", id);
    return column;
}

// Compares with the exact words ViewControl puts into kind, so a word changed there must be
// changed here too, or the items vanish from the description.
bool ShowsItems(const ControlView& view) {
    return view.kind == "list box" || view.kind == "combo box" || view.kind == "list view" ||
           view.kind == "tab control";
}

} // namespace

// The first control in view order wins when several share an id, as static texts often do. The
// pointer leads into this view's own list, so it must not outlive the view or a change to that
// list.
const ControlView* DialogView::Control(int id) const {
    for (const ControlView& control : controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

// Takes a snapshot: later changes in the dialog do not reach the view. Only direct children are
// visited, in sibling order, so a window nested inside a control gets no entry of its own.
DialogView ViewDialog(HWND dialog) {
    DialogView view;
    view.handle = dialog;
    view.templateName = TemplateNameOf(dialog);
    view.caption = TextOf(dialog);
    view.visible = IsWindowVisible(dialog) != FALSE;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        view.controls.push_back(ViewControl(child));
    return view;
}

// Works from the view alone and asks no window anything. A default button with id 100 and text OK
// gives the line "  100 button, default: "OK"".
std::string DescribeDialog(const DialogView& view) {
    std::string text = "== dialog " + Quoted(view.caption);
    if (!view.templateName.empty())
        text += " (" + view.templateName + ")";
    text += view.visible ? "\n" : ", hidden\n";
    for (const ControlView& control : view.controls) {
        std::string line = IdColumn(control.id) + " " + control.kind;
        if (!control.styleWords.empty())
            line += " (" + control.styleWords + ")";
        std::string states;
        if (control.isDefault)
            Join(states, "default");
        if (control.check == BST_CHECKED)
            Join(states, "checked");
        if (control.check == BST_INDETERMINATE)
            Join(states, "indeterminate");
        if (control.readOnly)
            Join(states, "read-only");
        if (!control.visible)
            Join(states, "hidden");
        if (!control.enabled)
            Join(states, "disabled");
        if (control.focused)
            Join(states, "focused");
        if (!states.empty())
            line += ", " + states;
        line += ": " + Quoted(control.text);
        text += line + "\n";
        if (!ShowsItems(control))
            continue;
        if (!control.columns.empty()) {
            std::string headings;
            for (size_t c = 0; c < control.columns.size(); ++c)
                headings += (c ? " | " : "") + control.columns[c];
            text += "        [" + headings + "]\n";
        }
        // Both prefixes are eight characters wide, so the star of a selected item does not shift
        // its text.
        for (size_t i = 0; i < control.items.size(); ++i)
            text += std::string(IsSelected(control, i) ? "      * " : "        ") + Quoted(control.items[i]) +
                    "\n";
    }
    return text;
}

} // namespace standin
