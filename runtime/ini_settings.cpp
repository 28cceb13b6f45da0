// Typed values of one ini-file section.
#include <toolbelt/ini_settings.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>

// Converts numbers to text and back around the platform's private-profile functions, which do the
// file work. Numeric writes format into a local buffer and end in ProfileWriteString; integer
// reads leave the parsing to the platform, and double reads fetch the whole text first. The
// constructor goes through the setters so that null arguments become empty texts.
CIniSettings::CIniSettings(LPCSTR filePath, LPCSTR section) {
    SetFile(filePath);
    SetSection(section);
}

CIniSettings::~CIniSettings() = default;

// The platform gives null a meaning here: a null value removes the key, and a null key removes the
// whole section.
BOOL CIniSettings::ProfileWriteString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileStringA(section, key, value, m_filePath);
}

BOOL CIniSettings::ProfileWriteInt(LPCSTR section, LPCSTR key, int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    return ProfileWriteString(section, key, text);
}

BOOL CIniSettings::ProfileWriteLong(LPCSTR section, LPCSTR key, long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return ProfileWriteString(section, key, text);
}

BOOL CIniSettings::ProfileWriteShort(LPCSTR section, LPCSTR key, short value) {
    return ProfileWriteInt(section, key, value);
}

BOOL CIniSettings::ProfileWriteDouble(LPCSTR section, LPCSTR key, double value) {
    char text[256];
    // Six significant digits are kept: 1234.5678 is stored as 1234.57 and reads back as that.
    std::snprintf(text, sizeof text, "%lg", value);
    return ProfileWriteString(section, key, text);
}

DWORD CIniSettings::ProfileGetString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out) {
    return GetPrivateProfileStringA(section, key, defaultValue, out, STRING_BUFFER_SIZE, m_filePath);
}

void CIniSettings::ProfileGetCString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, CString& out) {
    // The buffer grows until the whole value fits.
    for (DWORD size = 256;; size *= 2) {
        DWORD length = GetPrivateProfileStringA(section, key, defaultValue,
                                                out.GetBuffer(static_cast<int>(size)), size, m_filePath);
        out.ReleaseBuffer(static_cast<int>(length));
        // A cut-off read returns size - 1, or size - 2 when a null section or key asked for a list
        // of names, so both must lead to another round. With size 256, a length of 253 is
        // accepted, while 254 is read again with 512.
        if (length + 2 < size)
            return;
    }
}

int CIniSettings::ProfileGetInt(LPCSTR section, LPCSTR key, int defaultValue, int* out) {
    // The platform returns an unsigned value; the cast brings the sign back, so a stored -5 does
    // not become 4294967291.
    int value = static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, m_filePath));
    if (out)
        *out = value;
    return value;
}

long CIniSettings::ProfileGetLong(LPCSTR section, LPCSTR key, long defaultValue, long* out) {
    long value =
        static_cast<int>(GetPrivateProfileIntA(section, key, static_cast<int>(defaultValue), m_filePath));
    if (out)
        *out = value;
    return value;
}

short CIniSettings::ProfileGetShort(LPCSTR section, LPCSTR key, short defaultValue, short* out) {
    // Only the low 16 bits survive: a stored 70000 reads as 4464.
    short value = static_cast<short>(GetPrivateProfileIntA(section, key, defaultValue, m_filePath));
    if (out)
        *out = value;
    return value;
}

double CIniSettings::ProfileGetDouble(LPCSTR section, LPCSTR key, LPCSTR defaultValue, double* out) {
    CString text;
    ProfileGetCString(section, key, defaultValue, text);
    // Text that does not start with a number gives 0, not the default, which stands in for a
    // missing key alone.
    double value = std::atof(text);
    if (out)
        *out = value;
    return value;
}
