// Ids of the string-table texts of the block and attribute tools; the texts are in
// strings_blocks.cpp. Texts that other families print too are in resource.h.
#pragma once

// Block replacement and the pick of a block by one of its references.
#define IDS_PICK_BLOCK_OBJECT 2205   // "\n选择期望块中的一个对象.... "
#define IDS_PICK_BLOCK_SELECT 2206   // "\n选择对象:"
#define IDS_PICKED_BLOCK 2207        // "\n已选择块:%s."
#define IDS_ONE_FILTERED 2208        // "1 个实体被过滤掉.\n"
#define IDS_COUNT_FILTERED 2209      // "\n%d 个实体被过滤掉."
#define IDS_WINDOW_PICKED_BLOCK 2210 // "\n已选择块: %s."
#define IDS_ALL_FILTERED 2211        // "\n%d 个实体被过滤掉.\n"
#define IDS_PURGE_QUESTION 2212      // "\n结束时清除掉没有被提及的块吗? [是(Y)/否(N)] <是>"
#define IDS_BLOCKS_REPLACED 2213     // "%d个块被替换。\n"
#define IDS_REGEN_NOTE 2214          // "结果可能要到下一次使用REGEN命令后才会出现。\n"
#define IDS_CHOOSE_NEW_BLOCK 2215    // "选择一个块用于替换 "
#define IDS_CHOOSE_OLD_BLOCK 2216    // "选择要被替换的块"
#define IDS_SAME_BLOCK_NAMES 2217    // "警告：块名不能相同！"
#define IDS_BLOCK_NOT_FOUND 2218     // "块没有被发现"

// Block to external reference; the dialog's own copies of the texts beside the pick path's.
#define IDS_CHOOSE_XREF_FILE 2219         // "选择一个外部参照文件"
#define IDS_XREF_PURGE_QUESTION 2220      // as 2212
#define IDS_XREF_BLOCKS_REPLACED 2221     // as 2213
#define IDS_XREF_REGEN_NOTE 2222          // as 2214
#define IDS_XREF_NAME_TAKEN 2223          // "\n已有同名的块 %s，参照没有被替换。"
#define IDS_XREF_NAME_INVALID 2224        // "\n无效的块名，参照没有被替换。"
#define IDS_XREF_CHOOSE_BLOCK 2226        // "选择要被替换的块"
#define IDS_XREF_BLOCK_NOT_FOUND 2227     // "块没有被发现"
#define IDS_DLG_CHOOSE_XREF_FILE 2228     // as 2219
#define IDS_DLG_XREF_PURGE_QUESTION 2229  // as 2212
#define IDS_DLG_XREF_BLOCKS_REPLACED 2230 // as 2213
#define IDS_DLG_XREF_REGEN_NOTE 2231      // as 2214

// The attribute file and its two commands.
#define IDS_ATTIN_FILE_TITLE 2232  // "输入文件名称"
#define IDS_CANNOT_READ_FILE 2233  // "\n*错误* 不能读文件\n"
#define IDS_ATTOUT_FILE_TITLE 2234 // "输出文件名称"
#define IDS_INVALID_SELECTION 2235 // "\n选择的实体无效。"
#define IDS_CANNOT_WRITE_FILE 2236 // "\n*错误* 不能写文件"
#define IDS_FILE_IN_USE 2237       // "。此文件可能正在被使用。"
#define IDS_READING_FILE 2614      // "读取输入文件..."
#define IDS_READING_DONE 2615      // "完成.\n"
#define IDS_FILE_CREATED 2616      // "\n输出文件: \"%s\" 被创建.\n"
#define IDS_BLOCKS_CHANGED 2618    // "%ld 个块被修改.\n"
#define IDS_ATTIN_CAPTION 2619     // "ATTIN - 选择块?"
#define IDS_ATTIN_ASK_PICK 2620 // "有一个或多个数据记录不能与图形中的块匹配。\n是否..."
#define IDS_NO_MATCHING_TAG 2621 // "在该块中没有找到匹配的属性标志\n请选择别的块."
#define IDS_PICK_FOR_RECORD 2622 // "选择要修改属性的块,按回车[Enter]跳过,按取消[Esc]结束\n"
#define IDS_DATA_MISMATCH 2623   // "*数据不匹配*\n"
#define IDS_MISSING_TAG 2624     // "不能找到匹配的标记:  %s  -  %s .\n"

// Nested copy.
#define IDS_SELECT_NESTED 2415 // "\n选择要复制的嵌套对象:"
#define IDS_NOTHING_VALID 2416 // "功能%s:没有有效的实体被选择."
