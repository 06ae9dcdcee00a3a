// Tests of the graph view and the module view in real (offscreen) Qt
// windows: clicks on nodes and neighbour buttons, the current node in red,
// the orderings, find, the selection carried between the two views, the
// line field, searching, table files, and bad modules and positions.
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/views.h"
#include "graph/graph.h"
#include "platform/toolkit/device.hpp"
#include "views/cql_view.h"
#include "views/filepos.h"
#include "views/graph_view.h"
#include "views/module_view.h"
#include "resources/resources.h"
#include "display.hpp"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utime.h>
#include <vector>

extern "C" {
// Exercises a graph view and a module view side by side, linked only by the global selection: a
// click on a node sets a file position, the module view shows that range, and text selected there
// makes the enclosing node current. Tests act through real mouse and key events on the Qt widgets
// behind the toolkit windows, then compare view fields, widget contents and drawn pixels. Events
// are processed after most actions so that queued work is done before the checks. Graphs are
// counted by their holders, and the tests follow that count as views take and release them.
typedef CQL_Table *(*QueryGraphLoadTableCallback)(CQL_Table *table);
// C linkage carries no parameter types, so a declaration here that differs from the definition
// would still link.
void QueryGraph_SetLoadTableCallback(QueryGraphLoadTableCallback callback);
}

namespace {

std::vector<std::string> errors;
// Only errors are kept; messages of other kinds are dropped.
void capture(int kind, const char *text) {
    if (kind == 0) errors.emplace_back(text);
}

QWidget *widgetOf(WDraw_Win *w) { return dynamic_cast<QWidget *>(static_cast<query::toolkit::Window *>(w)); }
// Controls carry their id in their object name.
template <typename T>
T *controlOf(WDraw_Win *dialog, int id) {
    QWidget *d = widgetOf(dialog);
    return d ? d->findChild<T *>(QStringLiteral("control%1").arg(id)) : nullptr;
}
QWidget *viewportOf(WDraw_Win *w) {
    auto *area = dynamic_cast<QAbstractScrollArea *>(static_cast<query::toolkit::Window *>(w));
    return area ? area->viewport() : nullptr;
}

// The module view's text as assistive tools see it: the shown characters,
// the selection and the cursor; a selection set here is the user's.
class ShownText {
public:
    explicit ShownText(QWidget *control)
        : face_(control ? QAccessible::queryAccessibleInterface(control)->textInterface() : nullptr) {
        EXPECT_NE(nullptr, face_) << "the text view has no accessible text";
    }
    int position() const { return face_ ? face_->cursorPosition() : -1; }
    int selectionStart() const { return range().first; }
    int selectionEnd() const { return range().second; }
    int characterCount() const { return face_ ? face_->characterCount() : -1; }
    std::string plain() const { return face_ ? face_->text(0, face_->characterCount()).toStdString() : ""; }
    std::string selectedText() const {
        return face_ ? face_->text(selectionStart(), selectionEnd()).toStdString() : "";
    }
    void select(int start, int stop) {
        if (face_) face_->setSelection(0, start, stop);
    }
    QRect characterRect(int offset) const { return face_ ? face_->characterRect(offset) : QRect(); }

private:
    // No selection: start and end are the cursor.
    std::pair<int, int> range() const {
        int start = position(), end = position();
        if (face_ && face_->selectionCount() == 1) face_->selection(0, &start, &end);
        return {start, end};
    }
    QAccessibleTextInterface *face_;
};

// The caller owns the reference and must destroy it. The position value is released here, once the
// reference has been made from it.
QueryReference *fpRef(const std::string &module, int start, int stop) {
    CQL_Value v = Query_FilePositionMake(module.c_str(), start, stop);
    QueryReference *r = QueryReference_Create(v, query_FilePositionType);
    query_FilePositionType->free(v);
    return r;
}

const QueryFilePosition *fpOf(const QueryReference *r) {
    return r && r->type == query_FilePositionType ? static_cast<const QueryFilePosition *>(CQL_ToPtr(r->value))
                                                  : nullptr;
}

void write(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The source module of the tests: three functions, CR LF line ends in the
// middle one.
const std::string kSource =
    "int alpha(void)\n{\n    return 1;\n}\n"              // 0 .. 33
    "int beta(void)\r\n{\r\n    return alpha();\r\n}\r\n" // 34 .. 72 once CRs are dropped
    "int gamma(void)\n{\n    return beta() + alpha();\n}\n";

// Tests each pixel of the image, so an empty image gives 0.
int count(const QImage &img, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += test(img.pixel(x, y)) ? 1 : 0;
    return n;
}
// Thresholds instead of one exact colour let slightly blended edge pixels count as red too.
bool red(QRgb c) { return qRed(c) > 200 && qGreen(c) < 70 && qBlue(c) < 70; }

class SourceViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        viewtest::openDisplayOrExit();
        void *tool[1] = {nullptr};
        Query_ToolInit(tool, nullptr);
        Query_SetErrorCallback(capture);
    }

