// Helpers shared by the text editing commands: code page 936 character lengths, a selection of one
// entity type, a string-table text formatted with a number, a group's string replaced, and the
// newest entity of the drawing.
#pragma once

#include <afx.h>
#include <sds.h>

#include <string>
#include <string_view>

// The length of the character that starts at `index` of the text: one byte below 0x80, else two
// (one when the text ends after it).
std::size_t CharLengthAt(std::string_view text, std::size_t index);
// Where the last character of the text starts, found from the front (the text's size when empty).
std::size_t LastCharStart(std::string_view text);

// sds_ssget without mode and points, the user selecting, with a filter of one group 0 type.
int SelectOfType(const char* type, SelectionSetName& set);

// The string-table text with the id as a printf format, formatted with one double.
CString FormatText(unsigned id, double value);

// The drawing's newest entity; an empty name when there is none.
EntityName NewestEntity();

// Whether a typed angle is acceptable: after trimming white space, empty, or digits only, the first
// character possibly "@".
bool IsAngleText(std::string text);

// The signed distance of p from the line through a and b, in x and y; 0 when a and b are closer
// than 1e-5 in both.
double PointLineDistance(const Point3 p, const Point3 a, const Point3 b);
// The advance of text set in the TEXT's list: its box width plus the trailing space of its last
// character. The list's group 1 holds the text afterwards; STATUS_ERROR without a group 1.
int MeasureTextAdvance(ResultBuffer* list, std::string_view text, double& advance);
// A new TEXT for each piece of the list's text from byte start to its end, each where it was drawn;
// length -1 makes one piece per character. The list's groups 1, 10 and 11 are changed on the way.
int PlaceTextPieces(ResultBuffer* list, std::size_t start, long length);

// A single-line text by the host's text command at a point of the user's system (given as an item
// of pointType), left on its baseline or centred there, with the rotation in degrees; the height
// item is left out for a style of fixed height. Contents of one backslash, which the command would
// take as its pause mark, are made directly with the same groups.
void PlaceText(const Point3 at, int pointType, double height, double degrees, std::string_view content,
               bool centred);

// A text file's name from the host's file dialog, into result; STATUS_ERROR when no file was chosen.
int AskTextFileName(CString& result, const char* extension, int flags, const char* title);

// Makes the visible attributes that follow the block reference invisible (flag bit 1 set, the other
// bits kept); STATUS_OK.
int HideEvenAttributes(const EntityName& insert);
// Whether the texts of the set together hold both bytes below 0x80 and bytes from 0x80.
bool HasMixedByteWidths(const SelectionSetName& set);
// One centred text per character of text from the point at (user's system, advanced in place) along
// the rotation (radians); with mixed, single-byte characters are set smaller and lifted.
int PlaceTextCharacters(std::string_view text, Point3 at, double height, double widthFactor, double rotation,
                        bool mixed);
