// Ids of the dialog test program's resources: a sample dialog with a control of every kind, a
// dialog it opens, a dialog with a menu bar, a dialog that cannot be made, and the menus, icon and
// bitmap they use.
#pragma once

namespace dialog_test {

// The sample dialog.
inline constexpr int kSampleDialog = 200;
inline constexpr int kPick = 1001;   // ends the dialog with 3, then reads the controls
inline constexpr int kNested = 1002; // opens the nested dialog
inline constexpr int kBitmapButton = 1003;
inline constexpr int kDisabled = 1004;   // a disabled button
inline constexpr int kHidden = 1005;     // a hidden static
inline constexpr int kCheck = 1010;      // automatic check box
inline constexpr int kThreeState = 1011; // automatic three-state check box
inline constexpr int kRadioA = 1012;     // first radio group: 1012, 1013, 1014
inline constexpr int kRadioB = 1013;
inline constexpr int kRadioC = 1014;
inline constexpr int kRadioD = 1015; // second radio group: 1015, 1016
inline constexpr int kRadioE = 1016;
inline constexpr int kLabel = 1020;
inline constexpr int kIcon = 1021;
inline constexpr int kClickableLabel = 1022;
inline constexpr int kText = 1030;         // edit of a text member
inline constexpr int kNumber = 1031;       // edit of an int member, 1 to 100
inline constexpr int kReal = 1032;         // edit of a double member
inline constexpr int kReadOnly = 1033;     // read-only multi-line edit
inline constexpr int kExtendedList = 1040; // sorted, notifying, extended selection
inline constexpr int kSingleList = 1041;   // sorted, notifying, single selection, filled from the template
inline constexpr int kDropDown = 1050;     // sorted drop-down combo box
inline constexpr int kDropList = 1051;     // drop-down list filled from the template
inline constexpr int kListView = 1060;     // report view, single selection, ascending order
inline constexpr int kTabs = 1070;
inline constexpr int kRichEdit = 1080; // read-only rich edit
inline constexpr int kMenuList = 1090; // multiple-selection list with a popup menu

// The nested dialog: an edit and OK / Cancel.
inline constexpr int kNestedDialog = 201;
inline constexpr int kNestedName = 100;

// The dialog with a menu bar and a system menu.
inline constexpr int kMenuDialog = 202;
inline constexpr int kMenuBar = 300;
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kGrayedAtOpen = 57602; // grayed by the dialog when its popup opens
inline constexpr int kExit = 1010;
inline constexpr int kAboutItem = 16; // added to the system menu

// A template with a control of a class that does not exist.
inline constexpr int kBrokenDialog = 203;
// A template the table does not have.
inline constexpr int kMissingDialog = 299;

// A dialog for Windows-level tests: a default OK button, Cancel, an edit, a number edit.
inline constexpr int kPlainDialog = 204;
inline constexpr int kPlainEdit = 10;
inline constexpr int kPlainNumber = 11;

// A dialog whose controls have tooltips.
inline constexpr int kTipDialog = 205;
inline constexpr int kTipButton = 20;

inline constexpr int kIconId = 218;
inline constexpr int kBitmapId = 137;

} // namespace dialog_test
