// Filter lines to the host's selection-filter chain. The host, not this code, judges the chain:
// validation is a selection over the whole drawing whose error number is read back.
#include "filter_chain.h"

#include <strings_select.h>

#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

namespace {

constexpr int kFirstFilterErrno = 56;
constexpr int kLastFilterErrno = 67;

void Append(ResultBuffer** head, ResultBuffer* node) {
    if (node)
        AppendResultBuffer(head, node);
}

void AppendString(ResultBuffer** head, int type, const char* text) {
    ResultBuffer* node = nullptr;
    NewStringResultBuffer(type, text, &node);
    Append(head, node);
}

void AppendReal(ResultBuffer** head, int type, double value) {
    ResultBuffer* node = nullptr;
    NewRealResultBuffer(type, value, &node);
    Append(head, node);
}

// The value nodes of one line (its operator node already appended).
void AppendValue(const FilterItem& item, ResultBuffer** head) {
    ResultBuffer* node = nullptr;
    switch (ValueKindOfGroup(item.m_nGroup)) {
    case FilterValueKind::Text:
        // A polyline line matches both kinds of polyline. Application names follow their -3 node
        // as a 1001 group, the host's form of an extended-data test whose nodes it releases whole.
        if (item.m_nGroup == 0 && item.m_strValue.CompareNoCase("POLYLINE") == 0) {
            AppendString(head, 0, "*POLYLINE");
        } else if (item.m_nGroup == -3) {
            Append(head, sds_newrb(-3));
            AppendString(head, 1001, item.m_strValue);
        } else
            AppendString(head, item.m_nGroup, item.m_strValue);
        break;
    case FilterValueKind::Point:
        NewPointResultBuffer(item.m_nGroup, item.m_ptValue, &node);
        Append(head, node);
        break;
    case FilterValueKind::Real:
        AppendReal(head, item.m_nGroup, item.m_dValue);
        break;
    case FilterValueKind::Colour:
        NewShortResultBuffer(62, item.m_nValue, &node);
        Append(head, node);
        break;
    case FilterValueKind::None:
        break;
    }
}

} // namespace

SelectedSet::SelectedSet() { m_made = sds_ssadd(nullptr, nullptr, &m_empty) == STATUS_OK; }

SelectedSet::~SelectedSet() {
    if (m_made)
        sds_ssfree(&m_empty);
    if (m_selected)
        sds_ssfree(&m_set);
}

int SelectedSet::Select(const char* mode, const ResultBuffer* filter) {
    int status = sds_ssget(mode, nullptr, nullptr, filter, &m_set);
    m_selected = status == STATUS_OK;
    return status;
}

int FilterToResultBuffer(const FilterList& list, ResultBuffer** head) {
    for (int i = 0; i < list.m_items.GetSize(); ++i) {
        const FilterItem& item = list.m_items[i];
        if (item.m_nOperatorGroup == -4)
            AppendString(head, -4, item.m_strOperator);
        AppendValue(item, head);
    }
    return STATUS_OK;
}

int ValidateFilter(const ResultBuffer* chain, CString& message) {
    SetSysVarInt("ERRNO", 0);
    SelectedSet selection;
    selection.Select("_X", chain);
    int error = GetSysVarInt("ERRNO");
    if (error < kFirstFilterErrno || error > kLastFilterErrno)
        return STATUS_OK;
    message = g_hResModule.LoadResString(IDS_FILTER_ERRNO_56 + (error - kFirstFilterErrno));
    return STATUS_ERROR;
}
