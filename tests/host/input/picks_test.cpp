// Picks of one object: every outcome of sds_entsel with its "ERRNO", and nested picks through block
// references with their matrices and containers.
#include "input_support.h"

#include "input/picking.h"

#include "standin/user_stream.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Drives the object prompts with scripted user lines and checks the status, entity name, point and
// "ERRNO" that come back. The fixtures build a small drawing through sds_entmake and keep the
// names of its entities; a test then queues lines with Type, and the next prompts consume them in
// order. sds_entsel is expected to name main entities, and sds_nentselp the innermost part with
// its matrix and its list of containers. An ordinary miss is kept apart from a script line that
// does not fit the prompt, which the session records as a failure of the user.
constexpr double kPi = 3.14159265358979323846;

// The two lines at y 0 and y 0.5 lie close enough for one pick to reach both, so the nearer has to
// win: at (3, 0.4) the distances are 0.4 and 0.1, which selects near_. The other entities stand 10
// or more apart, so a pick aimed at one of them cannot hit a neighbour. Changing these coordinates
// changes the expected results in the table of the entsel test.
class Picks : public InputTest {
protected:
    Picks() {
        Layer("FROZEN", 1);
        Layer("OFF", 0, -7);
        Layer("LOCKED", 4);
        line_ = Line({0, 0, 0}, {10, 0, 0});
        near_ = Line({0, 0.5, 0}, {10, 0.5, 0});
        frozen_ = Line({0, 20, 0}, {10, 20, 0}, "FROZEN");
        off_ = Line({0, 30, 0}, {10, 30, 0}, "OFF");
        locked_ = Line({0, 40, 0}, {10, 40, 0}, "LOCKED");
        // Group 67 with 1 puts the line in paper space, so a pick at its place in model space
        // finds nothing.
        paper_ = Make(Chain{{TYPE_GROUP0, "LINE"}, {67, 1}, {10, P3{0, 50, 0}}, {11, P3{10, 50, 0}}});
        text_ = Make(Chain{{TYPE_GROUP0, "TEXT"}, {10, P3{0, 60, 0}}, {40, 5.0}, {1, "HELLO"}});
    }

    EntityName line_, near_, frozen_, off_, locked_, paper_, text_;
};

TEST_F(Picks, EveryOutcomeOfEntsel) {
    struct Case {
        const char* title;
        std::string line;
        int status;
        int errnoValue;           // -1: not checked
        const EntityName* entity; // for STATUS_OK
        Vec3 point;               // the point filled (OK and misses)
    };
    // The pick box lies between two of these rows: 0.6 below line_ is still a hit, 1.2 below is a
    // miss. A pick by handle alone takes the middle of the line, (5,0) for line_, and the point is
    // filled even when the layer makes the pick fail, as (5,30) for off_.
    const Case cases[] = {
        {"pick by handle and point", Pick(line_) + " 4,0", STATUS_OK, -1, &line_, {4, 0, 0}},
        {"pick by handle alone", Pick(line_), STATUS_OK, -1, &line_, {5, 0, 0}},
        {"pick at a point", "::pick 3,-0.6", STATUS_OK, -1, &line_, {3, -0.6, 0}},
        {"the nearer of two lines", "::pick 3,0.4", STATUS_OK, -1, &near_, {3, 0.4, 0}},
        {"inside a text's box", "::pick 2,62", STATUS_OK, -1, &text_, {2, 62, 0}},
        {"a typed point is a pick", "6,0.2", STATUS_OK, -1, &line_, {6, 0.2, 0}},
        {"locked layers can be picked", "::pick 5,40", STATUS_OK, -1, &locked_, {5, 40, 0}},
        {"a miss", "::pick 50,50", STATUS_ERROR, 7, nullptr, {50, 50, 0}},
        {"outside the pick box", "::pick 5,-1.2", STATUS_ERROR, 7, nullptr, {5, -1.2, 0}},
        {"frozen layer by point", "::pick 5,20", STATUS_ERROR, 7, nullptr, {5, 20, 0}},
        {"frozen layer by handle", Pick(frozen_) + " 5,20", STATUS_ERROR, 7, nullptr, {5, 20, 0}},
        {"off layer by handle", Pick(off_), STATUS_ERROR, 7, nullptr, {5, 30, 0}},
        {"the other space", "::pick 5,50", STATUS_ERROR, 7, nullptr, {5, 50, 0}},
        {"Enter", "", STATUS_ERROR, 52, nullptr, {-9, -9, -9}},
        {"Escape", "::escape", STATUS_CANCEL, -1, nullptr, {-9, -9, -9}},
    };
    for (const Case& c : cases) {
        Type({c.line});
        EntityName entity{{0, 0}};
        // The value -9 marks a point that was not written. Misses must overwrite it with the
        // picked point, while Enter and Escape must leave it as it is.
        Point3 point = {-9, -9, -9};
        ASSERT_EQ(sds_entsel(nullptr, &entity, point), c.status) << c.title;
        if (c.errnoValue >= 0) {
            EXPECT_EQ(Errno(), c.errnoValue) << c.title;
        }
        if (c.entity) {
            EXPECT_TRUE(SameName(entity, *c.entity)) << c.title << ": " << Name(entity);
        } else {
            EXPECT_EQ(entity.word[0], 0) << c.title;
        }
        EXPECT_NEAR(point[0], c.point.x, 1e-9) << c.title;
        EXPECT_NEAR(point[1], c.point.y, 1e-9) << c.title;
        // Misses, Enter and Escape are valid answers to the prompt, so none of them may count as a
        // failure of the script.
        EXPECT_FALSE(session_.UserFailed()) << c.title;
    }
    // The calls above pass a null prompt, so this text is the default one.
    EXPECT_THAT(Transcript(), HasSubstr("Select object: "));
}