    void SetUp() override {
        errors.clear();
        char tmpl[] = "/tmp/source_views_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir = tmpl;
        write(dir + "/calls.c", kSource);
        graphView = QueryGraphView_Create(nullptr, "Graph");
        moduleView = QueryModuleView_Create(nullptr, "Source");
        ASSERT_NE(nullptr, graphView);
        ASSERT_NE(nullptr, moduleView);
        QueryModuleView_SetDirectory(moduleView, dir.c_str());
        QueryGraphView_SetFindCallback(graphView, [](QueryGraphView *v, QueryReference *sel) {
            QueryGraphView_Center(v, sel);
        });
        WDraw_ResizeWindow(gwin(), 640, 520);
        WDraw_ResizeWindow(mwin(), 600, 400);
        QueryView_Map(&graphView->view);
        QueryView_Map(&moduleView->view);
        QApplication::processEvents();
    }
    void TearDown() override {
        QueryGraphView_Destroy(graphView);
        QueryModuleView_Destroy(moduleView);
        QApplication::processEvents();
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    WDraw_Win *gwin() { return static_cast<WDraw_Win *>(graphView->view.window); }
    WDraw_Win *mwin() { return static_cast<WDraw_Win *>(moduleView->view.window); }
    QWidget *textControl() { return controlOf<QWidget>(mwin(), IDC_QUERY_MODULEVIEW_TEXT); }
    ShownText text() { return ShownText(textControl()); }
    QWidget *textPort() {
        auto *area = dynamic_cast<QAbstractScrollArea *>(textControl());
        return area ? area->viewport() : nullptr;
    }

    // alpha <- beta <- gamma, and gamma -> alpha; each node the range of its
    // function in calls.c.
    QueryGraph *callGraph() {
        // Nobody holds the new graph yet. The view or result line that takes it raises its count
        // to 1, and the graph goes when the last holder lets go.
        QueryGraph *g = QueryGraph_Create("calls");
        const struct {
            int key;
            const char *name;
            // The ranges leave out the last line end of a function: beta starts at 34, its brace
            // is at 71, and 72 is the line end behind it.
            int start, stop;
        } nodes[] = {{1, "alpha", 0, 33}, {2, "beta", 34, 72}, {3, "gamma", 73, 122}};
        for (const auto &n : nodes) {
            QueryReference *r = fpRef("calls.c", n.start, n.stop);
            QueryGraphNode_Create(g, n.key, n.name, 0, r);
            QueryReference_Destroy(r);
        }
        // Links run from the caller to the called function.
        QueryGraphLink_Create(g, QueryGraphNode_Get(g, 2), QueryGraphNode_Get(g, 1));
        QueryGraphLink_Create(g, QueryGraphNode_Get(g, 3), QueryGraphNode_Get(g, 2));
        QueryGraphLink_Create(g, QueryGraphNode_Get(g, 3), QueryGraphNode_Get(g, 1));
        return g;
    }

    void clickNode(QueryGraphNode *n, bool twice = false) {
        int sx = 0, sy = 0;
        GraphX_GetScroll(graphView->graphPane, &sx, &sy);
        // Element positions are in the coordinates of the whole drawing. Subtracting the scroll
        // offset gives the place in the viewport, and half the size leads to the middle: x 300,
        // width 40 and scroll 100 give 220.
        QPoint p(n->element.x - sx + n->element.width / 2, n->element.y - sy + n->element.height / 2);
        QTest::mouseClick(viewportOf(graphView->graphWindow), Qt::LeftButton, {}, p);
        // Follows the plain click with a double click, as a user's second press would.
        if (twice) QTest::mouseDClick(viewportOf(graphView->graphWindow), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    void clickButton(int index, bool twice = false) {
        QueryGraphViewButton *b = QueryGraphView_ButtonAt(graphView, index);
        // A fatal assertion needs a function without a result, and it leaves only this helper, not
        // the test that called it.
        ASSERT_NE(nullptr, b);
        int sx = 0, sy = 0;
        GraphX_GetScroll(graphView->neighbourPane, &sx, &sy);
        QPoint p(b->element.x - sx + b->element.width / 2, b->element.y - sy + b->element.height / 2);
        QTest::mouseClick(viewportOf(graphView->neighbourWindow), Qt::LeftButton, {}, p);
        if (twice) QTest::mouseDClick(viewportOf(graphView->neighbourWindow), Qt::LeftButton, {}, p);
        // After a double click the buttons may belong to another node, so a caller has to fetch
        // them again by index.
        QApplication::processEvents();
    }
    // Lists x and y of the nodes in their stored order, so two drawings of the same graph can be
    // compared as plain vectors.
    std::vector<int> placesOf(QueryGraph *g) {
        std::vector<int> p;
        for (int i = 0; i < g->nodes.count; ++i) {
            p.push_back(g->nodes.items[i]->element.x);
            p.push_back(g->nodes.items[i]->element.y);
        }
        return p;
    }

    std::string dir;
    QueryGraphView *graphView = nullptr;
    QueryModuleView *moduleView = nullptr;
};

TEST_F(SourceViewsTest, AClickOnANodeSelectsItsSourceAndShowsItsNeighbourhood) {
    QueryGraph *g = callGraph();
    QueryGraphView_SetScrollMode(graphView, 1);
    QueryGraphView_LoadGraph(graphView, g);
    EXPECT_EQ(1, g->useCount);
    QApplication::processEvents();
    QImage before = viewportOf(graphView->graphWindow)->grab().toImage();
    EXPECT_EQ(0, count(before, red));

    QueryGraphNode *beta = QueryGraphNode_Get(g, 2);
    clickNode(beta);
    EXPECT_EQ(beta, graphView->currentNode);
    EXPECT_EQ(beta, g->currentNode);
    // The selection is the node's position; the module view shows its range.
    const QueryFilePosition *sel = fpOf(Query_GetSelection());
    ASSERT_NE(nullptr, sel);
    EXPECT_EQ(34, sel->start);
    EXPECT_STREQ("calls.c", QueryModuleView_GetModule(moduleView));
    EXPECT_EQ(34, moduleView->selStart);
    EXPECT_EQ(72, moduleView->selStop);
    EXPECT_EQ(34, text().selectionStart());
    EXPECT_EQ(72, text().selectionEnd());
    EXPECT_EQ("int beta(void)\n{\n    return alpha();\n}", text().selectedText());
    EXPECT_EQ("5", controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_LINE)->text().toStdString());
    EXPECT_EQ("beta", controlOf<QLineEdit>(gwin(), IDC_QUERY_GRAPHVIEW_NAME)->text().toStdString());
    // Drawn red with its links.
    QImage after = viewportOf(graphView->graphWindow)->grab().toImage();
    EXPECT_GT(count(after, red), 50);

    // The neighbourhood: beta pressed, gamma linking in, alpha linked to.
    ASSERT_EQ(3, QueryGraphView_ButtonCount(graphView));
    EXPECT_EQ(beta, QueryGraphView_ButtonAt(graphView, 0)->node);
    EXPECT_EQ(QueryGraphNode_Get(g, 3), QueryGraphView_ButtonAt(graphView, 1)->node);
    EXPECT_EQ(QueryGraphNode_Get(g, 1), QueryGraphView_ButtonAt(graphView, 2)->node);
    EXPECT_LT(QueryGraphView_ButtonAt(graphView, 1)->element.x, QueryGraphView_ButtonAt(graphView, 2)->element.x);
    // A click on a neighbour names it; a double click moves there.
    clickButton(2);
    EXPECT_EQ(QueryGraphView_ButtonAt(graphView, 2), graphView->pressedItem);
    EXPECT_EQ("alpha", controlOf<QLineEdit>(gwin(), IDC_QUERY_GRAPHVIEW_NAME)->text().toStdString());
    EXPECT_EQ(beta, graphView->currentNode);
    clickButton(2, true);
    EXPECT_EQ(QueryGraphNode_Get(g, 1), graphView->currentNode);
    EXPECT_EQ(0, moduleView->selStart);
    EXPECT_EQ(3, QueryGraphView_ButtonCount(graphView)); // alpha: only callers
    EXPECT_EQ(QueryGraphNode_Get(g, 2), QueryGraphView_ButtonAt(graphView, 1)->node);
    EXPECT_EQ(QueryGraphNode_Get(g, 3), QueryGraphView_ButtonAt(graphView, 2)->node);
    // Empty space deselects and leaves the selection as it was.
    QTest::mouseClick(viewportOf(graphView->graphWindow), Qt::LeftButton, {}, QPoint(630, 400));
    QApplication::processEvents();
    EXPECT_EQ(nullptr, graphView->currentNode);
    EXPECT_EQ(0, fpOf(Query_GetSelection())->start);
    EXPECT_EQ(3, QueryGraphView_ButtonCount(graphView));
    // Clearing gives the count back; the graph is freed with it.
    QueryGraphView_Clear(graphView);
    EXPECT_EQ(nullptr, graphView->graph);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SourceViewsTest, SelectingSourceTextSelectsTheEnclosingNode) {
    QueryGraph *g = callGraph();
    QueryGraphView_LoadGraph(graphView, g);
    // The user selects "beta() + alpha" inside gamma.
    int from = static_cast<int>(kSource.find("beta() +")) - 4; // 4 CRs before it are dropped
    QueryModuleView_Load(moduleView, "calls.c");
    text().select(from, from + 14);
    QApplication::processEvents();
    const QueryFilePosition *sel = fpOf(Query_GetSelection());
    ASSERT_NE(nullptr, sel);
    EXPECT_EQ(from, sel->start);
    EXPECT_EQ(from + 14, sel->stop);
    EXPECT_EQ("beta() + alpha", text().selectedText());
    EXPECT_EQ(QueryGraphNode_Get(g, 3), graphView->currentNode);
    EXPECT_EQ("11", controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_LINE)->text().toStdString());
}

TEST_F(SourceViewsTest, FindSelectsTheNodeOfTheSelection) {
    QueryGraph *g = callGraph();
    QueryGraphView_LoadGraph(graphView, g);
    QueryReference *r = fpRef("calls.c", 80, 90); // inside gamma
    Query_SetSelection(r);
    QueryReference_Destroy(r);
    // Setting the selection can already make a node current in the loaded graph. A fresh graph
    // ensures that only the button can do so.
    QueryGraphView_Clear(graphView);
    g = callGraph();
    QueryGraphView_LoadGraph(graphView, g);
    // Loading a graph does not look at a selection made earlier.
    EXPECT_EQ(nullptr, graphView->currentNode);
    QTest::mouseClick(controlOf<QPushButton>(gwin(), IDC_QUERY_GRAPHVIEW_FIND), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QueryGraphNode_Get(g, 3), graphView->currentNode);
    EXPECT_EQ("gamma", controlOf<QLineEdit>(gwin(), IDC_QUERY_GRAPHVIEW_NAME)->text().toStdString());
    // A selection no node holds rings the bell and changes nothing.
    r = fpRef("other.c", 1, 2);
    QueryGraphView_Center(graphView, r);
    QueryReference_Destroy(r);
    EXPECT_EQ(QueryGraphNode_Get(g, 3), graphView->currentNode);
}

TEST_F(SourceViewsTest, TheThreeOrderingsAndTheZoomBoxDrawDifferently) {
    // A graph that each ordering ranks or orders its own way.
    QueryGraph *g = QueryGraph_Create("orders");
    // These nodes have no source reference; the test looks only at where they are placed.
    for (int k = 1; k <= 8; ++k) QueryGraphNode_Create(g, k, ("n" + std::to_string(k)).c_str(), 0, nullptr);
    // The link from 5 to 7 is there twice, so the orderings also have to cope with parallel links.
    const int links[][2] = {{5, 6}, {3, 4}, {6, 7}, {5, 7}, {3, 8}, {2, 6}, {2, 8}, {5, 7}, {1, 8}};
    for (const auto &l : links) QueryGraphLink_Create(g, QueryGraphNode_Get(g, l[0]), QueryGraphNode_Get(g, l[1]));
    QueryGraphView_LoadGraph(graphView, g);
    QComboBox *order = controlOf<QComboBox>(gwin(), IDC_QUERY_GRAPHVIEW_ORDER);
    ASSERT_NE(nullptr, order);
    ASSERT_EQ(3, order->count());
    EXPECT_EQ(0, order->currentIndex());
    std::vector<std::vector<int>> drawings;
    for (int mode = 0; mode < 3; ++mode) {
        // As the user picks the entry.
        order->setCurrentIndex(mode);
        // Qt sends this signal only for a choice made by the user, not when the index is set by
        // the program, so the test sends it itself.
        emit order->activated(mode);
        QApplication::processEvents();
        EXPECT_EQ(mode, graphView->flattenMode);
        EXPECT_EQ(mode, g->flattenMode);
        drawings.push_back(placesOf(g));
    }
    // All three pairs are compared, so no two orderings may give the same places.
    EXPECT_NE(drawings[0], drawings[1]);
    EXPECT_NE(drawings[1], drawings[2]);
    EXPECT_NE(drawings[0], drawings[2]);
    // The zoom box: labels at natural size (a wider world) against the fit.
    int fitW = 0, fitH = 0, w = 0, h = 0;
    // Taken before the box is clicked, while the graph is still drawn to fit.
    GraphX_GetWorldSize(graphView->graphPane, &fitW, &fitH);
    QTest::mouseClick(controlOf<QCheckBox>(gwin(), IDC_QUERY_GRAPHVIEW_ZOOM), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(1, graphView->labelMode);
    EXPECT_EQ(QUERY_GRAPH_LABELS, g->labelMode);
    GraphX_GetWorldSize(graphView->graphPane, &w, &h);
    EXPECT_NE(fitW, w);
}

TEST_F(SourceViewsTest, TheLineFieldAndTheSearchButtons) {
    ASSERT_EQ(1, QueryModuleView_Load(moduleView, "calls.c"));
    QLineEdit *line = controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_LINE);
    EXPECT_EQ("1", line->text().toStdString());
    // Lines count LF and CR LF alike: line 6 starts after the fifth break.
    struct Case {
        const char *typed;
        int offset;
    } cases[] = {{"6", 49}, {"0", 0}, {"1", 0}, {"999", 121}, {"9", 73}};
    for (const Case &c : cases) {
        line->selectAll();
        QTest::keyClicks(line, c.typed);
        QApplication::processEvents();
        EXPECT_EQ(c.offset, moduleView->selStart) << c.typed;
        EXPECT_EQ(c.offset, text().position()) << c.typed;
    }
    EXPECT_EQ(9, QueryModuleView_LineOf(moduleView, 73));
    EXPECT_EQ(8, QueryModuleView_LineOf(moduleView, 72));

    // Search forward from the top, again past the hit, wrapping around.
    QLineEdit *what = controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_SEARCH);
    what->setText("ALPHA");
    QPushButton *forward = controlOf<QPushButton>(mwin(), IDC_QUERY_MODULEVIEW_FORWARD);
    QPushButton *backward = controlOf<QPushButton>(mwin(), IDC_QUERY_MODULEVIEW_BACKWARD);
    QueryModuleView_GotoLine(moduleView, 1);
    const int hits[] = {4, 62, 111};
    for (int expected : hits) {
        QTest::mouseClick(forward, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(expected, moduleView->selStart);
        EXPECT_EQ(expected + 5, moduleView->selStop);
        ASSERT_NE(nullptr, fpOf(Query_GetSelection()));
        EXPECT_EQ(expected, fpOf(Query_GetSelection())->start);
    }
    QTest::mouseClick(forward, Qt::LeftButton); // wraps to the first
    EXPECT_EQ(4, moduleView->selStart);
    QTest::mouseClick(backward, Qt::LeftButton); // wraps to the last
    EXPECT_EQ(111, moduleView->selStart);
    QTest::mouseClick(backward, Qt::LeftButton);
    EXPECT_EQ(62, moduleView->selStart);
    EXPECT_EQ("alpha", text().selectedText());
    what->setText("nowhere");
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(62, moduleView->selStart);
}

// The text view as the user drives it: a click and a shift-click, a double
// click on a word, the keyboard, select all and copy; each selection becomes
// the current selection, in the file's offsets (CRs dropped).
TEST_F(SourceViewsTest, TheUserSelectsTextWithTheMouseAndTheKeyboard) {
    ASSERT_EQ(1, QueryModuleView_Load(moduleView, "calls.c"));
    QWidget *port = textPort();
    ASSERT_NE(nullptr, port);
    // A point in the left half of the character at `offset`.
    auto pointOf = [&](int offset) {
        QRect r = text().characterRect(offset);
        return port->mapFromGlobal(r.topLeft()) + QPoint(1, r.height() / 2);
    };
    const int gamma = static_cast<int>(kSource.find("gamma")) - 4; // 4 CRs before it
    const QueryFilePosition *sel = nullptr;

    QTest::mouseClick(port, Qt::LeftButton, {}, pointOf(4));
    QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, pointOf(9));
    QApplication::processEvents();
    ASSERT_NE(nullptr, sel = fpOf(Query_GetSelection()));
    EXPECT_EQ(4, sel->start);
    EXPECT_EQ(9, sel->stop);
    EXPECT_EQ("alpha", text().selectedText());

