/*
 * Checks the conversion of distances and angles to text and back in each unit mode. Some tables
 * give a value with its settings and the exact text expected; others give typed forms with the
 * number they stand for or their refusal. The last test joins both directions: what a formatter
 * writes must be accepted by the parser of the same mode and come back within the rounding. Angles
 * are listed in degrees but pass to and from the functions in radians.
 */
#include "geometry/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace host {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Modes 1 to 5 are scientific, decimal, feet with decimal inches, feet with fractional inches, and
// plain fractions. In the fraction modes the precision is a power of two: 2 rounds to quarters.
struct DistanceCase {
    double value;
    int mode;
    int precision;
    int dimzin;
    const char* expected;
};

TEST(FormatDistance, WritesEachModeWithDimzin) {
    // Flag 8 strips trailing zeros and flag 4 the leading one. In the feet modes the low two bits
    // choose which zero parts stay: 0 drops both, 1 keeps both, 2 keeps the feet, 3 the inches.
    // Rounding comes before the split, so 11.999 at two decimals becomes 12.00 and reads 1'-0.00".
    // Denominators stop at 256, so 1/3 at precision 12 gives 85/256.
    const DistanceCase cases[] = {
        {15.5, 2, 4, 0, "15.5000"},
        {15.5, 2, 4, 8, "15.5"},
        {15.0, 2, 4, 8, "15"},
        {15.0, 2, 0, 0, "15"},
        {0.5, 2, 2, 0, "0.50"},
        {0.5, 2, 2, 4, ".50"},
        {0.5, 2, 2, 12, ".5"},
        {-0.5, 2, 2, 4, "-.50"},
        {0.0, 2, 2, 12, "0"},
        {-0.00001, 2, 4, 0, "0.0000"},
        {1000.0, 2, 3, 0, "1000.000"},
        {2.25, 2, 1, 0, "2.2"},
        {3.5, 2, 1, 8, "3.5"},
        {1.2345678, 2, 8, 0, "1.23456780"},
        {1.2345678, 2, 15, 8, "1.2345678"},
        {15.5, 1, 4, 0, "1.5500E+01"},
        {15.5, 1, 4, 8, "1.55E+01"},
        {-0.001, 1, 2, 0, "-1.00E-03"},
        {17.5, 3, 2, 0, "1'-5.50\""},
        {17.5, 3, 2, 8, "1'-5.5\""},
        {12.0, 3, 2, 0, "1'"},
        {12.0, 3, 2, 1, "1'-0.00\""},
        {6.5, 3, 1, 0, "6.5\""},
        {6.5, 3, 1, 2, "0'-6.5\""},
        {11.999, 3, 2, 1, "1'-0.00\""},
        {-17.5, 3, 1, 0, "-1'-5.5\""},
        {0.0, 3, 2, 0, "0.00\""},
        {17.5, 4, 2, 0, "1'-5 1/2\""},
        {17.5, 4, 4, 0, "1'-5 1/2\""},
        {6.25, 4, 4, 0, "6 1/4\""},
        {0.75, 4, 2, 0, "3/4\""},
        {24.0, 4, 2, 0, "2'"},
        {24.0, 4, 2, 3, "2'-0\""},
        {24.0, 4, 2, 1, "2'-0\""},
        {5.0, 4, 2, 1, "0'-5\""},
        {11.99, 4, 2, 0, "1'"},
        {15.5, 5, 2, 0, "15 1/2"},
        {0.5, 5, 2, 0, "1/2"},
        {15.0, 5, 2, 0, "15"},
        {-2.125, 5, 3, 0, "-2 1/8"},
        {2.126, 5, 3, 0, "2 1/8"},
        {0.01, 5, 2, 0, "0"},
        {7.999, 5, 3, 0, "8"},
        {1.0 / 3.0, 5, 12, 0, "85/256"},
    };
    for (const DistanceCase& c : cases) {
        std::string text;
        ASSERT_TRUE(FormatDistance(c.value, c.mode, c.precision, c.dimzin, text))
            << c.value << " mode " << c.mode;
        EXPECT_EQ(text, c.expected) << c.value << " mode " << c.mode << " prec " << c.precision << " dimzin "
                                    << c.dimzin;
    }
}

