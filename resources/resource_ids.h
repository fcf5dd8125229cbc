// Numeric ids of the program's resources, commands and dialog controls.
// Resource kinds each have their own id space, so one number can name a menu, a string and a dialog.
#pragma once

#include "platform/user/constants.h"

// ---------------------------------------------------------------------------------------------
// The class library's standard command, string and window ids that the program's resources use.
// Guarded: the framework layer may define the same names with the same values.

#ifndef ID_SEPARATOR
#define ID_SEPARATOR 0
#endif
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#ifndef ID_FILE_NEW
#define ID_FILE_NEW 0xE100
#endif
#ifndef ID_FILE_OPEN
#define ID_FILE_OPEN 0xE101
#endif
#ifndef ID_FILE_CLOSE
#define ID_FILE_CLOSE 0xE102
#endif
#ifndef ID_FILE_SAVE
#define ID_FILE_SAVE 0xE103
#endif
#ifndef ID_FILE_SAVE_AS
#define ID_FILE_SAVE_AS 0xE104
#endif
#ifndef ID_FILE_PRINT_SETUP
#define ID_FILE_PRINT_SETUP 0xE106
#endif
#ifndef ID_FILE_PRINT
#define ID_FILE_PRINT 0xE107
#endif
#ifndef ID_FILE_PRINT_DIRECT
#define ID_FILE_PRINT_DIRECT 0xE108
#endif
#ifndef ID_FILE_PRINT_PREVIEW
#define ID_FILE_PRINT_PREVIEW 0xE109
#endif
#ifndef ID_FILE_MRU_FILE1
#define ID_FILE_MRU_FILE1 0xE110
#endif
#ifndef ID_EDIT_COPY
#define ID_EDIT_COPY 0xE122
#endif
#ifndef ID_EDIT_CUT
#define ID_EDIT_CUT 0xE123
#endif
#ifndef ID_EDIT_PASTE
#define ID_EDIT_PASTE 0xE125
#endif
#ifndef ID_EDIT_SELECT_ALL
#define ID_EDIT_SELECT_ALL 0xE12A
#endif
#ifndef ID_EDIT_UNDO
#define ID_EDIT_UNDO 0xE12B
#endif
#ifndef ID_WINDOW_ARRANGE
#define ID_WINDOW_ARRANGE 0xE131
#endif
#ifndef ID_WINDOW_CASCADE
#define ID_WINDOW_CASCADE 0xE132
#endif
#ifndef ID_WINDOW_TILE_HORZ
#define ID_WINDOW_TILE_HORZ 0xE133
#endif
#ifndef ID_APP_ABOUT
#define ID_APP_ABOUT 0xE140
#endif
#ifndef ID_APP_EXIT
#define ID_APP_EXIT 0xE141
#endif
#ifndef ID_CONTEXT_HELP
#define ID_CONTEXT_HELP 0xE145
#endif
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif
#ifndef ID_INDICATOR_CAP
#define ID_INDICATOR_CAP 0xE701
#endif
#ifndef ID_INDICATOR_NUM
#define ID_INDICATOR_NUM 0xE702
#endif
#ifndef ID_INDICATOR_SCRL
#define ID_INDICATOR_SCRL 0xE703
#endif
#ifndef ID_VIEW_TOOLBAR
#define ID_VIEW_TOOLBAR 0xE800
#endif
#ifndef AFX_IDW_TOOLBAR
#define AFX_IDW_TOOLBAR 0xE800
#endif
#ifndef AFX_IDW_STATUS_BAR
#define AFX_IDW_STATUS_BAR 0xE801
#endif
#ifndef AFX_IDW_DOCKBAR_TOP
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#endif
#ifndef AFX_IDW_DOCKBAR_LEFT
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#endif
#ifndef AFX_IDW_DOCKBAR_RIGHT
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#endif
#ifndef AFX_IDW_DOCKBAR_BOTTOM
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#endif
#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif
// Data-exchange messages of the dialogs, at the framework's own ids.
#ifndef AFX_IDP_PARSE_INT
#define AFX_IDP_PARSE_INT 0xF110
#endif
#ifndef AFX_IDP_PARSE_INT_RANGE
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#endif
#ifndef AFX_IDP_PARSE_REAL
#define AFX_IDP_PARSE_REAL 0xF111
#endif
#ifndef AFX_IDP_PARSE_REAL_RANGE
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#endif
#ifndef AFX_IDP_PARSE_STRING_SIZE
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#endif

// ---------------------------------------------------------------------------------------------
// Frames, menus, accelerators, toolbars.

