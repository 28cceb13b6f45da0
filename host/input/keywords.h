// The keyword list of sds_initget and how a typed answer matches it.
//
// Keywords are separated by blanks. A keyword's capital letters are its abbreviation, together with
// any characters before the first capital ("3Real" is "3R", "eXit" is "X", "ALL" is "ALL"). An
// answer matches a keyword, without regard to letter case, when it is the whole keyword, its
// abbreviation, or a beginning of the keyword long enough to hold all of its capitals ("LT", "LTY"
// and "LTYPE" for "LType"; "ex" and "exi" for "eXit"). A keyword without capitals ("3dface", "0")
// is matched only as a whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class KeywordList {
public:
    KeywordList() = default;
    explicit KeywordList(std::string_view list);

    bool empty() const { return keywords_.empty(); }
    const std::vector<std::string>& keywords() const { return keywords_; }

    struct Match {
        const std::string* keyword = nullptr; // the keyword as declared, when exactly one matches
        bool ambiguous = false;               // more than one keyword accepts the answer
    };
    // The keyword an answer stands for. A whole keyword wins over abbreviations of others.
    Match Find(std::string_view answer) const;

private:
    std::vector<std::string> keywords_;
};

} // namespace host
