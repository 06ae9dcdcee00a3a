// Tests of the CQL result view in real (offscreen) Qt windows: picking index
// lines with the mouse, double clicks, the splitter and resizing, the view
// registry's windows, and the print callback for each output kind.
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/views.h"
#include "drawables/list.h"
#include "platform/toolkit/device.hpp"
#include "support/as_drawable.hpp"
#include "views/cql_view.h"
#include "display.hpp"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> errors;
void capture(int kind, const char *text) {
    if (kind == 0) errors.emplace_back(text);
}

std::vector<CQL_Value> doubleClicks;
void onDoubleClick(QueryCqlView *, QueryReference *ref) { doubleClicks.push_back(ref ? ref->value : -1); }

QueryReference *intRef(int n) { return QueryReference_Create(static_cast<CQL_Value>(n), CQL_integerType); }

QWidget *widgetOf(WDraw_Win *w) { return dynamic_cast<QWidget *>(static_cast<query::toolkit::Window *>(w)); }
QWidget *viewportOf(WDraw_Win *w) {
    auto *area = dynamic_cast<QAbstractScrollArea *>(static_cast<query::toolkit::Window *>(w));
    return area ? area->viewport() : nullptr;
}

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A list drawable whose items carry integer references (the view's data
// callbacks own them).
QueryDrawable *sizes(const char *title, int first) {
    QueryList *l = QueryList_Create(title);
    QueryList_AddItem(l, "alpha", "1", intRef(first));
    QueryList_AddItem(l, "beta", "2", intRef(first + 1));
    return testsupport::asDrawable(l);
}

class CqlViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        viewtest::openDisplayOrExit();
        void *tool[1] = {nullptr};
        Query_ToolInit(tool, nullptr);
        Query_SetErrorCallback(capture);
    }
    // The display stays open for the next suite (display_environment.cpp).

    void SetUp() override {
        errors.clear();
        doubleClicks.clear();
        view = QueryCqlView_Create(nullptr, "Results");
        ASSERT_NE(nullptr, view);
        QueryCqlView_SetDblClickCallback(view, onDoubleClick);
        // Index: a drawable with reference 42, a label with 7, a label
        // without reference, a second drawable.
        QueryCqlView_AddDrawable(view, sizes("Sizes", 100), "q1", intRef(42));
        QueryCqlView_AddLabel(view, "Label seven", "", intRef(7));
        QueryCqlView_AddLabel(view, "Plain label", "", nullptr);
        QueryCqlView_AddDrawable(view, sizes("Second", 200), "", nullptr);
        QueryCqlView_Show(view);
        WDraw_ResizeWindow(window(), 600, 500);
        QueryView_Map(&view->view);
        QApplication::processEvents();
    }
    void TearDown() override {
        if (view) QueryView_Unmap(&view->view);
        QApplication::processEvents();
    }

    WDraw_Win *window() { return static_cast<WDraw_Win *>(view->view.window); }

    // Window position of item k (from 0) of the list `list` shown in `pane`.
    QPoint at(GraphX_Tree *pane, QueryList *list, int k) {
        int n = 0;
        QueryListItem *const *items = QueryList_Items(list, &n);
        int sx = 0, sy = 0;
        GraphX_GetScroll(pane, &sx, &sy);
        const GraphX_Element &e = items[k]->item.element;
        return QPoint(e.x - sx + 4, e.y - sy + e.height / 2);
    }
    void clickIndex(int k, bool twice = false) {
        QPoint p = at(view->indexPane, view->indexList, k);
        // A double click comes after the click of its first press.
        QTest::mouseClick(viewportOf(view->indexWindow), Qt::LeftButton, {}, p);
        if (twice) QTest::mouseDClick(viewportOf(view->indexWindow), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    QueryCqlView *view = nullptr;
};

TEST_F(CqlViewTest, ClicksOnIndexLinesShowTheirDrawableAndSetTheSelection) {
    ASSERT_NE(nullptr, viewportOf(view->indexWindow));
    EXPECT_EQ(nullptr, view->shownDrawable);
    clickIndex(0);
    ASSERT_NE(nullptr, view->shownDrawable);
    EXPECT_STREQ("Sizes", view->shownDrawable->cls->label(view->shownDrawable));
    EXPECT_GT(GraphX_ElementCount(view->itemPane), 2u);
    ASSERT_NE(nullptr, Query_GetSelection());
    EXPECT_EQ(42, static_cast<int>(Query_GetSelection()->value));

    // A label line changes the selection and leaves the lower pane alone.
    clickIndex(1);
    EXPECT_EQ(7, static_cast<int>(Query_GetSelection()->value));
    EXPECT_STREQ("Sizes", view->shownDrawable->cls->label(view->shownDrawable));
    clickIndex(2);
    EXPECT_EQ(CQL_voidType, Query_GetSelection()->type);
    clickIndex(3);
    EXPECT_STREQ("Second", view->shownDrawable->cls->label(view->shownDrawable));

    // SelectItem is a click by number; out of range changes nothing.
    QueryCqlView_SelectItem(view, 1);
    EXPECT_STREQ("Sizes", view->shownDrawable->cls->label(view->shownDrawable));
    for (int bad : {0, -1, 5}) QueryCqlView_SelectItem(view, bad);
    EXPECT_STREQ("Sizes", view->shownDrawable->cls->label(view->shownDrawable));
    EXPECT_EQ(42, static_cast<int>(Query_GetSelection()->value));

    // A click inside the shown drawable selects that item's reference.
    QPoint p = at(view->itemPane, reinterpret_cast<QueryList *>(view->shownDrawable), 1);
    QTest::mouseClick(viewportOf(view->itemWindow), Qt::LeftButton, {}, p);
    EXPECT_EQ(101, static_cast<int>(Query_GetSelection()->value));
}

TEST_F(CqlViewTest, DoubleClicksCallTheCallbackWithTheReference) {
    clickIndex(0, true);
    clickIndex(2, true); // no reference: nothing
    clickIndex(1, true);
    EXPECT_EQ((std::vector<CQL_Value>{42, 7}), doubleClicks);
    ASSERT_NE(nullptr, view->shownDrawable);
    QPoint p = at(view->itemPane, reinterpret_cast<QueryList *>(view->shownDrawable), 0);
    QTest::mouseDClick(viewportOf(view->itemWindow), Qt::LeftButton, {}, p);
    EXPECT_EQ((std::vector<CQL_Value>{42, 7, 100}), doubleClicks);
}

TEST_F(CqlViewTest, ResizingAndTheSplitterFollowTheWeights) {
    int up[4], low[4], up2[4], low2[4];
    WDraw_GetGeometry(view->indexWindow, up);
    WDraw_GetGeometry(view->itemWindow, low);
    WDraw_ResizeWindow(window(), 700, 600); // +100 wide, +100 high
    QApplication::processEvents();
    WDraw_GetGeometry(view->indexWindow, up2);
    WDraw_GetGeometry(view->itemWindow, low2);
    EXPECT_EQ(up[2] + 100, up2[2]);
    EXPECT_NEAR(up[3] + 20, up2[3], 1); // a fifth of the height
    EXPECT_NEAR(low[1] + 20, low2[1], 1);
    EXPECT_NEAR(low[3] + 80, low2[3], 1); // four fifths
    EXPECT_EQ(up2[1] + up2[3] + 2 * 0, low2[1] - (low[1] - up[1] - up[3]));

    WSplitter_Move(WDialog_Item(window(), 1031), 30);
    int up3[4], low3[4];
    WDraw_GetGeometry(view->indexWindow, up3);
    WDraw_GetGeometry(view->itemWindow, low3);
    EXPECT_EQ(up2[3] + 30, up3[3]);
    EXPECT_EQ(low2[1] + 30, low3[1]);
    EXPECT_EQ(low2[3] - 30, low3[3]);
    // The division stays when the window is resized again, and no pane
    // gets smaller than 16 pixels however far the bar is dragged.
    WDraw_ResizeWindow(window(), 700, 700);
    QApplication::processEvents();
    int up4[4];
    WDraw_GetGeometry(view->indexWindow, up4);
    EXPECT_NEAR(up3[3] + 20, up4[3], 1);
    WSplitter_Move(WDialog_Item(window(), 1031), -5000);
    WDraw_GetGeometry(view->indexWindow, up4);
    EXPECT_EQ(16, up4[3]);
}

TEST_F(CqlViewTest, RegistryFindsViewsByTheirWindowsAndMapsThemBack) {
    EXPECT_EQ(&view->view, QueryView_ByWindow(window()));
    EXPECT_EQ(&view->view, QueryView_ByWindow(view->itemWindow));
    EXPECT_EQ(&view->view, QueryView_ByWindow(WDialog_Item(window(), 1031)));
    QueryCqlView *hidden = QueryCqlView_Create(nullptr, "hidden");
    ASSERT_NE(nullptr, hidden);
    EXPECT_TRUE(WDraw_IsVisible(window()));
    Query_UnmapViews();
    EXPECT_FALSE(WDraw_IsVisible(window()));
    Query_MapViews();
    EXPECT_TRUE(WDraw_IsVisible(window()));
    EXPECT_FALSE(WDraw_IsVisible(static_cast<WDraw_Win *>(hidden->view.window)));
    // Closing the window hides it.
    widgetOf(window())->close();
    EXPECT_FALSE(WDraw_IsVisible(window()));
}

TEST_F(CqlViewTest, PrintCallbackWritesEveryFileKind) {
    QueryCqlView_SelectItem(view, 1);
    char tmpl[] = "/tmp/cqlviewXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    std::string dir = tmpl;
    struct Case {
        int kind;
        const char *file;
        const char *starts;
        int allItems;
    };
    const Case cases[] = {
        {QUERY_PRINT_PS, "one.ps", "%!PS", 0},
        {QUERY_PRINT_PS, "all.ps", "%!PS", 1},
        {QUERY_PRINT_EPS, "one.eps", "%!PS-Adobe-3.0 EPSF", 0},
        {QUERY_PRINT_HTML, "one.html", "<", 0},
        {QUERY_PRINT_PICTURE, "pic.svg", "<?xml", 0},
        {QUERY_PRINT_PICTURE, "pic.png", "\x89PNG", 0},
    };
    for (const Case &c : cases) {
        std::string path = dir + "/" + c.file;
        QueryCqlView_PrintCallback(c.kind, 0, 0, path.c_str(), c.allItems, view);
        std::string s = slurp(path);
        EXPECT_EQ(0u, s.rfind(c.starts, 0)) << c.file;
    }
    EXPECT_TRUE(errors.empty());
    std::string eps = slurp(dir + "/one.eps");
    EXPECT_EQ("Stop\n%%EOF\n", eps.substr(eps.size() - 11));
    std::string all = slurp(dir + "/all.ps");
    EXPECT_NE(std::string::npos, all.find("(Sizes)"));
    EXPECT_NE(std::string::npos, all.find("(Second)"));
    std::string svg = slurp(dir + "/pic.svg");
    EXPECT_NE(std::string::npos, svg.find("<svg"));
    QImage png(QString::fromStdString(dir + "/pic.png"));
    int w = 0, h = 0;
    GraphX_GetWorldSize(view->itemPane, &w, &h);
    EXPECT_EQ(QSize(w, h), png.size());

    // The clipboard gets the picture as an image.
    QueryCqlView_PrintCallback(QUERY_PRINT_CLIPBOARD, 0, 0, nullptr, 0, view);
    EXPECT_EQ(QSize(w, h), QApplication::clipboard()->image().size());

    // An unwritable file: one error, nothing written.
    for (int kind : {QUERY_PRINT_PS, QUERY_PRINT_EPS, QUERY_PRINT_PICTURE}) {
        errors.clear();
        QueryCqlView_PrintCallback(kind, 0, 0, (dir + "/missing/x.out").c_str(), 0, view);
        EXPECT_EQ(1u, errors.size()) << kind;
    }
    // Nothing shown (after a reset), or a first line without drawable: bell.
    QueryCqlView_Reset(view, "empty");
    QueryCqlView_AddLabel(view, "only a label", "", nullptr);
    unsigned long bells = query::toolkit::bellCount();
    QueryCqlView_PrintCallback(QUERY_PRINT_EPS, 0, 0, (dir + "/none.eps").c_str(), 0, view);
    QueryCqlView_PrintCallback(QUERY_PRINT_PS, 0, 0, (dir + "/none.ps").c_str(), 1, view);
    QueryCqlView_PrintCallback(999, 0, 0, nullptr, 0, view);
    EXPECT_EQ(bells + 3, query::toolkit::bellCount());
    EXPECT_NE(0, access((dir + "/none.eps").c_str(), F_OK));
    EXPECT_NE(0, access((dir + "/none.ps").c_str(), F_OK));
    std::string cleanup = "rm -rf '" + dir + "'";
    EXPECT_EQ(0, std::system(cleanup.c_str()));
}

TEST_F(CqlViewTest, CancellingThePrinterSetUpPrintsNothing) {
    QueryCqlView_SelectItem(view, 1);
    // Cancel the set-up dialog as soon as it is up.
    bool cancelled = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            QTest::keyClick(w, Qt::Key_Escape);
            cancelled = true;
        }
    });
    timer.start(20);
    WDraw_Dev *printer = WPrint_DevCreate();
    ASSERT_NE(nullptr, printer);
    EXPECT_EQ(0, WPrint_SetupDialog(printer, 0));
    WPrint_DevFree(printer);
    EXPECT_TRUE(cancelled);
    cancelled = false;
    unsigned long bells = query::toolkit::bellCount();
    QueryCqlView_PrintCallback(QUERY_PRINT_PRINTER, 0, 0, nullptr, 0, view);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(bells, query::toolkit::bellCount());
    EXPECT_TRUE(errors.empty());
}

