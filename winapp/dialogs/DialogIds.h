#pragma once

// Resource and control ids of the options dialog and the About box, shared by Dialogs.rc and the
// code. Control ids are the dialogs' own; the two dialog templates are the only resources here.

#define IDD_ABOUTBOX 100
#define IDD_PROGRAM_OPTIONS 130

// The options dialog.
#define IDC_USE_ALL 1012
#define IDC_RESERVE 1013
#define IDC_LINES 1014
#define IDC_BET 1015
#define IDC_LOWER_STAKES 1016
#define IDC_REFILL_BUCKET 1017
#define IDC_STOCKPILE_MODE 1018
#define IDC_STOCKPILE_RANK 1019
#define IDC_PLAY_SOUND_BUTTON 1036
#define IDC_BROWSE_SOUND 1037
#define IDC_SOUND_FILE 1040
#define IDC_PLAY_TIME 1041
#define IDC_ALWAYS_PLAY_AGAIN 1042
#define IDC_ALWAYS_ON_TOP 1043
#define IDC_ALWAYS_HINT 1044
#define IDC_PLAY_SPEED 1045
#define IDC_PLAY_SOUND_ON_START 1047
#define IDC_DEFAULT 1161
#define IDC_MINIMIZE_TO_TRAY 1263
#define IDC_SPEED_GROUP 1001
// The template pack: a folder of pictures in place of the compiled-in ones.
#define IDC_TEMPLATE_PACK 1300
#define IDC_BROWSE_PACK 1301

// The About box.
#define IDC_NOTICE_TRADEMARK 999
#define IDC_NOTICE_LEGAL 1000
#define IDC_WEBSITE_LINK 1062
#define IDC_CONTACT_LINK 1063
#define IDC_ABOUT_ICON 1070
#define IDC_ABOUT_NAME 1071
#define IDC_ABOUT_COPYRIGHT 1072
