// Tests of the graph model (building, copy, use count, lookups, composing)
// and of its visible forms (canvas elements, PostScript, EPS rendered by
// Ghostscript).
#include "graph/graph.h"

#include "platform/kernel/messages.h"
#include "report/mif.h"
#include "report/postscript.h"
#include "report/ps_check.h"
#include "report/report.h"
#include "report/rtf.h"
#include "support/mif_reader.h"
#include "support/rtf_check.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Destroying a graph whose useCount is not 0 does nothing, so a test that raises the count must
// set it back to 0 before its GraphPtr goes, or the graph is never freed.
struct GraphDeleter {
    void operator()(QueryGraph *g) const { QueryGraph_Destroy(g); }
};
using GraphPtr = std::unique_ptr<QueryGraph, GraphDeleter>;
using ShapesPtr = std::unique_ptr<QueryShapes, void (*)(QueryShapes *)>;

// The first pair is the start and the later pairs are steps from the point before, so the five
// points run (0,0), (10,0), (10,10), (0,10) and back to (0,0). The 14 given at creation comes back
// in the tests as the part of a node's width that lies left of its label.
ShapesPtr squareShapes() {
    ShapesPtr s(QueryShapes_Create(2, 1, 10, 10, 14, 12), QueryShapes_Destroy);
    const int pts[] = {0, 0, 10, 0, 0, 10, -10, 0, 0, -10};
    QueryShapes_LinesAdd(s.get(), 0, 1, 5, pts);
    return s;
}

// a -> b -> c, a -> c; labelled with the print font's measures
GraphPtr smallGraph(const char *name = "Calls") {
    // Tests reach the nodes by position: items[0] is alpha, items[1] beta and items[2] gamma, in
    // the order of creation. Alpha's first out link goes to beta and its second to gamma, so
    // changing the order of the calls below changes what those tests look at.
    GraphPtr g(QueryGraph_Create(name));
    QueryGraphNode *a = QueryGraphNode_Create(g.get(), 1, "alpha", 0, nullptr);
    QueryGraphNode *b = QueryGraphNode_Create(g.get(), 2, "beta", 0, nullptr);
    QueryGraphNode *c = QueryGraphNode_Create(g.get(), 3, "gamma", 0, nullptr);
    QueryGraphLink_Create(g.get(), a, b);
    QueryGraphLink_Create(g.get(), b, c);
    QueryGraphLink_Create(g.get(), a, c);
    g->labelMode = QUERY_GRAPH_LABELS;
    // Expected positions are computed from these measures: a label column is 15 characters of 8
    // units, a node is 14 high, and a label's baseline lies 11 below the top of its box.
    g->charWidth = 8;
    g->charHeight = 14;
    g->textBase = 11;
    // This set is destroyed when the function returns, while tests go on reading g->shapes, so the
    // graph must not depend on this object staying alive.
    auto s = squareShapes();
    QueryGraph_ShapesSet(g.get(), s.get());
    return g;
}

// Prints the graph's body into a memory stream and returns it as a string. It does not compose, so
// a test that expects nodes and links must call QueryGraph_Compose first.
std::string psBody(QueryGraph *g) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    QueryGraph_PrintPSBody(g, f);
    // The stream sets buffer and size when it is flushed or closed, so the close must come before
    // the string is built. The buffer then belongs to the caller and is released with free.
    std::fclose(f);
    std::string s(buffer, size);
    std::free(buffer);
    return s;
}

// Collects the texts of reported errors of kind 0 while it lives. The callback is a plain function
// pointer and cannot capture, so it finds its object through the static pointer. Keep one at a
// time: a second one would take over the pointer, and its destructor would switch off reporting
// for the first as well.
struct Shown {
    std::vector<std::string> errors;
    static Shown *current;
    Shown() {
        current = this;
        Query_SetErrorCallback([](int kind, const char *text) {
            if (kind == 0) current->errors.push_back(text);
        });
    }
    // The callback is removed here because current would otherwise lead a later error into a
    // destroyed object.
    ~Shown() { Query_SetErrorCallback(nullptr); }
};
Shown *Shown::current = nullptr;

