// Damaged copies of the shared real drawings: cut short, lines swapped, dropped, doubled or
// damaged, odd handles and releases, the HEADER moved. Each copy is either refused with its line
// and a short reason, or read, written and read back with the same objects. The cases are seeded,
// so a failure names a case that can be run again.
#include "host/dxf.h"
#include "standin/testfiles.h"

#include "drawing_compare.h"
#include "host_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <regex>

namespace host {
namespace {

// A file as its lines, each with its line end.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // The newline stays with its line, and a last line without one is kept as it is: "a\nb"
        // gives "a\n" and "b". Join therefore restores the bytes exactly.
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line;
    return bytes;
}

// The index of the value line of the first pair with `code` and a value for which `wanted` holds,
// at or after a random start; nothing when there is none.
std::optional<std::size_t>
FindPair(const std::vector<std::string>& lines, std::size_t start,
         const std::function<bool(const std::string&, const std::string&)>& wanted) {
    // Group codes stand on the even indexes, so a random start is rounded down to one: 7 becomes
    // 6. The second pass begins at 0 and so reaches the pairs before the start. The index returned
    // is that of the value, one past its code.
    for (std::size_t pass = 0; pass < 2; ++pass)
        for (std::size_t i = pass == 0 ? start - start % 2 : 0; i + 1 < lines.size(); i += 2)
            if (wanted(standin::TrimmedDxfLine(lines[i]), standin::TrimmedDxfLine(lines[i + 1])))
                return i + 1;
    return std::nullopt;
}

struct Mutant {
    std::string what;
    std::string bytes;
    // False leaves the outcome open: the copy may be refused or read, and either passes as long as
    // the rest of the checks hold.
    bool mustBeRefused = false;
    std::optional<Release> release; // the release it must be read as
};

// One seeded damage of a file.
Mutant Mutate(const std::string& original, std::mt19937& random) {
    std::vector<std::string> lines = SplitLines(original);
    const std::size_t count = lines.size();
    // The standard fixes the output of mt19937 but not that of its distributions, so a plain
    // remainder gives the same cases with every library. The limit must not be zero.
    auto any = [&](std::size_t limit) { return static_cast<std::size_t>(random() % limit); };
    // Replaced lines get the line end the file already uses, judged by its last line; the size
    // check guards the look at the byte before the newline.
    const std::string end =
        lines.back().size() > 1 && lines.back()[lines.back().size() - 2] == '\r' ? "\r\n" : "\n";
    Mutant mutant;
    switch (random() % 9) {
    case 0: { // cut after a line before the final EOF
        // At most count - 2 lines stay, so the closing pair of "0" and "EOF" is always lost.
        const std::size_t keep = any(count - 1);
        lines.resize(keep);
        mutant.what = "cut after line " + std::to_string(keep);
        mutant.mustBeRefused = true;
        break;
    }
    case 1: { // cut inside a line
        // The cut falls at least nine bytes before the end, and "  0\nEOF\n" takes eight, so the
        // final EOF never survives.
        const std::size_t at = any(original.size() - 8);
        mutant.what = "cut at byte " + std::to_string(at);
        mutant.bytes = original.substr(0, at);
        mutant.mustBeRefused = true;
        // Returns here because the shared ending would rebuild the bytes from the uncut lines.
        return mutant;
    }
    case 2: { // two neighbouring lines swapped
        // The limit keeps i + 1 inside the file. No refusal is demanded, since swapping two equal
        // lines changes nothing.
        const std::size_t i = any(count - 1);
        std::swap(lines[i], lines[i + 1]);
        mutant.what = "lines " + std::to_string(i + 1) + " and " + std::to_string(i + 2) + " swapped";
        break;
    }
    case 3: {
        const std::size_t i = any(count);
        // One line less turns every later code into a value and every value into a code.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        mutant.what = "line " + std::to_string(i + 1) + " dropped";
        break;
    }
    case 4: {
        const std::size_t i = any(count);
        // Inserting a vector's own element by reference is allowed by the standard library, even
        // when the storage moves.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), lines[i]);
        mutant.what = "line " + std::to_string(i + 1) + " doubled";
        break;
    }
    case 5: {
        static const char* const kDamage[] = {"",
                                              "x",
                                              "-1",
                                              "1e999",
                                              "\t",
                                              "ENDSEC",
                                              "SECTION",
                                              "\xFF\xFE",
                                              "EOF",
                                              "nan",
                                              "99999999999999999999",
                                              "0x1F",
                                              "\r"};
        // The line hit may be a code or a value, and the damage may even suit it, so the outcome
        // stays open.
        const std::size_t i = any(count);
        const char* damage = kDamage[any(std::size(kDamage))];
        lines[i] = damage + end;
        mutant.what = "line " + std::to_string(i + 1) + " damaged";
        break;
    }
    case 6: { // an object's own handle made odd
        static const char* const kHandles[] = {"0", "00", "-5", "FFFFFFFFFFFFFFFFF", "G1", "FFFFFFFFFFFFFFFF",
                                               "1"};
        // Group 5 is an object's own handle, but in a DIMSTYLE of an older release it names a block.
        std::string type;
        const std::optional<std::size_t> at =
            FindPair(lines, any(count), [&type](const std::string& code, const std::string& value) {
                // FindPair shows the pairs in file order, so type holds the latest group 0 value.
                // A start in the middle of an object leaves it empty, and group 5 is passed over
                // until the next group 0 arrives.
                if (code == "0")
                    type = value;
                return code == "5" && !type.empty() && type != "DIMSTYLE" && !value.empty();
            });
        // With no fitting pair another damage is drawn from the same generator; this ends because
        // several of the cases need no particular pair.
        if (!at)
            return Mutate(original, random);
        const std::string handle = kHandles[any(std::size(kHandles))];
        lines[*at] = handle + end;
        mutant.what = "handle " + handle + " at line " + std::to_string(*at + 1);
        // The remaining handles may be read or refused, so nothing is demanded of them.
        mutant.mustBeRefused = handle == "0" || handle == "00" || handle == "-5" || handle == "G1";
        break;
    }
    case 7: { // another release name
        static const char* const kReleases[] = {"AC9999", "AC1033", "ac1015", "",
                                                "AC1009", "Ac1032", "AC1018"};
        const std::optional<std::size_t> at =
            FindPair(lines, 0, [](const std::string& code, const std::string& value) {
                return code == "9" && value == "$ACADVER";
            });
        if (!at)
            return Mutate(original, random);
        const std::string name = kReleases[any(std::size(kReleases))];
        // The index found is that of "$ACADVER" itself; the next line is the code of its value,
        // and the one after that the value.
        lines[*at + 2] = name + end;
        mutant.what = "release '" + name + "'";
        mutant.release = ReleaseFromName(name);
        // The two names in odd case are expected to be read as their releases; setting them by
        // hand keeps this independent of how ReleaseFromName treats case.
        if (name == "ac1015")
            mutant.release = Release::R2000;
        if (name == "Ac1032")
            mutant.release = Release::R2018;
        // A name that stands for no release leaves the optional empty, and such a file must not be
        // read.
        mutant.mustBeRefused = !mutant.release;
        break;
    }
    default: { // the HEADER section moved behind the others
        const std::optional<std::size_t> begin =
            FindPair(lines, 0, [](const std::string& code, const std::string& value) {
                return code == "2" && value == "HEADER";
            });
        if (!begin)
            return Mutate(original, random);
        // The search for ENDSEC starts at the code line after "HEADER" and steps by pairs, ending
        // on the "0" in front of ENDSEC.
        std::size_t stop = *begin + 1;
        while (stop + 1 < count && !(standin::TrimmedDxfLine(lines[stop]) == "0" &&
                                     standin::TrimmedDxfLine(lines[stop + 1]) == "ENDSEC"))
            stop += 2;
        // The section starts three lines before its name, with "0", "SECTION" and "2", and ends
        // after the ENDSEC line at stop + 1. It is copied before the erase, which makes these
        // positions invalid.
        std::vector<std::string> header(lines.begin() + static_cast<std::ptrdiff_t>(*begin - 3),
                                        lines.begin() + static_cast<std::ptrdiff_t>(stop + 2));
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*begin - 3),
                    lines.begin() + static_cast<std::ptrdiff_t>(stop + 2));
        // Two lines before the end is the place in front of the closing "0" and "EOF" pair.
        lines.insert(lines.end() - 2, header.begin(), header.end());
        mutant.what = "HEADER moved to the end";
        break;
    }
    }
    mutant.bytes = Join(lines);
    return mutant;
}

