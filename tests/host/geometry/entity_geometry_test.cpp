/*
 * Checks how entities given as DXF groups turn into shapes with bounds, length and area, and what
 * the rest of the program asks of them. The tests append entities to a fresh session drawing, ask
 * for the result and compare it with values worked out by hand. Blocks, layers and text styles are
 * added to the same drawing where an entity refers to them by name. The quick boxes are checked
 * against the exact shapes, and selection, area measurement and visibility are checked on the
 * entities themselves.
 */
#include "geometry/entity_geometry.h"

#include "geometry/region.h"
#include "host/session.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host {
namespace {

constexpr double kPiHalf = 1.5707963267948966;

// The session owns the drawing and the fixture only keeps its address, so there is nothing to
// release after a test.
class EntityGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The session is one object shared by the whole process. Resetting it before a new drawing
        // is made keeps blocks, layers and styles of an earlier test out of this one.
        Session::Get().Reset();
        drawing_ = &Session::Get().NewDrawing();
    }

    // The reference points at the object inside the drawing, not at a copy. Some tests hold
    // several of them while adding more entities, so they depend on an object staying where it is
    // when others are appended.
    const DbObject& Add(GroupList groups) {
        return *drawing_->Object(drawing_->Append(Drawing::kEntities, std::move(groups)));
    }

    // A block definition holding the given entities, with its base point.
    void DefineBlock(const char* name, const Vec3& base, std::vector<GroupList> entities) {
        const ContainerId block =
            drawing_->AddBlock({Group::Text(0, "BLOCK"), Group::Text(8, "0"), Group::Text(2, name),
                                Group::Integer(70, 0), Group::Point(10, base.x, base.y, base.z)},
                               {Group::Text(0, "ENDBLK"), Group::Text(8, "0")}, 0);
        // The lists are taken by value, so each can be moved into the drawing. They go in after
        // the block exists, through the container that AddBlock returned.
        for (GroupList& entity : entities) {
            drawing_->Append(block, std::move(entity));
        }
    }

    static void ExpectBounds(const Shape& shape, const Vec3& min, const Vec3& max, const char* what,
                             double tolerance = 1e-9) {
        // An empty shape has no box to compare, so this check comes first. A failure leaves only
        // this helper; the calling test goes on with its next case.
        ASSERT_FALSE(shape.IsEmpty()) << what;
        const Extents bounds = shape.Bounds();
        EXPECT_NEAR(bounds.min.x, min.x, tolerance) << what;
        EXPECT_NEAR(bounds.min.y, min.y, tolerance) << what;
        EXPECT_NEAR(bounds.min.z, min.z, tolerance) << what;
        EXPECT_NEAR(bounds.max.x, max.x, tolerance) << what;
        EXPECT_NEAR(bounds.max.y, max.y, tolerance) << what;
        EXPECT_NEAR(bounds.max.z, max.z, tolerance) << what;
    }

    Drawing* drawing_ = nullptr;
};

