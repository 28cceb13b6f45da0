// String-table texts of the text enclosures and masks.
#include "resource_parts.h"

#include "../text/text_mask_resources.h"

// Supplies the Chinese texts for enclosing, masking and unmasking text, looked up by identifier.
// The line of current settings comes in three pieces, each ending after "= " so that a value can
// follow: offset factor, mask type and mask colour. In the same way "\n从 " and " 个文字对象上清除屏蔽."
// stand on either side of a count. The message for finished masks takes a long and then a string,
// so a rewording that swaps %ld and %s would also need its arguments swapped. Letters in brackets,
// such as C, S and R for the shapes, are what the user is told to type and must match the keywords
// accepted.
TOOLBELT_RESOURCE_PART(strings_text_masks) = {
    .strings =
        {
            {IDS_ENCLOSE_FACTOR, "输入偏移距离伸缩因子<%.4f>:"},
            {IDS_ENCLOSE_SHAPE, "\n选择包围文本的对象[圆(C)/圆槽(S)/矩形(R)] <圆(C)>:"},
            {IDS_ENCLOSE_CIRCLE_SIZE, "用固定或可变尺寸创建圆[固定(C)/可变(V)]<可变(V)>:"},
            {IDS_ENCLOSE_SLOT_SIZE, "用固定或可变尺寸创建圆槽[固定(C)/可变(V)]<可变(V)>:"},
            {IDS_ENCLOSE_SLOT_KEEP, "保持圆槽的宽度(W)/高度(H)/宽和高(B)不变:<宽和度(B)>:"},
            {IDS_ENCLOSE_RECTANGLE_SIZE, "用固定或可变尺寸创建矩形[固定(C)/可变(V)]<可变(V)>:"},
            {IDS_ENCLOSE_RECTANGLE_KEEP, "保持矩形的宽度(W)/高度(H)/宽和高(B)不变:<宽和度(B)>:"},
            {IDS_ENCLOSE_SLOTS_MADE, " 个长孔被创建。\n"},
            {IDS_ENCLOSE_RECTANGLES_MADE, " 个矩形被创建。\n"},
            {IDS_ENCLOSE_CIRCLES_MADE, " 个圆被创建。\n"},
            {IDS_POLYGON_NEXT, "\nU回退 /请输入下一点<回车结束>:"},
            {IDS_POLYGON_FIRST, "\n请输入多边形第一点:"},
            {IDS_FENCE_FIRST, "围栏的第一点:"},
            {IDS_MASK_SETTINGS, "\n当前设置: 偏移因子 =  "},
            {IDS_MASK_SETTINGS_TYPE, ", 屏蔽类型 = "},
            {IDS_MASK_SELECT, "\n选择要屏蔽的文本对象或 [屏蔽类型[M]/偏移因子[O]]:"},
            {IDS_MASK_TYPE_NOW, "屏蔽类型当前被设为 "},
            {IDS_MASK_TYPE_ASK, "指定屏蔽使用的实体类型 [3dface/Solid/Wipeout] <%s>"},
            {IDS_MASK_OFFSET_NOW, "屏蔽偏移因子当前被设为 "},
            {IDS_MASK_OFFSET_ASK, "\n输入相对于文本高度的偏移因子 <%.4f>:"},
            {IDS_MASK_NEED_NUMBER, "需要数值。"},
            {IDS_MASK_MADE, "%ld 个TEXT(s)实体被%s屏蔽."},
            {IDS_MASK_SETTINGS_COLOR, ", 屏蔽颜色 = "},
            {IDS_UNMASK_INTRO, "选择要移除屏蔽的文本或多行文本对象."},
            {IDS_UNMASK_SELECT, "\n选择对象:"},
            {IDS_UNMASK_NOTHING, "\n没有选择。\n"},
            {IDS_UNMASK_WORKING, "\n正在解除屏蔽文字..."},
            {IDS_UNMASK_LOCKED, "实体位于一个锁定图层上。\n"},
            {IDS_UNMASK_LOCKED_COUNT, "个在锁定图层上。\n"},
            {IDS_UNMASK_OTHER_CORNER, "\n另一角点:"},
            {IDS_UNMASK_FROM, "\n从 "},
            {IDS_UNMASK_DONE, " 个文字对象上清除屏蔽."},
            {IDS_MASK_FOUND, "\n找到%ld个."},
            {IDS_MASK_REMOVED, "\n删除%ld个."},
            {IDS_MASK_NONE_FOUND, "\n没有找到."},
            {IDS_MASK_NO_PREVIOUS, "\n没有上一个选择集."},
            {IDS_MASK_FIRST_CORNER, "\n指定第一个角点:"},
            {IDS_MASK_NOTHING_TO_UNDO, "\n没有操作可以放弃."},
        },
};
