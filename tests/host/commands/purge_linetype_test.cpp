// PURGE of layers and blocks by name, and -LINETYPE loading from linetype files.
#include "command_test_support.h"

#include "commands/entity_edit.h"
#include "commands/linetype_file.h"

#include "host/session.h"

#include "standin/replacefile.h"

#include <gmock/gmock.h>

#include <fstream>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Runs PURGE and -LINETYPE through the command interpreter and checks the returned status, the
// transcript and the records left in the drawing's tables. The purge tests set up used and unused
// layers or blocks, then send a name with the answers to the questions that follow it. The
// linetype tests mostly write small linetype files into the session's work folder, load from them
// by name and compare the table records. All steps of a test share one drawing, so a later step
// depends on what the earlier ones left there.
class PurgeTest : public CommandTest {};

TEST_F(PurgeTest, AnUnreferencedLayerIsPurgedAndTheOthersAreRefused) {
    AddLayer("unused");
    AddLayer("used");
    AddLayer("current");
    AddLayer("DEFPOINTS");
    AddLine(0, 0, 1, 0, "used");
    Session::Get().SetVariable("CLAYER", VarValue::Text("current"));
    struct Case {
        const char* name;
        int status;
        const char* message;
    };
    // The rows run in order on one drawing: the fifth deletes "unused", so the sixth sends the
    // same name and finds nothing. The name "defpoints" is sent in lower case, while the message
    // gives it as the layer was added.
    const Case cases[] = {
        {"0", STATUS_ERROR, "Layer \"0\" cannot be purged."},
        {"defpoints", STATUS_ERROR, "Layer \"DEFPOINTS\" cannot be purged."},
        {"current", STATUS_ERROR, "Layer \"current\" is the current layer and cannot be purged."},
        {"used", STATUS_ERROR, "Layer \"used\" is in use and cannot be purged."},
        {"unused", STATUS_OK, "Deleting layer \"unused\"."},
        {"unused", STATUS_ERROR, "No unreferenced layers found."},
    };
    for (const Case& row : cases) {
        // As the layer tools send it: the list ended by TYPE_NONE, both questions answered "Y".
        EXPECT_EQ(sds_command(TYPE_STRING, "purge", TYPE_STRING, "la", TYPE_STRING, row.name, TYPE_STRING,
                              "Y", TYPE_STRING, "Y", TYPE_NONE),
                  row.status)
            << row.name;
        // The six messages all differ, so text left in the transcript by an earlier row cannot
        // satisfy a later one.
        EXPECT_THAT(Transcript(), HasSubstr(row.message)) << row.name;
        // A refused purge must end as well; a command still waiting would take the next row's
        // "purge" as an answer.
        EXPECT_EQ(Interpreter::Get().runningCommand(), "") << row.name;
    }
    EXPECT_EQ(LayerState("unused"), "missing");
    // The text is colour, flags and linetype, so the layer that was refused is also unchanged.
    EXPECT_EQ(LayerState("used"), "7/0/Continuous");
}