TEST(GraphModel, FirstDescriptionWinsAndGetCreatesEmptyNodes) {
    // A null name is allowed: it reads back as "Graph" at the end of this test, while the
    // PostScript form prints no title for such a graph.
    GraphPtr g(QueryGraph_Create(nullptr));
    CQL_Init();
    QueryReference *ref = QueryReference_Create(CQL_FromInt(7), CQL_integerType);
    QueryGraphNode *n = QueryGraphNode_Create(g.get(), 5, "first", 3, ref);
    QueryGraphNode *again = QueryGraphNode_Create(g.get(), 5, "second", 4, nullptr);
    // The caller's reference is destroyed before the node's is checked, so the node's ref may not
    // rely on the caller keeping its own.
    QueryReference_Destroy(ref);
    EXPECT_EQ(n, again);
    EXPECT_STREQ(n->name, "first");
    EXPECT_EQ(n->type, 3);
    ASSERT_NE(n->ref, nullptr);
    // Looking up a key that is not there adds a node with an empty name, type 0 and no reference.
    // That lets a link name its target before the target is described.
    QueryGraphNode *empty = QueryGraphNode_Get(g.get(), 9);
    EXPECT_STREQ(empty->name, "");
    EXPECT_EQ(empty->type, 0);
    EXPECT_EQ(empty->ref, nullptr);
    // a target met first gets its name when its own description comes
    EXPECT_EQ(QueryGraphNode_Create(g.get(), 9, "late", 2, nullptr), empty);
    EXPECT_STREQ(empty->name, "late");
    // the type keeps its low 16 bits
    EXPECT_EQ(QueryGraphNode_Create(g.get(), 10, "t", 65537, nullptr)->type, 1);
    // The keys are 5, 9 and 10: the second descriptions of 5 and 9 went to the existing nodes.
    EXPECT_EQ(QueryGraph_NodeCount(g.get()), 3);
    EXPECT_STREQ(QueryGraph_Name(g.get()), "Graph");
}

TEST(GraphModel, LinksSelfLinksDuplicatesAndMapLinks) {
    GraphPtr g(QueryGraph_Create("g"));
    QueryGraphNode *a = QueryGraphNode_Get(g.get(), 1), *b = QueryGraphNode_Get(g.get(), 2);
    // A link from a node to itself is refused with null and is not stored, which is why a's out
    // links below number 2 and not 3.
    EXPECT_EQ(QueryGraphLink_Create(g.get(), a, a), nullptr);
    EXPECT_NE(QueryGraphLink_Create(g.get(), a, b), nullptr);
    EXPECT_NE(QueryGraphLink_Create(g.get(), a, b), nullptr); // duplicates are kept
    EXPECT_EQ(a->outLinks.count, 2);
    EXPECT_EQ(b->inLinks.count, 2);
    std::vector<std::pair<int, int>> calls;
    QueryGraph_MapLinks(
        g.get(),
        [](QueryGraphNode *n, QueryGraphNode *to, void *data) {
            // A node without out links is still visited once, with a null target, recorded here as
            // -1. That gives the closing {2, -1} for node 2, after one call for each of the two
            // equal links from 1 to 2.
            static_cast<std::vector<std::pair<int, int>> *>(data)->emplace_back(n->key, to ? to->key : -1);
        },
        &calls);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}, {2, -1}}));
}

TEST(GraphModel, UseCountKeepsAGraphAndCopyIsComplete) {
    GraphPtr g = smallGraph();
    g->nodes.items[1]->marked = 1;
    g->useCount = 1;
    // With useCount at 1 the graph survives this call, and g still owns it. The count goes back to
    // 0 below so that g's own destroy at the end of the test really frees it.
    QueryGraph_Destroy(g.get()); // nothing happens
    EXPECT_EQ(QueryGraph_NodeCount(g.get()), 3);
    g->useCount = 0;
    GraphPtr c(QueryGraph_Copy(g.get()));
    ASSERT_TRUE(c);
    EXPECT_STREQ(c->name, "Calls");
    EXPECT_EQ(c->useCount, 0);
    EXPECT_EQ(c->labelMode, g->labelMode);
    EXPECT_EQ(c->charWidth, 8);
    ASSERT_EQ(QueryGraph_NodeCount(c.get()), 3);
    EXPECT_STREQ(c->nodes.items[2]->name, "gamma");
    EXPECT_EQ(c->nodes.items[1]->marked, 1);
    EXPECT_EQ(c->nodes.items[0]->outLinks.count, 2);
    // The copied link must lead to the copy's own gamma. A link still pointing into the source
    // graph would dangle once that graph is destroyed.
    EXPECT_EQ(c->nodes.items[0]->outLinks.items[1]->to, c->nodes.items[2]);
    ASSERT_NE(c->shapes, nullptr);
    EXPECT_NE(c->shapes, g->shapes);
    EXPECT_STREQ(c->shapes->iconNames[0], "0");
}

TEST(GraphCompose, NaturalSizeWithLabelsAndLeftEdgeAtTen) {
    GraphPtr g = smallGraph();
    // The area is far larger than the drawing needs, so the graph gets its natural size and keeps
    // its labels.
    QueryGraph_Compose(g.get(), 1000000, 1000000);
    EXPECT_EQ(g->labelMode, QUERY_GRAPH_LABELS);
    // 120 for 15 characters, 14 for the shape and 5 more make 139. The names have at most 5
    // characters, so the width follows the label limit and not the label itself.
    const int nodeW = 8 * 15 + 14 + 5;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->nodes.items[i]->box->width, nodeW);
        EXPECT_EQ(g->nodes.items[i]->box->height, 14);
    }
    // three ranks: left edge 10, title room 50, right edge + 10 = x + width
    EXPECT_EQ(g->nodes.items[0]->box->x, 10);
    // Starts above any coordinate expected here, so the first node's y replaces it.
    int top = 1 << 30;
    for (int i = 0; i < 3; ++i) top = std::min(top, g->nodes.items[i]->box->y);
    EXPECT_EQ(top, 50);
    // With nodes 139 wide and 80 between ranks this is 10 + 417 + 160 + 10 = 597.
    EXPECT_EQ(g->dag->x + g->dag->width, 10 + 3 * nodeW + 2 * 80 + 10);
    int rect[4] = {0, 0, 500, 700};
    EXPECT_EQ(g->header.cls->layout(&g->header, rect, query_print_fonts, 0), 0);
    // The layout writes the size it took back into rect, and the drawable's width must agree with
    // its right edge.
    EXPECT_EQ(g->header.width, rect[0] + rect[2]);
}

