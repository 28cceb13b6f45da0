// The command environment guard around a command: what it reads, silences and opens on the way in,
// what it closes and puts back on every way out, a cancelled prompt included.
#include "runtime_test_support.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/sysvars.h>

#include "commands/undo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

const char* const kGuarded[] = {"cmdecho",  "highlight", "PLINETYPE", "OSMODE",
                                "mirrtext", "dimzin",    "attmode",   "attdia"};

// The names of the host functions called, in order, keeping only those a guard calls.
std::vector<std::string> GuardCalls(const host::TestSession& session) {
    std::vector<std::string> calls;
    for (const host::CallRecord& call : session.Calls().records()) {
        if (call.function == "sds_getvar" || call.function == "sds_setvar") {
            calls.push_back(call.function + " " + call.arguments[0]);
        } else if (call.function == "sds_command") {
            std::string items;
            for (const std::string& argument : call.arguments)
                items += " " + argument;
            calls.push_back(call.function + items);
        } else if (call.function == "sds_retvoid" || call.function == "sds_getpoint")
            calls.push_back(call.function);
    }
    return calls;
}

std::vector<std::string> Quoted(std::string prefix, std::initializer_list<const char*> names) {
    std::vector<std::string> lines;
    for (const char* name : names)
        lines.push_back(prefix + " \"" + name + "\"");
    return lines;
}

// A command that changes what the guard keeps, then asks for a point; it ends early when the
// prompt is cancelled.
int GuardedCommand() {
    CCommandGuard guard;
    SetSysVarInt("OSMODE", 0);
    SetSysVarInt("cmdecho", 1);
    SetSysVarInt("attdia", 1);
    Point3 point;
    if (sds_getpoint(nullptr, "\nPoint: ", point) != STATUS_OK)
        return STATUS_CANCEL;
    SetSysVarInt("mirrtext", 1);
    return STATUS_OK;
}

TEST(CommandGuard, SavesSilencesGroupsAndRestoresInOrder) {
    struct Case {
        const char* answer;
        int status;
    };
    for (const Case& c : {Case{"1,1", STATUS_OK}, Case{"::escape", STATUS_CANCEL}}) {
        SCOPED_TRACE(c.answer);
        host::TestSession session;
        session.Type({c.answer});
        SetSysVarInt("OSMODE", 37);
        SetSysVarInt("mirrtext", 0);
        host::CallLog::Get().Clear(); // the values above are the user's settings

        EXPECT_EQ(GuardedCommand(), c.status);

        std::vector<std::string> expected =
            Quoted("sds_getvar", {kGuarded[0], kGuarded[1], kGuarded[2], kGuarded[3], kGuarded[4],
                                  kGuarded[5], kGuarded[6], kGuarded[7]});
        expected.push_back("sds_setvar \"cmdecho\"");
        expected.push_back("sds_command \".undo\" \"g\"");
        expected.push_back("sds_command \".undo\" \"a\" \"off\" \".undo\" \"g\"");
        for (const char* name : {"OSMODE", "cmdecho", "attdia"})
            expected.push_back("sds_setvar \"" + std::string(name) + "\"");
        expected.push_back("sds_getpoint");
        if (c.status == STATUS_OK)
            expected.push_back("sds_setvar \"mirrtext\"");
        expected.push_back("sds_command \".undo\" \"e\"");
        expected.push_back("sds_command \".undo\" \"e\" \".undo\" \"a\" \"on\"");
        for (const std::string& line :
             Quoted("sds_setvar", {kGuarded[0], kGuarded[1], kGuarded[2], kGuarded[3], kGuarded[4],
                                   kGuarded[5], kGuarded[6], kGuarded[7]}))
            expected.push_back(line);
        expected.push_back("sds_retvoid");
        EXPECT_EQ(GuardCalls(session), expected);

        EXPECT_EQ(GetSysVarInt("OSMODE"), 37);
        EXPECT_EQ(GetSysVarInt("cmdecho"), 1);
        EXPECT_EQ(GetSysVarInt("attdia"), 0);
        EXPECT_EQ(GetSysVarInt("mirrtext"), 0);
        EXPECT_EQ(session.Heap().live, 0u);
    }
}

TEST(CommandGuard, SilencesEchoAndGroupsTheCommandForOneUndo) {
    host::TestSession session;
    host::UndoLog& undo = host::UndoLog::Get();
    SetSysVarInt("cmdecho", 1);
    Point3 a = {0, 0, 0}, b = {1, 1, 0};
    {
        CCommandGuard guard;
        EXPECT_EQ(GetSysVarInt("cmdecho"), 0);
        EXPECT_EQ(undo.OpenGroups(session.drawing()), 2);
        EXPECT_FALSE(undo.automatic());
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, a, 11, b, 0));
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, a, 40, 1.0, 0));
    }
    EXPECT_EQ(GetSysVarInt("cmdecho"), 1);
    EXPECT_EQ(undo.OpenGroups(session.drawing()), 0);
    EXPECT_TRUE(undo.automatic());
    EntityName last;
    ASSERT_EQ(sds_entlast(&last), STATUS_OK);
    sds_command(TYPE_STRING, "U", 0);
    EXPECT_NE(sds_entlast(&last), STATUS_OK) << "one U takes back the whole command";
}

} // namespace
