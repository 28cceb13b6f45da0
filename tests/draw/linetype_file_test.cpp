// Linetype files and pattern lines: numbers, items, scaling, the names read back and the bytes a
// rewrite leaves, with failed reads and writes leaving the file as it was.
#include "draw_test_support.h"

#include "../../draw/linetype_extraction.h"

#include "host/dxf.h"
#include "host/session.h"
#include "standin/filefaults.h"

#include <toolbelt/module_handle.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <winerror.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace draw_testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Checks linetype code from single numbers up to whole files: number formatting, pattern building
// and scaling, reading and rewriting definition files, and turning drawn objects into pattern
// items. PatternOf chains the three library steps: elements are extracted from a selection set,
// scaled by LTSCALE, then built into one text line. Tests that need drawing variables, a
// transcript or a work folder create a LinetypeSession first, because the library calls run
// against it. File contents are compared byte for byte in binary mode, so line ends and a missing
// final line end are part of the expected results.
std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The temporary stream closes at the end of the statement, so the file is complete before the next
// call opens it. Binary mode keeps each \r\n or bare \n as given, and any earlier content is
// replaced.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A host session with the library's texts loaded, for the code compiled into the test program.
struct LinetypeSession {
    // The session is declared before the loader, so it is constructed first and destroyed last.
    host::TestSession session{VORL_HOST_DIR};
    CLibraryLoader loader;
    // The destructor body runs before the members are destroyed, so the module handle is cleared
    // while the loader and the session still exist.
    ~LinetypeSession() { g_hResModule.Set(NULL); }
    // The library and the host commands get the path in this form, while Bytes, WriteBytes and the
    // injected failures take the plain work path of the same file.
    std::string Windows(const std::string& name) {
        return runtime_testing::WindowsPath(session.WorkPath(name));
    }
};

// The sign of value is the caller's choice and is not derived from start and end: a positive
// number is a dash, a negative one a gap.
LinetypeElement Numeric(double start, double end, double value) {
    LinetypeElement element;
    element.kind = "LINE";
    element.startX = start;
    element.endX = end;
    element.value = value;
    return element;
}

// A text takes no length along x, so both ends are the same point. The quotes are added here
// because the builder copies the field into the pattern as it stands.
LinetypeElement Text(double x, const char* text, double offsetY, double size, double rotation) {
    LinetypeElement element;
    element.kind = "TEXT";
    element.startX = element.endX = x;
    element.quotedTextOrShapeFile = std::string("\"") + text + "\"";
    element.styleOrShapeName = "STANDARD";
    element.offsetY = offsetY;
    element.size = size;
    element.rotation = rotation;
    return element;
}

TEST(LinetypeNumbers, WrittenWithoutLeadingOrTrailingZeros) {
    // Numbers are rounded to six decimals before zeros are stripped: .1234567 becomes .123457 and
    // 1e-7 becomes 0. A tiny negative value must give 0 without a minus sign. The last case is a
    // quarter turn converted with a shortened pi, 90.0000015, which rounds to 90.000002.
    const std::pair<double, const char*> cases[] = {
        {0.5, ".5"},  {-0.25, "-.25"},
        {12.0, "12"}, {100.5, "100.5"},
        {0.0, "0"},   {1e-8, "0"},
        {-1e-8, "0"}, {1e-7, "0"},
        {1.0, "1"},   {0.1234567, ".123457"},
        {-3.0, "-3"}, {1.5707963267948966 * 180 / 3.1415926, "90.000002"}};
    for (auto [value, text] : cases)
        EXPECT_EQ(FormatLinetypeNumber(value), text) << value;
}

