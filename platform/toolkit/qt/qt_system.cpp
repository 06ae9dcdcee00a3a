// qt_system.cpp - the Qt 6 window system: dialogs built from resource
// descriptions, canvases that paint GraphX trees in a scroll area, splitter
// bars, menu bars, message boxes, choosers, cursors, printers, pictures and
// the clipboard. Built as libquery_qt.so and loaded by WDraw_OpenDisplay.
#include "platform/kernel.h"
#include "platform/toolkit.h"
#include "platform/toolkit/qt/qt_devices.hpp"
#include "platform/toolkit/qt/qt_textview.hpp"
#include "platform/toolkit/windows.hpp"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QUrl>
#include <QValidator>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleHints>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace query::toolkit::qt {
namespace {

// Implements the toolkit's window system with Qt widgets: dialogs are built from resource
// descriptions, and what the user does comes back to the dialog's procedure as messages. QtSystem
// owns the dialogs, menu handles and icons; a DialogWindow owns its control wrappers and finds
// them by id. Controls and canvases report through DialogWindow::send. CanvasDevice paints only
// while a paint event lends it a painter and otherwise turns a pass into a widget update.
// QueryWindowSystem_Open checks the platform and the display before it makes the single QtSystem,
// which must exist before widgets are made.
class DialogWindow;
class QtSystem;
QtSystem *&theSystem();

// What every window of this system has besides its widget.
class QtWindow : public Window {
public:
    // The Qt widget behind the window. PaneControl, DialogWindow, CanvasControl and SplitterBar
    // are widgets themselves and return `this`; WidgetControl returns the separate widget it
    // wraps.
    virtual QWidget *widget() = 0;
    DialogWindow *dialog = nullptr; // the dialog holding a control; NULL for a dialog
    int id = 0;
    void *userData = nullptr;
};

// A dynamic cast of NULL gives NULL, so callers need one test for both a missing window and one of
// another kind.
QtWindow *qw(Window *w) { return dynamic_cast<QtWindow *>(w); }
// The argument is converted to Window * at the call. In a class such as DialogWindow the QWidget
// base comes first, so the handle's address differs from the widget's address and the two must not
// be exchanged without a cast.
WDraw_Win *handle(Window *w) { return static_cast<WDraw_Win *>(w); }

// A device of a canvas: draws only inside the widget's paint event; a
// repaint asked for elsewhere becomes an update of the widget.
class CanvasDevice : public PainterDevice {
public:
    explicit CanvasDevice(QWidget *target) : target_(target) {}
    // Outside a paint event a pass becomes an update of the area it clips
    // to (the whole widget without a clip), painted at the next event.
    void beginPaint() override {
        // With a painter the pass draws at once and nothing is pending. Without one the pass is
        // only noted here; clip or endPaint then decides which area is updated.
        if (!painter && target_) pending_ = true;
    }
    // The four numbers are x, y, width and height. Outside a paint event the first clip with a
    // rectangle uses up the pending pass: after clip {10, 20, 50, 30} that area is updated and
    // endPaint adds nothing. A NULL clip leaves the pass pending, so endPaint updates the whole
    // widget.
    void clip(const int *r) override {
        if (painter) {
            PainterDevice::clip(r);
        } else if (pending_ && r && target_) {
            target_->update(QRect(r[0], r[1], r[2], r[3]));
            pending_ = false;
        }
    }
    void endPaint() override {
        if (!painter && pending_ && target_) target_->update();
        pending_ = false;
    }
    void size(int &width, int &height) const override {
        width = target_ ? target_->width() : 0;
        height = target_ ? target_->height() : 0;
    }
    // A button's face as the desktop's style draws a push button, in the
    // widget's palette; a pressed one is sunk and tinted with the palette's
    // highlight, as a selected line.
    void buttonFace(const Attr &face, const Attr &light, const Attr &shadow, int x, int y, int width, int height,
                    bool pressed) override {
        // Without a painter or a widget there is no style or palette to ask, so the base class
        // handles the face.
        if (!painter || !target_)
            return PainterDevice::buttonFace(face, light, shadow, x, y, width, height, pressed);
        if (width < 2 || height < 2) return;
        QStyleOptionButton o;
        // initFrom copies the state of the whole widget. Its focus and mouse-over flags are
        // removed below, because they belong to the canvas and would otherwise show on each button
        // painted in it.
        o.initFrom(target_);
        // The rectangle is one pixel smaller each way than the given size: 80 by 24 is drawn as 79
        // by 23. This is why sizes below 2 were turned away above.
        o.rect = QRect(x, y, width - 1, height - 1);
        o.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        o.state |= pressed ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
        if (pressed)
            o.palette.setColor(QPalette::Button,
                               mix(o.palette.color(QPalette::Button), o.palette.color(QPalette::Highlight), 0.45));
        // The style may change the painter's pen, brush or clip; the saved state keeps the drawing
        // that follows in the same pass unaffected.
        painter->save();
        target_->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &o, painter, target_);
        painter->restore();
    }

protected:
    // On the screen the greys follow the widget's palette.
    QColor color(unsigned rgb) const override {
        // The palette is read at each call, so a palette changed while the program runs is
        // followed at the next paint. Outside a paint event the plain colour is returned.
        return painter && target_ ? screenColor(rgb, target_->palette()) : colorOf(rgb);
    }

private:
    QWidget *target_;
    bool pending_ = false;
};

// A plain widget as a control (labels, buttons, edits).
class WidgetControl : public QtWindow {
public:
    // The wrapped widget is not owned here: it belongs to its Qt parent. A dialog's wrappers go
    // with its members, before the QWidget base deletes the child widgets, so w_ stays valid for
    // the wrapper's life.
    explicit WidgetControl(QWidget *w) : w_(w), device_(w) {}
    QWidget *widget() override { return w_; }
    Device *device() override { return &device_; }
    void size(int &width, int &height) const override { width = w_->width(), height = w_->height(); }

private:
    QWidget *w_;
    CanvasDevice device_;
};

// A scrolling area whose inner widget holds child dialogs.
class PaneControl : public QScrollArea, public QtWindow {
public:
    // The inner widget keeps the size it is given, because the area is not allowed to resize it.
    // It has to be set through setContentSize, otherwise the vertical scroll range does not follow
    // the contents.
    explicit PaneControl(QWidget *parent) : QScrollArea(parent), inner(new QWidget), device_(this) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        setWidget(inner);
    }
    QWidget *widget() override { return this; }
    Device *device() override { return &device_; }
    void size(int &width, int &height) const override { width = this->width(), height = this->height(); }
    QWidget *inner;

private:
    CanvasDevice device_;
};

// The check of an edit field, asked of the library's check function.
class CheckValidator : public QValidator {
public:
    CheckValidator(WText_Check check, void *data, QObject *parent)
        : QValidator(parent), check_(check), data_(data) {}
    // Maps the check's number to Qt's states: 2 or more is acceptable, 1 is unfinished text that
    // may still be typed on, and 0 or less refuses the edit. The text is passed as UTF-8 that
    // lives just for the call; the input is left unchanged.
    State validate(QString &input, int &) const override {
        int r = check_(input.toUtf8().constData(), data_);
        return r >= 2 ? Acceptable : r == 1 ? Intermediate : Invalid;
    }

private:
    WText_Check check_;
    void *data_;
};

class DialogWindow : public QWidget, public QtWindow {
public:
    DialogWindow(const WDialog_Resource &res, QWidget *parent, WDialog_Proc proc, bool child = false);
    ~DialogWindow() override;
    QWidget *widget() override { return this; }
    Device *device() override { return &device_; }
    // A dialog's size is that of its client area, without the menu bar and status bar, matching
    // what WDIALOG_MSG_SIZE reports and what QtSystem::resize takes.
    void size(int &width, int &height) const override { width = client_->width(), height = client_->height(); }

