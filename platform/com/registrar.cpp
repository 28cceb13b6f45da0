// The registrar: parses a registry script whole, then registers or unregisters its keys (statreg.h).
#include "comtext.h"

#include "standin/codepage.h"

#include <statreg.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using standin::EqualAsciiNoCase;

// One lexical unit of a script, held after replacement. Tokenize produces them in script order,
// and Parser then consumes them front to back.
struct Token {
    std::string text;
    bool quoted = false;

    // A quoted token never matches, so '{' or 'val' in quotes can serve as a name without being
    // taken for syntax. Unquoted words match in either ASCII case: noremove equals NoRemove.
    bool Is(std::string_view word) const { return !quoted && EqualAsciiNoCase(text, word); }
};

// One value to write. The type decides which field counts: text for REG_SZ, number for REG_DWORD.
// For a default value the name stays empty, and RegisterKey passes a null name in its place.
struct ScriptValue {
    std::string name;
    DWORD type = REG_SZ;
    std::string text;
    DWORD number = 0;
};

// How a key is treated beyond plain create and delete. NoRemove keeps the key and its named values
// on unregistration, though its subkeys are still visited; ForceRemove deletes the whole tree,
// both before registering and when unregistering.
enum class Mark { Default, NoRemove, ForceRemove };

// A parsed key with everything below it. The vector of its own, still incomplete type is allowed
// since C++17.
struct ScriptKey {
    std::string name;
    Mark mark = Mark::Default;
    std::optional<ScriptValue> defaultValue;
    std::vector<ScriptValue> values;
    std::vector<ScriptKey> subkeys;
};

// One top-level block of the script: a predefined root handle, which needs no closing, and the
// keys to handle under it.
struct ScriptRoot {
    HKEY root;
    std::vector<ScriptKey> keys;
};

using Replacements = std::vector<std::pair<std::string, std::string>>;

// Replaces %NAME% and %% inside one token; false for an unknown or unfinished name.
bool Expand(std::string& text, const Replacements& replacements) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // The span between two percent signs is a name. With %MODULE% it is MODULE; with %% it is
        // empty and yields one percent sign, so 100%% becomes 100%. A lone percent sign fails the
        // whole script.
        size_t end = text.find('%', i + 1);
        if (end == std::string::npos)
            return false;
        std::string_view name(text.data() + i + 1, end - i - 1);
        if (name.empty()) {
            out.push_back('%');
        } else {
            auto found = std::find_if(replacements.begin(), replacements.end(),
                                      [&](const auto& entry) { return EqualAsciiNoCase(entry.first, name); });
            if (found == replacements.end())
                return false;
            out += found->second;
        }
        // Scanning resumes after the closing percent sign of the source text, so percent signs
        // inside a replacement are copied and not expanded again.
        i = end;
    }
    text = out;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Blank-separated tokens and '...' quoted ones ('' inside for a quote), each expanded as it is read.
