// DXF reading and writing: the shared real drawings survive a load and save, what the host writes
// passes the independent auditor, texts travel in the file's encoding, and malformed files are
// refused with the line and the reason.
#include "host/dxf.h"
#include "host/template.h"

#include "drawing_compare.h"
#include "host_test_support.h"

#include "standin/testfiles.h"
#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace host {
namespace {

using ::testing::HasSubstr;

// Every object of two drawings, compared group by group in order, and their headers.
void ExpectSameContent(const Drawing& a, const Drawing& b, const std::string& what) {
    // The headers are compared by position, so entries that were only reordered count as a
    // difference. A failed ASSERT_EQ on the sizes returns from this helper alone and not from the
    // calling test. It must come before the loop, which indexes b with a's size.
    testing::ExpectSameObjects(a, b, what);
    ASSERT_EQ(a.header().size(), b.header().size()) << what;
    for (std::size_t i = 0; i < a.header().size(); ++i) {
        EXPECT_EQ(a.header()[i].name, b.header()[i].name);
        EXPECT_EQ(a.header()[i].values, b.header()[i].values) << a.header()[i].name;
    }
}

// A u8 literal has the type const char8_t* in C++20 and does not convert to const char*, hence the
// cast. The bytes are copied unchanged up to the terminating zero, so the result is UTF-8 whatever
// encoding the compiler uses for plain literals.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The parameter is a file name inside the fixture folder. It also serves as the label in failure
// messages.
class DxfFixtures : public ::testing::TestWithParam<const char*> {};

// The drawing is loaded, saved to a scratch folder and loaded again. The two loaded drawings must
// then agree in release, handle seed, objects and header. Comparing drawings and not file bytes
// leaves the writer free to lay out the text differently from the source.
TEST_P(DxfFixtures, SurviveALoadAndSave) {
    if (!testing::HaveFixtures())
        GTEST_SKIP() << "no shared fixtures at " << testing::FixtureFolder();
    standin::TestRoot sandbox;
    const std::string source = testing::FixtureFolder() + "/" + GetParam();
    std::string error;
    std::unique_ptr<Drawing> original = ReadDxfFile(source, 1, &error);
    ASSERT_TRUE(original) << error;
    EXPECT_GT(original->slotLimit(), 100u);

    const std::string written = sandbox.WorkPath("written.dxf");
    ASSERT_TRUE(WriteDxfFile(*original, written, &error)) << error;
    std::unique_ptr<Drawing> again = ReadDxfFile(written, 2, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->release(), original->release());
    EXPECT_EQ(again->handleSeed(), original->handleSeed());
    ExpectSameContent(*original, *again, GetParam());
    // A second round gives the same bytes.
    EXPECT_EQ(WriteDxf(*again), standin::FileText(written));

    // The audit is optional because it needs an outside tool. The comparisons above have run by
    // now, so a machine without the tool still checks the round trip.
    std::optional<testing::Audit> audit = testing::AuditDxf(written);
    if (!audit)
        GTEST_SKIP() << "python3-ezdxf is not installed: the written file was not audited";
    std::optional<testing::Audit> sourceAudit = testing::AuditDxf(source);
    EXPECT_EQ(audit->errors, 0) << audit->messages;
    // A source drawing may itself need repairs, so the written file is measured against the
    // source's own count and must not add to it. Errors get no such allowance.
    EXPECT_LE(audit->fixes, sourceAudit->fixes) << audit->messages;
}

// Each name becomes a test of its own, so one failing drawing does not hide the result of the
// others.
INSTANTIATE_TEST_SUITE_P(Shared, DxfFixtures,
                         ::testing::Values("r12-leader.dxf", "r2000-example.dxf", "r2004-leader.dxf",
                                           "r2018-example.dxf"));

TEST(Dxf, HeaderVariablesOfAFileBecomeTheDrawingsVariables) {
    if (!testing::HaveFixtures())
        GTEST_SKIP() << "no shared fixtures at " << testing::FixtureFolder();
    std::string error;
    std::unique_ptr<Drawing> drawing = ReadDxfFile(testing::FixtureFolder() + "/r12-leader.dxf", 1, &error);
    ASSERT_TRUE(drawing) << error;
    const VariableStore& variables = drawing->variables();
    // Exact comparison works here because the decimal text in the file and the literal 0.2 should
    // convert to the same nearest double. A store that kept floats would fail.
    EXPECT_EQ(variables.Get(*FindVarDef("TEXTSIZE")).real, 0.2);
    EXPECT_EQ(variables.Get(*FindVarDef("CECOLOR")).text, "BYLAYER");
    EXPECT_EQ(variables.Get(*FindVarDef("LUPREC")).integer, 4);
    EXPECT_EQ(variables.Get(*FindVarDef("LIMMAX")).point[0], 12.0);
    EXPECT_EQ(variables.Get(*FindVarDef("DIMALTF")).real, 25.4);
    EXPECT_EQ(drawing->release(), Release::R12);
    // The view of the *ACTIVE viewport.
    EXPECT_NEAR(variables.Get(*FindVarDef("VIEWSIZE")).real, 27.3734395812708087, 1e-12);
}

// The changes go through the writer and back through the reader in memory, so a variable missed on
// either side shows up. One real, one colour and one plain text value are used because they take
// different forms in the file.
TEST(Dxf, ChangedVariablesAreWrittenToTheHeader) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(1);
    drawing->SetVariable(*FindVarDef("TEXTSIZE"), VarValue::Real(7.5));
    drawing->SetVariable(*FindVarDef("CECOLOR"), VarValue::Text("BYBLOCK"));
    drawing->SetVariable(*FindVarDef("DIMDSEP"), VarValue::Text("."));
    std::string error;
    std::unique_ptr<Drawing> again = ReadDxf(WriteDxf(*drawing), "again", 2, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->variables().Get(*FindVarDef("TEXTSIZE")).real, 7.5);
    EXPECT_EQ(again->variables().Get(*FindVarDef("CECOLOR")).text, "BYBLOCK");
    EXPECT_EQ(again->variables().Get(*FindVarDef("DIMDSEP")).text, ".");
    // The variable store holds the colour as the word BYBLOCK, but the header entry holds a
    // number. This looks at the entry itself, which must be group 62 with 0, the colour number for
    // BYBLOCK. A round trip of the word alone would not prove that.
    const HeaderEntry* colour = FindHeaderEntry(*again, "$CECOLOR");
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->values.front(), Group::Integer(62, 0));
}