    // The single way from widgets, menus and the system to the dialog's procedure. Without a
    // procedure the answer is 0, the same as a message that was not handled. The procedure may
    // destroy this dialog, so code that goes on after a send which can do that has to guard
    // itself, as closeEvent does.
    int send(unsigned message, uintptr_t wparam, intptr_t lparam) {
        if (!proc_) return 0;
        return proc_(handle(this), message, wparam, lparam);
    }
    void build(const WDialog_Resource &res);
    QtWindow *item(int id) {
        auto it = items_.find(id);
        return it == items_.end() ? nullptr : it->second;
    }
    QWidget *client() { return client_; }
    QMenuBar *menuBar();
    QStatusBar *statusBar();
    void updateMinimum();
    std::vector<std::unique_ptr<QtWindow>> &controls() { return controls_; }
    int unitX = 6, unitY = 13; // pixels of 4 and 8 dialog units
    // Set after WDIALOG_MSG_INITDIALOG. Until then Client keeps its resize events to itself, so
    // the procedure is not asked to lay out controls that do not exist yet.
    bool initialised = false;
    int defaultButton = 0; // pressed by Enter; also makes Escape the close box
    QEventLoop *modalLoop = nullptr;
    // -1 means no result yet; runModal resets it before each run.
    int modalResult = -1;
    // The first result stays. When a procedure ends the dialog with 1 while handling
    // WDIALOG_MSG_CLOSE, the endModal(2) that closeEvent calls afterwards changes nothing and
    // runModal returns 1. Without a running loop just the result is kept.
    void endModal(int result) {
        if (modalResult < 0) modalResult = result;
        if (modalLoop) modalLoop->quit();
    }

protected:
    void closeEvent(QCloseEvent *event) override;
    // Keys arrive here when the focused control has not used them. With a default button, Enter
    // sends its command directly, without a click on the button widget, and Escape goes through
    // close() and so through closeEvent. Without one both keys take Qt's normal way.
    void keyPressEvent(QKeyEvent *event) override {
        if (defaultButton && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            event->accept();
            send(WDIALOG_MSG_COMMAND, static_cast<uintptr_t>(defaultButton), 0);
            return;
        }
        if (defaultButton && event->key() == Qt::Key_Escape) {
            event->accept();
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void dragEnterEvent(QDragEnterEvent *event) override {
        if (event->mimeData()->hasUrls()) event->acceptProposedAction();
    }
    // Takes the first local file of the drop and ignores the rest: dropping a web link and two
    // files sends one WDIALOG_MSG_DROPFILES, for the first file. The path is in the local 8-bit
    // encoding and its buffer ends with this call, so the procedure has to copy what it keeps.
    void dropEvent(QDropEvent *event) override {
        const QList<QUrl> urls = event->mimeData()->urls();
        for (const QUrl &u : urls) {
            if (!u.isLocalFile()) continue;
            QByteArray path = u.toLocalFile().toLocal8Bit();
            event->acceptProposedAction();
            send(WDIALOG_MSG_DROPFILES, reinterpret_cast<uintptr_t>(path.constData()), 0);
            return;
        }
    }

private:
    class Client : public QWidget {
    public:
        explicit Client(DialogWindow *d) : QWidget(d), d_(d) {}

    protected:
        // Packs the width into the low 16 bits and the height into the next 16: 800 by 600 becomes
        // 600 * 65536 + 800 = 39322400.
        void resizeEvent(QResizeEvent *) override {
            if (d_->initialised)
                d_->send(WDIALOG_MSG_SIZE, 0,
                         static_cast<intptr_t>((width() & 0xffff) | ((height() & 0xffff) << 16)));
        }

    private:
        DialogWindow *d_;
    };

    WDialog_Proc proc_;
    QVBoxLayout *box_;
    // The area the controls are placed in. Being a widget of its own, it keeps control coordinates
    // free of the menu bar and status bar.
    Client *client_;
    QMenuBar *bar_ = nullptr;
    QStatusBar *status_ = nullptr;
    CanvasDevice device_;
    // Owns the control wrappers, while items_ only points into them. When an id occurs twice both
    // wrappers live here, but items_ finds the later one.
    std::vector<std::unique_ptr<QtWindow>> controls_;
    std::map<int, QtWindow *> items_;
};

// A canvas: the GraphX tree of the control painted in a scroll area.
class CanvasControl : public QAbstractScrollArea, public QtWindow {
public:
    // The device is bound to the viewport, not to the scroll area, so updates and sizes refer to
    // the part that shows the tree, without frame and scroll bars.
    explicit CanvasControl(QWidget *parent) : QAbstractScrollArea(parent), device_(viewport()) {
        setFrameShape(QFrame::StyledPanel);
        viewport()->setAutoFillBackground(false);
        viewport()->setMouseTracking(false);
        // Tab and a click give a canvas the keyboard (its arrow keys).
        setFocusPolicy(Qt::StrongFocus);
    }
    QWidget *widget() override { return this; }
    Device *device() override { return &device_; }
    void size(int &width, int &height) const override {
        // A hidden canvas lays its viewport out only when shown: until then
        // the area inside the frame is its size.
        QRect r = isVisible() ? viewport()->rect() : contentsRect();
        width = r.width();
        height = r.height();
    }

protected:
    // Paints the tree with a painter that lives for this call. A full update repaints the whole
    // tree. A partial one paints its rectangles one by one, or their bounding rectangle once when
    // there are more than 16. Without a tree only the background is filled.
    void paintEvent(QPaintEvent *event) override {
        QPainter p(viewport());
        p.fillRect(event->rect(), viewport()->palette().color(QPalette::Base));
        if (!tree) return;
        // The bars are set before painting because this can correct the tree's scroll offset, and
        // the tree must be drawn at the corrected one.
        syncScrollBars();
        device_.painter = &p;
        // Only what needs painting: the tree paints the elements that
        // overlap each part of the update (an element's own area repaint).
        const QRegion &region = event->region();
        if (event->rect() == viewport()->rect() || region.rectCount() > 16) {
            if (event->rect() == viewport()->rect()) {
                GraphX_Repaint(tree);
            } else {
                paintArea(event->rect());
            }
        } else {
            for (const QRect &r : region) paintArea(r);
        }
        // The painter dies with this call. If the device kept the pointer, it would later draw on
        // a dead painter instead of asking for an update.
        device_.painter = nullptr;
    }
    // Turns a viewport rectangle into the tree's coordinates by adding the scroll offset: with a
    // scroll of (0, 300) the area at (10, 20) becomes (10, 320). The element on the stack serves
    // just as the area to paint.
    void paintArea(const QRect &r) {
        int sx = 0, sy = 0;
        GraphX_GetScroll(tree, &sx, &sy);
        GraphX_Element area{nullptr, r.x() + sx, r.y() + sy, r.width(), r.height()};
        GraphX_DisplayElement(tree, &area);
    }
    void resizeEvent(QResizeEvent *e) override {
        QAbstractScrollArea::resizeEvent(e);
        syncScrollBars();
    }
    // The way from the scroll bars to the tree, the opposite of syncScrollBars. A bar counts from
    // 0 while the tree's offset is shifted by the margin, so bar value 50 with a margin of 10 sets
    // scroll 40. The whole viewport is repainted; no pixels are moved.
    void scrollContentsBy(int, int) override {
        if (!tree || syncing_) return;
        int hl = 0, vl = 0;
        GraphX_GetMargins(tree, &hl, &vl);
        GraphX_SetScroll(tree, horizontalScrollBar()->value() - hl, verticalScrollBar()->value() - vl);
        viewport()->update();
    }
    // Other buttons are ignored. The position is kept before the dialog is told, so a drag that
    // follows starts from the press.
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton) return;
        dragFrom_ = e->position().toPoint();
        notify(GRAPHX_MSG_CLICK, e);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton) return;
        notify(GRAPHX_MSG_DOUBLECLICK, e);
    }
    // Translates the keys a tree understands and offers them to the dialog. An answer of 0, a key
    // with a modifier or a canvas without a dialog leaves the key to the scroll area, which may
    // scroll with it.
    void keyPressEvent(QKeyEvent *e) override {
        int key = 0;
        switch (e->key()) {
        case Qt::Key_Up: key = GRAPHX_KEY_UP; break;
        case Qt::Key_Down: key = GRAPHX_KEY_DOWN; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: key = GRAPHX_KEY_RETURN; break;
        case Qt::Key_Home: key = GRAPHX_KEY_HOME; break;
        case Qt::Key_End: key = GRAPHX_KEY_END; break;
        default: break;
        }
        if (key && e->modifiers() == Qt::NoModifier && dialog &&
            dialog->send(GRAPHX_MSG_KEY, reinterpret_cast<uintptr_t>(handle(this)), key)) {
            e->accept();
            return;
        }
        QAbstractScrollArea::keyPressEvent(e);
    }
    // Moves the contents with the pointer while the tree allows dragging. The bar goes the other
    // way: at value 100, a pointer moved 15 to the right sets 85. The tree's offset follows
    // through scrollContentsBy, and the start point advances so that each step is counted once.
    void mouseMoveEvent(QMouseEvent *e) override {
        if (!tree || !GraphX_GetDrag(tree) || !(e->buttons() & Qt::LeftButton)) return;
        QPoint at = e->position().toPoint(), d = at - dragFrom_;
        dragFrom_ = at;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
    }

