// String-table texts of the drawing tools' editing commands.
#include "resource_parts.h"

#include "../draw/draw_edit_strings.h"

TOOLBELT_RESOURCE_PART(strings_draw_edit) = {
    .strings =
        {
            {IDS_CHANGEZ_SELECT, "\n请选择需要更改高度的实体<回车结束>:"},
            {IDS_CHANGEZ_VALUE, "\n请输入新的Z坐标<0>:"},
            {IDS_CHANGEZ_DONE, "\n修改了%ld个实体的Z坐标."},
            {IDS_MPEDIT_LTYPE, "沿多段线线型连续 ON/OFF <Exit>: "},
            {IDS_MPEDIT_OPTION,
             "[打开(O)/闭合(C)/非曲线化(D)/拟合(F)/线型模式(L)/样条(S)/宽度(W)/退出(X)] <退出(X)>:"},
            {IDS_MPEDIT_WIDTH, "输入所有分段的新宽度: "},
            {IDS_MPEDIT_CONVERT, "转换直线和圆弧为多段线吗? [Yes/No] <Yes>: "},
            {IDS_MPEDIT_NOTHING, "没有选择."},
        },
};
