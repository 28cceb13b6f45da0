/*
 * Estimates the box of a text by adding up fixed character advances instead of reading a font.
 * MeasureTextBox first looks for a fixed box stored for the exact content, then lets one of two
 * scanners add up advances in units of the text height: one reads the "%%" codes of single-line
 * text, the other the backslash codes of multiline text, paragraph by paragraph. Height, width
 * factor and line spacing are applied only to those sums. The fixed boxes are shared by the whole
 * process, and each function that touches them takes the mutex itself.
 */
#include "geometry/text_box.h"

#include <standin/codepage.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace host {

namespace {

constexpr double kSingleByteAdvance = 0.5;
constexpr double kPairAdvance = 1.0;
// Distance from one paragraph to the next in text heights, before the line spacing factor.
constexpr double kLinePitch = 5.0 / 3.0;

struct Overrides {
    std::mutex mutex;
    // The transparent comparison lets a string_view be looked up without building a std::string.
    std::map<std::string, TextBoxSize, std::less<>> boxes;
};

// Built on first use, which the language makes thread-safe, so it does not depend on the order of
// static initialisation.
Overrides& TheOverrides() {
    static Overrides overrides;
    return overrides;
}

// Also reports the byte length, by which the caller must step. In code page 936 the second byte of
// a pair can equal a backslash or a brace, and would be misread as a code if scanned alone.
double AdvanceOfCharacter(std::string_view text, size_t index, size_t& length) {
    length = standin::CharacterLength(text, index);
    return length == 2 ? kPairAdvance : kSingleByteAdvance;
}

// Advance of plain characters, in units of the text height.
double PlainAdvance(std::string_view text) {
    double advance = 0.0;
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        advance += AdvanceOfCharacter(text, i, length);
        i += length;
    }
    return advance;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double SingleLineAdvance(std::string_view text) {
    double advance = 0.0;
    for (size_t i = 0; i < text.size();) {
        // A "%%" that ends the text has no code after it and counts as two plain characters.
        if (text.compare(i, 2, "%%") == 0 && i + 2 < text.size()) {
            // Setting this bit makes an ASCII letter lower case, so "%%D" and "%%d" match alike.
            // The percent sign is compared unmodified, because the bit would turn a control
            // character into it.
            const char code = static_cast<char>(text[i + 2] | 0x20);
            if (code == 'u' || code == 'o' || code == 'k') {
                i += 3;
                continue;
            }
            if (code == 'd' || code == 'p' || code == 'c' || text[i + 2] == '%') {
                advance += kSingleByteAdvance;
                i += 3;
                continue;
            }
            // Exactly three digits are needed: "%%065" adds 0.5, while "%%06" falls through and
            // counts as four characters, 2.0.
            if (i + 4 < text.size() && IsDigit(text[i + 2]) && IsDigit(text[i + 3]) && IsDigit(text[i + 4])) {
                advance += kSingleByteAdvance;
                i += 5;
                continue;
            }
        }
        size_t length = 0;
        advance += AdvanceOfCharacter(text, i, length);
        i += length;
    }
    return advance;
}

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Advances of the paragraphs of a multiline text's plain text, in units of the text height.
std::vector<double> ParagraphAdvances(std::string_view text) {
    // There is at least one paragraph even for an empty text, which back() here and the maximum in
    // MeasureTextBox rely on.
    std::vector<double> paragraphs(1, 0.0);
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        // A lone backslash at the end of the text counts as a plain character.
        if (c != '\\' || i + 1 >= text.size()) {
            size_t length = 0;
            paragraphs.back() += AdvanceOfCharacter(text, i, length);
            i += length;
            continue;
        }
        const char code = text[i + 1];
        const size_t end = text.find(';', i + 2);
        // Without a closing ";" the argument runs to the end of the text, and nothing after the
        // code is measured.
        const size_t afterArgument = end == std::string_view::npos ? text.size() : end + 1;
        switch (code) {
        // Letter case matters in these codes: "\P" starts a paragraph, while "\p" skips an
        // argument.
        case 'P':
            paragraphs.push_back(0.0);
            i += 2;
            break;
        case '\\':
        case '{':
        case '}':
        case '~':
            paragraphs.back() += kSingleByteAdvance;
            i += 2;
            break;
        case 'A':
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'H':
        case 'Q':
        case 'T':
        case 'W':
        case 'p':
            i = afterArgument;
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            i += 2;
            break;
        case 'S': {
            const std::string_view stack = text.substr(i + 2, afterArgument - (i + 2));
            const size_t split = stack.find_first_of("^/#");
            // The closing ";" is cut off only if there was one. For "\S1^23;" the body is "1^23",
            // top is 0.5 and bottom 1.0 wide, so 1.0 is added. Without a separator the whole body
            // is the top and the bottom is empty.
            const std::string_view body =
                stack.substr(0, stack.size() - (end == std::string_view::npos ? 0 : 1));
            const std::string_view top = body.substr(0, std::min(split, body.size()));
            const std::string_view bottom = split < body.size() ? body.substr(split + 1) : std::string_view{};
            paragraphs.back() += std::max(PlainAdvance(top), PlainAdvance(bottom));
            i = afterArgument;
            break;
        }
        case 'U':
            // The full seven characters must be present with four hex digits, which also keeps
            // stoul from throwing. Otherwise the "U" counts as one character and scanning goes on
            // behind it.
            if (i + 6 < text.size() && text[i + 2] == '+' && IsHexDigit(text[i + 3]) &&
                IsHexDigit(text[i + 4]) && IsHexDigit(text[i + 5]) && IsHexDigit(text[i + 6])) {
                const unsigned code = std::stoul(std::string(text.substr(i + 3, 4)), nullptr, 16);
                paragraphs.back() += code >= 0x80 ? kPairAdvance : kSingleByteAdvance;
                i += 7;
                break;
            }
            paragraphs.back() += kSingleByteAdvance;
            i += 2;
            break;
        case 'M':
            // The code takes eight characters in all, "\M+" and five more, which are stepped over
            // together.
            if (i + 7 < text.size() && text[i + 2] == '+') {
                paragraphs.back() += kPairAdvance;
                i += 8;
                break;
            }
            paragraphs.back() += kSingleByteAdvance;
            i += 2;
            break;
        default: {
            // Any other escaped character stands for itself.
            size_t length = 0;
            // The character after the backslash may be a pair, so its length is measured rather
            // than assumed.
            paragraphs.back() += AdvanceOfCharacter(text, i + 1, length);
            i += 1 + length;
            break;
        }
        }
    }
    return paragraphs;
}

} // namespace

