// Tooltips ("tooltips_class32"): a list of tools and the tip shown now. TTM_RELAYEVENT of a mouse
// message finds the tool under the cursor (a window tool, TTF_IDISHWND, or a rectangle of a window);
// on a move onto another tool its tip is shown, its text asked with TTN_NEEDTEXTA when it is
// LPSTR_TEXTCALLBACK (a string-table id with hinst, or a text); a button message or a move off every
// tool hides the tip.
#include "controls_internal.h"

#include <winuser_resources.h>

#include <algorithm>
#include <cstring>

namespace standin::controls {
namespace {

// Keeps a tooltip's tools and which of them has its tip shown; nothing is drawn here. The owner
// registers tools, then passes its mouse messages through TTM_RELAYEVENT to Relay, which picks the
// tool with Under and gets its text, from the tool or through AskText. The result lies in current
// and shown, which the query messages read. Tools are known by the pair of window and id, looked
// up by FindTool.
struct Tool {
    UINT flags = 0;
    HWND window = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE instance = nullptr;
    bool callback = false;
    std::string text;
    LPARAM data = 0;
};

struct ToolTipState : ControlState {
    std::vector<Tool> tools;
    bool active = true;
    // The index in tools of the tip shown, or -1 for none. Hiding a tip resets only this, so shown
    // has meaning only while current is not -1.
    int current = -1;
    std::string shown;
    int maxWidth = -1;
};

// A tool's text as a TOOLINFO or a tip record gives it: a text, a string id of hinst, or the callback.
std::string TextFrom(LPSTR text, HINSTANCE instance) {
    // The callback marker is a special pointer value and no readable address, so it must be caught
    // before the text is read.
    if (text == nullptr || text == LPSTR_TEXTCALLBACKA)
        return std::string();
    if (IS_INTRESOURCE(text)) {
        // The buffer starts empty, so a string that can't be loaded gives an empty text; a longer
        // one is cut to 1023 characters.
        char buffer[1024] = "";
        LoadStringA(instance, static_cast<UINT>(reinterpret_cast<UINT_PTR>(text)), buffer, sizeof buffer);
        return buffer;
    }
    return text;
}

// The first match wins where a pair was added twice. A null info gives -1, so callers may use info
// freely once they have an index of 0 or more.
int FindTool(const ToolTipState& state, const TOOLINFOA* info) {
    if (info == nullptr)
        return -1;
    for (size_t i = 0; i < state.tools.size(); ++i)
        if (state.tools[i].window == info->hwnd && state.tools[i].id == info->uId)
            return static_cast<int>(i);
    return -1;
}

void Describe(const Tool& tool, TOOLINFOA& info) {
    info.uFlags = tool.flags;
    info.hwnd = tool.window;
    info.uId = tool.id;
    info.rect = tool.rect;
    info.hinst = tool.instance;
    info.lParam = tool.data;
}

bool Under(const Tool& tool, const MSG& message) {
    // The id of such a tool is the window handle itself, and its rectangle plays no part.
    if ((tool.flags & TTF_IDISHWND) != 0)
        return message.hwnd == reinterpret_cast<HWND>(tool.id);
    if (message.hwnd != tool.window)
        return false;
    // Mouse positions are relative to the window that got the message, so they fit the rectangle
    // only once the windows are known to be the same. Right and bottom are outside: 10 to 20 takes
    // in 10 up to 19.
    POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    return point.x >= tool.rect.left && point.x < tool.rect.right && point.y >= tool.rect.top &&
           point.y < tool.rect.bottom;
}

// The text of a callback tool, asked from the window the tool belongs to.
std::string AskText(HWND toolTip, const Tool& tool) {
    NMTTDISPINFOA record{};
    record.hdr.hwndFrom = toolTip;
    record.hdr.idFrom = tool.id;
    record.hdr.code = TTN_NEEDTEXTA;
    // The owner may write into szText, point lpszText at its own text, or put a string id there
    // with hinst; the first case leaves this pointer as it is.
    record.lpszText = record.szText;
    record.hinst = tool.instance;
    record.uFlags = tool.flags;
    record.lParam = tool.data;
    SendMessageA(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&record));
    // An owner that fills the whole array may leave no null, so the last character is forced to
    // one.
    record.szText[sizeof record.szText - 1] = '\0';
    if (record.lpszText == record.szText)
        return record.szText;
    return TextFrom(record.lpszText, record.hinst);
}

void Relay(HWND toolTip, const MSG* message) {
    auto state = StateOf<ToolTipState>(toolTip);
    if (!state || message == nullptr)
        return;
    if (message->message != WM_MOUSEMOVE) {
        // Button and wheel messages hide the tip. Anything outside this range changes nothing.
        if (message->message >= WM_LBUTTONDOWN && message->message <= WM_MOUSELAST)
            state->current = -1;
        return;
    }
    int found = -1;
    // Where tools overlap, the one added first wins.
    for (size_t i = 0; i < state->tools.size() && found < 0; ++i)
        if (Under(state->tools[i], *message))
            found = static_cast<int>(i);
    if (!state->active || found < 0) {
        state->current = -1;
        return;
    }
    // Moves within one tool end here, so the owner is asked for the text once per entry and not at
    // every move.
    if (found == state->current)
        return;
    // A copy, because AskText sends a message whose handler may change the list or destroy the
    // tooltip. For the same reason the state is fetched again before the result is stored.
    Tool tool = state->tools[static_cast<size_t>(found)];
    std::string text = tool.callback ? AskText(toolTip, tool) : tool.text;
    if (auto current = StateOf<ToolTipState>(toolTip)) {
        current->current = found;
        current->shown = text;
    }
}

} // namespace

