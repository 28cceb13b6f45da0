/*
 * Exercises the private-profile (INI) calls of the Windows API against a file in the test's work
 * folder. A test seeds that file with raw bytes or lets a write create it, calls the API through
 * the fixture's small helpers, then compares the text read back or the exact bytes left on disk.
 * Seeding and checking go through WorkPath and the API calls through WindowsWorkPath, so both must
 * lead to the same file. Several tests start with no file and some compare the whole folder
 * listing, so they depend on an empty work folder at the start.
 */
#include <windows.h>

#include "files_testing.h"
#include "standin/filefaults.h"
#include "standin/testfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

using files_testing::Exists;
using files_testing::FolderEntries;
using files_testing::ReadBytes;
using files_testing::WriteBytes;

class IniTest : public standin::PlatformTest {
protected:
    std::string Ini() const { return WindowsWorkPath("vorl.ini"); }
    // The buffer is eight bytes longer than the size told to the API and filled with '#', so a
    // missing terminator makes strlen run on into the filler and differ from the returned length.
    // A size of 0 cannot go through here, because nothing would be terminated;
    // ReadsAreCutToTheBuffer calls the API directly for that.
    std::string Read(const char* section, const char* key, const char* fallback = "default",
                     DWORD size = 256) {
        std::string buffer(size + 8, '#');
        DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, Ini().c_str());
        EXPECT_EQ(length, std::strlen(buffer.c_str()));
        return buffer.substr(0, length);
    }
    // A list read with a NULL section or key: the names, each ended by a zero.
    std::string ReadList(const char* section, DWORD size, DWORD expectedLength) {
        // Returns exactly size bytes, zeros and untouched '#' included, so an expected literal
        // must be size bytes long and also shows where the API stopped writing.
        std::string buffer(size + 8, '#');
        EXPECT_EQ(GetPrivateProfileStringA(section, nullptr, "default", buffer.data(), size, Ini().c_str()),
                  expectedLength);
        return buffer.substr(0, size);
    }
    // A null key or value is passed on as it is: a null value deletes the key, a null key deletes
    // the whole section.
    bool Write(const char* section, const char* key, const char* value) {
        return WritePrivateProfileStringA(section, key, value, Ini().c_str()) != FALSE;
    }
};

TEST_F(IniTest, NamesAreMatchedWithoutRegardToCase) {
    // The file is created as Vorl.ini while Ini() asks for vorl.ini, so the reads below already
    // depend on the file name being matched without case.
    WriteBytes(WorkPath("Vorl.ini"), "[VorlExCmd]\r\nTcase_Sta=3\r\n[图纸A]\r\nKey=cn\r\n");
    EXPECT_EQ(Read("VORLEXCMD", "TCASE_STA"), "3");
    EXPECT_EQ(Read("vorlexcmd", "tcase_sta"), "3");
    // Spaces and tabs around the section and key arguments are dropped before matching.
    EXPECT_EQ(Read(" VorlExCmd ", " Tcase_Sta\t"), "3");
    EXPECT_EQ(Read("图纸a", "KEY"), "cn");
    // The file name is found in any letter case too.
    for (const char* name : {"VORL.INI", "Vorl.ini", "vorl.ini"}) {
        char buffer[8];
        GetPrivateProfileStringA("VORLEXCMD", "TCASE_STA", "", buffer, sizeof buffer,
                                 WindowsWorkPath(name).c_str());
        EXPECT_STREQ(buffer, "3") << name;
    }
}

TEST_F(IniTest, MissingThingsGiveTheDefault) {
    // This must run before the file is written, since it checks the read of a file that does not
    // exist.
    EXPECT_EQ(Read("VORLEXCMD", "X"), "default"); // no file
    WriteBytes(WorkPath("vorl.ini"), "; comment=1\r\ntop=outside\r\n[VORLEXCMD]\r\nEmpty=\r\nbare line\r\n");
    // A null fallback acts as an empty one, and a fallback loses its trailing blanks. "bare line"
    // has no equals sign and so is no key, and "; comment" would be found with the value 1 if
    // comment lines were parsed as keys.
    struct Case {
        const char* section;
        const char* key;
        const char* fallback;
        std::string expected;
    } cases[] = {
        {"VORLEXCMD", "Missing", "default", "default"},
        {"Other", "Empty", "default", "default"},
        {"VORLEXCMD", "Empty", "default", ""}, // present and empty is not missing
        {"VORLEXCMD", "Missing", nullptr, ""},
        {"VORLEXCMD", "Missing", "trailing   ", "trailing"},
        {"VORLEXCMD", "bare line", "default", "default"},
        {"VORLEXCMD", "top", "default", "default"}, // keys before the first section belong to none
        {"VORLEXCMD", "; comment", "default", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.section, c.key, c.fallback), c.expected) << c.key;
    // An empty file name reads the defaults and a write to it makes nothing.
    char buffer[16];
    // The returned length counts the characters without the terminator, so the default "7" gives
    // 1.
    EXPECT_EQ(GetPrivateProfileStringA("", "x", "7", buffer, sizeof buffer, ""), 1u);
    EXPECT_STREQ(buffer, "7");
    EXPECT_EQ(GetPrivateProfileIntA("", "x", 7, ""), 7u);
    EXPECT_FALSE(WritePrivateProfileStringA("", "x", "5", ""));
    EXPECT_EQ(FolderEntries(Sandbox().Work()), std::set<std::string>{"vorl.ini"});
}

