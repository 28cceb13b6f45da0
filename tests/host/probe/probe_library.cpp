// A small library the host loads in its tests, playing the library's side of the request loop as
// the real one does: a table of names registered on every load (stopping at the first refusal),
// calls dispatched by function code with a range check, a negative request code reported and
// answered with sds_exit. Its names:
//   c:HELLO   prints "Hello from the probe." and succeeds
//   c:CANCEL  fails as a command the user escaped from
//   c:COUNT   prints how often it ran since this load (its static objects are fresh per load)
//   c:LINE    makes a line from (0,0) to (1,1) with sds_entmake
//   c:ERASE1  asks for one object with sds_entsel and erases it
//   c:FAILSAVE asks for a file (a Linux path) whose next replacement is then refused when it is put
//             in place, the last step of a write, as a missing permission would refuse it
//   probe-echo  a LISP function giving back its arguments with sds_retlist
//   probe-nil   a LISP function giving nil
#include <sds.h>

#include "standin/filefaults.h"

#include <winerror.h>

#include <cstdio>

namespace {

using Handler = int (*)(ResultBuffer* arguments);

struct Entry {
    const char* name;
    Handler handler;
};

// Built when the library is loaded, destroyed when it is unloaded: shows that each load has
// fresh static objects.
struct LoadCounter {
    int calls = 0;
    ~LoadCounter() { sds_printf("Probe unloaded after %d counted calls.\n", calls); }
};
LoadCounter counter;

int Hello(ResultBuffer*) {
    sds_printf("Hello from the probe.\n");
    sds_retvoid();
    return STATUS_OK;
}

int Cancel(ResultBuffer*) { return STATUS_CANCEL; }

int Count(ResultBuffer*) {
    sds_printf("Counted %d.\n", ++counter.calls);
    sds_retvoid();
    return STATUS_OK;
}

int Line(ResultBuffer*) {
    Point3 from = {0, 0, 0};
    Point3 to = {1, 1, 0};
    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "LINE", 10, from, 11, to, 0);
    int status = sds_entmake(list);
    sds_relrb(list);
    sds_retvoid();
    return status;
}

int EraseOne(ResultBuffer*) {
    EntityName entity;
    Point3 point;
    int status = sds_entsel("\nObject to erase: ", &entity, point);
    if (status == STATUS_OK)
        status = sds_entdel(&entity);
    if (status == STATUS_OK)
        sds_printf("Erased.\n");
    sds_retvoid();
    return status;
}

int FailSave(ResultBuffer*) {
    char path[512] = "";
    int status = sds_getstring(1, "\nFile whose next write fails at the end: ", path);
    if (status == STATUS_OK)
        standin::InjectFileFailure(path, standin::FileOperation::Rename, ERROR_ACCESS_DENIED);
    sds_retvoid();
    return status;
}

int Echo(ResultBuffer* arguments) {
    sds_retlist(arguments);
    return STATUS_OK;
}

int Nil(ResultBuffer*) {
    sds_retnil();
    return STATUS_OK;
}

const Entry kTable[] = {{"c:HELLO", Hello},   {"c:CANCEL", Cancel},   {"C:COUNT", Count},
                        {"c:LINE", Line},     {"c:ERASE1", EraseOne}, {"c:FAILSAVE", FailSave},
                        {"probe-echo", Echo}, {"probe-nil", Nil}};
constexpr int kEntries = sizeof kTable / sizeof kTable[0];

int Register() {
    for (int i = 0; i < kEntries; ++i)
        if (sds_defun(kTable[i].name, i) == 0)
            return STATUS_ERROR;
    return STATUS_OK;
}

int Dispatch() {
    int code = sds_getfuncode();
    if (code < 0 || code >= kEntries) {
        sds_fail("Received nonexistent function code.");
        return STATUS_ERROR;
    }
    ResultBuffer* arguments = sds_getargs();
    int status = kTable[code].handler(arguments);
    sds_relrb(arguments);
    return status;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SDS_EntryPoint() {
    char name[512];
    HWND window = nullptr;
    HINSTANCE instance = nullptr;
    SDS_GetGlobals(name, &window, &instance);
    char* argv[] = {name};
    sds_init(1, argv);
    int status = LINK_OK;
    for (;;) {
        int request = sds_link(status);
        if (request < 0) {
            sds_printf("Probe: bad status from sds_link() = %d\n", request);
            sds_exit(-1);
        }
        status = LINK_OK;
        if (request == REQUEST_LOAD) {
            status = Register() == STATUS_OK ? LINK_OK : LINK_ERROR;
            sds_printf("\nProbe loaded.\n");
        } else if (request == REQUEST_CALL)
            status = Dispatch() == STATUS_OK ? LINK_OK : LINK_ERROR;
    }
}