TEST(LinetypePattern, ItemsInOrderWithTheirOptionalFields) {
    // The items keep the vector's order, so the text with start 3 stays between the two gaps. Its
    // x is written as 0, not 3, and its zero rotation is left out.
    LinetypeElements elements = {Numeric(0, .5, .5), Numeric(.5, .75, -.25), Text(3, "X", -0.1, 0.2, 0),
                                 Numeric(.75, 1, -.25)};
    EXPECT_EQ(BuildLinetypeDefinition(elements), "A,.5,-.25,[\"X\",STANDARD,x=0,y=-.1,s=.2],-.25");

    // The two names swap places compared with a text: a shape writes styleOrShapeName first and
    // the file second, while a text writes its quoted string first and the style second. With
    // startX at 0 the x field is left out altogether, as is the zero y.
    LinetypeElement shape;
    shape.kind = "SHAPE";
    shape.styleOrShapeName = "BOX";
    shape.quotedTextOrShapeFile = "ltypeshp.shx";
    shape.startX = 0;
    shape.size = 1;
    shape.rotation = 1.5707963267948966 * 180 / 3.1415926;
    EXPECT_EQ(BuildLinetypeDefinition({Numeric(0, 1, 1), shape}), "A,1,[BOX,ltypeshp.shx,s=1,r=90.000002]");
    // With no items only the alignment letter remains, without a trailing comma.
    EXPECT_EQ(BuildLinetypeDefinition({}), "A");
}

TEST(LinetypePattern, ScaleDividesLengthsOffsetsAndSizesByLtscale) {
    LinetypeSession run;
    struct Case {
        double ltscale;
        const char* pattern;
    };
    // The length comes from endX minus startX, and value gives only the sign: the second item
    // spans 2 to 4 with value -1, so it is written as -2 at LTSCALE 1 and -1 at LTSCALE 2. The
    // text's offset .5 and size 2 are halved in the same way to .25 and 1. The last two items have
    // equal ends and become 0.
    for (Case c : {Case{2, "A,.5,-1,[\"T\",STANDARD,x=0,y=.25,s=1],0,0"},
                   Case{1, "A,1,-2,[\"T\",STANDARD,x=0,y=.5,s=2],0,0"}}) {
        SetReal("LTSCALE", c.ltscale);
        LinetypeElements scaled =
            ApplyLinetypeScale({Numeric(1, 2, 1), Numeric(2, 4, -1), Text(4, "T", 0.5, 2, 0),
                                Numeric(4, 4, 1), Numeric(5, 5, 1)});
        EXPECT_EQ(BuildLinetypeDefinition(scaled), c.pattern) << c.ltscale;
    }
    // A last item at the origin is dropped.
    EXPECT_EQ(BuildLinetypeDefinition(ApplyLinetypeScale({Numeric(0, 1, 1), Numeric(0, 0, 1)})), "A,1");
}

TEST(LinetypePattern, MoreThanTwelveItemsBesidesShapesIsReported) {
    LinetypeSession run;
    LinetypeElements elements;
    // Twelve items of alternating sign are exactly the limit, so the first call must stay silent.
    for (int i = 0; i < 12; ++i)
        elements.push_back(Numeric(i + 1, i + 2, i % 2 ? -1 : 1));
    EXPECT_EQ(ApplyLinetypeScale(elements).size(), 12u);
    EXPECT_THAT(run.session.Transcript(), Not(HasSubstr("正在优化线段...")));
    // The thirteenth item brings the message, but the result still holds 13 items: the excess is
    // reported, not cut.
    elements.push_back(Numeric(13, 14, 1));
    EXPECT_EQ(ApplyLinetypeScale(elements).size(), 13u);
    EXPECT_THAT(run.session.Transcript(), HasSubstr("\n正在优化线段..."));
}

TEST(LinetypePattern, SortIsByStartAndKeepsAnExchangeSortsOrderForEqualStarts) {
    // An exchange sort swaps text A at index 0 with the dash at index 2, giving dash, B, A; the
    // equal starts of B and A then cause no further swap. A stable sort would put A before B and
    // fail here.
    LinetypeElements elements = {Text(1, "A", 0, 0, 0), Text(1, "B", 0, 0, 0), Numeric(0, 1, 1)};
    SortElementsByStart(elements);
    std::string order;
    for (const LinetypeElement& element : elements)
        order += element.kind == "TEXT" ? element.quotedTextOrShapeFile : std::string("-");
    EXPECT_EQ(order, "-\"B\"\"A\"");
}