private:
    void notify(unsigned message, QMouseEvent *e);
    // Brings the scroll bars in line with the tree's size, offset and margins. A world 1000 wide
    // in a viewport of 400 gives the range 0 to 600. The bars then have the last word: an offset
    // of 700 with no margin is clamped to 600 and written back to the tree.
    void syncScrollBars() {
        if (!tree) return;
        int w = 0, h = 0, sx = 0, sy = 0, hl = 0, vl = 0;
        GraphX_GetWorldSize(tree, &w, &h);
        GraphX_GetScroll(tree, &sx, &sy);
        GraphX_GetMargins(tree, &hl, &vl);
        int vw = viewport()->width(), vh = viewport()->height();
        // Setting a range or value calls scrollContentsBy. Without this flag it would write
        // offsets to the tree while just one of the bars is up to date, and would ask for another
        // update from inside a paint event.
        syncing_ = true;
        horizontalScrollBar()->setRange(0, std::max(0, w - vw));
        horizontalScrollBar()->setPageStep(std::max(1, vw));
        horizontalScrollBar()->setSingleStep(20);
        horizontalScrollBar()->setValue(sx + hl);
        verticalScrollBar()->setRange(0, std::max(0, h - vh));
        verticalScrollBar()->setPageStep(std::max(1, vh));
        verticalScrollBar()->setSingleStep(20);
        verticalScrollBar()->setValue(sy + vl);
        syncing_ = false;
        // The scroll bars may have clamped the offset (a smaller world).
        int nx = horizontalScrollBar()->value() - hl, ny = verticalScrollBar()->value() - vl;
        if (nx != sx || ny != sy) {
            // Synchronizing is switched off around this one call, since the bars already hold the
            // new values, and must be switched on again afterwards.
            GraphX_SetSynchronize(tree, 0);
            GraphX_SetScroll(tree, nx, ny);
            GraphX_SetSynchronize(tree, 1);
        }
    }

    CanvasDevice device_;
    QPoint dragFrom_;
    bool syncing_ = false;
};

// A bar the user drags to move the border between two panes.
class SplitterBar : public QWidget, public QtWindow {
public:
    // Until makeDraggable gives it a callback, the bar shows its cursor but a drag does nothing.
    explicit SplitterBar(QWidget *parent) : QWidget(parent), device_(this) { setCursor(Qt::SplitVCursor); }
    QWidget *widget() override { return this; }
    Device *device() override { return &device_; }
    void size(int &width, int &height) const override { width = this->width(), height = this->height(); }
    // `vertical` means an upright bar that moves sideways. It decides the cursor, the axis that is
    // measured and the direction the style draws the handle in. The callback gets the distance in
    // pixels and is expected to move the bar itself.
    void makeDraggable(bool vertical, std::function<void(int)> moved) {
        vertical_ = vertical;
        moved_ = std::move(moved);
        setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    }

protected:
    // The bar as the desktop's style draws a splitter handle.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        QStyleOption o;
        o.initFrom(this);
        if (vertical_) o.state |= QStyle::State_Horizontal;
        style()->drawControl(QStyle::CE_Splitter, &o, &p, this);
    }
    // Screen coordinates are used, because the bar moves under the pointer during the drag and
    // positions relative to it would shift along.
    void mousePressEvent(QMouseEvent *e) override { from_ = e->globalPosition().toPoint(); }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (!(e->buttons() & Qt::LeftButton) || !moved_) return;
        QPoint at = e->globalPosition().toPoint();
        int d = vertical_ ? at.x() - from_.x() : at.y() - from_.y();
        if (d == 0) return;
        int before = vertical_ ? x() : y();
        moved_(d);
        // Comparing the position before and after the callback shows how far the bar was allowed
        // to go. When 30 pixels are asked for and it moves 10, the start point advances 10; the
        // pointer has to come back over the other 20 before the bar moves the other way.
        int after = vertical_ ? x() : y();
        // Only the distance the bar really moved is used up.
        if (vertical_) from_.rx() += after - before;
        else
            from_.ry() += after - before;
    }

private:
    CanvasDevice device_;
    QPoint from_;
    bool vertical_ = false;
    std::function<void(int)> moved_;
};

// Sends a mouse message with the position in the viewport packed like a size: x in the low 16
// bits, y in the next 16. The point (300, 20) gives 20 * 65536 + 300 = 1311020. The canvas handle
// travels as wparam, so one dialog can tell several canvases apart.
void CanvasControl::notify(unsigned message, QMouseEvent *e) {
    if (!dialog) return;
    QPoint p = e->position().toPoint();
    intptr_t lparam = static_cast<intptr_t>((static_cast<unsigned>(p.x()) & 0xffffu) |
                                            ((static_cast<unsigned>(p.y()) & 0xffffu) << 16));
    dialog->send(message, reinterpret_cast<uintptr_t>(handle(this)), lparam);
}

// ---- Dialog ----

QFont dialogFont(const WDialog_Resource &res) {
    QFont f;
    f.setFamilies({"DejaVu Sans", "Liberation Sans", "sans-serif"});
    // Points become pixels at 96 per inch, rounded: 8 points are 10.67 and give 11 pixels. A size
    // of 0 or less counts as 8 points, and the result is never below 8 pixels.
    f.setPixelSize(std::max(8, static_cast<int>((res.fontSize > 0 ? res.fontSize : 8) * 96.0 / 72.0 + 0.5)));
    (void)res.font;
    return f;
}

DialogWindow::DialogWindow(const WDialog_Resource &res, QWidget *parent, WDialog_Proc proc, bool child)
    // A window over another one is a dialog: the window system keeps it
    // above its owner (on X, WM_TRANSIENT_FOR).
    : QWidget(parent, child    ? Qt::Widget
                      : parent ? Qt::Dialog
                               : Qt::Window),
      proc_(proc),
      device_(this) {
    // The layout stacks the bars and the client without margins, so the window is exactly as high
    // as its parts together.
    box_ = new QVBoxLayout(this);
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(0);
    client_ = new Client(this);
    box_->addWidget(client_, 1); // the client takes what the bars leave
    QFont f = dialogFont(res);
    setFont(f);
    QFontMetrics fm(f);
    const char *sample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The average letter width, rounded to the nearest pixel. The sample has 52 letters, so
    // dividing by 26 gives twice the average and the + 1 before halving rounds: an advance of 390
    // gives 15, then 16 / 2 = 8. The lower bound of 1 keeps sizes from collapsing to zero.
    unitX = std::max(1, (fm.horizontalAdvance(QString::fromLatin1(sample)) / 26 + 1) / 2);
    unitY = std::max(1, fm.height());
    setWindowTitle(QString::fromUtf8(res.caption ? res.caption : ""));
}

DialogWindow::~DialogWindow() = default;

