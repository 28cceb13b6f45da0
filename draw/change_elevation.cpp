// CHANGEZ: one typed elevation for every selected object, through the host's CHANGE command.
#include "draw_edit_strings.h"
#include "draw_support.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/command_table.h>

int C_changeZ(ResultBuffer*) {
    CCommandGuard guard;
    sds_printf("%s", (LPCTSTR)DrawText(IDS_CHANGEZ_SELECT));
    SelectionSetName selection = {};
    // A failed selection made no set, so there is none to free.
    if (sds_ssget(nullptr, nullptr, nullptr, nullptr, &selection) != STATUS_OK)
        return STATUS_ERROR;
    int32_t count = 0;
    sds_sslength(&selection, &count);
    if (count > 0) {
        double elevation = 0.0;
        int status = sds_getreal(DrawText(IDS_CHANGEZ_VALUE), &elevation);
        if (status == STATUS_CANCEL) {
            sds_ssfree(&selection);
            return STATUS_CANCEL;
        }
        if (status != STATUS_OK)
            elevation = 0.0;
        sds_command(TYPE_STRING, "_.change", TYPE_SELSET, &selection, TYPE_STRING, "", TYPE_STRING, "p",
                    TYPE_STRING, "e", TYPE_REAL, elevation, TYPE_STRING, "", 0);
    }
    sds_ssfree(&selection);
    sds_printf(DrawText(IDS_CHANGEZ_DONE), static_cast<long>(count));
    return STATUS_OK;
}