TEST(GraphCompose, ShapesOnlyFitsTheArea) {
    GraphPtr g = smallGraph();
    g->labelMode = QUERY_GRAPH_SHAPES_ONLY;
    QueryGraph_Compose(g.get(), 200, 100);
    const SGB_Box *last = g->nodes.items[2]->box;
    EXPECT_EQ(g->nodes.items[0]->box->x, 10);
    // The right margin is 10, like the left one. Here and in the height check one unit is allowed
    // over the limit.
    EXPECT_LE(last->x + last->width, 200 - 10 + 1);
    EXPECT_LE(last->y + last->height, 100 + 1);
    // the icons were scaled with the drawing
    auto *l = static_cast<const ShapeLines *>(QueryShapes_Element(g->shapes, 0, 0));
    // Index 2 is the x step of the second point, 10 in the unscaled set. The original points stay
    // beside the scaled ones, so a later compose can scale again from the full size.
    EXPECT_LT(l->scaledPoints[2], l->points[2]);
    // an area smaller than the margins keeps sizes of at least 1
    QueryGraph_Compose(g.get(), 5, 5);
    EXPECT_GE(g->dag->height, 1);
}

TEST(GraphCompose, EmptyGraphAndGraphWithoutShapes) {
    GraphPtr g(QueryGraph_Create("empty"));
    QueryGraph_Compose(g.get(), 300, 300);
    // Composing without any node must still work, and the body is then just the title line.
    EXPECT_EQ(psBody(g.get()), "(empty) 40 20 Title\n");
    QueryGraphNode_Get(g.get(), 1);
    g->labelMode = QUERY_GRAPH_LABELS;
    QueryGraph_Compose(g.get(), 1000000, 1000000); // no shapes: nodes only as wide as their labels
    EXPECT_GT(g->nodes.items[0]->box->width, 0);
}

// The chain has 400 ranks. With labels each node is 139 wide and the gaps are 80, so it needs 400
// * 139 + 399 * 80 = 87520 units, well over the limit of 32000. Composing then reports one error,
// changes labelMode and lays the graph out without labels.
TEST(GraphCompose, OversizeGraphIsReportedAndDrawnWithoutLabels) {
    Shown shown;
    GraphPtr g(QueryGraph_Create("chain"));
    QueryGraphNode *prev = nullptr;
    for (int k = 1; k <= 400; ++k) {
        QueryGraphNode *n = QueryGraphNode_Create(g.get(), k, "node", 0, nullptr);
        if (prev) QueryGraphLink_Create(g.get(), prev, n);
        prev = n;
    }
    g->labelMode = QUERY_GRAPH_LABELS;
    g->charWidth = 8;
    g->charHeight = 14;
    auto s = squareShapes();
    QueryGraph_ShapesSet(g.get(), s.get());
    QueryGraph_Compose(g.get(), 1000000, 1000000);
    EXPECT_EQ(g->labelMode, QUERY_GRAPH_TOO_LARGE);
    ASSERT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(shown.errors[0], query::message("query:GraphSizeErr", {"CALL", "32000"}));
    // The limit applies to the drawing itself; the 20 covers a margin of 10 on either side.
    EXPECT_LE(g->dag->x + g->dag->width, 32000 + 20);
    std::string ps = psBody(g.get());
    // The printed form loses its labels but still draws the node shapes.
    EXPECT_EQ(ps.find("Label"), std::string::npos);
    EXPECT_NE(ps.find("FBLines"), std::string::npos);
    // on a canvas: the title and empty elements only
    GraphX_Tree *tree = GraphX_Create();
    QueryGraph_Draw(g.get(), tree);
    // Drawing composes anew, so the count goes from 1 to 2 although the graph was already known to
    // be too large.
    EXPECT_EQ(shown.errors.size(), 2u); // each compose tries labels again and reports again
    EXPECT_EQ(g->nodes.items[0]->element.width, 0);
    EXPECT_EQ(g->nodes.items[0]->outLinks.items[0]->element.x, 40);
    GraphX_Destroy(tree);
}

