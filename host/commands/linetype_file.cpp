/*
 * Turns the text of a linetype file into definitions, one line at a time. ParseLinetypeFile pairs
 * each header line with the pattern line after it, ReadPattern splits that line into numbers and
 * bracketed items, and ReadEmbedded takes a bracketed item apart. A bad definition does not stop
 * the parse: it is kept and marked malformed, so the caller can still match its name and report
 * it.
 */
#include "commands/linetype_file.h"

#include <cstdlib>

namespace host {

namespace {

// Carriage return counts as a blank, so lines that end in CR LF come out without the CR.
std::string_view Trimmed(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The whole field has to be a number: "0.5x" fails because strtod stops at the x. An empty field
// needs its own test, since there strtod stops at once on the terminator.
bool ReadNumber(std::string_view text, double& value) {
    std::string number(Trimmed(text));
    char* end = nullptr;
    value = std::strtod(number.c_str(), &end);
    return !number.empty() && *end == '\0';
}

// The fields of a bracketed item: its text in quotes or a shape's name, its style or file, then
// key=value pairs. false when it is malformed.
bool ReadEmbedded(std::string_view item, LinetypeEmbedded& embedded) {
    item = Trimmed(item);
    if (!item.empty() && item.front() == '"') {
        // The closing quote is looked for before any comma, so a text may hold commas. There is no
        // escape for a quote inside it.
        std::size_t quote = item.find('"', 1);
        if (quote == std::string_view::npos)
            return false;
        embedded.name = std::string(item.substr(1, quote - 1));
        item.remove_prefix(quote + 1);
        item = Trimmed(item);
        if (item.empty() || item.front() != ',')
            return false;
        item.remove_prefix(1);
    } else {
        std::size_t comma = item.find(',');
        if (comma == std::string_view::npos)
            return false;
        embedded.shape = true;
        embedded.name = std::string(Trimmed(item.substr(0, comma)));
        item.remove_prefix(comma + 1);
    }
    // With no comma left, substr runs to the end and the loop below is skipped, so an item without
    // key=value pairs is valid and keeps the defaults.
    std::size_t comma = item.find(',');
    embedded.source = std::string(Trimmed(item.substr(0, comma)));
    if (embedded.name.empty() || embedded.source.empty())
        return false;
    // At the top of each round comma is the one before the next field. A trailing comma therefore
    // leaves an empty field, which is refused.
    while (comma != std::string_view::npos) {
        item.remove_prefix(comma + 1);
        comma = item.find(',');
        std::string_view field = Trimmed(item.substr(0, comma));
        std::size_t equals = field.find('=');
        // A key is exactly one letter directly before the "=", which is why the value starts at
        // index 2: "s=.1" passes and "rot=5" does not.
        if (equals == std::string_view::npos || equals != 1)
            return false;
        double value = 0;
        if (!ReadNumber(field.substr(2), value))
            return false;
        switch (field.front()) {
        case 'x':
        case 'X':
            embedded.x = value;
            break;
        case 'y':
        case 'Y':
            embedded.y = value;
            break;
        case 's':
        case 'S':
            embedded.scale = value;
            break;
        case 'r':
        case 'R':
        case 'u':
        case 'U':
            embedded.rotation = value;
            break;
        case 'a':
        case 'A':
            embedded.rotation = value;
            embedded.absolute = true;
            break;
        default:
            return false;
        }
    }
    return true;
}

// The elements of a pattern line after its alignment letter and comma.
void ReadPattern(std::string_view pattern, LinetypeDefinition& definition) {
    while (!pattern.empty()) {
        if (pattern.front() == '[') {
            std::size_t close = pattern.find(']');
            definition.complex = true;
            LinetypeEmbedded embedded;
            // A bracketed item belongs to the number before it, and each number takes at most one.
            // The test for no elements has to come before back(), which may not be called on an
            // empty vector.
            if (close == std::string_view::npos || definition.elements.empty() ||
                definition.embedded.back() || !ReadEmbedded(pattern.substr(1, close - 1), embedded)) {
                definition.malformed = true;
                return;
            }
            definition.embedded.back() = std::move(embedded);
            pattern.remove_prefix(close + 1);
        } else {
            std::size_t comma = pattern.find(',');
            double value = 0;
            if (!ReadNumber(pattern.substr(0, comma), value)) {
                definition.malformed = true;
                return;
            }
            definition.elements.push_back(value);
            // An empty entry goes in with each number so that both vectors stay the same length.
            // LinetypeData reads them with one index.
            definition.embedded.emplace_back();
            // The comma is left in place and dropped below, in the step both branches share. For
            // "0.5,-0.2,[...],-0.3" the rounds take 0.5, then -0.2, then the item, which joins
            // -0.2, then -0.3.
            pattern.remove_prefix(comma == std::string_view::npos ? pattern.size() : comma);
        }
        pattern = Trimmed(pattern);
        // Only one comma is dropped, so two in a row leave an empty number and mark the definition
        // malformed, while one at the end of the line does no harm.
        if (!pattern.empty() && pattern.front() == ',')
            pattern.remove_prefix(1);
        pattern = Trimmed(pattern);
    }
}

} // namespace

std::vector<LinetypeDefinition> ParseLinetypeFile(std::string_view text) {
    std::vector<LinetypeDefinition> definitions;
    // True from a header until its pattern line. It is set only after a push, so
    // definitions.back() exists wherever it is true.
    bool expectPattern = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '*') {
            // Two headers in a row mean that the earlier one has no pattern line.
            if (expectPattern)
                definitions.back().malformed = true;
            std::size_t comma = line.find(',');
            LinetypeDefinition definition;
            // The name lies between the star and the first comma: in "*DASHED,long" the comma is
            // at 7 and six characters are taken. Without a comma the rest of the line is the name
            // and the description stays empty.
            definition.name =
                std::string(Trimmed(line.substr(1, comma == std::string_view::npos ? line.npos : comma - 1)));
            if (comma != std::string_view::npos)
                definition.description = std::string(Trimmed(line.substr(comma + 1)));
            definitions.push_back(std::move(definition));
            expectPattern = true;
            continue;
        }
        // Only the first line after a header that is neither blank nor a comment is its pattern.
        // Others are skipped.
        if (!expectPattern)
            continue;
        expectPattern = false;
        LinetypeDefinition& definition = definitions.back();
        std::size_t comma = line.find(',');
        definition.alignment = line.front();
        // The comma must directly follow the one alignment letter, so that substr(2) below starts
        // at the first element.
        if (comma != 1 || (definition.alignment != 'A' && definition.alignment != 'a')) {
            definition.malformed = true;
            continue;
        }
        ReadPattern(line.substr(2), definition);
    }
    // The text ended right after a header.
    if (expectPattern)
        definitions.back().malformed = true;
    return definitions;
}

} // namespace host
