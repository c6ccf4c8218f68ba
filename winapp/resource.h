// The resource ids of the program's window: its dialog template, menus, icon and controls. The
// numbers are the ones the window has always had; the dialogs of winapp/dialogs keep their own.
#pragma once

#define IDD_MAIN_WINDOW 102
#define IDI_WINDOW_ICON 128
#define IDR_MENU_BAR 129
#define IDR_TRAY_MENU 137

#define IDC_AUTOPLAY 1003
#define IDC_SHOW_HINT 1004
#define IDC_PLAY_HINT 1005
#define IDC_COLLAPSE 1006
#define IDC_DISPLAY_PANEL 1009

#define ID_PROGRAM_OPTIONS 32771
#define ID_REQUEST_FEATURE 32772
#define ID_ABOUT 32774
#define ID_WEBSITE 32775
#define ID_BUG_REPORT 32777
#define ID_GAME_PAGE 32778
#define ID_INSTRUCTIONS 32781
#define ID_TRAY_RESTORE 32789
#define ID_TRAY_OPTIONS 32791
#define ID_APP_EXIT 57665

// The bug-report window ("Send Bug Report", class "libBRDlg").
#define IDD_BUG_REPORT 170
#define IDC_REPORT_INTRO 1401
#define IDC_REPORT_TEXT 1402
#define IDC_REPORT_CONTACT_LABEL 1403
#define IDC_REPORT_CONTACT 1404
#define IDC_REPORT_STATUS 1405
