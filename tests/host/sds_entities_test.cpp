// sds_entmake, sds_entget, sds_entmod, sds_entdel, sds_entnext and the rest on the host's drawing:
// what a new entity gets, what each refusal says in ERRNO, complex entities and block definitions
// made part by part, extended data per application, and the walks.
#include "host/dxf.h"
#include "host/entity_data.h"
#include "host/harness.h"
#include "host/session.h"

#include "host_test_support.h"
#include "sds_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <cmath>

namespace host {
namespace {

using testing::HostList;
using testing::Make;
using testing::SameName;

// End points shared by the tests. Nothing here writes to them, so a line made from the pair runs
// from (0,0,0) to (1,1,0) whichever test asks for it.
Point3 origin = {0, 0, 0};
Point3 unit = {1, 1, 0};

// Gives back the new entity's name, for the caller to check with Named. Without a layer the list
// has no group 8 at all, so the host picks the layer itself; in a fresh session that is "0".
EntityName MakeLine(const char* layer = nullptr) {
    if (layer)
        return Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, layer, 10, origin, 11, unit, 0));
    return Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, unit, 0));
}

// A name whose first word is 0 stands for no entity. The release 12 cases at the end rely on this:
// there a refused Make has to come out as false.
bool Named(const EntityName& name) { return name.word[0] != 0; }

// Reads the layer's record, overwrites group 70 and writes the whole list back. The value replaces
// all the flags, not one bit: 4 locks the layer and 0 unlocks it. A failed ASSERT leaves this
// helper but not the calling test, which then runs on with the old flags.
void SetLayerFlags(const char* layer, int flags) {
    EntityName record;
    ASSERT_EQ(sds_tblobjname("LAYER", layer, &record), STATUS_OK);
    HostList list(sds_entget(&record));
    list.Find(70)->value.integer = static_cast<int16_t>(flags);
    ASSERT_EQ(sds_entmod(list.get()), STATUS_OK);
}

// A file may leave out an entity's layer: it lies on layer "0", and a lock of "0" protects it.
TEST(Entdel, AnEntityWithoutALayerIsOnLayerZero) {
    TestSession session;
    const std::string path = session.WorkPath("nolayer.dxf");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Open reads it. Layer "0" gets flags 4, which is locked, and the LINE has no group 8.
    std::ofstream(path, std::ios::binary) << "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                                             "  0\nLAYER\n  2\n0\n 70\n4\n 62\n7\n  6\nCONTINUOUS\n"
                                             "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                                             "  0\nLINE\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n"
                                             "  0\nENDSEC\n  0\nEOF\n";
    std::string error;
    ASSERT_TRUE(session.Open(path, &error)) << error;
    EntityName line;
    ASSERT_EQ(sds_entnext(nullptr, &line), STATUS_OK);
    // The line names no layer, so this refusal can come only from treating it as lying on the
    // locked layer "0".
    EXPECT_EQ(sds_entdel(&line), STATUS_ERROR);
    EXPECT_EQ(testing::Errno(), 35);
    // With the lock gone the same call succeeds, which shows that the lock and not the missing
    // group caused the refusal.
    SetLayerFlags("0", 0);
    EXPECT_EQ(sds_entdel(&line), STATUS_OK);
}

TEST(Entmake, ANewEntityIsCompleteForTheRelease) {
    TestSession session;
    EntityName line = MakeLine();
    ASSERT_TRUE(Named(line));
    EntityName last;
    ASSERT_EQ(sds_entlast(&last), STATUS_OK);
    EXPECT_TRUE(SameName(line, last));
    HostList list(sds_entget(&line));
    // The order counts as well as the content: name, type, handle and owner come first, then the
    // common part with the layer, then the line's own part with its points. Colour and linetype
    // are absent because neither the list nor the fresh settings gave one.
    EXPECT_EQ(list.Types(), (std::vector<int>{-1, 0, 5, 330, 100, 8, 100, 10, 11}));
    EXPECT_TRUE(SameName(list.Find(-1)->value.name, line));
    // The first handle a fresh drawing has to give. It depends on how many handles the starting
    // drawing uses up, so adding an object there changes this number.
    EXPECT_EQ(list.Text(5), "30");
    EXPECT_EQ(list.Text(8), "0");
    // The list has two groups 100. This looks at the first, the one all entities share.
    EXPECT_EQ(list.Text(100), "AcDbEntity");
    // The owner is the model space record.
    HostList owner(sds_entget(&list.Find(330)->value.name));
    EXPECT_EQ(owner.Text(0), "BLOCK_RECORD");
    EXPECT_EQ(owner.Text(2), "*Model_Space");
}

TEST(Entmake, CurrentSettingsFillWhatTheListLeavesOut) {
    TestSession session;
    // The style and the layer have to exist before the loop below makes them current.
    HostList style(sds_buildlist(TYPE_GROUP0, "STYLE", 2, "Fixed", 40, 5.0, 0));
    ASSERT_EQ(sds_entmake(style.get()), STATUS_OK);
    HostList layer(sds_buildlist(TYPE_GROUP0, "LAYER", 2, "Notes", 70, 0, 0));
    ASSERT_EQ(sds_entmake(layer.get()), STATUS_OK);
    // The first element spells out std::pair so that the list's type can be deduced; the bare
    // braces after it are converted to that type.
    for (auto [name, value] : {std::pair{"CLAYER", "notes"},
                               {"CECOLOR", "3"},
                               {"CELTYPE", "Continuous"},
                               {"TEXTSTYLE", "Fixed"}}) {
        // All four settings are handed over as text, even the colour: "3" goes in as a string and
        // comes back in group 62 as the integer 3.
        HostList text(sds_buildlist(TYPE_STRING, value, 0));
        ASSERT_EQ(sds_setvar(name, text.get()), STATUS_OK) << name;
    }
    EntityName text = Make(sds_buildlist(TYPE_GROUP0, "TEXT", 10, origin, 1, "abc", 0));
    ASSERT_TRUE(Named(text));
    HostList list(sds_entget(&text));
    EXPECT_EQ(list.Text(8), "Notes"); // CLAYER takes the layer's own spelling
    EXPECT_EQ(list.Find(62)->value.integer, 3);
    EXPECT_EQ(list.Text(6), "Continuous");
    EXPECT_EQ(list.Text(7), "Fixed");
    EXPECT_EQ(list.Find(40)->value.real, 5.0); // the style's fixed height before TEXTSIZE
    // A layer that does not exist is made.
    EntityName other = MakeLine("NEW-LAYER");
    ASSERT_TRUE(Named(other));
    HostList record(sds_tblsearch("LAYER", "new-layer", 0));
    ASSERT_TRUE(record);
    // The layer made on the way gets colour 7, not the current entity colour 3, which applies to
    // the line and not to its layer. The search above also shows that layer names are found
    // whatever their case.
    EXPECT_EQ(record.Find(62)->value.integer, 7);
}

