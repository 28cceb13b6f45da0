// Ids of the library's resources that more than one source file uses: the yes/no dialog, the
// library's icon, and the string-table texts that commands of several families print.
#pragma once

// Dialog templates and their controls.
#define IDD_YES_NO 138
#define IDC_YES_NO_PROMPT 1027

// The icon every dialog of the library shows as its big and small icon.
#define IDI_TOOLBELT 218

// Texts printed by commands of several families.
#define IDS_FUNCTION_CANCELLED 2021 // "\n函数被取消!"
#define IDS_OPERATION_IGNORED 2022  // "操作被忽略!"
#define IDS_END_POINT 2027          // "\n终点:"
#define IDS_FOUND 2040              // "找到 "
#define IDS_FOUND_COUNT 2041        // " 个.\n"
#define IDS_NOTHING_SELECTED 2050   // "没有选择。\n"
#define IDS_OTHER_CORNER 2051       // "\n另一角点:"
#define IDS_COUNT_ON_LOCKED 2052    // "个在锁定图层上。\n"
#define IDS_ENTITY_ON_LOCKED 2053   // "实体位于一个锁定图层上。\n"
#define IDS_SELECT_OBJECTS 2072     // "选择对象:"
#define IDS_OPPOSITE_CORNER 2073    // "指定对角点:"
#define IDS_OBJECTS_ON_LOCKED 2075  // " 个对象在锁定的图层上."
#define IDS_BASE_POINT 2115         // "\n指定基点:"
#define IDS_DISPLACEMENT_POINT 2204 // "\n位移点："

// Refusals of the layer tool.
#define IDS_LOCKED_NOT_DELETED 2325    // "\n图层%s 被锁定不能被删除."
#define IDS_LOCKED_NOT_MERGED 2326     // "\n图层%s 被锁定不能被合并."
#define IDS_XREF_NOT_DELETED 2327      // "\n图层 %s 由外部定义不能被删除."
#define IDS_XREF_NOT_MERGED 2328       // "\n图层 %s 由外部定义不能被合并."
#define IDS_DEFPOINTS_NOT_DELETED 2329 // "\n无法删除定义点层."
#define IDS_DEFPOINTS_NOT_MERGED 2330  // "\n无法合并定义点层."
#define IDS_LAYER0_NOT_DELETED 2331    // "\n无法删除图层 0."
#define IDS_LAYER0_NOT_MERGED 2332     // "\n无法合并图层 0."
#define IDS_INVALID_LAYER_NAME 2333    // "\n无效层名！"
#define IDS_CURRENT_NOT_DELETED 2334   // "\n当前层不能被删除."

// The word "图层", which the layer tools print and the selection filter shows as a property label.
#define IDS_LAYER_WORD 2503 // "图层"

// The file dialog of a command was cancelled.
#define IDS_NO_FILE_CHOSEN 2617 // "\n没有选择文件。"