TEST(FormatDistance, RefusesBadModesAndPrecisions) {
    // The preset text shows that a refused call leaves the caller's string alone. Modes run from 1
    // to 5 and precisions from 0 to 15, and NaN is refused as well.
    std::string text = "kept";
    EXPECT_FALSE(FormatDistance(1.0, 0, 2, 0, text));
    EXPECT_FALSE(FormatDistance(1.0, 6, 2, 0, text));
    EXPECT_FALSE(FormatDistance(1.0, 2, -1, 0, text));
    EXPECT_FALSE(FormatDistance(1.0, 2, 16, 0, text));
    EXPECT_FALSE(FormatDistance(NAN, 2, 2, 0, text));
    EXPECT_EQ(text, "kept");
}

struct AngleCase {
    double degrees;
    int mode;
    int precision;
    int dimzin;
    const char* expected;
};

TEST(FormatAngle, WritesEachModeInAFullTurn) {
    // Angles are brought into one turn, so -90 gives 270, and a result that rounds up to 360 wraps
    // to 0. In mode 1 the precision picks the parts: 0 degrees, 2 minutes, 4 seconds, 6 seconds
    // with two decimals. Mode 4 measures from north or south: 200 degrees is 270 - 200 = 70 from
    // south towards west.
    const AngleCase cases[] = {
        {45.0, 0, 4, 0, "45.0000"},
        {45.0, 0, 4, 8, "45"},
        {45.5, 0, 2, 8, "45.5"},
        {-90.0, 0, 0, 0, "270"},
        {450.0, 0, 1, 0, "90.0"},
        {359.99999, 0, 2, 0, "0.00"},
        {45.5042, 1, 0, 0, "46d"},
        {45.5042, 1, 2, 0, "45d30'"},
        {45.5042, 1, 4, 0, "45d30'15\""},
        {45.50425, 1, 6, 0, "45d30'15.30\""},
        {45.50425, 1, 6, 8, "45d30'15.3\""},
        {45.0, 1, 6, 8, "45d0'0\""},
        {359.9999, 1, 2, 0, "0d0'"},
        {45.0, 2, 4, 0, "50.0000g"},
        {45.0, 2, 2, 8, "50g"},
        {45.0, 3, 4, 0, "0.7854r"},
        {180.0, 3, 3, 8, "3.142r"},
        {45.0, 4, 2, 0, "N 45d0' E"},
        {120.0, 4, 0, 0, "N 30d W"},
        {200.0, 4, 4, 0, "S 70d0'0\" W"},
        {300.5, 4, 2, 0, "S 30d30' E"},
        {0.0, 4, 2, 0, "E"},
        {90.0, 4, 2, 0, "N"},
        {180.0, 4, 2, 0, "W"},
        {270.0, 4, 2, 0, "S"},
        {89.9999, 4, 2, 0, "N"},
    };
    for (const AngleCase& c : cases) {
        std::string text;
        ASSERT_TRUE(FormatAngle(c.degrees * kPi / 180.0, c.mode, c.precision, c.dimzin, text)) << c.degrees;
        EXPECT_EQ(text, c.expected) << c.degrees << " mode " << c.mode << " prec " << c.precision;
    }
    std::string text;
    EXPECT_FALSE(FormatAngle(1.0, 5, 2, 0, text));
    EXPECT_FALSE(FormatAngle(1.0, 0, -1, 0, text));
}

// Serves both parsers: value is a distance in one table and degrees in the other, and is ignored
// when ok is false.
struct ParseCase {
    const char* text;
    int mode;
    bool ok;
    double value;
};

