// bench_graph - our layered layout against Graphviz dot on the same graph.
//
//   bench_graph --generate N SEED FILE   writes a random DAG of N nodes with
//                                        1.5 links per node as a graph table
//   bench_graph [options] FILE...        lays out each graph table (node1,
//                                        name, type, node2) with our library
//                                        and with `dot -Tplain`, and prints
//                                        one row per graph and mode
// Options:
//   --mode M | --modes M,M...  flatten modes to run (default 1)
//   --repeat K                 our layout K times per mode; the median time
//   --dot-store FILE           dot's figures stored per graph (a table of
//                              graph, nodes, links, seconds, crossings, ranks,
//                              length, backward): a graph found there with the
//                              same node and link counts is not run again; a
//                              graph not found is run once and appended
//   --no-dot                   ours only (a graph missing from the store is
//                              shown without dot's figures)
//   --dot-only                 dot's figures only (to fill the store)
//   --ps FILE                  our drawing of the last graph (last mode) as
//                              PostScript, boxes and polylines
//
// Both layouts are measured by one counter (crossings.hpp) from what the
// layouts give: the ranks (node columns), the place of each node in its rank
// and, for links that span ranks, where their polyline (our routed points,
// dot's spline control points) passes every rank between; the links' total
// length in ranks passed and the links drawn right to left likewise. dot runs
// as a separate program and is timed from start to end (its process start is
// a few milliseconds); our time is that of the four layout calls.
#include "bench/crossings.hpp"
#include "platform/cql.h"
#include "platform/layout.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#ifndef QUERY_DOT
// Used only when the build defines no QUERY_DOT; at run time main lets an environment variable of
// the same name override either.
#define QUERY_DOT "dot"
#endif

namespace {

// The node size of a labelled graph node (15 Courier 12 characters, the
// installed shapes and the label padding).
constexpr int kNodeWidth = 143, kNodeHeight = 16;

// Links hold indexes into keys, not the keys themselves, so node i of the table is keys[i] here,
// boxes[i] in ours and "n<i>" in the text given to dot.
struct Graph {
    std::vector<int> keys;                  // node keys in first-seen order
    std::vector<std::pair<int, int>> links; // node indexes
};

// Draws random pairs until enough distinct ones are found, then writes them as rows that load can
// read back. The same seed gives the same links, since mt19937 is seeded with nothing else.
int generate(int n, unsigned seed, const char *file) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, n - 1);
    std::set<std::pair<int, int>> links;
    // Integer division rounds down: 5 nodes give 7 links.
    const size_t want = static_cast<size_t>(n) * 3 / 2;
    while (links.size() < want) {
        int a = pick(rng), b = pick(rng);
        if (a == b) continue;
        // Every link runs from the lower to the higher index, which is what keeps the graph free
        // of cycles.
        if (a > b) std::swap(a, b);
        // The set drops a pair drawn twice, so the loop counts distinct links and not draws.
        links.emplace(a, b);
    }
    std::vector<std::vector<int>> out(static_cast<size_t>(n));
    for (auto [a, b] : links) out[static_cast<size_t>(a)].push_back(b);
    FILE *f = std::fopen(file, "w");
    if (!f) {
        std::perror(file);
        return 1;
    }
    std::fprintf(f, "#@TITLE\tRandom DAG of %d nodes\nnode1:integer\tname\ttype:integer\tnode2:integer\n", n);
    for (int i = 0; i < n; ++i) {
        // A node with no outgoing link still needs a row to exist, so it gets one with node2 = 0,
        // which load takes as "no link". Keys are index + 1 to keep 0 free for this.
        if (out[static_cast<size_t>(i)].empty()) std::fprintf(f, "%d\tn%d\t0\t0\n", i + 1, i + 1);
        // A node with three links takes three rows with the same node1; load folds them into one
        // node. The pair (0, 2) becomes a row with node1 = 1 and node2 = 3.
        for (int j : out[static_cast<size_t>(i)]) std::fprintf(f, "%d\tn%d\t0\t%d\n", i + 1, i + 1, j + 1);
    }
    std::fclose(f);
    return 0;
}