TEST_F(PurgeTest, ABlockIsPurgedOnlyWhenNothingInsertsIt) {
    // A block is defined by a run of entmake calls in a fixed order: the BLOCK header, its
    // contents, then ENDBLK. Each list is released after its call. An ASSERT in here leaves only
    // the lambda, so the test itself would go on.
    auto defineBlock = [&](const char* name) {
        double base[3] = {0, 0, 0};
        ResultBuffer* begin = sds_buildlist(TYPE_GROUP0, "BLOCK", 2, name, 70, 0, 10, base, 0);
        ASSERT_EQ(sds_entmake(begin), STATUS_OK);
        sds_relrb(begin);
        double end[3] = {1, 1, 0};
        ResultBuffer* line = sds_buildlist(TYPE_GROUP0, "LINE", 10, base, 11, end, 0);
        ASSERT_EQ(sds_entmake(line), STATUS_OK);
        sds_relrb(line);
        ResultBuffer* close = sds_buildlist(TYPE_GROUP0, "ENDBLK", 0);
        ASSERT_EQ(sds_entmake(close), STATUS_OK);
        sds_relrb(close);
    };
    defineBlock("KEEP");
    defineBlock("DROP");
    // This insert is the one reference that separates KEEP from DROP.
    ASSERT_TRUE(MakeEntity(
        drawing(), {Group::Text(0, "INSERT"), Group::Text(2, "KEEP"), Group::Point(10, 0, 0, 0)}, nullptr));
    // Both questions are answered "Y", so the refusal can come only from the insert and not from
    // an answer.
    EXPECT_EQ(Words({"_.purge", "_block", "KEEP", "Y", "Y"}), STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("Block \"KEEP\" is in use and cannot be purged."));
    EXPECT_NE(drawing().FindBlock("KEEP"), nullptr);
    EXPECT_EQ(Words({"purge", "B", "DROP", "Y", "Y"}), STATUS_OK);
    EXPECT_EQ(drawing().FindBlock("DROP"), nullptr);
    // The block has to be gone both as a definition and as a block record; FindRecord gives 0 when
    // there is none.
    EXPECT_EQ(drawing().FindRecord(Table::BlockRecord, "DROP"), 0u);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(PurgeTest, NoToTheQuestionKeepsTheLayer) {
    AddLayer("spare");
    // The "Y" asks for each name to be verified and the "N" then refuses "spare". With nothing
    // purged the call returns an error.
    EXPECT_EQ(Words({"-PURGE", "LA", "spare", "Y", "N"}), STATUS_ERROR);
    EXPECT_EQ(LayerState("spare"), "7/0/Continuous");
    // Without verifying, every unreferenced match goes without a question.
    AddLayer("spare2");
    // The wildcard matches both layers. The "N" turns verifying off, so no further answers follow
    // it.
    EXPECT_EQ(Words({"-PURGE", "LA", "spare*", "N"}), STATUS_OK);
    EXPECT_EQ(LayerState("spare"), "missing");
    EXPECT_EQ(LayerState("spare2"), "missing");
}

class LinetypeTest : public CommandTest {
protected:
    // Writes a linetype record as its group 49 values, a slash and its group 40 length. Numbers
    // are cut and not rounded, and a minus sign uses up a place: 0.5 gives "0.500" but -0.25 gives
    // "-0.25". A record without a length would show "-1.0".
    std::string Pattern(const std::string& name) {
        Slot slot = drawing().FindRecord(Table::Ltype, name);
        if (!slot)
            return "missing";
        std::string pattern;
        for (const Group& group : Object(slot).groups())
            if (group.code() == 49)
                pattern += std::to_string(group.real()).substr(0, 5) + " ";
        const Group* length = Object(slot).Find(40);
        return pattern + "/ " + std::to_string(length ? length->real() : -1).substr(0, 4);
    }
};

TEST_F(LinetypeTest, TheHostsFileShipsTheUsualLinetypes) {
    std::string bytes;
    ASSERT_TRUE(standin::ReadFileContents(VORL_HOST_DIR "/vorl.lin", bytes));
    std::vector<LinetypeDefinition> definitions = ParseLinetypeFile(bytes);
    std::vector<std::string> names;
    for (const LinetypeDefinition& definition : definitions) {
        EXPECT_FALSE(definition.malformed) << definition.name;
        EXPECT_FALSE(definition.elements.empty()) << definition.name;
        names.push_back(definition.name);
    }
    EXPECT_THAT(names, ::testing::IsSupersetOf({"DASHED", "HIDDEN", "CENTER", "PHANTOM"}));
    // The raw bytes are searched because the parsed definitions do not show which line ends the
    // file has.
    EXPECT_THAT(bytes, HasSubstr("\r\n"));
}

TEST_F(LinetypeTest, LoadsFromTheHostsFileByDefault) {
    // The first empty word takes the default file, the second ends the command at its option
    // prompt.
    ASSERT_EQ(Words({"_.-linetype", "_load", "DASHED,CENTER", "", ""}), STATUS_OK);
    // The length adds up dashes and gaps without their signs: 0.5 + 0.25 = 0.75 here, and 1.25 +
    // 0.25 + 0.25 + 0.25 = 2 for CENTER.
    EXPECT_EQ(Pattern("DASHED"), "0.500 -0.25 / 0.75");
    EXPECT_EQ(Pattern("CENTER"), "1.250 -0.25 0.250 -0.25 / 2.00");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    // A linetype the file lacks stays missing and is reported.
    EXPECT_EQ(Words({"-linetype", "l", "NOSUCH", "vorl.lin", ""}), STATUS_OK);
    // A name that is not found is no failure of the call, so only the table and the transcript
    // show it.
    EXPECT_EQ(Pattern("NOSUCH"), "missing");
    EXPECT_THAT(Transcript(), HasSubstr("Linetype \"NOSUCH\" not found in file \"vorl.lin\"."));
}

TEST_F(LinetypeTest, AFileOfTheUserReplacesALoadedLinetypeAfterAsking) {
    std::string path = session().WorkPath("mine.lin");
    {
        // DOTS is the only name asked for below; the entry without a pattern that follows it must
        // not keep it from loading.
        std::ofstream file(path, std::ios::binary);
        file << ";; made by hand\r\n*DOTS,Dots . . .\r\nA,0,-.2\r\n*BROKEN,no pattern\r\n*TEXTY,with text\r\n"
                "A,.5,[\"X\",STANDARD,y=-.1,s=.2],-.25\r\n";
    }
    ASSERT_EQ(Words({"-linetype", "l", "DOTS", path.c_str(), ""}), STATUS_OK);
    EXPECT_EQ(Pattern("DOTS"), "0.000 -0.20 / 0.20");
    // Loaded again: the host asks; Enter reloads, and the command waits at its option prompt.
    std::ofstream(path, std::ios::binary) << "*DOTS,Dots\r\nA,0,-.4\r\n";
    // The same words as before now end differently: the last empty word goes to the reload
    // question, so one more Enter is needed to leave the command. The temporary stream above has
    // closed the file by the time the command reads it.
    ASSERT_EQ(Words({"-linetype", "l", "dots", path.c_str(), ""}), STATUS_OK);
    EXPECT_EQ(Pattern("DOTS"), "0.000 -0.40 / 0.40");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "-LINETYPE");
    EXPECT_EQ(Words({""}), STATUS_OK);
    // With EXPERT 2 or more it reloads without asking.
    Session::Get().SetVariable("EXPERT", VarValue::Short(2));
    std::ofstream(path, std::ios::binary) << "*DOTS,Dots\r\nA,0,-.8\r\n";
    ASSERT_EQ(Words({"-linetype", "l", "DOTS", path.c_str(), ""}), STATUS_OK);
    // Each rewrite uses another gap length, so the pattern shows that the file was read again.
    EXPECT_EQ(Pattern("DOTS"), "0.000 -0.80 / 0.80");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    // Definitions without a pattern, with shapes or with texts of a style the drawing lacks are
    // reported and not loaded.
    std::ofstream(path, std::ios::binary)
        << "*BROKEN,no pattern\r\n*SHAPY,s\r\nA,.5,[BOX,ltypeshp.shx,s=1],-.25\r\n"
           "*NOSTYLE,t\r\nA,.5,[\"X\",NOSUCH],-.25\r\n*LOOSE,t\r\nA,[\"X\",STANDARD],-.25\r\n";
    // All four names go in one call, which still returns STATUS_OK; each refusal is reported by
    // itself. LOOSE counts as malformed with its text item ahead of any dash length.
    ASSERT_EQ(Words({"-linetype", "l", "BROKEN,SHAPY,NOSTYLE,LOOSE", path.c_str(), ""}), STATUS_OK);
    for (const char* name : {"BROKEN", "SHAPY", "NOSTYLE", "LOOSE"})
        EXPECT_EQ(Pattern(name), "missing") << name;
    EXPECT_THAT(Transcript(), HasSubstr("\"BROKEN\" cannot be loaded: its pattern is malformed."));
    EXPECT_THAT(Transcript(), HasSubstr("\"LOOSE\" cannot be loaded: its pattern is malformed."));
    EXPECT_THAT(Transcript(), HasSubstr("\"SHAPY\" cannot be loaded: its shapes need a shape file"));
    EXPECT_THAT(Transcript(),
                HasSubstr("\"NOSTYLE\" cannot be loaded: its text style \"NOSUCH\" is not in the drawing."));
    // A file that is not there.
    EXPECT_EQ(Words({"-linetype", "l", "DOTS", "nowhere.lin", ""}), STATUS_OK);
    EXPECT_THAT(Transcript(), HasSubstr("Cannot find file \"nowhere.lin\"."));
}

