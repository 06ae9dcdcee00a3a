// module_view.cpp - the dialog template of the module view: the line field,
// the two search buttons and the search text above the module's text.
#include "resources/resources.h"

namespace {
const WDialog_Control kControls[] = {
    {IDC_QUERY_MODULEVIEW_LINE_RULE, "STATIC", "", 2, 2, 232, 1},
    {IDC_QUERY_MODULEVIEW_LINE_LABEL, "STATIC", "dic:query:moduleLineLabel", 3, 8, 26, 9},
    {IDC_QUERY_MODULEVIEW_LINE, "EDIT", "", 32, 5, 27, 12},
    {IDC_QUERY_MODULEVIEW_BACKWARD, "BUTTON", "dic:query:moduleSearchBLabel", 61, 5, 62, 12},
    {IDC_QUERY_MODULEVIEW_FORWARD, "BUTTON", "dic:query:moduleSearchFLabel", 124, 5, 56, 12},
    {IDC_QUERY_MODULEVIEW_SEARCH, "EDIT", "", 182, 5, 52, 12},
    {IDC_QUERY_MODULEVIEW_TEXT, "TEXTVIEW", "", 2, 19, 232, 140},
};
} // namespace

extern "C" const WDialog_Resource IDD_QUERY_QUERYMODULEVIEW = {
    "IDD_QUERY_QUERYMODULEVIEW",
    "quendModuleView",
    "MS Sans Serif",
    8,
    236,
    161,
    static_cast<int>(sizeof kControls / sizeof kControls[0]),
    kControls,
};