    QTest::mouseDClick(port, Qt::LeftButton, {}, pointOf(gamma + 2));
    QApplication::processEvents();
    ASSERT_NE(nullptr, sel = fpOf(Query_GetSelection()));
    EXPECT_EQ(gamma, sel->start);
    EXPECT_EQ(gamma + 5, sel->stop);
    EXPECT_EQ("9", controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_LINE)->text().toStdString());

    // Line 3 ("    return 1;") from its start to its end by keys.
    QWidget *control = textControl();
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Down);
    QTest::keyClick(control, Qt::Key_Down);
    QTest::keyClick(control, Qt::Key_End, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_NE(nullptr, sel = fpOf(Query_GetSelection()));
    EXPECT_EQ(18, sel->start);
    EXPECT_EQ(31, sel->stop);
    EXPECT_EQ("    return 1;", text().selectedText());
    EXPECT_EQ("3", controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_LINE)->text().toStdString());
    // Back one word and one character, the selection kept from its anchor.
    QTest::keyClick(control, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(control, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(18, fpOf(Query_GetSelection())->start);
    EXPECT_EQ(28, fpOf(Query_GetSelection())->stop);

    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(0, fpOf(Query_GetSelection())->start);
    EXPECT_EQ(text().characterCount(), fpOf(Query_GetSelection())->stop);
    QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(text().plain(), QApplication::clipboard()->text().toStdString());
    EXPECT_TRUE(errors.empty());
}

// A module of 300,000 lines: a position near its end is scrolled into view
// and painted selected, and the line field and offsets stay exact.
TEST_F(SourceViewsTest, AModuleOfManyLinesShowsAPositionNearItsEnd) {
    std::string big;
    for (int i = 1; i <= 300000; ++i) big += "line " + std::to_string(i) + "\n";
    big += "the last word\n";
    write(dir + "/big.c", big);
    const int at = static_cast<int>(big.find("last word"));
    QueryReference *r = fpRef("big.c", at, at + 4);
    QueryModuleView_SetModuleSelection(moduleView, r);
    QueryReference_Destroy(r);
    QApplication::processEvents();
    EXPECT_EQ(static_cast<int>(big.size()), text().characterCount());
    EXPECT_EQ(at, text().selectionStart());
    EXPECT_EQ(at + 4, text().selectionEnd());
    EXPECT_EQ("last", text().selectedText());
    EXPECT_EQ("300001", controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_LINE)->text().toStdString());
    QWidget *port = textPort();
    ASSERT_NE(nullptr, port);
    const QRect shownAt(port->mapFromGlobal(text().characterRect(at).topLeft()), text().characterRect(at).size());
    EXPECT_TRUE(port->rect().contains(shownAt)) << shownAt.y();
    const QRgb highlight = port->palette().color(QPalette::Highlight).rgb();
    auto highlighted = [&] {
        QImage shot = port->grab().toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) == highlight ? 1 : 0;
        return n;
    };
    EXPECT_GT(highlighted(), 20);

    // The middle line by number: its start, nothing painted selected.
    QLineEdit *line = controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_LINE);
    line->selectAll();
    QTest::keyClicks(line, "150000");
    QApplication::processEvents();
    const int middle = static_cast<int>(big.find("line 150000\n"));
    EXPECT_EQ(middle, moduleView->selStart);
    EXPECT_EQ(middle, text().position());
    EXPECT_EQ(0, highlighted());
    EXPECT_TRUE(errors.empty());
}