TEST(Dxf, NewDrawingPassesTheAuditor) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(1);
    standin::TestRoot sandbox;
    std::string path = sandbox.WorkPath("new.dxf");
    std::string error;
    ASSERT_TRUE(WriteDxfFile(*drawing, path, &error)) << error;
    std::optional<testing::Audit> audit = testing::AuditDxf(path);
    if (!audit)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(audit->errors, 0) << audit->messages;
    // No source file shares the blame here, so even a single repair by the auditor counts against
    // the writer.
    EXPECT_EQ(audit->fixes, 0) << audit->messages;
}

// A drawing of `release` with one TEXT whose contents are `text` (code page 936).
std::unique_ptr<Drawing> DrawingWithText(Release release, std::string_view codePage, std::string_view text) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(1);
    drawing->SetRelease(release);
    drawing->mutableVariables().Set(*FindVarDef("DWGCODEPAGE"), VarValue::Text(codePage));
    // TextOf reads the first entity of the drawing, so the tests that use both helpers depend on
    // this TEXT being the first one in the entities container.
    drawing->Append(Drawing::kEntities,
                    {Group::Text(0, "TEXT"), Group::Text(8, "0"), Group::Point(10, 0, 0, 0),
                     Group::Real(40, 2.5), Group::Text(1, text)});
    return drawing;
}

// Slot 0 means that the drawing has no entity. The placeholder turns that into a readable mismatch
// instead of a lookup of slot 0. The result is a string of its own, so it does not depend on the
// drawing staying alive.
std::string TextOf(const Drawing& drawing) {
    Slot text = drawing.FirstEntity();
    return text ? std::string(drawing.Object(text)->Text(1)) : std::string("<none>");
}

