// The open and save file dialogs answered from the user stream: chosen, cancelled, the proposed
// name, the default extension, refusals that keep the dialog open, the overwrite question, and the
// platform's buffer and structure rules.
#include "user_test.h"

#include "standin/testfixture.h"
#include "standin/user_boxes.h"

#include <commdlg.h>
#include <winuser_messagebox.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Calls the ANSI open and save dialog functions with scripted answers and checks the returned
// path, the error code and the record of what was shown. A test puts actions into the shared user
// stream, fills a structure with Dialog() and makes the call, which takes its answers from that
// stream. The structure comes back as a copy, but its pointers lead to the fixture's file_ and
// title_, so a further Dialog() call overwrites an earlier path. The cases about existing files
// depend on SetUp, which leaves the file a.lay and the folder sub in the working folder.
class FileDialogTest : public standin::PlatformTest {
protected:
    void SetUp() override {
        // The stream is reached through a static Get() and outlives the fixture, so it is reset
        // here and in TearDown to keep leftovers of one test out of the next.
        uitest::ResetUser();
        // The temporary stream closes at the end of the statement, so a.lay is on disk before a
        // dialog looks for it.
        std::ofstream(WorkPath("a.lay")) << "x";
        std::filesystem::create_directory(WorkPath("sub"));
    }
    void TearDown() override { uitest::ResetUser(); }

    static standin::UserStream& Stream() { return standin::UserStream::Get(); }

    // A dialog structure as the framework and the host fill it.
    OPENFILENAMEA Dialog(DWORD flags, const char* proposed = "", const char* defaultExtension = nullptr,
                         const std::string* folder = nullptr) {
        // Fields not set below, such as the filter and the title, stay null or zero, which the
        // test of the default titles relies on.
        std::memset(&dialog_, 0, sizeof dialog_);
        // strcpy checks no length, so a proposed name must fit MAX_PATH with its terminator. An
        // empty name has to be written too, since file_ starts uninitialized and later holds the
        // path of the previous call.
        std::strcpy(file_, proposed);
        dialog_.lStructSize = sizeof dialog_;
        dialog_.lpstrFile = file_;
        dialog_.nMaxFile = sizeof file_;
        dialog_.lpstrFileTitle = title_;
        dialog_.nMaxFileTitle = sizeof title_;
        dialog_.lpstrDefExt = defaultExtension;
        // Only the pointer is stored, so the folder string must live until the dialog call
        // returns. The callers keep it in a local variable for that reason.
        dialog_.lpstrInitialDir = folder ? folder->c_str() : nullptr;
        dialog_.Flags = flags;
        return dialog_;
    }

    OPENFILENAMEA dialog_;
    char file_[MAX_PATH];
    char title_[64];
};

// A null chosen means that the call returns FALSE. Whether the session failed is a separate
// matter: a plain cancel returns FALSE with fails false, while an answer that does not fit sets
// both.
struct DialogCase {
    const char* name;
    bool save;
    DWORD flags;
    const char* proposed;
    const char* defaultExtension;
    bool inFolder; // the dialog's folder is the working folder's "sub"
    // The test appends the last newline, so an empty script is one blank line, which means Enter,
    // and not a stream without actions.
    const char* script;
    const char* chosen; // in the working folder; null when the dialog ends without a file
    bool fails;
    // True if the question came up at all, even when it was declined and another file was chosen
    // afterwards.
    bool overwriteAsked;
};

