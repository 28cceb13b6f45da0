// The state table of control windows, notifications, the sort and search rules of item lists, and
// the kinds of controls.
#include "controls_internal.h"

#include "standin/codepage.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace standin::controls {
namespace {

// Keeps the control states in one table keyed by window handle and supplies the helpers that the
// control procedures share. StoreState, FindState and DropState lock the table just for their own
// access; FindState hands out a shared_ptr, so a state outlives DropState while a procedure still
// holds it. The lock covers the map, not the fields of a state. CompareItemTexts underlies sorted
// insertion, list searches and class name tests, so a change to its folding reaches all of them.
struct StateTable {
    std::mutex lock;
    std::unordered_map<HWND, std::shared_ptr<ControlState>> states;
};

// A function-local static is built on first use, so the table is ready even for calls made during
// static initialization.
StateTable& States() {
    static StateTable table;
    return table;
}

// A character's code for the sort rule: single-byte letters as lower case, a two-byte character as
// lead * 256 + trail.
unsigned FoldedCode(std::string_view text, size_t index, size_t& length) {
    length = CharacterLength(text, index);
    // Without the unsigned cast, bytes from 0x80 up could turn negative and sort before the ASCII
    // letters.
    auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    if (length == 2)
        return byte(index) * 256u + byte(index + 1);
    unsigned c = byte(index);
    // Only A to Z fold, so 'B' (66) counts as 98 and sorts after '_' (95).
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

} // namespace

void StoreState(HWND window, std::unique_ptr<ControlState> state) {
    StateTable& table = States();
    std::lock_guard<std::mutex> guard(table.lock);
    table.states[window] = std::move(state);
}

void DropState(HWND window) {
    std::shared_ptr<ControlState> dropped; // released after the lock
    StateTable& table = States();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.states.find(window);
    if (found != table.states.end()) {
        // Moved out so that erase does not run the state's destructor under the lock; std::mutex
        // is not recursive, so a destructor that used the table would hang.
        dropped = std::move(found->second);
        table.states.erase(found);
    }
}

std::shared_ptr<ControlState> FindState(HWND window) {
    StateTable& table = States();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.states.find(window);
    return found != table.states.end() ? found->second : nullptr;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }

void SetStyleBits(HWND window, DWORD bits, bool on) {
    DWORD style = StyleOf(window);
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(on ? style | bits : style & ~bits));
}

int IdOf(HWND window) { return GetDlgCtrlID(window); }

std::string TextOf(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowTextA(window, text.data(), length + 1);
    // The reported length may exceed the real one, so the text is cut to the bytes actually
    // copied.
    text.resize(static_cast<size_t>(copied));
    return text;
}

// Sends rather than posts, so the parent's handler has finished, and may have destroyed the
// control, when this returns.
void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent != nullptr)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(IdOf(control), code), reinterpret_cast<LPARAM>(control));
}

// The header may be the first member of a larger notification structure; the parent gets its
// address and can write answers into it. Without a parent the result is 0.
LRESULT NotifyParent(HWND control, UINT code, NMHDR& header) {
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(IdOf(control));
    header.code = code;
    HWND parent = GetParent(control);
    return parent != nullptr
               ? SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header))
               : 0;
}