TEST(Entmake, GroupZeroMayComeAnywhereAndStructureOfAReadListIsIgnored) {
    TestSession session;
    // Colour and layer stand ahead of the type here, so the host has to find group 0 before it can
    // judge the other groups.
    EntityName first = Make(sds_buildlist(62, 1, 8, "0", TYPE_GROUP0, "CIRCLE", 10, origin, 40, 2.0, 0));
    ASSERT_TRUE(Named(first));
    // A list read back from the host makes a copy: a new handle, the same kind of owner.
    HostList read(sds_entget(&first));
    // The list still carries the first circle's name, handle, owner and subclass markers. If the
    // host took them over, two objects would share a handle, or the markers and the owner would
    // appear twice; the counts below would show the latter.
    ASSERT_EQ(sds_entmake(read.get()), STATUS_OK);
    EntityName copy;
    ASSERT_EQ(sds_entlast(&copy), STATUS_OK);
    EXPECT_FALSE(SameName(copy, first));
    HostList copied(sds_entget(&copy));
    EXPECT_NE(copied.Text(5), read.Text(5));
    EXPECT_EQ(copied.Find(40)->value.real, 2.0);
    EXPECT_EQ(copied.Find(62)->value.integer, 1);
    EXPECT_EQ(copied.Count(100), 2); // AcDbEntity and AcDbCircle, once each
    EXPECT_EQ(copied.Count(330), 1);
}

TEST(Entmake, InvalidListsAreRefusedWithErrno) {
    TestSession session;
    // KNOWN is registered so that the last two cases fail for their data, with 48 and 49. Without
    // it they would stop at the name with 50, as STRANGER does.
    HostList app(sds_buildlist(TYPE_GROUP0, "APPID", 2, "KNOWN", 70, 0, 0));
    ASSERT_EQ(sds_entmake(app.get()), STATUS_OK);
    struct Case {
        const char* what;
        ResultBuffer* list;
        int errnoValue;
    };
    // Unknown names are not all treated alike: a layer that does not exist is made, but an unknown
    // linetype, text style or block is refused with 26, 28 or 39. The last number of a row is the
    // expected ERRNO.
    const Case cases[] = {
        {"no group 0", sds_buildlist(8, "0", 10, origin, 0), 36},
        {"unknown type", sds_buildlist(TYPE_GROUP0, "BANANA", 10, origin, 0), 36},
        {"line without end", sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 0), 47},
        {"circle of radius 0", sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, origin, 40, 0.0, 0), 21},
        {"unknown linetype", sds_buildlist(TYPE_GROUP0, "LINE", 6, "DOTS", 10, origin, 11, unit, 0), 26},
        {"colour out of range", sds_buildlist(TYPE_GROUP0, "LINE", 62, 300, 10, origin, 11, unit, 0), 27},
        {"bad layer name", sds_buildlist(TYPE_GROUP0, "LINE", 8, "a<b", 10, origin, 11, unit, 0), 25},
        {"insert of no block", sds_buildlist(TYPE_GROUP0, "INSERT", 2, "NOBLOCK", 10, origin, 0), 39},
        {"unknown text style", sds_buildlist(TYPE_GROUP0, "TEXT", 7, "NOSTYLE", 10, origin, 1, "a", 0), 28},
        {"layer that exists", sds_buildlist(TYPE_GROUP0, "LAYER", 2, "0", 70, 0, 0), 1},
        {"layer name invalid", sds_buildlist(TYPE_GROUP0, "LAYER", 2, "a*b", 70, 0, 0), 1},
        {"vertex without polyline", sds_buildlist(TYPE_GROUP0, "VERTEX", 10, origin, 0), 37},
        {"seqend without polyline", sds_buildlist(TYPE_GROUP0, "SEQEND", 0), 38},
        {"endblk without block", sds_buildlist(TYPE_GROUP0, "ENDBLK", 0), 46},
        {"xdata of an unregistered application",
         sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, unit, -3, 1001, "STRANGER", 1000, "x", 0), 50},
        {"xdata of a code outside extended data",
         sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, unit, -3, 1001, "KNOWN", 40, 1.0, 0), 48},
        {"xdata braces unbalanced",
         sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, unit, -3, 1001, "KNOWN", 1002, "{", 0), 49},
    };
    Drawing& drawing = session.drawing();
    for (const Case& c : cases) {
        HostList list(c.list);
        // Taken anew for each case, so one that wrongly makes something is reported under its own
        // name and does not upset the rows after it. An unchanged limit also rules out side
        // products such as a layer made before the refusal.
        Slot limit = drawing.slotLimit();
        EXPECT_EQ(sds_entmake(list.get()), STATUS_ERROR) << c.what;
        // ERRNO has to be read before the next host call that might set it.
        EXPECT_EQ(testing::Errno(), c.errnoValue) << c.what;
        EXPECT_EQ(drawing.slotLimit(), limit) << c.what << ": nothing is made";
    }
}