TEST_F(FileDialogTest, AnswersFromTheStream) {
    // In "overwrite declined, another file", a.lay exists and brings up the question, ::no returns
    // to the dialog, and b.lay is new and is taken without a second question. In the row after it
    // the blank line is Enter, which presses the question's default button, no.
    const DialogCase cases[] = {
        {"relative to the current folder", false, OFN_FILEMUSTEXIST, "", nullptr, false, "::file a.lay",
         "a.lay", false, false},
        {"relative to the dialog's folder", false, 0, "", nullptr, true, "::file b.dwg", "sub\\b.dwg", false,
         false},
        {"default extension added", false, 0, "", "lay", false, "::file plan", "plan.lay", false, false},
        {"default extension not added", false, 0, "", "lay", false, "::file plan.txt", "plan.txt", false,
         false},
        {"Enter takes the proposed name", true, 0, "Plan.lay", "lay", true, "", "sub\\Plan.lay", false,
         false},
        {"::ok takes the proposed name", true, 0, "Plan", "lay", false, "::ok", "Plan.lay", false, false},
        {"Enter without a proposed name", false, 0, "", nullptr, false, "", nullptr, true, false},
        {"cancelled", false, 0, "x.lay", nullptr, false, "::cancel", nullptr, false, false},
        {"Escape", true, 0, "x.lay", nullptr, false, "::escape", nullptr, false, false},
        {"a message-box answer that is not OK or Cancel", false, 0, "", nullptr, false, "::yes", nullptr,
         true, false},
        {"a pick", false, 0, "", nullptr, false, "::pick 2F", nullptr, true, false},
        {"a missing file where one must exist", false, OFN_FILEMUSTEXIST, "", nullptr, false,
         "::file b.lay\n::file a.lay", "a.lay", false, false},
        {"a folder", false, 0, "", nullptr, false, "::file sub\n::file a.lay", "a.lay", false, false},
        {"a missing folder", true, OFN_PATHMUSTEXIST, "", nullptr, false, "::file none/x.lay\n::file y.lay",
         "y.lay", false, false},
        {"a missing folder without the flag", true, 0, "", nullptr, false, "::file none/x.lay", "none\\x.lay",
         false, false},
        {"overwrite confirmed", true, OFN_OVERWRITEPROMPT, "", nullptr, false, "::file a.lay\n::yes", "a.lay",
         false, true},
        {"overwrite declined, another file", true, OFN_OVERWRITEPROMPT, "", nullptr, false,
         "::file a.lay\n::no\n::file b.lay", "b.lay", false, true},
        {"overwrite declined, then cancelled", true, OFN_OVERWRITEPROMPT, "", nullptr, false,
         "::file a.lay\n\n::cancel", nullptr, false, true},
        {"overwrite question left unanswered", true, OFN_OVERWRITEPROMPT, "", nullptr, false, "::file a.lay",
         nullptr, true, true},
        {"no question for a new file", true, OFN_OVERWRITEPROMPT, "", nullptr, false, "::file c.lay", "c.lay",
         false, false},
        {"no question without the flag", true, 0, "", nullptr, false, "::file a.lay", "a.lay", false, false},
        {"nothing left", false, 0, "", nullptr, false, "::# none", nullptr, true, false},
    };
    std::string folder = WindowsWorkPath("sub");
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each row: a failed session would refuse the next script's answers, and the
        // list of shown dialogs must hold one entry below.
        uitest::ResetUser();
        ASSERT_TRUE(Stream().LoadScriptText(std::string(c.script) + "\n", "files.scr"));
        OPENFILENAMEA dialog =
            Dialog(c.flags, c.proposed, c.defaultExtension, c.inFolder ? &folder : nullptr);
        BOOL result = c.save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
        EXPECT_EQ(result, c.chosen ? TRUE : FALSE);
        // The error code is 0 even where the session failed, so to the calling program these rows
        // look like a cancelled dialog.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(Stream().Failed(), c.fails) << Stream().FailureMessage();
        // A refused name keeps the same dialog open, so there is still one record after several
        // answers.
        ASSERT_EQ(standin::ShownFileDialogs().size(), 1u);
        const standin::ShownFileDialog& shown = standin::ShownFileDialogs()[0];
        EXPECT_EQ(shown.overwriteAsked, c.overwriteAsked);
        // The overwrite question is a real message box, so it must show up in that list as well.
        EXPECT_EQ(standin::ShownMessageBoxes().empty(), !c.overwriteAsked);
        if (!c.chosen) {
            EXPECT_EQ(shown.chosen, "");
            continue;
        }
        // The expected name is relative to the working folder, so rows that use the dialog's own
        // folder spell out "sub\\".
        std::string expected = WindowsWorkPath(c.chosen);
        EXPECT_EQ(std::string(dialog.lpstrFile), expected);
        EXPECT_EQ(shown.chosen, expected);
        std::string name = expected.substr(expected.rfind('\\') + 1);
        EXPECT_EQ(std::string(dialog.lpstrFileTitle), name);
        EXPECT_EQ(std::string(dialog.lpstrFile + dialog.nFileOffset), name);
        // The offset points behind the last dot, so Plan.lay gives "lay". The chosen names in the
        // table have a dot; names without an extension have their own test.
        EXPECT_EQ(std::string(dialog.lpstrFile + dialog.nFileExtension), name.substr(name.rfind('.') + 1));
    }
}

TEST_F(FileDialogTest, LinuxAndWindowsPathsBothWork) {
    // The second path has a "..", forward slashes and a Windows root, yet both calls must return
    // the same plain Windows path.
    Stream().Add(
        standin::Actions().ChooseFile(WorkPath("a.lay")).ChooseFile(WindowsWorkPath("sub/../a.lay")));
    for (int i = 0; i < 2; ++i) {
        OPENFILENAMEA dialog = Dialog(OFN_FILEMUSTEXIST);
        ASSERT_TRUE(GetOpenFileNameA(&dialog));
        EXPECT_EQ(std::string(dialog.lpstrFile), WindowsWorkPath("a.lay"));
    }
    EXPECT_FALSE(Stream().Failed());
}

