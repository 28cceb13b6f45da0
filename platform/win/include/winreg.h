// The registry. The stand-in keeps one hive for every process in a text file under the stand-in
// root ("registry.txt"), re-read whenever another process changed it and written atomically.
// HKEY_CLASSES_ROOT is the view of HKEY_LOCAL_MACHINE\Software\Classes (the per-user classes are
// not merged in). Key and value names are compared without regard to case and keep their spelling;
// subkeys enumerate in alphabetical order, values in the order they were first set.
#pragma once

#include <windef.h>
#include <winerror.h>

typedef LONG LSTATUS;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

// Value types. Data is kept as the bytes given; the type is a label.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

// Access rights of an open key: values are set only through a key opened with KEY_SET_VALUE,
// read with KEY_QUERY_VALUE, subkeys made with KEY_CREATE_SUB_KEY and listed with
// KEY_ENUMERATE_SUB_KEYS; otherwise ERROR_ACCESS_DENIED.
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define SYNCHRONIZE 0x00100000L
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

extern "C" {
// Opens subKey under key, making it and every missing key above it. An empty or NULL subKey opens
// key itself again. disposition (may be NULL) says whether the key was made. A subKey that begins
// with a backslash gives ERROR_BAD_PATHNAME.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                        const SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
// ERROR_FILE_NOT_FOUND when the key does not exist.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// The predefined keys need no closing; an unknown handle gives ERROR_INVALID_HANDLE.
LSTATUS RegCloseKey(HKEY key);
// Sets a value (NULL or "" names the key's default value). REG_SZ data should count its
// terminating zero, as the platform expects; the bytes are kept exactly as given.
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Reads a value: type and size may be NULL. With data NULL, *size receives the size needed; with a
// buffer smaller than the value, ERROR_MORE_DATA, *size receives the size needed and the buffer is
// left as it was. ERROR_FILE_NOT_FOUND for a missing value.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise), with its values.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);
// The index-th subkey's name. *nameSize: in, the buffer size counting the terminating zero; out, the
// length copied. ERROR_MORE_DATA when the name does not fit, ERROR_NO_MORE_ITEMS past the last.
// Classes are always empty and the write time is not kept (zero).
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                      LPDWORD classSize, LPFILETIME lastWriteTime);
// The index-th value: name as RegEnumKeyEx, type and data as RegQueryValueEx.
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD dataSize);
// The older forms on a key's default value: RegSetValue makes subKey and sets its default value to
// the text (type must be REG_SZ; the size argument is ignored, the text's length plus one is kept);
// RegQueryValue reads it, giving an empty text for a key without a default value.
LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);
LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LPLONG size);
}

#define RegCreateKeyEx RegCreateKeyExA
#define RegOpenKeyEx RegOpenKeyExA
#define RegSetValueEx RegSetValueExA
#define RegQueryValueEx RegQueryValueExA
#define RegDeleteKey RegDeleteKeyA
#define RegDeleteValue RegDeleteValueA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumValue RegEnumValueA
#define RegSetValue RegSetValueA
#define RegQueryValue RegQueryValueA
