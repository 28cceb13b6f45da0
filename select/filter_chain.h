// A filter list as the host's selection-filter chain, and the host's verdict on a chain.
#pragma once

#include "filter_records.h"

// Appends the nodes of every line of the list, in order, to the chain at *head. STATUS_OK.
int FilterToResultBuffer(const FilterList& list, ResultBuffer** head);
// STATUS_OK when the host selects with the chain; STATUS_ERROR, with the text of the host's error
// number in message, when it refuses it.
int ValidateFilter(const ResultBuffer* chain, CString& message);

// The selection of a filter run: an empty set made first, and the set the host's selection gives;
// both are freed when the object goes.
class SelectedSet {
public:
    SelectedSet();
    ~SelectedSet();
    SelectedSet(const SelectedSet&) = delete;
    SelectedSet& operator=(const SelectedSet&) = delete;

    // The host's selection in the mode (none: the user's) with the filter; its status.
    int Select(const char* mode, const ResultBuffer* filter);
    const SelectionSetName& set() const { return m_set; }

private:
    SelectionSetName m_empty = {};
    SelectionSetName m_set = {};
    bool m_made = false;
    bool m_selected = false;
};