TEST(Entmake, ComplexEntitiesAreMadePartByPart) {
    TestSession session;
    // This list and the SEQEND list are used again at the end of the test, where the polyline is
    // opened a second time and dropped.
    HostList head(sds_buildlist(TYPE_GROUP0, "POLYLINE", 0));
    ASSERT_EQ(sds_entmake(head.get()), STATUS_OK);
    EntityName none;
    // The head was accepted but is only held back. Until SEQEND closes it, the drawing has no last
    // entity to give.
    EXPECT_EQ(sds_entlast(&none), STATUS_ERROR) << "nothing is in the drawing before SEQEND";
    for (double x : {0.0, 5.0, 10.0}) {
        Point3 at = {x, 1, 0};
        HostList vertex(sds_buildlist(TYPE_GROUP0, "VERTEX", 10, at, 0));
        ASSERT_EQ(sds_entmake(vertex.get()), STATUS_OK);
    }
    HostList end(sds_buildlist(TYPE_GROUP0, "SEQEND", 0));
    EntityName polyline;
    // Closing with sds_entmakex yields the name of the polyline, not of the SEQEND whose list was
    // passed, as the type read below confirms.
    ASSERT_EQ(sds_entmakex(end.get(), &polyline), STATUS_OK);
    HostList main(sds_entget(&polyline));
    EXPECT_EQ(main.Text(0), "POLYLINE");
    // The head list had no group 66; the host sets it because vertices followed.
    EXPECT_EQ(main.Find(66)->value.integer, 1);

    std::vector<std::string> walk;
    // The walk moves its own copy on, so that polyline stays fixed for the owner checks inside the
    // loop.
    EntityName at = polyline;
    EntityName next;
    std::vector<double> xs;
    // Stepping on from the polyline goes into its parts: three vertices, then the SEQEND. The
    // polyline is the last entity in the drawing, so the fifth call fails and ends the loop.
    while (sds_entnext(&at, &next) == STATUS_OK) {
        HostList part(sds_entget(&next));
        walk.push_back(part.Text(0));
        if (part.Text(0) == "VERTEX") {
            xs.push_back(part.Find(10)->value.point[0]);
            EXPECT_TRUE(SameName(part.Find(330)->value.name, polyline));
        }
        if (part.Text(0) == "SEQEND") {
            // A SEQEND leads back to its main entity through group -2, while a vertex is checked
            // by its owner in group 330.
            EXPECT_TRUE(SameName(part.Find(-2)->value.name, polyline));
        }
        at = next;
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"VERTEX", "VERTEX", "VERTEX", "SEQEND"}));
    EXPECT_EQ(xs, (std::vector<double>{0, 5, 10}));
    // Left by the sds_entnext that ended the loop: 8 marks the end of the walk, whereas a bad name
    // gives 2. A host call put in between could overwrite it.
    EXPECT_EQ(testing::Errno(), 8);

    // Another entity while a complex one is open drops it.
    ASSERT_EQ(sds_entmake(head.get()), STATUS_OK);
    HostList line(sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, unit, 0));
    // The line is refused too, not made in place of the polyline. The open polyline is gone after
    // this, so the SEQEND below has nothing to close.
    EXPECT_EQ(sds_entmake(line.get()), STATUS_ERROR);
    EXPECT_EQ(testing::Errno(), 38);
    EXPECT_EQ(sds_entmake(end.get()), STATUS_ERROR);
}

TEST(Entmake, BlockDefinitionsAreMadeAndRedefined) {
    TestSession session;
    // Makes "Door" in the order the host needs: BLOCK opens the definition, the entities after it
    // go inside, ENDBLK closes it. The radius is what tells one definition from the next: 1.0 at
    // first, 3.0 after the redefinition.
    auto define = [](double radius) {
        HostList begin(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "Door", 10, origin, 70, 0, 0));
        ASSERT_EQ(sds_entmake(begin.get()), STATUS_OK);
        HostList circle(sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, origin, 40, radius, 0));
        ASSERT_EQ(sds_entmake(circle.get()), STATUS_OK);
        HostList attdef(
            sds_buildlist(TYPE_GROUP0, "ATTDEF", 10, origin, 40, 1.0, 1, "", 2, "TAG", 3, "Tag?", 70, 0, 0));
        ASSERT_EQ(sds_entmake(attdef.get()), STATUS_OK);
        HostList end(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
        ASSERT_EQ(sds_entmake(end.get()), STATUS_OK);
    };
    define(1.0);
    EntityName none;
    EXPECT_EQ(sds_entlast(&none), STATUS_ERROR) << "block entities are not in the drawing's entity list";
    // Both the table name and the block name are given in another case than the block was made
    // with, and still match.
    HostList record(sds_tblsearch("block", "DOOR", 0));
    ASSERT_TRUE(record);
    EXPECT_EQ(record.Text(0), "BLOCK");
    ASSERT_TRUE(record.Find(-2));
    // Group -2 of the block names its first entity, and from there sds_entnext walks the
    // definition: the circle, then the attribute definition, then the end.
    HostList first(sds_entget(&record.Find(-2)->value.name));
    EXPECT_EQ(first.Text(0), "CIRCLE");
    EntityName second;
    ASSERT_EQ(sds_entnext(&record.Find(-2)->value.name, &second), STATUS_OK);
    EntityName beyond;
    EXPECT_EQ(sds_entnext(&second, &beyond), STATUS_ERROR) << "the walk ends before ENDBLK";

    define(3.0); // the same name again replaces the definition
    // Searched again because the first list was read before the redefinition and still describes
    // the old block.
    HostList again(sds_tblsearch("BLOCK", "Door", 0));
    HostList circle(sds_entget(&again.Find(-2)->value.name));
    EXPECT_EQ(circle.Find(40)->value.real, 3.0);
    int count = 0;
    // The argument 1 starts the table from its beginning and 0 steps on; an empty list ends the
    // loop. Each match adds 1, so a redefinition that left the old record behind would count 2.
    for (HostList entry(sds_tblnext("BLOCK", 1)); entry; entry = HostList(sds_tblnext("BLOCK", 0)))
        count += entry.Text(2) == "Door";
    EXPECT_EQ(count, 1);

    // Inserting it with its attribute.
    HostList insert(sds_buildlist(TYPE_GROUP0, "INSERT", 2, "DOOR", 10, unit, 66, 1, 0));
    ASSERT_EQ(sds_entmake(insert.get()), STATUS_OK);
    HostList attrib(sds_buildlist(TYPE_GROUP0, "ATTRIB", 10, unit, 40, 1.0, 1, "D1", 2, "TAG", 70, 0, 0));
    ASSERT_EQ(sds_entmake(attrib.get()), STATUS_OK);
    HostList end(sds_buildlist(TYPE_GROUP0, "SEQEND", 0));
    EntityName reference;
    // As with the polyline, the name that comes back is the main entity's, so the step after it
    // lands on the attribute.
    ASSERT_EQ(sds_entmakex(end.get(), &reference), STATUS_OK);
    EntityName part;
    ASSERT_EQ(sds_entnext(&reference, &part), STATUS_OK);
    HostList value(sds_entget(&part));
    EXPECT_EQ(value.Text(0), "ATTRIB");
    EXPECT_EQ(value.Text(1), "D1");

    // An anonymous name is made unique.
    HostList anonymous(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "*U", 70, 1, 10, origin, 0));
    ASSERT_EQ(sds_entmake(anonymous.get()), STATUS_OK);
    HostList anonymousEnd(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    EntityName anonymousBlock;
    // The name passed in was "*U" and the block is called "*U1", so a caller has to take the block
    // from the result of ENDBLK and cannot look it up by the name it gave.
    ASSERT_EQ(sds_entmakex(anonymousEnd.get(), &anonymousBlock), STATUS_OK);
    HostList made(sds_entget(&anonymousBlock));
    EXPECT_EQ(made.Text(2), "*U1");
}

