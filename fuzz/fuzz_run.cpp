// fuzz_run - parses and runs arbitrary texts with the engine's functions, in
// a work directory of its own that holds a small table file (t.tsv) and a
// database (code.db) for load and sql. Loops and calls are limited in steps
// and concatenations in length, so every text ends soon and small. Any
// outcome but a finished run or a syntax, runtime, stop or input error (a
// crash, a sanitizer report, a leak, another exception) is a finding.
#include "fuzz_types.hpp"
#include "fuzz_work.hpp"
#include "platform/cql/nodes.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace {
std::string prepare() {
    fuzz::declare();
    // What the texts print is of no interest.
    if (!std::freopen("/dev/null", "w", stdout)) __builtin_trap();
    const std::string &dir = fuzz::workDirectory("fuzz_run");
    const char table[] =
        "#@TITLE\tsmall\nname\tloc:integer\tx:number\tok:boolean\nf\t10\t1.5\ttrue\ng\t\t2\tfalse\n";
    fuzz::writeFile(dir + "/t.tsv", table, sizeof table - 1);
    fuzz::writeFile(dir + "/fuzz.cql", "", 0);
    sqlite3 *db = nullptr;
    if (sqlite3_open((dir + "/code.db").c_str(), &db) != SQLITE_OK) __builtin_trap();
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS functions (name TEXT, loc INTEGER, x REAL);"
                 "DELETE FROM functions; INSERT INTO functions VALUES ('f', 10, 1.5), ('g', NULL, 2);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Relative paths of the texts start at the directory of their input.
    return dir + "/fuzz.cql";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string name = prepare();
    std::string text(reinterpret_cast<const char *>(data), size);
    if (CQL_SetDatabase(nullptr) != 0) __builtin_trap(); // a fresh database for every text
    cql::rt.stepsLeft = 20000;
    cql::rt.textLimit = 1 << 16;
    CIO_Input *in = StringInput_Create(text.c_str(), name.c_str());
    try {
        query::kernel::Frame frame;
        CQL_Eval(in, 0, nullptr, nullptr);
    } catch (const query::kernel::Exception &e) {
        int id = e.id();
        if (id != EX_PARSER && id != EX_CQL_RUNTIME && id != EX_CQL_EVAL && id != EX_CIO) __builtin_trap();
    }
    CIO_InputDestroy(in);
    return 0;
}
