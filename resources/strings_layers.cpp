// String-table texts of the layer tools.
#include "resource_parts.h"

#include "../layers/layer_strings.h"

// Supplies the texts for switching off, isolating, freezing, locking, moving, recolouring and
// changing layers. Where a row has two conversions their order is part of the contract:
// IDS_ISOLATED_MANY takes the count and then the name, so 3 and WALL give "已隔离 3 个图层.图层 WALL
// 为当前图层.", and swapping them in a translation would read a number as a string pointer.
// IDS_UNLOCKED_LAYER and IDS_UNLOCKED_SUFFIX have no conversion and leave room for a name between
// them. The refusals to delete or merge a layer are in strings_runtime.cpp, under ids from
// resource.h, so look there before adding a similar text.
TOOLBELT_RESOURCE_PART(strings_layers) = {
    .strings =
        {
            {IDS_SELECT_LAYERS_OFF, "\n请选择要关闭图层的对象<退出>:"},
            {IDS_SELECT_LAYERS_ISOLATE, "\n请选择要隔离图层的对象<退出>:"},
            {IDS_SELECT_LAYERS_FREEZE, "\n请选择要冻结图层的对象<退出>:"},
            {IDS_SELECT_LAYERS_LOCK, "\n请选择要锁定图层的对象<退出>:"},
            {IDS_PICK_LAYER_UNLOCK, "\n请选择需要解锁对象的图层:"},
            {IDS_UNLOCKED_LAYER, "\n图层："},
            {IDS_UNLOCKED_SUFFIX, " 已经被解锁."},
            {IDS_NOTHING_ISOLATED, "没有要从 LAYISO 命令恢复的图层."},
            {IDS_ISOLATION_UNDONE, "已恢复由 LAYISO 命令隔离的图层."},
            {IDS_ISOLATED_ONE, "已隔离图层 %s.\n"},
            {IDS_ISOLATED_MANY, "已隔离 %d 个图层.图层 %s 为当前图层.\n"},
            {IDS_PICK_LAYER_TO_MOVE, "\n请选取需移动的图层 <回车结束>:"},
            {IDS_MOVE_LAYER_LOCKED, "\n选中的图层为%s.实体在锁定的层上!"},
            {IDS_SELECT_ON_LAYER, "\n选中的图层为%s.请选取该图层需移动的部分:"},
            {IDS_MOVE_BASE_POINT, "\n请点取移动的基点 <回车结束>:"},
            {IDS_MOVE_SECOND_POINT, "\n请点取移动终点:"},
            {IDS_PICK_CURRENT_LAYER, "\n请点取实体设置当前图层<回车结束>: "},
            {IDS_CURRENT_LAYER_IS, "\n当前图层为%s:"},
            {IDS_PICK_TO_COLOUR, "\n选择需改变颜色的图层实体<回车结束>:"},
            {IDS_COLOUR_WHAT, "\n改变颜色 (图层→1, 选中的实体→0) <1>:"},
            {IDS_SELECT_TO_MATCH, "\n选择要改变图层的对象<退出>: "},
            {IDS_PICK_TARGET_LAYER, "\n输入图层名(Type)/在目标图层上选择对象: "},
            {IDS_USE_CURRENT_LAYER, "\n没有对象被选中.\n使用当前图层? <Y> "},
            {IDS_TYPE_LAYER_NAME, "\n输入图层名: "},
            {IDS_CREATE_LAYER, "\n图层不存在，要生成这个图层吗? <Y>: "},
            {IDS_LAYER_NOT_MADE, "\n无效的图层名."},
            {IDS_CHANGED_TO_CURRENT, "%ld  个对象被改变到图层:%s(当前层)."},
            {IDS_CHANGED_TO_LAYER, "%ld  个对象被改变到图层:%s."},
            {IDS_SELECT_TO_CURRENT, "\n选择要改变到当前层的对象: "},
            {IDS_PICK_LAYER_OFF, "\n选择要关闭的图层上的对象或 [设置(S)]:"},
            {IDS_NESTING_PROMPT, "\n输入块选择嵌套级别"},
            {IDS_NESTING_BLOCK, "块(B)"},
            {IDS_NESTING_ENTITY, "图元(E)"},
            {IDS_NESTING_NONE, "无(N)"},
            {IDS_NO_OBJECT_PICKED, "\n未选择对象。"},
            {IDS_CURRENT_NESTING, "\n当前设置: 块嵌套级别 = "},
        },
};
