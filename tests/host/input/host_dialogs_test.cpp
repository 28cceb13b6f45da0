// The host's file and colour dialogs and its other services: sds_getfiled, sds_findfile, sds_invoke of
// "acad_colordlg", sds_help, sds_vports, sds_sendmessage.
#include "input_support.h"

#include "host/resbuf.h"

#include "standin/paths.h"
#include "standin/user_boxes.h"
#include "standin/user_stream.h"

#include <gmock/gmock.h>

#include <fstream>

namespace host::testing {
namespace {

using ::testing::HasSubstr;

// Turns a work path into the form the host is expected to answer with. EXPECT is used because a
// function that returns a value cannot hold an ASSERT.
std::string Windows(const std::string& linux) {
    std::string windows;
    EXPECT_TRUE(standin::LinuxToWindowsPath(linux, windows)) << linux;
    return windows;
}

class HostDialogs : public InputTest {
protected:
    std::string File(std::string_view name) {
        const std::string path = session_.WorkPath(name);
        // The temporary stream closes at the end of the statement, so the file is written before
        // its path is used.
        std::ofstream(path) << "x\n";
        return path;
    }
    // A record as the library prepares it: a string of 260 bytes from the host's heap.
    ResultBuffer* Record() {
        ResultBuffer* record = sds_newrb(TYPE_STRING);
        // The string must come from sds_malloc, since sds_getfiled gives the old one back to that
        // heap and the tests count its blocks.
        record->value.string = static_cast<char*>(sds_malloc(260));
        record->value.string[0] = '\0';
        return record;
    }
};

TEST_F(HostDialogs, GetfiledReplacesTheRecordsStringWithoutALeak) {
    const std::string plan = File("plan.lay");
    struct Case {
        const char* title;
        const char* extension;
        int flags;
        std::vector<std::string> lines;
        int status;
        std::string chosen; // Windows path, for STATUS_OK
    };
    // Flag 1 turns the dialog into a save dialog: 11 saves where 10 opens. A name without an
    // extension gets the given one. Opening a file that does not exist leaves the dialog waiting
    // for the next answer, while saving over one that does asks first. Flag 4 lets plan.lay
    // through although the extension is dwg.
    const std::vector<Case> cases = {
        {"open", "lay", 10, {"::file " + plan}, STATUS_OK, Windows(plan)},
        {"open without the extension",
         "lay",
         10,
         {"::file " + session_.WorkPath("plan")},
         STATUS_OK,
         Windows(plan)},
        {"open, cancelled", "lay", 10, {"::cancel"}, STATUS_CANCEL, ""},
        {"open, Escape", "lay", 10, {"::escape"}, STATUS_CANCEL, ""},
        {"open a missing file, then one that is there",
         "lay",
         10,
         {"::file " + session_.WorkPath("gone.lay"), "::file " + plan},
         STATUS_OK,
         Windows(plan)},
        {"save over a file: asked", "lay", 11, {"::file " + plan, "::yes"}, STATUS_OK, Windows(plan)},
        {"save a new file",
         "lay",
         11,
         {"::file " + session_.WorkPath("new")},
         STATUS_OK,
         Windows(session_.WorkPath("new.lay"))},
        {"any extension", "dwg", 4, {"::file " + plan}, STATUS_OK, Windows(plan)},
        {"a list of extensions", "dim,*", 10, {"::file " + plan}, STATUS_OK, Windows(plan)},
    };
    for (const Case& c : cases) {
        // Counting starts before the record is made, so its two blocks are part of the balance.
        ResetHeapCounts();
        standin::UserStream::Get().Reset();
        std::string script;
        for (const std::string& line : c.lines)
            script += line + "\n";
        session_.TypeScript(script);
        ResultBuffer* record = Record();
        // Kept to tell after a cancel that the record still holds the very same string, not a
        // copy.
        char* old = record->value.string;
        EXPECT_EQ(sds_getfiled("Title", "Drawing1.lay", c.extension, c.flags, record), c.status) << c.title;
        EXPECT_EQ(record->type, TYPE_STRING) << c.title;
        if (c.status == STATUS_OK) {
            EXPECT_EQ(std::string(record->value.string), c.chosen) << c.title;
            // Leaking the old string would make this 3.
            EXPECT_EQ(session_.Heap().live, 2u)
                << c.title << ": the old string went back, the node and the path remain";
        } else {
            EXPECT_EQ(record->value.string, old) << c.title;
        }
        // Releases the node together with whichever string it holds, so a block still live after
        // this was left by the dialog call.
        sds_relrb(record);
        EXPECT_EQ(session_.Heap().live, 0u) << c.title;
        EXPECT_EQ(session_.Heap().badFrees, 0u) << c.title;
        EXPECT_FALSE(session_.UserFailed()) << c.title << ": " << session_.UserFailure();
    }
    const std::vector<standin::ShownFileDialog>& shown = standin::ShownFileDialogs();
    ASSERT_FALSE(shown.empty());
    // The last case, "dim,*" with flag 10, is the newest dialog: its list becomes one filter per
    // extension, and the first is the default.
    const standin::ShownFileDialog& last = shown.back();
    EXPECT_EQ(last.title, "Title");
    ASSERT_EQ(last.filter.size(), 2u);
    EXPECT_EQ(last.filter[0].second, "*.dim");
    EXPECT_EQ(last.filter[1].second, "*.*");
    EXPECT_EQ(last.defaultExtension, "dim");
    EXPECT_FALSE(last.save);
    EXPECT_EQ(last.owner, sds_getmainhwnd());
}

TEST_F(HostDialogs, GetfiledTakesARecordWithoutAString) {
    Type({"::file " + File("a.txt")});
    // The record is on the stack, so only its string goes back, with sds_free; sds_relrb would
    // release the node too. The null string shows that there need not be an old one to replace.
    ResultBuffer record{};
    record.type = TYPE_STRING;
    ASSERT_EQ(sds_getfiled("Open", "", "txt", 10, &record), STATUS_OK);
    EXPECT_THAT(record.value.string, HasSubstr("a.txt"));
    sds_free(record.value.string);
    EXPECT_EQ(sds_getfiled("Open", "", "txt", 10, nullptr), STATUS_ERROR);
}

TEST_F(HostDialogs, GetfiledLooksTheDefaultNameUpWithFlag8) {
    const std::string found = File("plan.lay");
    // The drawing's path gives the folder in which flag 8 finds plan.lay.
    drawing().SetPath(session_.WorkPath("plan.dxf"));
    // The empty line is Enter in the first dialog and accepts the proposed name; the second call
    // uses the other answer.
    Type({"", "::file " + found});
    ResultBuffer* record = Record();
    ASSERT_EQ(sds_getfiled("Open", "plan.lay", "lay", 8, record), STATUS_OK);
    EXPECT_EQ(std::string(record->value.string), Windows(found));
    EXPECT_EQ(standin::ShownFileDialogs().back().proposedName, Windows(found));
    sds_relrb(record);
    // Without flag 8 the name is proposed as it is, relative to no folder.
    record = Record();
    ASSERT_EQ(sds_getfiled("Open", "plan.lay", "lay", 2, record), STATUS_OK);
    EXPECT_EQ(standin::ShownFileDialogs().back().proposedName, "plan.lay");
    sds_relrb(record);
    EXPECT_FALSE(session_.UserFailed());
}

TEST_F(HostDialogs, FindfileSearchesTheDrawingsFolderTheHostAndTheSearchPath) {
    const std::string inWork = File("styles.dim");
    drawing().SetPath(session_.WorkPath("plan.dxf"));
    const std::string other = session_.WorkPath("support");
    // An ofstream does not create folders, so this one has to exist before hatch.pat is written.
    ASSERT_EQ(std::system(("mkdir -p '" + other + "'").c_str()), 0);
    std::ofstream(other + "/hatch.pat") << "x\n";
    ResultBuffer path{};
    path.type = TYPE_STRING;
    // Held in a named string because the record needs a writable pointer that lives through the
    // call.
    std::string searchPath = Windows(other);
    path.value.string = searchPath.data();
    ASSERT_EQ(sds_setvar("SRCHPATH", &path), STATUS_OK);
    struct Case {
        std::string name;
        int status;
        std::string found;
    };
    // styles.dim is found beside the drawing and hatch.pat through SRCHPATH. A full Windows path
    // comes back as it is, and an empty name is an error like an unknown one.
    const std::vector<Case> cases = {
        {"styles.dim", STATUS_OK, Windows(inWork)},
        {"STYLES.DIM", STATUS_OK, ""}, // found without regard to case; the spelling is the stand-in's
        {"hatch.pat", STATUS_OK, Windows(other + "/hatch.pat")},
        {Windows(inWork), STATUS_OK, Windows(inWork)},
        {"missing.dim", STATUS_ERROR, ""},
        {"", STATUS_ERROR, ""},
    };
    for (const Case& c : cases) {
        char result[SDS_MAX_ANSWER] = "";
        EXPECT_EQ(sds_findfile(c.name.c_str(), result), c.status) << c.name;
        if (!c.found.empty()) {
            EXPECT_EQ(std::string(result), c.found) << c.name;
        }
    }
}

TEST_F(HostDialogs, ColourDialog) {
    struct Case {
        const char* title;
        // The argument list: the function's name, the colour to start from and, optionally, a nil
        // that takes BYLAYER and BYBLOCK out of the choice.
        std::vector<Item> call;
        std::string_view line;
        int status;
        int colour;
    };
    // BYLAYER comes back as colour 256. Enter and OK both return the starting colour.
    const Case cases[] = {
        {"a colour", {{TYPE_STRING, "acad_colordlg"}, {TYPE_SHORT, 0}}, "5", STATUS_OK, 5},
        {"Enter keeps the colour", {{TYPE_STRING, "acad_colordlg"}, {TYPE_SHORT, 3}}, "", STATUS_OK, 3},
        {"OK keeps the colour", {{TYPE_STRING, "acad_colordlg"}, {TYPE_SHORT, 3}}, "::ok", STATUS_OK, 3},
        {"BYLAYER", {{TYPE_STRING, "acad_colordlg"}, {TYPE_SHORT, 1}}, "bylayer", STATUS_OK, 256},
        {"Escape", {{TYPE_STRING, "acad_colordlg"}, {TYPE_SHORT, 1}}, "::escape", STATUS_CANCEL, 0},
        {"Cancel", {{TYPE_STRING, "acad_colordlg"}, {TYPE_SHORT, 1}}, "::cancel", STATUS_CANCEL, 0},
        {"without BYLAYER and BYBLOCK",
         {{TYPE_STRING, "acad_colordlg"}, {TYPE_SHORT, 1}, {TYPE_NIL, nullptr}},
         "255",
         STATUS_OK,
         255},
    };
    for (const Case& c : cases) {
        ResetHeapCounts();
        Type({c.line});
        const Chain call(c.call);
        ResultBuffer* result = nullptr;
        ASSERT_EQ(sds_invoke(call.head(), &result), c.status) << c.title;
        if (c.status == STATUS_OK) {
            ASSERT_NE(result, nullptr) << c.title;
            EXPECT_EQ(result->type, TYPE_SHORT) << c.title;
            EXPECT_EQ(result->value.integer, c.colour) << c.title;
            EXPECT_EQ(result->next, nullptr) << c.title;
        } else {
            EXPECT_EQ(result, nullptr) << c.title;
        }
        // After a cancel, result is null here. The count reaches 0 while call is still in scope,
        // so the argument list is not part of it.
        sds_relrb(result);
        EXPECT_EQ(session_.Heap().live, 0u) << c.title;
        EXPECT_FALSE(session_.UserFailed()) << c.title;
    }
    EXPECT_THAT(Transcript(), HasSubstr("== colour dialog"));
    // Calls the host does not know, and lists without a colour.
    ResultBuffer* result = nullptr;
    const Chain unknown{{TYPE_STRING, "acad_truecolordlg"}, {TYPE_SHORT, 1}};
    EXPECT_EQ(sds_invoke(unknown.head(), &result), STATUS_ERROR);
    const Chain noColour{{TYPE_STRING, "acad_colordlg"}};
    EXPECT_EQ(sds_invoke(noColour.head(), &result), STATUS_ERROR);
    EXPECT_EQ(result, nullptr);
    // A colour the dialog does not offer is a fault of the script.
    const Chain noLogical{{TYPE_STRING, "acad_colordlg"}, {TYPE_SHORT, 1}, {TYPE_NIL, nullptr}};
    // 256 is BYLAYER, which the nil has withdrawn.
    Type({"256"});
    EXPECT_EQ(sds_invoke(noLogical.head(), &result), STATUS_CANCEL);
    EXPECT_TRUE(session_.UserFailed());
}

TEST_F(HostDialogs, HelpViewportsAndMessages) {
    EXPECT_EQ(sds_help("Help\\VORL_QRF.chm", "Filter", 0), STATUS_OK);
    ASSERT_EQ(HelpRequests().size(), 1u);
    EXPECT_EQ(HelpRequests()[0].file, "Help\\VORL_QRF.chm");
    EXPECT_EQ(HelpRequests()[0].topic, "Filter");
    EXPECT_THAT(Transcript(), HasSubstr("[help] Help\\VORL_QRF.chm \"Filter\""));

    ResultBuffer* viewports = nullptr;
    ASSERT_EQ(sds_vports(&viewports), STATUS_OK);
    HostList model(viewports);
    EXPECT_EQ(model.Types(), (std::vector<int>{69, 10, 11}));
    // Model space answers with viewport 2; once CTAB names a layout, the number is 1.
    EXPECT_EQ(model.Find(69)->value.integer, 2);
    EXPECT_EQ(model.Find(11)->value.point[0], 1.0);
    ResultBuffer tab{};
    tab.type = TYPE_STRING;
    // A writable array, since the record's string pointer is not const.
    char layout[] = "Layout1";
    tab.value.string = layout;
    ASSERT_EQ(sds_setvar("CTAB", &tab), STATUS_OK);
    ASSERT_EQ(sds_vports(&viewports), STATUS_OK);
    HostList paper(viewports);
    EXPECT_EQ(paper.Find(69)->value.integer, 1);

    // Messages wait in a queue and are taken oldest first. The null one is refused without an
    // entry, so the third take finds nothing.
    EXPECT_EQ(sds_sendmessage("^C^PTRIM "), STATUS_OK);
    EXPECT_EQ(sds_sendmessage("LINE "), STATUS_OK);
    EXPECT_EQ(sds_sendmessage(nullptr), STATUS_ERROR);
    std::string text;
    ASSERT_TRUE(TakeQueuedMessage(text));
    EXPECT_EQ(text, "^C^PTRIM ");
    ASSERT_TRUE(TakeQueuedMessage(text));
    EXPECT_EQ(text, "LINE ");
    EXPECT_FALSE(TakeQueuedMessage(text));
}

} // namespace
} // namespace host::testing
