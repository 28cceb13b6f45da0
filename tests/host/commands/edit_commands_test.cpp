// CHANGE, CHPROP, MOVE, COPY, ERASE, LINE, CIRCLE, REGEN and REDRAW: their effect on the drawing.
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "input/input_state.h"
#include "input/screen.h"

#include "host/session.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Drives the editing commands with scripted input and then reads the drawing to see what they did.
// Input goes in as item lists, as plain words, as chains for sds_cmd or as the typed argument list
// of sds_command, and an empty string plays Enter, which closes a selection or a list of options.
// Entities are followed by Slot, and Name turns a slot into the entity name that an item carries.
// Some table-driven tests keep working on one entity, so their rows build on each other and cannot
// be reordered.
class EditCommandsTest : public CommandTest {
protected:
    // The result of Find is used unchecked, so the entity must have the group. Find gives null for
    // an absent one, as Colour shows. The point comes back as a copy.
    std::array<double, 3> Point(Slot slot, int code) { return Object(slot).Find(code)->point(); }
    // The colour number; an entity without group 62 is BYLAYER (256).
    std::int64_t Colour(Slot slot) {
        const Group* colour = Object(slot).Find(62);
        return colour ? colour->integer() : 256;
    }
};

TEST_F(EditCommandsTest, ChangeSetsLayerColourLinetypeAndElevation) {
    AddLayer("wall", 2);
    Slot line = AddLine(0, 0, 1, 1);
    Slot circle = AddCircle(5, 5, 1);
    // A lightweight polyline is included because it has no z in its vertices: its elevation is a
    // single group 38, so CHANGE has to treat it differently from the line and the circle.
    std::optional<Slot> polyline = MakeEntity(drawing(),
                                              {Group::Text(0, "LWPOLYLINE"), Group::Integer(90, 2),
                                               Group::Point(10, 0, 0, 0, 2), Group::Point(10, 1, 0, 0, 2)},
                                              nullptr);
    ASSERT_TRUE(polyline);
    // One run sets four properties. The first empty string closes the selection, "p" goes to the
    // properties, keyword and value pairs follow, and the last empty string ends the command.
    EXPECT_EQ(Run({{TYPE_STRING, "change"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_ENAME, Name(circle)},
                   {TYPE_ENAME, Name(*polyline)},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, "p"},
                   {TYPE_STRING, "la"},
                   {TYPE_STRING, "wall"},
                   {TYPE_STRING, "c"},
                   {TYPE_STRING, "yellow"},
                   {TYPE_STRING, "e"},
                   {TYPE_STRING, "3"},
                   {TYPE_STRING, "lt"},
                   {TYPE_STRING, "ByBlock"},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    for (Slot slot : {line, circle, *polyline}) {
        EXPECT_EQ(Object(slot).Text(8), "wall");
        // Layer "wall" has colour 2 as well, but Colour reads the entity's own group 62 and gives
        // 256 without one, so a 2 here proves that "yellow" was stored on the entity.
        EXPECT_EQ(Colour(slot), 2);
        // The name was typed as "ByBlock"; it is stored in upper case.
        EXPECT_EQ(Object(slot).Text(6), "BYBLOCK");
    }
    // The elevation replaces the z of both ends of a line, not just its start.
    EXPECT_EQ(Point(line, 10)[2], 3);
    EXPECT_EQ(Point(line, 11)[2], 3);
    EXPECT_EQ(Point(circle, 10)[2], 3);
    EXPECT_EQ(Object(*polyline).Find(38)->real(), 3);
    // An empty name shows that the last Enter ended the command and that it is not still waiting
    // for a property.
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(EditCommandsTest, ObjectsOnLockedLayersAreLeftAndCounted) {
    // The last argument holds the layer's flags: 4 is locked, and 1, used for the frozen layer
    // further down, is frozen.
    AddLayer("locked", 1, 4);
    AddLayer("target");
    Slot open = AddLine(0, 0, 1, 0);
    Slot first = AddLine(0, 1, 1, 1, "locked");
    Slot second = AddLine(0, 2, 1, 2, "locked");
    // Builds the common start of the three commands, up to the Enter that closes the selection, so
    // a caller appends just the answers that follow it.
    auto selection = [&](const char* command) {
        return std::vector<Item>{{TYPE_STRING, command},
                                 {TYPE_ENAME, Name(open)},
                                 {TYPE_ENAME, Name(first)},
                                 {TYPE_ENAME, Name(second)},
                                 {TYPE_STRING, ""}};
    };
    std::vector<Item> change = selection("_.change");
    for (const char* word : {"_p", "_la", "target", ""})
        change.push_back({TYPE_STRING, word});
    Chain changeChain(change);
    // Two of the three objects are refused, yet the command succeeds: locked objects are filtered
    // out of the selection and do not make it fail.
    EXPECT_EQ(sds_cmd(changeChain.head()), STATUS_OK);
    EXPECT_EQ(Object(open).Text(8), "target");
    EXPECT_EQ(Object(first).Text(8), "locked");
    EXPECT_THAT(Transcript(), HasSubstr("2 were on a locked layer."));

    std::vector<Item> move = selection("MOVE");
    move.push_back({TYPE_STRING, "0,0"});
    move.push_back({TYPE_STRING, "5,0"});
    Chain moveChain(move);
    EXPECT_EQ(sds_cmd(moveChain.head()), STATUS_OK);
    // The open line now lies on "target", which is not locked, so it still moves, from x 0 to x 5,
    // while the locked line stays at 0.
    EXPECT_EQ(Point(open, 10)[0], 5);
    EXPECT_EQ(Point(first, 10)[0], 0);

    // ERASE asks nothing after the selection, so the common start is already its whole input.
    Chain eraseChain(selection("ERASE"));
    EXPECT_EQ(sds_cmd(eraseChain.head()), STATUS_OK);
    EXPECT_TRUE(Object(open).erased());
    EXPECT_FALSE(Object(first).erased());
    EXPECT_FALSE(Object(second).erased());
}

TEST_F(EditCommandsTest, ChpropTakesItsOwnKeywords) {
    AddLayer("L1");
    // Loads DASHED from the linetype file first, so that the row below that sets it finds it in
    // the drawing.
    ASSERT_EQ(Words({"-linetype", "l", "DASHED", VORL_HOST_DIR "/vorl.lin", ""}), STATUS_OK);
    Slot line = AddLine(0, 0, 1, 0);
    // A null text marks a row that checks the colour. The code is read just for text rows, since
    // Colour looks up group 62 itself.
    struct Case {
        std::vector<const char*> tail;
        int code;
        const char* text;
        int colour;
    };
    // BYBLOCK is colour 0 and BYLAYER 256. The BYLAYER row passes whether group 62 holds 256 or is
    // removed, because Colour gives 256 in both cases. Linetype names are expected in upper case
    // though typed in lower case.
    const Case cases[] = {
        {{"_LA", "L1", ""}, 8, "L1", 0},         {{"_C", "BYBLOCK", ""}, 62, nullptr, 0},
        {{"_C", "7", ""}, 62, nullptr, 7},       {{"_C", "BYLAYER", ""}, 62, nullptr, 256},
        {{"_LI", "dashed", ""}, 6, "DASHED", 0}, {{"_LT", "bylayer", ""}, 6, "BYLAYER", 0},
    };
    for (const Case& row : cases) {
        std::vector<Item> items{{TYPE_STRING, "_.chprop"}, {TYPE_ENAME, Name(line)}, {TYPE_STRING, ""}};
        for (const char* word : row.tail)
            items.push_back({TYPE_STRING, word});
        Chain chain(items);
        EXPECT_EQ(sds_cmd(chain.head()), STATUS_OK) << row.tail[0] << " " << row.tail[1];
        if (row.text)
            EXPECT_EQ(Object(line).Text(row.code), row.text) << row.tail[1];
        else
            EXPECT_EQ(Colour(line), row.colour) << row.tail[1];
    }
    // Elevation is CHANGE's, not CHPROP's.
    EXPECT_EQ(Run({{TYPE_STRING, "CHPROP"}, {TYPE_ENAME, Name(line)}, {TYPE_STRING, ""}, {TYPE_STRING, "E"}}),
              STATUS_ERROR);
}

TEST_F(EditCommandsTest, MoveTakesPointsInEveryForm) {
    Slot line = AddLine(0, 0, 1, 0);
    // The start is where the line must lie after the row, counted from where the row before left
    // it.
    struct Case {
        std::vector<Item> points;
        std::array<double, 3> start;
    };
    // The starts add up: (2,3) from the origin, then (1,0) gives (3,3), then 4 in z gives (3,3,4).
    // The "@-3,-3,-4" is relative to the first point 1,1, so it is itself the displacement and
    // leads back to the origin.
    const Case cases[] = {
        {{{TYPE_STRING, "0,0"}, {TYPE_STRING, "2,3"}}, {2, 3, 0}},
        {{PointItem(TYPE_POINT, 1, 1), PointItem(TYPE_POINT, 2, 1)}, {3, 3, 0}},
        {{PointItem(TYPE_POINT3D, 0, 0, 0), PointItem(TYPE_POINT3D, 0, 0, 4)}, {3, 3, 4}},
        {{{TYPE_STRING, "1,1"}, {TYPE_STRING, "@-3,-3,-4"}}, {0, 0, 0}},
        // Enter at the second point: the first point is the displacement.
        {{{TYPE_STRING, "1,2"}, {TYPE_STRING, ""}}, {1, 2, 0}},
    };
    for (const Case& row : cases) {
        std::vector<Item> items{{TYPE_STRING, "_.move"}, {TYPE_ENAME, Name(line)}, {TYPE_STRING, ""}};
        items.insert(items.end(), row.points.begin(), row.points.end());
        Chain chain(items);
        EXPECT_EQ(sds_cmd(chain.head()), STATUS_OK);
        EXPECT_EQ(Point(line, 10), row.start);
        // The other end must stay one unit to the right, so the line was moved as a whole and not
        // stretched.
        EXPECT_EQ(Point(line, 11)[0], row.start[0] + 1);
    }
}

TEST_F(EditCommandsTest, MoveKeepsDirectionsAndMovesEntitySystemPoints) {
    // A circle whose extrusion points down the x axis: its centre is in its own system.
    std::optional<Slot> circle = MakeEntity(
        drawing(),
        {Group::Text(0, "CIRCLE"), Group::Point(10, 0, 0, 0), Group::Real(40, 1), Group::Point(210, 1, 0, 0)},
        nullptr);
    // Group 11 of a ray is a direction, not a second point, unlike group 11 of a line. Moving it
    // would tilt the ray.
    std::optional<Slot> ray = MakeEntity(
        drawing(), {Group::Text(0, "RAY"), Group::Point(10, 0, 0, 0), Group::Point(11, 1, 0, 0)}, nullptr);
    ASSERT_TRUE(circle && ray);
    EXPECT_EQ(Run({{TYPE_STRING, "MOVE"},
                   {TYPE_ENAME, Name(*circle)},
                   {TYPE_ENAME, Name(*ray)},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, "0,0,0"},
                   {TYPE_STRING, "0,0,2"}}),
              STATUS_OK);
    // The circle's own system (arbitrary-axis rule for extrusion x) has its y along the world z.
    EXPECT_EQ(Point(*circle, 10), (std::array<double, 3>{0, 2, 0}));
    // The extrusion is a direction too and must not take up the displacement. If it changed, the
    // centre, which is given in the system it defines, would mean another place.
    EXPECT_EQ(Point(*circle, 210), (std::array<double, 3>{1, 0, 0}));
    EXPECT_EQ(Point(*ray, 10), (std::array<double, 3>{0, 0, 2}));
    EXPECT_EQ(Point(*ray, 11), (std::array<double, 3>{1, 0, 0}));
}

TEST_F(EditCommandsTest, CopyMakesOneCopyAfterTheLastEntity) {
    Slot line = AddLine(0, 0, 1, 0);
    // Kept so that the copy can be told from what was there before; a copy made in place has the
    // same coordinates as its source.
    Slot last = drawing().LastEntity();
    // Equal base and second points give a zero displacement, which must still make a copy.
    EXPECT_EQ(Run({{TYPE_STRING, "_.copy"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, "0,0,0"},
                   {TYPE_STRING, "0,0,0"}}),
              STATUS_OK);
    Slot copy = drawing().LastEntity();
    ASSERT_NE(copy, last);
    // A copy is an object of its own, so it needs a new handle even though its geometry and layer
    // are the same.
    EXPECT_NE(Object(copy).handle(), Object(line).handle());
    EXPECT_EQ(Point(copy, 10), Point(line, 10));
    EXPECT_EQ(Object(copy).Text(8), Object(line).Text(8));
    EXPECT_EQ(Interpreter::Get().runningCommand(), ""); // one copy: the command does not repeat

    EXPECT_EQ(Run({{TYPE_STRING, "COPY"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, "1,1"},
                   {TYPE_STRING, "4,5"}}),
              STATUS_OK);
    // The displacement is (4,5) less (1,1), which is (3,4), and the source line starts at the
    // origin.
    EXPECT_EQ(Point(drawing().LastEntity(), 10), (std::array<double, 3>{3, 4, 0}));
    // LASTPOINT keeps the second point as given, not the displacement worked out from it.
    EXPECT_EQ(Variable("LASTPOINT"), "4,5,0");
    EXPECT_EQ(Point(line, 10), (std::array<double, 3>{0, 0, 0}));
}

TEST_F(EditCommandsTest, CopyTakesSubEntitiesAndExtendedDataButNoReactors) {
    Slot polyline = 0;
    {
        // Group 66 set to 1 announces that vertices follow. The polyline is complete only once
        // SEQEND has been passed, so its slot is read after that.
        ResultBuffer* head = sds_buildlist(TYPE_GROUP0, "POLYLINE", 66, 1, 0);
        ASSERT_EQ(sds_entmake(head), STATUS_OK);
        // sds_entmake does not take over the list, so it is released here after the call.
        sds_relrb(head);
        for (double x : {0.0, 2.0}) {
            double point[3] = {x, 0, 0};
            ResultBuffer* vertex = sds_buildlist(TYPE_GROUP0, "VERTEX", 10, point, 0);
            ASSERT_EQ(sds_entmake(vertex), STATUS_OK);
            sds_relrb(vertex);
        }
        ResultBuffer* end = sds_buildlist(TYPE_GROUP0, "SEQEND", 0);
        ASSERT_EQ(sds_entmake(end), STATUS_OK);
        sds_relrb(end);
        polyline = drawing().LastEntity();
    }
    GroupList groups = Object(polyline).groups();
    // A reactor list is bracketed by two groups 102 with the pointers between them. It is put in
    // by hand, through a changed copy of the groups that SetGroups writes back.
    groups.insert(groups.begin() + 2,
                  {Group::Text(102, "{ACAD_REACTORS"), Group::Pointer(330, 1), Group::Text(102, "}")});
    drawing().SetGroups(polyline, groups);
    EXPECT_EQ(Run({{TYPE_STRING, "COPY"},
                   {TYPE_ENAME, Name(polyline)},
                   {TYPE_STRING, ""},
                   {TYPE_STRING, "0,0"},
                   {TYPE_STRING, "0,5"}}),
              STATUS_OK);
    Slot copy = drawing().LastEntity();
    ASSERT_NE(copy, polyline);
    // Two vertices and the SEQEND. This must hold before the second child is read below.
    ASSERT_EQ(Object(copy).children().size(), 3u);
    // Neither bracket of the reactor list may reach the copy, or the copy would claim links to
    // objects that were set up for the source.
    EXPECT_EQ(Object(copy).Find(102), nullptr);
    // The second vertex began at (2,0), and the displacement (0,5) puts it at (2,5), so the move
    // reached the sub-entities and not just the header.
    const DbObject& vertex = Object(Object(copy).children()[1]);
    EXPECT_EQ(vertex.Find(10)->point()[0], 2);
    EXPECT_EQ(vertex.Find(10)->point()[1], 5);
    // The copied vertex must belong to the new polyline. With the old owner it would still hang on
    // the source.
    EXPECT_EQ(vertex.owner(), Object(copy).handle());
}

TEST_F(EditCommandsTest, LineAndCircleMakeEntitiesOnTheCurrentSettings) {
    AddLayer("draw");
    // The empty word ends -LAYER, so that CECOLOR is read as the next command and 3 as its value.
    Words({"-LAYER", "S", "draw", "", "CECOLOR", "3"});
    Slot before = drawing().LastEntity();
    EXPECT_EQ(Run({{TYPE_STRING, "LINE"},
                   PointItem(TYPE_POINT3D, 0, 0, 1),
                   {TYPE_STRING, "2,0"},
                   {TYPE_STRING, "2,2"},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    Slot second = drawing().LastEntity();
    ASSERT_NE(second, before);
    // Three points make two lines, and the last runs from (2,0) to (2,2). Its start has z 0: the z
    // of 1 given with the first point is not carried over to a typed point without one.
    EXPECT_EQ(Object(second).Find(10)->point(), (std::array<double, 3>{2, 0, 0}));
    EXPECT_EQ(Object(second).Text(8), "draw");
    EXPECT_EQ(Colour(second), 3);

    struct Case {
        std::vector<const char*> size;
        double radius;
    };
    // A point gives a size by its distance from the centre (1,1): 4,5 is (3,4) away, so the radius
    // is 5. After D the distance is a diameter: 7,9 is (6,8) away, 10 in all, again a radius of 5.
    const Case cases[] = {{{"2.5"}, 2.5}, {{"D", "3"}, 1.5}, {{"4,5"}, 5}, {{"_d", "7,9"}, 5}};
    for (const Case& row : cases) {
        std::vector<Item> items{{TYPE_STRING, "CIRCLE"}, {TYPE_STRING, "1,1"}};
        for (const char* word : row.size)
            items.push_back({TYPE_STRING, word});
        Chain chain(items);
        EXPECT_EQ(sds_cmd(chain.head()), STATUS_OK) << row.size[0];
        const DbObject& circle = Object(drawing().LastEntity());
        EXPECT_EQ(circle.type(), "CIRCLE");
        EXPECT_DOUBLE_EQ(circle.Find(40)->real(), row.radius) << row.size[0];
        EXPECT_EQ(circle.Find(10)->point(), (std::array<double, 3>{1, 1, 0}));
    }
    // A radius of zero is refused; the command does not make a circle without size.
    EXPECT_EQ(Words({"CIRCLE", "0,0", "0"}), STATUS_ERROR);
}

TEST_F(EditCommandsTest, AnEmptySelectionFailsTheCommand) {
    Slot line = AddLine(0, 0, 1, 0);
    EntityName name = Name(line);
    ASSERT_EQ(sds_entdel(&name), STATUS_OK);
    // The only line is erased, so the Enter closes a selection with nothing in it.
    for (const char* command : {"MOVE", "COPY", "ERASE", "CHANGE", "CHPROP"}) {
        EXPECT_EQ(Words({command, ""}), STATUS_ERROR) << command;
        // A failed command must also be ended, otherwise the next name in the loop would be taken
        // as an answer to it.
        EXPECT_EQ(Interpreter::Get().runningCommand(), "") << command;
    }
    // An erased entity is not selectable.
    EXPECT_EQ(Run({{TYPE_STRING, "ERASE"}, {TYPE_ENAME, Name(line)}}), STATUS_ERROR);
}

TEST_F(EditCommandsTest, SelectionSetItemsGiveTheirMembers) {
    Slot first = AddLine(0, 0, 1, 0);
    Slot second = AddLine(0, 1, 1, 1);
    Slot third = AddLine(0, 2, 1, 2);
    SelectionSetName set{};
    EntityName name = Name(first);
    // With a null set sds_ssadd makes a new one holding the entity; the next call passes the set
    // in and out to add to it.
    ASSERT_EQ(sds_ssadd(&name, nullptr, &set), STATUS_OK);
    name = Name(second);
    ASSERT_EQ(sds_ssadd(&name, &set, &set), STATUS_OK);
    Slot last = drawing().LastEntity();
    // The arguments are pairs of type and value closed by a 0, and the selection set goes in by
    // address.
    EXPECT_EQ(sds_command(TYPE_STRING, "_.copy", TYPE_SELSET, &set, TYPE_STRING, "", TYPE_STRING, "0,0,0",
                          TYPE_STRING, "0,0,0", 0),
              STATUS_OK);
    // Two copies in place, after the entity that was last.
    Slot copy = drawing().NextEntity(last);
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(Point(copy, 10), Point(first, 10));
    // NextEntity gives 0 after the last entity, so this also shows that a second copy exists. The
    // copies follow the order in which the set was filled.
    ASSERT_NE(drawing().NextEntity(copy), 0u);
    EXPECT_EQ(Point(drawing().NextEntity(copy), 10), Point(second, 10));
    EXPECT_EQ(Point(third, 10)[1], 2);
    // A freed set names nothing: the item is refused.
    ASSERT_EQ(sds_ssfree(&set), STATUS_OK);
    // The variable still holds the old name after the set is freed, so the item is well formed and
    // has to be refused for what it names.
    EXPECT_EQ(sds_command(TYPE_STRING, "_erase", TYPE_SELSET, &set, TYPE_STRING, "", 0), STATUS_ERROR);
    EXPECT_FALSE(Object(first).erased());
}

TEST_F(EditCommandsTest, PointsAtTheSelectionPickWhatLiesThere) {
    Slot first = AddLine(0, 0, 10, 0);
    Slot second = AddLine(0, 5, 10, 5);
    // The point (4,0) lies on the first line, and the second is five units away.
    EXPECT_EQ(Run({{TYPE_STRING, "ERASE"}, PointItem(TYPE_POINT, 4, 0), {TYPE_STRING, ""}}), STATUS_OK);
    EXPECT_TRUE(Object(first).erased());
    EXPECT_FALSE(Object(second).erased());
    // Typed coordinates pick in the same way as a point item.
    EXPECT_EQ(Words({"ERASE", "6,5", ""}), STATUS_OK);
    EXPECT_TRUE(Object(second).erased());
    // A point where nothing lies is refused.
    AddLine(0, 9, 10, 9);
    // A line at y 9 is still there to be selected, so the refusal comes from the point and not
    // from an empty drawing.
    EXPECT_EQ(Words({"ERASE", "50,50", ""}), STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("*Invalid selection*"));
}

TEST_F(EditCommandsTest, SelectionWordsLastPreviousAll) {
    AddLayer("frozen", 7, 1);
    Slot hidden = AddLine(0, 2, 1, 2, "frozen");
    Slot first = AddLine(0, 0, 1, 0);
    Slot second = AddLine(0, 1, 1, 1);
    // L takes the line added last. The line on the frozen layer was added first so that it is not
    // the one picked.
    EXPECT_EQ(Words({"CHPROP", "L", "", "C", "1", ""}), STATUS_OK);
    EXPECT_EQ(Colour(second), 1);
    EXPECT_EQ(Colour(first), 256);
    EXPECT_EQ(Words({"CHPROP", "ALL", "", "C", "2", ""}), STATUS_OK);
    EXPECT_EQ(Colour(first), 2);
    EXPECT_EQ(Colour(second), 2);
    EXPECT_EQ(Colour(hidden), 256); // ALL leaves out frozen layers
    // P takes up the selection of the run before, which was ALL, so the line on the frozen layer
    // is left out here too.
    EXPECT_EQ(Words({"CHPROP", "P", "", "C", "4", ""}), STATUS_OK);
    EXPECT_EQ(Colour(first), 4);
    EXPECT_EQ(Colour(second), 4);
    EXPECT_EQ(Colour(hidden), 256);
}

TEST_F(EditCommandsTest, RegenAndRedrawClearTheScreensMarks) {
    Slot line = AddLine(0, 0, 1, 0);
    for (const char* command : {"REGEN", "REDRAW", "_.regen"}) {
        EntityName name = Name(line);
        // Mode 3 highlights the entity.
        sds_redraw(&name, 3);
        // Without a mark to begin with, the check after the command would prove nothing.
        ASSERT_TRUE(Screen::Get().IsHighlighted(name));
        EXPECT_EQ(Words({command}), STATUS_OK) << command;
        EXPECT_FALSE(Screen::Get().IsHighlighted(name)) << command;
    }
    // Clearing marks does not change the drawing, so the three commands leave no undo step behind.
    EXPECT_EQ(UndoLog::Get().UnitCount(drawing()), 0u);
}

} // namespace
} // namespace host::testing
