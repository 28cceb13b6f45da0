// Control of the module table for the host and tests.
#pragma once

#include <windef.h>

#include <string>
#include <string_view>

namespace standin {

// What GetModuleFileName(NULL) gives: a program standing in for the host sets the host's Windows
// path ("Z:\...\vorl.exe") before it loads a module; the executable's folder then also serves
// LoadLibrary's search. An empty path restores the real executable's path.
void SetExecutablePath(std::string_view windowsPath);
std::string ExecutablePath();

// The number of LoadLibrary references a module holds (0 for the executable, for a module the
// table only knows of, and for an unknown handle).
int ModuleReferenceCount(HMODULE module);

} // namespace standin
