// The enclosures that TCIRCLE draws around texts: circles, slots and rectangles laid out in each
// text's own frame around its unturned box, grown by a clearance of twice the factor times the
// text's height. Each creator makes one entity per text and prints how many the host made.
#pragma once

#include <sds.h>

// Size modes: circles take "Constant" (all share the largest half-diagonal) or "Variable"; slots
// and rectangles "Variable", "Width", "Heigh" or "Both" (the largest width, height or both).
void MakeTextCircles(const char* mode, double factor, const SelectionSetName& texts);
void MakeTextSlots(const char* mode, double factor, const SelectionSetName& texts);
void MakeTextRectangles(const char* mode, double factor, const SelectionSetName& texts);

// TCIRCLE's questions on the gathered texts: the offset factor (stored under "TEXTCIRCLE" before
// the next question), the shape, then AskEnclosureSizeMode. STATUS_OK when a creator ran, else
// STATUS_ERROR with nothing made and no undo group opened.
int AskTextEnclosure(const SelectionSetName& texts);
// The size mode of the shape ("Circle", "Slot" or "Rectangle"), then the creator in one undo group.
int AskEnclosureSizeMode(const char* shape, double factor, const SelectionSetName& texts);
