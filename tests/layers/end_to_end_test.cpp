// vorl.exe running the isolation commands on a real drawing and saving it: the saved layer table
// shows the isolation, and an isolation undone by LAYUNISO leaves the layers as the file had them;
// likewise layer removal, and a layer state saved, departed from and restored.
#include "standin/testfiles.h"
#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

const std::string kDrawing = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/r2000-example.dxf";

// The transcript vorl.exe prints is UTF-8.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// In the DXF layer record a negative colour means the layer is off, so the pair holds on, frozen
// and locked together: 7 with flags 0 is plainly on, -7 is the same layer off. The map sorts by
// name, so comparing two tables ignores the order of the records.
struct LayerTable {
    std::map<std::string, std::pair<int, int>> layers; // name: colour (62), flags (70)
    std::string current;                               // $CLAYER
};

// The layer records and the current layer of a DXF file, read pair by pair.
LayerTable ReadLayers(const std::string& path) {
    LayerTable table;
    std::ifstream file(path, std::ios::binary);
    std::string code, value;
    bool inLayer = false, wantCurrent = false;
    std::string name;
    int colour = 0, flags = 0;
    // A record has no end mark of its own: it is complete when the next group 0 arrives. Therefore
    // flush runs before each new record and once more after the loop, or the last layer could be
    // lost.
    auto flush = [&] {
        if (inLayer && !name.empty())
            table.layers[name] = {colour, flags};
        inLayer = false;
    };
    while (std::getline(file, code) && std::getline(file, value)) {
        int group = std::atoi(standin::TrimmedDxfLine(code).c_str());
        value = standin::TrimmedDxfLine(value);
        // In the header, group 9 names a variable and the following pair holds its value. The flag
        // is tested before it is set anew, so it applies to the pair right after `$CLAYER` and to
        // no other.
        if (wantCurrent && group == 8)
            table.current = value;
        wantCurrent = group == 9 && value == "$CLAYER";
        if (group == 0) {
            flush();
            // This picks out the records only: the layer table itself begins with group 0 `TABLE`
            // and carries `LAYER` in group 2.
            inLayer = value == "LAYER";
            name.clear();
            colour = flags = 0;
        } else if (inLayer && group == 2)
            name = value;
        else if (inLayer && group == 62)
            colour = std::atoi(value.c_str());
        else if (inLayer && group == 70)
            flags = std::atoi(value.c_str());
    }
    flush();
    return table;
}

// The layer (8) of each entity of the ENTITIES section, by handle (5).
std::map<std::string, std::string> ReadEntityLayers(const std::string& path) {
    std::map<std::string, std::string> layers;
    std::ifstream file(path, std::ios::binary);
    std::string code, value, section, handle, layer;
    bool inEntity = false;
    auto flush = [&] {
        if (inEntity && !handle.empty())
            layers[handle] = layer;
        inEntity = false;
    };
    while (std::getline(file, code) && std::getline(file, value)) {
        int group = std::atoi(standin::TrimmedDxfLine(code).c_str());
        value = standin::TrimmedDxfLine(value);
        // The mark `?` stands for a section whose name is still to come. The first group 2 after
        // `SECTION` replaces it, so later group 2 values, such as block names in entities, leave
        // the section alone.
        if (group == 2 && section == "?")
            section = value;
        else if (inEntity && group == 5)
            handle = value;
        else if (inEntity && group == 8)
            layer = value;
        else if (group == 0) {
            flush();
            if (value == "SECTION")
                section = "?";
            // The section name stays `ENTITIES` until the next `SECTION`, so ENDSEC has to be
            // excluded or it would start an entity. Each group 0 record counts by itself and is
            // stored only if it has a handle.
            inEntity = section == "ENTITIES" && value != "ENDSEC";
            handle.clear();
            layer.clear();
        }
    }
    flush();
    return layers;
}

