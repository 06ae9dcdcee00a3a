// Tests of the graph model (building, copy, use count, lookups, composing)
// and of its visible forms (canvas elements, PostScript, EPS rendered by
// Ghostscript).
#include "graph/graph.h"

#include "core/messages.h"
#include "report/ps_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct GraphDeleter {
    void operator()(QueryGraph *g) const { QueryGraph_Destroy(g); }
};
using GraphPtr = std::unique_ptr<QueryGraph, GraphDeleter>;
using ShapesPtr = std::unique_ptr<QueryShapes, void (*)(QueryShapes *)>;

ShapesPtr squareShapes() {
    ShapesPtr s(QueryShapes_Create(2, 1, 10, 10, 14, 12), QueryShapes_Destroy);
    const int pts[] = {0, 0, 10, 0, 0, 10, -10, 0, 0, -10};
    QueryShapes_LinesAdd(s.get(), 0, 1, 5, pts);
    return s;
}

// a -> b -> c, a -> c; labelled with the print font's measures
GraphPtr smallGraph(const char *name = "Calls") {
    GraphPtr g(QueryGraph_Create(name));
    QueryGraphNode *a = QueryGraphNode_Create(g.get(), 1, "alpha", 0, nullptr);
    QueryGraphNode *b = QueryGraphNode_Create(g.get(), 2, "beta", 0, nullptr);
    QueryGraphNode *c = QueryGraphNode_Create(g.get(), 3, "gamma", 0, nullptr);
    QueryGraphLink_Create(g.get(), a, b);
    QueryGraphLink_Create(g.get(), b, c);
    QueryGraphLink_Create(g.get(), a, c);
    g->labelMode = QUERY_GRAPH_LABELS;
    g->charWidth = 8;
    g->charHeight = 14;
    g->textBase = 11;
    auto s = squareShapes();
    QueryGraph_ShapesSet(g.get(), s.get());
    return g;
}

std::string psBody(QueryGraph *g) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    QueryGraph_PrintPSBody(g, f);
    std::fclose(f);
    std::string s(buffer, size);
    std::free(buffer);
    return s;
}

struct Shown {
    std::vector<std::string> errors;
    static Shown *current;
    Shown() {
        current = this;
        Query_SetErrorCallback([](int kind, const char *text) {
            if (kind == 0) current->errors.push_back(text);
        });
    }
    ~Shown() { Query_SetErrorCallback(nullptr); }
};
Shown *Shown::current = nullptr;

TEST(GraphModel, FirstDescriptionWinsAndGetCreatesEmptyNodes) {
    GraphPtr g(QueryGraph_Create(nullptr));
    CQL_Init();
    QueryReference *ref = QueryReference_Create(CQL_FromInt(7), CQL_integerType);
    QueryGraphNode *n = QueryGraphNode_Create(g.get(), 5, "first", 3, ref);
    QueryGraphNode *again = QueryGraphNode_Create(g.get(), 5, "second", 4, nullptr);
    QueryReference_Destroy(ref);
    EXPECT_EQ(n, again);
    EXPECT_STREQ(n->name, "first");
    EXPECT_EQ(n->type, 3);
    ASSERT_NE(n->ref, nullptr);
    QueryGraphNode *empty = QueryGraphNode_Get(g.get(), 9);
    EXPECT_STREQ(empty->name, "");
    EXPECT_EQ(empty->type, 0);
    EXPECT_EQ(empty->ref, nullptr);
    // a target met first gets its name when its own description comes
    EXPECT_EQ(QueryGraphNode_Create(g.get(), 9, "late", 2, nullptr), empty);
    EXPECT_STREQ(empty->name, "late");
    // the type keeps its low 16 bits
    EXPECT_EQ(QueryGraphNode_Create(g.get(), 10, "t", 65537, nullptr)->type, 1);
    EXPECT_EQ(QueryGraph_NodeCount(g.get()), 3);
    EXPECT_STREQ(QueryGraph_Name(g.get()), "Graph");
}

TEST(GraphModel, LinksSelfLinksDuplicatesAndMapLinks) {
    GraphPtr g(QueryGraph_Create("g"));
    QueryGraphNode *a = QueryGraphNode_Get(g.get(), 1), *b = QueryGraphNode_Get(g.get(), 2);
    EXPECT_EQ(QueryGraphLink_Create(g.get(), a, a), nullptr);
    EXPECT_NE(QueryGraphLink_Create(g.get(), a, b), nullptr);
    EXPECT_NE(QueryGraphLink_Create(g.get(), a, b), nullptr); // duplicates are kept
    EXPECT_EQ(a->outLinks.count, 2);
    EXPECT_EQ(b->inLinks.count, 2);
    std::vector<std::pair<int, int>> calls;
    QueryGraph_MapLinks(g.get(), [](QueryGraphNode *n, QueryGraphNode *to, void *data) {
        static_cast<std::vector<std::pair<int, int>> *>(data)->emplace_back(n->key, to ? to->key : -1);
    }, &calls);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}, {2, -1}}));
}

