// A small program the process tests start. Commands:
//   write FILE TEXT...   writes the texts (its further arguments), one a line, into FILE (a Linux
//                        path, relative to the current folder unless it starts with '/')
//   exit CODE            ends with that code
//   sleep MILLISECONDS   waits, then ends with 0
//   regset KEY NAME TEXT sets the text value NAME of HKEY_CURRENT_USER\KEY
//   regmany KEY PREFIX N sets the values PREFIX0 .. PREFIX<N-1> there, one call each
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int WriteLines(const char* path, int count, char** lines) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return 3;
    for (int i = 0; i < count; ++i)
        std::fprintf(file, "%s\n", lines[i]);
    return std::fclose(file) == 0 ? 0 : 4;
}

int SetText(const char* keyPath, const char* name, const char* text) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != 0)
        return 5;
    LONG status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                 static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
    return status == 0 ? 0 : 6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::string command = argv[1];
    if (command == "write")
        return WriteLines(argv[2], argc - 3, argv + 3);
    if (command == "exit")
        return std::atoi(argv[2]);
    if (command == "sleep") {
        usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000);
        return 0;
    }
    if (command == "regset" && argc == 5)
        return SetText(argv[2], argv[3], argv[4]);
    if (command == "regmany" && argc == 5) {
        for (int i = 0; i < std::atoi(argv[4]); ++i)
            if (int failed = SetText(argv[2], (std::string(argv[3]) + std::to_string(i)).c_str(), argv[3]))
                return failed;
        return 0;
    }
    return 2;
}