TEST(Entmod, ChangesAreAppliedOrRefusedWithErrno) {
    TestSession session;
    HostList lockedLayer(sds_buildlist(TYPE_GROUP0, "LAYER", 2, "Locked", 70, 0, 0));
    ASSERT_EQ(sds_entmake(lockedLayer.get()), STATUS_OK);
    EntityName line = MakeLine();
    EntityName onLocked = MakeLine("Locked");
    SetLayerFlags("Locked", 4);

    // A whole list with a changed group; -1 need not come first.
    {
        // The new colour node is put in front of the list just read, so -1 comes second. The line
        // had no group 62 before, so this adds a group rather than replacing one, and the count
        // below must be 1.
        ResultBuffer* colour = sds_newrb(62);
        colour->value.integer = 5;
        colour->next = sds_entget(&line);
        HostList changed(colour);
        ASSERT_EQ(sds_entmod(changed.get()), STATUS_OK);
        HostList read(sds_entget(&line));
        EXPECT_EQ(read.Find(62)->value.integer, 5);
        EXPECT_EQ(read.Count(62), 1);
    }
    // A list of -1 and one group changes only that group; -1 alone changes nothing.
    {
        // Names are passed to sds_buildlist by address. The colour 5 set above has to survive,
        // since groups that a partial list leaves out are kept.
        HostList partial(sds_buildlist(-1, &line, 8, "Other", 0));
        ASSERT_EQ(sds_entmod(partial.get()), STATUS_OK);
        HostList read(sds_entget(&line));
        EXPECT_EQ(read.Text(8), "Other");
        EXPECT_EQ(read.Find(62)->value.integer, 5);
        // Measured after the layer change, so that a list with -1 alone can be shown to add
        // nothing to the journal.
        std::size_t journal = session.drawing().journalSize();
        HostList refresh(sds_buildlist(-1, &line, 0));
        EXPECT_EQ(sds_entmod(refresh.get()), STATUS_OK);
        EXPECT_EQ(session.drawing().journalSize(), journal);
    }
    struct Case {
        const char* what;
        ResultBuffer* list;
        int errnoValue;
    };
    // The second word is this drawing's own id, so the name is refused for its first word and not
    // for belonging to another drawing.
    EntityName missing{{999999, session.drawing().id()}};
    // The rows for linetype and colour expect the same 26 and 27 that sds_entmake gives. Group 0
    // may be present in a list to sds_entmod, as the whole list above shows, but it may not change
    // the type.
    const Case refusals[] = {
        {"no -1", sds_buildlist(8, "0", 0), 2},
        {"name of nothing", sds_buildlist(-1, &missing, 8, "0", 0), 2},
        {"another type", sds_buildlist(-1, &line, TYPE_GROUP0, "CIRCLE", 0), 24},
        {"entity on a locked layer", sds_buildlist(-1, &onLocked, 62, 1, 0), 35},
        {"unknown linetype", sds_buildlist(-1, &line, 6, "NOPE", 0), 26},
        {"colour out of range", sds_buildlist(-1, &line, 62, 999, 0), 27},
    };
    for (const Case& c : refusals) {
        HostList list(c.list);
        EXPECT_EQ(sds_entmod(list.get()), STATUS_ERROR) << c.what;
        EXPECT_EQ(testing::Errno(), c.errnoValue) << c.what;
    }
}

TEST(Entmod, AnInsertIsRepointedToAnotherBlock) {
    TestSession session;
    for (const char* name : {"A", "B"}) {
        HostList begin(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, name, 10, origin, 70, 0, 0));
        ASSERT_EQ(sds_entmake(begin.get()), STATUS_OK);
        HostList end(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
        ASSERT_EQ(sds_entmake(end.get()), STATUS_OK);
    }
    EntityName insert = Make(sds_buildlist(TYPE_GROUP0, "INSERT", 2, "A", 10, origin, 0));
    ASSERT_TRUE(Named(insert));
    // Group 2 of an insert is a reference and not a name of its own: the new block must already
    // exist. "B" does; "C" does not and gives the same 39 as making an insert of an unknown block.
    HostList toB(sds_buildlist(-1, &insert, 2, "B", 0));
    EXPECT_EQ(sds_entmod(toB.get()), STATUS_OK);
    HostList read(sds_entget(&insert));
    EXPECT_EQ(read.Text(2), "B");
    HostList toNothing(sds_buildlist(-1, &insert, 2, "C", 0));
    EXPECT_EQ(sds_entmod(toNothing.get()), STATUS_ERROR);
    EXPECT_EQ(testing::Errno(), 39);
}

