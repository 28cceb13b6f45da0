// Typed values of one ini-file section: what each writer puts into the file, what each reader
// gives for present, missing and malformed values, and the explicit-section members.
#include "standin/testfiles.h"
#include "standin/testroot.h"

#include <toolbelt/ini_settings.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

using ::testing::HasSubstr;

// Writes and reads one ini file in a temporary folder and compares both the returned values and
// the raw text of the file. The fixture binds settings_ to the section VORLEXCMD, and File gives
// the text as it stands on disk. Each reader returns its value and also stores it through the last
// argument, so several tests check both. The last test starts without a file and sets one later.
class IniSettings : public ::testing::Test {
protected:
    IniSettings() : settings_(sandbox_.WindowsWorkPath("settings.ini").c_str(), "VORLEXCMD") {}

    std::string File() { return standin::FileText(sandbox_.WorkPath("settings.ini")); }

    // Declared before settings_, whose constructor needs the path from it.
    standin::TestRoot sandbox_;
    CIniSettings settings_;
};

TEST_F(IniSettings, WritersKeepValuesAsText) {
    EXPECT_TRUE(settings_.WriteInt("int", -17));
    EXPECT_TRUE(settings_.WriteLong("long", 2147483647L));
    EXPECT_TRUE(settings_.WriteShort("short", -5));
    EXPECT_TRUE(settings_.WriteDouble("half", 0.5));
    EXPECT_TRUE(settings_.WriteDouble("tiny", 1.5e-12));
    EXPECT_TRUE(settings_.WriteString("text", "图层 一"));
    // Keys stand in the order they were written. Doubles appear in short form, 0.5 without
    // trailing zeros and 1.5e-12 with an exponent.
    EXPECT_EQ(File(), "[VORLEXCMD]\r\nint=-17\r\nlong=2147483647\r\nshort=-5\r\nhalf=0.5\r\ntiny=1.5e-12\r\n"
                      "text=图层 一\r\n");
}

TEST_F(IniSettings, ReadersGiveTheValueOrTheDefault) {
    // The file is written by hand so that the readers are tested apart from the writers. The
    // unnamed stream closes at the end of the statement, before the first read.
    std::ofstream(sandbox_.WorkPath("settings.ini"))
        << "[VORLEXCMD]\r\nint=-17\r\nshort=70000\r\nhalf=0.5\r\nword=abc\r\nlong=123456789\r\n";
    int i = 0;
    EXPECT_EQ(settings_.GetInt("int", 3, &i), -17);
    EXPECT_EQ(i, -17);
    EXPECT_EQ(settings_.GetInt("missing", 3, &i), 3);
    EXPECT_EQ(i, 3);
    long l = 0;
    EXPECT_EQ(settings_.GetLong("long", 1, &l), 123456789L);
    EXPECT_EQ(l, 123456789L);
    short s = 0;
    // 70000 - 65536 = 4464 is what remains in a short.
    EXPECT_EQ(settings_.GetShort("short", 1, &s), static_cast<short>(70000 & 0xFFFF)) << "the low 16 bits";
    EXPECT_EQ(settings_.GetShort("missing", -5, &s), -5);
    EXPECT_EQ(s, -5);
    double d = 0;
    // The default for a double is passed as text, like a value in the file.
    EXPECT_EQ(settings_.GetDouble("half", "2", &d), 0.5);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(settings_.GetDouble("missing", "2.25", &d), 2.25);
    // The key exists, so the default 2 is not used and the unreadable text counts as 0.
    EXPECT_EQ(settings_.GetDouble("word", "2", &d), 0.0) << "a text without a number";
    CString text;
    settings_.GetCString("word", "none", text);
    EXPECT_EQ(std::string(text), "abc");
    settings_.GetCString("missing", "none", text);
    EXPECT_EQ(std::string(text), "none");
}

TEST_F(IniSettings, ValuesRoundTrip) {
    short s = 0;
    settings_.WriteShort("short", -5);
    EXPECT_EQ(settings_.GetShort("short", 0, &s), -5);
    double d = 0;
    settings_.WriteDouble("third", 1.0 / 3);
    // A third has no finite decimal form, so the text in the file is compared within a tolerance.
    EXPECT_NEAR(settings_.GetDouble("third", "0", &d), 1.0 / 3, 1e-5);
}

