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

#ifdef __cplusplus
}
#endif

#endif
