/*
 * Writes distances and angles as text in numbered display modes and reads them back. The two
 * Format functions check their input and hand it to one helper per mode; the helpers for mixed
 * units round to a whole count of the smallest part before splitting it up, so a carry reaches the
 * larger units. The two Parse functions run a Reader over the text and succeed only when the
 * mode's grammar uses up all of it. All four return false for an unknown mode and write their
 * output only on success.
 */
#include "geometry/units.h"

#include "geometry/vector.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace host {

namespace {

constexpr int kMaxDecimals = 15;
// The finest fraction is 1/256, two to this power.
constexpr int kMaxFractionBits = 8;
constexpr double kDegreesPerRadian = 180.0 / kPi;

std::string Fixed(double value, int decimals) {
    // Large enough for the longest case: 309 digits of the largest double, a sign, a point and 15
    // decimals.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Trailing zeros of a decimal fraction (and the point when nothing is left of it).
void DropTrailingZeros(std::string& number) {
    // Without a point the zeros are part of the whole number: "100" must stay, while "2.500"
    // becomes "2.5" and "3.000" becomes "3".
    if (number.find('.') == std::string::npos) {
        return;
    }
    while (!number.empty() && number.back() == '0') {
        number.pop_back();
    }
    if (!number.empty() && number.back() == '.') {
        number.pop_back();
    }
}

// "-0.00" is written "0.00": a value that rounds to zero has no sign.
void DropNegativeZero(std::string& number) {
    if (!number.empty() && number[0] == '-' && number.find_first_of("123456789") == std::string::npos) {
        number.erase(0, 1);
    }
}

// Bit 8 of dimzin drops trailing zeros and bit 4 the leading one: 0.5 with two decimals and dimzin
// 12 goes from "0.50" to "0.5" to ".5".
std::string Decimal(double value, int decimals, int dimzin) {
    std::string text = Fixed(value, decimals);
    DropNegativeZero(text);
    if (dimzin & 8) {
        DropTrailingZeros(text);
    }
    if (dimzin & 4) {
        const size_t zero = text[0] == '-' ? 1 : 0;
        // The zero goes only when a point follows it, so a plain "0" is never emptied.
        if (text.size() > zero + 1 && text[zero] == '0' && text[zero + 1] == '.') {
            text.erase(zero, 1);
        }
    }
    return text;
}

std::string Scientific(double value, int decimals, int dimzin) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*E", decimals, value);
    std::string text = buffer;
    const size_t exponent = text.find('E');
    // The mantissa is handled on its own, or dropping trailing zeros would damage an exponent such
    // as "E+10".
    std::string mantissa = text.substr(0, exponent);
    DropNegativeZero(mantissa);
    if (dimzin & 8) {
        DropTrailingZeros(mantissa);
    }
    return mantissa + text.substr(exponent);
}

// "W N/D", "N/D" or "W" for a whole number and a count of 1/denominator parts below one.
std::string Fraction(double whole, long long parts, long long denominator) {
    const std::string wholeText = Fixed(whole, 0);
    if (parts == 0) {
        return wholeText;
    }
    // Reduces to lowest terms: 8 parts of 16 become "1/2". A whole of zero is left out beside a
    // fraction but written when there is none.
    const long long divisor = std::gcd(parts, denominator);
    const std::string part = std::to_string(parts / divisor) + "/" + std::to_string(denominator / divisor);
    return whole == 0.0 ? part : wholeText + " " + part;
}

// Feet and inches with the zero rules of "DIMZIN" modulo 4.
std::string FeetAndInches(bool negative, double feet, const std::string& inches, bool zeroInches,
                          int dimzin) {
    // 0 hides zero feet and zero inches, 1 shows both, 2 shows only zero feet, 3 shows only zero
    // inches.
    const int zeros = dimzin & 3;
    const bool showFeet = feet != 0.0 || zeros == 1 || zeros == 2;
    bool showInches = !zeroInches || zeros == 1 || zeros == 3;
    // Zero with both parts hidden would give an empty text, so the inches are shown.
    if (!showFeet && !showInches) {
        showInches = true;
    }
    // A negative value that rounds to zero gets no sign.
    std::string text = negative && (feet != 0.0 || !zeroInches) ? "-" : "";
    if (showFeet) {
        text += Fixed(feet, 0) + "'";
    }
    if (showFeet && showInches) {
        text += "-";
    }
    if (showInches) {
        text += inches + "\"";
    }
    return text;
}

// A magnitude split into whole units of size unit and a rest rounded to 1/parts of one, the rounding
// carried into the whole units.
void SplitRounded(double magnitude, double unit, double parts, double& whole, double& rest) {
    whole = std::floor(magnitude / unit);
    rest = std::round((magnitude - whole * unit) * parts);
    if (rest >= unit * parts) {
        whole += 1.0;
        rest -= unit * parts;
    }
}

std::string Engineering(double value, int decimals, int dimzin) {
    double feet = 0.0;
    double inchParts = 0.0;
    const double scale = std::pow(10.0, decimals);
    SplitRounded(std::fabs(value), 12.0, scale, feet, inchParts);
    // Turns the count back into inches: 30.5 with one decimal gives 2 feet and 65 parts, written
    // 2'-6.5".
    std::string inches = Fixed(inchParts / scale, decimals);
    if (dimzin & 8) {
        DropTrailingZeros(inches);
    }
    return FeetAndInches(value < 0, feet, inches, inchParts == 0.0, dimzin);
}

// With 3 bits, 15.625 is 1 foot and 29 eighths of an inch; dividing by 8 leaves 3 and 5/8, written
// 1'-3 5/8".
std::string Architectural(double value, int bits, int dimzin) {
    const long long denominator = 1LL << bits;
    double feet = 0.0;
    double inchParts = 0.0;
    SplitRounded(std::fabs(value), 12.0, static_cast<double>(denominator), feet, inchParts);
    const auto parts = static_cast<long long>(inchParts);
    return FeetAndInches(value < 0, feet,
                         Fraction(static_cast<double>(parts / denominator), parts % denominator, denominator),
                         parts == 0, dimzin);
}

std::string Fractional(double value, int bits) {
    const long long denominator = 1LL << bits;
    double whole = 0.0;
    double parts = 0.0;
    SplitRounded(std::fabs(value), 1.0, static_cast<double>(denominator), whole, parts);
    // Tested after rounding, so that a tiny negative value is written "0" without a sign.
    const bool zero = whole == 0.0 && parts == 0.0;
    return (value < 0 && !zero ? "-" : "") + Fraction(whole, static_cast<long long>(parts), denominator);
}

// Degrees, minutes and seconds of a count of units (a degree, minute, second or part of a second).
std::string DegreesMinutesSeconds(long long units, int precision, int dimzin) {
    if (precision == 0) {
        return std::to_string(units) + "d";
    }
    if (precision <= 2) {
        return std::to_string(units / 60) + "d" + std::to_string(units % 60) + "'";
    }
    const int decimals = std::max(0, precision - 4);
    long long perSecond = 1;
    for (int i = 0; i < decimals; ++i) {
        perSecond *= 10;
    }
    const long long seconds = units / perSecond;
    std::string text = std::to_string(seconds / 3600) + "d" + std::to_string(seconds / 60 % 60) + "'" +
                       std::to_string(seconds % 60);
    if (decimals > 0) {
        std::string fraction = std::to_string(units % perSecond);
        // Restores the leading zeros lost in the conversion: 5 hundredths must read ".05". The
        // remainder is below perSecond, so it never has more digits than decimals and the
        // subtraction cannot wrap.
        fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
        std::string decimal = "." + fraction;
        if (dimzin & 8) {
            while (!decimal.empty() && decimal.back() == '0') {
                decimal.pop_back();
            }
            if (decimal == ".") {
                decimal.clear();
            }
        }
        text += decimal;
    }
    return text + "\"";
}

long long UnitsPerDegree(int precision) {
    if (precision == 0) {
        return 1;
    }
    if (precision <= 2) {
        return 60;
    }
    long long units = 3600;
    // Precision 4 still counts whole seconds; precision 6 counts hundredths, 360000 to a degree.
    for (int i = 4; i < precision; ++i) {
        units *= 10;
    }
    return units;
}

// Needs degrees of zero or more, since the quadrant indexes the tables. The modulo turns a value
// that rounds up to a full turn back into 0, which is "E".
std::string Surveyor(double degrees, int precision, int dimzin) {
    const long long perDegree = UnitsPerDegree(precision);
    const long long quarter = 90 * perDegree;
    const long long units = std::llround(degrees * static_cast<double>(perDegree)) % (4 * quarter);
    static const char* const kCardinal[4] = {"E", "N", "W", "S"};
    // Tested on the rounded count, so an angle within rounding of an axis is written as its single
    // letter.
    if (units % quarter == 0) {
        return kCardinal[units / quarter];
    }
    const long long quadrant = units / quarter;
    static const char* const kFrom[4] = {"N ", "N ", "S ", "S "};
    static const char* const kTo[4] = {" E", " W", " W", " E"};
    // Bearings run from north or south towards east or west. In even quadrants that is the
    // distance to the quadrant's upper edge, in odd ones to its lower edge: 30 degrees gives "N
    // 60d E", 135 degrees gives "N 45d W".
    const long long bearing =
        quadrant % 2 == 0 ? (quadrant + 1) * quarter - units : units - quadrant * quarter;
    return kFrom[quadrant] + DegreesMinutesSeconds(bearing, precision, dimzin) + kTo[quadrant];
}

// A decimal angle that wraps to zero when it rounds to a full turn.
std::string WrappedDecimal(double value, double fullTurn, int decimals, int dimzin) {
    std::string text = Decimal(value, decimals, dimzin & 8);
    // The rounded text decides, not the value: 359.999 at two decimals reads "360.00" and is
    // written as zero. Only bit 8 is passed on, so the leading zero stays.
    if (std::stod(text) >= fullTurn) {
        text = Decimal(0.0, decimals, dimzin & 8);
    }
    return text;
}

// A small scanner over the text to read.
class Reader {
public:
    // Blanks at both ends are cut here, so AtEnd is not held up by trailing ones. The reader keeps
    // a view, so the text must outlive it.
    explicit Reader(std::string_view text) : text_(text) {
        while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\t')) {
            text_.remove_prefix(1);
        }
        while (!text_.empty() && (text_.back() == ' ' || text_.back() == '\t')) {
            text_.remove_suffix(1);
        }
    }

