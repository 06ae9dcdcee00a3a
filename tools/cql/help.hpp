// help.hpp - the reference entries that cql --help NAME prints.
#ifndef QUERY_TOOLS_CQL_HELP_HPP
#define QUERY_TOOLS_CQL_HELP_HPP

// Prints the reference entry of the built-in NAME (every declaration of the
// name, its arguments, result, messages and example) and returns 0; for an
// unknown NAME says which names are nearest and returns 2.
int printReference(const char *name);

#endif
