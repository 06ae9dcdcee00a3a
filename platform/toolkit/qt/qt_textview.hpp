// qt_textview.hpp - the text view control ("TEXTVIEW"): a read-only text of
// many lines, one character per byte, with a selection the user makes with
// the mouse or the keyboard and the program sets.
//
// The text is kept as its bytes with an index of where its lines start (made
// once, with memchr); only the lines in the viewport are laid out and painted,
// each with its own QTextLayout, kept while it stays in view. Loading a text
// of millions of lines costs one copy and one pass over its bytes, and a
// position is found by a binary search of the line index. Positions are byte
// offsets throughout.
#ifndef QUERY_PLATFORM_TOOLKIT_QT_TEXTVIEW_HPP
#define QUERY_PLATFORM_TOOLKIT_QT_TEXTVIEW_HPP

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace query::toolkit::qt {

class TextView : public QAbstractScrollArea {
public:
    explicit TextView(QWidget *parent);
    ~TextView() override;

    // Replaces the text (the selection collapses at 0, the view goes to the
    // top); a line feed ends a line. Sends no notification.
    void setText(const char *bytes, size_t length);
    int length() const { return static_cast<int>(text_.size()); }
    int lineCount() const { return static_cast<int>(starts_.size()); }
    // The line (from 0) holding `offset`, and where line `line` starts and ends
    // (its line feed excluded).
    int lineOf(int offset) const;
    int lineStart(int line) const;
    int lineEnd(int line) const;

    int anchor() const { return anchor_; }
    int position() const { return position_; }
    int selectionStart() const { return std::min(anchor_, position_); }
    int selectionEnd() const { return std::max(anchor_, position_); }
    // Selects anchor .. position (clamped to the text) and scrolls the
    // position into view. `byUser`: the change is the user's (an assistive
    // tool's, say) and is told through `userChanged`.
    void select(int anchor, int position, bool byUser);
    // The shown characters of start .. stop: control characters as their
    // pictures, lines ended by '\n'.
    QString shownText(int start, int stop) const;
    // Scrolls so that `line` (from 0) is the first shown.
    void scrollToLine(int line);
    void ensureVisible(int offset);
    // The rectangle of the character at `offset` in viewport coordinates, and
    // the offset nearest to a viewport point.
    QRect characterRect(int offset);
    int offsetAt(QPoint point);

    // Called when the user changes the selection or moves the cursor.
    std::function<void()> userChanged;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QTextLayout &layoutOf(int line);
    void updateMetrics();
    void updateScrollBars();
    int visibleLines() const;
    int firstLine() const;
    int xOf(int offset);
    // Moves the cursor as the user does (extending the selection or not).
    void moveTo(int position, bool extend);
    int wordStart(int offset) const;
    int wordEnd(int offset) const;
    void copy() const;
    void dragTo(QPoint point);

    std::string text_;
    std::vector<int> starts_; // where each line starts; starts_[0] == 0
    int longestLine_ = 0;     // in bytes
    int widest_ = 0;          // the widest line laid out so far, in pixels
    int anchor_ = 0, position_ = 0;
    int goalX_ = -1; // the x kept by Up and Down
    int lineHeight_ = 1, charWidth_ = 1, margin_ = 4;
    std::unordered_map<int, std::unique_ptr<QTextLayout>> layouts_;
    // A drag that selects: by characters, words or lines from its anchor.
    enum class Unit { Character, Word, Line } unit_ = Unit::Character;
    bool dragging_ = false;
    int dragAnchorStart_ = 0, dragAnchorEnd_ = 0;
    QPoint dragPoint_;
    QBasicTimer autoScroll_;
    QBasicTimer tripleClick_;
};

} // namespace query::toolkit::qt

#endif
