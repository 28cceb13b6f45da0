// The writable side of the records in standin/user_boxes.h, for the message boxes and file dialogs.
#pragma once

#include "standin/user_boxes.h"

namespace standin {

std::vector<ShownMessageBox>& MessageBoxRecords();
std::vector<ShownFileDialog>& FileDialogRecords();

} // namespace standin
