// Ids of the string-table texts of the text enclosures and masks (in
// resources/strings_text_masks.cpp).
#pragma once

// Enclosures.
#define IDS_ENCLOSE_FACTOR 2085      // "输入偏移距离伸缩因子<%.4f>:"
#define IDS_ENCLOSE_SHAPE 2086       // "\n选择包围文本的对象[圆(C)/圆槽(S)/矩形(R)] <圆(C)>:"
#define IDS_ENCLOSE_CIRCLE_SIZE 2087 // "用固定或可变尺寸创建圆..."
#define IDS_ENCLOSE_SLOT_SIZE 2088   // "用固定或可变尺寸创建圆槽..."
#define IDS_ENCLOSE_SLOT_KEEP 2089   // "保持圆槽的宽度(W)/高度(H)/宽和高(B)不变..."
#define IDS_ENCLOSE_RECTANGLE_SIZE 2090  // "用固定或可变尺寸创建矩形..."
#define IDS_ENCLOSE_RECTANGLE_KEEP 2091  // "保持矩形的宽度(W)/高度(H)/宽和高(B)不变..."
#define IDS_ENCLOSE_SLOTS_MADE 2092      // " 个长孔被创建。\n"
#define IDS_ENCLOSE_RECTANGLES_MADE 2093 // " 个矩形被创建。\n"
#define IDS_ENCLOSE_CIRCLES_MADE 2094    // " 个圆被创建。\n"

// Polygon and fence input.
#define IDS_POLYGON_NEXT 2351  // "\nU回退 /请输入下一点<回车结束>:"
#define IDS_POLYGON_FIRST 2352 // "\n请输入多边形第一点:"
#define IDS_FENCE_FIRST 2353   // "围栏的第一点:"

// The mask commands.
#define IDS_MASK_SETTINGS 2047      // "\n当前设置: 偏移因子 =  "
#define IDS_MASK_SETTINGS_TYPE 2048 // ", 屏蔽类型 = "
#define IDS_MASK_SELECT 2049      // "\n选择要屏蔽的文本对象或 [屏蔽类型[M]/偏移因子[O]]:"
#define IDS_MASK_TYPE_NOW 2054    // "屏蔽类型当前被设为 "
#define IDS_MASK_TYPE_ASK 2055    // "指定屏蔽使用的实体类型 [3dface/Solid/Wipeout] <%s>"
#define IDS_MASK_OFFSET_NOW 2056  // "屏蔽偏移因子当前被设为 "
#define IDS_MASK_OFFSET_ASK 2057  // "\n输入相对于文本高度的偏移因子 <%.4f>:"
#define IDS_MASK_NEED_NUMBER 2058 // "需要数值。"
#define IDS_MASK_MADE 2059        // "%ld 个TEXT(s)实体被%s屏蔽."
#define IDS_MASK_SETTINGS_COLOR 2061  // ", 屏蔽颜色 = "
#define IDS_UNMASK_INTRO 2062         // "选择要移除屏蔽的文本或多行文本对象."
#define IDS_UNMASK_SELECT 2063        // "\n选择对象:"
#define IDS_UNMASK_NOTHING 2064       // "\n没有选择。\n"
#define IDS_UNMASK_WORKING 2065       // "\n正在解除屏蔽文字..."
#define IDS_UNMASK_LOCKED 2066        // "实体位于一个锁定图层上。\n"
#define IDS_UNMASK_LOCKED_COUNT 2067  // "个在锁定图层上。\n"
#define IDS_UNMASK_OTHER_CORNER 2068  // "\n另一角点:"
#define IDS_UNMASK_FROM 2069          // "\n从 "
#define IDS_UNMASK_DONE 2070          // " 个文字对象上清除屏蔽."
#define IDS_MASK_FOUND 2345           // "\n找到%ld个."
#define IDS_MASK_REMOVED 2346         // "\n删除%ld个."
#define IDS_MASK_NONE_FOUND 2347      // "\n没有找到."
#define IDS_MASK_NO_PREVIOUS 2348     // "\n没有上一个选择集."
#define IDS_MASK_FIRST_CORNER 2349    // "\n指定第一个角点:"
#define IDS_MASK_NOTHING_TO_UNDO 2350 // "\n没有操作可以放弃."
