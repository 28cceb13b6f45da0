// The resources of a module (a shared object or a program), written as one C++ table that the
// module exports under the symbol VorlResourceTable. LoadString, FindResource, LoadIcon, LoadMenu,
// the dialogs and the registrar read it from there.
//
// A module defines its table once, with designated initializers:
//
//     #include <windows.h>
//     #include <resource_table.h>
//
//     static const unsigned char kIcon218[] = {...};   // an icon file's bytes
//     VORL_RESOURCE_TABLE = {
//         .strings = {
//             {2021, "\n函数被取消!"},
//             {2022, "操作被忽略!"},
//         },
//         .dialogs = {
//             {.id = 138, .caption = "VORL提示：", .fontName = "宋体", .pointSize = 9,
//              .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, .rect = {0, 0, 196, 57},
//              .controls = {
//                  {"BUTTON", 1, "是(&Y)", {36, 36, 50, 14}, WS_CHILD | WS_VISIBLE | WS_TABSTOP |
//                  BS_DEFPUSHBUTTON},
//                  {"STATIC", 1027, "说明", {7, 0, 182, 31}, WS_CHILD | WS_VISIBLE | SS_LEFT},
//              }},
//         },
//         .menus = {
//             {131, {{"文件", 0, 0, {{"新建...", 57600}, rc::SEPARATOR, {"退出", 1010}}}}},
//         },
//         .icons = {{218, kIcon218}},
//         .custom = {{"REGISTRY", 101, "HKCR { ... }"}},
//     };
//
// Texts are code page 936 byte strings (the build compiles literals to them). Everything is
// constant-initialized, so the table is complete before any static constructor of the module runs.
// A program must export its symbols for its own table to be found (CMake: ENABLE_EXPORTS ON).
#pragma once

#include <windef.h>
#include <winuser_resources.h>
#include <winuser_styles.h>

#include <cstddef>
#include <initializer_list>

namespace rc {

// A resource's name: a number (as MAKEINTRESOURCE makes) or a text, compared without regard to case.
struct ResourceId {
    WORD number = 0;
    const char* name = nullptr;

    constexpr ResourceId(int id) : number(static_cast<WORD>(id)) {}
    constexpr ResourceId(const char* text) : name(text) {}
    constexpr bool IsNumber() const { return name == nullptr; }
};

// The bytes of an image or a custom resource: a byte array, or a text literal without its
// terminating zero.
struct Bytes {
    const void* data = nullptr;
    size_t size = 0;

    constexpr Bytes() = default;
    constexpr Bytes(const void* bytes, size_t count) : data(bytes), size(count) {}
    template <size_t N>
    constexpr Bytes(const unsigned char (&bytes)[N]) : data(bytes), size(N) {}
    template <size_t N>
    constexpr Bytes(const char (&text)[N]) : data(text), size(N - 1) {}
};

// One entry of the string table. Ids are 16 bits, as on the platform.
struct StringEntry {
    WORD id;
    const char* text;
};

// Position and size in dialog units.
struct DialogRect {
    short x;
    short y;
    short cx;
    short cy;
};

// One control of a dialog template.
struct DialogControl {
    // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", "SysListView32",
    // "SysTabControl32", "RICHEDIT", "msctls_trackbar32", ...
    const char* className;
    // The control id; -1 for a label nothing addresses.
    int id;
    // The control's text; for an SS_ICON or SS_BITMAP static the resource name ("#218").
    const char* text;
    DialogRect rect;
    // The complete style: nothing is implied, so a visible child control says WS_CHILD | WS_VISIBLE,
    // and one that starts hidden or disabled leaves WS_VISIBLE out or adds WS_DISABLED. WS_GROUP
    // starts a group of radio buttons.
    DWORD style;
    DWORD exStyle = 0;
    // Items a list box or combo box is filled with when the dialog is made (the platform's dialog
    // init data), in this order.
    std::initializer_list<const char*> initItems = {};
};

// A dialog template.
struct DialogTemplate {
    ResourceId id;
    const char* caption;
    // Font of the dialog and its controls; nullptr for the system font.
    const char* fontName = nullptr;
    WORD pointSize = 0;
    DWORD style;
    DWORD exStyle = 0;
    // Position and size in dialog units.
    DialogRect rect;
    std::initializer_list<DialogControl> controls;
    // The dialog's menu bar (a menu of the same table); 0 for none.
    ResourceId menu = 0;
    // The window class; nullptr for the dialog class.
    const char* className = nullptr;
};

// One menu item. An item with items is a popup (MF_POPUP is implied); a separator has no text.
struct MenuItem {
    const char* text;
    UINT id = 0;
    // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_MENUBREAK, MF_HELP, ...
    UINT flags = 0;
    std::initializer_list<MenuItem> items = {};

    constexpr bool IsPopup() const { return items.size() != 0 || (flags & MF_POPUP) != 0; }
    constexpr bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
};

inline constexpr MenuItem SEPARATOR = {nullptr, 0, MF_SEPARATOR};

// A menu: its top-level items (a menu bar's titles, or a context menu's popups).
struct MenuTemplate {
    ResourceId id;
    std::initializer_list<MenuItem> items;
};

// An icon (the bytes of an icon file) or a bitmap (the bytes of a bitmap file, with its 14-byte
// file header).
struct ImageResource {
    ResourceId id;
    Bytes data;
};

// A resource of a custom type ("REGISTRY" scripts, "TYPELIB" type libraries, RCDATA as 10).
struct CustomResource {
    ResourceId type;
    ResourceId id;
    Bytes data;
};

// The whole table. A large table can be split over several source files: each part is a table of
// its own (defined `extern const rc::ResourceTable kPart = {...};` in its file) that the exported
// table names in includes; lookups search the table first, then its parts in order.
struct ResourceTable {
    std::initializer_list<StringEntry> strings = {};
    std::initializer_list<DialogTemplate> dialogs = {};
    std::initializer_list<MenuTemplate> menus = {};
    std::initializer_list<ImageResource> icons = {};
    std::initializer_list<ImageResource> bitmaps = {};
    std::initializer_list<CustomResource> custom = {};
    std::initializer_list<const ResourceTable*> includes = {};
};

} // namespace rc

// The exported symbol under which a module carries its table.
#define VORL_RESOURCE_TABLE_SYMBOL "VorlResourceTable"

// Defines the module's table: VORL_RESOURCE_TABLE = { ... };
// Protected visibility exports the table while keeping the module's own references to its own
// copy, so tables of a program and of the modules it loads never stand in for each other.
#define VORL_RESOURCE_TABLE                                                                                  \
    extern "C"                                                                                               \
        __attribute__((visibility("protected"), used)) constinit const rc::ResourceTable VorlResourceTable
