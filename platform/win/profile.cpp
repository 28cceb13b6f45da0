// Private-profile (ini) files: GetPrivateProfileString, GetPrivateProfileInt and
// WritePrivateProfileString over the file as it is on disk at each call.
#include <errhandlingapi.h>
#include <mbstring.h>
#include <winbase.h>
#include <winerror.h>

#include "filecore.h"
#include "standin/codepage.h"
#include "standin/replacefile.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Line {
    std::string text;   // without its line end
    std::string ending; // "\r\n", "\n", or "" for a last line without one
};

enum class LineKind { Section, Key, Other };

struct Parsed {
    LineKind kind = LineKind::Other;
    std::string name;  // section or key name, trimmed
    std::string value; // key value, trimmed
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks and tabs are below 0x40 and never trail bytes, so trimming bytes is safe.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// First occurrence of a single-byte character, never a trail byte.
size_t FindCharacter(std::string_view text, char wanted) {
    for (size_t i = 0; i < text.size();) {
        size_t length = standin::CharacterLength(text, i);
        if (length == 1 && text[i] == wanted)
            return i;
        i += length;
    }
    return std::string_view::npos;
}

bool SameName(std::string_view a, std::string_view b) {
    std::string x(a), y(b);
    return _mbsicmp(reinterpret_cast<const unsigned char*>(x.c_str()),
                    reinterpret_cast<const unsigned char*>(y.c_str())) == 0;
}

Parsed Parse(const Line& line) {
    Parsed parsed;
    std::string_view text = Trim(line.text);
    if (text.empty() || text.front() == ';')
        return parsed;
    if (text.front() == '[') {
        std::string_view inside = text.substr(1);
        parsed.kind = LineKind::Section;
        parsed.name = Trim(inside.substr(0, FindCharacter(inside, ']')));
        return parsed;
    }
    size_t equals = FindCharacter(text, '=');
    if (equals == std::string_view::npos)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = Trim(text.substr(0, equals));
    std::string_view value = Trim(text.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    parsed.value = value;
    return parsed;
}

std::vector<Line> SplitLines(const std::string& content) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        Line line;
        if (end == std::string::npos) {
            line.text = content.substr(start);
            start = content.size();
        } else {
            line.text = content.substr(start, end - start);
            line.ending = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.ending = "\r\n";
            }
            start = end + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string content;
    for (const Line& line : lines)
        content += line.text + line.ending;
    return content;
}

// The lines of the ini file, or none when the name is empty or the file cannot be read.
std::vector<Line> LoadForReading(LPCSTR fileName) {
    std::string linuxFile, content;
    if (fileName == nullptr || *fileName == '\0' ||
        !standin::detail::ResolvePathArgument(fileName, linuxFile) ||
        !standin::ReadFileContents(linuxFile, content))
        return {};
    return SplitLines(content);
}

// Index range [first, end) of the lines of a section: its header and what follows up to the next one.
struct SectionRange {
    size_t first;
    size_t end;
};

std::vector<SectionRange> FindSections(const std::vector<Line>& lines, std::string_view section) {
    std::vector<SectionRange> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        Parsed parsed = Parse(lines[i]);
        if (parsed.kind != LineKind::Section)
            continue;
        if (!found.empty() && found.back().end == lines.size())
            found.back().end = i;
        if (SameName(parsed.name, section))
            found.push_back({i, lines.size()});
    }
    return found;
}

// Index of the key's line in the range, or npos.
size_t FindKey(const std::vector<Line>& lines, SectionRange range, std::string_view key) {
    for (size_t i = range.first + 1; i < range.end; ++i) {
        Parsed parsed = Parse(lines[i]);
        if (parsed.kind == LineKind::Key && SameName(parsed.name, key))
            return i;
    }
    return std::string::npos;
}

// Section names (key NULL: the key names of the section), each once, in file order.
std::vector<std::string> ListNames(const std::vector<Line>& lines, LPCSTR section) {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) {
        for (const std::string& known : names)
            if (SameName(known, name))
                return;
        names.push_back(name);
    };
    if (section == nullptr) {
        for (const Line& line : lines)
            if (Parsed parsed = Parse(line); parsed.kind == LineKind::Section)
                add(parsed.name);
        return names;
    }
    std::vector<SectionRange> sections = FindSections(lines, Trim(section));
    if (!sections.empty())
        for (size_t i = sections.front().first + 1; i < sections.front().end; ++i)
            if (Parsed parsed = Parse(lines[i]); parsed.kind == LineKind::Key)
                add(parsed.name);
    return names;
}

// The longest start of text of at most limit bytes that does not split a two-byte character.
DWORD CopyValue(std::string_view value, LPSTR buffer, DWORD size) {
    return static_cast<DWORD>(standin::CopyWholeCharacters(value, buffer, size));
}

// A list of names, each ended by a zero and the list by another; cut as the platform cuts it.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    std::string list;
    for (const std::string& name : names)
        list += name + '\0';
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size > 1)
            buffer[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        if (size == 1)
            buffer[0] = '\0';
        return 0;
    }
    size_t kept = standin::WholeCharacters(list, size - 2);
    std::memcpy(buffer, list.data(), kept);
    std::memset(buffer + kept, 0, size - kept);
    return size - 2;
}