TEST_F(IniTest, ValuesAreTrimmedAndLoseOnePairOfQuotes) {
    // Blanks are trimmed first, then one matching pair of quotes is removed, so the blanks inside
    // " in " survive. A lone quote is no pair and stays, as do mixed quotes. The key ends at the
    // first equals sign, which leaves a=b whole as a value.
    struct Case {
        std::string line;
        std::string value;
    } cases[] = {
        {"k=  value  ", "value"}, {"k=\tv\t", "v"},           {"k=\"quoted\"", "quoted"},
        {"k='single'", "single"}, {"k=\"mixed'", "\"mixed'"}, {"k=\"\"", ""},
        {"k=\"", "\""},           {"k= \" in \" ", " in "},   {"k=\"\"twice\"\"", "\"twice\""},
        {"k=a=b", "a=b"},         {"  k  =v", "v"},           {"k=图纸", "图纸"},
    };
    for (const Case& c : cases) {
        WriteBytes(WorkPath("vorl.ini"), "[S]\r\n" + c.line + "\r\n");
        EXPECT_EQ(Read("S", "k"), c.value) << c.line;
    }
}

TEST_F(IniTest, ReadsAreCutToTheBuffer) {
    std::string long300(300, 'v');
    WriteBytes(WorkPath("vorl.ini"), "[S]\r\nlong=" + long300 + "\r\ncn=ab图纸\r\nx=12345\r\n");
    // The size includes the terminator, so 30 leaves room for 29 characters. The Chinese
    // characters take two bytes each: "ab图纸" is 6 bytes and needs a size of 7. With 6 there is
    // room for 5 bytes, which would split the last character, so the cut moves back to 4.
    struct Case {
        const char* key;
        DWORD size;
        std::string expected;
    } cases[] = {
        {"long", 255, std::string(254, 'v')},
        {"long", 30, std::string(29, 'v')},
        {"x", 6, "12345"},
        {"x", 5, "1234"},
        {"x", 1, ""},
        {"cn", 7, "ab图纸"},
        {"cn", 6, "ab图"}, // never half a character
        {"cn", 5, "ab图"},
        {"cn", 4, "ab"},
        {"missing", 4, "def"}, // the default is cut the same way
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read("S", c.key, "default", c.size), c.expected) << c.key << " in " << c.size;
    // With a size of 0 not even a terminator may be written, so the single byte must keep its
    // filler.
    char untouched = '#';
    EXPECT_EQ(GetPrivateProfileStringA("S", "x", "", &untouched, 0, Ini().c_str()), 0u);
    EXPECT_EQ(untouched, '#');
}

TEST_F(IniTest, NullSectionOrKeyListsNames) {
    // [One] and [one] count as one name in the section list, but a key list comes from the first
    // of them only. If d were listed too, the second read below would fill all six bytes and leave
    // no '#' at the end. The commented ;c=3 is not listed either.
    WriteBytes(WorkPath("vorl.ini"), "[One]\r\na=1\r\nB=2\r\n;c=3\r\n[Two]\r\n[one]\r\nd=4\r\n");
    using namespace std::string_literals;
    // The list takes 9 bytes, and the returned 8 leaves out the final zero.
    EXPECT_EQ(ReadList(nullptr, 16, 8), "One\0Two\0\0#######"s.substr(0, 16));
    EXPECT_EQ(ReadList("ONE", 6, 4), "a\0B\0\0#"s);
    EXPECT_EQ(ReadList("Two", 4, 0), "\0\0##"s);
    EXPECT_EQ(ReadList(nullptr, 6, 4), "One\0\0\0"s); // cut to size - 2, then two zeros
    EXPECT_EQ(ReadList("Missing", 4, 0), "\0\0##"s);
}