// Creates the controls in the order of the resource, which is also the order forEachControl visits
// them in. Each one gets a widget inside the client, a wrapper, its id and its place in pixels. A
// class name that is not known becomes a label with the control's text.
void DialogWindow::build(const WDialog_Resource &res) {
    // Dialog units become pixels: 4 units across are one average letter and 8 down are one line.
    // Multiplying before dividing keeps the precision: 50 units with unitX 7 give 350 / 4 = 87,
    // not 50 * 1 = 50.
    auto px = [&](int du) { return du * unitX / 4; };
    auto py = [&](int du) { return du * unitY / 8; };
    client_->setMinimumSize(1, 1);
    QButtonGroup *radios = nullptr; // the group of the radio buttons in a row
    int bottom = 0;                 // of the lowest control
    for (int i = 0; i < res.controlCount; ++i) {
        const WDialog_Control &c = res.controls[i];
        std::string cls = c.cls ? c.cls : "";
        QString text = QString::fromUtf8(c.text ? c.text : "");
        std::unique_ptr<QtWindow> w;
        int id = c.id;
        // Copies the id, since the loop's variables are gone when the user clicks. The control is
        // the context object of the connections, so they end when it is deleted.
        auto command = [this, id] { send(WDIALOG_MSG_COMMAND, static_cast<uintptr_t>(id), 0); };
        // Radio buttons that follow one another share a group. A different control between two of
        // them ends the group, so its place in the resource matters.
        if (cls != "RADIOBUTTON") radios = nullptr;
        if (cls == "RADIOBUTTON") {
            if (!radios) {
                radios = new QButtonGroup(client_);
                radios->setExclusive(true);
            }
            auto *b = new QRadioButton(text, client_);
            radios->addButton(b);
            QObject::connect(b, &QAbstractButton::clicked, b, command);
            w = std::make_unique<WidgetControl>(b);
        } else if (cls == "CHECKBOX") {
            auto *b = new QCheckBox(text, client_);
            QObject::connect(b, &QAbstractButton::clicked, b, command);
            w = std::make_unique<WidgetControl>(b);
        } else if (cls == "COMBOBOX") {
            auto *b = new QComboBox(client_);
            // `activated` comes from the user's choice and not from setListCurrent, so a program
            // that fills the list does not receive its own command.
            QObject::connect(b, &QComboBox::activated, b, command);
            w = std::make_unique<WidgetControl>(b);
        } else if (cls == "LISTBOX") {
            auto *b = new QListWidget(client_);
            b->setSelectionMode(QAbstractItemView::MultiSelection);
            w = std::make_unique<WidgetControl>(b);
        } else if (cls == "GROUPBOX") {
            w = std::make_unique<WidgetControl>(new QGroupBox(text, client_));
        } else if (cls == "EDIT_READONLY") {
            auto *e = new QLineEdit(text, client_);
            e->setReadOnly(true);
            w = std::make_unique<WidgetControl>(e);
        } else if (cls == "PANE") {
            w = std::make_unique<PaneControl>(client_);
        } else if (cls == "GraphX") {
            w = std::make_unique<CanvasControl>(client_);
        } else if (cls == "WSplitterH" || cls == "WSplitterV") {
            auto bar = std::make_unique<SplitterBar>(client_);
            if (cls == "WSplitterV") bar->setCursor(Qt::SplitHCursor);
            w = std::move(bar);
        } else if (cls == "BUTTON") {
            auto *b = new QPushButton(text, client_);
            QObject::connect(b, &QPushButton::clicked, b, command);
            w = std::make_unique<WidgetControl>(b);
        } else if (cls == "EDIT") {
            auto *e = new QLineEdit(text, client_);
            // `textEdited` is sent for typing but not for setText, so a procedure may set the text
            // while it handles a change without being called again. The id is in the low 16 bits
            // and the notification code above it, which requires ids below 65536.
            QObject::connect(e, &QLineEdit::textEdited, e, [this, id] {
                send(WDIALOG_MSG_COMMAND, static_cast<uintptr_t>(id) | (uintptr_t{WDIALOG_NOTIFY_CHANGE} << 16), 0);
            });
            QObject::connect(e, &QLineEdit::returnPressed, e, [this, id] {
                send(WDIALOG_MSG_COMMAND, static_cast<uintptr_t>(id) | (uintptr_t{WDIALOG_NOTIFY_RETURN} << 16), 0);
            });
            w = std::make_unique<WidgetControl>(e);
        } else if (cls == "TEXTVIEW") {
            auto *t = new TextView(client_);
            int id = c.id;
            t->userChanged = [this, id] {
                send(WDIALOG_MSG_COMMAND, static_cast<uintptr_t>(id) | (uintptr_t{WDIALOG_NOTIFY_SELCHANGE} << 16),
                     0);
            };
            w = std::make_unique<WidgetControl>(t);
        } else {
            w = std::make_unique<WidgetControl>(new QLabel(text, client_));
        }
        w->dialog = this;
        w->id = c.id;
        // Tests and tools find a control by its id.
        w->widget()->setObjectName(QStringLiteral("control%1").arg(c.id));
        // A drop-down list is as high as its closed field; the height of
        // its template is the height of the open list.
        // Check boxes and radio buttons are never lower than their box.
        int height = cls == "COMBOBOX" ? std::max(py(12), w->widget()->sizeHint().height()) : py(c.height);
        if (cls == "CHECKBOX" || cls == "RADIOBUTTON") height = std::max(height, w->widget()->sizeHint().height());
        w->widget()->setGeometry(px(c.x), py(c.y), px(c.width), height);
        bottom = std::max(bottom, py(c.y) + height);
        // The map takes the raw pointer before the next line moves the wrapper away; after the
        // move w is empty.
        items_[c.id] = w.get();
        controls_.push_back(std::move(w));
    }
    client_->setMinimumSize(1, 1);
    // A dialog inside another one is as high as its controls need.
    int height = isWindow() ? py(res.height) : std::max(py(res.height), bottom);
    resize(px(res.width), height);
    client_->resize(px(res.width), height);
}

// The bar is made at the first call, so dialogs without a menu lose no space to one. Later calls
// return the same bar and leave the size alone.
QMenuBar *DialogWindow::menuBar() {
    if (!bar_) {
        bar_ = new QMenuBar(this);
        box_->setMenuBar(bar_);
        // The client keeps its size: the window grows by the bar.
        QSize c = client_->size();
        resize(c.width(), c.height() + bar_->sizeHint().height());
    }
    return bar_;
}

QStatusBar *DialogWindow::statusBar() {
    if (!status_) {
        status_ = new QStatusBar(this);
        status_->setObjectName(QStringLiteral("status"));
        status_->setSizeGripEnabled(false);
        box_->addWidget(status_);
        // The client's size is taken before the window grows and put back afterwards, so the
        // status line adds to the window instead of taking height from the controls.
        QSize c = client_->size();
        resize(width(), height() + status_->sizeHint().height());
        client_->resize(c);
    }
    return status_;
}

// Asks the procedure for the smallest client size. It fills the array and answers non-zero; the
// first two numbers are width and height and both must be positive, otherwise the minimum of 1 by
// 1 from build stays.
void DialogWindow::updateMinimum() {
    int mm[4] = {0, 0, 0, 0};
    if (send(WDIALOG_MSG_MINMAX, 0, reinterpret_cast<intptr_t>(mm)) && mm[0] > 0 && mm[1] > 0)
        client_->setMinimumSize(mm[0], mm[1]);
}

void DialogWindow::closeEvent(QCloseEvent *event) {
    // Qt is told not to finish the close itself. The window is just hidden below and stays alive
    // until destroy removes it from the system's list.
    event->ignore();
    // The procedure may destroy the dialog while it handles the message. The guarded pointer then
    // becomes NULL and nothing of the object is touched any more.
    QPointer<DialogWindow> self(this);
    send(WDIALOG_MSG_CLOSE, 0, 0);
    if (!self) return;
    hide();
    endModal(2);
}

// ---- Placing windows ----

// A window shown for the first time is placed once: a window over another
// one (a dialog, a message box) centred on it, a window of its own below
// and to the right of the one placed before it, so that without a window
// manager the views do not all open at the screen's corner.
void placeOnce(QWidget *w) {
    if (!w->isWindow() || w->property("queryPlaced").toBool()) return;
    // The mark lives on the widget, so a window the user has moved returns to its own place when
    // it is hidden and shown again. setOwner clears it to have the dialog placed anew.
    w->setProperty("queryPlaced", true);
    QWidget *over = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (over && over->isVisible()) {
        QRect g = over->frameGeometry();
        QSize size = w->size();
        w->move(g.x() + (g.width() - size.width()) / 2, g.y() + (g.height() - size.height()) / 2);
        return;
    }
    static int placed = 0;
    const int step = 32, start = 24;
    int k = placed++ % 8;
    w->move(start + k * step, start + k * step);
}

// The window a message box or a chooser belongs to: the active one, else
// the one shown last that is still visible.
QWidget *&lastShown() {
    static QWidget *w = nullptr;
    return w;
}
QWidget *ownerWindow() {
    if (QWidget *a = QApplication::activeWindow()) return a;
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    // The remembered pointer is first looked up among the living top-level windows and only then
    // used, since the widget may have been deleted in the meantime.
    if (QWidget *l = lastShown(); l && tops.contains(l) && l->isVisible()) return l;
    for (QWidget *t : tops)
        if (t->isVisible() && !t->inherits("QMenu")) return t;
    return nullptr;
}

// ---- Menus ----

struct MenuHandle {
    DialogWindow *dialog;
    QMenuBar *bar = nullptr;
    QMenu *menu = nullptr;
};

// ---- Colours ----

// The dark palette: light text on dark grey, the highlight blue.
QPalette darkPalette() {
    const QColor window(0x35, 0x35, 0x35), base(0x24, 0x24, 0x24), text(0xe8, 0xe8, 0xe8),
        disabled(0x80, 0x80, 0x80), highlight(0x2a, 0x82, 0xda);
    // The constructor takes window text, button, light, dark, mid, text, bright text, base and
    // window, in this order. The shades around the button are derived from the window colour, so
    // changing that one colour shifts them too.
    QPalette p(text, window, window.lighter(150), window.darker(160), window.darker(120), text, QColor(Qt::white),
               base, window);
    p.setColor(QPalette::AlternateBase, QColor(0x2e, 0x2e, 0x2e));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, QColor(Qt::white));
    p.setColor(QPalette::Link, highlight.lighter(130));
    p.setColor(QPalette::LinkVisited, highlight.lighter(110));
    // These roles were set for every colour group by the constructor; disabled text needs its own
    // grey or it would look like enabled text.
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, window.lighter(130));
    return p;
}