TEST_F(CqlViewTest, ResetKeepsTheSelectionValidAndClearsThePanes) {
    QueryCqlView_SelectItem(view, 1);
    QueryReference *sel = Query_GetSelection();
    ASSERT_NE(nullptr, sel);
    QueryCqlView_Reset(view, "next run");
    EXPECT_EQ(nullptr, view->shownDrawable);
    EXPECT_EQ(0u, GraphX_ElementCount(view->itemPane));
    // The selection is the library's own copy: still readable.
    EXPECT_EQ(42, static_cast<int>(Query_GetSelection()->value));
    QueryCqlView_Show(view);
    QApplication::processEvents();
    int n = -1;
    QueryList_Items(view->indexList, &n);
    EXPECT_EQ(0, n);
    QueryCqlView_SelectItem(view, 1);
    EXPECT_EQ(42, static_cast<int>(Query_GetSelection()->value));
}

// A dialog of its own: dialog units become pixels of the dialog font,
// "dic:query:" captions become dictionary words, menu entries reach their
// key's callback through the dialog's command message.
int commands = 0;
int testProc(WDraw_Win *, unsigned message, uintptr_t wparam, intptr_t) {
    if (message == WDIALOG_MSG_COMMAND && wparam >= 2000 && wparam <= 2999)
        return WMenu_OnMenuId(static_cast<int>(wparam));
    return 0;
}
void countCommand(void *data) { ++*static_cast<int *>(data); }

