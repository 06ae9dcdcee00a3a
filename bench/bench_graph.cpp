// bench_graph - our layered layout against Graphviz dot on the same graph.
//
//   bench_graph --generate N SEED FILE   writes a random DAG of N nodes with
//                                        1.5 links per node as a graph table
//   bench_graph [--mode M] FILE...       lays out each graph table (node1,
//                                        name, type, node2) with our library
//                                        (flatten mode M, default 1) and with
//                                        `dot -Tplain`, and prints the layout
//                                        time and the link crossings of both
//
// Both layouts' crossings are counted by one counter (crossings.hpp) from
// what the layouts give: the ranks (node columns), the place of each node in
// its rank and, for links that span ranks, where their polyline (our routed
// points, dot's spline control points) passes every rank between. dot runs as
// a separate program and is timed from start to end (its process start is a
// few milliseconds); our time is that of the four layout calls.
#include "bench/crossings.hpp"
#include "platform/cql.h"
#include "platform/layout.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#ifndef QUERY_DOT
// Used when the build defines no program; an environment variable of the same name overrides
// either at run time.
#define QUERY_DOT "dot"
#endif

namespace {

// The node size of a labelled graph node (15 Courier 12 characters, the
// installed shapes and the label padding).
constexpr int kNodeWidth = 143, kNodeHeight = 16;

// A node's index is its position in keys. The same index selects its box in ours and forms its
// name in dot, so key 42 at position 3 is n3 there.
struct Graph {
    std::vector<int> keys;                // node keys in first-seen order
    std::vector<std::pair<int, int>> links; // node indexes
};

// Each pair is turned to run from the lower to the higher number, so no cycle can arise. The set
// drops duplicates and the loop counts distinct links: N = 10 gives 15. N must be at least 4,
// where the six possible pairs just meet the six wanted.
int generate(int n, unsigned seed, const char *file) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, n - 1);
    std::set<std::pair<int, int>> links;
    const size_t want = static_cast<size_t>(n) * 3 / 2;
    while (links.size() < want) {
        int a = pick(rng), b = pick(rng);
        if (a == b) continue;
        if (a > b) std::swap(a, b);
        links.emplace(a, b);
    }
    // Groups the links by their start, so that all rows of one node stand together in the file.
    std::vector<std::vector<int>> out(static_cast<size_t>(n));
    for (auto [a, b] : links) out[static_cast<size_t>(a)].push_back(b);
    FILE *f = std::fopen(file, "w");
    if (!f) {
        std::perror(file);
        return 1;
    }
    std::fprintf(f, "#@TITLE\tRandom DAG of %d nodes\nnode1:integer\tname\ttype:integer\tnode2:integer\n", n);
    for (int i = 0; i < n; ++i) {
        // A node with no outgoing link still needs a row, or an isolated one would be lost. Its
        // node2 is 0, which load takes as no link; keys start at 1, so 0 is free. The link from 0
        // to 2 becomes the row 1, n1, 0, 3.
        if (out[static_cast<size_t>(i)].empty()) std::fprintf(f, "%d\tn%d\t0\t0\n", i + 1, i + 1);
        for (int j : out[static_cast<size_t>(i)]) std::fprintf(f, "%d\tn%d\t0\t%d\n", i + 1, i + 1, j + 1);
    }
    std::fclose(f);
    return 0;
}

