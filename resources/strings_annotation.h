// Ids of the string-table texts of the coordinate annotation, the extended-data tools and the
// nested listing; the texts are in strings_annotation.cpp.
#pragma once

// Nested listing.
#define IDS_XLIST_PICK 2365       // "\n选择要列表显示的嵌套外部块对象参照或块对象: "
#define IDS_XLIST_NOT_NESTED 2366 // "\n选择的对象不是块或外部参照中的对象."
#define IDS_XLIST_CAPTION 2367    // "外部参照/块嵌套对象列表"
#define IDS_XLIST_BLOCK_NAME 2368 // "\n块    名 : %s"
#define IDS_XLIST_STYLE 2369      // "\n字 体 名 : %s"
#define IDS_XLIST_TAG 2370        // "\n属性标记 : %s"
#define IDS_XLIST_KIND 2371       // "\n对    象 : "
#define IDS_XLIST_LAYER 2372      // "\n图    层 : "
#define IDS_XLIST_COLOUR 2373     // "\n颜    色 : "
#define IDS_XLIST_LINETYPE 2374   // "\n线    型 : "

// Extended data: listing lines.
#define IDS_XDATA_NONE 2375 // "\n应用程序名没有关联的扩展数据."
#define IDS_XDATA_LIST_1000 2376
#define IDS_XDATA_LIST_1001 2377
#define IDS_XDATA_LIST_1002 2378
#define IDS_XDATA_LIST_1003 2379
#define IDS_XDATA_LIST_1004 2380
#define IDS_XDATA_LIST_1005 2381
#define IDS_XDATA_LIST_1010 2382
#define IDS_XDATA_LIST_1011 2383
#define IDS_XDATA_LIST_1012 2384
#define IDS_XDATA_LIST_1013 2385
#define IDS_XDATA_LIST_1040 2386
#define IDS_XDATA_LIST_1041 2387
#define IDS_XDATA_LIST_1042 2388
#define IDS_XDATA_LIST_1070 2389
#define IDS_XDATA_LIST_1071 2390
#define IDS_XDATA_LIST_UNKNOWN 2391 // "\n* 未知的扩展数据组码: %d *"
#define IDS_XDATA_ROOM 2392         // "\n\n实体有%ld个字节的可用扩展数据空间."

// Extended data: entry.
#define IDS_XDATA_NO_LAYER 2393    // "\n无效图层名 - 图层必须存在."
#define IDS_XDATA_NO_HANDLE 2394   // "\n无效 handle - handle 必须存在."
#define IDS_XDATA_APPLICATION 2395 // "\n输入应用程序名"
#define IDS_XDATA_ITEM_OPTION 2396
#define IDS_XDATA_3REAL 2397
#define IDS_XDATA_DIRECTION 2398
#define IDS_XDATA_DISPLACEMENT 2399
#define IDS_XDATA_DISTANCE 2400
#define IDS_XDATA_HANDLE 2401
#define IDS_XDATA_INTEGER 2402
#define IDS_XDATA_LAYER 2403
#define IDS_XDATA_LONG 2404
#define IDS_XDATA_POSITION 2405
#define IDS_XDATA_REAL 2406
#define IDS_XDATA_SCALE 2407
#define IDS_XDATA_STRING 2408
#define IDS_XDATA_NEW_APPLICATION 2409 // "\n%s新应用程序.\n"
#define IDS_XDATA_REGISTERED 2410      // "新应用程序.\n%s已经注册.\n"
#define IDS_XDATA_HAS_DATA 2411        // "\n实体有 %ld 个字节的扩展数据 - ..."
#define IDS_XDATA_NOTHING_ADDED 2412   // "\n没有数据被添加."
#define IDS_XDATA_NO_ROOM 2413         // "\n实体空间不足 - 没有新的数据被添加."
#define IDS_XDATA_ADDED 2414           // "\n新的数据被添加."

// The coordinate annotation.
#define IDS_ZZBD_NO_BLOCK 2225           // "\n不能插入坐标标注块: %s\n"
#define IDS_ZZBD_SIDE_PROMPT 2443        // "\r请点取标注方向或 [改参数(Q)]:<确定>"
#define IDS_ZZBD_SCALE 2444              // "\n输入标注文字比例<%.1f>:"
#define IDS_ZZBD_HEIGHT 2445             // "\n请输入标注字高<%.1f>:"
#define IDS_ZZBD_POINT_PROMPT 2446       // "\r请点取要标的坐标点或 [改参数(Q)]<退出>"
#define IDS_ZZBD_FIRST_POINT_PROMPT 2447 // "\r请点取要标的坐标点<退出>"

// The coordinate annotation's options dialog.
#define IDD_ZZBD 149
#define IDC_ZZBD_PRECISION 200
#define IDC_ZZBD_UNIT 201
#define IDC_ZZBD_AB 202
#define IDC_ZZBD_SURVEYING 203
#define IDC_ZZBD_XA_BELOW 204
#define IDC_ZZBD_HOTKEY 205
#define IDC_ZZBD_MOUSE 206
#define IDC_ZZBD_ORDINARY 207
#define IDC_ZZBD_USER 208
#define IDC_ZZBD_XA_ABOVE 209
#define IDC_ZZBD_WORLD 210
#define IDC_ZZBD_XY 211
#define IDC_ZZBD_PREVIEW_BOTTOM 212
#define IDC_ZZBD_PREVIEW_LINE 213
#define IDC_ZZBD_PREVIEW_TOP 214
#define IDC_ZZBD_CROSS 1002
#define IDC_ZZBD_STRETCH 1066
