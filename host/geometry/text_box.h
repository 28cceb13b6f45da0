// The host's deterministic font model for text boxes.
//
// A character advances 0.5 of the text height when it is one byte and 1.0 of the height when it is a
// code page 936 pair, times the width factor; spaces count like other characters, trailing ones too.
// A single-line text's box runs from (0, 0) on its start point to (advance sum, height). Its special
// codes count as the characters they draw: "%%d", "%%p", "%%c", "%%%" and "%%nnn" one byte each,
// "%%u", "%%o" and "%%k" nothing.
// A multiline text is measured on its plain text: "\P" starts a paragraph; "\\", "\{", "\}" and "\~" give
// their character (a space for "\~"); "\A", "\C", "\c", "\F", "\f", "\H", "\Q", "\T", "\W" and "\p" up to
// their ";" and "\L", "\l", "\O", "\o", "\K", "\k" and the braces give nothing; "\S top^bottom;" (or with
// "/" or "#") gives the wider of its parts; "\U+XXXX" one character (a pair when XXXX is 0080 or more) and
// "\M+NXXXX" a pair. Its box is as wide as its widest paragraph and H * (1 + (n - 1) * 5/3 * s) high for n
// paragraphs and line spacing factor s (group 44); it is not wrapped, and inline height and width codes
// do not change it (the width factor is 1).
// Rotation plays no part. An empty text has the box (0, 0) to (0, 0). A table of fixed boxes per content
// lets tests pin the box of a given text, whatever its height.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

struct TextBoxSize {
    double width = 0.0;
    double height = 0.0;
};

enum class TextKind { SingleLine, Multiline };

TextBoxSize MeasureTextBox(TextKind kind, std::string_view content, double height, double widthFactor,
                           double lineSpacing);

// The fixed boxes, for tests: a content set here is measured as the given box.
void SetTextBoxOverride(std::string_view content, double width, double height);
void ClearTextBoxOverrides();

} // namespace host