bool load(const char *file, Graph &g) {
    CQL_IOStream *in = CQL_IOopen(file, "r");
    if (!in) {
        std::fprintf(stderr, "bench_graph: cannot open %s\n", file);
        return false;
    }
    CQL_Table *t = CQL_InternalTableLoad(in, file);
    // Closed before the result is tested, so the failure path needs no close of its own.
    CQL_IOclose(in);
    if (!t) {
        std::fprintf(stderr, "bench_graph: %s\n", CQL_LastError());
        return false;
    }
    CQL_Accessor *a1 = t->ops->columnAccessor(t, "node1"), *a2 = t->ops->columnAccessor(t, "node2");
    if (!a1 || !a2 || t->ops->columnType(t, "node1") != CQL_integerType || t->ops->columnType(t, "node2") != CQL_integerType) {
        std::fprintf(stderr, "bench_graph: %s needs integer columns node1 and node2\n", file);
        CQL_tableType->free(CQL_FromPtr(t));
        return false;
    }
    std::map<int, int> index;
    // Gives a key's index, adding the key when it is new. emplace leaves an existing entry alone,
    // and the size passed is taken before push_back, so it is the new key's position. Rows 5 to 7
    // and 7 to 0 give keys 5, 7 and the one link 0 to 1.
    auto nodeOf = [&](int key) {
        auto [it, fresh] = index.emplace(key, static_cast<int>(g.keys.size()));
        if (fresh) g.keys.push_back(key);
        return it->second;
    };
    CQL_Cursor *cursor = nullptr;
    // The first row comes back as the return value while the cursor is set through the pointer.
    // After each advance the cursor itself serves as the row. A null cursor skips the loop and
    // leaves the graph empty.
    CQL_Cursor *row = CQL_Row_First(t, &cursor);
    while (cursor && !cursor->ops->atEnd(cursor)) {
        CQL_Value k1 = row->ops->valueOf(row, a1), k2 = row->ops->valueOf(row, a2);
        // A null node1 counts as key 0. A null or zero node2 means no link, and a link from a node
        // to itself is dropped although its node stays.
        int key = CQL_integerType->isNull(k1) ? 0 : CQL_ToInt(k1);
        int u = nodeOf(key);
        if (!CQL_integerType->isNull(k2) && CQL_ToInt(k2) != 0) {
            int v = nodeOf(CQL_ToInt(k2));
            if (u != v) g.links.emplace_back(u, v);
        }
        cursor->ops->advance(cursor);
        row = cursor;
    }
    // The cursor and the accessors belong to the table's use and are released before the table is
    // freed.
    if (cursor) cursor->ops->release(cursor);
    t->ops->releaseAccessor(t, a1);
    t->ops->releaseAccessor(t, a2);
    CQL_tableType->free(CQL_FromPtr(t));
    return true;
}

// ok stays false until a layout has been read back, and main then prints dashes. The phases,
// ownCount, dummies and natural size are filled by ours only.
struct Result {
    double seconds = 0;
    long long crossings = 0;
    int ranks = 0;
    bool ok = false;
    double phases[4] = {0, 0, 0, 0};
    long long ownCount = 0;
    int dummies = 0;
    int width = 0, height = 0;
};

// Building the boxes and links happens before t1 and is not timed; only flattening, sizing,
// placing and arrow routing are.
Result ours(const Graph &g, int mode) {
    Result r;
    auto t0 = std::chrono::steady_clock::now();
    SGB_Box *dag = SGB_CreateDag(0, SGB_MakeDispatch(1, 1, 1, 8, 80));
    std::vector<SGB_Box *> boxes;
    for (size_t i = 0; i < g.keys.size(); ++i) {
        SGB_Box *b = SGB_CreateAt(nullptr, 0, 0, 0, 0);
        dag->ops->insert(dag, b, -1, -1);
        // dot gets the same two constants, converted to inches, so both programs lay out equal
        // boxes.
        b->width = kNodeWidth;
        b->height = kNodeHeight;
        boxes.push_back(b);
    }
    std::vector<SGB_Box *> slaves;
    // slaves[i] belongs to g.links[i]; the loop that collects the polylines relies on this order.
    for (auto [u, v] : g.links) slaves.push_back(SGB_CreateSlave(nullptr, boxes[static_cast<size_t>(u)], boxes[static_cast<size_t>(v)]));
    auto t1 = std::chrono::steady_clock::now();
    Dag_Flatten(dag, mode, 0);
    // Must come before place, which is given the width and height found here.
    SGB_GetSize(dag);
    r.width = dag->width;
    r.height = dag->height;
    dag->ops->place(dag, 0, 0, dag->width, dag->height);
    SGB_SetArrows(dag);
    auto t2 = std::chrono::steady_clock::now();
    (void)t0;
    r.seconds = std::chrono::duration<double>(t2 - t1).count();
    // All figures, box positions and points are read before the dag is deleted at the end.
    SGB_DagPhaseTimes(dag, r.phases);
    r.ownCount = SGB_DagCrossings(dag);
    r.dummies = SGB_DagDummyCount(dag);

    bench::Drawing d;
    // Centres are used because dot's plain output gives node centres as well.
    for (SGB_Box *b : boxes) d.nodes.push_back({b->x + b->width / 2.0, b->y + b->height / 2.0});
    for (size_t i = 0; i < g.links.size(); ++i) {
        bench::Link l{g.links[i].first, g.links[i].second, {}};
        const SGB_Box *s = slaves[i];
        // the polyline without its arrow head (the last three points)
        int n = s->pointCount > 4 ? s->pointCount - 3 : s->pointCount;
        // points holds x and y in turn, so point p is at 2p and 2p + 1. A line of 7 points keeps
        // 4, one of 5 keeps 2, and one of 4 or fewer is kept whole.
        for (int p = 0; p < n; ++p) l.points.push_back({static_cast<double>(s->points[2 * p]), static_cast<double>(s->points[2 * p + 1])});
        d.links.push_back(std::move(l));
    }
    r.crossings = bench::countCrossings(d, &r.ranks);
    r.ok = true;
    SGB_DeleteBox(dag);
    return r;
}

