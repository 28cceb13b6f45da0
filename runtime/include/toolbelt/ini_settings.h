// One section of one ini file behind typed reads and writes. Values are kept as text: integers
// with "%d", doubles with "%lg". A missing file, section or key reads as the default.
#pragma once

#include <afx.h>

// Holds a file path and a section name and forwards typed calls to the Profile primitives. One
// family of members uses the stored section, the other a section passed in, and both use the
// stored file, so the file has to be set before the first read or write. The object keeps no
// values: a changed path or section affects later calls alone. Numeric getters return the value
// and also store it through out when that is not null, while the text getters need a real
// destination.
class CIniSettings {
public:
    // Both arguments may be left out, so that the object can be a plain member of another class
    // and receive its file and section later.
    explicit CIniSettings(LPCSTR filePath = NULL, LPCSTR section = NULL);
    virtual ~CIniSettings();

    // The text is copied, so the caller's buffer need not outlive the call. Give a full path: the
    // platform looks for a bare file name in the Windows directory.
    void SetFile(LPCSTR filePath) { m_filePath = filePath ? filePath : ""; }
    // A null pointer is not kept, because the platform's read function takes a null section as a
    // request for the list of section names.
    void SetSection(LPCSTR section) { m_section = section ? section : ""; }
    const CString& GetFile() const { return m_filePath; }
    const CString& GetSection() const { return m_section; }

    // On the object's own section. Writes return the platform's success flag.
    BOOL WriteString(LPCSTR key, LPCSTR value) { return ProfileWriteString(m_section, key, value); }
    BOOL WriteInt(LPCSTR key, int value) { return ProfileWriteInt(m_section, key, value); }
    BOOL WriteLong(LPCSTR key, long value) { return ProfileWriteLong(m_section, key, value); }
    BOOL WriteShort(LPCSTR key, short value) { return ProfileWriteShort(m_section, key, value); }
    BOOL WriteDouble(LPCSTR key, double value) { return ProfileWriteDouble(m_section, key, value); }
    // Reads at most STRING_BUFFER_SIZE - 1 bytes into out (a buffer of STRING_BUFFER_SIZE bytes);
    // returns the length read.
    DWORD GetString(LPCSTR key, LPCSTR defaultValue, LPSTR out) {
        return ProfileGetString(m_section, key, defaultValue, out);
    }
    // The whole value, whatever its length.
    void GetCString(LPCSTR key, LPCSTR defaultValue, CString& out) {
        ProfileGetCString(m_section, key, defaultValue, out);
    }
    int GetInt(LPCSTR key, int defaultValue, int* out) {
        return ProfileGetInt(m_section, key, defaultValue, out);
    }
    long GetLong(LPCSTR key, long defaultValue, long* out) {
        return ProfileGetLong(m_section, key, defaultValue, out);
    }
    short GetShort(LPCSTR key, short defaultValue, short* out) {
        return ProfileGetShort(m_section, key, defaultValue, out);
    }
    // The default is a text because it takes the same route as a stored value: "2.5" is returned
    // by the text read and then converted to 2.5.
    double GetDouble(LPCSTR key, LPCSTR defaultValue, double* out) {
        return ProfileGetDouble(m_section, key, defaultValue, out);
    }

    // On a section named by the caller.
    BOOL WriteSectionString(LPCSTR section, LPCSTR key, LPCSTR value) {
        return ProfileWriteString(section, key, value);
    }
    BOOL WriteSectionInt(LPCSTR section, LPCSTR key, int value) {
        return ProfileWriteInt(section, key, value);
    }
    BOOL WriteSectionLong(LPCSTR section, LPCSTR key, long value) {
        return ProfileWriteLong(section, key, value);
    }
    BOOL WriteSectionShort(LPCSTR section, LPCSTR key, short value) {
        return ProfileWriteShort(section, key, value);
    }
    BOOL WriteSectionDouble(LPCSTR section, LPCSTR key, double value) {
        return ProfileWriteDouble(section, key, value);
    }
    DWORD GetSectionString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out) {
        return ProfileGetString(section, key, defaultValue, out);
    }
    void GetSectionCString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, CString& out) {
        ProfileGetCString(section, key, defaultValue, out);
    }
    int GetSectionInt(LPCSTR section, LPCSTR key, int defaultValue, int* out) {
        return ProfileGetInt(section, key, defaultValue, out);
    }
    long GetSectionLong(LPCSTR section, LPCSTR key, long defaultValue, long* out) {
        return ProfileGetLong(section, key, defaultValue, out);
    }
    short GetSectionShort(LPCSTR section, LPCSTR key, short defaultValue, short* out) {
        return ProfileGetShort(section, key, defaultValue, out);
    }
    double GetSectionDouble(LPCSTR section, LPCSTR key, LPCSTR defaultValue, double* out) {
        return ProfileGetDouble(section, key, defaultValue, out);
    }

    // Counts the terminating null, so a value of up to 254 bytes fits. ProfileGetString passes
    // this size to the platform without knowing the real size of the caller's buffer; a smaller
    // buffer would be overrun.
    enum { STRING_BUFFER_SIZE = 255 };

    // The primitives every member above hands its section, key and value to.
    BOOL ProfileWriteString(LPCSTR section, LPCSTR key, LPCSTR value);
    BOOL ProfileWriteInt(LPCSTR section, LPCSTR key, int value);
    BOOL ProfileWriteLong(LPCSTR section, LPCSTR key, long value);
    BOOL ProfileWriteShort(LPCSTR section, LPCSTR key, short value);
    BOOL ProfileWriteDouble(LPCSTR section, LPCSTR key, double value);
    DWORD ProfileGetString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out);
    void ProfileGetCString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, CString& out);
    int ProfileGetInt(LPCSTR section, LPCSTR key, int defaultValue, int* out);
    long ProfileGetLong(LPCSTR section, LPCSTR key, long defaultValue, long* out);
    short ProfileGetShort(LPCSTR section, LPCSTR key, short defaultValue, short* out);
    double ProfileGetDouble(LPCSTR section, LPCSTR key, LPCSTR defaultValue, double* out);

private:
    // Used by the primitives even when the caller names the section.
    CString m_filePath;
    CString m_section;
};
