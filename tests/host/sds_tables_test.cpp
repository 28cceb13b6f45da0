// Tables, dictionaries, names and system variables through the sds_ functions.
#include "host/harness.h"
#include "host/session.h"

#include "host_test_support.h"
#include "sds_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace host {
namespace {

using testing::HostList;
using testing::SameName;

// A failed ASSERT leaves this helper but not the test that called it; the failure is recorded and
// the caller carries on without the record.
void MakeRecord(const char* table, const char* name) {
    HostList list(sds_buildlist(TYPE_GROUP0, table, 2, name, 70, 0, 0));
    ASSERT_EQ(sds_entmake(list.get()), STATUS_OK) << table << " " << name;
}

std::vector<std::string> Names(const char* table) {
    std::vector<std::string> names;
    // The 1 restarts the table's walk and the 0 continues it, until an empty list ends the loop.
    // Move assignment swaps the pointers, so the temporary takes the previous entry and releases
    // it. The walk is shared with direct calls of sds_tblnext, and it is left at the end of the
    // table.
    for (HostList entry(sds_tblnext(table, 1)); entry; entry = HostList(sds_tblnext(table, 0)))
        names.push_back(entry.Text(2));
    return names;
}

TEST(Tables, SearchNamesInAnyCase) {
    TestSession session;
    struct Case {
        const char* table;
        const char* name;
        const char* type;
    };
    const Case found[] = {{"LAYER", "0", "LAYER"},
                          {"layer", "0", "LAYER"},
                          {"Ltype", "continuous", "LTYPE"},
                          {"STYLE", "standard", "STYLE"},
                          {"DimStyle", "STANDARD", "DIMSTYLE"},
                          {"appid", "Acad", "APPID"},
                          {"VPORT", "*active", "VPORT"}};
    for (const Case& c : found) {
        HostList record(sds_tblsearch(c.table, c.name, 0));
        ASSERT_TRUE(record) << c.table << " " << c.name;
        EXPECT_EQ(record.Text(0), c.type);
        ASSERT_TRUE(record.Find(-1));
        // The second word of an entity name is the id of the drawing it belongs to.
        EXPECT_EQ(record.Find(-1)->value.name.word[1], session.drawing().id());
        EntityName name;
        ASSERT_EQ(sds_tblobjname(c.table, c.name, &name), STATUS_OK);
        // Both ways of looking up a record have to lead to the same entity name, whatever case the
        // table and the record were written in.
        EXPECT_TRUE(SameName(name, record.Find(-1)->value.name));
    }
    EXPECT_FALSE(HostList(sds_tblsearch("LAYER", "missing", 0)));
    // An unknown table gives an empty list, just as an unknown record does.
    EXPECT_FALSE(HostList(sds_tblsearch("COLOURS", "0", 0)));
    EXPECT_FALSE(HostList(sds_tblsearch("BLOCK", "*Model_Space", 0)))
        << "layouts are not block table entries";
    EntityName name;
    EXPECT_EQ(sds_tblobjname("LAYER", "missing", &name), STATUS_ERROR);
}

TEST(Tables, AShapeFileStyleIsFoundByItsEmptyName) {
    if (!testing::HaveFixtures())
        GTEST_SKIP() << "no shared fixtures at " << testing::FixtureFolder();
    TestSession session;
    std::string error;
    ASSERT_TRUE(session.Open(testing::FixtureFolder() + "/r12-leader.dxf", &error)) << error;
    HostList shapes(sds_tblsearch("STYLE", "", 0));
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes.Text(3), "ltypeshp.shx");
    // Bit 1 of group 70 marks a STYLE entry that loads a shape file. Such an entry has an empty
    // name, so the file in group 3 is what identifies it.
    EXPECT_EQ(shapes.Find(70)->value.integer & 1, 1);
}