// The views take the desktop's style and palette, as Qt has them from the
// platform (and, from Qt 6.5 on, its colour scheme). The option
// QUERY_COLOR_SCHEME=light or dark forces Qt's Fusion style with its own
// light palette or with the dark one, for a desktop without a dark theme
// and for tests.
void applyColorScheme() {
    const char *option = Fast_GetStringOption("QUERY_COLOR_SCHEME");
    std::string scheme = option ? option : "";
    // The option is compared in lower case, so "Dark" counts as dark. Another word is treated like
    // a missing option and leaves the choice to the desktop.
    for (char &c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool dark = scheme == "dark";
    if (scheme != "light" && scheme != "dark") {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        // A desktop that says it is dark while its palette is light (its
        // window lighter than the text on it).
        const QPalette &p = QApplication::palette();
        if (QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark &&
            p.color(QPalette::Window).lightness() > p.color(QPalette::WindowText).lightness())
            dark = true;
        else
            return;
#else
        return;
#endif
    }
    QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!fusion) return;
    // The style is set before the palette, so the palette chosen here is the one that remains.
    QApplication::setStyle(fusion); // the application owns it now
    QApplication::setPalette(dark ? darkPalette() : fusion->standardPalette());
}

// ---- The system ----

class QtSystem : public WindowSystem {
public:
    // QApplication keeps a reference to the argument count, not a copy, so the integer behind argc
    // and the argv array must live as long as this object.
    QtSystem(int *argc, char **argv) : app_(*argc, argv) {
        // Qt's own rule is switched off because windows are hidden here and not closed; checkQuit
        // ends the loop instead.
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setApplicationName("libquery");
        applyColorScheme();
    }
    ~QtSystem() override {
        // Every dialog hears it goes away, so that its owner lets go of it.
        while (!dialogs_.empty()) destroy(dialogs_.back().get());
        menus_.clear();
        icons_.clear();
    }

    std::unique_ptr<Device> screenDevice(Window *window) override {
        auto *w = qw(window);
        return std::make_unique<CanvasDevice>(w ? w->widget() : nullptr);
    }

    // The messages keep a fixed order: WDIALOG_MSG_CREATE before there are controls, then the
    // controls, then WDIALOG_MSG_INITDIALOG when they can be found by id. The dialog is already in
    // the list when the first message goes out. It stays hidden until show or runModal, and the
    // list owns it.
    Window *createDialog(const WDialog_Resource &res, Window *parent, WDialog_Proc proc) override {
        QtWindow *p = qw(parent);
        auto d = std::make_unique<DialogWindow>(res, p ? p->widget()->window() : nullptr, proc);
        DialogWindow *raw = d.get();
        dialogs_.push_back(std::move(d));
        raw->send(WDIALOG_MSG_CREATE, 0, 0);
        raw->build(res);
        raw->send(WDIALOG_MSG_INITDIALOG, 0, 0);
        raw->initialised = true;
        raw->updateMinimum();
        return raw;
    }

    // Takes a dialog out of the system: its child dialogs first, then the message, then its menus
    // and the object itself. A window that is not in the list, such as a control, is left alone.
    void destroy(Window *w) override {
        // Child dialogs go first: their widgets belong to this one.
        if (auto *d = dynamic_cast<DialogWindow *>(w)) {
            for (bool again = true; again;) {
                // The search starts over after each child, because the inner call erases from
                // dialogs_ and makes the running iterator invalid. isAncestorOf stays within one
                // window, so separate windows over this one are not counted as children.
                again = false;
                for (auto &c : dialogs_)
                    if (c.get() != d && d->isAncestorOf(c.get())) {
                        destroy(c.get());
                        again = true;
                        break;
                    }
            }
        }
        for (auto it = dialogs_.begin(); it != dialogs_.end(); ++it) {
            if (static_cast<Window *>(it->get()) != w) continue;
            (*it)->send(WDIALOG_MSG_DESTROY, 0, 0);
            // Held in a local variable, the object outlives its list entry and is deleted at the
            // return, after the windows over it have been detached and the menus dropped.
            std::unique_ptr<DialogWindow> gone = std::move(*it);
            dialogs_.erase(it);
            // Windows that belong to it (a dialog over it) stay: they are
            // the system's, not the widget's to delete.
            for (auto &c : dialogs_)
                if (c->isWindow() && c->parentWidget() == gone.get())
                    c->setParent(nullptr, c->windowFlags() | Qt::Window);
            for (auto m = menus_.begin(); m != menus_.end();)
                m = (*m)->dialog == gone.get() ? menus_.erase(m) : m + 1;
            gone->hide();
            if (lastShown() == gone.get()) lastShown() = nullptr;
            checkQuit();
            return;
        }
    }

    // Makes one window the owner of another, or frees it with a NULL owner. Child dialogs are left
    // alone, and so is a window that would own itself or already has this owner.
    void setOwner(Window *dialog, Window *owner) override {
        auto *d = dynamic_cast<DialogWindow *>(dialog);
        QtWindow *o = qw(owner);
        if (!d || !d->isWindow()) return;
        QWidget *to = o ? o->widget()->window() : nullptr;
        if (to == d || d->parentWidget() == to) return;
        // Qt hides a widget that gets a new parent, so whether it was visible has to be read first
        // and restored at the end.
        bool shown = d->isVisible();
        Qt::WindowFlags flags = (d->windowFlags() & ~Qt::WindowType_Mask) | (to ? Qt::Dialog : Qt::Window);
        d->setParent(to, flags);
        d->setProperty("queryPlaced", false);
        // The native window learns its owner too (WM_TRANSIENT_FOR on X).
        if (to) {
            // Asking for winId creates the native windows; before that windowHandle can be NULL
            // and there would be nothing to connect.
            to->winId();
            d->winId();
            if (d->windowHandle()) d->windowHandle()->setTransientParent(to->windowHandle());
        }
        if (shown) {
            placeOnce(d);
            d->show();
        }
    }

    Window *item(Window *dialog, int id) override {
        auto *d = dynamic_cast<DialogWindow *>(dialog);
        return d ? d->item(id) : nullptr;
    }

    Window *parent(Window *window) override {
        QtWindow *w = qw(window);
        if (!w) return nullptr;
        if (w->dialog) return w->dialog;
        QWidget *p = w->widget()->parentWidget();
        for (auto &d : dialogs_)
            if (p && d.get() == p) return d.get();
        return nullptr;
    }

    // Accepts a control as well as a dialog: a control's message goes to the dialog that holds it.
    // Other windows give 0.
    int send(Window *dialog, unsigned message, uintptr_t wparam, intptr_t lparam) override {
        QtWindow *w = qw(dialog);
        DialogWindow *d = w ? (w->dialog ? w->dialog : dynamic_cast<DialogWindow *>(dialog)) : nullptr;
        return d ? d->send(message, wparam, lparam) : 0;
    }

    void setUserData(Window *window, void *data) override {
        if (QtWindow *w = qw(window)) w->userData = data;
    }
    void *userData(Window *window) override {
        QtWindow *w = qw(window);
        return w ? w->userData : nullptr;
    }

    // Picks the property that shows the text by the kind of widget. A widget outside these kinds,
    // for example a dialog, gets it as its window title. Text set here sends no change message,
    // because edits report typing alone.
    void setText(Window *window, const std::string &text) override {
        QtWindow *w = qw(window);
        if (!w) return;
        QString t = QString::fromUtf8(text.c_str());
        QWidget *widget = w->widget();
        if (auto *b = dynamic_cast<QAbstractButton *>(widget)) b->setText(t);
        else if (auto *g = dynamic_cast<QGroupBox *>(widget))
            g->setTitle(t);
        else if (auto *l = dynamic_cast<QLabel *>(widget))
            l->setText(t);
        else if (auto *e = dynamic_cast<QLineEdit *>(widget))
            e->setText(t);
        else
            widget->setWindowTitle(t);
    }

    std::string text(Window *window) override {
        QtWindow *w = qw(window);
        if (!w) return "";
        QWidget *widget = w->widget();
        QString t;
        if (auto *b = dynamic_cast<QAbstractButton *>(widget)) t = b->text();
        else if (auto *g = dynamic_cast<QGroupBox *>(widget))
            t = g->title();
        else if (auto *l = dynamic_cast<QLabel *>(widget))
            t = l->text();
        else if (auto *e = dynamic_cast<QLineEdit *>(widget))
            t = e->text();
        else
            t = widget->windowTitle();
        return t.toStdString();
    }

