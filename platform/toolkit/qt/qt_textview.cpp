// qt_textview.cpp - the text view control: a line index over the text's
// bytes, the visible lines laid out and painted, the selection by mouse and
// keyboard, and its face to assistive tools (QAccessibleTextInterface).
#include "platform/toolkit/qt/qt_textview.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimerEvent>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

namespace query::toolkit::qt {
namespace {

// A byte as it is shown: Latin-1, control characters other than the tab as
// their pictures (so that every byte stays one character).
QChar shownChar(unsigned char c) {
    // The delete byte has its own picture, U+2421, because it lies outside the run of codes below
    // 0x20.
    if (c == 0x7f) return QChar(0x2421);
    // The pictures from U+2400 follow the order of the control codes, so byte 0x0d becomes U+240D.
    // The tab and the line feed pass through: the layout expands the one, and copied text needs
    // the other.
    if (c < 0x20 && c != '\t' && c != '\n') return QChar(0x2400 + c);
    return QChar(c);
}

// Bytes from 0xc0 up count as parts of words, since that is where Latin-1 keeps its accented
// letters. The argument is unsigned because std::isalnum is undefined for negative values other
// than EOF.
bool wordByte(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0xc0; }

// What assistive tools (and tests) read and set of a text view.
class TextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextViewAccessible(TextView *t) : QAccessibleWidget(t, QAccessible::EditableText) {}
    // The widget's texts (name, description) beside the text interface's
    // text(start, end) below.
    using QAccessibleWidget::text;
    TextView *view() const { return static_cast<TextView *>(widget()); }
    // The result is a void pointer, so the cast to the text interface must come first: with two
    // base classes that part of the object has a different address from `this`.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    // Both ends are 0 for an index other than 0 or when nothing is selected.
    void selection(int index, int *start, int *end) const override {
        *start = *end = 0;
        if (index == 0 && selectionCount() == 1) *start = view()->selectionStart(), *end = view()->selectionEnd();
    }
    // There is one selection at most, and a bare cursor (anchor equal to position) counts as none.
    int selectionCount() const override { return view()->selectionStart() != view()->selectionEnd() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Removing the selection collapses it onto the cursor, which stays where it is.
    void removeSelection(int index) override {
        if (index == 0) view()->select(view()->position(), view()->position(), true);
    }
    // `start` becomes the anchor and `end` the cursor. The change is marked as the user's, so the
    // program hears of it through userChanged.
    void setSelection(int index, int start, int end) override {
        if (index == 0) view()->select(start, end, true);
    }
    int cursorPosition() const override { return view()->position(); }
    void setCursorPosition(int position) override { view()->select(position, position, true); }
    QString text(int start, int end) const override { return view()->shownText(start, end); }
    int characterCount() const override { return view()->length(); }
    // Assistive tools work in screen coordinates and the view in viewport ones, so the corner is
    // mapped; offsetAtPoint maps the other way.
    QRect characterRect(int offset) const override {
        QRect r = view()->characterRect(offset);
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override {
        return view()->offsetAt(view()->viewport()->mapFromGlobal(point));
    }
    // The end is scrolled to first and the start last, so that the start is what stays in view
    // when both do not fit.
    void scrollToSubstring(int start, int end) override {
        view()->ensureVisible(end);
        view()->ensureVisible(start);
    }
    // No attributes are reported: the string and the range at `offset` are both empty.
    QString attributes(int offset, int *start, int *end) const override {
        *start = *end = offset;
        return {};
    }
};

// Qt asks this factory about widgets of other kinds too; null tells it to look elsewhere. An
// interface that is returned belongs to Qt from then on.
QAccessibleInterface *accessibleOf(const QString &, QObject *object) {
    if (auto *t = dynamic_cast<TextView *>(object)) return new TextViewAccessible(t);
    return nullptr;
}

} // namespace

// The index begins with one start at 0, so even an empty text has one line and clamping to
// lineCount() - 1 stays valid.
TextView::TextView(QWidget *parent) : QAbstractScrollArea(parent), starts_{0} {
    // A static local runs its initializer once, so the factory is installed with the first view
    // and not again for later ones.
    static const bool installed = (QAccessible::installFactory(accessibleOf), true);
    (void)installed;
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QFont mono("DejaVu Sans Mono");
    // The hint makes Qt look for another fixed-width font where the named one is not installed.
    mono.setStyleHint(QFont::Monospace);
    setFont(mono);
    updateMetrics();
}

TextView::~TextView() = default;

// Replaces the text and rebuilds all that is derived from it. Offsets are kept as int, so the
// length has to fit in one. userChanged is not called.
void TextView::setText(const char *bytes, size_t length) {
    text_.assign(bytes, length);
    // Counted first, so that the index is allocated once.
    size_t lines = 1;
    // Each search starts just past the last line feed found. After a final line feed zero bytes
    // remain, memchr returns null and the loop ends: "ab\ncd\n" counts 3 lines, the last one
    // empty.
    for (const char *p = text_.data(), *end = p + text_.size();
         (p = static_cast<const char *>(std::memchr(p, '\n', end - p))); ++p)
        ++lines;
    // Swapping with an empty vector gives the old index's memory back, which clear() would keep
    // after a large text.
    std::vector<int>().swap(starts_);
    starts_.reserve(lines);
    starts_.push_back(0);
    longestLine_ = 0;
    const char *base = text_.data(), *end = base + text_.size();
    // `p` stands on a line feed, so its distance from the last start is the line's length. In
    // "ab\n\tcd" the feed at 2 gives a length of 2 and a next start of 3.
    for (const char *p = base; (p = static_cast<const char *>(std::memchr(p, '\n', end - p))); ++p) {
        longestLine_ = std::max(longestLine_, static_cast<int>(p - base) - starts_.back());
        starts_.push_back(static_cast<int>(p - base) + 1);
    }
    // The last line has no line feed to stop the loop, so it is measured here: 6 - 3 = 3 in the
    // same example.
    longestLine_ = std::max(longestLine_, static_cast<int>(text_.size()) - starts_.back());
    // Layouts are keyed by line number, so any left over would show the old text under the new
    // numbers.
    layouts_.clear();
    widest_ = 0;
    anchor_ = position_ = 0;
    goalX_ = -1;
    // The ranges come from the line index, longestLine_ and widest_, so all three must be up to
    // date by now.
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

int TextView::lineOf(int offset) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return std::max(0, static_cast<int>(it - starts_.begin()) - 1);
}

int TextView::lineStart(int line) const {
    return starts_[static_cast<size_t>(std::clamp(line, 0, lineCount() - 1))];
}

int TextView::lineEnd(int line) const {
    line = std::clamp(line, 0, lineCount() - 1);
    return line + 1 < lineCount() ? starts_[static_cast<size_t>(line + 1)] - 1 : length();
}

QString TextView::shownText(int start, int stop) const {
    // `start` is clamped first because it is the lower bound for `stop`; a reversed range thus
    // yields an empty string.
    start = std::clamp(start, 0, length());
    stop = std::clamp(stop, start, length());
    // One character is written per byte, so a column in a layout equals a byte offset from the
    // line's start. The cursor and mouse arithmetic depends on this.
    QString s(stop - start, Qt::Uninitialized);
    for (int i = start; i < stop; ++i)
        s[i - start] = shownChar(static_cast<unsigned char>(text_[static_cast<size_t>(i)]));
    return s;
}

// Heights and widths are kept at 1 or more because other methods divide by the line height.
void TextView::updateMetrics() {
    QFontMetrics fm(font());
    lineHeight_ = std::max(1, fm.height());
    charWidth_ = std::max(1, fm.horizontalAdvance(QLatin1Char(' ')));
    margin_ = std::max(2, charWidth_ / 2);
    // Cached layouts and the widest width were made with the old font, so both are dropped.
    layouts_.clear();
    widest_ = 0;
}

// Returns the cached layout or builds one. The map holds pointers, so adding lines does not move a
// layout, but a miss empties the whole cache once it holds more than 4 * visibleLines() + 64 (224
// for 40 rows). Finish with one line's reference before asking for another line.
QTextLayout &TextView::layoutOf(int line) {
    auto it = layouts_.find(line);
    if (it != layouts_.end()) return *it->second;
    // Only the lines in view are kept: a screenful or two.
    if (layouts_.size() > static_cast<size_t>(4 * visibleLines() + 64)) layouts_.clear();
    // The viewport is given as the paint device so that the text is measured for the surface it is
    // painted on.
    auto layout = std::make_unique<QTextLayout>(shownText(lineStart(line), lineEnd(line)), font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(8 * charWidth_);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine l = layout->createLine();
    // With no limit on columns the whole text goes into a single QTextLine, the one read elsewhere
    // as lineAt(0).
    if (l.isValid()) l.setNumColumns(INT_MAX);
    layout->endLayout();
    // Rounded up, so that the scrolling range covers a last fraction of a pixel.
    if (l.isValid()) widest_ = std::max(widest_, static_cast<int>(std::ceil(l.naturalTextWidth())));
    return *layouts_.emplace(line, std::move(layout)).first->second;
}

// Only whole rows count, so a row cut off at the bottom is not taken as visible. The result is at
// least 1, even for a viewport with no height.
int TextView::visibleLines() const { return std::max(1, viewport()->height() / lineHeight_); }
// The vertical scroll bar counts in lines, not pixels, so its value is the line at the top.
int TextView::firstLine() const { return verticalScrollBar()->value(); }

void TextView::updateScrollBars() {
    const int shown = visibleLines();
    // The highest value puts the last line in the bottom whole row: 100 lines with 30 shown give 0
    // to 70.
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - shown));
    verticalScrollBar()->setPageStep(shown);
    verticalScrollBar()->setSingleStep(1);
    // Wide enough for the longest line by bytes, or the widest laid out
    // (tabs make a line wider than its bytes).
    const long width = std::max<long>(static_cast<long>(longestLine_) * charWidth_, widest_) + 2 * margin_;
    const int room = viewport()->width();
    // A longest line of 120 bytes at 8 pixels with margins of 4 is 968 wide; a viewport of 600
    // then scrolls from 0 to 368. Text that fits gives an empty range.
    horizontalScrollBar()->setRange(0, static_cast<int>(std::clamp<long>(width - room, 0, INT_MAX / 2)));
    horizontalScrollBar()->setPageStep(std::max(1, room));
    horizontalScrollBar()->setSingleStep(2 * charWidth_);
}

// The x is measured from the left edge of the unscrolled text, margin included; callers take off
// the horizontal scroll value. The line is laid out if need be, which may raise widest_.
int TextView::xOf(int offset) {
    const int line = lineOf(offset);
    QTextLayout &layout = layoutOf(line);
    if (layout.lineCount() == 0) return margin_;
    return margin_ + static_cast<int>(layout.lineAt(0).cursorToX(offset - lineStart(line)));
}

QRect TextView::characterRect(int offset) {
    offset = std::clamp(offset, 0, length());
    const int line = lineOf(offset);
    const int x = xOf(offset) - horizontalScrollBar()->value();
    // The width runs to the next character's x, so a tab spans its whole gap. At a line's end
    // there is no character to measure and a space's width stands in.
    const int next = offset < lineEnd(line) ? xOf(offset + 1) - horizontalScrollBar()->value() : x + charWidth_;
    return QRect(x, (line - firstLine()) * lineHeight_, std::max(1, next - x), lineHeight_);
}

int TextView::offsetAt(QPoint point) {
    // Division rounds towards zero, which would put points just above the viewport in row 0. This
    // form rounds down: with a height of 16, y = -1 and -16 give row -1, and -17 gives -2.
    int row = point.y() >= 0 ? point.y() / lineHeight_ : -1 - (-point.y() - 1) / lineHeight_;
    // Points above or below the text fall on its first or last line.
    const int line = std::clamp(firstLine() + row, 0, lineCount() - 1);
    QTextLayout &layout = layoutOf(line);
    const int start = lineStart(line), end = lineEnd(line);
    if (layout.lineCount() == 0) return start;
    const qreal x = point.x() + horizontalScrollBar()->value() - margin_;
    // The nearest gap between characters is chosen, so a point on the right half of a character
    // lands after it.
    const int column = layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    return std::clamp(start + column, start, end);
}

// The scroll bar limits the value to its range, so a line on the last page brings the view to the
// bottom without becoming the first shown.
void TextView::scrollToLine(int line) { verticalScrollBar()->setValue(line); }

void TextView::ensureVisible(int offset) {
    offset = std::clamp(offset, 0, length());
    const int line = lineOf(offset), first = firstLine(), shown = visibleLines();
    if (line < first) verticalScrollBar()->setValue(line);
    else if (line >= first + shown)
        verticalScrollBar()->setValue(line - shown + 1);
    // Laying out the line here may raise widest_, so this must precede updateScrollBars(), and
    // both must precede the horizontal scrolling.
    const int x = xOf(offset);
    updateScrollBars(); // the line may be wider than any laid out before
    const int h = horizontalScrollBar()->value(), room = viewport()->width();
    // The view goes a quarter of its width further than needed, so that the next few moves do not
    // scroll again. With x = 1000, a width of 600, 8 pixel characters and margins of 4, the
    // right-hand case scrolls to 562.
    if (x - margin_ < h) horizontalScrollBar()->setValue(std::max(0, x - margin_ - room / 4));
    else if (x + charWidth_ + margin_ > h + room)
        horizontalScrollBar()->setValue(x + charWidth_ + margin_ - room + room / 4);
}

// Cursor and selection changes by mouse, keyboard and assistive tools all end here. The new state
// is stored and scrolled to before anyone is told, so a listener reads the final values.
void TextView::select(int anchor, int position, bool byUser) {
    anchor = std::clamp(anchor, 0, length());
    position = std::clamp(position, 0, length());
    // Compared before the members are overwritten; selecting the same range again scrolls and
    // repaints but notifies nobody.
    const bool changed = anchor != anchor_ || position != position_;
    anchor_ = anchor, position_ = position;
    // Any other move forgets the x kept for Up and Down; keyPressEvent puts it back after a move
    // by lines.
    goalX_ = -1;
    ensureVisible(position_);
    viewport()->update();
    if (changed && QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, selectionStart(), selectionEnd());
        event.setCursorPosition(position_);
        QAccessible::updateAccessibility(&event);
    }
    if (changed && byUser && userChanged) userChanged();
}

