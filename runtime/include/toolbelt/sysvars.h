// Typed access to single system variables of the host. Names are passed to the host as written.
#pragma once

#include <afx.h>
#include <sds.h>

// STATUS_OK with the value in out; STATUS_ERROR, out unchanged, when the variable cannot be read
// or holds no text.
int GetSysVarString(const char* name, CString& out);
// STATUS_OK; a value the host refuses goes unnoticed, as for every setter here.
int SetSysVarString(const char* name, CString value);
// The 16-bit value widened with its sign, or STATUS_ERROR (-5001) when it cannot be read as one.
int GetSysVarInt(const char* name);
int SetSysVarInt(const char* name, short value);
// The value, or -5001.0 when it cannot be read as a real.
double GetSysVarReal(const char* name);
int SetSysVarReal(const char* name, double value);
// STATUS_OK; the point is written only when the variable could be read as a point.
int GetSysVarPoint(const char* name, Point3 point);
int SetSysVarPoint(const char* name, const Point3 point);

// Sets a 16-bit variable for as long as the object lives and puts the value it had back when the
// object goes, on every way out of the caller. A variable that could not be read is not put back.
class CSysVarIntScope {
public:
    CSysVarIntScope(const char* name, short value);
    ~CSysVarIntScope();
    CSysVarIntScope(const CSysVarIntScope&) = delete;
    CSysVarIntScope& operator=(const CSysVarIntScope&) = delete;

private:
    const char* m_name;
    int m_saved;
};
