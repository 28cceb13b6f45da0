// Helpers shared by the framework's sources.
#pragma once

#include <afx.h>

#include <string>
#include <string_view>

namespace afximpl {

// The text of string resource id of a module, of any length; false (and empty) when missing.
bool LoadResourceText(HINSTANCE instance, UINT id, std::string& text);

// The last component of a Windows path, and that component without its extension.
std::string_view FileNameOf(std::string_view path);
std::string_view FileTitleOf(std::string_view path);

// The full form of a Windows path (GetFullPathName's rules); the path itself when it has none.
std::string FullPathOf(LPCTSTR path);

inline CString ToCString(std::string_view text) {
    return CString(text.data(), static_cast<int>(text.size()));
}
inline std::string_view ViewOf(const CString& text) { return std::string_view(text, text.GetLength()); }

} // namespace afximpl
