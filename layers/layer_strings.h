// Ids of the string-table texts of the layer tools; the texts are in resources/strings_layers.cpp.
// Texts that other families print too are in resources/resource.h.
#pragma once

// Visibility by pick and isolation.
#define IDS_SELECT_LAYERS_OFF 2140     // "\n请选择要关闭图层的对象<退出>:"
#define IDS_SELECT_LAYERS_ISOLATE 2141 // "\n请选择要隔离图层的对象<退出>:"
#define IDS_SELECT_LAYERS_FREEZE 2142  // "\n请选择要冻结图层的对象<退出>:"
#define IDS_SELECT_LAYERS_LOCK 2143    // "\n请选择要锁定图层的对象<退出>:"
#define IDS_PICK_LAYER_UNLOCK 2144     // "\n请选择需要解锁对象的图层:"
#define IDS_UNLOCKED_LAYER 2145        // "\n图层："
#define IDS_UNLOCKED_SUFFIX 2146       // " 已经被解锁."
#define IDS_NOTHING_ISOLATED 2343      // "没有要从 LAYISO 命令恢复的图层."
#define IDS_ISOLATION_UNDONE 2344      // "已恢复由 LAYISO 命令隔离的图层."
#define IDS_ISOLATED_ONE 2612          // "已隔离图层 %s.\n"
#define IDS_ISOLATED_MANY 2613         // "已隔离 %d 个图层.图层 %s 为当前图层.\n"

// Moving objects of one layer.
#define IDS_PICK_LAYER_TO_MOVE 2355 // "\n请选取需移动的图层 <回车结束>:"
#define IDS_MOVE_LAYER_LOCKED 2356  // "\n选中的图层为%s.实体在锁定的层上!"
#define IDS_SELECT_ON_LAYER 2357    // "\n选中的图层为%s.请选取该图层需移动的部分:"
#define IDS_MOVE_BASE_POINT 2631    // "\n请点取移动的基点 <回车结束>:"
#define IDS_MOVE_SECOND_POINT 2632  // "\n请点取移动终点:"

// Current layer and colour by pick.
#define IDS_PICK_CURRENT_LAYER 2358 // "\n请点取实体设置当前图层<回车结束>: "
#define IDS_CURRENT_LAYER_IS 2359   // "\n当前图层为%s:"
#define IDS_PICK_TO_COLOUR 2360     // "\n选择需改变颜色的图层实体<回车结束>:"
#define IDS_COLOUR_WHAT 2361        // "\n改变颜色 (图层→1, 选中的实体→0) <1>:"

// Putting objects on another layer.
#define IDS_SELECT_TO_MATCH 2470    // "\n选择要改变图层的对象<退出>: "
#define IDS_PICK_TARGET_LAYER 2471  // "\n输入图层名(Type)/在目标图层上选择对象: "
#define IDS_USE_CURRENT_LAYER 2472  // "\n没有对象被选中.\n使用当前图层? <Y> "
#define IDS_TYPE_LAYER_NAME 2473    // "\n输入图层名: "
#define IDS_CREATE_LAYER 2474       // "\n图层不存在，要生成这个图层吗? <Y>: "
#define IDS_LAYER_NOT_MADE 2475     // "\n无效的图层名."
#define IDS_CHANGED_TO_CURRENT 2476 // "%ld  个对象被改变到图层:%s(当前层)."
#define IDS_CHANGED_TO_LAYER 2477   // "%ld  个对象被改变到图层:%s."
#define IDS_SELECT_TO_CURRENT 2478  // "\n选择要改变到当前层的对象: "

// The layer-off command and its nesting setting.
#define IDS_PICK_LAYER_OFF 2633   // "\n选择要关闭的图层上的对象或 [设置(S)]:"
#define IDS_NESTING_PROMPT 2634   // "\n输入块选择嵌套级别"
#define IDS_NESTING_BLOCK 2635    // "块(B)"
#define IDS_NESTING_ENTITY 2636   // "图元(E)"
#define IDS_NESTING_NONE 2637     // "无(N)"
#define IDS_NO_OBJECT_PICKED 2638 // "\n未选择对象。"
#define IDS_CURRENT_NESTING 2639  // "\n当前设置: 块嵌套级别 = "
