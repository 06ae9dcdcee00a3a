// fuzz_load - arbitrary bytes as a table file given to load(path, name) in a
// text, as users load them: read from the file, added to the run database,
// queried back with sql, and every cell of both tables read through the
// library's table operations. Any outcome but the tables or a runtime error
// naming the file (a crash, a sanitizer report, a leak) is a finding.
#include "fuzz_types.hpp"
#include "fuzz_work.hpp"
#include "platform/cql/internal.hpp"

#include <cstdint>
#include <string>

namespace {
void walk(const char *global) {
    CQL_Value v = 0;
    if (CQL_GetGlobalVariable(global, &v) != CQL_tableType) __builtin_trap();
    auto *t = static_cast<CQL_Table *>(CQL_ToPtr(v));
    if (!t) __builtin_trap();
    for (int c = 0; c < t->ops->columnCount(t); ++c) {
        const char *name = t->ops->columnName(t, c);
        CQL_Type type = t->ops->columnTypeAt(t, c);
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
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = (fuzz::declare(), true);
    (void)ready;
    static const std::string dir = fuzz::workDirectory("fuzz_load");
    const std::string file = dir + "/input.tsv";
    fuzz::writeFile(file, data, size);
    if (CQL_SetDatabase(nullptr) != 0) __builtin_trap();
    const std::string text = "let t = load(\"" + file +
                             "\", \"loaded\");\n"
                             "let back = sql(\"SELECT * FROM loaded\");\n";
    CIO_Input *in = StringInput_Create(text.c_str(), "fuzz_load.cql");
    bool loaded = false;
    try {
        query::kernel::Frame frame;
        CQL_Eval(in, 0, nullptr, nullptr);
        loaded = true;
    } catch (const query::kernel::Exception &e) {
        // Only a file that is no table file may fail, and it must say so.
        if (e.id() != EX_CQL_RUNTIME) __builtin_trap();
        if (e.text().find(file) == std::string::npos) __builtin_trap();
    }
    CIO_InputDestroy(in);
    if (loaded) {
        walk("t");
        walk("back");
    }
    return 0;
}
