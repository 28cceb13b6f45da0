// FILTER's lines from picked objects: the lines of each property in the entity's order, the
// by-layer lines, the display of numbers and colours, and names taken literally.
#include "select_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace select_testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Group 210 is given outright so that the picked line carries a normal for the filter to list. The
// groups run 8, 10, 11, 210, and the expected lines follow that same order.
EntityName LineWithNormal(const char* layer, Point3 from, Point3 to) {
    Point3 normal = {0, 0, 1};
    return runtime_testing::Make(
        sds_buildlist(TYPE_GROUP0, "LINE", 8, layer, 10, from, 11, to, 210, normal, 0));
}

// The items come as layer 0, start 1, end 2, normal 3, and the test below picks them by these
// indexes, so a new line has to go at the end. Point labels are padded to 20 and the others to 22,
// because a point's text brings its own leading space and has no equals sign before it.
std::vector<std::string> LineLines(const char* layer, const char* start, const char* end) {
    return {Padded("图层", 22) + " = " + layer, Padded("直线起点", 20) + start, Padded("直线端点", 20) + end,
            Padded("法线矢量", 20) + " X = 0.0000 Y = 0.0000 Z = 1.0000"};
}

TEST(FilterLines, APickedLineGivesItsPropertiesWithTheByLayerLinesAhead) {
    host::TestSession session(VORL_HOST_DIR);
    // The numbers differ in decimals on purpose: 1.5 must still be shown as 1.5000 while 1.2345678
    // keeps all seven places, so the number of places is settled for each value and not for the
    // whole line.
    Point3 a = {1, 2, 0}, b = {3, 4, 0}, c = {1.5, 0, 0}, d = {1.2345678, 0, 0};
    EntityName first = LineWithNormal("0", a, b);
    EntityName second = LineWithNormal("0", c, d);
    DialogRecorder dialog;
    RunFilter(session, {"::click 3011", Pick(first), "::click 3011", Pick(second), "::click 2"});
    const std::string type = Padded("对象", 22) + " = 直线";
    std::vector<std::string> first7 =
        LineLines("0", " X = 1.0000 Y = 2.0000 Z = 0.0000", " X = 3.0000 Y = 4.0000 Z = 0.0000");
    // The entity has no linetype or colour group, yet a by-layer line for each stands directly
    // after the layer line and ahead of the points. One pick therefore gives seven items: the
    // type, the four of LineLines and these two.
    std::vector<std::string> expected = {
        type,      first7[0], Padded("线型", 22) + " = 随层", Padded("颜色", 22) + " = 随层", first7[1],
        first7[2], first7[3]};
    // Each pick gathers its lines apart, with by-layer lines of its own; 1.2345678 needs more places
    // than the drawing's.
    std::vector<std::string> secondLines =
        LineLines("0", " X = 1.5000 Y = 0.0000 Z = 0.0000", " X = 1.2345678 Y = 0.0000 Z = 0.0000");
    expected.insert(expected.end(),
                    {type, secondLines[0], Padded("线型", 22) + " = 随层", Padded("颜色", 22) + " = 随层",
                     secondLines[1], secondLines[2], secondLines[3]});
    // The list ends with an empty item, which is the place after the last line.
    expected.push_back("");
    EXPECT_THAT(FilterLines(dialog), ElementsAreArray(expected));
    // DIMZIN 8 drops trailing zeros, while the lines above show 1.0000, so the value in force
    // after the command is checked here.
    EXPECT_EQ(Variable("DIMZIN"), 8) << "the zero rule is put back";
    // Items count from 0: two picks of seven lines fill 0 to 13, which makes 14 the empty last
    // item. The size is asserted first because the next line indexes the selection.
    ASSERT_GE(dialog.Last().Control(3000)->selected.size(), 1u);
    EXPECT_EQ(dialog.Last().Control(3000)->selected[0], 14) << "the line after the inserted ones";
}

