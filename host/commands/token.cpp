/*
 * Turns item lists and typed text into one kind of token, and tokens back into readable text.
 * TokensFromList goes by the type of each node and gives up at the first it cannot use, while
 * TypedWords scans characters and closes a word at each blank. In both, an empty text token stands
 * for Enter, so empty words are kept. The functions share no state; tokens go into a vector that
 * the caller receives or supplies.
 */
#include "commands/token.h"

#include "host/calllog.h"
#include "host/resbuf.h"

#include <cstdio>

namespace host {

Token Token::Word(std::string_view text) {
    Token token;
    token.text = text;
    return token;
}

std::string TokenText(const Token& token) {
    char text[128];
    switch (token.kind) {
    case Token::Kind::Text:
        return token.text;
    case Token::Kind::Point:
    case Token::Kind::Point3d:
        std::snprintf(text, sizeof text, "%s,%s,%s", NumberArgument(token.point[0]).c_str(),
                      NumberArgument(token.point[1]).c_str(), NumberArgument(token.point[2]).c_str());
        return text;
    case Token::Kind::Real:
        return NumberArgument(token.real);
    case Token::Kind::Integer:
        return std::to_string(token.integer);
    case Token::Kind::Entity:
        return FormatName(&token.entity);
    case Token::Kind::Selection:
        std::snprintf(text, sizeof text, "<Selection set: %d,%d>", token.selection.word[0],
                      token.selection.word[1]);
        return text;
    case Token::Kind::Pause:
        return "\\";
    case Token::Kind::Cancel:
        return "^C";
    }
    return {};
}

// Tokens are appended, so after a false result those made before the bad node are still in the
// vector. A null list succeeds and adds nothing; `why` may be null.
bool TokensFromList(const ResultBuffer* items, std::vector<Token>& tokens, std::string* why) {
    for (const ResultBuffer* node = items; node && node->type != TYPE_NONE && node->type != 0;
         node = node->next) {
        Token token;
        switch (node->type) {
        case TYPE_STRING:
            // A null string reads as Enter. Only a string that is a single backslash is a pause; a
            // longer one containing a backslash stays text.
            token.text = node->value.string ? node->value.string : "";
            if (token.text == "\\")
                token.kind = Token::Kind::Pause;
            break;
        case TYPE_POINT:
        case TYPE_POINT3D:
            token.kind = node->type == TYPE_POINT ? Token::Kind::Point : Token::Kind::Point3d;
            for (int axis = 0; axis < 3; ++axis)
                token.point[axis] = node->value.point[axis];
            break;
        case TYPE_REAL:
        case TYPE_ANGLE:
        case TYPE_ORIENT:
            token.kind = Token::Kind::Real;
            token.real = node->value.real;
            break;
        case TYPE_SHORT:
            token.kind = Token::Kind::Integer;
            token.integer = node->value.integer;
            break;
        case TYPE_LONG:
            token.kind = Token::Kind::Integer;
            token.integer = node->value.longInteger;
            break;
        case TYPE_ENAME:
            token.kind = Token::Kind::Entity;
            token.entity = node->value.name;
            break;
        case TYPE_SELSET:
            token.kind = Token::Kind::Selection;
            token.selection = node->value.selection;
            break;
        default:
            if (why)
                *why = "an item of type " + std::to_string(node->type) + " is no command input";
            return false;
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

std::vector<Token> TypedWords(std::string_view text, int* toggles) {
    std::vector<Token> words;
    std::string word;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A cancel throws away the word begun before it: "LI^CERASE" gives the cancel and then
        // "ERASE".
        if (c == '^' && i + 1 < text.size() && (text[i + 1] == 'C' || text[i + 1] == 'c')) {
            Token cancel;
            cancel.kind = Token::Kind::Cancel;
            words.push_back(cancel);
            word.clear();
            open = false;
            ++i;
            continue;
        }
        // The toggle is taken out without ending the word, so "LI^PNE" is still "LINE".
        if (c == '^' && i + 1 < text.size() && (text[i + 1] == 'P' || text[i + 1] == 'p')) {
            if (toggles)
                ++*toggles;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            // A carriage return with its line feed is one line end; taken separately they would
            // add an Enter.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            words.push_back(Token::Word(word));
            word.clear();
            open = false;
            continue;
        }
        word += c;
        open = true;
    }
    // Without `open`, text that ends in a blank would gain an extra Enter here.
    if (open)
        words.push_back(Token::Word(word));
    return words;
}

} // namespace host
