// The filter's records, the table of named lists and the property table with its lookups.
#include "filter_records.h"

#include <strings_select.h>

#include <toolbelt/module_handle.h>

#include "../runtime/text_characters.h"

// Three parallel arrays share one row number, so a property's key, group text and display label
// are found by the same index, and keys are turned into labels and back by scanning them. The
// label slots start empty, so LoadFilterLabels has to run before either translation gives a useful
// answer. Named lists are kept apart in a map keyed by exact bytes. The remaining functions tell
// which value field a group code uses and build single result buffers for the caller to link and
// release.
std::map<CString, FilterList, FilterNameOrder> g_namedFilterTable TOOLBELT_SELECT_TABLES;

// Lookups ignore case but not spacing, so the double spaces in the bracket keys count. Row order
// also fixes each label's string number and must agree with FILTER_FIRST_BRACKET_ROW.
const char* const g_filterPropertyKeys[FILTER_PROPERTY_COUNT] = {
    "Arc",
    "Arc Center",
    "Arc Radius",
    "Attribute",
    "Attribute Position",
    "Attribute Tag",
    "Body",
    "Block",
    "Block Name",
    "Block Position",
    "Block Rotation",
    "Circle",
    "Circle Center",
    "Circle Radius",
    "Color",
    "Dimension",
    "Dimension Style",
    "Elevation",
    "Ellipse",
    "Ellipse Center",
    "Hatch",
    "Hatch Pattern Name",
    "Image",
    "Image Position",
    "Layer",
    "Leader",
    "Line",
    "Line Start",
    "Line End",
    "Linetype",
    "Linetype Scale",
    "MultiLine",
    "MultiLine Style",
    "Normal Vector",
    "Point",
    "Point Position",
    "Polyline",
    "Ray",
    "Region",
    "Shape",
    "Shape Position",
    "Shape Name",
    "Solid",
    "3D Solid",
    "Spline",
    "Text",
    "Text Position",
    "Text Value",
    "Text Style Name",
    "Text Height",
    "Text Rotation",
    "Trace",
    "3dface",
    "Thickness",
    "Tolerance",
    "Viewport",
    "Viewport Center",
    "Xdata ID",
    "Xline",
    "** Begin  AND",
    "** End    AND",
    "** Begin  OR",
    "** End    OR",
    "** Begin  XOR",
    "** End    XOR",
    "** Begin  NOT",
    "** End    NOT",
};

// Row 10, for example, pairs "Block Rotation" with "50". From row 59 on the entries are bracket
// operators, not numbers. An entry left out would shift the later pairs and leave a null pointer
// at the end, without a compile error.
const char* const g_filterPropertyGroups[FILTER_PROPERTY_COUNT] = {
    "0",  "10", "40", "0",    "10",   "2",   "0",   "0",    "2",    "10",   "50",   "0",  "10", "40",
    "62", "0",  "3",  "38",   "0",    "10",  "0",   "2",    "0",    "10",   "8",    "0",  "0",  "10",
    "11", "6",  "48", "0",    "2",    "210", "0",   "10",   "0",    "0",    "0",    "0",  "10", "2",
    "0",  "0",  "0",  "0",    "10",   "1",   "7",   "40",   "50",   "0",    "0",    "39", "0",  "0",
    "10", "-3", "0",  "<AND", "AND>", "<OR", "OR>", "<XOR", "XOR>", "<NOT", "NOT>",
};

char g_filterPropertyLabels[FILTER_PROPERTY_COUNT][FILTER_LABEL_SIZE] = {};

void LoadFilterLabels() {
    for (int row = 0; row < FILTER_PROPERTY_COUNT; ++row) {
        // A label longer than its slot keeps its whole first characters.
        CString label = g_hResModule.LoadResString(IDS_FILTER_FIRST_LABEL + row);
        // At most 49 bytes are copied, which leaves room for the terminator; a plain byte cut
        // could split a multibyte character.
        size_t length = WholeCharactersWithin(label, FILTER_LABEL_SIZE - 1);
        std::memcpy(g_filterPropertyLabels[row], (LPCTSTR)label, length);
        // The copy brings no terminator of its own, and a reload may leave older, longer text
        // behind it.
        g_filterPropertyLabels[row][length] = '\0';
    }
}

int32_t FindStringIndex(const char* text, int32_t count, const char* const* table) {
    for (int32_t i = 0; i < count; ++i) {
        if (CString(table[i]).CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

CString FilterKeyToLabel(const char* key) {
    int32_t row = FindStringIndex(key, FILTER_PROPERTY_COUNT, g_filterPropertyKeys);
    return row < 0 ? CString() : CString(g_filterPropertyLabels[row]);
}

// When two rows carry the same label, the lower row's key is returned.
CString FilterLabelToKey(const char* label) {
    for (int row = 0; row < FILTER_PROPERTY_COUNT; ++row) {
        if (CString(g_filterPropertyLabels[row]).CompareNoCase(label) == 0)
            return g_filterPropertyKeys[row];
    }
    return CString();
}

// A property row with a new group code needs a case here too, or its kind is None.
FilterValueKind ValueKindOfGroup(int group) {
    switch (group) {
    case -4:
    case -3:
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
        return FilterValueKind::Text;
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 48:
    case 50:
    case 51:
        return FilterValueKind::Real;
    case 10:
    case 11:
    case 210:
        return FilterValueKind::Point;
    case 62:
        return FilterValueKind::Colour;
    default:
        return FilterValueKind::None;
    }
}

CString WorkingListName() { return g_hResModule.LoadResString(IDS_FILTER_WORKING_LIST); }

// The search never creates an entry, as operator[] would. The pointer refers into the map and
// stays valid until that entry is erased.
FilterList* FindNamedList(const CString& name) {
    auto entry = g_namedFilterTable.find(name);
    return entry == g_namedFilterTable.end() ? nullptr : &entry->second;
}

namespace {

// The type and the field that store writes must agree, since nothing here checks them against each
// other. On failure *node is null and store is not called.
template <typename Store>
int NewNode(int type, ResultBuffer** node, Store store) {
    *node = sds_newrb(type);
    if (!*node)
        return STATUS_ERROR;
    (*node)->next = nullptr;
    store((*node)->value);
    return STATUS_OK;
}

} // namespace

int NewRealResultBuffer(int type, double value, ResultBuffer** node) {
    return NewNode(type, node, [value](auto& slot) { slot.real = value; });
}

int NewShortResultBuffer(int type, int16_t value, ResultBuffer** node) {
    return NewNode(type, node, [value](auto& slot) { slot.integer = value; });
}

int NewPointResultBuffer(int type, const Point3 value, ResultBuffer** node) {
    return NewNode(type, node, [value](auto& slot) {
        for (int axis = 0; axis < 3; ++axis)
            slot.point[axis] = value[axis];
    });
}
