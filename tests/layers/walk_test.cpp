// LAYWALK: the layer walk dialog (frozen layers at the start, the selection switching layers, marks
// across a pick, filters, restoring on close, purging) and its list menu with the statistics.
#include "layer_test_support.h"

#include "host/dxf.h"
#include "host/session.h"

#include "standin/dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// An item of the walk's list in a script line.
std::string Item(const char* name, bool marked = false) {
    // List items carry a two-character prefix: a star and a blank for a marked layer, two blanks
    // otherwise. Scripts must give the whole text, and the quotes keep the leading blanks, so A is
    // "  A" before it is marked and "* A" after.
    return std::string("\"") + (marked ? "* " : "  ") + name + "\"";
}

std::string ChooseMany(std::initializer_list<const char*> names) {
    // This sets the whole selection at once, so items left out are deselected. The names get the
    // unmarked prefix; a marked layer has to be named through Item with true instead.
    std::string line = "::choosemany 1042";
    for (const char* name : names)
        line += " " + Item(name);
    return line;
}

// The item lines of the last shown walk dialog's list: "* " before a selected item.
std::vector<std::string> ListedItems(const std::string& transcript) {
    // The search runs backwards because a script can show the walk several times. The title line
    // and the list box line are passed over before the items begin.
    std::size_t dialog = transcript.rfind("== dialog \"图层浏览");
    std::vector<std::string> items;
    if (dialog == std::string::npos)
        return items;
    std::istringstream lines(transcript.substr(dialog));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line); // the list box itself
    // Items are indented by six blanks, and the first line with less ends the list. What is left
    // of a line is the selection star or two blanks, then the item in quotes with its own mark
    // inside.
    while (std::getline(lines, line) && line.rfind("      ", 0) == 0)
        items.push_back(line.substr(6));
    return items;
}

// The ids grayed in the last popup menu shown.
std::set<int> GrayedItems(const std::string& transcript) {
    std::set<int> grayed;
    std::size_t menu = transcript.rfind("== popup menu");
    if (menu == std::string::npos)
        return grayed;
    std::istringstream lines(transcript.substr(menu));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("== ", 0) != 0)
        if (line.find("(grayed)") != std::string::npos)
            grayed.insert(std::stoi(line));
    return grayed;
}

// The last walk dialog as it was when it closed.
const standin::DialogView& LastWalk() {
    // The function returns a reference, so the empty view used when no walk was shown has to
    // outlive the call.
    static const standin::DialogView none;
    const std::vector<standin::ShownDialog>& shown = standin::ShownDialogs();
    for (auto dialog = shown.rbegin(); dialog != shown.rend(); ++dialog)
        if (dialog->templateName == "#142")
            return dialog->closed;
    return none;
}

std::string ClosingCaption() { return LastWalk().caption; }

// The walk list's items when it closed, "* " before the selected ones.
std::vector<std::string> ClosingItems() {
    std::vector<std::string> items;
    const standin::ControlView* list = LastWalk().Control(1042);
    if (!list)
        return items;
    for (std::size_t i = 0; i < list->items.size(); ++i) {
        bool selected = std::find(list->selected.begin(), list->selected.end(), static_cast<int>(i)) !=
                        list->selected.end();
        // Two prefixes meet here: the first two characters tell the selection, the next two the
        // mark. "  * A" is a marked layer that is not selected, "*   B" a selected one without a
        // mark.
        items.push_back((selected ? "* " : "  ") + list->items[i]);
    }
    return items;
}

const std::string kCaption = "图层浏览-图层数：";

// Turns an existing layer off in its record.
void TurnOff(const char* layer) {
    EntityName record;
    ASSERT_EQ(sds_tblobjname("LAYER", layer, &record), STATUS_OK);
    ResultBuffer* list = sds_entget(&record);
    // Group 62 is the layer's colour, and a negative number means off. Negating the absolute value
    // keeps an already negative colour negative, where a plain sign change would turn the layer
    // on.
    for (ResultBuffer* node = list; node; node = node->next)
        if (node->type == 62)
            node->value.integer = static_cast<int16_t>(-std::abs(node->value.integer));
    EXPECT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);
}

