// Tests of the print dialog in offscreen Qt windows: the kinds a request
// allows, remembered choices, the extension that follows the format, the
// file chooser, Help, the close box and output through the result view.
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/views.h"
#include "drawables/list.h"
#include "interaction/print.h"
#include "platform/toolkit/device.hpp"
#include "resources/resources.h"
#include "support/as_drawable.hpp"
#include "views/cql_view.h"
#include "views/graph_view.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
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
std::vector<std::string> helpUrls;
int recordHelp(const char *url) {
    helpUrls.emplace_back(url);
    return 1;
}

// The arguments of one call to the print function, copied so that they can be checked after the
// dialog has returned.
struct Call {
    int mode, landscape, separate;
    std::string file;
    int all;
};
std::vector<Call> calls;
// A null file name is kept as "(null)", which tells it apart from an empty one. The data pointer
// must come back as it was given to the request.
void record(int mode, int landscape, int separate, const char *file, int all, void *data) {
    calls.push_back({mode, landscape, separate, file ? file : "(null)", all});
    EXPECT_EQ(&calls, data);
}

QWidget *widgetOf(WDraw_Win *w) { return static_cast<QWidget *>(WDraw_NativeWidget(w)); }
WDraw_Win *ctl(int id) { return WDialog_Item(QueryPrint_Window(), id); }
// A click where the user clicks: on the box of a radio button or check box.
void press(int id) {
    QWidget *w = widgetOf(ctl(id));
    // The click goes 8 pixels from the left edge, where the box is drawn; the middle of a wide
    // control could miss it. In a control 10 pixels wide it goes to the middle, at 5.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
}
std::string field() {
    // The text is allocated for the caller, so it is copied and freed.
    char *t = WText_String(ctl(IDC_QUERY_PRINT_FILE));
    std::string s = t;
    std::free(t);
    return s;
}
std::vector<std::string> formats() {
    auto *c = dynamic_cast<QComboBox *>(widgetOf(ctl(IDC_QUERY_PRINT_FORMAT)));
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i) out.push_back(c->itemText(i).toStdString());
    return out;
}
// Picks format entry i as the user does.
void pick(int i) {
    auto *c = dynamic_cast<QComboBox *>(widgetOf(ctl(IDC_QUERY_PRINT_FORMAT)));
    c->setCurrentIndex(i);
    // Setting the index from code does not send activated(), which Qt keeps for choices made by
    // the user, so it is sent by hand.
    emit c->activated(i);
}
std::string current() {
    return dynamic_cast<QComboBox *>(widgetOf(ctl(IDC_QUERY_PRINT_FORMAT)))->currentText().toStdString();
}

class PrintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Query_SetErrorCallback(capture);
        Help_SetViewer(recordHelp);
    }
    void SetUp() override {
        errors.clear();
        helpUrls.clear();
        calls.clear();
        // The dialog exists before the first request and is shared by the tests, so choices made
        // in one test are still there in the next.
        ASSERT_NE(nullptr, QueryPrint_Window());
    }
};