// A line far longer than the text layout takes is shown cut after 10,000
// bytes, with a marker; line numbers, offsets, searching and selections (by
// program and by hand) still use the whole text.
TEST_F(SourceViewsTest, ALongLineIsShownCutWhileOffsetsSearchAndSelectionUseTheWholeText) {
    const std::string head = "int first;\n";                                                    // line 1: 0 .. 10
    const std::string longLine = std::string(30000, 'x') + "NEEDLE" + std::string(169994, 'y'); // 200,000 bytes
    const std::string tail = "\nint after(void);\nlast";
    write(dir + "/long.c", head + longLine + tail);
    ASSERT_EQ(1, QueryModuleView_Load(moduleView, "long.c"));
    const int lineStart = static_cast<int>(head.size()), lineEnd = lineStart + static_cast<int>(longLine.size());
    const int needle = lineStart + 30000, after = lineEnd + 5;
    const std::string marker = " [... 190000 more bytes of this line are not shown]";

    // What is shown: the first 10,000 bytes of the line, the marker, the rest.
    const std::string shown = text().plain();
    const std::string want = head + longLine.substr(0, 10000) + marker + tail;
    EXPECT_EQ(want.size(), shown.size());
    EXPECT_TRUE(shown == want) << shown.substr(0, 80);
    const int cutAt = lineStart + 10000, markerEnd = cutAt + static_cast<int>(marker.size());
    const int shift = lineEnd - markerEnd; // shown positions past the cut are this much lower

    // Line numbers and the line field keep the whole text's offsets.
    EXPECT_EQ(2, QueryModuleView_LineOf(moduleView, needle));
    EXPECT_EQ(3, QueryModuleView_LineOf(moduleView, after));
    QueryModuleView_GotoLine(moduleView, 3);
    EXPECT_EQ(lineEnd + 1, moduleView->selStart);
    EXPECT_EQ(lineEnd + 1 - shift, text().position());

    // Searching finds text in the hidden part and after it.
    QLineEdit *what = controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_SEARCH);
    QPushButton *forward = controlOf<QPushButton>(mwin(), IDC_QUERY_MODULEVIEW_FORWARD);
    QueryModuleView_GotoLine(moduleView, 1);
    what->setText("needle");
    QTest::mouseClick(forward, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(needle, moduleView->selStart);
    EXPECT_EQ(needle + 6, moduleView->selStop);
    ASSERT_NE(nullptr, fpOf(Query_GetSelection()));
    EXPECT_EQ(needle, fpOf(Query_GetSelection())->start);
    EXPECT_EQ(needle + 6, fpOf(Query_GetSelection())->stop);
    EXPECT_EQ(cutAt, text().selectionStart()); // the marker stands for the hit
    EXPECT_EQ(markerEnd, text().selectionEnd());
    what->setText("AFTER");
    QTest::mouseClick(forward, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(after, moduleView->selStart);
    EXPECT_EQ("after", text().selectedText());

    // A position given to the view, before, in and past the cut.
    struct Case {
        int start, stop, shownStart, shownStop;
    } cases[] = {
        {4, 9, 4, 9},
        {lineStart + 5, lineStart + 8, lineStart + 5, lineStart + 8},
        {needle, needle + 6, cutAt, markerEnd},
        {lineStart, lineEnd, lineStart, markerEnd},
        {after, after + 5, after - shift, after + 5 - shift},
    };
    for (const Case &c : cases) {
        QueryReference *r = fpRef("long.c", c.start, c.stop);
        QueryModuleView_SetModuleSelection(moduleView, r);
        QueryReference_Destroy(r);
        QApplication::processEvents();
        EXPECT_EQ(c.shownStart, text().selectionStart()) << c.start;
        EXPECT_EQ(c.shownStop, text().selectionEnd()) << c.start;
        QueryReference *back = QueryModuleView_GetModuleSelection(moduleView);
        ASSERT_NE(nullptr, fpOf(back));
        EXPECT_EQ(c.start, fpOf(back)->start) << c.start;
        EXPECT_EQ(c.stop, fpOf(back)->stop) << c.start;
        QueryReference_Destroy(back);
    }

    // Selecting by hand: the shown range becomes the whole text's range; the
    // marker selected stands for the hidden bytes.
    struct Hand {
        int shownStart, shownStop, start, stop;
    } hands[] = {
        {after - shift, after + 5 - shift, after, after + 5},
        {cutAt - 3, markerEnd, cutAt - 3, lineEnd},
        {cutAt + 4, markerEnd + 2, cutAt, lineEnd + 2},
    };
    for (const Hand &h : hands) {
        text().select(h.shownStart, h.shownStop);
        QApplication::processEvents();
        ASSERT_NE(nullptr, fpOf(Query_GetSelection()));
        EXPECT_EQ(h.start, fpOf(Query_GetSelection())->start) << h.shownStart;
        EXPECT_EQ(h.stop, fpOf(Query_GetSelection())->stop) << h.shownStart;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SourceViewsTest, BadModulesAndPositionsAreToldAndLeaveTheViewWorking) {
    struct Case {
        const char *what;
        std::string module;
        int start, stop;
        int selStart, selStop; // -1: nothing loaded
    } cases[] = {
        {"missing", "nothing.c", 0, 4, -1, -1},          {"directory", ".", 0, 4, -1, -1},
        {"past the end", "calls.c", 500, 900, 122, 122}, {"negative", "calls.c", -5, 10, 0, 10},
        {"reversed", "calls.c", 30, 10, 10, 30},         {"binary", "blob.bin", 2, 6, 2, 6},
    };
    write(dir + "/blob.bin", std::string("\x7f"
                                         "ELF\0\0\x01\xff\xfe\n\0zz",
                                         14));
    for (const Case &c : cases) {
        errors.clear();
        QueryReference *r = fpRef(c.module, c.start, c.stop);
        QueryModuleView_SetModuleSelection(moduleView, r);
        QueryReference_Destroy(r);
        QApplication::processEvents();
        if (c.selStart < 0) {
            EXPECT_EQ(nullptr, QueryModuleView_GetModule(moduleView)) << c.what;
            ASSERT_EQ(1u, errors.size()) << c.what;
            EXPECT_EQ(0u, errors[0].rfind("source view: cannot open the file \"", 0)) << errors[0];
            EXPECT_NE(std::string::npos, errors[0].find(c.module)) << errors[0];
            EXPECT_EQ("Source", widgetOf(mwin())->windowTitle().toStdString());
            EXPECT_EQ("0", controlOf<QLineEdit>(mwin(), IDC_QUERY_MODULEVIEW_LINE)->text().toStdString());
        } else {
            EXPECT_TRUE(errors.empty()) << c.what;
            EXPECT_EQ(c.selStart, moduleView->selStart) << c.what;
            EXPECT_EQ(c.selStop, moduleView->selStop) << c.what;
            EXPECT_EQ(c.selStart, text().selectionStart()) << c.what;
        }
    }
    // The binary file is shown byte for byte.
    EXPECT_EQ(14, text().characterCount());

    // A module changed on disk is read again when selected again; one that
    // went away while shown is told and the view emptied.
    QueryReference *r = fpRef("calls.c", 0, 3);
    QueryModuleView_SetModuleSelection(moduleView, r);
    write(dir + "/calls.c", "int changed;\n");
    struct utimbuf later = {time(nullptr) + 10, time(nullptr) + 10};
    utime((dir + "/calls.c").c_str(), &later);
    QueryModuleView_SetModuleSelection(moduleView, r);
    EXPECT_EQ("int changed;", text().plain().substr(0, 12));
    EXPECT_EQ(0, moduleView->selStart);
    EXPECT_EQ(3, moduleView->selStop);
    errors.clear();
    unlink((dir + "/calls.c").c_str());
    QueryModuleView_SetModuleSelection(moduleView, r);
    QueryReference_Destroy(r);
    EXPECT_EQ(nullptr, QueryModuleView_GetModule(moduleView));
    EXPECT_EQ(1u, errors.size());
    EXPECT_TRUE(text().plain().empty());
    // Without a module the selection read back is undefined.
    QueryReference *none = QueryModuleView_GetModuleSelection(moduleView);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->value);
    QueryReference_Destroy(none);
    // An empty file cannot be shown; an empty name fails without a word.
    write(dir + "/empty.c", "");
    errors.clear();
    EXPECT_EQ(0, QueryModuleView_Load(moduleView, "empty.c"));
    EXPECT_EQ(1u, errors.size());
    errors.clear();
    EXPECT_EQ(0, QueryModuleView_Load(moduleView, ""));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SourceViewsTest, TableFilesGiveGraphsWithPositionsOrMessages) {
    QueryGraph_SetLoadTableCallback(QueryGraph_FilePositionToReference);
    write(dir + "/calls.tsv",
          "#@TITLE\tCalls\nnode1:integer\tname\ttype:integer\tmodule\tstart:integer\tstop:integer\tnode2:integer\n"
          "1\talpha\t0\tcalls.c\t0\t33\t0\n2\tbeta\t0\tcalls.c\t34\t72\t1\n3\tgamma\t0\tcalls.c\t73\t122\t2\n"
          "3\tgamma\t0\tcalls.c\t73\t122\t1\n");
    write(dir + "/plain.tsv", "name\tloc:integer\nalpha\t3\n");
    QueryGraphView_Load(graphView, (dir + "/calls.tsv").c_str());
    ASSERT_NE(nullptr, graphView->graph);
    EXPECT_EQ(3, QueryGraph_NodeCount(graphView->graph));
    EXPECT_EQ(1, graphView->graph->useCount);
    QueryGraphNode *beta = QueryGraphNode_Get(graphView->graph, 2);
    ASSERT_NE(nullptr, fpOf(beta->ref));
    EXPECT_EQ(34, fpOf(beta->ref)->start);
    EXPECT_EQ(72, fpOf(beta->ref)->stop);
    clickNode(beta);
    EXPECT_EQ(34, moduleView->selStart);

    // A file that gives no graph shows the empty graph named after it.
    errors.clear();
    for (std::string bad : {dir + "/plain.tsv", dir + "/missing.tsv", dir + "/calls.c"}) {
        QueryGraphView_Load(graphView, bad.c_str());
        ASSERT_NE(nullptr, graphView->graph) << bad;
        EXPECT_EQ(0, QueryGraph_NodeCount(graphView->graph)) << bad;
        EXPECT_EQ(1, graphView->graph->useCount);
        EXPECT_EQ(nullptr, graphView->currentNode);
        EXPECT_EQ(0, QueryGraphView_ButtonCount(graphView));
        EXPECT_EQ(bad, static_cast<QWidget *>(WDraw_NativeWidget(gwin()))->windowTitle().toStdString());
    }
}

TEST_F(SourceViewsTest, AGraphLineOfTheResultViewOpensTheManagedGraphView) {
    QueryCqlView *cv = QueryCqlView_Create(nullptr, "Results");
    ASSERT_NE(nullptr, cv);
    QueryCqlView_SetManagedGraphView(cv, graphView);
    EXPECT_EQ(graphView, QueryCqlView_GetManagedGraphView(cv));
    EXPECT_EQ(nullptr, QueryCqlView_GetManagedGraphView(nullptr));
    QueryView_Unmap(&graphView->view);
    QueryGraph *g = callGraph();
    QueryCqlView_AddGraph(cv, g, "", nullptr);
    QueryCqlView_Show(cv);
    QueryView_Map(&cv->view);
    QApplication::processEvents();
    EXPECT_EQ(1, g->useCount);
    QueryCqlView_SelectItem(cv, 1);
    QApplication::processEvents();
    EXPECT_EQ(g, graphView->graph);
    EXPECT_EQ(2, g->useCount);
    EXPECT_TRUE(WDraw_IsVisible(gwin()));
    // The line goes, the view keeps showing the graph until it lets go.
    QueryCqlView_Reset(cv, "Again");
    EXPECT_EQ(1, g->useCount);
    EXPECT_EQ(3, QueryGraph_NodeCount(graphView->graph));
    QueryGraphView_Clear(graphView);
    QueryView_Unmap(&cv->view);
}

// The host's hooks of the graph view: told of each graph it loads, asked to
// shorten a name that does not fit its neighbour button, told of a double
// click on a node with the node's reference. New shapes replace the view's
// own (the old ones are freed: the leak check sees it).
namespace hooks {
std::vector<QueryGraph *> loaded;
std::vector<std::pair<std::string, int>> shortened;
std::vector<int> doubleClicked; // the start of each position handed over
void onLoad(QueryGraph *g) { loaded.push_back(g); }
char *shorten(char *text, int maxChars) {
    shortened.emplace_back(text, maxChars);
    if (maxChars >= 0 && static_cast<int>(std::strlen(text)) > maxChars) text[maxChars] = '\0';
    return text;
}
void onDoubleClick(QueryGraphView *, QueryReference *ref) {
    const QueryFilePosition *p = fpOf(ref);
    doubleClicked.push_back(p ? p->start : -1);
}
} // namespace hooks

TEST_F(SourceViewsTest, TheHostsHooksHearOfLoadsLongNamesAndDoubleClicks) {
    hooks::loaded.clear();
    hooks::shortened.clear();
    hooks::doubleClicked.clear();
    QueryGraphView_SetLoadCallback(graphView, hooks::onLoad);
    QueryGraphView_SetTruncCallback(graphView, hooks::shorten);
    QueryGraphView_SetDblClickCallback(graphView, hooks::onDoubleClick);
    QueryGraph *g = callGraph();
    const std::string longName(200, 'n');
    QueryReference *r = fpRef("calls.c", 5, 9);
    QueryGraphNode *wide = QueryGraphNode_Create(g, 4, longName.c_str(), 0, r);
    QueryReference_Destroy(r);
    QueryGraphLink_Create(g, wide, QueryGraphNode_Get(g, 1));
    QueryGraphView_LoadGraph(graphView, g);
    EXPECT_EQ(hooks::loaded, std::vector<QueryGraph *>{g});
    QApplication::processEvents();

    // The wide node's button in the neighbourhood pane is painted shortened.
    QueryGraphView_SelectNode(graphView, wide);
    viewportOf(graphView->neighbourWindow)->grab();
    bool asked = false;
    for (const auto &s : hooks::shortened)
        asked = asked || (s.first == longName && s.second > 0 && s.second < static_cast<int>(longName.size()));
    EXPECT_TRUE(asked) << hooks::shortened.size() << " names shortened";

    // A double click on beta hands over beta's position.
    clickNode(QueryGraphNode_Get(g, 2), true);
    EXPECT_EQ(hooks::doubleClicked, std::vector<int>{34});

    QueryShapes *shapes = QueryShapes_Create(5, 0, 10, 10, 20, 10);
    ASSERT_NE(nullptr, shapes);
    QueryGraphView_ShapesReset(graphView, shapes);
    EXPECT_EQ(shapes, graphView->shapes);
    QueryGraphView_ShapesReset(graphView, nullptr);
    EXPECT_EQ(nullptr, graphView->shapes);
    // Without a view the shapes handed over are freed.
    QueryGraphView_ShapesReset(nullptr, QueryShapes_Create(5, 0, 10, 10, 20, 10));
    QueryGraphView_Clear(graphView); // the view held the graph's last count
}

// The module view keeps the directory it reads modules from, also when it is
// set from its own text.
TEST_F(SourceViewsTest, TheModuleViewKeepsItsDirectoryEvenSetFromItself) {
    EXPECT_EQ(dir, QueryModuleView_GetDirectory(moduleView));
    QueryModuleView_SetDirectory(moduleView, QueryModuleView_GetDirectory(moduleView));
    EXPECT_EQ(dir, QueryModuleView_GetDirectory(moduleView));
    EXPECT_EQ(1, QueryModuleView_Load(moduleView, "calls.c"));
    EXPECT_EQ(nullptr, QueryModuleView_GetDirectory(nullptr));
}

TEST_F(SourceViewsTest, DroppedFilesLoadAndPrintingWritesTheKindsAsked) {
    // A file dropped on the module view is loaded by its full path.
    std::string path = dir + "/calls.c";
    // The message is handled before the call returns, so passing a bare pointer to the path is
    // enough.
    WDialog_SendMessage(mwin(), WDIALOG_MSG_DROPFILES, reinterpret_cast<uintptr_t>(path.c_str()), 0);
    EXPECT_STREQ(path.c_str(), QueryModuleView_GetModule(moduleView));
    EXPECT_EQ(path, widgetOf(mwin())->windowTitle().toStdString());

    // Without a graph nothing is written; with one each kind writes its file.
    QueryGraphView_PrintCallback(2, 0, 0, (dir + "/none.eps").c_str(), 0, graphView);
    // A result other than 0 means that the file does not exist.
    EXPECT_NE(0, access((dir + "/none.eps").c_str(), F_OK));
    QueryGraphView_LoadGraph(graphView, callGraph());
    struct Case {
        // The table pairs each kind with its format: 1 is PostScript, 2 EPS, 4 PNG and 32 RTF.
        int kind;
        const char *file;
        // The first bytes that identify the format. None of them is zero, so strlen gives the full
        // length.
        const char *head;
    } cases[] = {{1, "g.ps", "%!PS"}, {2, "g.eps", "%!PS"}, {4, "g.png", "\x89PNG"}, {32, "g.rtf", "{\\rtf"}};
    for (const Case &c : cases) {
        std::string file = dir + "/" + c.file;
        QueryGraphView_PrintCallback(c.kind, 0, 0, file.c_str(), 0, graphView);
        std::ifstream in(file, std::ios::binary);
        // Filled with zeros at the expected length, so a missing or short file fails the
        // comparison.
        std::string head(std::strlen(c.head), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(c.head, head) << c.file;
    }
    // HTML is not a kind of this view; a file that cannot be made is told.
    QueryGraphView_PrintCallback(8, 0, 0, (dir + "/g.html").c_str(), 0, graphView);
    EXPECT_NE(0, access((dir + "/g.html").c_str(), F_OK));
    errors.clear();
    QueryGraphView_PrintCallback(1, 0, 0, (dir + "/no/such/dir/g.ps").c_str(), 0, graphView);
    ASSERT_FALSE(errors.empty());
    // The directory does not exist, so the file cannot be created and the message has to say what
    // was being printed.
    EXPECT_NE(std::string::npos, errors.back().find("graph")) << errors.back();
    // Printing, even when it fails, leaves no extra count on the graph.
    EXPECT_EQ(1, graphView->graph->useCount);
}

} // namespace
