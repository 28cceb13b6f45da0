// Type libraries: the text resource "TYPELIB" of a module, its ITypeLib object, and its registration
// under HKEY_CLASSES_ROOT (oleauto.h).
#include "comtext.h"

#include "standin/codepage.h"

#include <oleauto.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <vector>

namespace {

using comlayer::GuidText;
using standin::EqualAsciiNoCase;

// The proxy of dual interfaces: {00020424-0000-0000-C000-000000000046}.
constexpr const char* kAutomationProxy = "{00020424-0000-0000-C000-000000000046}";

// One interface or coclass line of the library text. While a line is being parsed, kind is
// TKIND_INTERFACE or TKIND_COCLASS; an interface marked dual ends as TKIND_DISPATCH, the kind that
// RegisterTypeLib looks for.
struct TypeEntry {
    TYPEKIND kind = TKIND_INTERFACE;
    std::string name;
    GUID uuid = GUID_NULL;
    std::string helpString;
    std::string base;
    std::string defaultInterface;
    bool dual = false;
};

// The object behind the ITypeLib pointers of LoadTypeLib. ParseLibrary fills the public fields
// before the pointer is handed out. RegisterTypeLib and UnRegisterTypeLib cast back to this class
// to read them, because the interface itself offers no type descriptions.
class TypeLibrary final : public ITypeLib {
public:
    std::string name;
    GUID libid = GUID_NULL;
    WORD major = 0;
    WORD minor = 0;
    std::string helpString;
    std::vector<TypeEntry> types;

    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr)
            return E_POINTER;
        // Only the two identities implemented here are granted. The out pointer is cleared on
        // refusal, as COM requires.
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_ITypeLib)) {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *ppvObject = static_cast<ITypeLib*>(this);
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
    STDMETHOD_(ULONG, Release)() override {
        // The result of the atomic decrement is kept in a local: only the thread that reaches zero
        // deletes, and the member can't be read after that.
        ULONG count = --references_;
        if (count == 0)
            delete this;
        return count;
    }
    STDMETHOD_(UINT, GetTypeInfoCount)() override { return UINT(types.size()); }
    STDMETHOD(GetTypeInfo)(UINT, ITypeInfo** ppTInfo) override { return NotOffered(ppTInfo); }
    STDMETHOD(GetTypeInfoType)(UINT index, TYPEKIND* pTKind) override {
        if (pTKind == nullptr)
            return E_INVALIDARG;
        if (index >= types.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *pTKind = types[index].kind;
        return S_OK;
    }
    STDMETHOD(GetTypeInfoOfGuid)(REFGUID, ITypeInfo** ppTinfo) override { return NotOffered(ppTinfo); }
    // Allocates the record for the caller, who has to give it back through ReleaseTLibAttr, the
    // counterpart of this new. The locale is always 0 and the system SYS_WIN32.
    STDMETHOD(GetLibAttr)(TLIBATTR** ppTLibAttr) override {
        if (ppTLibAttr == nullptr)
            return E_INVALIDARG;
        *ppTLibAttr = new (std::nothrow) TLIBATTR{libid, 0, SYS_WIN32, major, minor, 0};
        return *ppTLibAttr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHOD(GetTypeComp)(ITypeComp** ppTComp) override { return NotOffered(ppTComp); }
    STDMETHOD(GetDocumentation)
    (INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override {
        // Index -1 means the library itself, and 0 up to the type count minus one its types. With
        // three types, -1 to 2 are valid.
        if (index < -1 || index >= int(types.size()))
            return TYPE_E_ELEMENTNOTFOUND;
        const std::string& shownName = index < 0 ? name : types[size_t(index)].name;
        const std::string& shownHelp = index < 0 ? helpString : types[size_t(index)].helpString;
        // Each out pointer is optional. The strings returned are new BSTRs that the caller frees
        // with SysFreeString.
        if (pBstrName)
            *pBstrName = SysAllocString(comlayer::WideText(shownName).c_str());
        // An absent help string is reported as a null BSTR, which COM treats as an empty string.
        if (pBstrDocString)
            *pBstrDocString =
                shownHelp.empty() ? nullptr : SysAllocString(comlayer::WideText(shownHelp).c_str());
        if (pdwHelpContext)
            *pdwHelpContext = 0;
        if (pBstrHelpFile)
            *pBstrHelpFile = nullptr;
        return S_OK;
    }
    STDMETHOD(IsName)(LPOLESTR, ULONG, BOOL*) override { return E_NOTIMPL; }
    STDMETHOD(FindName)(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT*) override { return E_NOTIMPL; }
    STDMETHOD_(void, ReleaseTLibAttr)(TLIBATTR* pTLibAttr) override { delete pTLibAttr; }

private:
    // Shared answer of the methods that would hand out type descriptions: the out pointer is
    // cleared, so a caller that ignores the result does not use a stale value.
    template <class T>
    static HRESULT NotOffered(T** out) {
        if (out != nullptr)
            *out = nullptr;
        return E_NOTIMPL;
    }

    // Starts at 1, the reference of whoever creates the object. LoadTypeLib passes that reference
    // on to its caller, or releases it on failure.
    std::atomic<ULONG> references_{1};
};

// Splits a declaration line into words; "key=value" and key="quoted value" stay one word each, the
// quotes removed. False for an unclosed quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // Quotes may open in the middle of a word, and blanks inside them do not end it:
        // helpstring="Two words" becomes the single word helpstring=Two words.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            if (line[i] == '"') {
                size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos)
                    return false;
                word.append(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                word.push_back(line[i++]);
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Accepts exactly two decimal numbers joined by a dot, each at most 65535. The outputs are written
// only on success.
bool ParseVersion(const std::string& text, WORD& major, WORD& minor) {
    unsigned a = 0, b = 0;
    char end = 0;
    // The trailing %c catches leftovers: 1.0 converts two fields and passes, 1.0b converts three,
    // and 1 converts only one.
    if (std::sscanf(text.c_str(), "%u.%u%c", &a, &b, &end) != 2 || a > 0xFFFF || b > 0xFFFF)
        return false;
    major = WORD(a);
    minor = WORD(b);
    return true;
}

// One declaration: its kind word, its name, then attributes.
bool ParseDeclaration(const std::vector<std::string>& words, TypeLibrary& library, bool first) {
    if (words.size() < 2)
        return false;
    const std::string& kind = words[0];
    bool isLibrary = kind == "library";
    // The library line must come first and must be the only one: a library line later on, or any
    // other kind before it, fails here.
    if (isLibrary != first || (!isLibrary && kind != "interface" && kind != "coclass"))
        return false;
    TypeEntry entry;
    entry.kind = kind == "coclass" ? TKIND_COCLASS : TKIND_INTERFACE;
    entry.name = words[1];
    bool hasUuid = false;
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        size_t equals = word.find('=');
        // For a word without an equals sign, find gives npos and substr then yields the whole word
        // as the key. The tests for npos below keep a bare uuid or helpstring from passing as an
        // attribute.
        std::string key = word.substr(0, equals);
        std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        // The GUID goes straight into the library or the entry, so a failed parse may leave the
        // library half filled; LoadTypeLib discards it in that case.
        if (key == "uuid" && equals != std::string::npos)
            hasUuid = comlayer::ParseGuid(value, isLibrary ? library.libid : entry.uuid);
        else if (key == "helpstring" && equals != std::string::npos)
            (isLibrary ? library.helpString : entry.helpString) = value;
        else if (isLibrary && key == "version" && equals != std::string::npos) {
            if (!ParseVersion(value, library.major, library.minor))
                return false;
        } else if (!isLibrary && entry.kind == TKIND_INTERFACE && key == "base" &&
                   equals != std::string::npos)
            entry.base = value;
        else if (!isLibrary && entry.kind == TKIND_INTERFACE && word == "dual")
            entry.dual = true;
        else if (!isLibrary && entry.kind == TKIND_COCLASS && key == "default" && equals != std::string::npos)
            entry.defaultInterface = value;
        else
            return false;
        // Stops at a malformed GUID at once, so that a second, valid uuid on the same line can't
        // hide it.
        if (key == "uuid" && !hasUuid)
            return false;
    }
    // Every declaration needs a uuid, the library line included.
    if (!hasUuid)
        return false;
    if (isLibrary) {
        library.name = entry.name;
    } else {
        // The kind changes only after all attributes are read. The tests in the loop compare with
        // TKIND_INTERFACE, so changing it at the word dual would make a following base attribute
        // fail.
        if (entry.dual)
            entry.kind = TKIND_DISPATCH;
        library.types.push_back(std::move(entry));
    }
    return true;
}

// Feeds the text line by line to SplitWords and ParseDeclaration. Blank lines are skipped, and the
// last line needs no line feed.
bool ParseLibrary(std::string_view text, TypeLibrary& library) {
    bool first = true;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Lines are split at the line feed alone, so the carriage return of a CR LF ending is cut
        // here before it can stick to the last word.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::vector<std::string> words;
        if (!SplitWords(line, words))
            return false;
        if (words.empty())
            continue;
        if (!ParseDeclaration(words, library, first))
            return false;
        first = false;
    }
    // The flag is still set when no declaration was found, so empty or blank text is not a
    // library.
    return !first;
}

// "path\N" names resource N of the module at path; a path alone names resource 1.
void SplitResourceIndex(std::string& path, int& index) {
    index = 1;
    size_t separator = path.find_last_of('\\');
    if (separator == std::string::npos || separator + 1 >= path.size())
        return;
    std::string last = path.substr(separator + 1);
    // Only a last component of one to four digits counts as an index, which also keeps atoi in
    // range. C:\app\tool.dll\2 gives C:\app\tool.dll and 2, while C:\app\tool.dll stays whole with
    // index 1.
    if (last.size() > 4 || last.find_first_not_of("0123456789") != std::string::npos)
        return;
    index = std::atoi(last.c_str());
    path.resize(separator);
}

// Version keys use hexadecimal numbers, so version 1.10 is stored under 1.a. The longest result,
// ffff.ffff, fits the buffer. Registering and unregistering must both build the key name here, or
// the key would not be found again.
std::string VersionText(WORD major, WORD minor) {
    char text[16];
    std::snprintf(text, sizeof text, "%x.%x", major, minor);
    return text;
}

std::string LibraryKey(REFGUID libid) { return "TypeLib\\" + GuidText(libid); }

} // namespace

