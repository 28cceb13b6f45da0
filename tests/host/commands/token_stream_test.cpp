// The token stream of host commands: prefixes, letter case and abbreviations, commands that wait
// for the next call's items, pauses, refused items, unknown commands, the call log, typed lines and
// the text sds_sendmessage queues.
#include "command_test_support.h"

#include "input/input_state.h"

#include "host/command_line.h"
#include "host/session.h"

#include "standin/transcript.h"

#include <gmock/gmock.h>

namespace host::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Feeds the command interpreter from its different sources: program calls, answers typed by the
// user, whole typed lines and queued messages. The tests watch which prompt takes each item,
// mostly through layer states, the last entity and runningCommand. A command may outlive the call
// that started it, so many tests check that none is left waiting, since the next item would go to
// it and not start a new command. Typed answers are queued before the call that will ask for them.
class TokenStreamTest : public CommandTest {};

// Every spelling of the layer command and of its OFF option turns layer A off.
TEST_F(TokenStreamTest, CommandNamesAndOptionsTakePrefixesCaseAndAbbreviations) {
    struct Case {
        const char* command;
        const char* option;
    };
    const Case cases[] = {{"-LAYER", "OFF"}, {"-layer", "of"},  {"_.-layer", "_off"}, {"._LAYER", "Of"},
                          {".layer", "_OF"}, {"_layer", "oFF"}, {"LAYER", "OF"},      {"_.layer", "OFF"}};
    for (const Case& row : cases) {
        AddLayer("A", 3);
        EXPECT_EQ(Words({row.command, row.option, "A", ""}), STATUS_OK) << row.command << " " << row.option;
        // A layer that is off keeps its colour number with a minus sign, so 3 becomes -3.
        EXPECT_EQ(LayerState("A"), "-3/0/Continuous") << row.command << " " << row.option;
        EXPECT_EQ(Interpreter::Get().runningCommand(), "") << row.command;
    }
}

TEST_F(TokenStreamTest, ACommandWaitsForTheItemsOfTheNextCall) {
    AddLayer("A");
    AddLayer("B");
    // Running out of items at the name prompt is no error: the call returns STATUS_OK and the
    // command stays open.
    EXPECT_EQ(Words({"-LAYER", "F"}), STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "-LAYER");
    EXPECT_EQ(Variable("CMDNAMES"), "-LAYER");
    EXPECT_EQ(Words({"A"}), STATUS_OK);
    // The middle number holds the layer's flags: 1 is frozen, and 4, seen below for B, is locked.
    EXPECT_EQ(LayerState("A"), "7/1/Continuous");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "-LAYER");
    // The next item goes to the waiting command's option prompt, not to a new command.
    EXPECT_EQ(Words({"LO", "B", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("B"), "7/4/Continuous");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    EXPECT_EQ(Variable("CMDNAMES"), "");
}

TEST_F(TokenStreamTest, ItemsAfterAFinishedCommandStartTheNext) {
    // No empty words are needed between these commands: each UNDO ends by itself once its option
    // is complete, and the next item is read as a command name.
    EXPECT_EQ(Words({".undo", "a", "off", ".undo", "g"}), STATUS_OK);
    EXPECT_FALSE(UndoLog::Get().automatic());
    EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 1);
    // Closes the group and turns automatic undo back on, so the log is left as it was found.
    EXPECT_EQ(Words({".undo", "e", ".undo", "a", "on"}), STATUS_OK);
    EXPECT_TRUE(UndoLog::Get().automatic());
    EXPECT_EQ(UndoLog::Get().OpenGroups(drawing()), 0);
}

