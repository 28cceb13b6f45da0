// String-table texts of the dimension and leader tools.
#include "resource_parts.h"

#include "strings_dimensions.h"

// Supplies the texts for dimension styles, dimension repair and leaders, each tied to its id from
// strings_dimensions.h. Some rows are halves of one prompt: with content 25 between them,
// IDS_DIM_CURRENT_TEXT and IDS_DIM_NEW_TEXT read "当前标注内容<25>,输入新的标注内容<实际测量尺寸>:". The leading \r of
// IDS_DIM_UPDATING returns to the line start, so a running count can overwrite itself. Keep %d and
// %ld as they are, because the argument's type must match.
TOOLBELT_RESOURCE_PART(strings_dimensions) = {
    .strings =
        {
            {IDS_DIM_BROWSE_TITLE, "打开"},
            {IDS_DIM_NOTHING_CHOSEN, "\n没有选中标注样式，请选择一个要输出的标注样式。"},
            {IDS_DIM_EXPORTED, "\n标注样式成功输出。"},
            {IDS_DIM_NO_INPUT, "\n不能获取指定的输入文件。"},
            {IDS_DIM_IMPORTED, "\n标注样式已经成功输入。"},
            {IDS_DIM_FILE_ERROR, "\n输入标注样式文件有错误!"},
            {IDS_DIM_SELECT_TO_FIX, "\n请选择需要修正的标注:"},
            {IDS_DIM_FIXED, "\n共修正%d个标注."},
            {IDS_DIM_SELECT_UNLINKED, "\n选择没有关联文字的标注："},
            {IDS_DIM_NOTHING_VALID, "\n没有选中有效实体。"},
            {IDS_DIM_REASSOCIATED, "\n修改了 %ld 个标注。"},
            {IDS_DIM_PICK_DIMENSION, "\n选择标注:"},
            {IDS_DIM_CURRENT_TEXT, "\n当前标注内容<"},
            {IDS_DIM_NEW_TEXT, ">,输入新的标注内容<实际测量尺寸>:"},
            {IDS_DIM_NOT_A_DIMENSION, "\n选择的实体不是标注,重选!"},
            {IDS_DIM_PICK_REFERENCE, "\n选择标准标注:"},
            {IDS_DIM_PICK_SAMPLE, "\n选择标注实体,确定要更新的标注样式:"},
            {IDS_DIM_UPDATING, "\r正在刷新第%ld个标注."},
            {IDS_DIM_UPDATED, "\n共刷新了%ld个标注实体."},
            {IDS_LEADER_PICK, "\n选择引线\\:"},
            {IDS_LEADER_WRONG_TYPE, "\n错误的实体类型!\n"},
            {IDS_LEADER_PICK_NOTE, "\n选择注释:"},
            {IDS_LEADER_UNLOCKED, "\n未锁定引线实体数量:"},
            {IDS_LEADER_ATTACHED, "\n被附着注释数量:"},
        },
};
