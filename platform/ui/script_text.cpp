// The text form of user actions: parsing script and terminal lines, and writing actions back as
// lines. Both directions use one table of words, so that every action round-trips.
#include "standin/user_action.h"

#include "script_lines.h"
#include "standin/codepage.h"

#include <winuser_input.h>
#include <winuser_messagebox.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace standin {
namespace {

// What follows the word on a line.
enum class Args {
    // A new value needs its own case in both ParseArgs and FormatAction. Without one, ParseArgs
    // refuses the line as wrong arguments and FormatAction writes the bare word with nothing after
    // it.
    None,
    Pick,       // HANDLE [POINT] | POINT
    Handles,    // HANDLE...
    Corners,    // POINT POINT
    Point,      // POINT
    Key,        // KEY
    Path,       // PATH
    Id,         // ID
    IdText,     // ID TEXT
    IdItem,     // ID ITEM
    IdItems,    // ID [ITEM...]
    IdOptItem,  // ID [ITEM]
    IdOptPoint, // ID [POINT]
    MenuItem,   // ID-OR-TEXT
};

// One row of the table, used in both directions: ParseLine finds it by `word` and FormatAction by
// `kind`, and both then follow `args`. `usage` is what the user sees when the number of arguments
// is wrong.
struct Word {
    std::string_view word;
    ActionKind kind;
    Args args;
    std::string_view usage;
    int answer = 0; // for the message-box answers
};

// Each kind has a single row, except Answer, whose rows differ in `answer`. A second row for
// another kind could be read but would not be written, since WordOf stops at the first match. The
// "enter" row must stay first, because WordOf falls back to it.
constexpr Word kWords[] = {
    {"enter", ActionKind::Enter, Args::None, "::enter (or an empty line)"},
    {"escape", ActionKind::Escape, Args::None, "::escape"},
    {"pick", ActionKind::Pick, Args::Pick, "::pick HANDLE [X,Y[,Z]] or ::pick X,Y[,Z]"},
    {"select", ActionKind::Select, Args::Handles, "::select HANDLE..."},
    {"window", ActionKind::Window, Args::Corners, "::window X,Y[,Z] X,Y[,Z]"},
    {"crossing", ActionKind::Crossing, Args::Corners, "::crossing X,Y[,Z] X,Y[,Z]"},
    {"move", ActionKind::CursorMove, Args::Point, "::move X,Y[,Z]"},
    {"hold", ActionKind::KeyDown, Args::Key, "::hold KEY"},
    {"release", ActionKind::KeyUp, Args::Key, "::release KEY"},
    {"ok", ActionKind::Answer, Args::None, "::ok", IDOK},
    {"cancel", ActionKind::Answer, Args::None, "::cancel", IDCANCEL},
    {"abort", ActionKind::Answer, Args::None, "::abort", IDABORT},
    {"retry", ActionKind::Answer, Args::None, "::retry", IDRETRY},
    {"ignore", ActionKind::Answer, Args::None, "::ignore", IDIGNORE},
    {"yes", ActionKind::Answer, Args::None, "::yes", IDYES},
    {"no", ActionKind::Answer, Args::None, "::no", IDNO},
    {"tryagain", ActionKind::Answer, Args::None, "::tryagain", IDTRYAGAIN},
    {"continue", ActionKind::Answer, Args::None, "::continue", IDCONTINUE},
    {"file", ActionKind::ChooseFile, Args::Path, "::file PATH"},
    {"click", ActionKind::Click, Args::IdOptPoint, "::click ID [X,Y]"},
    {"check", ActionKind::Check, Args::Id, "::check ID"},
    {"uncheck", ActionKind::Uncheck, Args::Id, "::uncheck ID"},
    {"settext", ActionKind::SetText, Args::IdText, "::settext ID TEXT"},
    {"choose", ActionKind::Choose, Args::IdItem, "::choose ID ITEM"},
    {"choosemany", ActionKind::ChooseMany, Args::IdItems, "::choosemany ID [ITEM...]"},
    {"dblclick", ActionKind::DoubleClick, Args::IdOptItem, "::dblclick ID [ITEM]"},
    {"tab", ActionKind::SwitchTab, Args::IdItem, "::tab ID ITEM"},
    {"rclick", ActionKind::RightClick, Args::IdOptPoint, "::rclick ID [X,Y]"},
    {"menu", ActionKind::MenuItem, Args::MenuItem, "::menu COMMAND-ID or ::menu TEXT"},
    {"focus", ActionKind::Focus, Args::Id, "::focus ID"},
    {"close", ActionKind::Close, Args::None, "::close"},
    {"open", ActionKind::OpenDrawing, Args::Path, "::open PATH"},
    {"switch", ActionKind::SwitchDrawing, Args::Path, "::switch NAME"},
    {"program", ActionKind::ProgramScript, Args::Path, "::program SCRIPT"},
};

// Pairs a key name with its virtual-key code; KeyFromName searches by name, KeyName by code.
struct KeyNameEntry {
    std::string_view name;
    int key;
};

// Letters, digits, F1 to F12 and plain hex codes are missing here because KeyFromName and KeyName
// compute them. If a code is given a second name, KeyName writes the one listed first.
constexpr KeyNameEntry kKeyNames[] = {
    {"lbutton", VK_LBUTTON}, {"rbutton", VK_RBUTTON},   {"mbutton", VK_MBUTTON},
    {"backspace", VK_BACK},  {"tab", VK_TAB},           {"enter", VK_RETURN},
    {"shift", VK_SHIFT},     {"control", VK_CONTROL},   {"alt", VK_MENU},
    {"pause", VK_PAUSE},     {"capslock", VK_CAPITAL},  {"escape", VK_ESCAPE},
    {"space", VK_SPACE},     {"pageup", VK_PRIOR},      {"pagedown", VK_NEXT},
    {"end", VK_END},         {"home", VK_HOME},         {"left", VK_LEFT},
    {"up", VK_UP},           {"right", VK_RIGHT},       {"down", VK_DOWN},
    {"insert", VK_INSERT},   {"delete", VK_DELETE},     {"lshift", VK_LSHIFT},
    {"rshift", VK_RSHIFT},   {"lcontrol", VK_LCONTROL}, {"rcontrol", VK_RCONTROL},
    {"lalt", VK_LMENU},      {"ralt", VK_RMENU},
};

// Tokenize splits by this test and TextArg quotes by it, so a change here affects reading and
// writing together.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Changes ASCII letters without consulting the C locale, so bytes above 0x7F come back as they
// are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Words match in any ASCII case, so "::PICK" and "::pick" find the same row.
const Word* FindWord(std::string_view word) {
    for (const Word& entry : kWords)
        if (EqualAsciiNoCase(entry.word, word))
            return &entry;
    return nullptr;
}

// Finds the row to write an action with. Answer actions are matched by button id as well, so IDYES
// gives "yes" and not the first Answer row, "ok".
const Word& WordOf(const Action& action) {
    for (const Word& entry : kWords)
        if (entry.kind == action.kind && (action.kind != ActionKind::Answer || entry.answer == action.answer))
            return entry;
    // Reached for Text, which has no row (FormatAction deals with it earlier), and for an Answer
    // whose id is not in the table.
    return kWords[0];
}

// `quoted` keeps what the text alone no longer shows: the parsers below use it to tell the index
// #3 from the item text "#3", and they refuse quoted numbers, points, handles and key names.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits the arguments of an action line at blanks; "..." holds blanks, "" inside it a quote mark.
// Two-byte characters are stepped over whole.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        Token token;
        // A quotation mark opens a quotation only at the start of a token. In the middle of a
        // word, as in ab"c, it is an ordinary character.
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    // The doubled mark has to be tested before the closing one. With "a""b" the
                    // text becomes a"b; an empty "" has no third mark, so it closes at once and
                    // gives an empty quoted token.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        token.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                size_t length = CharacterLength(line, i);
                token.text.append(line.substr(i, length));
                i += length;
            }
            if (!closed) {
                error = "unterminated quotation";
                return false;
            }
            // A blank must follow the closing mark, so "a"b is an error and not two arguments or
            // the text ab.
            if (i < line.size() && !IsBlank(line[i])) {
                error = "text right after a closing quotation mark";
                return false;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) {
                size_t length = CharacterLength(line, i);
                token.text.append(line.substr(i, length));
                i += length;
            }
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Accepts a number only if it uses up the whole text: "12x" stops at the x and fails. from_chars
// ignores the locale and takes no leading plus or blank. It does read "inf" and "nan", which
// isfinite turns away; "1e3" is read as 1000.
bool ParseNumber(std::string_view text, double& value) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool ParsePoint(const Token& token, UserPoint& point) {
    if (token.quoted)
        return false;
    std::string_view text = token.text;
    double values[3];
    // At the break this equals the number of coordinates minus one: "1,2" leaves it at 1 and
    // "1,2,3" at 2.
    int count = 0; // commas passed
    for (size_t start = 0;; ++count) {
        size_t comma = text.find(',', start);
        // The count is tested first, so a fourth coordinate is refused before it could be stored
        // past the end of `values`. An empty part, as in "1,,2" or "1,2,", fails in ParseNumber.
        if (count == 3 ||
            !ParseNumber(text.substr(start, comma == text.npos ? text.npos : comma - start), values[count]))
            return false;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // A lone number such as "5" has no comma and is not a point.
    if (count < 1)
        return false;
    // `hasZ` records whether a third coordinate was given, so "1,2" and "1,2,0" have the same z
    // but are written back differently by PointText.
    point = {values[0], values[1], count == 2 ? values[2] : 0.0, count == 2};
    return true;
}

// A rough test that decides which parser, and so which error message, a lone pick argument gets.
// "1,x" counts as a point here and is then reported as a bad point, not as a bad handle.
bool LooksLikePoint(const Token& token) { return token.text.find(',') != std::string::npos; }

// Reads bare hex digits in either case: "2a" gives 42. A "0x" prefix fails because from_chars
// stops at the x. The limit of 16 characters is the width of a 64-bit value, and 0 is refused.
bool ParseHandle(const Token& token, std::uint64_t& handle) {
    const std::string& text = token.text;
    if (token.quoted || text.empty() || text.size() > 16)
        return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), handle, 16);
    return ec == std::errc() && ptr == text.data() + text.size() && handle != 0;
}

