// result_view.h - the CQL result view as the binding and the built-ins call
// it: the view module's functions, linked into the library. The callers act
// only on the current view (Query_GetCQLView); without one, drawables are
// destroyed, labels dropped, nothing is shown.
#ifndef QUERY_CORE_RESULT_VIEW_H
#define QUERY_CORE_RESULT_VIEW_H

#include "views/cql_view.h"

#endif
