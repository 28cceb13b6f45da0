// TCOUNT: running numbers written into texts, over the whole text, before it, after it or in place
// of a searched string, in the order of X, of Y or of the selection. An MTEXT gets one number per
// paragraph, except when a string is searched.
#include "text_numbering.h"

#include "text_resources.h"
#include "text_selection.h"

#include <toolbelt/command_table.h>
#include <toolbelt/list_helpers.h>

#include "../runtime/text_characters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kFullWidthComma[] = "\xA3\xAC";

bool IsLead(char byte) {
    unsigned char value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

// The length of the unit at text[i]: a backslash with the byte after it, a two-byte character, or
// one byte. Searches step by these units, so that "\\P" is no paragraph break and no match starts
// on the second byte of a character.
std::size_t EscapedUnitLength(const std::string& text, std::size_t i) {
    if (i + 1 < text.size() && (text[i] == '\\' || IsLead(text[i])))
        return 2;
    return 1;
}

// Where "\P" stands in the content, left to right.
std::vector<std::size_t> ParagraphBreaks(const std::string& content) {
    std::vector<std::size_t> breaks;
    for (std::size_t i = 0; i < content.size(); i += EscapedUnitLength(content, i))
        if (content[i] == '\\' && i + 1 < content.size() && content[i + 1] == 'P')
            breaks.push_back(i);
    return breaks;
}

// The first place at or after `from` (a character boundary) where query stands, stepping by
// characters; npos when there is none.
std::size_t FindWhole(const std::string& text, const std::string& query, std::size_t from) {
    for (std::size_t i = from; i < text.size(); i += CharacterLength(text.c_str() + i))
        if (text.compare(i, query.size(), query) == 0)
            return i;
    return std::string::npos;
}

std::string Number(const char* format, double counter) {
    char text[64] = {};
    std::snprintf(text, sizeof text, format, counter);
    return text;
}

// The numbered field: group 2 (the tag) of an ATTDEF, group 1 of a TEXT or MTEXT.
int FieldCode(const CString& type) { return type == "ATTDEF" ? 2 : 1; }

// Reads the entity, gives its type and field to edit(type, field) and writes the list back when
// edit says so.
template <typename Edit>
void EditField(const EntityName& entity, Edit edit) {
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* typeNode = FindGroup(list, 0);
    CString type = typeNode && typeNode->value.string ? typeNode->value.string : "";
    ResultBuffer* field = FindGroup(list, FieldCode(type));
    if (field && field->value.string) {
        std::string text = field->value.string;
        if (edit(type, text)) {
            SetNodeText(field, text);
            sds_entmod(list);
        }
    }
    sds_relrb(list);
}

// The number text of the counter, advancing it.
std::string Next(const char* format, double& counter, double increment) {
    std::string text = Number(format, counter);
    counter += increment;
    return text;
}

void OverwriteWithNumber(double& counter, double increment, const EntityName& entity) {
    EditField(entity, [&](const CString& type, std::string& text) {
        std::string numbered = Next("%.0f ", counter, increment);
        if (type == "MTEXT")
            for (std::size_t i = 0, n = ParagraphBreaks(text).size(); i < n; ++i)
                numbered += Next("\\P%.0f ", counter, increment);
        text = numbered;
        return true;
    });
}

void PrefixNumber(double& counter, double increment, const EntityName& entity) {
    EditField(entity, [&](const CString& type, std::string& text) {
        std::vector<std::size_t> breaks =
            type == "MTEXT" ? ParagraphBreaks(text) : std::vector<std::size_t>{};
        std::string numbered = Next("%.0f ", counter, increment);
        std::size_t from = 0;
        for (std::size_t at : breaks) {
            numbered += text.substr(from, at + 2 - from) + Next("%.0f ", counter, increment);
            from = at + 2;
        }
        text = numbered + text.substr(from);
        return true;
    });
}

void SuffixNumber(double& counter, double increment, const EntityName& entity) {
    EditField(entity, [&](const CString& type, std::string& text) {
        if (type != "MTEXT") {
            text += Next(" %.0f", counter, increment);
            return true;
        }
        std::string numbered;
        std::size_t from = 0;
        for (std::size_t at : ParagraphBreaks(text)) {
            numbered += text.substr(from, at - from) + Next("%.0f ", counter, increment);
            from = at;
        }
        text = numbered + text.substr(from) + Next("%.0f ", counter, increment);
        return true;
    });
}

// Every occurrence of the query replaced by the counter (the same number throughout one text);
// the counter advances for a text in which something was replaced.
void ReplaceWithNumber(double& counter, double increment, const EntityName& entity,
                       const std::string& query) {
    if (query.empty())
        return;
    char number[SDS_MAX_ANSWER] = {};
    sds_rtos(counter, 2, 0, number);
    CString type;
    if (GetEntityType(&entity, type) != STATUS_OK)
        return;
    bool replaced = false;
    if (type == "MTEXT") {
        std::string plain;
        for (std::size_t from = 0; GetPlainText(entity, plain);) {
            std::size_t at = FindWhole(plain, query, from);
            if (at == std::string::npos || !SetMTextPieces(entity, at, at + query.size() - 1, number))
                break;
            replaced = true;
            from = at + std::strlen(number);
        }
    } else {
        EditField(entity, [&](const CString&, std::string& text) {
            std::string result;
            std::size_t from = 0;
            for (std::size_t at = FindWhole(text, query, 0); at != std::string::npos;
                 at = FindWhole(text, query, from)) {
                result += text.substr(from, at - from) + number;
                from = at + query.size();
                replaced = true;
            }
            text = result + text.substr(from);
            return replaced;
        });
    }
    if (replaced)
        counter += increment;
}

int NumberOneText(const CString& placement, double& counter, double increment, const EntityName& entity,
                  const std::string& query) {
    if (placement.CompareNoCase("Overwrite") == 0)
        OverwriteWithNumber(counter, increment, entity);
    else if (placement.CompareNoCase("Suffix") == 0)
        SuffixNumber(counter, increment, entity);
    else if (placement.CompareNoCase("Find&replace") == 0)
        ReplaceWithNumber(counter, increment, entity, query);
    else
        PrefixNumber(counter, increment, entity);
    return STATUS_OK;
}

// The texts of the set in the order the keyword names: by X of their point 10 from left to right,
// by Y from top to bottom, or as selected.
std::vector<EntityName> TextsInOrder(const CString& order, const SelectionSetName& set) {
    std::vector<EntityName> texts;
    bool byX = order.CompareNoCase("X") == 0, byY = order.CompareNoCase("Y") == 0;
    if (!byX && !byY) {
        ForEachInSet(set, [&](const EntityName& entity) { texts.push_back(entity); });
        return texts;
    }
    TextOrderMap map(TextOrderMap::Order::Ascending);
    ForEachInSet(set, [&](const EntityName& entity) {
        Point3 point = {};
        GetEntityGroupPoint(10, &entity, point);
        map.Add(byX ? point[0] : point[1], entity);
    });
    return byX ? map.Forward() : map.Backward();
}

// How many numbers the text takes when numbered over, before or after its field: one, and one
// more per paragraph break of an MTEXT; none when it has no field.
int NumbersTaken(const ResultBuffer* list) {
    const ResultBuffer* typeNode = FindGroup(list, 0);
    CString type = typeNode && typeNode->value.string ? typeNode->value.string : "";
    const ResultBuffer* field = FindGroup(list, FieldCode(type));
    if (!field || !field->value.string)
        return 0;
    return 1 + (type == "MTEXT" ? static_cast<int>(ParagraphBreaks(field->value.string).size()) : 0);
}

// Numbers the texts over, before or after their fields in the order the keyword names, writing
// them in the order of the set: each text's first number follows from the numbers the texts
// before it in the order take, so the drawing is read and written in step with its storage.
void NumberTextsInSetOrder(double start, double increment, const CString& order, const CString& placement,
                           const SelectionSetName& set) {
    bool byX = order.CompareNoCase("X") == 0, byY = order.CompareNoCase("Y") == 0;
    TextOrderMap map(TextOrderMap::Order::Ascending);
    std::vector<EntityName> texts;
    std::vector<int> taken;
    ForEachInSet(set, [&](const EntityName& entity) {
        ResultBuffer* list = sds_entget(&entity);
        const ResultBuffer* point = FindGroup(list, 10);
        map.Add(point && (byX || byY) ? point->value.point[byX ? 0 : 1] : 0.0, entity);
        texts.push_back(entity);
        taken.push_back(NumbersTaken(list));
        sds_relrb(list);
    });
    std::vector<std::size_t> places = map.ForwardPlaces();
    if (byY)
        std::reverse(places.begin(), places.end());
    std::vector<double> first(texts.size());
    double counter = start;
    for (std::size_t place : places) {
        first[place] = counter;
        for (int i = 0; i < taken[place]; ++i)
            counter += increment;
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        NumberOneText(placement, first[i], increment, texts[i], std::string());
}

void NumberTextsInOrder(double start, double increment, const CString& order, const CString& placement,
                        const SelectionSetName& set) {
    if (placement.CompareNoCase("Find&replace") != 0) {
        NumberTextsInSetOrder(start, increment, order, placement, set);
        return;
    }
    char typed[SDS_MAX_ANSWER] = {};
    if (sds_getstring(1, TextOf(IDS_NUMBER_QUERY), typed) != STATUS_OK)
        return;
    std::string query = typed;
    double counter = start;
    for (const EntityName& entity : TextsInOrder(order, set))
        NumberOneText(placement, counter, increment, entity, query);
}

// Asks a keyword with Enter giving `otherwise`; false after Escape or an error.
bool AskKeyword(const char* keywords, unsigned prompt, const char* otherwise, CString& answer) {
    sds_initget(0, keywords);
    char typed[SDS_MAX_ANSWER] = {};
    int status = sds_getkword(TextOf(prompt), typed);
    if (status != STATUS_OK && status != STATUS_NONE)
        return false;
    answer = status == STATUS_NONE ? otherwise : typed;
    return true;
}

int RunTextNumbering(const SelectionSetName& set) {
    CString order, placement;
    if (!AskKeyword("X Y Select", IDS_NUMBER_ORDER, "Select", order))
        return STATUS_ERROR;
    char typed[SDS_MAX_ANSWER] = "1,1";
    double counter = 1.0, increment = 1.0;
    int status = sds_getstring(0, TextOf(IDS_NUMBER_START), typed);
    if (status != STATUS_OK && status != STATUS_NONE)
        return STATUS_ERROR;
    if (status == STATUS_OK)
        ParseStartIncrement(typed, counter, increment);
    if (increment < 1.0)
        increment = 1.0;
    if (!AskKeyword("Overwrite Prefix Suffix Find&replace", IDS_NUMBER_PLACE, "Prefix", placement))
        return STATUS_ERROR;
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "BE", 0);
    NumberTextsInOrder(counter, increment, order, placement, set);
    sds_command(TYPE_STRING, "Undo", TYPE_STRING, "E", 0);
    return STATUS_OK;
}

// The byte after a backslash: which kind of code it starts.
enum class Escape { Plain, Formatting, ToSemicolon, Refused };

Escape EscapeKind(char next) {
    if (std::strchr("P\\{}", next))
        return Escape::Plain;
    if (next == 'L' || next == 'l')
        return Escape::Formatting;
    if (std::strchr("ACFHf", next))
        return Escape::ToSemicolon;
    return Escape::Refused;
}

void Append(std::vector<MTextPiece>& pieces, int kind, const std::string& text) {
    if (pieces.empty() || pieces.back().kind != kind)
        pieces.push_back({kind, {}});
    pieces.back().text += text;
}

// A plain text written back into a content: escapes for backslashes and braces, "\P" for CR LF;
// two-byte characters copied whole.
std::string EscapedPlain(const std::string& plain) {
    std::string content;
    for (std::size_t i = 0; i < plain.size();) {
        std::size_t length = CharacterLength(plain.c_str() + i);
        if (length == 2)
            content += plain.substr(i, 2);
        else if (plain.compare(i, 2, "\r\n") == 0) {
            content += "\\P";
            length = 2;
        } else if (std::strchr("\\{}", plain[i]))
            content += std::string("\\") + plain[i];
        else
            content += plain[i];
        i += length;
    }
    return content;
}

} // namespace

