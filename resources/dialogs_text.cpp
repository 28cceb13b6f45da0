// Dialog templates of the text tools: the case of texts, and the options of joining texts into one
// multiline text.
#include "resource_parts.h"

#include "../text/text_resources.h"

namespace {

// Describes two modal-frame dialogs as constant data: one picks a single case conversion, the
// other sets the order of joined texts and whether the result wraps. Each template pairs control
// ids from text_resources.h with captions, rectangles and window styles. kRadio makes Windows
// clear the other radio buttons of the same group when one is clicked. No control carries
// WS_GROUP, so a second independent set of choices in one dialog would need that style at its
// start.
constexpr DWORD kRadio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;

} // namespace

// Stays outside the unnamed namespace, since inside it the name would have internal linkage and
// the exported table could not reach it. Rectangles are left, top, width, height in dialog units:
// OK at {18, 116, 50, 14} ends at 68, and Cancel runs from 81 to 131, leaving 18 on both sides of
// the width 149. Keep the letter after & unique within a dialog. No radio button is checked by the
// template itself.
TOOLBELT_RESOURCE_PART(dialogs_text) = {
    .dialogs =
        {
            {.id = IDD_TEXT_CASE,
             .caption = "TCASE-改变文本大小写",
             .fontName = "宋体",
             .pointSize = 9,
             .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
             .rect = {0, 0, 149, 143},
             .controls =
                 {
                     {"BUTTON",
                      IDOK,
                      "确定",
                      {18, 116, 50, 14},
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON",
                      IDCANCEL,
                      "取消",
                      {81, 116, 50, 14},
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
                     {"BUTTON", -1, "", {13, 10, 121, 97}, WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
                     {"BUTTON", IDC_CASE_SENTENCE, "句子大小写(&S)", {31, 23, 68, 10}, kRadio},
                     {"BUTTON", IDC_CASE_LOWER, "小写(&L)", {31, 38, 44, 10}, kRadio},
                     {"BUTTON", IDC_CASE_UPPER, "大写(&U)", {31, 53, 44, 10}, kRadio},
                     {"BUTTON", IDC_CASE_TITLE, "标题(&T)", {31, 68, 44, 10}, kRadio},
                     {"BUTTON", IDC_CASE_TOGGLE, "大小写切换(&G)", {31, 83, 68, 10}, kRadio},
                 }},
            {.id = IDD_TEXT_JOIN,
             .caption = "文字到多行文字选项",
             .fontName = "宋体",
             .pointSize = 9,
             .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
             .rect = {0, 0, 140, 113},
             .controls =
                 {
                     {"BUTTON",
                      IDOK,
                      "确定",
                      {13, 85, 50, 14},
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON",
                      IDCANCEL,
                      "取消",
                      {73, 85, 50, 14},
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
                     {"BUTTON", -1, "文字次序", {15, 12, 107, 49}, WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
                     {"BUTTON", IDC_JOIN_SELECTION_ORDER, "选择集次序(&S)", {24, 24, 68, 10}, kRadio},
                     {"BUTTON", IDC_JOIN_TOP_DOWN, "自上而下排序(&T)", {24, 40, 71, 10}, kRadio},
                     {"BUTTON",
                      IDC_JOIN_WORD_WRAP,
                      "创建自动换行多行文字(&W)",
                      {13, 67, 105, 10},
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
                 }},
        },
};