    bool AtEnd() const { return position_ == text_.size(); }
    size_t Position() const { return position_; }
    void Rewind(size_t position) { position_ = position; }
    bool Take(char c) {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }
    // Takes either case; 32 is the distance from an upper-case ASCII letter to its lower-case
    // form.
    bool TakeLetter(char upper) { return Take(upper) || Take(static_cast<char>(upper + 32)); }
    // The '\0' at the end is neither digit, sign nor letter, so the scanning loops stop without a
    // bounds check of their own.
    char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

    // An unsigned decimal number with an optional fraction and, when allowed, an exponent.
    bool Number(double& value, bool exponent) {
        const size_t begin = position_;
        size_t digits = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            ++position_;
            ++digits;
        }
        if (Take('.')) {
            while (std::isdigit(static_cast<unsigned char>(Peek()))) {
                ++position_;
                ++digits;
            }
        }
        if (digits == 0) {
            position_ = begin;
            return false;
        }
        if (exponent && (Peek() == 'e' || Peek() == 'E')) {
            const size_t mark = position_++;
            if (Peek() == '+' || Peek() == '-') {
                ++position_;
            }
            if (!std::isdigit(static_cast<unsigned char>(Peek()))) {
                // An "e" without digits after it is no exponent and is given back. In "N 45E" it
                // is the compass letter, which ParseSurveyor still has to read.
                position_ = mark;
            }
            while (std::isdigit(static_cast<unsigned char>(Peek()))) {
                ++position_;
            }
        }
        const char* first = text_.data() + begin;
        // Independent of the locale and needs no terminating null. A number out of range, such as
        // "1e999", makes this return false.
        const auto result = std::from_chars(first, text_.data() + position_, value);
        return result.ec == std::errc() && result.ptr == text_.data() + position_;
    }

    // "W N/D", "W-N/D", "N/D" or a plain number.
    bool FractionOrNumber(double& value) {
        double whole = 0.0;
        if (!Number(whole, false)) {
            return false;
        }
        const size_t afterWhole = position_;
        double numerator = 0.0;
        double denominator = 0.0;
        // The first number is tried as a numerator, then as the whole before a fraction, and last
        // on its own. "3 1/2" fails here at the blank, is read again below and gives 3.5.
        if (Take('/') && Number(denominator, false) && denominator != 0.0) {
            value = whole / denominator;
            return true;
        }
        position_ = afterWhole;
        if ((Take(' ') || Take('-')) && Number(numerator, false) && Take('/') && Number(denominator, false) &&
            denominator != 0.0) {
            value = whole + numerator / denominator;
            return true;
        }
        // A broken or zero-denominator fraction falls back to its first number and leaves the rest
        // unread, so the caller's end check refuses "1/0".
        position_ = afterWhole;
        value = whole;
        return true;
    }

    double Sign() {
        if (Take('-')) {
            return -1.0;
        }
        Take('+');
        return 1.0;
    }

