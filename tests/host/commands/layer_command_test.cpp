// -LAYER with the item sequences the layer tools send, and their effect on the layer records.
#include "command_test_support.h"

#include "../host_test_support.h"

#include "host/dxf.h"

#include "host/session.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

class LayerCommandTest : public CommandTest {
protected:
    LayerCommandTest() {
        AddLayer("A", 1);
        AddLayer("B", 2);
        AddLayer("C", -3, 1); // off and frozen
        AddLayer("D", 4, 4);  // locked
    }

    std::string States() {
        std::string states;
        for (const char* name : {"0", "A", "B", "C", "D"})
            states += std::string(name) + "=" + LayerState(name) + " ";
        return states;
    }
};

// Each row: the items after "-LAYER" as a layer tool sends them, and the states they leave.
TEST_F(LayerCommandTest, SequencesOfTheLayerTools) {
    struct Case {
        std::vector<const char*> items;
        const char* states;
    };
    const Case cases[] = {
        // Visibility by pick: off, freeze, lock of a list.
        {{"OF", "A,B", ""},
         "0=7/0/Continuous A=-1/0/Continuous B=-2/0/Continuous C=-3/1/Continuous D=4/4/Continuous "},
        {{"F", "A,B", ""},
         "0=7/0/Continuous A=1/1/Continuous B=2/1/Continuous C=-3/1/Continuous D=4/4/Continuous "},
        {{"LO", "A,B", ""},
         "0=7/0/Continuous A=1/4/Continuous B=2/4/Continuous C=-3/1/Continuous D=4/4/Continuous "},
        // Switching all layers: every pattern, a trailing comma, thaw keeps the lock bit.
        {{"ON", "*", ""},
         "0=7/0/Continuous A=1/0/Continuous B=2/0/Continuous C=3/1/Continuous D=4/4/Continuous "},
        {{"T", "*", ""},
         "0=7/0/Continuous A=1/0/Continuous B=2/0/Continuous C=-3/0/Continuous D=4/4/Continuous "},
        {{"U", "A,D,", ""},
         "0=7/0/Continuous A=1/0/Continuous B=2/0/Continuous C=-3/1/Continuous D=4/0/Continuous "},
        // Isolation in one call: current A, all others off (with the question answered), then some on.
        {{"S", "A", "OFF", "*", "Y", "ON", "B,C,", ""},
         "0=-7/0/Continuous A=-1/0/Continuous B=2/0/Continuous C=3/1/Continuous D=-4/4/Continuous "},
        // Undoing isolation, one option per call in the layer tools; here in sequence.
        {{"THAW", "C,", "FREEZE", "B,", "SET", "B", "LOCK", "A,", "UNLOCK", "D,", ""},
         "0=7/0/Continuous A=1/4/Continuous B=2/1/Continuous C=-3/0/Continuous D=4/0/Continuous "},
        // Empty name lists return to the option prompt with no change.
        {{"T", "", ""},
         "0=7/0/Continuous A=1/0/Continuous B=2/0/Continuous C=-3/1/Continuous D=4/4/Continuous "},
        // Colour by a typed number and by a name; Enter at the names gives the current layer.
        {{"c", "5", "A", "C", "red", "", ""},
         "0=1/0/Continuous A=5/0/Continuous B=2/0/Continuous C=-3/1/Continuous D=4/4/Continuous "},
        // Names that match nothing are reported and skipped.
        {{"F", "A,NOPE,B", ""},
         "0=7/0/Continuous A=1/1/Continuous B=2/1/Continuous C=-3/1/Continuous D=4/4/Continuous "},
        // Wild cards in any letter case.
        {{"OFF", "[ab]", ""},
         "0=7/0/Continuous A=-1/0/Continuous B=-2/0/Continuous C=-3/1/Continuous D=4/4/Continuous "},
    };
    for (const Case& row : cases) {
        AddLayer("A", 1);
        AddLayer("B", 2);
        AddLayer("C", -3, 1);
        AddLayer("D", 4, 4);
        AddLayer("0", 7);
        Session::Get().SetVariable("CLAYER", VarValue::Text("0"));
        std::vector<Item> items{Item{TYPE_STRING, "-LAYER"}};
        for (const char* word : row.items)
            items.push_back(Item{TYPE_STRING, word});
        Chain chain(items);
        EXPECT_EQ(sds_cmd(chain.head()), STATUS_OK) << row.items[0] << " " << row.items[1];
        EXPECT_EQ(States(), row.states) << row.items[0] << " " << row.items[1];
        EXPECT_EQ(Interpreter::Get().runningCommand(), "") << row.items[0] << " " << row.items[1];
    }
}