#define IDR_MAINFRAME 128 // main frame: menu without documents, Command toolbar, icon, title string
#define IDR_QLYTYPE 129   // document windows: menu, accelerators, icon, document string
#define IDR_COMMAND_TOOLBAR 128
#define IDR_MAIN_TOOLBAR 132
#define IDR_OBJECT_TOOLBAR 134
#define IDR_LIBRARY_TOOLBAR 179
#define IDR_LIBRARY_MAKER 152 // the library maker's menu bar
#define IDR_DOC_POPUP 169     // "DocPopup", the view's right-button menu
#define IDR_SHUFFLE 237       // "shuffle", the Action Control's list menu
#define QY_LIBRARY_MAKER_ACCEL "LIBRARYMAKER"

// ---------------------------------------------------------------------------------------------
// Commands.

#define ID_LIBRARY_POPUP_FINISHED 101 // posted by a library pop-up grid
#define ID_LIBRARY_MAKER_CLOSED 106   // posted by the library maker when it closes

#define ID_TOOL_RECTANGLE 32774
#define ID_TOOL_CIRCLE 32775
#define ID_TOOL_POLYGON 32776
#define ID_TOOL_SELECT 32777
#define ID_TOOL_FREEHAND_POLYGON 32778
#define ID_OBJECTS_BRING_TO_FRONT 32779
#define ID_OBJECTS_SEND_TO_BACK 32780
#define ID_OBJECTS_MOVE_BACKWARD 32781
#define ID_OBJECTS_MOVE_FORWARD 32782
#define ID_TOOL_ROUNDED_RECTANGLE 32785
#define ID_WINDOWS_MAIN_TOOLBAR 32788
#define ID_LIBRARY_NEW 32790
#define ID_LIBRARY_EDIT 32792
#define ID_LIBRARY_ADD_TO_TOOLBAR 32793 // also the library maker's "Add Library to Toolbar"
#define ID_FILE_NEW_LIBRARY 32795
#define ID_FILE_OPEN_LIBRARY 32796
#define ID_FILE_CLOSE_LIBRARY 32797
#define ID_FILE_SAVE_LIBRARY 32798
#define ID_EDIT_DELETE 32804
#define ID_FILE_IMPORT_FILE 32805
#define ID_FILE_SAVE_LIBRARY_AS 32806
#define ID_OBJECTS_KEY_COLOR 32807
#define ID_ALIGN_LEFT_EDGES 32808
#define ID_ALIGN_RIGHT_EDGES 32809
#define ID_ALIGN_TOP_EDGES 32810
#define ID_ALIGN_BOTTOM_EDGES 32811
#define ID_ALIGN_HORIZONTAL_CENTERS 32812
#define ID_ALIGN_VERTICAL_CENTERS 32813
#define ID_OBJECTS_ORIGINAL_SIZE 32814
#define ID_OBJECTS_ZOOM_IN 32815
#define ID_OBJECTS_ZOOM_OUT 32816
#define ID_OBJECTS_GROUP 32817
#define ID_OBJECTS_UNGROUP 32818
#define ID_FLIP_HORIZONTALLY 32821
#define ID_FLIP_VERTICALLY 32822
#define ID_TOOL_POLYGON_RESHAPE 32823
#define ID_ROTATE_CW 32824
#define ID_ROTATE_CCW 32825
#define ID_BACKGROUND_COLOR_PICKED 32827 // colour grids post these four
#define ID_OBJECT_COLOR_PICKED 32828
#define ID_PEN_COLOR_PICKED 32829
#define ID_FILL_COLOR_PICKED 32830
#define ID_OBJECTS_OBJECT_DETAILS 32831
#define ID_FILE_APPLET_DETAILS 32834
#define ID_VALUES_MODIFY 32835
#define ID_WINDOWS_COLOR_PALETTE 32836
#define ID_WINDOWS_RUN 32838
#define ID_FILE_EXPORT_OTHERS 32839
#define ID_FILE_EXPORT_JAVA 32840
#define ID_EDIT_VALUES 32841
#define ID_FILE_IMPORT 32842
#define ID_FILE_FIT_APPLET_TO_SELECTION 32843
#define ID_OBJECTS_ANIMATION 32844
#define ID_WINDOWS_OBJECT_TOOLBAR 32849
#define ID_WINDOWS_LIBRARY_TOOLBAR 32850
#define ID_WINDOWS_ACTION_CONTROL 32851
#define ID_ACTION_MOVE_UP 32857
#define ID_ACTION_MOVE_DOWN 32858
#define ID_LIBRARY_FIRST 32863 // library toolbar button n is ID_LIBRARY_FIRST + n - 1
#define ID_LIBRARY_LAST 32918
#define ID_TEXT_FONT 33003
#define ID_LAUNCH_WITH_FIRST 33004 // one per line of the Launch With list
#define ID_LAUNCH_WITH_LAST 33019
#define ID_LAUNCH_WITH_ADD 33020
#define ID_TOOL_TEXT 33021
#define ID_GRID_RIGHT 33023
#define ID_GRID_LEFT 33024
#define ID_GRID_UP 33025
#define ID_GRID_DOWN 33026
#define ID_HELP_SEARCH 33030
#define ID_HELP_CONTENTS 33034
#define ID_LAUNCH_WITH_BROWSER 33035
#define ID_TOOL_CROP 33036
#define ID_TOOL_LINE 33037
#define ID_EDIT_PASTE_REPLACE 33038 // "Paste Special"

