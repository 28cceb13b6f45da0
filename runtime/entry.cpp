// The library's entry point and its request loop with the host: registration of the names of
// g_commandTable on a load request, dispatch of a call request to the handler of its entry.
#include <toolbelt/command_table.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/request_loop.h>

#include <afxwin.h>

#include <cstdio>

namespace {

// Keeps the library in a loop that waits for host requests and answers each with the status of the
// one before. Loading registers table indexes as function codes, and a call brings such a code
// back to pick the handler. The entry point must fetch the host's globals before the loop starts,
// since the loop never returns.
int LoadFunctions() {
    for (int code = 0; code < COMMAND_TABLE_SIZE; ++code) {
        // The first refused name ends the registration; names defined before it are not withdrawn
        // here.
        if (sds_defun(g_commandTable[code].name, code) == 0)
            return STATUS_ERROR;
    }
    return STATUS_OK;
}

void OnUnload() {}

int DispatchFunction() {
    int code = sds_getfuncode();
    // Valid codes run from 0 to 98; the check comes before the table is indexed.
    if (code < 0 || code >= COMMAND_TABLE_SIZE) {
        sds_fail("Received nonexistent function code.");
        return STATUS_ERROR;
    }
    ResultBuffer* args = sds_getargs();
    int status = g_commandTable[code].handler(args);
    sds_relrb(args);
    return status;
}

[[noreturn]] void RunLinkLoop(int argc, char* argv[]) {
    sds_init(argc, argv);
    short status = LINK_OK;
    for (;;) {
        int request = sds_link(status);
        if (request < 0) {
            char message[80];
            std::snprintf(message, sizeof message, "Voduri: bad status from sds_link() = %d\n", request);
            sds_printf("%s", message);
            sds_exit(-1);
        }
        // Without this reset, an unload or unknown request would repeat the failure of an earlier
        // call.
        status = LINK_OK;
        switch (request) {
        case REQUEST_LOAD:
            status = LinkStatusOf(LoadFunctions());
            sds_printf("\nProject loaded.\n");
            break;
        case REQUEST_UNLOAD:
            OnUnload();
            break;
        case REQUEST_CALL:
            status = LinkStatusOf(DispatchFunction());
            break;
        default:
            break;
        }
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SDS_EntryPoint() {
    // Makes MFC look up resources in this library's module rather than the host's.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HINSTANCE instance = NULL;
    SDS_GetGlobals(g_appName, &g_hwndMain, &instance);
    char* argv[] = {g_appName};
    RunLinkLoop(1, argv);
}
