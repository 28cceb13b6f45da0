// The loop in which LAYDEL and LAYMRG let the user choose layers.
#include "layer_choice.h"
#include "layer_lists.h"
#include "layer_strings.h"

#include <toolbelt/layer_tool.h>
#include <toolbelt/list_helpers.h>
#include <toolbelt/module_handle.h>
#include <toolbelt/sysvars.h>

#include <resource.h>

namespace {

// The result is a CString object, so printf-style calls need the (LPCTSTR) cast: variadic
// arguments are not converted.
CString Text(unsigned id) { return g_hResModule.LoadResString(id); }

} // namespace

// Only a reference to the texts is kept, so they must outlive this object.
CLayerChoice::CLayerChoice(const Texts& texts, int mode) : m_texts(texts), m_mode(mode) {}

// An empty answer or "*" lists every layer, and an existing name is escaped so that it matches
// only itself. An unknown name lists nothing but still gives STATUS_OK, so ChooseTyped simply asks
// again.
int CLayerChoice::ListLayers(unsigned listPrompt) {
    char answer[SDS_MAX_ANSWER] = "";
    int status = sds_getstring(0, Text(listPrompt), answer);
    if (status != STATUS_OK)
        return status;
    CString names = answer;
    if (names.IsEmpty() || names == "*")
        names = "*";
    else if (CLayerTool().CheckLayerExists(answer))
        names = EscapeWildcards(answer);
    else
        return STATUS_OK;
    sds_command(TYPE_STRING, "layer", TYPE_STRING, "?", TYPE_STRING, (LPCTSTR)names, TYPE_STRING, "",
                TYPE_NONE);
    return STATUS_OK;
}

// Each name goes in front of the earlier ones, so the newest is read first: A and then B chosen
// give "B,A,".
void CLayerChoice::PrintChosen() const {
    CString names;
    for (int i = 0; i < m_chosen.GetSize(); ++i)
        names = m_chosen[i] + "," + names;
    sds_printf(m_texts.chosenFormat, (LPCTSTR)Text(m_texts.chosenLabel), (LPCTSTR)names);
}

void CLayerChoice::Choose(const CString& layer) {
    CLayerTool tool;
    if (tool.CanDeleteOrMerge(layer, m_mode) && tool.NotInList(m_chosen, layer))
        Take(layer);
}

// Returns true after one accepted name or a bare Enter, which chooses nothing, and Run goes back
// to its pick prompt. A name that fails a check is asked for again.
bool CLayerChoice::ChooseTyped() {
    CLayerTool tool;
    for (;;) {
        char answer[SDS_MAX_ANSWER] = "";
        int status = sds_getstring(0, Text(m_texts.typeName), answer);
        if (status == STATUS_CANCEL) {
            UndoToMark();
            return false;
        }
        if (status != STATUS_OK)
            continue;
        CString name = answer;
        if (name == "?") {
            if (ListLayers(m_texts.listNames) == STATUS_CANCEL) {
                SendUndo("B");
                return false;
            }
            continue;
        }
        if (name.IsEmpty())
            return true;
        if (tool.CheckLayerExists(name) && tool.CanDeleteOrMerge(name, m_mode) &&
            tool.NotInList(m_chosen, name)) {
            Take(name);
            return true;
        }
    }
}

CLayerChoice::Outcome CLayerChoice::Run() {
    // Checked before the undo group opens, so on PartlyLoaded the caller has no group to close.
    if (GetSysVarInt("FULLOPEN") == 0) {
        sds_printf("%s", (LPCTSTR)Text(m_texts.partlyLoaded));
        return Outcome::PartlyLoaded;
    }
    SendUndo("BE");
    SendUndo("M");
    CLayerTool tool;
    for (;;) {
        EntityName picked;
        Point3 point;
        int status;
        if (m_chosen.GetSize() > 0) {
            PrintChosen();
            sds_initget(0, "Type Undo Done");
            status = sds_entsel(Text(m_texts.pickMore), &picked, point);
        } else {
            sds_initget(0, "Type Undo");
            status = sds_entsel(Text(m_texts.pickFirst), &picked, point);
        }
        if (status == STATUS_OK) {
            CString layer;
            tool.GetEntityLayer(&picked, layer);
            Choose(layer);
        } else if (status == STATUS_CANCEL) {
            // PutBack must come before RemoveAll, because it still needs the names in m_chosen.
            PutBack();
            m_chosen.RemoveAll();
            sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
            return Outcome::Cancelled;
        } else if (status == STATUS_KEYWORD) {
            char keyword[SDS_MAX_ANSWER] = "";
            sds_getinput(keyword);
            if (CString(keyword) == "Type") {
                if (!ChooseTyped()) {
                    // PutBack is not called here: the undo back to the mark has already been sent,
                    // and only the command's own records remain to be cleared.
                    TypingCancelled();
                    m_chosen.RemoveAll();
                    sds_printf("%s", (LPCTSTR)Text(IDS_FUNCTION_CANCELLED));
                    return Outcome::Cancelled;
                }
            } else if (CString(keyword) == "Undo") {
                if (m_chosen.GetSize() == 0) {
                    SendUndo("B");
                    sds_printf("%s", (LPCTSTR)Text(m_texts.allUndone));
                } else {
                    // DropLast relies on a list that is not empty, which the size test above
                    // ensures.
                    DropLast();
                }
            }
        } else if (status == STATUS_ERROR) {
            // STATUS_ERROR covers both Enter and a missed pick, and ERRNO tells them apart: 52
            // ends the loop, 7 reports the bad pick and prompts again. Other values prompt again
            // without a message.
            int error = GetSysVarInt("ERRNO");
            if (error == 52)
                return m_chosen.GetSize() > 0 ? Outcome::Chosen : Outcome::NoneChosen;
            if (error == 7)
                sds_printf("%s", (LPCTSTR)Text(IDS_INVALID_PICK));
        }
    }
}