// Turns the rows into nodes numbered in order of first appearance, whether a key is first seen in
// node1 or in node2. On failure it prints the reason and returns false, and the caller skips the
// graph.
bool load(const char *file, Graph &g) {
    CQL_IOStream *in = CQL_IOopen(file, "r");
    if (!in) {
        std::fprintf(stderr, "bench_graph: cannot open %s\n", file);
        return false;
    }
    CQL_Table *t = CQL_InternalTableLoad(in, file);
    // Closed before the result is tested, so that the failure path needs no close of its own.
    CQL_IOclose(in);
    if (!t) {
        std::fprintf(stderr, "bench_graph: %s\n", CQL_LastError());
        return false;
    }
    CQL_Accessor *a1 = t->ops->columnAccessor(t, "node1"), *a2 = t->ops->columnAccessor(t, "node2");
    // The rows below read both columns with CQL_ToInt, so columns of another type are refused
    // here.
    if (!a1 || !a2 || t->ops->columnType(t, "node1") != CQL_integerType ||
        t->ops->columnType(t, "node2") != CQL_integerType) {
        std::fprintf(stderr, "bench_graph: %s needs integer columns node1 and node2\n", file);
        CQL_tableType->free(CQL_FromPtr(t));
        return false;
    }
    std::map<int, int> index;
    auto nodeOf = [&](int key) {
        // The index offered is the size of keys before the push, so keys[index] == key holds for
        // each entry. For a known key emplace changes nothing and the old index comes back.
        auto [it, fresh] = index.emplace(key, static_cast<int>(g.keys.size()));
        if (fresh) g.keys.push_back(key);
        return it->second;
    };
    CQL_Cursor *cursor = nullptr;
    CQL_Cursor *row = CQL_Row_First(t, &cursor);
    while (cursor && !cursor->ops->atEnd(cursor)) {
        CQL_Value k1 = row->ops->valueOf(row, a1), k2 = row->ops->valueOf(row, a2);
        // A null node1 counts as key 0 and so becomes a node like the others.
        int key = CQL_integerType->isNull(k1) ? 0 : CQL_ToInt(k1);
        // Registered before node2 is looked at, so a row without a link still adds its node.
        int u = nodeOf(key);
        if (!CQL_integerType->isNull(k2) && CQL_ToInt(k2) != 0) {
            int v = nodeOf(CQL_ToInt(k2));
            // Links from a node to itself are left out, while repeated links are kept. The store
            // compares this count, so changing the rule would make stored figures stop matching.
            if (u != v) g.links.emplace_back(u, v);
        }
        cursor->ops->advance(cursor);
        row = cursor;
    }
    // The cursor and the accessors were obtained from the table, so they go back before it is
    // freed.
    if (cursor) cursor->ops->release(cursor);
    t->ops->releaseAccessor(t, a1);
    t->ops->releaseAccessor(t, a2);
    CQL_tableType->free(CQL_FromPtr(t));
    return true;
}

// Figures of one layout, from either side. The fields from phases on are filled by ours alone; ok
// stays false until the common figures are there, and main prints dashes for dot in that case.
struct Result {
    double seconds = 0;
    long long crossings = 0;
    int ranks = 0;
    long long length = 0;
    int backward = 0;
    bool ok = false;
    double phases[4] = {0, 0, 0, 0};
    long long ownCount = 0;
    int dummies = 0;
    int width = 0, height = 0;
};

// The layout's y grows downward and PostScript's upward, hence height - y throughout. A box needs
// its lower edge: with height 100, a box at y = 10 that is 16 high is drawn from 100 - 10 - 16 =
// 74.
void writePostScript(const char *file, const std::vector<SGB_Box *> &boxes, const std::vector<SGB_Box *> &slaves,
                     int width, int height) {
    FILE *f = std::fopen(file, "w");
    if (!f) {
        std::perror(file);
        return;
    }
    std::fprintf(f, "%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 0 0 %d %d\n", width, height);
    std::fprintf(f, "0.5 setlinewidth 1 setlinejoin\n");
    for (const SGB_Box *b : boxes)
        std::fprintf(f, "%d %d %d %d rectstroke\n", b->x, height - b->y - b->height, b->width, b->height);
    for (const SGB_Box *s : slaves) {
        // A line needs a start and an end; this also keeps points[0] and points[1] from being read
        // when there are none.
        if (s->pointCount < 2) continue;
        std::fprintf(f, "newpath %d %d moveto", s->points[0], height - s->points[1]);
        for (int p = 1; p < s->pointCount; ++p)
            std::fprintf(f, " %d %d lineto", s->points[2 * p], height - s->points[2 * p + 1]);
        std::fprintf(f, " stroke\n");
    }
    std::fprintf(f, "showpage\n%%%%EOF\n");
    std::fclose(f);
}