    // The dialog itself comes first, then its controls. Child dialogs are not included; they are
    // held in the system's own list.
    void forEachControl(Window *dialog, const std::function<void(Window *)> &f) override {
        auto *d = dynamic_cast<DialogWindow *>(dialog);
        if (!d) return;
        f(d);
        for (auto &c : d->controls()) f(c.get());
    }

    void show(Window *window, bool on) override {
        QtWindow *w = qw(window);
        if (!w) return;
        if (on) {
            // A dialog over another window takes the focus; a view opens
            // without taking it.
            QWidget *widget = w->widget();
            bool over = widget->isWindow() && widget->parentWidget();
            // The attribute has to be set before the widget is shown, and it is set again each
            // time because setOwner may have changed whether there is an owner.
            widget->setAttribute(Qt::WA_ShowWithoutActivating, !over);
            placeOnce(widget);
            widget->show();
            if (over) {
                widget->raise();
                widget->activateWindow();
            }
            if (w->widget()->isWindow()) lastShown() = w->widget();
        } else {
            w->widget()->hide();
            checkQuit();
        }
    }
    bool visible(Window *window) override {
        QtWindow *w = qw(window);
        return w && w->widget()->isVisible();
    }
    void raise(Window *window) override {
        if (QtWindow *w = qw(window)) w->widget()->raise();
    }
    // The size is meant for the client, so the height of the bars is added: a window of 430 with a
    // client of 400 has 30 extra, and asking for 500 makes it 530.
    void resize(Window *window, int width, int height) override {
        auto *d = dynamic_cast<DialogWindow *>(window);
        if (!d) return;
        int extra = d->height() - d->client()->height();
        d->resize(width, height + std::max(0, extra));
    }
    void geometry(Window *window, int r[4]) override {
        QtWindow *w = qw(window);
        if (!w) return;
        QRect g = w->widget()->geometry();
        r[0] = g.x(), r[1] = g.y(), r[2] = g.width(), r[3] = g.height();
    }
    void setGeometry(Window *window, int x, int y, int width, int height) override {
        if (QtWindow *w = qw(window)) w->widget()->setGeometry(x, y, width, height);
    }
    bool saveImage(Window *window, const std::string &file) override {
        QtWindow *w = qw(window);
        if (!w) return false;
        // Lets waiting resizes and paints take place first, so the image shows the window's
        // present state. The format is PNG whatever the file is called.
        QApplication::processEvents();
        return w->widget()->grab().save(QString::fromLocal8Bit(file.c_str()), "PNG");
    }
    void makeDraggable(Window *bar, bool vertical, std::function<void(int)> moved) override {
        if (auto *s = dynamic_cast<SplitterBar *>(bar)) s->makeDraggable(vertical, std::move(moved));
    }

    // ---- Controls of the views: file drops and text views ----
    template <typename T>
    static T *as(Window *window) {
        QtWindow *w = qw(window);
        return w ? dynamic_cast<T *>(w->widget()) : nullptr;
    }
    void acceptFiles(Window *w, bool on) override {
        if (auto *d = dynamic_cast<DialogWindow *>(w)) d->setAcceptDrops(on);
    }
    // Changes made here are the program's: the view hears none of them.
    void textViewSet(Window *w, const char *text, size_t length) override {
        if (auto *t = as<TextView>(w)) t->setText(text, length);
    }
    void textViewSelection(Window *w, int &start, int &stop) override {
        start = stop = 0;
        if (auto *t = as<TextView>(w)) start = t->selectionStart(), stop = t->selectionEnd();
    }
    void textViewSetSelection(Window *w, int start, int stop) override {
        if (auto *t = as<TextView>(w)) t->select(start, stop, false);
    }
    void textViewScrollToLine(Window *w, int line) override {
        if (auto *t = as<TextView>(w)) t->scrollToLine(line);
    }

    // Each call makes a new handle, but all of them for one dialog refer to the same bar. They
    // stay valid until the dialog is destroyed.
    void *menuBar(Window *dialog) override {
        auto *d = dynamic_cast<DialogWindow *>(dialog);
        if (!d) return nullptr;
        auto m = std::make_unique<MenuHandle>();
        m->dialog = d;
        m->bar = d->menuBar();
        menus_.push_back(std::move(m));
        return menus_.back().get();
    }
    void *addMenu(void *parent, const std::string &name) override {
        auto *p = static_cast<MenuHandle *>(parent);
        if (!p) return nullptr;
        QString title = QString::fromUtf8(name.c_str());
        // A handle with a bar adds a menu to the bar, one with a menu adds a submenu. The new
        // handle takes over the dialog, so commands from nested menus reach the same procedure.
        QMenu *menu = p->bar ? p->bar->addMenu(title) : p->menu->addMenu(title);
        auto m = std::make_unique<MenuHandle>();
        m->dialog = p->dialog;
        m->menu = menu;
        menus_.push_back(std::move(m));
        return menus_.back().get();
    }
    bool addEntry(void *menu, const std::string &name, int id, Window *) override {
        auto *m = static_cast<MenuHandle *>(menu);
        if (!m) return false;
        QString title = QString::fromUtf8(name.c_str());
        QAction *a = m->menu ? m->menu->addAction(title) : m->bar->addAction(title);
        // The id stored with the action is what activate and setShortcut search for. Both look at
        // the direct entries of the given menu, not into submenus.
        a->setData(id);
        DialogWindow *d = m->dialog;
        QObject::connect(a, &QAction::triggered, a,
                         [d, id] { d->send(WDIALOG_MSG_COMMAND, static_cast<uintptr_t>(id), 0); });
        return true;
    }
    bool activate(void *menu, int id) override {
        auto *m = static_cast<MenuHandle *>(menu);
        if (!m) return false;
        const QList<QAction *> actions = m->menu ? m->menu->actions() : m->bar->actions();
        for (QAction *a : actions)
            if (a->data().toInt() == id) {
                // Triggering takes the same way as the user's click, so the command is sent before
                // this returns.
                a->trigger();
                return true;
            }
        return false;
    }
    bool addSeparator(void *menu) override {
        auto *m = static_cast<MenuHandle *>(menu);
        if (!m || !m->menu) return false;
        m->menu->addSeparator();
        return true;
    }
    bool setShortcut(void *menu, int id, const std::string &keys) override {
        auto *m = static_cast<MenuHandle *>(menu);
        if (!m) return false;
        const QList<QAction *> actions = m->menu ? m->menu->actions() : m->bar->actions();
        for (QAction *a : actions)
            if (a->data().toInt() == id) {
                a->setShortcut(QKeySequence(QString::fromUtf8(keys.c_str()), QKeySequence::PortableText));
                // The shortcut works wherever the focus is in the entry's window.
                a->setShortcutContext(Qt::WindowShortcut);
                // Added to the dialog as well, the action is known to the window itself and not
                // just to the menu; the test keeps a second call from adding it again.
                if (m->dialog && !m->dialog->actions().contains(a)) m->dialog->addAction(a);
                return true;
            }
        return false;
    }
    Window *menuDialog(void *menu) override {
        auto *m = static_cast<MenuHandle *>(menu);
        return m ? m->dialog : nullptr;
    }

