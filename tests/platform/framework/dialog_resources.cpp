// The resource table of the dialog test program.
#include "dialog_resources.h"

#include <windows.h>

#include <commctrl.h>
#include <resource_table.h>

using namespace dialog_test;

namespace {

// Builds the in-memory resources that the dialog tests load by number: one string, six dialog
// templates, a menu bar, an icon and a bitmap. Each control entry gives the window class, id,
// caption, rectangle and style, with starting items for some lists. The ids come from the header,
// which the dialog classes use as well, so a template and the handlers for its controls meet only
// through those numbers. The two style constants carry the bits shared by the templates and their
// controls. A control that must start hidden leaves this one out and names WS_CHILD alone, as
// kHidden does.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_SYSMENU is needed beyond the close box: the menu dialog appends its own item to the system
// menu, and a window without this style has none to extend. WS_VISIBLE is absent because the
// dialog manager shows a modal dialog itself once its initialisation has returned. kMenuDialog
// adds WS_MINIMIZEBOX on top of these bits.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// A 1 x 1 bitmap file of 24 bits: file header, information header, one padded row.
const unsigned char kBitmap[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
                                 0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
                                 0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0};

// An icon file: its header and one directory entry.
const unsigned char kIconFile[] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 40, 0, 0, 0, 22, 0, 0, 0};

} // namespace

