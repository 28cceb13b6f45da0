// Ids of the layer tools' dialog templates, their controls, the pick button's bitmap and the
// layer walk list's menu commands; the templates are in resources/dialogs_layers.cpp.
#pragma once

// Copying objects to a layer.
#define IDD_COPY_TO_LAYER 134
#define IDC_COPY_LAYER_LIST 1000
#define IDC_COPY_PICK 1003
#define IDC_COPY_LAYER_NAME 1005

// The layer walk.
#define IDB_WALK_PICK 137
#define IDD_LAYER_WALK 142
#define IDC_WALK_PICK 1030
#define IDC_WALK_FILTER_TEXT 1033
#define IDC_WALK_FILTER 1035
#define IDC_WALK_PURGE 1038
#define IDC_WALK_RESTORE 1040
#define IDC_WALK_LIST 1042

// The layer statistics.
#define IDD_LAYER_STATS 141
#define IDC_STATS_LAYERS 1006
#define IDC_STATS_SELECTED 1043
#define IDC_STATS_OBJECTS 1045

// The layer walk list's menu.
#define ID_WALK_SAVE_SELECTION 101
#define ID_WALK_RELEASE 102
#define ID_WALK_RELEASE_ALL 103
#define ID_WALK_SELECT_ALL 104
#define ID_WALK_CLEAR 105
#define ID_WALK_INVERT 106
#define ID_WALK_UNREFERENCED 107
#define ID_WALK_SAVE_STATE 108
#define ID_WALK_STATISTICS 109
#define ID_WALK_COPY_AS_FILTER 110
#define ID_WALK_SAVE_FILTER 111
#define ID_WALK_DELETE_FILTER 112

// The layer-state manager and its small dialogs.
#define IDD_STATE_WARNING 131
#define IDD_LAYER_STATES 139
#define IDD_STATE_NAME 144
#define IDD_RESTORE_OPTIONS 145
#define IDD_STATE_RENAME 146
#define IDC_STATE_STATUS 1012 // the manager's status box; the name dialog's label
#define IDC_STATE_NAME 1006   // the name dialog's name; the rename dialog's old name
#define IDC_STATE_RENAME 1029
#define IDC_STATE_DELETE 1031
#define IDC_STATE_IMPORT 1032
#define IDC_STATE_EXPORT 1034
#define IDC_STATE_OPTIONS 1036
#define IDC_STATE_RESTORE 1037
#define IDC_STATE_CLOSE 1039
#define IDC_STATE_SAVE 1041
#define IDC_STATE_LIST 1042
#define IDC_STATE_NEW_NAME 1043
#define IDC_STATE_EDIT 1044
#define IDC_WARNING_TEXT 1063
#define IDC_STATE_NAME_MESSAGE 1064
#define IDC_RESTORE_ON 1046
#define IDC_RESTORE_FROZEN 1048
#define IDC_RESTORE_VIEWPORT 1050
#define IDC_RESTORE_LOCKED 1052
#define IDC_RESTORE_COLOUR 1054
#define IDC_RESTORE_LINETYPE 1056
#define IDC_RESTORE_LINEWEIGHT 1058
#define IDC_RESTORE_PLOT 1060
#define IDC_RESTORE_PLOT_STYLE 1062
