// Dialog template of the coordinate annotation: its options dialog.
#include "resource_parts.h"

#include "strings_annotation.h"

namespace {

// Lays out one options dialog as a table: shared style sets first, then a template whose controls
// combine them. Each control gives its window class, id, text, rectangle (x, y, width, height in
// dialog units) and style, and some add list entries. The order of the controls matters as much as
// their positions, because it sets the tab order and decides which radio buttons exclude each
// other.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kFrame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefaultButton = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
// The list only offers its entries, with no free typing. A combo box's height includes the opened
// list, so 57 or 72 units do not show while it is closed.
constexpr DWORD kDropList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
// WS_GROUP opens a group that runs, in template order, to the next control with WS_GROUP. Checking
// one automatic radio button clears the others in its group, so the first button of each set needs
// this style and the rest use kRadio.
constexpr DWORD kFirstRadio = kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kLabel = kChild | SS_LEFT;

} // namespace

// X/Y and A/B form one radio group, and the next kFirstRadio ends it. WS_GROUP on the top preview
// label closes the coordinate-type group. The mouse and hotkey buttons are hidden by masking out
// WS_VISIBLE alone, so the mouse button keeps WS_GROUP and the pair stays apart from the
// world/user choice. Sorting leaves the precision entries in order, since each is a prefix of the
// next: "0.000" is at index 3 and has three decimals. The unit list is unsorted and keeps its
// written order.
TOOLBELT_RESOURCE_PART(dialogs_annotation) = {
    .dialogs =
        {
            {.id = IDD_ZZBD,
             .caption = "注坐标点",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kFrame,
             .rect = {0, 0, 224, 119},
             .controls =
                 {
                     {"BUTTON", IDOK, "确定", {168, 75, 50, 14}, kDefaultButton},
                     {"BUTTON", IDCANCEL, "取消", {168, 98, 50, 14}, kButton},
                     {"STATIC", -1, "单位：", {9, 10, 25, 8}, kLabel},
                     {"COMBOBOX", IDC_ZZBD_UNIT, "", {36, 7, 72, 57}, kDropList, 0, {"米", "毫米"}},
                     {"STATIC", -1, "精度：", {122, 10, 25, 8}, kLabel},
                     {"COMBOBOX",
                      IDC_ZZBD_PRECISION,
                      "",
                      {147, 7, 72, 72},
                      kDropList | CBS_SORT,
                      0,
                      {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"}},
                     {"BUTTON", -1, "", {73, 21, 40, 43}, kGroupBox},
                     {"BUTTON", -1, "", {116, 21, 46, 43}, kGroupBox},
                     {"BUTTON", -1, "", {163, 21, 56, 43}, kGroupBox},
                     {"BUTTON", IDC_ZZBD_XY, "X/Y", {79, 32, 28, 10}, kFirstRadio},
                     {"BUTTON", IDC_ZZBD_AB, "A/B", {79, 49, 28, 10}, kRadio},
                     {"BUTTON", IDC_ZZBD_XA_ABOVE, "XA在上", {119, 32, 40, 10}, kFirstRadio},
                     {"BUTTON", IDC_ZZBD_XA_BELOW, "XA在下", {119, 49, 40, 10}, kRadio},
                     {"BUTTON", IDC_ZZBD_SURVEYING, "大地坐标", {170, 32, 48, 10}, kFirstRadio},
                     {"BUTTON", IDC_ZZBD_ORDINARY, "普通坐标", {170, 49, 48, 10}, kRadio},
                     {"STATIC", IDC_ZZBD_PREVIEW_TOP, "X=1234", {11, 37, 55, 8}, kLabel | WS_GROUP},
                     {"STATIC", IDC_ZZBD_PREVIEW_BOTTOM, "Y=1234", {11, 56, 55, 8}, kLabel},
                     {"STATIC", IDC_ZZBD_PREVIEW_LINE, "------", {11, 47, 55, 8}, kLabel},
                     {"BUTTON", -1, "", {73, 63, 89, 48}, kGroupBox},
                     {"BUTTON", -1, "", {7, 21, 65, 90}, kGroupBox},
                     {"BUTTON", IDC_ZZBD_WORLD, "按世界坐标定值", {84, 77, 72, 10}, kFirstRadio},
                     {"BUTTON", IDC_ZZBD_USER, "按用户坐标定值", {84, 93, 72, 10}, kRadio},
                     {"BUTTON",
                      IDC_ZZBD_MOUSE,
                      "鼠标变方向",
                      {84, 109, 56, 10},
                      (kFirstRadio & ~WS_VISIBLE) | WS_DISABLED},
                     {"BUTTON", IDC_ZZBD_HOTKEY, "热键变方向", {10, 109, 56, 10}, kRadio & ~WS_VISIBLE},
                     {"BUTTON", IDC_ZZBD_CROSS, "十字标记点", {9, 93, 56, 10}, kCheck},
                     {"BUTTON", IDC_ZZBD_STRETCH, "标注线拉伸", {9, 77, 60, 10}, kCheck},
                 }},
        },
};
