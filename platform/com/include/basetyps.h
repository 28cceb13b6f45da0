// Declaration macros of COM interfaces and their methods.
#pragma once

#include <windef.h>

#define STDMETHODCALLTYPE
#define STDMETHODVCALLTYPE
#define STDAPICALLTYPE
// Stands after the parameter list: `STDMETHOD(Load)(...) PURE;` declares a pure virtual method
// returning HRESULT.
#define PURE = 0
#define THIS_
#define THIS void
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
// For definitions outside the class, where C++ does not allow the virtual that STDMETHOD adds.
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDAPI_(type) extern "C" type STDAPICALLTYPE
#define DECLSPEC_NOVTABLE