    // Qt stacks override cursors. The flag lets one be pushed at most, so two calls with true need
    // just one with false to bring the normal cursor back.
    void busyCursor(bool busy) override {
        if (busy && !busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!busy && busy_) QApplication::restoreOverrideCursor();
        busy_ = busy;
    }
    void bell() override { QApplication::beep(); }
    void message(const char *title, const char *text, int kind) override { messageOver(nullptr, title, text, kind); }
    void messageOver(Window *over, const char *title, const char *text, int kind) override {
        QString t = QString::fromUtf8(title ? title : ""), m = QString::fromUtf8(text ? text : "");
        // Over the window it belongs to (transient for it, centred on it).
        QtWindow *o = qw(over);
        QWidget *owner = o && o->widget()->window()->isVisible() ? o->widget()->window() : ownerWindow();
        if (kind == WDIALOG_ERROR) QMessageBox::critical(owner, t, m);
        else
            QMessageBox::information(owner, t, m);
    }
    void *loadIcon(const std::string &file) override {
        auto icon = std::make_unique<QIcon>(QString::fromLocal8Bit(file.c_str()));
        if (icon->isNull()) return nullptr;
        icons_.push_back(std::move(icon));
        return icons_.back().get();
    }
    void setIcon(Window *window, void *icon) override {
        if (QtWindow *w = qw(window)) w->widget()->setWindowIcon(*static_cast<QIcon *>(icon));
    }
    // Title and pattern are UTF-8, while file names go in and out in the local 8-bit encoding.
    // With WDIALOG_FILE_NAME a name is asked for without the question about overwriting; other
    // non-zero values of save ask it. A cancelled chooser gives an empty string.
    std::string chooseFile(Window *parent, int save, const std::string &title, const std::string &start,
                           const std::string &pattern, bool directory) override {
        QtWindow *p = qw(parent);
        QWidget *pw = p ? p->widget()->window() : ownerWindow();
        QString t = QString::fromUtf8(title.c_str()), s = QString::fromLocal8Bit(start.c_str()),
                f = QString::fromUtf8(pattern.c_str());
        QString r = directory ? QFileDialog::getExistingDirectory(pw, t, s)
                    : save == WDIALOG_FILE_NAME
                        ? QFileDialog::getSaveFileName(pw, t, s, f, nullptr, QFileDialog::DontConfirmOverwrite)
                    : save ? QFileDialog::getSaveFileName(pw, t, s, f)
                           : QFileDialog::getOpenFileName(pw, t, s, f);
        return r.toLocal8Bit().toStdString();
    }

    std::unique_ptr<Device> printer() override { return std::make_unique<PrinterDevice>(); }
    bool printSetup(Device *device) override {
        auto *p = dynamic_cast<PrinterDevice *>(device);
        if (!p) return false;
        QPrintDialog dialog(&p->printer, ownerWindow());
        return dialog.exec() == QDialog::Accepted;
    }
    std::unique_ptr<Device> picture(const char *file) override {
        if (file) {
            // The file must be writable now, so that a failure shows at once.
            FILE *f = std::fopen(file, "wb");
            if (!f) return nullptr;
            std::fclose(f);
        }
        return std::make_unique<PictureDevice>(file ? file : "");
    }
    bool copyToClipboard(Device *device) override {
        auto *p = dynamic_cast<PictureDevice *>(device);
        if (!p) return false;
        QApplication::clipboard()->setImage(p->image());
        return true;
    }
    bool finishPicture(Device *device) override {
        auto *p = dynamic_cast<PictureDevice *>(device);
        return p && p->write();
    }

    // Returns at once when nothing is visible, because the loop ends when the last window is
    // hidden and that moment would not come. running_ lets checkQuit act during this loop alone.
    void run() override {
        if (!anyVisible()) return;
        running_ = true;
        QApplication::exec();
        running_ = false;
    }
    // Clears the global pointer without deleting the object; whoever closes the system deletes it.
    // The next open then makes a new one.
    void forget() override { theSystem() = nullptr; }
    void processEvents() override { QApplication::processEvents(); }

    // ---- Dialog controls ----

    Window *createChild(const WDialog_Resource &res, Window *parent, WDialog_Proc proc) override {
        QWidget *host = nullptr;
        if (auto *pane = dynamic_cast<PaneControl *>(parent)) host = pane->inner;
        else if (auto *d = dynamic_cast<DialogWindow *>(parent))
            host = d->client();
        if (!host) return nullptr;
        auto d = std::make_unique<DialogWindow>(res, host, proc, true);
        DialogWindow *raw = d.get();
        dialogs_.push_back(std::move(d));
        raw->send(WDIALOG_MSG_CREATE, 0, 0);
        raw->build(res);
        raw->send(WDIALOG_MSG_INITDIALOG, 0, 0);
        raw->initialised = true;
        raw->show();
        return raw;
    }
    int runModal(Window *dialog) override {
        auto *d = dynamic_cast<DialogWindow *>(dialog);
        if (!d) return 0;
        // The dialog may be destroyed while the loop runs. Then guard is NULL, the object is not
        // touched again and the result is 2, the same as for a closed dialog.
        QPointer<DialogWindow> guard(d);
        // A modal dialog without an owner belongs to the window the user
        // works in: it stays above it and opens centred on it.
        if (!d->parentWidget())
            if (QWidget *owner = ownerWindow(); owner && owner != d) setOwner(d, dynamic_cast<QtWindow *>(owner));
        QEventLoop loop;
        // Points to a loop on this stack, so it is cleared after the loop has ended and before the
        // function returns; a later endModal then finds no loop.
        d->modalLoop = &loop;
        d->modalResult = -1;
        // Modality has to be set before show, as Qt ignores a change on a visible window until it
        // is shown again.
        d->setWindowModality(Qt::ApplicationModal);
        d->setAttribute(Qt::WA_ShowWithoutActivating, false);
        placeOnce(d);
        d->show();
        d->raise();
        d->activateWindow();
        loop.exec();
        if (!guard) return 2;
        d->modalLoop = nullptr;
        d->hide();
        // A loop that ended without a result, for example because the application quits, counts as
        // closed.
        return d->modalResult < 0 ? 2 : d->modalResult;
    }
    void endModal(Window *dialog, int result) override {
        if (auto *d = dynamic_cast<DialogWindow *>(dialog)) {
            d->endModal(result);
            d->hide();
        }
    }
    void setDefaultButton(Window *dialog, int id) override {
        if (auto *d = dynamic_cast<DialogWindow *>(dialog)) d->defaultButton = id;
    }
    void setTabOrder(Window *first, Window *second) override {
        QtWindow *a = qw(first), *b = qw(second);
        if (a && b) QWidget::setTabOrder(a->widget(), b->widget());
    }
    void focus(Window *control) override {
        if (QtWindow *w = qw(control)) w->widget()->setFocus(Qt::OtherFocusReason);
    }
    void selectAll(Window *control) override {
        if (auto *e = as<QLineEdit>(control)) e->selectAll();
    }
    // Leaves both numbers as they were when the window is neither a control in a dialog nor a
    // dialog, so callers should set them beforehand.
    void baseUnits(Window *window, int &bx, int &by) override {
        QtWindow *w = qw(window);
        DialogWindow *d = w ? (w->dialog ? w->dialog : dynamic_cast<DialogWindow *>(window)) : nullptr;
        if (d) bx = d->unitX, by = d->unitY;
    }
    int textWidth(Window *window, const std::string &text) override {
        QtWindow *w = qw(window);
        return w ? QFontMetrics(w->widget()->font()).horizontalAdvance(QString::fromUtf8(text.c_str())) : 0;
    }
    void setContentSize(Window *pane, int width, int height) override {
        if (auto *p = dynamic_cast<PaneControl *>(pane)) p->inner->resize(width, height);
    }
    bool checked(Window *window) override {
        QtWindow *w = qw(window);
        auto *b = w ? dynamic_cast<QAbstractButton *>(w->widget()) : nullptr;
        return b && b->isChecked();
    }
    void setChecked(Window *window, bool on) override {
        QtWindow *w = qw(window);
        auto *b = w ? dynamic_cast<QAbstractButton *>(w->widget()) : nullptr;
        if (!b) return;
        QButtonGroup *group = b->group();
        // An exclusive group never lets its checked button go by itself.
        if (group && !on) group->setExclusive(false);
        b->setChecked(on);
        if (group && !on) group->setExclusive(true);
    }
    void enable(Window *window, bool on) override {
        if (QtWindow *w = qw(window)) w->widget()->setEnabled(on);
    }
    bool enabled(Window *window) override {
        QtWindow *w = qw(window);
        return w && w->widget()->isEnabled();
    }
    void setValidator(Window *window, WText_Check check, void *data) override {
        QtWindow *w = qw(window);
        auto *e = w ? dynamic_cast<QLineEdit *>(w->widget()) : nullptr;
        if (!e) return;
        const QValidator *old = e->validator();
        // The new validator belongs to the edit. The old one is deleted after it has been
        // replaced, so the edit does not point to a deleted object; a NULL check just removes it.
        e->setValidator(check ? new CheckValidator(check, data, e) : nullptr);
        delete old;
    }
    bool acceptable(Window *window) override {
        QtWindow *w = qw(window);
        auto *e = w ? dynamic_cast<QLineEdit *>(w->widget()) : nullptr;
        // A window that is not an edit has nothing to check and counts as acceptable, so a caller
        // may ask every control of a dialog.
        return !e || e->hasAcceptableInput();
    }
    void listClear(Window *window) override {
        if (auto *c = combo(window)) c->clear();
        else if (auto *l = list(window))
            l->clear();
    }
    void listAdd(Window *window, const std::string &text) override {
        QString t = QString::fromUtf8(text.c_str());
        if (auto *c = combo(window)) c->addItem(t);
        else if (auto *l = list(window))
            l->addItem(t);
    }
    int listCount(Window *window) override {
        if (auto *c = combo(window)) return c->count();
        if (auto *l = list(window)) return l->count();
        return 0;
    }
    int listCurrent(Window *window) override {
        if (auto *c = combo(window)) return c->currentIndex();
        if (auto *l = list(window)) return l->currentRow();
        return -1;
    }
    void setListCurrent(Window *window, int index) override {
        // An index outside the list clears the choice of a drop-down. In a list box just the
        // current row moves: NoUpdate keeps the selection, which the user makes line by line.
        if (auto *c = combo(window)) c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
        else if (auto *l = list(window))
            l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    }
    bool listSelected(Window *window, int index) override {
        auto *l = list(window);
        QListWidgetItem *item = l ? l->item(index) : nullptr;
        return item && item->isSelected();
    }
    void setListSelected(Window *window, int index, bool on) override {
        auto *l = list(window);
        if (QListWidgetItem *item = l ? l->item(index) : nullptr) item->setSelected(on);
    }
    void *nativeWidget(Window *window) override {
        QtWindow *w = qw(window);
        return w ? w->widget() : nullptr;
    }
    void setStatusText(Window *window, const std::string &text) override {
        auto *d = dynamic_cast<DialogWindow *>(window);
        // Just windows get a status line; it is created by the first text, which also makes the
        // window higher.
        if (d && d->isWindow()) d->statusBar()->showMessage(QString::fromUtf8(text.c_str()));
    }
    bool copyText(const std::string &text) override {
        QApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
        return true;
    }
    // Through xdg-open where there is one, watched: with no browser to run
    // it ends with an error (and a line on its standard error), which is
    // told to `failed`; elsewhere the desktop's own way.
    bool openUrl(const std::string &url, std::function<void(const std::string &)> failed) override {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) return QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.c_str())));
        // The process outlives this call and deletes itself in the handler once it has ended. The
        // application is its parent in case that does not happen before the program closes.
        auto *p = new QProcess(qApp);
        p->setStandardInputFile(QProcess::nullDevice());
        p->setStandardOutputFile(QProcess::nullDevice());
        QObject::connect(p, &QProcess::finished, p, [p, failed](int code, QProcess::ExitStatus status) {
            p->deleteLater();
            // A normal end with status 0 is success and is not reported. For other ends the reason
            // is what the process wrote to its standard error, or else a sentence made from the
            // program and its status.
            if (status == QProcess::NormalExit && code == 0) return;
            QString why = QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
            if (why.isEmpty()) why = QStringLiteral("%1 ended with status %2").arg(p->program()).arg(code);
            if (failed) failed(why.toStdString());
        });
        p->start(opener, {QString::fromUtf8(url.c_str())});
        // Waits up to 5 seconds for the start, not for the browser. A true answer therefore means
        // that the opener runs; a failure after that comes through `failed`. When it does not
        // start, the process is removed here and `failed` is not called.
        if (p->waitForStarted(5000)) return true;
        delete p;
        return false;
    }

