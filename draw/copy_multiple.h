// What the multiple copy and its array modes share: the step that made copies, and the walk that
// gathers what a copy created.
#pragma once

#include <sds.h>

// What an option step that places copies (Divide, Measure, the array modes) gives back with
// STATUS_OK: whether it made any copy and, when it did, the objects of its last copy (a new set,
// the caller's to free) and that copy's position, which become the current selection and base point.
struct CopyStep {
    bool made = false;
    SelectionSetName selection = {};
    Point3 base = {};
};

// A new set of the entities that follow `entity` in the drawing; `entity` becomes the last of them.
// STATUS_OK.
int CollectNewEntities(EntityName& entity, SelectionSetName& selection);

// Sends "_.copy", the selection, "", base and target (points of the item type given).
void SendCopy(const SelectionSetName& selection, int pointType, const Point3 base, const Point3 target);

// The array option: asks for the mode and runs it. STATUS_OK (with or without copies), or the
// status that ends the multiple copy (a cancel, or Enter before the first element of Pick).
int ChooseArrayMode(const SelectionSetName& selection, const Point3 base, CopyStep& step);
