// XDATA and XDLIST: items entered into an object's extended data, and the listing of that data.
#include "blocks_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace blocks_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// The entity's extended data, one "code value" per group.
std::vector<std::string> XdataOf(const EntityName& entity) {
    // The "*" asks for the data of all registered applications, so a test also sees whether the
    // data of another application was touched.
    ResultBuffer* applications = sds_buildlist(TYPE_STRING, "*", 0);
    ResultBuffer* list = sds_entgetx(&entity, applications);
    sds_relrb(applications);
    std::vector<std::string> groups;
    // The list begins with the ordinary groups of the entity, and the extended data follows the -3
    // node. Everything up to and including that node is left out, so a bare object gives an empty
    // result.
    bool inXdata = false;
    for (const ResultBuffer* node = list; node; node = node->next) {
        if (node->type == -3) {
            inXdata = true;
            continue;
        }
        if (!inXdata)
            continue;
        char value[600];
        // The group code decides which member of the value union is valid, so each branch must
        // read the matching one. The %g format drops trailing zeros: 2.5 becomes "1040 2.5" and
        // 4.0 becomes "1041 4".
        if (node->type == 1040 || node->type == 1041 || node->type == 1042)
            std::snprintf(value, sizeof value, "%g", node->value.real);
        else if (node->type >= 1010 && node->type <= 1013)
            std::snprintf(value, sizeof value, "%g,%g,%g", node->value.point[0], node->value.point[1],
                          node->value.point[2]);
        else if (node->type == 1070)
            std::snprintf(value, sizeof value, "%d", node->value.integer);
        else if (node->type == 1071)
            std::snprintf(value, sizeof value, "%d", node->value.longInteger);
        else
            std::snprintf(value, sizeof value, "%s", node->value.string);
        groups.push_back(std::to_string(node->type) + " " + value);
    }
    sds_relrb(list);
    return groups;
}

using Groups = std::vector<std::string>;

// Gives the entity extended data of the application: its 1001 group and the given nodes.
void GiveXdata(const EntityName& entity, const char* application, ResultBuffer* items) {
    // An application must be registered before an entity can carry its data.
    sds_regapp(application);
    // The list is fetched without extended data, so the change holds only this application's
    // block. Calls for OTHER and then MYAPP leave both on the entity, as the tests below rely on.
    ResultBuffer* list = sds_entget(&entity);
    ResultBuffer* xdata = sds_newrb(-3);
    xdata->next = sds_buildlist(1001, application, 0);
    // The items are linked into the entity list and released with it at the end, so the caller
    // must not free or reuse them.
    xdata->next->next = items;
    AppendNodes(&list, xdata);
    ASSERT_EQ(sds_entmod(list), STATUS_OK) << host::FormatList(list);
    sds_relrb(list);
}

// The text is entered first and 2.5 second, yet 2.5 is stored first, because every item is
// inserted right behind "1002 {".
TEST(ExtendedData, NewNameOnBareObjectGetsWholeBlockNewestFirst) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    RunLines(session, {"XDATA", Pick(line), "MYAPP", "STring", "two words", "Real", "2.5", "EXit"});
    EXPECT_EQ(XdataOf(line), (Groups{"1001 MYAPP", "1002 {", "1040 2.5", "1000 two words", "1002 }"}));
    EXPECT_THAT(session.Transcript(), HasSubstr("\nMYAPP新应用程序.\n"));
    EXPECT_THAT(session.Transcript(),
                HasSubstr("(MYAPP  (1002 . \"{\")  (1040 2.5000)  (1000 two words)(1002 . "
                          "\"}\") )\n新的数据被添加."));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("个字节的扩展数据")));
    // XdataOf has released its own lists by now, so a block still live here would be one that the
    // command left behind.
    EXPECT_EQ(session.Heap().live, 0u);
}

TEST(ExtendedData, EnterEndsTheLoopAndANewNameStillGetsItsBraces) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    // The empty line answers the option prompt in place of EXit. The name is new, so an empty pair
    // of braces is written even without items; a name that was already registered adds nothing in
    // that case.
    RunLines(session, {"XDATA", Pick(line), "EMPTY", ""});
    EXPECT_EQ(XdataOf(line), (Groups{"1001 EMPTY", "1002 {", "1002 }"}));
}