// Circle from below: with the normal (0, 0, -1) the centre (5, 5, 2) means (-5, 5, -2) in the
// world, hence x from -6 to -4. Bulge 1 is a half circle that runs counterclockwise, so from (0,
// 0) to (2, 0) it dips to y -1, while bulge -1 rises to 1. The solid gives its last two corners
// crosswise: the outline runs 10, 11, 13, 12 and measures 6, where the order of the codes would
// cross over itself.
TEST_F(EntityGeometryTest, CurvesByType) {
    // The arc runs from 350 through 0 to 10 degrees. Its ends both lie at x cos 10, but its
    // rightmost point is 1 at 0 degrees, so a box of the end points alone would be too small.
    const double s10 = std::sin(10 * kPi / 180);
    const double c10 = std::cos(10 * kPi / 180);
    const struct {
        const char* name;
        GroupList groups;
        Vec3 min, max;
        double length;
    } cases[] = {
        {"line",
         {Group::Text(0, "LINE"), Group::Point(10, 1, 2, 3), Group::Point(11, 4, 6, 3)},
         {1, 2, 3},
         {4, 6, 3},
         5},
        {"circle",
         {Group::Text(0, "CIRCLE"), Group::Point(10, 5, 5, 0), Group::Real(40, 2)},
         {3, 3, 0},
         {7, 7, 0},
         4 * kPi},
        {"circle seen from below",
         {Group::Text(0, "CIRCLE"), Group::Point(10, 5, 5, 2), Group::Real(40, 1),
          Group::Point(210, 0, 0, -1)},
         {-6, 4, -2},
         {-4, 6, -2},
         2 * kPi},
        {"arc across 0 degrees",
         {Group::Text(0, "ARC"), Group::Point(10, 0, 0, 0), Group::Real(40, 1), Group::Real(50, 350),
          Group::Real(51, 10)},
         {c10, -s10, 0},
         {1, s10, 0},
         20 * kPi / 180},
        {"ellipse half",
         {Group::Text(0, "ELLIPSE"), Group::Point(10, 0, 0, 0), Group::Point(11, 4, 0, 0),
          Group::Real(40, 0.5), Group::Real(41, 0), Group::Real(42, kPi)},
         {-4, 0, 0},
         {4, 2, 0},
         9.688448220547675},
        {"lwpolyline with a half circle",
         {Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2), Group::Integer(70, 0), Group::Real(38, 5),
          Group::Point(10, 0, 0, 0, 2), Group::Real(42, 1), Group::Point(10, 2, 0, 0, 2)},
         {0, -1, 5},
         {2, 0, 5},
         kPi},
        {"closed lwpolyline, clockwise bulge",
         {Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2), Group::Integer(70, 1),
          Group::Point(10, 0, 0, 0, 2), Group::Real(42, -1), Group::Point(10, 2, 0, 0, 2)},
         {0, 0, 0},
         {2, 1, 0},
         2 + kPi},
        {"ray",
         {Group::Text(0, "RAY"), Group::Point(10, 1, 1, 0), Group::Point(11, 1, 0, 0)},
         {1, 1, 0},
         {1, 1, 0},
         INFINITY},
        {"point", {Group::Text(0, "POINT"), Group::Point(10, 7, 8, 9)}, {7, 8, 9}, {7, 8, 9}, 0},
        {"solid",
         {Group::Text(0, "SOLID"), Group::Point(10, 0, 0, 0), Group::Point(11, 2, 0, 0),
          Group::Point(12, 0, 1, 0), Group::Point(13, 2, 1, 0)},
         {0, 0, 0},
         {2, 1, 0},
         6},
    };
    for (const auto& c : cases) {
        const Shape shape = EntityShape(*drawing_, Add(c.groups));
        ExpectBounds(shape, c.min, c.max, c.name);
        // The difference of two infinities is not a number, so an endless length cannot go through
        // a tolerance check. The box of a ray holds only its start point, and the unbounded flag
        // has to say that it goes on.
        if (std::isinf(c.length)) {
            EXPECT_TRUE(std::isinf(shape.Length())) << c.name;
            EXPECT_TRUE(shape.Bounds().unbounded) << c.name;
        } else {
            EXPECT_NEAR(shape.Length(), c.length, 1e-9) << c.name;
        }
    }
}

