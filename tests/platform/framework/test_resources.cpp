/*
 * Builds the test program's resource table and gives the tests the same long texts to compare with
 * what they load. The texts are made at compile time and have static storage, so the table and
 * kLongEntries can both point into them. LongStrings hands out copies with their ids.
 */
#include "test_resources.h"

#include <afxwin.h>
#include <resource_table.h>

#include "standin/resources.h"

#include <array>
#include <cstddef>

namespace framework_test {
namespace {

// A text of `length` bytes: letters, with the two-byte character "中" (D6 D0) at `at`.
template <size_t length, size_t at>
constexpr std::array<char, length + 1> MakeText() {
    // One byte more than the length, for the closing zero. The pair needs at + 1 < length, or the
    // zero would overwrite its second byte.
    std::array<char, length + 1> text{};
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    text[at] = static_cast<char>(0xD6);
    text[at + 1] = static_cast<char>(0xD0);
    text[length] = '\0';
    return text;
}

// In the first five texts the pair is the last two bytes. In kText257 it takes bytes 255 and 256
// and so lies across the 256 mark; in kText3000 it lies across 2048 in the same way.
constexpr auto kText253 = MakeText<253, 251>();
constexpr auto kText254 = MakeText<254, 252>();
constexpr auto kText255 = MakeText<255, 253>();
constexpr auto kText256 = MakeText<256, 254>();
constexpr auto kText257 = MakeText<257, 255>();
constexpr auto kText258 = MakeText<258, 0>();
constexpr auto kText1024 = MakeText<1024, 510>();
constexpr auto kText3000 = MakeText<3000, 2047>();

struct Entry {
    UINT id;
    const char* text;
};
constexpr Entry kLongEntries[] = {
    {301, kText253.data()}, {302, kText254.data()}, {303, kText255.data()},  {304, kText256.data()},
    {305, kText257.data()}, {306, kText258.data()}, {307, kText1024.data()}, {308, kText3000.data()},
};

} // namespace

std::vector<LongString> LongStrings() {
    std::vector<LongString> strings;
    for (const Entry& entry : kLongEntries)
        strings.push_back({entry.id, entry.text});
    return strings;
}

bool ProgramHasResources() { return standin::ResourceTableOf(NULL) != nullptr; }

} // namespace framework_test

// Ids 301 to 308 must stay paired with the same texts as in kLongEntries. kMissingStringId must
// stay out of the table.
VORL_RESOURCE_TABLE = {
    .strings =
        {
            {framework_test::kGreetingId, framework_test::kGreetingText},
            {framework_test::kFormatId, "找到 %d %s."},
            {AFX_IDS_APP_TITLE, framework_test::kProgramTitle},
            {301, framework_test::kText253.data()},
            {302, framework_test::kText254.data()},
            {303, framework_test::kText255.data()},
            {304, framework_test::kText256.data()},
            {305, framework_test::kText257.data()},
            {306, framework_test::kText258.data()},
            {307, framework_test::kText1024.data()},
            {308, framework_test::kText3000.data()},
        },
    .icons = {{framework_test::kIconId, framework_test::kProgramIconBytes}},
};