TEST(Entmod, ExtendedDataIsReplacedPerApplication) {
    TestSession session;
    ASSERT_EQ(sds_regapp("ALPHA"), STATUS_OK);
    ASSERT_EQ(sds_regapp("BETA"), STATUS_OK);
    EntityName line = MakeLine();
    // Reads the line's extended data for the applications matching the pattern and flattens it to
    // one string. A 1001 starts a new word, and a 1000 or 1070 adds "=" and its value: ALPHA with
    // "one" and BETA with 7 become "ALPHA=one BETA=7".
    auto xdataOf = [&](const char* application) {
        HostList applications(sds_buildlist(TYPE_STRING, application, 0));
        HostList list(sds_entgetx(&line, applications.get()));
        std::string text;
        bool after = false;
        for (ResultBuffer* node = list.get(); node; node = node->next) {
            // Set once the -3 marker is reached and kept from then on, so the entity's ordinary
            // groups in front of it add nothing to the text.
            after = after || node->type == -3;
            if (after && node->type == 1001)
                text += std::string(text.empty() ? "" : " ") + node->value.string;
            if (after && node->type == 1000)
                text += std::string("=") + node->value.string;
            if (after && node->type == 1070)
                text += "=" + std::to_string(node->value.integer);
        }
        return text;
    };
    HostList first(sds_buildlist(-1, &line, -3, 1001, "ALPHA", 1000, "one", 0));
    ASSERT_EQ(sds_entmod(first.get()), STATUS_OK);
    HostList second(sds_buildlist(-1, &line, -3, 1001, "BETA", 1070, 7, 0));
    ASSERT_EQ(sds_entmod(second.get()), STATUS_OK);
    // Writing BETA left ALPHA alone, because a list replaces the data of the applications it names
    // and no others. The next two calls show that the filter ignores case and takes wildcards.
    EXPECT_EQ(xdataOf("*"), "ALPHA=one BETA=7");
    EXPECT_EQ(xdataOf("beta"), "BETA=7");
    EXPECT_EQ(xdataOf("A*"), "ALPHA=one");
    HostList plain(sds_entget(&line));
    EXPECT_FALSE(plain.Find(-3)) << "sds_entget leaves extended data out";

    HostList replace(sds_buildlist(-1, &line, -3, 1001, "ALPHA", 1000, "two", 0));
    ASSERT_EQ(sds_entmod(replace.get()), STATUS_OK);
    EXPECT_EQ(xdataOf("*"), "ALPHA=two BETA=7");
    // An application name with no data after it removes that application's data; BETA is again
    // untouched.
    HostList remove(sds_buildlist(-1, &line, -3, 1001, "ALPHA", 0));
    ASSERT_EQ(sds_entmod(remove.get()), STATUS_OK);
    EXPECT_EQ(xdataOf("*"), "BETA=7");

    int32_t room = 0;
    ASSERT_EQ(sds_xdroom(&line, &room), STATUS_OK);
    // ALPHA is gone, so only BETA's data is counted: 3 + 4 for the four-letter name and 4 for the
    // integer. That leaves 16383 - 7 - 4 = 16372 bytes.
    EXPECT_EQ(room, 16383 - (3 + 4) - 4);
    HostList sized(sds_buildlist(-3, 1001, "BETA", 1070, 7, 1000, "abc", 1040, 1.0, 1010, origin, 0));
    int32_t size = 0;
    ASSERT_EQ(sds_xdsize(sized.get(), &size), STATUS_OK);
    // Name 7, integer 4, the string "abc" 3 + 3, the real 10 and the point 26 add up to 53. The -3
    // marker itself costs nothing.
    EXPECT_EQ(size, (3 + 4) + 4 + (3 + 3) + 10 + 26);
}

TEST(Entmod, TableRecordsChangeAndKeepTheirNamesUnique) {
    TestSession session;
    HostList layer(sds_buildlist(TYPE_GROUP0, "LAYER", 2, "Walls", 70, 0, 62, 1, 0));
    ASSERT_EQ(sds_entmake(layer.get()), STATUS_OK);
    HostList record(sds_tblsearch("LAYER", "WALLS", 0));
    ASSERT_TRUE(record.Find(-1));
    // The list from the table search is changed in place and written back whole; its -1 tells
    // sds_entmod which record is meant. A negative colour is how a layer is stored as switched
    // off, so it must not be refused as out of range.
    record.Find(70)->value.integer = 1;
    record.Find(62)->value.integer = -1;
    ASSERT_EQ(sds_entmod(record.get()), STATUS_OK);
    HostList read(sds_tblsearch("LAYER", "walls", 0));
    EXPECT_EQ(read.Find(70)->value.integer, 1);
    EXPECT_EQ(read.Find(62)->value.integer, -1);

    // The name stays good through the changes and the rename below, since it identifies the record
    // and not its text.
    EntityName walls = record.Find(-1)->value.name;
    HostList toZero(sds_buildlist(-1, &walls, 2, "0", 0));
    EXPECT_EQ(sds_entmod(toZero.get()), STATUS_ERROR) << "a name another record has";
    EntityName zero;
    ASSERT_EQ(sds_tblobjname("LAYER", "0", &zero), STATUS_OK);
    // "Zero" is free, so this refusal is about layer "0" itself and not about a clash as in the
    // case before.
    HostList renameZero(sds_buildlist(-1, &zero, 2, "Zero", 0));
    EXPECT_EQ(sds_entmod(renameZero.get()), STATUS_ERROR) << "layer 0 keeps its name";
    HostList rename(sds_buildlist(-1, &walls, 2, "Partitions", 0));
    ASSERT_EQ(sds_entmod(rename.get()), STATUS_OK);
    EXPECT_FALSE(HostList(sds_tblsearch("LAYER", "Walls", 0)));
    EXPECT_TRUE(HostList(sds_tblsearch("LAYER", "partitions", 0)));
}

