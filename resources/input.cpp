// input.cpp - the dialog templates of the input values dialog: the main
// dialog (a pane that scrolls over the lines, the group box and the five
// buttons, placed by the dialog's layout) and one template per kind of line.
// The prompt of every line is the static text IDC_QUERY_INPUT_PROMPT; prompts
// start at 2 and controls at 40 dialog units in every kind, so lines align.
#include "resources/resources.h"

// Builds constant dialog templates for a form that is put together from separate lines. Each
// control table is tied to a resource below by its address and its counted length, so a control
// added to a table needs no other change to be counted. The lines keep a common grid, and the
// resource's width and height must be kept in step with the controls by hand. COUNT works on a
// true array only: given a pointer it would divide the pointer's size and yield a wrong count.
#define COUNT(a) static_cast<int>(sizeof a / sizeof a[0])

namespace {
// The pane is only 4 units high here and the group box starts right below it at 4. The box ends at
// 28, inside the dialog's height of 32, and encloses the buttons, which run from 12 to 24.
const WDialog_Control kMain[] = {
    {IDC_QUERY_INPUT_LINES, "PANE", "", 0, 0, 190, 4},
    {IDC_QUERY_INPUT_GROUP, "GROUPBOX", "", 2, 4, 186, 24},
    {IDC_QUERY_INPUT_OK, "BUTTON", "dic:query:inputOkLabel", 4, 12, 24, 12},
    {IDC_QUERY_INPUT_CANCEL, "BUTTON", "dic:query:inputCancelLabel", 40, 12, 24, 12},
    {IDC_QUERY_INPUT_RESET, "BUTTON", "dic:query:inputResetLabel", 80, 12, 24, 12},
    {IDC_QUERY_INPUT_DEFAULT, "BUTTON", "dic:query:inputDefaultLabel", 120, 12, 24, 12},
    {IDC_QUERY_INPUT_HELP, "BUTTON", "dic:query:inputHelpLabel", 160, 12, 24, 12},
};
// A separator has a prompt and no control of its own; starting at 8 leaves a gap above the text.
const WDialog_Control kSeparator[] = {
    {IDC_QUERY_INPUT_PROMPT, "STATIC", "", 2, 8, 31, 10},
};
// The captions are the plain words true and false, not dictionary keys as on the buttons.
const WDialog_Control kBoolean[] = {
    {IDC_QUERY_INPUT_PROMPT, "STATIC", "", 2, 0, 26, 11},
    {IDC_QUERY_INPUT_TRUE, "RADIOBUTTON", "true", 40, 0, 31, 11},
    {IDC_QUERY_INPUT_FALSE, "RADIOBUTTON", "false", 110, 0, 31, 11},
};
const WDialog_Control kString[] = {
    {IDC_QUERY_INPUT_PROMPT, "STATIC", "", 2, 0, 28, 12},
    {IDC_QUERY_INPUT_STRING, "EDIT", "", 40, 0, 140, 12},
};
// The field stops at 155 so that the paste button fits from 156 to 180, the right edge that the
// plain string field also has.
const WDialog_Control kReference[] = {
    {IDC_QUERY_INPUT_PROMPT, "STATIC", "", 2, 0, 31, 12},
    {IDC_QUERY_INPUT_REFERENCE, "EDIT_READONLY", "", 40, 0, 115, 12},
    {IDC_QUERY_INPUT_PASTE, "BUTTON", "dic:query:inputPasteLabel", 156, 0, 24, 12},
};
// The box's height of 59 exceeds the 14 of its template. In Windows dialog templates a combo box's
// height takes in its dropped list, so it is not the height of the line.
const WDialog_Control kMenu[] = {
    {IDC_QUERY_INPUT_PROMPT, "STATIC", "", 2, 0, 26, 10},
    {IDC_QUERY_INPUT_MENU, "COMBOBOX", "", 40, 0, 140, 59},
};
const WDialog_Control kList[] = {
    {IDC_QUERY_INPUT_PROMPT, "STATIC", "", 2, 2, 28, 14},
    {IDC_QUERY_INPUT_LIST, "LISTBOX", "", 40, 2, 140, 66},
};
// The browse button ends at 164 + 16 = 180, in line with the other kinds.
const WDialog_Control kFile[] = {
    {IDC_QUERY_INPUT_PROMPT, "STATIC", "", 2, 0, 31, 12},
    {IDC_QUERY_INPUT_FILE, "EDIT", "", 40, 0, 115, 12},
    {IDC_QUERY_INPUT_BROWSE, "BUTTON", "...", 164, 0, 16, 12},
};
const WDialog_Control kCheck[] = {
    {IDC_QUERY_INPUT_PROMPT, "STATIC", "", 2, 0, 26, 11},
    {IDC_QUERY_INPUT_CHECK, "CHECKBOX", "", 40, 0, 16, 8},
};
} // namespace

extern "C" {
const WDialog_Resource IDD_QUERY_QUERYINPUTVALUES = {
    "IDD_QUERY_QUERYINPUTVALUES", "Enter Values:", "MS Sans Serif", 8, 190, 32, COUNT(kMain), kMain};
const WDialog_Resource IDD_QUERY_INPUT_SEPARATOR = {
    "IDD_QUERY_INPUT_SEPARATOR", "", "MS Sans Serif", 8, 182, 23, COUNT(kSeparator), kSeparator};
const WDialog_Resource IDD_QUERY_INPUT_BOOLEAN = {"IDD_QUERY_INPUT_BOOLEAN", "",      "MS Sans Serif", 8, 182, 11,
                                                  COUNT(kBoolean),           kBoolean};
const WDialog_Resource IDD_QUERY_INPUT_STRING = {"IDD_QUERY_INPUT_STRING", "",     "MS Sans Serif", 8, 182, 14,
                                                 COUNT(kString),           kString};
const WDialog_Resource IDD_QUERY_INPUT_REFERENCE = {
    "IDD_QUERY_INPUT_REFERENCE", "", "MS Sans Serif", 8, 182, 14, COUNT(kReference), kReference};
const WDialog_Resource IDD_QUERY_INPUT_MENU = {"IDD_QUERY_INPUT_MENU", "",   "MS Sans Serif", 8, 182, 14,
                                               COUNT(kMenu),           kMenu};
const WDialog_Resource IDD_QUERY_INPUT_LIST = {"IDD_QUERY_INPUT_LIST", "",   "MS Sans Serif", 8, 182, 70,
                                               COUNT(kList),           kList};
const WDialog_Resource IDD_QUERY_INPUT_FILE = {"IDD_QUERY_INPUT_FILE", "",   "MS Sans Serif", 8, 186, 12,
                                               COUNT(kFile),           kFile};
const WDialog_Resource IDD_QUERY_INPUT_CHECK = {"IDD_QUERY_INPUT_CHECK", "",    "MS Sans Serif", 8, 186, 10,
                                                COUNT(kCheck),           kCheck};
}
