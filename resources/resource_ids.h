/*
 * Numbers the resources, controls and commands that the templates, the menu and the string table
 * refer to. Each kind of resource is looked up separately, so numbers may repeat between kinds:
 * 102 is both IDD_MAIN and the string "Acres".
 */
#pragma once

// Identifiers of the program's resources, controls and commands.

// Dialog templates
#define IDD_ABOUT 100
#define IDD_MAIN 102

// Menu, icon
#define IDR_MAIN_MENU 129
#define IDI_APP 128

// Strings
#define IDS_SYS_ABOUT 101
// The string table gives 102 to 141 to the unit labels as bare numbers, so a new string must avoid
// that range too.
#define IDS_TIP_CALCULATE 142
#define IDS_TIP_FROM_UNIT 143
#define IDS_TIP_TO_UNIT 144
#define IDS_TIP_VALUE 145
#define IDS_TIP_RESULT 146
#define IDS_TIP_AREA 147
#define IDS_TIP_DISTANCE 148
#define IDS_TIP_SPEED 149
#define IDS_TIP_TEMPERATURE 150
#define IDS_TIP_TIME 151
#define IDS_TIP_VOLUME 152
#define IDS_TIP_WEIGHT 153
#define IDS_UNSUPPORTED_OPERATION 61473
#define IDP_INTERNAL_ERROR 61704
#define IDP_ENTER_NUMBER 61713
#define IDP_ENTER_NUMBER_RANGE 61715

// Controls of the main form
#define IDC_VALUE_LABEL 1000
#define IDC_RESULT_LABEL 1001
#define IDC_FROM_LABEL 1002
#define IDC_TO_LABEL 1003
#define IDC_FROM_UNIT 1005
#define IDC_TO_UNIT 1006
#define IDC_VALUE 1007
#define IDC_RESULT 1008
#define IDC_UNITS_GROUP 1009
#define IDC_AREA 1013
#define IDC_DISTANCE 1014
#define IDC_SPEED 1015
#define IDC_TEMPERATURE 1016
#define IDC_TIME 1017
#define IDC_VOLUME 1018
#define IDC_WEIGHT 1019
#define IDC_EXIT 1020
#define IDC_CLOCK 1022
#define IDC_CALCULATE 1023

// Menu and system-menu commands
#define ID_FILE_EXIT 32771
#define ID_HELP_ABOUT 32773
// Windows uses the low four bits of a system-menu command itself, so the number must be a multiple
// of 16.
#define IDM_SYS_ABOUT 16