TEST(LayWalk, FrozenLayersAreThawedAndOffBeforeTheDialogOpens) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    MakeLayer("A", 1);
    MakeLayer("B", 0);
    MakeLayer("C", 1);
    RunLines(session, {"LAYWALK", "::click 2"});
    // Thawing alone would make A and C appear in the drawing, so the same names are sent again
    // with OFF.
    EXPECT_EQ(LayerCommands(session), (Commands{{"-LAYER", "T", "A,C", ""}, {"-LAYER", "OFF", "A,C", ""}}));
    // The layers that are on, 0 and B, open selected; the two just thawed open unselected. The
    // count of 4 in the caption includes layer 0.
    EXPECT_EQ(ListedItems(session.Transcript()),
              (std::vector<std::string>{"* \"  0\"", "  \"  A\"", "* \"  B\"", "  \"  C\""}));
    EXPECT_THAT(session.Transcript(), HasSubstr("== dialog \"" + kCaption + "4\" (#142)"));
    EXPECT_EQ(LayerState("A"), "off");
    // M sets the mark that a restoring close goes back to. No B appears here, as restoring is not
    // checked, but the group is still closed with E.
    EXPECT_EQ(CommandsNamed(session, {"Undo"}), (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "E"}}));
    EXPECT_EQ(AnswerOf(session, "c:laywalk"), LINK_OK);
    EXPECT_EQ(Variable("CMDECHO"), 1);
}

TEST(LayWalk, SelectedLayersAloneAreOnAndTheLastIsCurrent) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    for (const char* layer : {"A", "B", "C"})
        MakeLayer(layer, 0);
    // The script names B before A, yet the list order decides: the names go out as A,B, and B, the
    // lower item, becomes current.
    RunLines(session, {"LAYWALK", ChooseMany({"B", "A"}), "::click 2"});
    EXPECT_EQ(LayerState("A"), "on");
    EXPECT_EQ(LayerState("B"), "on");
    EXPECT_EQ(LayerState("C"), "off");
    EXPECT_EQ(LayerState("0"), "off");
    EXPECT_EQ(CurrentLayer(), "B");
    EXPECT_EQ(LayerCommands(session).back(), (std::vector<std::string>{"-LAYER", "ON", "A,B", ""}));

    // Deselecting everything leaves every layer off and the current layer as it was.
    host::TestSession again(VORL_HOST_DIR);
    UseOwnIniFile(again);
    MakeLayer("A", 0);
    // A negative colour makes B off from the start. With 0 turned off as well, A is the one
    // visible layer when the walk opens.
    MakeLayer("B", 0, -7);
    SetVariable("CLAYER", "A");
    TurnOff("0");
    RunLines(again, {"LAYWALK", "::choosemany 1042", "::click 2"});
    for (const char* layer : {"0", "A", "B"})
        EXPECT_EQ(LayerState(layer), "off") << layer;
    EXPECT_EQ(CurrentLayer(), "A");
}

TEST(LayWalk, MarksSurviveAPickAndComeOnAgain) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    for (const char* layer : {"A", "B", "C"})
        MakeLayer(layer, 0);
    EntityName onA = Line("A", 0);
    Line("C", 4);
    // B is marked, then goes off with the next selection; the pick chooses A. Closing forgets the
    // marks.
    RunLines(session, {"LAYWALK", "::dblclick 1042 " + Item("B"), ChooseMany({"A"}), "::click 1030",
                       Select({onA}), "", "::click 2", "LAYWALK", "::click 2"});
    std::string transcript = session.Transcript();
    std::size_t third = transcript.rfind("== dialog");
    ASSERT_NE(third, std::string::npos);
    // Cutting the text before the third dialog makes the one reopened after the pick the last.
    // There A is selected through the picked line, while B keeps its star inside the quotes but is
    // not selected.
    EXPECT_EQ(ListedItems(transcript.substr(0, third)),
              (std::vector<std::string>{"  \"  0\"", "* \"  A\"", "  \"* B\"", "  \"  C\""}));
    EXPECT_EQ(CountOf(transcript, "== dialog \"" + kCaption), 3);
    // A selected B without a mark is listed as * "  B", which does not contain the text searched
    // for, so this looks at the mark alone.
    EXPECT_THAT(ListedItems(transcript), Not(::testing::Contains(HasSubstr("* B"))));
}