TEST_F(IniSettings, LongTexts) {
    std::string value(300, 'v');
    settings_.WriteString("long", value.c_str());
    // The 16 extra bytes are filled with '#' to show whether the reader writes past the size it
    // promises.
    char buffer[CIniSettings::STRING_BUFFER_SIZE + 16];
    std::memset(buffer, '#', sizeof buffer);
    // The result is the number of characters copied, without the terminator: 254 of the 300.
    EXPECT_EQ(settings_.GetString("long", "", buffer), 254u);
    EXPECT_EQ(std::string(buffer), std::string(254, 'v')) << "cut to the buffer of the interface";
    EXPECT_EQ(buffer[CIniSettings::STRING_BUFFER_SIZE], '#') << "nothing written past it";
    CString whole;
    settings_.GetCString("long", "", whole);
    EXPECT_EQ(std::string(whole), value) << "the whole value";
    // Much longer than the fixed buffer, so GetCString has to size its result by the value.
    std::string longer(5000, 'w');
    settings_.WriteString("longer", longer.c_str());
    settings_.GetCString("longer", "", whole);
    EXPECT_EQ(std::string(whole), longer);
}

TEST_F(IniSettings, ExplicitSectionMembersLeaveTheOwnSectionAlone) {
    EXPECT_TRUE(settings_.WriteSectionInt("OTHER", "x", 4));
    EXPECT_TRUE(settings_.WriteSectionDouble("OTHER", "y", 2.5));
    EXPECT_TRUE(settings_.WriteSectionString("OTHER", "z", "zz"));
    EXPECT_TRUE(settings_.WriteSectionShort("OTHER", "s", -2));
    EXPECT_TRUE(settings_.WriteSectionLong("OTHER", "l", 9));
    // The same key goes into both sections with different values, 4 and 1, so a mix-up shows in
    // the two reads below.
    settings_.WriteInt("x", 1);
    int i = 0;
    EXPECT_EQ(settings_.GetSectionInt("OTHER", "x", 0, &i), 4);
    EXPECT_EQ(settings_.GetInt("x", 0, &i), 1);
    double d = 0;
    EXPECT_EQ(settings_.GetSectionDouble("OTHER", "y", "0", &d), 2.5);
    short s = 0;
    EXPECT_EQ(settings_.GetSectionShort("OTHER", "s", 0, &s), -2);
    long l = 0;
    EXPECT_EQ(settings_.GetSectionLong("OTHER", "l", 0, &l), 9);
    CString text;
    settings_.GetSectionCString("OTHER", "z", "", text);
    EXPECT_EQ(std::string(text), "zz");
    char buffer[CIniSettings::STRING_BUFFER_SIZE];
    // Returns the length of the text, 2 for "zz".
    EXPECT_EQ(settings_.GetSectionString("OTHER", "z", "", buffer), 2u);
    EXPECT_THAT(File(), HasSubstr("[OTHER]\r\nx=4\r\ny=2.5\r\nz=zz\r\ns=-2\r\nl=9\r\n"));
}

// Without a file a write reports FALSE and a read gives the default, overwriting the 1 in x. Once
// file and section are set, the same object works normally.
TEST(IniSettingsWithoutFile, ReadsDefaultsAndWritesNothing) {
    standin::TestRoot sandbox;
    CIniSettings settings;
    EXPECT_EQ(std::string(settings.GetFile()), "");
    EXPECT_EQ(std::string(settings.GetSection()), "");
    EXPECT_FALSE(settings.WriteInt("x", 5));
    int x = 1;
    EXPECT_EQ(settings.GetInt("x", 0, &x), 0);
    settings.SetFile(sandbox.WindowsWorkPath("later.ini").c_str());
    settings.SetSection("S");
    EXPECT_TRUE(settings.WriteInt("x", 5));
    EXPECT_EQ(settings.GetInt("x", 0, &x), 5);
}

} // namespace