TEST(ExtendedData, KnownNameWithDataTakesItemsAfterItsOpeningBrace) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    GiveXdata(line, "OTHER", sds_buildlist(1070, 1, 0));
    GiveXdata(line, "MYAPP", sds_buildlist(1002, "{", 1000, "old", 1002, "}", 0));
    // The lower-case name has to find the registered MYAPP, and Xit has to end the loop just as
    // EXit does. The integer 7 and then the long 30000 are entered, so 30000 comes first, then 7,
    // then the old text.
    RunLines(session, {"XDATA", Pick(line), "myapp", "Integer", "7", "LOng", "30000", "Xit"});
    EXPECT_EQ(XdataOf(line), (Groups{"1001 OTHER", "1070 1", "1001 MYAPP", "1002 {", "1071 30000", "1070 7",
                                     "1000 old", "1002 }"}));
    EXPECT_THAT(session.Transcript(), HasSubstr("新应用程序.\nmyapp已经注册.\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr("\n实体有 "));
    EXPECT_EQ(session.Heap().live, 0u);
}

TEST(ExtendedData, KnownNameWithoutBracesGetsANewPairInItsOwnData) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    GiveXdata(line, "MYAPP", sds_buildlist(1000, "bare", 0));
    // The data of OTHER stands behind that of MYAPP and has braces. A search for an opening brace
    // that ran past the end of MYAPP would put 1.5 into the wrong application.
    GiveXdata(line, "OTHER", sds_buildlist(1002, "{", 1070, 1, 1002, "}", 0));
    RunLines(session, {"XDATA", Pick(line), "MYAPP", "Real", "1.5", "EXit"});
    EXPECT_EQ(XdataOf(line), (Groups{"1001 MYAPP", "1000 bare", "1002 {", "1040 1.5", "1002 }", "1001 OTHER",
                                     "1002 {", "1070 1", "1002 }"}));
}

TEST(ExtendedData, KnownNameAbsentFromTheObjectGetsAWholeBlock) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName bare = Line("0", 0), other = Line("0", 5);
    // The name is registered without being on any object. The two runs then cover an object
    // without extended data and one that holds only another application's; there the new block
    // goes behind the existing one.
    ASSERT_EQ(sds_regapp("KNOWN"), STATUS_OK);
    GiveXdata(other, "OTHER", sds_buildlist(1000, "x", 0));
    RunLines(session, {"XDATA", Pick(bare), "KNOWN", "Integer", "3", "EXit"});
    RunLines(session, {"XDATA", Pick(other), "KNOWN", "Integer", "4", "EXit"});
    EXPECT_EQ(XdataOf(bare), (Groups{"1001 KNOWN", "1002 {", "1070 3", "1002 }"}));
    EXPECT_EQ(XdataOf(other), (Groups{"1001 OTHER", "1000 x", "1001 KNOWN", "1002 {", "1070 4", "1002 }"}));
}

TEST(ExtendedData, KnownNameWithoutItemsAddsNothing) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    ASSERT_EQ(sds_regapp("KNOWN"), STATUS_OK);
    RunLines(session, {"XDATA", Pick(line), "KNOWN", "EXit"});
    EXPECT_TRUE(XdataOf(line).empty());
    EXPECT_THAT(session.Transcript(), HasSubstr("\n没有数据被添加."));
}

TEST(ExtendedData, RefusedNameEndsBeforeTheItemLoop) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    // The script stops after the refused name, and the missing option prompt in the transcript
    // shows that the item loop was never entered.
    RunLines(session, {"XDATA", Pick(line), "BAD*NAME"});
    EXPECT_TRUE(XdataOf(line).empty());
    EXPECT_THAT(session.Transcript(), HasSubstr("\n没有数据被添加."));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr("输入一个选项")));
}

TEST(ExtendedData, HandlesAndLayersAreChecked) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0), target = Line("0", 5);
    // Handle 0 is accepted and stored, although it names no object. The empty answer and FFFF0
    // store nothing and give one message between them; the layer NOPE is refused, while layer 0
    // exists in every drawing.
    RunLines(session, {"XDATA", Pick(line), "MYAPP", "Handle", "0", "Handle", "", "Handle", "FFFF0", "Handle",
                       Handle(target), "LAyer", "NOPE", "LAyer", "0", "EXit"});
    EXPECT_EQ(XdataOf(line),
              (Groups{"1001 MYAPP", "1002 {", "1003 0", "1005 " + Handle(target), "1005 0", "1002 }"}));
    EXPECT_EQ(CountOf(session.Transcript(), "\n无效 handle - handle 必须存在."), 1);
    EXPECT_EQ(CountOf(session.Transcript(), "\n无效图层名 - 图层必须存在."), 1);
}

TEST(ExtendedData, PointsAndDistancesAreStoredWhole) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    // The three kinds end up under group codes 1010, 1041 and 1042, with the values exactly as
    // they were typed.
    RunLines(session,
             {"XDATA", Pick(line), "MYAPP", "3Real", "1,2,3", "DISTance", "4", "SCale", "0.5", "EXit"});
    EXPECT_EQ(XdataOf(line), (Groups{"1001 MYAPP", "1002 {", "1042 0.5", "1041 4", "1010 1,2,3", "1002 }"}));
}