TEST(LinetypeFile, NamesAreTheHeadersInTheirOwnCase) {
    LinetypeSession run;
    std::string path = run.session.WorkPath("names.lin");
    // Only headers with a name and a comma count: "*,no name" has an empty name and "*X" has no
    // comma, so both are skipped. The last header ends in a bare \n and is still read.
    WriteBytes(path,
               ";; comment\r\n*Dashed,Dashed __ __\r\nA,.5,-.25\r\n*,no name\r\nA,1\r\n*X\r\n*中心,c\n");
    std::vector<std::string> names;
    EXPECT_EQ(ReadLinetypeNames(run.Windows("names.lin").c_str(), names), STATUS_OK);
    EXPECT_THAT(names, ElementsAre("Dashed", "中心"));
    // The result is 0 when the name is found and 1 when it is not. Case is ignored, but the whole
    // name must match, so DASH is not found in Dashed.
    EXPECT_EQ(IsNameNotInList(names, "DASHED"), 0);
    EXPECT_EQ(IsNameNotInList(names, "DASH"), 1);
    names.clear();
    // A file that does not exist gives STATUS_NONE, while one that exists but cannot be opened
    // gives STATUS_ERROR below. Callers can tell a new file from a failure by this.
    EXPECT_EQ(ReadLinetypeNames(run.Windows("missing.lin").c_str(), names), STATUS_NONE);
    EXPECT_TRUE(names.empty());
    standin::InjectFileFailure(path, standin::FileOperation::Open, ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadLinetypeNames(run.Windows("names.lin").c_str(), names), STATUS_ERROR);
    standin::ClearFileFailures();
}

TEST(LinetypeFile, RewriteKeepsOtherLinesAndReplacesTheOldDefinitionWhateverItsCase) {
    LinetypeSession run;
    std::string path = run.session.WorkPath("mine.lin");
    // The old definition is a header in lower case followed by a line that is no pattern, and the
    // last line has no line end. The bare \n after the HIDDEN header comes back as \r\n: lines are
    // kept, but their ends are made uniform.
    WriteBytes(path, ";; 线型\r\n*BORDER,Border\r\nA,.5,-.25\r\n\r\n*dashed,old\r\n;not a pattern\r\n"
                     "*HIDDEN,Hidden\nA,.25,-.125");
    ASSERT_EQ(WriteLinetypeDefinition(run.Windows("mine.lin").c_str(), "*DASHED,new", "A,1,-1", "DASHED"),
              STATUS_OK);
    // The line after the removed header goes with it, even though it starts with a semicolon. The
    // blank line and the leading comment stay, and a line end is added before the new definition,
    // which itself ends without one.
    EXPECT_EQ(Bytes(path), ";; 线型\r\n*BORDER,Border\r\nA,.5,-.25\r\n\r\n*HIDDEN,Hidden\r\nA,.25,-.125\r\n"
                           "*DASHED,new\r\nA,1,-1");
    // This description holds a comma of its own and must survive the next rewrite whole.
    ASSERT_EQ(WriteLinetypeDefinition(run.Windows("mine.lin").c_str(), "*DATA,A,b", "A,2,-1", "DATA"),
              STATUS_OK);
    ASSERT_EQ(WriteLinetypeDefinition(run.Windows("mine.lin").c_str(), "*DASHED,again", "A,3,-1", "DASHED"),
              STATUS_OK);
    // A replaced definition moves to the end of the file, so DASHED now follows DATA.
    EXPECT_EQ(Bytes(path), ";; 线型\r\n*BORDER,Border\r\nA,.5,-.25\r\n\r\n*HIDDEN,Hidden\r\nA,.25,-.125\r\n"
                           "*DATA,A,b\r\nA,2,-1\r\n*DASHED,again\r\nA,3,-1");
    // A file that is not there yet is created, with no empty line before the first definition.
    ASSERT_EQ(WriteLinetypeDefinition(run.Windows("new.lin").c_str(), "*N,d", "A,1", "N"), STATUS_OK);
    EXPECT_EQ(Bytes(run.session.WorkPath("new.lin")), "*N,d\r\nA,1");
}