struct Fixture {
    const char* name;
    int cases;
};

// GoogleTest finds this overload by its name and prints the parameter with it; otherwise it would
// show the raw bytes of the struct.
void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.name; }

class DxfMutations : public ::testing::TestWithParam<Fixture> {};

TEST_P(DxfMutations, AreRefusedWithTheirLineOrSavedAndReadBackTheSame) {
    if (!testing::HaveFixtures())
        GTEST_SKIP() << "no shared fixtures at " << testing::FixtureFolder();
    const Fixture fixture = GetParam();
    const std::string original = standin::FileText(testing::FixtureFolder() + "/" + fixture.name);
    ASSERT_FALSE(original.empty());
    const std::size_t lines = SplitLines(original).size();
    // An error must read as file name, line number and reason, such as "r12-leader.dxf:17: " and a
    // text. The dot matches no line break, so the reason has to stay on one line.
    const std::regex located(std::string(fixture.name) + ":([0-9]+): .+");
    // All cases of a file draw from this one generator, so case n comes out the same only when the
    // cases before it are drawn too.
    std::mt19937 random(20261227);
    int refused = 0;
    for (int n = 0; n < fixture.cases; ++n) {
        const Mutant mutant = Mutate(original, random);
        const std::string what =
            std::string(fixture.name) + " case " + std::to_string(n) + ": " + mutant.what;
        std::string error;
        std::unique_ptr<Drawing> drawing = ReadDxf(mutant.bytes, fixture.name, 1, &error);
        if (!drawing) {
            ++refused;
            std::smatch match;
            ASSERT_TRUE(std::regex_match(error, match, located)) << what << ": " << error;
            // The count is that of the undamaged file; doubling a line adds one, hence the + 1.
            EXPECT_LE(std::stoul(match[1]), lines + 1) << what << ": " << error;
            EXPECT_LT(error.size(), 300u) << what;
            continue;
        }
        EXPECT_FALSE(mutant.mustBeRefused) << what << " was read";
        if (mutant.release) {
            EXPECT_EQ(drawing->release(), *mutant.release) << what;
        }
        // The objects are compared, not the bytes, since the writer need not lay out the text as
        // the damaged copy did.
        const std::string written = WriteDxf(*drawing);
        std::unique_ptr<Drawing> again = ReadDxf(written, "written.dxf", 2, &error);
        ASSERT_TRUE(again) << what << ": the written file is refused: " << error;
        EXPECT_EQ(again->release(), drawing->release()) << what;
        testing::ExpectSameObjects(*drawing, *again, what);
        // The helper's ASSERT leaves only the helper, so the loop stops itself at the first case
        // that failed.
        if (::testing::Test::HasFailure())
            break;
    }
    // Both outcomes must occur; a reader that refused everything, or nothing, would otherwise
    // leave half of the checks unused.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, fixture.cases);
}

INSTANTIATE_TEST_SUITE_P(SharedDrawings, DxfMutations,
                         ::testing::Values(Fixture{"r12-leader.dxf", 240}, Fixture{"r2004-leader.dxf", 60},
                                           Fixture{"r2018-example.dxf", 12}, Fixture{"r2000-example.dxf", 8}),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "r12-leader.dxf" becomes "r12_leader".
                             std::string name = info.param.name;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace host