TEST(Entmod, ARenamedLayerOrBlockTakesItsReferencesAlong) {
    TestSession session;
    HostList layer(sds_buildlist(TYPE_GROUP0, "LAYER", 2, "Old", 70, 0, 0));
    ASSERT_EQ(sds_entmake(layer.get()), STATUS_OK);
    // Spelled in another case than the layer. The rename has to find references regardless of
    // case, or this line would stay on a layer that no longer exists.
    EntityName line = MakeLine("old");
    HostList current(sds_buildlist(TYPE_STRING, "Old", 0));
    ASSERT_EQ(sds_setvar("CLAYER", current.get()), STATUS_OK);
    EntityName record;
    ASSERT_EQ(sds_tblobjname("LAYER", "Old", &record), STATUS_OK);
    HostList rename(sds_buildlist(-1, &record, 2, "New", 0));
    ASSERT_EQ(sds_entmod(rename.get()), STATUS_OK);
    EXPECT_EQ(HostList(sds_entget(&line)).Text(8), "New");
    // sds_getvar puts a string into the buffer that the caller has to release, hence the sds_free
    // after the comparison.
    ResultBuffer value{};
    ASSERT_EQ(sds_getvar("CLAYER", &value), STATUS_OK);
    EXPECT_STREQ(value.value.string, "New");
    sds_free(value.value.string);

    HostList begin(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "Chair", 10, origin, 70, 0, 0));
    ASSERT_EQ(sds_entmake(begin.get()), STATUS_OK);
    HostList end(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    ASSERT_EQ(sds_entmake(end.get()), STATUS_OK);
    EntityName insert = Make(sds_buildlist(TYPE_GROUP0, "INSERT", 2, "Chair", 10, origin, 0));
    EntityName block;
    ASSERT_EQ(sds_tblobjname("BLOCK", "Chair", &block), STATUS_OK);
    HostList renameBlock(sds_buildlist(-1, &block, 2, "Seat", 0));
    ASSERT_EQ(sds_entmod(renameBlock.get()), STATUS_OK);
    EXPECT_EQ(HostList(sds_entget(&insert)).Text(2), "Seat");
    HostList renamed(sds_tblsearch("BLOCK", "seat", 0));
    ASSERT_TRUE(renamed);
    // The block's name is stored in several places, and a rename has to reach them all: group 2 of
    // the inserts, groups 2 and 3 of the block, and group 2 of the block record that owns it.
    EXPECT_EQ(renamed.Text(3), "Seat");
    EXPECT_FALSE(HostList(sds_tblsearch("BLOCK", "Chair", 0)));
    HostList blockRecord(sds_entget(&renamed.Find(330)->value.name));
    EXPECT_EQ(blockRecord.Text(2), "Seat");
}

TEST(Entdel, DeletesAndRestores) {
    TestSession session;
    EntityName a = MakeLine();
    EntityName b = MakeLine();
    EntityName c = MakeLine();
    // sds_entdel is a switch: the first call deletes and the next one on the same name restores.
    // The name therefore has to stay usable while the entity is deleted, and the walk below steps
    // on from it.
    ASSERT_EQ(sds_entdel(&b), STATUS_OK);
    EXPECT_FALSE(HostList(sds_entget(&b)));
    EntityName next;
    ASSERT_EQ(sds_entnext(&a, &next), STATUS_OK);
    EXPECT_TRUE(SameName(next, c)) << "the walk passes over the deleted entity";
    ASSERT_EQ(sds_entnext(&b, &next), STATUS_OK);
    EXPECT_TRUE(SameName(next, c)) << "stepping on from a deleted entity works";
    ASSERT_EQ(sds_entdel(&b), STATUS_OK);
    EXPECT_TRUE(HostList(sds_entget(&b))) << "a second call restores it";

    HostList layer(sds_buildlist(TYPE_GROUP0, "LAYER", 2, "Locked", 70, 4, 0));
    ASSERT_EQ(sds_entmake(layer.get()), STATUS_OK);
    // A lock does not stop new entities from being made on the layer; it stops the deletion that
    // follows.
    EntityName locked = MakeLine("Locked");
    EXPECT_EQ(sds_entdel(&locked), STATUS_ERROR);
    EXPECT_EQ(testing::Errno(), 35);
    EntityName record;
    ASSERT_EQ(sds_tblobjname("LAYER", "0", &record), STATUS_OK);
    EXPECT_EQ(sds_entdel(&record), STATUS_ERROR) << "records are not deleted this way";

    // Inside a block definition.
    HostList begin(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "B", 10, origin, 70, 0, 0));
    ASSERT_EQ(sds_entmake(begin.get()), STATUS_OK);
    HostList line(sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, unit, 0));
    ASSERT_EQ(sds_entmake(line.get()), STATUS_OK);
    HostList end(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    ASSERT_EQ(sds_entmake(end.get()), STATUS_OK);
    HostList block(sds_tblsearch("BLOCK", "B", 0));
    EntityName inside = block.Find(-2)->value.name;
    ASSERT_EQ(sds_entdel(&inside), STATUS_OK);
    // The search is repeated because the earlier list still names the deleted line. With no entity
    // left, the block has no group -2, so a caller must check for it before walking a definition.
    HostList emptied(sds_tblsearch("BLOCK", "B", 0));
    EXPECT_FALSE(emptied.Find(-2));
}