// Without `extend` the anchor moves along with the cursor, which drops the selection.
void TextView::moveTo(int position, bool extend) { select(extend ? anchor_ : position, position, true); }

// Steps back while the byte before is part of a word. A line feed is not, so the scan stays on its
// line. In "foo bar" offset 5 gives 4; wordEnd gives 7.
int TextView::wordStart(int offset) const {
    while (offset > 0 && wordByte(static_cast<unsigned char>(text_[static_cast<size_t>(offset - 1)]))) --offset;
    return offset;
}

int TextView::wordEnd(int offset) const {
    while (offset < length() && wordByte(static_cast<unsigned char>(text_[static_cast<size_t>(offset)]))) ++offset;
    return offset;
}

void TextView::copy() const {
    // With nothing selected the clipboard keeps what it holds.
    if (selectionStart() == selectionEnd()) return;
    QApplication::clipboard()->setText(shownText(selectionStart(), selectionEnd()));
}

void TextView::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const QPalette &pal = palette();
    painter.setPen(pal.color(QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(pal.brush(QPalette::Highlight));
    selected.setForeground(pal.brush(QPalette::HighlightedText));
    // Laying out lines below may raise widest_. The scroll bars are then updated by a queued call,
    // after this paint event and not during it.
    const int widestBefore = widest_;
    const int first = firstLine(), x0 = margin_ - horizontalScrollBar()->value();
    // Only the rows touched by the exposed rectangle are painted; the loop also stops after the
    // last line.
    const int top = std::max(0, event->rect().top() / lineHeight_), bottom = event->rect().bottom() / lineHeight_;
    const int a = selectionStart(), b = selectionEnd();
    for (int row = top; row <= bottom && first + row < lineCount(); ++row) {
        const int line = first + row, start = lineStart(line), end = lineEnd(line);
        QTextLayout &layout = layoutOf(line);
        const QPointF at(x0, row * lineHeight_);
        QList<QTextLayout::FormatRange> ranges;
        // `a <= end` lets in a selection that starts at the line feed itself, which has no text to
        // mark but still gets the strip below.
        if (b > a && a <= end && b > start) {
            const int from = std::max(a, start) - start, to = std::min(b, end) - start;
            if (to > from) ranges.append({from, to - from, selected});
            // A selected line feed: a space's width past the line's end.
            if (b > end && layout.lineCount() > 0) {
                const qreal x = x0 + layout.lineAt(0).cursorToX(end - start);
                painter.fillRect(QRectF(x, at.y(), charWidth_, lineHeight_), pal.brush(QPalette::Highlight));
            }
        }
        layout.draw(&painter, at, ranges);
        // A cursor at `end` sits before the line feed and the next line starts at end + 1, so it
        // is drawn on one line only.
        if (hasFocus() && position_ >= start && position_ <= end)
            layout.drawCursor(&painter, at, position_ - start, 1);
    }
    // Lines wider than their bytes said (tabs) widen the scrolling range.
    if (widest_ > widestBefore)
        QMetaObject::invokeMethod(
            this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
}

void TextView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TextView::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The metrics come first, because the scroll ranges are computed from them.
        updateMetrics();
        updateScrollBars();
        viewport()->update();
    } else if (event->type() == QEvent::PaletteChange) {
        // Layouts hold no colours, which are taken from the palette at each paint, so the cache
        // can stay.
        viewport()->update();
    }
}

