// view_standin.h - the recording CQL result view of the binding tests.
//
// Defined in the test program (view_standin.cpp), it attaches its own
// operations to the binding when the program starts, keeping what they are
// given. Like the real view it takes
// over what it is handed, under the face's guard: what it cannot keep (no
// memory) is destroyed after the guard's message.
#ifndef QUERY_TESTS_CORE_VIEW_STANDIN_H
#define QUERY_TESTS_CORE_VIEW_STANDIN_H

#include "drawables/drawable.h"
#include "values/reference.h"

#include <string>
#include <vector>

namespace testsupport {

struct Added {
    QueryDrawable *drawable;            // owned by the stand-in; NULL for a label
    std::string label;                  // the drawable's label or the text, "|", the note
    std::vector<QueryReference *> refs; // the rows' item data, in order
};

// What the view was given, in order.
std::vector<Added> &added();
// Destroys what the view holds and forgets it.
void clearAdded();

} // namespace testsupport

#endif
