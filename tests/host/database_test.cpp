// The drawing database: indexes by handle, name and key, walks, and the journal that undoes every
// change exactly.
#include "host/database.h"
#include "host/template.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// Tests the drawing database directly, without commands: group values, lookups, walks over
// entities, and the undo journal. Most tests start from a fresh template drawing and append group
// lists to it, often made by Line, whose x tells one line from another. Picture turns a drawing
// into text, so the roll-back test can compare its state before and after as two strings. That
// test depends on its order: clear the journal, take the picture, mark the journal, make the
// changes, then roll back to the mark.
GroupList Line(std::string_view layer, double x) {
    return {Group::Text(0, "LINE"), Group::Text(8, layer), Group::Point(10, x, 0, 0),
            Group::Point(11, x, 1, 0)};
}

// Everything of a drawing a user could see, in order, as text: for comparing whole drawings.
std::string Picture(const Drawing& drawing) {
    // Slot numbers are part of the text, so two drawings with equal contents in different slots
    // give different pictures.
    std::string text;
    for (ContainerId id = 0; id < drawing.containerCount(); ++id) {
        text += "[" + std::to_string(id) + "]";
        // The container's own list is read instead of walking with NextEntity, because the walk
        // skips erased objects and they must show here, marked "x".
        for (Slot slot : drawing.container(id).slots) {
            const DbObject* object = drawing.Object(slot);
            text += " " + std::to_string(slot) + (object->erased() ? "x" : "") + ":";
            for (const Group& group : object->groups())
                text += std::to_string(group.code()) + "=" + std::string(group.text()) +
                        std::to_string(group.integer() + static_cast<long long>(group.pointer())) + ",";
            // Sub-entities appear only as slot and erased mark, one level deep; a change to their
            // groups alone would not show.
            for (Slot child : object->children())
                text += "<" + std::to_string(child) + (drawing.Object(child)->erased() ? "x" : "") + ">";
        }
        text += "\n";
    }
    // With the seed in the picture, an undo that left the handle counter advanced would be
    // noticed.
    text += "seed " + std::to_string(drawing.handleSeed());
    return text;
}

TEST(Group, KindsFollowTheCodeRanges) {
    struct Case {
        int code;
        ValueKind kind;
    };
    // The code alone decides the kind, and near neighbours can differ: 18 is a point but 20 a
    // real, and 105 is text while 330 is a pointer.
    const Case cases[] = {{0, ValueKind::Text},     {8, ValueKind::Text},      {10, ValueKind::Point},
                          {18, ValueKind::Point},   {20, ValueKind::Real},     {38, ValueKind::Real},
                          {40, ValueKind::Real},    {62, ValueKind::Int16},    {90, ValueKind::Int32},
                          {100, ValueKind::Text},   {105, ValueKind::Text},    {110, ValueKind::Point},
                          {140, ValueKind::Real},   {160, ValueKind::Int64},   {210, ValueKind::Point},
                          {290, ValueKind::Int16},  {330, ValueKind::Pointer}, {340, ValueKind::Pointer},
                          {370, ValueKind::Int16},  {390, ValueKind::Pointer}, {420, ValueKind::Int32},
                          {1000, ValueKind::Text},  {1005, ValueKind::Text},   {1010, ValueKind::Point},
                          {1040, ValueKind::Real},  {1070, ValueKind::Int16},  {1071, ValueKind::Int32},
                          {-1, ValueKind::Pointer}, {-4, ValueKind::Text}};
    for (const Case& c : cases)
        EXPECT_EQ(KindOfCode(c.code), c.kind) << "group " << c.code;
}

