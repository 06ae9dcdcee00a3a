// Tests of the input built-ins and the input values dialog in offscreen Qt
// windows: every line kind filled and answered, the buttons, the keyboard,
// the answers written back into the CQL list, and bad item lists.
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/views.h"
#include "interaction/input.h"
#include "platform/cql.h"
#include "platform/toolkit/device.hpp"
#include "views/filepos.h"

#include <QApplication>
#include <QMessageBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs short CQL scripts that call `input`, plays the user in the dialog they open, and then
// checks the script's lists, its errors and whether it went on. `input` holds up the script while
// its dialog is open, so `runWithUser` polls from a timer and acts on the dialog from inside the
// running evaluation. Errors and help addresses arrive through plain callbacks, which store them
// in the two shared vectors; the fixture installs the callbacks once and empties the vectors
// before each test. After the run, `global` and `line` turn the script's variables into text that
// can be compared.
std::vector<std::string> errors;
// Messages of other kinds are dropped, so a test that expects `errors` to be empty does not fail
// over them.
void capture(int kind, const char *text) {
    if (kind == 0) errors.emplace_back(text);
}
std::vector<std::string> helpUrls;
// Takes the place of the help viewer: the Help button leaves its address here, where a test can
// check it.
int recordHelp(const char *url) {
    helpUrls.emplace_back(url);
    return 1;
}

// Goes down to the toolkit's window class first and from there across to `QWidget`, which needs
// the dynamic cast. A window that is no Qt widget gives null, and `runWithUser` checks for that.
QWidget *widgetOf(WDraw_Win *w) { return dynamic_cast<QWidget *>(static_cast<query::toolkit::Window *>(w)); }

// Widgets of a kind in the dialog, top to bottom.
template <typename W>
std::vector<W *> inOrder(QWidget *dialog) {
    // The search covers all levels of the dialog, since the line widgets may sit inside a scroll
    // area, and it includes hidden widgets.
    QList<W *> found = dialog->findChildren<W *>();
    std::vector<W *> out(found.begin(), found.end());
    // Positions are compared on the screen because the widgets may have different parents, whose
    // own coordinates cannot be compared. The sort is stable, so widgets at the same height keep
    // the order in which they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](W *a, W *b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
    return out;
}
// Returns the first button whose text matches exactly, or null. Where a text occurs more than
// once, as Paste does with two references, the tests gather the buttons themselves.
QPushButton *button(QWidget *dialog, const char *text) {
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text) return b;
    return nullptr;
}

// Runs `text`; `user` acts on the input dialog once it is open (it must
// close it). Returns whether a dialog was seen.
bool runWithUser(const char *text, const std::function<void(QWidget *)> &user) {
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        WDraw_Win *d = QueryInputValues_Window();
        // The timer keeps firing before the dialog exists and while the user's part is running;
        // both cases end here.
        if (!d || seen) return;
        QWidget *w = widgetOf(d);
        if (!w || !w->isVisible()) return;
        // Set before `user` is called, because a click in there can run an event loop of its own,
        // for instance for a message box or file chooser. The timer then fires again and would
        // otherwise start the user's part a second time.
        seen = true;
        user(w);
    });
    timer.start(10);
    // Returns only when the script has ended, so the timer does its work during this call. A
    // script that opens no dialog simply returns, and `seen` is still false.
    Query_CqlEvalString(nullptr, text, 0);
    return seen;
}

// Presses OK of a dialog that refuses it: the text of the message box that
// says why (closed at once), empty when none opened.
std::string refusedOk(QWidget *dialog) {
    std::string said;
    int polls = 0;
    // Reschedules itself every 5 ms until a message box is the active modal widget, and gives up
    // after 200 tries, about a second. The input dialog itself may be the active one at first; the
    // cast to `QMessageBox` passes over it.
    std::function<void()> poll = [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            said = box->text().toStdString();
            // Closing the box ends its event loop, which lets the blocked click below return. The
            // text is taken before that.
            box->done(0);
        } else if (++polls < 200) {
            QTimer::singleShot(5, poll);
        }
    };
    // Must be scheduled before the click: the click does not return while the message box is open,
    // so nothing after it could close the box.
    QTimer::singleShot(0, poll);
    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    return said;
}

