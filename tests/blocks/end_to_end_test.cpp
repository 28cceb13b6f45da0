// vorl.exe running ATTOUT, then ATTIN of the edited file and BURST on a real drawing: the attribute
// file's bytes and the saved drawing; and DIMEX of its dimension style, read by DIMIM into a new drawing.
#include "standin/testfiles.h"
#include "standin/testroot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Tests that open this fixture skip when the file is absent, so a machine without it reports
// skips, not failures. The runs write to paths in their own sandbox, which leaves the fixture as
// it was.
const std::string kDrawing = std::string(VORL_SHARED_DIR) + "/fixtures/dxf/r2000-example.dxf";

// An entity of the ENTITIES section: its type, handle, layer and text (group 1).
struct SavedEntity {
    std::string type, handle, layer, text;
};

// A DXF text file is a run of line pairs, a group code and then its value, so both lines are read
// per turn. The pairs 0/SECTION, 2/ENTITIES, 0/LINE, 5/8B give one entity of type LINE with handle
// 8B. A file that can't be opened gives an empty list.
std::vector<SavedEntity> ReadEntities(const std::string& path) {
    std::vector<SavedEntity> entities;
    std::ifstream file(path, std::ios::binary);
    std::string code, value, section;
    while (std::getline(file, code) && std::getline(file, value)) {
        int group = std::atoi(standin::TrimmedDxfLine(code).c_str());
        value = standin::TrimmedDxfLine(value);
        // "?" means that a section has opened and its name is still to come. Only the first group
        // 2 after the header is taken as that name; a later group 2, such as the block name of an
        // INSERT, finds another value in section and leaves it alone.
        if (group == 2 && section == "?")
            section = value;
        else if (group == 0) {
            if (value == "SECTION")
                section = "?";
            // ENDSEC doesn't clear section, so it has to be kept out here by name. The next
            // SECTION then sets "?" and ends the collecting.
            if (section == "ENTITIES" && value != "ENDSEC")
                entities.push_back({value, "", "", ""});
        } else if (section == "ENTITIES" && !entities.empty()) {
            // Groups belong to the entity opened by the last group 0. An ATTRIB or SEQEND after an
            // INSERT therefore gets an entry of its own and doesn't overwrite the handle of the
            // INSERT.
            SavedEntity& entity = entities.back();
            if (group == 5)
                entity.handle = value;
            else if (group == 8)
                entity.layer = value;
            else if (group == 1)
                entity.text = value;
        }
    }
    return entities;
}

// Runs vorl.exe of the host folder on the drawing (none: a new one) with the script lines, saving to
// saved (when given).
void RunVorl(const standin::TestRoot& sandbox, const std::string& lines, const std::string& saved = {},
             const std::string& drawing = kDrawing, const std::string& hostFolder = VORL_HOST_DIR) {
    // The script, out.txt and err.txt have fixed names, so another run in the same sandbox
    // overwrites them. A test must read out.txt before it calls RunVorl again.
    std::string script = sandbox.WorkPath("session.scr");
    // The unnamed stream is closed at the end of this statement, so the script is completely
    // written before the program starts.
    std::ofstream(script) << lines;
    // Each path is in single quotes, so that the shell keeps one with spaces together. Without a
    // drawing the argument is left out altogether, as an empty pair of quotes would still be
    // passed as an argument.
    std::string command = "cd '" + sandbox.Work() + "' && '" + hostFolder + "/vorl.exe' " +
                          (drawing.empty() ? std::string() : "'" + drawing + "'") + " --script '" + script +
                          "'" + (saved.empty() ? "" : " --save '" + saved + "'") + " >'" +
                          sandbox.WorkPath("out.txt") + "' 2>'" + sandbox.WorkPath("err.txt") + "'";
    // std::system returns a wait status, not the exit code, and WEXITSTATUS has a meaning only if
    // WIFEXITED holds. These are expectations, so the calling test goes on after a failed run,
    // with both output files in the message.
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << standin::FileText(sandbox.WorkPath("err.txt"))
                                   << standin::FileText(sandbox.WorkPath("out.txt"));
}

