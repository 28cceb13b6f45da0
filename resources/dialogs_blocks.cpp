// Dialog templates of the block tools: the block replacement (two stages: the block to replace,
// then the block to use) and the block to external reference.
#include "resource_parts.h"

#include "dialogs_blocks.h"

namespace {

// Describes two dialogs built on one plan: a stage line, a framed list with a pick button and a
// name box, then the two closing buttons and a message line. Both give matching controls the same
// ids, so the same handling code can serve either window, provided it looks controls up in its own
// dialog. The style here has no WS_VISIBLE; a modal dialog is shown by the dialog manager once it
// has been initialised.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Holds only what a shown child window needs; tab stops, borders and class-specific bits are added
// at each control. Leaving it out hides a control, as the first template does with its message
// line.
constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;

} // namespace

// The closing buttons carry their own ids rather than IDOK and IDCANCEL. Enter reaches
// IDC_BLOCK_OK through BS_DEFPUSHBUTTON, but Escape still sends IDCANCEL, so a handler has to
// expect both that and IDC_BLOCK_CANCEL. In the first template the stage text is empty and the
// message line hidden, so code has to fill the one and show the other; in the second the stage
// text is fixed and the message line is visible but empty. LBS_SORT means a row's index need not
// match the order of insertion.
TOOLBELT_RESOURCE_PART(dialogs_blocks) = {
    .dialogs =
        {
            {.id = IDD_BLOCK_CONVERT,
             .caption = "块转换",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kDialogStyle,
             .rect = {0, 0, 229, 169},
             .controls =
                 {
                     {"STATIC", IDC_BLOCK_STAGE, "", {13, 7, 135, 8}, kVisible | SS_LEFT},
                     {"BUTTON", -1, "", {12, 16, 204, 112}, kVisible | BS_GROUPBOX},
                     {"LISTBOX",
                      IDC_BLOCK_LIST,
                      "",
                      {18, 25, 192, 76},
                      kVisible | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY},
                     {"BUTTON",
                      IDC_BLOCK_PICK,
                      "拾取[&P]<",
                      {19, 107, 50, 14},
                      kVisible | WS_TABSTOP | BS_PUSHBUTTON},
                     {"EDIT",
                      IDC_BLOCK_NAME,
                      "",
                      {73, 108, 136, 14},
                      kVisible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
                     {"BUTTON",
                      IDC_BLOCK_OK,
                      "确定",
                      {45, 134, 50, 14},
                      kVisible | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON",
                      IDC_BLOCK_CANCEL,
                      "取消",
                      {125, 134, 50, 14},
                      kVisible | WS_TABSTOP | BS_PUSHBUTTON},
                     {"STATIC", IDC_BLOCK_NOT_FOUND, "", {17, 153, 179, 8}, WS_CHILD | SS_LEFT},
                 }},
            {.id = IDD_BLOCK_TO_XREF,
             .caption = "块替换为外部参照",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kDialogStyle,
             .rect = {0, 0, 226, 167},
             .controls =
                 {
                     {"STATIC",
                      IDC_BLOCK_STAGE,
                      "选择一个被替换为外部参照的块。",
                      {13, 10, 135, 8},
                      kVisible | SS_LEFT},
                     {"BUTTON", -1, "", {7, 19, 212, 112}, kVisible | BS_GROUPBOX},
                     {"LISTBOX",
                      IDC_BLOCK_LIST,
                      "",
                      {12, 29, 201, 76},
                      kVisible | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY},
                     {"BUTTON",
                      IDC_BLOCK_PICK,
                      "拾取[&P]<",
                      {17, 110, 50, 14},
                      kVisible | WS_TABSTOP | BS_PUSHBUTTON},
                     {"EDIT",
                      IDC_BLOCK_NAME,
                      "",
                      {73, 111, 136, 14},
                      kVisible | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
                     {"BUTTON",
                      IDC_BLOCK_OK,
                      "确定",
                      {45, 137, 50, 14},
                      kVisible | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON",
                      IDC_BLOCK_CANCEL,
                      "取消",
                      {125, 137, 50, 14},
                      kVisible | WS_TABSTOP | BS_PUSHBUTTON},
                     {"STATIC", IDC_BLOCK_NOT_FOUND, "", {15, 151, 179, 8}, kVisible | SS_LEFT},
                 }},
        },
};