TEST_F(Picks, KeywordsAndTheRulesOfInitget) {
    sds_initget(0, "Type Undo");
    Type({"u"});
    EntityName entity;
    Point3 point;
    ASSERT_EQ(sds_entsel("\nPick or [Type/Undo]: ", &entity, point), STATUS_KEYWORD);
    char keyword[SDS_MAX_ANSWER];
    // The status only says that a keyword was given; the word is fetched separately, in the
    // spelling of the list, so "u" comes back as "Undo".
    ASSERT_EQ(sds_getinput(keyword), STATUS_OK);
    EXPECT_STREQ(keyword, "Undo");
    // Under flag 1 Enter asks again; text that is no keyword asks again too.
    sds_initget(1, "Type");
    // A single sds_entsel call reads all three lines, and only the last one ends it.
    Type({"", "nonsense", Pick(line_)});
    ASSERT_EQ(sds_entsel("\nPick: ", &entity, point), STATUS_OK);
    EXPECT_THAT(Transcript(), HasSubstr("*Invalid selection*"));
    EXPECT_TRUE(SameName(entity, line_));
}

TEST_F(Picks, ErasedEntitiesAndUnknownHandles) {
    ASSERT_EQ(sds_entdel(&line_), STATUS_OK);
    // The handle can still be read after the erasure, because the entity's name goes on resolving.
    // The pick is then an ordinary miss with "ERRNO" 7, unlike the unknown handles below, which
    // cancel the prompt and mark the script as failed.
    Type({Pick(line_)});
    EntityName entity;
    Point3 point;
    EXPECT_EQ(sds_entsel(nullptr, &entity, point), STATUS_ERROR);
    EXPECT_EQ(Errno(), 7);
    EXPECT_FALSE(session_.UserFailed());
    // A handle of nothing is a fault of the script, with a point or without one.
    for (const char* line : {"::pick FFFF", "::pick FFFF 4,0"}) {
        Type({line});
        EXPECT_EQ(sds_entsel(nullptr, &entity, point), STATUS_CANCEL) << line;
        EXPECT_TRUE(session_.UserFailed()) << line;
        EXPECT_THAT(session_.UserFailure(), HasSubstr("no entity of the drawing has that handle")) << line;
        session_.TypeScript(""); // the failure stays: later prompts get Escape
    }
}