TEST(LinetypeFile, AFailedReadOrWriteLeavesTheFileUntouched) {
    LinetypeSession run;
    std::string path = run.session.WorkPath("kept.lin");
    // The file already defines A1, so a write that got through would change these bytes.
    const std::string old = "*A1,x\r\nA,1,-1\r\n";
    // Whichever stage fails, the result is STATUS_ERROR and the old bytes. A failure in Write must
    // therefore come before the original has been cut or overwritten.
    for (standin::FileOperation operation : {standin::FileOperation::Open, standin::FileOperation::Read,
                                             standin::FileOperation::Write, standin::FileOperation::Rename}) {
        WriteBytes(path, old);
        standin::InjectFileFailure(path, operation, ERROR_DISK_FULL);
        EXPECT_EQ(WriteLinetypeDefinition(run.Windows("kept.lin").c_str(), "*A1,y", "A,2", "A1"),
                  STATUS_ERROR);
        // The failure is lifted before the file is read back and before the next round writes the
        // same path.
        standin::ClearFileFailures();
        EXPECT_EQ(Bytes(path), old);
    }
}

} // namespace

namespace {

// The list is variadic, so each value must have the type its group code calls for: heights and the
// rotation are doubles, and a 0 ends the list. The rotation is in radians. The new entity is found
// as the last one in the drawing, so nothing may be created between sds_entmake and sds_entlast.
EntityName MakeText(double x, double y, const char* text, double rotation = 0) {
    Point3 at = {x, y, 0};
    ResultBuffer* list =
        sds_buildlist(TYPE_GROUP0, "TEXT", 10, at, 40, 0.2, 1, text, 50, rotation, 7, "STANDARD", 0);
    EXPECT_EQ(sds_entmake(list), STATUS_OK);
    sds_relrb(list);
    EntityName made = {};
    sds_entlast(&made);
    return made;
}

EntityName MakePoint(double x) {
    Point3 at = {x, 0, 0};
    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "POINT", 10, at, 0);
    EXPECT_EQ(sds_entmake(list), STATUS_OK);
    sds_relrb(list);
    EntityName made = {};
    sds_entlast(&made);
    return made;
}

// The pattern line of the objects between x 0 and 5 at LTSCALE 1.
std::string PatternOf(const std::vector<EntityName>& objects, double s1 = 5) {
    SelectionSetName set = {};
    // A call with no entity and no source creates an empty set, and the loop then adds each object
    // to that same set.
    sds_ssadd(nullptr, nullptr, &set);
    for (const EntityName& object : objects)
        sds_ssadd(&object, &set, &set);
    Point3 start = {0, 0, 0}, end = {s1, 0, 0};
    // The last argument is the smallest length in use, 5 / 100000 = .00005 for the default range.
    // It shows up in the expected patterns where a text needs a dash or gap beside it. The set is
    // freed only after the elements have been read from it.
    LinetypeElements elements = ExtractLinetypeElements(start, end, set, s1 / 100000);
    sds_ssfree(&set);
    return BuildLinetypeDefinition(ApplyLinetypeScale(elements));
}