private:
    static QComboBox *combo(Window *window) {
        QtWindow *w = qw(window);
        return w ? dynamic_cast<QComboBox *>(w->widget()) : nullptr;
    }
    static QListWidget *list(Window *window) {
        QtWindow *w = qw(window);
        return w ? dynamic_cast<QListWidget *>(w->widget()) : nullptr;
    }
    bool anyVisible() const {
        for (auto &d : dialogs_)
            if (d->isVisible()) return true;
        return false;
    }
    void checkQuit() {
        // The quit is left to the next turn of the event loop, so that the caller, such as
        // destroy, can finish its work first.
        if (running_ && !anyVisible()) QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
    }

    // Declared first and therefore destroyed last: widgets and icons must not outlive the
    // application object.
    QApplication app_;
    std::vector<std::unique_ptr<DialogWindow>> dialogs_;
    std::vector<std::unique_ptr<MenuHandle>> menus_;
    std::vector<std::unique_ptr<QIcon>> icons_;
    bool busy_ = false;
    bool running_ = false;
};

// The one system; deleted by WDraw_CloseDisplay (Qt must go before the
// program's exit handlers run).
QtSystem *&theSystem() {
    static QtSystem *s = nullptr;
    return s;
}

// Whether an X server answers at DISPLAY, asked through libxcb (which the
// Qt platform plugin uses anyway) so that a missing server is a message,
// not an abort inside Qt. The connection that asked stays open until Qt has
// made its own: an X server that resets when its last client leaves (Xvfb
// without -noreset) would otherwise be starting over just when Qt connects.
class XProbe {
public:
    XProbe() {
        xcb_ = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        // answers_ starts as true, so a missing library or function counts as an answer and the
        // decision is left to Qt. A failed connection alone makes it false.
        if (!xcb_) return; // let Qt try
        using Connect = void *(*)(const char *, int *);
        using HasError = int (*)(void *);
        auto connect = reinterpret_cast<Connect>(dlsym(xcb_, "xcb_connect"));
        auto hasError = reinterpret_cast<HasError>(dlsym(xcb_, "xcb_connection_has_error"));
        disconnect_ = reinterpret_cast<Disconnect>(dlsym(xcb_, "xcb_disconnect"));
        if (!connect || !hasError || !disconnect_) return;
        // NULL as the name makes xcb read DISPLAY itself. It returns a connection object even when
        // the attempt fails, so the error has to be asked for separately and the object has to be
        // released in either case.
        connection_ = connect(nullptr, nullptr);
        answers_ = connection_ && hasError(connection_) == 0;
    }
    ~XProbe() {
        // The connection is closed before the library is unloaded, since disconnect_ points into
        // it.
        if (connection_) disconnect_(connection_);
        if (xcb_) dlclose(xcb_);
    }
    XProbe(const XProbe &) = delete;
    XProbe &operator=(const XProbe &) = delete;
    bool answers() const { return answers_; }

private:
    using Disconnect = void (*)(void *);
    void *xcb_ = nullptr;
    void *connection_ = nullptr;
    Disconnect disconnect_ = nullptr;
    bool answers_ = true;
};

// Qt's notes that say nothing to a user of this program (the offscreen
// platform's missing window hints, the runtime directory of a root session)
// are dropped; every other message goes on as before.
QtMessageHandler previousHandler = nullptr;
// Critical and fatal messages pass whatever their text is. Others are dropped when they begin with
// one of the two phrases. Without an earlier handler the text goes to standard error.
void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type != QtCriticalMsg && type != QtFatalMsg &&
        (text.startsWith(QLatin1String("This plugin does not support")) ||
         text.startsWith(QLatin1String("QStandardPaths: "))))
        return;
    if (previousHandler) previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace
} // namespace query::toolkit::qt

extern "C" __attribute__((visibility("default"))) query::toolkit::WindowSystem *QueryWindowSystem_Open(
    int *argc, char **argv, const char **error) {
    using namespace query::toolkit::qt;
    // Static, because the caller receives a pointer into it; the text stays valid until a later
    // call fails and replaces it.
    static std::string why;
    if (theSystem()) return theSystem();
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    std::string name = platform ? platform : "";
    // Cuts off the platform's options: "offscreen:size=1" is compared as "offscreen". Without a
    // colon the whole name stays.
    name = name.substr(0, name.find(':'));
    const char *display = std::getenv("DISPLAY");
    std::unique_ptr<XProbe> probe; // held until Qt is connected
    // An unset platform is treated like xcb, so it needs DISPLAY too. The other accepted names
    // need no X server and skip the probe.
    if (name.empty() || name == "xcb") {
        if (!display || !*display) {
            why = "no display: DISPLAY is not set (QT_QPA_PLATFORM=offscreen runs without one)";
            *error = why.c_str();
            return nullptr;
        }
        probe = std::make_unique<XProbe>();
        if (!probe->answers()) {
            why = std::string("no display: cannot connect to the X server at \"") + display + "\"";
            *error = why.c_str();
            return nullptr;
        }
    } else if (name != "offscreen" && name != "minimal" && name != "vnc" && name != "linuxfb" && name != "eglfs") {
        why = "no display: unknown window platform \"" + name + "\" in QT_QPA_PLATFORM";
        *error = why.c_str();
        return nullptr;
    }
    previousHandler = qInstallMessageHandler(filterMessages);
    try {
        // The probe is still alive here and is released at the return, when Qt has its own
        // connection to the server.
        theSystem() = new QtSystem(argc, argv);
    } catch (...) {
        why = "no display: the window system could not start";
        *error = why.c_str();
        return nullptr;
    }
    return theSystem();
}
