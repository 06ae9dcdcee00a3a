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

#define IDC_QUERY_GRAPHVIEW_ZOOM 1014
#define IDC_QUERY_GRAPHVIEW_ORDER 1015
#define IDC_QUERY_GRAPHVIEW_FIND 1016
#define IDC_QUERY_GRAPHVIEW_NAME 1017
#define IDC_QUERY_GRAPHVIEW_GRAPH 1021
#define IDC_QUERY_GRAPHVIEW_NEIGHBOURS 1022
#define IDC_QUERY_GRAPHVIEW_LINE 1027
#define IDC_QUERY_GRAPHVIEW_SPLITTER 1032
extern const WDialog_Resource IDD_QUERY_QUERYGRAPHVIEW;

#define IDC_QUERY_MODULEVIEW_TEXT 1004
#define IDC_QUERY_MODULEVIEW_LINE_RULE 1028
#define IDC_QUERY_MODULEVIEW_LINE 1036
#define IDC_QUERY_MODULEVIEW_LINE_LABEL 1037
#define IDC_QUERY_MODULEVIEW_BACKWARD 1038
#define IDC_QUERY_MODULEVIEW_FORWARD 1039
#define IDC_QUERY_MODULEVIEW_SEARCH 1040
extern const WDialog_Resource IDD_QUERY_QUERYMODULEVIEW;

#ifdef __cplusplus
}
#endif

#endif
