// The registrar: registry scripts registered and unregistered against the registry stand-in, each
// test in a stand-in root of its own.
#include <windows.h>
#include <atlbase.h>

#include "com_test_support.h"
#include "standin/registry.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

namespace {

using testcom::Dump;
using testcom::Wide;
using Lines = std::vector<std::string>;

// Replacements added to the registrar stay for the later calls of the same test. The test
// framework builds a new fixture for each test, so they do not reach the next one.
class RegistrarTest : public standin::PlatformTest {
protected:
    // The wide text is a temporary that lives until the end of the full expression, so its pointer
    // stays valid during the call.
    HRESULT Register(const std::string& script) { return registrar_.StringRegister(Wide(script).c_str()); }
    HRESULT Unregister(const std::string& script) {
        return registrar_.StringUnregister(Wide(script).c_str());
    }

    // A null name writes the key's default value. Creating a key also creates its missing parents,
    // so "RegTest\\Class\\Stale" makes Class as well.
    static void Put(const std::string& key, const char* name, const std::string& text) {
        HKEY opened = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &opened, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       DWORD(text.size() + 1));
        RegCloseKey(opened);
    }

    ATL::CRegObject registrar_;
};

// Both lists are what Dump("RegTest") gives after the step they are named for. An empty list does
// not tell whether RegTest itself still exists.
struct ScriptCase {
    const char* name;
    std::string script;
    Lines registered;
    Lines unregistered;
};

TEST_F(RegistrarTest, RegistersAndUnregistersWhatTheScriptSays) {
    // The expected lines show how tokens are read: d 0x10 becomes 16, 'it''s' becomes it's, and
    // 100%% becomes 100%. A quoted 'val' is a key name and not the keyword that starts a value.
    // Subkeys are listed in the registry's order, so val comes before {braces} although the script
    // names them the other way round.
    const ScriptCase cases[] = {
        {"values of every kind",
         "HKCR { NoRemove RegTest { Key = s 'text' { val Name = s 'named' val Count = d 42 val Mask = d 0x10 "
         "} } }",
         {"Key", "Key = text", "Key [Name] = named", "Key [Count] = #42", "Key [Mask] = #16"},
         {}},
        {"nested keys and quoted names",
         "HKCR\n{\n\tNoRemove RegTest\n\t{\n\t\t'Two Words' = s 'it''s'\n\t\t{\n\t\t\t'{braces}'\n\t\t\t"
         "'val'\n\t\t}\n\t}\n}\n",
         {"Two Words", "Two Words = it's", "Two Words\\val", "Two Words\\{braces}"},
         {}},
        {"replacements inside tokens",
         "HKCR { NoRemove RegTest { Server = s '%MODULE%' { val Share = s '100%%' } %NAME% } }",
         {"Server", "Server = Z:\\o'brien {x}\\Server.dll", "Server [Share] = 100%", "Zone 'q' { x }"},
         {}},
        {"long root names", "HKEY_CLASSES_ROOT { NoRemove RegTest { Plain } }", {"Plain"}, {}},
        {"a key marked no-remove stays",
         "HKCR { NoRemove RegTest { NoRemove Kept { Gone = s 'x' } } }",
         {"Kept", "Kept\\Gone", "Kept\\Gone = x"},
         {"Kept"}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacement texts with quotes, blanks and braces do not change the script's structure.
        registrar_.AddReplacement(u"MODULE", u"Z:\\o'brien {x}\\Server.dll");
        registrar_.AddReplacement(u"NAME", u"Zone 'q' { x }");
        ASSERT_EQ(Register(c.script), S_OK);
        EXPECT_EQ(Dump("RegTest"), c.registered);
        ASSERT_EQ(Unregister(c.script), S_OK);
        EXPECT_EQ(Dump("RegTest"), c.unregistered);
        // Clears the key that the no-remove case leaves behind, so that a case added after it
        // starts empty. The result is ignored because the other cases have no such key.
        Unregister("HKCR { NoRemove RegTest { ForceRemove Kept } }");
    }
}

TEST_F(RegistrarTest, ForceRemoveReplacesAndRemovesAKeyWhole) {
    // Stale and Old are in place before the script runs. Neither may show up in the first dump,
    // since ForceRemove deletes the existing key before making it anew.
    Put("RegTest\\Class\\Stale", nullptr, "old");
    Put("RegTest\\Class", "Old", "value");
    const std::string script = "HKCR { NoRemove RegTest { ForceRemove Class = s 'new' { Fresh } } }";
    ASSERT_EQ(Register(script), S_OK);
    EXPECT_EQ(Dump("RegTest"), (Lines{"Class", "Class = new", "Class\\Fresh"}));
    // The script does not know this subkey, yet unregistering removes it too. Without ForceRemove
    // it would keep its parent alive, as the next test shows.
    Put("RegTest\\Class\\Foreign", nullptr, "theirs");
    ASSERT_EQ(Unregister(script), S_OK);
    EXPECT_EQ(Dump("RegTest"), Lines{});
}

TEST_F(RegistrarTest, UnregisteringKeepsKeysThatStillHoldOthersSubkeys) {
    const std::string script = "HKCR { NoRemove RegTest { Shared = s 'ours' { val Mine = s 'x' Ours } } }";
    ASSERT_EQ(Register(script), S_OK);
    Put("RegTest\\Shared\\Theirs", nullptr, "kept");
    Put("RegTest\\Shared", "TheirValue", "kept");
    ASSERT_EQ(Unregister(script), S_OK);
    // Mine and Ours are gone because the script names them. Theirs keeps Shared in place, and with
    // the key stay its default value, although the script wrote it, and the foreign value.
    EXPECT_EQ(Dump("RegTest"), (Lines{"Shared", "Shared = ours", "Shared [TheirValue] = kept",
                                      "Shared\\Theirs", "Shared\\Theirs = kept"}));
    EXPECT_EQ(Unregister(script), S_OK) << "unregistering again finds nothing to do";
}

TEST_F(RegistrarTest, MalformedScriptsChangeNothing) {
    // Each script breaks one rule, such as a missing closing brace, an unknown root, an unknown
    // value type, a replacement that was never added, or a single percent sign. The number
    // 0x100000000 is 2^32, one more than a DWORD can hold. A value directly below the root is
    // refused as well.
    const char* scripts[] = {
        "HKCR { NoRemove RegTest { Key = s 'text' }",
        "HKXX { RegTest }",
        "HKCR RegTest",
        "HKCR { NoRemove RegTest { Key = q 'text' } }",
        "HKCR { NoRemove RegTest { Key = s } }",
        "HKCR { NoRemove RegTest { Key = s 'open } }",
        "HKCR { NoRemove RegTest { Key = s '%UNKNOWN%' } }",
        "HKCR { NoRemove RegTest { Key = s '50%' } }",
        "HKCR { NoRemove RegTest { Key = d 12ab } }",
        "HKCR { NoRemove RegTest { Key = d 0x100000000 } }",
        "HKCR { val Name = s 'x' }",
        "HKCR { NoRemove RegTest { Key { val Name s 'x' } } }",
        "HKCR { NoRemove }",
        "HKCR { NoRemove RegTest { = s 'x' } }",
    };
    // This key must survive both calls unchanged. Several scripts go wrong only after a
    // well-formed part: the first lacks just its last brace, and still Key must not appear in the
    // dump.
    Put("RegTest\\Existing", nullptr, "before");
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Register(script), HRESULT_FROM_WIN32(ERROR_BAD_FORMAT));
        EXPECT_EQ(Unregister(script), HRESULT_FROM_WIN32(ERROR_BAD_FORMAT));
        EXPECT_EQ(Dump("RegTest"), (Lines{"Existing", "Existing = before"}));
    }
    EXPECT_EQ(Register(""), S_OK) << "an empty script is a script without keys";
}

