// DDLMODES: the host's layer dialog. The user works on a copy of the layer table (on, off, freeze,
// thaw, lock, unlock, colour, current layer); OK writes the copy back as one undo step, Cancel and
// the close box change nothing.
#include "commands/commands.h"

#include "commands/layer_records.h"

#include "host/link.h"
#include "host/session.h"

#include "../resources/host_dialogs.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace host {

namespace {

// One row of the dialog. The slot leads back to the layer record on OK; flags and colour hold the
// record's groups 70 and 62, where a negative colour means the layer is off.
struct LayerCopy {
    Slot slot = 0;
    std::string name;
    std::int64_t flags = 0;
    std::int64_t colour = 7;
};

// Lives in RunDdlmodes's frame and is reached by the dialog procedure through a raw pointer. A
// list box item number is used directly as an index into layers, so both must keep the same order:
// the list must not sort its items.
struct LayerDialog {
    const Context* context = nullptr;
    std::vector<LayerCopy> layers;
    std::string current;
};

bool IsFrozen(const LayerCopy& layer) { return (layer.flags & 1) != 0; }

std::vector<int> SelectedItems(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_HOST_LAYER_LIST);
    int count = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    // LB_GETSELCOUNT gives LB_ERR, which is negative, for a single-selection list; that counts as
    // nothing selected.
    std::vector<int> items(count > 0 ? count : 0);
    if (count > 0)
        SendMessageA(list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(items.data()));
    return items;
}

// Works from the magnitude, so a repeated On or Off does no harm: 3 switched off gives -3, and
// switched off again stays -3.
void SetColourSign(LayerCopy& layer, bool on) {
    std::int64_t magnitude = std::abs(layer.colour);
    layer.colour = on ? magnitude : -magnitude;
}

// Applies one button to the selected rows of the copy; the drawing is not touched here. Refusals
// are printed and leave the layer as it was.
void ApplyButton(HWND dialog, LayerDialog& state, int button) {
    std::vector<int> selected = SelectedItems(dialog);
    if (button == IDC_HOST_LAYER_CURRENT) {
        if (selected.size() != 1)
            return;
        const LayerCopy& layer = state.layers[selected[0]];
        if (IsFrozen(layer))
            state.context->Print(FrozenCurrentRefusal(layer.name));
        else
            state.current = layer.name;
        return;
    }
    // Parsed once before the loop, so that bad text changes none of the selected layers and the
    // colour case below can count on having a value.
    std::optional<int> colour;
    if (button == IDC_HOST_LAYER_COLOUR) {
        char text[64] = {};
        GetDlgItemTextA(dialog, IDC_HOST_LAYER_COLOUR_TEXT, text, sizeof text);
        colour = ColourFromText(text, false);
        if (!colour) {
            state.context->Print("Invalid color.");
            return;
        }
    }
    for (int item : selected) {
        LayerCopy& layer = state.layers[item];
        switch (button) {
        case IDC_HOST_LAYER_ON:
            SetColourSign(layer, true);
            break;
        case IDC_HOST_LAYER_OFF:
            SetColourSign(layer, false);
            break;
        case IDC_HOST_LAYER_FREEZE:
            // Tested against the current layer chosen in the dialog, not the drawing's. Once
            // another layer has been made current here, the old one can be frozen in the same
            // visit.
            if (EqualNoCase(layer.name, state.current))
                state.context->Print(FreezeCurrentRefusal(layer.name));
            else
                layer.flags |= 1;
            break;
        case IDC_HOST_LAYER_THAW:
            // Clears only the frozen bit: flags 5 (frozen and locked) become 4.
            layer.flags &= ~1;
            break;
        case IDC_HOST_LAYER_LOCK:
            layer.flags |= 4;
            break;
        case IDC_HOST_LAYER_UNLOCK:
            layer.flags &= ~4;
            break;
        case IDC_HOST_LAYER_COLOUR:
            // An off layer stays off when recoloured: -3 given colour 5 becomes -5.
            layer.colour = layer.colour < 0 ? -*colour : *colour;
            break;
        default:
            break;
        }
    }
}

INT_PTR CALLBACK LayerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Keeps the state pointer with the window, because later messages do not carry it.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto* state = reinterpret_cast<LayerDialog*>(lParam);
        HWND list = GetDlgItem(dialog, IDC_HOST_LAYER_LIST);
        for (const LayerCopy& layer : state->layers)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(layer.name.c_str()));
        return TRUE;
    }
    // Messages can arrive before WM_INITDIALOG has stored the pointer, so everything but commands
    // leaves before it is read.
    if (message != WM_COMMAND)
        return FALSE;
    auto* state = reinterpret_cast<LayerDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    int id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
        return TRUE;
    }
    // Relies on the button ids lying between ON and COLOUR. A button numbered outside that range
    // would be ignored.
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_HOST_LAYER_ON && id <= IDC_HOST_LAYER_COLOUR &&
        id != IDC_HOST_LAYER_COLOUR_TEXT) {
        ApplyButton(dialog, *state, id);
        return TRUE;
    }
    return FALSE;
}

// The host's resource module, beside the program.
HMODULE HostResources() {
    // Loaded on first use and kept for the life of the process. A failed load is kept too, so
    // later runs do not try again.
    static HMODULE module = [] {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(NULL, path, sizeof path);
        std::string folder = path;
        folder.resize(folder.find_last_of('\\') + 1);
        return LoadLibraryA((folder + "VorlResources.dll").c_str());
    }();
    return module;
}

} // namespace

CommandTask RunDdlmodes(Context& context) {
    Drawing& drawing = context.drawing();
    LayerDialog state;
    state.context = &context;
    state.current = CurrentLayer(drawing);
    for (Slot slot : MatchRecords(drawing, Table::Layer, "*")) {
        const DbObject& record = *drawing.Object(slot);
        // A record without group 70 counts as having no flags set, and one without 62 as colour 7.
        const Group* flags = record.Find(70);
        const Group* colour = record.Find(62);
        state.layers.push_back({slot, std::string(record.Text(2)), flags ? flags->integer() : 0,
                                colour ? colour->integer() : 7});
    }
    // The dialog is modal, so the state outlives it. A missing resource module gives -1, which
    // ends as STATUS_ERROR like a dialog that could not be opened.
    HMODULE resources = HostResources();
    INT_PTR result =
        resources ? DialogBoxParamA(resources, MAKEINTRESOURCE(IDD_HOST_LAYERS), Link::Get().mainWindow(),
                                    LayerDialogProc, reinterpret_cast<LPARAM>(&state))
                  : -1;
    if (result != IDOK)
        co_return result == IDCANCEL ? STATUS_CANCEL : STATUS_ERROR;
    for (const LayerCopy& layer : state.layers)
        ChangeObject(drawing, layer.slot,
                     {Group::Integer(70, layer.flags), Group::Integer(62, layer.colour)});
    // Comes after the records are written: a layer thawed and made current in the same visit would
    // otherwise still be frozen in the drawing when CLAYER is set.
    if (!EqualNoCase(state.current, CurrentLayer(drawing)))
        Session::Get().SetVariable("CLAYER", VarValue::Text(state.current));
    co_return STATUS_OK;
}

} // namespace host
