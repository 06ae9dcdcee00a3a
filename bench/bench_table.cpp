// bench_table - a PostScript report of one large table, end to end.
//
// A table file of 65520 rows and five columns (two strings, two integers, a
// number) is turned into a PostScript report by a whole `cql` run (load,
// TableReport, ReportEnd). Side by side:
//   floor:    writing the same bytes as the report with one fwrite (the I/O
//             floor of producing that output);
//   enscript: GNU enscript turning the same table, as plain fixed-width text,
//             into PostScript.
// Times are wall-clock, the best of several runs; memory is the peak resident
// size of each process, set against the size of the table file and against a
// `cql` run that only starts and ends.
//
// Usage: bench_table [rows...]   (default 65520; one block of figures per count)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Run {
    double seconds = 1e30;
    long peakKb = 0;
    int status = -1;
};

// Runs argv (stdout and stderr to /dev/null unless keepOutput) and returns
// its wall time and peak resident size.
Run spawn(const std::vector<std::string> &argv, bool quiet = true) {
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    Run r;
    std::fflush(nullptr); // the child must not write this process's pending output again
    double t0 = now();
    pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    r.seconds = now() - t0;
    r.peakKb = ru.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

Run best(int runs, const std::vector<std::string> &argv) {
    Run b;
    for (int i = 0; i < runs; ++i) {
        Run r = spawn(argv);
        if (r.status != 0) {
            std::fprintf(stderr, "bench_table: %s exited with %d\n", argv[0].c_str(), r.status);
            std::exit(1);
        }
        if (r.seconds < b.seconds) b.seconds = r.seconds;
        if (r.peakKb > b.peakKb) b.peakKb = r.peakKb;
        b.status = 0;
    }
    return b;
}

// The table: deterministic names, modules and metrics.
void writeTable(const fs::path &tsv, const fs::path &text, int rows) {
    std::FILE *t = std::fopen(tsv.c_str(), "w");
    std::FILE *p = std::fopen(text.c_str(), "w");
    if (!t || !p) {
        std::fprintf(stderr, "bench_table: cannot write the table files\n");
        std::exit(1);
    }
    std::fprintf(t, "#@TITLE\tFunctions\nname\tmodule\tloc:integer\tcomplexity:integer\tcoverage:number\n");
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffffff; };
    const char *verbs[] = {"read", "write", "scan", "parse", "check", "find", "make", "free"};
    const char *nouns[] = {"table", "row", "token", "node", "buffer", "entry", "path", "frame"};
    for (int i = 0; i < rows; ++i) {
        char name[64], module[64];
        std::snprintf(name, sizeof name, "%s_%s_%d", verbs[next() % 8], nouns[next() % 8], i);
        std::snprintf(module, sizeof module, "src/%s%u.c", nouns[next() % 8], next() % 100);
        int loc = 1 + static_cast<int>(next() % 400), cx = 1 + static_cast<int>(next() % 40);
        float cov = static_cast<float>(next() % 10000) / 10000.0f;
        std::fprintf(t, "%s\t%s\t%d\t%d\t%.4f\n", name, module, loc, cx, cov);
        // The same cells as the report shows them, one line a row.
        std::fprintf(p, "%-24s %-16s %6d %4d %6.2f\n", name, module, loc, cx, cov);
    }
    std::fclose(t);
    std::fclose(p);
}

std::string readAll(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void bench(int rows) {
    const int runs = 5;
    char tmpl[] = "/tmp/bench_tableXXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path tsv = dir / "functions.tsv", text = dir / "functions.txt";
    writeTable(tsv, text, rows);

    std::ofstream(dir / "report.cql") << "let t = load(\"" << tsv.string() << "\");\n"
                                      << "let r = ReportCreate(\"Functions\", \"" << (dir / "report").string()
                                      << "\", \"ps\");\n"
                                      << "if (not TableReport(r, t, \"All functions\", "
                                         "[\"name\", \"module\", \"loc\", \"complexity\", \"coverage\"], "
                                         "[\"24\", \"16\", \"6\", \"4\", \"6.2\"], 0)) { error(\"no table\"); }\n"
                                      << "ReportEnd(r);\n";
    std::ofstream(dir / "empty.cql") << "let x = 1;\n";

    Run cql = best(runs, {QUERY_CQL_PROGRAM, (dir / "report.cql").string()});
    Run idle = best(runs, {QUERY_CQL_PROGRAM, (dir / "empty.cql").string()});

    // The floor: the report's bytes written with one fwrite.
    const std::string ps = readAll(dir / "report.ps");
    double floor = 1e30;
    for (int i = 0; i < runs; ++i) {
        double t0 = now();
        std::FILE *f = std::fopen((dir / "floor.ps").c_str(), "wb");
        std::fwrite(ps.data(), 1, ps.size(), f);
        std::fclose(f);
        double t = now() - t0;
        if (t < floor) floor = t;
    }

    Run enscript{};
    const bool haveEnscript = access(QUERY_ENSCRIPT, X_OK) == 0;
    if (haveEnscript)
        enscript = best(runs, {QUERY_ENSCRIPT, "-q", "-B", "-p", (dir / "enscript.ps").string(), text.string()});

    const double tableKb = static_cast<double>(fs::file_size(tsv)) / 1024.0;
    std::printf("table: %d rows, 5 columns, table file %.0f KiB; report %.1f MiB\n", rows, tableKb,
                static_cast<double>(ps.size()) / (1024.0 * 1024.0));
    std::printf("cql run:       %8.3f s   peak %7ld KiB  (%.2f x the table file; %ld KiB above an idle run)\n",
                cql.seconds, cql.peakKb, static_cast<double>(cql.peakKb) / tableKb, cql.peakKb - idle.peakKb);
    std::printf("idle cql run:  %8.3f s   peak %7ld KiB\n", idle.seconds, idle.peakKb);
    std::printf("fwrite floor:  %8.3f s   (cql run = %.1f x the floor)\n", floor, cql.seconds / floor);
    if (haveEnscript)
        std::printf(
            "enscript:      %8.3f s   peak %7ld KiB  (cql run = %.2f x enscript; enscript output %.1f MiB)\n",
            enscript.seconds, enscript.peakKb, cql.seconds / enscript.seconds,
            static_cast<double>(fs::file_size(dir / "enscript.ps")) / (1024.0 * 1024.0));
    else
        std::printf("enscript:      not found at %s\n", QUERY_ENSCRIPT);
    if (!std::getenv("BENCH_KEEP")) fs::remove_all(dir);
    else
        std::printf("kept %s\n", dir.c_str());
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) bench(65520);
    for (int i = 1; i < argc; ++i) {
        if (i > 1) std::printf("\n");
        bench(std::atoi(argv[i]));
    }
    return 0;
}