// At the terminal a pick of an unknown handle is refused and the same prompt waits for the next
// answer; nothing is cancelled.
TEST_F(Picks, AtTheTerminalARefusedPickLeavesThePromptWaiting) {
    session_.TypeAtTerminal({"::pick FFFFFF", "::pick FFFFFF 4,0", Pick(line_)});
    EntityName entity{{0, 0}};
    Point3 point;
    ASSERT_EQ(sds_entsel(nullptr, &entity, point), STATUS_OK);
    EXPECT_TRUE(SameName(entity, line_));
    EXPECT_FALSE(session_.UserFailed());
    // The prompt is part of the expected text, which proves that it was shown again straight after
    // the refusal.
    const std::string refusal = "*** \"::pick FFFFFF\" does not fit: an object is waiting (no entity of the "
                                "drawing has that handle)\n\nSelect object: ";
    EXPECT_THAT(Transcript(), HasSubstr(refusal));
    EXPECT_THAT(Transcript(), HasSubstr("\"::pick FFFFFF 4,0\" does not fit"));
    // The prompt is shown once per refusal, not twice.
    EXPECT_THAT(Transcript(), ::testing::Not(HasSubstr("Select object: \nSelect object: ")));
}

// Blocks for the nested picks: INNER holds a line; OUTER holds a reference to INNER, turned a quarter
// turn at (0, 5), and a circle; the drawing holds OUTER at (100, 0), twice as large.
class NestedPicks : public InputTest {
protected:
    // A point (x, y) of INNER lands at (100 - 2y, 10 + 2x) in the drawing: the quarter turn gives
    // (-y, x), the insertion adds 5 to y, and OUTER doubles that and adds 100 to x. The line of
    // INNER therefore runs from (100,10) to (100,30) and its frozen line from (100,10) to (92,10).
    // The circle of OUTER gets its centre at (200,100) and a radius of 2. The picks and the
    // expected points below rest on these numbers.
    NestedPicks() {
        Layer("FROZEN", 1);
        Block("INNER", [&] {
            Make(Chain{{TYPE_GROUP0, "LINE"}, {8, "L1"}, {10, P3{0, 0, 0}}, {11, P3{10, 0, 0}}});
            Make(Chain{{TYPE_GROUP0, "LINE"}, {8, "FROZEN"}, {10, P3{0, 0, 0}}, {11, P3{0, 4, 0}}});
        });
        innerLine_ = Member("INNER", 0);
        Block("OUTER", [&] {
            Make(Chain{{TYPE_GROUP0, "INSERT"}, {2, "INNER"}, {10, P3{0, 5, 0}}, {50, kPi / 2}});
            Make(Chain{{TYPE_GROUP0, "CIRCLE"}, {10, P3{50, 50, 0}}, {40, 1.0}});
        });
        innerInsert_ = Member("OUTER", 0);
        circle_ = Member("OUTER", 1);
        outerInsert_ = Make(Chain{
            {TYPE_GROUP0, "INSERT"}, {2, "OUTER"}, {10, P3{100, 0, 0}}, {41, 2.0}, {42, 2.0}, {43, 2.0}});
        top_ = Line({0, 0, 0}, {10, 0, 0});
        Block("TAG", [] {});
        Make(Chain{{TYPE_GROUP0, "INSERT"}, {2, "TAG"}, {10, P3{300, 0, 0}}, {66, 1}});
        Make(Chain{
            {TYPE_GROUP0, "ATTRIB"}, {10, P3{300, 0, 0}}, {40, 2.0}, {1, "VALUE"}, {2, "TAG"}, {70, 0}});
        Make(Chain{{TYPE_GROUP0, "SEQEND"}});
        // Last has to be called right after the SEQEND, before another entity is made, or it would
        // name that one instead.
        tagged_ = Last();
        attribute_ = Child(tagged_, 0);
        Make(Chain{{TYPE_GROUP0, "POLYLINE"}, {66, 1}, {10, P3{0, 0, 0}}, {70, 0}});
        for (P3 vertex : {P3{0, 100, 0}, P3{10, 100, 0}, P3{10, 110, 0}})
            Make(Chain{{TYPE_GROUP0, "VERTEX"}, {10, vertex}, {70, 0}});
        Make(Chain{{TYPE_GROUP0, "SEQEND"}});
        polyline_ = Last();
        Block("EMPTY", [] {}); // as an external reference whose drawing is not loaded shows nothing
        empty_ = Make(Chain{{TYPE_GROUP0, "INSERT"}, {2, "EMPTY"}, {10, P3{500, 0, 0}}});
        for (int i = 0; i < 3; ++i)
            vertices_.push_back(Child(polyline_, i));
    }