TEST(Group, TextsAreInternedAndCompareByValue) {
    Group a = Group::Text(8, "WALLS");
    // Joined at run time, so the compiler cannot merge it with the literal above; equal addresses
    // below then prove the interning.
    Group b = Group::Text(8, std::string("WAL") + "LS");
    // On two const char pointers EXPECT_EQ compares addresses, not characters.
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Group::Text(6, "WALLS"));
    // The coordinates are the same; only the last argument differs, and it counts in the
    // comparison too.
    EXPECT_NE(Group::Point(10, 1, 2, 0, 2), Group::Point(10, 1, 2, 0, 3));
    EXPECT_EQ(Group().text(), "");
    // EXPECT_STREQ tells a null pointer from an empty string, so a default group must give a real,
    // empty C string.
    EXPECT_STREQ(Group().c_str(), "");
}

TEST(Drawing, TemplateHasTheStandardRecords) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(7);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->release(), Release::R2007);
    for (auto [table, name] : {std::pair{Table::Layer, "0"},
                               {Table::Ltype, "Continuous"},
                               {Table::Ltype, "BYLAYER"},
                               {Table::Style, "STANDARD"},
                               {Table::Appid, "acad"},
                               {Table::Dimstyle, "Standard"},
                               {Table::BlockRecord, "*Model_Space"},
                               {Table::Vport, "*Active"}})
        EXPECT_NE(drawing->FindRecord(table, name), 0u) << TableName(table) << " " << name;
    EXPECT_TRUE(drawing->FindBlock("*MODEL_SPACE"));
    Slot dictionary = drawing->NamedObjectDictionary();
    ASSERT_NE(dictionary, 0u);
    EXPECT_NE(drawing->DictionaryEntry(dictionary, "acad_group"), 0u);
    EXPECT_NE(drawing->DictionaryEntry(dictionary, "ACAD_MLINESTYLE"), 0u);
    EXPECT_EQ(drawing->DictionaryEntry(dictionary, "ACAD_NOTHING"), 0u);
    EXPECT_EQ(drawing->FirstEntity(), 0u);
    // The seed is the next handle to be given: in the following test the first appended line gets
    // 0x30 and the second 0x31.
    EXPECT_EQ(drawing->handleSeed(), 0x30u);
}

TEST(Drawing, AppendGivesHandlesAndIndexes) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(1);
    Slot first = drawing->Append(Drawing::kEntities, Line("0", 0));
    Slot second = drawing->Append(Drawing::kEntities, Line("0", 1));
    const DbObject* object = drawing->Object(first);
    EXPECT_EQ(object->handle(), 0x30u);
    // Line supplies no group 5, so Append has added the handle to the object's groups itself.
    EXPECT_EQ(*object->Find(5), Group::Pointer(5, 0x30));
    EXPECT_EQ(drawing->FindHandle(0x31), second);
    EXPECT_EQ(drawing->FirstEntity(), first);
    EXPECT_EQ(drawing->NextEntity(first), second);
    EXPECT_EQ(drawing->NextEntity(second), 0u);
    EXPECT_EQ(drawing->LastEntity(), second);

    // Renaming a record moves its index entry.
    Slot layer = drawing->FindRecord(Table::Layer, "0");
    // A copy is edited and handed back through SetGroups, which is what lets the database move the
    // name index along with the change.
    GroupList renamed = drawing->Object(layer)->groups();
    for (Group& group : renamed)
        if (group.code() == 2)
            group = Group::Text(2, "Walls");
    drawing->SetGroups(layer, renamed);
    EXPECT_EQ(drawing->FindRecord(Table::Layer, "0"), 0u);
    // The record was stored as "Walls" and is found as "WALLS": names are looked up without regard
    // to case.
    EXPECT_EQ(drawing->FindRecord(Table::Layer, "WALLS"), layer);
}

