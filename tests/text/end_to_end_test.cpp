// vorl.exe running the text commands on the texts of one layer of a real drawing and saving it; an
// independent DXF reader checks the saved file.
#include "host_test_support.h"
#include "standin/testfiles.h"
#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <algorithm>

namespace {

const std::string kDrawing = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/r2000-example.dxf";
const std::string kUtf8Drawing = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/r2018-example.dxf";
// The texts of layer "Tavolo 3": two attribute definitions, an MTEXT and two TEXTs.
const char* const kSelectLayerTexts = "::select 178 179 17B 185 4E3\n";

// handle: field name: value, for the texts of layer "Tavolo 3" as ezdxf reads them.
using LayerTexts = std::map<std::string, std::map<std::string, std::string>>;

LayerTexts ReadLayerTexts(const std::string& path) {
    std::string command = "/usr/bin/python3 '" + std::string(VORL_SOURCE_DIR) +
                          "/tests/text/read_texts.py' '" + path + "' 'Tavolo 3'";
    LayerTexts texts;
    // handle, type, then name=value fields
    for (const std::vector<std::string>& fields : standin::TabFields(standin::RunCommand(command).output)) {
        if (fields.size() < 2)
            continue;
        std::map<std::string, std::string>& text = texts[fields[0]];
        text["type"] = fields[1];
        for (std::size_t i = 2; i < fields.size(); ++i) {
            std::size_t equals = fields[i].find('=');
            text[fields[i].substr(0, equals)] = fields[i].substr(equals + 1);
        }
    }
    return texts;
}

class TextsOnARealDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDrawing))
            GTEST_SKIP() << "the fixture " << kDrawing << " is not there";
        if (!host::testing::HaveAuditor())
            GTEST_SKIP() << "python3-ezdxf is not installed";
    }

    // Runs vorl.exe on the drawing with the script and saves it; the saved file's path.
    std::string RunAndSave(const std::string& lines, const std::string& drawing = kDrawing) {
        std::string script = sandbox_.WorkPath("session.scr");
        std::ofstream(script) << lines;
        std::string saved = sandbox_.WorkPath("saved.dxf");
        std::string command = "cd '" + sandbox_.Work() + "' && '" + std::string(VORL_HOST_DIR) +
                              "/vorl.exe' '" + drawing + "' --script '" + script + "' --save '" + saved +
                              "' >'" + sandbox_.WorkPath("out.txt") + "' 2>&1";
        int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
            << standin::FileText(sandbox_.WorkPath("out.txt"));
        return saved;
    }

    standin::TestRoot sandbox_;
};

TEST_F(TextsOnARealDrawing, UpperCaseKeepsTheParagraphBreaksAndUndoSavesTheTextsAsTheyWere) {
    LayerTexts before = ReadLayerTexts(kDrawing);
    ASSERT_EQ(before.size(), 5u);
    LayerTexts upper =
        ReadLayerTexts(RunAndSave(std::string(kSelectLayerTexts) + "TCASE\n::check 1024\n::click 1\n"));
    EXPECT_EQ(upper["179"]["text"], "TEKSTO GRANDA NUR POR TESTI.\\PALIA LINIO.\\PALIA PLI.");
    EXPECT_EQ(upper["17B"]["text"], "TEKSTO SIMPLA");
    EXPECT_EQ(upper["178"]["text"], "AT");
    EXPECT_EQ(upper["185"]["text"], "VALORO");
    EXPECT_EQ(upper["4E3"]["text"], "XX");

    LayerTexts undone =
        ReadLayerTexts(RunAndSave(std::string(kSelectLayerTexts) + "TCASE\n::check 1024\n::click 1\nU\n"));
    EXPECT_EQ(undone, before);
}

// "x,y" of a point field as two numbers.
std::pair<double, double> Point(const std::string& field) {
    std::size_t comma = field.find(',');
    if (comma == std::string::npos) {
        ADD_FAILURE() << "no point: \"" << field << "\"";
        return {NAN, NAN};
    }
    return {std::stod(field.substr(0, comma)), std::stod(field.substr(comma + 1))};
}

void ExpectPoint(const std::string& field, double x, double y) {
    auto [actualX, actualY] = Point(field);
    EXPECT_NEAR(actualX, x, 1e-4) << field;
    EXPECT_NEAR(actualY, y, 1e-4) << field;
}

TEST_F(TextsOnARealDrawing, MiddleCentreJustificationPlacesTheAlignmentOnTheBoxOfEachText) {
    LayerTexts before = ReadLayerTexts(kDrawing);
    LayerTexts after =
        ReadLayerTexts(RunAndSave(std::string(kSelectLayerTexts) + "TCASE\n::check 1024\n::click 1\n" +
                                  kSelectLayerTexts + "TJUST\nMC\n"));
    ASSERT_EQ(after.size(), 5u);
    // The host's font model: a byte advances half the height, the box is one height high.
    // 17B: 'TEKSTO SIMPLA', height 100, no rotation: a box of 650 by 100 on its start point.
    auto [x, y] = Point(before["17B"]["10"]);
    EXPECT_EQ(after["17B"]["72"], "1");
    EXPECT_EQ(after["17B"]["73"], "2");
    ExpectPoint(after["17B"]["11"], x + 325, y + 50);
    ExpectPoint(after["17B"]["10"], x, y);
    // 4E3: 'XX', height 280.7367083008678, turned by 18.42545651388188 degrees: a square box of one
    // height; its middle lies half a height along the baseline and half a height across it.
    auto [tx, ty] = Point(before["4E3"]["10"]);
    const double h = 280.7367083008678, r = 18.42545651388188 * 3.14159265358979323846 / 180;
    EXPECT_EQ(after["4E3"]["72"], "1");
    EXPECT_EQ(after["4E3"]["73"], "2");
    ExpectPoint(after["4E3"]["11"], tx + h / 2 * std::cos(r) - h / 2 * std::sin(r),
                ty + h / 2 * std::sin(r) + h / 2 * std::cos(r));
    // 179: three paragraphs of height 50, the widest 'TEKSTO GRANDA NUR POR TESTI.' (28 bytes): a box
    // of 700 by 50 * (1 + 2 * 5/3) hanging from the top left, which moves to the middle centre.
    auto [mx, my] = Point(before["179"]["10"]);
    EXPECT_EQ(before["179"]["71"], "1");
    EXPECT_EQ(after["179"]["71"], "5");
    ExpectPoint(after["179"]["10"], mx + 350, my - 50 * (1 + 2 * 5.0 / 3) / 2);
}

