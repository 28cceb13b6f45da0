// The registry: keys and values with the platform's rules, the hive file, other processes, and
// refused writes.
#include <windows.h>
#include <standin/filefaults.h>
#include <standin/paths.h>
#include <standin/registry.h>
#include <standin/replacefile.h>
#include <standin/testfixture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using standin::RegistryCall;

// Tests work on two views of the same data: the registry calls, and the text of the hive file that
// those calls keep. Helpers that return a handle leave closing it to the test.
class RegistryTest : public standin::PlatformTest {
protected:
    // Failures set with FailRegistryCalls outlive the call that set them, so a test that stops
    // early at a failed ASSERT would otherwise pass its leftovers to the next test.
    void TearDown() override { standin::ClearRegistryFailures(); }

    // A failure is reported without stopping the test, and the handle then stays null unless the
    // call set it. Missing parent keys on the path are created as well.
    HKEY Create(HKEY parent, const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(parent, path, 0, nullptr, 0, access, nullptr, &key, disposition),
                  ERROR_SUCCESS)
            << path;
        return key;
    }

    // The bytes go in exactly as given with no terminator added, which lets a test store a REG_SZ
    // value that has none.
    static LONG SetBytes(HKEY key, const char* name, DWORD type, const std::string& bytes) {
        return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size()));
    }

    // Stores the terminating zero too, so "Hello" becomes 6 bytes. This is why expected values in
    // the tests are written like std::string("1", 2).
    static LONG SetText(HKEY key, const char* name, const std::string& text) {
        return SetBytes(key, name, REG_SZ, std::string(text.c_str(), text.size() + 1));
    }

    // The value's bytes; empty with *status set when it cannot be read.
    static std::string Query(HKEY key, const char* name, DWORD* type = nullptr, LONG* status = nullptr) {
        // The first call passes no buffer and only asks for the size; the second fills a string of
        // that size. The returned bytes include any stored terminator. A value that exists but
        // holds nothing also comes back empty, so a caller that must tell it from a failure needs
        // the status.
        DWORD size = 0;
        LONG result = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
        std::string bytes(size, '\0');
        if (result == ERROR_SUCCESS)
            result = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(bytes.data()), &size);
        if (status)
            *status = result;
        return result == ERROR_SUCCESS ? bytes : std::string();
    }

    // Reads the file directly and not through registry calls, so a test sees what is stored and
    // not what the layer reports.
    static std::string HiveText() {
        std::string text;
        standin::ReadFileContents(standin::RegistryHivePath(), text);
        return text;
    }

    static std::vector<std::string> SubkeyNames(HKEY key) {
        std::vector<std::string> names;
        char name[256];
        for (DWORD index = 0;; ++index) {
            // The call replaces the size with the length of the name it found, so it has to be set
            // back to the full buffer in every round.
            DWORD size = sizeof name;
            // Any error ends the loop, not just the end of the list, so a failed enumeration looks
            // like a shorter list.
            if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, size);
        }
        return names;
    }
};

TEST_F(RegistryTest, CreateAndOpenKeys) {
    DWORD disposition = 0;
    HKEY tools = Create(HKEY_CURRENT_USER, "Software\\Vorl\\Tools", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // A backslash at the end of the path is ignored, so this opens the key made above and the
    // disposition changes to "opened".
    HKEY again = Create(HKEY_CURRENT_USER, "Software\\Vorl\\Tools\\", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(again);

    struct Case {
        const char* path;
        LONG status;
    };
    // Paths match without regard to case, and an empty path opens the root itself. A leading
    // backslash is a malformed path, not a missing key. "Vorl" is not found because it exists
    // under Software and not directly under the root.
    const Case cases[] = {
        {"SOFTWARE\\vorl\\TOOLS", ERROR_SUCCESS},
        {"Software\\Vorl", ERROR_SUCCESS},
        {"", ERROR_SUCCESS},
        {"Software\\Vorl\\Missing", ERROR_FILE_NOT_FOUND},
        {"\\Software", ERROR_BAD_PATHNAME},
        {"Vorl", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HKEY opened = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, c.path, 0, KEY_READ, &opened), c.status);
        // A failed open must leave the handle null; the cleanup below depends on that.
        EXPECT_EQ(opened != nullptr, c.status == ERROR_SUCCESS);
        if (opened)
            RegCloseKey(opened);
    }
    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "\\Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &created, nullptr),
              ERROR_BAD_PATHNAME);

    // A key opened with an empty subkey is the key itself.
    HKEY same = nullptr;
    ASSERT_EQ(RegOpenKeyExA(tools, nullptr, 0, KEY_ALL_ACCESS, &same), ERROR_SUCCESS);
    // Both handles must reach the same key, so a value set through one is read through the other.
    EXPECT_EQ(SetText(same, "x", "1"), ERROR_SUCCESS);
    EXPECT_EQ(Query(tools, "x"), std::string("1", 2));
    RegCloseKey(same);
    RegCloseKey(tools);
}

