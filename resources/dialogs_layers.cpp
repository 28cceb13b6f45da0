// Dialog templates of the layer tools: copying objects to a layer, the layer walk and its
// statistics; and the walk's pick button image, an arrow at a pick box.
#include "resource_parts.h"

#include "../layers/layer_dialog_ids.h"

namespace {

// Provides three layer windows and one button image as static data. The first window picks a
// target layer from a list or by name, the second browses layers with a filter and actions, and
// the third shows three counts. The image bytes come first because the table at the end refers to
// them by address and length. Keep them a true array: sizeof on a pointer would give the pointer's
// size and cut the image short. The data is only stored here under an id; putting it on the button
// is a separate step at run time.
const unsigned char kWalkPickBitmap[] = {
    0x42, 0x4d, 0xf6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x76, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00,
    0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80,
    0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x80, 0x00, 0x00, 0xc0, 0xc0, 0xc0,
    0x00, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0x00,
    0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0xff, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x77,
    0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77,
    0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x70, 0x07, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x00,
    0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x70, 0x07, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x00,
    0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x70, 0x07, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x00,
    0x77, 0x07, 0x77, 0x77, 0x77, 0x77, 0x77, 0x70, 0x07, 0x07, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x00,
    0x07, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x70, 0x07, 0x77, 0x77, 0x77, 0x77, 0x77, 0x70, 0x00, 0x44,
    0x47, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x44, 0x47, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x44, 0x47,
    0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77,
};

// Base for every control in these templates. WS_TABSTOP is left out so that labels, frames and the
// disabled count boxes do not take part in keyboard navigation; controls that the user operates
// add it themselves.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_SYSMENU gives the caption its close box, which in a dialog arrives as IDCANCEL, just like
// Escape. The statistics window has no button with that id, yet its handler can still receive the
// command.
constexpr DWORD kDialog = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

} // namespace

// In the walk window the only closing button is IDCANCEL, so its restore-on-exit check box has to
// be honoured on that path. BS_BITMAP makes the pick button show an image in place of text, but
// nothing in the template links it to IDB_WALK_PICK; code has to load the bitmap and send
// BM_SETIMAGE. The filter box is CBS_DROPDOWN, so patterns can be typed as well as chosen. The
// layer list there allows several rows, the one in the copy window a single row. The count boxes
// are disabled for the user, but code can still set their text.
TOOLBELT_RESOURCE_PART(dialogs_layers) = {
    .dialogs =
        {
            {.id = IDD_COPY_TO_LAYER,
             .caption = "改层复制",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kDialog,
             .rect = {0, 0, 207, 147},
             .controls =
                 {
                     {"STATIC", -1, "指定目标图层名", {4, 4, 100, 10}, kChild | SS_LEFT},
                     {"BUTTON", -1, "", {4, 12, 199, 105}, kChild | BS_GROUPBOX},
                     {"LISTBOX",
                      IDC_COPY_LAYER_LIST,
                      "",
                      {9, 21, 187, 68},
                      kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT},
                     {"BUTTON",
                      IDC_COPY_PICK,
                      "拾取(&P)<",
                      {9, 95, 40, 14},
                      kChild | WS_TABSTOP | BS_PUSHBUTTON},
                     {"EDIT",
                      IDC_COPY_LAYER_NAME,
                      "",
                      {53, 97, 143, 12},
                      kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
                     {"BUTTON", IDOK, "确定", {38, 123, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON", IDCANCEL, "取消", {131, 123, 50, 14}, kChild | WS_TABSTOP | BS_PUSHBUTTON},
                 }},
            {.id = IDD_LAYER_WALK,
             .caption = "图层浏览",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kDialog,
             .rect = {0, 0, 225, 153},
             .controls =
                 {
                     {"LISTBOX",
                      IDC_WALK_LIST,
                      "",
                      {7, 7, 140, 139},
                      kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_EXTENDEDSEL},
                     {"BUTTON",
                      IDC_WALK_PICK,
                      "",
                      {155, 7, 20, 18},
                      kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP},
                     {"COMBOBOX",
                      IDC_WALK_FILTER_TEXT,
                      "",
                      {155, 30, 63, 80},
                      kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL},
                     {"BUTTON",
                      IDC_WALK_FILTER,
                      "过滤(&F)",
                      {155, 48, 63, 10},
                      kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
                     {"BUTTON",
                      IDC_WALK_PURGE,
                      "清理(&P)",
                      {155, 64, 63, 14},
                      kChild | WS_TABSTOP | BS_PUSHBUTTON},
                     {"BUTTON",
                      IDC_WALK_RESTORE,
                      "退出时恢复",
                      {155, 112, 63, 10},
                      kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
                     {"BUTTON",
                      IDCANCEL,
                      "关闭(&C)",
                      {155, 132, 63, 14},
                      kChild | WS_TABSTOP | BS_PUSHBUTTON},
                 }},
            {.id = IDD_LAYER_STATS,
             .caption = "查看",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kDialog,
             .rect = {0, 0, 187, 93},
             .controls =
                 {
                     {"STATIC", -1, "图形中的图层数：", {7, 10, 90, 10}, kChild | SS_LEFT},
                     {"EDIT", IDC_STATS_LAYERS, "", {100, 8, 80, 12}, kChild | WS_BORDER | WS_DISABLED},
                     {"STATIC", -1, "选中图层数：", {7, 28, 90, 10}, kChild | SS_LEFT},
                     {"EDIT", IDC_STATS_SELECTED, "", {100, 26, 80, 12}, kChild | WS_BORDER | WS_DISABLED},
                     {"STATIC", -1, "选中图层上的对象数：", {7, 46, 90, 10}, kChild | SS_LEFT},
                     {"EDIT", IDC_STATS_OBJECTS, "", {100, 44, 80, 12}, kChild | WS_BORDER | WS_DISABLED},
                     {"BUTTON", IDOK, "确定", {68, 70, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                 }},
        },
    .bitmaps = {{IDB_WALK_PICK, {kWalkPickBitmap, sizeof kWalkPickBitmap}}},
};