TEST_F(IniTest, IntegersAreReadAsThePlatformReadsThem) {
    // Parsing stops at the first character that does not fit, so 12abc gives 12 and 3.9 gives 3.
    // Text with no leading number gives 0, not the default, while an empty value does give the
    // default 99, unlike a string read, which returns it as empty.
    struct Case {
        const char* value;
        UINT expected;
    } cases[] = {
        {"42", 42},    {"-5", static_cast<UINT>(-5)},
        {" 7 ", 7},    {"0x1F", 31},
        {"12abc", 12}, {"abc", 0},
        {"\"9\"", 9},  {"", 99},
        {"+3", 3},     {"3.9", 3},
    };
    for (const Case& c : cases) {
        WriteBytes(WorkPath("vorl.ini"), std::string("[S]\r\nn=") + c.value + "\r\n");
        EXPECT_EQ(GetPrivateProfileIntA("s", "N", 99, Ini().c_str()), c.expected) << c.value;
    }
    // The default is passed as a signed number and returned unsigned, so -1 comes back as
    // 4294967295.
    EXPECT_EQ(GetPrivateProfileIntA("S", "missing", -1, Ini().c_str()), static_cast<UINT>(-1));
}

TEST_F(IniTest, FirstWriteMakesTheFileAndTheSection) {
    EXPECT_TRUE(Write("VORLEXCMD", "TCASE_STA", "2"));
    EXPECT_EQ(ReadBytes(WorkPath("vorl.ini")), "[VORLEXCMD]\r\nTCASE_STA=2\r\n");
    EXPECT_TRUE(Write("SPLINE2LINE", "minlength", "1.50"));
    // The section is found in spite of its case, and the new key goes to the end of that section,
    // before [SPLINE2LINE], not to the end of the file.
    EXPECT_TRUE(Write("vorlexcmd", "TEXTCIRCLE", "0.3500"));
    EXPECT_EQ(ReadBytes(WorkPath("vorl.ini")),
              "[VORLEXCMD]\r\nTCASE_STA=2\r\nTEXTCIRCLE=0.3500\r\n[SPLINE2LINE]\r\nminlength=1.50\r\n");
    EXPECT_EQ(Read("VORLEXCMD", "textcircle"), "0.3500");

    // The folder is not made.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", WindowsWorkPath("nofolder\\a.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(std::filesystem::exists(WorkPath("nofolder")));
}

TEST_F(IniTest, WritesKeepEveryOtherLineByteForByte) {
    // The text mixes CRLF with one bare LF, has stray blanks and a line that is no key, and ends
    // without a line break, so any tidying by a write would show.
    const std::string original = "; settings\r\n"
                                 "\r\n"
                                 "[VORLEXCMD]\r\n"
                                 "  Layer Off = B   \r\n"
                                 "; keep me\n"
                                 "odd line without equals\r\n"
                                 "\r\n"
                                 "[Other]\r\n"
                                 "x=1";
    // Replacing a value keeps the text left of the equals sign, so the indented key becomes "
    // Layer Off =E". A new key goes after the section's last line that is not blank. Appending
    // after the unterminated x=1 first ends that line. Deleting a section also removes its lines
    // up to the next header, the blank one included.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    } cases[] = {
        {"vorlexcmd", "layer off", "E",
         "; settings\r\n\r\n[VORLEXCMD]\r\n  Layer Off =E\r\n; keep me\nodd line without "
         "equals\r\n\r\n[Other]\r\nx=1"},
        {"VORLEXCMD", "NEW", "v",
         "; settings\r\n\r\n[VORLEXCMD]\r\n  Layer Off = B   \r\n; keep me\nodd line without "
         "equals\r\nNEW=v\r\n\r\n"
         "[Other]\r\nx=1"},
        {"Other", "y", "2",
         "; settings\r\n\r\n[VORLEXCMD]\r\n  Layer Off = B   \r\n; keep me\nodd line without equals\r\n\r\n"
         "[Other]\r\nx=1\r\ny=2\r\n"},
        {"Third", "z", "3",
         "; settings\r\n\r\n[VORLEXCMD]\r\n  Layer Off = B   \r\n; keep me\nodd line without equals\r\n\r\n"
         "[Other]\r\nx=1\r\n[Third]\r\nz=3\r\n"},
        {"VORLEXCMD", "Layer Off", nullptr,
         "; settings\r\n\r\n[VORLEXCMD]\r\n; keep me\nodd line without equals\r\n\r\n[Other]\r\nx=1"},
        {"vorlexcmd", nullptr, nullptr, "; settings\r\n\r\n[Other]\r\nx=1"},
        {"Other", nullptr, nullptr,
         "; settings\r\n\r\n[VORLEXCMD]\r\n  Layer Off = B   \r\n; keep me\nodd line without equals\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << " " << (c.key ? c.key : "(null)") << " "
                                        << (c.value ? c.value : "(null)"));
        WriteBytes(WorkPath("vorl.ini"), original);
        EXPECT_TRUE(Write(c.section, c.key, c.value));
        EXPECT_EQ(ReadBytes(WorkPath("vorl.ini")), c.expected);
        // A write must leave no temporary file beside the result.
        EXPECT_EQ(FolderEntries(Sandbox().Work()), std::set<std::string>{"vorl.ini"});
    }
}

