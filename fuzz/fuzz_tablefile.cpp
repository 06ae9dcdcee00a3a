// fuzz_tablefile - feeds arbitrary bytes to the table file reader and walks
// every cell of what it reads, through the same operations the library uses.
#include "fuzz_types.hpp"
#include "platform/cql/internal.hpp"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = (fuzz::declare(), true);
    (void)ready;
    std::string error;
    cql::MemTable *read = cql::readTableFile(reinterpret_cast<const char *>(data), size, "fuzz.tsv", 1, error);
    if (!read) {
        if (error.empty()) __builtin_trap(); // a failure must say why
        return 0;
    }
    CQL_Table *t = &read->table;
    for (int c = 0; c < t->ops->columnCount(t); ++c) {
        const char *name = t->ops->columnName(t, c);
        CQL_Type type = t->ops->columnType(t, name);
        CQL_Accessor *a = t->ops->columnAccessor(t, name);
        if (!type || !a) __builtin_trap();
        CQL_Cursor *cursor = nullptr;
        CQL_Cursor *row = CQL_Row_First(t, &cursor);
        while (cursor && !cursor->ops->atEnd(cursor)) {
            std::free(type->toText(row->ops->valueOf(row, a)));
            cursor->ops->advance(cursor);
            row = cursor;
        }
        if (cursor) cursor->ops->release(cursor);
        t->ops->releaseAccessor(t, a);
    }
    t->ops->attribute(t, "TITLE");
    cql::releaseTable(t);
    return 0;
}
