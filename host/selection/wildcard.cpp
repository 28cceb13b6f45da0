/*
 * Translates a wild-card pattern into tokens once, so that many texts can be tested without
 * parsing it again. The constructor reads the pattern left to right into alternatives, each a
 * token list with a negation flag; set tokens only hold an index and a count into the shared
 * ranges_. Matches tries the alternatives in order, and MatchesAlternative walks text and tokens
 * together, asking TokenAccepts about one character at a time. Both phases read characters through
 * CharacterAt, so a two-byte character is never split.
 */
#include "selection/wildcard.h"

#include <standin/codepage.h>

namespace host {

namespace {

// The character starting at text[index] as a code: the byte, or lead byte * 256 + trail byte.
uint16_t CharacterAt(std::string_view text, size_t index, size_t& length) {
    length = standin::CharacterLength(text, index);
    const auto byte = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(text[i])); };
    // The bytes 0x81 0x5B give 0x815B, so a trail byte that equals "[" is not taken for a bracket.
    return length == 2 ? static_cast<uint16_t>(byte(index) << 8 | byte(index + 1)) : byte(index);
}

bool IsDigit(uint16_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
uint16_t SwapCase(uint16_t c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<uint16_t>(c + 32);
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<uint16_t>(c - 32);
    }
    return c;
}

} // namespace

WildcardPattern::WildcardPattern(std::string_view pattern, Case letterCase) : case_(letterCase) {
    // There is always at least one alternative: an empty pattern matches only the empty text, and
    // "a," matches "a" or the empty text.
    alternatives_.emplace_back();
    bool atAlternativeStart = true;
    size_t i = 0;
    while (i < pattern.size()) {
        // Fetched anew on each pass, because adding an alternative can move the vector's elements.
        Alternative& alternative = alternatives_.back();
        size_t length = 0;
        const uint16_t c = CharacterAt(pattern, i, length);
        const bool wasAtStart = atAlternativeStart;
        atAlternativeStart = false;
        switch (c) {
        case ',':
            alternatives_.emplace_back();
            atAlternativeStart = true;
            i += length;
            continue;
        case '~':
            // Only the first "~" negates: "~~a" is the negation of the literal text "~a".
            if (wasAtStart) {
                alternative.negated = true;
                i += length;
                continue;
            }
            break;
        case '`':
            if (i + length < pattern.size()) {
                i += length;
                size_t escapedLength = 0;
                const uint16_t escaped = CharacterAt(pattern, i, escapedLength);
                alternative.tokens.push_back({Token::Kind::Literal, false, Fold(escaped)});
                i += escapedLength;
                continue;
            }
            break;
        case '#':
            alternative.tokens.push_back({Token::Kind::Digit});
            i += length;
            continue;
        case '@':
            alternative.tokens.push_back({Token::Kind::Letter});
            i += length;
            continue;
        case '.':
            alternative.tokens.push_back({Token::Kind::Other});
            i += length;
            continue;
        case '?':
            alternative.tokens.push_back({Token::Kind::AnyOne});
            i += length;
            continue;
        case '*':
            // A run of stars becomes one token, as "a**b" means the same as "a*b".
            if (alternative.tokens.empty() || alternative.tokens.back().kind != Token::Kind::Star) {
                alternative.tokens.push_back({Token::Kind::Star});
            }
            i += length;
            continue;
        case '[': {
            // Parse the set; without its closing bracket the "[" is an ordinary character.
            size_t j = i + length;
            Token set{Token::Kind::Set};
            // An index stays valid while ranges_ grows, where a pointer might not.
            set.firstRange = static_cast<uint32_t>(ranges_.size());
            if (j < pattern.size() && pattern[j] == '~') {
                set.negated = true;
                ++j;
            }
            bool closed = false;
            bool first = true;
            while (j < pattern.size()) {
                size_t memberLength = 0;
                uint16_t member = CharacterAt(pattern, j, memberLength);
                if (member == ']' && !first) {
                    closed = true;
                    j += memberLength;
                    break;
                }
                first = false;
                if (member == '`' && j + memberLength < pattern.size()) {
                    j += memberLength;
                    member = CharacterAt(pattern, j, memberLength);
                }
                j += memberLength;
                uint16_t high = member;
                // A "-" right before "]" is a member itself: "[a-]" lists "a" and "-", while
                // "[a-c]" stores the one range a to c. A single member is stored as a range with
                // equal ends.
                if (j + 1 < pattern.size() && pattern[j] == '-' && pattern[j + 1] != ']') {
                    size_t highLength = 0;
                    high = CharacterAt(pattern, j + 1, highLength);
                    j += 1 + highLength;
                }
                ranges_.push_back({member, high});
            }
            if (closed) {
                set.rangeCount = static_cast<uint32_t>(ranges_.size()) - set.firstRange;
                alternative.tokens.push_back(set);
                i = j;
                continue;
            }
            // Drops the ranges gathered for the unclosed set. Since i has not moved, the "["
            // becomes a literal and the text after it is parsed as usual, so "[a,b" yields the
            // alternatives "[a" and "b".
            ranges_.resize(set.firstRange);
            break;
        }
        default:
            break;
        }
        alternative.tokens.push_back({Token::Kind::Literal, false, Fold(c)});
        i += length;
    }
    literal_ = alternatives_.size() == 1 && !alternatives_[0].negated;
    for (const Token& token : alternatives_[0].tokens) {
        literal_ = literal_ && token.kind == Token::Kind::Literal;
    }
}

