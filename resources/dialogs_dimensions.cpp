// Dialog templates of the dimension tools: the dimension-style export and import.
#include "resource_parts.h"

#include "strings_dimensions.h"

namespace {

// Defines a pair of file dialogs that share their upper part: a file box with a browse button, and
// the closing buttons at the right. Below that, the export dialog adds a list of styles and a
// choice of how much text-style data to include, while the import dialog adds a choice between
// keeping and overwriting. The constants keep the matching controls of both windows alike.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kFrame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefaultButton = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
// ES_AUTOHSCROLL lets a path longer than the box be typed; without it, input stops at the visible
// width.
constexpr DWORD kEdit = kChild | WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER;
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
// Starts a radio group; the kRadio entry that follows belongs to it. A template cannot set a check
// mark, so code has to choose the initial button.
constexpr DWORD kFirstRadio = kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;

} // namespace

// The style list allows extended selection, so code has to read a set of rows, not one current
// row. LBS_NOINTEGRALHEIGHT keeps its exact height instead of trimming it to whole rows: it starts
// at 52 and is 58 high, ending at 110, inside the frame that ends at 40 + 73 = 113.
TOOLBELT_RESOURCE_PART(dialogs_dimensions) = {
    .dialogs =
        {
            {.id = IDD_DIM_EXPORT,
             .caption = "标注样式输出",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kFrame,
             .rect = {0, 0, 184, 165},
             .controls =
                 {
                     {"BUTTON", IDOK, "确定", {129, 7, 50, 14}, kDefaultButton},
                     {"BUTTON", IDCANCEL, "取消", {129, 27, 50, 14}, kButton},
                     {"EDIT", IDC_DIM_EXPORT_FILE, "", {7, 16, 77, 14}, kEdit},
                     {"BUTTON", IDC_DIM_EXPORT_BROWSE, "浏览...", {85, 16, 37, 14}, kButton},
                     {"BUTTON", -1, "输出文件名", {4, 3, 122, 32}, kGroupBox},
                     {"BUTTON", -1, "可用标注样式", {4, 40, 122, 73}, kGroupBox},
                     {"LISTBOX",
                      IDC_DIM_EXPORT_STYLES,
                      "",
                      {8, 52, 114, 58},
                      kChild | WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL |
                          LBS_NOINTEGRALHEIGHT},
                     {"BUTTON", -1, "文本样式选项", {4, 117, 122, 41}, kGroupBox},
                     {"BUTTON",
                      IDC_DIM_EXPORT_NAME_ONLY,
                      "只包括文本样式名称(&T)",
                      {11, 129, 100, 10},
                      kFirstRadio},
                     {"BUTTON", IDC_DIM_EXPORT_FULL_INFO, "文本样式全部信息(&F)", {11, 143, 92, 10}, kRadio},
                 }},
            {.id = IDD_DIM_IMPORT,
             .caption = "标注样式输入",
             .fontName = "宋体",
             .pointSize = 9,
             .style = kFrame,
             .rect = {0, 0, 184, 87},
             .controls =
                 {
                     {"BUTTON", IDOK, "确定", {129, 7, 50, 14}, kDefaultButton},
                     {"BUTTON", IDCANCEL, "取消", {129, 27, 50, 14}, kButton},
                     {"EDIT", IDC_DIM_IMPORT_FILE, "", {7, 16, 77, 14}, kEdit},
                     {"BUTTON", IDC_DIM_IMPORT_BROWSE, "浏览...", {85, 16, 37, 14}, kButton},
                     {"BUTTON", -1, "输出文件名", {4, 3, 122, 32}, kGroupBox},
                     {"BUTTON", -1, "输入选项", {4, 39, 122, 40}, kGroupBox},
                     {"BUTTON", IDC_DIM_IMPORT_KEEP, "保留现有样式(&K)", {9, 52, 76, 10}, kFirstRadio},
                     {"BUTTON", IDC_DIM_IMPORT_OVERWRITE, "覆盖现有样式(&O)", {9, 66, 76, 10}, kRadio},
                 }},
        },
};