// Rows are placed from the scroll bar values at paint time, so a repaint is all that scrolling
// needs.
void TextView::scrollContentsBy(int, int) { viewport()->update(); }

void TextView::keyPressEvent(QKeyEvent *event) {
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        // The cursor ends up at the end of the text, so the view scrolls there.
        select(0, length(), true);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    int p = position_;
    const int line = lineOf(p);
    int toLine = -1; // a move by lines keeps its x
    switch (event->key()) {
    case Qt::Key_Left:
        // Skips back over separators, then to the start of the word: in "foo, bar" offset 5 goes
        // to 3 and then to 0. Key_Right mirrors this, going from 3 to 5 and then to 8.
        if (control) {
            while (p > 0 && !wordByte(static_cast<unsigned char>(text_[static_cast<size_t>(p - 1)]))) --p;
            p = wordStart(p);
        } else {
            // A line feed is one offset like any other, so a step from a line's start leads to the
            // end of the line before.
            p = std::max(0, p - 1);
        }
        break;
    case Qt::Key_Right:
        if (control) {
            while (p < length() && !wordByte(static_cast<unsigned char>(text_[static_cast<size_t>(p)]))) ++p;
            p = wordEnd(p);
        } else {
            p = std::min(length(), p + 1);
        }
        break;
    case Qt::Key_Up: toLine = line - 1; break;
    case Qt::Key_Down: toLine = line + 1; break;
    case Qt::Key_PageUp: toLine = line - visibleLines(); break;
    case Qt::Key_PageDown: toLine = line + visibleLines(); break;
    case Qt::Key_Home: p = control ? 0 : lineStart(line); break;
    case Qt::Key_End: p = control ? length() : lineEnd(line); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // Up on the first line gives -1, which is also the mark for no move by lines, so the two
    // upward keys are tested by name. The clamp below then turns -1 or less into 0.
    if (toLine >= 0 || event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp) {
        // The x of the first move is reused by the following ones, so passing through a short line
        // does not lose the column. The margin is taken off because layouts do not know of it.
        const int goal = goalX_ >= 0 ? goalX_ : xOf(p) - margin_;
        toLine = std::clamp(toLine, 0, lineCount() - 1);
        // The view scrolls by as many lines as the cursor moves, which keeps the cursor in its row
        // unless the scroll bar reaches an end.
        if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)
            verticalScrollBar()->setValue(firstLine() + (toLine - line));
        QTextLayout &layout = layoutOf(toLine);
        p = lineStart(toLine) +
            (layout.lineCount() ? layout.lineAt(0).xToCursor(goal, QTextLine::CursorBetweenCharacters) : 0);
        p = std::clamp(p, lineStart(toLine), lineEnd(toLine));
        moveTo(p, extend);
        // Must follow moveTo(), since select() resets goalX_.
        goalX_ = goal;
    } else {
        moveTo(p, extend);
    }
    event->accept();
}