// Gives null for a variable that does not hold a list. The scripts use this as a marker: they set
// `after` to a list right behind `input`, so a non-null result shows that the run got past the
// dialog.
const CQL_List *global(const char *name) {
    CQL_Value v = 0;
    CQL_Type t = CQL_GetGlobalVariable(name, &v);
    return t == CQL_listType ? static_cast<const CQL_List *>(CQL_ToPtr(v)) : nullptr;
}
// The text form of line `i` (from 0) of a list of lines, with each
// element's type name: "Name:string y:string x:string".
std::string line(const CQL_List *items, unsigned i) {
    // `i` must be below the count of `items` and its element must itself be a list; neither is
    // checked here.
    const CQL_List *l = static_cast<const CQL_List *>(CQL_ToPtr(items->elements[i]->value));
    std::string out;
    for (unsigned k = 0; k < l->count; ++k) {
        char *t = l->elements[k]->type->toText(l->elements[k]->value);
        out += (k ? " " : "") + std::string(t) + ":" + l->elements[k]->type->name;
        // `toText` hands over an allocated text, which is released once it has been added to the
        // result.
        std::free(t);
    }
    return out;
}

class InputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Query_SetErrorCallback(capture);
        Help_SetViewer(recordHelp);
    }
    // The vectors outlive a single test, so without this a test would see the messages and
    // addresses of the one before it.
    void SetUp() override {
        errors.clear();
        helpUrls.clear();
    }
};

// One line for each kind the dialog knows. A line holds its prompt, the value, an optional
// default, and then a list of choices or a kind word with its extra. `GetClipboard` is defined by
// the script because the Paste button gets its reference from it.
const char *kEveryKind = R"(
function GetClipboard(p: FilePosition): FilePosition { return FilePosition("src/b.c", 3, 4); }
function SetClipboard(p: FilePosition): void { }
let items = [
  ["Heading"],
  ["Flag", false],
  ["Name", "x"],
  ["Count", 3, 7],
  ["Ratio", 1.5],
  ["Where", FilePosition("src/a.c", 1, 2)],
  ["Colour", "b", "a", ["a", 5, "b", "c"]],
  ["Sizes", [2, "z"], [1], [1, 2, 3]],
  ["File", "in.txt", "def.txt", "FILE", "*.txt"],
  ["Dir", "/tmp", "/", "DIRECTORY"],
  ["Check", true, false, "CHECK"]
];
input("Values", items);
let after = [1];
)";