LRESULT CopyWhole(const std::string& text, LPSTR buffer) {
    if (buffer == nullptr)
        return LB_ERR;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

// The size includes the terminating zero; with a null buffer or a size below 1 nothing is written.
int CopyCut(std::string_view text, LPSTR buffer, int size) {
    if (buffer == nullptr || size < 1)
        return 0;
    return static_cast<int>(CopyWholeCharacters(text, buffer, static_cast<size_t>(size)));
}

// Steps by whole characters, so a trail byte that happens to equal a letter is not folded. When
// one text runs out first it sorts first: "ab" comes before "ABC", while "ab" and "AB" give 0.
int CompareItemTexts(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t lengthA = 0, lengthB = 0;
        unsigned codeA = FoldedCode(a, i, lengthA);
        unsigned codeB = FoldedCode(b, j, lengthB);
        if (codeA != codeB)
            return codeA < codeB ? -1 : 1;
        i += lengthA;
        j += lengthB;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    size_t length = WholeCharacters(text, prefix.size());
    // If the cut would split a two-byte character, the length differs from the prefix's and there
    // is no match.
    return length == prefix.size() && CompareItemTexts(text.substr(0, length), prefix) == 0;
}

bool EqualFolded(std::string_view a, std::string_view b) { return CompareItemTexts(a, b) == 0; }

int ItemList::Add(std::string text, bool sorted) {
    auto at = items_.end();
    if (sorted)
        at = std::upper_bound(items_.begin(), items_.end(), text,
                              [](const std::string& added, const ListItem& item) {
                                  return CompareItemTexts(added, item.text) < 0;
                              });
    auto inserted = items_.insert(at, ListItem{std::move(text)});
    return static_cast<int>(inserted - items_.begin());
}

int ItemList::Insert(int index, std::string text) {
    // An index equal to count() is allowed and appends, as -1 does.
    if (index < -1 || index > count())
        return LB_ERR;
    int at = index == -1 ? count() : index;
    items_.insert(items_.begin() + at, ListItem{std::move(text)});
    return at;
}

bool ItemList::Delete(int index) {
    if (index < 0 || index >= count())
        return false;
    items_.erase(items_.begin() + index);
    return true;
}

int ItemList::Find(int start, std::string_view text, bool exact) const {
    int n = count();
    if (n == 0)
        return LB_ERR;
    // The item at start is tried last: with 4 items and start 1 the order is 2, 3, 0, 1. For start
    // 3, first is 4 and the remainder below wraps it to 0.
    int first = start < 0 || start >= n ? 0 : start + 1;
    for (int step = 0; step < n; ++step) {
        int index = (first + step) % n;
        const std::string& item = items_[static_cast<size_t>(index)].text;
        if (exact ? EqualFolded(item, text) : StartsWithFolded(item, text))
            return index;
    }
    return LB_ERR;
}

// An insertion at the index itself also pushes it on: index 2 becomes 3 for inserted 2 but stays 2
// for inserted 3.
int IndexAfterInsert(int index, int inserted) { return index >= 0 && inserted <= index ? index + 1 : index; }

// Index 3 becomes 2 when 1 is deleted, -1 when 3 is deleted, and stays 3 when 5 is deleted.
int IndexAfterDelete(int index, int deleted) {
    if (index < 0 || deleted > index)
        return index;
    return deleted == index ? -1 : index - 1;
}

bool IsClass(HWND window, std::string_view className) {
    // Starts empty, so a failed GetClassNameA matches no real class name.
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return EqualFolded(name, className);
}

ControlKind KindOf(HWND control) {
    DWORD style = StyleOf(control);
    if (IsClass(control, "Button")) {
        // The button kinds share one window class, so the style decides; default and owner-drawn
        // buttons fall through to PushButton.
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return ControlKind::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return ControlKind::RadioButton;
        case BS_GROUPBOX:
            return ControlKind::GroupBox;
        default:
            return ControlKind::PushButton;
        }
    }
    struct Named {
        const char* name;
        ControlKind kind;
    };
    static constexpr Named kNamed[] = {
        {"Static", ControlKind::Static},
        {"Edit", ControlKind::Edit},
        {"RICHEDIT", ControlKind::RichEdit},
        {"RichEdit20A", ControlKind::RichEdit},
        {"ListBox", ControlKind::ListBox},
        {"ComboBox", ControlKind::ComboBox},
        {"SysListView32", ControlKind::ListView},
        {"SysTabControl32", ControlKind::TabControl},
        {"tooltips_class32", ControlKind::ToolTip},
    };
    for (const Named& named : kNamed)
        if (IsClass(control, named.name))
            return named.kind;
    // A window class registered under a name of its own ends up here, even if it builds on a
    // predefined one.
    return ControlKind::Other;
}

} // namespace standin::controls