TEST(Tables, NextWalksInOrderSkippingErasedAndFollowsSearch) {
    TestSession session;
    for (const char* name : {"A", "B", "C"})
        MakeRecord("LAYER", name);
    // Layer 0 is there before the test adds any, so it comes first.
    EXPECT_EQ(Names("LAYER"), (std::vector<std::string>{"0", "A", "B", "C"}));
    // Search with setnext places the walk after the found record.
    HostList found(sds_tblsearch("LAYER", "a", 1));
    // The search for "a" found A and passed 1 as its last argument, so the walk goes on with B and
    // not with layer 0.
    HostList next(sds_tblnext("LAYER", 0));
    EXPECT_EQ(next.Text(2), "B");
    // An erased record (as a purge leaves it) is passed over.
    Drawing& drawing = session.drawing();
    drawing.SetErased(drawing.FindRecord(Table::Layer, "B"), true);
    EXPECT_EQ(Names("layer"), (std::vector<std::string>{"0", "A", "C"}));
    // Names has just walked the table to its end, and a further call without a restart must not
    // begin again at layer 0.
    HostList beyond(sds_tblnext("LAYER", 0));
    EXPECT_FALSE(beyond) << "at the end it stays at the end";
    EXPECT_TRUE(Names("UCS").empty());
}

TEST(Tables, BlockEntriesLeadIntoTheirDefinitions) {
    TestSession session;
    Point3 origin = {0, 0, 0};
    // The order of the three calls matters: BLOCK opens the definition, the POINT made next goes
    // into it, and ENDBLK closes it. The block is in the table once the last call has succeeded.
    HostList begin(sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "Mark", 10, origin, 70, 0, 0));
    ASSERT_EQ(sds_entmake(begin.get()), STATUS_OK);
    HostList point(sds_buildlist(TYPE_GROUP0, "POINT", 10, origin, 0));
    ASSERT_EQ(sds_entmake(point.get()), STATUS_OK);
    HostList end(sds_buildlist(TYPE_GROUP0, "ENDBLK", 0));
    ASSERT_EQ(sds_entmake(end.get()), STATUS_OK);
    EXPECT_EQ(Names("BLOCK"), (std::vector<std::string>{"Mark"}));
    EntityName block;
    ASSERT_EQ(sds_tblobjname("block", "MARK", &block), STATUS_OK);
    EntityName inside;
    // Given the block's own name, sds_entnext steps to the first entity of the definition. From
    // the last entity it reports an error and does not run on into the rest of the drawing.
    ASSERT_EQ(sds_entnext(&block, &inside), STATUS_OK);
    HostList first(sds_entget(&inside));
    EXPECT_EQ(first.Text(0), "POINT");
    EntityName beyond;
    EXPECT_EQ(sds_entnext(&inside, &beyond), STATUS_ERROR);
    // The block's record walks the same way.
    HostList entry(sds_entget(&block));
    // Group 330 names the owner, which for the block entity is its table record. A walk from there
    // has to arrive at the same POINT.
    EntityName record = entry.Find(330)->value.name;
    ASSERT_EQ(sds_entnext(&record, &inside), STATUS_OK);
    EXPECT_TRUE(SameName(inside, first.Find(-1)->value.name));
}

TEST(Dictionaries, TheNamedObjectDictionaryHoldsTheStandardOnes) {
    TestSession session;
    EntityName root;
    ASSERT_EQ(sds_namedobjdict(&root), STATUS_OK);
    HostList groups(sds_dictsearch(&root, "acad_group", 0));
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups.Text(0), "DICTIONARY");
    HostList styles(sds_dictsearch(&root, "ACAD_MLINESTYLE", 1));
    ASSERT_TRUE(styles);
    // The -1 group of a dictionary found by search is itself a name to search in, which is how
    // nested dictionaries are reached.
    HostList standard(sds_dictsearch(&styles.Find(-1)->value.name, "Standard", 0));
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard.Text(0), "MLINESTYLE");
    EXPECT_FALSE(HostList(sds_dictsearch(&root, "NOT_THERE", 0)));
}

TEST(Names, RegappAcceptsOnlyNewValidNames) {
    TestSession session;
    EXPECT_EQ(sds_regapp("ZTQ"), STATUS_OK);
    EXPECT_TRUE(HostList(sds_tblsearch("APPID", "ztq", 0)));
    // The name is taken by now, and the next line shows that a change of case does not make it
    // new.
    EXPECT_EQ(sds_regapp("ZTQ"), STATUS_ERROR);
    EXPECT_EQ(sds_regapp("ztq"), STATUS_ERROR);
    // The question mark is one of the characters that sds_snvalid refuses in SymbolNameRules,
    // where the space in "A B" is allowed.
    EXPECT_EQ(sds_regapp("A B?"), STATUS_ERROR);
    EXPECT_EQ(sds_regapp(""), STATUS_ERROR);
}

