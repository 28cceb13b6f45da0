// The dimension-style file. The writer walks a style's record in the host's group order and
// writes a line per group the key table names; the reader makes a style the drawing lacks from the
// current variables and the file's values, and gives an existing one the file's values.
#include "dimension_style_file.h"
#include "blocks.h"
#include "dimension_lists.h"

#include <strings_dimensions.h>

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The kind decides which member of a node's value is used and how it turns into text and back. An
// Arrow is a text checked against the known blocks, a LeaderBlock is an entity name written as a
// block's name, and a ReadOnlyInteger is accepted from a file but left out by the writer.
enum class Kind { Name, Text, Arrow, LeaderBlock, Real, Integer, Separator, TextStyle, ReadOnlyInteger };

// In kDimKeys the key is both the first word of a file line and the system variable a new style
// starts from, so it must fit both uses. Groups must be unique within a table, because the first
// match wins.
struct DimKey {
    const char* key;
    int group;
    Kind kind;
};

// The keys of a style in the order a new style's record takes its groups.
const DimKey kDimKeys[] = {
    {"DIMPOST", 3, Kind::Text},
    {"DIMAPOST", 4, Kind::Text},
    {"DIMBLK", 5, Kind::Arrow},
    {"DIMBLK1", 6, Kind::Arrow},
    {"DIMBLK2", 7, Kind::Arrow},
    {"DIMSCALE", 40, Kind::Real},
    {"DIMASZ", 41, Kind::Real},
    {"DIMEXO", 42, Kind::Real},
    {"DIMDLI", 43, Kind::Real},
    {"DIMEXE", 44, Kind::Real},
    {"DIMRND", 45, Kind::Real},
    {"DIMDLE", 46, Kind::Real},
    {"DIMTP", 47, Kind::Real},
    {"DIMTM", 48, Kind::Real},
    {"DIMTXT", 140, Kind::Real},
    {"DIMCEN", 141, Kind::Real},
    {"DIMTSZ", 142, Kind::Real},
    {"DIMALTF", 143, Kind::Real},
    {"DIMLFAC", 144, Kind::Real},
    {"DIMTVP", 145, Kind::Real},
    {"DIMTFAC", 146, Kind::Real},
    {"DIMGAP", 147, Kind::Real},
    {"DIMALTRND", 148, Kind::Real},
    {"DIMTOL", 71, Kind::Integer},
    {"DIMLIM", 72, Kind::Integer},
    {"DIMTIH", 73, Kind::Integer},
    {"DIMTOH", 74, Kind::Integer},
    {"DIMSE1", 75, Kind::Integer},
    {"DIMSE2", 76, Kind::Integer},
    {"DIMTAD", 77, Kind::Integer},
    {"DIMZIN", 78, Kind::Integer},
    {"DIMAZIN", 79, Kind::Integer},
    {"DIMALT", 170, Kind::Integer},
    {"DIMALTD", 171, Kind::Integer},
    {"DIMTOFL", 172, Kind::Integer},
    {"DIMSAH", 173, Kind::Integer},
    {"DIMTIX", 174, Kind::Integer},
    {"DIMSOXD", 175, Kind::Integer},
    {"DIMCLRD", 176, Kind::Integer},
    {"DIMCLRE", 177, Kind::Integer},
    {"DIMCLRT", 178, Kind::Integer},
    {"DIMADEC", 179, Kind::Integer},
    {"DIMUNIT", 270, Kind::Integer},
    {"DIMDEC", 271, Kind::Integer},
    {"DIMTDEC", 272, Kind::Integer},
    {"DIMALTU", 273, Kind::Integer},
    {"DIMALTTD", 274, Kind::Integer},
    {"DIMAUNIT", 275, Kind::Integer},
    {"DIMFRAC", 276, Kind::Integer},
    {"DIMLUNIT", 277, Kind::Integer},
    {"DIMDSEP", 278, Kind::Separator},
    {"DIMTMOVE", 279, Kind::Integer},
    {"DIMJUST", 280, Kind::Integer},
    {"DIMSD1", 281, Kind::Integer},
    {"DIMSD2", 282, Kind::Integer},
    {"DIMTOLJ", 283, Kind::Integer},
    {"DIMTZIN", 284, Kind::Integer},
    {"DIMALTZ", 285, Kind::Integer},
    {"DIMALTTZ", 286, Kind::Integer},
    {"DIMFIT", 287, Kind::Integer},
    {"DIMUPT", 288, Kind::Integer},
    {"DIMATFIT", 289, Kind::Integer},
    {"DIMTXSTY", 340, Kind::TextStyle},
    {"DIMLDRBLK", 341, Kind::LeaderBlock},
    {"DIMLWD", 371, Kind::ReadOnlyInteger},
    {"DIMLWE", 372, Kind::ReadOnlyInteger},
};