TEST_F(LinetypeTest, TextItemsLoadWithTheirStyleOffsetsScaleAndRotation) {
    std::string path = session().WorkPath("texts.lin");
    // The comma inside "G,2" belongs to the text and must not split the item, and "standard" has
    // to find the style in either letter case.
    std::ofstream(path, std::ios::binary)
        << "*GAS,Gas "
           "---GAS---\r\nA,.5,-.2,[\"GAS\",STANDARD,x=-.1,y=-.05,s=.1,r=90],-.25,[\"G,2\",standard,a=45]\r\n";
    ASSERT_EQ(Words({"-linetype", "l", "GAS", path.c_str(), ""}), STATUS_OK);
    Slot slot = drawing().FindRecord(Table::Ltype, "GAS");
    ASSERT_NE(slot, 0u);
    std::string groups;
    for (const Group& group : Object(slot).groups()) {
        int code = group.code();
        // Keeps the text, the style pointer and the groups from 40 to 75, without 70, 72 and 73,
        // in the order the record holds them.
        if (code != 9 && code != 340 && (code < 40 || code > 75 || code == 70 || code == 72 || code == 73))
            continue;
        groups += std::to_string(group.code()) + "=";
        // Handles vary with the drawing, so the pointer is reduced to whether it names the
        // STANDARD style.
        if (group.code() == 340)
            groups += group.pointer() == Object(drawing().FindRecord(Table::Style, "STANDARD")).handle()
                          ? "S"
                          : "?";
        else if (group.code() >= 70 && group.code() < 80)
            groups += std::to_string(group.integer());
        else if (group.code() == 9)
            groups += group.text();
        else
            groups += std::to_string(group.real()).substr(0, 5);
        groups += " ";
    }
    // The length is 0.5 + 0.2 + 0.25 = 0.95; texts add nothing to it. Each text follows the gap it
    // was written after. In group 74, 2 marks a text and 1 more an absolute rotation, so "a="
    // gives 3. Angles are in radians: 90 degrees is 1.570 and 45 is 0.785. The second text gives
    // no scale or offsets, and they are stored as 0.
    EXPECT_EQ(groups,
              "40=0.950 49=0.500 74=0 49=-0.20 74=2 75=0 340=S 46=0.100 50=1.570 44=-0.10 45=-0.05 9=GAS "
              "49=-0.25 74=3 75=0 340=S 46=0.000 50=0.785 44=0.000 45=0.000 9=G,2 ");
}

TEST_F(LinetypeTest, ALoadedLinetypeServesTheLayerCommand) {
    AddLayer("A");
    // The two empty words take the default file and end -LINETYPE, so "-LAYER" starts a new
    // command within the same call.
    ASSERT_EQ(Words({"-linetype", "l", "HIDDEN", "", "", "-LAYER", "L", "hidden", "A", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("A"), "7/0/HIDDEN");
}

} // namespace
} // namespace host::testing
