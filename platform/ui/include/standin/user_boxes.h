// Records of the message boxes and file dialogs shown in a session, in order, so that tests can
// check what the program asked beside what the transcript shows. UserStream::Reset clears them.
#pragma once

#include <windef.h>

#include <string>
#include <utility>
#include <vector>

namespace standin {

struct ShownMessageBox {
    HWND owner = nullptr;
    std::string caption; // as shown: the platform's "错误" when none was given
    std::string text;
    UINT type = 0; // the style as passed
    int answer = 0;
};

struct ShownFileDialog {
    bool save = false;
    HWND owner = nullptr;
    std::string title; // as shown: "打开" or "另存为" when none was given
    std::vector<std::pair<std::string, std::string>> filter; // (description, patterns)
    std::string initialFolder;
    std::string proposedName;
    std::string defaultExtension;
    DWORD flags = 0;
    bool overwriteAsked = false; // the save dialog asked whether to replace an existing file
    std::string chosen;          // the full path returned; empty when cancelled or refused
};

const std::vector<ShownMessageBox>& ShownMessageBoxes();
const std::vector<ShownFileDialog>& ShownFileDialogs();
void ClearShownBoxes();

} // namespace standin