// The groups of a text style the file describes.
const DimKey kTextStyleKeys[] = {
    {"DIMTXT_FILENAME", 3, Kind::Text},       {"DIMTXT_BIGFILE", 4, Kind::Text},
    {"DIMTXT_TXTSIZE", 40, Kind::Real},       {"DIMTXT_XSCALE", 41, Kind::Real},
    {"DIMTXT_PRIORSIZE", 42, Kind::Real},     {"DIMTXT_OANGLE", 50, Kind::Real},
    {"DIMTXT_ISVERTICAL", 70, Kind::Integer}, {"DIMTXT_FLAGS", 71, Kind::Integer},
};

// These marker words are in neither key table, so a lookup would pass over them as unknown. A loop
// that has to stop at one tests for it before looking the key up.
constexpr const char* kStyleStart = "DIMENSION_STYLE_NAME";
constexpr const char* kStyleEnd = "END_OF_STYLE";
constexpr const char* kTextStyleEnd = "END_DIMTXT";

// The array is taken by reference so that its size comes with it. Null tells the writers that the
// file has no line for the group.
template <std::size_t N>
const DimKey* KeyOfGroup(const DimKey (&table)[N], int group) {
    for (const DimKey& key : table) {
        if (key.group == group)
            return &key;
    }
    return nullptr;
}

// The result points into the table itself, which lets ReadNewStyle subtract the table's start to
// get an index. Whole names are compared, so DIMTXT_XSCALE is not taken for DIMTXT.
template <std::size_t N>
const DimKey* KeyOfName(const DimKey (&table)[N], const CString& name) {
    for (const DimKey& key : table) {
        if (name.CompareNoCase(key.key) == 0)
            return &key;
    }
    return nullptr;
}

CString Upper(CString text) {
    text.MakeUpper();
    return text;
}

// An empty text is written as "." so that its line still has a value; DotIsEmpty undoes this when
// reading.
CString TextOrDot(const char* text) { return text && *text ? CString(text) : CString("."); }