LRESULT CALLBACK ToolTipProc(HWND toolTip, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        StoreState(toolTip, std::make_unique<ToolTipState>());
    auto state = StateOf<ToolTipState>(toolTip);
    if (!state)
        return DefWindowProcA(toolTip, message, wParam, lParam);
    // Only a TOOLINFOA for the messages that take one; TTM_RELAYEVENT and TTM_SETMAXTIPWIDTH read
    // lParam their own way.
    auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
    switch (message) {
    case WM_NCDESTROY:
        DropState(toolTip);
        break;
    case TTM_ADDTOOLA: {
        if (info == nullptr)
            return FALSE;
        Tool tool;
        tool.flags = info->uFlags;
        tool.window = info->hwnd;
        tool.id = info->uId;
        tool.rect = info->rect;
        tool.instance = info->hinst;
        tool.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
        // The text is copied or loaded now, so the caller's buffer may go away after the call. A
        // callback tool gets an empty text.
        tool.text = TextFrom(info->lpszText, info->hinst);
        tool.data = info->lParam;
        state->tools.push_back(std::move(tool));
        return TRUE;
    }
    case TTM_DELTOOLA: {
        int found = FindTool(*state, info);
        if (found >= 0) {
            state->tools.erase(state->tools.begin() + found);
            state->current = IndexAfterDelete(state->current, found);
        }
        return 0;
    }
    case TTM_NEWTOOLRECTA: {
        int found = FindTool(*state, info);
        if (found >= 0)
            state->tools[static_cast<size_t>(found)].rect = info->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXTA: {
        int found = FindTool(*state, info);
        if (found >= 0) {
            Tool& tool = state->tools[static_cast<size_t>(found)];
            tool.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
            tool.text = TextFrom(info->lpszText, info->hinst);
            // A tip on show takes a new fixed text at once; a tool turned into a callback keeps
            // the old one until it is entered again.
            if (found == state->current && !tool.callback)
                state->shown = tool.text;
        }
        return 0;
    }
    case TTM_GETTOOLINFOA: {
        int found = FindTool(*state, info);
        if (found < 0)
            return FALSE;
        Describe(state->tools[static_cast<size_t>(found)], *info);
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(state->tools.size());
    case TTM_GETCURRENTTOOLA:
        if (state->current < 0)
            return FALSE;
        if (info != nullptr)
            Describe(state->tools[static_cast<size_t>(state->current)], *info);
        return TRUE;
    case TTM_GETTEXTA: {
        int found = FindTool(*state, info);
        if (found < 0 || info->lpszText == nullptr)
            return 0;
        const Tool& tool = state->tools[static_cast<size_t>(found)];
        // The text of a callback tool is known only while its tip is shown; at other times the
        // empty stored text is given.
        const std::string& text = tool.callback && found == state->current ? state->shown : tool.text;
        // wParam is the size of the caller's buffer, and 0 is taken as 80.
        CopyCut(text, info->lpszText, wParam != 0 ? static_cast<int>(wParam) : 80);
        return 0;
    }
    case TTM_ACTIVATE:
        state->active = wParam != 0;
        // Activating again shows nothing by itself; the next mouse move over a tool does.
        if (!state->active)
            state->current = -1;
        return 0;
    case TTM_RELAYEVENT:
        Relay(toolTip, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_POP:
        // With current at -1, the next move counts as entering, even over the same tool.
        state->current = -1;
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        int previous = state->maxWidth;
        // The width is stored and reported back, starting at -1, and has no effect on the text.
        state->maxWidth = static_cast<int>(lParam);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return state->maxWidth;
    case TTM_SETDELAYTIME:
        return 0;
    default:
        break;
    }
    return DefWindowProcA(toolTip, message, wParam, lParam);
}

} // namespace standin::controls