void TextView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int at = offsetAt(event->position().toPoint());
    dragging_ = true;
    // The timer runs from a double click for the system's double click interval, so a press within
    // that time is the third.
    if (tripleClick_.isActive()) {
        // A third click selects the line, its line feed included.
        tripleClick_.stop();
        unit_ = Unit::Line;
        const int line = lineOf(at);
        dragAnchorStart_ = lineStart(line);
        // The limit matters on the last line, which has no line feed to include.
        dragAnchorEnd_ = std::min(length(), lineEnd(line) + 1);
        select(dragAnchorStart_, dragAnchorEnd_, true);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        unit_ = Unit::Character;
        // The existing anchor becomes the fixed end, so dragging on after a Shift click extends
        // the same selection.
        dragAnchorStart_ = dragAnchorEnd_ = anchor_;
        moveTo(at, true);
    } else {
        unit_ = Unit::Character;
        dragAnchorStart_ = dragAnchorEnd_ = at;
        select(at, at, true);
    }
}

// Qt sends this in place of the second press, so the drag has to be started here as well. Away
// from any word both ends are equal and the selection is empty.
void TextView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int at = offsetAt(event->position().toPoint());
    unit_ = Unit::Word;
    dragging_ = true;
    dragAnchorStart_ = wordStart(at);
    dragAnchorEnd_ = wordEnd(at);
    select(dragAnchorStart_, dragAnchorEnd_, true);
    tripleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
}

