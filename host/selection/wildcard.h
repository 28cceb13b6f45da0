// The host's wild-card patterns:
//   #  one digit            @  one letter (A-Z, a-z)      .  one character that is neither letter nor digit
//   *  any run of characters, the empty one included       ?  any one character
//   [...] one of the characters listed, "a-z" a range     [~...] one character not listed
//   ~  at the start of an alternative: the alternative matches what the rest does not match
//   ,  separates alternatives; the pattern matches when one of them does
//   `  takes the next character literally
// A character is one byte, or two for a code page 936 pair (lead byte 0x81 to 0xFE); "?", "." and the
// brackets take a pair as one character. Inside brackets "," and "~" (after the first place) are
// characters like others, and a "]" right after "[" or "[~" is one of the listed characters. A "[" without
// its "]" and a "`" at the very end stand for themselves.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace host {

class WildcardPattern {
public:
    enum class Case { Sensitive, Insensitive };

    explicit WildcardPattern(std::string_view pattern, Case letterCase = Case::Sensitive);

    bool Matches(std::string_view text) const;
    // True when the pattern is one alternative without wild cards; then it matches exactly that text.
    bool IsLiteral() const { return literal_; }

private:
    struct Token {
        enum class Kind : uint8_t { Literal, AnyOne, Digit, Letter, Other, Star, Set };
        Kind kind;
        bool negated = false;
        uint16_t character = 0;  // Literal
        uint32_t firstRange = 0; // Set: index of its first range in ranges_
        uint32_t rangeCount = 0;
    };
    struct Alternative {
        bool negated = false;
        std::vector<Token> tokens;
    };
    struct Range {
        uint16_t low;
        uint16_t high;
    };

    bool MatchesAlternative(const Alternative& alternative, std::string_view text) const;
    bool TokenAccepts(const Token& token, uint16_t character) const;
    uint16_t Fold(uint16_t character) const;

    Case case_;
    bool literal_ = false;
    std::vector<Alternative> alternatives_;
    std::vector<Range> ranges_;
};

} // namespace host