TEST_F(TokenStreamTest, RefusedItemsAndUnknownCommandsFailTheCallAndDropTheRest) {
    AddLayer("A");
    struct Case {
        std::vector<const char*> words;
        const char* message;
    };
    // Each row has the words for freezing layer A behind the bad one. If the rest of the call were
    // still run, A would show the frozen flag.
    const Case cases[] = {
        {{"-LAYER", "XYZ", "F", "A", ""}, "Invalid option keyword."},
        {{"FROBNICATE", "-LAYER", "F", "A", ""}, "Unknown command \"FROBNICATE\""},
        {{"UNDO", "nope", "-LAYER", "F", "A", ""}, "Requires an integer value or an option keyword."},
        {{"MOVE", "L", "", "here", "-LAYER", "F", "A", ""}, "Invalid point."},
    };
    for (const Case& row : cases) {
        // Gives the MOVE row a last object for its "L", so that the row gets as far as the point
        // prompt before it fails.
        AddLine(0, 0, 1, 0);
        std::vector<Item> items;
        for (const char* word : row.words)
            items.push_back(Item{TYPE_STRING, word});
        Chain chain(items);
        EXPECT_EQ(sds_cmd(chain.head()), STATUS_ERROR) << row.words[0];
        EXPECT_THAT(Transcript(), HasSubstr(row.message)) << row.words[0];
        EXPECT_EQ(LayerState("A"), "7/0/Continuous") << row.words[0];
        EXPECT_EQ(Interpreter::Get().runningCommand(), "") << row.words[0];
    }
}

TEST_F(TokenStreamTest, AnItemOfAWrongKindIsRefused) {
    AddLayer("A");
    // A point where the layer command wants an option; a number where it wants a name list is text
    // only as a word, so a real is refused there too.
    EXPECT_EQ(Run({{TYPE_STRING, "-LAYER"}, PointItem(TYPE_POINT, 1, 2)}), STATUS_ERROR);
    // The call before failed and left no command behind, so "-LAYER" here starts afresh and is not
    // taken as an option.
    EXPECT_EQ(Run({{TYPE_STRING, "-LAYER"}, {TYPE_STRING, "F"}, {TYPE_REAL, 2.5}}), STATUS_ERROR);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    // A command name must be a word.
    EXPECT_EQ(Run({{TYPE_SHORT, 3}}), STATUS_ERROR);
}

TEST_F(TokenStreamTest, ALoneEnterAtTheCommandPromptDoesNothing) {
    std::string before = DrawingImage(drawing());
    EXPECT_EQ(Words({""}), STATUS_OK);
    EXPECT_EQ(Words({"", "", ""}), STATUS_OK);
    // The image of the whole drawing is compared, so a change to something other than an entity
    // can show up too.
    EXPECT_TRUE(SameImage(DrawingImage(drawing()), before));
}

TEST_F(TokenStreamTest, APauseTakesOneAnswerFromTheUser) {
    Slot line = AddLine(0, 0, 1, 0);
    session().Type({"5,2"});
    EXPECT_EQ(Run({{TYPE_STRING, "move"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""},
                   PointItem(TYPE_POINT, 0, 0),
                   {TYPE_STRING, "\\"}}),
              STATUS_OK);
    // The displacement runs from the base point 0,0 to the typed 5,2. Both ends move by it: x goes
    // from 0 to 5 at the start and from 1 to 6 at the end.
    EXPECT_EQ(Object(line).Find(10)->point()[0], 5);
    EXPECT_EQ(Object(line).Find(10)->point()[1], 2);
    EXPECT_EQ(Object(line).Find(11)->point()[0], 6);
    EXPECT_FALSE(session().UserFailed());
}

TEST_F(TokenStreamTest, ACancelledPauseEndsTheCommandWithCancel) {
    Slot line = AddLine(0, 0, 1, 0);
    // The cancel is typed ahead and reached only at the pause, after the object and the base point
    // have been taken.
    session().Type({"::escape"});
    EXPECT_EQ(Run({{TYPE_STRING, "move"},
                   {TYPE_ENAME, Name(line)},
                   {TYPE_STRING, ""},
                   PointItem(TYPE_POINT, 0, 0),
                   {TYPE_STRING, "\\"},
                   {TYPE_STRING, "-LAYER"}}),
              STATUS_CANCEL);
    EXPECT_EQ(Object(line).Find(10)->point()[0], 0);
    // The "-LAYER" behind the pause was dropped with the rest of the call; had it run, it would be
    // waiting here.
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    EXPECT_THAT(Transcript(), HasSubstr("*Cancel*"));
}