TEST(LayWalk, DoubleClickMarksAndUnmarks) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    MakeLayer("A", 0);
    MakeLayer("B", 0);
    // Marking B changes its item text, so the second double click has to name it with the star. It
    // takes the mark away and leaves B selected.
    RunLines(session, {"LAYWALK", "::dblclick 1042 " + Item("A"), "::dblclick 1042 " + Item("B"),
                       "::dblclick 1042 " + Item("B", true), "::click 2"});
    EXPECT_EQ(ClosingItems(), (std::vector<std::string>{"    0", "  * A", "*   B"}));
    EXPECT_EQ(LayerState("A"), "off") << "a marked layer goes off with the next selection like any other";
    EXPECT_EQ(LayerState("B"), "on");
    EXPECT_THAT(LayerCommands(session),
                ::testing::Contains(std::vector<std::string>{"-LAYER", "ON", "B", ""}));
}

TEST(LayWalk, CancelledPick) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    MakeLayer("A", 0);
    // With Escape held: the message and the dialog again.
    RunLines(session, {"LAYWALK", "::dblclick 1042 " + Item("A"), "::click 1030", "::hold escape", "::escape",
                       "::release escape", "::click 2"});
    EXPECT_THAT(session.Transcript(), HasSubstr("函数被取消!"));
    EXPECT_EQ(CountOf(session.Transcript(), "== dialog \"" + kCaption), 2);

    // Otherwise the command ends, and the next run opens with the marks.
    host::TestSession other(VORL_HOST_DIR);
    UseOwnIniFile(other);
    MakeLayer("A", 0);
    MakeLayer("B", 0);
    RunLines(other,
             {"LAYWALK", "::dblclick 1042 " + Item("B"), "::click 1030", "::escape", "LAYWALK", "::click 2"});
    EXPECT_EQ(CountOf(other.Transcript(), "== dialog \"" + kCaption), 2)
        << "the first run ended at the cancel";
    EXPECT_THAT(other.Transcript(), Not(HasSubstr("函数被取消!")));
    EXPECT_EQ(
        CommandsNamed(other, {"Undo"}),
        (Commands{
            {"Undo", "BE"}, {"Undo", "M"}, {"Undo", "E"}, {"Undo", "BE"}, {"Undo", "M"}, {"Undo", "E"}}));
    EXPECT_THAT(ListedItems(other.Transcript()), ::testing::Contains(HasSubstr("\"* B\"")));
}