// Reads a whole decimal number within low and high, both included. A number too large for int
// fails through `ec`. `value` may already hold the parsed number when the range test fails, so
// callers must not use it after false.
bool ParseDecimal(std::string_view text, int low, int high, int& value) {
    if (text.empty())
        return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && value >= low && value <= high;
}

// Unlike ParseDecimal this sets no limit on size, so a long run of digits still counts as a
// number. ParseMenuItem can then report it as a bad id instead of taking it for text.
bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A list item: "#N" is the item at index N, any other word or a quoted text is the item with that text.
bool ParseItem(const Token& token, UserItem& item, std::string& error) {
    // The `#` has a special meaning only in an unquoted token. After it a valid index is required:
    // "#x" and a lone "#" are errors and do not fall back to item text.
    if (!token.quoted && !token.text.empty() && token.text[0] == '#') {
        int index = 0;
        if (!ParseDecimal(std::string_view(token.text).substr(1), 0, 0x7FFFFFFF, index)) {
            error = Quoted(token.text) + " is not an item index (#0, #1, ...)";
            return false;
        }
        item = UserItem::AtIndex(index);
        return true;
    }
    item = UserItem::WithText(token.text);
    return true;
}

// A menu item: a plain number is a command id, any other word or a quoted text is the item's text.
bool ParseMenuItem(const Token& token, UserItem& item, std::string& error) {
    // "40" becomes command id 40, while "70000" is an error, as ids end at 65535. A quoted "40" is
    // the item whose text is 40, and "-1" is text too, because the minus sign is no digit.
    if (!token.quoted && AllDigits(token.text)) {
        int id = 0;
        if (!ParseDecimal(token.text, 0, 0xFFFF, id)) {
            error = Quoted(token.text) + " is not a command id (0 to 65535)";
            return false;
        }
        item = UserItem::WithId(id);
        return true;
    }
    item = UserItem::WithText(token.text);
    return true;
}