int SplitMText(const char* content, std::vector<MTextPiece>& pieces) {
    pieces.clear();
    for (const char* c = content; *c;) {
        if (*c == '\\') {
            if (c[1] == '\0') {
                Append(pieces, 0, "\\");
                break;
            }
            switch (EscapeKind(c[1])) {
            case Escape::Plain:
                Append(pieces, 1, c[1] == 'P' ? std::string("\r\n") : std::string(1, c[1]));
                c += 2;
                continue;
            case Escape::Formatting:
                Append(pieces, 0, std::string(c, 2));
                c += 2;
                continue;
            case Escape::ToSemicolon: {
                const char* end = std::strchr(c, ';');
                if (!end)
                    return 0;
                Append(pieces, 0, std::string(c, end + 1));
                c = end + 1;
                continue;
            }
            case Escape::Refused:
                return 0;
            }
        }
        if (*c == '{' || *c == '}') {
            Append(pieces, 0, std::string(1, *c));
            ++c;
            continue;
        }
        std::size_t length = CharacterLength(c);
        Append(pieces, 1, std::string(c, length));
        c += length;
    }
    return 1;
}

int GetPlainText(const EntityName& entity, std::string& plain) {
    plain.clear();
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* content = FindGroup(list, 1);
    std::vector<MTextPiece> pieces;
    int accepted = content && content->value.string && SplitMText(content->value.string, pieces);
    sds_relrb(list);
    if (!accepted)
        return 0;
    for (const MTextPiece& piece : pieces)
        if (piece.kind == 1)
            plain += piece.text;
    return 1;
}