// Composes one graph on either side of the limit and finds out which mode was used by flattening
// again: the expected mode must leave the number of crossings as it was, and the other must change
// it. This shows mode 0 at 249 nodes and mode 1 at 250. The links must cross enough for the two
// modes to give different counts.
TEST(GraphCompose, FlattenModeFollowsTheNodeCount) {
    for (int nodes : {249, 250}) {
        GraphPtr g(QueryGraph_Create("modes"));
        // All nodes are made first, in key order, so the links below find them and do not decide
        // their order.
        for (int k = 1; k <= nodes; ++k) QueryGraphNode_Get(g.get(), k);
        // short links forward, a few of them crossing
        for (int k = 1; k <= nodes; ++k)
            for (int to : {k + 1 + (k * 7) % 5, k + 1 + (k * 13) % 11})
                if (to <= nodes)
                    QueryGraphLink_Create(g.get(), QueryGraphNode_Get(g.get(), k), QueryGraphNode_Get(g.get(), to));
        auto s = squareShapes();
        QueryGraph_ShapesSet(g.get(), s.get());
        g->flattenMode = 1;
        QueryGraph_Compose(g.get(), 1000000, 1000000);
        // Taken before the calls below, because Dag_Flatten changes the same dag and the composed
        // count would be lost.
        long long composed = SGB_DagCrossings(g->dag);
        Dag_Flatten(g->dag, nodes < 250 ? 0 : 1, 0);
        EXPECT_EQ(SGB_DagCrossings(g->dag), composed) << nodes;
        Dag_Flatten(g->dag, nodes < 250 ? 1 : 0, 0);
        EXPECT_NE(SGB_DagCrossings(g->dag), composed) << nodes;
    }
}

// The checks run in order on one graph and build on each other: truncAtEnd and the callback, once
// set, stay in force for the later ones.
TEST(GraphLabels, TruncationRules) {
    GraphPtr g(QueryGraph_Create("l"));
    QueryGraphNode *n = QueryGraphNode_Get(g.get(), 1);
    auto label = [&](const char *name, int screen) {
        // The node's name is released with free and replaced by a strdup copy, so it must always
        // come from malloc. The label is a separate string that the caller frees.
        std::free(n->name);
        n->name = strdup(name);
        char *t = QueryGraph_Label(g.get(), n, screen);
        std::string s = t;
        std::free(t);
        return s;
    };
    // The limit of 15 is inclusive: 15 characters pass unchanged and 16 are cut.
    EXPECT_EQ(label("exactly15chars!", 0), "exactly15chars!");
    EXPECT_EQ(label("sixteen_chars_ab", 0), "*xteen_chars_ab"); // '*' and the last 14
    g->truncAtEnd = 1;
    // Cutting at the end keeps the first 14 characters and puts '*' last, so the result again has
    // 15.
    EXPECT_EQ(label("sixteen_chars_ab", 0), "sixteen_chars_*");
    // The callback may edit the text in place and return it. With max 15 it writes '~' at index 13
    // and the end at 14, leaving 14 characters.
    g->truncCallback = [](char *text, int max) {
        text[max - 2] = '~';
        text[max - 1] = '\0';
        return text;
    };
    EXPECT_EQ(label("sixteen_chars_ab", 1), "sixteen_chars~");
    EXPECT_EQ(label("sixteen_chars_ab", 0), "sixteen_chars_*"); // print forms never call it
    g->labelMaxChars = 0;                                       // clamped to 1
    // At a limit of 1 the '*' takes the only place, so nothing of the name remains.
    EXPECT_EQ(label("ab", 0), "*");
}

TEST(GraphOutput, PostScriptNodesLabelsAndLinks) {
    GraphPtr g = smallGraph();
    // a link back from gamma to alpha runs right to left
    QueryGraphLink_Create(g.get(), g->nodes.items[2], g->nodes.items[0]);
    g->nodes.items[1]->marked = 1;
    QueryGraph_Compose(g.get(), 1000000, 1000000);
    std::string ps = psBody(g.get());
    EXPECT_EQ(ps.rfind("(Calls) 40 20 Title\n", 0), 0u);
    // The leading number tells the nodes apart: 0.700000 for alpha and gamma, 0.400000 for the
    // marked beta.
    EXPECT_EQ(pscheck::countLinesStartingWith(ps, "0.700000 "), 2);
    EXPECT_EQ(pscheck::countLinesStartingWith(ps, "0.400000 "), 1);
    // The label starts 14 right of the box's left edge, past the shape, with its baseline 11 below
    // the top.
    EXPECT_NE(ps.find("(alpha) " + std::to_string(g->nodes.items[0]->box->x + 14) + " " +
                      std::to_string(g->nodes.items[0]->box->y + 11) + " Label\n"),
              std::string::npos);
    int lines = 0, rlines = 0;
    for (auto &l : pscheck::lines(ps)) {
        // The blank in " Lines" matters: a line ending in " RLines" has an R in that place and is
        // not counted twice.
        if (l.size() > 6 && l.compare(l.size() - 6, 6, " Lines") == 0 && l.find("FB") == std::string::npos) ++lines;
        if (l.size() > 7 && l.compare(l.size() - 7, 7, " RLines") == 0) ++rlines;
    }
    // The three links that run left to right use Lines, and the one from gamma back to alpha uses
    // RLines.
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(rlines, 1);
    GraphPtr unnamed(QueryGraph_Create(nullptr));
    EXPECT_EQ(psBody(unnamed.get()).find("Title"), std::string::npos);
}