TEST_F(TokenStreamTest, APauseAtTheSelectionTakesTheUsersWholeSelection) {
    Slot first = AddLine(0, 0, 1, 0);
    Slot second = AddLine(0, 5, 1, 5);
    char handles[64];
    std::snprintf(handles, sizeof handles, "::select %llX %llX",
                  static_cast<unsigned long long>(Object(first).handle()),
                  static_cast<unsigned long long>(Object(second).handle()));
    // Two typed lines serve one pause: the first picks both objects by their hexadecimal handles,
    // the second is the Enter that ends the selection.
    session().Type({handles, ""});
    EXPECT_EQ(Words({"_erase", "\\", "-LAYER", "N", "X", ""}), STATUS_OK);
    EXPECT_TRUE(Object(first).erased());
    EXPECT_TRUE(Object(second).erased());
    // The user's Enter ended the selection, so the next item started a new command.
    EXPECT_EQ(LayerState("X"), "7/0/Continuous");
}

TEST_F(TokenStreamTest, ACommandAHandlerLeavesWaitingIsCancelledAndRecorded) {
    AddLayer("A");
    // Listing the layers brings the command back to its option prompt, and with no more items it
    // waits there.
    EXPECT_EQ(Words({"layer", "?", "*"}), STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "LAYER");
    // Going back to the command prompt is what cancels the waiting command and records its name.
    // No text was queued, so no word comes back for the command line.
    EXPECT_EQ(Interpreter::Get().BeforePrompt(), std::nullopt);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    EXPECT_THAT(Interpreter::Get().leftPending(), ElementsAre("LAYER"));
    EXPECT_EQ(Variable("CMDNAMES"), "");
    // The next call starts afresh.
    EXPECT_EQ(Words({"-LAYER", "F", "A", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("A"), "7/1/Continuous");
    // The list still holds the earlier name and only that: a command that finishes within its call
    // adds nothing, and a new call does not clear the list.
    EXPECT_THAT(Interpreter::Get().leftPending(), ElementsAre("LAYER"));
}

TEST_F(TokenStreamTest, TheCallLogRecordsEachCallAsItsItems) {
    Slot line = AddLine(0, 0, 1, 0);
    EntityName name = Name(line);
    double point[3] = {1, 2, 0};
    // The status of the two calls is not checked; they are made for the records they leave, each
    // under the name of the function called.
    sds_command(TYPE_STRING, "MOVE", TYPE_ENAME, &name, TYPE_STRING, "", TYPE_POINT, point, TYPE_REAL, 2.5,
                0);
    Chain chain({{TYPE_STRING, "-LAYER"},
                 {TYPE_STRING, "c"},
                 {TYPE_SHORT, 3},
                 {TYPE_STRING, "0"},
                 {TYPE_STRING, ""}});
    sds_cmd(chain.head());
    std::vector<CallRecord> commands = session().Calls().Calls("sds_command");
    ASSERT_EQ(commands.size(), 1u);
    char entity[48];
    std::snprintf(entity, sizeof entity, "<Entity name: %d,%d>", name.word[0], name.word[1]);
    // The record has one text per item, without the type codes or the closing 0. Words are quoted,
    // a point becomes a list and an entity shows the two words of its name.
    EXPECT_THAT(commands[0].arguments, ElementsAre("\"MOVE\"", entity, "\"\"", "(1 2 0)", "2.5"));
    std::vector<CallRecord> cmds = session().Calls().Calls("sds_cmd");
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_THAT(cmds[0].arguments, ElementsAre("\"-LAYER\"", "\"c\"", "3", "\"0\"", "\"\""));
}

TEST_F(TokenStreamTest, TypeNoneEndsTheItemsAsZeroDoes) {
    AddLayer("A");
    // The items behind TYPE_NONE must have no effect: the extra word would otherwise be taken as a
    // command name and fail the call.
    EXPECT_EQ(sds_command(TYPE_STRING, "-LAYER", TYPE_STRING, "F", TYPE_STRING, "A", TYPE_STRING, "",
                          TYPE_NONE, TYPE_STRING, "never read"),
              STATUS_OK);
    EXPECT_EQ(LayerState("A"), "7/1/Continuous");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
    // An item of a type no command takes ends the list with an error.
    EXPECT_EQ(sds_command(TYPE_STRING, "-LAYER", TYPE_VOID, 0), STATUS_ERROR);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(TokenStreamTest, AliasesOfTheCommandLineNameHostCommands) {
    std::string error;
    // Each alias line gives the short name, a comma and the command behind an asterisk.
    ASSERT_TRUE(CommandLine::Get().LoadAliasText("L, *LINE\nLA, *-LAYER\n", "test.pgp", &error)) << error;
    Slot before = drawing().LastEntity();
    // The aliases work inside a program's call, and "_la" shows that they take a prefix and either
    // letter case as command names do.
    EXPECT_EQ(Words({"L", "0,0", "3,4", "", "_la", "n", "Walls", ""}), STATUS_OK);
    Slot made = drawing().LastEntity();
    ASSERT_NE(made, before);
    EXPECT_EQ(Object(made).type(), "LINE");
    EXPECT_EQ(Object(made).Find(11)->point()[1], 4);
    EXPECT_EQ(LayerState("Walls"), "7/0/Continuous");
}

TEST_F(TokenStreamTest, TypedPointsTakeRelativeAndWorldForms) {
    // A user system moved by (10, 0, 0): plain points are in it, "*" points are in the world.
    Session::Get().SetVariable("UCSORG", VarValue::Point3(10, 0, 0));
    // The first point 1,1 is 11,1 in the world, and "@2,0" adds 2 to it, giving 13,1. The three
    // points make two lines, and the last entity is the second one, from 13,1,0 to 0,0,5.
    EXPECT_EQ(Words({"LINE", "1,1", "@2,0", "*0,0,5", ""}), STATUS_OK);
    Slot second = drawing().LastEntity();
    const DbObject& last = Object(second);
    EXPECT_EQ(last.Find(10)->point()[0], 13); // @2,0 from 1,1 of the user's system
    EXPECT_EQ(last.Find(11)->point()[0], 0);
    EXPECT_EQ(last.Find(11)->point()[2], 5);
}

TEST_F(TokenStreamTest, ATypedLineRunsItsWordsAndAsksTheUserForTheRest) {
    AddLayer("B");
    session().Type({"F", "B", ""});
    // The line's own words make B the current layer. The command then still waits at its option
    // prompt, and the three typed answers go to it, the last one ending it.
    LineResult result = Interpreter::Get().RunLine("-LAYER S B");
    EXPECT_TRUE(result.known);
    EXPECT_FALSE(result.call);
    EXPECT_EQ(Variable("CLAYER"), "B");
    // "F" then "B": freezing the current layer is refused.
    EXPECT_EQ(LayerState("B"), "7/0/Continuous");
    EXPECT_THAT(Transcript(), HasSubstr("Cannot freeze layer \"B\".  It is the CURRENT layer."));
    // A refused freeze is only a message to the user and does not count as a failure of the typed
    // input.
    EXPECT_FALSE(session().UserFailed());
    EXPECT_FALSE(Interpreter::Get().RunLine("NOSUCHTHING").known);
}

TEST_F(TokenStreamTest, SentTextRunsAtTheCommandLineAfterTheHandler) {
    // In the queued text "^C" cancels, "^P" switches the lowest bit of MENUECHO, and each blank
    // acts as Enter. The first of the two blanks at the end finishes "4,0" and the second is an
    // empty answer.
    QueueMessage("^C^PLINE 0,0 4,0  ");
    int echo = std::stoi(Variable("MENUECHO"));
    // Only the command word is handed back. The points stay queued and answer the prompts once
    // RunLine has started the command.
    std::optional<std::string> word = Interpreter::Get().BeforePrompt();
    ASSERT_TRUE(word);
    EXPECT_EQ(*word, "LINE");
    EXPECT_EQ(std::stoi(Variable("MENUECHO")), echo ^ 1);
    Slot before = drawing().LastEntity();
    EXPECT_TRUE(Interpreter::Get().RunLine(*word).known);
    Slot made = drawing().LastEntity();
    ASSERT_NE(made, before);
    EXPECT_EQ(Object(made).Find(11)->point()[0], 4);
    // The second blank was Enter at the line's prompt: nothing is left for the next command.
    EXPECT_EQ(Interpreter::Get().BeforePrompt(), std::nullopt);
    EXPECT_FALSE(session().UserFailed());
}

TEST_F(TokenStreamTest, SentCancelEndsATypedAheadCommand) {
    // The cancel arrives when the first LINE has just one point, so that command draws nothing.
    // The second has both its points but no Enter to end it.
    QueueMessage("LINE 0,0 ^CLINE 1,1 2,2 ");
    std::optional<std::string> word = Interpreter::Get().BeforePrompt();
    ASSERT_TRUE(word);
    Slot before = drawing().LastEntity();
    Interpreter::Get().RunLine(*word); // cancelled after its first point
    EXPECT_EQ(drawing().LastEntity(), before);
    // The first command stopped at the cancel and left the words behind it in the queue, so the
    // next prompt finds the second LINE.
    word = Interpreter::Get().BeforePrompt();
    ASSERT_TRUE(word);
    // Supplies the Enter that the queued text lacks; without it the command would go on asking for
    // points.
    session().Type({""});
    Interpreter::Get().RunLine(*word);
    ASSERT_NE(drawing().LastEntity(), before);
    EXPECT_EQ(Object(drawing().LastEntity()).Find(10)->point()[0], 1);
}

TEST_F(TokenStreamTest, AVariableNameSetsTheVariable) {
    struct Case {
        std::vector<const char*> words;
        const char* variable;
        const char* value;
    };
    // The values are compared as stored, not as typed: "bylayer" becomes upper case, "yellow"
    // becomes colour 2, "on" and "off" become 1 and 0, and 3.5 reads back with six decimals.
    const Case cases[] = {
        {{"CECOLOR", "1"}, "CECOLOR", "1"},      {{"_.cecolor", "bylayer"}, "CECOLOR", "BYLAYER"},
        {{"cecolor", "yellow"}, "CECOLOR", "2"}, {{"blipmode", "on"}, "BLIPMODE", "1"},
        {{"BLIPMODE", "off"}, "BLIPMODE", "0"},  {{"textsize", "3.5"}, "TEXTSIZE", "3.500000"},
        {{"expert", "2"}, "EXPERT", "2"},
    };
    for (const Case& row : cases) {
        std::vector<Item> items;
        for (const char* word : row.words)
            items.push_back(Item{TYPE_STRING, word});
        Chain chain(items);
        EXPECT_EQ(sds_cmd(chain.head()), STATUS_OK) << row.words[0];
        EXPECT_EQ(Variable(row.variable), row.value) << row.words[0] << " " << row.words[1];
    }
    // Values the variable does not take are refused; a read-only variable only shows its value.
    EXPECT_EQ(Words({"CECOLOR", "300"}), STATUS_ERROR);
    EXPECT_EQ(Words({"CLAYER", "nosuchlayer"}), STATUS_ERROR);
    // The refused name leaves the current layer as it was.
    EXPECT_EQ(Variable("CLAYER"), "0");
    EXPECT_EQ(Words({"CMDACTIVE"}), STATUS_OK);
    EXPECT_THAT(Transcript(), HasSubstr("(read only)"));
}

TEST_F(TokenStreamTest, EchoFollowsCmdecho) {
    AddLayer("A");
    sds_command(TYPE_STRING, "-LAYER", TYPE_STRING, "F", TYPE_STRING, "A", TYPE_STRING, "", 0);
    EXPECT_THAT(Transcript(), HasSubstr("Enter name list of layer(s) to freeze: A"));
    // The transcript keeps earlier output, so it is cleared before the silent call to leave
    // nothing from the first one.
    standin::Transcript::Get().Clear();
    Session::Get().SetVariable("CMDECHO", VarValue::Short(0));
    sds_command(TYPE_STRING, "-LAYER", TYPE_STRING, "T", TYPE_STRING, "A", TYPE_STRING, "", 0);
    // Only the echo is switched off; the layer was still thawed.
    EXPECT_EQ(LayerState("A"), "7/0/Continuous");
    EXPECT_THAT(Transcript(), Not(HasSubstr("to thaw")));
}

} // namespace
} // namespace host::testing