    // Entities of block definitions and complex entities, which get their names when they are complete.
    EntityName Member(const char* block, std::size_t index) {
        // Slot 0 of the container is not a member, hence the index + 1: member 0 is in slot 1. The
        // block must exist, since the definition is used without a check.
        const BlockDef* definition = drawing().FindBlock(block);
        return Session::NameOf(drawing(), drawing().container(definition->container).slots.at(index + 1));
    }
    EntityName Last() {
        EntityName last{{0, 0}};
        EXPECT_EQ(sds_entlast(&last), STATUS_OK);
        return last;
    }
    EntityName Child(const EntityName& main, std::size_t index) {
        const ObjectRef object = Session::Get().Resolve(main);
        return Session::NameOf(drawing(), object.object->children().at(index));
    }

    // Whatever body makes between BLOCK and ENDBLK goes into the definition and not into the
    // drawing. If BLOCK is refused, the assertion leaves before body runs, so its entities do not
    // end up in the drawing by mistake.
    template <typename Body>
    void Block(const char* name, Body body) {
        Chain begin{{TYPE_GROUP0, "BLOCK"}, {2, name}, {10, P3{0, 0, 0}}, {70, 0}};
        ASSERT_EQ(sds_entmake(begin.head()), STATUS_OK) << name;
        body();
        Chain end{{TYPE_GROUP0, "ENDBLK"}};
        ASSERT_EQ(sds_entmake(end.head()), STATUS_OK) << name;
    }

    EntityName innerLine_, innerInsert_, circle_, outerInsert_, top_, tagged_, attribute_, polyline_, empty_;
    std::vector<EntityName> vertices_;
};

// A null list gives an empty vector, which is what a pick without containers is compared with. The
// order of the list is kept, so the comparison also checks that the innermost container comes
// first.
std::vector<std::string> Names(const ResultBuffer* list) {
    std::vector<std::string> names;
    for (; list; list = list->next) {
        EXPECT_EQ(list->type, TYPE_ENAME);
        names.push_back(Name(list->value.name));
    }
    return names;
}

Vec3 Apply(const TransformMatrix matrix, const Vec3& p) { return Matrix4::FromArray(matrix).ApplyToPoint(p); }

