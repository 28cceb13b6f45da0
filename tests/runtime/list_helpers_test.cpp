// Helpers on the host's lists and entities: finding groups, reading an entity's type, layer and
// points, locked layers, the file dialog with the drawing's name, building lists, and escaping
// names for wild-card patterns.
#include "runtime_test_support.h"

#include <toolbelt/list_helpers.h>

#include "host/session.h"

#include "standin/user_boxes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace runtime_testing;
using ::testing::HasSubstr;

TEST(FindGroup, FirstNodeOfACode) {
    host::TestSession session;
    Point3 a = {1, 2, 3}, b = {4, 5, 6};
    // Make releases the built list itself, so only the list from sds_entget has to be given back
    // further down.
    EntityName line = Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, a, 11, b, 0));
    ResultBuffer* list = sds_entget(&line);
    ASSERT_NE(list, nullptr);
    // Group -1 is the entity's own name, which the host puts before the other groups, so the node
    // found must be the head of the list and not just an equal one.
    ResultBuffer* name = FindGroup(list, -1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name, list) << "the entity name leads the list";
    EXPECT_EQ(name->value.name.word[0], line.word[0]);
    EXPECT_STREQ(FindGroup(list, 0)->value.string, "LINE");
    EXPECT_EQ(FindGroup(list, 4711), nullptr);
    // The cast gives the null a list type, since a bare nullptr would not say whether the mutable
    // or the const form of the call is meant. A null list counts as a list without the group.
    EXPECT_EQ(FindGroup(static_cast<ResultBuffer*>(nullptr), 10), nullptr);
    sds_relrb(list);

    // Of two nodes with one code, the first.
    ResultBuffer* twice = sds_buildlist(10, a, 10, b, 0);
    // Comparing node addresses pins down which of the two was found. The const lookup then
    // confirms it by value, as the x of a is 1 and that of b is 4.
    EXPECT_EQ(FindGroup(twice, 10), twice);
    const ResultBuffer* constant = twice;
    EXPECT_EQ(FindGroup(constant, 10)->value.point[0], 1);
    sds_relrb(twice);
    EXPECT_EQ(session.Heap().live, 0u);
}

TEST(EntityHelpers, TypePointAndLockedLayer) {
    host::TestSession session;
    // Group 70 of a layer is a set of bits in which 4 locks and 1 freezes, so 5 is both. The
    // expected answers follow bit 4 alone: FROZEN with 1 is not locked, BOTH with 5 is.
    MakeLayer("LOCKED", 4);
    MakeLayer("FROZEN", 1);
    MakeLayer("BOTH", 5);
    Point3 a = {1, 2, 3}, b = {4, 5, 6};
    struct Case {
        const char* layer;
        bool locked;
    };
    for (const Case& c :
         {Case{"LOCKED", true}, Case{"FROZEN", false}, Case{"BOTH", true}, Case{"0", false}}) {
        // The layer is asked about in two ways, through the entity's group 8 and directly by name,
        // and both must agree for each case.
        EntityName line = Make(sds_buildlist(TYPE_GROUP0, "LINE", 8, c.layer, 10, a, 11, b, 0));
        EXPECT_EQ(IsEntityOnLockedLayer(&line), c.locked) << c.layer;
        EXPECT_EQ(IsLayerLocked(c.layer), c.locked) << c.layer;
    }
    EXPECT_FALSE(IsLayerLocked("NO SUCH LAYER"));
    // An all-zero name stands for no entity, which makes the read fail. It must come out as "not
    // locked" and not as an error.
    EntityName nothing = {};
    EXPECT_FALSE(IsEntityOnLockedLayer(&nothing)) << "an entity that cannot be read";

    EntityName line = Make(sds_buildlist(TYPE_GROUP0, "LINE", 10, a, 11, b, 0));
    // The text set beforehand shows whether the output was touched: a successful read replaces it,
    // a failed one must leave it as it was.
    CString type = "unchanged";
    EXPECT_EQ(GetEntityType(&line, type), STATUS_OK);
    EXPECT_EQ(std::string(type), "LINE");
    type = "unchanged";
    EXPECT_EQ(GetEntityType(&nothing, type), STATUS_ERROR);
    EXPECT_EQ(std::string(type), "unchanged");

    // 7, 8, 9 occur in neither a nor b, so a leftover value cannot pass for a point that was read.
    // Group 11 holds b, hence 4 and 6 below.
    Point3 point = {7, 8, 9};
    EXPECT_EQ(GetEntityGroupPoint(11, &line, point), STATUS_OK);
    EXPECT_EQ(point[0], 4);
    EXPECT_EQ(point[2], 6);
    Point3 kept = {7, 8, 9};
    // The status is STATUS_OK even if nothing was read, so a caller cannot learn from it whether
    // the point was set. It has to preset the point and look at the value.
    EXPECT_EQ(GetEntityGroupPoint(12, &line, kept), STATUS_OK) << "a code the entity lacks";
    EXPECT_EQ(kept[0], 7);
    EXPECT_EQ(GetEntityGroupPoint(10, &nothing, kept), STATUS_OK);
    EXPECT_EQ(kept[1], 8);

    Point3 copy;
    CopyPoint(copy, a);
    EXPECT_EQ(copy[0], 1);
    EXPECT_EQ(copy[1], 2);
    EXPECT_EQ(copy[2], 3);
    EXPECT_EQ(session.Heap().live, 0u);
}

