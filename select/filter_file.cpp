// The named-filter file. The writer keeps the stored format ("%f" and "%15f" numbers); the reader
// keeps its lenient rules and notes the first line the writer would not have made, so that a
// damaged file is reported and left alone.
#include "filter_file.h"
#include "text_file_writer.h"

#include <strings_select.h>

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

// Turns the named filter lists into lines of text and back. For each list the writer puts out a
// values marker, the lines of FilterListToLisp, a texts marker and the display texts; the reader
// uses the markers to switch sections and joins both sections by position in g_namedFilterTable.
// ParseValueLine is the counterpart of ValueLine, so a change of format has to be made in both.
// ReadFilterFile resets g_malformedLine on entry and notes trouble there, which the last two
// functions hand out and clear.
constexpr const char* kValuesMarker = ":ai_lisp|";
constexpr const char* kTextsMarker = ":ai_str|";
constexpr int kNoGroup = -5001;

int g_malformedLine = 0;

CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

CString HeaderLine() {
    CString header = Text(IDS_FILTER_FILE_HEADER);
    header.TrimRight("\n");
    return header;
}

// Gives an empty string for a group without a value kind, and FilterListToLisp then adds no value
// line. Group 40 with 1.5 gives "(40 .        1.500000)", the number padded to 15 places.
CString ValueLine(const FilterItem& item) {
    CString line;
    int group = item.m_nGroup;
    switch (ValueKindOfGroup(group)) {
    case FilterValueKind::Text:
        // Extended data has its application names in a nested list. The blank before -3 does no
        // harm on reading, because %d skips white space.
        if (group == -3)
            line = CString("( -3 (\"") + item.m_strValue + "\"))";
        else
            line.Format("(%d . \"%s\")", group, (LPCTSTR)item.m_strValue);
        break;
    case FilterValueKind::Point:
        line.Format("(%d %f %f %f)", group, item.m_ptValue[0], item.m_ptValue[1], item.m_ptValue[2]);
        break;
    case FilterValueKind::Real:
        line.Format("(%d . %15f)", group, item.m_dValue);
        break;
    case FilterValueKind::Colour:
        line.Format("(%d . %d)", group, item.m_nValue);
        break;
    case FilterValueKind::None:
        break;
    }
    return line;
}

// The text between the first and the last double quote, empty when there is none between them.
CString QuotedValue(const CString& line) {
    int first = line.Find('"');
    int last = line.ReverseFind('"');
    // Covers a missing quote, a single one (last equals first) and an empty pair (last is first +
    // 1). In (8 . "WALLS") the quotes stand at 5 and 11, so Mid takes 5 characters from 6.
    if (first < 0 || last < first + 2)
        return CString();
    return line.Mid(first + 1, last - first - 1);
}