// Replacing inside tokens means a replacement text (a module path with a quote) never changes the
// script's structure.
bool Tokenize(const std::string& script, const Replacements& replacements, std::vector<Token>& tokens) {
    // Only blanks and a leading quote separate tokens. Braces and the equals sign therefore need
    // blanks around them: Key{ is read as one name.
    size_t i = 0;
    while (i < script.size()) {
        if (IsBlank(script[i])) {
            ++i;
            continue;
        }
        Token token;
        if (script[i] == '\'') {
            token.quoted = true;
            for (++i;; ++i) {
                if (i >= script.size())
                    return false;
                if (script[i] == '\'') {
                    // A doubled quote stands for one quote and keeps the token open: 'It''s' gives
                    // It's. A quote followed by anything else closes the token, and reaching the
                    // end of the script first is an error.
                    if (i + 1 < script.size() && script[i + 1] == '\'') {
                        token.text.push_back('\'');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.text.push_back(script[i]);
            }
        } else {
            // A quote in the middle of an unquoted word is an ordinary character; only a blank
            // ends the word.
            while (i < script.size() && !IsBlank(script[i]))
                token.text.push_back(script[i++]);
        }
        if (!Expand(token.text, replacements))
            return false;
        tokens.push_back(std::move(token));
    }
    return true;
}

// Both the short and the long spelling of a root are accepted. The comparison goes through
// Token::Is, so a quoted root name is not recognised and gives nullopt.
std::optional<HKEY> RootKey(const Token& token) {
    static const std::pair<const char*, HKEY> kRoots[] = {
        {"HKCR", HKEY_CLASSES_ROOT},  {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKCU", HKEY_CURRENT_USER},  {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKLM", HKEY_LOCAL_MACHINE}, {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKU", HKEY_USERS},          {"HKEY_USERS", HKEY_USERS},
    };
    for (const auto& [name, key] : kRoots)
        if (token.Is(name))
            return key;
    return std::nullopt;
}

// Recursive descent over the tokens with a single cursor, at_. Each method returns false on the
// first mismatch and does not rewind, so after a failure both the parser and its partial output
// are to be dropped, as Run does.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    // Reads blocks of the form root { keys } until the tokens run out. A script without tokens
    // succeeds with no roots.
    bool ParseScript(std::vector<ScriptRoot>& roots) {
        while (!AtEnd()) {
            std::optional<HKEY> root = RootKey(tokens_[at_]);
            if (!root)
                return false;
            ++at_;
            // The null owner tells ParseKeys that this block belongs to a root, where a val entry
            // is refused.
            ScriptRoot parsed{*root, {}};
            if (!Expect("{") || !ParseKeys(parsed.keys, nullptr))
                return false;
            roots.push_back(std::move(parsed));
        }
        return true;
    }

private:
    bool AtEnd() const { return at_ >= tokens_.size(); }
    bool Peek(std::string_view word) const { return !AtEnd() && tokens_[at_].Is(word); }
    // Moves the cursor only on a match, which lets ParseKeys try one optional word after another.
    bool Expect(std::string_view word) {
        if (!Peek(word))
            return false;
        ++at_;
        return true;
    }
    // Takes a name unless it is an unquoted brace or equals sign. An empty name is refused too,
    // because the registry functions would take it for the key itself or its default value.
    bool TakeName(std::string& name) {
        if (AtEnd() || (!tokens_[at_].quoted && (Peek("{") || Peek("}") || Peek("="))))
            return false;
        name = tokens_[at_++].text;
        return !name.empty();
    }

    // "= type value"
    bool ParseValue(ScriptValue& value) {
        if (!Expect("=") || AtEnd())
            return false;
        const Token& type = tokens_[at_++];
        if (AtEnd())
            return false;
        value.text = tokens_[at_++].text;
        if (type.Is("s"))
            return true;
        if (type.Is("d")) {
            value.type = REG_DWORD;
            char* end = nullptr;
            // Base 0 lets the prefix choose the radix: 16, 0x10 and 020 all give sixteen. The end
            // pointer must reach the terminator, so 12abc is refused, as is empty text.
            unsigned long number = std::strtoul(value.text.c_str(), &end, 0);
            value.number = DWORD(number);
            return !value.text.empty() && *end == '\0' && number <= 0xFFFFFFFFul;
        }
        return false;
    }

    // Keys (and, inside a key's block, its named values) up to the closing brace.
    bool ParseKeys(std::vector<ScriptKey>& keys, ScriptKey* owner) {
        while (!Expect("}")) {
            if (AtEnd())
                return false;
            // The unquoted word val is reserved here; a key of that name has to be quoted.
            if (Peek("val")) {
                // Named values stand only in a key's block.
                if (owner == nullptr)
                    return false;
                ++at_;
                ScriptValue value;
                if (!TakeName(value.name) || !ParseValue(value))
                    return false;
                owner->values.push_back(std::move(value));
                continue;
            }
            ScriptKey key;
            // At most one mark is taken, and it stands before the name. A second mark word would
            // be read as the name of the key.
            if (Expect("NoRemove"))
                key.mark = Mark::NoRemove;
            else if (Expect("ForceRemove"))
                key.mark = Mark::ForceRemove;
            if (!TakeName(key.name))
                return false;
            if (Peek("=")) {
                key.defaultValue.emplace();
                if (!ParseValue(*key.defaultValue))
                    return false;
            }
            // The block is optional. The recursive call consumes the matching closing brace and
            // puts subkeys and named values into this key, which moves into the list only once it
            // is complete.
            if (Expect("{") && !ParseKeys(key.subkeys, &key))
                return false;
            keys.push_back(std::move(key));
        }
        return true;
    }

    std::vector<Token> tokens_;
    size_t at_ = 0;
};

// Returns the registry's own error code. A null name addresses the default value of the key.
LONG SetValue(HKEY key, const char* name, const ScriptValue& value) {
    if (value.type == REG_DWORD)
        return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.number),
                              sizeof value.number);
    // The stored size counts the terminating zero, as REG_SZ requires: the text abc is written as
    // 4 bytes.
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                          DWORD(value.text.size() + 1));
}

