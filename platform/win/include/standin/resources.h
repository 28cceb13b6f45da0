// C++ access to the resources of loaded modules, for the dialog and menu layers, the graphics layer
// and tests. Module NULL means the executable. Results point into the module's table and are valid
// while the module stays loaded.
#pragma once

#include <resource_table.h>

#include <string>
#include <vector>

namespace standin {

// The module's own table (without its parts); nullptr when it carries none or is not loaded.
const rc::ResourceTable* ResourceTableOf(HMODULE module);

// Lookups by MAKEINTRESOURCE id or name, as FindResource takes them; nullptr when missing.
const rc::DialogTemplate* FindDialogTemplate(HMODULE module, LPCSTR name);
const rc::MenuTemplate* FindMenuTemplate(HMODULE module, LPCSTR name);
const rc::ImageResource* FindIconResource(HMODULE module, LPCSTR name);

// What a handle of LoadIcon or LoadBitmap stands for; nullptr for a handle that is not
// live (destroyed, of an unloaded module, or never made). A system icon (LoadIcon with a NULL
// instance) is live but has no resource: IsLiveIcon tells it apart.
bool IsLiveIcon(HICON icon);
const rc::ImageResource* IconResource(HICON icon);
const rc::ImageResource* BitmapResource(HBITMAP bitmap);

// Releases a bitmap of LoadBitmap (for the graphics layer's DeleteObject); false when the handle
// is not a live bitmap of this table.
bool ReleaseResourceBitmap(HBITMAP bitmap);

// Number of live bitmap handles, for leak checks.
size_t LiveResourceBitmapCount();

// Faults of a table that a lookup would silently pass over: duplicate ids within one kind
// (the first wins), entries without text or data, a dialog's menu that the table lacks. Empty when sound.
std::vector<std::string> CheckResourceTable(const rc::ResourceTable& table);

} // namespace standin
