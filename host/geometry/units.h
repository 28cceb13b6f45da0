// Distances and angles written and read as the host's unit modes do.
//
// Distance modes: 1 scientific "1.5500E+01", 2 decimal "15.50", 3 engineering (feet and decimal inches,
// the value in inches) "1'-3.50\"", 4 architectural (feet and fractional inches) "1'-3 1/2\"", 5
// fractional "15 1/2". Precision is the number of decimals (0 to 15) or, in modes 4 and 5, the
// denominator 2^precision (0 to 8, larger values taken as 8).
// Angle modes: 0 degrees "45.0000", 1 degrees/minutes/seconds "45d30'15\"", 2 grads "50.0000g", 3 radians
// "0.7854r", 4 surveyor's units "N 45d0' E". Angles are written in [0, 2π). In modes 1 and 4 precision 0
// shows degrees, 1 and 2 minutes, 3 and 4 seconds, 5 to 8 seconds with precision - 4 decimals.
//
// "DIMZIN" applies as in the host: bit 8 drops trailing zeros of every decimal fraction (and the point
// when nothing is left of it); bit 4 drops the leading zero of a decimal distance below 1 ("0.5" is
// ".5"); in modes 3 and 4 its value modulo 4 decides on zero feet and zero inches: 0 leaves out zero
// feet and exactly zero inches, 1 keeps both, 2 keeps zero feet and leaves out zero inches, 3 keeps zero
// inches and leaves out zero feet. Angles use bit 8 only.
#pragma once

#include <string>
#include <string_view>

namespace host {

// False for a mode or precision outside the ranges above.
bool FormatDistance(double value, int mode, int precision, int dimzin, std::string& text);
bool FormatAngle(double radians, int mode, int precision, int dimzin, std::string& text);

// Reading, with blanks around the text allowed. Modes 1 and 2 take a decimal number with an optional
// exponent; modes 3 and 4 also feet and inches ("1'-3.5\"", "1'3-1/2\"", "3 1/2\"", "1'"), a number alone
// counting as inches; mode 5 also fractions ("15 1/2", "15-1/2", "1/2"). Angle mode 0 takes decimal
// degrees and, like mode 1, the degrees/minutes/seconds form ("45d30'15.5\""); mode 2 grads and mode 3
// radians, each with an optional "g" or "r"; mode 4 surveyor's units ("N45d30'E", "N 45d E", "E") or
// degrees. False when the text is not of the mode's form.
bool ParseDistance(std::string_view text, int mode, double& value);
bool ParseAngle(std::string_view text, int mode, double& radians);

} // namespace host