// What a Python program given the ezdxf module and the drawing's path as sys.argv[1] prints about it.
std::string Ezdxf(const std::string& program, const std::string& path) {
    // The program stands inside a double-quoted shell string, so its Python strings must use
    // single quotes, and it can't hold a bare double quote, dollar sign or backtick. Errors are
    // sent to the same output, so a Python traceback shows up in the failure message.
    standin::CommandRun run =
        standin::RunCommand("/usr/bin/python3 -c \"import ezdxf,sys\n" + program + "\" '" + path + "' 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

// The real drawing's tests that check the saved file with the independent reader.
class WithTheReader : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running.
    void SetUp() override {
        if (!std::filesystem::exists(kDrawing))
            GTEST_SKIP() << "the fixture " << kDrawing << " is not there";
        // The exit status is not zero both when Python is missing and when the module can't be
        // imported, so one check covers the two cases.
        if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
            GTEST_SKIP() << "the ezdxf reader (python3-ezdxf) is not installed";
    }
    // The dimension style ISO-25 of the drawing, exported by DIMEX into a file of its own.
    std::string ExportIsoStyle() {
        // No path to save to is given, so this run leaves only the style file. The caller gets its
        // path and may edit the file before importing it.
        std::string styles = sandbox_.WorkPath("styles.dim");
        RunVorl(sandbox_,
                "DIMEX\n::choosemany 1013 ISO-25\n::settext 1011 " + styles + "\n::click 1017\n::click 1\n");
        return styles;
    }
    // GoogleTest builds a new fixture object for each test, so the files last from one run to the
    // next within a test but aren't shared between tests.
    standin::TestRoot sandbox_;
};
using DimensionStylesOnARealDrawing = WithTheReader;
using ExtendedDataOnARealDrawing = WithTheReader;
using CoordinateAnnotationOnARealDrawing = WithTheReader;

// This is a plain TEST because it reads the saved drawing with ReadEntities, and so it also runs
// where Python or ezdxf is missing.
TEST(AttributesOnARealDrawing, ExportEditImportAndBurst) {
    if (!std::filesystem::exists(kDrawing))
        GTEST_SKIP() << "the fixture " << kDrawing << " is not there";
    standin::TestRoot sandbox;
    // 190 is a reference of "bloko" on "Tavolo 3" with one attribute ETIKEDO.
    std::string values = sandbox.WorkPath("values.txt");
    RunVorl(sandbox, "ATTOUT\n::file " + values + "\n::select 190\n\n");
    // The whole file is compared, so the tabs, the CR LF line ends and the apostrophe before the
    // handle are all part of what is checked.
    EXPECT_EQ(standin::FileText(values),
              "HANDLE\tBLOCKNAME\tETIKEDO\r\n'190\tbloko\tvaloro de la teksto en bloko\r\n");

    std::string edited = sandbox.WorkPath("edited.txt");
    std::ofstream(edited, std::ios::binary) << "HANDLE\tBLOCKNAME\tETIKEDO\r\n'190\tbloko\tnova valoro\r\n";
    std::string saved = sandbox.WorkPath("saved.dxf");
    // ATTIN and BURST share one run because the new value exists only in the open drawing until it
    // is saved. BURST has to turn that value into text, not the one in the fixture.
    RunVorl(sandbox, "ATTIN\n::file " + edited + "\nBURST\n::select 190\n\n", saved);
    EXPECT_THAT(standin::FileText(sandbox.WorkPath("out.txt")),
                ::testing::HasSubstr(reinterpret_cast<const char*>(u8"1 个块被修改.")));

    std::vector<SavedEntity> before = ReadEntities(kDrawing), after = ReadEntities(saved);
    // An empty list would let the loop over the handles below pass without checking anything, so
    // the test stops here.
    ASSERT_FALSE(after.empty()) << standin::FileText(sandbox.WorkPath("out.txt"));
    for (const SavedEntity& entity : after)
        EXPECT_NE(entity.handle, "190") << "the reference is gone";
    // Counting catches both a lost text and a doubled one, which a simple search would not tell
    // apart.
    int texts = 0;
    for (const SavedEntity& entity : after)
        if (entity.type == "TEXT" && entity.text == "nova valoro") {
            ++texts;
            EXPECT_EQ(entity.layer, "Tavolo 3");
        }
    EXPECT_EQ(texts, 1) << "the edited value became the text";
}

TEST_F(DimensionStylesOnARealDrawing, TravelIntoANewDrawing) {
    std::string styles = ExportIsoStyle();
    std::string saved = sandbox_.WorkPath("new.dxf");
    // The empty last argument starts a new drawing, so the ISO-25 settings read back below are
    // compared with what the exported file carried over.
    RunVorl(sandbox_, "DIMIM\n::settext 1023 " + styles + "\n::click 1\n", saved, "");
    // DIMDSEP holds a character code: 44 is the comma used as decimal separator.
    EXPECT_EQ(Ezdxf("s=ezdxf.readfile(sys.argv[1]).dimstyles.get('ISO-25')\n"
                    "print(s.dxf.dimasz, s.dxf.dimtxt, s.dxf.dimexo, s.dxf.dimtad, s.dxf.dimdsep)",
                    saved),
              "2.5 2.5 0.625 1 44\n");
}

TEST_F(DimensionStylesOnARealDrawing, ArrowheadsTravelAsTheirBlocks) {
    std::string styles = ExportIsoStyle();
    // The exported style given built-in arrowheads, one of them without its "_".
    std::istringstream exported(standin::FileText(styles));
    std::string edited, line;
    while (std::getline(exported, line)) {
        // The space at the end of each key is needed: without it "DIMBLK" would also match the
        // lines of DIMBLK1 and DIMBLK2. std::getline leaves the CR on the line, so the replacement
        // puts one back.
        for (auto [key, arrow] :
             {std::pair{"DIMBLK ", "_DOT"}, {"DIMBLK1 ", "OBLIQUE"}, {"DIMBLK2 ", "_ARCHTICK"}})
            if (line.rfind(key, 0) == 0)
                line = key + std::string(arrow) + "\r";
        edited += line + "\n";
    }
    // The export was read into memory above, so the same path can be overwritten.
    std::ofstream(styles, std::ios::binary) << edited;
    std::string saved = sandbox_.WorkPath("new.dxf");
    RunVorl(sandbox_, "DIMIM\n::settext 1023 " + styles + "\n::click 1\n", saved, "");
    // OBLIQUE went in without its underscore and must come back as _OBLIQUE, while the two names
    // that had one stay unchanged.
    EXPECT_EQ(Ezdxf("d=ezdxf.readfile(sys.argv[1]); a=d.audit(); s=d.dimstyles.get('ISO-25')\n"
                    "print(len(a.errors), s.dxf.dimblk, s.dxf.dimblk1, s.dxf.dimblk2)",
                    saved),
              "0 _DOT _OBLIQUE _ARCHTICK\n");
}

TEST_F(ExtendedDataOnARealDrawing, EnteredListedAndSaved) {
    std::string saved = sandbox_.WorkPath("saved.dxf");
    // 8B is a line on "Tavolo 3".
    RunVorl(sandbox_,
            "XDATA\n::pick 8B\nMYAPP\nSTring\nsome text\nInteger\n12\nEXit\nXDLIST\n::pick 8B\nMYAPP\n",
            saved);
    const std::string out = standin::FileText(sandbox_.WorkPath("out.txt"));
    EXPECT_THAT(out, ::testing::HasSubstr(reinterpret_cast<const char*>(u8"ASCII字符串: some text")));
    // The text was entered before the integer but stands after it: each new item goes in directly
    // behind the opening brace.
    EXPECT_EQ(Ezdxf("e=ezdxf.readfile(sys.argv[1]).entitydb['8B']\n"
                    "print([tuple(t) for t in e.get_xdata('MYAPP')])",
                    saved),
              "[(1002, '{'), (1070, 12), (1000, 'some text'), (1002, '}')]\n");
}

TEST_F(CoordinateAnnotationOnARealDrawing, TwoTextsInOneGroupAndTheOptionsInAFreshIniFile) {
    // The run works on a copy of the host folder, because the test deletes vorl.ini there and
    // expects the program to write a new one.
    const std::string host = sandbox_.WorkPath("host");
    std::filesystem::copy(VORL_HOST_DIR, host, std::filesystem::copy_options::recursive);
    std::filesystem::remove(host + "/vorl.ini");
    std::string saved = sandbox_.WorkPath("saved.dxf");
    // The host folder is the last parameter, so the default drawing has to be written out as well.
    RunVorl(sandbox_, "VXZZBD\n\n\n1000,2000\n::pick 1750,1250\n\n", saved, kDrawing, host);
    EXPECT_THAT(standin::FileText(host + "/vorl.ini"), ::testing::HasSubstr("Dimcoor=3635"));
    // Groups without a TEXT are dropped, so others in the drawing don't matter. Sorting makes the
    // check independent of the order of the two texts in their group.
    EXPECT_EQ(Ezdxf("d=ezdxf.readfile(sys.argv[1])\n"
                    "g=[sorted(e.dxf.text for e in grp if e.dxftype()=='TEXT') for n,grp in d.groups]\n"
                    "print([t for t in g if t])",
                    saved),
              "[['X=1000.000', 'Y=2000.000']]\n")
        << standin::FileText(sandbox_.WorkPath("out.txt"));
}

} // namespace
