// graph_view.cpp - the dialog template of the graph view: zoom box, ordering,
// find button and node name above, the graph pane, the splitter bar and the
// neighbourhood pane below.
#include "resources/resources.h"

namespace {
const WDialog_Control kControls[] = {
    {IDC_QUERY_GRAPHVIEW_LINE, "STATIC", "", 1, 1, 228, 1},
    {IDC_QUERY_GRAPHVIEW_ZOOM, "CHECKBOX", "dic:query:graphZoomLabel", 3, 4, 45, 9},
    {IDC_QUERY_GRAPHVIEW_ORDER, "COMBOBOX", "", 83, 3, 61, 12},
    {IDC_QUERY_GRAPHVIEW_FIND, "BUTTON", "dic:query:graphFindLabel", 185, 4, 38, 10},
    {IDC_QUERY_GRAPHVIEW_NAME, "EDIT", "", 1, 18, 228, 12},
    {IDC_QUERY_GRAPHVIEW_GRAPH, "GraphX", "", 1, 32, 228, 106},
    {IDC_QUERY_GRAPHVIEW_SPLITTER, "WSplitterH", "", 1, 138, 228, 2},
    {IDC_QUERY_GRAPHVIEW_NEIGHBOURS, "GraphX", "", 1, 140, 228, 49},
};
} // namespace

extern "C" const WDialog_Resource IDD_QUERY_QUERYGRAPHVIEW = {
    "IDD_QUERY_QUERYGRAPHVIEW",
    "queryGraphView",
    "MS Sans Serif",
    8,
    230,
    190,
    static_cast<int>(sizeof kControls / sizeof kControls[0]),
    kControls,
};
