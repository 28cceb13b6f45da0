// The registry hive in memory and its text file (private to the Windows layer).
//
// The file lists every key as "[HKEY_LOCAL_MACHINE\Software\Vorl]" followed by its values, one a
// line: "name"="text" (REG_SZ), expand:"text" (REG_EXPAND_SZ), dword:0000002a (REG_DWORD of 4
// bytes), hex:01,02 (REG_BINARY), hex(7):.. (any other type, or text not ended by exactly one zero).
// @ names the default value. Texts are UTF-8; a byte that is not code page 936 text is written as
// \xNN inside quotes (also control characters; \\ and \" escape themselves) and as %NN in key names
// (also '%' and control characters). Lines starting with ';' are comments.
#pragma once

#include <windef.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace standin::detail {

struct RegistryValue {
    std::string name;
    DWORD type = 0;
    std::string data;
};

struct RegistryKey {
    std::string name;
    std::vector<RegistryValue> values;
    // By name folded to upper case, so subkeys enumerate in alphabetical order without regard to case.
    std::map<std::string, std::unique_ptr<RegistryKey>> subkeys;

    RegistryKey* Subkey(std::string_view subkeyName);
    RegistryKey& AddSubkey(std::string_view subkeyName);
    bool RemoveSubkey(std::string_view subkeyName);
    RegistryValue* Value(std::string_view valueName);
    void SetValue(std::string_view valueName, DWORD type, std::string data);
    bool RemoveValue(std::string_view valueName);
};

// The roots that the file holds; HKEY_CLASSES_ROOT lives under HKEY_LOCAL_MACHINE.
enum class RegistryRoot { LocalMachine, CurrentUser, Users };
inline constexpr int kRegistryRootCount = 3;

struct RegistryHive {
    RegistryKey roots[kRegistryRootCount];
};

// Names compared without regard to case: single-byte letters folded, two-byte characters kept.
std::string FoldName(std::string_view name);

std::string WriteHive(const RegistryHive& hive);
// false with a message naming the line when the text is not a hive.
bool ReadHive(std::string_view text, RegistryHive& hive, std::string& error);

} // namespace standin::detail