TEST(ParseDistance, ReadsTheFormsOfEachMode) {
    // A leading minus covers the whole length, so -1'-6" is -(12 + 6) = -18. Overflow, a zero
    // denominator or text left after the number refuses the whole input.
    const ParseCase cases[] = {
        {"15.5", 2, true, 15.5},    {"  -2.25 ", 2, true, -2.25},  {".5", 2, true, 0.5},
        {"5.", 2, true, 5.0},       {"+3", 2, true, 3.0},          {"1.55E+01", 2, true, 15.5},
        {"1.55e1", 1, true, 15.5},  {"1e", 2, false, 0},           {"", 2, false, 0},
        {"   ", 2, false, 0},       {"abc", 2, false, 0},          {"12abc", 2, false, 0},
        {"1,5", 2, false, 0},       {"inf", 2, false, 0},          {"nan", 2, false, 0},
        {"1e999", 2, false, 0},     {"1'-5.50\"", 2, false, 0},    {"1'-5.50\"", 3, true, 17.5},
        {"1'5.5\"", 3, true, 17.5}, {"1'", 4, true, 12.0},         {"5.5\"", 3, true, 5.5},
        {"5.5", 3, true, 5.5},      {"1'-5 1/2\"", 4, true, 17.5}, {"1'5-1/2\"", 4, true, 17.5},
        {"3/4\"", 4, true, 0.75},   {"-1'-6\"", 4, true, -18.0},   {"1' 6\"", 4, true, 18.0},
        {"1''", 4, false, 0},       {"1/0\"", 4, false, 0},        {"15 1/2", 5, true, 15.5},
        {"15-1/2", 5, true, 15.5},  {"1/2", 5, true, 0.5},         {"-1/4", 5, true, -0.25},
        {"15", 5, true, 15.0},      {"1.5e1", 5, true, 15.0},      {"15 1/", 5, false, 0},
        {"1", 6, false, 0},
    };
    for (const ParseCase& c : cases) {
        // No row expects -99, so an untouched value can be told from a parsed zero.
        double value = -99.0;
        EXPECT_EQ(ParseDistance(c.text, c.mode, value), c.ok) << "'" << c.text << "' mode " << c.mode;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(value, -99.0) << c.text;
        }
    }
}

TEST(ParseAngle, ReadsTheFormsOfEachMode) {
    // A bare number is read in the unit of the mode, so 50 in mode 2 is 50 gradians, or 45
    // degrees. Mode 4 takes a lone compass letter as an axis, but an angle after N or S needs its
    // E or W.
    const ParseCase cases[] = {
        {"90", 0, true, 90.0},
        {"-45.5", 0, true, -45.5},
        {"45d30'", 0, true, 45.5},
        {"45d30'36\"", 1, true, 45.51},
        {"45d", 1, true, 45.0},
        {"45d0.5\"", 1, true, 45.0 + 0.5 / 3600},
        {"45", 1, true, 45.0},
        {"45x", 0, false, 0},
        {"", 0, false, 0},
        {"50g", 2, true, 45.0},
        {"50", 2, true, 45.0},
        {"0.7853981633974483r", 3, true, 45.0},
        {"3.14159265358979323846", 3, true, 180.0},
        {"N 45d0' E", 4, true, 45.0},
        {"N45dE", 4, true, 45.0},
        {"n 30d w", 4, true, 120.0},
        {"S 70d W", 4, true, 200.0},
        {"S 30d30' E", 4, true, 300.5},
        {"E", 4, true, 0.0},
        {"N", 4, true, 90.0},
        {"W", 4, true, 180.0},
        {"S", 4, true, 270.0},
        {"N 45d", 4, false, 0},
        {"135", 4, true, 135.0},
        {"1", 5, false, 0},
    };
    for (const ParseCase& c : cases) {
        double radians = -99.0;
        EXPECT_EQ(ParseAngle(c.text, c.mode, radians), c.ok) << "'" << c.text << "' mode " << c.mode;
        if (c.ok) {
            EXPECT_NEAR(radians, c.value * kPi / 180.0, 1e-12) << c.text;
        }
    }
}

TEST(Units, FormattedTextsReadBack) {
    // What the formatter writes, the reader of the same mode takes back (within the precision).
    for (int mode = 1; mode <= 5; ++mode) {
        // The fractions are whole sixteenths, so precision 4 loses nothing in the fraction modes.
        for (double value : {0.0, 0.5, 17.25, 123.875, -40.5}) {
            std::string text;
            ASSERT_TRUE(FormatDistance(value, mode, 4, 0, text));
            double back = 0.0;
            ASSERT_TRUE(ParseDistance(text, mode, back)) << text << " mode " << mode;
            // The tolerance grows with the value because mode 1 keeps five significant digits:
            // 123.875 comes back 0.005 off, within 0.0124.
            EXPECT_NEAR(back, value, 1e-4 * std::max(1.0, std::fabs(value))) << text;
        }
    }
    for (int mode = 0; mode <= 4; ++mode) {
        // Angles stay within one turn, as the formatter would return a negative one with 360
        // added.
        for (double degrees : {0.0, 12.5, 90.0, 137.25, 300.75}) {
            std::string text;
            ASSERT_TRUE(FormatAngle(degrees * kPi / 180.0, mode, 4, 0, text));
            double back = 0.0;
            ASSERT_TRUE(ParseAngle(text, mode, back)) << text << " mode " << mode;
            EXPECT_NEAR(back, degrees * kPi / 180.0, 1e-4) << text;
        }
    }
}

} // namespace
} // namespace host