// The number after the first '.' of the line without its spaces ("(40 .   1.500000)").
std::string NumberAfterDot(const CString& line) {
    std::string text(line);
    // The padding of "%15f" goes first, so "(40 .   1.500000)" becomes "(40.1.500000)" and the
    // result is "1.500000)"; atoi and atof stop at the bracket.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    std::size_t dot = text.find('.');
    return dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

// Parses the line into the item; false when the line is none the writer makes.
bool ParseValueLine(const char* line, FilterItem& item) {
    int group = kNoGroup;
    if (std::sscanf(line, "(%d", &group) != 1)
        return false;
    CString text = line;
    FilterValueKind kind = ValueKindOfGroup(group);
    if (kind == FilterValueKind::Text) {
        CString value = QuotedValue(text);
        // Group -4 holds either a bracket, which is an item of its own, or an operator for the
        // value that follows. The operator goes into separate fields, so a second call with the
        // same item can add the value without losing it.
        if (group != -4) {
            item.m_nGroup = group;
            item.m_strValue = value;
        } else if (IsBracketOperator(value)) {
            item.m_nGroup = -4;
            item.m_strValue = value;
        } else {
            item.m_nOperatorGroup = -4;
            item.m_strOperator = value;
        }
        // An empty pair of quotes is a line the writer makes for an empty value, so only a line
        // without a quote is refused. The item is filled in either case.
        return text.Find('"') >= 0;
    }
    if (kind == FilterValueKind::Real || kind == FilterValueKind::Colour) {
        std::string number = NumberAfterDot(text);
        item.m_nGroup = group;
        if (kind == FilterValueKind::Colour)
            item.m_nValue = static_cast<int16_t>(std::atoi(number.c_str()));
        else
            item.m_dValue = std::atof(number.c_str());
        return !number.empty();
    }
    if (kind == FilterValueKind::Point) {
        // The three coordinates after the group, separated by white space, of any length.
        std::istringstream words(line);
        std::string code;
        std::string x, y, z;
        item.m_nGroup = group;
        // In "(10 1.000000 2.000000 0.000000)" the first word is "(10" and the last "0.000000)",
        // whose bracket atof ignores. With fewer than four words the item keeps its group but gets
        // no coordinates.
        if (!(words >> code >> x >> y >> z))
            return false;
        item.m_ptValue[0] = std::atof(x.c_str());
        item.m_ptValue[1] = std::atof(y.c_str());
        item.m_ptValue[2] = std::atof(z.c_str());
        return true;
    }
    return false;
}

// The name of a marker line with the marker removed wherever it stands, trimmed.
CString MarkerName(CString line, const char* marker) {
    line.Replace(marker, "");
    line.Trim();
    return line;
}

// What the reader notes of a list, to tell sound files from damaged ones.
struct ListLines {
    int firstMarker = 0;
    int values = 0;
    int texts = 0;
    bool valuesSeen = false;
    bool textsSeen = false;
};

} // namespace

CString FilterFilePath() { return GetHostExeDir() + "filter.nfl"; }

bool IsBracketOperator(const char* text) {
    // The 8 passed below is the length of this table and has to change with it.
    static const char* const kBrackets[] = {"<AND", "AND>", "<OR", "OR>", "<XOR", "XOR>", "<NOT", "NOT>"};
    return FindStringIndex(text, 8, kBrackets) >= 0;
}

// An item with an operator gives two lines, such as (-4 . "=") and then its value; the reader
// counts the pair as one value.
int FilterListToLisp(const FilterList& list, CStringArray& lines) {
    lines.RemoveAll();
    for (int i = 0; i < list.m_items.GetSize(); ++i) {
        const FilterItem& item = list.m_items[i];
        if (item.m_nOperatorGroup == -4) {
            CString op;
            op.Format("(%d . \"%s\")", -4, (LPCTSTR)item.m_strOperator);
            lines.Add(op);
        }
        CString value = ValueLine(item);
        if (!value.IsEmpty())
            lines.Add(value);
    }
    return STATUS_OK;
}

int WriteFilterFile(const CString& path) {
    CString working = WorkingListName();
    bool written = WriteTextFile(path, [&working](CStdioFile& file) {
        // No newline is added here, unlike in the other writes, so the resource text has to end
        // with one; HeaderLine strips it for the comparison.
        file.WriteString(Text(IDS_FILTER_FILE_HEADER));
        for (const auto& [name, list] : g_namedFilterTable) {
            if (name == working)
                continue;
            file.WriteString(CString(kValuesMarker) + name + "\n");
            CStringArray lines;
            FilterListToLisp(list, lines);
            for (int i = 0; i < lines.GetSize(); ++i)
                file.WriteString(lines[i] + "\n");
            file.WriteString(CString(kTextsMarker) + name + "\n");
            for (int i = 0; i < list.m_items.GetSize(); ++i)
                file.WriteString(list.m_items[i].m_strText + "\n");
        }
    });
    if (!written) {
        sds_alert(Text(IDS_FILTER_CANNOT_SAVE));
        return STATUS_ERROR;
    }
    return STATUS_OK;
}