TEST_F(CqlViewTest, DialogsComeFromResourcesWithDictionaryCaptionsAndMenus) {
    const WDialog_Control controls[] = {{1, "STATIC", "dic:query:cql_error", 0, 0, 40, 8},
                                        {2, "BUTTON", "plain", 0, 10, 80, 16}};
    const WDialog_Resource res = {"IDD_TEST", "dic:query:messageBoxTitle", "MS Sans Serif", 8, 100, 50, 2, controls};
    WDraw_Win *d = WDialog_Create(&res, nullptr, testProc);
    ASSERT_NE(nullptr, d);
    WDraw_SetText(d, "query");
    QList<QLabel *> labels = widgetOf(d)->findChildren<QLabel *>();
    ASSERT_EQ(1, labels.size());
    EXPECT_EQ("error", labels[0]->text().toStdString());
    EXPECT_EQ("Query", widgetOf(d)->windowTitle().toStdString());
    EXPECT_EQ(nullptr, WDialog_Item(d, 3));
    EXPECT_EQ(d, WDraw_GetParent(WDialog_Item(d, 2)));
    // Twice the dialog units, twice the pixels.
    int a[4], b[4];
    WDraw_GetGeometry(WDialog_Item(d, 1), a);
    WDraw_GetGeometry(WDialog_Item(d, 2), b);
    EXPECT_NEAR(2 * a[2], b[2], 2);
    EXPECT_NEAR(2 * a[3], b[3], 2);
    EXPECT_GT(a[2], 40);
    WMenu *bar = WMenu_CreateMenuBar(d);
    WMenu *menu = WMenu_CreateMenu(bar, "dic:query:cql_error", "m");
    int id = WMenu_CreateEntry(menu, "Count", "test_count");
    EXPECT_GE(id, 2000);
    commands = 0;
    WMenu_Key("test_count", countCommand, &commands);
    EXPECT_EQ(1, WMenu_Activate(id));
    EXPECT_EQ(1, commands);
    EXPECT_EQ(0, WMenu_OnMenuId(1999));
    WDialog_Destroy(d);
    // The screen fonts are the display's, measured with its font metrics.
    EXPECT_GT(query_view_fonts[QUERY_FONT_LABEL].charWidth, 0);
    EXPECT_EQ(QueryDraw_TextMetrics()->width, query_view_fonts[QUERY_FONT_LABEL].charWidth);
}

// The main window in the tool record given at start-up is the top level the
// library's windows find; a canvas can be made draggable.
TEST_F(CqlViewTest, TheToolsMainWindowIsTheTopLevelAndCanvasesCanBeDragged) {
    WDraw_Win *main = static_cast<WDraw_Win *>(view->view.window);
    ASSERT_NE(nullptr, main);
    void *tool[1] = {main};
    Query_ToolInit(tool, nullptr);
    EXPECT_EQ(main, QueryView_GetTopLevel());
    void *none[1] = {nullptr};
    Query_ToolInit(none, nullptr);
    EXPECT_EQ(nullptr, QueryView_GetTopLevel());

    GraphX_Tree *canvas = GraphX_Create();
    ASSERT_NE(nullptr, canvas);
    EXPECT_EQ(0, GraphX_GetDrag(canvas));
    Query_SetDrag(canvas);
    EXPECT_EQ(1, GraphX_GetDrag(canvas));
    GraphX_Destroy(canvas);
}

} // namespace