// Builds the boxes, times the layout, then turns the placed boxes and routed lines into the same
// Drawing that dot's output becomes, so one counter judges both.
Result ours(const Graph &g, int mode, const char *psFile = nullptr) {
    Result r;
    auto t0 = std::chrono::steady_clock::now();
    SGB_Box *dag = SGB_CreateDag(0, SGB_MakeDispatch(1, 1, 1, 8, 80));
    std::vector<SGB_Box *> boxes;
    for (size_t i = 0; i < g.keys.size(); ++i) {
        SGB_Box *b = SGB_CreateAt(nullptr, 0, 0, 0, 0);
        dag->ops->insert(dag, b, -1, -1);
        b->width = kNodeWidth;
        b->height = kNodeHeight;
        boxes.push_back(b);
    }
    // Kept parallel to g.links: slaves[i] is the line of links[i], which the loop that fills the
    // drawing relies on.
    std::vector<SGB_Box *> slaves;
    for (auto [u, v] : g.links)
        slaves.push_back(SGB_CreateSlave(nullptr, boxes[static_cast<size_t>(u)], boxes[static_cast<size_t>(v)]));
    // The clock starts after the boxes and links exist, so building them is not charged to the
    // layout.
    auto t1 = std::chrono::steady_clock::now();
    Dag_Flatten(dag, mode, 0);
    // Must come before place, which is handed the width and height read from the dag after this
    // call.
    SGB_GetSize(dag);
    r.width = dag->width;
    r.height = dag->height;
    dag->ops->place(dag, 0, 0, dag->width, dag->height);
    SGB_SetArrows(dag);
    auto t2 = std::chrono::steady_clock::now();
    (void)t0;
    r.seconds = std::chrono::duration<double>(t2 - t1).count();
    SGB_DagPhaseTimes(dag, r.phases);
    r.ownCount = SGB_DagCrossings(dag);
    r.dummies = SGB_DagDummyCount(dag);

    bench::Drawing d;
    // Centres, because dot's plain output also gives node centres.
    for (SGB_Box *b : boxes) d.nodes.push_back({b->x + b->width / 2.0, b->y + b->height / 2.0});
    for (size_t i = 0; i < g.links.size(); ++i) {
        bench::Link l{g.links[i].first, g.links[i].second, {}};
        const SGB_Box *s = slaves[i];
        // the polyline without its arrow head (the last three points)
        int n = s->pointCount > 4 ? s->pointCount - 3 : s->pointCount;
        // Seven points leave four and five leave two; with four or fewer the line is kept whole,
        // as taking three away would leave less than a segment. The points are stored flat, x at
        // 2p and y at 2p + 1.
        for (int p = 0; p < n; ++p)
            l.points.push_back({static_cast<double>(s->points[2 * p]), static_cast<double>(s->points[2 * p + 1])});
        d.links.push_back(std::move(l));
    }
    bench::Figures fig;
    bench::countCrossings(d, nullptr, &fig);
    r.crossings = fig.crossings;
    r.ranks = fig.ranks;
    r.length = fig.length;
    r.backward = fig.backward;
    r.ok = true;
    // Has to precede the deletion of the dag, since the drawing still reads the boxes inserted in
    // it.
    if (psFile) writePostScript(psFile, boxes, slaves, r.width, r.height);
    SGB_DeleteBox(dag);
    return r;
}

