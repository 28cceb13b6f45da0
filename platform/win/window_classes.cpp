// Window classes: the process's own (RegisterClass) and the predefined ones, whose behaviour the
// dialog layer supplies.
#include "window_internal.h"

#include "standin/windowing.h"

#include <errhandlingapi.h>

namespace standin::windowing {
namespace {

struct PredefinedName {
    const char* name;
    ATOM atom;
};

// The platform's spelling of each predefined class, as GetClassName gives it.
constexpr PredefinedName kPredefined[] = {
    {"Button", 0xC010},           {"Edit", 0xC011},     {"Static", 0xC012},
    {"ListBox", 0xC013},          {"ComboBox", 0xC014}, {"SysListView32", 0xC015},
    {"SysTabControl32", 0xC016},  {"RICHEDIT", 0xC017}, {"RichEdit20A", 0xC018},
    {"tooltips_class32", 0xC019}, {"#32770", 0x8002},
};

// Atoms of the process's own classes start above those of the predefined ones.
constexpr ATOM kFirstOwnAtom = 0xC100;

// Classes in the order of their registration. Windows hold the same shared objects, so taking a
// class out of this list does not destroy it while something still refers to it.
std::vector<std::shared_ptr<WindowClass>>& OwnClasses() {
    static std::vector<std::shared_ptr<WindowClass>> classes;
    return classes;
}

// Built from kPredefined at the first call. The objects stay changeable afterwards:
// SetPredefinedClassBehaviour replaces the procedure and the extra bytes in them directly.
std::vector<std::shared_ptr<WindowClass>>& PredefinedClasses() {
    static std::vector<std::shared_ptr<WindowClass>> classes = [] {
        std::vector<std::shared_ptr<WindowClass>> made;
        for (const PredefinedName& entry : kPredefined) {
            auto windowClass = std::make_shared<WindowClass>();
            windowClass->name = entry.name;
            windowClass->atom = entry.atom;
            windowClass->style = CS_GLOBALCLASS;
            windowClass->procedure = DefWindowProcA;
            windowClass->predefined = true;
            // 0x8002 is the atom of "#32770" in the table above, the class of dialogs; it is the
            // one predefined class that starts with extra window bytes.
            windowClass->dialog = entry.atom == 0x8002;
            windowClass->windowExtraBytes = windowClass->dialog ? DLGWINDOWEXTRA : 0;
            made.push_back(windowClass);
        }
        return made;
    }();
    return classes;
}

// An atom travels in the pointer's own value, so that case must be settled before the pointer is
// read as text.
bool Matches(const WindowClass& windowClass, LPCSTR nameOrAtom) {
    if (IsAtomName(nameOrAtom))
        return windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
    return EqualIgnoringCase(windowClass.name, nameOrAtom);
}

// The own class registered with exactly this instance, or a global one.
std::shared_ptr<WindowClass> FindOwnClass(LPCSTR nameOrAtom, HINSTANCE instance, bool anyInstance) {
    // The first match in registration order is taken. With anyInstance set, the name or atom alone
    // decides.
    for (const auto& windowClass : OwnClasses()) {
        bool global = (windowClass->style & CS_GLOBALCLASS) != 0;
        if (Matches(*windowClass, nameOrAtom) && (anyInstance || global || windowClass->instance == instance))
            return windowClass;
    }
    return nullptr;
}

std::shared_ptr<WindowClass> FindPredefinedClass(LPCSTR nameOrAtom) {
    for (const auto& windowClass : PredefinedClasses()) {
        if (Matches(*windowClass, nameOrAtom))
            return windowClass;
    }
    return nullptr;
}

// One name keeps one atom: a name already registered for another instance gives that class's atom
// again. Otherwise the result is one above the highest atom in use, and gaps are not filled: with
// 0xC100 and 0xC102 registered, a new name gets 0xC103; with no classes it gets 0xC100.
ATOM AtomForName(const std::string& name) {
    ATOM next = kFirstOwnAtom;
    for (const auto& windowClass : OwnClasses()) {
        if (EqualIgnoringCase(windowClass->name, name))
            return windowClass->atom;
        if (windowClass->atom >= next)
            next = static_cast<ATOM>(windowClass->atom + 1);
    }
    return next;
}

ATOM Register(const WNDCLASSEXA& description) {
    // The order of these tests matters: the name is read through the pointer only once it is known
    // to be neither null nor an atom. A class is registered by a non-empty string, and needs a
    // procedure.
    if (description.lpszClassName == nullptr || IsAtomName(description.lpszClassName) ||
        *description.lpszClassName == '\0' || description.lpfnWndProc == nullptr ||
        description.cbClsExtra < 0 || description.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Guard guard(StateLock());
    for (const auto& existing : OwnClasses()) {
        // Two instances may each have a class of the same name, but a global class is visible to
        // every instance. It therefore collides with a class of that name whichever of the two is
        // the global one.
        bool eitherGlobal = ((existing->style | description.style) & CS_GLOBALCLASS) != 0;
        if (EqualIgnoringCase(existing->name, description.lpszClassName) &&
            (eitherGlobal || existing->instance == description.hInstance)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = description.lpszClassName;
    // Must come before the class joins the list, where AtomForName could find the new entry itself
    // and return its atom, still 0.
    windowClass->atom = AtomForName(windowClass->name);
    windowClass->style = description.style;
    windowClass->procedure = description.lpfnWndProc;
    windowClass->classExtraBytes = description.cbClsExtra;
    windowClass->windowExtraBytes = description.cbWndExtra;
    windowClass->instance = description.hInstance;
    windowClass->icon = description.hIcon;
    windowClass->smallIcon = description.hIconSm;
    windowClass->cursor = description.hCursor;
    windowClass->background = description.hbrBackground;
    // A textual menu name is copied, so the caller's buffer need not outlive the call, and
    // menuName points into that copy. A WindowClass copied by value would leave its menuName
    // pointing into the source's text. A resource id is a number in a pointer and is kept as it
    // is.
    if (description.lpszMenuName != nullptr && !IS_INTRESOURCE(description.lpszMenuName)) {
        windowClass->menuNameText = description.lpszMenuName;
        windowClass->menuName = windowClass->menuNameText.c_str();
    } else {
        windowClass->menuName = description.lpszMenuName;
    }
    OwnClasses().push_back(windowClass);
    return windowClass->atom;
}

// The class GetClassInfo describes: as for a new window, the instance NULL meaning the system's.
std::shared_ptr<WindowClass> FindClassForInfo(HINSTANCE instance, LPCSTR nameOrAtom) {
    if (nameOrAtom == nullptr)
        return nullptr;
    // Here a predefined class wins over an own global class of the same name, the reverse of
    // FindClassForWindow. If no predefined class matches, the search goes on to own classes that
    // are global or were registered with a NULL instance.
    if (instance == nullptr) {
        if (auto predefined = FindPredefinedClass(nameOrAtom))
            return predefined;
    }
    return FindOwnClass(nameOrAtom, instance, false);
}

// Fills in everything but cbSize, which stays as the caller set it.
void Describe(const WindowClass& windowClass, LPCSTR askedName, WNDCLASSEXA& description) {
    description.style = windowClass.style;
    description.lpfnWndProc = windowClass.procedure;
    description.cbClsExtra = windowClass.classExtraBytes;
    description.cbWndExtra = windowClass.windowExtraBytes;
    description.hInstance = windowClass.instance;
    description.hIcon = windowClass.icon;
    description.hCursor = windowClass.cursor;
    description.hbrBackground = windowClass.background;
    // For a textual menu name this points into the class's own storage, so it holds only as long
    // as the class object lives.
    description.lpszMenuName = windowClass.menuName;
    // The caller's own pointer is handed back, so a class asked for by atom is described with that
    // atom and not with its name.
    description.lpszClassName = askedName;
    description.hIconSm = windowClass.smallIcon;
}

} // namespace

std::shared_ptr<WindowClass> FindClassForWindow(LPCSTR nameOrAtom, HINSTANCE instance) {
    if (nameOrAtom == nullptr)
        return nullptr;
    if (auto own = FindOwnClass(nameOrAtom, instance, false))
        return own;
    // The second pass drops the instance condition, so a class registered under another instance
    // is still preferred to a predefined one of the same name.
    if (auto own = FindOwnClass(nameOrAtom, instance, true))
        return own;
    return FindPredefinedClass(nameOrAtom);
}

} // namespace standin::windowing

using namespace standin::windowing;

extern "C" {

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    // cbSize must match exactly; a structure of another size is refused before its other fields
    // are read.
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*windowClass);
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Zeroing leaves hIconSm null, the one field besides cbSize that WNDCLASSA has no counterpart
    // for. The remaining checks are left to Register.
    WNDCLASSEXA extended{};
    extended.cbSize = sizeof extended;
    extended.style = windowClass->style;
    extended.lpfnWndProc = windowClass->lpfnWndProc;
    extended.cbClsExtra = windowClass->cbClsExtra;
    extended.cbWndExtra = windowClass->cbWndExtra;
    extended.hInstance = windowClass->hInstance;
    extended.hIcon = windowClass->hIcon;
    extended.hCursor = windowClass->hCursor;
    extended.hbrBackground = windowClass->hbrBackground;
    extended.lpszMenuName = windowClass->lpszMenuName;
    extended.lpszClassName = windowClass->lpszClassName;
    return Register(extended);
}

// Looks through own classes, so a predefined class is reported as not existing, and so is a null
// name.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    Guard guard(StateLock());
    auto& classes = OwnClasses();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        bool global = ((*it)->style & CS_GLOBALCLASS) != 0;
        if (className != nullptr && Matches(**it, className) && (global || (*it)->instance == instance)) {
            // The first matching class decides the result. While it has windows it stays
            // registered, and the search does not go on to another match.
            if ((*it)->windowCount > 0) {
                SetLastError(ERROR_CLASS_HAS_WINDOWS);
                return FALSE;
            }
            // Erasing invalidates the iterator, so the loop has to be left at once.
            classes.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA windowClass) {
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Guard guard(StateLock());
    auto found = FindClassForInfo(instance, className);
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    Describe(*found, className, *windowClass);
    // The atom serves as the TRUE result; it is nonzero because own atoms start at 0xC100 and the
    // predefined ones are fixed in the table.
    return found->atom;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA windowClass) {
    if (windowClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The lookup is done by the extended call and the result copied over without the small icon.
    // On failure the caller's structure is left untouched, and the last error is the one set
    // there.
    WNDCLASSEXA extended{};
    extended.cbSize = sizeof extended;
    BOOL atom = GetClassInfoExA(instance, className, &extended);
    if (atom == FALSE)
        return FALSE;
    windowClass->style = extended.style;
    windowClass->lpfnWndProc = extended.lpfnWndProc;
    windowClass->cbClsExtra = extended.cbClsExtra;
    windowClass->cbWndExtra = extended.cbWndExtra;
    windowClass->hInstance = extended.hInstance;
    windowClass->hIcon = extended.hIcon;
    windowClass->hCursor = extended.hCursor;
    windowClass->hbrBackground = extended.hbrBackground;
    windowClass->lpszMenuName = extended.lpszMenuName;
    windowClass->lpszClassName = extended.lpszClassName;
    return atom;
}

} // extern "C"

namespace standin {

bool SetPredefinedClassBehaviour(const char* className, WNDPROC procedure, int windowExtraBytes) {
    using namespace windowing;
    Guard guard(StateLock());
    // Classes are accepted by name here; an atom is refused like an unknown name.
    auto windowClass =
        className != nullptr && !IsAtomName(className) ? FindPredefinedClass(className) : nullptr;
    // A dialog class may reserve more than DLGWINDOWEXTRA bytes but not fewer, since the dialog's
    // own data takes up that much.
    if (!windowClass || windowExtraBytes < 0 || (windowClass->dialog && windowExtraBytes < DLGWINDOWEXTRA))
        return false;
    // A null procedure puts the default one back, so a class is not left without a procedure to
    // call.
    windowClass->procedure = procedure != nullptr ? procedure : DefWindowProcA;
    windowClass->windowExtraBytes = windowExtraBytes;
    return true;
}

} // namespace standin