// Shared by the words that take a control id. On failure `control` may hold the number that was
// out of range; that does no harm in ParseLine, which drops the whole action on an error.
bool ParseControl(const Token& token, int& control, std::string& error) {
    if (token.quoted || !ParseDecimal(token.text, 0, 0xFFFF, control)) {
        error = Quoted(token.text) + " is not a control id (0 to 65535)";
        return false;
    }
    return true;
}

// Adds the message to ParsePoint's plain yes or no. ParsePoint assigns the point only on success,
// so a failed call leaves the caller's value as it was.
bool ParsePointArg(const Token& token, UserPoint& point, std::string& error) {
    if (!ParsePoint(token, point)) {
        error = Quoted(token.text) + " is not a point (x,y or x,y,z)";
        return false;
    }
    return true;
}

// The action's point from the token; it stays unset when the token is no point.
bool SetPointArg(const Token& token, std::optional<UserPoint>& target, std::string& error) {
    UserPoint point;
    if (!ParsePointArg(token, point, error))
        return false;
    target = point;
    return true;
}

// Appends the item the token names (through `parse`, ParseItem or ParseMenuItem) to the action's items.
bool AppendItemArg(bool (*parse)(const Token&, UserItem&, std::string&), const Token& token,
                   std::vector<UserItem>& items, std::string& error) {
    // Parsed into a local first, so that a bad token adds nothing to `items`.
    UserItem item;
    if (!parse(token, item, error))
        return false;
    items.push_back(item);
    return true;
}

