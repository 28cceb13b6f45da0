/*
 * Reads the texts that the layer prompts take and finds or edits the table records they refer to.
 * SplitNameList cuts a list into names with their escapes still in place, and MatchRecords then
 * reads each one as a wildcard pattern. Colours are converted both ways between text and number.
 * ChangeObject is the write path: it merges new groups into an object and stores them only if
 * something differs.
 */
#include "commands/layer_records.h"

#include "input/keywords.h"
#include "input/typed_input.h"

#include "host/entity_data.h"

#include "selection/wildcard.h"

namespace host {

// Blanks around a name are dropped and blanks inside it stay: "a b , ,c" gives "a b" and "c", as a
// name with nothing left is skipped. Backquotes are kept in the result, since the pattern matching
// still needs them.
std::vector<std::string> SplitNameList(std::string_view list) {
    std::vector<std::string> names;
    std::string name;
    // The length of the name up to its last character that is not a blank: an escaped blank counts
    // as such, so only unescaped blanks at the end are dropped.
    std::size_t kept = 0;
    auto flush = [&] {
        name.resize(kept);
        std::size_t begin = name.find_first_not_of(" \t");
        if (begin != std::string::npos)
            names.push_back(name.substr(begin));
        name.clear();
        kept = 0;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(list[i]);
        // A code page 936 lead byte or a backquote takes the next byte along unexamined. So an
        // escaped comma does not split the list, and a second byte equal to '`' is not read as an
        // escape.
        bool pair = (byte >= 0x81 && byte <= 0xFE) || list[i] == '`';
        if (pair && i + 1 < list.size()) {
            name += list[i];
            name += list[++i];
        } else if (list[i] == ',') {
            flush();
            continue;
        } else {
            name += list[i];
            if (list[i] == ' ' || list[i] == '\t')
                continue;
        }
        kept = name.size();
    }
    // The last name has no comma after it to flush it.
    flush();
    return names;
}

namespace {

// The one text a pattern without wild cards matches: its escapes read, code page 936 pairs whole.
std::string LiteralText(std::string_view pattern) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Drops the backquote and takes the character after it as it is: "A`#1" gives "A#1". A
        // backquote at the very end stays.
        if (pattern[i] == '`' && i + 1 < pattern.size())
            ++i;
        unsigned char byte = static_cast<unsigned char>(pattern[i]);
        text += pattern[i];
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < pattern.size())
            text += pattern[++i];
    }
    return text;
}

} // namespace

std::string FreezeCurrentRefusal(std::string_view layer) {
    return "Cannot freeze layer \"" + std::string(layer) + "\".  It is the CURRENT layer.";
}

std::string FrozenCurrentRefusal(std::string_view layer) {
    return "Cannot make frozen layer \"" + std::string(layer) + "\" current.";
}

// Gives matches in the order of the table's slots, or nothing if the drawing lacks the table.
// Erased records and objects of another type are left out on both paths.
std::vector<Slot> MatchRecords(const Drawing& drawing, Table table, std::string_view pattern) {
    std::vector<Slot> found;
    const Container* records = drawing.TableContainer(table);
    if (!records)
        return found;
    WildcardPattern wildcard(pattern, WildcardPattern::Case::Insensitive);
    // A plain name is looked up, so that a long list of names costs one lookup each.
    if (wildcard.IsLiteral()) {
        Slot slot = drawing.FindRecord(table, LiteralText(pattern));
        const DbObject* record = slot ? drawing.Object(slot) : nullptr;
        if (record && !record->erased() && record->type() == TableName(table))
            found.push_back(slot);
        return found;
    }
    for (Slot slot : records->slots) {
        const DbObject* record = drawing.Object(slot);
        if (record && !record->erased() && record->type() == TableName(table) &&
            wildcard.Matches(record->Text(2)))
            found.push_back(slot);
    }
    return found;
}

namespace {

const char* const kColourNames[] = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};

} // namespace

// A text that reads as an integer is judged by range alone: 1 to 255, or 0 to 256 with `byValues`,
// where 0 is BYBLOCK and 256 is BYLAYER. Otherwise it must match one of the names.
std::optional<int> ColourFromText(std::string_view text, bool byValues) {
    if (std::optional<int> number = ParseTypedInteger(text, nullptr)) {
        int low = byValues ? 0 : 1;
        int high = byValues ? 256 : 255;
        if (*number >= low && *number <= high)
            return number;
        return std::nullopt;
    }
    KeywordList names(byValues ? "Red Yellow Green Cyan Blue Magenta White BYLayer BYBlock"
                               : "Red Yellow Green Cyan Blue Magenta White");
    KeywordList::Match match = names.Find(text);
    if (!match.keyword)
        return std::nullopt;
    if (*match.keyword == "BYLayer")
        return 256;
    if (*match.keyword == "BYBlock")
        return 0;
    // The array is in colour-number order starting at 1, so "green" at index 2 gives 3. ColourName
    // relies on the same order.
    for (int i = 0; i < 7; ++i)
        if (EqualNoCase(*match.keyword, kColourNames[i]))
            return i + 1;
    return std::nullopt;
}

// 3 gives "3 (green)", while 30, which has no name, gives "30".
std::string ColourName(int colour) {
    if (colour == 256)
        return "BYLAYER";
    if (colour == 0)
        return "BYBLOCK";
    if (colour >= 1 && colour <= 7)
        return std::to_string(colour) + " (" + kColourNames[colour - 1] + ")";
    return std::to_string(colour);
}

std::string CurrentLayer(const Drawing& drawing) {
    const VarDef* def = FindVarDef("CLAYER");
    return def ? drawing.variables().Get(*def).text : std::string("0");
}

// Returns false and leaves the object untouched when EditedGroups refuses the data. The slot must
// hold an object.
bool ChangeObject(Drawing& drawing, Slot slot, GroupList data) {
    const DbObject& object = *drawing.Object(slot);
    GroupList edited;
    if (EditedGroups(drawing, object, std::move(data), edited))
        return false;
    // The object's extended data, from xdataStart on, is carried over behind the edited groups;
    // without this SetGroups would drop it.
    edited.insert(edited.end(), object.groups().begin() + static_cast<std::ptrdiff_t>(object.xdataStart()),
                  object.groups().end());
    // Skips the write when nothing changed, which still counts as success.
    if (edited != object.groups())
        drawing.SetGroups(slot, std::move(edited));
    return true;
}

} // namespace host
