// The shape of the table of registered names, and the link status that answers each outcome.
#include <toolbelt/command_table.h>
#include <toolbelt/request_loop.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Reads g_commandTable by index to pin which entries share a handler and how each name is
// prefixed, then checks how a status becomes a link answer. The expected layout is written as
// index numbers, so inserting or moving an entry shifts those after it and these numbers must
// follow. The table and LinkStatusOf are used directly, without a host session.
TEST(CommandTable, NamesThatShareAHandler) {
    const std::vector<std::vector<int>> groups = {{0, 1},  {2, 3},       {5, 6},       {7, 8},
                                                  {9, 10}, {11, 12, 13}, {14, 15, 16}, {55, 94}};
    std::set<CommandHandler> shared;
    for (const std::vector<int>& group : groups) {
        for (int code : group)
            EXPECT_EQ(g_commandTable[code].handler, g_commandTable[group[0]].handler)
                << g_commandTable[code].name << " and " << g_commandTable[group[0]].name;
        shared.insert(g_commandTable[group[0]].handler);
    }
    std::set<CommandHandler> all;
    for (const CommandTableEntry& entry : g_commandTable) {
        ASSERT_NE(entry.handler, nullptr) << entry.name;
        all.insert(entry.handler);
    }
    // The 8 groups cover 18 entries. With 99 entries that leaves 81 single handlers plus 8 shared
    // ones, 89 in all.
    EXPECT_EQ(all.size(), 89u) << "every other name has a handler of its own";
    EXPECT_EQ(shared.size(), groups.size());
}

TEST(CommandTable, CommandPrefixesAndLispNames) {
    for (int code = 0; code < COMMAND_TABLE_SIZE; ++code) {
        std::string name = g_commandTable[code].name;
        bool lisp = (code >= 57 && code <= 61) || code >= 97;
        std::string prefix = lisp ? "" : code <= 56 ? "c:" : "C:";
        EXPECT_EQ(name.substr(0, prefix.size()), prefix) << code;
        // An empty prefix matches every name, so this check is the one that tests entries 57 to 61
        // and those from 97 up.
        EXPECT_EQ(name.find(':') == std::string::npos, lisp) << code;
    }
}

TEST(RequestLoop, OnlyStatusOkIsAnsweredLinkOk) {
    struct Case {
        int status;
        short answer;
    };
    const Case cases[] = {{STATUS_OK, LINK_OK},         {STATUS_NONE, LINK_ERROR},
                          {STATUS_CANCEL, LINK_ERROR},  {STATUS_ERROR, LINK_ERROR},
                          {STATUS_KEYWORD, LINK_ERROR}, {0, LINK_ERROR},
                          {LINK_OK, LINK_ERROR},        {5101, LINK_ERROR}};
    for (const Case& c : cases)
        EXPECT_EQ(LinkStatusOf(c.status), c.answer) << c.status;
}

} // namespace
