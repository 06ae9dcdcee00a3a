// help.cpp - cql --help NAME: the reference entry of a built-in function,
// from the reference page compiled into the program.
#include "tools/cql/help.hpp"
#include "tools/cql/reference.hpp"

#include <cstdio>
#include <strings.h>

extern const char *const cqlReferenceText; // docs/reference.md, generated at build time

int printReference(const char *name) {
    static const std::vector<cqlref::Entry> entries = cqlref::parse(cqlReferenceText);
    const cqlref::Entry *found = nullptr;
    for (const cqlref::Entry &e : entries)
        if (e.name == name) found = &e;
    if (!found) // "tablereport" finds TableReport
        for (const cqlref::Entry &e : entries)
            if (strcasecmp(e.name.c_str(), name) == 0) found = &e;
    if (found) {
        std::fputs(cqlref::plainText(*found).c_str(), stdout);
        return 0;
    }
    std::string near;
    for (const std::string &n : cqlref::nearest(entries, name)) near += (near.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "cql: no built-in function is named \"%s\"; the nearest names are %s\n", name,
                 near.c_str());
    return 2;
}