TEST_F(RegistrarTest, AFailedRegistrationIsTakenBack) {
    // The first key is made; writing the second key's value fails.
    const std::string script = "HKCR { NoRemove RegTest { First Second = s 'x' } }";
    // First has no value, so the first value written is that of Second, and by then both the
    // parent and First have been made.
    standin::FailRegistryCalls(standin::RegistryCall::SetValue, ERROR_ACCESS_DENIED, 1);
    EXPECT_EQ(Register(script), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    standin::ClearRegistryFailures();
    // An empty dump means that First is gone too, although making it had succeeded.
    EXPECT_EQ(Dump("RegTest"), Lines{});
}

TEST_F(RegistrarTest, ScriptsComeFromAModulesResources) {
    std::u16string program = Wide(testcom::ServerPath());
    // The script in the resource asks for %MODULE%, so this also shows that replacement names
    // match without regard to case. The replacement must still be there for ResourceUnregister,
    // which reads the same script.
    registrar_.AddReplacement(u"module", u"Z:\\srv\\Test.dll");
    ASSERT_EQ(registrar_.ResourceRegister(program.c_str(), 201, u"REGISTRY"), S_OK);
    EXPECT_EQ(Dump("RegTest"), (Lines{"Server", "Server = Z:\\srv\\Test.dll", "Server [Kind] = test"}));
    ASSERT_EQ(registrar_.ResourceUnregister(program.c_str(), 201, u"REGISTRY"), S_OK);
    EXPECT_EQ(Dump("RegTest"), Lines{});

    // Script 202 has an open quote and gives the same code as a malformed string. Resource 299 is
    // not in the server's table and NoSuch.dll does not exist; for these two the test asks only
    // for some failure.
    EXPECT_EQ(registrar_.ResourceRegister(program.c_str(), 202, u"REGISTRY"),
              HRESULT_FROM_WIN32(ERROR_BAD_FORMAT));
    EXPECT_TRUE(FAILED(registrar_.ResourceRegister(program.c_str(), 299, u"REGISTRY")));
    EXPECT_TRUE(
        FAILED(registrar_.ResourceRegister(Wide(WindowsWorkPath("NoSuch.dll")).c_str(), 201, u"REGISTRY")));
    EXPECT_EQ(Dump("RegTest"), Lines{});
}

} // namespace
