// Ids of the host's own dialog templates and their controls (the module VorlResources.dll in the
// host folder).
#pragma once

#define IDD_HOST_LAYERS 100
#define IDC_HOST_LAYER_LIST 1000
#define IDC_HOST_LAYER_ON 1001
#define IDC_HOST_LAYER_OFF 1002
#define IDC_HOST_LAYER_FREEZE 1003
#define IDC_HOST_LAYER_THAW 1004
#define IDC_HOST_LAYER_LOCK 1005
#define IDC_HOST_LAYER_UNLOCK 1006
#define IDC_HOST_LAYER_CURRENT 1007
#define IDC_HOST_LAYER_COLOUR_TEXT 1008
#define IDC_HOST_LAYER_COLOUR 1009
