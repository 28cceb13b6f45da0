// The open and save file dialogs, answered from the user stream. A dialog is shown in the transcript
// with its title, filter, folder, proposed name and default extension, then waits for "::file PATH"
// (a Windows path, a Linux path, or a name relative to the dialog's folder), Enter or "::ok" for
// the proposed name, "::cancel" or Escape. A choice the dialog refuses (a missing file where one
// must exist, a folder, an existing file whose replacement the user declines) leaves it waiting for
// another. The current directory is never changed.
#include <commdlg.h>
#include <fileapi.h>
#include <winuser_messagebox.h>

#include "shown_boxes.h"
#include "standin/codepage.h"
#include "standin/paths.h"
#include "standin/transcript.h"
#include "standin/user_stream.h"

#include <cstring>
#include <string>

namespace {

// Why the last dialog call failed. RunFileDialog zeroes it at the start of each call, so FALSE
// with zero here means the user cancelled, while FALSE with another value means a bad structure or
// a buffer too small for the path.
DWORD g_extendedError = 0;

using Filter = std::vector<std::pair<std::string, std::string>>;

// The pairs of "description\0patterns\0...\0\0".
Filter ReadFilter(LPCSTR filter) {
    Filter pairs;
    // The list ends where a description would begin but a NUL stands instead.
    // "Drawings\0*.dwg\0\0" advances by 9 and then by 6 bytes, reaches the closing NUL and yields
    // one pair. A null filter yields none.
    while (filter && *filter) {
        std::string description = filter;
        filter += description.size() + 1;
        std::string patterns = filter;
        pairs.emplace_back(std::move(description), patterns);
        // The empty string just read is the list's own end, so stepping over it would read past
        // the caller's buffer. The pair is kept, with empty patterns.
        if (patterns.empty())
            break; // a description without patterns ends the list
        filter += patterns.size() + 1;
    }
    return pairs;
}

// Keeps the trailing separator, so "C:\plan.dwg" gives "C:\", the root, and not "C:", which means
// the drive's current directory. A bare name gives an empty string.
std::string FolderOf(const std::string& path) {
    size_t separator = standin::FindLastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string NameOf(const std::string& path) {
    size_t separator = standin::FindLastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool IsAbsolute(const std::string& path) {
    bool drive = path.size() >= 2 && path[1] == ':' &&
                 ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

// The test for INVALID_FILE_ATTRIBUTES is needed because that value has all bits set: a missing
// path would otherwise pass as a folder.
bool IsFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One showing of a dialog: the constructor copies the request into the record, Show writes it to
// the transcript, and Answer loops until a choice is final. RunFileDialog must have checked the
// structure first, since the constructor reads lpstrFile without a test.
class FileDialog {
public:
    FileDialog(LPOPENFILENAMEA dialog, bool save) : dialog_(*dialog), save_(save) {
        record_.save = save;
        record_.owner = dialog_.hwndOwner;
        record_.title = dialog_.lpstrTitle ? dialog_.lpstrTitle : (save ? "另存为" : "打开");
        record_.filter = ReadFilter(dialog_.lpstrFilter);
        record_.initialFolder = dialog_.lpstrInitialDir ? dialog_.lpstrInitialDir : "";
        // The length is bounded by nMaxFile, so a buffer without a terminating NUL is not read
        // beyond its end.
        record_.proposedName = std::string(dialog_.lpstrFile, strnlen(dialog_.lpstrFile, dialog_.nMaxFile));
        record_.defaultExtension = dialog_.lpstrDefExt ? dialog_.lpstrDefExt : "";
        record_.flags = dialog_.Flags;
    }

    BOOL Run() {
        Show();
        BOOL result = Answer();
        // Stored only after Answer, which still fills in overwriteAsked and chosen. Cancelled
        // dialogs are recorded too, with chosen left empty.
        standin::FileDialogRecords().push_back(record_);
        return result;
    }

private:
    void Show() {
        standin::Transcript& transcript = standin::Transcript::Get();
        transcript.StartLine();
        transcript.Write(std::string("== ") + (save_ ? "save" : "open") + " file dialog \"" + record_.title +
                         "\"\n");
        if (!record_.filter.empty()) {
            std::string line = "== filter:";
            for (size_t i = 0; i < record_.filter.size(); ++i)
                line += (i ? "; " : " ") + record_.filter[i].first + " [" + record_.filter[i].second + "]";
            transcript.Write(line + "\n");
        }
        if (!record_.initialFolder.empty())
            transcript.Write("== folder: " + record_.initialFolder + "\n");
        if (!record_.proposedName.empty())
            transcript.Write("== name: " + record_.proposedName + "\n");
        if (!record_.defaultExtension.empty())
            transcript.Write("== default extension: " + record_.defaultExtension + "\n");
        transcript.Write(AnswerLine());
    }

    std::string AnswerLine() const {
        std::string line = "== answer: ::file PATH or ::cancel";
        if (!record_.proposedName.empty())
            line += " (Enter: " + record_.proposedName + ")";
        return line + "\n";
    }

    BOOL Answer() {
        standin::Asking asking;
        asking.what =
            std::string("the ") + (save_ ? "save" : "open") + " file dialog \"" + record_.title + "\"";
        asking.kinds = {standin::ActionKind::ChooseFile, standin::ActionKind::Answer,
                        standin::ActionKind::Enter, standin::ActionKind::Escape};
        asking.prompt = AnswerLine();
        // Runs inside Take, before the action is accepted. A misfit here fails a scripted session,
        // whereas a path refused later by Acceptable only makes the loop ask again. It also
        // ensures that Enter or OK reaches the loop only when a name is proposed.
        asking.check = [this](const standin::Action& action) -> std::string {
            if (action.kind == standin::ActionKind::Answer && action.answer != IDOK &&
                action.answer != IDCANCEL)
                return "a file dialog has only OK and Cancel";
            bool takesProposed = action.kind == standin::ActionKind::Enter ||
                                 (action.kind == standin::ActionKind::Answer && action.answer == IDOK);
            if (takesProposed && record_.proposedName.empty())
                return "no name is proposed";
            return {};
        };
        // Cannot spin on a used-up script: after a failure Take answers Escape, which returns
        // FALSE.
        for (;;) {
            standin::Action action = standin::UserStream::Get().Take(asking);
            if (action.kind == standin::ActionKind::Escape ||
                (action.kind == standin::ActionKind::Answer && action.answer == IDCANCEL))
                return FALSE;
            std::string path;
            std::string chosen =
                action.kind == standin::ActionKind::ChooseFile ? action.text : record_.proposedName;
            if (!FullPath(chosen, path)) {
                Notice("\"" + chosen + "\" is not a valid file name");
                continue;
            }
            // Whatever Finish returns ends the dialog; a buffer that is too small is reported to
            // the caller, not to the user.
            if (Acceptable(path))
                return Finish(path);
            standin::Transcript::Get().Write(AnswerLine());
        }
    }

    // The full Windows path of a chosen name, with the default extension when it has none.
    bool FullPath(const std::string& chosen, std::string& path) const {
        std::string name = chosen;
        if (!IsAbsolute(name)) {
            std::string base = record_.initialFolder;
            // Without an initial folder, a relative choice is taken beside the proposed file: with
            // "C:\work\a.dwg" proposed, "b.dwg" is looked for in C:\work. With neither, the name
            // goes to FullWindowsPath as it is.
            if (base.empty() && IsAbsolute(record_.proposedName))
                base = FolderOf(record_.proposedName);
            if (!base.empty())
                name = base + "\\" + name;
        }
        if (!standin::FullWindowsPath(name, path) || NameOf(path).empty())
            return false;
        // Only the last component is searched, so a dot in a folder name does not count. With
        // default extension "dwg", "C:\v1.2\plan" becomes "C:\v1.2\plan.dwg", while "plan.old"
        // stays unchanged.
        if (!record_.defaultExtension.empty() && NameOf(path).find('.') == std::string::npos)
            path += "." + record_.defaultExtension;
        return true;
    }

    // The replacement question comes last, so the user is asked only about a path that passed
    // every other test.
    bool Acceptable(const std::string& path) {
        DWORD attributes = Attributes(path);
        if (IsFolder(attributes)) {
            Notice("\"" + path + "\" is a folder");
            return false;
        }
        bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        if (!exists && (dialog_.Flags & OFN_FILEMUSTEXIST)) {
            Notice("\"" + path + "\" does not exist");
            return false;
        }
        if ((dialog_.Flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST)) &&
            !IsFolder(Attributes(FolderOf(path)))) {
            Notice("the folder of \"" + path + "\" does not exist");
            return false;
        }
        if (save_ && exists && (dialog_.Flags & OFN_OVERWRITEPROMPT)) {
            // Set before the box is shown, so it stays true even if the user declines and then
            // picks another file or cancels.
            record_.overwriteAsked = true;
            std::string question = path + " 已存在。\n要替换它吗?";
            return MessageBoxA(dialog_.hwndOwner, question.c_str(), record_.title.c_str(),
                               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
        }
        return true;
    }

    BOOL Finish(const std::string& path) {
        // The extra one is for the terminating NUL: a path of 259 bytes just fits nMaxFile 260. On
        // failure the buffer's first two bytes receive the needed size instead of text, hence the
        // test for room.
        if (path.size() + 1 > dialog_.nMaxFile) {
            g_extendedError = FNERR_BUFFERTOOSMALL;
            if (dialog_.nMaxFile >= 2) {
                WORD needed = static_cast<WORD>(path.size() + 1);
                std::memcpy(dialog_.lpstrFile, &needed, sizeof needed);
            }
            return FALSE;
        }
        std::memcpy(dialog_.lpstrFile, path.c_str(), path.size() + 1);
        // Without a separator, npos + 1 wraps to 0, the start of the path. For "C:\work\plan.dwg"
        // the name starts at 8 and the extension at 13.
        size_t nameStart = standin::FindLastSeparator(path) + 1;
        std::string name = path.substr(nameStart);
        size_t dot = name.rfind('.');
        dialog_.nFileOffset = static_cast<WORD>(nameStart);
        // Without a dot the offset points at the terminating NUL; a name ending in a dot gives 0.
        if (dot == std::string::npos)
            dialog_.nFileExtension = static_cast<WORD>(path.size());
        else
            dialog_.nFileExtension = dot + 1 == name.size() ? 0 : static_cast<WORD>(nameStart + dot + 1);
        standin::CopyWholeCharacters(name, dialog_.lpstrFileTitle, dialog_.nMaxFileTitle);
        record_.chosen = path;
        return TRUE;
    }

    void Notice(const std::string& text) { standin::Transcript::Get().Write("== " + text + "\n"); }

    // A reference, not a copy, so the offsets Finish sets reach the caller's structure.
    OPENFILENAMEA& dialog_;
    bool save_;
    standin::ShownFileDialog record_;
};

BOOL RunFileDialog(LPOPENFILENAMEA dialog, bool save) {
    g_extendedError = 0;
    // The shorter, older structure size is accepted as well; the code here uses only members that
    // both layouts contain.
    if (!dialog || (dialog->lStructSize != sizeof(OPENFILENAMEA) &&
                    dialog->lStructSize != OPENFILENAME_SIZE_VERSION_400A)) {
        g_extendedError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    // The buffer is required even when no name is proposed, because the chosen path is returned in
    // it.
    if (!dialog->lpstrFile || dialog->nMaxFile == 0) {
        g_extendedError = CDERR_INITIALIZATION;
        return FALSE;
    }
    return FileDialog(dialog, save).Run();
}

} // namespace

extern "C" BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog) { return RunFileDialog(dialog, false); }

extern "C" BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog) { return RunFileDialog(dialog, true); }

// Reading does not clear the value; it holds until the next open or save call.
extern "C" DWORD CommDlgExtendedError(void) { return g_extendedError; }
