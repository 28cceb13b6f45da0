// Ids of the dialog templates of the block tools and of their controls; the templates are in
// dialogs_blocks.cpp.
#pragma once

#define IDD_BLOCK_CONVERT 129 // CBlockConvertDlg
#define IDD_BLOCK_TO_XREF 140 // CBlockToXrefDlg

// The controls both templates share.
#define IDC_BLOCK_LIST 1001
#define IDC_BLOCK_PICK 1004
#define IDC_BLOCK_NAME 1006
#define IDC_BLOCK_OK 1007
#define IDC_BLOCK_CANCEL 1008
#define IDC_BLOCK_NOT_FOUND 1010
#define IDC_BLOCK_STAGE 1012