// ---------------------------------------------------------------------------------------------
// Strings.

#define IDS_APPLET_RUNNING 135
#define IDS_KB 155
#define IDS_KB_FREE_ON 156
#define IDS_UNAVAILABLE 158
#define IDS_BUILD 166
#define IDS_SELECT_DOCUMENT_FIRST 167
#define IDS_ACTION_CONTROL_IN_RUN 168
#define IDS_SAVE_PROMPT_START 170
#define IDS_SAVE_PROMPT_END 171
#define IDS_LAUNCH_WITH_FILE 172
#define IDS_LAUNCH_WITH 173
#define IDS_LAUNCH_WITH_OPEN_FAILED 175
#define IDS_LAUNCH_WITH_PATH_UNFIT 176
#define IDS_PREFS_FILE 177
#define IDS_LIBRARY_NOT_FOUND 178
#define IDS_DETACH_FROM_LIBRARY 179
#define IDS_NOT_ENOUGH_MEMORY 180
#define IDS_SUPPORT_FILES_MISSING 186
#define IDS_INITIALIZATION_ERROR 187
#define IDS_PLACE_FILE 197
#define IDS_STARTUP_MOVIE 198
#define IDS_MOVIE_ENGINE_MISSING 199
#define IDS_NO_LIBRARY 200
#define IDS_ADD_LIBRARY_TO_PROJECT 203
#define IDS_LIBRARY_CREATE_FAILED 204
#define IDS_ACTIONS_NOT_PERMITTED 205
#define IDS_DISK_FULL 240
#define IDS_IMPORT_NOT_WRITTEN 241
#define IDS_DAMAGED_RECORDS_LEFT_OUT 242
#define IDS_GIF_NOT_WRITTEN 243
#define IDS_FRAME_GIF_NOT_WRITTEN 244
#define IDS_PICTURE_NOT_WRITTEN 245
#define IDS_DIR_INVALID 23040
#define IDS_DIR_CREATE_ASK 23041
#define IDS_DIR_CREATE_FAILED 23042
#define IDS_DIR_MISSING 23043

// ---------------------------------------------------------------------------------------------
// Dialog templates.

#define IDD_ABOUTBOX 100
#define IDD_COLOR_PALETTE 103
#define IDD_KEY_COLOR 153
#define IDD_OBJECT_DETAILS 154
#define IDD_ACTION_CONTROL 157       // small dialog base units
#define IDD_ACTION_CONTROL_LARGE 251 // horizontal dialog base unit above 9
#define IDD_TEXT_PROMPT 160
#define IDD_PARAMETERS 161
#define IDD_NUMBER_PROMPT 163
#define IDD_DELETE_ACTION_SETS 164
#define IDD_LINK_SPECIAL 165
#define IDD_APPLET_DETAILS 166
#define IDD_ANIMATION_SETTINGS 170
#define IDD_EXPORT_OTHERS 171
#define IDD_OTHER_VALUE 172
#define IDD_MODIFY_VALUE 173
#define IDD_MODIFY_VALUE_NO_NAME 174
#define IDD_VALUES 175
#define IDD_PROGRESS 224
#define IDD_SPLASH 234
#define IDD_DIR_PICKER 23046

// ---------------------------------------------------------------------------------------------
// Dialog controls.