// Runs vorl.exe on the drawing with the script lines and saves it; the saved file's path.
std::string RunAndSave(const standin::TestRoot& sandbox, const std::string& lines) {
    std::string script = sandbox.WorkPath("session.scr");
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before vorl.exe reads it.
    std::ofstream(script) << lines;
    std::string saved = sandbox.WorkPath("saved.dxf");
    // The paths stand in single quotes because the shell splits the command, which means none of
    // them may contain such a quote. Changing into the work directory makes relative paths of the
    // run end up there.
    std::string command = "cd '" + sandbox.Work() + "' && '" + std::string(VORL_HOST_DIR) + "/vorl.exe' '" +
                          kDrawing + "' --script '" + script + "' --save '" + saved + "' >'" +
                          sandbox.WorkPath("out.txt") + "' 2>'" + sandbox.WorkPath("err.txt") + "'";
    // std::system returns a wait status, not the exit code, so a run ended by a signal is told
    // apart from one that exits with an error. The checks do not stop the test: after a failed run
    // the path is still returned and the comparisons fail in turn.
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << standin::FileText(sandbox.WorkPath("err.txt"))
                                   << standin::FileText(sandbox.WorkPath("out.txt"));
    return saved;
}

class IsolationOnARealDrawing : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, and the two derived fixtures inherit it,
    // so without the drawing the tests are reported as skipped and not as failed.
    void SetUp() override {
        if (!std::filesystem::exists(kDrawing))
            GTEST_SKIP() << "the fixture " << kDrawing << " is not there";
    }
};

TEST_F(IsolationOnARealDrawing, TheSavedDrawingKeepsOnlyThePickedLayerOn) {
    standin::TestRoot sandbox;
    // 8D is a polyline on layer "Tavolo 2".
    std::string saved = RunAndSave(sandbox, "LAYISO\n::select 8D\n\n");
    LayerTable before = ReadLayers(kDrawing), after = ReadLayers(saved);
    // Equal sizes are required first, because the loop reads with operator[], which would quietly
    // add an empty entry for a layer that is gone.
    ASSERT_EQ(after.layers.size(), before.layers.size()) << standin::FileText(sandbox.WorkPath("out.txt"));
    EXPECT_EQ(after.current, "Tavolo 2");
    for (const auto& [name, state] : before.layers) {
        SCOPED_TRACE(name);
        // The sign is dropped first because a layer may have been off already. A colour of 7 or -7
        // is expected as 7 for the picked layer and as -7 for any other.
        int colour = std::abs(state.first);
        EXPECT_EQ(after.layers[name].first, name == "Tavolo 2" ? colour : -colour)
            << "on only the picked layer";
        EXPECT_EQ(after.layers[name].second, state.second) << "frozen and locked as they were";
    }
    EXPECT_THAT(standin::FileText(sandbox.WorkPath("out.txt")),
                ::testing::HasSubstr(Utf8(u8"已隔离图层 Tavolo 2.\n")));
}

TEST_F(IsolationOnARealDrawing, AnUndoneIsolationLeavesTheLayersAsTheFileHadThem) {
    standin::TestRoot sandbox;
    // Two objects on different layers are picked, which gives the message for 2 layers; the layer
    // of the first, 8D, becomes the current one until LAYUNISO puts the old one back.
    std::string saved = RunAndSave(sandbox, "LAYISO\n::select 8D 8E\n\nLAYUNISO\n");
    LayerTable before = ReadLayers(kDrawing), after = ReadLayers(saved);
    EXPECT_EQ(after.current, before.current);
    EXPECT_EQ(after.layers, before.layers);
    std::string transcript = standin::FileText(sandbox.WorkPath("out.txt"));
    EXPECT_THAT(transcript, ::testing::HasSubstr(Utf8(u8"已隔离 2 个图层.图层 Tavolo 2 为当前图层.\n")));
    EXPECT_THAT(transcript, ::testing::HasSubstr(Utf8(u8"已恢复由 LAYISO 命令隔离的图层.")));
}

class LayerRemovalOnARealDrawing : public IsolationOnARealDrawing {};