// ParseHandle with an error text, for the words that name entities.
bool ParseHandleArg(const Token& token, std::uint64_t& handle, std::string& error) {
    if (!ParseHandle(token, handle)) {
        error = Quoted(token.text) + " is not an entity handle (1 to 16 hex digits, not 0)";
        return false;
    }
    return true;
}

// Fills `action` from the arguments; false with `error` set when they do not fit the word.
bool ParseArgs(const Word& word, const std::vector<Token>& args, Action& action, std::string& error) {
    size_t n = args.size();
    // Returns false so that a case can end in `condition || wrongCount()`: the message is set only
    // when the condition fails.
    auto wrongCount = [&] {
        error = "wrong arguments for \"::" + std::string(word.word) + "\": " + std::string(word.usage);
        return false;
    };
    switch (word.args) {
    case Args::None:
        return n == 0 || wrongCount();
    case Args::Pick:
        // A single argument may be a point or a handle, and the comma decides: "10,20" is a point,
        // "1F" a handle. With two arguments the first must be a handle, so "::pick 1,2 1F" fails
        // on "1,2".
        if (n == 1 && LooksLikePoint(args[0]))
            return SetPointArg(args[0], action.point, error);
        if (n == 1 || n == 2) {
            // The local keeps `action.handle` unset until a handle has been read, which matters
            // because FormatAction writes whatever is set.
            std::uint64_t handle = 0;
            if (!ParseHandleArg(args[0], handle, error))
                return false;
            action.handle = handle;
            return n == 1 || SetPointArg(args[1], action.point, error);
        }
        return wrongCount();
    case Args::Handles:
        if (n == 0)
            return wrongCount();
        for (const Token& token : args) {
            std::uint64_t handle = 0;
            if (!ParseHandleArg(token, handle, error))
                return false;
            action.handles.push_back(handle);
        }
        return true;
    case Args::Corners:
        if (n != 2)
            return wrongCount();
        // The && stops at the first bad corner, so the error names that one and is not overwritten
        // by the second.
        return ParsePointArg(args[0], action.corners[0], error) &&
               ParsePointArg(args[1], action.corners[1], error);
    case Args::Point:
        return n == 1 ? SetPointArg(args[0], action.point, error) : wrongCount();
    case Args::Key: {
        if (n != 1)
            return wrongCount();
        // A key name in quotation marks is refused, even a correct one.
        std::optional<int> key = args[0].quoted ? std::nullopt : KeyFromName(args[0].text);
        if (!key) {
            error = Quoted(args[0].text) + " is not a key name";
            return false;
        }
        action.key = *key;
        return true;
    }
    case Args::Path:
        if (n != 1)
            return wrongCount();
        // Tokenize lets "" through as an empty token, so the empty name has to be caught here.
        if (args[0].text.empty()) {
            error = "\"::" + std::string(word.word) + "\" needs a name, not an empty text";
            return false;
        }
        action.text = args[0].text;
        return true;
    case Args::Id:
        return n == 1 ? ParseControl(args[0], action.control, error) : wrongCount();
    case Args::IdText:
        if (n != 2)
            return wrongCount();
        // The text is taken as it stands, quoted or not, and may be empty. Text with blanks must
        // be quoted; otherwise it arrives as several tokens and fails the count above.
        action.text = args[1].text;
        return ParseControl(args[0], action.control, error);
    case Args::IdItem:
    case Args::IdOptItem:
        // Two arguments suit both words, one only those with an optional item: "::dblclick 5"
        // passes and leaves `items` empty, while "::choose 5" is an error.
        if (n == 2 || (n == 1 && word.args == Args::IdOptItem)) {
            if (!ParseControl(args[0], action.control, error))
                return false;
            return n == 1 || AppendItemArg(ParseItem, args[1], action.items, error);
        }
        return wrongCount();
    case Args::IdItems:
        if (n == 0)
            return wrongCount();
        if (!ParseControl(args[0], action.control, error))
            return false;
        // With the control id alone the loop does not run, and the empty `items` stands for
        // choosing nothing.
        for (size_t i = 1; i < n; ++i)
            if (!AppendItemArg(ParseItem, args[i], action.items, error))
                return false;
        return true;
    case Args::IdOptPoint:
        if (n != 1 && n != 2)
            return wrongCount();
        if (!ParseControl(args[0], action.control, error))
            return false;
        return n == 1 || SetPointArg(args[1], action.point, error);
    case Args::MenuItem:
        return n == 1 ? AppendItemArg(ParseMenuItem, args[0], action.items, error) : wrongCount();
    }
    // Every case above returns, so this is reached only with a value that has no case.
    return wrongCount();
}