private:
    std::string_view text_;
    size_t position_ = 0;
};

bool ParseDecimal(Reader& reader, double& value) {
    const double sign = reader.Sign();
    double number = 0.0;
    if (!reader.Number(number, true)) {
        return false;
    }
    value = sign * number;
    return true;
}

// "5'-6 1/2"" gives 5 * 12 + 6.5 = 66.5. Feet and inches may each be missing, but not both.
bool ParseFeetAndInches(Reader& reader, double& value) {
    const double sign = reader.Sign();
    double feet = 0.0;
    double inches = 0.0;
    const size_t begin = reader.Position();
    bool any = false;
    if (reader.Number(feet, false) && reader.Take('\'')) {
        any = true;
        if (!reader.AtEnd() && !reader.Take('-')) {
            reader.Take(' ');
        }
    } else {
        // A number without the foot mark is not feet; it is read again as inches, where a fraction
        // is allowed.
        feet = 0.0;
        reader.Rewind(begin);
    }
    if (!reader.AtEnd()) {
        if (!reader.FractionOrNumber(inches)) {
            return false;
        }
        reader.Take('"');
        any = true;
    }
    value = sign * (feet * 12.0 + inches);
    // False for an empty text or a lone sign.
    return any;
}

bool ParseFraction(Reader& reader, double& value) {
    const double sign = reader.Sign();
    double number = 0.0;
    if (!reader.FractionOrNumber(number)) {
        return false;
    }
    value = sign * number;
    return true;
}