// Each model-space entity as ezdxf reads it: type, layer and, for a TEXT, content and point; and
// the colours of the layers asked for.
struct SavedEntities {
    std::vector<std::vector<std::string>> entities; // handle, type, layer[, text, x,y]
    std::map<std::string, int> layerColours;
};

SavedEntities ReadEntities(const std::string& path, const std::string& layers = "") {
    std::string command = "/usr/bin/python3 '" + std::string(VORL_SOURCE_DIR) +
                          "/tests/text/read_entities.py' '" + path + "' " + layers;
    SavedEntities saved;
    for (std::vector<std::string>& fields : standin::TabFields(standin::RunCommand(command).output)) {
        if (fields.size() == 3 && fields[0] == "layer")
            saved.layerColours[fields[1]] = std::stoi(fields[2]);
        else
            saved.entities.push_back(std::move(fields));
    }
    return saved;
}

TEST_F(TextsOnARealDrawing, WjsrPlacesTheLinesOfACodePageFileInAUtf8DrawingInOrder) {
    if (!std::filesystem::exists(kUtf8Drawing))
        GTEST_SKIP() << "the fixture " << kUtf8Drawing << " is not there";
    // Code page 936 lines with CR LF ends: "中文", "A B" and "文".
    std::string file = sandbox_.WorkPath("lines.txt");
    std::ofstream(file, std::ios::binary) << "\xd6\xd0\xce\xc4\r\nA B\r\n\xce\xc4\r\n";
    std::size_t before = ReadEntities(kUtf8Drawing).entities.size();
    SavedEntities saved = ReadEntities(
        RunAndSave("-LAYER M NOTES\n\nWJSR\n::file " + file + "\n100,200\n350\n500\n", kUtf8Drawing));
    ASSERT_EQ(saved.entities.size(), before + 3);
    const char* const lines[] = {"\xe4\xb8\xad\xe6\x96\x87", "A B", "\xe6\x96\x87"}; // UTF-8
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::string>& text = saved.entities[before + i];
        ASSERT_EQ(text.size(), 5u);
        EXPECT_EQ(text[1], "TEXT");
        EXPECT_EQ(text[2], "NOTES");
        EXPECT_EQ(text[3], lines[i]);
        ExpectPoint(text[4], 100, 200 - 500.0 * i);
    }
}

TEST_F(TextsOnARealDrawing, ChlaMovesAPickedLayersObjectsOntoAYellowWall) {
    SavedEntities before = ReadEntities(kDrawing);
    auto onLayer = [](const SavedEntities& saved, const std::string& layer) {
        return std::count_if(
            saved.entities.begin(), saved.entities.end(),
            [&](const std::vector<std::string>& e) { return e.size() > 2 && e[2] == layer; });
    };
    const long others = onLayer(before, "Tavolo 2");
    ASSERT_GT(others, 0);
    SavedEntities after = ReadEntities(RunAndSave("CHLA\n::pick 8D\n\n\n"), "wall");
    EXPECT_EQ(onLayer(after, "Tavolo 2"), 0);
    EXPECT_EQ(onLayer(after, "wall"), others);
    EXPECT_EQ(after.layerColours["wall"], 2);
}

} // namespace

// What read_masks.py prints for the texts.
std::string ReadMasks(const std::string& path, const char* handles) {
    std::string command = "/usr/bin/python3 '" + std::string(VORL_SOURCE_DIR) +
                          "/tests/text/read_masks.py' '" + path + "' " + handles;
    return standin::RunCommand(command).output;
}

TEST_F(TextsOnARealDrawing, MasksMadeTwiceLeaveOneWipeoutBelowEachTextAndUnmaskTakesThemAway) {
    // The drawing holds four slot-shaped polylines and two wipeouts of its own.
    ASSERT_EQ(ReadMasks(kDrawing, ""), "slots=4 wipeouts=2\n");
    const std::string picks = "::pick 17B\n::pick 179\n";
    std::string saved =
        RunAndSave("TEXTMASK\n" + picks + "\nTEXTMASK\n" + picks + "\nTCIRCLE\n" + picks + "\n\nS\n\n");
    EXPECT_EQ(ReadMasks(saved, "17B 179"), "17B masks=1 below\n179 masks=1 below\nslots=6 wipeouts=4\n");
    std::optional<host::testing::Audit> audit = host::testing::AuditDxf(saved);
    ASSERT_TRUE(audit);
    EXPECT_EQ(audit->errors, 0) << audit->messages;
    std::string masked = sandbox_.WorkPath("masked.dxf");
    std::filesystem::copy_file(saved, masked);
    std::string unmasked = RunAndSave("TEXTUNMASK\n" + picks + "\n", masked);
    EXPECT_EQ(ReadMasks(unmasked, "17B 179"),
              "17B masks=0 not-below\n179 masks=0 not-below\nslots=6 wipeouts=2\n");
}
