// The loop in which LAYDEL and LAYMRG let the user choose layers, by picking objects or typing
// names, inside the undo group and mark that the commands open first.
#pragma once

#include <afxcoll.h>
#include <sds.h>

#include <vector>

class CLayerChoice {
public:
    // The texts of one command's loop.
    struct Texts {
        unsigned partlyLoaded;
        unsigned chosenLabel;
        const char* chosenFormat; // the label and the chosen names
        unsigned pickMore;        // with layers chosen
        unsigned pickFirst;       // with none
        unsigned typeName;
        unsigned listNames;
        unsigned allUndone;
    };
    enum class Outcome {
        PartlyLoaded, // nothing was done, not even the undo group
        NoneChosen,   // Enter with nothing chosen
        Chosen,       // Enter with layers chosen
        Cancelled,    // the chosen layers were put back
    };

    CLayerChoice(const Texts& texts, int mode);
    virtual ~CLayerChoice() = default;

    // Refuses a partly loaded drawing; else opens the undo group with its mark and runs the loop.
    Outcome Run();
    // The chosen layers in the order chosen.
    CStringArray& chosen() { return m_chosen; }

    // The typed-name prompts of both commands: "?" lists the layers with the host's layer command,
    // followed by Enter. STATUS_CANCEL when the user cancelled the list prompt.
    static int ListLayers(unsigned listPrompt);

protected:
    // The layer passed the checks: the command shows it as chosen (frozen, highlighted).
    virtual void Take(const CString& layer) = 0;
    // "Undo" with layers chosen: the last one is taken back and dropped from the list.
    virtual void DropLast() = 0;
    // A cancel at the pick prompt: every chosen layer is shown as before; the list is emptied.
    virtual void PutBack() = 0;
    // A cancel at the typed-name prompt: the command goes back to its mark.
    virtual void UndoToMark() = 0;
    // Any cancel while typing names, after the undo back to the mark.
    virtual void TypingCancelled() = 0;

    CStringArray m_chosen;

private:
    // The typed-name loop; false when the user cancelled it (the undo back to the mark sent).
    bool ChooseTyped();
    // Appends the layer when the command may take it and it is not chosen yet.
    void Choose(const CString& layer);
    void PrintChosen() const;

    const Texts& m_texts;
    int m_mode;
};
