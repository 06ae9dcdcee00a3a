// print.cpp - the dialog template of the print dialog: the destination
// (printer, clipboard or a file of the chosen format), the all-items box,
// orientation and shrinking, and OK, Cancel and Help.
#include "resources/resources.h"

namespace {
// Lays out the print dialog as constant data: a table of controls and the resource that points to
// it with its counted length. Seven radio buttons form three separate choices, and each choice
// sits inside its own group box, which comes before its buttons in the table. The two lower boxes
// stand side by side, from 4 to 100 and from 105 to 201, so they end with the upper box at 201.
const WDialog_Control kControls[] = {
    {IDC_QUERY_PRINT_DESTINATION, "GROUPBOX", "", 4, 2, 197, 68},
    {IDC_QUERY_PRINT_PRINT, "RADIOBUTTON", "dic:query:printPrintLabel", 10, 12, 88, 10},
    {IDC_QUERY_PRINT_COPY, "RADIOBUTTON", "dic:query:printCopyLabel", 10, 24, 88, 10},
    {IDC_QUERY_PRINT_SAVE, "RADIOBUTTON", "dic:query:printSaveLabel", 10, 36, 88, 10},
    {IDC_QUERY_PRINT_FORMATLABEL, "STATIC", "dic:query:printFormatLabel", 104, 12, 90, 9},
    {IDC_QUERY_PRINT_FORMAT, "COMBOBOX", "", 104, 23, 92, 60},
    {IDC_QUERY_PRINT_FILELABEL, "STATIC", "dic:query:printFileLabel", 10, 53, 22, 9},
    {IDC_QUERY_PRINT_FILE, "EDIT", "", 34, 51, 142, 12},
    {IDC_QUERY_PRINT_CHOOSE, "BUTTON", "...", 179, 51, 17, 12},
    {IDC_QUERY_PRINT_ALLITEMS, "CHECKBOX", "dic:query:printAllitemsLabel", 10, 75, 120, 10},
    {IDC_QUERY_PRINT_ORIENTATION, "GROUPBOX", "dic:query:printOrientationLabel", 4, 89, 96, 42},
    {IDC_QUERY_PRINT_PORTRAIT, "RADIOBUTTON", "dic:query:printPortraitLabel", 10, 101, 86, 10},
    {IDC_QUERY_PRINT_LANDSCAPE, "RADIOBUTTON", "dic:query:printLandscapeLabel", 10, 114, 86, 10},
    {IDC_QUERY_PRINT_SHRINK, "GROUPBOX", "dic:query:printShrinkLabel", 105, 89, 96, 42},
    {IDC_QUERY_PRINT_COMBINED, "RADIOBUTTON", "dic:query:printCombinedLabel", 111, 101, 86, 10},
    {IDC_QUERY_PRINT_SEPARATE, "RADIOBUTTON", "dic:query:printSeparateLabel", 111, 114, 86, 10},
    {IDC_QUERY_PRINT_OK, "BUTTON", "dic:query:printOkLabel", 8, 138, 58, 15},
    {IDC_QUERY_PRINT_CANCEL, "BUTTON", "dic:query:printCancelLabel", 73, 138, 58, 15},
    {IDC_QUERY_PRINT_HELP, "BUTTON", "dic:query:printHelpLabel", 139, 138, 58, 15},
};
} // namespace

// The size must enclose the controls: the boxes reach 201 of 205 units across, and the bottom
// buttons 138 + 15 = 153 of 159 down. Moving a control past these limits means changing them here
// too.
extern "C" const WDialog_Resource IDD_QUERY_PRINT = {
    "IDD_QUERY_PRINT",
    "Print:",
    "MS Sans Serif",
    8,
    205,
    159,
    static_cast<int>(sizeof kControls / sizeof kControls[0]),
    kControls,
};