// Starts from the choices the dialog has when it is made, so it has to run before the tests that
// change them.
TEST_F(PrintTest, RequestsEnableTheirKindsAndTheDialogRemembersChoices) {
    EXPECT_FALSE(WDraw_IsVisible(QueryPrint_Window()));
    // Bit 0x01 is PostScript and 0x02 is EPS, the two formats expected. Print is 0x40 and copy is
    // 0x80; neither is in the request, so both buttons are off.
    Query_QueryPrint(0x03, record, "HELP_print", &calls);
    EXPECT_TRUE(WDraw_IsVisible(QueryPrint_Window()));
    EXPECT_EQ((std::vector<std::string>{"PostScript", "Encapsulated PostScript"}), formats());
    EXPECT_EQ(0, WButton_IsOn(ctl(IDC_QUERY_PRINT_PRINT)));
    EXPECT_EQ(0, WButton_IsOn(ctl(IDC_QUERY_PRINT_COPY)));
    EXPECT_EQ(0, WButton_IsOn(ctl(IDC_QUERY_PRINT_ALLITEMS)));
    // The print choice checked at creation stays checked though disabled.
    press(IDC_QUERY_PRINT_OK);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(0x40, calls[0].mode);
    // Printing needs no file, and the name is passed as an empty string rather than null.
    EXPECT_EQ("", calls[0].file);
    EXPECT_FALSE(WDraw_IsVisible(QueryPrint_Window()));

    // Save as EPS; the name's extension follows the format.
    Query_QueryPrint(0x03, record, "HELP_print", &calls);
    press(IDC_QUERY_PRINT_SAVE);
    // The directory has a dot in its name too, so the extension must be looked for in the last
    // part of the path alone.
    WText_SetString(ctl(IDC_QUERY_PRINT_FILE), "out/a.b/report.ps");
    pick(1);
    EXPECT_EQ("out/a.b/report.eps", field());
    press(IDC_QUERY_PRINT_LANDSCAPE);
    press(IDC_QUERY_PRINT_SEPARATE);
    press(IDC_QUERY_PRINT_OK);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(0x02, calls[1].mode);
    EXPECT_EQ(1, calls[1].landscape);
    EXPECT_EQ(1, calls[1].separate);
    EXPECT_EQ("out/a.b/report.eps", calls[1].file);
    EXPECT_EQ(0, calls[1].all);

    // Every kind: EPS stays selected, the other choices too.
    Query_QueryPrint(0x2ff, record, "HELP_print", &calls);
    EXPECT_EQ(6u, formats().size());
    EXPECT_EQ("Picture (SVG)", formats()[0]);
    // The choice is remembered by kind and not by position: the menu now starts with the picture
    // entry, yet EPS stays selected.
    EXPECT_EQ("Encapsulated PostScript", current());
    EXPECT_EQ(1, WButton_IsOn(ctl(IDC_QUERY_PRINT_ALLITEMS)));
    press(IDC_QUERY_PRINT_ALLITEMS);
    pick(3); // HTML
    EXPECT_EQ("out/a.b/report.html", field());
    press(IDC_QUERY_PRINT_OK);
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(0x08, calls[2].mode);
    // Landscape was pressed for the previous request and has not been touched since.
    EXPECT_EQ(1, calls[2].landscape);
    EXPECT_EQ(1, calls[2].all);

    // The graph view's request has no HTML: the first kind, the picture.
    Query_QueryPrint(0xf7, record, "HELP_print", &calls);
    // 0xf7 lacks the 0x08 of HTML, the last choice, so the selection falls back to the first entry
    // and the file name follows it to .svg.
    EXPECT_EQ("Picture (SVG)", current());
    EXPECT_EQ("out/a.b/report.svg", field());
    EXPECT_EQ(0, WButton_IsOn(ctl(IDC_QUERY_PRINT_ALLITEMS)));
    WText_SetString(ctl(IDC_QUERY_PRINT_FILE), "shot.png"); // PNG is a picture too
    pick(0);
    EXPECT_EQ("shot.png", field());
    // The copy choice.
    press(IDC_QUERY_PRINT_COPY);
    press(IDC_QUERY_PRINT_OK);
    EXPECT_EQ(0x80, calls.back().mode);

    // No file kinds at all: saving reports PostScript.
    Query_QueryPrint(0xc0, record, nullptr, &calls);
    // 0xc0 holds the print and copy bits alone, so the format menu has nothing to show.
    EXPECT_TRUE(formats().empty());
    press(IDC_QUERY_PRINT_SAVE);
    press(IDC_QUERY_PRINT_OK);
    EXPECT_EQ(0x01, calls.back().mode);
    // With no format selected there is no extension to follow, and the name stays as it was.
    EXPECT_EQ("shot.png", calls.back().file);
}