// Controls are created in the order listed, which is also the tab order and decides the radio
// groups. A group runs from one WS_GROUP control to the next: kRadioA to kRadioC form the first,
// kRadioD and kRadioE the second, and the WS_GROUP on kLabel closes it. Moving an entry or
// dropping that bit changes what DDX_Radio counts. kDropList has no CBS_SORT, so its items keep
// their order and index 2 is the third. The text "#218" of kIcon must match kIconId. Designated
// fields have to follow the order of their declaration, so .menu comes after .controls.
VORL_RESOURCE_TABLE = {
    .strings = {{101, "关于样例(&A)..."}},
    .dialogs =
        {
            {.id = kSampleDialog,
             .caption = "样例对话框",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kDialogStyle,
             .rect = {0, 0, 320, 240},
             .controls =
                 {
                     {"BUTTON", IDOK, "确定", {250, 10, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON", IDCANCEL, "取消", {250, 28, 50, 14}, kChild | WS_TABSTOP},
                     {"BUTTON", kPick, "拾取(&P)<", {250, 46, 50, 14}, kChild | WS_TABSTOP},
                     {"BUTTON", kNested, "嵌套...", {250, 64, 50, 14}, kChild | WS_TABSTOP},
                     {"BUTTON", kBitmapButton, "", {250, 82, 50, 14}, kChild | WS_TABSTOP | BS_BITMAP},
                     {"BUTTON", kDisabled, "禁用", {250, 100, 50, 14}, kChild | WS_DISABLED},
                     {"STATIC", kHidden, "隐藏", {250, 118, 50, 10}, WS_CHILD},
                     {"BUTTON", -1, "选项", {7, 7, 110, 60}, kChild | BS_GROUPBOX},
                     {"BUTTON", kCheck, "自动复选", {14, 18, 80, 10}, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
                     {"BUTTON", kThreeState, "三态", {14, 30, 80, 10}, kChild | WS_TABSTOP | BS_AUTO3STATE},
                     {"BUTTON",
                      kRadioA,
                      "甲",
                      {14, 42, 30, 10},
                      kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON},
                     {"BUTTON", kRadioB, "乙", {46, 42, 30, 10}, kChild | BS_AUTORADIOBUTTON},
                     {"BUTTON", kRadioC, "丙", {78, 42, 30, 10}, kChild | BS_AUTORADIOBUTTON},
                     {"BUTTON",
                      kRadioD,
                      "丁",
                      {14, 54, 30, 10},
                      kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON},
                     {"BUTTON", kRadioE, "戊", {46, 54, 30, 10}, kChild | BS_AUTORADIOBUTTON},
                     {"STATIC", kLabel, "说明", {120, 7, 120, 10}, kChild | WS_GROUP | SS_LEFT},
                     {"STATIC", kIcon, "#218", {120, 20, 20, 20}, kChild | SS_ICON},
                     {"STATIC", kClickableLabel, "点我", {145, 20, 40, 10}, kChild | SS_NOTIFY},
                     {"EDIT",
                      kText,
                      "",
                      {120, 45, 120, 12},
                      kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
                     {"EDIT", kNumber, "", {120, 60, 50, 12}, kChild | WS_BORDER | WS_TABSTOP},
                     {"EDIT", kReal, "", {175, 60, 50, 12}, kChild | WS_BORDER | WS_TABSTOP},
                     {"EDIT", kReadOnly, "只读", {120, 75, 120, 24}, kChild | ES_MULTILINE | ES_READONLY},
                     {"LISTBOX",
                      kExtendedList,
                      "",
                      {7, 70, 100, 60},
                      kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL},
                     {"LISTBOX",
                      kSingleList,
                      "",
                      {7, 135, 100, 40},
                      kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY,
                      0,
                      {"c", "b", "a"}},
                     {"COMBOBOX",
                      kDropDown,
                      "",
                      {120, 105, 100, 60},
                      kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL},
                     {"COMBOBOX",
                      kDropList,
                      "",
                      {120, 120, 100, 60},
                      kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                      0,
                      {"零", "一", "二"}},
                     {WC_LISTVIEWA,
                      kListView,
                      "",
                      {7, 180, 200, 55},
                      kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                          LVS_SORTASCENDING},
                     {WC_TABCONTROLA, kTabs, "", {210, 120, 100, 20}, kChild | WS_TABSTOP},
                     {"RICHEDIT", kRichEdit, "", {210, 145, 100, 40}, kChild | ES_MULTILINE | ES_READONLY},
                     {"LISTBOX",
                      kMenuList,
                      "",
                      {230, 190, 80, 40},
                      kChild | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL},
                 }},
            {.id = kNestedDialog,
             .caption = "嵌套",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kDialogStyle,
             .rect = {20, 20, 150, 60},
             .controls =
                 {
                     {"EDIT", kNestedName, "", {7, 7, 136, 12}, kChild | WS_BORDER | WS_TABSTOP},
                     {"BUTTON", IDOK, "确定", {30, 40, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON", IDCANCEL, "取消", {90, 40, 50, 14}, kChild | WS_TABSTOP},
                 }},
            {.id = kMenuDialog,
             .caption = "菜单",
             .style = kDialogStyle | WS_MINIMIZEBOX,
             .rect = {0, 0, 160, 80},
             .controls = {{"BUTTON", IDOK, "确定", {50, 50, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON}},
             .menu = kMenuBar},
            {.id = kBrokenDialog,
             .caption = "坏",
             .style = kDialogStyle,
             .rect = {0, 0, 100, 50},
             .controls =
                 {
                     {"BUTTON", IDOK, "确定", {10, 10, 50, 14}, kChild | BS_DEFPUSHBUTTON},
                     {"NoSuchClass", 7, "", {10, 30, 50, 14}, kChild},
                 }},
            {.id = kPlainDialog,
             .caption = "Plain",
             .style = kDialogStyle,
             .rect = {0, 0, 120, 60},
             .controls =
                 {
                     {"EDIT", kPlainEdit, "", {5, 5, 100, 12}, kChild | WS_BORDER | WS_TABSTOP},
                     {"EDIT", kPlainNumber, "", {5, 20, 100, 12}, kChild | WS_BORDER | WS_TABSTOP},
                     {"BUTTON", IDOK, "OK", {5, 40, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON", IDCANCEL, "Cancel", {60, 40, 50, 14}, kChild | WS_TABSTOP},
                 }},
            {.id = kTipDialog,
             .caption = "Tips",
             .style = kDialogStyle,
             .rect = {0, 0, 120, 60},
             .controls =
                 {
                     {"BUTTON", IDOK, "OK", {5, 40, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON", kTipButton, "Tip", {60, 40, 50, 14}, kChild | WS_TABSTOP},
                 }},
        },
    .menus =
        {
            {kMenuBar,
             {{"文件(&F)",
               0,
               0,
               {{"新建...", kNew},
                rc::SEPARATOR,
                {"打开...", kOpen},
                {"最近", kGrayedAtOpen},
                {"退出", kExit}}}}},
        },
    .icons = {{kIconId, kIconFile}},
    .bitmaps = {{kBitmapId, kBitmap}},
};
