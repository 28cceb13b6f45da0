// The registry hive in memory and its text form.
#include "registry_hive.h"

#include <winreg.h>
#include <standin/codepage.h>

#include <cstdio>
#include <cstring>

namespace standin::detail {

// Steps by whole characters because the second byte of a code page 936 pair can fall between 'a'
// and 'z': in 0x81 0x61 the 0x61 is half of a character, and raising it to 0x41 would make another
// one.
std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (size_t i = 0; i < folded.size(); i += CharacterLength(folded, i))
        if (folded[i] >= 'a' && folded[i] <= 'z')
            folded[i] = static_cast<char>(folded[i] - 'a' + 'A');
    return folded;
}

// The result is owned by this key's map. It stays valid while siblings are added or removed, but
// not after RemoveSubkey takes that key out.
RegistryKey* RegistryKey::Subkey(std::string_view subkeyName) {
    auto found = subkeys.find(FoldName(subkeyName));
    return found == subkeys.end() ? nullptr : found->second.get();
}

// Indexing the map leaves an empty slot for a new name, filled at once. An existing key keeps its
// first spelling: adding "SOFTWARE" after "Software" returns the key still named "Software".
RegistryKey& RegistryKey::AddSubkey(std::string_view subkeyName) {
    auto& slot = subkeys[FoldName(subkeyName)];
    if (!slot) {
        slot = std::make_unique<RegistryKey>();
        slot->name = subkeyName;
    }
    return *slot;
}

bool RegistryKey::RemoveSubkey(std::string_view subkeyName) {
    return subkeys.erase(FoldName(subkeyName)) != 0;
}

// The pointer leads into the vector, so a SetValue that adds a value, or a RemoveValue, can leave
// it dangling.
RegistryValue* RegistryKey::Value(std::string_view valueName) {
    std::string folded = FoldName(valueName);
    for (RegistryValue& value : values)
        if (FoldName(value.name) == folded)
            return &value;
    return nullptr;
}

void RegistryKey::SetValue(std::string_view valueName, DWORD type, std::string data) {
    RegistryValue* value = Value(valueName);
    if (value == nullptr) {
        // A new value goes to the end; an existing one keeps its place and the spelling of its
        // name, and only type and data change below.
        values.push_back({std::string(valueName), type, {}});
        value = &values.back();
    }
    value->type = type;
    value->data = std::move(data);
}

bool RegistryKey::RemoveValue(std::string_view valueName) {
    RegistryValue* value = Value(valueName);
    if (value == nullptr)
        return false;
    values.erase(values.begin() + (value - values.data()));
    return true;
}

namespace {

// In the same order as RegistryRoot, since the index also selects hive.roots. ParseKeyPath matches
// these names exactly, case included.
const char* const kRootNames[kRegistryRootCount] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS"};

// The byte is unsigned so that 0x81 prints as two digits; a negative char would widen to FFFFFF81.
// DecodeText reads exactly two digits back.
void AppendEscape(std::string& out, char marker, unsigned char byte) {
    char escaped[8];
    if (marker == '%')
        std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
    else
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

// Code page 936 text as UTF-8 with escapes: marker '\\' inside quotes, '%' in key names.
std::string EncodeText(std::string_view text, char marker) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            // What needs an escape depends on the marker: "50%" becomes "50%25" in a key name but
            // stays "50%" inside quotes.
            bool plain =
                byte >= 0x20 && byte != 0x7F && (marker == '%' ? byte != '%' : byte != '\\' && byte != '"');
            if (plain)
                out += static_cast<char>(byte);
            else if (marker == '\\' && (byte == '\\' || byte == '"'))
                (out += '\\') += static_cast<char>(byte);
            else
                AppendEscape(out, marker, byte);
            ++i;
            continue;
        }
        size_t length = CharacterLength(text, i);
        std::string piece;
        // A pair that has no UTF-8 form is escaped byte by byte, as a lone byte is. The second
        // byte of a pair can be 0x5C, so writing it raw would put a false separator into a key
        // path.
        if (length == 2 && Cp936ToUtf8(text.substr(i, 2), piece))
            out += piece;
        else
            for (size_t k = 0; k < length; ++k)
                AppendEscape(out, marker, static_cast<unsigned char>(text[i + k]));
        i += length;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ReadHexByte(std::string_view text, size_t at, unsigned char& byte) {
    if (at + 2 > text.size() || HexDigit(text[at]) < 0 || HexDigit(text[at + 1]) < 0)
        return false;
    byte = static_cast<unsigned char>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1]));
    return true;
}

