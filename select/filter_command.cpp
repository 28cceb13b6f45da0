// FILTER: runs the filter dialog until it ends, opening it again in the state it kept after the
// user picked an object for it. The named lists live for the run only; the file keeps them.
#include "filter_dialog.h"
#include "filter_file.h"

#include <toolbelt/command_table.h>
#include <toolbelt/module_handle.h>

void FreeNamedFilters() {
    for (auto& entry : g_namedFilterTable)
        entry.second.m_items.RemoveAll();
    g_namedFilterTable.clear();
}

extern "C" int C_filter(ResultBuffer*) {
    FilterDlgState state;
    for (;;) {
        CFilterDlg dialog(CWnd::FromHandle(sds_getmainhwnd()));
        dialog.m_state = state;
        INT_PTR result = dialog.DoModal();
        // Only a pick reopens the dialog, and only when the pick was not given up.
        if (result != FILTER_RESULT_PICK || g_pickAborted)
            break;
        state = dialog.m_state;
        state.m_bFirstOpen = false;
    }
    FreeNamedFilters();
    ForgetMalformedFilterFile();
    sds_retvoid();
    return STATUS_OK;
}