// Creates or opens the key, then writes its default value, its named values and its subkeys, in
// that order. The first error ends the work but still closes the handle; undoing what was written
// is left to Run.
LONG RegisterKey(HKEY parent, const ScriptKey& key) {
    if (key.mark == Mark::ForceRemove) {
        LONG removed = comlayer::DeleteKeyTree(parent, key.name);
        // A tree that does not exist yet is the normal case of a first registration, so only other
        // errors stop here.
        if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND)
            return removed;
    }
    HKEY opened = nullptr;
    LONG result =
        RegCreateKeyExA(parent, key.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    if (key.defaultValue)
        result = SetValue(opened, nullptr, *key.defaultValue);
    for (size_t i = 0; result == ERROR_SUCCESS && i < key.values.size(); ++i)
        result = SetValue(opened, key.values[i].name.c_str(), key.values[i]);
    for (size_t i = 0; result == ERROR_SUCCESS && i < key.subkeys.size(); ++i)
        result = RegisterKey(opened, key.subkeys[i]);
    RegCloseKey(opened);
    return result;
}

// Returns the first error met; goes on with the other keys after one.
LONG UnregisterKey(HKEY parent, const ScriptKey& key) {
    if (key.mark == Mark::ForceRemove) {
        LONG removed = comlayer::DeleteKeyTree(parent, key.name);
        return removed == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : removed;
    }
    HKEY opened = nullptr;
    LONG result = RegOpenKeyExA(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &opened);
    // A key that is already gone counts as unregistered. This also lets Run undo a registration
    // that stopped before creating every key.
    if (result == ERROR_FILE_NOT_FOUND)
        return ERROR_SUCCESS;
    if (result != ERROR_SUCCESS)
        return result;
    // Children go first, because RegDeleteKeyA refuses a key that still has subkeys.
    for (const ScriptKey& subkey : key.subkeys) {
        LONG removed = UnregisterKey(opened, subkey);
        if (result == ERROR_SUCCESS)
            result = removed;
    }
    bool keep = key.mark == Mark::NoRemove;
    if (!keep) {
        for (const ScriptValue& value : key.values) {
            LONG removed = RegDeleteValueA(opened, value.name.c_str());
            if (result == ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND)
                result = removed;
        }
        // Subkeys still present here were not named in the script or could not be deleted; either
        // way the key has to stay.
        keep = comlayer::HasSubkeys(opened);
    }
    RegCloseKey(opened);
    if (!keep) {
        LONG removed = RegDeleteKeyA(parent, key.name.c_str());
        if (result == ERROR_SUCCESS)
            result = removed;
    }
    return result;
}