TEST(LinetypeExtraction, DashesDotsGapsAndTextsAlongX) {
    struct Case {
        const char* what;
        // The objects are made by a function because the table is built before there is a session
        // to draw in.
        std::function<std::vector<EntityName>()> objects;
        const char* pattern;
    };
    const Case cases[] = {
        {"two lines apart",
         [] {
             // Dash 0 to 1, gap to 3, dash 3 to 4, gap to 5. The closing 0 is a dot at the end
             // point.
             return std::vector{MakeLine(0, 0, 1, 0), MakeLine(3, 0, 4, 0)};
         },
         "A,1,-2,1,-1,0"},
        {"lines end to end merge",
         [] {
             // The first line is drawn right to left, so its ends must be put in order before the
             // two can join into one dash of 2.
             return std::vector{MakeLine(1, 0, 0, 0), MakeLine(1, 0, 2, 0)};
         },
         "A,2,-3,0"},
        {"a dash enclosing an earlier one",
         [] {
             // The later dash 0 to 3 swallows the dash 1 to 2 already taken, leaving only a gap of
             // 2.
             return std::vector{MakeLine(1, 0, 2, 0), MakeLine(0, 0, 3, 0)};
         },
         "A,3,-2,0"},
        {"a dash bridging two",
         [] {
             // The third line overlaps both earlier dashes, so all three become one dash from 0 to
             // 4.
             return std::vector{MakeLine(0, 0, 2, 0), MakeLine(3, 0, 4, 0), MakeLine(1.5, 0, 3.5, 0)};
         },
         "A,4,-1,0"},
        {"a polyline's vertices and a point",
         [] {
             // Nothing is drawn at the start, so the pattern opens with a dot and a gap of 1. The
             // polyline gives a dash of 1 between its vertices, and the point at 3 gives a dot
             // between two gaps.
             return std::vector{MakePolyline({{1, 0, 1}, {2, 0, 0}}, false), MakePoint(3)};
         },
         "A,0,-1,1,-1,0,-2,0"},
        {"a line crossing the start is cut", [] { return std::vector{MakeLine(-1, 0, 1, 0)}; }, "A,1,-4,0"},
        {"a text inside a dash splits it",
         [] {
             // The dash 2 to 3 is cut at the text's x of 2.5 into two halves of .5, with the text
             // between them.
             return std::vector{MakeLine(2, 0, 3, 0), MakeText(2.5, 0, "T")};
         },
         "A,0,-2,.5,[\"T\",STANDARD,x=0,s=.2],.5,-2,0"},
        {"only texts: a dot, then a gap", [] { return std::vector{MakeText(1, 0.5, "T")}; },
         "A,0,-1,[\"T\",STANDARD,x=0,y=.5,s=.2],-4,0"},
        {"a text at the start: a dash of t",
         [] { return std::vector{MakeText(0, 0, "T", 1.5707963267948966)}; },
         "A,.00005,[\"T\",STANDARD,s=.2,r=90.000002],-5,0"},
        {"two texts at one place: a gap of t between",
         [] {
             // The small gap keeps the two bracketed items apart. It is added on top of the drawn
             // length: the gap after B is still the full 3 from x 2 to 5.
             return std::vector{MakeText(2, 0, "A"), MakeText(2, 0, "B")};
         },
         "A,0,-2,[\"A\",STANDARD,x=0,s=.2],-.00005,[\"B\",STANDARD,x=0,s=.2],-3,0"},
    };
    for (const Case& c : cases) {
        // A new session for each case keeps earlier objects and messages out of the next one.
        LinetypeSession run;
        EXPECT_EQ(PatternOf(c.objects()), c.pattern) << c.what;
        EXPECT_THAT(run.session.Transcript(), Not(HasSubstr("忽略"))) << c.what;
    }
}

