/*
 * Builds what the runtime tests feed to the host and reads back what it kept. Entities and layers
 * go in as result-buffer lists, which the making helpers release after the host has seen them,
 * while the argument helpers leave their lists to the receiver. Failures are reported through
 * EXPECT, so a helper still returns a value and the calling test runs on.
 */
#include "runtime_test_support.h"

#include "host/resbuf.h"

#include "standin/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace runtime_testing {

std::string ToolbeltPath() { return std::string(VORL_HOST_DIR) + "/Toolbelt.dll"; }

std::string ResourceModulePath() { return std::string(VORL_HOST_DIR) + "/dedodeDoz/Toolbelt.dll"; }

std::string WindowsPath(const std::string& linuxPath) {
    std::string windows;
    EXPECT_TRUE(standin::LinuxToWindowsPath(linuxPath, windows)) << linuxPath;
    return windows;
}

EntityName Make(ResultBuffer* list) {
    EntityName made = {};
    EXPECT_NE(list, nullptr);
    EXPECT_EQ(sds_entmakex(list, &made), STATUS_OK) << host::FormatList(list);
    sds_relrb(list);
    return made;
}

void MakeBlock(std::initializer_list<ResultBuffer*> lists) {
    for (ResultBuffer* list : lists) {
        EXPECT_EQ(sds_entmake(list), STATUS_OK) << host::FormatList(list);
        sds_relrb(list);
    }
}

void MakeLayer(const char* name, int flags, int colour) {
    Make(sds_buildlist(TYPE_GROUP0, "LAYER", 2, name, 70, flags, 62, colour, 6, "CONTINUOUS", 0));
}

namespace {

int LayerGroup(const char* name, int code) {
    ResultBuffer* record = sds_tblsearch("LAYER", name, 0);
    // This value comes back when the layer or the group is missing, so it can't pass for real
    // flags or a colour. The search runs on after a match, so the last one would count.
    int value = -99999;
    for (ResultBuffer* node = record; node; node = node->next)
        if (node->type == code)
            value = node->value.integer;
    sds_relrb(record);
    return value;
}

} // namespace

int LayerFlags(const char* name) { return LayerGroup(name, 70); }

int LayerColour(const char* name) { return LayerGroup(name, 62); }

ResultBuffer* TextArguments(std::initializer_list<const char*> texts) {
    ResultBuffer* list = nullptr;
    // end points at the link to fill next, first list itself and then each node's next. No special
    // case is needed for the first node, and no texts give a null list.
    ResultBuffer** end = &list;
    for (const char* text : texts) {
        *end = host::NewNode(TYPE_STRING);
        (*end)->value.string = host::HeapString(text);
        end = &(*end)->next;
    }
    return list;
}

ResultBuffer* EntityArgument(const EntityName& entity) {
    ResultBuffer* node = host::NewNode(TYPE_ENAME);
    node->value.name = entity;
    return node;
}

ResultBuffer* ShortArgument(short value) {
    ResultBuffer* node = host::NewNode(TYPE_SHORT);
    node->value.integer = value;
    return node;
}

std::vector<host::RequestRecord> CallsOf(const host::TestSession& session, const std::string& name) {
    std::vector<host::RequestRecord> calls;
    for (const host::RequestRecord& request : session.Requests())
        if (request.code == REQUEST_CALL && request.name == name)
            calls.push_back(request);
    return calls;
}

std::vector<double> Numbers(const std::string& value) {
    std::vector<double> numbers;
    const char* c = value.c_str();
    while (*c) {
        char* end = nullptr;
        double number = std::strtod(c, &end);
        // strtod leaves end at c when no number starts there, and one character is skipped. In
        // "((1 2" two brackets are stepped over, then 1 and 2 are read.
        if (end != c) {
            numbers.push_back(number);
            c = end;
        } else
            ++c;
    }
    return numbers;
}

} // namespace runtime_testing
