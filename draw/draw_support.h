// Helpers the drawing tools share: their texts, the host's undo items, conversions between the
// user's system and the world, and the options they keep in the host's ini file.
#pragma once

#include <afx.h>
#include <sds.h>

CString DrawText(unsigned id);

// Sends "Undo" (the command word as given) with one option.
void SendUndo(const char* command, const char* option);

// The point converted with sds_trans between the current UCS and the world; the host's status.
int UcsToWcs(const Point3 point, Point3 result);
int WcsToUcs(const Point3 point, Point3 result);

// The ini file of the drawing tools' options: the host's "vorl.ini" in its program folder (whatever
// the letter case of its name), section "VORLEXCMD".
CString DrawIniPath();
// The key's whole value, or the default when the file has none.
CString ReadDrawOption(const CString& iniPath, const char* key, const char* defaultValue);
void WriteDrawOption(const CString& iniPath, const char* key, const char* value);
// A stored distance read with sds_distof in decimal units, or the fallback when it is not one.
double ReadDrawDistance(const CString& iniPath, const char* key, const char* defaultValue, double fallback);
// The value written as "%.2f".
void WriteDrawDistance(const CString& iniPath, const char* key, double value);

// The drawing scale: "dimscale", or 1 when it is 0 or negative.
double DrawingScale();

// A 16-bit system variable set for the object's life and put back on every way out.
class ScopedSysVarInt {
public:
    ScopedSysVarInt(const char* name, short value);
    ~ScopedSysVarInt();
    ScopedSysVarInt(const ScopedSysVarInt&) = delete;
    ScopedSysVarInt& operator=(const ScopedSysVarInt&) = delete;

private:
    const char* name_;
    int saved_;
};