TEST(Entnext, WalksFromTheStartToTheEnd) {
    TestSession session;
    EntityName first;
    EXPECT_EQ(sds_entnext(nullptr, &first), STATUS_ERROR) << "an empty drawing";
    // A braced list is evaluated from left to right, so made[0] is the first line in the drawing
    // and made[2] the last.
    EntityName made[3] = {MakeLine(), MakeLine(), MakeLine()};
    ASSERT_EQ(sds_entnext(nullptr, &first), STATUS_OK);
    EXPECT_TRUE(SameName(first, made[0]));
    EntityName at = first;
    int steps = 0;
    EntityName next;
    // From the first of three lines two steps succeed and the third call fails. The position is
    // kept in at, which still holds the last line when the loop ends.
    while (sds_entnext(&at, &next) == STATUS_OK) {
        at = next;
        ++steps;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(SameName(at, made[2]));
    EntityName nothing{{12345, 777}};
    EXPECT_EQ(sds_entnext(&nothing, &next), STATUS_ERROR);
    EXPECT_EQ(testing::Errno(), 2);
}

TEST(Handent, FindsEntitiesByHandle) {
    TestSession session;
    EntityName line = MakeLine();
    HostList list(sds_entget(&line));
    std::string handle = list.Text(5);
    EntityName found;
    ASSERT_EQ(sds_handent(handle.c_str(), &found), STATUS_OK);
    EXPECT_TRUE(SameName(found, line));
    for (char& c : handle)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(sds_handent(handle.c_str(), &found), STATUS_OK);
    // "ZZ" is not hexadecimal, "FFFFFF" is but belongs to no object, and "-1" has a sign, which a
    // handle cannot have.
    for (const char* bad : {"", "ZZ", "FFFFFF", "-1"})
        EXPECT_EQ(sds_handent(bad, &found), STATUS_ERROR) << bad;
    EXPECT_EQ(sds_entupd(&line), STATUS_OK);
}

TEST(Entities, AnglesAreRadiansInListsAndDegreesInTheDrawing) {
    TestSession session;
    EntityName arc = Make(sds_buildlist(TYPE_GROUP0, "ARC", 10, origin, 40, 2.0, 50, M_PI / 2, 51, M_PI, 0));
    ASSERT_TRUE(Named(arc));
    // Looks past the lists at the stored object, since the two sides use different units: pi / 2
    // in the list has to be 90 in the drawing.
    ObjectRef ref = Session::Get().Resolve(arc);
    EXPECT_DOUBLE_EQ(ref.object->Find(50)->real(), 90.0);
    EXPECT_DOUBLE_EQ(ref.object->Find(51)->real(), 180.0);
    HostList list(sds_entget(&arc));
    EXPECT_DOUBLE_EQ(list.Find(50)->value.real, M_PI / 2);
    // A list read back and written unchanged leaves the stored degrees exactly as they were.
    Slot slot = ref.slot;
    // Puts 33.3 straight into the stored groups, past the list conversion. The lambda is called on
    // the spot and returns a changed copy of the groups.
    session.drawing().SetGroups(slot, [&] {
        GroupList groups = ref.object->groups();
        for (Group& group : groups)
            if (group.code() == 50)
                group = Group::Real(50, 33.3);
        return groups;
    }());
    HostList again(sds_entget(&arc));
    ASSERT_EQ(sds_entmod(again.get()), STATUS_OK);
    // Compared exactly on purpose: turning 33.3 degrees into radians and back may miss it in the
    // last digits. The object is looked up by slot again rather than through ref, which was taken
    // before the two writes.
    EXPECT_EQ(session.drawing().Object(slot)->Find(50)->real(), 33.3);
    // Lines have no angles; a text's rotation is one, a multiline text's is radians already.
    EntityName text = Make(sds_buildlist(TYPE_GROUP0, "TEXT", 10, origin, 1, "a", 50, M_PI, 0));
    EXPECT_DOUBLE_EQ(Session::Get().Resolve(text).object->Find(50)->real(), 180.0);
    EntityName mtext = Make(sds_buildlist(TYPE_GROUP0, "MTEXT", 10, origin, 1, "a", 50, 1.0, 0));
    EXPECT_DOUBLE_EQ(Session::Get().Resolve(mtext).object->Find(50)->real(), 1.0);
}

TEST(Entities, PointsTakeTheCoordinatesTheFormatGivesThem) {
    TestSession session;
    // The z of 3 gives the two-dimensional points something to drop.
    Point3 a = {1, 2, 3};
    auto dimensions = [](const EntityName& name) {
        std::vector<int> found;
        for (const Group& group : Session::Get().Resolve(name).object->groups())
            if (group.kind() == ValueKind::Point)
                found.push_back(group.dimensions());
        return found;
    };
    EntityName line = Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, a, 11, a, 0));
    EXPECT_EQ(dimensions(line), (std::vector<int>{3, 3}));
    EntityName polyline = Make(sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 10, a, 10, a, 0));
    EXPECT_EQ(dimensions(polyline), (std::vector<int>{2, 2}));
    HostList read(sds_entget(&polyline));
    // Reading and writing back must not widen the vertices to three coordinates.
    ASSERT_EQ(sds_entmod(read.get()), STATUS_OK);
    EXPECT_EQ(dimensions(polyline), (std::vector<int>{2, 2}));
    // The same group 10 means different things by position: the first is the elevation point with
    // three coordinates, and the two after group 93, which counts the path's vertices, are
    // boundary points with two.
    EntityName hatch =
        Make(sds_buildlist(TYPE_GROUP0, "HATCH", 10, a, 2, "SOLID", 70, 1, 71, 0, 91, 1, 92, 2, 72, 1, 93, 2,
                           10, a, 42, 0.0, 10, a, 42, 0.0, 97, 0, 75, 0, 76, 1, 98, 0, 0));
    EXPECT_EQ(dimensions(hatch), (std::vector<int>{3, 2, 2}));
}

TEST(Entities, TheLayerOfAnObjectIsOneSharedText) {
    TestSession session;
    EntityName a = MakeLine("Walls");
    EntityName b = MakeLine("WALLS");
    EntityName c = MakeLine("Walls");
    EntityName none = Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, origin, 11, unit, 0));
    // The pointers themselves are compared, not the letters. Objects with the same spelling share
    // one text, while "WALLS" has its own, so an entity keeps the spelling it was given even
    // though both mean one layer.
    const char* layerA = Session::Get().Resolve(a).object->layer();
    EXPECT_EQ(layerA, Session::Get().Resolve(c).object->layer());
    EXPECT_NE(layerA, Session::Get().Resolve(b).object->layer());
    EXPECT_STREQ(Session::Get().Resolve(none).object->layer(), "0");
    HostList move(sds_buildlist(-1, &a, 8, "Doors", 0));
    ASSERT_EQ(sds_entmod(move.get()), STATUS_OK);
    EXPECT_STREQ(Session::Get().Resolve(a).object->layer(), "Doors");
}

TEST(Entities, EveryChangeIsJournaledAndUndoneExactly) {
    TestSession session;
    Drawing& drawing = session.drawing();
    MakeLine();
    // The whole drawing as written text serves as the snapshot, so anything the writer puts out
    // has to come back after the rollback.
    std::string before = WriteDxf(drawing);
    std::size_t mark = drawing.journalSize();
    // The steps after the mark cover each kind of change: a new entity with a new layer, a changed
    // group, a deletion and a new application record.
    EntityName line = MakeLine("Extra");
    HostList change(sds_buildlist(-1, &line, 62, 4, 0));
    ASSERT_EQ(sds_entmod(change.get()), STATUS_OK);
    EntityName first;
    // This is the line made before the mark, so the rollback also has to restore an object older
    // than the mark and not just drop newer ones.
    ASSERT_EQ(sds_entnext(nullptr, &first), STATUS_OK);
    ASSERT_EQ(sds_entdel(&first), STATUS_OK);
    ASSERT_EQ(sds_regapp("UNDONE"), STATUS_OK);
    // Guards the last check, which would pass for nothing if the steps had left the drawing as it
    // was.
    ASSERT_NE(WriteDxf(drawing), before);
    drawing.RollBack(mark);
    EXPECT_EQ(WriteDxf(drawing), before);
}

