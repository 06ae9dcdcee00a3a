// cql - runs CQL query texts through libquery.
#include <cstdio>

int main(int argc, char **argv) {
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "cql: not built yet\n");
    return 2;
}
