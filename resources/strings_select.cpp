// String-table texts of the selection and settings tools.
#include "resource_parts.h"

#include "strings_select.h"

// Supplies the texts for selection by layer and type, the alias editor starter and the
// system-variable browser. IDS_COLLECTING, IDS_ON_LAYER and IDS_TYPE_OBJECTS frame a layer and a
// type: WALL and LINE give "收集 WALL 层上的 LINE 类型对象...". IDS_CANNOT_WRITE ends without a newline so
// that IDS_FILE_IN_USE can continue it. That second name means 2252 here but 2237 in
// strings_blocks.h, so a source should include only one of the two headers.
TOOLBELT_RESOURCE_PART(strings_select) = {
    .strings =
        {
            {IDS_PICK_LAYER_OBJECT, "\n在原图层中选择一个对象:"},
            {IDS_PICK_TYPE_OBJECT, "\n选择一个你希望的对象类型:"},
            {IDS_COLLECTING, "\n收集 "},
            {IDS_ON_LAYER, " 层上的 "},
            {IDS_TYPE_OBJECTS, " 类型对象...\n"},
            {IDS_GRIPPED_MANY, "个对象已放在激活的选择集内!"},
            {IDS_COLLECTING_ALL, "\n收集所有层上的 "},
            {IDS_TYPE_OBJECTS_ALL, " 类型对象...\n"},
            {IDS_GRIPPED_ONE, "个对象已放在激活的选择集内!"},
            {IDS_ALL_TYPES_ON_LAYER, " 层上的所有类型对象...\n"},
            {IDS_EDITOR_NOT_FOUND, " 没有找到.\n请检查您的安装路径!"},
            {IDS_EXPORT_ALL, "导出全部..."},
            {IDS_EXPORT_FILTERED, "导出过滤项..."},
            {IDS_EXPORT_SELECTED, "导出已选项..."},
            {IDS_BAD_VALUE, "错误的更新系统变量值！"},
            {IDS_EXPORT_TITLE, "另存为"},
            {IDS_CANNOT_WRITE, "\n*错误* 不能写文件"},
            {IDS_FILE_IN_USE, "。此文件可能正在被使用。"},
            {IDS_EXPORTED, "系统变量导出完毕！"},
            {IDS_IMPORT_TITLE, "打开"},
            {IDS_CANNOT_READ, "\n*错误* 不能读文件\n"},
            {IDS_NOT_A_SYSVAR_FILE, "\n*错误* 不是系统变量存储文件\n"},
            {IDS_UPDATED, "系统变量更新完毕！"},
            {IDS_IMPORTED, "系统变量导入完毕！"},
            {IDS_COMPARE_TITLE, "系统变量比较文件"},
            {IDS_COMPARED, "系统变量比较完毕！"},
            {IDS_CATALOGUE_UNREADABLE, "无法读取系统变量列表文件 %s"},
        },
};