TEST(EntityHelpers, HostExeDirEndsWithASeparator) {
    // The session takes the host folder as its program folder. The closing backslash matters
    // because a file name can then be appended directly.
    host::TestSession session(VORL_HOST_DIR);
    EXPECT_EQ(std::string(GetHostExeDir()), WindowsPath(VORL_HOST_DIR) + "\\");
}

TEST(FileNameForDrawing, ProposesTheDrawingsNameWithTheExtension) {
    struct Case {
        const char* drawing;
        const char* extension;
        const char* proposal;
    };
    // What follows the last dot is replaced, whatever it is: "a.b" gives "a.txt", and
    // "old.plan.dwg" keeps its first dot. Without a dot the extension is appended, and "Plan."
    // does not end up with two dots.
    const Case cases[] = {
        {"Plan.dwg", "vsv", "Plan.vsv"},
        {"Drawing1.dwg", "txt", "Drawing1.txt"},
        {"图纸一.dwg", "dim", "图纸一.dim"},
        {"Plan", "txt", "Plan.txt"},
        {"a.b", "txt", "a.txt"},
        {"old.plan.dwg", "lay", "old.plan.lay"},
        {"Plan.", "txt", "Plan.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(NameWithExtension(c.drawing, c.extension)), c.proposal) << c.drawing;
}

TEST(FileNameForDrawing, AsksTheHostsFileDialog) {
    host::TestSession session;
    host::Session::Get().SetVariable("DWGNAME", host::VarValue::Text("Plan.dwg"));
    std::string chosen = session.WorkPath("chosen.vsv");
    // The answers are queued before the calls and used up in order: the first dialog picks the
    // file, the second is cancelled.
    session.Type({"::file " + chosen, "::cancel"});

    CString path;
    EXPECT_EQ(GetFileNameForDrawing(path, "vsv", 11, "输出文件"), STATUS_OK);
    EXPECT_EQ(std::string(path), WindowsPath(chosen));
    ASSERT_EQ(standin::ShownFileDialogs().size(), 1u);
    // The call log keeps each argument as printed text, so strings appear in quotes and the flags
    // 11 without. The proposal is built from DWGNAME, "Plan.dwg", and the extension.
    std::vector<host::CallRecord> asked = session.Calls().Calls("sds_getfiled");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].arguments[0], "\"输出文件\"");
    EXPECT_EQ(asked[0].arguments[1], "\"Plan.vsv\"");
    EXPECT_EQ(asked[0].arguments[2], "\"vsv\"");
    EXPECT_EQ(asked[0].arguments[3], "11");

    // A cancelled dialog still overwrites path, so the file chosen before is gone. Callers must
    // check the status before they use path.
    EXPECT_EQ(GetFileNameForDrawing(path, "vsv", 10, "输入文件"), STATUS_ERROR);
    EXPECT_EQ(std::string(path), "Plan.dwg") << "the drawing's name stays in path";
    EXPECT_THAT(session.Transcript(), HasSubstr("\n没有选择文件。"));
    EXPECT_EQ(session.Heap().live, 0u);
}

