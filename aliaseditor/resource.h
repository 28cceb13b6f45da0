// Resource ids of ShortcutPad: dialogs, menu and icon, controls, commands and the string table.
#pragma once

// Dialog templates, the menu and the icon.
#define IDD_ABOUTBOX 100
#define IDD_SHORTCUTPAD_DIALOG 102
#define IDR_MAINFRAME 131 // the main dialog's menu and the program's icon
#define IDD_ALIAS_DIALOG 132
#define IDD_SHELLCMD_DIALOG 133

// The about item of the system menu.
#define IDM_ABOUTBOX 0x0010

// Controls of the main dialog.
#define IDC_APPLY 3
#define IDC_DELETE 4
#define IDC_MODIFY 5
#define IDC_ADD 6
#define IDC_TAB 1004
#define IDC_CONFIRM 1005
#define IDC_LIST 1006
#define IDC_GROUP 1008
#define IDC_OK_BUTTON 1009
#define IDC_CLOSE_BUTTON 1010

// Controls of the alias and external-command dialogs.
#define IDC_HINT 1011
#define IDC_NAME 1012
#define IDC_COMMAND 1013
#define IDC_COMMAND_LIST 1014
#define IDC_PROMPT 1017
#define IDC_FLAG 1018

// Commands of the File menu and the help key.
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_FILE_IMPORT 32772
#define ID_FILE_EXPORT 32773
#define ID_APP_ABOUT 32775
#define ID_HELP 57670

// The string table.
#define IDS_ABOUTBOX 101
#define IDS_COL_ALIAS 102
#define IDS_COL_COMMAND 103
#define IDS_COL_HOST_COMMAND 104
#define IDS_COL_FLAG 105
#define IDS_COL_PROMPT 106
#define IDS_CAPTION 107 // every message box's caption, and the alias tab
#define IDS_TAB_SHELL 108
#define IDS_GROUP_ALIASES 109
#define IDS_GROUP_SHELL 110
#define IDS_ASK_OVERWRITE 111
#define IDS_CANCEL_DELETE 113
#define IDS_OPEN_FAILED 114
#define IDS_SAVED 115
#define IDS_HELP_FILE 116
#define IDS_BAD_FILE 117
#define IDS_SHELL_HINT 118
#define IDS_SHELL_NEW 119
#define IDS_SHELL_MODIFY 120
#define IDS_SHELL_INCOMPLETE 121
#define IDS_SHELL_NO_COMMAND 122
#define IDS_SHELL_NEW_HOST_COMMAND 123
#define IDS_SHELL_ALIAS 124
#define IDS_SHELL_EXISTS 125
#define IDS_SHELL_SUMMARY_ALIAS 126
#define IDS_SHELL_SUMMARY_CHANGED 127
#define IDS_SHELL_SUMMARY_COMMAND 128
#define IDS_SHELL_SUMMARY_FLAG 129
#define IDS_ALIAS_HINT 130
#define IDS_ALIAS_NEW 131
#define IDS_ALIAS_MODIFY 132
#define IDS_ALIAS_INCOMPLETE 133
#define IDS_ALIAS_NEW_COMMAND 134
#define IDS_ALIAS_EXISTS_ALIAS 135
#define IDS_ALIAS_EXISTS_COMMAND 136
#define IDS_ALIAS_EXISTS_REDEFINE 137
#define IDS_ALIAS_NOW_ALIAS 138
#define IDS_ALIAS_NOW_POINTS 139
#define IDS_CANCEL 140
#define IDS_ASK_DELETE 141
#define IDS_BAD_CHARACTER 142 // a comma in a field, or an alias that starts with ";"
