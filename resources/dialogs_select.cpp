// Dialog templates of the selection and settings tools: the object selection filter, its list
// choice and the system-variable browser.
#include "resource_parts.h"

#include "strings_select.h"

namespace {

// Lays out three windows as data: a filter editor, a small multiple-choice list, and a browser for
// system variables. In the editor, the conditions are listed at the top, composed in the left
// frame and stored under a name in the right one. The choice window has an empty caption, so the
// code that opens it supplies the title. The browser pairs a sorted list with fields for the
// selected entry, only one of which takes a new value. Entries and values are filled in at run
// time; the templates fix only layout, ids and behaviour.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The border is part of the style because a plain child edit control draws none.
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Read-only rather than disabled: the user can still tab into the field, select its text and copy
// it, while code can change it with the usual text calls.
constexpr DWORD kReadOnlyEdit = kEdit | ES_READONLY;
// None of these is a default button; the two windows that have one spell out BS_DEFPUSHBUTTON on
// their IDOK control. The filter window has neither, and applies through its own id,
// IDC_FILTER_APPLY.
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// Without CBS_SORT, entries stay in the order they are added, so an index can stand for a position
// in a table. The heights of 100 and 120 cover the opened list, which is why these rectangles
// overlap the rows beneath them.
constexpr DWORD kDropDownList = kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr DWORD kLabel = kChild | SS_LEFT;
// A frame is a sibling of the controls drawn inside it, not their parent. Moving one does not move
// its contents, and they are still reached through the dialog.
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;

} // namespace

