// What the block tools offer other families: block lookup, the pick of a block by one of its
// references, and the copy of an attribute as a plain text.
#pragma once

#include <afx.h>
#include <sds.h>

// STATUS_OK when the drawing has a block definition of the name, else STATUS_ERROR.
int BlockExists(CString name);

// Lets the user pick a block reference, directly or in a crossing window after a miss. STATUS_OK
// with its block name in name; STATUS_CANCEL when the user pressed Enter; STATUS_ERROR after
// Escape (with the message "\n函数被取消!").
int PickBlockName(CString& name);

// Makes a TEXT showing the value of an ATTRIB or ATTDEF, in its place, style and justification
// (the text's vertical alignment, group 73, is the attribute's group 74). STATUS_OK.
int MakeTextFromAttribute(const ResultBuffer* attribute);
