// Ids of the text tools' resources: string-table texts (in resources/strings_text.cpp) and dialog
// templates (in resources/dialogs_text.cpp). Texts that other families print too are in resources/resource.h.
#pragma once

// Gathering texts.
#define IDS_TEXT_SELECT_OBJECTS 2031 // "选择对象:"
#define IDS_TEXT_OTHER_CORNER 2032   // "\n另一角点:"
#define IDS_TEXT_FOUND 2033          // "找到 "
#define IDS_TEXT_FOUND_COUNT 2034    // "个\n"
#define IDS_TEXT_COUNT_LOCKED 2035   // "个在锁定图层上.\n"
#define IDS_TEXT_ONE_LOCKED 2036     // "\n1 个在锁定的图层上.\n"
#define IDS_TEXT_FOUND_ONE 2038      // "\n找到 1 个\n"
#define IDS_TEXT_SELECT_TEXTS 2083   // "\n选择文字，多行文字或属性定义实体..."
#define IDS_TEXT_NOTHING_USABLE 2599 // "\n没有有效的对象被选择.\n"

// Texts to a multiline text.
#define IDS_JOIN_SELECT 2042  // "请选取文字对象，或[选项] <选项>:"
#define IDS_JOIN_FAILED 2043  // "\n转换失败!"
#define IDS_JOIN_DONE 2044    // " 个文字实体被删除，1 个多行文字实体被创建。\n"
#define IDS_FILTERED_OUT 2046 // "已滤除 "

// Justification.
#define IDS_TOTAL 2071            // "总计 "
#define IDS_OBJECTS_CHANGED 2074  // " 个对象被修改。\n"
#define IDS_JUSTIFY_ASK 2076      // "\n输入新的对正方式...\n"
#define IDS_JUSTIFY_KEYWORDS 2077 // "[起点(S)/.../右下(BR)]:<S>"
#define IDS_FOUND_ONE 2078        // "找到 1 个."

// Orientation.
#define IDS_ORIENT_SELECT 2079     // "\n请选择 文字，多行文字，属性定义或插入块属性..."
#define IDS_ORIENT_ANGLE 2080      // "新的绝对旋转角度<0>:"
#define IDS_ORIENT_LOCKED 2081     // " 个对象在锁定的图层上."
#define IDS_ENTITIES_CHANGED 2082  // "个实体被修改。"
#define IDS_ORIENT_FOUND 2596      // "\n找到 %ld 个"
#define IDS_ORIENT_DUPLICATES 2597 // "(%ld 个重复)"
#define IDS_ORIENT_TOTAL 2598      // ",总计 %ld 个\n"

// Numbering.
#define IDS_NUMBER_ORDER 2095 // "排序选定对象的方式[X/Y/选择的先后顺序(S)]<选择先后顺序(S)>:"
#define IDS_NUMBER_START 2096 // "指定起始编号和增量(起始,增量) <1,1>:"
#define IDS_NUMBER_PLACE 2098 // "选择在文本中放置编号的方式[...] <前置(P)>:"
#define IDS_NUMBER_QUERY 2099 // "\n输入查询字符串:"

// The case dialog.
#define IDD_TEXT_CASE 133
#define IDC_CASE_SENTENCE 1020
#define IDC_CASE_LOWER 1022
#define IDC_CASE_UPPER 1024
#define IDC_CASE_TITLE 1026
#define IDC_CASE_TOGGLE 1028

// The options of joining texts.
#define IDD_TEXT_JOIN 132
#define IDC_JOIN_SELECTION_ORDER 1014
#define IDC_JOIN_TOP_DOWN 1016
#define IDC_JOIN_WORD_WRAP 1018