TEST(LayWalk, Filters) {
    struct Case {
        const char* filter;
        std::vector<const char*> on; // the layers on afterwards
        const char* count;           // the caption's count
        std::vector<std::string> listed;
    };
    // The filter text is upper-cased but the names are compared as they stand, so wa* finds WALL
    // and not wand. Without a star the whole name must match, which is why d does not find DOOR.
    // The single A in WALL or XWA cannot serve both letters of *A*A, so nothing is listed.
    const Case cases[] = {
        {"wa*", {"WALL"}, "1 of 5", {"*   WALL"}},
        {"*",
         {"0", "WALL", "wand", "DOOR", "XWA"},
         "5 of 5",
         {"*   0", "*   DOOR", "*   WALL", "*   wand", "*   XWA"}},
        {"wall", {"WALL"}, "1 of 5", {"*   WALL"}},
        {"*A*L", {"WALL"}, "1 of 5", {"*   WALL"}},
        {"*A*A", {}, "0 of 5", {}},
        {"d", {}, "0 of 5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        for (const char* layer : {"WALL", "wand", "DOOR", "XWA"})
            MakeLayer(layer, 0);
        // Enter applies the filter because the focus is on its combo box. Without that step it
        // closes the walk, as the second run of the restoring test does.
        RunLines(session, {"LAYWALK", std::string("::settext 1033 ") + c.filter, "::focus 1033", "::enter",
                           "::click 2"});
        EXPECT_EQ(ClosingCaption(), kCaption + c.count);
        EXPECT_EQ(ClosingItems(), c.listed);
        // Layers that the filter drops from the list are checked too, since they must go off and
        // not just disappear from view.
        for (const char* layer : {"0", "WALL", "wand", "DOOR", "XWA"}) {
            bool on = std::find_if(c.on.begin(), c.on.end(), [&](const char* name) {
                          return std::string(name) == layer;
                      }) != c.on.end();
            EXPECT_EQ(LayerState(layer), on ? "on" : "off") << layer;
        }
    }
}

TEST(LayWalk, FiltersTakeTwoByteCharactersWhole) {
    // "乤" has the trail byte of "a", which upper-casing must leave alone; "愫" is the trail byte of
    // "你" and the lead byte of "好", which a search must not find inside "你好".
    struct Case {
        const char* filter;
        std::vector<std::string> listed;
    };
    // In bytes 你好 is C4 E3 BA C3, and a plain search for 愫, E3 BA, would match across the two
    // characters. 乤 is 81 61; upper-casing its second byte would give 81 41, a different
    // character.
    const Case cases[] = {
        {"乤*", {"*   乤X"}},
        {"*愫*", {}},
        {"你*", {"*   你好"}},
        {"*好", {"*   你好"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        MakeLayer("\x81\x61X", 0);
        MakeLayer("\xC4\xE3\xBA\xC3", 0);
        RunLines(session, {"LAYWALK", std::string("::settext 1033 ") + c.filter, "::focus 1033", "::enter",
                           "::click 2"});
        std::vector<std::string> listed;
        for (const std::string& item : c.listed)
            listed.push_back(item == "*   乤X" ? "*   \x81\x61X" : "*   \xC4\xE3\xBA\xC3");
        EXPECT_EQ(ClosingItems(), listed);
    }
}

TEST(LayWalk, LongLayerNamesAndClearedFilterText) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    std::string longName(255, 'N');
    MakeLayer(longName.c_str(), 0);
    MakeLayer("B", 0);
    // A filter, then its text cleared: every layer is listed again, the shown one selected.
    RunLines(session, {"LAYWALK", "::choosemany 1042 \"  " + longName + "\"", "::settext 1033 B",
                       "::focus 1033", "::enter", "::settext 1033 \"\"", "::click 2"});
    EXPECT_EQ(CurrentLayer(), longName);
    // Clearing the text takes effect without Enter. B, the one layer the filter had left on, is
    // still selected in the full list.
    EXPECT_EQ(ClosingItems(), (std::vector<std::string>{"    0", "*   B", "    " + longName}));
    EXPECT_EQ(ClosingCaption(), kCaption + "3");
    const standin::ControlView* filter = LastWalk().Control(1035);
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(filter->enabled);
}

TEST(LayWalk, CancelWithRestoreLeavesTheDrawingAsBefore) {
    host::TestSession session(VORL_HOST_DIR);
    std::string ini = UseOwnIniFile(session);
    MakeLayer("A", 1);
    MakeLayer("B", 0);
    std::string before = host::WriteDxf(session.drawing());
    RunLines(session, {"LAYWALK", "::check 1040", ChooseMany({"B"}), "::click 2"});
    EXPECT_EQ(host::WriteDxf(session.drawing()), before);
    EXPECT_EQ(LayerState("A"), "on frozen");
    EXPECT_EQ(IniValue(ini, "LAYWALKRESTORE"), "1");
    // B goes back to the mark, which undoes the thaw, the switching and the new current layer in
    // one step. It is sent before E closes the group.
    EXPECT_EQ(CommandsNamed(session, {"Undo"}),
              (Commands{{"Undo", "BE"}, {"Undo", "M"}, {"Undo", "B"}, {"Undo", "E"}}));

    // Read back checked; Enter closes without going back.
    RunLines(session, {"LAYWALK", ChooseMany({"B"}), "::enter"});
    EXPECT_THAT(session.Transcript(), HasSubstr("1040 check box, checked: \"退出时恢复\""));
    EXPECT_EQ(LayerState("B"), "on");
    EXPECT_EQ(LayerState("0"), "off");
    // The first run gave four Undo commands and this one adds BE, M and E, which makes seven.
    EXPECT_EQ(CommandsNamed(session, {"Undo"}).size(), 7u) << "no second Back";
}

TEST(LayWalk, PurgedLayerLeavesTheListAndTheNextFilter) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    MakeLayer("A.B", 0);
    MakeLayer("A-B", 0);
    MakeLayer("USED", 0);
    Line("USED", 0);
    // The last selected layer becomes current, and the current layer is not purged: USED is last.
    RunLines(session, {"LAYWALK", ChooseMany({"A.B", "USED"}), "::click 1038", "::settext 1033 *",
                       "::focus 1033", "::enter", "::click 2"});
    // The backquote keeps the dot from matching the dash, or A-B, which is empty as well, would be
    // purged along with A.B.
    EXPECT_EQ(CommandsNamed(session, {"purge"}), (Commands{{"purge", "la", "A`.B", "Y", "Y"}}));
    EXPECT_EQ(LayerState("A.B"), "missing");
    EXPECT_EQ(LayerState("A-B"), "on");
    // Layers 0, A-B and USED remain. A list that still held the purged layer would make the *
    // filter count four.
    EXPECT_EQ(ClosingCaption(), kCaption + "3 of 3");
}

TEST(LayWalkMenu, StatesFollowTheSelectionMarksAndFilterTexts) {
    struct Case {
        const char* what;
        std::vector<std::string> before; // lines before the right click
        std::set<int> grayed;
    };
    // Without a selection 101, 105, 106 and 109 have nothing to work on; 110 takes one name, so it
    // is grayed for none and for several. 102 and 103 need a mark. 111 is grayed without a text or
    // when the text begins a saved one, and 112 is open in that last case. The walk opens with the
    // visible layers selected, here 0, A and B, hence 110 in the two filter rows.
    const Case cases[] = {
        {"none selected", {"::choosemany 1042"}, {101, 102, 103, 105, 106, 108, 109, 110, 111, 112}},
        {"one selected", {ChooseMany({"A"})}, {102, 103, 108, 111, 112}},
        {"two selected", {ChooseMany({"A", "B"})}, {102, 103, 108, 110, 111, 112}},
        {"a mark",
         {"::dblclick 1042 " + Item("A"), "::choosemany 1042"},
         {101, 105, 106, 108, 109, 110, 111, 112}},
        {"a saved filter's beginning",
         {"::settext 1033 WALL", "::rclick 1042", "::menu 111", "::settext 1033 WA"},
         {102, 103, 108, 110, 111}},
        {"a text no saved filter begins",
         {"::settext 1033 WALL", "::rclick 1042", "::menu 111", "::settext 1033 XY"},
         {102, 103, 108, 110, 112}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::TestSession session(VORL_HOST_DIR);
        UseOwnIniFile(session);
        MakeLayer("A", 0);
        MakeLayer("B", 0);
        std::vector<std::string> lines = {"LAYWALK"};
        lines.insert(lines.end(), c.before.begin(), c.before.end());
        lines.insert(lines.end(), {"::rclick 1042", "::escape", "::click 2"});
        RunLines(session, lines);
        EXPECT_EQ(GrayedItems(session.Transcript()), c.grayed);
    }
}

// A menu choice needs its own right click, and A and B are named with the star once 101 has marked
// them. 102 then takes the mark from A, the one selected item, and leaves B its own.
TEST(LayWalkMenu, MarkingReleasingAndFilterTexts) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    MakeLayer("A", 0);
    MakeLayer("B", 0);
    // Mark A and B, release A; copy B as the filter text, save it and delete it again.
    RunLines(session, {"LAYWALK", ChooseMany({"A", "B"}), "::rclick 1042", "::menu 101",
                       "::choosemany 1042 " + Item("A", true), "::rclick 1042", "::menu 102",
                       "::choosemany 1042 " + Item("B", true), "::rclick 1042", "::menu 110", "::rclick 1042",
                       "::menu 111", "::rclick 1042", "::menu 112", "::click 2"});
    // Deleting the filter text emptied the combo box's edit, which lists every layer again; a marked
    // layer is not selected then.
    EXPECT_EQ(ClosingItems(), (std::vector<std::string>{"    0", "    A", "  * B"}));
    const standin::ControlView* combo = LastWalk().Control(1033);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->items.empty()) << "the saved filter text was deleted";
    EXPECT_EQ(GrayedItems(session.Transcript()).count(112), 0u) << "B was saved when the menu showed";

    // Release all: the marks go, and every layer goes off but the selected unmarked ones (a
    // released item loses its selection).
    host::TestSession other(VORL_HOST_DIR);
    UseOwnIniFile(other);
    MakeLayer("A", 0);
    MakeLayer("B", 0);
    RunLines(other, {"LAYWALK", "::dblclick 1042 " + Item("A"), "::dblclick 1042 " + Item("B"),
                     "::choosemany 1042 " + Item("0") + " " + Item("B", true), "::rclick 1042", "::menu 103",
                     "::click 2"});
    EXPECT_EQ(ClosingItems(), (std::vector<std::string>{"*   0", "    A", "    B"}));
    EXPECT_EQ(LayerState("0"), "on");
    EXPECT_EQ(LayerState("A"), "off");
    EXPECT_EQ(LayerState("B"), "off");
}