// Drawings of each release get new objects written as the release wants them.
class MadeDrawings : public ::testing::TestWithParam<const char*> {};

// Makes a bit of everything in a drawing of the given release, writes it and has an outside
// auditor judge the file. A parameter that is not empty names a fixture to open first; otherwise
// the session's own new drawing is used.
TEST_P(MadeDrawings, PassTheAuditor) {
    TestSession session;
    std::string source = GetParam();
    if (!source.empty()) {
        if (!testing::HaveFixtures())
            GTEST_SKIP() << "no shared fixtures at " << testing::FixtureFolder();
        std::string error;
        ASSERT_TRUE(session.Open(testing::FixtureFolder() + "/" + source, &error)) << error;
    }
    // Has to come before the circle below, whose extended data would otherwise be refused.
    ASSERT_EQ(sds_regapp("VORLTEST"), STATUS_OK);
    HostList style(sds_buildlist(TYPE_GROUP0, "STYLE", 2, "Notes", 3, "txt", 0));
    ASSERT_EQ(sds_entmake(style.get()), STATUS_OK);
    Point3 points[] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
    ASSERT_TRUE(Named(MakeLine("Made")));
    ASSERT_TRUE(Named(Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 8, "Made", 10, origin, 40, 2.0, -3, 1001,
                                         "VORLTEST", 1000, "tag", 1070, 1, 0))));
    ASSERT_TRUE(Named(Make(sds_buildlist(TYPE_GROUP0, "ARC", 10, origin, 40, 3.0, 50, 0.0, 51, 1.5, 0))));
    ASSERT_TRUE(Named(Make(sds_buildlist(TYPE_GROUP0, "TEXT", 10, origin, 1, "墙体 A", 7, "Notes", 0))));
    // Release 12 has no multiline texts and no light polylines.
    bool modern = session.drawing().release() >= Release::R13;
    // In release 12 the refusal is the expected result, so the comparison with modern checks both
    // outcomes.
    EXPECT_EQ(Named(Make(sds_buildlist(TYPE_GROUP0, "MTEXT", 10, origin, 40, 2.5, 41, 20.0, 71, 1, 1,
                                       "two\\Plines", 0))),
              modern);
    EXPECT_EQ(Named(Make(sds_buildlist(TYPE_GROUP0, "LWPOLYLINE", 10, points[0], 10, points[1], 42, 0.5, 10,
                                       points[2], 0))),
              modern);
    HostList head(sds_buildlist(TYPE_GROUP0, "POLYLINE", 0));
    ASSERT_EQ(sds_entmake(head.get()), STATUS_OK);
    for (Point3& p : points) {
        HostList vertex(sds_buildlist(TYPE_GROUP0, "VERTEX", 10, p, 0));
        ASSERT_EQ(sds_entmake(vertex.get()), STATUS_OK);
    }
    // Used twice: here it closes the polyline, and further down the insert with its attribute.
    HostList seqend(sds_buildlist(TYPE_GROUP0, "SEQEND", 0));
    ASSERT_EQ(sds_entmake(seqend.get()), STATUS_OK);
    // Flag 2 marks a block that holds attribute definitions, as this one does through the ATTDEF
    // below.
    HostList begin(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "TAGGED", 10, origin, 70, 2, 0));
    ASSERT_EQ(sds_entmake(begin.get()), STATUS_OK);
    HostList body(sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, origin, 40, 1.0, 0));
    ASSERT_EQ(sds_entmake(body.get()), STATUS_OK);
    HostList attdef(
        sds_buildlist(TYPE_GROUP0, "ATTDEF", 10, origin, 40, 1.0, 1, "?", 2, "NO", 3, "Number", 70, 0, 0));
    ASSERT_EQ(sds_entmake(attdef.get()), STATUS_OK);
    HostList endblk(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    ASSERT_EQ(sds_entmake(endblk.get()), STATUS_OK);
    HostList insert(sds_buildlist(TYPE_GROUP0, "INSERT", 2, "TAGGED", 10, unit, 66, 1, 0));
    ASSERT_EQ(sds_entmake(insert.get()), STATUS_OK);
    HostList attrib(sds_buildlist(TYPE_GROUP0, "ATTRIB", 10, unit, 40, 1.0, 1, "7", 2, "NO", 70, 0, 0));
    ASSERT_EQ(sds_entmake(attrib.get()), STATUS_OK);
    ASSERT_EQ(sds_entmake(seqend.get()), STATUS_OK);

    std::string path = session.WorkPath("made.dxf");
    std::string error;
    ASSERT_TRUE(WriteDxfFile(session.drawing(), path, &error)) << error;
    // The host reads its own file back before the audit, so this check runs even where the auditor
    // is not installed and the test is skipped.
    std::unique_ptr<Drawing> again = ReadDxfFile(path, 99, &error);
    ASSERT_TRUE(again) << error;
    std::optional<testing::Audit> audit = testing::AuditDxf(path);
    if (!audit)
        GTEST_SKIP() << "python3-ezdxf is not installed: the written file was not audited";
    EXPECT_EQ(audit->errors, 0) << audit->messages;
    if (source.empty()) {
        EXPECT_EQ(audit->fixes, 0) << audit->messages;
    } else {
        // A fixture may need fixes of its own, so the written file is held to the number its
        // source needs: if the source takes 3, up to 3 pass and 4 fail. A new drawing has no such
        // excuse and must need none.
        EXPECT_LE(audit->fixes, testing::AuditDxf(testing::FixtureFolder() + "/" + source)->fixes)
            << audit->messages;
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, MadeDrawings,
                         ::testing::Values("", "r12-leader.dxf", "r2000-example.dxf", "r2018-example.dxf"));

} // namespace
} // namespace host
