// cql_view.cpp - the dialog template of the CQL result view: the index pane
// above, the splitter bar, the item pane below.
#include "resources/resources.h"

namespace {
const WDialog_Control kControls[] = {
    {IDC_QUERY_CQLVIEW_INDEX, "GraphX", "", 3, 3, 214, 73},
    {IDC_QUERY_CQLVIEW_SPLITTER, "WSplitterH", "", 3, 76, 214, 2},
    {IDC_QUERY_CQLVIEW_ITEM, "GraphX", "", 3, 78, 214, 61},
};
} // namespace

extern "C" const WDialog_Resource IDD_QUERY_QUERYCQLVIEW = {
    "IDD_QUERY_QUERYCQLVIEW",
    "queryCqlView",
    "MS Sans Serif",
    8,
    220,
    142,
    static_cast<int>(sizeof kControls / sizeof kControls[0]),
    kControls,
};