TextBoxSize MeasureTextBox(TextKind kind, std::string_view content, double height, double widthFactor,
                           double lineSpacing) {
    {
        // The fixed boxes come before any measuring and ignore the kind, height and factors. The
        // block releases the lock before the scanning starts.
        Overrides& overrides = TheOverrides();
        std::lock_guard lock(overrides.mutex);
        const auto found = overrides.boxes.find(content);
        if (found != overrides.boxes.end()) {
            return found->second;
        }
    }
    if (kind == TextKind::SingleLine) {
        const double advance = SingleLineAdvance(content);
        // A text that draws nothing, such as "%%u" alone, gets an empty box and not one of zero
        // width and full height.
        return advance == 0.0 ? TextBoxSize{} : TextBoxSize{advance * height * widthFactor, height};
    }
    const std::vector<double> paragraphs = ParagraphAdvances(content);
    const double widest = *std::max_element(paragraphs.begin(), paragraphs.end());
    // Only a single blank paragraph is empty; "\P" alone still has the height of two lines.
    if (widest == 0.0 && paragraphs.size() == 1) {
        return {};
    }
    const double lines = static_cast<double>(paragraphs.size());
    // Two paragraphs at height 3 and spacing 1 are 3 * (1 + 5/3) = 8 high.
    return {widest * height, height * (1.0 + (lines - 1.0) * kLinePitch * lineSpacing)};
}

void SetTextBoxOverride(std::string_view content, double width, double height) {
    Overrides& overrides = TheOverrides();
    std::lock_guard lock(overrides.mutex);
    overrides.boxes.insert_or_assign(std::string(content), TextBoxSize{width, height});
}

void ClearTextBoxOverrides() {
    Overrides& overrides = TheOverrides();
    std::lock_guard lock(overrides.mutex);
    overrides.boxes.clear();
}

} // namespace host
