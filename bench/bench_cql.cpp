// bench_cql - measures the CQL engine side by side with Lua 5.4 and with a
// plain line splitter, and prints the ratios.
//
//   loop:  one million iterations of s = s + f(i) - i; i = i + 1 with f a
//          function defined in the text, against the same loop in Lua;
//   load:  a 100,000-row table file through CQL_InternalTableLoad, against
//          reading the file's lines and splitting them at tabs.
// Each measure is the best of several runs, in processor time; the two loops
// run in alternating rounds.
#include "platform/cql.h"
#include "platform/kernel.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// std::clock counts the processor time of this process alone, so a child started by popen would
// add nothing here. That is why the Lua script times itself and prints its figure.
double cpu() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

template <class F>
double best(int runs, F f) {
    double b = 1e30;
    for (int i = 0; i < runs; ++i) {
        double t0 = cpu();
        f();
        double t = cpu() - t0;
        if (t < b) b = t;
    }
    return b;
}

// f(i) - i is 1 on every pass, so s ends equal to the number of passes, 1000000, which runCql
// checks.
const char *cqlLoop =
    "function f(x: integer): integer { return x + 1; }\n"
    "let i = 0;\nlet s = 0;\n"
    "while (i < 1000000) { s = s + f(i) - i; i = i + 1; }\n";

const char *luaLoop =
    "local function f(x) return x + 1 end\n"
    "local best = 1e30\n"
    "for run = 1, 3 do\n"
    "  local t0 = os.clock()\n"
    "  local i, s = 0, 0\n"
    "  while i < 1000000 do s = s + f(i) - i; i = i + 1 end\n"
    "  local t = os.clock() - t0\n"
    "  if s ~= 1000000 then error('wrong sum') end\n"
    "  if t < best then best = t end\n"
    "end\n"
    "print(string.format('%.6f', best))\n";

double runCql() {
    CIO_Input *in = StringInput_Create(cqlLoop, "bench.cql");
    double t = best(3, [&] { CQL_Eval(in, 0, nullptr, nullptr); });
    CIO_InputDestroy(in);
    CQL_Value s = 0;
    if (CQL_GetGlobalVariable("s", &s) != CQL_integerType || CQL_ToInt(s) != 1000000) {
        std::fprintf(stderr, "bench_cql: the CQL loop computed a wrong sum\n");
        std::exit(1);
    }
    return t;
}

// Returns the seconds the script printed, or -1 when it could not be run, printed no line or ended
// with an error.
double runLua(const std::string &dir) {
    std::string script = dir + "/loop.lua";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Lua opens it.
    std::ofstream(script) << luaLoop;
    std::string cmd = std::string(QUERY_LUA) + " " + script;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[64] = {0};
    bool ok = std::fgets(buf, sizeof buf, p) != nullptr;
    // popen succeeds even if the shell then finds no such program, so both the line read and the
    // exit status have to be tested.
    int rc = pclose(p);
    return ok && rc == 0 ? std::atof(buf) : -1;
}

// Row 1000, for example, is 1000, "function number 1000", 0.5, src/dir/file30.c, 1001: 1000 % 1000
// is 0 and 1000 % 97 is 30.
std::string writeTable(const std::string &dir, int rows) {
    std::string path = dir + "/big.tsv";
    std::string text = "#@TITLE\tbenchmark\nnode1:integer\tname\tsize:number\tmodule\tnode2:integer\n";
    for (int i = 1; i <= rows; ++i)
        text += std::to_string(i) + "\tfunction number " + std::to_string(i) + "\t" + std::to_string(i % 1000) +
                ".5\tsrc/dir/file" + std::to_string(i % 97) + ".c\t" + std::to_string(i + 1) + "\n";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

double runLoad(const std::string &path, int rows) {
    return best(5, [&] {
        CQL_IOStream *s = CQL_IOopen(path.c_str(), "r");
        CQL_Table *t = CQL_InternalTableLoad(s, nullptr);
        // The table is used after its stream is closed. Freeing it at the end of the run is part
        // of the measured time.
        CQL_IOclose(s);
        if (!t || t->ops->rowCount(t) != static_cast<size_t>(rows)) {
            std::fprintf(stderr, "bench_cql: the load failed: %s\n", CQL_LastError());
            std::exit(1);
        }
        CQL_tableType->free(CQL_FromPtr(t));
    });
}

// Reading the lines and splitting them at tabs, nothing more.
double runSplit(const std::string &path, int rows) {
    return best(5, [&] {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::vector<std::string> fields;
        long n = 0;
        while (std::getline(in, line)) {
            fields.clear();
            size_t start = 0, tab;
            while ((tab = line.find('\t', start)) != std::string::npos) {
                fields.emplace_back(line, start, tab - start);
                start = tab + 1;
            }
            // What follows the last tab is a field too, so four tabs give five fields. For 100,000
            // rows n reaches 500,007: five per row, five from the header and two from the title
            // line.
            fields.emplace_back(line, start);
            n += static_cast<long>(fields.size());
        }
        if (n < rows) std::exit(1);
    });
}

} // namespace

int main() {
    char tmpl[] = "/tmp/benchcqlXXXXXX";
    const char *dirp = mkdtemp(tmpl);
    if (!dirp) return 1;
    std::string dir = dirp;
    CQL_Init();
    int status = 0;
    try {
        // The two loops run in turns, so that a machine whose speed changes
        // while the benchmark runs affects both alike; each keeps its best.
        double cql = 1e30, lua = -1;
        for (int round = 0; round < 5; ++round) {
            double c = runCql(), l = runLua(dir);
            if (c < cql) cql = c;
            if (l > 0 && (lua < 0 || l < lua)) lua = l;
        }
        std::printf("loop, 1,000,000 iterations: CQL %.4f s, Lua 5.4 %.4f s", cql, lua);
        if (lua > 0) std::printf(", CQL/Lua %.2f\n", cql / lua);
        else
            std::printf(" (Lua not run)\n");
        const int rows = 100000;
        std::string path = writeTable(dir, rows);
        double load = runLoad(path, rows);
        double split = runSplit(path, rows);
        std::printf("table file, %d rows: load %.4f s, read and split %.4f s, load/split %.2f\n", rows, load, split,
                    load / split);
        std::remove(path.c_str());
    } catch (const query::kernel::Exception &e) {
        std::fprintf(stderr, "bench_cql: %s\n", e.what());
        status = 1;
    }
    std::remove((dir + "/loop.lua").c_str());
    rmdir(dir.c_str());
    CQL_Terminate();
    return status;
}