// The verdict of ParseValueLine is dropped: the result is STATUS_OK for an unreadable line too,
// and the item keeps whatever was read.
int ParseFilterLispLine(const char* line, FilterItem& item) {
    ParseValueLine(line, item);
    return STATUS_OK;
}

int ReadFilterFile(const CString& path) {
    g_namedFilterTable.clear();
    g_namedFilterTable[WorkingListName()] = FilterList();
    g_malformedLine = 0;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return STATUS_ERROR;

    int lineNumber = 0;
    // Keeps the smallest number, because the count check after the loop can report a marker that
    // stands before a line already noted.
    auto malformed = [](int line) {
        if (g_malformedLine == 0 || line < g_malformedLine)
            g_malformedLine = line;
    };
    enum class Section { None, Values, Texts } section = Section::None;
    CString name;
    int valueIndex = -1;
    int textIndex = -1;
    std::map<CString, ListLines, FilterNameOrder> lists;
    CString line;
    while (file.ReadString(line)) {
        ++lineNumber;
        CString raw = line;
        line.Trim();
        if (lineNumber == 1 && line != HeaderLine())
            malformed(1);
        if (line.IsEmpty())
            continue;
        // An unknown marker is noted and skipped without leaving the current section, so the lines
        // after it still count for the list before it.
        if (line[0] == ':') {
            bool values = line.Find(kValuesMarker) >= 0;
            if (!values && line.Find(kTextsMarker) < 0) {
                malformed(lineNumber);
                continue;
            }
            name = MarkerName(line, values ? kValuesMarker : kTextsMarker);
            section = values ? Section::Values : Section::Texts;
            (values ? valueIndex : textIndex) = -1;
            ListLines& seen = lists[name];
            bool& twice = values ? seen.valuesSeen : seen.textsSeen;
            // A repeated marker restarts at position 0, so its lines overwrite the items already
            // read instead of adding to them.
            if (twice)
                malformed(lineNumber);
            twice = true;
            if (seen.firstMarker == 0)
                seen.firstMarker = lineNumber;
            continue;
        }
        if (section == Section::None) {
            if (lineNumber != 1)
                malformed(lineNumber);
            continue;
        }
        // The list comes into being with its first content line; a name with markers alone gets no
        // entry in the table.
        FilterList& list = g_namedFilterTable[name];
        if (section == Section::Values) {
            FilterItem item;
            // A refused line still takes its position, otherwise all later values would be joined
            // to the wrong texts.
            if (!ParseValueLine(line, item))
                malformed(lineNumber);
            if (item.m_nOperatorGroup == -4) {
                // An operator line: its value line follows, read as it stands.
                if (!file.ReadString(raw)) {
                    malformed(lineNumber);
                    break;
                }
                ++lineNumber;
                if (!ParseValueLine(raw, item))
                    malformed(lineNumber);
            }
            ++valueIndex;
            ++lists[name].values;
            // The sections may come in either order: when the texts came first, the item already
            // exists and its text is carried over to the new one.
            if (valueIndex < list.m_items.GetSize()) {
                item.m_strText = list.m_items[valueIndex].m_strText;
                list.m_items[valueIndex] = item;
            } else
                list.m_items.Add(item);
        } else {
            ++textIndex;
            ++lists[name].texts;
            if (textIndex < list.m_items.GetSize())
                list.m_items[textIndex].m_strText = line;
            else {
                FilterItem item;
                item.m_strText = line;
                list.m_items.Add(item);
            }
        }
    }
    file.Close();
    // Three values against two texts cannot be joined soundly, so the list's first marker is
    // reported. The result stays STATUS_OK; the caller learns of damage from
    // MalformedFilterFileLine.
    for (const auto& [listName, seen] : lists) {
        if (seen.values != seen.texts)
            malformed(seen.firstMarker);
    }
    return STATUS_OK;
}

int MalformedFilterFileLine() { return g_malformedLine; }

void ForgetMalformedFilterFile() { g_malformedLine = 0; }
