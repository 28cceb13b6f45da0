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

// The object selection filter: the labels of the 67 properties (2479 + row), then the texts of
// lines, messages and files.
#define IDS_FILTER_FIRST_LABEL 2479
#define IDS_FILTER_BY_LAYER 2546
#define IDS_FILTER_OBJECT 2548
#define IDS_FILTER_COLOUR_BYBLOCK 2549
#define IDS_FILTER_COLOUR_RED 2550
#define IDS_FILTER_COLOUR_YELLOW 2551
#define IDS_FILTER_COLOUR_GREEN 2552
#define IDS_FILTER_COLOUR_CYAN 2553
#define IDS_FILTER_COLOUR_BLUE 2554
#define IDS_FILTER_COLOUR_MAGENTA 2555
#define IDS_FILTER_COLOUR_WHITE 2556
#define IDS_FILTER_COLOUR_BYLAYER 2557
#define IDS_FILTER_NORMAL 2558
#define IDS_FILTER_XDATA 2559
#define IDS_FILTER_UNSUPPORTED 2560
#define IDS_FILTER_WORKING_LIST 2561
#define IDS_FILTER_CANNOT_SAVE 2562
#define IDS_FILTER_FILE_HEADER 2563
#define IDS_FILTER_ERRNO_56 2564
#define IDS_FILTER_ERRNO_57 2565
#define IDS_FILTER_ERRNO_58 2566
#define IDS_FILTER_ERRNO_59 2567
#define IDS_FILTER_ERRNO_60 2568
#define IDS_FILTER_ERRNO_61 2569
#define IDS_FILTER_ERRNO_62 2570
#define IDS_FILTER_ERRNO_63 2571
#define IDS_FILTER_ERRNO_64 2572
#define IDS_FILTER_ERRNO_65 2573
#define IDS_FILTER_ERRNO_66 2574
#define IDS_FILTER_ERRNO_67 2575
#define IDS_FILTER_BAD_X 2576
#define IDS_FILTER_BAD_Y 2577
#define IDS_FILTER_BAD_Z 2578
#define IDS_FILTER_BAD_NUMBER 2579
#define IDS_FILTER_BAD_ANGLE 2580
#define IDS_FILTER_BAD_COLOUR 2581
#define IDS_FILTER_BAD_NAME 2582
#define IDS_FILTER_CHOOSE 2583
#define IDS_FILTER_KEEP_WORKING_LIST 2585
#define IDS_FILTER_BAD_LIST_NAME 2586
#define IDS_FILTER_BAD_NAME_CHARACTERS 2587
#define IDS_FILTER_REDEFINE 2588
#define IDS_FILTER_WARNING 2589
#define IDS_FILTER_GRIPPED 2590
#define IDS_FILTER_NOTHING_SELECTED 2591
#define IDS_FILTER_FILE_MALFORMED 2711
#define IDS_FILTER_FILE_NOT_WRITTEN 2712

// Template 150, the filter dialog, and 151, the list choice.
#define IDD_FILTER 150
#define IDC_FILTER_ITEMS 3000
#define IDC_FILTER_PROPERTY 3001
#define IDC_FILTER_SELECT 3002
#define IDC_FILTER_X_OPERATOR 3003
#define IDC_FILTER_Y_OPERATOR 3004
#define IDC_FILTER_Z_OPERATOR 3005
#define IDC_FILTER_X 3006
#define IDC_FILTER_Y 3007
#define IDC_FILTER_Z 3008
#define IDC_FILTER_ADD 3009
#define IDC_FILTER_SUBSTITUTE 3010
#define IDC_FILTER_ADD_SELECTED 3011
#define IDC_FILTER_HELP 3012
#define IDC_FILTER_APPLY 3013
#define IDC_FILTER_CLEAR 3014
#define IDC_FILTER_EDIT_ITEM 3015
#define IDC_FILTER_NAMED_LIST 3016
#define IDC_FILTER_SAVE_AS 3017
#define IDC_FILTER_SAVE_AS_NAME 3018
#define IDC_FILTER_DELETE_LIST 3019
#define IDC_FILTER_Y_LABEL 3020
#define IDC_FILTER_Z_LABEL 3021
#define IDC_FILTER_X_LABEL 3022
#define IDC_FILTER_ERROR 3023
#define IDC_FILTER_DELETE_ITEM 3025
#define IDD_LIST_CHOICE 151
#define IDC_CHOICE_NAMES 3024
#define IDC_CHOICE_TYPE 3026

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
