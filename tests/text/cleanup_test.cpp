// CCOFF, WZOFF, CHLA and TTL2: what each erases, hides, moves or rewrites on the picked object's
// layer, the layer names matched literally, the texts and ends of the pick loop.
#include "text_test_support.h"

#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace text_testing;
using ::testing::HasSubstr;

// Checks four drawing cleanup commands by making entities, running a command with scripted picks
// and then looking at the entities, the transcript and the command's answer. CCOFF, WZOFF and CHLA
// loop over picks: after an accepted pick comes a selection, where a bare Enter takes the whole
// layer, and an Enter at the pick prompt ends the loop. TTL2 takes a selection and replaces texts
// by single characters. The checks for it rely on creation order, since the new characters are
// found by walking on from an entity made earlier.
const double kPi = 3.14159265358979323846;

// The final 0 ends the argument list of sds_buildlist, which is why the entity type goes in under
// TYPE_GROUP0 and not under a plain 0.
EntityName Dimension(const char* layer, double x) {
    Point3 at = {x, 0, 0};
    return runtime_testing::Make(
        sds_buildlist(TYPE_GROUP0, "DIMENSION", 8, layer, 10, at, 11, at, 13, at, 14, at, 70, 1, 0));
}

// The caller owns the list and has to release it with sds_relrb.
ResultBuffer* VertexAt(double x, double y) {
    Point3 at = {x, y, 0};
    return sds_buildlist(TYPE_GROUP0, "VERTEX", 10, at, 0);
}

// A heavy polyline of two segments on the layer at height y.
EntityName HeavyPolyline(const char* layer, double y) {
    // The header with group 66 set, the vertices and the SEQEND must be made in exactly this
    // order, as the polyline is complete only with the SEQEND. The three vertices give the
    // segments (0,y) to (5,y) and (5,y) to (5,y+5).
    Point3 origin = {0, 0, 0};
    for (ResultBuffer* list :
         {sds_buildlist(TYPE_GROUP0, "POLYLINE", 8, layer, 66, 1, 10, origin, 70, 0, 0), VertexAt(0, y),
          VertexAt(5, y), VertexAt(5, y + 5), sds_buildlist(TYPE_GROUP0, "SEQEND", 0)}) {
        EXPECT_EQ(sds_entmake(list), STATUS_OK);
        sds_relrb(list);
    }
    EntityName polyline = {};
    EntityName entity = {};
    // sds_entmake gives no entity name back, so the drawing is walked in creation order and the
    // last POLYLINE found is the new one.
    for (int status = sds_entnext(nullptr, &entity); status == STATUS_OK;
         status = sds_entnext(&entity, &entity))
        if (TextGroup(entity, 0) == "POLYLINE")
            polyline = entity;
    return polyline;
}

// The main entities of the drawing: type and layer of each not erased, in order ("LINE wall").
std::vector<std::string> Entities() {
    // Whatever sds_entnext returns is kept, so callers count exact strings such as "LINE wall"
    // instead of relying on the length.
    std::vector<std::string> entities;
    EntityName entity = {};
    for (int status = sds_entnext(nullptr, &entity); status == STATUS_OK;
         status = sds_entnext(&entity, &entity))
        entities.push_back(TextGroup(entity, 0) + " " + TextGroup(entity, 8));
    return entities;
}

TEST(AnnotationCleanup, CcoffWithEnterErasesEveryDimensionOfThePickedLayerOnly) {
    host::TestSession session(VORL_HOST_DIR);
    // In a wildcard pattern "." matches any character that is not a letter or digit, so "A.B" used
    // as a pattern would also take the dimension on "A-B".
    EntityName picked = Dimension("A.B", 0), same = Dimension("A.B", 50), other = Dimension("A-B", 100);
    EntityName line = Line("A.B", 200);
    // The line is refused, the dimension is accepted and the first Enter takes its whole layer.
    // The second Enter ends the loop, so the pick prompt appears three times.
    RunLines(session, {"CCOFF", Pick(line), Pick(picked), "", ""});
    EXPECT_FALSE(Exists(picked));
    EXPECT_FALSE(Exists(same));
    EXPECT_TRUE(Exists(other));
    EXPECT_TRUE(Exists(line));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n*** 点取的不是尺寸标注,请重新选取.\n "));
    EXPECT_EQ(CountOf(session.Transcript(), "\n请点取尺寸标注 <回车结束>:"), 3);
    EXPECT_EQ(AnswerOf(session, "C:ccoff"), LINK_OK);
    EXPECT_EQ(LiveSelectionSets(), 0u);
}