// Reverses EncodeText over text (without quotes); false for a bad escape or bad UTF-8.
bool DecodeText(std::string_view text, char marker, std::string& out) {
    out.clear();
    std::string run;
    // Plain characters collect in run and are converted together, since a UTF-8 character can span
    // several bytes. Flushing before each escape keeps the order, and the escaped byte goes
    // straight to out because it is already code page 936.
    auto flush = [&]() {
        std::string converted;
        if (!Utf8ToCp936(run, converted))
            return false;
        out += converted;
        run.clear();
        return true;
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] != marker) {
            run += text[i++];
            continue;
        }
        if (!flush())
            return false;
        unsigned char byte = 0;
        if (marker == '%') {
            if (!ReadHexByte(text, i + 1, byte))
                return false;
            out += static_cast<char>(byte);
            i += 3;
        } else if (i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            out += text[i + 1];
            i += 2;
        } else if (i + 1 < text.size() && text[i + 1] == 'x' && ReadHexByte(text, i + 2, byte)) {
            out += static_cast<char>(byte);
            i += 4;
        } else {
            return false;
        }
    }
    return flush();
}

std::string Quoted(std::string_view text) { return "\"" + EncodeText(text, '\\') + "\""; }

// The quoted forms drop one final zero and ParseValue adds one back, so only such data may use
// them: "ab\0" passes, while "ab", "ab\0\0" and empty data go out as hex.
bool IsPlainText(const std::string& data) {
    return !data.empty() && data.back() == '\0' && data.find('\0') == data.size() - 1;
}

std::string HexBytes(const std::string& data) {
    std::string out;
    char byte[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", static_cast<unsigned char>(data[i]));
        out += byte;
    }
    return out;
}

// Data that does not fit the short form of its type falls through to the last line, which keeps
// both type and bytes: a REG_DWORD holding just 01 00 becomes hex(4):01,00.
std::string ValueText(const RegistryValue& value) {
    if (value.type == REG_SZ && IsPlainText(value.data))
        return Quoted(std::string_view(value.data).substr(0, value.data.size() - 1));
    if (value.type == REG_EXPAND_SZ && IsPlainText(value.data))
        return "expand:" + Quoted(std::string_view(value.data).substr(0, value.data.size() - 1));
    if (value.type == REG_DWORD && value.data.size() == 4) {
        uint32_t number = 0;
        // The lowest byte is stored first, so the loop starts from the last: 2a 00 00 00 gives
        // 0000002a.
        for (int i = 3; i >= 0; --i)
            number = number << 8 | static_cast<unsigned char>(value.data[i]);
        char text[20];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return text;
    }
    if (value.type == REG_BINARY)
        return "hex:" + HexBytes(value.data);
    return "hex(" + std::to_string(value.type) + "):" + HexBytes(value.data);
}

// The header is written even for a key without values, so empty keys survive. Values come before
// subkeys because a value line belongs to the latest header.
void WriteKey(const RegistryKey& key, const std::string& path, std::string& out) {
    out += "[" + path + "]\n";
    for (const RegistryValue& value : key.values)
        out += (value.name.empty() ? std::string("@") : Quoted(value.name)) + "=" + ValueText(value) + "\n";
    for (const auto& [folded, subkey] : key.subkeys)
        WriteKey(*subkey, path + "\\" + EncodeText(subkey->name, '%'), out);
}

bool ParseHex(std::string_view text, std::string& data) {
    data.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char byte = 0;
        if (!ReadHexByte(text, i, byte))
            return false;
        data += static_cast<char>(byte);
        i += 2;
        if (i < text.size() && text[i++] != ',')
            return false;
        // The comma was consumed just above, so reaching the end here means a trailing one: "01,"
        // fails and "01" passes. Empty text skips the loop and gives empty data.
        if (i == text.size() && text.back() == ',')
            return false;
    }
    return true;
}