CString Number(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString Integer(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

// The name (group 2) of an entity, or "." when it cannot be read.
CString GetArrowBlockName(const EntityName& entity) {
    ResultBuffer* list = sds_entget(&entity);
    const ResultBuffer* name = FindGroup(list, 2);
    // The name is copied because releasing the list frees the string it points to.
    CString text = name && name->value.string ? CString(name->value.string) : CString(".");
    sds_relrb(list);
    return text;
}

// The block record of a block of that name (the BLOCK entity itself when it has none).
bool GetArrowBlockEntity(const CString& name, EntityName& entity) {
    // An empty name is not searched for and counts as not found. The entity name is copied out of
    // the list before the list is released.
    ResultBuffer* block = name.IsEmpty() ? nullptr : sds_tblsearch("BLOCK", name, 0);
    if (!block)
        return false;
    const ResultBuffer* owner = FindGroup(block, 330);
    const ResultBuffer* self = FindGroup(block, -1);
    if (owner && !IsNullName(owner->value.name))
        entity = owner->value.name;
    else if (self)
        entity = self->value.name;
    sds_relrb(block);
    return owner || self;
}

// Examples: an empty text gives ".", a real of 0.18 gives "0.180000" and a null leader block gives
// ".". A text style gives an empty string here, since WriteDimStyle hands that group to
// WriteTextStyle.
CString ValueText(const ResultBuffer& node, Kind kind) {
    switch (kind) {
    case Kind::Name:
        return Upper(node.value.string ? node.value.string : "");
    case Kind::Text:
    case Kind::Arrow:
        return TextOrDot(node.value.string);
    case Kind::LeaderBlock:
        return IsNullName(node.value.name) ? CString(".") : GetArrowBlockName(node.value.name);
    case Kind::Real:
        return Number("%f", node.value.real);
    case Kind::Integer:
    case Kind::ReadOnlyInteger:
        return Integer(node.value.integer);
    case Kind::Separator: {
        if (node.value.integer == 0)
            return ".";
        // The code becomes a string of one character, so 44 is written as ",". The array needs its
        // own terminator.
        char separator[2] = {static_cast<char>(node.value.integer), '\0'};
        return separator;
    }
    case Kind::TextStyle:
        break;
    }
    return CString();
}

// One blank parts key and value. The reader splits at the first blank, so a key must not contain
// one, while a value may.
void WriteLine(CStdioFile& file, const char* key, const CString& value) {
    file.WriteString(CString(key) + " " + value + "\n");
}

// Writes a block nested in the dimension style's: the DIMTXSTY line, the DIMTXT_FULLINFO line, the
// style's values when fullTextStyleInfo is 1, and END_DIMTXT. A style the host cannot give leaves
// no line at all.
void WriteTextStyle(CStdioFile& file, const EntityName& style, int fullTextStyleInfo) {
    ResultBuffer* list = sds_entget(&style);
    if (!list)
        return;
    for (const ResultBuffer* node = list; node; node = node->next) {
        if (node->type == 2) {
            WriteLine(file, "DIMTXSTY", TextOrDot(node->value.string));
            // Neither key table names DIMTXT_FULLINFO, so the reader passes over this line and
            // goes by the value lines that follow.
            WriteLine(file, "DIMTXT_FULLINFO", fullTextStyleInfo == 1 ? "1" : "0");
        } else if (fullTextStyleInfo == 1) {
            if (const DimKey* key = KeyOfGroup(kTextStyleKeys, node->type))
                WriteLine(file, key->key, ValueText(*node, key->kind));
        }
    }
    sds_relrb(list);
    file.WriteString(CString(kTextStyleEnd) + "\n");
}

// Conversion stops at the first character that does not fit: "2.5 mm" gives 2.5, and a value with
// no leading number, such as ".", gives 0.
double LeadingReal(const CString& value) { return std::strtod(value, nullptr); }

// Only the leading decimal digits and sign count, so "3.7" gives 3 and an empty value gives 0.
short LeadingShort(const CString& value) { return static_cast<short>(std::strtol(value, nullptr, 10)); }

// A separator's code: the first character's, "." being the point itself.
short SeparatorCode(const CString& value) {
    // The cast through BYTE keeps codes above 127 positive. A "," gives 44 and a "." gives 46,
    // which is why callers do not pass separators through DotIsEmpty.
    return value.IsEmpty() ? 0 : static_cast<short>(static_cast<BYTE>(value[0]));
}

CString DotIsEmpty(const CString& value) { return value == "." ? CString() : value; }

// The lines of the file one by one, a line given back to be read again.
class LineReader {
public:
    explicit LineReader(CStdioFile& file) : m_file(file) {}
    // A line given back is served before the file is read further. At the end of the file the
    // result is false, and key and value keep what they held.
    bool Next(CString& key, CString& value) {
        CString line;
        if (m_pushed) {
            line = *m_pushed;
            m_pushed.reset();
        } else if (!m_file.ReadString(line))
            return false;
        // Lines served a second time are remembered too, because one line can be given back twice.
        // A style's first line met inside a text style block is returned by ReadTextStyleBlock,
        // then by NextStyleKey, and only then reaches ReadDimStyles.
        m_last = line;
        SplitDimStyleLine(line, key, value);
        return true;
    }
    // Holds a single line, the one Next returned last, so a call to Next must come first.
    void GiveBack() { m_pushed = m_last; }

private:
    CStdioFile& m_file;
    std::optional<CString> m_pushed;
    CString m_last;
};

bool IsStyleStart(const CString& key) { return key.CompareNoCase(kStyleStart) == 0; }

// The text style block of an existing style: its lines applied to the named text style when
// overwrite is 1, and the style written back at its end.
void ReadTextStyleBlock(LineReader& lines, const CString& styleName, int overwrite) {
    // When the drawing lacks the style, the loop still runs and consumes the block's lines without
    // using them.
    ResultBuffer* style = sds_tblsearch("STYLE", styleName, 0);
    CString key;
    CString value;
    while (lines.Next(key, value)) {
        if (key.CompareNoCase(kTextStyleEnd) == 0)
            break;
        // A block without its END_DIMTXT line ends here. The line belongs to the dimension style's
        // reader, so it must be given back or that reader would miss the end of the style.
        if (IsStyleStart(key) || key.CompareNoCase(kStyleEnd) == 0) {
            lines.GiveBack();
            break;
        }
        const DimKey* textKey = KeyOfName(kTextStyleKeys, key);
        if (!style || overwrite != 1 || !textKey)
            continue;
        // Only groups the style's list already holds are changed; none is added.
        ResultBuffer* node = FindGroup(style, textKey->group);
        if (!node)
            continue;
        if (textKey->kind == Kind::Text)
            SetNodeText(node, (LPCTSTR)DotIsEmpty(value));
        else if (textKey->kind == Kind::Real)
            node->value.real = LeadingReal(value);
        else
            node->value.integer = LeadingShort(value);
    }
    if (style) {
        if (sds_entmod(style) != STATUS_OK)
            sds_printf("%s", (LPCTSTR)g_hResModule.LoadResString(IDS_DIM_FILE_ERROR));
        sds_relrb(style);
    }
}

// One group of an existing style's record from the file's text.
void SetDimStyleGroupFromText(ResultBuffer* record, const DimKey& key, const CString& value) {
    // A group missing from the record is passed over, so the file cannot add one to an existing
    // style.
    ResultBuffer* node = FindGroup(record, key.group);
    if (!node)
        return;
    switch (key.kind) {
    case Kind::Text:
    case Kind::Arrow:
        SetNodeText(node, (LPCTSTR)DotIsEmpty(value));
        break;
    case Kind::Real:
        node->value.real = LeadingReal(value);
        break;
    case Kind::Integer:
    case Kind::ReadOnlyInteger:
        // An existing style keeps its own unit.
        if (key.group != 270)
            node->value.integer = LeadingShort(value);
        break;
    case Kind::Separator:
        node->value.integer = SeparatorCode(value);
        break;
    case Kind::LeaderBlock: {
        // A value that names no block leaves the null name, which clears the leader block. The
        // writer turns that same null name into ".".
        EntityName block = {};
        if (!GetArrowBlockEntity(value, block))
            block = {};
        node->value.name = block;
        break;
    }
    case Kind::Name:
    case Kind::TextStyle:
        break;
    }
}

// An arrow's name as the file gives it, when a block or a built-in arrowhead has that name.
CString AcceptedArrow(const CString& value) {
    // An unknown name becomes empty, and the callers store that empty text instead of keeping the
    // earlier arrow. An empty value stays empty.
    return BlockExists(value) == STATUS_OK || IsBuiltinArrowBlock(value) ? value : CString();
}

// The next line of a style's block whose key the table names; false at the block's end, which is its
// END_OF_STYLE line, the end of the file, or the next style's first line (left to be read again).
bool NextStyleKey(LineReader& lines, const DimKey*& dimKey, CString& value) {
    CString key;
    while (lines.Next(key, value)) {
        if (key.CompareNoCase(kStyleEnd) == 0)
            return false;
        // This covers a style whose END_OF_STYLE line is missing: ReadDimStyles has to see this
        // line to start the next style.
        if (IsStyleStart(key)) {
            lines.GiveBack();
            return false;
        }
        // dimKey is only usable when the result is true, since an unknown key sets it to null.
        // Unknown lines are skipped; for a new style these include the DIMTXT_ lines and
        // END_DIMTXT after DIMTXSTY.
        if ((dimKey = KeyOfName(kDimKeys, key)) != nullptr)
            return true;
    }
    return false;
}

// Reads an existing style's block into its record and writes the record back.
void ReadExistingStyle(LineReader& lines, ResultBuffer* record, int overwrite) {
    CString value;
    const DimKey* dimKey = nullptr;
    while (NextStyleKey(lines, dimKey, value)) {
        // The dimension style keeps the text style it refers to. Only the lines after this one are
        // applied, to the text style named here.
        if (dimKey->kind == Kind::TextStyle) {
            ReadTextStyleBlock(lines, DotIsEmpty(value), overwrite);
            continue;
        }
        // An emptied value finds no block in SetDimStyleGroupFromText, so the group gets the null
        // name.
        if (dimKey->kind == Kind::LeaderBlock && BlockExists(value) != STATUS_OK)
            value.Empty();
        if (dimKey->kind == Kind::Arrow)
            value = AcceptedArrow(DotIsEmpty(value));
        SetDimStyleGroupFromText(record, *dimKey, value);
    }
    if (sds_entmod(record) != STATUS_OK)
        sds_printf("%s", (LPCTSTR)g_hResModule.LoadResString(IDS_DIM_FILE_ERROR));
}

// A value of a new style: a text, a real or a 16-bit integer, by its key's kind.
struct NewValue {
    CString text;
    double real = 0;
    short integer = 0;
};

// Fills the member that fits the variable's type. A variable the host does not know leaves the
// value at empty text and 0.
void StartFromVariable(const DimKey& key, NewValue& value) {
    ResultBuffer current = {};
    if (sds_getvar(key.key, &current) != STATUS_OK)
        return;
    switch (current.type) {
    case TYPE_STRING:
        value.text = current.value.string;
        // The separator starts as the code of the variable's first character.
        value.integer = SeparatorCode(value.text);
        // The host allocated this string for the caller, so it is freed once copied.
        sds_free(current.value.string);
        break;
    case TYPE_REAL:
        value.real = current.value.real;
        break;
    case TYPE_SHORT:
        value.integer = current.value.integer;
        break;
    default:
        break;
    }
}

// Appends a node of the group with the value to the record; false when the host has no memory.
bool AppendValue(ResultBuffer** record, const DimKey& key, const NewValue& value) {
    // Starting from null lets one test below catch a failed allocation in each branch. Names do
    // not belong here: text style and leader block groups go through AppendName, as the default
    // branch stores an integer.
    ResultBuffer* node = nullptr;
    switch (key.kind) {
    case Kind::Text:
    case Kind::Arrow:
        NewStringResultBuffer(key.group, value.text, &node);
        break;
    case Kind::Real:
        node = sds_newrb(key.group);
        if (node)
            node->value.real = value.real;
        break;
    default:
        node = sds_newrb(key.group);
        if (node)
            node->value.integer = value.integer;
        break;
    }
    if (!node)
        return false;
    AppendResultBuffer(record, node);
    return true;
}

// The record takes over the new node. On failure the record is unchanged and still the caller's to
// release.
bool AppendName(ResultBuffer** record, int group, const EntityName& name) {
    ResultBuffer* node = sds_newrb(group);
    if (!node)
        return false;
    node->value.name = name;
    AppendResultBuffer(record, node);
    return true;
}

// Reads a new style's block and makes the style. False when its record could not be built.
bool ReadNewStyle(LineReader& lines, const CString& name) {
    // values runs parallel to kDimKeys: entry i holds the value for key i. Every entry starts from
    // the drawing's current variable, so keys the file leaves out keep that setting.
    std::vector<NewValue> values(std::size(kDimKeys));
    for (std::size_t i = 0; i < std::size(kDimKeys); ++i)
        StartFromVariable(kDimKeys[i], values[i]);
    // DIMSCALE is the sixth key, so scale is 5. A current scale of 0 is replaced by 1 before the
    // file is read; a DIMSCALE line in the file then overrides it, even with 0.
    std::size_t scale = KeyOfName(kDimKeys, "DIMSCALE") - kDimKeys;
    if (IsRealEqual(values[scale].real, 0.0, 1e-11))
        values[scale].real = 1.0;
    // A new style refers to the drawing's current text style, not to the one the file names. When
    // that style cannot be found, the record gets no group 340.
    EntityName textStyle = {};
    CString textStyleName;
    bool haveTextStyle = false;
    if (GetSysVarString("DIMTXSTY", textStyleName) == STATUS_OK) {
        if (ResultBuffer* style = sds_tblsearch("STYLE", textStyleName, 0)) {
            if (const ResultBuffer* self = FindGroup(style, -1)) {
                textStyle = self->value.name;
                haveTextStyle = true;
            }
            sds_relrb(style);
        }
    }
    EntityName leaderBlock = {};
    bool haveLeaderBlock = false;

    CString value;
    const DimKey* dimKey = nullptr;
    while (NextStyleKey(lines, dimKey, value)) {
        // dimKey points into kDimKeys, so the difference is the index of its value; a repeated key
        // overwrites the earlier value.
        NewValue& slot = values[dimKey - kDimKeys];
        switch (dimKey->kind) {
        case Kind::Text:
            slot.text = DotIsEmpty(value);
            break;
        case Kind::Arrow:
            slot.text = AcceptedArrow(DotIsEmpty(value));
            break;
        case Kind::Real:
            slot.real = LeadingReal(value);
            break;
        case Kind::Integer:
        case Kind::ReadOnlyInteger:
            slot.integer = LeadingShort(value);
            break;
        case Kind::Separator:
            slot.integer = SeparatorCode(value);
            break;
        case Kind::LeaderBlock:
            // The last such line decides. If its block is missing, the flag turns false and the
            // record gets no group 341.
            haveLeaderBlock = BlockExists(value) == STATUS_OK && GetArrowBlockEntity(value, leaderBlock);
            break;
        case Kind::Name:
        case Kind::TextStyle:
            break;
        }
    }

    // Group 70 takes the value 0, and the final 0 ends the argument list. TYPE_GROUP0 stands for
    // group 0 because a plain 0 would end the list at once.
    ResultBuffer* record = sds_buildlist(TYPE_GROUP0, "DIMSTYLE", 2, (LPCTSTR)name, 70, 0, 0);
    bool built = record != nullptr;
    // Values are appended in table order, whatever order the file had, and the loop stops at the
    // first node that cannot be made.
    for (std::size_t i = 0; built && i < std::size(kDimKeys); ++i) {
        const DimKey& dimKey = kDimKeys[i];
        // The host gives a new style its own fraction format, unit and fit.
        if (dimKey.group == 276 || dimKey.group == 277 || dimKey.group == 289)
            continue;
        if (dimKey.kind == Kind::TextStyle)
            built = !haveTextStyle || AppendName(&record, 340, textStyle);
        else if (dimKey.kind == Kind::LeaderBlock)
            built = !haveLeaderBlock || AppendName(&record, 341, leaderBlock);
        else
            built = AppendValue(&record, dimKey, values[i]);
    }
    if (!built) {
        sds_relrb(record);
        return false;
    }
    // A refusal by the host is reported, but the result is still true, so the styles after this
    // one are read. Only a record that could not be built stops the reading.
    if (sds_entmake(record) != STATUS_OK)
        sds_printf("%s", (LPCTSTR)g_hResModule.LoadResString(IDS_DIM_FILE_ERROR));
    sds_relrb(record);
    return true;
}

} // namespace

// Splits at the first blank only: "DIMPOST <> mm" gives the key "DIMPOST" and the value "<> mm".
// Blanks at the end of a value are kept, and a line without a blank is all key.
void SplitDimStyleLine(const CString& line, CString& key, CString& value) {
    CString text = line;
    text.TrimRight("\r\n");
    int blank = text.Find(' ');
    key = blank < 0 ? text : text.Left(blank);
    value = blank < 0 ? CString() : text.Mid(blank + 1);
}

bool IsBuiltinArrowBlock(const CString& name) {
    static const char* const kArrows[] = {"NONE",       "CLOSED",   "DOT",       "CLOSEDBLANK", "OBLIQUE",
                                          "ARCHTICK",   "OPEN",     "ORIGIN",    "OPEN90",      "OPEN30",
                                          "DOTBLANK",   "DOTSMALL", "BOXFILLED", "BOXBLANK",    "DATUMFILLED",
                                          "DATUMBLANK", "INTEGRAL", "ORIGIN2",   "SMALL"};
    // An empty name stands for the default arrowhead and needs no block.
    if (name.IsEmpty())
        return true;
    // One leading underscore is ignored, as is case, so "_Dot" and "DOT" both match.
    CString bare = name[0] == '_' ? name.Mid(1) : name;
    for (const char* arrow : kArrows) {
        if (bare.CompareNoCase(arrow) == 0)
            return true;
    }
    return false;
}

bool IsRealEqual(double a, double b, double tolerance) {
    // A b this close to 0 would make the quotient below useless or divide by zero, so a is
    // measured against the tolerance directly.
    if (std::fabs(b) <= tolerance)
        return std::fabs(a) <= tolerance;
    // Otherwise the tolerance is relative to b: with 0.01, 100.5 equals 100 (off by 0.005), but
    // 1.5 does not equal 1 (off by 0.5).
    return std::fabs(a / b - 1.0) <= tolerance;
}

void WriteDimStyle(const CString& styleName, CStdioFile& file, int fullTextStyleInfo) {
    ResultBuffer* record = sds_tblsearch("DIMSTYLE", styleName, 0);
    if (!record)
        return;
    CString name;
    // The record's group 2 has to come before the keyed groups, because the reader ignores lines
    // ahead of a style's first line. The name is kept for the closing line.
    for (const ResultBuffer* node = record; node; node = node->next) {
        if (node->type == 2) {
            name = ValueText(*node, Kind::Name);
            WriteLine(file, kStyleStart, name);
            continue;
        }
        const DimKey* key = KeyOfGroup(kDimKeys, node->type);
        if (!key || key->kind == Kind::ReadOnlyInteger)
            continue;
        if (key->kind == Kind::TextStyle)
            WriteTextStyle(file, node->value.name, fullTextStyleInfo);
        else
            WriteLine(file, key->key, ValueText(*node, key->kind));
    }
    sds_relrb(record);
    // The reader looks only at the key of this line, not at the name after it. The blank line that
    // follows splits into an empty key and is skipped.
    file.WriteString(CString(kStyleEnd) + " " + name + "\n\n");
}

// Returns 1 when the file was read to its end, even if it held no style, and 0 when it was not
// found, not opened, or a new style's record could not be built.
int ReadDimStyles(const CString& fileName, int overwriteTextStyles) {
    char found[SDS_MAX_ANSWER] = {};
    if (sds_findfile(fileName, found) != STATUS_OK)
        return 0;
    CStdioFile file;
    if (!file.Open(found, CFile::modeRead | CFile::typeText))
        return 0;
    LineReader lines(file);
    CString key;
    CString value;
    int result = 1;
    // Lines outside a style's block are skipped. Each reader called below consumes its whole
    // block, so the loop next sees what follows it.
    while (result == 1 && lines.Next(key, value)) {
        if (!IsStyleStart(key))
            continue;
        // Names are compared and made in upper case, by whole characters.
        CString name = Upper(value);
        if (ResultBuffer* record = sds_tblsearch("DIMSTYLE", name, 0)) {
            ReadExistingStyle(lines, record, overwriteTextStyles);
            // The record is released here, since ReadExistingStyle only changes it and passes it
            // to the host.
            sds_relrb(record);
        } else if (!ReadNewStyle(lines, name))
            result = 0;
    }
    file.Close();
    return result;
}