void TextView::dragTo(QPoint point) {
    const int at = offsetAt(point);
    if (unit_ == Unit::Character) {
        select(dragAnchorStart_, at, true);
    } else if (at < dragAnchorStart_) {
        // Dragging back past the first word or line swaps the fixed end, so that unit stays
        // selected. With "bar" chosen in "foo bar baz", a drag to 1 selects from 7 to 0, and one
        // to 9 selects from 4 to 11.
        select(dragAnchorEnd_, unit_ == Unit::Word ? wordStart(at) : lineStart(lineOf(at)), true);
    } else {
        const int line = lineOf(at);
        select(dragAnchorStart_, unit_ == Unit::Word ? wordEnd(at) : std::min(length(), lineEnd(line) + 1), true);
    }
}

void TextView::mouseMoveEvent(QMouseEvent *event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    // Kept for the timer: a pointer held still outside the viewport sends no more moves, yet the
    // scrolling has to go on.
    dragPoint_ = event->position().toPoint();
    dragTo(dragPoint_);
    // Outside the viewport the text scrolls towards the pointer.
    if (viewport()->rect().contains(dragPoint_)) autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(50, this);
}

void TextView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    autoScroll_.stop();
    // The selection goes to the X primary selection, as in other text views.
    QClipboard *clipboard = QApplication::clipboard();
    // Systems without a primary selection are skipped, and a plain click leaves its present
    // contents alone.
    if (clipboard->supportsSelection() && selectionStart() != selectionEnd())
        clipboard->setText(shownText(selectionStart(), selectionEnd()), QClipboard::Selection);
}

