/* The version of libquery's C face, for hosts that check it at compile time
 * (the macros) and at run time (Query_Version, <core/cql_binding.h>). The
 * build checks that these numbers are the project's version. */
#ifndef QUERY_VERSION_H
#define QUERY_VERSION_H

#define QUERY_VERSION_MAJOR 0
#define QUERY_VERSION_MINOR 1
#define QUERY_VERSION_PATCH 0
/* "0.1.0" */
#define QUERY_VERSION_STRING "0.1.0"
/* One number that grows with every release: 10000 * major + 100 * minor + patch. */
#define QUERY_VERSION_NUMBER (QUERY_VERSION_MAJOR * 10000 + QUERY_VERSION_MINOR * 100 + QUERY_VERSION_PATCH)

#endif
