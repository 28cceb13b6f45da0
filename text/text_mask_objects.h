// Masks behind texts: a 3D face with invisible edges, a solid of a colour or a wipeout covering the
// text's box grown by a margin of the factor times its height, on the text's layer, drawn just
// beneath the text and tied to it by an unnamed group of two. Removal finds the masks by those
// groups.
#pragma once

#include <sds.h>

// Removes the texts' masks, then makes new ones.
void RemaskTexts(double factor, const char* maskType, int colour, const SelectionSetName& texts);
// One mask per TEXT or MTEXT of the set ("3dface", "Solid" or "Wipeout", without regard to case);
// prints how many texts got one.
void MakeTextMask(double factor, const char* maskType, int colour, const SelectionSetName& texts);
// Deletes the 3D face, solid or wipeout partner of every group of two that holds a text of the set;
// prints how many were deleted, when any.
void RemoveTextMasks(const SelectionSetName& texts);

// Sets the 16-bit group of the list, or puts a new one at its head when it has none.
void SetGroupShort(ResultBuffer*& list, int code, int16_t value);
