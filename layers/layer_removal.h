// The steps of LAYDEL and LAYMRG, which remove layers: with their objects, or by moving the objects
// to a target layer first. Layer names are compared without regard to letter case.
#pragma once

#include <afxcoll.h>
#include <sds.h>

// LAYDEL: the warning, the confirmation and, on Yes, the deletion. STATUS_OK on every ending.
int ConfirmAndDeleteLayers(CStringArray& layers);
// Deletes every entity of the drawing on the layer.
void EraseLayerObjects(const char* layer);
// The named, not externally referenced block definitions holding entities on the layers, each once,
// in block-table order.
void CollectBlocksUsingLayers(CStringArray& layers, CStringArray& blocks);
// Deletes the block's entities on the layers; a definition left empty loses its references and is
// purged.
void RemoveLayersFromBlock(const char* blockName, CStringArray& layers);

// LAYMRG: asks for the target layer, which must be another layer than the chosen ones and not of
// an external reference. STATUS_OK with the target; STATUS_ERROR when the user gave none (the
// chosen layers are then shown normally again).
int PickMergeTarget(CStringArray& layers, CString& target);
// The warning, the moves inside block definitions, the confirmation and, on Yes, the merge.
// STATUS_OK when the merge was carried out.
int ConfirmAndMergeLayers(CStringArray& layers, const char* target);
// Puts every entity of every block definition that lies on one of the layers onto the target, and
// says how many definitions changed. STATUS_OK.
int MoveBlockEntitiesToLayer(CStringArray& layers, const char* target);
// Puts every entity of the drawing on the layer onto the target.
void MoveLayerObjects(const char* layer, const char* target);
// Puts every entity of the drawing on the layers onto the target and purges the layers. STATUS_OK.
int MoveLayersAndPurge(CStringArray& layers, const char* target);
