// String-table texts of the command runtime and the texts that commands of every family share.
#include "resource_parts.h"

#include "resource.h"

// Supplies the texts shared between command families, so rewording one row changes it for each
// command that prints it. Counts go between or before fragments: IDS_FOUND, 3 and IDS_FOUND_COUNT
// give "找到 3 个.", and the spaces inside the quotes are part of that layout. IDS_LAYER_WORD is also
// a property label, so it carries no newline or punctuation. The quoted texts in resource.h are
// only comments and need updating by hand.
TOOLBELT_RESOURCE_PART(strings_runtime) = {
    .strings =
        {
            {IDS_FUNCTION_CANCELLED, "\n函数被取消!"},
            {IDS_OPERATION_IGNORED, "操作被忽略!"},
            {IDS_END_POINT, "\n终点:"},
            {IDS_FOUND, "找到 "},
            {IDS_FOUND_COUNT, " 个.\n"},
            {IDS_NOTHING_SELECTED, "没有选择。\n"},
            {IDS_OTHER_CORNER, "\n另一角点:"},
            {IDS_COUNT_ON_LOCKED, "个在锁定图层上。\n"},
            {IDS_ENTITY_ON_LOCKED, "实体位于一个锁定图层上。\n"},
            {IDS_SELECT_OBJECTS, "选择对象:"},
            {IDS_OPPOSITE_CORNER, "指定对角点:"},
            {IDS_OBJECTS_ON_LOCKED, " 个对象在锁定的图层上."},
            {IDS_BASE_POINT, "\n指定基点:"},
            {IDS_DISPLACEMENT_POINT, "\n位移点："},
            {IDS_LOCKED_NOT_DELETED, "\n图层%s 被锁定不能被删除."},
            {IDS_LOCKED_NOT_MERGED, "\n图层%s 被锁定不能被合并."},
            {IDS_XREF_NOT_DELETED, "\n图层 %s 由外部定义不能被删除."},
            {IDS_XREF_NOT_MERGED, "\n图层 %s 由外部定义不能被合并."},
            {IDS_DEFPOINTS_NOT_DELETED, "\n无法删除定义点层."},
            {IDS_DEFPOINTS_NOT_MERGED, "\n无法合并定义点层."},
            {IDS_LAYER0_NOT_DELETED, "\n无法删除图层 0."},
            {IDS_LAYER0_NOT_MERGED, "\n无法合并图层 0."},
            {IDS_INVALID_LAYER_NAME, "\n无效层名！"},
            {IDS_CURRENT_NOT_DELETED, "\n当前层不能被删除."},
            {IDS_LAYER_WORD, "图层"},
            {IDS_NO_FILE_CHOSEN, "\n没有选择文件。"},
        },
};