// --- Writing

// A text argument, quoted when it would not read back as itself.
std::string TextArg(std::string_view text, bool quoteDigitsAndHash) {
    // An empty text has to be written as "", or the argument would vanish from the line.
    bool quote = text.empty();
    // Going byte by byte is enough here: blanks and the quotation mark lie below 0x40, where the
    // second bytes of code page 936 characters begin.
    for (char c : text)
        if (IsBlank(c) || c == '"')
            quote = true;
    // For items, an unquoted "#3" would be read back as an index and "40" in a menu line as a
    // command id. Paths and control texts have no such readings, so their callers pass false.
    if (quoteDigitsAndHash && !text.empty() && (text[0] == '#' || AllDigits(text)))
        quote = true;
    if (!quote)
        return std::string(text);
    std::string out = "\"";
    // Doubles each inner mark, the form Tokenize undoes: a"b is written as "a""b".
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string NumberText(double value) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

// Writes the form ParsePoint reads, without blanks, since a blank would split the point into two
// tokens. z appears only if it was given.
std::string PointText(const UserPoint& point) {
    std::string text = NumberText(point.x) + "," + NumberText(point.y);
    if (point.hasZ)
        text += "," + NumberText(point.z);
    return text;
}

// Upper-case hex without a prefix, as ParseHandle expects: 255 gives "FF". The longest result is
// 16 digits and the terminating zero.
std::string HandleText(std::uint64_t handle) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(handle));
    return buffer;
}