TEST_F(EntityGeometryTest, QuickBoundsHoldTheShapeAndCostNoShape) {
    // A style of fixed height 5 and width factor 0.5, and a text whose box is pinned.
    const ContainerId styles = drawing_->Object(drawing_->FindRecord(Table::Style, "Standard"))->container();
    // The container of the Standard record is the style table, so the new record joins it and
    // texts can name it in group 7.
    drawing_->Append(styles, {Group::Text(0, "STYLE"), Group::Text(2, "FIXED"), Group::Integer(70, 0),
                              Group::Real(40, 5.0), Group::Real(41, 0.5)});
    SetTextBoxOverride("pinned", 30.0, 0.5);
    // The bulge is the tangent of a quarter of the arc's angle. Bulge 3 therefore turns about 286
    // degrees and swings out past both of its end points, which a box drawn around the vertices
    // would miss. The closed polyline has its bulge 4 on the last vertex, so that arc belongs to
    // the segment back to the first one.
    const GroupList entities[] = {
        {Group::Text(0, "LINE"), Group::Point(10, -3, 2, 1), Group::Point(11, 4, -5, 2)},
        {Group::Text(0, "CIRCLE"), Group::Point(10, 2, 3, 4), Group::Real(40, 1.5),
         Group::Point(210, 0.3, -0.5, 0.8)},
        {Group::Text(0, "ARC"), Group::Point(10, 2, 3, 0), Group::Real(40, 2), Group::Real(50, 350),
         Group::Real(51, 20)},
        // Bulges beyond a half circle either way, and a closed one whose closing segment is an arc.
        {Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 3), Group::Integer(70, 0), Group::Real(38, 2),
         Group::Point(10, 0, 0, 0, 2), Group::Real(42, 3), Group::Point(10, 1, 0, 0, 2),
         Group::Real(42, -2.5), Group::Point(10, 1, 4, 0, 2), Group::Point(210, 0, 0.6, 0.8)},
        {Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 3), Group::Integer(70, 1),
         Group::Point(10, 0, 0, 0, 2), Group::Point(10, 1, 0, 0, 2), Group::Point(10, 1, 1, 0, 2),
         Group::Real(42, 4)},
        // Texts: turned, with a width factor, double-byte characters, the style's height and factor,
        // each justification, aligned and fitted, tilted out of the world plane, pinned.
        {Group::Text(0, "TEXT"), Group::Point(10, 1, 2, 0), Group::Real(40, 2), Group::Real(41, 1.7),
         Group::Real(50, 35), Group::Text(1, "Text\xd6\xd0 %%d")},
        {Group::Text(0, "TEXT"), Group::Text(7, "FIXED"), Group::Point(10, -4, 2, 0), Group::Real(50, 300),
         Group::Text(1, "ABCDEFGH")},
        {Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0), Group::Point(11, 5, 5, 0), Group::Real(40, 1),
         Group::Real(50, 120), Group::Integer(72, 1), Group::Integer(73, 2), Group::Text(1, "middle")},
        {Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0), Group::Point(11, 5, 5, 0), Group::Real(40, 1),
         Group::Real(50, 200), Group::Integer(72, 2), Group::Integer(73, 3), Group::Text(1, "top right")},
        {Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0), Group::Point(11, 5, 5, 0), Group::Real(40, 1),
         Group::Integer(72, 4), Group::Text(1, "centre")},
        {Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0), Group::Point(11, 9, -3, 0), Group::Real(40, 1),
         Group::Integer(72, 3), Group::Text(1, "aligned")},
        {Group::Text(0, "TEXT"), Group::Point(10, 2, 1, 0), Group::Point(11, -9, 3, 0), Group::Real(40, 3),
         Group::Integer(72, 5), Group::Text(1, "fit")},
        {Group::Text(0, "TEXT"), Group::Point(10, 2, 1, 3), Group::Real(40, 1.5), Group::Real(50, 10),
         Group::Text(1, "tilted"), Group::Point(210, 0.3, -0.5, 0.8)},
        {Group::Text(0, "TEXT"), Group::Point(10, 2, 1, 0), Group::Real(40, 1), Group::Real(50, 80),
         Group::Text(1, "pinned")},
        {Group::Text(0, "ATTDEF"), Group::Point(10, 3, 3, 0), Group::Point(11, 3, 3, 0), Group::Real(40, 1),
         Group::Text(1, ""), Group::Text(2, "A_LONG_TAG"), Group::Integer(72, 2), Group::Integer(74, 1)},
        {Group::Text(0, "ATTRIB"), Group::Point(10, -3, 3, 0), Group::Real(40, 0.5), Group::Real(50, 90),
         Group::Text(1, "value"), Group::Text(2, "TAG")},
        // Multiline texts: each attachment row and column, along 11 or 50, paragraphs, tilted.
        {Group::Text(0, "MTEXT"), Group::Point(10, 1, 1, 0), Group::Real(40, 1), Group::Integer(71, 1),
         Group::Text(1, "first\\Psecond line")},
        {Group::Text(0, "MTEXT"), Group::Point(10, 1, 1, 0), Group::Real(40, 2), Group::Integer(71, 5),
         Group::Point(11, 1, 1, 0), Group::Real(44, 1.5), Group::Text(3, "long first part "),
         Group::Text(1, "and\\Pmore")},
        {Group::Text(0, "MTEXT"), Group::Point(10, 1, 1, 0), Group::Real(40, 1), Group::Integer(71, 9),
         Group::Real(50, 2.5), Group::Text(1, "bottom right")},
        {Group::Text(0, "MTEXT"), Group::Point(10, 1, 1, 2), Group::Real(40, 1), Group::Integer(71, 3),
         Group::Point(11, 0, 1, 0), Group::Point(210, 0, 0.6, 0.8), Group::Text(1, "tilted")},
    };
    for (const GroupList& groups : entities) {
        const DbObject& entity = Add(groups);
        Extents quick;
        // An entity listed here must have a quick box. Without this check a false return would
        // leave the box as it was and the comparisons below would mean nothing.
        ASSERT_TRUE(QuickBounds(*drawing_, entity, quick)) << entity.type();
        const Extents exact = EntityShape(*drawing_, entity).Bounds();
        ASSERT_FALSE(exact.IsEmpty()) << entity.type();
        // The comparison is one-sided on purpose: the quick box may be larger than the exact one,
        // but not smaller, since something that relies on it to rule an entity out would then miss
        // it. The slack only absorbs rounding.
        const double slack = 1e-9;
        EXPECT_LE(quick.min.x, exact.min.x + slack) << entity.type();
        EXPECT_LE(quick.min.y, exact.min.y + slack) << entity.type();
        EXPECT_LE(quick.min.z, exact.min.z + slack) << entity.type();
        EXPECT_GE(quick.max.x, exact.max.x - slack) << entity.type();
        EXPECT_GE(quick.max.y, exact.max.y - slack) << entity.type();
        EXPECT_GE(quick.max.z, exact.max.z - slack) << entity.type();
    }
    // The pinned size is set through a free function and is not part of the drawing, so it is
    // cleared here instead of being left for later texts with the same string.
    ClearTextBoxOverrides();
    Extents none;
    // False means that there is no quick box, not that the entity has no extent: a POINT does have
    // an exact box, as CurvesByType shows.
    EXPECT_FALSE(QuickBounds(*drawing_, Add({Group::Text(0, "POINT"), Group::Point(10, 0, 0, 0)}), none));
    // A text without its string has no shape, and no quick box either.
    EXPECT_FALSE(QuickBounds(*drawing_, Add({Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0)}), none));
}

