/*
 * Converts text between UTF-16 and the ANSI code page, turns GUIDs into text and back, and reads,
 * writes and deletes registry keys for the COM layer. The conversions ask the system for the size
 * first and then fill a string of that size; failure gives an empty string. The registry functions
 * close each key they open before returning, and they report failure through their result. No
 * state is kept between calls.
 */
#include "comtext.h"

#include <cstdio>
#include <vector>

namespace comlayer {

std::string NarrowText(const WCHAR* text) {
    if (text == nullptr || *text == 0)
        return {};
    // The length of -1 makes the system count the terminator too. For "abc" the size is 4, and the
    // last character is cut off after the conversion.
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(size_t(size) - 1);
    return narrow;
}

std::u16string WideText(std::string_view text) {
    if (text.empty())
        return {};
    // The length is given, so the view needs no terminator and none is counted in the size.
    int size = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    if (size <= 0)
        return {};
    std::u16string wide(size_t(size), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string GuidText(REFGUID guid) {
    // The text is 38 characters long with braces and dashes, 39 with its terminator.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(guid.Data1), unsigned(guid.Data2), unsigned(guid.Data3), guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
                  guid.Data4[7]);
    return text;
}

namespace {

// Does not check the text's length, so the caller must make sure that all the digits lie inside
// it. Eight digits fill the 32-bit value. "1F" goes from 1 to 1 * 16 + 15 = 31.
bool ReadHex(std::string_view text, size_t at, size_t digits, uint32_t& value) {
    value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return false;
        value = value << 4 | uint32_t(digit);
    }
    return true;
}

} // namespace

bool ParseGuid(std::string_view text, GUID& guid) {
    // The length is tested first, which makes the fixed positions here and below valid.
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return false;
    uint32_t data1, data2, data3, byte;
    if (!ReadHex(text, 1, 8, data1) || !ReadHex(text, 10, 4, data2) || !ReadHex(text, 15, 4, data3))
        return false;
    GUID parsed{data1, WORD(data2), WORD(data3), {}};
    // Where each byte's two digits start; the step from 22 to 25 passes over the dash at 24.
    static const size_t kBytes[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) {
        if (!ReadHex(text, kBytes[i], 2, byte))
            return false;
        parsed.Data4[i] = BYTE(byte);
    }
    // The caller's GUID is written only after every digit was read, so a bad text leaves it
    // unchanged.
    guid = parsed;
    return true;
}

// Deletes the subkeys first, because the system refuses to delete a key that still has some. A
// failure further down stops the work and is returned, with what was deleted before it gone.
LONG DeleteKeyTree(HKEY parent, const std::string& name) {
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (result != ERROR_SUCCESS)
        return result;
    for (;;) {
        char subkey[MAX_PATH];
        DWORD size = sizeof subkey;
        // The index stays 0 because each deletion moves the next subkey into first place. Running
        // out of subkeys is the normal end of the loop, and any other code is a failure.
        result = RegEnumKeyExA(key, 0, subkey, &size, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS)
            break;
        result = DeleteKeyTree(key, subkey);
        if (result != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(key);
    if (result != ERROR_NO_MORE_ITEMS)
        return result;
    return RegDeleteKeyA(parent, name.c_str());
}

bool HasSubkeys(HKEY key) {
    char subkey[MAX_PATH];
    DWORD size = sizeof subkey;
    // Asking for the first subkey is enough. A key that cannot be enumerated counts as having
    // subkeys.
    return RegEnumKeyExA(key, 0, subkey, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_NO_MORE_ITEMS;
}

bool ReadStringValue(HKEY parent, const std::string& subKey, const char* valueName, std::string& text) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = 0;
    bool read = RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
                (type == REG_SZ || type == REG_EXPAND_SZ);
    if (read) {
        // Registry strings may be stored without a terminator. The extra zero byte ends the text
        // in that case, and the text stops at its first zero.
        std::vector<BYTE> data(size + 1, 0);
        read = RegQueryValueExA(key, valueName, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
        text.assign(reinterpret_cast<const char*>(data.data()));
    }
    RegCloseKey(key);
    return read;
}

LONG WriteStringValue(HKEY parent, const std::string& subKey, const char* valueName,
                      const std::string& text) {
    HKEY key = nullptr;
    LONG result =
        RegCreateKeyExA(parent, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    // The size includes the terminator, so "abc" is stored as 4 bytes.
    result = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            DWORD(text.size() + 1));
    RegCloseKey(key);
    return result;
}

} // namespace comlayer
