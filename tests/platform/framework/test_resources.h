// The resource table of the framework's test program: strings of many lengths, a format, the
// application's title and an icon.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace framework_test {

inline constexpr UINT kGreetingId = 101;
inline constexpr const char kGreetingText[] = "程序的问候";
inline constexpr UINT kFormatId = 102;
inline constexpr UINT kMissingStringId = 999;
inline constexpr const char kProgramTitle[] = "框架测试";
inline constexpr UINT kIconId = 218;
inline constexpr const char kProgramIconBytes[] = "program icon";

struct LongString {
    UINT id;
    std::string text;
};

// Texts whose lengths lie around the sizes a loader's buffer may have, with a two-byte
// character placed across or at those sizes.
std::vector<LongString> LongStrings();

// Whether the program's own table is found (the program exports it).
bool ProgramHasResources();

} // namespace framework_test
