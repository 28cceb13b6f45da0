// Layer-state files: the bytes an export writes, an import into a drawing, and malformed files.
#include "layer_states_support.h"

#include "../../layers/layer_states.h"

#include "standin/filefaults.h"

#include <toolbelt/list_helpers.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;
using Groups = std::vector<std::string>;

// The export starts with an empty line, then gives a quoted name for each layer and the state's
// block below it: flags, colour, linetype, lineweight and plot flag between the two name lines.
// Layer 0 is current and has one extra line, (1070 . 1), after the linetype; WALLS has none.
const char* const kExample = "\r\n"
                             "\"0\"\r\n"
                             "(1000 . \"{Plan\")\r\n"
                             "(1070 . 0)\r\n"
                             "(1070 . 7)\r\n"
                             "(1000 . \"CONTINUOUS\")\r\n"
                             "(1070 . 1)\r\n"
                             "(1071 . -3)\r\n"
                             "(1071 . 1)\r\n"
                             "(1000 . \"Plan}\")\r\n"
                             "\"WALLS\"\r\n"
                             "(1000 . \"{Plan\")\r\n"
                             "(1070 . 4)\r\n"
                             "(1070 . -1)\r\n"
                             "(1000 . \"DASHED\")\r\n"
                             "(1071 . 25)\r\n"
                             "(1071 . 0)\r\n"
                             "(1000 . \"Plan}\")\r\n";

// Must run before a layer uses DASHED, and again after a new drawing is started, because linetypes
// belong to the drawing.
void LoadDashed() {
    sds_command(TYPE_STRING, "_.-linetype", TYPE_STRING, "_load", TYPE_STRING, "DASHED", TYPE_STRING,
                "vorl.lin", TYPE_STRING, "", TYPE_NONE);
}

// Layer 0 current, colour 7; WALLS locked and off, colour 1, dashed, 0.25 mm, not plotted; state
// "Plan".
void ExampleDrawing() {
    // Builds the drawing that kExample describes. The layers have to be complete before the save
    // at the end, which copies their values into the state. A failed ASSERT leaves this helper but
    // not the calling test.
    LoadDashed();
    EntityName zero = {};
    ASSERT_EQ(sds_tblobjname("LAYER", "0", &zero), STATUS_OK);
    ResultBuffer* list = sds_entget(&zero);
    // The export repeats the linetype name as it is spelled, and kExample has it in capitals, so
    // the record is set to match.
    SetNodeText(FindGroup(list, 6), "CONTINUOUS");
    ASSERT_EQ(sds_entmod(list), STATUS_OK);
    sds_relrb(list);
    // Flag 4 locks the layer, colour -1 is colour 1 turned off, 25 is the lineweight in hundredths
    // of a millimetre, and 290 with 0 stops plotting.
    runtime_testing::Make(
        sds_buildlist(TYPE_GROUP0, "LAYER", 2, "WALLS", 70, 4, 62, -1, 6, "DASHED", 370, 25, 290, 0, 0));
    ASSERT_EQ(SaveLayerState("Plan"), STATUS_OK);
}

TEST(LayerStateFiles, ExportWritesTheExampleByteForByte) {
    StateSession s;
    ExampleDrawing();
    std::string path = s.session.WorkPath("plan.lay");
    // The exporter takes a Windows path, while the helper that reads the bytes takes the session's
    // own form of it.
    EXPECT_EQ(ExportLayerStates(runtime_testing::WindowsPath(path).c_str()), STATUS_OK);
    EXPECT_EQ(FileBytes(path), kExample);
}

TEST(LayerStateFiles, ADrawingWithoutStatesGivesItsNameLines) {
    StateSession s;
    MakeLayer("A", 0);
    std::string path = s.session.WorkPath("none.lay");
    EXPECT_EQ(ExportLayerStates(runtime_testing::WindowsPath(path).c_str()), STATUS_OK);
    // Layers without a state still get their name lines, and the export counts as a success.
    EXPECT_EQ(FileBytes(path), "\r\n\"0\"\r\n\"A\"\r\n");
}