// Writes the graph as dot source, runs the program and reads the plain output back. If the
// directory cannot be made or the program fails, the result has ok = false.
Result dot(const Graph &g, const std::string &dotProgram) {
    Result r;
    // A writable array, because mkdtemp replaces the X's in place.
    char dir[] = "/tmp/bench_graph_XXXXXX";
    if (!mkdtemp(dir)) return r;
    std::string in = std::string(dir) + "/g.dot", out = std::string(dir) + "/g.plain";
    {
        // The enclosing block closes the stream, so the text is on disk before dot starts.
        std::ofstream f(in);
        // dot takes sizes in inches, at 72 points each: 143 becomes about 1.99. The positions read
        // back are multiplied by 72, so both drawings use one scale.
        f << "digraph g {\n rankdir=LR;\n node [shape=box, fixedsize=true, label=\"\", width=" << kNodeWidth / 72.0
          << ", height=" << kNodeHeight / 72.0 << "];\n";
        // Each node is declared by itself, so nodes without links are laid out too.
        for (size_t i = 0; i < g.keys.size(); ++i) f << " n" << i << ";\n";
        for (auto [u, v] : g.links) f << " n" << u << " -> n" << v << ";\n";
        f << "}\n";
    }
    std::string command = dotProgram + " -Tplain -o " + out + " " + in;
    auto t0 = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (status == 0) {
        std::ifstream f(out);
        bench::Drawing d;
        // Sized in advance because node lines are stored by the index in their name: "n12" goes to
        // nodes[12], whatever the order of the lines.
        d.nodes.assign(g.keys.size(), {0, 0});
        std::string line;
        while (std::getline(f, line)) {
            std::istringstream s(line);
            std::string kind;
            s >> kind;
            if (kind == "node") {
                std::string name;
                double x, y;
                s >> name >> x >> y;
                d.nodes[static_cast<size_t>(std::atoi(name.c_str() + 1))] = {x * 72, y * 72};
            } else if (kind == "edge") {
                std::string tail, head;
                int n;
                s >> tail >> head >> n;
                bench::Link l{std::atoi(tail.c_str() + 1), std::atoi(head.c_str() + 1), {}};
                // An edge line gives the number of control points and then that many x y pairs;
                // what follows them on the line is not read.
                for (int i = 0; i < n; ++i) {
                    double x, y;
                    s >> x >> y;
                    l.points.push_back({x * 72, y * 72});
                }
                d.links.push_back(std::move(l));
            }
        }
        bench::Figures fig;
        bench::countCrossings(d, nullptr, &fig);
        r.crossings = fig.crossings;
        r.ranks = fig.ranks;
        r.length = fig.length;
        r.backward = fig.backward;
        r.ok = true;
    } else {
        std::fprintf(stderr, "bench_graph: \"%s\" failed\n", command.c_str());
    }
    // rmdir removes only an empty directory, so both files go first.
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(dir);
    return r;
}

// dot's stored figures: one line per graph, tab-separated.
struct Stored {
    size_t nodes = 0, links = 0;
    Result r;
};

// A file that does not exist gives an empty map, and a line that lacks one of the eight fields is
// skipped.
std::map<std::string, Stored> readStore(const std::string &file) {
    std::map<std::string, Stored> store;
    std::ifstream f(file);
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string name;
        Stored st;
        if (s >> name >> st.nodes >> st.links >> st.r.seconds >> st.r.crossings >> st.r.ranks >> st.r.length >>
            st.r.backward) {
            st.r.ok = true;
            // The last line for a name wins. As appendStore only adds at the end, figures measured
            // again for a changed graph replace the older ones.
            store[name] = st;
        }
    }
    return store;
}

