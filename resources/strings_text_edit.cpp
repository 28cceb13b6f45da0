// String-table texts of the text editing tools.
#include "resource_parts.h"

#include "../text/text_edit_resources.h"

// Maps the identifiers of the text editing tools to their Chinese prompts and messages. The texts
// mix whole sentences, formats and open pieces: the two prompts for text height and line spacing
// stop after "<", so a current value and the closing bracket have to follow. In the formats %s
// takes a string, %ld a long and %.4f a double, which shows 2.5 as 2.5000; a new wording must keep
// the specifier and its type. The limits 15 and 25 are plain words of the prompts, so changing
// them here alters no calculation. A leading line feed starts the prompt on a new line.
TOOLBELT_RESOURCE_PART(strings_text_edit) = {
    .strings =
        {
            {IDS_FIT_SELECT, "\n请选择要编辑的文字:"},
            {IDS_FIT_LOCKED, "\n选择实体位于锁定图层上!\n"},
            {IDS_FIT_END, "\n指定结束点 或 [起点(S)]"},
            {IDS_FIT_START, "\n指定新起点:"},
            {IDS_FIT_NOT_TEXT, "\n所选对象非文字。\n"},
            {IDS_FIT_NO_OBJECT, "\n未选中对象。\n"},
            {IDS_FILE_TITLE, "请输入文本文件的名称:"},
            {IDS_FILE_POINT, "\n请给出第一行文字的插入点(左下角点) <退出>: "},
            {IDS_FILE_HEIGHT, "\n字高(小于15为出图实际字高) <"},
            {IDS_FILE_SPACING, "\n行距(小于25为出图实际行距) <"},
            {IDS_FILE_UNREADABLE, "\n无法读取文件 %s."},
            {IDS_SPLIT_SELECT, "\n请选取要拆成单字的文字 <退出>: "},
            {IDS_BREAK_PICK, "\n请点取要打断的文字 <退出>:"},
            {IDS_BREAK_POINT, "\n再点一下要打断的位置 <退出>: "},
            {IDS_STYLE_PICK, "\n请选择要修改成当前字型的文字<回车结束>:"},
            {IDS_REPLACE_SELECT, "\n*请选择需修改的字符串:"},
            {IDS_REPLACE_OLD, "\n请输入被替换的字符(串): "},
            {IDS_REPLACE_NEW, "\n请输入替换字符(串): "},
            {IDS_REPLACE_COUNT, "修改了 %ld  行文字.\n"},
            {IDS_REPLACE_INVALID, "无效输入."},
            {IDS_HEIGHT_SELECT, "\n请选择需修改高度的字符:"},
            {IDS_HEIGHT_ASK, "\n请输入字符新高度<%.4f>"},
            {IDS_WIDTH_ASK, "\n请输入字符新宽度<%.4f>"},
            {IDS_WIDTH_SELECT, "\n请选择需修改宽度的字符:"},
            {IDS_ANGLE_ASK, "\n请输入字符新角度<%.4f>"},
            {IDS_ANGLE_SELECT, "\n请选择需修改角度的字符:"},
            {IDS_POSITION_SELECT, "\n请选择需修改位置的字符:"},
            {IDS_POSITION_ASK, "\n输入新位置:"},
            {IDS_ALIGN_SELECT, "\n请选择需修齐高度的字串:"},
            {IDS_DIMENSION_PICK, "\n请点取尺寸标注 <回车结束>:"},
            {IDS_DIMENSION_SELECT, "\n请用窗口选取需删除的同类尺寸标注<回车删除所有同类尺寸标注>:"},
            {IDS_DIMENSION_REFUSED, "\n*** 点取的不是尺寸标注,请重新选取.\n "},
            {IDS_NOTE_PICK, "\n请点取文字注释 <回车结束>:"},
            {IDS_NOTE_SELECT, "\n请用窗口选取需删除的同类注释<回车删除所有同类注释>:"},
            {IDS_NOTE_REFUSED, "\n*** 点取的不是文字注释,请重新选取.\n "},
            {IDS_WALL_PICK, "\n请点取需变换墙线的线体 <回车结束>:"},
            {IDS_WALL_SELECT, "\n请用窗口选取该层其他需变换墙线的线体 <回车变换该层所有线体>:"},
            {IDS_WALL_REFUSED, "\n*** 点取的不是墙线,请重新选取.\n"},
        },
};