void TextView::timerEvent(QTimerEvent *event) {
    if (event->timerId() == tripleClick_.timerId()) {
        // A basic timer repeats until stopped. Once it has run out, the next press is an ordinary
        // one.
        tripleClick_.stop();
        return;
    }
    if (event->timerId() != autoScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    const QRect r = viewport()->rect();
    // One line per tick of 50 milliseconds, about 20 lines a second at most.
    if (dragPoint_.y() < r.top()) verticalScrollBar()->setValue(firstLine() - 1);
    else if (dragPoint_.y() > r.bottom())
        verticalScrollBar()->setValue(firstLine() + 1);
    if (dragPoint_.x() < r.left()) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (dragPoint_.x() > r.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The pointer has not moved but the text under it has, so the same point now gives a new
    // offset and the selection grows.
    dragTo(dragPoint_);
}

void TextView::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    // Qt's own words for these entries (translated with Qt).
    QAction *copyEntry = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
    copyEntry->setEnabled(selectionStart() != selectionEnd());
    QAction *all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
    // Blocks until the menu closes and gives null when it is dismissed, which matches neither
    // entry.
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == copyEntry) copy();
    else if (chosen == all)
        select(0, length(), true);
}

void TextView::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    // The text cursor is drawn only while the view has focus, so a change of focus needs a
    // repaint.
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace query::toolkit::qt
