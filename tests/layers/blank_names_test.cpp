// Layer names with a blank at either end: each layer tool that sends names to "-LAYER" changes the
// layer of the picked object and leaves its look-alikes ("A", "A ", " A") as they were.
#include "layer_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace layers_testing;
using ::testing::HasSubstr;

const char* const kLookAlikes[] = {"A", "A ", " A"};

// The state of each look-alike in brackets, with its colour: "[A on 1][A  off 1][ A on 1]".
std::string States() {
    std::string states;
    for (const char* layer : kLookAlikes)
        states += "[" + std::string(layer) + " " + LayerState(layer) + " " +
                  std::to_string(std::abs(LayerColour(layer))) + "]";
    return states;
}

// What a look-alike reads after a command that changed only `picked`: `changed` for that one,
// `others` for the rest.
std::string Expected(const char* picked, const char* changed, const char* others, int pickedColour = 1) {
    std::string states;
    for (const char* layer : kLookAlikes) {
        bool isPicked = std::string(layer) == picked;
        states += "[" + std::string(layer) + " " + (isPicked ? changed : others) + " " +
                  std::to_string(isPicked ? pickedColour : 1) + "]";
    }
    return states;
}

TEST(BlankLayerNames, OnlyThePickedLayerChanges) {
    struct Case {
        const char* command;
        int flags;                        // the look-alikes' flags before
        const char* before;               // lines run first, "PICK0" picking the line on layer 0
        std::vector<const char*> answers; // after the command; "PICK" picks the line on the picked layer
        const char* changed;              // the picked layer's state after
        const char* others;               // the other look-alikes' state after
        int colour;                       // the picked layer's colour after
    };
    const Case cases[] = {
        {"LAYOFF", 0, "", {"SELECT", ""}, "off", "on", 1},
        {"LAYFRZ", 0, "", {"SELECT", ""}, "on frozen", "on", 1},
        {"LAYLCK", 0, "", {"SELECT", ""}, "on locked", "on", 1},
        {"LAYULK", 4, "", {"PICK", ""}, "on", "on locked", 1},
        {"LAYISO", 0, "", {"SELECT", ""}, "on", "off", 1},
        // The picked layer was off before an isolation of layer 0: the restore leaves it off.
        {"LAYUNISO", 0, "OFFPICKED ISO0", {}, "off", "on", 1},
        // The others were off before an isolation of layer 0: it turned off the picked one alone.
        {"LAYONEX", 0, "OFFOTHERS ISO0", {}, "on", "off", 1},
        {"LAYEROFF", 0, "", {"PICK", ""}, "off", "on", 1},
        {"PCHC", 0, "", {"PICK", "1", "5", ""}, "on", "on", 5},
    };
    for (const Case& c : cases) {
        for (const char* picked : kLookAlikes) {
            SCOPED_TRACE(std::string(c.command) + " on [" + picked + "]");
            host::TestSession session(VORL_HOST_DIR);
            UseOwnIniFile(session);
            EntityName onZero = Line("0", -4);
            EntityName onPicked = {};
            std::string before = c.before;
            double x = 0;
            for (const char* layer : kLookAlikes) {
                bool isPicked = std::string(layer) == picked;
                bool off = before.find(isPicked ? "OFFPICKED" : "OFFOTHERS") != std::string::npos;
                MakeLayer(layer, c.flags, off ? -1 : 1);
                EntityName line = Line(layer, x += 2);
                if (isPicked)
                    onPicked = line;
            }
            std::vector<std::string> lines;
            if (before.find("ISO0") != std::string::npos)
                lines = {"LAYISO", Select({onZero}), ""};
            lines.push_back(c.command);
            for (std::string answer : c.answers)
                lines.push_back(answer == "SELECT" ? Select({onPicked})
                                : answer == "PICK" ? Pick(onPicked)
                                                   : answer);
            RunLines(session, lines);
            EXPECT_EQ(States(), Expected(picked, c.changed, c.others, c.colour));
            std::string command = c.command;
            if (command == "LAYULK") {
                EXPECT_THAT(session.Transcript(),
                            HasSubstr(std::string("\n图层：") + picked + " 已经被解锁."));
            } else if (command == "LAYISO") {
                EXPECT_EQ(CurrentLayer(), picked);
            }
        }
    }
}

} // namespace