TEST(LayWalkMenu, InvertSwitchesEveryItemAndKeepsMarksOn) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    for (const char* layer : {"A", "B", "C"})
        MakeLayer(layer, 0);
    // C is marked, then left out of the selection that names A. 106 swaps selected and unselected
    // items, so A goes off and 0, B and C come on; 109 counts these three. Click 1 closes the
    // statistics, click 2 the walk.
    RunLines(session, {"LAYWALK", "::dblclick 1042 " + Item("C"), ChooseMany({"A"}), "::rclick 1042",
                       "::menu 106", "::rclick 1042", "::menu 109", "::click 1", "::click 2"});
    EXPECT_EQ(LayerState("A"), "off");
    EXPECT_EQ(LayerState("B"), "on");
    EXPECT_EQ(LayerState("0"), "on");
    EXPECT_EQ(LayerState("C"), "on") << "marked";
    EXPECT_THAT(session.Transcript(), HasSubstr("1043 edit, disabled: \"3\""));
}

TEST(LayWalkMenu, ClearTurnsEverythingOffButTheMarks) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    for (const char* layer : {"A", "B", "C"})
        MakeLayer(layer, 0);
    RunLines(session, {"LAYWALK", "::dblclick 1042 " + Item("C"), ChooseMany({"A", "B"}), "::rclick 1042",
                       "::menu 105", "::click 2"});
    // C ends up on although its item is not selected: 105 empties the selection, and the mark
    // alone keeps the layer on. The star inside the item shows the mark; one in front would mean
    // selected.
    EXPECT_EQ(ClosingItems(), (std::vector<std::string>{"    0", "    A", "    B", "  * C"}));
    for (const char* layer : {"0", "A", "B"})
        EXPECT_EQ(LayerState(layer), "off") << layer;
    EXPECT_EQ(LayerState("C"), "on");
    const standin::ControlView* purge = LastWalk().Control(1038);
    ASSERT_NE(purge, nullptr);
    EXPECT_FALSE(purge->enabled);
}

