// String-table texts of the drawing tools' editing commands.
#include "resource_parts.h"

#include "../draw/draw_edit_strings.h"

// Supplies the prompts and results of linetype creation, spline conversion, arc totals, Z changes,
// polyline editing and trimming. Several rows are fragments: IDS_LINETYPE_QUOTE opens a Chinese
// quotation mark that IDS_LINETYPE_CREATED or IDS_LINETYPE_REDEFINED closes, so a linetype DASH
// reads "线型“DASH”已被创建和加载。". Changing one half means changing the others. The conversions fix the
// argument types: %.2f takes a double and shows 0.5 as 0.50, %d an int and %ld a long. Letters in
// brackets, such as O or X in IDS_MPEDIT_OPTION, tell the user what to type, so a translation must
// keep them in step with the keywords the command accepts.
TOOLBELT_RESOURCE_PART(strings_draw_edit) = {
    .strings =
        {
            {IDS_LINETYPE_NAME, "\n输入线型名称:"},
            {IDS_LINETYPE_BAD_NAME, "\n*无效线型名称*"},
            {IDS_LINETYPE_OVERWRITE, "直线定义已经存在。覆盖它吗? [是(Y)/否(N)] <否>:"},
            {IDS_LINETYPE_DESCRIPTION, "输入线型描述:"},
            {IDS_LINETYPE_CONTINUOUS, "\n*无效* 那是连续线型!"},
            {IDS_LINETYPE_TOO_MANY, "\n*无效* 线型定义中包含太多的线段。"},
            {IDS_LINETYPE_REDEFINED, "”已被重定义和加载。"},
            {IDS_LINETYPE_CREATED, "”已被创建和加载。"},
            {IDS_LINETYPE_FAILED, "\n线型创建失败。"},
            {IDS_LINETYPE_START, "\n指定直线定义的起点:"},
            {IDS_LINETYPE_END, "\n指定直线定义的端点:"},
            {IDS_LINETYPE_SAME_POINTS, "\n*无效*点之间的距离必须非零!"},
            {IDS_LINETYPE_OUTSIDE, "忽略直线定义起点/端点之外的"},
            {IDS_LINETYPE_SHAPE_OUTSIDE, "\n形的插入点必须落在起点/端点之内。"},
            {IDS_LINETYPE_TEXT_OUTSIDE, "\n本起点必须落在起点/端点之内。"},
            {IDS_LINETYPE_OPTIMISING, "\n正在优化线段..."},
            {IDS_LINETYPE_OBJECTS, " 对象。"},
            {IDS_LINETYPE_QUOTE, "线型“"},
            {IDS_LINETYPE_FILE_TITLE, "MKLTYPE-选择线型文件"},
            {IDS_LINETYPE_QUOTED_TEXT, "\n含有双引号的文字不能放入线型, 已忽略。"},
            {IDS_SPLINE_MIN_LENGTH, "\n[直线精度/起点[S]]<%.2f>:"},
            {IDS_SPLINE_MAX_COUNT, "\n转换允许的最大直线数量<%d>:"},
            {IDS_SPLINE_START, "\n起点:"},
            {IDS_SPLINE_PICK, "\n选择样条曲线或[设置转换参数[S]]:"},
            {IDS_ARCSUM_TOTAL, "\n总长 = %.2f ."},
            {IDS_SPLINE_ZERO_DISTANCE, "\n起始点距离应大于0!"},
            {IDS_CHANGEZ_SELECT, "\n请选择需要更改高度的实体<回车结束>:"},
            {IDS_CHANGEZ_VALUE, "\n请输入新的Z坐标<0>:"},
            {IDS_CHANGEZ_DONE, "\n修改了%ld个实体的Z坐标."},
            {IDS_MPEDIT_LTYPE, "沿多段线线型连续 ON/OFF <Exit>: "},
            {IDS_MPEDIT_OPTION,
             "[打开(O)/闭合(C)/非曲线化(D)/拟合(F)/线型模式(L)/样条(S)/宽度(W)/退出(X)] <退出(X)>:"},
            {IDS_MPEDIT_WIDTH, "输入所有分段的新宽度: "},
            {IDS_MPEDIT_CONVERT, "转换直线和圆弧为多段线吗? [Yes/No] <Yes>: "},
            {IDS_MPEDIT_NOTHING, "没有选择."},
            {IDS_EXTRIM_BOUNDARY, "\n请点选一个 多段线，线，圆，弧 作为裁剪边界..."},
            {IDS_EXTRIM_SIDE, "\n请选择修剪一边:"},
            {IDS_EXTRIM_SELF_CROSSING, "\n选择的实体不能有自相交的边."},
            {IDS_EXTRIM_CROSSING_POLYGON, "\n无效处理. Crossing polygon 不能自相交."},
        },
};