bool HasLineBreak(LPCSTR text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; }

// Arguments that would not read back as written are refused.
bool ValidWriteArguments(LPCSTR section, LPCSTR key, LPCSTR value) {
    if (section == nullptr || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    std::string_view sectionName = Trim(section);
    if (sectionName.empty() || FindCharacter(sectionName, ']') != std::string_view::npos)
        return false;
    if (key != nullptr) {
        std::string_view keyName = Trim(key);
        if (keyName.empty() || keyName.front() == '[' || keyName.front() == ';' ||
            FindCharacter(keyName, '=') != std::string_view::npos)
            return false;
    }
    return true;
}

void EndLastLine(std::vector<Line>& lines, size_t before) {
    if (before > 0 && lines[before - 1].ending.empty())
        lines[before - 1].ending = "\r\n";
}

// Applies one write to the lines; false when nothing changes.
bool ApplyWrite(std::vector<Line>& lines, LPCSTR section, LPCSTR key, LPCSTR value) {
    std::vector<SectionRange> sections = FindSections(lines, Trim(section));
    if (key == nullptr) {
        for (auto it = sections.rbegin(); it != sections.rend(); ++it)
            lines.erase(lines.begin() + it->first, lines.begin() + it->end);
        return !sections.empty();
    }
    std::string_view keyName = Trim(key);
    if (sections.empty()) {
        if (value == nullptr)
            return false;
        EndLastLine(lines, lines.size());
        lines.push_back({"[" + std::string(section) + "]", "\r\n"});
        lines.push_back({std::string(key) + "=" + value, "\r\n"});
        return true;
    }
    SectionRange range = sections.front();
    size_t found = FindKey(lines, range, keyName);
    if (value == nullptr) {
        if (found == std::string::npos)
            return false;
        while (found != std::string::npos) {
            lines.erase(lines.begin() + found);
            --range.end;
            found = FindKey(lines, range, keyName);
        }
        return true;
    }
    if (found != std::string::npos) {
        // The text up to '=' stays as it is in the file; only the value is new.
        std::string& text = lines[found].text;
        std::string updated = text.substr(0, FindCharacter(text, '=') + 1) + value;
        if (updated == text)
            return false;
        text = std::move(updated);
        return true;
    }
    size_t insertAt = range.first + 1;
    for (size_t i = range.first + 1; i < range.end; ++i)
        if (!Trim(lines[i].text).empty())
            insertAt = i + 1;
    EndLastLine(lines, insertAt);
    lines.insert(lines.begin() + insertAt, Line{std::string(key) + "=" + value, "\r\n"});
    return true;
}

// The value of the key in the first section of the name; false when either is missing.
bool FindValue(const std::vector<Line>& lines, LPCSTR section, LPCSTR key, std::string& value) {
    std::vector<SectionRange> sections = FindSections(lines, Trim(section));
    size_t found = sections.empty() ? std::string::npos : FindKey(lines, sections.front(), Trim(key));
    if (found == std::string::npos)
        return false;
    value = Parse(lines[found]).value;
    return true;
}

// Optional sign, then decimal digits or "0x" and hex digits, up to the first other character.
UINT LeadingInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint32_t number = 0;
    for (char c : text) {
        unsigned digit = c >= '0' && c <= '9'                 ? unsigned(c - '0')
                         : base == 16 && c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                         : base == 16 && c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                                              : base;
        if (digit >= base)
            break;
        number = number * base + digit;
    }
    return negative ? 0u - number : number;
}

} // namespace

extern "C" DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                          DWORD size, LPCSTR fileName) {
    if (buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::vector<Line> lines = LoadForReading(fileName);
    if (section == nullptr || key == nullptr)
        return CopyList(ListNames(lines, section), buffer, size);
    std::string value;
    if (FindValue(lines, section, key, value))
        return CopyValue(value, buffer, size);
    std::string_view fallback = defaultValue != nullptr ? defaultValue : "";
    while (!fallback.empty() && IsBlank(fallback.back()))
        fallback.remove_suffix(1);
    return CopyValue(fallback, buffer, size);
}

extern "C" UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    std::string value;
    if (section == nullptr || key == nullptr || !FindValue(LoadForReading(fileName), section, key, value) ||
        value.empty())
        return static_cast<UINT>(defaultValue);
    return LeadingInteger(value);
}

extern "C" BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (fileName == nullptr || *fileName == '\0' || !ValidWriteArguments(section, key, value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string linuxFile;
    if (!standin::detail::ResolvePathArgument(fileName, linuxFile))
        return FALSE;
    std::string content;
    DWORD error = 0;
    if (!standin::ReadFileContents(linuxFile, content, &error) && error != ERROR_FILE_NOT_FOUND) {
        SetLastError(error);
        return FALSE;
    }
    std::vector<Line> lines = SplitLines(content);
    if (!ApplyWrite(lines, section, key, value))
        return TRUE;
    if (!standin::ReplaceFileContents(linuxFile, JoinLines(lines), &error)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
