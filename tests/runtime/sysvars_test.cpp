// Typed access to single system variables: each reader on a variable of its type, of another type
// and of none, each writer round trip and on a read-only variable, and nothing left on the host's
// heap.
#include "runtime_test_support.h"

#include <toolbelt/sysvars.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The type code of each record handed to sds_setvar, in order (the call log prints a short, a long
// and a real alike).
std::vector<int> g_setRecordTypes;

} // namespace

extern "C" int __real_sds_setvar(const char* name, const ResultBuffer* value);
extern "C" int __wrap_sds_setvar(const char* name, const ResultBuffer* value) {
    g_setRecordTypes.push_back(value ? value->type : 0);
    return __real_sds_setvar(name, value);
}

namespace {

class SysVars : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(session_.Heap().live, 0u) << "every string and record given back";
        EXPECT_EQ(session_.Heap().badFrees, 0u);
    }
    host::TestSession session_;
};

TEST_F(SysVars, GetSysVarString) {
    struct Case {
        const char* name;
        int status;
        const char* value; // what out holds afterwards; it starts as "before"
    };
    const Case cases[] = {
        {"CLAYER", STATUS_OK, "0"},
        {"dwgname", STATUS_OK, "Drawing1.dwg"},
        {"NOSUCHVARIABLE", STATUS_ERROR, "before"},
        {"OSMODE", STATUS_ERROR, "before"},   // not a text
        {"TEXTSIZE", STATUS_ERROR, "before"}, // not a text
        {"INSBASE", STATUS_ERROR, "before"},  // not a text
    };
    for (const Case& c : cases) {
        CString out = "before";
        EXPECT_EQ(GetSysVarString(c.name, out), c.status) << c.name;
        EXPECT_EQ(std::string(out), c.value) << c.name;
    }
}

TEST_F(SysVars, GetSysVarIntAndReal) {
    EXPECT_EQ(GetSysVarInt("OSMODE"), 4133);
    EXPECT_EQ(GetSysVarInt("NOSUCHVARIABLE"), -5001);
    EXPECT_EQ(GetSysVarInt("CLAYER"), -5001) << "a text is no integer";
    EXPECT_EQ(GetSysVarReal("TEXTSIZE"), 2.5);
    EXPECT_EQ(GetSysVarReal("NOSUCHVARIABLE"), -5001.0);
    EXPECT_EQ(GetSysVarReal("CLAYER"), -5001.0);
}

TEST_F(SysVars, GetSysVarPointWritesOnlyAReadablePoint) {
    struct Case {
        const char* name;
        double expected[3];
    };
    const Case cases[] = {
        {"LIMMAX", {420, 297, 0}}, {"INSBASE", {0, 0, 0}}, {"NOSUCHVARIABLE", {7, 8, 9}},
        {"CLAYER", {7, 8, 9}},     {"OSMODE", {7, 8, 9}},
    };
    for (const Case& c : cases) {
        Point3 point = {7, 8, 9};
        EXPECT_EQ(GetSysVarPoint(c.name, point), STATUS_OK) << c.name;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(point[axis], c.expected[axis]) << c.name << " " << axis;
    }
}

TEST_F(SysVars, SettersRoundTripAndIgnoreRefusals) {
    EXPECT_EQ(SetSysVarInt("OSMODE", -3), STATUS_OK);
    EXPECT_EQ(GetSysVarInt("OSMODE"), -3);
    EXPECT_EQ(SetSysVarReal("TEXTSIZE", 0.125), STATUS_OK);
    EXPECT_EQ(GetSysVarReal("TEXTSIZE"), 0.125);
    Point3 base = {1.5, -2, 3};
    EXPECT_EQ(SetSysVarPoint("INSBASE", base), STATUS_OK);
    Point3 read = {};
    GetSysVarPoint("INSBASE", read);
    EXPECT_EQ(read[0], 1.5);
    EXPECT_EQ(read[1], -2);
    EXPECT_EQ(read[2], 3);
    runtime_testing::MakeLayer("图层一", 0);
    EXPECT_EQ(SetSysVarString("CLAYER", "图层一"), STATUS_OK);
    CString layer;
    GetSysVarString("CLAYER", layer);
    EXPECT_EQ(std::string(layer), "图层一");

    // Refused by the host, still STATUS_OK, and nothing changes.
    EXPECT_EQ(SetSysVarInt("CMDACTIVE", 5), STATUS_OK);
    EXPECT_EQ(GetSysVarInt("CMDACTIVE"), 0);
    EXPECT_EQ(SetSysVarString("dwgname", "Other.dwg"), STATUS_OK);
    CString name;
    GetSysVarString("dwgname", name);
    EXPECT_EQ(std::string(name), "Drawing1.dwg");
    EXPECT_EQ(SetSysVarString("CLAYER", "no such layer"), STATUS_OK);
    EXPECT_EQ(SetSysVarReal("NOSUCHVARIABLE", 1), STATUS_OK);
}

TEST_F(SysVars, SettersHandTheHostFreshRecordsOfTheirType) {
    g_setRecordTypes.clear();
    SetSysVarInt("OSMODE", 1);
    SetSysVarReal("TEXTSIZE", 2);
    Point3 point = {1, 2, 3};
    SetSysVarPoint("INSBASE", point);
    SetSysVarString("CLAYER", "0");
    std::vector<host::CallRecord> sets = session_.Calls().Calls("sds_setvar");
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0].arguments, (std::vector<std::string>{"\"OSMODE\"", "(1)"}));
    EXPECT_EQ(sets[1].arguments, (std::vector<std::string>{"\"TEXTSIZE\"", "(2)"}));
    EXPECT_EQ(sets[2].arguments, (std::vector<std::string>{"\"INSBASE\"", "((1 2 3))"}));
    EXPECT_EQ(sets[3].arguments, (std::vector<std::string>{"\"CLAYER\"", "(\"0\")"}));
    EXPECT_EQ(g_setRecordTypes, (std::vector<int>{TYPE_SHORT, TYPE_REAL, TYPE_POINT, TYPE_STRING}));
}

} // namespace
