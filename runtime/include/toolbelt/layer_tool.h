// Operations on the drawing's layer table shared by the layer and text commands. Names are
// compared without regard to letter case. Layer flags: group 70 bit 1 frozen, bit 4 locked; the
// colour (group 62) is negative while the layer is off.
#pragma once

#include <afxcoll.h>
#include <sds.h>

class CLayerTool {
public:
    // The entity's layer name (group 8); layer stays unchanged when the entity cannot be read.
    void GetEntityLayer(const EntityName* entity, CString& layer);
    // 1 when the layer is not locked or does not exist, 0 when it is locked.
    int IsLayerUnlocked(const char* layerName);
    // 0 when the name is the current layer's ("CLAYER"), else 1.
    int IsNotCurrentLayer(const char* layerName);

    // Each writes the layer record back only when it changes; a missing layer is left alone.
    void FreezeLayer(const char* layerName);  // sets the frozen bit
    void ThawLayer(const char* layerName);    // clears the frozen bit, keeps the lock and the rest
    void TurnLayerOn(const char* layerName);  // a negative colour becomes positive
    void TurnLayerOff(const char* layerName); // a positive colour becomes negative

    // 1 when the layer exists, else prints "\n无效层名！" and gives 0.
    int CheckLayerExists(const char* layerName);
    // 0 when the name equals an element of names, else 1.
    int NotInList(CStringArray& names, const char* layerName);

    enum { MODE_DELETE = 1, MODE_MERGE = 2 };
    // 1 when the layer may be deleted (mode 1) or merged away (mode 2); else prints the reason and
    // gives 0. Layer "0", DEFPOINTS, layers of external references, the current layer and locked
    // layers may not go.
    int CanDeleteOrMerge(const char* layerName, int mode);

    // Highlights every entity of the drawing on the layer.
    void HighlightLayer(const char* layerName);
    // Unhighlights every entity on each listed layer, then empties the list.
    void UnhighlightLayers(CStringArray& layerNames);
};