// The value lines the file keeps for the lines of one picked object, saved as "a".
std::string SavedValues(host::TestSession& session, const EntityName& entity) {
    // The name typed into control 3018 comes back in both markers searched for below, so another
    // name means changing all three places.
    std::string file =
        RunFilter(session, {"::click 3011", Pick(entity), "::settext 3018 a", "::click 3017", "::click 2"});
    std::string bytes = ReadBytes(file);
    std::size_t start = bytes.find(":ai_lisp|a\r\n");
    std::size_t end = bytes.find(":ai_str|a\r\n");
    // A missing marker gives a readable text instead of a failed substr, and the caller's searches
    // then fail with that text in their message.
    if (start == std::string::npos || end == std::string::npos)
        return "(no list saved)";
    // The start moves past its marker, so that the result holds the value lines alone.
    start += std::string(":ai_lisp|a\r\n").size();
    return bytes.substr(start, end - start);
}

TEST(FilterLines, EachTypeGivesItsOwnValues) {
    struct Case {
        const char* what;
        // A function and not an entity, because the table is built before any session exists; each
        // case makes its object in the session opened for it.
        std::function<EntityName()> make;
        std::vector<std::string> values; // substrings of the saved value lines, in order
    };
    const Case cases[] = {
        {"a text matches texts and MTEXTs",
         [] {
             // "#" stands for any digit in a selection pattern, so the text "Room #1" has to be
             // saved as "Room `#1" to match itself. The type becomes "*Text", which takes in MTEXT
             // as well.
             Point3 at = {1, 1, 0};
             return runtime_testing::Make(
                 sds_buildlist(TYPE_GROUP0, "TEXT", 8, "0", 10, at, 40, 2.5, 1, "Room #1", 0));
         },
         {"(0 . \"*Text\")", "(40 .        2.500000)", "(1 . \"Room `#1\")"}},
        {"a polyline's elevation, the polyline type widened",
         [] {
             // The elevation expected as group 38 is the z of the POLYLINE header's own point,
             // here 5. A polyline is made from several lists in a fixed order: the header with 66
             // set to 1, its vertices, then SEQEND, which completes it.
             Point3 origin = {0, 0, 5}, a = {0, 0, 5}, b = {1, 0, 5};
             for (ResultBuffer* list :
                  {sds_buildlist(TYPE_GROUP0, "POLYLINE", 8, "0", 66, 1, 10, origin, 70, 0, 0),
                   sds_buildlist(TYPE_GROUP0, "VERTEX", 8, "0", 10, a, 0),
                   sds_buildlist(TYPE_GROUP0, "VERTEX", 8, "0", 10, b, 0),
                   sds_buildlist(TYPE_GROUP0, "SEQEND", 8, "0", 0)}) {
                 EXPECT_EQ(sds_entmake(list), STATUS_OK);
                 sds_relrb(list);
             }
             EntityName polyline = {};
             // sds_entlast gives the last main entity, so this is the polyline and not its SEQEND.
             sds_entlast(&polyline);
             return polyline;
         },
         {"(0 . \"POLYLINE\")", "(38 .        5.000000)"}},
        {"a circle's colour of its own and its radius",
         [] {
             // Colour 3 is the circle's own, so it is saved as a comparison: the operator "=" in a
             // -4 group, then the value. The layer's "." is escaped, as it would otherwise match
             // any character that is neither a letter nor a digit.
             Point3 centre = {0, 0, 0};
             return runtime_testing::Make(
                 sds_buildlist(TYPE_GROUP0, "CIRCLE", 8, "A.B", 62, 3, 10, centre, 40, 1.5, 0));
         },
         {"(0 . \"CIRCLE\")", "(8 . \"A`.B\")", "(-4 . \"=\")", "(62 . 3)", "(10 0.000000 0.000000 0.000000)",
          "(40 .        1.500000)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        // The layer is made before c.make() runs, since the circle lies on it.
        MakeLayer("A.B", 0);
        std::string values = SavedValues(session, c.make());
        // Each search starts behind the value found before it, so the values must appear in the
        // order given. After a miss the position stays, and the remaining values are still looked
        // for.
        std::size_t at = 0;
        for (const std::string& value : c.values) {
            std::size_t found = values.find(value, at);
            EXPECT_NE(found, std::string::npos) << value << " in\n" << values;
            at = found == std::string::npos ? at : found + value.size();
        }
    }
}

TEST(FilterLines, ShowColoursAndExtendedDataApplications) {
    host::TestSession session(VORL_HOST_DIR);
    // Extended data may only name registered applications, so both are registered before the
    // entity is made.
    sds_regapp("FIRST");
    sds_regapp("SECOND");
    Point3 at = {0, 0, 0};
    // Colour 256 is written out here, which shows as "256 - 随层", whereas an entity without group
    // 62 gets plain "随层". Of the extended data only the names behind 1001 are listed, joined by a
    // comma; the 1000 and 1070 values do not appear.
    ResultBuffer* list = sds_buildlist(TYPE_GROUP0, "POINT", 8, "0", 62, 256, 10, at, -3, 1001, "FIRST", 1000,
                                       "x", 1001, "SECOND", 1070, 1, 0);
    EntityName point = runtime_testing::Make(list);
    DialogRecorder dialog;
    RunFilter(session, {"::click 3011", Pick(point), "::click 2"});
    EXPECT_THAT(FilterLines(dialog), ::testing::Contains(Padded("颜色", 22) + " = 256 - 随层"));
    EXPECT_THAT(FilterLines(dialog), ::testing::Contains(Padded("外部数据标识符", 22) + " = FIRST,SECOND"));
}

TEST(FilterLines, AnUnsupportedObjectAddsNothing) {
    host::TestSession session(VORL_HOST_DIR);
    Point3 at = {0, 0, 0};
    // The layer and the point would be listable for other types, so the single empty item shows
    // that an unsupported type stops the whole object and not just some of its lines.
    EntityName hatch =
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "HATCH", 8, "0", 10, at, 2, "SOLID", 0));
    DialogRecorder dialog;
    RunFilter(session, {"::click 3011", Pick(hatch), "::click 2"});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n不支持此对象."));
    EXPECT_THAT(FilterLines(dialog), ElementsAre(""));
}

