// String-table texts of the text tools.
#include "resource_parts.h"

#include "../text/text_resources.h"

// Pairs string identifiers with the Chinese prompts and messages of the text tools, so the wording
// can change here while the identifiers stay as they are. Several entries are pieces of a
// sentence: "找到 " ends in a space and "个\n" starts with the counter word, which leaves room for a
// number between them, so edge spaces and line feeds belong to the text. The three entries with
// %ld are printf-style formats for a long, and a changed specifier must agree with the argument
// passed. The two adjacent literals of the justification list join into one string with nothing
// between them.
TOOLBELT_RESOURCE_PART(strings_text) = {
    .strings =
        {
            {IDS_TEXT_SELECT_OBJECTS, "选择对象:"},
            {IDS_TEXT_OTHER_CORNER, "\n另一角点:"},
            {IDS_TEXT_FOUND, "找到 "},
            {IDS_TEXT_FOUND_COUNT, "个\n"},
            {IDS_TEXT_COUNT_LOCKED, "个在锁定图层上.\n"},
            {IDS_TEXT_ONE_LOCKED, "\n1 个在锁定的图层上.\n"},
            {IDS_TEXT_FOUND_ONE, "\n找到 1 个\n"},
            {IDS_TEXT_SELECT_TEXTS, "\n选择文字，多行文字或属性定义实体..."},
            {IDS_TEXT_NOTHING_USABLE, "\n没有有效的对象被选择.\n"},
            {IDS_JOIN_SELECT, "请选取文字对象，或[选项] <选项>:"},
            {IDS_JOIN_FAILED, "\n转换失败!"},
            {IDS_JOIN_DONE, " 个文字实体被删除，1 个多行文字实体被创建。\n"},
            {IDS_FILTERED_OUT, "已滤除 "},
            {IDS_TOTAL, "总计 "},
            {IDS_OBJECTS_CHANGED, " 个对象被修改。\n"},
            {IDS_JUSTIFY_ASK, "\n输入新的对正方式...\n"},
            {IDS_JUSTIFY_KEYWORDS,
             "[起点(S)/圆心(C)/中点(M)/右边(R)/左上(TL)/中上(TC)/右上(TR)/左中(ML)/正中(MC)/右中(MR)/"
             "左下(BL)/中下(BC)/右下(BR)]:<S>"},
            {IDS_FOUND_ONE, "找到 1 个."},
            {IDS_ORIENT_SELECT, "\n请选择 文字，多行文字，属性定义或插入块属性..."},
            {IDS_ORIENT_ANGLE, "新的绝对旋转角度<0>:"},
            {IDS_ORIENT_LOCKED, " 个对象在锁定的图层上."},
            {IDS_ENTITIES_CHANGED, "个实体被修改。"},
            {IDS_ORIENT_FOUND, "\n找到 %ld 个"},
            {IDS_ORIENT_DUPLICATES, "(%ld 个重复)"},
            {IDS_ORIENT_TOTAL, ",总计 %ld 个\n"},
            {IDS_NUMBER_ORDER, "排序选定对象的方式[X/Y/选择的先后顺序(S)]<选择先后顺序(S)>:"},
            {IDS_NUMBER_START, "指定起始编号和增量(起始,增量) <1,1>:"},
            {IDS_NUMBER_PLACE,
             "选择在文本中放置编号的方式[覆盖(O)/前置(P)/后置(S)/查找并替换(F)] <前置(P)>:"},
            {IDS_NUMBER_QUERY, "\n输入查询字符串:"},
        },
};
