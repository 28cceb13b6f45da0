// The pieces of an MTEXT content that running numbers and searches work on: plain text and
// formatting codes, the plain text read whole, and a range of it replaced with the codes kept.
#pragma once

#include <sds.h>

#include <string>
#include <vector>

// One piece of an MTEXT content: plain text (kind 1), in which "\P" stands as CR LF and "\\", "\{"
// and "\}" as their character, or formatting codes (kind 0) as they stand in the content.
struct MTextPiece {
    int kind = 1;
    std::string text;
};

// Cuts the content into alternating plain and formatting pieces. 0 when the content holds a code
// that cannot be told apart from text: a backslash before a byte other than the known code letters,
// or a code that runs to ";" without one.
int SplitMText(const char* content, std::vector<MTextPiece>& pieces);

// The plain text of the MTEXT's content (group 1, of any length). 0, and an empty text, when the
// content is refused or the entity cannot be read.
int GetPlainText(const EntityName& entity, std::string& plain);

// Writes the MTEXT's content back with the plain bytes first to last (positions in the plain
// text, inclusive) replaced by the replacement; formatting pieces stay where they are. 0 when the
// content is refused or the host refuses the change.
int SetMTextPieces(const EntityName& entity, std::size_t first, std::size_t last,
                   const std::string& replacement);

// Reads "start,increment" (the comma may be the full-width one): the start alone keeps the
// increment; what is not a number reads as 0; an empty text changes neither. STATUS_OK.
short ParseStartIncrement(const char* text, double& counter, double& increment);