TEST_F(PrintTest, TheDialogIsNeverSmallerThanItsControlsNeed) {
    Query_QueryPrint(0x03, record, "HELP_print", &calls);
    QWidget *d = widgetOf(QueryPrint_Window());
    ASSERT_NE(nullptr, d);
    d->resize(40, 30);
    QApplication::processEvents();
    // Every control stays inside the window.
    for (int id : {IDC_QUERY_PRINT_OK, IDC_QUERY_PRINT_CANCEL, IDC_QUERY_PRINT_HELP, IDC_QUERY_PRINT_FILE}) {
        QWidget *c = widgetOf(ctl(id));
        ASSERT_NE(nullptr, c) << id;
        QPoint bottomRight = c->mapTo(d, QPoint(c->width(), c->height()));
        EXPECT_LE(bottomRight.x(), d->width()) << id;
        EXPECT_LE(bottomRight.y(), d->height()) << id;
    }
    press(IDC_QUERY_PRINT_CANCEL);
}

TEST_F(PrintTest, EmptyFileHelpAndTheCloseBox) {
    Query_QueryPrint(0x01, record, "HELP_print", &calls);
    press(IDC_QUERY_PRINT_SAVE);
    WText_SetString(ctl(IDC_QUERY_PRINT_FILE), "");
    press(IDC_QUERY_PRINT_OK);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(query::message("query:NoFileName", {"print"}), errors[0]);
    EXPECT_EQ(0u, errors[0].rfind("print dialog: no file name was given", 0)) << errors[0];
    EXPECT_TRUE(WDraw_IsVisible(QueryPrint_Window()));

    press(IDC_QUERY_PRINT_HELP);
    ASSERT_EQ(1u, helpUrls.size());
    EXPECT_NE(std::string::npos, helpUrls[0].find("/docs/HELP_print.html"));
    // No help key: the bell; a key without a page: an error.
    Query_QueryPrint(0x01, record, nullptr, &calls);
    unsigned long bells = query::toolkit::bellCount();
    press(IDC_QUERY_PRINT_HELP);
    EXPECT_EQ(bells + 1, query::toolkit::bellCount());
    Query_QueryPrint(0x01, record, "HELP_nothing_here", &calls);
    errors.clear();
    press(IDC_QUERY_PRINT_HELP);
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("HELP_nothing_here"));
    EXPECT_EQ(1u, helpUrls.size());

    // The close box and Cancel hide it without a call.
    widgetOf(QueryPrint_Window())->close();
    EXPECT_FALSE(WDraw_IsVisible(QueryPrint_Window()));
    Query_QueryPrint(0x01, record, nullptr, &calls);
    press(IDC_QUERY_PRINT_CANCEL);
    EXPECT_FALSE(WDraw_IsVisible(QueryPrint_Window()));
    EXPECT_TRUE(calls.empty());
}

TEST_F(PrintTest, TheFileChooserFillsTheFieldOrLeavesItWhenCancelled) {
    Query_QueryPrint(0x03, record, "HELP_print", &calls);
    press(IDC_QUERY_PRINT_SAVE);
    pick(0);
    press(IDC_QUERY_PRINT_SEPARATE);
    WText_SetString(ctl(IDC_QUERY_PRINT_FILE), "/tmp/keep.ps");
    std::string filter;
    int step = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *fd = dynamic_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!fd) return;
        filter = fd->nameFilters().join(";").toStdString();
        if (step++ == 0) {
            fd->reject();
        } else {
            // Typed into the name field: selectFile() leaves that field
            // alone while it has the focus, which made the pick depend on
            // whether the dialog had been activated yet.
            auto *name = fd->findChild<QLineEdit *>("fileNameEdit");
            if (!name) { // fail without leaving the dialog open
                ADD_FAILURE() << "the file dialog has no name field";
                fd->reject();
                return;
            }
            name->setText("/tmp/chosen.ps");
            static_cast<QDialog *>(fd)->accept();
        }
    });
    timer.start(10);
    press(IDC_QUERY_PRINT_CHOOSE);
    EXPECT_EQ(1, step);
    EXPECT_EQ("PostScript (*.ps)", filter);
    EXPECT_EQ("/tmp/keep.ps", field());
    EXPECT_EQ(1, WCheckB_Checked(ctl(IDC_QUERY_PRINT_SEPARATE)));
    press(IDC_QUERY_PRINT_CHOOSE);
    EXPECT_EQ(2, step);
    EXPECT_EQ("/tmp/chosen.ps", field());
    // Picking a file checks the combined choice.
    EXPECT_EQ(1, WCheckB_Checked(ctl(IDC_QUERY_PRINT_COMBINED)));
    press(IDC_QUERY_PRINT_CANCEL);
}