// "45d30'15.5\"", "45d", "45d30'", or decimal degrees.
bool ParseDegrees(Reader& reader, double& degrees) {
    const double sign = reader.Sign();
    double d = 0.0;
    if (!reader.Number(d, true)) {
        return false;
    }
    if (reader.TakeLetter('D')) {
        double minutes = 0.0;
        double seconds = 0.0;
        const size_t mark = reader.Position();
        if (reader.Number(minutes, false) && !reader.Take('\'')) {
            // A number without the minute mark may be seconds, so it is given back and tried again
            // below: 45d15" has no minutes and 15 seconds.
            reader.Rewind(mark);
            minutes = 0.0;
        }
        const size_t secondsMark = reader.Position();
        if (reader.Number(seconds, false) && !reader.Take('"')) {
            reader.Rewind(secondsMark);
            seconds = 0.0;
        }
        d += minutes / 60.0 + seconds / 3600.0;
    }
    degrees = sign * d;
    return true;
}

bool ParseSurveyor(Reader& reader, double& degrees) {
    const size_t begin = reader.Position();
    const bool north = reader.TakeLetter('N');
    const bool south = !north && reader.TakeLetter('S');
    // Without N or S the text is a lone E or W, or else a plain angle, which this mode accepts
    // too.
    if (!north && !south) {
        if (reader.TakeLetter('E')) {
            degrees = 0.0;
            return true;
        }
        if (reader.TakeLetter('W')) {
            degrees = 180.0;
            return true;
        }
        reader.Rewind(begin);
        return ParseDegrees(reader, degrees);
    }
    if (reader.AtEnd()) {
        degrees = north ? 90.0 : 270.0;
        return true;
    }
    reader.Take(' ');
    double bearing = 0.0;
    // The hemisphere letters carry the direction, so a signed-negative bearing is refused.
    if (!ParseDegrees(reader, bearing) || bearing < 0.0) {
        return false;
    }
    reader.Take(' ');
    const bool east = reader.TakeLetter('E');
    if (!east && !reader.TakeLetter('W')) {
        return false;
    }
    // Undoes the quadrants of Surveyor: "N 60d E" gives 90 - 60 = 30 and "S 30d W" gives 270 - 30
    // = 240.
    degrees = north ? (east ? 90.0 - bearing : 90.0 + bearing) : (east ? 270.0 + bearing : 270.0 - bearing);
    return true;
}

} // namespace