TEST_F(EntityGeometryTest, HeavyPolylinesWalkTheirVertices) {
    // Builds the old form of polyline: a header, one VERTEX child per point and a closing SEQEND.
    // The elevation 3 is the z of the header's point. Flag 8 marks a 3D polyline, and its vertices
    // then carry flag 32. The header is looked up only after its children have been added.
    const auto polyline = [&](int flags, const Vec3& normal, std::vector<std::pair<Vec3, double>> vertices) {
        const Slot header = drawing_->Append(
            Drawing::kEntities, {Group::Text(0, "POLYLINE"), Group::Integer(66, 1), Group::Integer(70, flags),
                                 Group::Point(10, 0, 0, 3), Group::Point(210, normal.x, normal.y, normal.z)});
        for (const auto& [p, bulge] : vertices) {
            drawing_->AppendChild(header, {Group::Text(0, "VERTEX"), Group::Point(10, p.x, p.y, p.z),
                                           Group::Real(42, bulge), Group::Integer(70, flags & 8 ? 32 : 0)});
        }
        drawing_->AppendChild(header, {Group::Text(0, "SEQEND")});
        return drawing_->Object(header);
    };
    // A 2D polyline at elevation 3 with a half circle, then closed back.
    const Shape flat = EntityShape(*drawing_, *polyline(1, {0, 0, 1}, {{{0, 0, 0}, 1.0}, {{2, 0, 0}, 0.0}}));
    // The bulge takes the first segment down to y -1, and z comes from the header, as the vertices
    // themselves have z 0.
    ExpectBounds(flat, {0, -1, 3}, {2, 0, 3}, "2D");
    // The half circle of radius 1 gives pi and the straight way back gives 2.
    EXPECT_NEAR(flat.Length(), kPi + 2, 1e-9);
    // The same seen from below: its system mirrors x and z.
    const Shape below =
        EntityShape(*drawing_, *polyline(0, {0, 0, -1}, {{{0, 0, 0}, 0.0}, {{2, 0, 0}, 0.0}}));
    // With the normal (0, 0, -1) the x axis points to -x, so the end (2, 0) at elevation 3 lands
    // on (-2, 0, -3).
    ExpectBounds(below, {-2, 0, -3}, {0, 0, -3}, "from below");
    // A 3D polyline: vertices in world coordinates, bulges ignored, no elevation.
    const Shape spatial =
        EntityShape(*drawing_, *polyline(8, {0, 0, 1}, {{{0, 0, 0}, 1.0}, {{0, 0, 4}, 0.0}}));
    // A bulge that was used would widen the box, and an elevation that was added would give z from
    // 3 to 7.
    ExpectBounds(spatial, {0, 0, 0}, {0, 0, 4}, "3D");
    EXPECT_NEAR(spatial.Length(), 4, 1e-12);
}

// The degree is 2, with three control points and the weights 1, sqrt(0.5) and 1, which describe a
// quarter circle exactly. The weights matter: at the middle of the curve they give (0.707, 0.707),
// while equal weights would give (0.75, 0.75), off the circle.
TEST_F(EntityGeometryTest, SplinesAreSampledFromTheirData) {
    const Shape spline = EntityShape(
        *drawing_,
        Add({Group::Text(0, "SPLINE"), Group::Integer(70, 8), Group::Integer(71, 2), Group::Real(40, 0),
             Group::Real(40, 0), Group::Real(40, 0), Group::Real(40, 1), Group::Real(40, 1),
             Group::Real(40, 1), Group::Real(41, 1), Group::Real(41, std::sqrt(0.5)), Group::Real(41, 1),
             Group::Point(10, 1, 0, 0), Group::Point(10, 1, 1, 0), Group::Point(10, 0, 1, 0)}));
    // A quarter of the unit circle.
    ExpectBounds(spline, {0, 0, 0}, {1, 1, 0}, "spline", 1e-6);
    // The tolerance is wider here than for the points, because the chords between samples are a
    // little shorter than the arc.
    EXPECT_NEAR(spline.Length(), kPiHalf, 1e-4);
    for (const Piece& piece : spline.pieces) {
        // The start of each piece must lie on the circle itself. Only the straight lines between
        // the samples may cut inside it.
        EXPECT_NEAR(Length(piece.a), 1.0, 1e-9);
    }
}