TEST(LinetypeExtraction, ObjectsOutsideAndQuotedTextsAreReportedAndLeftOut) {
    LinetypeSession run;
    // Only the first line is used. The second line lies past the end, the first text lies before
    // the start, and the last text is in range but holds the character that delimits texts in a
    // pattern. The gap from 1 to 5 stays unbroken where that text stood.
    EXPECT_EQ(PatternOf({MakeLine(0, 0, 1, 0), MakeLine(6, 0, 7, 0), MakeText(-1, 0, "X"),
                         MakeText(2, 0, "say \"hi\"")}),
              "A,1,-4,0");
    std::string transcript = run.session.Transcript();
    EXPECT_THAT(transcript, HasSubstr("忽略直线定义起点/端点之外的LINE 对象。"));
    EXPECT_THAT(transcript,
                HasSubstr("忽略直线定义起点/端点之外的TEXT 对象。\n本起点必须落在起点/端点之内。"));
    EXPECT_THAT(transcript, HasSubstr("含有双引号的文字不能放入线型, 已忽略。"));
}

// A text linetype written into a file among comments and other definitions: its name is read back,
// the host loads it with the elements written, the independent reader compiles the file's patterns
// as the host loaded them and reads them back from the saved drawing, and writing it again leaves
// every other byte of the file as it was.
TEST(LinetypeFile, ATextLinetypeRoundTripsThroughTheHostAndAnIndependentReader) {
    LinetypeSession run;
    std::string path = run.session.WorkPath("round.lin");
    // The HOT pattern uses capital keys and numbers such as 0.0 that the formatter would write
    // differently, so unchanged bytes show that other definitions are copied and not rebuilt. The
    // last line has no line end.
    const std::string others =
        ";; 线型\r\n*BORDER,边界 __ __ .\r\nA,.5,-.25,.5,-.25,0,-.25\r\n\r\n"
        ";; texts\r\n*HOT,Hot water ---- HW ----\r\n"
        "A,.5,-.2,[\"HW\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.2\r\n*LAST,last\r\nA,1,-1";
    WriteBytes(path, others);
    std::string pattern =
        PatternOf({MakeLine(0, 0, 1, 0), MakeLine(3, 0, 4, 0), MakeText(2, 0.1, "GAS", 1.5707963267948966)});
    ASSERT_EQ(pattern, "A,1,-1,[\"GAS\",STANDARD,x=0,y=.1,s=.2,r=90.000002],-1,1,-1,0");
    const char* const header = "*GASLINE,Gas ---- GAS ----";
    ASSERT_EQ(WriteLinetypeDefinition(run.Windows("round.lin").c_str(), header, pattern, "GASLINE"),
              STATUS_OK);
    const std::string written = others + "\r\n" + header + "\r\n" + pattern;
    EXPECT_EQ(Bytes(path), written);

    std::vector<std::string> names;
    EXPECT_EQ(ReadLinetypeNames(run.Windows("round.lin").c_str(), names), STATUS_OK);
    EXPECT_THAT(names, ElementsAre("BORDER", "HOT", "LAST", "GASLINE"));

    // The asterisk loads every definition in the file, so the definitions written here beside
    // GASLINE are checked too. The empty string ends the command.
    std::string windows = run.Windows("round.lin");
    ASSERT_EQ(sds_command(TYPE_STRING, "-linetype", TYPE_STRING, "l", TYPE_STRING, "*", TYPE_STRING,
                          windows.c_str(), TYPE_STRING, "", 0),
              STATUS_OK);
    for (const std::string& name : names) {
        EntityName record = {};
        EXPECT_EQ(sds_tblobjname("LTYPE", name.c_str(), &record), STATUS_OK) << name;
    }
    std::string saved = run.session.WorkPath("saved.dxf"), error;
    ASSERT_TRUE(host::WriteDxfFile(run.session.drawing(), saved, &error)) << error;
    auto fromFile = ReadLinetypesIndependently("lin", path);
    auto fromDrawing = ReadLinetypesIndependently("dxf", saved);
    // Skipping leaves the test at this point, so the rewrite checks further down do not run
    // either; the file and host checks above have already been made.
    if (!fromFile || !fromDrawing)
        GTEST_SKIP() << "the independent reader (python3-ezdxf) is not installed";
    // The reader hangs the text on the gap before it instead of listing it as an item of its own.
    EXPECT_EQ((*fromFile)["GASLINE"],
              "Gas ---- GAS ----\t1.000000,-1.000000[TEXT \"GAS\" STANDARD s=0.200000 r=90.000002 x=0.000000 "
              "y=0.100000],-1.000000,1.000000,-1.000000,0.000000");
    for (const std::string& name : names) {
        // The name must be present before operator[] is used, because that would insert an empty
        // entry, and two empty entries would compare as equal.
        ASSERT_TRUE(fromFile->count(name)) << name;
        EXPECT_EQ((*fromDrawing)[name], (*fromFile)[name]) << name;
    }

    // GASLINE is already the last definition, so replacing it with itself leaves the same bytes.
    ASSERT_EQ(WriteLinetypeDefinition(run.Windows("round.lin").c_str(), header, pattern, "GASLINE"),
              STATUS_OK);
    EXPECT_EQ(Bytes(path), written);
    // The old definition is found by the name argument, while the header is written in its own
    // case.
    ASSERT_EQ(
        WriteLinetypeDefinition(run.Windows("round.lin").c_str(), "*GasLine,again", "A,2,-1", "GASLINE"),
        STATUS_OK);
    EXPECT_EQ(Bytes(path), others + "\r\n*GasLine,again\r\nA,2,-1");
}