void appendStore(const std::string &file, const std::string &name, const Graph &g, const Result &r) {
    // Tested before the open below, because mode "a" creates the file and it would then no longer
    // be known whether the heading is needed.
    std::ifstream probe(file);
    const bool fresh = !probe.good();
    probe.close();
    FILE *f = std::fopen(file.c_str(), "a");
    if (!f) {
        std::perror(file.c_str());
        return;
    }
    if (fresh)
        std::fprintf(
            f,
            "# dot's figures per graph, measured once by bench_graph (dot -Tplain, seconds from start to end)\n"
            "# graph\tnodes\tlinks\tseconds\tcrossings\tranks\tlength\tbackward\n");
    // The order of the columns must match the reads in readStore. Seconds keep three decimals, so
    // 0.0123 comes back as 0.012 in later runs.
    std::fprintf(f, "%s\t%zu\t%zu\t%.3f\t%lld\t%d\t%lld\t%d\n", name.c_str(), g.keys.size(), g.links.size(),
                 r.seconds, r.crossings, r.ranks, r.length, r.backward);
    std::fclose(f);
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 5 && std::strcmp(argv[1], "--generate") == 0)
        return generate(std::atoi(argv[2]), static_cast<unsigned>(std::atoi(argv[3])), argv[4]);
    std::vector<int> modes{1};
    int repeat = 1;
    std::string storeFile;
    bool noDot = false, dotOnly = false;
    const char *psFile = nullptr;
    std::vector<const char *> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that lacks its value fails its own test and falls through to the "--" case
        // below, which ends in the usage message.
        bool more = i + 1 < argc;
        if ((a == "--mode" || a == "--modes") && more) {
            modes.clear();
            std::stringstream list(argv[++i]);
            std::string m;
            while (std::getline(list, m, ',')) modes.push_back(std::atoi(m.c_str()));
        } else if (a == "--repeat" && more) {
            // At least one run, since the median and runs.back() need a non-empty list.
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--dot-store" && more) {
            storeFile = argv[++i];
        } else if (a == "--ps" && more) {
            psFile = argv[++i];
        } else if (a == "--no-dot") {
            noDot = true;
        } else if (a == "--dot-only") {
            dotOnly = true;
        } else if (a.rfind("--", 0) == 0) {
            // Emptying the list makes the test after the loop print the usage, even when files
            // were already given.
            files.clear();
            break;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr,
                     "usage: bench_graph --generate N SEED FILE | bench_graph [--modes M,...] [--repeat K] "
                     "[--dot-store FILE] [--no-dot | --dot-only] [--ps FILE] FILE...\n");
        return 2;
    }
    const char *dotEnv = std::getenv("QUERY_DOT");
    std::string dotProgram = dotEnv ? dotEnv : QUERY_DOT;
    CQL_Init();
    std::map<std::string, Stored> store;
    if (!storeFile.empty()) store = readStore(storeFile);
    std::printf("%-18s %6s %6s %4s | %9s %9s %7s | %9s %9s %6s | %5s %5s | %7s %7s | %5s %5s\n", "graph", "nodes",
                "links", "mode", "ours s", "dot s", "time", "crossings", "dot", "cross", "ranks", "dot", "length",
                "dot", "back", "dot");
    int failures = 0;
    for (const char *file : files) {
        Graph g;
        if (!load(file, g)) {
            ++failures;
            continue;
        }
        // The name in the store is the file name without directory and ".tsv": "data/a.tsv"
        // becomes "a". Files of one name in different directories therefore share an entry when
        // their counts agree.
        std::string name = std::strrchr(file, '/') ? std::strrchr(file, '/') + 1 : file;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tsv") == 0) name.resize(name.size() - 4);
        // Stays at ok = false when the store has no match and --no-dot is set.
        Result b;
        auto found = store.find(name);
        if (found != store.end() && found->second.nodes == g.keys.size() && found->second.links == g.links.size()) {
            b = found->second.r;
        } else if (!noDot) {
            b = dot(g, dotProgram);
            if (b.ok && !storeFile.empty()) appendStore(storeFile, name, g, b);
        }
        if (dotOnly) {
            std::printf("%-18s %6zu %6zu %4s | %9s %9.3f %7s | %9s %9lld %6s | %5s %5d | %7s %7lld | %5s %5d\n",
                        name.c_str(), g.keys.size(), g.links.size(), "-", "-", b.seconds, "-", "-", b.crossings, "-",
                        "-", b.ranks, "-", b.length, "-", b.backward);
            std::fflush(stdout);
            continue;
        }
        for (int mode : modes) {
            std::vector<Result> runs;
            // The drawing is asked for only in the last repeat of the last mode of the last file.
            // Files are compared as argv pointers, not as text.
            for (int k = 0; k < repeat; ++k)
                runs.push_back(ours(
                    g, mode, k + 1 == repeat && mode == modes.back() && file == files.back() ? psFile : nullptr));
            std::vector<double> times;
            for (const Result &r : runs) times.push_back(r.seconds);
            std::sort(times.begin(), times.end());
            Result a = runs.back();
            // The middle of the sorted times, the upper one for an even count: index 2 of 4. The
            // other figures, phases included, are those of the last run, so the phases need not
            // add up to this time.
            a.seconds = times[times.size() / 2];
            std::printf("%-18s %6zu %6zu %4d | %9.4f ", name.c_str(), g.keys.size(), g.links.size(), mode,
                        a.seconds);
            // Ratios are ours over dot's, so below 1 means ours was faster or crossed less. With
            // no crossings in dot's drawing the ratio is printed as 0.
            if (b.ok)
                std::printf("%9.3f %7.4f | %9lld %9lld %6.3f | %5d %5d | %7lld %7lld | %5d %5d\n", b.seconds,
                            a.seconds / b.seconds, a.crossings, b.crossings,
                            b.crossings ? static_cast<double>(a.crossings) / static_cast<double>(b.crossings) : 0.0,
                            a.ranks, b.ranks, a.length, b.length, a.backward, b.backward);
            else
                std::printf("%9s %7s | %9lld %9s %6s | %5d %5s | %7lld %7s | %5d %5s\n", "-", "-", a.crossings, "-",
                            "-", a.ranks, "-", a.length, "-", a.backward, "-");
            std::printf(
                "  phases (ms): ranks %.2f, orders %.2f, coordinates %.2f, routing %.2f; %d dummies, %lld crossings "
                "counted on the layered graph; natural size %d x %d\n",
                a.phases[0] * 1e3, a.phases[1] * 1e3, a.phases[2] * 1e3, a.phases[3] * 1e3, a.dummies, a.ownCount,
                a.width, a.height);
            std::fflush(stdout);
        }
    }
    // Only graphs that could not be loaded make the status 1; a failed dot run shows as dashes or
    // a message.
    return failures ? 1 : 0;
}