// Justified texts hang on point 11, here (10, 10). Centred gives x from 8 to 12, middle also
// centres the height from 9 to 11, and right and top puts the box to the left and below. The
// aligned text is stretched from 4 to the 6 between its points and keeps its height of 2; as it
// runs along y, its upward side is -x. The attribute definition is 3 wide because it shows TAG and
// not its default text.
TEST_F(EntityGeometryTest, TextsStandOnTheirBoxes) {
    // "ABCD" at height 2: 4 wide and 2 high.
    const struct {
        const char* name;
        GroupList groups;
        Vec3 min, max;
    } cases[] = {
        {"plain",
         {Group::Text(0, "TEXT"), Group::Point(10, 1, 1, 0), Group::Real(40, 2), Group::Text(1, "ABCD")},
         {1, 1, 0},
         {5, 3, 0}},
        {"turned 90 degrees",
         {Group::Text(0, "TEXT"), Group::Point(10, 1, 1, 0), Group::Real(40, 2), Group::Real(50, 90),
          Group::Text(1, "ABCD")},
         {-1, 1, 0},
         {1, 5, 0}},
        {"centred on 11",
         {Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0), Group::Real(40, 2), Group::Text(1, "ABCD"),
          Group::Integer(72, 1), Group::Point(11, 10, 10, 0)},
         {8, 10, 0},
         {12, 12, 0}},
        {"middle",
         {Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0), Group::Real(40, 2), Group::Text(1, "ABCD"),
          Group::Integer(72, 4), Group::Point(11, 10, 10, 0)},
         {8, 9, 0},
         {12, 11, 0}},
        {"right and top",
         {Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0), Group::Real(40, 2), Group::Text(1, "ABCD"),
          Group::Integer(72, 2), Group::Integer(73, 3), Group::Point(11, 10, 10, 0)},
         {6, 8, 0},
         {10, 10, 0}},
        {"aligned between 10 and 11",
         {Group::Text(0, "TEXT"), Group::Point(10, 0, 0, 0), Group::Real(40, 2), Group::Text(1, "ABCD"),
          Group::Integer(72, 3), Group::Point(11, 0, 6, 0)},
         {-2, 0, 0},
         {0, 6, 0}},
        {"attribute definition by its tag",
         {Group::Text(0, "ATTDEF"), Group::Point(10, 0, 0, 0), Group::Real(40, 2),
          Group::Text(1, "default text"), Group::Text(2, "TAG"), Group::Integer(73, 20)},
         {0, 0, 0},
         {3, 2, 0}},
        {"multiline text, middle centre",
         {Group::Text(0, "MTEXT"), Group::Point(10, 10, 10, 0), Group::Real(40, 2), Group::Integer(71, 5),
          Group::Text(1, "ABCD")},
         {8, 9, 0},
         {12, 11, 0}},
        {"multiline text along 11",
         {Group::Text(0, "MTEXT"), Group::Point(10, 0, 0, 0), Group::Real(40, 2), Group::Integer(71, 1),
          Group::Text(1, "ABCD"), Group::Point(11, 0, 1, 0)},
         {0, 0, 0},
         {2, 4, 0}},
    };
    // The multiline text along (0, 1, 0) hangs from its top left corner. Down is then +x, so its
    // box takes x from 0 to 2, where a text standing on a baseline would take -2 to 0.
    for (const auto& c : cases) {
        const Shape shape = EntityShape(*drawing_, Add(c.groups));
        ExpectBounds(shape, c.min, c.max, c.name);
        // Filled means that the inside of the box counts as part of the text.
        // SelectionRegionsInTheUsersSystem relies on that for a small crossing box inside a text.
        EXPECT_TRUE(shape.filled) << c.name;
    }
}

