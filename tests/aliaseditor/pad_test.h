// Every editor test runs in its own stand-in root with the program's folder in the working folder:
// GetExeDir gives that folder, so "vorl.pgp" and "alias.pgc" are the test's own files. The
// application object starts with empty tables and flags, the user stream, the shown boxes and
// dialogs empty.
#pragma once

#include "shortcutpad.h"

#include "standin/codepage.h"
#include "standin/dialogs.h"
#include "standin/modules.h"
#include "standin/testfixture.h"
#include "standin/transcript.h"
#include "standin/user_boxes.h"
#include "standin/user_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace padtest {

// Clears the application's tables, paths and flags.
inline void ResetApp(CShortcutPadApp& app) {
    app.m_aliases.RemoveAll();
    app.m_shellCmds.RemoveAll();
    app.m_commands.RemoveAll();
    app.m_commandFiles.RemoveAll();
    app.m_bCommandsChanged = app.m_bAliasesChanged = app.m_bShellCmdsChanged = FALSE;
    app.m_bMergeOnLoad = app.m_bConfirmChanges = FALSE;
    app.m_strPgpPath.Empty();
    app.m_strPgcPath.Empty();
}

inline void ResetUser() {
    standin::SetDialogWatcher({});
    standin::ClearShownDialogs();
    standin::UserStream::Get().Reset();
    standin::Transcript::Get().Clear();
    standin::Transcript::Get().SetMirror({});
}

class PadTest : public standin::PlatformTest {
protected:
    void SetUp() override {
        ResetUser();
        standin::SetExecutablePath(ExeDir() + "ShortcutPad.exe");
        app_ = ShortcutPadApp();
        ASSERT_NE(app_, nullptr);
        ResetApp(*app_);
    }
    void TearDown() override {
        ResetApp(*app_);
        standin::SetExecutablePath("");
        ResetUser();
    }

    CShortcutPadApp& App() { return *app_; }
    // The program's folder as the program sees it, with its trailing backslash.
    std::string ExeDir() const {
        std::string program = WindowsWorkPath("ShortcutPad.exe");
        return program.substr(0, program.size() - std::string_view("ShortcutPad.exe").size());
    }

    // Whole files of the working folder, byte for byte.
    void WriteFile(std::string_view name, std::string_view bytes) const {
        std::ofstream(WorkPath(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(std::string_view name) const {
        std::ifstream in(WorkPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // What the user does next, in script lines ("::yes", "::file /tmp/x.pgp", ...) written in the
    // code page of the tests' literals.
    static void User(std::initializer_list<std::string_view> lines) {
        std::string script;
        for (std::string_view line : lines)
            script.append(line).append("\n");
        std::string utf8;
        ASSERT_TRUE(standin::Cp936ToUtf8(script, utf8));
        ASSERT_TRUE(standin::UserStream::Get().LoadScriptText(utf8, "user.scr"))
            << standin::UserStream::Get().FailureMessage();
    }
    static bool UserFailed() { return standin::UserStream::Get().Failed(); }
    static std::string UserFailure() { return standin::UserStream::Get().FailureMessage(); }

    // The texts of the message boxes shown so far, in order.
    static std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const standin::ShownMessageBox& box : standin::ShownMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // The tables in a readable form: "alias=command" and "name|command|flag|prompt".
    std::vector<std::string> Aliases() {
        std::vector<std::string> rows;
        for (int i = 0; i < App().m_aliases.GetSize(); ++i)
            rows.push_back(std::string(App().m_aliases[i].alias) + "=" +
                           std::string(App().m_aliases[i].command));
        return rows;
    }
    std::vector<std::string> ShellCmds() {
        std::vector<std::string> rows;
        for (int i = 0; i < App().m_shellCmds.GetSize(); ++i) {
            const ShellCmdEntry& e = App().m_shellCmds[i];
            rows.push_back(std::string(e.name) + "|" + std::string(e.command) + "|" + std::string(e.flag) +
                           "|" + std::string(e.prompt));
        }
        return rows;
    }
    std::vector<std::string> Commands() {
        std::vector<std::string> names;
        for (int i = 0; i < App().m_commands.GetSize(); ++i)
            names.emplace_back(App().m_commands[i]);
        return names;
    }

private:
    CShortcutPadApp* app_ = nullptr;
};

} // namespace padtest