// The reverse of ParseItem and ParseMenuItem: index 3 is written as #3, id 3 as 3, and the text
// "3" in quotation marks.
std::string ItemText(const UserItem& item) {
    switch (item.by) {
    case UserItem::By::Index:
        return "#" + std::to_string(item.number);
    case UserItem::By::Id:
        return std::to_string(item.number);
    case UserItem::By::Text:
        break;
    }
    return TextArg(item.text, true);
}

} // namespace

// Tries the table first, then single letters and digits, then f1 to f12, then hex codes; nullopt
// if none fits.
std::optional<int> KeyFromName(std::string_view name) {
    for (const KeyNameEntry& entry : kKeyNames)
        if (EqualAsciiNoCase(entry.name, name))
            return entry.key;
    if (name.size() == 1) {
        // The virtual-key codes of letters and digits are their upper-case ASCII codes, so "a"
        // gives 65 and "5" gives 53.
        char c = Lower(name[0]);
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 'A';
        if (c >= '0' && c <= '9')
            return c;
    }
    int number = 0;
    // The length test leaves a lone "f" to the letter branch. "f5" gives VK_F1 + 4; "f13" fails
    // the range and ends as nullopt.
    if (name.size() >= 2 && Lower(name[0]) == 'f' && ParseDecimal(name.substr(1), 1, 12, number))
        return VK_F1 + number - 1;
    // Takes in any other key by its code: "0xBA" gives 186. The bounds exclude 0 and 0xFF, and
    // also a minus sign after the prefix, which from_chars would accept.
    if (name.size() > 2 && name[0] == '0' && Lower(name[1]) == 'x') {
        std::string_view digits = name.substr(2);
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
        if (ec == std::errc() && ptr == digits.data() + digits.size() && number >= 1 && number <= 0xFE)
            return number;
    }
    return std::nullopt;
}

// Gives the name KeyFromName turns back into the same code: 65 becomes "a", VK_F1 + 4 becomes
// "f5".
std::string KeyName(int key) {
    for (const KeyNameEntry& entry : kKeyNames)
        if (entry.key == key)
            return std::string(entry.name);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, Lower(static_cast<char>(key)));
    if (key >= VK_F1 && key <= VK_F12)
        return "f" + std::to_string(key - VK_F1 + 1);
    char buffer[8];
    // The mask keeps the code to two hex digits, which with the prefix and terminating zero fit
    // the buffer.
    std::snprintf(buffer, sizeof buffer, "0x%02X", key & 0xFF);
    return buffer;
}

// Has three outcomes: an action, an error, or neither for a comment. `parsed.action` is set only
// after everything has been read, so a half-filled action never leaves here.
ParsedLine ParseLine(std::string_view line) {
    ParsedLine parsed;
    Action action;
    if (line.empty()) {
        parsed.action = action; // Enter
        return parsed;
    }
    // Any other line is typed text and is kept whole, with its blanks and quotation marks. The
    // test is on the very first characters, so a blank before "::" makes the line text as well.
    if (line.substr(0, 2) != "::") {
        action.kind = ActionKind::Text;
        action.text = std::string(line);
        parsed.action = action;
        return parsed;
    }
    std::string_view rest = line.substr(2);
    if (!rest.empty() && rest[0] == '#')
        return parsed; // a comment
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end]))
        end += CharacterLength(rest, end);
    std::string_view wordText = rest.substr(0, end);
    // Happens for a bare "::" and also for ":: enter", where a blank follows the colons.
    if (wordText.empty()) {
        parsed.error = "\"::\" needs an action word";
        return parsed;
    }
    const Word* word = FindWord(wordText);
    if (!word) {
        parsed.error = "unknown action \"::" + std::string(wordText) + "\"";
        return parsed;
    }
    std::vector<Token> args;
    if (!Tokenize(rest.substr(end), args, parsed.error))
        return parsed;
    action.kind = word->kind;
    // Zero for words that are not message-box answers.
    action.answer = word->answer;
    if (!ParseArgs(*word, args, action, parsed.error))
        return parsed;
    parsed.action = action;
    return parsed;
}