// Visits every key of every root even after an error, and reports the first one.
LONG UnregisterScript(const std::vector<ScriptRoot>& roots) {
    LONG result = ERROR_SUCCESS;
    for (const ScriptRoot& root : roots)
        for (const ScriptKey& key : root.keys) {
            LONG removed = UnregisterKey(root.root, key);
            if (result == ERROR_SUCCESS)
                result = removed;
        }
    return result;
}

} // namespace

namespace ATL {

// Names are unique without regard to case, so adding one again overwrites its text. The
// replacements apply to later runs until ClearReplacements.
HRESULT CRegObject::AddReplacement(LPCOLESTR key, LPCOLESTR item) {
    if (key == nullptr || item == nullptr)
        return E_INVALIDARG;
    std::string name = comlayer::NarrowText(key);
    std::string text = comlayer::NarrowText(item);
    for (auto& entry : replacements_)
        if (EqualAsciiNoCase(entry.first, name)) {
            entry.second = text;
            return S_OK;
        }
    replacements_.emplace_back(std::move(name), std::move(text));
    return S_OK;
}

HRESULT CRegObject::ClearReplacements() {
    replacements_.clear();
    return S_OK;
}

HRESULT CRegObject::ResourceRegister(LPCOLESTR resFileName, UINT nID, LPCOLESTR szType) {
    return RunResource(resFileName, nID, szType, true);
}

HRESULT CRegObject::ResourceUnregister(LPCOLESTR resFileName, UINT nID, LPCOLESTR szType) {
    return RunResource(resFileName, nID, szType, false);
}

HRESULT CRegObject::StringRegister(LPCOLESTR data) { return Run(comlayer::NarrowText(data), true); }

HRESULT CRegObject::StringUnregister(LPCOLESTR data) { return Run(comlayer::NarrowText(data), false); }

HRESULT CRegObject::RunResource(LPCOLESTR resFileName, UINT nID, LPCOLESTR szType, bool doRegister) {
    if (resFileName == nullptr || szType == nullptr)
        return E_INVALIDARG;
    HMODULE module = LoadLibraryA(comlayer::NarrowText(resFileName).c_str());
    if (module == nullptr)
        return HRESULT_FROM_WIN32(GetLastError());
    std::string type = comlayer::NarrowText(szType);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCE(nID), type.c_str());
    HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
    const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    if (bytes == nullptr) {
        // The error code is read before FreeLibrary, which may overwrite it.
        DWORD error = GetLastError();
        FreeLibrary(module);
        return HRESULT_FROM_WIN32(error != 0 ? error : ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    // The locked bytes lie inside the module's image, so they are copied before the module is
    // released.
    std::string script(bytes, SizeofResource(module, resource));
    FreeLibrary(module);
    return Run(script, doRegister);
}

// Common end of the string and resource entry points. The script is expanded and parsed completely
// before the registry is touched, so a malformed one changes nothing and gives ERROR_BAD_FORMAT.
HRESULT CRegObject::Run(const std::string& script, bool doRegister) {
    std::vector<Token> tokens;
    std::vector<ScriptRoot> roots;
    if (!Tokenize(script, replacements_, tokens) || !Parser(std::move(tokens)).ParseScript(roots))
        return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    if (!doRegister) {
        LONG result = UnregisterScript(roots);
        return result == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(result);
    }
    for (const ScriptRoot& root : roots)
        for (const ScriptKey& key : root.keys) {
            LONG result = RegisterKey(root.root, key);
            if (result != ERROR_SUCCESS) {
                // Undoes the whole script, including keys not reached yet, which are skipped as
                // missing. Its own result is dropped so that the caller gets the error that caused
                // the failure.
                UnregisterScript(roots);
                return HRESULT_FROM_WIN32(result);
            }
        }
    return S_OK;
}

} // namespace ATL
