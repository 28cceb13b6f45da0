// Dialog templates of the command runtime: the yes/no question of vx_get_yes_no.
#include "resource_parts.h"

#include "resource.h"

// Asks a yes/no question using the standard ids: yes is IDOK and no is IDCANCEL. Enter therefore
// answers yes by default, while Escape and the close box count as no. Callers must test for these
// ids, not IDYES and IDNO. The prompt has its own id so its text can be replaced.
TOOLBELT_RESOURCE_PART(dialogs_runtime) = {
    .dialogs =
        {
            {.id = IDD_YES_NO,
             .caption = "VORL提示：",
             .fontName = "宋体",
             .pointSize = 9,
             .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
             .rect = {0, 0, 196, 57},
             .controls =
                 {
                     {"BUTTON",
                      IDOK,
                      "是(&Y)",
                      {36, 36, 50, 14},
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON",
                      IDCANCEL,
                      "否(&N)",
                      {109, 36, 50, 14},
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
                     {"STATIC", IDC_YES_NO_PROMPT, "说明", {7, 0, 182, 31}, WS_CHILD | WS_VISIBLE | SS_LEFT},
                 }},
        },
};