// A file that cannot be opened gives an empty string, which then fails the check of its first
// bytes.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The graph view's print action offers every kind but HTML and no
// all-items choice; without a view the bell rings.
TEST_F(PrintTest, TheGraphViewPrintsThroughTheDialogWithoutHtml) {
    QueryGraphView *view = QueryGraphView_Create(nullptr, "Graph");
    ASSERT_NE(nullptr, view);
    QueryGraph *g = QueryGraph_Create("g");
    QueryGraphNode_Create(g, 1, "one", 0, nullptr);
    QueryGraphView_LoadGraph(view, g);
    QueryGraphView_PrintAction(nullptr, view);
    ASSERT_TRUE(WDraw_IsVisible(QueryPrint_Window()));
    std::vector<std::string> kinds = formats();
    EXPECT_EQ(5u, kinds.size());
    EXPECT_EQ(kinds.end(), std::find(kinds.begin(), kinds.end(), "HTML"));
    EXPECT_EQ(0, WButton_IsOn(ctl(IDC_QUERY_PRINT_ALLITEMS)));
    char tmpl[] = "/tmp/printgraphXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    std::string dir = tmpl;
    press(IDC_QUERY_PRINT_SAVE);
    pick(static_cast<int>(std::find(kinds.begin(), kinds.end(), "PostScript") - kinds.begin()));
    WText_SetString(ctl(IDC_QUERY_PRINT_FILE), (dir + "/graph.ps").c_str());
    press(IDC_QUERY_PRINT_OK);
    EXPECT_EQ(0u, slurp(dir + "/graph.ps").rfind("%!PS", 0));
    EXPECT_TRUE(errors.empty());
    unsigned long bells = query::toolkit::bellCount();
    QueryGraphView_PrintAction(nullptr, nullptr);
    EXPECT_EQ(bells + 1, query::toolkit::bellCount());
    EXPECT_EQ(0, std::system(("rm -rf '" + dir + "'").c_str()));
    QueryGraphView_Destroy(view); // and the graph with it
}

TEST_F(PrintTest, TheResultViewPrintsThroughTheDialog) {
    QueryCqlView *view = QueryCqlView_Create(nullptr, "Results");
    ASSERT_NE(nullptr, view);
    QueryList *l = QueryList_Create("Sizes");
    QueryList_AddItem(l, "alpha", "1", nullptr);
    QueryCqlView_AddDrawable(view, testsupport::asDrawable(l), "", nullptr);
    QueryCqlView_Show(view);
    QueryCqlView_SelectItem(view, 1);
    char tmpl[] = "/tmp/printdlgXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    std::string dir = tmpl;
    // The view makes the request itself here, so its own print function runs instead of record().
    QueryCqlView_PrintAction(nullptr, view);
    ASSERT_TRUE(WDraw_IsVisible(QueryPrint_Window()));
    press(IDC_QUERY_PRINT_SAVE);
    pick(1); // PostScript
    WText_SetString(ctl(IDC_QUERY_PRINT_FILE), (dir + "/view.ps").c_str());
    press(IDC_QUERY_PRINT_OK);
    // Position 0 means that the file starts with the PostScript mark.
    EXPECT_EQ(0u, slurp(dir + "/view.ps").rfind("%!PS", 0));
    EXPECT_TRUE(errors.empty());
    // An unwritable file: one error from the view.
    QueryCqlView_PrintAction(nullptr, view);
    // The directory "missing" is never made, so the file cannot be created. Save and PostScript
    // are remembered from the first request and need no new press.
    WText_SetString(ctl(IDC_QUERY_PRINT_FILE), (dir + "/missing/view.ps").c_str());
    press(IDC_QUERY_PRINT_OK);
    EXPECT_EQ(1u, errors.size());
    std::string cleanup = "rm -rf '" + dir + "'";
    EXPECT_EQ(0, std::system(cleanup.c_str()));
    QueryView_Unmap(&view->view);
}

} // namespace