TEST(LayWalkMenu, StatisticsCountLayersAndTheirObjects) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    for (const char* layer : {"A", "B", "C"})
        MakeLayer(layer, 0);
    // A gets four lines, C two and B none, so the selection has 4 + 0 + 2 = 6 objects on three
    // layers. The line on 0 is left out of the sum because 0 is not selected.
    for (int i = 0; i < 4; ++i)
        Line("A", i);
    Line("C", 10);
    Line("C", 12);
    Line("0", 14);
    RunLines(session, {"LAYWALK", ChooseMany({"A", "B", "C"}), "::rclick 1042", "::menu 109", "::click 1",
                       "::click 2"});
    // 1006 counts the layers of the drawing, 0 included, whether selected or not.
    EXPECT_THAT(session.Transcript(), HasSubstr("1006 edit, disabled: \"4\""));
    EXPECT_THAT(session.Transcript(), HasSubstr("1043 edit, disabled: \"3\""));
    EXPECT_THAT(session.Transcript(), HasSubstr("1045 edit, disabled: \"6\""));
}

TEST(LayWalkMenu, EverySelectedLayerCounts) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    // A long list checks that the selection is read in full and not cut at some smaller length. L0
    // to L249 and layer 0 make 251 layers but 250 objects, as 0 holds none.
    for (int i = 0; i < 250; ++i) {
        std::string name = "L" + std::to_string(i);
        MakeLayer(name.c_str(), 0);
        Line(name.c_str(), i);
    }
    RunLines(session, {"LAYWALK", "::rclick 1042", "::menu 104", "::rclick 1042", "::menu 109", "::click 1",
                       "::click 2"});
    EXPECT_THAT(session.Transcript(), HasSubstr("1043 edit, disabled: \"251\""));
    EXPECT_THAT(session.Transcript(), HasSubstr("1045 edit, disabled: \"250\""));
}

