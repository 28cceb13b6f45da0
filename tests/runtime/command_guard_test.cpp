// The command environment guard around a command: what it reads, silences and opens on the way in,
// what it closes and puts back on every way out, a cancelled prompt included.
#include "runtime_test_support.h"

#include <toolbelt/command_guard.h>
#include <toolbelt/sysvars.h>

#include "commands/undo.h"
#include "host/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

// Order and letter case both matter: the expected calls are built from these names and compared as
// exact text with the logged ones.
const char* const kGuarded[] = {"cmdecho",  "highlight", "PLINETYPE", "OSMODE",
                                "mirrtext", "dimzin",    "attmode",   "attdia"};

// The names of the host functions called, in order, keeping only those a guard calls.
std::vector<std::string> GuardCalls(const host::TestSession& session) {
    std::vector<std::string> calls;
    for (const host::CallRecord& call : session.Calls().records()) {
        // Only the variable's name is kept, not the value, so the sequence shows which variables
        // were touched and when. Tests check the values separately. Commands keep all their
        // arguments.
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

// Builds lines in the form GuardCalls produces, where string arguments are logged with their
// quotes: "sds_getvar" and OSMODE give sds_getvar "OSMODE".
std::vector<std::string> Quoted(std::string prefix, const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    for (const std::string& name : names)
        lines.push_back(prefix + " \"" + name + "\"");
    return lines;
}

void Append(std::vector<std::string>& calls, const std::vector<std::string>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
}

// The calls of a guard around a body that made `bodyCalls`, putting back `restored` at the end.
std::vector<std::string> GuardSequence(const std::vector<std::string>& bodyCalls,
                                       const std::vector<std::string>& restored) {
    // All eight reads are expected even when a variable is hidden, because the attempt is logged
    // too. Two undo groups are opened, with automatic undo switched off between them, and they are
    // closed in reverse order before any variable is put back.
    std::vector<std::string> calls = Quoted("sds_getvar", {std::begin(kGuarded), std::end(kGuarded)});
    calls.push_back("sds_setvar \"cmdecho\"");
    calls.push_back("sds_command \".undo\" \"g\"");
    calls.push_back("sds_command \".undo\" \"a\" \"off\" \".undo\" \"g\"");
    Append(calls, bodyCalls);
    calls.push_back("sds_command \".undo\" \"e\"");
    calls.push_back("sds_command \".undo\" \"e\" \".undo\" \"a\" \"on\"");
    Append(calls, Quoted("sds_setvar", restored));
    calls.push_back("sds_retvoid");
    return calls;
}

// A command that changes what the guard keeps, then asks for a point; it ends early when the
// prompt is cancelled.
int GuardedCommand() {
    // The guard lives until the function returns, so its destructor does the restoring on both the
    // cancelled and the normal path.
    CCommandGuard guard;
    SetSysVarInt("OSMODE", 0);
    // Echo is switched back on under the guard, so the log must hold both this write and the
    // guard's own later one.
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
    // The first answer completes the prompt and the second cancels it; both must lead to the same
    // closing calls.
    for (const Case& c : {Case{"1,1", STATUS_OK}, Case{"::escape", STATUS_CANCEL}}) {
        SCOPED_TRACE(c.answer);
        host::TestSession session;
        session.Type({c.answer});
        SetSysVarInt("OSMODE", 37);
        SetSysVarInt("mirrtext", 0);
        host::CallLog::Get().Clear(); // the values above are the user's settings

        EXPECT_EQ(GuardedCommand(), c.status);

        std::vector<std::string> body = Quoted("sds_setvar", {"OSMODE", "cmdecho", "attdia"});
        body.push_back("sds_getpoint");
        // A cancelled prompt returns before mirrtext is set, so that write is expected only on the
        // normal path. The guard still restores mirrtext either way.
        if (c.status == STATUS_OK)
            body.push_back("sds_setvar \"mirrtext\"");
        EXPECT_EQ(GuardCalls(session), GuardSequence(body, {std::begin(kGuarded), std::end(kGuarded)}));

        // GetSysVarInt is itself logged as sds_getvar, so these reads must follow the comparison
        // of the call list. OSMODE, for example, went from 37 to 0 in the body and must be 37
        // again.
        EXPECT_EQ(GetSysVarInt("OSMODE"), 37);
        EXPECT_EQ(GetSysVarInt("cmdecho"), 1);
        EXPECT_EQ(GetSysVarInt("attdia"), 0);
        EXPECT_EQ(GetSysVarInt("mirrtext"), 0);
        EXPECT_EQ(session.Heap().live, 0u);
    }
}

// A variable the host will not give is neither written over nor put back; the others are, and
// command echo is silenced with a short 0 whether or not it could be read.
TEST(CommandGuard, RestoresOnlyTheVariablesItRead) {
    // OSMODE stands for a variable that is only saved and restored, while cmdecho is also the one
    // the guard silences.
    for (std::string hidden : {"OSMODE", "cmdecho"}) {
        SCOPED_TRACE(hidden);
        host::TestSession session;
        std::vector<std::string> readable;
        std::map<std::string, int> before;
        for (const char* name : kGuarded) {
            if (name == hidden)
                continue;
            readable.push_back(name);
            before[name] = GetSysVarInt(name);
        }
        // The value is taken from the session directly, since the host will refuse to give it once
        // it is hidden.
        const int hiddenBefore = host::Session::Get().Variable(hidden)->integer;
        ASSERT_TRUE(host::Session::Get().HideVariable(hidden));
        // The reads made while collecting the starting values would otherwise count as the
        // guard's.
        host::CallLog::Get().Clear();
        int echoInBody = -1;
        {
            CCommandGuard guard;
            if (hidden != "cmdecho")
                echoInBody = GetSysVarInt("cmdecho");
            // Every readable variable is moved off its starting value, attdia from 0 to 1 for
            // instance, so a restore that is skipped shows up in the final comparison.
            for (const std::string& name : readable)
                ASSERT_EQ(SetSysVarInt(name.c_str(), static_cast<short>(before[name] + 1)), STATUS_OK)
                    << name;
        }

        std::vector<std::string> body = Quoted("sds_setvar", readable);
        if (hidden != "cmdecho") {
            EXPECT_EQ(echoInBody, 0);
            // The body's own look at cmdecho is logged as well, ahead of its writes, so it goes to
            // the front of the expected body.
            body.insert(body.begin(), "sds_getvar \"cmdecho\"");
        }
        // Seven names are put back here, although the sequence still begins with eight attempted
        // reads.
        EXPECT_EQ(GuardCalls(session), GuardSequence(body, readable));
        const host::CallRecord* silencing = nullptr;
        // GuardCalls drops values, so the raw records are searched. The first write since the log
        // was cleared is the guard's silencing, which comes before the body runs.
        for (const host::CallRecord& call : session.Calls().records())
            if (!silencing && call.function == "sds_setvar")
                silencing = &call;
        ASSERT_NE(silencing, nullptr);
        EXPECT_EQ(silencing->arguments, (std::vector<std::string>{"\"cmdecho\"", "(0)"}));

        for (const std::string& name : readable)
            EXPECT_EQ(GetSysVarInt(name.c_str()), before[name]) << name;
        // When cmdecho is the hidden one, the silencing call is still logged, yet the stored value
        // is expected to stay as it was.
        EXPECT_EQ(host::Session::Get().Variable(hidden)->integer, hiddenBefore);
        EXPECT_EQ(session.Heap().live, 0u);
    }
}

TEST(CommandGuard, SilencesEchoAndGroupsTheCommandForOneUndo) {
    host::TestSession session;
    host::UndoLog& undo = host::UndoLog::Get();
    // Echo starts at 1 so that the 0 read under the guard can only come from the guard.
    SetSysVarInt("cmdecho", 1);
    Point3 a = {0, 0, 0}, b = {1, 1, 0};
    {
        CCommandGuard guard;
        EXPECT_EQ(GetSysVarInt("cmdecho"), 0);
        // Two groups are open because the guard issues the group command twice, before and after
        // turning automatic undo off.
        EXPECT_EQ(undo.OpenGroups(session.drawing()), 2);
        EXPECT_FALSE(undo.automatic());
        // Two entities are needed to prove the grouping: if one U took back only the circle, the
        // line would remain and sds_entlast would still succeed.
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, a, 11, b, 0));
        runtime_testing::Make(sds_buildlist(TYPE_GROUP0, "CIRCLE", 10, a, 40, 1.0, 0));
    }
    EXPECT_EQ(GetSysVarInt("cmdecho"), 1);
    EXPECT_EQ(undo.OpenGroups(session.drawing()), 0);
    EXPECT_TRUE(undo.automatic());
    EntityName last;
    // Succeeding here shows that the drawing holds an entity before the undo, so the failure
    // expected afterwards means that U removed it.
    ASSERT_EQ(sds_entlast(&last), STATUS_OK);
    sds_command(TYPE_STRING, "U", 0);
    EXPECT_NE(sds_entlast(&last), STATUS_OK) << "one U takes back the whole command";
}

} // namespace