TEST_F(NestedPicks, ThroughTwoLevelsOfBlockReferences) {
    struct Case {
        const char* title;
        std::string line;
        const EntityName* entity;
        std::vector<const EntityName*> containers; // innermost first
        Vec3 local;                                // a point of the entity in its own coordinates
        Vec3 world;                                // where the matrix takes it
    };
    // A pick on a heavy polyline names the vertex where the segment starts, not the nearest one:
    // (10,106) is closer to the vertex at (10,110), yet vertices_[1] at (10,100) is expected.
    // Picking by the handle of a reference still goes down to the part at the point. Where no
    // container is listed, local and world are equal, so the matrix must leave the point
    // unchanged.
    const Case cases[] = {
        {"a line two levels down",
         "::pick 100.3,20",
         &innerLine_,
         {&innerInsert_, &outerInsert_},
         {10, 0, 0},
         {100, 30, 0}},
        {"a circle one level down",
         "::pick 202.5,100",
         &circle_,
         {&outerInsert_},
         {50, 50, 0},
         {200, 100, 0}},
        {"a line at the top", "::pick 5,0", &top_, {}, {10, 0, 0}, {10, 0, 0}},
        {"an attribute is picked itself", "::pick 301,1", &attribute_, {}, {1, 1, 0}, {1, 1, 0}},
        {"a vertex of a heavy polyline", "::pick 10,106", &vertices_[1], {}, {0, 0, 0}, {0, 0, 0}},
        {"by the reference's handle at a point",
         Pick(outerInsert_) + " 100,12",
         &innerLine_,
         {&innerInsert_, &outerInsert_},
         {0, 0, 0},
         {100, 10, 0}},
        {"by the attribute's handle", Pick(attribute_), &attribute_, {}, {0, 0, 0}, {0, 0, 0}},
        {"a reference that shows nothing, by its handle", Pick(empty_), &empty_, {}, {1, 2, 0}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        Type({c.line});
        EntityName entity{{0, 0}};
        Point3 point;
        TransformMatrix matrix;
        ResultBuffer* containers = nullptr;
        ASSERT_EQ(sds_nentselp(nullptr, &entity, point, 0, matrix, &containers), STATUS_OK) << c.title;
        EXPECT_TRUE(SameName(entity, *c.entity)) << c.title << ": " << Name(entity);
        std::vector<std::string> expected;
        for (const EntityName* container : c.containers)
            expected.push_back(Name(*container));
        EXPECT_EQ(Names(containers), expected) << c.title;
        const Vec3 world = Apply(matrix, c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-9) << c.title;
        EXPECT_NEAR(world.y, c.world.y, 1e-9) << c.title;
        // The caller owns the list of containers. Each one is released within its own round,
        // otherwise the count of live blocks after the loop would not be zero.
        sds_relrb(containers);
    }
    EXPECT_EQ(session_.Heap().live, 0u);
}

TEST_F(NestedPicks, EntselNamesTheMainEntity) {
    // These are the points at which sds_nentselp names the attribute and a vertex; here the
    // reference and the polyline that own them are expected. Each call takes one line.
    Type({"::pick 301,1", "::pick 10,106"});
    EntityName entity;
    Point3 point;
    ASSERT_EQ(sds_entsel(nullptr, &entity, point), STATUS_OK);
    EXPECT_TRUE(SameName(entity, tagged_));
    ASSERT_EQ(sds_entsel(nullptr, &entity, point), STATUS_OK);
    EXPECT_TRUE(SameName(entity, polyline_));
}

TEST_F(NestedPicks, MissesEnterAndAGivenPickPoint) {
    // The frozen line inside INNER cannot be picked: at its place nothing is hit.
    Type({"::pick 95,10.5", ""});
    EntityName entity;
    Point3 point;
    TransformMatrix matrix;
    // A pointer that is neither null nor valid shows that the call itself stores null on a miss.
    // It must not be followed or released before that.
    ResultBuffer* containers = reinterpret_cast<ResultBuffer*>(0x1);
    EXPECT_EQ(sds_nentselp(nullptr, &entity, point, 0, matrix, &containers), STATUS_ERROR);
    EXPECT_EQ(Errno(), 7);
    EXPECT_EQ(containers, nullptr);
    EXPECT_NEAR(point[0], 95, 1e-12);
    EXPECT_EQ(sds_nentselp(nullptr, &entity, point, 0, matrix, &containers), STATUS_ERROR);
    EXPECT_EQ(Errno(), 52);
    // With a pick point given, nobody is asked.
    Point3 given = {100.2, 25, 0};
    ASSERT_EQ(sds_nentselp(nullptr, &entity, given, 1, matrix, &containers), STATUS_OK);
    EXPECT_TRUE(SameName(entity, innerLine_));
    EXPECT_EQ(Names(containers).size(), 2u);
    sds_relrb(containers);
    EXPECT_FALSE(session_.UserFailed());
}

TEST(PickPoint, OnEntityIsTheMiddleOfItsFirstPiece) {
    TestSession session;
    // The arc is the upper half of a circle of radius 2 about the origin, so its middle is at a
    // quarter turn, (0,2). A point halfway between the ends would be the centre (0,0), which is
    // not on the arc.
    Chain arc{{TYPE_GROUP0, "ARC"}, {10, P3{0, 0, 0}}, {40, 2.0}, {50, 0.0}, {51, kPi}};
    EntityName name{{0, 0}};
    ASSERT_EQ(sds_entmakex(arc.head(), &name), STATUS_OK);
    const ObjectRef object = Session::Get().Resolve(name);
    const Vec3 point = PointOnEntity(*object.drawing, *object.object);
    EXPECT_NEAR(point.x, 0, 1e-9);
    EXPECT_NEAR(point.y, 2, 1e-9);
}

} // namespace
} // namespace host::testing