void ForEachLine(std::string_view text, const std::function<void(std::string_view line, int number)>& line) {
    int number = 0;
    size_t start = 0;
    // Text that ends in a line feed gives no extra empty line: "a\n" is one line, "a\n\nb" is
    // three. This matters because ParseLine reads an empty line as Enter. Empty text makes no
    // call.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view piece = text.substr(start, end == text.npos ? text.npos : end - start);
        start = end == text.npos ? text.size() : end + 1;
        // Removes one CR at most, so that a CR LF line end does not become part of typed text.
        if (!piece.empty() && piece.back() == '\r')
            piece.remove_suffix(1);
        line(piece, ++number);
    }
}

// A bad line is reported and skipped while the rest is still read, so a returned list does not
// mean the script had no errors. Callers learn of them only by passing `errors`.
std::vector<Action> ParseScript(std::string_view text, std::vector<std::string>* errors) {
    std::vector<Action> actions;
    ForEachLine(text, [&](std::string_view line, int number) {
        ParsedLine parsed = ParseLine(line);
        if (!parsed.ok()) {
            if (errors)
                errors->push_back("line " + std::to_string(number) + ": " + parsed.error);
        } else if (parsed.action) {
            // Comments and bad lines are counted too, so this is the line in the script, not the
            // position in the list.
            parsed.action->line = number;
            actions.push_back(std::move(*parsed.action));
        }
    });
    return actions;
}

std::string FormatAction(const Action& action) {
    // Text is written without quoting, because ParseLine takes a typed line whole.
    if (action.kind == ActionKind::Text)
        return action.text;
    // Written as the empty line, the shorter of the two forms ParseLine accepts for Enter.
    if (action.kind == ActionKind::Enter)
        return "";
    const Word& word = WordOf(action);
    std::string line = "::" + std::string(word.word);
    auto arg = [&line](const std::string& text) { line += " " + text; };
    switch (word.args) {
    case Args::None:
        break;
    case Args::Pick:
        // The handle goes first, the order ParseArgs expects. A pick by point alone leaves it out,
        // and its comma tells the two apart when read.
        if (action.handle)
            arg(HandleText(*action.handle));
        if (action.point)
            arg(PointText(*action.point));
        break;
    case Args::Handles:
        for (std::uint64_t handle : action.handles)
            arg(HandleText(handle));
        break;
    case Args::Corners:
        arg(PointText(action.corners[0]));
        arg(PointText(action.corners[1]));
        break;
    case Args::Point:
        // An action without a point is written with the origin, so that the line still has the
        // argument its word needs.
        arg(PointText(action.point.value_or(UserPoint{})));
        break;
    case Args::Key:
        arg(KeyName(action.key));
        break;
    case Args::Path:
        arg(TextArg(action.text, false));
        break;
    case Args::Id:
        arg(std::to_string(action.control));
        break;
    case Args::IdText:
        arg(std::to_string(action.control));
        arg(TextArg(action.text, false));
        break;
    case Args::IdItem:
    case Args::IdItems:
    case Args::IdOptItem:
        arg(std::to_string(action.control));
        // The three forms differ only in how many items they allow, which ParseArgs checks; here
        // whatever the action holds is written.
        for (const UserItem& item : action.items)
            arg(ItemText(item));
        break;
    case Args::IdOptPoint:
        arg(std::to_string(action.control));
        if (action.point)
            arg(PointText(*action.point));
        break;
    case Args::MenuItem:
        for (const UserItem& item : action.items)
            arg(ItemText(item));
        break;
    }
    return line;
}

} // namespace standin