// The X, Y and Z rows are 17 units apart, with boxes at 112, 129 and 146; a fourth at 163 would
// run into the buttons at 166. Each label, operator and box has its own id, so a row can be
// changed or disabled alone. The filter list is unsorted and keeps its conditions in sequence. The
// error line shows its sample text until code replaces or clears it. The variable description
// writes out its style instead of using kReadOnlyEdit, because ES_AUTOHSCROLL would stop a
// multiline box from wrapping.
TOOLBELT_RESOURCE_PART(dialogs_select) =
    {
        .dialogs =
            {
                {.id = IDD_FILTER,
                 .caption = "对象选择过滤器",
                 .fontName = "宋体",
                 .pointSize = 9,
                 .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                 .rect = {0, 0, 343, 240},
                 .controls =
                     {
                         {"LISTBOX",
                          IDC_FILTER_ITEMS,
                          "",
                          {7, 7, 329, 70},
                          kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
                         {"BUTTON", -1, "选择过滤器", {7, 82, 200, 120}, kGroupBox},
                         {"COMBOBOX", IDC_FILTER_PROPERTY, "", {14, 94, 120, 120}, kDropDownList},
                         {"BUTTON", IDC_FILTER_SELECT, "选择(E)...", {140, 93, 60, 14}, kButton},
                         {"STATIC", IDC_FILTER_X_LABEL, "X:", {14, 114, 10, 8}, kLabel},
                         {"COMBOBOX", IDC_FILTER_X_OPERATOR, "", {26, 112, 40, 100}, kDropDownList},
                         {"EDIT", IDC_FILTER_X, "", {70, 112, 130, 13}, kEdit},
                         {"STATIC", IDC_FILTER_Y_LABEL, "Y:", {14, 131, 10, 8}, kLabel},
                         {"COMBOBOX", IDC_FILTER_Y_OPERATOR, "", {26, 129, 40, 100}, kDropDownList},
                         {"EDIT", IDC_FILTER_Y, "", {70, 129, 130, 13}, kEdit},
                         {"STATIC", IDC_FILTER_Z_LABEL, "Z:", {14, 148, 10, 8}, kLabel},
                         {"COMBOBOX", IDC_FILTER_Z_OPERATOR, "", {26, 146, 40, 100}, kDropDownList},
                         {"EDIT", IDC_FILTER_Z, "", {70, 146, 130, 13}, kEdit},
                         {"BUTTON", IDC_FILTER_ADD, "添加至列表(&L)", {14, 166, 60, 14}, kButton},
                         {"BUTTON", IDC_FILTER_SUBSTITUTE, "替换(&S)", {78, 166, 50, 14}, kButton},
                         {"BUTTON",
                          IDC_FILTER_ADD_SELECTED,
                          "添加选择的对象(&E) <",
                          {132, 166, 70, 14},
                          kButton},
                         {"BUTTON", IDC_FILTER_EDIT_ITEM, "编辑项目(&I)", {14, 184, 60, 14}, kButton},
                         {"BUTTON", IDC_FILTER_DELETE_ITEM, "删除(&D)", {78, 184, 50, 14}, kButton},
                         {"BUTTON", IDC_FILTER_CLEAR, "清除列表(&C)", {132, 184, 70, 14}, kButton},
                         {"BUTTON", -1, "已命名的过滤器", {214, 82, 122, 120}, kGroupBox},
                         {"STATIC", -1, "当前(&U):", {220, 96, 36, 8}, kLabel},
                         {"COMBOBOX", IDC_FILTER_NAMED_LIST, "", {258, 94, 72, 100}, kDropDownList},
                         {"BUTTON", IDC_FILTER_SAVE_AS, "另存为(&V):", {220, 114, 50, 14}, kButton},
                         {"EDIT", IDC_FILTER_SAVE_AS_NAME, "", {274, 114, 56, 14}, kEdit},
                         {"BUTTON",
                          IDC_FILTER_DELETE_LIST,
                          "删除当前过滤器列表(&F)",
                          {220, 134, 110, 14},
                          kButton},
                         {"STATIC", IDC_FILTER_ERROR, "ERROR TEXT", {7, 206, 329, 8}, kLabel},
                         {"BUTTON", IDC_FILTER_APPLY, "应用(&A)", {7, 220, 50, 14}, kButton},
                         {"BUTTON", IDCANCEL, "取消", {62, 220, 50, 14}, kButton},
                         {"BUTTON", IDC_FILTER_HELP, "帮助(&H)", {286, 220, 50, 14}, kButton},
                     }},
                {.id = IDD_LIST_CHOICE,
                 .caption = "",
                 .fontName = "宋体",
                 .pointSize = 9,
                 .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                 .rect = {0, 0, 159, 132},
                 .controls =
                     {
                         {"STATIC", -1, "类型:", {7, 9, 24, 8}, kLabel},
                         {"EDIT", IDC_CHOICE_TYPE, "", {33, 7, 119, 13}, kEdit},
                         {"LISTBOX",
                          IDC_CHOICE_NAMES,
                          "",
                          {7, 24, 145, 82},
                          kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY |
                              LBS_MULTIPLESEL},
                         {"BUTTON", IDOK, "确定", {30, 111, 45, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                         {"BUTTON", IDCANCEL, "取消", {84, 111, 45, 14}, kButton},
                     }},
                {.id = IDD_SYSVAR,
                 .caption = "系统变量",
                 .fontName = "宋体",
                 .pointSize = 9,
                 .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                 .rect = {0, 0, 358, 189},
                 .controls =
                     {
                         {"EDIT", IDC_SYSVAR_FILTER, "", {7, 6, 96, 14}, kEdit},
                         {"LISTBOX",
                          IDC_SYSVAR_LIST,
                          "",
                          {7, 22, 96, 158},
                          kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY |
                              LBS_EXTENDEDSEL},
                         {"STATIC", -1, "新值：", {111, 11, 34, 8}, kChild | SS_LEFT},
                         {"EDIT", IDC_SYSVAR_NEW_VALUE, "", {146, 9, 205, 14}, kEdit},
                         {"STATIC", -1, "当前值：", {111, 26, 34, 8}, kChild | SS_LEFT},
                         {"EDIT", IDC_SYSVAR_CURRENT, "", {146, 24, 205, 14}, kReadOnlyEdit},
                         {"STATIC", -1, "初始值：", {111, 41, 34, 8}, kChild | SS_LEFT},
                         {"EDIT", IDC_SYSVAR_INITIAL, "", {146, 39, 205, 14}, kReadOnlyEdit},
                         {"STATIC", -1, "保存在：", {111, 57, 34, 8}, kChild | SS_LEFT},
                         {"EDIT", IDC_SYSVAR_SAVED_IN, "", {146, 55, 80, 14}, kReadOnlyEdit},
                         {"STATIC", -1, "类型：", {234, 57, 26, 8}, kChild | SS_LEFT},
                         {"EDIT", IDC_SYSVAR_TYPE, "", {262, 55, 89, 14}, kReadOnlyEdit},
                         {"EDIT",
                          IDC_SYSVAR_DESCRIPTION,
                          "",
                          {111, 72, 240, 78},
                          kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY},
                         {"BUTTON", IDC_SYSVAR_EXPORT, "导出全部...", {109, 153, 57, 14}, kButton},
                         {"BUTTON", IDC_SYSVAR_IMPORT, "导入...", {170, 153, 48, 14}, kButton},
                         {"BUTTON", IDC_SYSVAR_COMPARE, "与存储比较", {221, 153, 48, 14}, kButton},
                         {"STATIC", IDC_SYSVAR_STATUS, "", {112, 172, 232, 8}, kChild | SS_LEFT},
                         {"BUTTON", IDOK, "确定", {273, 153, 35, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                         {"BUTTON", IDCANCEL, "取消", {312, 153, 35, 14}, kButton},
                     }},
            },
};
