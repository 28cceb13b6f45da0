// A system variable's value as the browser shows it and its files keep it, by the type the
// catalogue names ("String", "Integer", "Switch", "Real", "3D Point", ...), and back.
#pragma once

#include <afx.h>
#include <sds.h>

enum class SysVarForm {
    Shown, // reals at the drawing's linear precision
    Kept,  // reals as a file keeps them: that text when it reads back as the same value, else 15 places
};

// The variable's current value as text; false when the host cannot read it.
bool ReadSysVarText(const char* name, const CString& type, SysVarForm form, CString& text);

enum class SysVarConversion {
    Converted, // record holds the value (a string record points into text)
    Nothing,   // an empty point: nothing to set
    Malformed, // a point without a comma
    Refused,   // no value in the text, or a type that is not set from text
};

SysVarConversion TextToSysVar(const CString& type, const CString& text, ResultBuffer& record);

// Whether a file's value text stands for the current one: reals and coordinates as numbers, within
// 1e-9 of their size; other values as texts without regard to letter case.
bool SameSysVarValue(const CString& type, const CString& fileText, const CString& currentText);
