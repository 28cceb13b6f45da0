// Ids of the string-table texts of the dimension and leader tools; the texts are in
// strings_dimensions.cpp. Texts that other families print too are in resource.h.
#pragma once

// The dimension-style file and its dialogs.
#define IDS_DIM_BROWSE_TITLE 2238   // "打开"
#define IDS_DIM_NOTHING_CHOSEN 2239 // "\n没有选中标注样式，请选择一个要输出的标注样式。"
#define IDS_DIM_EXPORTED 2240       // "\n标注样式成功输出。"
#define IDS_DIM_NO_INPUT 2241       // "\n不能获取指定的输入文件。"
#define IDS_DIM_IMPORTED 2242       // "\n标注样式已经成功输入。"
#define IDS_DIM_FILE_ERROR 2340     // "\n输入标注样式文件有错误!"

// Dimension repair and text.
#define IDS_DIM_SELECT_TO_FIX 2338   // "\n请选择需要修正的标注:"
#define IDS_DIM_FIXED 2339           // "\n共修正%d个标注."
#define IDS_DIM_SELECT_UNLINKED 2243 // "\n选择没有关联文字的标注："
#define IDS_DIM_NOTHING_VALID 2244   // "\n没有选中有效实体。"
#define IDS_DIM_REASSOCIATED 2245    // "\n修改了 %ld 个标注。"
#define IDS_DIM_PICK_DIMENSION 2467  // "\n选择标注:"
#define IDS_DIM_CURRENT_TEXT 2468    // "\n当前标注内容<"
#define IDS_DIM_NEW_TEXT 2469        // ">,输入新的标注内容<实际测量尺寸>:"

// Dimension override update.
#define IDS_DIM_NOT_A_DIMENSION 2462 // "\n选择的实体不是标注,重选!"
#define IDS_DIM_PICK_REFERENCE 2463  // "\n选择标准标注:"
#define IDS_DIM_PICK_SAMPLE 2464     // "\n选择标注实体,确定要更新的标注样式:"
#define IDS_DIM_UPDATING 2465        // "\r正在刷新第%ld个标注."
#define IDS_DIM_UPDATED 2466         // "\n共刷新了%ld个标注实体."

// Leaders.
#define IDS_LEADER_PICK 2100       // "\n选择引线\:"
#define IDS_LEADER_WRONG_TYPE 2101 // "\n错误的实体类型!\n"
#define IDS_LEADER_PICK_NOTE 2102  // "\n选择注释:"
#define IDS_LEADER_UNLOCKED 2103   // "\n未锁定引线实体数量:"
#define IDS_LEADER_ATTACHED 2104   // "\n被附着注释数量:"

// Templates 135, the export, and 136, the import.
#define IDD_DIM_EXPORT 135
#define IDC_DIM_EXPORT_BROWSE 1009
#define IDC_DIM_EXPORT_FILE 1011
#define IDC_DIM_EXPORT_STYLES 1013
#define IDC_DIM_EXPORT_NAME_ONLY 1015
#define IDC_DIM_EXPORT_FULL_INFO 1017
#define IDD_DIM_IMPORT 136
#define IDC_DIM_IMPORT_KEEP 1019
#define IDC_DIM_IMPORT_OVERWRITE 1021
#define IDC_DIM_IMPORT_FILE 1023
#define IDC_DIM_IMPORT_BROWSE 1025
