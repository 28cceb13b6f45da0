// Command targets and the core of message maps. A class with a message map declares it with
// DECLARE_MESSAGE_MAP() and defines it with BEGIN_MESSAGE_MAP(theClass, baseClass) ... END_MESSAGE_MAP();
// each map holds its entries and leads to its base class's map. The window layer defines the entry
// macros (ON_...) and the dispatch over these maps.
#pragma once

#include <afx.h>

class CCmdTarget;
typedef void (CCmdTarget::*AFX_PMSG)(void);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // the window message
    UINT nCode;    // the control's notification code, or WM_NOTIFY's code
    UINT nID;      // the control id, 0 for a window message
    UINT nLastID;  // the last id of a range of ids
    UINT_PTR nSig; // the handler's signature; AfxSig_end ends the entries
    AFX_PMSG pfn;  // the handler
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // NULL for the root class
    const AFX_MSGMAP_ENTRY* lpEntries;
};

enum AfxSig { AfxSig_end = 0 };

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0 }                                                                  \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

class CCmdTarget : public CObject {
public:
    CCmdTarget() = default;
    ~CCmdTarget() override;

protected:
    // The root of every map chain; DECLARE_MESSAGE_MAP overrides these in each class with a map.
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