TEST(Drawing, WalksSkipErasedEntitiesAndStepOnFromThem) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(1);
    Slot a = drawing->Append(Drawing::kEntities, Line("0", 0));
    Slot b = drawing->Append(Drawing::kEntities, Line("0", 1));
    Slot c = drawing->Append(Drawing::kEntities, Line("0", 2));
    drawing->SetErased(b, true);
    EXPECT_EQ(drawing->NextEntity(a), c);
    // Stepping on from an erased entity must work, so that a loop may erase the entity it stands
    // on and still reach the next.
    EXPECT_EQ(drawing->NextEntity(b), c);
    drawing->SetErased(c, true);
    EXPECT_EQ(drawing->LastEntity(), a);
    drawing->SetErased(a, true);
    EXPECT_EQ(drawing->FirstEntity(), 0u);
    EXPECT_EQ(drawing->LastEntity(), 0u);
}

TEST(Drawing, ComplexEntitiesWalkTheirPartsInOrder) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(1);
    Slot polyline = drawing->Append(Drawing::kEntities, {Group::Text(0, "POLYLINE"), Group::Integer(66, 1)});
    // The SEQEND is added first on purpose, to show that the order of the calls does not decide
    // the order of the walk.
    Slot seqend = drawing->AppendChild(polyline, {Group::Text(0, "SEQEND")});
    // Vertices added later still come before the SEQEND.
    Slot v1 = drawing->AppendChild(polyline, {Group::Text(0, "VERTEX"), Group::Point(10, 0, 0, 0)});
    Slot v2 = drawing->AppendChild(polyline, {Group::Text(0, "VERTEX"), Group::Point(10, 1, 0, 0)});
    Slot after = drawing->Append(Drawing::kEntities, Line("0", 0));
    // The walk is flat: from the polyline down into its parts, then from the last part out to the
    // entity after the polyline.
    EXPECT_EQ(drawing->NextEntity(polyline), v1);
    EXPECT_EQ(drawing->NextEntity(v1), v2);
    EXPECT_EQ(drawing->NextEntity(v2), seqend);
    EXPECT_EQ(drawing->NextEntity(seqend), after);
    EXPECT_EQ(drawing->Object(v2)->parent(), polyline);
    // An erased complex entity is passed over whole.
    drawing->SetErased(polyline, true);
    EXPECT_EQ(drawing->FirstEntity(), after);
    EXPECT_EQ(drawing->NextEntity(polyline), after);
}

TEST(Drawing, BlockDefinitionsWalkToTheirEnd) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(1);
    ContainerId block =
        drawing->AddBlock({Group::Text(0, "BLOCK"), Group::Text(2, "Door"), Group::Integer(70, 0)},
                          {Group::Text(0, "ENDBLK")}, 0);
    // The block was added as "Door" and is looked up as "DOOR", so block names ignore case too.
    const BlockDef* definition = drawing->FindBlock("DOOR");
    ASSERT_TRUE(definition);
    EXPECT_EQ(drawing->NextEntity(definition->block), 0u); // empty
    Slot line = drawing->Append(block, Line("0", 0));
    Slot arc = drawing->Append(block, Line("0", 1));
    definition = drawing->FindBlock("Door");
    EXPECT_EQ(drawing->NextEntity(definition->block), line);
    EXPECT_EQ(drawing->NextEntity(line), arc);
    EXPECT_EQ(drawing->NextEntity(arc), 0u); // the ENDBLK is not given
    // Append puts entities in front of the ENDBLK, which stays last in the container although the
    // walk never returns it.
    EXPECT_EQ(drawing->container(block).slots.back(), definition->endblk);
    EXPECT_EQ(drawing->FirstEntity(), 0u); // definitions are not in the entity list
}

