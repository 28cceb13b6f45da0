// The named-filter file "filter.nfl" in the host's program folder: every named list twice, as
// LISP-like value lines and as the lines the dialog shows, joined by position when read.
#pragma once

#include "filter_records.h"

#include <afxcoll.h>

// The file's path: the host's program folder and "filter.nfl".
CString FilterFilePath();
// Writes the whole table but the working list, replacing the file only when it was written whole.
// STATUS_ERROR, after the host's alert, when it could not be.
int WriteFilterFile(const CString& path);
// The value lines of every item of the list, in order.
int FilterListToLisp(const FilterList& list, CStringArray& lines);
// Replaces the table with the empty working list and the lists of the file. STATUS_ERROR when the
// file cannot be opened (the table then holds the working list alone).
int ReadFilterFile(const CString& path);
// Reads one value or operator line into the item.
int ParseFilterLispLine(const char* line, FilterItem& item);
bool IsBracketOperator(const char* text);

// The first line of the last file read that its writer never makes, or 0 when it was sound (or
// missing or empty). A run that read such a file leaves it as it is.
int MalformedFilterFileLine();
void ForgetMalformedFilterFile();