TEST(ResultBuffers, AppendAndNewString) {
    host::TestSession session;
    ResultBuffer* list = nullptr;
    ResultBuffer* first = nullptr;
    ASSERT_EQ(NewStringResultBuffer(TYPE_STRING, "一", &first), STATUS_OK);
    EXPECT_EQ(AppendResultBuffer(&list, first), STATUS_OK);
    EXPECT_EQ(list, first) << "the first node becomes the list";
    // A chain of two nodes is appended in one call, so appending must link the whole chain and the
    // next append must find its real end, behind the TYPE_REAL node.
    ResultBuffer* chain = sds_buildlist(TYPE_SHORT, 2, TYPE_REAL, 3.0, 0);
    EXPECT_EQ(AppendResultBuffer(&list, chain), STATUS_OK);
    ResultBuffer* last = nullptr;
    ASSERT_EQ(NewStringResultBuffer(8, "LAYER-A", &last), STATUS_OK);
    AppendResultBuffer(&list, last);

    std::vector<int> types;
    for (ResultBuffer* node = list; node; node = node->next)
        types.push_back(node->type);
    EXPECT_EQ(types, (std::vector<int>{TYPE_STRING, TYPE_SHORT, TYPE_REAL, 8}));
    EXPECT_STREQ(list->value.string, "一");
    EXPECT_STREQ(last->value.string, "LAYER-A");
    EXPECT_EQ(last->next, nullptr);
    // One release of the head frees all four nodes and their strings, because appending links the
    // nodes given into the list. Releasing first, chain or last as well would free them twice.
    sds_relrb(list);
    EXPECT_EQ(session.Heap().live, 0u) << "the copies are the host's to release";
}

TEST(EscapeWildcards, NamesMatchOnlyThemselves) {
    struct Case {
        const char* name;
        const char* escaped;
        const char* other; // a name the raw pattern would catch
    };
    // A backquote makes the next character literal in a host pattern. Each special character gets
    // its own, so "[AB]" needs two, and a backquote in the name is doubled.
    const Case cases[] = {
        {"A.B", "A`.B", "A-B"},
        {"L#1", "L`#1", "L71"},
        {"X@", "X`@", "XY"},
        {"*", "`*", "WALLS"},
        {"A?", "A`?", "AB"},
        {"~A", "`~A", "B"},
        {"[AB]", "`[AB`]", "A"},
        {"A,B", "A`,B", "A"},
        {"A`B", "A``B", nullptr},
        {"A-B", "A`-B", nullptr},
        {"WALLS", "WALLS", nullptr},
        // Blanks at either end are escaped, blanks inside are not.
        {"A ", "A` ", nullptr},
        {" A", "` A", nullptr},
        {"  A  ", "` ` A` ` ", nullptr},
        {"A B", "A B", nullptr},
        // Two-byte characters stay whole, whatever their second byte: 丂 is 81 40 ("@"),
        // 乗 is 81 5C, 乣 is 81 60 ("`").
        {"丂", "丂", nullptr},
        {"乣.乗", "乣`.乗", "乣-乗"},
    };
    host::TestSession session;
    for (const Case& c : cases) {
        CString escaped = EscapeWildcards(c.name);
        EXPECT_EQ(std::string(escaped), c.escaped) << c.name;
        EXPECT_EQ(sds_wcmatch(c.name, escaped), STATUS_OK) << c.name;
        // The first check proves that the raw name really catches the other one, as "X@" matches
        // "XY". Without it the second could pass for a name that no pattern of this kind would
        // match.
        if (c.other) {
            EXPECT_EQ(sds_wcmatch(c.other, c.name), STATUS_OK) << "the raw name is a pattern: " << c.name;
            EXPECT_NE(sds_wcmatch(c.other, escaped), STATUS_OK) << c.name;
        }
    }
}

} // namespace
