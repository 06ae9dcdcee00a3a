/*
 * resources.h - the library's dialog templates. Sizes and places are in
 * dialog units; the control ids are the ones the view code addresses.
 */
#ifndef QUERY_RESOURCES_RESOURCES_H
#define QUERY_RESOURCES_RESOURCES_H

#include "platform/toolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

#define IDC_QUERY_CQLVIEW_INDEX 1009
#define IDC_QUERY_CQLVIEW_ITEM 1010
#define IDC_QUERY_CQLVIEW_SPLITTER 1031

extern const WDialog_Resource IDD_QUERY_QUERYCQLVIEW;

/* The print dialog. */
#define IDC_QUERY_PRINT_PRINT 1015
#define IDC_QUERY_PRINT_COPY 1008
#define IDC_QUERY_PRINT_SAVE 1009
#define IDC_QUERY_PRINT_FORMATLABEL 1025
#define IDC_QUERY_PRINT_FORMAT 1026
#define IDC_QUERY_PRINT_FILELABEL 65535
#define IDC_QUERY_PRINT_FILE 1055
#define IDC_QUERY_PRINT_CHOOSE 1056
#define IDC_QUERY_PRINT_ALLITEMS 1048
#define IDC_QUERY_PRINT_ORIENTATION 1020
#define IDC_QUERY_PRINT_PORTRAIT 1049
#define IDC_QUERY_PRINT_LANDSCAPE 1050
#define IDC_QUERY_PRINT_SHRINK 1021
#define IDC_QUERY_PRINT_COMBINED 1051
#define IDC_QUERY_PRINT_SEPARATE 1053
#define IDC_QUERY_PRINT_DESTINATION 1024
#define IDC_QUERY_PRINT_OK 1057
#define IDC_QUERY_PRINT_CANCEL 1058
#define IDC_QUERY_PRINT_HELP 1059

extern const WDialog_Resource IDD_QUERY_PRINT;

/* The input values dialog and its line templates. */
#define IDC_QUERY_INPUT_LINES 1030 /* the pane that scrolls over the lines */
#define IDC_QUERY_INPUT_GROUP 1023
#define IDC_QUERY_INPUT_OK 1024
#define IDC_QUERY_INPUT_CANCEL 1025
#define IDC_QUERY_INPUT_RESET 1026
#define IDC_QUERY_INPUT_DEFAULT 1027
#define IDC_QUERY_INPUT_HELP 1029
#define IDC_QUERY_INPUT_PROMPT 1005
#define IDC_QUERY_INPUT_TRUE 1001
#define IDC_QUERY_INPUT_FALSE 1002
#define IDC_QUERY_INPUT_STRING 1004
#define IDC_QUERY_INPUT_REFERENCE 1062
#define IDC_QUERY_INPUT_PASTE 1100
#define IDC_QUERY_INPUT_MENU 1034
#define IDC_QUERY_INPUT_LIST 1032
#define IDC_QUERY_INPUT_FILE 1063
#define IDC_QUERY_INPUT_BROWSE 1064
#define IDC_QUERY_INPUT_CHECK 1065

extern const WDialog_Resource IDD_QUERY_QUERYINPUTVALUES;
extern const WDialog_Resource IDD_QUERY_INPUT_SEPARATOR;
extern const WDialog_Resource IDD_QUERY_INPUT_BOOLEAN;
extern const WDialog_Resource IDD_QUERY_INPUT_STRING;
extern const WDialog_Resource IDD_QUERY_INPUT_REFERENCE;
extern const WDialog_Resource IDD_QUERY_INPUT_MENU;
extern const WDialog_Resource IDD_QUERY_INPUT_LIST;
extern const WDialog_Resource IDD_QUERY_INPUT_FILE;
extern const WDialog_Resource IDD_QUERY_INPUT_CHECK;

#ifdef __cplusplus
}
#endif

#endif