// Scaled by 3 and turned by 90 degrees, the 2 units of BAR become 6 along y, from 10 to 16. Two
// columns 10 apart end at 10 + 2 = 12, and three rows 4 apart end at 8. The name "bar" must find
// BAR. Inserts without group 10 stand at the origin.
TEST_F(EntityGeometryTest, InsertsPlaceTheirBlocks) {
    // The base point is the start of the line, so an insert at the origin shows it from x 0 to 2
    // and not from 1 to 3.
    DefineBlock("BAR", {1, 0, 0},
                {{Group::Text(0, "LINE"), Group::Point(10, 1, 0, 0), Group::Point(11, 3, 0, 0)}});
    DefineBlock("TWO", {0, 0, 0},
                {{Group::Text(0, "INSERT"), Group::Text(2, "BAR"), Group::Point(10, 0, 0, 0)},
                 {Group::Text(0, "INSERT"), Group::Text(2, "BAR"), Group::Point(10, 0, 5, 0)}});
    // Each level of this block stands 1 further along x and adds a point. The expected box ends at
    // 15, which means that expansion stops after 16 levels, the first one at x 0. Without such a
    // limit the shape would not come to an end.
    DefineBlock("LOOP", {0, 0, 0},
                {{Group::Text(0, "INSERT"), Group::Text(2, "LOOP"), Group::Point(10, 1, 0, 0)},
                 {Group::Text(0, "POINT"), Group::Point(10, 0, 0, 0)}});
    const struct {
        const char* name;
        GroupList groups;
        Vec3 min, max;
    } cases[] = {
        {"moved",
         {Group::Text(0, "INSERT"), Group::Text(2, "BAR"), Group::Point(10, 10, 10, 0)},
         {10, 10, 0},
         {12, 10, 0}},
        {"scaled and turned",
         {Group::Text(0, "INSERT"), Group::Text(2, "bar"), Group::Point(10, 10, 10, 0), Group::Real(41, 3),
          Group::Real(42, 3), Group::Real(43, 3), Group::Real(50, 90)},
         {10, 10, 0},
         {10, 16, 0}},
        {"mirrored",
         {Group::Text(0, "INSERT"), Group::Text(2, "BAR"), Group::Real(41, -1)},
         {-2, 0, 0},
         {0, 0, 0}},
        {"columns and rows",
         {Group::Text(0, "INSERT"), Group::Text(2, "BAR"), Group::Integer(70, 2), Group::Integer(71, 3),
          Group::Real(44, 10), Group::Real(45, 4)},
         {0, 0, 0},
         {12, 8, 0}},
        {"nested",
         {Group::Text(0, "INSERT"), Group::Text(2, "TWO"), Group::Point(10, 1, 1, 0)},
         {1, 1, 0},
         {3, 6, 0}},
        {"a block that holds itself ends",
         {Group::Text(0, "INSERT"), Group::Text(2, "LOOP")},
         {0, 0, 0},
         {15, 0, 0}},
    };
    for (const auto& c : cases) {
        ExpectBounds(EntityShape(*drawing_, Add(c.groups)), c.min, c.max, c.name);
    }
    // An insert whose block does not exist gives an empty shape and no placements, not an error.
    EXPECT_TRUE(EntityShape(*drawing_, Add({Group::Text(0, "INSERT"), Group::Text(2, "NONE")})).IsEmpty());

    // The placements of a multiple insert, row by row: the base point (1, 0, 0) goes to each cell's corner.
    const std::vector<Matrix4> cells = InsertTransforms(
        *drawing_, Add({Group::Text(0, "INSERT"), Group::Text(2, "BAR"), Group::Point(10, 5, 5, 0),
                        Group::Integer(70, 2), Group::Integer(71, 2), Group::Real(44, 10), Group::Real(45, 4),
                        Group::Real(50, 90)}));
    // The loop below indexes the four corners by the number of cells, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(cells.size(), 4u);
    // The spacing turns with the insert. At 90 degrees a column step of 10 runs along +y and a row
    // step of 4 along -x, so the second column stands at (5, 15) and the second row starts at (1,
    // 5).
    const Vec3 corners[] = {{5, 5, 0}, {5, 15, 0}, {1, 5, 0}, {1, 15, 0}};
    for (size_t i = 0; i < cells.size(); ++i) {
        // Here (1, 0, 0) is the base point of BAR. Each matrix must already subtract it, or the
        // result would be one unit off along the turned axis.
        const Vec3 placed = cells[i].ApplyToPoint({1, 0, 0});
        EXPECT_NEAR(Distance(placed, corners[i]), 0.0, 1e-12) << i;
    }
    EXPECT_TRUE(InsertTransforms(*drawing_, Add({Group::Text(0, "INSERT"), Group::Text(2, "NONE")})).empty());
    EXPECT_TRUE(EntityShape(*drawing_, Add({Group::Text(0, "HATCH")})).IsEmpty());
}

