// Gives the predefined window classes the behaviour of this layer and answers popup menus from the
// user stream, when the platform library is loaded.
#include "controls_internal.h"

#include "standin/windowing.h"

namespace standin::controls {
namespace {

struct ClassBehaviour {
    const char* name;
    WNDPROC procedure;
};

constexpr ClassBehaviour kBehaviours[] = {
    {"Button", ButtonProc},
    {"Static", StaticProc},
    {"Edit", EditProc},
    {"RICHEDIT", RichEditProc},
    {"RichEdit20A", RichEditProc},
    {"ListBox", ListBoxProc},
    {"ComboBox", ComboBoxProc},
    {"SysListView32", ListViewProc},
    {"SysTabControl32", TabControlProc},
    {"tooltips_class32", ToolTipProc},
};

struct Setup {
    Setup() {
        for (const ClassBehaviour& behaviour : kBehaviours)
            SetPredefinedClassBehaviour(behaviour.name, behaviour.procedure, 0);
        SetPredefinedClassBehaviour("#32770", DialogClassProc, DLGWINDOWEXTRA);
        SetPopupMenuChooser(ChoosePopupMenuItem);
    }
};

const Setup g_setup;

} // namespace
} // namespace standin::controls
