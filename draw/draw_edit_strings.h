// Ids of the string-table texts of the drawing tools' editing commands; the texts are in
// resources/strings_draw_edit.cpp.
#pragma once

// Elevation change.
#define IDS_CHANGEZ_SELECT 2362 // "\n请选择需要更改高度的实体<回车结束>:"
#define IDS_CHANGEZ_VALUE 2363  // "\n请输入新的Z坐标<0>:"
#define IDS_CHANGEZ_DONE 2364   // "\n修改了%ld个实体的Z坐标."

// Multiple polyline edit.
#define IDS_MPEDIT_LTYPE 2417 // "沿多段线线型连续 ON/OFF <Exit>: "
#define IDS_MPEDIT_OPTION                                                                                    \
    2418 // "[打开(O)/闭合(C)/非曲线化(D)/拟合(F)/线型模式(L)/样条(S)/宽度(W)/退出(X)] <退出(X)>:"
#define IDS_MPEDIT_WIDTH 2419   // "输入所有分段的新宽度: "
#define IDS_MPEDIT_CONVERT 2420 // "转换直线和圆弧为多段线吗? [Yes/No] <Yes>: "
#define IDS_MPEDIT_NOTHING 2421 // "没有选择."
