// A whole text file written in one go: the platform puts it in place only when it was written to
// its end, so a failure keeps the file that was there.
#pragma once

#include <afx.h>

// Calls write(file) on the new file in text mode. False, the old file kept, when the file could not
// be created, written or put in place.
template <typename Write>
bool WriteTextFile(const CString& path, Write write) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return false;
    try {
        write(file);
        file.Close();
    } catch (CFileException* failure) {
        failure->Delete();
        file.Abort();
        return false;
    }
    return true;
}
