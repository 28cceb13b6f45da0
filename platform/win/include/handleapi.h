// Closing kernel handles. Every handle of the layer (files, processes, ...) comes from one table
// (standin/handles.h), so a handle that is not open, closed already or never given fails cleanly.
#pragma once

#include <windef.h>

extern "C" {
// Closes a handle of the table. FALSE with ERROR_INVALID_HANDLE for a handle that is not open, and
// for a search handle (those are closed with FindClose). Closing a file opened for a whole-file
// write puts the new file in place; FALSE with the error when that fails (the old file is kept).
BOOL CloseHandle(HANDLE object);
}
