/*
 * Converts narrow text to UTF-16, builds Windows paths of modules under COM_TEST_MODULES, and
 * flattens a registry subtree into lines that tests compare as a whole. Dump opens the root and
 * passes it to DumpKey, which recurses depth first and appends to one shared vector: a key's name,
 * then its values, then its subkeys.
 */
#include "com_test_support.h"

#include "standin/paths.h"

namespace testcom {

std::u16string Wide(const std::string& text) {
    // A length of -1 makes the count include the terminating zero: "abc" gives 4, and the last
    // resize cuts it to 3. If the conversion fails, one character is still allocated, so that
    // resize ends at 0 instead of wrapping below it.
    int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::u16string wide(size_t(size > 0 ? size : 1), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}

namespace {

std::string ModulePath(const char* name) {
    std::string path;
    standin::LinuxToWindowsPath(std::string(COM_TEST_MODULES) + "/" + name, path);
    return path;
}

} // namespace

std::string ServerPath() { return ModulePath("ComServer.dll"); }
std::string NoServerPath() { return ModulePath("NoServer.dll"); }

namespace {

void DumpKey(HKEY key, const std::string& name, std::vector<std::string>& lines) {
    lines.push_back(name);
    for (DWORD i = 0;; ++i) {
        char valueName[256];
        BYTE data[512];
        // The call overwrites both sizes with the lengths it found, so they are set to the full
        // buffer sizes again for the next value.
        DWORD nameSize = sizeof valueName, dataSize = sizeof data, type = 0;
        if (RegEnumValueA(key, i, valueName, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        std::string shown = type == REG_DWORD ? "#" + std::to_string(*reinterpret_cast<DWORD*>(data))
                                              : std::string(reinterpret_cast<char*>(data));
        lines.push_back((name.empty() ? "(root)" : name) +
                        (nameSize == 0 ? "" : " [" + std::string(valueName) + "]") + " = " + shown);
    }
    for (DWORD i = 0;; ++i) {
        char subkey[256];
        DWORD size = sizeof subkey;
        if (RegEnumKeyExA(key, i, subkey, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY opened = nullptr;
        if (RegOpenKeyExA(key, subkey, 0, KEY_READ, &opened) == ERROR_SUCCESS) {
            DumpKey(opened, name.empty() ? subkey : name + "\\" + subkey, lines);
            RegCloseKey(opened);
        }
    }
}

} // namespace

std::vector<std::string> Dump(const std::string& root) {
    std::vector<std::string> lines;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, root.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return lines;
    DumpKey(key, "", lines);
    RegCloseKey(key);
    // The first line is the root's own empty name. Without it, a root that exists but holds
    // nothing dumps just like a missing one: as no lines.
    lines.erase(lines.begin());
    return lines;
}

} // namespace testcom
