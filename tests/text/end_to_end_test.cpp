// vorl.exe running the text commands on the texts of one layer of a real drawing and saving it; an
// independent DXF reader checks the saved file.
#include "host_test_support.h"
#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

const std::string kDrawing = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/r2000-example.dxf";
// The texts of layer "Tavolo 3": two attribute definitions, an MTEXT and two TEXTs.
const char* const kSelectLayerTexts = "::select 178 179 17B 185 4E3\n";

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// handle: field name: value, for the texts of layer "Tavolo 3" as ezdxf reads them.
using LayerTexts = std::map<std::string, std::map<std::string, std::string>>;

LayerTexts ReadLayerTexts(const std::string& path) {
    std::string command = "/usr/bin/python3 '" + std::string(VORL_SOURCE_DIR) +
                          "/tests/text/read_texts.py' '" + path + "' 'Tavolo 3'";
    FILE* pipe = popen(command.c_str(), "r");
    LayerTexts texts;
    if (!pipe)
        return texts;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        std::istringstream line(buffer.data());
        std::string handle, kind, field;
        std::getline(line, handle, '\t');
        std::getline(line, kind, '\t');
        texts[handle]["type"] = kind;
        while (std::getline(line, field, '\t')) {
            if (!field.empty() && field.back() == '\n')
                field.pop_back();
            std::size_t equals = field.find('=');
            texts[handle][field.substr(0, equals)] = field.substr(equals + 1);
        }
    }
    pclose(pipe);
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
    std::string RunAndSave(const std::string& lines) {
        std::string script = sandbox_.WorkPath("session.scr");
        std::ofstream(script) << lines;
        std::string saved = sandbox_.WorkPath("saved.dxf");
        std::string command = "cd '" + sandbox_.Work() + "' && '" + std::string(VORL_HOST_DIR) +
                              "/vorl.exe' '" + kDrawing + "' --script '" + script + "' --save '" + saved +
                              "' >'" + sandbox_.WorkPath("out.txt") + "' 2>&1";
        int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(sandbox_.WorkPath("out.txt"));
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

} // namespace