// Splash window
#define IDC_SPLASH_TEXT2 192
#define IDC_SPLASH_STEP 193
#define IDC_SPLASH_HIDDEN 194
#define IDC_SPLASH_TEXT1 1078
// About box
#define IDC_ABOUT_MEMORY 196
#define IDC_ABOUT_DISK 197
// Action Control
#define IDC_AC_RUN 188
#define IDC_AC_OPEN_LIST 191
#define IDC_AC_OBJECT_NAME 1021
#define IDC_AC_ACTION_LIST 1024
#define IDC_AC_PLAY 1025
#define IDC_AC_LINK 1026
#define IDC_AC_STOP 1027
#define IDC_AC_IF 1028
#define IDC_AC_SETS 1029
#define IDC_AC_NUMBER 1030
#define IDC_AC_DURATION 1031
#define IDC_AC_PATH 1032
// Color Palette
#define IDC_PEN_SIZE_EDIT 1068
#define IDC_PEN_SIZE_SPIN 1069
// Key Color
#define IDC_USE_KEY_COLOR 1003
#define IDC_EYE_DROPPER 1007
#define IDC_CHOOSE_COLOR 1008
// Object Details
#define IDC_OBJECT_NAME 1016
#define IDC_OBJECT_APPLY 1018
#define IDC_OBJECT_LIST 1048
// Value dialogs and prompts
#define IDC_PROMPT_TEXT_EDIT 1036
#define IDC_PROMPT_LABEL 1037
#define IDC_PROMPT_NUMBER_EDIT 1046
#define IDC_VALUES_LIST 1048
#define IDC_VALUES_NEW 202
#define IDC_VALUE_NAME 1078
#define IDC_VALUE_TEXT 1079
#define IDC_VALUE_TYPE 1080
#define IDC_OTHER_VALUE_POPUP 1082
#define IDC_OTHER_VALUE_TEXT 1083
// Delete Action Sets
#define IDC_ACTION_SET_DELETE 3
#define IDC_ACTION_SET_LIST 1047
// Parameters
#define IDC_PARAMS_TEXT 1038
#define IDC_PARAMS_NAME 1070
#define IDC_PARAMS_CONSTANTS 1071
#define IDC_PARAMS_VALUES 1072
// Applet Details
#define IDC_SET_DEFAULT 3
#define IDC_COLOR_SWATCH 1020
#define IDC_ACCESS_URL 1036
#define IDC_ACCESS_LOCAL_FILE 1053
#define IDC_ACCESS_ONLINE 1054
#define IDC_APPLET_WIDTH 1055
#define IDC_APPLET_HEIGHT 1056
#define IDC_OPT_TRANSPARENT 1057
#define IDC_OPT_JAVA_ONLY 1058
#define IDC_OPT_SYSTEM_PALETTE 1059
#define IDC_URL_EDIT 1060
#define IDC_BACKGROUND_COLOR 1065
// Link Special
#define IDC_LINK_TARGET 1049
#define IDC_LINK_PAGE 1050
#define IDC_LINK_FRAME_NAME 1051
#define IDC_LINK_FRAME_LABEL 1052
// Animation Settings
#define IDC_ANIM_SPEED 1073
#define IDC_ANIM_CELLS 1074
#define IDC_ANIM_PLAY 1075
#define IDC_ANIM_SPEED_TEXT 1076
#define IDC_ANIM_CELLS_TEXT 1077
// Export Others
#define IDC_EXPORT_APPLET_FRAME 1084
#define IDC_EXPORT_SELECTED 1085
// Progress
#define IDC_PROGRESS_BAR 189
#define IDC_PROGRESS_TEXT 190
// Folder picker (the classic open dialog's controls, plus the folder edit)
#define IDC_PICKER_HELP 1038
#define IDC_PICKER_READ_ONLY 1040
#define IDC_PICKER_CURRENT_FOLDER 1088
#define IDC_PICKER_TYPE_LABEL 1089
#define IDC_PICKER_NAME_LABEL 1090
#define IDC_PICKER_DRIVE_LABEL 1091
#define IDC_PICKER_FILE_LIST 1120
#define IDC_PICKER_FOLDER_LIST 1121
#define IDC_PICKER_TYPE_COMBO 1136
#define IDC_PICKER_DRIVE_COMBO 1137
#define IDC_PICKER_NAME_EDIT 1152
#define IDC_PICKER_FOLDER_EDIT 23047

// ---------------------------------------------------------------------------------------------
// Pictures: bitmaps, icons and cursors (the art itself is drawn elsewhere).

#define IDB_ABOUT 105
#define IDB_BLANK_CELL 150
#define IDB_ACTION_CONTROL_BACKGROUND 213
#define IDB_EMPTY_SHEET 230
#define IDI_LIBRARY 128 // any library without a picture of its own: the program's icon
#define IDI_LIBRARY_MAKER 151
#define IDI_ANIMATION_LIBRARY 238
#define IDI_BUTTON_LIBRARY 239
#define IDC_DRAW_CURSOR 184
#define IDC_REMOVE_POINT_CURSOR 185
#define IDC_VERTEX_CURSOR 186
#define IDC_MOVE_PATH_CURSOR 243
#define IDC_DRAW_PATH_CURSOR 244
#define IDC_FREEHAND_CURSOR 246
#define IDC_CROP_CURSOR 251
#define IDC_EYE_DROPPER_CURSOR 1007

// ---------------------------------------------------------------------------------------------
// The program's private clipboard formats, used by number without registration. Their blocks name
// what they stand for inside this process only.

#define CF_QLYIMAGE 0x0200   // one library cell's full image, placed by the library maker
#define CF_QLYOBJECTS 0x0201 // objects copied from a document
