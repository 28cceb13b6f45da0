// Records of the message boxes and file dialogs shown in a session.
#include "shown_boxes.h"

namespace standin {

std::vector<ShownMessageBox>& MessageBoxRecords() {
    static std::vector<ShownMessageBox> records;
    return records;
}

std::vector<ShownFileDialog>& FileDialogRecords() {
    static std::vector<ShownFileDialog> records;
    return records;
}

const std::vector<ShownMessageBox>& ShownMessageBoxes() { return MessageBoxRecords(); }
const std::vector<ShownFileDialog>& ShownFileDialogs() { return FileDialogRecords(); }

void ClearShownBoxes() {
    MessageBoxRecords().clear();
    FileDialogRecords().clear();
}

} // namespace standin
