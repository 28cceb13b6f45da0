// Ids of the string-table texts of the text editing tools (splitting, property commands, a text
// file's lines, fitting and the annotation clean-up), in resources/strings_text_edit.cpp.
#pragma once

// Fitting a text between two points ("\n终点:" is IDS_END_POINT of resources/resource.h).
#define IDS_FIT_SELECT 2023    // "\n请选择要编辑的文字:"
#define IDS_FIT_LOCKED 2024    // "\n选择实体位于锁定图层上!\n"
#define IDS_FIT_END 2025       // "\n指定结束点 或 [起点(S)]"
#define IDS_FIT_START 2026     // "\n指定新起点:"
#define IDS_FIT_NOT_TEXT 2028  // "\n所选对象非文字。\n"
#define IDS_FIT_NO_OBJECT 2029 // "\n未选中对象。\n"

// Placing a text file's lines.
#define IDS_FILE_TITLE 2422      // "请输入文本文件的名称:"
#define IDS_FILE_POINT 2423      // "\n请给出第一行文字的插入点(左下角点) <退出>: "
#define IDS_FILE_HEIGHT 2424     // "\n字高(小于15为出图实际字高) <"
#define IDS_FILE_SPACING 2425    // "\n行距(小于25为出图实际行距) <"
#define IDS_FILE_UNREADABLE 2721 // "\n无法读取文件 %s."

// Splitting texts.
#define IDS_SPLIT_SELECT 2426 // "\n请选取要拆成单字的文字 <退出>: "
#define IDS_BREAK_PICK 2427   // "\n请点取要打断的文字 <退出>:"
#define IDS_BREAK_POINT 2428  // "\n再点一下要打断的位置 <退出>: "

// The property commands.
#define IDS_STYLE_PICK 2429      // "\n请选择要修改成当前字型的文字<回车结束>:"
#define IDS_REPLACE_SELECT 2430  // "\n*请选择需修改的字符串:"
#define IDS_REPLACE_OLD 2431     // "\n请输入被替换的字符(串): "
#define IDS_REPLACE_NEW 2432     // "\n请输入替换字符(串): "
#define IDS_REPLACE_COUNT 2433   // "修改了 %ld  行文字.\n"
#define IDS_REPLACE_INVALID 2434 // "无效输入."
#define IDS_HEIGHT_SELECT 2435   // "\n请选择需修改高度的字符:"
#define IDS_HEIGHT_ASK 2436      // "\n请输入字符新高度<%.4f>"
#define IDS_WIDTH_ASK 2437       // "\n请输入字符新宽度<%.4f>"
#define IDS_WIDTH_SELECT 2438    // "\n请选择需修改宽度的字符:"
#define IDS_ANGLE_ASK 2439       // "\n请输入字符新角度<%.4f>"
#define IDS_ANGLE_SELECT 2440    // "\n请选择需修改角度的字符:"
#define IDS_POSITION_SELECT 2441 // "\n请选择需修改位置的字符:"
#define IDS_POSITION_ASK 2442    // "\n输入新位置:"

// The annotation clean-up.
#define IDS_ALIGN_SELECT 2448      // "\n请选择需修齐高度的字串:"
#define IDS_DIMENSION_PICK 2449    // "\n请点取尺寸标注 <回车结束>:"
#define IDS_DIMENSION_SELECT 2450  // "\n请用窗口选取需删除的同类尺寸标注<...>:"
#define IDS_DIMENSION_REFUSED 2451 // "\n*** 点取的不是尺寸标注,请重新选取.\n "
#define IDS_NOTE_PICK 2452         // "\n请点取文字注释 <回车结束>:"
#define IDS_NOTE_SELECT 2453       // "\n请用窗口选取需删除的同类注释<...>:"
#define IDS_NOTE_REFUSED 2454      // "\n*** 点取的不是文字注释,请重新选取.\n "
#define IDS_WALL_PICK 2455         // "\n请点取需变换墙线的线体 <回车结束>:"
#define IDS_WALL_SELECT 2456       // "\n请用窗口选取该层其他需变换墙线的线体 <...>:"
#define IDS_WALL_REFUSED 2457      // "\n*** 点取的不是墙线,请重新选取.\n"