TEST_F(LayerRemovalOnARealDrawing, MergedLayerHandsItsObjectsToTheTarget) {
    standin::TestRoot sandbox;
    // 8D is a polyline on layer "Tavolo 2".
    std::string saved = RunAndSave(sandbox, "LAYMRG\n::pick 8D\n\nT\n0\nY\n");
    LayerTable before = ReadLayers(kDrawing), after = ReadLayers(saved);
    EXPECT_EQ(after.layers.count("Tavolo 2"), 0u) << standin::FileText(sandbox.WorkPath("out.txt"));
    before.layers.erase("Tavolo 2");
    EXPECT_EQ(after.layers, before.layers);
    std::map<std::string, std::string> entitiesBefore = ReadEntityLayers(kDrawing);
    std::map<std::string, std::string> entitiesAfter = ReadEntityLayers(saved);
    // The same number of entities before and after means the merge erased nothing; the loop then
    // checks by handle where each one is.
    ASSERT_EQ(entitiesAfter.size(), entitiesBefore.size());
    int moved = 0;
    for (const auto& [handle, layer] : entitiesBefore) {
        SCOPED_TRACE(handle);
        moved += layer == "Tavolo 2";
        EXPECT_EQ(entitiesAfter[handle], layer == "Tavolo 2" ? "0" : layer);
    }
    // The fixed number guards the test itself: if the drawing had no objects on the merged layer,
    // the loop above would prove nothing about moving them.
    EXPECT_EQ(moved, 7);
    EXPECT_THAT(standin::FileText(sandbox.WorkPath("out.txt")),
                ::testing::HasSubstr(Utf8(u8"已删除1个图层。")));
}

TEST_F(LayerRemovalOnARealDrawing, DeletedLayerTakesItsObjectsAlong) {
    standin::TestRoot sandbox;
    std::string saved = RunAndSave(sandbox, "LAYDEL\n::pick 8D\n\nY\n");
    LayerTable before = ReadLayers(kDrawing), after = ReadLayers(saved);
    EXPECT_EQ(after.layers.count("Tavolo 2"), 0u) << standin::FileText(sandbox.WorkPath("out.txt"));
    before.layers.erase("Tavolo 2");
    EXPECT_EQ(after.layers, before.layers);
    EXPECT_EQ(after.current, before.current);
    std::map<std::string, std::string> entitiesBefore = ReadEntityLayers(kDrawing);
    std::map<std::string, std::string> entitiesAfter = ReadEntityLayers(saved);
    std::map<std::string, std::string> kept;
    for (const auto& [handle, layer] : entitiesBefore)
        if (layer != "Tavolo 2")
            kept[handle] = layer;
    EXPECT_EQ(entitiesBefore.size() - kept.size(), 7u);
    // Comparing whole maps shows both that the 7 objects of the deleted layer are gone and that
    // each remaining one kept its handle and layer.
    EXPECT_EQ(entitiesAfter, kept);
}

class LayerStatesOnARealDrawing : public IsolationOnARealDrawing {};

TEST_F(LayerStatesOnARealDrawing, ARestoredStateGivesBackEveryLayerAndTheCurrentOne) {
    standin::TestRoot sandbox;
    // Between the two LMAN runs, -LAYER turns one layer off, freezes another, locks and recolours
    // a third and makes 0 current, so the restore has each kind of change to take back. The `?` in
    // `Tavolo?2` matches any one character and stands in for the space.
    std::string saved =
        RunAndSave(sandbox, "LMAN\n::click 1041\n::click 1\n::click 1039\n"
                            "-LAYER\nOF\nTavolo?2\nF\nDefpoints\nLO\nTavolo?3\nC\n5\nTavolo?3\n"
                            "S\n0\n\n"
                            "LMAN\n::choose 1042 LAYER_STATE1\n::click 1037\n::click 1039\n");
    LayerTable before = ReadLayers(kDrawing), after = ReadLayers(saved);
    EXPECT_EQ(after.layers, before.layers) << standin::FileText(sandbox.WorkPath("out.txt"));
    EXPECT_EQ(after.current, before.current);
    std::string text = standin::FileText(saved);
    int states = 0;
    for (std::size_t at = text.find("{LAYER_STATE1"); at != std::string::npos;
         at = text.find("{LAYER_STATE1", at + 1))
        ++states;
    // The state is not stored in one place: each layer carries its own part, so its name must
    // occur in the saved file as often as there are layers.
    EXPECT_EQ(states, static_cast<int>(before.layers.size())) << "the state in each layer's data";
    // Group 1001 names the application that owns the extended data and 1000 holds a string of it;
    // the check also fixes the CR LF line ends of the saved file.
    EXPECT_THAT(text, ::testing::HasSubstr("1001\r\nZTQ\r\n1000\r\n{LAYER_STATE1\r\n"));
}

} // namespace