TEST(Drawing, RollBackRestoresEveryKindOfChangeExactly) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(1);
    Slot kept = drawing->Append(Drawing::kEntities, Line("0", 0));
    Slot polyline = drawing->Append(Drawing::kEntities, {Group::Text(0, "POLYLINE"), Group::Integer(66, 1)});
    drawing->AppendChild(polyline, {Group::Text(0, "SEQEND")});
    // The setup above is dropped from the journal, so that only the changes after the mark can be
    // rolled back.
    drawing->ClearJournal();
    const std::string before = Picture(*drawing);
    const VarDef& textsize = *FindVarDef("TEXTSIZE");

    std::size_t mark = drawing->journalSize();
    drawing->Append(Drawing::kEntities, Line("0", 5));
    drawing->AppendChild(polyline, {Group::Text(0, "VERTEX"), Group::Point(10, 3, 0, 0)});
    // The same line is erased and then rewritten, so the undo has to restore both its flag and its
    // groups.
    drawing->SetErased(kept, true);
    drawing->SetGroups(kept, Line("OTHER", 9));
    ContainerId block =
        drawing->AddBlock({Group::Text(0, "BLOCK"), Group::Text(2, "B1")}, {Group::Text(0, "ENDBLK")}, 0);
    // This line sits in a container that the undo also has to take away; Picture prints every
    // container, so one left behind would show.
    drawing->Append(block, Line("0", 7));
    drawing->SetVariable(textsize, VarValue::Real(9));
    Slot layer = drawing->FindRecord(Table::Layer, "0");
    GroupList renamed = drawing->Object(layer)->groups();
    for (Group& group : renamed)
        if (group.code() == 2)
            group = Group::Text(2, "X");
    drawing->SetGroups(layer, renamed);
    // Without this check the comparison after the undo would also pass if the changes had done
    // nothing.
    ASSERT_NE(Picture(*drawing), before);
    // Read before the undo, so it covers the slots of the entities about to be taken back.
    Slot limit = drawing->slotLimit();

    drawing->RollBack(mark);
    EXPECT_EQ(Picture(*drawing), before);
    // Picture shows neither the name indexes nor the variables, so they are checked one by one
    // from here on.
    EXPECT_FALSE(drawing->FindBlock("B1"));
    EXPECT_EQ(drawing->FindRecord(Table::Layer, "0"), layer);
    EXPECT_EQ(drawing->FindRecord(Table::Layer, "X"), 0u);
    EXPECT_EQ(drawing->variables().Get(textsize).real, 2.5);
    EXPECT_EQ(drawing->LastEntity(), polyline);
    // Slots are not given twice: a new entity after the undo gets a new one.
    Slot fresh = drawing->Append(Drawing::kEntities, Line("0", 1));
    EXPECT_GE(fresh, limit);
    // Handles, unlike slots, are given again. The kept line has 0x30, the polyline 0x31 and its
    // SEQEND 0x32, so the new line gets 0x33, two after the polyline, although undone entities had
    // used that number.
    EXPECT_EQ(drawing->Object(fresh)->handle(), drawing->Object(polyline)->handle() + 2);
}

TEST(Drawing, WithoutRecordingNothingIsJournaled) {
    std::unique_ptr<Drawing> drawing = MakeTemplateDrawing(1);
    // The journal is emptied first so that the count checked below starts from zero.
    drawing->ClearJournal();
    drawing->SetRecording(false);
    drawing->Append(Drawing::kEntities, Line("0", 0));
    EXPECT_EQ(drawing->journalSize(), 0u);
}

// After the lead byte 0x81 the 'a' is left as it is, while the 'b' behind it is folded. The
// literals are split because a \x escape takes every hex digit that follows, and both 'a' and 'b'
// are hex digits.
TEST(FoldCase, FoldsSingleByteLettersOnly) {
    EXPECT_EQ(FoldCase("abcXYZ09"), "ABCXYZ09");
    // The trail byte of a two-byte character can look like a letter ("墙" is 0xC7 0xBD, "乱" 0xC2 0xD2;
    // here a pair whose trail byte is 'a').
    EXPECT_EQ(FoldCase("\x81"
                       "a"
                       "b"),
              "\x81"
              "aB");
    EXPECT_TRUE(EqualNoCase("Layer", "LAYER"));
    EXPECT_FALSE(EqualNoCase("Layer", "Layers"));
}

} // namespace
} // namespace host
