// The dimension-style file (".dim"): dimension styles as lines of a key, a blank and a value, one
// block a style, carried from one drawing to another.
#pragma once

#include <afx.h>
#include <sds.h>

// Appends the block of the named dimension style to the file; with fullTextStyleInfo 1 its text
// style's description too, with 0 its name alone.
void WriteDimStyle(const CString& styleName, CStdioFile& file, int fullTextStyleInfo);
// Reads the file: the styles the drawing lacks are made, the others take the file's values (their
// text styles only with overwriteTextStyles 1). 1 when read to its end; 0 when the file was not
// found or could not be opened, or a new style's record could not be built.
int ReadDimStyles(const CString& fileName, int overwriteTextStyles);

// The line's key (up to its first blank) and value (the rest of the line without its line end).
void SplitDimStyleLine(const CString& line, CString& key, CString& value);
// Whether the name is one of the host's built-in arrowheads ("_DOT", "dot"); the empty name is.
bool IsBuiltinArrowBlock(const CString& name);
// a and b equal within the tolerance, relatively, or both within it of 0 when b is.
bool IsRealEqual(double a, double b, double tolerance);