// Each case is written and read back, with the bytes in between checked too. Checking only the
// text read back would miss a writer and a reader that share the same mistake.
TEST(Dxf, TextsTravelInTheEncodingOfTheRelease) {
    struct Case {
        const char* what;
        Release release;
        const char* codePage;
        std::string host;      // the text in the drawing (code page 936)
        std::string fileBytes; // how the file holds it
        std::string readBack;  // what reading the file gives
    };
    // The release decides first: R2018 writes UTF-8 although its code page says ANSI_1252. The
    // older releases write in the named code page, so the degree sign becomes the single byte B0.
    // A character which that page lacks goes out as an escape, 墙 as \U+5899, and the reader leaves
    // the escape as it stands. The literal "25\xB0" is split before "C" because C is a hex digit
    // and would otherwise be taken into the escape.
    const Case cases[] = {
        {"UTF-8 release", Release::R2018, "ANSI_1252", "墙体", Utf8(u8"墙体"), "墙体"},
        {"code page 936 file", Release::R2000, "ANSI_936", "墙体", "墙体", "墙体"},
        {"code page 1252 file", Release::R2004, "ANSI_1252", "25°C",
         "25\xB0"
         "C",
         "25°C"},
        {"not in code page 1252", Release::R2000, "ANSI_1252", "墙", "\\U+5899", "\\U+5899"},
        {"plain ASCII", Release::R12, "ANSI_1252", "A-1 (x)", "A-1 (x)", "A-1 (x)"},
    };
    for (const Case& c : cases) {
        std::string bytes = WriteDxf(*DrawingWithText(c.release, c.codePage, c.host));
        // The line ends on both sides make this match a whole line, so a value with stray
        // characters before or after it fails. They also pin the writer's CRLF line ends.
        EXPECT_THAT(bytes, HasSubstr("\r\n" + c.fileBytes + "\r\n")) << c.what;
        std::string error;
        std::unique_ptr<Drawing> again = ReadDxf(bytes, c.what, 2, &error);
        ASSERT_TRUE(again) << c.what << ": " << error;
        EXPECT_EQ(TextOf(*again), c.readBack) << c.what;
    }
}

TEST(Dxf, CharactersCodePage936LacksArriveAsEscapes) {
    std::string file =
        std::string(
            "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1032\r\n  0\r\nENDSEC\r\n") +
        "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n "
        "40\r\n1\r\n  1\r\n" +
        Utf8(u8"a\U0001F600b") + "\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    std::string error;
    std::unique_ptr<Drawing> drawing = ReadDxf(file, "smile.dxf", 1, &error);
    ASSERT_TRUE(drawing) << error;
    // U+1F600 has no place in code page 936, the encoding of texts in memory, so it arrives as an
    // escape with five hex digits. The last b is the letter that follows the character in the
    // file.
    EXPECT_EQ(TextOf(*drawing), "a\\U+1F600b");
}