// 乗 is the bytes 0x81 0x5C: its second byte is not a separator.
TEST_F(RegistryTest, TwoByteKeyNames) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\乗\\子");
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &software), ERROR_SUCCESS);
    // If the byte 0x5C inside the first name were taken for a backslash, Software would hold a
    // broken one-byte name here instead.
    EXPECT_EQ(SubkeyNames(software), std::vector<std::string>{"乗"});
    // The u8 literal is needed because the hive file holds names in UTF-8, while the calls take
    // them in the two-byte code page.
    EXPECT_NE(HiveText().find(reinterpret_cast<const char*>(u8"[HKEY_CURRENT_USER\\Software\\乗\\子]")),
              std::string::npos);
    RegCloseKey(software);
    RegCloseKey(key);
}

// Every type keeps its bytes, also through the hive file read again.
TEST_F(RegistryTest, ValuesOfEveryTypeSurviveTheHiveFile) {
    // Text that ends in a zero is shown quoted, with quotes and backslashes escaped.
    // "Unterminated" lacks the zero and is shown as hex(1), since quoted text could not record
    // that the zero is missing. The number's bytes 2a 00 00 00 are little-endian and appear as
    // 0000002a. Bytes that form no valid character are written as \x escapes, and the value with
    // an empty name appears as @.
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
        const char* line; // how the hive file shows it; nullptr: not checked
    };
    const Case cases[] = {
        {"Text", REG_SZ, std::string("text\0", 5), "\"Text\"=\"text\""},
        {"Chinese", REG_SZ, std::string("中文\0", 5), nullptr},
        {"Quote", REG_SZ, std::string("a\"b\\c\0", 6), "\"Quote\"=\"a\\\"b\\\\c\""},
        {"Unterminated", REG_SZ, "abc", "\"Unterminated\"=hex(1):61,62,63"},
        {"Expand", REG_EXPAND_SZ, std::string("%HOME%\\x\0", 9), "\"Expand\"=expand:\"%HOME%\\\\x\""},
        {"Number", REG_DWORD, std::string("\x2a\x00\x00\x00", 4), "\"Number\"=dword:0000002a"},
        {"Blob", REG_BINARY, std::string("\x00\xff\x0a", 3), "\"Blob\"=hex:00,ff,0a"},
        {"Empty", REG_BINARY, "", "\"Empty\"=hex:"},
        {"List", REG_MULTI_SZ, std::string("a\0b\0\0", 5), "\"List\"=hex(7):61,00,62,00,00"},
        {"Invalid", REG_SZ, std::string("\x81\x20\x01\0", 4), "\"Invalid\"=\"\\x81\\x20\\x01\""},
        {"", REG_SZ, std::string("default\0", 8), "@=\"default\""},
    };
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Types");
    for (const Case& c : cases)
        ASSERT_EQ(SetBytes(key, c.name, c.type, c.bytes), ERROR_SUCCESS) << c.name;
    std::string text = HiveText();
    for (const Case& c : cases) {
        if (c.line != nullptr) {
            // The added line break ties the match to the end of the line. Without it, "Empty"=hex:
            // would also match a line with bytes after the colon.
            EXPECT_NE(text.find(std::string(c.line) + "\n"), std::string::npos) << c.line << "\n" << text;
        }
    }
    // Another process replacing the file: the next call reads it again.
    ASSERT_TRUE(standin::ReplaceFileContents(standin::RegistryHivePath(), text));
    // The same text was put back, so equal bytes and types here show that reading the file undoes
    // what writing did, also for the Chinese value whose line is not checked above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD type = 0;
        LONG status = 0;
        EXPECT_EQ(Query(key, c.name, &type, &status), c.bytes);
        EXPECT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
    }
    EXPECT_EQ(Query(key, nullptr), std::string("default\0", 8)) << "NULL names the default value too";
    RegCloseKey(key);
}