// Only a-z change. Pattern literals are folded when compiled and text characters when tested, so
// both sides must use this same function.
uint16_t WildcardPattern::Fold(uint16_t character) const {
    return case_ == Case::Insensitive && character >= 'a' && character <= 'z'
               ? static_cast<uint16_t>(character - 32)
               : character;
}

bool WildcardPattern::TokenAccepts(const Token& token, uint16_t c) const {
    switch (token.kind) {
    case Token::Kind::Literal:
        return token.character == Fold(c);
    case Token::Kind::AnyOne:
        return true;
    case Token::Kind::Digit:
        return IsDigit(c);
    case Token::Kind::Letter:
        return IsLetter(c);
    case Token::Kind::Other:
        return !IsDigit(c) && !IsLetter(c);
    case Token::Kind::Set: {
        // Ranges are stored unfolded, so the character is tried in both cases: without regard to
        // case, "[a-c]" accepts "B" through "b".
        const uint16_t other = case_ == Case::Insensitive ? SwapCase(c) : c;
        bool listed = false;
        for (uint32_t r = token.firstRange; r < token.firstRange + token.rangeCount && !listed; ++r) {
            const Range& range = ranges_[r];
            listed = (c >= range.low && c <= range.high) || (other >= range.low && other <= range.high);
        }
        return listed != token.negated;
    }
    case Token::Kind::Star:
        break;
    }
    return false;
}

// Greedy match with a single point of return, the last star. Earlier stars need no retry, since
// each took the shortest run that let the tokens up to the next star match. For "*ab" on "aab",
// the star first takes nothing, "b" fails on the second "a", then the star takes one "a" and the
// rest matches.
bool WildcardPattern::MatchesAlternative(const Alternative& alternative, std::string_view text) const {
    const std::vector<Token>& tokens = alternative.tokens;
    size_t ti = 0;
    size_t pi = 0;
    size_t starToken = SIZE_MAX;
    size_t starText = 0;
    while (ti < text.size()) {
        if (pi < tokens.size() && tokens[pi].kind == Token::Kind::Star) {
            starToken = pi++;
            starText = ti;
            continue;
        }
        size_t length = 0;
        const uint16_t c = CharacterAt(text, ti, length);
        // Running out of tokens with text left also counts as a mismatch, so "*a" on "aa" goes
        // back to the star.
        if (pi < tokens.size() && TokenAccepts(tokens[pi], c)) {
            ti += length;
            ++pi;
            continue;
        }
        if (starToken == SIZE_MAX) {
            return false;
        }
        // Let the last star take one more character and try again from there.
        size_t skipped = 0;
        CharacterAt(text, starText, skipped);
        starText += skipped;
        ti = starText;
        pi = starToken + 1;
    }
    // The text is used up, so only a star, which can match nothing, may remain.
    while (pi < tokens.size() && tokens[pi].kind == Token::Kind::Star) {
        ++pi;
    }
    return pi == tokens.size();
}

bool WildcardPattern::Matches(std::string_view text) const {
    for (const Alternative& alternative : alternatives_) {
        // A negated alternative passes when its tokens do not match, so "~" alone accepts every
        // text but the empty one.
        if (MatchesAlternative(alternative, text) != alternative.negated) {
            return true;
        }
    }
    return false;
}

} // namespace host