// Names copied from the drawing select their own objects alone.
TEST(FilterLines, PickedNamesSelectThemselvesAlone) {
    host::TestSession session(VORL_HOST_DIR);
    MakeLayer("A.B", 0);
    // Taken as a pattern, "A.B" would match "A-B" too, because "." stands for any character that
    // is not a letter or digit. The dashed line is the one that would be erased by mistake.
    MakeLayer("A-B", 0);
    Point3 a = {0, 0, 0}, b = {1, 0, 0};
    EntityName dotted = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, "A.B", 10, a, 11, b, 0));
    EntityName dashed = runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, "A-B", 10, a, 11, b, 0));
    // The picked line's layer line alone: the type and points are taken out again.
    RunFilter(session, {"::click 3011", Pick(dotted), "::choose 3000 #0", "::click 3025", "::choose 3000 #2",
                        "::click 3025", "::choose 3000 #2", "::click 3025", "::click 3025", "::click 3013",
                        "ALL", "", "ERASE", "P", ""});
    // ERASE with "P" takes the previous selection, which is what FILTER let through from "ALL".
    // sds_entget gives no list for an erased entity, so null means that the line was selected.
    ResultBuffer* gone = sds_entget(&dotted);
    ResultBuffer* kept = sds_entget(&dashed);
    EXPECT_EQ(gone, nullptr);
    EXPECT_NE(kept, nullptr);
    sds_relrb(gone);
    sds_relrb(kept);
}

} // namespace
