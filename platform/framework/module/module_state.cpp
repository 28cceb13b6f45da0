// The module state of the module this file is compiled into (object library framework_module,
// linked into every module and program that uses the framework). Its symbols are hidden, so each
// module keeps its own state; the program's state registers itself before main.
#include <afxwin.h>

namespace {

const char g_addressInModule = 0;

AFX_MODULE_STATE MakeModuleState() {
    HMODULE self = NULL;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         &g_addressInModule, &self);
    AFX_MODULE_STATE state = {};
    state.m_hCurrentInstanceHandle = self;
    state.m_hCurrentResourceHandle = self;
    state.m_bDLL = self != ::GetModuleHandleA(NULL);
    return state;
}

} // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    static AFX_MODULE_STATE state = MakeModuleState();
    static const bool registered = (afximpl::RegisterModuleState(&state), true);
    (void)registered;
    return &state;
}

namespace {
[[maybe_unused]] AFX_MODULE_STATE* const g_registeredAtLoad = AfxGetStaticModuleState();
} // namespace