// An open polyline reports only its own length, 3 + 4 = 7, but its area counts the closing line:
// the triangle has 3 * 4 / 2 = 6. The half circle on the square bulges outwards, so it adds pi / 2
// to the 4. The tilted circle of radius 2 is measured in its own plane and keeps 4 pi; a
// projection onto the world plane would give less.
TEST_F(EntityGeometryTest, LengthsAndAreasForTheAreaCommand) {
    const struct {
        const char* name;
        GroupList groups;
        // False means that the entity has nothing to measure; its length and area are then not
        // looked at.
        bool measured;
        double length, area;
    } cases[] = {
        {"circle",
         {Group::Text(0, "CIRCLE"), Group::Point(10, 5, 5, 0), Group::Real(40, 1)},
         true,
         2 * kPi,
         kPi},
        {"circle in a tilted plane",
         {Group::Text(0, "CIRCLE"), Group::Point(10, 5, 5, 0), Group::Real(40, 2),
          Group::Point(210, 1, 1, 1)},
         true,
         4 * kPi,
         4 * kPi},
        {"closed square with a half-circle side",
         {Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 4), Group::Integer(70, 1),
          Group::Point(10, 0, 0, 0, 2), Group::Point(10, 2, 0, 0, 2), Group::Real(42, 1),
          Group::Point(10, 2, 2, 0, 2), Group::Point(10, 0, 2, 0, 2)},
         true,
         6 + kPi,
         4 + kPi / 2},
        {"open polyline closed by a line",
         {Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 3), Group::Integer(70, 0),
          Group::Point(10, 0, 0, 0, 2), Group::Point(10, 3, 0, 0, 2), Group::Point(10, 3, 4, 0, 2)},
         true,
         7,
         6},
        {"line", {Group::Text(0, "LINE"), Group::Point(10, 0, 0, 0), Group::Point(11, 3, 4, 0)}, true, 5, 0},
        {"ellipse",
         {Group::Text(0, "ELLIPSE"), Group::Point(10, 0, 0, 0), Group::Point(11, 2, 0, 0),
          Group::Real(40, 0.5)},
         true,
         9.688448220547675,
         2 * kPi},
        {"construction line", {Group::Text(0, "XLINE"), Group::Point(11, 1, 0, 0)}, false, 0, 0},
        {"region", {Group::Text(0, "REGION")}, false, 0, 0},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a result that reports success without filling both values is
        // caught.
        double length = -1;
        double area = -1;
        EXPECT_EQ(MeasureEntityArea(*drawing_, Add(c.groups), length, area), c.measured) << c.name;
        if (c.measured) {
            EXPECT_NEAR(length, c.length, 1e-9) << c.name;
            EXPECT_NEAR(area, c.area, 1e-9) << c.name;
        }
    }
}

// Measured in the UCS, the line runs from (1, 1) to (3, 1), the circle has its centre at (5, 5)
// and radius 1, and the text fills (0, 8) to (2, 10). The hatch has no shape, so it must not turn
// up in any selection, not even in the large window.
TEST_F(EntityGeometryTest, SelectionRegionsInTheUsersSystem) {
    const DbObject& line =
        Add({Group::Text(0, "LINE"), Group::Point(10, 11, 1, 0), Group::Point(11, 13, 1, 0)});
    const DbObject& circle = Add({Group::Text(0, "CIRCLE"), Group::Point(10, 15, 5, 0), Group::Real(40, 1)});
    const DbObject& text =
        Add({Group::Text(0, "TEXT"), Group::Point(10, 10, 8, 0), Group::Real(40, 2), Group::Text(1, "AB")});
    const DbObject& hatch = Add({Group::Text(0, "HATCH")});
    // A UCS whose origin is (10, 0, 0): the entities stand at x 1 to 6 in it.
    Frame ucs;
    ASSERT_TRUE(Frame::FromAxes({10, 0, 0}, {1, 0, 0}, {0, 1, 0}, ucs));
    using Kind = SelectionRegion::Kind;
    // The window from 12 to 14 would hold the line in world coordinates; it must select nothing,
    // since the points are read in the UCS. The triangle with the corner (7, 7) cuts the circle in
    // half along its slanted edge and leaves it out, but keeps the line, whose start lies just on
    // that edge. The fence at x 2 takes the text by touching the right side of its box. A window
    // with one point selects nothing.
    const struct {
        Kind kind;
        std::vector<Vec3> points;
        const char* selected;
    } cases[] = {
        {Kind::Window, {{0, 0, 0}, {4, 2, 0}}, "line"},
        {Kind::Window, {{12, 0, 0}, {14, 2, 0}}, ""},
        {Kind::Crossing, {{2, 0, 0}, {4, 2, 0}}, "line"},
        {Kind::Crossing, {{0.5, 8.5, 0}, {1, 9, 0}}, "text"},
        {Kind::Window, {{0, 0, 0}, {20, 20, 0}}, "line circle text"},
        {Kind::WindowPolygon, {{0, 0, 0}, {7, 0, 0}, {7, 7, 0}, {0, 7, 0}}, "line circle"},
        {Kind::WindowPolygon, {{0, 0, 0}, {7, 0, 0}, {7, 7, 0}}, "line"},
        {Kind::CrossingPolygon, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, "line"},
        {Kind::Fence, {{2, 0, 0}, {2, 9, 0}}, "line text"},
        {Kind::Fence, {{5, 0, 0}, {5, 10, 0}}, "circle"},
        {Kind::Window, {{0, 0, 0}}, ""},
    };
    for (const auto& c : cases) {
        const SelectionRegion region{c.kind, c.points, ucs};
        std::string selected;
        // The names are joined in this order, so the expected strings must list them as line,
        // circle, text.
        for (const auto& [name, entity] : {std::pair{"line", &line}, std::pair{"circle", &circle},
                                           std::pair{"text", &text}, std::pair{"hatch", &hatch}}) {
            if (region.Selects(*drawing_, *entity)) {
                selected += (selected.empty() ? "" : " ") + std::string(name);
            }
        }
        EXPECT_EQ(selected, c.selected)
            << static_cast<int>(c.kind) << " from " << c.points[0].x << "," << c.points[0].y;
    }
}