TEST(Names, SymbolNameRules) {
    TestSession session;
    struct Case {
        std::string name;
        int allowPipe;
        bool valid;
    };
    // A name may have 1 to 255 bytes, so 255 passes and 256 does not. The pipe depends on the
    // second argument: "a|b" fails with 0 and passes with 1. The last two rows need the lead byte
    // 0x81 to be read together with the byte after it; a check byte by byte would find a forbidden
    // '|' or '\\' there.
    const Case cases[] = {
        {"Walls", 0, true},
        {"墙体-1", 0, true},
        {"A B", 0, true},
        {"", 0, false},
        {std::string(256, 'x'), 0, false},
        {std::string(255, 'x'), 0, true},
        {"a<b", 0, false},
        {"a>b", 0, false},
        {"a/b", 0, false},
        {"a\\b", 0, false},
        {"a\"b", 0, false},
        {"a:b", 0, false},
        {"a;b", 0, false},
        {"a?b", 0, false},
        {"a*b", 0, false},
        {"a,b", 0, false},
        {"a=b", 0, false},
        {"a`b", 0, false},
        {"a|b", 0, false},
        {"a|b", 1, true},
        {"tab\tname", 0, false},
        // Two-byte characters whose trail bytes are '|' and '\\' are whole characters.
        {"\x81\x7C", 0, true},
        {"\x81\x5C", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sds_snvalid(c.name.c_str(), c.allowPipe) == STATUS_OK, c.valid)
            << c.name << " " << c.allowPipe;
}

TEST(Names, XstrcaseRaisesSingleByteLettersOnly) {
    TestSession session;
    // The final 'a' is the trail byte of a two-byte character and must not be raised to 'A', which
    // would turn it into another character. The literal is split because "\x81a" would be read as
    // one longer hexadecimal escape.
    char text[] = "abc墙xyz\x81"
                  "a";
    // The text is changed in place, and the pointer returned is the one passed in.
    EXPECT_EQ(sds_xstrcase(text), text);
    EXPECT_STREQ(text, "ABC墙XYZ\x81"
                       "a");
}

TEST(Variables, ValuesComeWithTheirTypes) {
    TestSession session;
    struct Case {
        const char* name;
        int type;
    };
    const Case cases[] = {{"cmdecho", TYPE_SHORT}, {"TEXTSIZE", TYPE_REAL},   {"Clayer", TYPE_STRING},
                          {"LIMMAX", TYPE_POINT},  {"INSBASE", TYPE_POINT3D}, {"MILLISECS", TYPE_LONG},
                          {"EXEDIR", TYPE_STRING}, {"ERRNO", TYPE_SHORT},     {"VIEWCTR", TYPE_POINT3D}};
    for (const Case& c : cases) {
        ResultBuffer value{};
        ASSERT_EQ(sds_getvar(c.name, &value), STATUS_OK) << c.name;
        EXPECT_EQ(value.type, c.type) << c.name;
        // A string value is a block from the host's heap that the caller has to release; the other
        // types lie inside the buffer. The check of live blocks at the end depends on this.
        if (value.type == TYPE_STRING)
            sds_free(value.value.string);
    }
    ResultBuffer value{};
    EXPECT_EQ(sds_getvar("NOSUCHVARIABLE", &value), STATUS_ERROR);
    ASSERT_EQ(sds_getvar("TEXTSIZE", &value), STATUS_OK);
    EXPECT_EQ(value.value.real, 2.5);
    ASSERT_EQ(sds_getvar("EXEDIR", &value), STATUS_OK);
    // The text is copied first, because the block is released on the next line and the checks
    // after it still need the path.
    std::string exedir = value.value.string;
    sds_free(value.value.string);
    EXPECT_EQ(exedir.substr(0, 3), "Z:\\");
    EXPECT_EQ(exedir.back(), '\\');
    EXPECT_EQ(session.Heap().live, 0u);
}

TEST(Variables, SettingChecksNameTypeAndValue) {
    TestSession session;
    MakeRecord("LAYER", "Frozen");
    // The lambda is called on the spot. It takes the layer's groups, replaces group 70 by 1, the
    // flag bit of a frozen layer, and returns the whole list for SetGroups to store. The other
    // groups have to be in that list too, or the layer would lose its name.
    session.drawing().SetGroups(session.drawing().FindRecord(Table::Layer, "Frozen"), [&] {
        GroupList groups =
            session.drawing().Object(session.drawing().FindRecord(Table::Layer, "Frozen"))->groups();
        for (Group& group : groups)
            if (group.code() == 70)
                group = Group::Integer(70, 1);
        return groups;
    }());
    struct Case {
        const char* what;
        const char* name;
        ResultBuffer* value;
        int status;
        int errnoValue;
    };
    Point3 corner = {100, 50, 0};
    // The rows run in order and share one session, so later rows see what earlier ones set:
    // TEXTSIZE becomes 3.5 and then 4. The error numbers form three groups here: 20 for a
    // read-only variable, 83 for an unknown name or a wrong type, and 22 for a value of the right
    // type that is not acceptable.
    const Case cases[] = {
        {"short", "CMDECHO", sds_buildlist(TYPE_SHORT, 0, 0), STATUS_OK, 0},
        {"real", "textsize", sds_buildlist(TYPE_REAL, 3.5, 0), STATUS_OK, 0},
        {"real from a short", "TEXTSIZE", sds_buildlist(TYPE_SHORT, 4, 0), STATUS_OK, 0},
        {"text", "CLAYER", sds_buildlist(TYPE_STRING, "0", 0), STATUS_OK, 0},
        {"2D point", "LIMMAX", sds_buildlist(TYPE_POINT, corner, 0), STATUS_OK, 0},
        {"errno is writable", "ERRNO", sds_buildlist(TYPE_SHORT, 0, 0), STATUS_OK, 0},
        {"read-only", "DWGNAME", sds_buildlist(TYPE_STRING, "x.dwg", 0), STATUS_ERROR, 20},
        {"read-only real", "PERIMETER", sds_buildlist(TYPE_REAL, 1.0, 0), STATUS_ERROR, 20},
        {"wrong type", "CMDECHO", sds_buildlist(TYPE_STRING, "1", 0), STATUS_ERROR, 83},
        {"unknown name", "NOSUCHVARIABLE", sds_buildlist(TYPE_SHORT, 1, 0), STATUS_ERROR, 83},
        {"missing layer", "CLAYER", sds_buildlist(TYPE_STRING, "Nowhere", 0), STATUS_ERROR, 22},
        {"frozen layer", "CLAYER", sds_buildlist(TYPE_STRING, "Frozen", 0), STATUS_ERROR, 22},
        {"colour out of range", "CECOLOR", sds_buildlist(TYPE_STRING, "300", 0), STATUS_ERROR, 22},
        {"missing style", "TEXTSTYLE", sds_buildlist(TYPE_STRING, "None", 0), STATUS_ERROR, 22},
    };
    for (const Case& c : cases) {
        // The lists were all built with the table above; each row's list is taken over here and
        // released at the end of its pass.
        HostList value(c.value);
        EXPECT_EQ(sds_setvar(c.name, value.get()), c.status) << c.what;
        // The error number is compared just for refused calls, so the 0 in the successful rows is
        // not checked.
        if (c.status != STATUS_OK) {
            EXPECT_EQ(testing::Errno(), c.errnoValue) << c.what;
        }
    }
    ResultBuffer value{};
    ASSERT_EQ(sds_getvar("TEXTSIZE", &value), STATUS_OK);
    // This is the short 4 from the third row, stored as a real because the variable is one.
    EXPECT_EQ(value.value.real, 4.0);
    ASSERT_EQ(sds_getvar("LIMMAX", &value), STATUS_OK);
    EXPECT_EQ(value.value.point[0], 100.0);
}

TEST(Variables, EachDrawingKeepsItsOwnAndTheSessionItsOwn) {
    TestSession session;
    Drawing& first = session.drawing();
    HostList size(sds_buildlist(TYPE_REAL, 9.0, 0));
    ASSERT_EQ(sds_setvar("TEXTSIZE", size.get()), STATUS_OK);
    HostList echo(sds_buildlist(TYPE_SHORT, 0, 0));
    ASSERT_EQ(sds_setvar("CMDECHO", echo.get()), STATUS_OK);
    // The new drawing becomes the active one, as DWGNAME shows below, so the calls that follow
    // read its variables. TEXTSIZE is back at 2.5 there, while CMDECHO keeps the 0 because it
    // belongs to the session.
    session.NewDrawing();
    ResultBuffer value{};
    ASSERT_EQ(sds_getvar("TEXTSIZE", &value), STATUS_OK);
    EXPECT_EQ(value.value.real, 2.5);
    ASSERT_EQ(sds_getvar("CMDECHO", &value), STATUS_OK);
    EXPECT_EQ(value.value.integer, 0);
    ASSERT_EQ(sds_getvar("DWGNAME", &value), STATUS_OK);
    EXPECT_STREQ(value.value.string, "Drawing2.dwg");
    sds_free(value.value.string);
    // Going back to the first drawing must bring back its 9.0, which shows that the value was set
    // aside and not overwritten by the new drawing's 2.5.
    Session::Get().SetActive(first);
    ASSERT_EQ(sds_getvar("TEXTSIZE", &value), STATUS_OK);
    EXPECT_EQ(value.value.real, 9.0);
}

TEST(Variables, AHiddenVariableIsUnknownToGetAndSetUntilCleared) {
    struct Case {
        const char* what;
        const char* hidden; // as the test hides it
        const char* asked;  // as the library names it
        // A function and not a finished list, because the table is set up before any TestSession
        // exists; the list is built inside the session of its own pass.
        ResultBuffer* (*newValue)();
    };
    const Case cases[] = {
        {"session variable", "cmdecho", "CMDECHO", [] { return sds_buildlist(TYPE_SHORT, 0, 0); }},
        {"drawing variable", "TEXTSIZE", "textsize", [] { return sds_buildlist(TYPE_REAL, 7.0, 0); }},
        {"text variable", "dimpost", "DIMPOST", [] { return sds_buildlist(TYPE_STRING, "<> mm", 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSession session;
        Session& host = Session::Get();
        // A copy, because it is compared with the variable's value after the refused call.
        const VarValue before = *host.Variable(c.asked);
        ASSERT_TRUE(host.HideVariable(c.hidden));

        ResultBuffer value{};
        // Errno is cleared before each call, so that the 83 read afterwards comes from that call
        // and not from an earlier one.
        host.SetErrno(0);
        EXPECT_EQ(sds_getvar(c.asked, &value), STATUS_ERROR);
        EXPECT_EQ(testing::Errno(), 83);
        HostList changed(c.newValue());
        host.SetErrno(0);
        EXPECT_EQ(sds_setvar(c.asked, changed.get()), STATUS_ERROR);
        EXPECT_EQ(testing::Errno(), 83);
        ASSERT_EQ(sds_getvar("OSMODE", &value), STATUS_OK) << "the others stay readable";

        host.ClearHiddenVariables();
        EXPECT_TRUE(*host.Variable(c.asked) == before) << "the refused value was not taken";
        // The same list that was refused is now accepted, so the refusal came from the hiding and
        // not from the value.
        EXPECT_EQ(sds_setvar(c.asked, changed.get()), STATUS_OK);
        ASSERT_EQ(sds_getvar(c.asked, &value), STATUS_OK);
        if (value.type == TYPE_STRING)
            sds_free(value.value.string);
        host.HideVariable(c.hidden); // left hidden for the next session to clear
    }
    // The last pass left DIMPOST hidden, so reading it here shows that starting a session clears
    // what an earlier one hid.
    TestSession session;
    ResultBuffer value{};
    ASSERT_EQ(sds_getvar("DIMPOST", &value), STATUS_OK) << "a new session shows every variable";
    sds_free(value.value.string);
    // Hiding reports failure for a name that is no variable, and also for a real one written with
    // a leading '$'.
    EXPECT_FALSE(Session::Get().HideVariable("NOSUCHVARIABLE"));
    EXPECT_FALSE(Session::Get().HideVariable("$OSMODE"));
    EXPECT_EQ(session.Heap().live, 0u);
}

} // namespace
} // namespace host