TEST(GraphModel, UseCountKeepsAGraphAndCopyIsComplete) {
    GraphPtr g = smallGraph();
    g->nodes.items[1]->marked = 1;
    g->useCount = 1;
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
    EXPECT_EQ(c->nodes.items[0]->outLinks.items[1]->to, c->nodes.items[2]);
    ASSERT_NE(c->shapes, nullptr);
    EXPECT_NE(c->shapes, g->shapes);
    EXPECT_STREQ(c->shapes->iconNames[0], "0");
}

TEST(GraphCompose, NaturalSizeWithLabelsAndLeftEdgeAtTen) {
    GraphPtr g = smallGraph();
    QueryGraph_Compose(g.get(), 1000000, 1000000);
    EXPECT_EQ(g->labelMode, QUERY_GRAPH_LABELS);
    const int nodeW = 8 * 15 + 14 + 5;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->nodes.items[i]->box->width, nodeW);
        EXPECT_EQ(g->nodes.items[i]->box->height, 14);
    }
    // three ranks: left edge 10, title room 50, right edge + 10 = x + width
    EXPECT_EQ(g->nodes.items[0]->box->x, 10);
    int top = 1 << 30;
    for (int i = 0; i < 3; ++i) top = std::min(top, g->nodes.items[i]->box->y);
    EXPECT_EQ(top, 50);
    EXPECT_EQ(g->dag->x + g->dag->width, 10 + 3 * nodeW + 2 * 80 + 10);
    int rect[4] = {0, 0, 500, 700};
    EXPECT_EQ(g->header.cls->layout(&g->header, rect, query_print_fonts, 0), 0);
    EXPECT_EQ(g->header.width, rect[0] + rect[2]);
}

TEST(GraphCompose, ShapesOnlyFitsTheArea) {
    GraphPtr g = smallGraph();
    g->labelMode = QUERY_GRAPH_SHAPES_ONLY;
    QueryGraph_Compose(g.get(), 200, 100);
    const SGB_Box *last = g->nodes.items[2]->box;
    EXPECT_EQ(g->nodes.items[0]->box->x, 10);
    EXPECT_LE(last->x + last->width, 200 - 10 + 1);
    EXPECT_LE(last->y + last->height, 100 + 1);
    // the icons were scaled with the drawing
    auto *l = static_cast<const ShapeLines *>(QueryShapes_Element(g->shapes, 0, 0));
    EXPECT_LT(l->scaledPoints[2], l->points[2]);
    // an area smaller than the margins keeps sizes of at least 1
    QueryGraph_Compose(g.get(), 5, 5);
    EXPECT_GE(g->dag->height, 1);
}

TEST(GraphCompose, EmptyGraphAndGraphWithoutShapes) {
    GraphPtr g(QueryGraph_Create("empty"));
    QueryGraph_Compose(g.get(), 300, 300);
    EXPECT_EQ(psBody(g.get()), "(empty) 40 20 Title\n");
    QueryGraphNode_Get(g.get(), 1);
    g->labelMode = QUERY_GRAPH_LABELS;
    QueryGraph_Compose(g.get(), 1000000, 1000000); // no shapes: nodes only as wide as their labels
    EXPECT_GT(g->nodes.items[0]->box->width, 0);
}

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
    EXPECT_LE(g->dag->x + g->dag->width, 32000 + 20);
    std::string ps = psBody(g.get());
    EXPECT_EQ(ps.find("Label"), std::string::npos);
    EXPECT_NE(ps.find("FBLines"), std::string::npos);
    // on a canvas: the title and empty elements only
    GraphX_Tree *tree = GraphX_Create();
    QueryGraph_Draw(g.get(), tree);
    EXPECT_EQ(shown.errors.size(), 2u); // each compose tries labels again and reports again
    EXPECT_EQ(g->nodes.items[0]->element.width, 0);
    EXPECT_EQ(g->nodes.items[0]->outLinks.items[0]->element.x, 40);
    GraphX_Destroy(tree);
}

TEST(GraphCompose, FlattenModeFollowsTheNodeCount) {
    for (int nodes : {249, 250}) {
        GraphPtr g(QueryGraph_Create("modes"));
        for (int k = 1; k <= nodes; ++k) QueryGraphNode_Get(g.get(), k);
        // short links forward, a few of them crossing
        for (int k = 1; k <= nodes; ++k)
            for (int to : {k + 1 + (k * 7) % 5, k + 1 + (k * 13) % 11})
                if (to <= nodes) QueryGraphLink_Create(g.get(), QueryGraphNode_Get(g.get(), k), QueryGraphNode_Get(g.get(), to));
        auto s = squareShapes();
        QueryGraph_ShapesSet(g.get(), s.get());
        g->flattenMode = 1;
        QueryGraph_Compose(g.get(), 1000000, 1000000);
        long long composed = SGB_DagCrossings(g->dag);
        Dag_Flatten(g->dag, nodes < 250 ? 0 : 1, 0);
        EXPECT_EQ(SGB_DagCrossings(g->dag), composed) << nodes;
        Dag_Flatten(g->dag, nodes < 250 ? 1 : 0, 0);
        EXPECT_NE(SGB_DagCrossings(g->dag), composed) << nodes;
    }
}