// Loads the module named by the path, copies its TYPELIB resource and parses the copy. The out
// pointer is null on every failure after the first check. On success the caller owns one
// reference.
extern "C" HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib) {
    if (pptlib == nullptr)
        return E_POINTER;
    *pptlib = nullptr;
    std::string path = comlayer::NarrowText(szFile);
    int index = 1;
    SplitResourceIndex(path, index);
    HMODULE module = path.empty() ? nullptr : LoadLibraryA(path.c_str());
    if (module == nullptr)
        return TYPE_E_CANTLOADLIBRARY;
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCE(index), "TYPELIB");
    HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
    const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    // The copy is made while the module is still loaded. After FreeLibrary, bytes may point to
    // unmapped memory and is only compared with null.
    std::string text = bytes ? std::string(bytes, SizeofResource(module, resource)) : std::string();
    FreeLibrary(module);
    TypeLibrary* library = new (std::nothrow) TypeLibrary;
    if (library == nullptr)
        return E_OUTOFMEMORY;
    if (bytes == nullptr || !ParseLibrary(text, *library)) {
        // Drops the only reference, which deletes the partly filled object.
        library->Release();
        return TYPE_E_CANTLOADLIBRARY;
    }
    *pptlib = library;
    return S_OK;
}

// Writes the version key with its FLAGS, path and optional help directory, then one Interface key
// for each dual interface. Each write happens only if those before it succeeded, and keys already
// written stay after a failure.
extern "C" HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCOLESTR szFullPath, LPCOLESTR szHelpDir) {
    // The fields come from the class and not from the interface, so an ITypeLib of another
    // implementation is refused, as is a null pointer.
    const TypeLibrary* library = dynamic_cast<const TypeLibrary*>(ptlib);
    if (library == nullptr || szFullPath == nullptr)
        return E_INVALIDARG;
    std::string versionKey = LibraryKey(library->libid) + "\\" + VersionText(library->major, library->minor);
    std::string version = std::to_string(library->major) + "." + std::to_string(library->minor);
    std::string libidText = GuidText(library->libid);
    // The version key's default value is the title of the library: its help string or, if that is
    // empty, its name.
    LONG result =
        comlayer::WriteStringValue(HKEY_CLASSES_ROOT, versionKey, nullptr,
                                   library->helpString.empty() ? library->name : library->helpString);
    if (result == ERROR_SUCCESS)
        result = comlayer::WriteStringValue(HKEY_CLASSES_ROOT, versionKey + "\\FLAGS", nullptr, "0");
    // The 0 in this path is the locale. UnRegisterTypeLib finds the path again when it is called
    // with lcid 0 and a syskind other than SYS_WIN64.
    if (result == ERROR_SUCCESS)
        result = comlayer::WriteStringValue(HKEY_CLASSES_ROOT, versionKey + "\\0\\win32", nullptr,
                                            comlayer::NarrowText(szFullPath));
    if (result == ERROR_SUCCESS && szHelpDir != nullptr)
        result = comlayer::WriteStringValue(HKEY_CLASSES_ROOT, versionKey + "\\HELPDIR", nullptr,
                                            comlayer::NarrowText(szHelpDir));
    for (const TypeEntry& type : library->types) {
        // Plain interfaces and coclasses get no Interface key, because the automation proxy
        // written below serves only dual interfaces.
        if (result != ERROR_SUCCESS || type.kind != TKIND_DISPATCH)
            continue;
        std::string key = "Interface\\" + GuidText(type.uuid);
        result = comlayer::WriteStringValue(HKEY_CLASSES_ROOT, key, nullptr, type.name);
        if (result == ERROR_SUCCESS)
            result = comlayer::WriteStringValue(HKEY_CLASSES_ROOT, key + "\\ProxyStubClsid", nullptr,
                                                kAutomationProxy);
        if (result == ERROR_SUCCESS)
            result = comlayer::WriteStringValue(HKEY_CLASSES_ROOT, key + "\\ProxyStubClsid32", nullptr,
                                                kAutomationProxy);
        if (result == ERROR_SUCCESS)
            result = comlayer::WriteStringValue(HKEY_CLASSES_ROOT, key + "\\TypeLib", nullptr, libidText);
        if (result == ERROR_SUCCESS)
            result = comlayer::WriteStringValue(HKEY_CLASSES_ROOT, key + "\\TypeLib", "Version", version);
    }
    return result == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

// The order matters: the library is loaded through its registered path to learn its interfaces,
// and only then is the version key that holds this path deleted.
extern "C" HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid,
                                     SYSKIND syskind) {
    std::string libraryKey = LibraryKey(libID);
    std::string version = VersionText(wVerMajor, wVerMinor);
    HKEY versionKey = nullptr;
    // Opened only to tell an unregistered version from a later failure; the handle is closed at
    // once.
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (libraryKey + "\\" + version).c_str(), 0, KEY_READ, &versionKey) !=
        ERROR_SUCCESS)
        return TYPE_E_LIBNOTREGISTERED;
    RegCloseKey(versionKey);
    // The interfaces are those of the library at its registered path; only keys naming this library go.
    char lcidText[16];
    // Locales are hexadecimal without leading zeros in the key path: 1033 becomes 409.
    std::snprintf(lcidText, sizeof lcidText, "%x", unsigned(lcid));
    std::string path;
    ITypeLib* loaded = nullptr;
    // If the path is missing or the library no longer loads, the Interface keys are left alone and
    // the version key is still removed.
    if (comlayer::ReadStringValue(HKEY_CLASSES_ROOT,
                                  libraryKey + "\\" + version + "\\" + lcidText +
                                      (syskind == SYS_WIN64 ? "\\win64" : "\\win32"),
                                  nullptr, path) &&
        SUCCEEDED(LoadTypeLib(comlayer::WideText(path).c_str(), &loaded))) {
        // The downcast is valid because LoadTypeLib creates no other class.
        for (const TypeEntry& type : static_cast<TypeLibrary*>(loaded)->types) {
            std::string key = "Interface\\" + GuidText(type.uuid);
            std::string owner;
            // An interface may since have been registered by another library. Its key is deleted
            // only if its TypeLib entry still names this one. Types without such a key, coclasses
            // among them, are passed over.
            if (comlayer::ReadStringValue(HKEY_CLASSES_ROOT, key + "\\TypeLib", nullptr, owner) &&
                EqualAsciiNoCase(owner, GuidText(libID)))
                comlayer::DeleteKeyTree(HKEY_CLASSES_ROOT, key);
        }
        loaded->Release();
    }
    LONG result = comlayer::DeleteKeyTree(HKEY_CLASSES_ROOT, libraryKey + "\\" + version);
    HKEY library = nullptr;
    if (result == ERROR_SUCCESS &&
        RegOpenKeyExA(HKEY_CLASSES_ROOT, libraryKey.c_str(), 0, KEY_READ, &library) == ERROR_SUCCESS) {
        // Other versions of the library live under the same key, so it goes only when the last one
        // has gone. The handle is closed before the deletion.
        bool empty = !comlayer::HasSubkeys(library);
        RegCloseKey(library);
        if (empty)
            result = RegDeleteKeyA(HKEY_CLASSES_ROOT, libraryKey.c_str());
    }
    return result == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}