// Most cases add a few lines to a sound beginning and name the exact line of the message. Where
// only "bad.dxf:" is given, the line number is left open and just the file name and the reason are
// checked.
TEST(Dxf, MalformedFilesAreRefusedWithLineAndReason) {
    const std::string header =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"; // lines 1-10
    const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";               // lines 11-14
    // This differs from the header above only in the release. AC1032 makes the reader take texts
    // as UTF-8, where the byte FF cannot occur; under AC1015 that case would not test the same
    // rule.
    const std::string utf8Header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n";
    struct Case {
        const char* what;
        std::string text;
        const char* where; // "name:line:"
        const char* reason;
    };
    // A bad value is reported at its own line, 18 in the coordinate case, where the code 10 stands
    // at 17. Faults of a whole object or table are reported at the 0 that opens it. The second
    // LINE with handle 2A opens at 19 although the handle stands at 22, and the table COLOURS
    // opens at 15 although its name stands at 18.
    const Case cases[] = {
        {"group code not a number", header + entities + "  0\nLINE\nabc\n0\n",
         "bad.dxf:17:", "a group code was expected"},
        {"coordinate not a number", header + entities + "  0\nLINE\n 10\n1.5x\n",
         "bad.dxf:18:", "'1.5x' is not a number for group 10"},
        {"integer not a number", header + entities + "  0\nLINE\n 62\nred\n",
         "bad.dxf:18:", "is not an integer for group 62"},
        {"bad handle", header + entities + "  0\nLINE\n  5\nXYZ\n", "bad.dxf:18:", "'XYZ' is not a handle"},
        {"value missing at the end", header + entities + "  0\nLINE\n  8\n",
         "bad.dxf:17:", "the file ends after group code 8"},
        {"section not ended", header + entities + "  0\nLINE\n  8\n0\n", "bad.dxf:", "ENDSEC missing"},
        {"vertex outside a polyline", header + entities + "  0\nVERTEX\n 10\n0\n 20\n0\n  0\nENDSEC\n",
         "bad.dxf:", "VERTEX outside a POLYLINE"},
        {"polyline without its end", header + entities + "  0\nPOLYLINE\n 66\n1\n  0\nLINE\n  0\nENDSEC\n",
         "bad.dxf:", "SEQEND was expected before LINE"},
        {"handle given twice", header + entities + "  0\nLINE\n  5\n2A\n  0\nLINE\n  5\n2A\n  0\nENDSEC\n",
         "bad.dxf:19:", "the handle 2A is given twice"},
        {"unknown table",
         header + "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nCOLOURS\n  0\nENDTAB\n  0\nENDSEC\n",
         "bad.dxf:15:", "unknown table 'COLOURS'"},
        {"no section", "  0\nLINE\n", "bad.dxf:2:", "SECTION was expected, not 'LINE'"},
        {"binary file", "AutoCAD Binary DXF\r\n\x1a", "bad.dxf:1:", "binary DXF"},
        {"invalid UTF-8", utf8Header + entities + "  0\nTEXT\n  1\nab\xFF\n  0\nENDSEC\n",
         "bad.dxf:18:", "invalid UTF-8"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::unique_ptr<Drawing> drawing = ReadDxf(c.text, "bad.dxf", 1, &error);
        // These are EXPECT checks, so a case that fails does not keep the remaining ones from
        // running.
        EXPECT_FALSE(drawing) << c.what;
        EXPECT_THAT(error, HasSubstr(c.where)) << c.what;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.what;
    }
}

// Files that are no drawing, or not the drawing they claim to be: each refused with its line.
TEST(Dxf, FilesThatAreNotWhatTheyClaimAreRefused) {
    const std::string entities = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n  0\nENDSEC\n";
    auto withRelease = [&](const std::string& name) {
        return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + name + "\n  0\nENDSEC\n" + entities +
               "  0\nEOF\n";
    };
    const std::string line = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n";
    struct Case {
        const char* what;
        std::string text;
        const char* where;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown release", withRelease("AC9999"), "bad.dxf:8:", "unknown release 'AC9999'"},
        {"a later release", withRelease("AC1033"), "bad.dxf:8:", "unknown release 'AC1033'"},
        {"an empty release", withRelease(""), "bad.dxf:8:", "unknown release ''"},
        {"cut after a section", entities, "bad.dxf:10:", "the file ends without EOF (truncated?)"},
        {"empty", "", "bad.dxf:1:", "the file is empty"},
        {"blank lines", "\n  \r\n\n", "bad.dxf:1:", "the file is empty"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", "bad.dxf:1:", "the file is empty"},
        {"EOF alone", "  0\nEOF\n", "bad.dxf:1:", "the file holds no drawing"},
        {"empty sections",
         "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nENDSEC\n  0\nEOF\n",
         "bad.dxf:1:", "the file holds no drawing"},
        {"handle 0", line + "  5\n0\n  0\nENDSEC\n  0\nEOF\n",
         "bad.dxf:8:", "'0' is not a handle for group 5"},
        {"handle 00", line + "  5\n00\n  0\nENDSEC\n  0\nEOF\n", "bad.dxf:8:", "'00' is not a handle"},
        {"a negative handle", line + "  5\n-2A\n  0\nENDSEC\n  0\nEOF\n",
         "bad.dxf:8:", "'-2A' is not a handle"},
        {"not a number", line + " 10\nnan\n  0\nENDSEC\n  0\nEOF\n",
         "bad.dxf:8:", "'nan' is not a number for group 10"},
        {"CR line ends", std::string("  0\rSECTION\r  2\rENTITIES\r") + std::string(5000, 'x'),
         "bad.dxf:1:", "the lines end in CR alone"},
        {"a NUL byte", line + std::string("ab\0cd\n", 6), "bad.dxf:7:", "not 'ab\\0cd'"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::unique_ptr<Drawing> drawing = ReadDxf(c.text, "bad.dxf", 1, &error);
        EXPECT_FALSE(drawing) << c.what;
        EXPECT_THAT(error, HasSubstr(c.where)) << c.what << ": " << error;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.what << ": " << error;
        // Messages quote text from the file, so their length needs a bound that does not depend on
        // the input.
        EXPECT_LT(error.size(), 200u) << c.what;
    }
    // A long value is cut at 80 characters.
    std::string error;
    EXPECT_FALSE(ReadDxf(line + std::string(100000, 'y') + "\n", "bad.dxf", 1, &error));
    EXPECT_THAT(error, HasSubstr("'" + std::string(80, 'y') + "...'"));
    EXPECT_LT(error.size(), 200u);
}

// The HEADER is found wherever it stands, and its release name in any letter case.
TEST(Dxf, TheReleaseIsReadWhereverTheHeaderStandsInAnyCase) {
    // The text 墙 comes before the header that names the release. A reader that chose the encoding
    // only on reaching the header would have decoded it already, so the release must be found
    // first. The name is in small letters, and the writer must give it back in capitals.
    const std::string text =
        "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n  1\n" + Utf8(u8"墙") +
        "\n  0\nENDSEC\n  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nac1021\n  0\nENDSEC\n  0\nEOF\n";
    std::string error;
    std::unique_ptr<Drawing> drawing = ReadDxf(text, "late.dxf", 1, &error);
    ASSERT_TRUE(drawing) << error;
    EXPECT_EQ(drawing->release(), Release::R2007);
    EXPECT_EQ(TextOf(*drawing), "墙") << "read as UTF-8, the release's encoding";
    EXPECT_THAT(WriteDxf(*drawing), HasSubstr("$ACADVER\r\n  1\r\nAC1021\r\n"));
}

// An older file whose header names no code page gets one when texts go out as code page 936 bytes,
// so that other readers take them right; one of ASCII texts stays as it was.
TEST(Dxf, CodePage936TextsInAnOlderFileAreNamedInTheHeader) {
    // 墙体 needs bytes beyond ASCII and "wall" does not, so the two runs cover both sides of the
    // rule.
    for (const char* text : {"墙体", "wall"}) {
        std::unique_ptr<Drawing> drawing = DrawingWithText(Release::R12, "", text);
        // The template's own entry has to go, or finding one in the output would prove nothing
        // about the writer. remove_if only moves the kept entries to the front; erase then drops
        // the rest.
        drawing->mutableHeader().erase(
            std::remove_if(drawing->mutableHeader().begin(), drawing->mutableHeader().end(),
                           [](const HeaderEntry& entry) { return entry.name == "$DWGCODEPAGE"; }),
            drawing->mutableHeader().end());
        const std::string bytes = WriteDxf(*drawing);
        const bool named = bytes.find("$DWGCODEPAGE\r\n  3\r\nANSI_936\r\n") != std::string::npos;
        EXPECT_EQ(named, std::string(text) != "wall") << text;
        std::string error;
        std::unique_ptr<Drawing> again = ReadDxf(bytes, "again.dxf", 2, &error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(TextOf(*again), text);
    }
}

TEST(Dxf, AFileThatCannotBeReadIsRefused) {
    std::string error;
    // The message must name the path, because a failed read has no line to point at.
    EXPECT_FALSE(ReadDxfFile("/nonexistent/plan.dxf", 1, &error));
    EXPECT_THAT(error, HasSubstr("/nonexistent/plan.dxf"));
}

// There is no HEADER and no TABLES section here, so the reader has to manage without a release
// name and without table records.
TEST(Dxf, AMinimalFileOfEntitiesOnlyReads) {
    std::string error;
    std::unique_ptr<Drawing> drawing = ReadDxf("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1\n "
                                               "20\n2\n 11\n3\n 21\n4\n  0\nENDSEC\n  0\nEOF\n",
                                               "lines.dxf", 1, &error);
    ASSERT_TRUE(drawing) << error;
    Slot line = drawing->FirstEntity();
    ASSERT_NE(line, 0u);
    const Group* start = drawing->Object(line)->Find(10);
    ASSERT_TRUE(start);
    // Groups 10 and 20 are joined into one point stored under 10. As the file gives no 30, the
    // point keeps two dimensions instead of gaining a z of 0.
    EXPECT_EQ(start->dimensions(), 2);
    EXPECT_EQ(start->point()[1], 2.0);
}

} // namespace
} // namespace host