// A quoted text at the start of line; rest receives what follows the closing quote.
bool ParseQuoted(std::string_view line, std::string& text, std::string_view& rest) {
    if (line.empty() || line[0] != '"')
        return false;
    size_t i = 1;
    // A backslash skips the next character too, so an escaped quote does not end the text. A
    // backslash at the very end carries i past it, which the check below catches.
    while (i < line.size() && line[i] != '"')
        i += line[i] == '\\' ? 2 : 1;
    if (i >= line.size())
        return false;
    rest = line.substr(i + 1);
    return DecodeText(line.substr(1, i - 1), '\\', text);
}

bool ParseValue(std::string_view text, RegistryValue& value) {
    std::string_view rest;
    auto textWithZero = [&](std::string_view quoted, DWORD type) {
        if (!ParseQuoted(quoted, value.data, rest) || !rest.empty())
            return false;
        value.data += '\0';
        value.type = type;
        return true;
    };
    if (text.starts_with("\""))
        return textWithZero(text, REG_SZ);
    if (text.starts_with("expand:"))
        return textWithZero(text.substr(7), REG_EXPAND_SZ);
    if (text.starts_with("dword:")) {
        std::string digits(text.substr(6));
        if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        uint32_t number = static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
        value.type = REG_DWORD;
        value.data.clear();
        for (int i = 0; i < 4; ++i)
            value.data += static_cast<char>(number >> (8 * i) & 0xFF);
        return true;
    }
    if (text.starts_with("hex:")) {
        value.type = REG_BINARY;
        return ParseHex(text.substr(4), value.data);
    }
    if (text.starts_with("hex(")) {
        size_t close = text.find("):");
        if (close == std::string_view::npos || close == 4)
            return false;
        std::string number(text.substr(4, close - 4));
        // At most nine digits keep the number within 32 bits. With the empty number refused above,
        // stoul has nothing to throw on.
        if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
            return false;
        value.type = static_cast<DWORD>(std::stoul(number));
        return ParseHex(text.substr(close + 2), value.data);
    }
    return false;
}

// Makes missing keys along the way, so a key may be listed without its parent. Components are
// split before decoding, so an escaped %5C stays part of a name. An unknown root, an empty
// component or a bad escape gives null, but keys made up to there remain in the hive.
RegistryKey* ParseKeyPath(std::string_view path, RegistryHive& hive) {
    RegistryKey* key = nullptr;
    size_t start = 0;
    // The equal case gives a path that ends in a backslash one more, empty component, which is
    // then refused.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view component = path.substr(start, end - start);
        if (key == nullptr) {
            for (int root = 0; root < kRegistryRootCount; ++root)
                if (component == kRootNames[root])
                    key = &hive.roots[root];
            if (key == nullptr)
                return nullptr;
        } else {
            std::string name;
            if (component.empty() || !DecodeText(component, '%', name))
                return nullptr;
            key = &key->AddSubkey(name);
        }
        start = end + 1;
    }
    return key;
}

} // namespace

std::string WriteHive(const RegistryHive& hive) {
    std::string out = "; Registry of the Windows stand-in: each [key], then its values (@ is the default "
                      "value).\n";
    for (int root = 0; root < kRegistryRootCount; ++root)
        WriteKey(hive.roots[root], kRootNames[root], out);
    return out;
}

// The hive is emptied first, and after a failure it holds what was read before the bad line. A
// repeated header adds to the same key, and a repeated value name overwrites the earlier value.
bool ReadHive(std::string_view text, RegistryHive& hive, std::string& error) {
    hive = RegistryHive();
    RegistryKey* key = nullptr;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == ';')
            continue;
        bool good = false;
        if (line[0] == '[' && line.back() == ']') {
            key = ParseKeyPath(line.substr(1, line.size() - 2), hive);
            good = key != nullptr;
        } else if (key != nullptr) {
            RegistryValue value;
            std::string_view rest;
            if (line.starts_with("@=")) {
                // Keeps the '=' so that both kinds of name share the check below. The name stays
                // empty, which marks the default value.
                rest = line.substr(1);
            } else if (!ParseQuoted(line, value.name, rest) || value.name.empty()) {
                // rest may already be set when the decoding fails or the name is empty; clearing
                // it makes the line count as bad.
                rest = {};
            }
            if (rest.starts_with("=") && ParseValue(rest.substr(1), value)) {
                key->SetValue(value.name, value.type, std::move(value.data));
                good = true;
            }
        }
        if (!good) {
            error = "line " + std::to_string(number) + ": " + std::string(line.substr(0, 80));
            return false;
        }
    }
    return true;
}

} // namespace standin::detail
