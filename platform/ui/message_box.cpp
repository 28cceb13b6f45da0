// MessageBox: shown in the transcript with its caption, text and buttons, answered from the user
// stream with one of its buttons, Enter (the default button) or Escape (where the platform lets
// Escape close the box).
#include <winuser_messagebox.h>

#include "shown_boxes.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <algorithm>
#include <string>

namespace {

struct ButtonSet {
    UINT style;
    int buttons[3];
    int count;
    int escape;   // what Escape answers; 0 when Escape does not close the box
    int fallback; // the answer when the stream has failed
};

// Escape closes a box that has a Cancel button (answering IDCANCEL) or only an OK button (IDOK).
constexpr ButtonSet kButtonSets[] = {
    {MB_OK, {IDOK}, 1, IDOK, IDOK},
    {MB_OKCANCEL, {IDOK, IDCANCEL}, 2, IDCANCEL, IDCANCEL},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 3, 0, IDABORT},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, 3, IDCANCEL, IDCANCEL},
    {MB_YESNO, {IDYES, IDNO}, 2, 0, IDNO},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, 2, IDCANCEL, IDCANCEL},
    {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, 3, IDCANCEL, IDCANCEL},
};

const ButtonSet* FindButtonSet(UINT type) {
    for (const ButtonSet& set : kButtonSets)
        if (set.style == (type & MB_TYPEMASK))
            return &set;
    return nullptr;
}

const char* IconName(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return "error";
    case MB_ICONQUESTION:
        return "question";
    case MB_ICONEXCLAMATION:
        return "warning";
    case MB_ICONASTERISK:
        return "information";
    }
    return nullptr;
}

// The word that answers with a button: "ok", "cancel", ...
std::string AnswerWord(int id) {
    standin::Action answer;
    answer.kind = standin::ActionKind::Answer;
    answer.answer = id;
    return standin::FormatAction(answer).substr(2);
}

// A text as the transcript shows it: CR LF line ends as LF.
std::string Lines(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

} // namespace

extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const ButtonSet* set = FindButtonSet(type);
    if (!set)
        return 0;
    std::string shownCaption = caption ? caption : "错误";
    std::string shownText = text ? text : "";
    int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    int defaultButton = set->buttons[defaultIndex < set->count ? defaultIndex : 0];

    std::string buttons;
    for (int i = 0; i < set->count; ++i)
        buttons += (i ? ", " : "") + AnswerWord(set->buttons[i]);
    std::string buttonLine = "== buttons: " + buttons + " (Enter: " + AnswerWord(defaultButton) + ")\n";

    standin::Transcript& transcript = standin::Transcript::Get();
    transcript.StartLine();
    const char* icon = IconName(type);
    transcript.Write("== message box \"" + shownCaption + "\"" +
                     (icon ? std::string(" (") + icon + ")" : "") + "\n");
    if (!shownText.empty()) {
        transcript.Write(Lines(shownText));
        transcript.StartLine();
    }
    transcript.Write(buttonLine);

    standin::Asking asking;
    asking.what = "the message box \"" + shownCaption + "\" (" + buttons + ")";
    asking.kinds = {standin::ActionKind::Answer, standin::ActionKind::Enter, standin::ActionKind::Escape};
    asking.prompt = buttonLine;
    asking.check = [set](const standin::Action& action) -> std::string {
        if (action.kind == standin::ActionKind::Answer &&
            std::find(set->buttons, set->buttons + set->count, action.answer) == set->buttons + set->count)
            return "not one of its buttons";
        if (action.kind == standin::ActionKind::Escape && !set->escape)
            return "Escape does not close a box without a Cancel or a lone OK button";
        return {};
    };
    standin::Action action = standin::UserStream::Get().Take(asking);

    // Escape here is either accepted (the box has an Escape answer) or the failed stream's.
    int answer = set->escape ? set->escape : set->fallback;
    if (action.kind == standin::ActionKind::Answer)
        answer = action.answer;
    else if (action.kind == standin::ActionKind::Enter)
        answer = defaultButton;
    standin::MessageBoxRecords().push_back({owner, shownCaption, shownText, type, answer});
    return answer;
}

extern "C" BOOL MessageBeep(UINT) { return TRUE; }
