// Ids of the string-table texts of the drawing tools; the texts are in resources/strings_draw.cpp.
// Texts that other families print too are in resources/resource.h.
#pragma once

// Move, copy, rotate and scale.
#define IDS_MOCORO_ACTION 2116 // "\n[移动(M)/复制(C)/旋转(R)/缩放(S)/基点(B)/撤销(U)]<退出(X)>:"
#define IDS_MOCORO_MOVE_POINT 2117   // "位移点 或 <用第一点作位移>:"
#define IDS_MOCORO_COPY_POINT 2118   // "\n[位移点/撤销(U)]<退出(X)>:"
#define IDS_MOCORO_ROTATE_POINT 2119 // "指定第二点或输入旋转角度:"
#define IDS_MOCORO_SCALE_POINT 2120  // "指定第二点或输入比例因子:"

// Multiple copy.
#define IDS_COPYM_BASE_POINT 2261 // "\n基点："
#define IDS_COPYM_SECOND_POINT                                                                               \
    2262 // "\n第二点或[重复(最后)(R)/间距(D)/计算(M)/阵列(动态)(A)/取消(U)] <eXit>: "
#define IDS_COPYM_NOTHING_UNDO 2263   // "\n没有实体undo。"
#define IDS_COPYM_NOTHING_REPEAT 2264 // "\n没有实体repeat。"
#define IDS_COPYM_DIVIDE_END 2265     // "\n选择间距结束点: "
#define IDS_COPYM_DIVIDE_COUNT 2266   // "\n复制的份数: "
#define IDS_COPYM_MEASURE_END 2267    // "\n选择量测终点: "
#define IDS_COPYM_MEASURE_STEP 2268   // "\n每份复制间的距离: "

// Multiple copy array.
#define IDS_ARRAY_MODE 2269           // "\n选取 动态(P)/计算(M)/间距(D)<选取(P)>: "
#define IDS_ARRAY_PICK_ANGLE 2270     // "\n指定角度<0>: "
#define IDS_ARRAY_PICK_CELL 2271      // "\n选择对角点以确定阵列行距和列距: "
#define IDS_ARRAY_PICK_ELEMENT 2272   // "\n选择阵列元素的位置<回车结束>: "
#define IDS_ARRAY_SAME_X 2273         // "\n*X 坐标不能相等*"
#define IDS_ARRAY_SAME_Y 2274         // "\n*Y 坐标不能相等*"
#define IDS_ARRAY_MEASURE_ANGLE 2275  // "\n指定角度<0>: "
#define IDS_ARRAY_MEASURE_CELL 2276   // "\n选择对角点以确定阵列行距和列距: "
#define IDS_ARRAY_MEASURE_CORNER 2277 // "\n阵列的另一角点: "
#define IDS_ARRAY_DIVIDE_ANGLE 2278   // "\n指定角度<0>: "
#define IDS_ARRAY_DIVIDE_CORNER 2279  // "\n选择对角点以确定阵列行距和列距: "
#define IDS_ARRAY_DIVIDE_COLUMNS 2280 // "\n输入列数: "
#define IDS_ARRAY_DIVIDE_ROWS 2281    // "\n输入行数: "

// Break line.
#define IDS_BREAKLINE_START 2294 // "\n指定折线起点或[块(B)/尺寸(S)/延伸(E)/选择折线插入折线符号(P)]:"
#define IDS_BREAKLINE_SIZE 2295      // "折线符号尺寸"
#define IDS_BREAKLINE_EXTENSION 2296 // "折线延伸距离"
#define IDS_BREAKLINE_END 2297       // "\n指定折线终点:"
#define IDS_BREAKLINE_TOO_CLOSE 2298 // "\n*无效*  两点之间距离太近，不能插入折线符号。"
#define IDS_BREAKLINE_POSITION 2299  // "\n指定折线符号位置<中点>:"
#define IDS_BREAKLINE_BAD_POSITION 2300 // "\n选取的位置不对，请重选。"
#define IDS_BREAKLINE_SETTINGS 2302     // "\n块 = %s, 块尺寸 = %.2f, 块延伸 = %.2f"
#define IDS_BREAKLINE_BLOCK 2303        // "\n为折线符号指定块名<"
#define IDS_BREAKLINE_NOT_FOUND 2304    // "\n不能找到块%s"
#define IDS_VALUE_NOT_POSITIVE 2305     // "\n值必须为正且非零。"
#define IDS_VALUE_NEGATIVE 2306         // "\n值必须为正。"
#define IDS_BREAKLINE_NO_MARKERS 2307 // "*无效*。\n块中必须包括在图层DEFPOINTS 上的两个点。"
#define IDS_BREAKLINE_SAME_MARKERS 2308 // "*无效*。\n块中两个点必须是不同的。"
#define IDS_BREAK_SYMBOL_PICK 2640      // "\n请选择一条折线插入折断符号:"

// Revision cloud.
#define IDS_REVCLOUD_TITLE 2309   // "\n云图命令：REVCLOUD.\n"
#define IDS_REVCLOUD_SPACING 2310 // "\n弧长设置：%.3f"
#define IDS_REVCLOUD_START 2311   // "\nA弧长/<起始点>: "
#define IDS_REVCLOUD_ASK_ARC 2312 // "\nA弧长 < %.3f >: "
#define IDS_REVCLOUD_START_2 2313 // "\n起始点: "
#define IDS_REVCLOUD_GUIDE 2314   // "\n沿云线路径引导十字光标..."
#define IDS_REVCLOUD_DONE 2315    // "\n云图命令结束。"
#define IDS_REVCLOUD_MOVE 2316    // "\n移动鼠标绘制云图"
