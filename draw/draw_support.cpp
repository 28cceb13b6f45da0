/*
 * Thin wrappers keep the drawing commands' host calls in one place. Options pass as text through
 * one ini section: the distance pair formats and parses on top of the plain option pair, and each
 * call opens the settings anew, so a value written by one command is seen by the next read.
 */
#include "draw_support.h"

#include <toolbelt/ini_settings.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

CString DrawText(unsigned id) { return g_hResModule.LoadResString(id); }

void SendUndo(const char* command, const char* option) {
    sds_command(TYPE_STRING, command, TYPE_STRING, option, 0);
}

namespace {

// System codes are 0 for the world and 1 for the current UCS. The 0 before the result marks a
// point, not a displacement, so the UCS origin counts too.
int Convert(const Point3 point, short from, short to, Point3 result) {
    ResultBuffer fromSystem = {}, toSystem = {};
    fromSystem.type = toSystem.type = TYPE_SHORT;
    fromSystem.value.integer = from;
    toSystem.value.integer = to;
    return sds_trans(point, &fromSystem, &toSystem, 0, result);
}

const char kDrawSection[] = "VORLEXCMD";

} // namespace

int UcsToWcs(const Point3 point, Point3 result) { return Convert(point, 1, 0, result); }
int WcsToUcs(const Point3 point, Point3 result) { return Convert(point, 0, 1, result); }

// No separator is added, so the folder must already end in one.
CString DrawIniPath() { return GetHostExeDir() + "vorl.ini"; }

CString ReadDrawOption(const CString& iniPath, const char* key, const char* defaultValue) {
    CIniSettings ini(iniPath, kDrawSection);
    CString value;
    ini.GetCString(key, defaultValue, value);
    return value;
}

void WriteDrawOption(const CString& iniPath, const char* key, const char* value) {
    CIniSettings ini(iniPath, kDrawSection);
    ini.WriteString(key, value);
}

double ReadDrawDistance(const CString& iniPath, const char* key, const char* defaultValue, double fallback) {
    double value = 0.0;
    if (sds_distof(ReadDrawOption(iniPath, key, defaultValue), 2, &value) != STATUS_OK)
        return fallback;
    return value;
}

void WriteDrawDistance(const CString& iniPath, const char* key, double value) {
    CString text;
    // Rounding is lasting: 12.346 is stored as "12.35" and reads back as 12.35.
    text.Format("%.2f", value);
    WriteDrawOption(iniPath, key, text);
}

double DrawingScale() {
    double scale = GetSysVarReal("dimscale");
    return scale > 0 ? scale : 1.0;
}

// The old value is read before the body overwrites it. Only the name's pointer is kept, so the
// text must outlive the object.
ScopedSysVarInt::ScopedSysVarInt(const char* name, short value) : name_(name), saved_(GetSysVarInt(name)) {
    SetSysVarInt(name, value);
}

ScopedSysVarInt::~ScopedSysVarInt() { SetSysVarInt(name_, static_cast<short>(saved_)); }
