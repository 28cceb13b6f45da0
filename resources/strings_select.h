// Ids of the string-table texts of the selection and settings tools; the texts are in
// strings_select.cpp beside this file.
#pragma once

// Selection by layer and type.
#define IDS_PICK_LAYER_OBJECT 2105  // "\n在原图层中选择一个对象:"
#define IDS_PICK_TYPE_OBJECT 2106   // "\n选择一个你希望的对象类型:"
#define IDS_COLLECTING 2107         // "\n收集 "
#define IDS_ON_LAYER 2108           // " 层上的 "
#define IDS_TYPE_OBJECTS 2109       // " 类型对象...\n"
#define IDS_GRIPPED_MANY 2110       // "个对象已放在激活的选择集内!"
#define IDS_COLLECTING_ALL 2111     // "\n收集所有层上的 "
#define IDS_TYPE_OBJECTS_ALL 2112   // " 类型对象...\n"
#define IDS_GRIPPED_ONE 2113        // "个对象已放在激活的选择集内!"
#define IDS_ALL_TYPES_ON_LAYER 2114 // " 层上的所有类型对象...\n"

// The alias editor starter.
#define IDS_EDITOR_NOT_FOUND 2341 // " 没有找到.\n请检查您的安装路径!"

// The system-variable browser and its files.
#define IDS_EXPORT_ALL 2246           // "导出全部..."
#define IDS_EXPORT_FILTERED 2247      // "导出过滤项..."
#define IDS_EXPORT_SELECTED 2248      // "导出已选项..."
#define IDS_BAD_VALUE 2249            // "错误的更新系统变量值！"
#define IDS_EXPORT_TITLE 2250         // "另存为"
#define IDS_CANNOT_WRITE 2251         // "\n*错误* 不能写文件"
#define IDS_FILE_IN_USE 2252          // "。此文件可能正在被使用。"
#define IDS_EXPORTED 2253             // "系统变量导出完毕！"
#define IDS_IMPORT_TITLE 2254         // "打开"
#define IDS_CANNOT_READ 2255          // "\n*错误* 不能读文件\n"
#define IDS_NOT_A_SYSVAR_FILE 2256    // "\n*错误* 不是系统变量存储文件\n"
#define IDS_UPDATED 2257              // "系统变量更新完毕！"
#define IDS_IMPORTED 2258             // "系统变量导入完毕！"
#define IDS_COMPARE_TITLE 2259        // "系统变量比较文件"
#define IDS_COMPARED 2260             // "系统变量比较完毕！"
#define IDS_CATALOGUE_UNREADABLE 2710 // "无法读取系统变量列表文件 %s"

// Template 143, the system-variable browser.
#define IDD_SYSVAR 143
#define IDC_SYSVAR_FILTER 1006
#define IDC_SYSVAR_LIST 1042
#define IDC_SYSVAR_CURRENT 1047
#define IDC_SYSVAR_INITIAL 1049
#define IDC_SYSVAR_SAVED_IN 1051
#define IDC_SYSVAR_TYPE 1053
#define IDC_SYSVAR_DESCRIPTION 1055
#define IDC_SYSVAR_EXPORT 1057
#define IDC_SYSVAR_IMPORT 1059
#define IDC_SYSVAR_NEW_VALUE 1061
#define IDC_SYSVAR_STATUS 1063
#define IDC_SYSVAR_COMPARE 1065