TEST(LayWalkMenu, UnreferencedLayers) {
    host::TestSession session(VORL_HOST_DIR);
    UseOwnIniFile(session);
    // FREE is used by nothing. DEFPOINTS is passed over although nothing lies on it, CUR because
    // it is current, USED for its line and INBLOCK for the line in block K.
    for (const char* layer : {"DEFPOINTS", "CUR", "FREE", "ANON", "USED", "INBLOCK"})
        MakeLayer(layer, 0);
    SetVariable("CLAYER", "CUR");
    Line("USED", 0);
    Block("K", {"INBLOCK"});
    Point3 origin = {0, 0, 0}, end = {1, 0, 0};
    // An anonymous block, with 1 in group 70 and *U as its name. Its line does not count as a use
    // of ANON, unlike the line in the named block K, so ANON is picked.
    runtime_testing::MakeBlock({sds_buildlist(TYPE_GROUP0, "BLOCK", 2, "*U", 70, 1, 10, origin, 0),
                                sds_buildlist(TYPE_GROUP0, "LINE", 8, "ANON", 10, origin, 11, end, 0),
                                sds_buildlist(TYPE_GROUP0, "ENDBLK", 0)});
    // Select unreferenced picks FREE and ANON; the statistics count them.
    RunLines(session, {"LAYWALK", "::rclick 1042", "::menu 107", "::rclick 1042", "::menu 109", "::click 1",
                       "::click 2"});
    EXPECT_THAT(session.Transcript(), HasSubstr("1043 edit, disabled: \"2\""));
    EXPECT_THAT(session.Transcript(), HasSubstr("1045 edit, disabled: \"0\""))
        << "block contents are not counted";
}

} // namespace