TEST(GraphOutput, EpsFileRendersAndAnUnwritableFileIsReported) {
    GraphPtr g = smallGraph();
    // mkdtemp writes the unique name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/querygraphXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    std::string file = dir + "/graph.eps";
    QueryGraph_Print(g.get(), file.c_str(), 0, 0);
    std::string eps = pscheck::readFile(file);
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_NE(eps.find("Stop\n%%EOF\n"), std::string::npos);
    pscheck::expectRenders(file);
    // Installed after the successful print, so the single error expected below belongs to the
    // second one.
    Shown shown;
    QueryGraph_Print(g.get(), "/nonexistent/dir/graph.eps", 0, 0);
    ASSERT_EQ(shown.errors.size(), 1u);
    // The place in words and the system's reason.
    EXPECT_EQ(shown.errors[0],
              query::message("query:OpenFileError", {"call", "/nonexistent/dir/graph.eps", std::strerror(ENOENT)}));
    // The comparison above builds its text from the same message table; this one pins the words a
    // user sees.
    EXPECT_EQ(shown.errors[0].rfind("graph: cannot open the file", 0), 0u) << shown.errors[0];
    std::filesystem::remove_all(dir);
}

// A graph's EPS file that cannot be written whole (here the file size limit,
// as a full disk would) is one error and leaves the earlier file as it was,
// with nothing beside it.
TEST(GraphOutput, EpsFileNotWrittenWholeKeepsTheEarlierFile) {
    GraphPtr g = smallGraph();
    char tmpl[] = "/tmp/querygraphXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string file = dir + "/graph.eps";
    std::ofstream(file) << "earlier";
    Shown shown;
    struct rlimit old {};
    // The old limit is saved first, since it holds for the whole process and would affect later
    // tests.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the print code can report.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowering just the soft limit lets an ordinary process raise it again afterwards.
    small.rlim_cur = 2048; // less than the EPS prolog
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QueryGraph_Print(g.get(), file.c_str(), 0, 0);
    // Restored before any check runs, so that a failing check cannot leave the limit in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(shown.errors.size(), 1u);
    const std::string kept = pscheck::readFile(file);
    EXPECT_TRUE(kept == "earlier") << kept.size() << " bytes: " << kept.substr(0, 40);
    // A temporary file left behind would show up here as a second name.
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"graph.eps"});
    std::filesystem::remove_all(dir);
}

TEST(GraphOutput, CanvasElementsHitTestingAndTheTooLargeForm) {
    GraphPtr g = smallGraph();
    GraphX_Tree *tree = GraphX_Create();
    // The graph was not composed before: drawing does it, and the boxes read below come from this
    // call.
    g->header.cls->draw(&g->header, tree);
    // title line, 3 nodes and 3 links
    EXPECT_EQ(GraphX_ElementCount(tree), 1u + 3u + 3u);
    QueryGraphNode *b = g->nodes.items[1];
    EXPECT_EQ(b->element.x, b->box->x);
    EXPECT_EQ(QueryGraph_NodeFromPos(g.get(), b->box->x, b->box->y), b);
    // The far corner still counts as part of the node, so the hit test includes the right and
    // bottom edges.
    EXPECT_EQ(QueryGraph_NodeFromPos(g.get(), b->box->x + b->box->width, b->box->y + b->box->height), b);
    EXPECT_EQ(QueryGraph_NodeFromPos(g.get(), 0, 0), nullptr);
    const QueryGraphLink *l = g->nodes.items[0]->outLinks.items[0];
    int minX = 1 << 30;
    // Points are stored as x, y pairs, so the x of point i is at 2 * i. The element must start at
    // the leftmost of them, which need not be the first point.
    for (int i = 0; i < l->box->pointCount; ++i) minX = std::min(minX, l->box->points[2 * i]);
    EXPECT_EQ(l->element.x, minX);
    // painting every element goes through the shapes and the polylines
    GraphX_Repaint(tree);
    // a click on a node hands its reference to the action-out callback
    static int clicks = 0;
    // The callback cannot capture, so the count is kept in a static variable.
    g->header.actionOut = [](QueryDrawable *, int, void *, void *) { ++clicks; };
    g->header.cls->click(&g->header, QUERY_CLICK_SINGLE, tree, b->box->x + 1, b->box->y + 1);
    EXPECT_EQ(clicks, 1);
    GraphX_Destroy(tree);
}

// ---- MIF and RTF -----------------------------------------------------------------