TEST(AnnotationCleanup, CcoffErasesOnlyTheDimensionsSelectedAndEndsOnEscape) {
    host::TestSession session(VORL_HOST_DIR);
    // The line shares the layer and is selected too, so its survival shows that the selection is
    // filtered by type. The second dimension stays because it was not selected.
    EntityName picked = Dimension("DIM", 0), kept = Dimension("DIM", 50), line = Line("DIM", 60);
    RunLines(session, {"CCOFF", Pick(picked), Select({picked, line}), "", "::escape"});
    EXPECT_FALSE(Exists(picked));
    EXPECT_TRUE(Exists(kept));
    EXPECT_TRUE(Exists(line));
    EXPECT_EQ(AnswerOf(session, "C:ccoff"), LINK_ERROR);
}

TEST(AnnotationCleanup, WzoffErasesTextsAndHidesTheVisibleAttributesOfReferences) {
    host::TestSession session(VORL_HOST_DIR);
    Block("B", {"0"});
    Point3 origin = {0, 0, 0};
    ResultBuffer* reference = sds_buildlist(TYPE_GROUP0, "INSERT", 8, "REF", 2, "B", 10, origin, 66, 1, 0);
    EXPECT_EQ(sds_entmake(reference), STATUS_OK);
    sds_relrb(reference);
    // The commands must add bit 1 and keep the others, so 0, 1, 2, 3 and 8 become 1, 1, 3, 3 and
    // 9.
    const int flags[] = {0, 1, 2, 3, 8};
    std::vector<EntityName> attributes;
    for (int flag : flags) {
        Point3 at = {0, 0, 0};
        ResultBuffer* attribute =
            sds_buildlist(TYPE_GROUP0, "ATTRIB", 8, "REF", 10, at, 40, 2.5, 1, "v", 2, "T", 70, flag, 0);
        EXPECT_EQ(sds_entmake(attribute), STATUS_OK);
        sds_relrb(attribute);
    }
    ResultBuffer* end = sds_buildlist(TYPE_GROUP0, "SEQEND", 0);
    EXPECT_EQ(sds_entmake(end), STATUS_OK);
    sds_relrb(end);
    EntityName insert = {};
    // Gives the INSERT and not its last part, because sds_entlast returns main entities only. The
    // attributes are then reached with sds_entnext, stopping at five so that the SEQEND is not
    // taken as one.
    sds_entlast(&insert);
    for (EntityName current = insert, next = {};
         attributes.size() < 5 && sds_entnext(&current, &next) == STATUS_OK; current = next)
        attributes.push_back(next);
    EntityName mtext = MText({.content = "m", .layer = "NOTE"});
    EntityName text = Text({.content = "t", .layer = "NOTE"}),
               kept = Text({.content = "k", .layer = "OTHER"});
    // The MTEXT is refused as a pick. The insert with Enter covers layer REF, the text with Enter
    // covers NOTE, and the last Enter ends the loop. The MTEXT lies on NOTE as well and still has
    // to survive.
    RunLines(session, {"WZOFF", Pick(mtext), Pick(insert), "", Pick(text), "", ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n*** 点取的不是文字注释,请重新选取.\n "));
    const int hidden[] = {1, 1, 3, 3, 9};
    for (std::size_t i = 0; i < attributes.size(); ++i)
        EXPECT_EQ(ShortGroup(attributes[i], 70), hidden[i]) << flags[i];
    EXPECT_FALSE(Exists(text));
    EXPECT_TRUE(Exists(kept));
    EXPECT_TRUE(Exists(mtext));
}

TEST(AnnotationCleanup, ChlaMovesTheLayersObjectsToAYellowWallAtElevationZero) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("W1", 0), other = Line("W2", 10);
    EntityName text = Text({.content = "t", .layer = "W1"});
    // The text is refused as a pick, but the Enter after the line gathers all of layer W1, so the
    // text moves to "wall" along with it.
    RunLines(session, {"CHLA", Pick(text), Pick(line), "", ""});
    EXPECT_THAT(session.Transcript(), HasSubstr("\n*** 点取的不是墙线,请重新选取.\n"));
    EXPECT_EQ(LayerOf(line), "wall");
    EXPECT_EQ(LayerOf(text), "wall");
    EXPECT_EQ(ColourOf(line), 2);
    EXPECT_EQ(LayerOf(other), "W2");
    EXPECT_EQ(CurrentLayer(), "wall");
    EXPECT_EQ(LayerColour("wall"), 2);
    EXPECT_EQ(TextVariable("CECOLOR"), "BYLAYER");
    EXPECT_TRUE(CommandsNamed(session, {"explode"}).empty());
}

TEST(AnnotationCleanup, ChlaExplodesEachHeavyPolylineSelectedButNotALightOne) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName first = HeavyPolyline("P", 0), second = HeavyPolyline("P", 20), third = HeavyPolyline("P", 40);
    EntityName left = HeavyPolyline("P", 60);
    Point3 a = {0, 100, 0}, b = {5, 100, 0};
    EntityName light = runtime_testing::Make(
        sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 8, "P", 90, 2, 70, 0, 38, 7.0, 10, a, 10, b, 0));
    // The first pick takes the three selected polylines, the second takes the rest of layer P by
    // Enter. That makes three explode commands but only two change commands, one for each pick.
    // Three polylines of two segments give the six lines counted below.
    RunLines(session, {"CHLA", Pick(first), Select({first, second, third}), "", Pick(light), "", ""});
    EXPECT_EQ(CommandsNamed(session, {"explode"}).size(), 3u);
    EXPECT_EQ(CommandsNamed(session, {"change"}).size(), 2u);
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(third));
    EXPECT_TRUE(Exists(left));
    EXPECT_EQ(LayerOf(light), "wall");
    EXPECT_DOUBLE_EQ(RealGroup(light, 38), 0.0);
    std::vector<std::string> entities = Entities();
    EXPECT_EQ(std::count(entities.begin(), entities.end(), "LINE wall"), 6);
    // The light polyline's layer, gathered whole, took the heavy one left out along, unexploded.
    EXPECT_EQ(std::count(entities.begin(), entities.end(), "POLYLINE wall"), 1);
}