TEST_F(FileDialogTest, TheDialogIsShownInTheTranscript) {
    // Choosing the existing a.lay raises the overwrite question, IDNO leads back to the dialog,
    // and the cancel ends it. Without the third action the stream would run out and fail the
    // session.
    Stream().Add(standin::Actions().ChooseFile("a.lay").Answer(IDNO).CancelFile());
    std::string folder = WindowsWorkPath("");
    OPENFILENAMEA dialog = Dialog(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Plan.lay", "lay", &folder);
    dialog.lpstrTitle = "输出文件名称";
    // The filter is a list of description and pattern pairs. The terminator of the literal follows
    // the last written \0 and forms the double null that ends the list.
    dialog.lpstrFilter = "图层状态(*.lay)\0*.lay\0所有文件\0*.*\0";
    EXPECT_FALSE(GetSaveFileNameA(&dialog));
    std::string path = WindowsWorkPath("a.lay");
    // Expected twice, because after the declined question the dialog asks again without repeating
    // its title, filter and folder.
    std::string answerLine = "== answer: ::file PATH or ::cancel (Enter: Plan.lay)\n";
    EXPECT_EQ(standin::Transcript::Get().Text(), "== save file dialog \"输出文件名称\"\n"
                                                 "== filter: 图层状态(*.lay) [*.lay]; 所有文件 [*.*]\n"
                                                 "== folder: " +
                                                     folder +
                                                     "\n"
                                                     "== name: Plan.lay\n"
                                                     "== default extension: lay\n" +
                                                     answerLine + "::file a.lay\n" +
                                                     "== message box \"输出文件名称\" (warning)\n" + path +
                                                     " 已存在。\n要替换它吗?\n"
                                                     "== buttons: yes, no (Enter: no)\n"
                                                     "::no\n" +
                                                     answerLine + "::cancel\n");
    const standin::ShownFileDialog& shown = standin::ShownFileDialogs().at(0);
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.filter.size(), 2u);
    EXPECT_EQ(shown.filter[1].second, "*.*");
    // This is the name the caller put into the buffer before the call, not the a.lay that the user
    // chose.
    EXPECT_EQ(shown.proposedName, "Plan.lay");
    EXPECT_EQ(shown.defaultExtension, "lay");
}

TEST_F(FileDialogTest, DefaultTitlesAndNamesWithoutExtension) {
    Stream().Add(standin::Actions().ChooseFile("README").ChooseFile("notes."));
    OPENFILENAMEA dialog = Dialog(0);
    ASSERT_TRUE(GetOpenFileNameA(&dialog));
    // Without an extension the extension offset is that of the terminator.
    EXPECT_EQ(dialog.nFileExtension, std::strlen(dialog.lpstrFile));
    // Filling the structure again also empties file_, so the save dialog does not propose the
    // README path left by the first call.
    dialog = Dialog(0);
    ASSERT_TRUE(GetSaveFileNameA(&dialog));
    // A name ending in a dot has the offset 0.
    EXPECT_EQ(dialog.nFileExtension, 0);
    EXPECT_EQ(standin::ShownFileDialogs().at(0).title, "打开");
    EXPECT_EQ(standin::ShownFileDialogs().at(1).title, "另存为");
}

TEST_F(FileDialogTest, PlatformRulesForBuffersAndStructures) {
    // The first call uses up one action although it fails, since it must know the chosen path to
    // report its length.
    Stream().Add(standin::Actions().ChooseFile("a.lay").ChooseFile("a.lay"));
    OPENFILENAMEA dialog = Dialog(0);
    // Ten characters cannot hold the full path. The array behind the pointer is still MAX_PATH
    // long.
    dialog.nMaxFile = 10;
    EXPECT_FALSE(GetOpenFileNameA(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    WORD needed;
    // The required size comes back in the first two bytes of the path buffer and includes the
    // terminator, hence the + 1 below. Copying the bytes avoids reading a char array through a
    // WORD pointer.
    std::memcpy(&needed, dialog.lpstrFile, sizeof needed);
    EXPECT_EQ(needed, WindowsWorkPath("a.lay").size() + 1);

    // The older, shorter structure is accepted; a file title buffer too small gets what fits.
    dialog = Dialog(0);
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    // Three characters hold "a." and the terminator. A short title is cut and the call succeeds,
    // whereas a short path buffer makes it fail.
    dialog.nMaxFileTitle = 3;
    EXPECT_TRUE(GetOpenFileNameA(&dialog));
    EXPECT_STREQ(dialog.lpstrFileTitle, "a.");

    // A wrong size or a missing buffer fails at once, taking nothing.
    Stream().Add(standin::Actions().ChooseFile("a.lay"));
    dialog = Dialog(0);
    dialog.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    dialog = Dialog(0);
    dialog.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileNameA(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    EXPECT_NE(Stream().Peek(), nullptr);
    EXPECT_FALSE(Stream().Failed());
}

} // namespace