struct ReportDir {
    // Removed with everything in it when the object goes; a report has to be read before that,
    // which write does.
    std::filesystem::path path;
    ReportDir() {
        char tmpl[] = "/tmp/querygraphrepXXXXXX";
        path = mkdtemp(tmpl);
    }
    ~ReportDir() { std::filesystem::remove_all(path); }
    // Writes a report of `format` holding what `body` puts in it; its text.
    std::string write(const char *format, const std::function<void(int, QueryReport *)> &body) {
        Query_PSInitFonts();
        const std::string file = (path / (std::string("r.") + format)).string();
        const int h = QueryReport_Create(format, file.c_str(), nullptr);
        EXPECT_GE(h, 0);
        // A fatal assertion cannot be used in a function that returns a value, so a failed create
        // is recorded above and ends here with an empty text.
        if (h < 0) return "";
        // The body gets both the handle and the report, because QueryReport_Graph takes the first
        // and the graph's own writers take the second.
        body(h, QueryReport_Get(h));
        // The report must be ended before the file is read, or the text could be incomplete.
        QueryReport_End(h);
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// alpha -> beta -> gamma, alpha -> gamma and gamma -> alpha back; beta marked.
GraphPtr graphWithALinkBack() {
    // This link closes a cycle, so it has to run against the direction of the others and is the
    // one expected to be dashed.
    GraphPtr g = smallGraph();
    QueryGraphLink_Create(g.get(), g->nodes.items[2], g->nodes.items[0]);
    g->nodes.items[1]->marked = 1;
    return g;
}

// Counts matches that do not overlap. The iterators refer to both the text and the expression, so
// re must be a named object that outlives them.
long matches(const std::string &text, const char *pattern) {
    const std::regex re(pattern);
    return std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator());
}

mifreader::Document readMif(const std::string &text) {
    // A syntax error becomes a test failure showing the start of the text, and the caller goes on
    // with an empty document.
    try {
        return mifreader::check(text);
    } catch (const mifreader::Error &e) {
        ADD_FAILURE() << e.what() << "\n" << text.substr(0, 3000);
        return {};
    }
}

// The frame's objects by kind, dashed polylines and pen resets told apart.
std::map<std::string, int> objectCounts(const mifreader::Statement &frame) {
    // A DashedPattern directly in the frame is a change of the pen and is counted under its style,
    // as in "pen Solid"; inside a PolyLine it makes that line a dashed one. The frame's own
    // properties are left out.
    std::map<std::string, int> n;
    for (const auto &c : frame.children) {
        if (c.name == "PolyLine" && c.child("DashedPattern")) ++n["dashed PolyLine"];
        else if (c.name == "DashedPattern")
            ++n["pen " + c.child("DashedStyle")->values[0].text];
        else if (c.name != "ID" && c.name != "FrameType" && c.name != "ShapeRect" && c.name != "Pen" &&
                 c.name != "PenWidth")
            ++n[c.name];
    }
    return n;
}

TEST(GraphOutput, MifFrameWithoutTheTitleRoomPolygonsLabelsAndADashedLinkBack) {
    GraphPtr g = graphWithALinkBack();
    ReportDir dir;
    const std::string text = dir.write("mif",
                                       [&](int h, QueryReport *) { QueryReport_Graph(h, g.get(), "unused", 0, 0); });
    const mifreader::Document d = readMif(text);
    const auto frames = d.all("Frame");
    ASSERT_EQ(frames.size(), 1u);
    // The composition the report's layout left: its width, its height less
    // the title room, at 0.7 points a unit (it is narrower than 504 points).
    const double width = g->dag->x + g->dag->width, height = g->dag->y + g->dag->height - 20;
    // At 0.7 points a unit, 504 points are 720 units. A wider graph would be shrunk and the
    // expected sizes below would not hold.
    ASSERT_LE(width * 0.7, 504);
    const auto rect = mifreader::numbers(*frames[0]->child("ShapeRect"), 4, true);
    EXPECT_NEAR(rect[2], width * 0.7, 0.051);
    EXPECT_NEAR(rect[3], height * 0.7, 0.051);
    // Three nodes, three forward links and one dashed link back. The solid pen is set once more
    // after the dashed line, so that the dashes do not carry over to later objects.
    EXPECT_EQ(objectCounts(*frames[0]), (std::map<std::string, int>{{"Polygon", 3},
                                                                    {"PolyLine", 3},
                                                                    {"dashed PolyLine", 1},
                                                                    {"pen Solid", 1},
                                                                    {"TextLine", 3},
                                                                    {"Group", 1}}));
    // The marked node is included: in MIF the mark does not change the fill.
    for (const auto *p : d.all("Polygon")) EXPECT_EQ(mifreader::integerOf(*p, "Fill"), 5);
    // A label starts right of its shape, on its baseline, 40 units higher
    // than on the page (the title room is left out).
    const QueryGraphNode *alpha = g->nodes.items[0];
    const mifreader::Statement *first = frames[0]->child("TextLine");
    EXPECT_EQ(mifreader::text(*first), "alpha");
    const auto origin = mifreader::numbers(*first->child("TLOrigin"), 2, true);
    EXPECT_NEAR(origin[0], (alpha->box->x + 14) * 0.7, 0.051);
    EXPECT_NEAR(origin[1], (alpha->box->y - 40 + 11) * 0.7, 0.051);
    // The caption is the graph's name.
    bool caption = false;
    for (const auto &p : d.section("TextFlow")->children)
        caption = caption || (p.child("PgfTag") && p.child("PgfTag")->values[0].text == "Figure" &&
                              mifreader::text(p) == "Calls");
    EXPECT_TRUE(caption);
}

// Twelve ranks take 12 * 139 + 11 * 80 + 20 = 2568 units, or about 1798 points at 0.7, so the
// frame is held at 504 and its content scaled down.
TEST(GraphOutput, MifGraphWiderThan504PointsIsShrunkIntoItsFrame) {
    GraphPtr g(QueryGraph_Create(nullptr));
    QueryGraphNode *prev = nullptr;
    for (int k = 1; k <= 12; ++k) {
        QueryGraphNode *n = QueryGraphNode_Create(g.get(), k, "node", 0, nullptr);
        if (prev) QueryGraphLink_Create(g.get(), prev, n);
        prev = n;
    }
    g->labelMode = QUERY_GRAPH_LABELS;
    g->charWidth = 8, g->charHeight = 14, g->textBase = 11;
    auto s = squareShapes();
    QueryGraph_ShapesSet(g.get(), s.get());
    ReportDir dir;
    const std::string text = dir.write("mif",
                                       [&](int h, QueryReport *) { QueryReport_Graph(h, g.get(), "", 0, 0); });
    const mifreader::Document d = readMif(text); // every object inside the frame
    const auto rect = mifreader::numbers(*d.all("Frame").at(0)->child("ShapeRect"), 4, true);
    EXPECT_NEAR(rect[2], 504.0, 0.051);
    EXPECT_EQ(d.all("Polygon").size(), 12u);
    EXPECT_EQ(d.all("PolyLine").size(), 11u);
    // The scale is shared state outside the report. If the reduced value stayed, the next frame
    // would be written too small.
    EXPECT_FLOAT_EQ(QueryReport_MifScale(), 0.7f); // back after the frame
    EXPECT_NE(text.find("<Para <PgfTag `Figure'>\n <ParaLine\n <String `'>\n"),
              std::string::npos); // no name: empty caption
}

TEST(GraphOutput, MifAndRtfLeaveOutALinkWithAPointAboveTheFrame) {
    GraphPtr g = smallGraph();
    // Composed before the point is moved, and the writers are called directly: QueryReport_Graph
    // lays the graph out again and would overwrite the changed point.
    QueryGraph_Compose(g.get(), 10000, 10000);
    // 40 units above the top node row: above the frame once the title room is cut
    g->nodes.items[0]->outLinks.items[0]->box->points[1] = 0;
    ReportDir dir;
    const std::string mif = dir.write("mif",
                                      [&](int, QueryReport *r) { EXPECT_EQ(QueryGraph_WriteMIF(g.get(), r), 1); });
    // One of the three links is left out, yet the writer still returns 1: dropping a link is not a
    // failure.
    EXPECT_EQ(readMif(mif).all("PolyLine").size(), 2u);
    const std::string rtf = dir.write("rtf",
                                      [&](int, QueryReport *r) { EXPECT_EQ(QueryGraph_WriteRTF(g.get(), r), 1); });
    EXPECT_EQ(rtfcheck::problems(rtf), "");
    EXPECT_EQ(matches(rtf, ";44032;32768\\}\\}"), 2); // open free-form shapes: the links
    // PostScript keeps it, without the point.
    int lines = 0;
    for (auto &l : pscheck::lines(psBody(g.get())))
        if (l.size() > 6 && l.compare(l.size() - 6, 6, " Lines") == 0) ++lines;
    EXPECT_EQ(lines, 3);
    // Other reports get nothing.
    const std::string ps = dir.write("ps", [&](int, QueryReport *r) {
        // For a report of another format the writers also return 1, so the result does not tell
        // whether anything was written.
        EXPECT_EQ(QueryGraph_WriteMIF(g.get(), r), 1);
        EXPECT_EQ(QueryGraph_WriteRTF(g.get(), r), 1);
    });
    EXPECT_EQ(ps.find("(alpha)"), std::string::npos);
    EXPECT_EQ(ps.find("FBLines\n"), std::string::npos);
}

TEST(GraphOutput, RtfGroupOfClosedShapesInTheirColoursLabelsAndADashedLinkBack) {
    GraphPtr g = graphWithALinkBack();
    ReportDir dir;
    const std::string doc = dir.write("rtf",
                                      [&](int h, QueryReport *) { QueryReport_Graph(h, g.get(), "unused", 0, 0); });
    EXPECT_EQ(rtfcheck::problems(doc), "");
    // Returns the values of one shape property in document order. A property is written as a group
    // holding a name and a value, and the expression captures the value up to its closing brace.
    auto values = [&](const std::string &name) {
        std::vector<std::string> out;
        const std::regex re("\\{\\\\sp\\{\\\\sn " + name + "\\}\\{\\\\sv ([^}]*)\\}\\}");
        for (auto it = std::sregex_iterator(doc.begin(), doc.end(), re); it != std::sregex_iterator(); ++it)
            out.push_back((*it)[1]);
        return out;
    };
    // One frame of the composition without its title room, 15 twips a unit
    // (it is narrower than the text width).
    const int width = g->dag->x + g->dag->width, height = g->dag->y + g->dag->height - 20;
    // At 15 twips a unit, 613 units are 9195 twips. A wider graph would be scaled and the exact
    // products below would fail.
    ASSERT_LE(width, 613);
    EXPECT_EQ(values("groupRight"), std::vector<std::string>{std::to_string(width * 15)});
    EXPECT_EQ(values("groupBottom"), std::vector<std::string>{std::to_string(height * 15)});
    // Nodes: closed shapes in the style file's colour 2, the marked one in 8.
    EXPECT_EQ(matches(doc, ";24577;32768\\}\\}"), 3);
    auto fills = values("fillColor");
    EXPECT_EQ(std::count(fills.begin(), fills.end(), "65535"), 2);    // Color2 of the installed style file
    EXPECT_EQ(std::count(fills.begin(), fills.end(), "13353215"), 1); // Color8
    // The property is present just for the link back, so one value is found and not one for each
    // link.
    EXPECT_EQ(values("lineDashing"), std::vector<std::string>{"1"});
    for (const char *label : {"alpha\n", "beta\n", "gamma\n"})
        EXPECT_NE(doc.find(label), std::string::npos) << label;
    EXPECT_NE(doc.find("{\nCalls\n\\par}\n"), std::string::npos); // the caption
}

// The set holds a filled box, an open line and an arc, the flag after the icon number being 1 for
// the box alone. The box has four points and no closing step, so the polygon must close itself.
TEST(ShapesOutput, GeneratedMifAndRtfFormsFillOnlyFilledElements) {
    ShapesPtr s(QueryShapes_Create(0, 0, 10, 10, 10, 10), QueryShapes_Destroy);
    const int box[] = {0, 0, 10, 0, 0, 10, -10, 0};
    const int line[] = {0, 0, 10, 10};
    const int arc[] = {0, 0, 10, 10, 0, 90 * 64};
    QueryShapes_LinesAdd(s.get(), 0, 1, 4, box);
    QueryShapes_LinesAdd(s.get(), 0, 0, 2, line);
    QueryShapes_ArcAdd(s.get(), 0, 0, arc);
    QueryShapes_Resize(s.get(), 1, 1, 1, 1);
    ReportDir dir;
    const std::string mif = dir.write("mif", [&](int, QueryReport *r) {
        // Shapes are written into the flow of an open frame, so generating them has to stay
        // between the start and the stop.
        QueryReport_MifFrameStart(r, 100, 100);
        QueryShapes_GenerateMIF(s.get(), 5, QueryReport_Mif(r)->frameFlow, 20, 30, 4); // type 5: icon 0
        QueryReport_MifFrameStop(r, "");
    });
    const mifreader::Document d = readMif(mif);
    ASSERT_EQ(d.all("Polygon").size(), 1u);
    EXPECT_EQ(mifreader::integerOf(*d.all("Polygon")[0], "Fill"), 4);
    // The position (20, 30) at 0.7 points a unit gives 14 and 21, the first corner of the box.
    EXPECT_EQ(mifreader::numbers(*d.all("Polygon")[0]->child("Point"), 2, true), (std::vector<double>{14.0, 21.0}));
    ASSERT_EQ(d.all("PolyLine").size(), 1u);
    // Elements without the flag get fill 15 whatever colour is passed, here 4, so the line and the
    // arc stay open.
    EXPECT_EQ(mifreader::integerOf(*d.all("PolyLine")[0], "Fill"), 15);
    ASSERT_EQ(d.all("Arc").size(), 1u);
    EXPECT_EQ(mifreader::integerOf(*d.all("Arc")[0], "Fill"), 15);
    const std::string rtf = dir.write("rtf", [&](int, QueryReport *r) {
        QueryReport_RtfFrameStart(r, 100, 100);
        QueryShapes_GenerateRTF(s.get(), 0, r, 20, 30, 3);
        QueryReport_RtfFrameStop(r, "");
    });
    EXPECT_EQ(rtfcheck::problems(rtf), "");
    // The line and the arc must not carry this value, so it is found once, for the box.
    EXPECT_EQ(matches(rtf, "fFilled\\}\\{\\\\sv 1"), 1);
    // A set without icons writes nothing.
    ShapesPtr empty(QueryShapes_Create(5, 0, 10, 10, 20, 10), QueryShapes_Destroy);
    const std::string none = dir.write("mif", [&](int, QueryReport *r) {
        QueryReport_MifFrameStart(r, 100, 100);
        QueryShapes_GenerateMIF(empty.get(), 0, QueryReport_Mif(r)->frameFlow, 0, 0, 4);
        // Without a flow to write to, even a set that has icons adds nothing.
        QueryShapes_GenerateMIF(s.get(), 0, nullptr, 0, 0, 4);
        QueryReport_MifFrameStop(r, "");
    });
    EXPECT_EQ(readMif(none).all("Polygon").size() + readMif(none).all("PolyLine").size(), 0u);
}

} // namespace
