// The framework's arrays of strings, integers and pointers. They have the members of CArray
// (afxtempl.h); CStringArray also takes plain texts where it takes a CString.
#pragma once

#include <afx.h>
#include <afxtempl.h>

class CStringArray : public CArray<CString, const CString&> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CPtrArray : public CArray<void*, void*> {};