TEST_F(RegistryTest, QueryBufferRules) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Vorl");
    ASSERT_EQ(SetText(key, "Name", "Hello"), ERROR_SUCCESS);
    // "Hello" and its zero take 6 bytes. Without a buffer the call succeeds and reports 6. A size
    // of 5 is one short: the status is ERROR_MORE_DATA, the size becomes 6 so the caller can try
    // again, and the buffer keeps its filler.
    struct Case {
        bool withBuffer;
        DWORD size;
        LONG status;
        DWORD sizeAfter;
        const char* buffer;
    };
    const Case cases[] = {
        {false, 0, ERROR_SUCCESS, 6, "########"},  {true, 6, ERROR_SUCCESS, 6, "Hello"},
        {true, 8, ERROR_SUCCESS, 6, "Hello"},      {true, 5, ERROR_MORE_DATA, 6, "########"},
        {true, 0, ERROR_MORE_DATA, 6, "########"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[9] = "########";
        DWORD size = c.size;
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, &type,
                                   c.withBuffer ? reinterpret_cast<BYTE*>(buffer) : nullptr, &size),
                  c.status);
        EXPECT_EQ(size, c.sizeAfter) << "the terminating zero counts";
        // The type is reported in all the cases, also when the data did not fit.
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_STREQ(buffer, c.buffer);
    }
    char buffer[8];
    // A buffer without a size is refused, because the call could not know how much it may write.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_FILE_NOT_FOUND);
    // With neither buffer nor size the call only tells whether the value exists.
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirSpelling) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Case");
    for (const char* name : {"b", "A", "c", "B2"})
        RegCloseKey(Create(key, name));
    // This opens the existing "A" and must neither add a second key nor change its spelling.
    RegCloseKey(Create(key, "a"));
    // Subkeys come back sorted without regard to case, not in the order b, A, c, B2 in which they
    // were made. Plain byte order would put B2 before b.
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"A", "b", "B2", "c"}));

    ASSERT_EQ(SetText(key, "Path", "1"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "Second", "2"), ERROR_SUCCESS);
    // The name matches "Path", so its value is replaced and no third value appears.
    ASSERT_EQ(SetText(key, "PATH", "3"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "path"), std::string("3", 2));
    // Values enumerate in the order they were first set, under their first spelling.
    const char* expected[] = {"Path", "Second"};
    for (DWORD index = 0; index < 2; ++index) {
        char name[16];
        DWORD nameSize = sizeof name;
        EXPECT_EQ(RegEnumValueA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        EXPECT_STREQ(name, expected[index]);
        // The size returned leaves out the terminator, although the size passed in has to include
        // it.
        EXPECT_EQ(nameSize, std::strlen(expected[index]));
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumerationBufferRules) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Enum");
    RegCloseKey(Create(key, "Alpha"));
    ASSERT_EQ(SetBytes(key, "Data", REG_BINARY, "12345"), ERROR_SUCCESS);

    char name[16] = "";
    struct Case {
        DWORD index;
        DWORD size;
        LONG status;
    };
    // "Alpha" needs 6 bytes with its zero, so 5 is one short. Index 1 is past the single subkey
    // and ends the list whatever the buffer size.
    const Case keyCases[] = {{0, 6, ERROR_SUCCESS}, {0, 5, ERROR_MORE_DATA}, {1, 16, ERROR_NO_MORE_ITEMS}};
    for (const Case& c : keyCases) {
        DWORD size = c.size;
        EXPECT_EQ(RegEnumKeyExA(key, c.index, name, &size, nullptr, nullptr, nullptr, nullptr), c.status);
    }
    // The name was filled by the first case, so finding it here shows that the two failing calls
    // left the buffer alone.
    EXPECT_STREQ(name, "Alpha");

    // One byte short for "Data" and its zero. The sizes are set again before each call below,
    // because a call may overwrite them.
    DWORD nameSize = 4;
    DWORD type = 0;
    BYTE data[8];
    DWORD dataSize = sizeof data;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    nameSize = 5;
    // Now the name fits but the five data bytes do not, and the size must come back as the 5 that
    // are needed.
    dataSize = 4;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 5u);
    nameSize = 5;
    dataSize = sizeof data;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), dataSize), "12345");
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeleteKeysAndValues) {
    HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Del");
    // One call makes both levels, and the handle belongs to the Grandchild key, not to Child.
    HKEY child = Create(parent, "Child\\Grandchild");
    ASSERT_EQ(SetText(child, "v", "x"), ERROR_SUCCESS);
    struct Case {
        const char* subKey;
        LONG status;
    };
    // The order matters, as each case works on what the one before left. Child is refused while it
    // still holds Grandchild, and can be deleted once that key is gone.
    const Case cases[] = {
        {"Child", ERROR_ACCESS_DENIED}, // it has a subkey
        {"Missing", ERROR_FILE_NOT_FOUND},
        {"child\\GRANDCHILD", ERROR_SUCCESS},
        {"Child\\Grandchild", ERROR_FILE_NOT_FOUND},
        {"Child", ERROR_SUCCESS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegDeleteKeyA(parent, c.subKey), c.status) << c.subKey;
    // The handle is still open although its key was deleted above. Writing through it must fail
    // and must not bring the key back, which the empty subkey list then confirms.
    EXPECT_EQ(SetText(child, "v", "y"), ERROR_KEY_DELETED) << "a handle to a deleted key";
    EXPECT_EQ(SubkeyNames(parent), std::vector<std::string>{});

    ASSERT_EQ(SetText(parent, "Value", "1"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(parent, "VALUE"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(parent, "Value"), ERROR_FILE_NOT_FOUND);
    LONG status = 0;
    Query(parent, "Value", nullptr, &status);
    EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
    RegCloseKey(child);
    RegCloseKey(parent);
}

TEST_F(RegistryTest, AccessRightsOfOpenKeys) {
    HKEY setup = Create(HKEY_CURRENT_USER, "Software\\Rights\\Existing");
    ASSERT_EQ(SetText(setup, "v", "1"), ERROR_SUCCESS);
    RegCloseKey(setup);
    // The two handles are on different keys: reader on Existing, which holds the value v, and
    // writer on its parent Rights, which has no such value.
    HKEY reader = nullptr;
    HKEY writer = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights\\Existing", 0, KEY_READ, &reader),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_WRITE, &writer), ERROR_SUCCESS);

    EXPECT_EQ(SetText(reader, "v", "2"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(reader, "v"), ERROR_ACCESS_DENIED);
    // The value is still 1, so the refused set and delete had no effect, and reading works with
    // the rights of this handle.
    EXPECT_EQ(Query(reader, "v"), std::string("1", 2));
    HKEY made = nullptr;
    EXPECT_EQ(RegCreateKeyExA(reader, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
              ERROR_ACCESS_DENIED);

    LONG status = 0;
    Query(writer, "v", nullptr, &status);
    // Rights has no value v, yet the answer is not ERROR_FILE_NOT_FOUND: the access right is
    // checked before the name is looked up.
    EXPECT_EQ(status, ERROR_ACCESS_DENIED);
    char name[16];
    DWORD size = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(writer, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    // Opening an existing subkey needs no right to create one.
    HKEY existing = nullptr;
    // The empty path names the reader's own key, so nothing has to be created and read access is
    // enough.
    EXPECT_EQ(RegCreateKeyExA(reader, "", 0, nullptr, 0, KEY_READ, nullptr, &existing, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(existing);
    RegCloseKey(reader);
    RegCloseKey(writer);
}

TEST_F(RegistryTest, HandlesAreCheckedAndClosedOnce) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Handles");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Closing twice and using a closed handle both have to give an error code, so the layer must
    // recognise handles that are no longer open.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetText(key, "v", "1"), ERROR_INVALID_HANDLE);
    // The predefined roots are not opened by the caller, and closing one succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // A value that no call has returned must be reported as invalid too.
    HKEY bogus = reinterpret_cast<HKEY>(0x1234);
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExA(bogus, "x", 0, KEY_READ, &opened), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ClassesRootIsTheMachinesClasses) {
    // Written below HKEY_CLASSES_ROOT and read back below Software\Classes of HKEY_LOCAL_MACHINE,
    // which must be the same key.
    HKEY shellex = Create(HKEY_CLASSES_ROOT, ".dwg\\shellex");
    ASSERT_EQ(SetText(shellex, nullptr, "handler"), ERROR_SUCCESS);
    RegCloseKey(shellex);
    HKEY machine = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.dwg\\shellex", 0, KEY_READ, &machine),
              ERROR_SUCCESS);
    // The value was set with a null name and is read with an empty one; both mean the default
    // value.
    EXPECT_EQ(Query(machine, ""), std::string("handler", 8));
    RegCloseKey(machine);
    // The hive file stores the key under its machine path, and the default value directly follows
    // the header as @.
    EXPECT_NE(HiveText().find("[HKEY_LOCAL_MACHINE\\Software\\Classes\\.dwg\\shellex]\n@=\"handler\"\n"),
              std::string::npos);
}

TEST_F(RegistryTest, PlainDefaultValueForms) {
    // The text is 20 characters long but the size passed is 3. The whole text and its zero must be
    // stored, 21 bytes in all. The call also creates the subkeys on the path.
    ASSERT_EQ(
        RegSetValueA(HKEY_CLASSES_ROOT, "DwgPeek.DwgExtract\\CurVer", REG_SZ, "DwgPeek.DwgExtract.1", 3),
        ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "DwgPeek.DwgExtract\\CurVer", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(Query(key, nullptr), std::string("DwgPeek.DwgExtract.1", 21)) << "the size given is ignored";
    RegCloseKey(key);

    struct Case {
        const char* subKey;
        LONG size;
        LONG status;
        LONG sizeAfter;
        const char* text;
    };
    // A size of 20 lacks room for the zero, so the call reports the needed 21 and leaves the text
    // empty. "DwgPeek.DwgExtract" was made only as the parent of CurVer, so it has no default
    // value and reads as an empty text of size 1. For a missing key the size stays at 64.
    const Case cases[] = {
        {"DwgPeek.DwgExtract\\CurVer", 64, ERROR_SUCCESS, 21, "DwgPeek.DwgExtract.1"},
        {"DwgPeek.DwgExtract\\CurVer", 20, ERROR_MORE_DATA, 21, ""},
        {"DwgPeek.DwgExtract", 64, ERROR_SUCCESS, 1, ""}, // no default value: an empty text
        {"Missing", 64, ERROR_FILE_NOT_FOUND, 64, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subKey);
        char text[64] = "";
        LONG size = c.size;
        EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, c.subKey, text, &size), c.status);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_STREQ(text, c.text);
    }
    // This older form of the call takes REG_SZ only.
    EXPECT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "x", REG_DWORD, "1", 2), ERROR_INVALID_PARAMETER);
}

// The child program writes through its own copy of the layer; with every call taking the hive's
// lock and reading the file again, neither process loses the other's values.
TEST_F(RegistryTest, AnotherProcessSeesAndKeepsWrites) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Shared");
    // Set before the child starts, so it also shows whether the child's writes keep what was
    // already there.
    ASSERT_EQ(SetText(key, "Before", "parent"), ERROR_SUCCESS);
    std::string program;
    ASSERT_TRUE(standin::LinuxToWindowsPath(std::string(WIN_TEST_MODULES) + "/WinChild.exe", program));
    std::string commandLine = "\"" + program + "\" regmany Software\\Shared child 40";
    STARTUPINFOA startup = {};
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    // The child is not waited for yet, so its writes can fall between these. A process that saved
    // an outdated copy of the hive would drop values of the other.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(SetText(key, ("parent" + std::to_string(i)).c_str(), "parent"), ERROR_SUCCESS);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    // Starts as 1 so that a failed query of the exit code cannot pass for success.
    DWORD exitCode = 1;
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);

    EXPECT_EQ(Query(key, "Before"), std::string("parent", 7));
    // All 80 values must be there, 40 from each process, whatever the order in which the writes
    // happened.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Query(key, ("child" + std::to_string(i)).c_str()), std::string("child", 6)) << i;
        EXPECT_EQ(Query(key, ("parent" + std::to_string(i)).c_str()), std::string("parent", 7)) << i;
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, MalformedHiveIsRefusedAndKept) {
    // The header is well formed and only the second line cannot be parsed, so a reader that
    // skipped bad lines would open the key without an error.
    const std::string garbage = "[HKEY_LOCAL_MACHINE\\Software]\nthis is not a value\n";
    ASSERT_TRUE(standin::ReplaceFileContents(standin::RegistryHivePath(), garbage));
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_BADDB);
    // The refused create must not save a fresh hive over the file, or content that someone could
    // still repair by hand would be lost.
    EXPECT_EQ(HiveText(), garbage);
}

