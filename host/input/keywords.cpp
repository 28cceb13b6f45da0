/*
 * Splits a keyword list at blanks and matches answers against it without regard to letter case.
 * Find tries whole keywords first, then asks Accepts about abbreviations, which AbbreviationOf
 * derives from each keyword's capitals.
 */
#include "input/keywords.h"

#include "host/database.h"

namespace host {

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

// The abbreviation and the length a beginning of the keyword must have to hold all capitals; an
// empty abbreviation for a keyword without capitals.
struct Abbreviation {
    std::string text;
    std::size_t requiredLength = 0;
};

// "LType" gives "LT" and length 2; "eXit" gives "X" and also length 2, since the beginning "eX" is
// needed to reach the capital.
Abbreviation AbbreviationOf(std::string_view keyword) {
    Abbreviation abbreviation;
    std::size_t first = std::string_view::npos;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (!IsCapital(keyword[i]))
            continue;
        if (first == std::string_view::npos) {
            first = i;
            // Characters before the first capital count unless they are small letters, so "2Dwire"
            // gives "2D".
            for (std::size_t j = 0; j < i; ++j)
                if (!IsSmallLetter(keyword[j]))
                    abbreviation.text += keyword[j];
        }
        abbreviation.text += keyword[i];
        abbreviation.requiredLength = i + 1;
    }
    return abbreviation;
}

bool Accepts(std::string_view keyword, std::string_view answer) {
    if (answer.empty())
        return false;
    if (EqualNoCase(answer, keyword))
        return true;
    const Abbreviation abbreviation = AbbreviationOf(keyword);
    if (abbreviation.text.empty())
        return false;
    if (EqualNoCase(answer, abbreviation.text))
        return true;
    // For "LType", "lty" passes and "l" is too short.
    return answer.size() >= abbreviation.requiredLength && answer.size() < keyword.size() &&
           EqualNoCase(answer, keyword.substr(0, answer.size()));
}

} // namespace

KeywordList::KeywordList(std::string_view list) {
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t begin = list.find_first_not_of(" \t", at);
        if (begin == std::string_view::npos)
            break;
        // The last keyword has no blank after it; the clamp turns npos into the list's end, which
        // also ends the loop.
        const std::size_t end = std::min(list.find_first_of(" \t", begin), list.size());
        keywords_.emplace_back(list.substr(begin, end - begin));
        at = end;
    }
}

KeywordList::Match KeywordList::Find(std::string_view answer) const {
    Match match;
    // Whole keywords win first: with "Layer LAyerstate", "layer" would otherwise fit both and be
    // ambiguous.
    for (const std::string& keyword : keywords_) {
        if (EqualNoCase(answer, keyword))
            return {&keyword, false};
    }
    for (const std::string& keyword : keywords_) {
        if (!Accepts(keyword, answer))
            continue;
        // A second fit makes the answer ambiguous, even when the same keyword is listed twice.
        if (match.keyword)
            return {nullptr, true};
        match.keyword = &keyword;
    }
    return match;
}

} // namespace host
