// Resources of the runtime's dialog tests: the library's own parts, a dialog template for a
// subclass of the tooltip dialog base, and tooltip texts of several shapes.
#include "resource_parts.h"

#include "toolbelt_resource_parts.h"

// The own ids start at 4000, clear of the runtime's texts, which run from 2021 to 2617 in the
// strings test. String 4001 has a name and a description split by a line break, 4002 has no break,
// 4003 is one long run without a blank, and 4004 puts a short first line before a long run of
// two-byte characters. The dialog's static control shares the id 4001 with the first string.
VORL_RESOURCE_TABLE = {
    .strings =
        {
            {4001, "名称\n这是控件的说明"},
            {4002, "整段提示"},
            {4003, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                   "aaaaaaaaaaa"},
            {4004,
             "长\n图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图"
             "图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图图"},
        },
    .dialogs =
        {
            {.id = 4000,
             .caption = "探针",
             .fontName = "宋体",
             .pointSize = 9,
             .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
             .rect = {0, 0, 200, 100},
             .controls =
                 {
                     {"BUTTON",
                      IDOK,
                      "确定",
                      {20, 70, 50, 14},
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON", IDCANCEL, "取消", {100, 70, 50, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
                     {"EDIT", 4010, "", {20, 30, 100, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
                     {"STATIC", 4001, "名称", {20, 10, 100, 12}, WS_CHILD | WS_VISIBLE | SS_LEFT},
                 }},
        },
    .includes = {TOOLBELT_RESOURCE_PARTS},
};