TEST_F(RegistryTest, InjectedFailuresChangeNothing) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Vorl");
    ASSERT_EQ(SetText(key, "Name", "old"), ERROR_SUCCESS);

    // Without a count, a single matching call fails.
    standin::FailRegistryCalls(RegistryCall::SetValue, ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetText(key, "Name", "new"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Query(key, "Name"), std::string("old", 4));
    EXPECT_EQ(SetText(key, "Name", "new"), ERROR_SUCCESS) << "only the next call fails";

    // The count of 2 is used up by the open and the delete, whichever call is made. The query
    // after them works again and shows that the value was not deleted.
    standin::FailRegistryCalls(RegistryCall::Any, ERROR_NOT_ENOUGH_MEMORY, 2);
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vorl", 0, KEY_READ, &opened),
              ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(RegDeleteValueA(key, "Name"), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(Query(key, "Name"), std::string("new", 4));

    // The hive file cannot be written: the call fails and the hive stays as it was.
    std::string before = HiveText();
    standin::InjectFileFailure(standin::RegistryHivePath(), standin::FileOperation::Write, ERROR_DISK_FULL);
    // The full disk is not passed on as such: a hive that cannot be saved is reported as
    // ERROR_REGISTRY_IO_FAILED.
    EXPECT_EQ(SetText(key, "Name", "lost"), ERROR_REGISTRY_IO_FAILED);
    // The query checks that the new text is not served from memory either, after the save failed.
    EXPECT_EQ(Query(key, "Name"), std::string("new", 4));
    EXPECT_EQ(HiveText(), before);
    // The rename is a separate stage of saving the hive, so a failure there must be reported and
    // undone in the same way.
    standin::InjectFileFailure(standin::RegistryHivePath(), standin::FileOperation::Rename,
                               ERROR_ACCESS_DENIED);
    HKEY made = nullptr;
    EXPECT_EQ(RegCreateKeyExA(key, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr),
              ERROR_REGISTRY_IO_FAILED);
    // The key must not be found after the failed create, neither in the file nor in what the layer
    // holds.
    EXPECT_EQ(RegOpenKeyExA(key, "Sub", 0, KEY_READ, &made), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

} // namespace
