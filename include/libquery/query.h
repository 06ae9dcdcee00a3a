/*
 * <libquery/query.h> - the one header a host includes (compile with
 * -I<prefix>/include, or take the flags from pkg-config or the CMake
 * package, which give the same directory and <prefix>/include/libquery).
 *
 * It declares what a host needs: the version and the one start and stop,
 * CQL runs, tables and the drawable kinds, reports, graphs, options, messages
 * and the error conventions. The other installed headers (under
 * <prefix>/include/libquery) are for extensions: drawable kinds, report
 * writers, CQL handlers; they are reachable from here under their own names
 * ("drawables/table.h", "platform/cql.h", ...).
 *
 * Threads: the library keeps process-wide state (the CQL engine, the report
 * list, the message dictionary, options). Call it from one thread at a
 * time; a host with several threads serialises its calls. Numbers in report
 * files never depend on the locale, and the library never changes the
 * process's locale.
 *
 * Units: sizes in reports and printed pictures are points (1/72 inch);
 * screen pictures are device units with y growing downward.
 *
 * Errors: a call that fails says so in its result (NULL, -1 or another
 * negative value) and through the message display (Query_SetMessageCallback
 * gives a host the level, the message key and the text). No exported
 * function lets a C++ exception out except the raising calls of the CQL
 * engine and the inputs, which a C host calls through their C forms
 * (CQL_TryEval, TextFileInput_TryOpen, ...: see platform/kernel.h).
 *
 * Ownership: a function that returns "new" text or a new object leaves it to
 * the caller (texts are freed with free(), objects with their _Destroy); a
 * "borrowed" result stays the library's. Query_GraphShapesSet takes the
 * shapes it is given (the library frees them); QueryGraph_ShapesSet copies
 * them (the caller keeps its own). Drawables handed to reports stay the
 * caller's.
 */
#ifndef LIBQUERY_QUERY_H
#define LIBQUERY_QUERY_H

#include "query/version.h"
#include "query/api.h"

#include "platform/kernel.h"
#include "platform/kernel/messages.h"
#include "platform/cql.h"
#include "values/types.h"
#include "drawables/drawable.h"
#include "drawables/table.h"
#include "drawables/text.h"
#include "drawables/list.h"
#include "drawables/histogram.h"
#include "drawables/pie.h"
#include "drawables/kiviat.h"
#include "graph/shapes.h"
#include "graph/graph.h"
#include "report/report.h"
#include "core/cql_binding.h"

#endif