bool FormatDistance(double value, int mode, int precision, int dimzin, std::string& text) {
    // The limit on precision also keeps the helpers' fixed buffers and powers of ten within
    // bounds.
    if (precision < 0 || precision > kMaxDecimals || !std::isfinite(value)) {
        return false;
    }
    // Modes 4 and 5 read the precision as a power of two for the denominator; larger values are
    // held at 1/256 rather than refused.
    const int bits = std::min(precision, kMaxFractionBits);
    switch (mode) {
    case 1:
        text = Scientific(value, precision, dimzin);
        return true;
    case 2:
        text = Decimal(value, precision, dimzin);
        return true;
    case 3:
        text = Engineering(value, precision, dimzin);
        return true;
    case 4:
        text = Architectural(value, bits, dimzin);
        return true;
    case 5:
        text = Fractional(value, bits);
        return true;
    default:
        return false;
    }
}

bool FormatAngle(double radians, int mode, int precision, int dimzin, std::string& text) {
    if (precision < 0 || precision > kMaxDecimals || !std::isfinite(radians)) {
        return false;
    }
    const double angle = NormalizeAngle(radians);
    const double degrees = angle * kDegreesPerRadian;
    switch (mode) {
    case 0:
        text = WrappedDecimal(degrees, 360.0, precision, dimzin);
        return true;
    case 1: {
        // Held at 8, four decimals of a second. A degree is then 36000000 units, and a full turn
        // fits easily into a long long.
        const int clamped = std::min(precision, 8);
        const long long perDegree = UnitsPerDegree(clamped);
        // The modulo comes after the rounding, so 359.9999 degrees at precision 0 becomes "0d" and
        // not "360d".
        const long long units = std::llround(degrees * static_cast<double>(perDegree)) % (360 * perDegree);
        text = DegreesMinutesSeconds(units, clamped, dimzin);
        return true;
    }
    case 2:
        text = WrappedDecimal(angle * 200.0 / kPi, 400.0, precision, dimzin) + "g";
        return true;
    case 3:
        text = Decimal(angle, precision, dimzin & 8) + "r";
        return true;
    case 4:
        text = Surveyor(degrees, std::min(precision, 8), dimzin);
        return true;
    default:
        return false;
    }
}

bool ParseDistance(std::string_view text, int mode, double& value) {
    Reader reader(text);
    double result = 0.0;
    bool ok = false;
    switch (mode) {
    case 1:
    case 2:
        ok = ParseDecimal(reader, result);
        break;
    case 3:
    case 4:
        ok = ParseFeetAndInches(reader, result);
        // Feet, inches and fractions take no exponent, so a text such as "1.5e2" stops at the "e"
        // and is read again from the start as a plain decimal, 150.
        if (!ok || !reader.AtEnd()) {
            Reader decimal(text);
            ok = ParseDecimal(decimal, result) && decimal.AtEnd();
            // The end check below must judge the reader that was used last.
            reader = decimal;
        }
        break;
    case 5:
        ok = ParseFraction(reader, result);
        if (!ok || !reader.AtEnd()) {
            Reader decimal(text);
            ok = ParseDecimal(decimal, result) && decimal.AtEnd();
            reader = decimal;
        }
        break;
    default:
        return false;
    }
    // Anything left unread refuses the whole text, and the caller's value stays as it was.
    if (!ok || !reader.AtEnd()) {
        return false;
    }
    value = result;
    return true;
}

bool ParseAngle(std::string_view text, int mode, double& radians) {
    Reader reader(text);
    double value = 0.0;
    bool ok = false;
    // Holds for the modes read in degrees: 0, 1 and 4. The other two set their own factor.
    double toRadians = 1.0 / kDegreesPerRadian;
    switch (mode) {
    case 0:
    case 1:
        ok = ParseDegrees(reader, value);
        break;
    case 2:
        ok = ParseDecimal(reader, value);
        // The unit letter is optional: "100g" and "100" both give a quarter turn.
        reader.TakeLetter('G');
        toRadians = kPi / 200.0;
        break;
    case 3:
        ok = ParseDecimal(reader, value);
        reader.TakeLetter('R');
        toRadians = 1.0;
        break;
    case 4:
        ok = ParseSurveyor(reader, value);
        break;
    default:
        return false;
    }
    if (!ok || !reader.AtEnd()) {
        return false;
    }
    radians = value * toRadians;
    return true;
}

} // namespace host
