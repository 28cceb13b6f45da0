#include "commands/linetype_file.h"

#include <cstdlib>

namespace host {

namespace {

std::string_view Trimmed(std::string_view text) {
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The elements of a pattern line after its alignment letter and comma.
void ReadPattern(std::string_view pattern, LinetypeDefinition& definition) {
    while (!pattern.empty()) {
        if (pattern.front() == '[') {
            std::size_t close = pattern.find(']');
            definition.complex = true;
            if (close == std::string_view::npos) {
                definition.malformed = true;
                return;
            }
            pattern.remove_prefix(close + 1);
        } else {
            std::size_t comma = pattern.find(',');
            std::string number(Trimmed(pattern.substr(0, comma)));
            char* end = nullptr;
            double value = std::strtod(number.c_str(), &end);
            if (number.empty() || *end != '\0') {
                definition.malformed = true;
                return;
            }
            definition.elements.push_back(value);
            pattern.remove_prefix(comma == std::string_view::npos ? pattern.size() : comma);
        }
        pattern = Trimmed(pattern);
        if (!pattern.empty() && pattern.front() == ',')
            pattern.remove_prefix(1);
        pattern = Trimmed(pattern);
    }
}

} // namespace

std::vector<LinetypeDefinition> ParseLinetypeFile(std::string_view text) {
    std::vector<LinetypeDefinition> definitions;
    bool expectPattern = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '*') {
            if (expectPattern)
                definitions.back().malformed = true;
            std::size_t comma = line.find(',');
            LinetypeDefinition definition;
            definition.name =
                std::string(Trimmed(line.substr(1, comma == std::string_view::npos ? line.npos : comma - 1)));
            if (comma != std::string_view::npos)
                definition.description = std::string(Trimmed(line.substr(comma + 1)));
            definitions.push_back(std::move(definition));
            expectPattern = true;
            continue;
        }
        if (!expectPattern)
            continue;
        expectPattern = false;
        LinetypeDefinition& definition = definitions.back();
        std::size_t comma = line.find(',');
        definition.alignment = line.front();
        if (comma != 1 || (definition.alignment != 'A' && definition.alignment != 'a')) {
            definition.malformed = true;
            continue;
        }
        ReadPattern(line.substr(2), definition);
    }
    if (expectPattern)
        definitions.back().malformed = true;
    return definitions;
}

} // namespace host
