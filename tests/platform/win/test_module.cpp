// A module for the module and resource tests: a resource table of every kind, an exported function,
// and a DllMain that reports to the test program (or, built with TEST_MODULE_REFUSES_ATTACH,
// refuses to load).
#include <windows.h>
#include <resource_table.h>

// Defined by the test program, which exports its symbols.
extern "C" void WinTestModuleEvent(const char* event, const char* modulePath);

namespace {

// A 1 x 1 icon file: header, one directory entry, and the image it points at.
const unsigned char kIcon[] = {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 32, 0, 48, 0, 0,   0,   22, 0, 0, 0, 40, 0,
                               0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0, 0,  0, 0,   0,   8,  0, 0, 0, 0,  0,
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0,  0, 255, 255, 0,  0, 0, 0};

// A 1 x 1 bitmap file of 24 bits: file header, information header, one padded row.
const unsigned char kBitmap[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0, 1, 0,
                                 0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0, 0,   0, 0, 0,
                                 0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 0};

const unsigned char kTypeLibrary[] = {'M', 'S', 'F', 'T', 2, 0, 1, 0};

// A second part of the table, as a large table would be split over files.
const rc::ResourceTable kMoreStrings = {
    .strings = {{3001, "from the second part"}, {2001, "shadowed by the first part"}},
};

} // namespace

VORL_RESOURCE_TABLE = {
    .strings =
        {
            {2001, "Hello"},
            {2002, "\n函数被取消!"},
            {2003, ""},
            {0xFFFF, "last id"},
        },
    .dialogs =
        {
            {.id = 138,
             .caption = "VORL提示：",
             .fontName = "宋体",
             .pointSize = 9,
             .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
             .rect = {0, 0, 196, 57},
             .controls =
                 {
                     {"BUTTON",
                      1,
                      "是(&Y)",
                      {36, 36, 50, 14},
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
                     {"BUTTON", 2, "否(&N)", {109, 36, 50, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
                     {"STATIC", 1027, "说明", {7, 0, 182, 31}, WS_CHILD | WS_VISIBLE | SS_LEFT},
                     {"COMBOBOX",
                      200,
                      "",
                      {10, 40, 60, 80},
                      WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT,
                      0,
                      {"0", "0.0", "0.00"}},
                 },
             .menu = 131},
            {.id = "NAMEDDIALOG",
             .caption = "named",
             .style = WS_POPUP,
             .rect = {0, 0, 10, 10},
             .controls = {}},
        },
    .menus =
        {
            {131,
             {
                 {"文件",
                  0,
                  0,
                  {
                      {"新建...", 57600},
                      rc::SEPARATOR,
                      {"打开...", 57601, MF_GRAYED},
                      {"最近", 0, 0, {{"一", 40001, MF_CHECKED}}},
                      {"退出", 1010},
                  }},
             }},
        },
    .icons = {{218, kIcon}},
    .bitmaps = {{137, kBitmap}},
    .custom =
        {
            {"REGISTRY", 101, "HKCR\n{\n\tNoRemove CLSID\n}\n"},
            {"TYPELIB", 1, kTypeLibrary},
        },
    .includes = {&kMoreStrings},
};

// The module's own handle as its static construction finds it, as the framework's module state does.
HMODULE FindSelf() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&FindSelf), &self);
    return self;
}

const HMODULE g_selfAtConstruction = FindSelf();

extern "C" __attribute__((visibility("default"))) int ResTestAnswer() { return 42; }

extern "C" __attribute__((visibility("default"))) HMODULE ResTestSelf() { return g_selfAtConstruction; }

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(instance, path, sizeof path);
    if (reason == DLL_PROCESS_ATTACH)
        WinTestModuleEvent("attach", path);
    else if (reason == DLL_PROCESS_DETACH)
        WinTestModuleEvent("detach", path);
#ifdef TEST_MODULE_REFUSES_ATTACH
    return reason != DLL_PROCESS_ATTACH;
#else
    return TRUE;
#endif
}