TEST_F(EntityGeometryTest, BlockMembersThatAreNotDrawnAreLeftOut) {
    // The record of layer 0 leads to the container of the layer table, where the new layer has to
    // go to be found by name.
    const ContainerId layers = drawing_->Object(drawing_->FindRecord(Table::Layer, "0"))->container();
    // Bit 1 of group 70 freezes the layer.
    drawing_->Append(layers, {Group::Text(0, "LAYER"), Group::Text(2, "ICE"), Group::Integer(70, 1),
                              Group::Integer(62, 7)});
    // The three lines lie at y 0, 5 and 9. The second is on the frozen layer and the third is made
    // invisible by group 60, so a box that reaches higher than 0 shows which of them slipped
    // through.
    DefineBlock(
        "MIXED", {0, 0, 0},
        {{Group::Text(0, "LINE"), Group::Text(8, "0"), Group::Point(10, 0, 0, 0), Group::Point(11, 1, 0, 0)},
         {Group::Text(0, "LINE"), Group::Text(8, "ICE"), Group::Point(10, 0, 5, 0),
          Group::Point(11, 1, 5, 0)},
         {Group::Text(0, "LINE"), Group::Text(8, "0"), Group::Integer(60, 1), Group::Point(10, 0, 9, 0),
          Group::Point(11, 1, 9, 0)}});
    const Shape shape = EntityShape(*drawing_, Add({Group::Text(0, "INSERT"), Group::Text(2, "MIXED")}));
    ExpectBounds(shape, {0, 0, 0}, {1, 0, 0}, "only the member on layer 0");
}

// A LINE holds world coordinates, so its extrusion does not change its system, while a CIRCLE is
// placed by it. A VERTEX has no extrusion of its own here and takes the one of its POLYLINE. A
// zero extrusion gives no system and must be reported as false.
TEST_F(EntityGeometryTest, EntitySystems) {
    const DbObject& line = Add({Group::Text(0, "LINE"), Group::Point(210, 0, 0, -1)});
    const DbObject& circle = Add({Group::Text(0, "CIRCLE"), Group::Point(210, 0, 0, -1)});
    const Slot header = drawing_->Append(
        Drawing::kEntities, {Group::Text(0, "POLYLINE"), Group::Integer(70, 0), Group::Point(210, 1, 0, 0)});
    const DbObject& vertex = *drawing_->Object(drawing_->AppendChild(header, {Group::Text(0, "VERTEX")}));
    const DbObject& broken = Add({Group::Text(0, "ARC"), Group::Point(210, 0, 0, 0)});
    Frame frame;
    ASSERT_TRUE(EntityFrame(*drawing_, line, frame));
    // The brackets around Vec3 are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(frame.zAxis, (Vec3{0, 0, 1}));
    ASSERT_TRUE(EntityFrame(*drawing_, circle, frame));
    EXPECT_EQ(frame.xAxis, (Vec3{-1, 0, 0}));
    ASSERT_TRUE(EntityFrame(*drawing_, vertex, frame));
    EXPECT_EQ(frame.zAxis, (Vec3{1, 0, 0}));
    EXPECT_FALSE(EntityFrame(*drawing_, broken, frame));
}

// An entity is hidden by group 60, by a frozen layer or by a layer that is off. Layer names match
// in any letter case, so "frozen" finds FROZEN. An entity that names no layer, or one without a
// record, counts as shown.
TEST_F(EntityGeometryTest, ShownEntitiesAndLayers) {
    drawing_->Append(
        drawing_->Object(drawing_->FindRecord(Table::Layer, "0"))->container(),
        {Group::Text(0, "LAYER"), Group::Text(2, "FROZEN"), Group::Integer(70, 1), Group::Integer(62, 7)});
    // The layer is not frozen; a negative colour number is what marks it as off.
    drawing_->Append(
        drawing_->Object(drawing_->FindRecord(Table::Layer, "0"))->container(),
        {Group::Text(0, "LAYER"), Group::Text(2, "OFF"), Group::Integer(70, 0), Group::Integer(62, -7)});
    const struct {
        GroupList groups;
        bool shown;
    } cases[] = {
        {{Group::Text(0, "POINT"), Group::Text(8, "0")}, true},
        {{Group::Text(0, "POINT")}, true},
        {{Group::Text(0, "POINT"), Group::Text(8, "frozen")}, false},
        {{Group::Text(0, "POINT"), Group::Text(8, "OFF")}, false},
        {{Group::Text(0, "POINT"), Group::Text(8, "NO RECORD")}, true},
        {{Group::Text(0, "POINT"), Group::Integer(60, 1)}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsEntityShown(*drawing_, Add(c.groups)), c.shown);
    }
}

} // namespace
} // namespace host