TEST_F(IniTest, DeletingWhatIsNotThereWritesNothing) {
    // Deleting from a file that does not exist succeeds, yet must not create it.
    EXPECT_TRUE(Write("S", "k", nullptr));
    EXPECT_TRUE(Write("S", nullptr, nullptr));
    EXPECT_FALSE(Exists(WorkPath("vorl.ini")));
    WriteBytes(WorkPath("vorl.ini"), "[S]\nk=v\n[S]\nk=second\n");
    EXPECT_TRUE(Write("S", "other", nullptr));
    EXPECT_EQ(ReadBytes(WorkPath("vorl.ini")), "[S]\nk=v\n[S]\nk=second\n");
    // Deleting a section deletes every section of the name, so none of its values come back.
    EXPECT_TRUE(Write("s", nullptr, nullptr));
    EXPECT_EQ(ReadBytes(WorkPath("vorl.ini")), "");
}

TEST_F(IniTest, ArgumentsThatWouldNotReadBackAreRefused) {
    WriteBytes(WorkPath("vorl.ini"), "[S]\r\nk=v\r\n");
    // Each of these would change meaning once stored. A line break in a value would start new
    // lines, a ] would end the header early, a=b would read back as key a, and [k or ;k would turn
    // into a header or a comment. Blank names trim to nothing.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {nullptr, "k", "v"}, {"S", "k", "two\r\n[Evil]\r\nx=1"},
        {"S", "k\nx", "v"},  {"S]x", "k", "v"},
        {"S", "a=b", "v"},   {"  ", "k", "v"},
        {"S", " ", "v"},     {"S", "[k", "v"},
        {"S", ";k", "v"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Write(c.section, c.key, c.value)) << (c.key ? c.key : "");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(ReadBytes(WorkPath("vorl.ini")), "[S]\r\nk=v\r\n");
}

TEST_F(IniTest, EveryCallSeesTheFileAsItIsNow) {
    EXPECT_TRUE(Write("S", "k", "1"));
    EXPECT_EQ(Read("S", "k"), "1");
    // The file is changed without the API, so a copy kept from the earlier calls would return 1
    // here, and the write of j would put the old k back.
    WriteBytes(WorkPath("vorl.ini"), "[S]\r\nk=changed elsewhere\r\n");
    EXPECT_EQ(Read("S", "k"), "changed elsewhere");
    EXPECT_TRUE(Write("S", "j", "2"));
    EXPECT_EQ(ReadBytes(WorkPath("vorl.ini")), "[S]\r\nk=changed elsewhere\r\nj=2\r\n");
}

TEST_F(IniTest, FailedWritesLeaveTheOldFile) {
    const std::string original = "[S]\r\nk=old\r\n";
    // A failure is tried at three stages of a write: opening, writing and renaming.
    for (standin::FileOperation operation :
         {standin::FileOperation::Open, standin::FileOperation::Write, standin::FileOperation::Rename}) {
        SCOPED_TRACE(static_cast<int>(operation));
        WriteBytes(WorkPath("vorl.ini"), original);
        standin::InjectFileFailure(WorkPath("vorl.ini"), operation, ERROR_ACCESS_DENIED);
        EXPECT_FALSE(Write("S", "k", "new"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(ReadBytes(WorkPath("vorl.ini")), original);
        EXPECT_EQ(FolderEntries(Sandbox().Work()), std::set<std::string>{"vorl.ini"});
        // Nothing pending shows that the write did reach the failing stage, so the test cannot
        // pass by missing it.
        EXPECT_EQ(standin::PendingFileFailures(), 0);
    }
    // A file that cannot be read gives the defaults.
    standin::InjectFileFailure(WorkPath("vorl.ini"), standin::FileOperation::Open, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Read("S", "k"), "default");
    // The injected failure was used up by the read before, so this one sees the file again,
    // unchanged.
    EXPECT_EQ(Read("S", "k"), "old");
}

} // namespace