// A shape drawn in a real drawing whose first shape-file style names "ltypeshp.shx": the item names
// the shape and that file; the host, which reads no shape files, refuses to load it and says why.
TEST(LinetypeExtraction, AShapeOfARealShapeFileStyleIsWrittenAndTheHostRefusesIt) {
    for (const char* fixture : {"r2004-leader.dxf", "r12-leader.dxf"}) {
        std::string drawing = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/" + fixture;
        // The skip ends the whole test, so an absent first drawing also leaves the second untried.
        if (!std::filesystem::exists(drawing))
            GTEST_SKIP() << "the fixture " << drawing << " is not there";
        LinetypeSession run;
        std::string error;
        ASSERT_NE(run.session.Open(drawing, &error), nullptr) << error;
        Point3 at = {2, 0.2, 0};
        // The entity carries only the shape's name, size and rotation; the file name in the
        // pattern has to come from the opened drawing's style.
        EntityName shape = runtime_testing::Make(
            sds_buildlist(TYPE_GROUP0, "SHAPE", 10, at, 40, 0.25, 2, "BOX", 50, 1.5707963267948966, 0));
        // The shape is last in the selection but lands between the dashes, since items are ordered
        // by their x.
        std::string pattern = PatternOf({MakeLine(0, 0, 1, 0), MakeLine(3, 0, 4, 0), shape});
        EXPECT_EQ(pattern, "A,1,-1,[BOX,ltypeshp.shx,x=0,y=.2,s=.25,r=90.000002],-1,1,-1,0") << fixture;
        std::string path = run.session.WorkPath("shapes.lin");
        ASSERT_EQ(
            WriteLinetypeDefinition(run.Windows("shapes.lin").c_str(), "*BOXES,boxes", pattern, "BOXES"),
            STATUS_OK);
        EXPECT_EQ(Bytes(path), "*BOXES,boxes\r\n" + pattern);
        std::string windows = run.Windows("shapes.lin");
        // The command itself returns STATUS_OK although the load is refused, so the refusal is
        // read from the symbol table and the transcript.
        EXPECT_EQ(sds_command(TYPE_STRING, "-linetype", TYPE_STRING, "l", TYPE_STRING, "BOXES", TYPE_STRING,
                              windows.c_str(), TYPE_STRING, "", 0),
                  STATUS_OK);
        EntityName record = {};
        EXPECT_NE(sds_tblobjname("LTYPE", "BOXES", &record), STATUS_OK) << fixture;
        EXPECT_THAT(run.session.Transcript(),
                    HasSubstr("Linetype \"BOXES\" cannot be loaded: its shapes need a shape file"))
            << fixture;
    }
}

} // namespace
