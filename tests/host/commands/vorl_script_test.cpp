// vorl.exe runs the example script of the host's commands on the sample drawing: it draws, edits,
// changes layers and undoes, and the saved drawing shows what stayed.
#include "../host_test_support.h"

#include "host/dxf.h"

#include "standin/testroot.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>

namespace host::testing {
namespace {

std::int64_t Integer(const DbObject& object, int code, std::int64_t fallback = 0) {
    const Group* group = object.Find(code);
    return group ? group->integer() : fallback;
}

TEST(VorlScript, TheHostCommandsScriptDrawsEditsChangesLayersAndUndoes) {
    standin::TestRoot sandbox;
    std::string saved = sandbox.WorkPath("commands-saved.dxf");
    std::string transcript = sandbox.WorkPath("commands.txt");
    std::string command = "'" + std::string(VORL_HOST_DIR) + "/vorl.exe' '" + VORL_SAMPLE_DRAWING +
                          "' --script '" + VORL_SOURCE_DIR + "/examples/host_commands.scr' --save '" + saved +
                          "' --transcript '" + transcript + "' >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << "transcript: " << transcript;

    std::string error;
    std::unique_ptr<Drawing> before = ReadDxfFile(VORL_SAMPLE_DRAWING, 1, &error);
    ASSERT_TRUE(before) << error;
    std::unique_ptr<Drawing> after = ReadDxfFile(saved, 2, &error);
    ASSERT_TRUE(after) << error;

    auto layer = [&](const char* name) -> const DbObject& {
        Slot slot = after->FindRecord(Table::Layer, name);
        EXPECT_NE(slot, 0u) << name;
        return *after->Object(slot ? slot : after->FindRecord(Table::Layer, "0"));
    };
    EXPECT_EQ(Integer(layer("SKETCH"), 62), 5);
    EXPECT_EQ(Integer(layer("FURNITURE"), 70) & 1, 1);
    EXPECT_EQ(Integer(layer("WALLS"), 70) & 4, 4);
    EXPECT_LT(Integer(layer("DIMS"), 62), 0);
    EXPECT_EQ(after->variables().Get(*FindVarDef("CLAYER")).text, "SKETCH");

    // What was drawn and stayed: two lines, the moved circle and its copy, all on SKETCH; the changes of
    // colour and the erasing were taken back, and so was the line drawn inside the group.
    auto count = [](const Drawing& drawing) {
        int entities = 0;
        for (Slot slot = drawing.FirstEntity(); slot; slot = drawing.NextEntity(slot))
            entities += drawing.Object(slot)->parent() == 0;
        return entities;
    };
    EXPECT_EQ(count(*after), count(*before) + 4);
    std::vector<std::array<double, 3>> circles;
    int sketchLines = 0;
    for (Slot slot = after->FirstEntity(); slot; slot = after->NextEntity(slot)) {
        const DbObject& entity = *after->Object(slot);
        EXPECT_NE(Integer(entity, 62, 256), 2) << entity.type();
        if (entity.Text(8) != "SKETCH")
            continue;
        if (entity.type() == "LINE")
            ++sketchLines;
        if (entity.type() == "CIRCLE") {
            circles.push_back(entity.Find(10)->point());
            EXPECT_EQ(entity.Find(40)->real(), 8);
        }
    }
    EXPECT_EQ(sketchLines, 2);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0], (std::array<double, 3>{35, 30, 0}));
    EXPECT_EQ(circles[1], (std::array<double, 3>{35, 10, 0}));

    std::optional<Audit> audit = AuditDxf(saved);
    if (audit) {
        EXPECT_EQ(audit->errors, 0) << audit->messages;
        EXPECT_EQ(audit->fixes, 0) << audit->messages;
    }
}

} // namespace
} // namespace host::testing
