// The tokens of the host-command stream. sds_command and sds_cmd items, the words of a typed
// command line and of sds_sendmessage text, and the user's answers all become tokens, so that one
// interpreter serves them all.
#pragma once

#include <sds.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Token {
    enum class Kind : std::uint8_t {
        Text,      // a word; "" is Enter
        Point,     // a two-dimensional point of the user's system (z: the current elevation)
        Point3d,   // a point of the user's system
        Real,      // a number
        Integer,   // a 16-bit or 32-bit integer
        Entity,    // an entity name
        Selection, // a selection set
        Pause,     // "\\": the user answers this one prompt
        Cancel,    // "^C" in typed text
    };

    Kind kind = Kind::Text;
    std::string text;
    std::array<double, 3> point{};
    double real = 0;
    std::int32_t integer = 0;
    EntityName entity{};
    SelectionSetName selection{};

    static Token Word(std::string_view text);
    static Token Enter() { return Word(""); }

    bool IsEnter() const { return kind == Kind::Text && text.empty(); }
};

// How a token reads in the transcript and the call log: words as they are ("" for Enter), points
// "x,y,z", numbers, entity and set names as the host's LISP prints them, "\\" for the pause.
std::string TokenText(const Token& token);

// The tokens of an item list (sds_cmd's chain, or sds_command's items made into one). A node of a
// type that no command takes gives false with *why naming it.
bool TokensFromList(const ResultBuffer* items, std::vector<Token>& tokens, std::string* why);

// Typed text cut into words: a blank or a line end ends a word (an empty word is Enter), "^C" is a
// cancel and "^P" toggles the echo of menu text (*toggles counts them). A last word without its blank
// is taken as ended.
std::vector<Token> TypedWords(std::string_view text, int* toggles);

} // namespace host
