// Ids of the string-table texts of the drawing tools' editing commands; the texts are in
// resources/strings_draw_edit.cpp.
#pragma once

// Elevation change.
#define IDS_CHANGEZ_SELECT 2362 // "\n请选择需要更改高度的实体<回车结束>:"
#define IDS_CHANGEZ_VALUE 2363  // "\n请输入新的Z坐标<0>:"
#define IDS_CHANGEZ_DONE 2364   // "\n修改了%ld个实体的Z坐标."

// Extended offset.
#define IDS_EXOFFSET_OBJECT 2283     // "\n选择偏移对象或[选项(O)/取消(U)]: "
#define IDS_EXOFFSET_FILTERED 2284   // "\n已滤除1个。"
#define IDS_EXOFFSET_DISTANCE 2285   // "\n设置: 距离 = "
#define IDS_EXOFFSET_LAYER 2286      // ", 图层 = "
#define IDS_EXOFFSET_GAP 2287        // ", 偏移类型 = "
#define IDS_EXOFFSET_SIDE 2288       // "\n指定点以确定偏移所在一侧或[选项(O)/取消(U)]: "
#define IDS_EXOFFSET_ALL_UNDONE 2289 // "\n命令已经全部undo了。"
#define IDS_EXOFFSET_OPTIONS 2290 // "\n指定一个选项以设置：[距离(D)/图层(L)/偏移类型(G)]: "
#define IDS_EXOFFSET_ASK_DISTANCE 2291 // "\n指定偏移距离或[通过(T)]<"
#define IDS_EXOFFSET_ASK_LAYER 2292    // "\n为新对象指定图层[源图层(S)/当前图层(C)]<"
#define IDS_EXOFFSET_ASK_GAP 2293      // "\n为PLINE对象指定偏移类型[正常(N)/圆角(F)/倒角(C)]<"

// Multiple polyline edit.
#define IDS_MPEDIT_LTYPE 2417 // "沿多段线线型连续 ON/OFF <Exit>: "
#define IDS_MPEDIT_OPTION                                                                                    \
    2418 // "[打开(O)/闭合(C)/非曲线化(D)/拟合(F)/线型模式(L)/样条(S)/宽度(W)/退出(X)] <退出(X)>:"
#define IDS_MPEDIT_WIDTH 2419   // "输入所有分段的新宽度: "
#define IDS_MPEDIT_CONVERT 2420 // "转换直线和圆弧为多段线吗? [Yes/No] <Yes>: "
#define IDS_MPEDIT_NOTHING 2421 // "没有选择."

// Linetype maker.
#define IDS_LINETYPE_NAME 2121          // "\n输入线型名称:"
#define IDS_LINETYPE_BAD_NAME 2122      // "\n*无效线型名称*"
#define IDS_LINETYPE_OVERWRITE 2123     // "直线定义已经存在。覆盖它吗? [是(Y)/否(N)] <否>:"
#define IDS_LINETYPE_DESCRIPTION 2124   // "输入线型描述:"
#define IDS_LINETYPE_CONTINUOUS 2125    // "\n*无效* 那是连续线型!"
#define IDS_LINETYPE_TOO_MANY 2126      // "\n*无效* 线型定义中包含太多的线段。"
#define IDS_LINETYPE_REDEFINED 2127     // "”已被重定义和加载。"
#define IDS_LINETYPE_CREATED 2128       // "”已被创建和加载。"
#define IDS_LINETYPE_FAILED 2129        // "\n线型创建失败。"
#define IDS_LINETYPE_START 2130         // "\n指定直线定义的起点:"
#define IDS_LINETYPE_END 2131           // "\n指定直线定义的端点:"
#define IDS_LINETYPE_SAME_POINTS 2132   // "\n*无效*点之间的距离必须非零!"
#define IDS_LINETYPE_OUTSIDE 2133       // "忽略直线定义起点/端点之外的"
#define IDS_LINETYPE_SHAPE_OUTSIDE 2134 // "\n形的插入点必须落在起点/端点之内。"
#define IDS_LINETYPE_TEXT_OUTSIDE 2135  // "\n本起点必须落在起点/端点之内。"
#define IDS_LINETYPE_OPTIMISING 2136    // "\n正在优化线段..."
#define IDS_LINETYPE_OBJECTS 2137       // " 对象。"
#define IDS_LINETYPE_QUOTE 2138         // "线型“"
#define IDS_LINETYPE_FILE_TITLE 2139    // "MKLTYPE-选择线型文件"
#define IDS_LINETYPE_QUOTED_TEXT 2720   // "\n含有双引号的文字不能放入线型, 已忽略。"

// Spline to lines and arc sum.
#define IDS_SPLINE_MIN_LENGTH 2625    // "\n[直线精度/起点[S]]<%.2f>:"
#define IDS_SPLINE_MAX_COUNT 2626     // "\n转换允许的最大直线数量<%d>:"
#define IDS_SPLINE_START 2627         // "\n起点:"
#define IDS_SPLINE_PICK 2628          // "\n选择样条曲线或[设置转换参数[S]]:"
#define IDS_ARCSUM_TOTAL 2629         // "\n总长 = %.2f ."
#define IDS_SPLINE_ZERO_DISTANCE 2630 // "\n起始点距离应大于0!"

// Extended trim.
#define IDS_EXTRIM_BOUNDARY 2458      // "\n请点选一个 多段线，线，圆，弧 作为裁剪边界..."
#define IDS_EXTRIM_SIDE 2459          // "\n请选择修剪一边:"
#define IDS_EXTRIM_SELF_CROSSING 2460 // "\n选择的实体不能有自相交的边."
#define IDS_EXTRIM_CROSSING_POLYGON 2461 // "\n无效处理. Crossing polygon 不能自相交."
