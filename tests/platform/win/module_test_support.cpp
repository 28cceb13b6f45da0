// What the test modules report back, and file copies for the tests that place modules.
#include "module_test_support.h"

#include <cstdio>

std::vector<std::pair<std::string, std::string>>& wintest::ModuleEvents() {
    static std::vector<std::pair<std::string, std::string>> events;
    return events;
}

// Called by the test modules' DllMain; the test program exports it.
extern "C" __attribute__((visibility("default"))) void WinTestModuleEvent(const char* event,
                                                                          const char* modulePath) {
    wintest::ModuleEvents().emplace_back(event, modulePath);
}

bool wintest::CopyTestFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr)
        return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    bool good = out != nullptr;
    char buffer[65536];
    size_t count = 0;
    while (good && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        good = std::fwrite(buffer, 1, count, out) == count;
    std::fclose(in);
    if (out != nullptr && std::fclose(out) != 0)
        good = false;
    return good;
}