struct Character {
    std::string content;
    double x, y, height;
};

// The texts after `after`, as centre points and heights.
std::vector<Character> CharactersAfter(const EntityName& after) {
    // Works only if `after` was made before the command ran. Erased entities are skipped by
    // sds_entnext, so the replaced texts do not appear even though they were made after the
    // marker.
    std::vector<Character> characters;
    EntityName entity = after;
    while (sds_entnext(&entity, &entity) == STATUS_OK) {
        // Group 11 is the alignment point, which is the centre only for a centred text, hence the
        // check that group 72 is 1.
        Xy centre = PointGroup(entity, 11);
        EXPECT_EQ(ShortGroup(entity, 72), 1);
        characters.push_back({TextGroup(entity, 1), centre.x, centre.y, RealGroup(entity, 40)});
    }
    return characters;
}

void ExpectCharacters(const std::vector<Character>& actual, const std::vector<Character>& expected) {
    // A failed assertion leaves this helper at once, so the loop never reads past the shorter
    // list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].content, expected[i].content);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
        EXPECT_DOUBLE_EQ(actual[i].height, expected[i].height);
    }
}

TEST(AnnotationCleanup, Ttl2LiftsAndShrinksTheSingleByteCharactersOfAMixedSet) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName marker = Line("0", 500);
    EntityName ab = Text({.content = "AB", .height = 10, .layer = "T1"});
    EntityName pair = Text({.content = "中", .at = {0, 50}, .height = 10, .layer = "T2"});
    RunLines(session, {"TTL2", Select({ab, pair}), ""});
    EXPECT_FALSE(Exists(ab));
    EXPECT_FALSE(Exists(pair));
    // The shift has length 1.5 at this angle in radians, about 1.337 across and 0.681 up. "A" is
    // therefore expected near (1.337, 0.681) and "B" 9 further along, both reduced from height 10
    // to 8. The two-byte character keeps its height and gets no lift.
    const double lift = 0.47123889803846897;
    const double dx = 1.5 * std::cos(lift), dy = 1.5 * std::sin(lift);
    ExpectCharacters(CharactersAfter(marker), {{"A", dx, dy, 8}, {"B", 9 + dx, dy, 8}, {"中", 2, 50, 10}});
    EXPECT_EQ(CurrentLayer(), "0");
    EXPECT_EQ(AnswerOf(session, "C:ttl2"), LINK_OK);
}

