// The object selection filter's records: a filter line, a list of lines, the table of named lists,
// and the fixed table of the 67 properties a line can test (key, group code, label).
#pragma once

#include <toolbelt/startup_order.h>

#include <afx.h>
#include <afxtempl.h>
#include <sds.h>

#include <cstring>
#include <map>

// One line of a filter list: the text the dialog shows, the group it tests with the value of that
// group, and the relational operator it applies (m_nOperatorGroup -4) or none (0).
struct FilterItem {
    CString m_strText;
    int32_t m_nGroup = 0;
    CString m_strValue;
    double m_dValue = 0.0;
    Point3 m_ptValue = {0.0, 0.0, 0.0};
    int16_t m_nValue = 0;
    CString m_strOperator;
    int32_t m_nOperatorGroup = 0;
};

class FilterList {
public:
    FilterList() = default;
    FilterList(const FilterList& other) { m_items.Copy(other.m_items); }
    FilterList& operator=(const FilterList& other) {
        m_items.Copy(other.m_items);
        return *this;
    }

    CArray<FilterItem, const FilterItem&> m_items;
};

// Names ordered by their bytes, as the file lists them.
struct FilterNameOrder {
    bool operator()(const CString& a, const CString& b) const { return std::strcmp(a, b) < 0; }
};

// The named filter lists of a run of the filter command, the working list "*未命名" among them.
extern std::map<CString, FilterList, FilterNameOrder> g_namedFilterTable;

constexpr int FILTER_PROPERTY_COUNT = 67;
constexpr int FILTER_LABEL_SIZE = 50;
constexpr int FILTER_FIRST_BRACKET_ROW = 59;

extern const char* const g_filterPropertyKeys[FILTER_PROPERTY_COUNT];
extern const char* const g_filterPropertyGroups[FILTER_PROPERTY_COUNT];
extern char g_filterPropertyLabels[FILTER_PROPERTY_COUNT][FILTER_LABEL_SIZE];

// Reads the 67 labels from the string table into their slots.
void LoadFilterLabels();
// The label of a key, and the key of a label, compared without regard to case; empty for none.
CString FilterKeyToLabel(const char* key);
CString FilterLabelToKey(const char* label);
// The index of the first of the count strings that equals text without regard to case, or -1.
int32_t FindStringIndex(const char* text, int32_t count, const char* const* table);

// The value field a group's lines use: a text (-4, -3, 0, 1, 2, 3, 6, 7, 8), a real (38 to 43, 48,
// 50, 51), a point (10, 11, 210), or the colour's 16-bit number (62).
enum class FilterValueKind { Text, Real, Point, Colour, None };
FilterValueKind ValueKindOfGroup(int group);

// The name of the working list (string 2561).
CString WorkingListName();
// The list of that name in the table, or null.
FilterList* FindNamedList(const CString& name);

// New host nodes of the type holding the value, with no next node. STATUS_OK.
int NewRealResultBuffer(int type, double value, ResultBuffer** node);
int NewShortResultBuffer(int type, int16_t value, ResultBuffer** node);
int NewPointResultBuffer(int type, const Point3 value, ResultBuffer** node);
