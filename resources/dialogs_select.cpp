// Dialog templates of the selection and settings tools: the system-variable browser.
#include "resource_parts.h"

#include "strings_select.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kReadOnlyEdit = kEdit | ES_READONLY;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;

} // namespace

TOOLBELT_RESOURCE_PART(dialogs_select) = {
    .dialogs =
        {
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
                      kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL},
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