TEST(AnnotationCleanup, Ttl2SpacesSingleByteTextsByTheirWidthFactorAlongTheirRotation) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName marker = Line("0", 500);
    EntityName text = Text({.content = "A\\", .at = {10, 0}, .height = 10, .rotation = kPi / 2});
    RunLines(session, {"TTL2", Select({text}), ""});
    std::vector<Character> characters = CharactersAfter(marker);
    // No two-byte character is in the set, so the height stays 10 and nothing is lifted. The step
    // of 9 follows the rotation of a quarter turn, from (10, 0) up to (10, 9), and the backslash
    // counts as an ordinary character.
    ExpectCharacters(characters, {{"A", 10, 0, 10}, {"\\", 10, 9, 10}});
    EntityName last = {};
    sds_entlast(&last);
    EXPECT_NEAR(RealGroup(last, 50), kPi / 2, 1e-9);
}

TEST(AnnotationCleanup, Ttl2PlacesTheCharactersWhereTheTextStoodWhateverTheUsersSystem) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName marker = Line("0", 500);
    EntityName text = Text({.content = "AB", .at = {100, 50}, .height = 10});
    // With this system a point (100, 50) taken as user coordinates would land at world (40, 140).
    // The expected positions (100, 50) and (109, 50) therefore fail if a conversion is left out.
    RunLines(session, {"UCS", "3Point", "90,40,0", "90,41,0", "89,40,0"}); // x along world y
    RunLines(session, {"TTL2", Select({text}), ""});
    ExpectCharacters(CharactersAfter(marker), {{"A", 100, 50, 10}, {"B", 109, 50, 10}});
    EntityName last = {};
    sds_entlast(&last);
    EXPECT_NEAR(RealGroup(last, 50), 0.0, 1e-9);
}

TEST(AnnotationCleanup, Ttl2LeavesALockedTextAndEndsOnEscape) {
    host::TestSession session(VORL_HOST_DIR);
    // Flag 4 marks the layer as locked.
    MakeLayer("LOCKED", 4);
    EntityName locked = Text({.content = "AB", .layer = "LOCKED"});
    RunLines(session, {"TTL2", Select({locked}), ""});
    EXPECT_TRUE(Exists(locked));
    // The text itself serves as the marker here, so an empty result means that no characters were
    // made beside the one left standing.
    EXPECT_TRUE(CharactersAfter(locked).empty());
    RunLines(session, {"TTL2", "::escape"});
    EXPECT_EQ(AnswerOf(session, "C:ttl2"), LINK_ERROR);
    // The current layer has to be "0" again even when the command ends by Escape.
    EXPECT_EQ(CurrentLayer(), "0");
}

} // namespace