TEST(LayerStateFiles, ImportIntoANewDrawingCreatesTheLayersAndGivesBackTheSameFile) {
    StateSession s;
    ExampleDrawing();
    std::string first = s.session.WorkPath("first.lay");
    ASSERT_EQ(ExportLayerStates(runtime_testing::WindowsPath(first).c_str()), STATUS_OK);
    // A comma name the host's layer command would split: not created, its block left out.
    WriteFileBytes(s.session.WorkPath("comma.lay"),
                   FileBytes(first) +
                       "\"A,B\"\r\n(1000 . \"{Plan\")\r\n(1070 . 0)\r\n(1070 . 3)\r\n"
                       "(1000 . \"CONTINUOUS\")\r\n(1071 . -3)\r\n(1071 . 1)\r\n(1000 . \"Plan}\")\r\n");

    // The new drawing has neither WALLS nor the linetype. DASHED is loaded first so that the
    // import can give it to the layer it creates.
    s.session.NewDrawing();
    LoadDashed();
    EXPECT_EQ(ImportLayerStates(runtime_testing::WindowsPath(s.session.WorkPath("comma.lay")).c_str()),
              STATUS_OK);
    // LayerValues lists flags, colour, linetype and lineweight, so this reads as locked, off with
    // colour 1, DASHED and 0.25 mm.
    EXPECT_EQ(LayerValues("WALLS"), "4 -1 DASHED 25");
    EXPECT_EQ(LayerValues("A,B"), "missing");
    EXPECT_EQ(LayerStateMatchesDrawing("Plan"), 1);
    std::string second = s.session.WorkPath("second.lay");
    ASSERT_EQ(ExportLayerStates(runtime_testing::WindowsPath(second).c_str()), STATUS_OK);
    // The second export equals the file without the comma block, which shows that the import
    // dropped that block and kept the rest unchanged.
    EXPECT_EQ(FileBytes(second), FileBytes(first));
}

// A file of one layer "A" (created when missing) with the block lines given.
std::string OneBlock(const std::string& lines) { return "\r\n\"A\"\r\n" + lines; }