TEST(GraphLabels, TruncationRules) {
    GraphPtr g(QueryGraph_Create("l"));
    QueryGraphNode *n = QueryGraphNode_Get(g.get(), 1);
    auto label = [&](const char *name, int screen) {
        std::free(n->name);
        n->name = strdup(name);
        char *t = QueryGraph_Label(g.get(), n, screen);
        std::string s = t;
        std::free(t);
        return s;
    };
    EXPECT_EQ(label("exactly15chars!", 0), "exactly15chars!");
    EXPECT_EQ(label("sixteen_chars_ab", 0), "*xteen_chars_ab"); // '*' and the last 14
    g->truncAtEnd = 1;
    EXPECT_EQ(label("sixteen_chars_ab", 0), "sixteen_chars_*");
    g->truncCallback = [](char *text, int max) {
        text[max - 2] = '~';
        text[max - 1] = '\0';
        return text;
    };
    EXPECT_EQ(label("sixteen_chars_ab", 1), "sixteen_chars~");
    EXPECT_EQ(label("sixteen_chars_ab", 0), "sixteen_chars_*"); // print forms never call it
    g->labelMaxChars = 0; // clamped to 1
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
    EXPECT_EQ(pscheck::countLinesStartingWith(ps, "0.700000 "), 2);
    EXPECT_EQ(pscheck::countLinesStartingWith(ps, "0.400000 "), 1);
    EXPECT_NE(ps.find("(alpha) " + std::to_string(g->nodes.items[0]->box->x + 14) + " " +
                      std::to_string(g->nodes.items[0]->box->y + 11) + " Label\n"),
              std::string::npos);
    int lines = 0, rlines = 0;
    for (auto &l : pscheck::lines(ps)) {
        if (l.size() > 6 && l.compare(l.size() - 6, 6, " Lines") == 0 && l.find("FB") == std::string::npos) ++lines;
        if (l.size() > 7 && l.compare(l.size() - 7, 7, " RLines") == 0) ++rlines;
    }
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(rlines, 1);
    GraphPtr unnamed(QueryGraph_Create(nullptr));
    EXPECT_EQ(psBody(unnamed.get()).find("Title"), std::string::npos);
}

TEST(GraphOutput, EpsFileRendersAndAnUnwritableFileIsReported) {
    GraphPtr g = smallGraph();
    char tmpl[] = "/tmp/querygraphXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    std::string file = dir + "/graph.eps";
    QueryGraph_Print(g.get(), file.c_str(), 0, 0);
    std::string eps = pscheck::readFile(file);
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_NE(eps.find("Stop\n%%EOF\n"), std::string::npos);
    pscheck::expectRenders(file);
    Shown shown;
    QueryGraph_Print(g.get(), "/nonexistent/dir/graph.eps", 0, 0);
    ASSERT_EQ(shown.errors.size(), 1u);
    EXPECT_EQ(shown.errors[0], query::message("query:OpenFileError", {"call", "/nonexistent/dir/graph.eps"}));
    std::filesystem::remove_all(dir);
}

TEST(GraphOutput, CanvasElementsHitTestingAndTheTooLargeForm) {
    GraphPtr g = smallGraph();
    GraphX_Tree *tree = GraphX_Create();
    g->header.cls->draw(&g->header, tree);
    // title line, 3 nodes and 3 links
    EXPECT_EQ(GraphX_ElementCount(tree), 1u + 3u + 3u);
    QueryGraphNode *b = g->nodes.items[1];
    EXPECT_EQ(b->element.x, b->box->x);
    EXPECT_EQ(QueryGraph_NodeFromPos(g.get(), b->box->x, b->box->y), b);
    EXPECT_EQ(QueryGraph_NodeFromPos(g.get(), b->box->x + b->box->width, b->box->y + b->box->height), b);
    EXPECT_EQ(QueryGraph_NodeFromPos(g.get(), 0, 0), nullptr);
    const QueryGraphLink *l = g->nodes.items[0]->outLinks.items[0];
    int minX = 1 << 30;
    for (int i = 0; i < l->box->pointCount; ++i) minX = std::min(minX, l->box->points[2 * i]);
    EXPECT_EQ(l->element.x, minX);
    // painting every element goes through the shapes and the polylines
    GraphX_Repaint(tree);
    // a click on a node hands its reference to the action-out callback
    static int clicks = 0;
    g->header.actionOut = [](QueryDrawable *, int, void *, void *) { ++clicks; };
    g->header.cls->click(&g->header, QUERY_CLICK_SINGLE, tree, b->box->x + 1, b->box->y + 1);
    EXPECT_EQ(clicks, 1);
    GraphX_Destroy(tree);
}

}  // namespace