TEST_F(InputTest, EveryLineKindIsFilledAndAnsweredIntoTheList) {
    bool ok = runWithUser(kEveryKind, [](QWidget *d) {
        EXPECT_EQ("Values", d->windowTitle().toStdString());
        // Opening state.
        auto radios = inOrder<QRadioButton>(d);
        ASSERT_EQ(2u, radios.size());
        EXPECT_TRUE(radios[1]->isChecked()); // false
        auto edits = inOrder<QLineEdit>(d);
        // In order from the top: Name, Count, Ratio, Where, File and Dir; the indexes used below
        // follow from this. The reference field can be read but not typed into, so its answer
        // changes through its buttons.
        ASSERT_EQ(6u, edits.size());
        EXPECT_EQ("x", edits[0]->text().toStdString());
        EXPECT_EQ("3", edits[1]->text().toStdString());
        EXPECT_EQ("1.5", edits[2]->text().toStdString());
        EXPECT_EQ("src/a.c 1-2", edits[3]->text().toStdString());
        EXPECT_TRUE(edits[3]->isReadOnly());
        EXPECT_EQ("in.txt", edits[4]->text().toStdString());
        auto combos = inOrder<QComboBox>(d);
        ASSERT_EQ(1u, combos.size());
        // Only the choices of the value's type are shown; the menu opens on b.
        ASSERT_EQ(3, combos[0]->count());
        EXPECT_EQ("b", combos[0]->currentText().toStdString());
        auto lists = inOrder<QListWidget>(d);
        ASSERT_EQ(1u, lists.size());
        // The value is `[2, "z"]` and the choices are 1, 2 and 3. The 2 selects the second row,
        // while "z" matches no choice and selects nothing.
        ASSERT_EQ(3, lists[0]->count());
        EXPECT_FALSE(lists[0]->item(0)->isSelected());
        EXPECT_TRUE(lists[0]->item(1)->isSelected());
        auto checks = inOrder<QCheckBox>(d);
        ASSERT_EQ(1u, checks.size());
        EXPECT_TRUE(checks[0]->isChecked());

        // The user's answers.
        QTest::mouseClick(radios[0], Qt::LeftButton);
        edits[0]->selectAll();
        QTest::keyClicks(edits[0], "y");
        edits[1]->selectAll();
        QTest::keyClicks(edits[1], "12x"); // the x is refused
        EXPECT_EQ("12", edits[1]->text().toStdString());
        edits[2]->selectAll();
        QTest::keyClicks(edits[2], "2.25");
        QTest::mouseClick(button(d, "Paste"), Qt::LeftButton);
        EXPECT_EQ("src/b.c 3-4", edits[3]->text().toStdString());
        // The 5 among the choices is not shown, as the value is a string, so the menu holds a, b
        // and c and index 2 is "c".
        combos[0]->setCurrentIndex(2);
        lists[0]->item(0)->setSelected(true);
        lists[0]->item(1)->setSelected(false);
        lists[0]->item(2)->setSelected(true);
        edits[4]->setText("out.txt");
        QTest::mouseClick(checks[0], Qt::LeftButton);
        // Enter is OK.
        QTest::keyClick(edits[0], Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    // The streamed part is evaluated only when the check fails, which is when there is an entry
    // for `front` to return.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const CQL_List *items = global("items");
    ASSERT_NE(nullptr, items);
    ASSERT_EQ(11u, items->count);
    // The answer replaces the second element; a default, choices and kind words stay as they were.
    // A line without a default gains one, its former value: `["Name", "x"]` answered with y
    // becomes Name, y, x. Each element's type is compared too, so an answer stored as text where
    // an integer belongs would show.
    const char *expected[] = {
        "Heading:string",
        "Flag:string true:boolean false:boolean",
        "Name:string y:string x:string",
        "Count:string 12:integer 7:integer",
        "Ratio:string 2.25:number 1.5:number",
        "Where:string src/b.c 3-4:FilePosition src/a.c 1-2:FilePosition",
        "Colour:string c:string a:string [a, 5, b, c]:list",
        "Sizes:string [1, 3]:list [1]:list [1, 2, 3]:list",
        "File:string out.txt:string def.txt:string FILE:string *.txt:string",
        "Dir:string /tmp:string /:string DIRECTORY:string",
        "Check:string false:boolean false:boolean CHECK:string",
    };
    for (unsigned i = 0; i < 11; ++i) EXPECT_EQ(expected[i], line(items, i)) << i;
    EXPECT_NE(nullptr, global("after")); // the run went on
}

TEST_F(InputTest, ResetDefaultHelpAndTheCloseBoxLeaveTheListsAlone) {
    const char *text = R"(
let items = [["Name", "x"], ["Colour", "b", "a", ["a", "b", "c"]], ["Count", 3, 7], ["On", true, false, "CHECK"]];
input("T", items);
let after = [1];
)";
    bool ok = runWithUser(text, [](QWidget *d) {
        auto edits = inOrder<QLineEdit>(d);
        auto combo = inOrder<QComboBox>(d).at(0);
        auto check = inOrder<QCheckBox>(d).at(0);
        edits[0]->setText("zz");
        edits[1]->setText("99");
        combo->setCurrentIndex(2);
        // Reset brings back the values the dialog opened with, so all three edits above must
        // vanish: "zz" to "x", 99 to 3 and "c" to "b".
        QTest::mouseClick(button(d, "Reset"), Qt::LeftButton);
        EXPECT_EQ("x", edits[0]->text().toStdString());
        EXPECT_EQ("3", edits[1]->text().toStdString());
        EXPECT_EQ("b", combo->currentText().toStdString());
        QTest::mouseClick(button(d, "Default"), Qt::LeftButton);
        EXPECT_EQ("x", edits[0]->text().toStdString()); // no default: the value
        EXPECT_EQ("7", edits[1]->text().toStdString());
        EXPECT_EQ("a", combo->currentText().toStdString());
        EXPECT_FALSE(check->isChecked());
        QTest::mouseClick(button(d, "Help"), Qt::LeftButton);
        // Tab goes from line to line, then to the buttons.
        edits[0]->setFocus();
        QApplication::processEvents();
        QWidget *at = edits[0];
        std::vector<QWidget *> seen;
        for (int i = 0; i < 5; ++i) {
            // Follows Qt's focus chain directly. The chain also contains widgets that Tab passes
            // over, so those without Tab focus or out of sight are skipped before a stop is
            // recorded.
            at = at->nextInFocusChain();
            while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible()) at = at->nextInFocusChain();
            seen.push_back(at);
        }
        EXPECT_EQ(combo, seen[0]);
        EXPECT_EQ(edits[1], seen[1]);
        EXPECT_EQ(check, seen[2]);
        EXPECT_EQ(button(d, "OK"), seen[3]);
        EXPECT_EQ(button(d, "Cancel"), seen[4]);
        // Escape is the close box.
        QTest::keyClick(edits[0], Qt::Key_Escape);
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(1u, helpUrls.size());
    EXPECT_NE(std::string::npos, helpUrls[0].find("/docs/HELP_input_cql.html"));
    EXPECT_EQ(0u, helpUrls[0].rfind("file:///", 0));
    const CQL_List *items = global("items");
    ASSERT_NE(nullptr, items);
    // The dialog showed the defaults when it was closed, 7 for Count among them, yet the list
    // still holds 3. No line has gained a default either, so nothing was written back.
    EXPECT_EQ("Name:string x:string", line(items, 0));
    EXPECT_EQ("Colour:string b:string a:string [a, b, c]:list", line(items, 1));
    EXPECT_EQ("Count:string 3:integer 7:integer", line(items, 2));
    EXPECT_NE(nullptr, global("after"));
    EXPECT_TRUE(errors.empty());
    // The close box drops the answers but lets the script continue, and the run counts as
    // successful. The Cancel button is different: it ends the run, as the next test shows.
    EXPECT_FALSE(Query_LastRunFailed());
}

TEST_F(InputTest, CancelStopsTheRunAndKeepsTheLists) {
    const char *text = R"(
let items = [["Name", "x"]];
input("T", items);
let after = [1];
)";
    bool ok = runWithUser(text, [](QWidget *d) {
        inOrder<QLineEdit>(d).at(0)->setText("changed");
        QTest::mouseClick(button(d, "Cancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    // Cancel makes the run count as failed and reports an error, and the statement behind `input`
    // is never reached. The edited text is lost: the list keeps "x".
    EXPECT_TRUE(Query_LastRunFailed());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::string::npos, errors.back().find("stopped")) << errors.back();
    const CQL_List *items = global("items");
    ASSERT_NE(nullptr, items);
    EXPECT_EQ("Name:string x:string", line(items, 0));
    EXPECT_EQ(nullptr, global("after"));
}

TEST_F(InputTest, NumberLinesRefuseTextsThatDoNotReadBack) {
    const char *text = R"(
let items = [["Count", 3], ["Ratio", 2.5]];
input("T", items);
)";
    bool ok = runWithUser(text, [](QWidget *d) {
        auto edits = inOrder<QLineEdit>(d);
        edits[0]->selectAll();
        // The old text is selected, so the minus sign replaces the 3. The field has to allow it as
        // the start of a negative number, which leaves it to OK to refuse it.
        QTest::keyClicks(edits[0], "-");
        // "-" may still become a number, but it is not one: OK refuses it.
        unsigned long bells = query::toolkit::bellCount();
        EXPECT_NE(std::string::npos, refusedOk(d).find("\"-\" in \"Count\" is no integer"));
        EXPECT_TRUE(d->isVisible());
        // One refusal rings the bell exactly once, and the dialog stays open for another try.
        EXPECT_EQ(bells + 1, query::toolkit::bellCount());
        // A comma is no decimal mark and no thousands separator; the
        // integers' undefined marker is no value to type.
        const struct {
            int line;
            const char *text, *says;
        } refused[] = {{1, "1,5", "write a point as the decimal mark"},
                       {0, "1,5", "without a comma"},
                       {0, "2147483647", "2147483647 stands for the undefined value"}};
        for (const auto &r : refused) {
            QString keep0 = edits[0]->text(), keep1 = edits[1]->text();
            // `1 - r.line` is the other of the two fields. It gets a valid number, so a refusal
            // can come only from the text under test.
            edits[1 - r.line]->setText("1");
            // `setText` bypasses the check that typed keys go through, so the text reaches OK even
            // if it could not have been typed.
            edits[r.line]->setText(r.text);
            std::string said = refusedOk(d);
            EXPECT_NE(std::string::npos, said.find(r.says)) << r.text << ": " << said;
            EXPECT_TRUE(d->isVisible()) << r.text;
            // Both fields go back to their earlier texts, so the cases do not affect each other
            // and the first field still reads "-" after the loop.
            edits[0]->setText(keep0);
            edits[1]->setText(keep1);
        }
        // Completes the "-" left in the field to "-4", which is then accepted as an integer.
        QTest::keyClicks(edits[0], "4");
        edits[1]->selectAll();
        QTest::keyClicks(edits[1], "1e3q");
        // The q is refused while typing, but the exponent form is a valid number: 1e3 is stored as
        // 1000.
        EXPECT_EQ("1e3", edits[1]->text().toStdString());
        QTest::mouseClick(button(d, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    const CQL_List *items = global("items");
    ASSERT_NE(nullptr, items);
    EXPECT_EQ("Count:string -4:integer 3:integer", line(items, 0));
    EXPECT_EQ("Ratio:string 1000:number 2.5:number", line(items, 1));
}

// Sixty lines are far more than fit. The dialog has to stay below 700 pixels in height, and a
// scroll range above zero shows that the remaining lines can be reached.
TEST_F(InputTest, ManyLinesScrollAndTheDialogStaysOnTheScreen) {
    std::string text = "let items = [";
    for (int i = 0; i < 60; ++i)
        text += std::string(i ? ", " : "") + "[\"Line " + std::to_string(i) + "\", " + std::to_string(i) + "]";
    text += "]; input(\"Many\", items);";
    bool ok = runWithUser(text.c_str(), [](QWidget *d) {
        auto *pane = d->findChild<QScrollArea *>();
        ASSERT_NE(nullptr, pane);
        EXPECT_LT(d->height(), 700);
        EXPECT_GT(pane->verticalScrollBar()->maximum(), 0);
        QTest::mouseClick(button(d, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(errors.empty());
}

TEST_F(InputTest, BadItemListsStopTheRunWithTheirMessage) {
    struct Case {
        const char *items;
        const char *message;
    };
    // Items are numbered from 1 in the messages, so the empty second list is reported as item 2.
    // The kind words are exact: "file" in small letters is refused, though "FILE" is accepted
    // elsewhere. CHECK needs boolean values, and an empty list of choices is an error.
    const Case cases[] = {
        {"[1]", "input item 1 is not a list"},
        {"[[\"p\"], []]", "input item 2 has a bad element"},
        {"[[3, 4]]", "input item 1 has no prompt text"},
        {"[[\"p\", \"b\", \"a\", []]]", "input item 1 has a bad element"},
        {"[[\"p\", \"b\", \"a\", \"x\"]]", "input item 1 has a bad element"},
        {"[[\"p\", [1], [1], 7]]", "input item 1 has a bad element"},
        {"[[\"p\", \"x\", \"x\", \"CHECK\"]]", "input item 1 has a bad element"},
        {"[[\"p\", \"x\", \"x\", \"file\", \"*\"]]", "input item 1 has a bad element"},
        {"[[\"p\", 1, 2, 3, 4, 5]]", "input item 1 has a bad element"},
    };
    for (const Case &c : cases) {
        // The fixture clears the messages once per test, not per case, so the loop has to do it;
        // otherwise `front` would return the message of an earlier case.
        errors.clear();
        std::string text = std::string("input(\"t\", ") + c.items + "); let after = [1];";
        // No dialog is expected. Should one open after all, closing it lets the run end and the
        // check below report the failure instead of the test waiting forever.
        bool seen = runWithUser(text.c_str(), [](QWidget *d) { d->close(); });
        EXPECT_FALSE(seen) << c.items;
        EXPECT_TRUE(Query_LastRunFailed()) << c.items;
        ASSERT_FALSE(errors.empty()) << c.items;
        EXPECT_NE(std::string::npos, errors.front().find(c.message)) << c.items << ": " << errors.front();
    }
    // An undefined list asks nothing.
    errors.clear();
    bool seen = runWithUser("let l: list = undef; input(\"t\", l); let after = [1];",
                            [](QWidget *d) { d->close(); });
    EXPECT_FALSE(seen);
    EXPECT_TRUE(errors.empty());
    // An undefined list is not an error like the lists above: no dialog opens, no message appears
    // and the script continues.
    EXPECT_NE(nullptr, global("after"));
}

} // namespace

namespace {

TEST_F(InputTest, ChoosersFillFileLinesAndAMenuWithoutAChoiceKeepsItsLine) {
    const char *text = R"(
let items = [["File", "in.txt", "def.txt", "FILE", "*.txt"], ["Dir", "/tmp", "/", "DIRECTORY"], ["M", 1, 1, ["a", "b"]]];
input("T", items);
)";
    // The file chooser opens existing files only.
    char chosen[] = "/tmp/inputchosenXXXXXX.txt";
    // The 4 is the length of the suffix ".txt", which stays while the X's before it are replaced
    // in place. `chosen` then holds the real path of a file that exists.
    int fd = mkstemps(chosen, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    std::vector<std::string> seen; // what each chooser was: "file *.txt" or "directory"
    QTimer chooser;
    // A timer of its own is needed, because a click on "..." does not return while the chooser is
    // open. This one runs inside the chooser's event loop and answers it.
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *fd = dynamic_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!fd) return;
        bool directory = fd->fileMode() == QFileDialog::Directory;
        seen.push_back(directory ? "directory" : "file " + fd->nameFilters().join(";").toStdString());
        if (directory) {
            // The directory chooser is turned down on purpose: a rejected chooser must leave the
            // line's "/tmp" in place, while the accepted one below replaces "in.txt".
            fd->reject();
        } else {
            // Typed into the name field (selectFile() skips it while it has
            // the focus).
            auto *name = fd->findChild<QLineEdit *>("fileNameEdit");
            if (!name) { // fail without leaving the dialog open
                ADD_FAILURE() << "the file dialog has no name field";
                fd->reject();
                return;
            }
            name->setText(chosen);
            // `accept` is protected in `QFileDialog` but public in `QDialog`, hence the cast;
            // being virtual, the file dialog's own version still runs.
            static_cast<QDialog *>(fd)->accept();
        }
    });
    chooser.start(10);
    bool ok = runWithUser(text, [&](QWidget *d) {
        auto browse = inOrder<QPushButton>(d);
        std::vector<QPushButton *> dots;
        for (QPushButton *b : browse)
            if (b->text() == "...") dots.push_back(b);
        ASSERT_EQ(2u, dots.size());
        // The buttons are sorted from the top, so the first belongs to the File line and the
        // second to Dir. `seen` must list the choosers in that same order.
        QTest::mouseClick(dots[0], Qt::LeftButton);
        QTest::mouseClick(dots[1], Qt::LeftButton);
        auto edits = inOrder<QLineEdit>(d);
        EXPECT_EQ(chosen, edits[0]->text().toStdString());
        EXPECT_EQ("/tmp", edits[1]->text().toStdString());
        // No choice of the value's type: an empty menu.
        EXPECT_EQ(0, inOrder<QComboBox>(d).at(0)->count());
        QTest::mouseClick(button(d, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ((std::vector<std::string>{"file *.txt", "directory"}), seen);
    const CQL_List *items = global("items");
    ASSERT_NE(nullptr, items);
    EXPECT_EQ("File:string " + std::string(chosen) + ":string def.txt:string FILE:string *.txt:string",
              line(items, 0));
    unlink(chosen);
    EXPECT_EQ("Dir:string /tmp:string /:string DIRECTORY:string", line(items, 1));
    // The value is the integer 1 and the choices are strings, so the menu has nothing to offer. OK
    // must then keep the old value rather than store an empty one.
    EXPECT_EQ("M:string 1:integer 1:integer [a, b]:list", line(items, 2));
}

} // namespace

namespace {

TEST_F(InputTest, AReferenceAnswersWhatItShowsAfterPasteAndReset) {
    const char *text = R"(
function GetClipboard(p: FilePosition): FilePosition { return FilePosition("src/b.c", 3, 4); }
function Synchronize(p: FilePosition): void { }
let items = [["Pasted", FilePosition("src/a.c", 1, 2)], ["Reset", FilePosition("src/a.c", 5, 6)]];
input("T", items);
)";
    bool ok = runWithUser(text, [](QWidget *d) {
        std::vector<QPushButton *> paste;
        for (QPushButton *b : inOrder<QPushButton>(d))
            if (b->text() == "Paste") paste.push_back(b);
        ASSERT_EQ(2u, paste.size());
        // The order matters. The second reference is pasted over and then taken back by Reset,
        // which acts on all lines; only after that is the first one pasted. One line thus tests a
        // paste that follows a Reset and the other a paste that was undone.
        QTest::mouseClick(paste[1], Qt::LeftButton);
        QTest::mouseClick(button(d, "Reset"), Qt::LeftButton);
        QTest::mouseClick(paste[0], Qt::LeftButton);
        auto edits = inOrder<QLineEdit>(d);
        EXPECT_EQ("src/b.c 3-4", edits[0]->text().toStdString());
        EXPECT_EQ("src/a.c 5-6", edits[1]->text().toStdString());
        QTest::mouseClick(button(d, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    const CQL_List *items = global("items");
    ASSERT_NE(nullptr, items);
    // The stored reference must agree with the text shown: the pasted one for the first line, the
    // original for the second. Neither line had a default, so each gains its opening value as the
    // third element.
    EXPECT_EQ("Pasted:string src/b.c 3-4:FilePosition src/a.c 1-2:FilePosition", line(items, 0));
    EXPECT_EQ("Reset:string src/a.c 5-6:FilePosition src/a.c 5-6:FilePosition", line(items, 1));
}

} // namespace
