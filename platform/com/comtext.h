// Helpers of the COM layer: wide and ANSI texts, GUID texts, registry trees.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <string>
#include <string_view>

namespace comlayer {

// Between 16-bit units and the ANSI code page (936).
std::string NarrowText(const WCHAR* text);
std::u16string WideText(std::string_view text);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
std::string GuidText(REFGUID guid);
// The braced form in either letter case, nothing before or after.
bool ParseGuid(std::string_view text, GUID& guid);

// Deletes a key with all its subkeys; ERROR_FILE_NOT_FOUND when it does not exist.
LONG DeleteKeyTree(HKEY parent, const std::string& name);
bool HasSubkeys(HKEY key);
// A key's default value or a named value as text; false when it is missing or not a string.
bool ReadStringValue(HKEY parent, const std::string& subKey, const char* valueName, std::string& text);
// Makes subKey under parent and sets a string value (NULL name: the default value).
LONG WriteStringValue(HKEY parent, const std::string& subKey, const char* valueName, const std::string& text);

} // namespace comlayer
