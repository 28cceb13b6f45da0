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