TEST(ExtendedData, NoRoomAddsNothing) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    const std::string chunk(250, 'a');
    ResultBuffer* items = nullptr;
    // 64 strings of 250 characters make 16000 bytes before any overhead. An entity has 16383 bytes
    // for extended data, so less than one more string of that size can fit.
    for (int i = 0; i < 64; ++i)
        AppendNodes(&items, sds_buildlist(1000, chunk.c_str(), 0));
    GiveXdata(line, "FULL", items);
    int32_t room = 0;
    ASSERT_EQ(sds_xdroom(&line, &room), STATUS_OK);
    // If the filler left more room, the command would succeed and the test would say nothing about
    // the refusal, so this is checked first.
    ASSERT_LT(room, 250);
    const Groups before = XdataOf(line);
    RunLines(session, {"XDATA", Pick(line), "MYAPP", "STring", chunk, "EXit"});
    EXPECT_EQ(XdataOf(line), before);
    EXPECT_THAT(session.Transcript(), HasSubstr("\n实体空间不足 - 没有新的数据被添加."));
    EXPECT_EQ(session.Heap().live, 0u);
}

TEST(ExtendedData, EscapeChangesNothingButKeepsTheRegistration) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0);
    // The escape comes after a complete item, so it shows that items aren't written to the entity
    // as they are entered. The registration happens earlier and outlives the cancelled command.
    RunLines(session, {"XDATA", Pick(line), "MYAPP", "STring", "x", "::escape"});
    EXPECT_TRUE(XdataOf(line).empty());
    ResultBuffer* record = sds_tblsearch("APPID", "MYAPP", 0);
    EXPECT_NE(record, nullptr);
    sds_relrb(record);
}

TEST(ExtendedData, ListingOfAllApplicationsAndOfOne) {
    host::TestSession session(VORL_HOST_DIR);
    EntityName line = Line("0", 0), target = Line("0", 5);
    GiveXdata(line, "FIRST",
              sds_buildlist(1002, "{", 1000, "text", 1070, 12, 1005, Handle(target).c_str(), 1002, "}", 0));
    Point3 at = {1, 2, 3};
    GiveXdata(line, "SECOND", sds_buildlist(1010, at, 1040, 2.5, 1071, 70000, 0));
    // An empty name lists every application on the object; a given name limits the listing to that
    // one.
    RunLines(session, {"XDLIST", Pick(line), ""});
    const std::string all = session.Transcript();
    EXPECT_THAT(all,
                HasSubstr("\n\n*注册的应用程序名: FIRST\n* 组码 1002, 开始或结束控制字符: {\n* 组码 1000, "
                          "ASCII字符串: text\n* 组码 1070, 16位整数: 12\n* 组码 1005, 数据库句柄: " +
                          Handle(target) + "\n* 组码 1002, 开始或结束控制字符: }"));
    // Reals are listed with four decimals. 70000 doesn't fit into 16 bits, so it needs group 1071
    // and not 1070.
    EXPECT_THAT(all,
                HasSubstr("\n\n*注册的应用程序名: SECOND\n* 组码 1010, 点: (1.0000,2.0000,3.0000)\n* 组码 "
                          "1040, 浮点: 2.5000\n* 组码 1071, 32位无符号长整数: 70000"));
    EXPECT_THAT(all, HasSubstr("\n\n实体有"));

    // A new session has a transcript of its own. The check that FIRST is absent would fail on the
    // first one, where the full listing already shows that name.
    host::TestSession second(VORL_HOST_DIR);
    EntityName other = Line("0", 0);
    GiveXdata(other, "FIRST", sds_buildlist(1000, "a", 0));
    GiveXdata(other, "SECOND", sds_buildlist(1000, "b", 0));
    RunLines(second, {"XDLIST", Pick(other), "SECOND"});
    EXPECT_THAT(second.Transcript(), HasSubstr("*注册的应用程序名: SECOND\n* 组码 1000, ASCII字符串: b"));
    EXPECT_THAT(second.Transcript(), Not(HasSubstr("FIRST")));

    // An object without extended data has its whole room of 16383 bytes free, and the listing must
    // report that figure.
    host::TestSession third(VORL_HOST_DIR);
    EntityName bare = Line("0", 0);
    RunLines(third, {"XDLIST", Pick(bare), ""});
    EXPECT_THAT(third.Transcript(),
                HasSubstr("\n应用程序名没有关联的扩展数据.\n\n实体有16383个字节的可用扩展数据空间."));
}

} // namespace