int SetMTextPieces(const EntityName& entity, std::size_t first, std::size_t last,
                   const std::string& replacement) {
    ResultBuffer* list = sds_entget(&entity);
    ResultBuffer* content = FindGroup(list, 1);
    std::vector<MTextPiece> pieces;
    if (!content || !content->value.string || !SplitMText(content->value.string, pieces)) {
        sds_relrb(list);
        return 0;
    }
    std::string written;
    std::size_t position = 0;
    for (const MTextPiece& piece : pieces) {
        if (piece.kind == 0) {
            written += piece.text;
            continue;
        }
        std::string kept;
        for (std::size_t i = 0; i < piece.text.size();) {
            std::size_t length =
                piece.text.compare(i, 2, "\r\n") == 0 ? 2 : CharacterLength(piece.text.c_str() + i);
            if (position == first)
                kept += replacement;
            if (position < first || position > last)
                kept += piece.text.substr(i, length);
            position += length;
            i += length;
        }
        written += EscapedPlain(kept);
    }
    SetNodeText(content, written);
    int status = sds_entmod(list);
    sds_relrb(list);
    return status == STATUS_OK ? 1 : 0;
}

short ParseStartIncrement(const char* text, double& counter, double& increment) {
    CString trimmed(text);
    trimmed.Trim();
    std::string typed = (LPCTSTR)trimmed;
    if (typed.empty())
        return STATUS_OK;
    std::size_t separator = FindWhole(typed, ",", 0);
    std::size_t width = 1;
    if (separator == std::string::npos) {
        separator = FindWhole(typed, kFullWidthComma, 0);
        width = 2;
    }
    if (separator == std::string::npos) {
        counter = std::atof(typed.c_str());
        return STATUS_OK;
    }
    counter = std::atof(typed.substr(0, separator).c_str());
    increment = std::atof(typed.substr(separator + width).c_str());
    return STATUS_OK;
}

extern "C" int c_tcount(ResultBuffer*) {
    TextPickLoop(TextOf(IDS_TEXT_SELECT_TEXTS),
                 [](const SelectionSetName& texts) { RunTextNumbering(texts); });
    return STATUS_OK;
}