// Writes the graph as dot source, runs the program and reads its plain output back into a Drawing.
// The time includes dot's own reading and writing, but not the parsing here.
Result dot(const Graph &g, const std::string &dotProgram) {
    Result r;
    char dir[] = "/tmp/bench_graph_XXXXXX";
    if (!mkdtemp(dir)) return r;
    std::string in = std::string(dir) + "/g.dot", out = std::string(dir) + "/g.plain";
    {
        // The block around this stream closes the file before dot is started.
        std::ofstream f(in);
        // Sizes are in inches at 72 points each: 143 becomes about 1.99 and 16 about 0.22. The
        // fixed size and empty label keep text from changing the boxes, and rankdir=LR makes the
        // ranks columns.
        f << "digraph g {\n rankdir=LR;\n node [shape=box, fixedsize=true, label=\"\", width="
          << kNodeWidth / 72.0 << ", height=" << kNodeHeight / 72.0 << "];\n";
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
        // Sized in advance because each node line is stored by the number in its name: n12 goes to
        // place 12, whatever the order of the lines.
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
                // n is the number of control points, and that many x y pairs follow. The style
                // fields after them are not needed and stay unread.
                s >> tail >> head >> n;
                bench::Link l{std::atoi(tail.c_str() + 1), std::atoi(head.c_str() + 1), {}};
                for (int i = 0; i < n; ++i) {
                    double x, y;
                    s >> x >> y;
                    l.points.push_back({x * 72, y * 72});
                }
                d.links.push_back(std::move(l));
            }
        }
        r.crossings = bench::countCrossings(d, &r.ranks);
        r.ok = true;
    } else {
        std::fprintf(stderr, "bench_graph: \"%s\" failed\n", command.c_str());
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(dir);
    return r;
}

}  // namespace

int main(int argc, char **argv) {
    // Generating needs only standard file output, so it returns before CQL_Init.
    if (argc == 5 && std::strcmp(argv[1], "--generate") == 0)
        return generate(std::atoi(argv[2]), static_cast<unsigned>(std::atoi(argv[3])), argv[4]);
    int mode = 1;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--mode") == 0) {
        mode = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: bench_graph --generate N SEED FILE | bench_graph [--mode M] FILE...\n");
        return 2;
    }
    // The environment is asked first, so another dot can be measured without a rebuild.
    const char *dotEnv = std::getenv("QUERY_DOT");
    std::string dotProgram = dotEnv ? dotEnv : QUERY_DOT;
    CQL_Init();
    std::printf("%-28s %6s %6s | %9s %9s %6s | %9s %9s %6s | %7s %7s\n", "graph", "nodes", "links", "ours s",
                "crossings", "ranks", "dot s", "crossings", "ranks", "speed", "cross");
    int failures = 0;
    for (int i = first; i < argc; ++i) {
        Graph g;
        // An unreadable file is counted and the rest still run; the exit status is then 1. A
        // failed dot run only leaves its columns as dashes.
        if (!load(argv[i], g)) {
            ++failures;
            continue;
        }
        Result a = ours(g, mode), b = dot(g, dotProgram);
        const char *name = std::strrchr(argv[i], '/') ? std::strrchr(argv[i], '/') + 1 : argv[i];
        std::printf("%-28s %6zu %6zu | %9.4f %9lld %6d | ", name, g.keys.size(), g.links.size(), a.seconds, a.crossings,
                    a.ranks);
        // speed is dot's time over ours, so 0.5 s against 0.1 s prints 5.0x and above 1 we are
        // faster. cross is our crossings over dot's, so below 1 we have fewer; it prints 0.00x
        // when dot has none.
        if (b.ok)
            std::printf("%9.3f %9lld %6d | %6.1fx %6.2fx\n", b.seconds, b.crossings, b.ranks, b.seconds / a.seconds,
                        b.crossings ? static_cast<double>(a.crossings) / static_cast<double>(b.crossings) : 0.0);
        else
            std::printf("%9s %9s %6s |\n", "-", "-", "-");
        std::printf("  phases (ms): ranks %.2f, orders %.2f, coordinates %.2f, routing %.2f; %d dummies, %lld crossings "
                    "counted on the layered graph; natural size %d x %d\n",
                    a.phases[0] * 1e3, a.phases[1] * 1e3, a.phases[2] * 1e3, a.phases[3] * 1e3, a.dummies, a.ownCount,
                    a.width, a.height);
        // Shows each graph's figures at once even when the output goes to a pipe, since the next
        // graph may take long.
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