// Plain names are found by name: escaped wild-card characters and blanks, any letter case, a
// two-byte name; a deleted layer is found no more.
TEST_F(LayerCommandTest, PlainNamesAreLookedUp) {
    AddLayer("A.B", 1);
    AddLayer("A-B", 2);
    AddLayer("~T", 3);
    AddLayer("E ", 5);
    AddLayer("平面", 6);
    EXPECT_EQ(Run({{TYPE_STRING, "-LAYER"},
                   {TYPE_STRING, "OF"},
                   {TYPE_STRING, "a`.b,`~t,E` ,平面,b"},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_EQ(LayerState("A.B"), "-1/0/Continuous");
    EXPECT_EQ(LayerState("A-B"), "2/0/Continuous") << "the dot is no wild card here";
    EXPECT_EQ(LayerState("~T"), "-3/0/Continuous");
    EXPECT_EQ(LayerState("E "), "-5/0/Continuous");
    EXPECT_EQ(LayerState("平面"), "-6/0/Continuous");
    EXPECT_EQ(LayerState("B"), "-2/0/Continuous");
    EXPECT_EQ(LayerState("A"), "1/0/Continuous");
    EXPECT_EQ(Run({{TYPE_STRING, "-LAYER"}, {TYPE_STRING, "ON"}, {TYPE_STRING, "A?B"}, {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_EQ(LayerState("A.B"), "1/0/Continuous") << "wild cards still match";
}

TEST_F(LayerCommandTest, ColourTakesAShortItem) {
    EXPECT_EQ(Run({{TYPE_STRING, "_.-layer"},
                   {TYPE_STRING, "c"},
                   {TYPE_SHORT, 6},
                   {TYPE_STRING, "B"},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_EQ(LayerState("B"), "6/0/Continuous");
    // An off layer keeps off with its new colour; a colour outside 1 to 255 changes nothing.
    EXPECT_EQ(Run({{TYPE_STRING, "-LAYER"},
                   {TYPE_STRING, "C"},
                   {TYPE_SHORT, 9},
                   {TYPE_STRING, "C"},
                   {TYPE_STRING, ""}}),
              STATUS_OK);
    EXPECT_EQ(LayerState("C"), "-9/1/Continuous");
    EXPECT_EQ(Run({{TYPE_STRING, "-LAYER"},
                   {TYPE_STRING, "C"},
                   {TYPE_SHORT, 256},
                   {TYPE_STRING, "A"},
                   {TYPE_STRING, ""}}),
              STATUS_ERROR);
    EXPECT_EQ(LayerState("A"), "1/0/Continuous");
    EXPECT_THAT(Transcript(), HasSubstr("Invalid color."));
}

TEST_F(LayerCommandTest, TurningTheCurrentLayerOffAsksWhenExpertIsZero) {
    Session::Get().SetVariable("CLAYER", VarValue::Text("A"));
    struct Case {
        int expert;
        std::vector<const char*> items;
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {0, {"OFF", "A,B", "Y", ""}, "-1/0/Continuous", "-2/0/Continuous"},
        {0, {"OFF", "A,B", "N", ""}, "1/0/Continuous", "-2/0/Continuous"},
        {0, {"OFF", "A,B", "", ""}, "1/0/Continuous", "-2/0/Continuous"},
        {0,
         {"OF", "B", ""},
         "1/0/Continuous",
         "-2/0/Continuous"}, // no current layer in the list: no question
        {1, {"OFF", "A,B", ""}, "-1/0/Continuous", "-2/0/Continuous"},
    };
    for (const Case& row : cases) {
        AddLayer("A", 1);
        AddLayer("B", 2);
        Session::Get().SetVariable("EXPERT", VarValue::Short(row.expert));
        std::vector<Item> items{Item{TYPE_STRING, "-LAYER"}};
        for (const char* word : row.items)
            items.push_back(Item{TYPE_STRING, word});
        Chain chain(items);
        EXPECT_EQ(sds_cmd(chain.head()), STATUS_OK);
        EXPECT_EQ(LayerState("A"), row.a) << row.expert << " " << row.items[2];
        EXPECT_EQ(LayerState("B"), row.b) << row.expert << " " << row.items[2];
        EXPECT_EQ(Interpreter::Get().runningCommand(), "") << row.expert << " " << row.items[2];
    }
    EXPECT_THAT(Transcript(), HasSubstr("Really want layer A (the CURRENT layer) off? <N> "));
}

TEST_F(LayerCommandTest, TheQuestionLeftUnansweredKeepsTheCommandWaiting) {
    Session::Get().SetVariable("CLAYER", VarValue::Text("A"));
    EXPECT_EQ(Words({"-LAYER", "OFF", "A"}), STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "-LAYER");
    // The next call's first item answers the question: "Undo" is no yes.
    EXPECT_EQ(Words({"Undo", "E"}), STATUS_ERROR);
    EXPECT_EQ(LayerState("A"), "1/0/Continuous");
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

// The groups of each top-level object of a DXF text's TABLES section, by the text of its group 0
// and its name (group 2), and every own handle (group 5, 105 for DIMSTYLE) the file gives.
struct TableRecords {
    std::map<std::string, std::string> records;
    std::vector<unsigned long long> handles;
};

TableRecords RecordsOf(const std::string& dxf) {
    TableRecords result;
    const std::size_t start = dxf.find('\n', dxf.find("\nTABLES") + 1) + 1;
    std::istringstream lines(dxf.substr(start, dxf.find("\nENDSEC", start) - start));
    std::string code, value, type, name, groups;
    auto finish = [&] {
        if (!type.empty())
            result.records[type + " " + name] = groups;
        groups.clear();
        name.clear();
    };
    while (std::getline(lines, code) && std::getline(lines, value)) {
        if (!code.empty() && code.back() == '\r')
            code.pop_back();
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int number = std::atoi(code.c_str());
        if (number == 0) {
            finish();
            type = value;
        }
        if (number == 2)
            name = value;
        if ((number == 5 && type != "DIMSTYLE") || (number == 105 && type == "DIMSTYLE"))
            result.handles.push_back(std::stoull(value, nullptr, 16));
        groups += code + "\n" + value + "\n";
    }
    finish();
    return result;
}

// An older file gives its table records no handles: a changed record keeps that form, a new one
// gets a handle below the seed, and the records left alone are written as they were.
TEST_F(LayerCommandTest, TableRecordsOfAnOlderFileKeepTheirForm) {
    if (!HaveFixtures())
        GTEST_SKIP() << "no shared fixtures at " << FixtureFolder();
    std::string error;
    Drawing* drawing = session().Open(FixtureFolder() + "/r12-leader.dxf", &error);
    ASSERT_TRUE(drawing) << error;
    const std::string before = WriteDxf(*drawing);
    EXPECT_EQ(Words({"-LAYER", "C", "1", "0", "N", "墙体", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("0"), "1/0/CONTINUOUS");
    const std::string after = WriteDxf(*drawing);

    const TableRecords old = RecordsOf(before);
    const TableRecords changed = RecordsOf(after);
    EXPECT_TRUE(old.handles.empty()) << "the file gives its records no handles";
    EXPECT_THAT(changed.records.at("LAYER 0"), ::testing::Not(HasSubstr("\n  5\n")))
        << "no handle was made up";
    ASSERT_EQ(changed.records.count("LAYER 墙体"), 1u);
    const std::size_t seedAt = after.find("$HANDSEED\r\n  5\r\n");
    ASSERT_NE(seedAt, std::string::npos);
    const unsigned long long seed = std::stoull(after.substr(seedAt + 16), nullptr, 16);
    for (unsigned long long handle : changed.handles)
        EXPECT_LT(handle, seed) << std::hex << handle;
    for (const auto& [key, groups] : old.records)
        if (key != "LAYER 0" && key.rfind("TABLE", 0) != 0) {
            EXPECT_EQ(changed.records.at(key), groups) << key;
        }

    // Other readers read the file and the new name.
    const std::string path = session().WorkPath("r12-changed.dxf");
    ASSERT_TRUE(WriteDxfFile(*drawing, path, &error)) << error;
    std::optional<Audit> audit = AuditDxf(path);
    if (audit) {
        EXPECT_EQ(audit->errors, 0) << audit->messages;
    }
    std::optional<std::string> names = ReadLayerNames(path);
    if (names) {
        EXPECT_THAT(*names, HasSubstr(reinterpret_cast<const char*>(u8"墙体"))) << *names;
    }
}

TEST_F(LayerCommandTest, FreezingTheCurrentLayerIsRefusedWithAMessage) {
    EXPECT_EQ(Words({"-LAYER", "F", "0,A", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("0"), "7/0/Continuous");
    EXPECT_EQ(LayerState("A"), "1/1/Continuous");
    EXPECT_THAT(Transcript(), HasSubstr("Cannot freeze layer \"0\".  It is the CURRENT layer."));
}

TEST_F(LayerCommandTest, SetRefusesFrozenAndMissingLayers) {
    EXPECT_EQ(Words({"-LAYER", "S", "C", "S", "NOPE", "S", "b", ""}), STATUS_OK);
    EXPECT_EQ(Variable("CLAYER"), "B");
    EXPECT_THAT(Transcript(), HasSubstr("Cannot make frozen layer \"C\" current."));
    EXPECT_THAT(Transcript(), HasSubstr("Cannot find layer \"NOPE\"."));
}

TEST_F(LayerCommandTest, MakeAndNewCreateLayers) {
    EXPECT_EQ(Words({"_.-layer", "m", "wall", "c", "y", "", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("wall"), "2/0/Continuous");
    EXPECT_EQ(Variable("CLAYER"), "wall");
    EXPECT_EQ(Words({"_.layer", "_new", "n1,n2,,A", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("n1"), "7/0/Continuous");
    EXPECT_EQ(LayerState("n2"), "7/0/Continuous");
    EXPECT_EQ(LayerState("A"), "1/0/Continuous"); // an existing layer is left as it is
    EXPECT_EQ(Words({"-LAYER", "N", "bad<name", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("bad<name"), "missing");
    EXPECT_THAT(Transcript(), HasSubstr("Invalid layer name \"bad<name\"."));
}

TEST_F(LayerCommandTest, LinetypeLineweightAndPlot) {
    // The template drawing has no linetype but Continuous, ByLayer and ByBlock: a missing one is reported.
    EXPECT_EQ(Words({"-layer", "L", "DASHED", "A"}), STATUS_ERROR);
    EXPECT_THAT(Transcript(), HasSubstr("Linetype \"DASHED\" not found.  Use LINETYPE command to load it."));
    EXPECT_EQ(Words({"-layer", "L", "continuous", "A", "LW", "0.25", "A", "P", "N", "A", "LW", "", "B"}),
              STATUS_OK);
    // Records are replaced by each change: look them up afresh.
    auto layer = [&](const char* name) -> const DbObject& {
        return *drawing().Object(drawing().FindRecord(Table::Layer, name));
    };
    EXPECT_EQ(layer("A").Text(6), "Continuous");
    EXPECT_EQ(layer("A").Find(370)->integer(), 25);
    EXPECT_EQ(layer("A").Find(290)->integer(), 0);
    EXPECT_EQ(layer("B").Find(370)->integer(), -3);
    // No final "": the command waits, as the layer-state restore leaves it.
    EXPECT_EQ(Interpreter::Get().runningCommand(), "-LAYER");
    EXPECT_EQ(Run({{TYPE_STRING, "LW"}, {TYPE_REAL, 0.3}, {TYPE_STRING, "B"}, {TYPE_STRING, ""}}), STATUS_OK);
    EXPECT_EQ(layer("B").Find(370)->integer(), 30);
    // The layer-state restore answers the plot question with Y or N.
    EXPECT_EQ(Words({"-layer", "P", "Y", "A", "P", "N", "B", ""}), STATUS_OK);
    EXPECT_EQ(layer("A").Find(290)->integer(), 1);
    EXPECT_EQ(layer("B").Find(290)->integer(), 0);
    EXPECT_EQ(Words({"-layer", "LW", "0.26", ""}), STATUS_OK);
    EXPECT_THAT(Transcript(), HasSubstr("Invalid lineweight."));
}

TEST_F(LayerCommandTest, TheListingWaitsAtTheOptionPrompt) {
    EXPECT_EQ(Words({"layer", "?", "*"}), STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "LAYER");
    EXPECT_THAT(Transcript(), HasSubstr("Current layer:  \"0\""));
    for (const char* line : {"\nA ", "\nB ", "\nC ", "\nD "})
        EXPECT_THAT(Transcript(), HasSubstr(line));
    EXPECT_THAT(Transcript(), HasSubstr("Off Frozen"));
    EXPECT_THAT(Transcript(), HasSubstr("On Locked"));
    EXPECT_EQ(Words({""}), STATUS_OK);
    EXPECT_EQ(Interpreter::Get().runningCommand(), "");
}

TEST_F(LayerCommandTest, EscapedNamesMatchLiterally) {
    AddLayer("A.B", 1);
    AddLayer("A-B", 1);
    EXPECT_EQ(Words({"-LAYER", "OFF", "A`.B", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("A.B"), "-1/0/Continuous");
    EXPECT_EQ(LayerState("A-B"), "1/0/Continuous");
    EXPECT_EQ(Words({"-LAYER", "OFF", "A.B", ""}), STATUS_OK);
    EXPECT_EQ(LayerState("A-B"), "-1/0/Continuous");
}

// Blanks around a listed name are dropped unless escaped: "A` " names layer "A " alone.
TEST_F(LayerCommandTest, OnlyUnescapedBlanksAroundANameAreDropped) {
    struct Case {
        const char* list;
        const char* off; // the layers the list turns off, each in brackets
    };
    const Case cases[] = {
        {" A ", "[A]"},    {"A` ", "[A ]"},         {"` A", "[ A]"},    {"  A`  , B", "[A ][B]"},
        {"A``  ", "[A`]"}, {"` A,A` ", "[A ][ A]"}, {"A` ` ", "[A  ]"},
    };
    const char* const layers[] = {"A", "A ", " A", "A`", "B", "A  "};
    for (const Case& row : cases) {
        for (const char* name : layers)
            AddLayer(name, 1);
        EXPECT_EQ(Words({"-LAYER", "OFF", row.list, ""}), STATUS_OK) << row.list;
        std::string off;
        for (const char* name : layers)
            if (LayerState(name)[0] == '-')
                off += std::string("[") + name + "]";
        EXPECT_EQ(off, row.off) << "[" << row.list << "]";
    }
}

} // namespace
} // namespace host::testing
