// The host's own dialog templates: the layer dialog of DDLMODES.
#include "host_dialogs.h"

#include <windows.h>

#include <resource_table.h>

namespace {

// Base style of the controls in the template. WS_VISIBLE has to be given here, since a child
// window created without it stays hidden until it is shown explicitly.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// OK does not use this style, because it carries BS_DEFPUSHBUTTON in place of BS_PUSHBUTTON to
// become the default button.
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;

} // namespace

// Rectangles are x, y, width and height. The button column steps down by 17, a height of 14 and a
// gap of 3, and its right edge is 165 + 68 = 233, which leaves a margin of 7 in the width of 240.
// A new button in the column means moving the color row at 128 and perhaps the bottom row at 155.
VORL_RESOURCE_TABLE = {
    .dialogs =
        {
            {.id = IDD_HOST_LAYERS,
             .caption = "Layer Properties",
             .fontName = "MS Shell Dlg",
             .pointSize = 8,
             .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
             .rect = {0, 0, 240, 176},
             .controls =
                 {
                     {"LISTBOX",
                      IDC_HOST_LAYER_LIST,
                      "",
                      {7, 7, 150, 140},
                      kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL},
                     {"BUTTON", IDC_HOST_LAYER_ON, "On", {165, 7, 68, 14}, kButton},
                     {"BUTTON", IDC_HOST_LAYER_OFF, "Off", {165, 24, 68, 14}, kButton},
                     {"BUTTON", IDC_HOST_LAYER_FREEZE, "Freeze", {165, 41, 68, 14}, kButton},
                     {"BUTTON", IDC_HOST_LAYER_THAW, "Thaw", {165, 58, 68, 14}, kButton},
                     {"BUTTON", IDC_HOST_LAYER_LOCK, "Lock", {165, 75, 68, 14}, kButton},
                     {"BUTTON", IDC_HOST_LAYER_UNLOCK, "Unlock", {165, 92, 68, 14}, kButton},
                     {"BUTTON", IDC_HOST_LAYER_CURRENT, "Current", {165, 109, 68, 14}, kButton},
                     {"EDIT",
                      IDC_HOST_LAYER_COLOUR_TEXT,
                      "",
                      {165, 128, 30, 13},
                      kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
                     {"BUTTON", IDC_HOST_LAYER_COLOUR, "Color", {199, 128, 34, 14}, kButton},
                     {"BUTTON", IDOK, "OK", {127, 155, 50, 14}, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON", IDCANCEL, "Cancel", {183, 155, 50, 14}, kButton},
                 }},
        },
};