TEST(LayerStateFiles, ImportReadsColoursBlanksAndLetterCaseAsExported) {
    // Keeps two results apart: the values set on the layer and the groups stored as its state.
    // They differ when the file holds a colour that a layer cannot have.
    struct Case {
        const char* what;
        std::string file;
        const char* values; // LayerValues("A") after the import
        Groups groups;
    };
    // The merged groups keep the file's values; only the layer's colour is mended.
    auto plan = [](const char* colour) {
        // Nine entries: the -3 marker, the application name and the seven lines of a block for a
        // layer that is not current. The parameter is the whole colour entry, such as "1070 300".
        return Groups{"-3",      "1001 ZTQ", "1000 {Plan", "1070 4", colour, "1000 Continuous",
                      "1071 -3", "1071 1",   "1000 Plan}"};
    };
    const std::string head = "(1000 . \"{Plan\")\r\n(1070 . 4)\r\n";
    const std::string tail = "(1000 . \"Continuous\")\r\n(1071 . -3)\r\n(1071 . 1)\r\n(1000 . \"Plan}\")\r\n";
    // Layer colours run from 1 to 255, so 0 and 300 both put colour 1 on the layer while the
    // stored groups keep the number from the file. In the last case "PLAN}" still closes the
    // block, and the stored closing text takes the spelling of the opening one.
    const Case cases[] = {
        {"colour 0", OneBlock(head + "(1070 . 0)\r\n" + tail), "4 1 Continuous -3", plan("1070 0")},
        {"colour 300", OneBlock(head + "(1070 . 300)\r\n" + tail), "4 1 Continuous -3", plan("1070 300")},
        {"trailing blanks and a closing line in capitals",
         OneBlock("(1000 . \"{Plan\") \r\n(1070 . 4) \r\n(1070 . 1) \r\n(1000 . \"Continuous\") \r\n"
                  "(1071 . -3) \r\n(1071 . 1) \r\n(1000 . \"PLAN}\") \r\n"),
         "4 1 Continuous -3", plan("1070 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh session per case means that A does not exist yet and has to be created by the
        // import.
        StateSession s;
        std::string path = s.session.WorkPath("in.lay");
        WriteFileBytes(path, c.file);
        EXPECT_EQ(ImportLayerStates(runtime_testing::WindowsPath(path).c_str()), STATUS_OK);
        EXPECT_EQ(LayerValues("A"), c.values);
        EXPECT_EQ(StateGroups("A"), c.groups);
    }
}

TEST(LayerStateFiles, MalformedFilesSetNothingUnsafe) {
    // The group count tells a stored block from a dropped one. A complete block gives 9: the -3
    // marker, the application name and seven lines. A dropped block gives 0.
    struct Case {
        const char* what;
        std::string file;
        const char* values; // LayerValues("A") after the import ("0 7 CONTINUOUS -3" untouched)
        size_t groups;      // StateGroups("A").size()
    };
    const std::string close = "(1000 . \"Plan}\")\r\n";
    // The first three blocks are complete, so they are stored, and the layer takes just the values
    // it can use. The unfinished text and the unknown linetype X leave CONTINUOUS in place, and a
    // text in the colour's place leaves colour 7. Flags 65535 are cut down to 5, which is frozen
    // (1) plus locked (4). The last three blocks have no layer, no closing line or a broken
    // middle, and nothing of them is kept.
    const Case cases[] = {
        {"short values",
         OneBlock("(1000 . \"{Plan\")\r\n(1070 . 0)\r\n(1070 . 3)\r\n(1000 . \")\r\n(1071 . -3)\r\n(1071 . "
                  "1)\r\n" +
                  close),
         "0 3 CONTINUOUS -3", 9},
        {"a text for a number",
         OneBlock("(1000 . \"{Plan\")\r\n(1070 . 0)\r\n(1000 . \"3\")\r\n(1000 . \"X\")\r\n(1071 . -3)\r\n"
                  "(1071 . 1)\r\n" +
                  close),
         "0 7 CONTINUOUS -3", 9},
        {"flags 0xFFFF",
         OneBlock("(1000 . \"{Plan\")\r\n(1070 . 65535)\r\n(1070 . 3)\r\n(1000 . \"X\")\r\n(1071 . -3)\r\n"
                  "(1071 . 1)\r\n" +
                  close),
         "5 3 CONTINUOUS -3", 9},
        {"a block before any layer",
         "\r\n(1000 . \"{Plan\")\r\n(1070 . 1)\r\n(1070 . 3)\r\n(1000 . \"X\")\r\n(1071 . -3)\r\n(1071 . "
         "1)\r\n" +
             close + "\"A\"\r\n",
         "0 7 CONTINUOUS -3", 0},
        {"a block without its closing line",
         OneBlock("(1000 . \"{Plan\")\r\n(1070 . 1)\r\n(1070 . 3)\r\n(1000 . \"X\")\r\n(1071 . -3)\r\n"),
         "0 7 CONTINUOUS -3", 0},
        {"a short line ends the block", OneBlock("(1000 . \"{Plan\")\r\n(1070 . 1)\r\nshort\r\n" + close),
         "0 7 CONTINUOUS -3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StateSession s;
        // A exists beforehand with colour 7 and no flags, so a changed value must come from the
        // file.
        MakeLayer("A", 0);
        std::string path = s.session.WorkPath("bad.lay");
        WriteFileBytes(path, c.file);
        // Malformed content is skipped and not reported as a failure: the import returns STATUS_OK
        // in these cases as well.
        EXPECT_EQ(ImportLayerStates(runtime_testing::WindowsPath(path).c_str()), STATUS_OK);
        EXPECT_EQ(LayerValues("A"), c.values);
        EXPECT_EQ(StateGroups("A").size(), c.groups);
    }
}

TEST(LayerStateFiles, TheCurrentLayerIsNeverFrozenByAnImport) {
    StateSession s;
    std::string path = s.session.WorkPath("in.lay");
    // The block asks for flag 1, frozen, on layer 0, which is current in a new session.
    WriteFileBytes(
        path, "\r\n\"0\"\r\n(1000 . \"{Plan\")\r\n(1070 . 1)\r\n(1070 . 2)\r\n(1000 . \"Continuous\")\r\n"
              "(1071 . -3)\r\n(1071 . 1)\r\n(1000 . \"Plan}\")\r\n");
    EXPECT_EQ(ImportLayerStates(runtime_testing::WindowsPath(path).c_str()), STATUS_OK);
    // The frozen flag is left out, while colour 2 from the same block is still applied.
    EXPECT_EQ(LayerValues("0"), "0 2 Continuous -3");
}

TEST(LayerStateFiles, AFailedWriteKeepsTheOldFile) {
    StateSession s;
    ExampleDrawing();
    std::string path = s.session.WorkPath("plan.lay");
    // Gives the export an existing file to replace, so that a damaged or emptied one would be
    // noticed.
    WriteFileBytes(path, "old");
    standin::InjectFileFailure(path, standin::FileOperation::Write, ERROR_DISK_FULL);
    EXPECT_EQ(ExportLayerStates(runtime_testing::WindowsPath(path).c_str()), STATUS_ERROR);
    // Injected failures stay until they are cleared, and would otherwise reach the file work that
    // follows.
    standin::ClearFileFailures();
    EXPECT_EQ(FileBytes(path), "old");
    EXPECT_THAT(s.session.Transcript(), HasSubstr("*错误* 不能写文件"));

    // No file of this name was written in this session, so the import fails on reading.
    EXPECT_EQ(ImportLayerStates(runtime_testing::WindowsPath(s.session.WorkPath("none.lay")).c_str()),
              STATUS_ERROR);
    EXPECT_THAT(s.session.Transcript(), HasSubstr("*错误* 不能读文件"));
}

} // namespace
