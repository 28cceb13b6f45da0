// Filter lines typed into the dialog's fields: what kind of value each property takes, and the
// parsing of the fields into a line.
#pragma once

#include "filter_records.h"

enum class FilterPropertyKind { Point, Normal, Real, Angle, Colour, FreeText, Name, Type, Bracket, None };

// The kind of the property of a key (compared without regard to case).
FilterPropertyKind PropertyKind(const char* key);

// Makes the line of the property labelled `label` from the trimmed field texts and appends it to
// the target (with a line for its entity type ahead of it when the working list has none).
// STATUS_ERROR, with the message and the id of the field to correct, when a field is refused.
int ParseFilterFields(const CString& label, const CString& x, const CString& y, const CString& z,
                      const CString& xOperator, const CString& yOperator, const CString& zOperator,
                      CString& message, int& fieldId, FilterList& target);
