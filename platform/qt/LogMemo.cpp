// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/LogMemo.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBasicTimer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimerEvent>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <new>

#include "platform/Dialogs.h"
#include "platform/MemoryRoom.h"
#include "platform/Parallel.h"
#include "platform/PlatformTexts.h"
#include "platform/qt/Translations.h"

// ---- The view of a long log -----------------------------------------------------------

// Draws the memo's lines as the editor lays out its document: the same font, the document's
// margin, wrapping at the widget's width, one scroll step per text line. A position is a
// line number and a character index (UTF-16) within the line.
class TLogMemoView : public QAbstractScrollArea {
public:
    // Built hidden as a child of the memo, which owns it through Qt's parent link. It takes the
    // focus and input method events itself, because it stands in front of the editor while it
    // shows lines.
    explicit TLogMemoView(TLogMemo* memo) : QAbstractScrollArea(memo), memo_(memo) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled);
        viewport()->setBackgroundRole(QPalette::Base);
        viewport()->setAutoFillBackground(true);
        viewport()->setCursor(Qt::IBeamCursor);
        hide();
    }

    const std::shared_ptr<const TLogLines>& Lines() const { return lines_; }

    // Shares the lines instead of copying them and drops all that was measured for the previous
    // ones. The look is copied before the widget is shown, since margin and wrap mode decide the
    // rows that showEvent counts; while the memo is hidden, the scroll bars wait for that event.
    void Show(std::shared_ptr<const TLogLines> lines) {
        lines_ = std::move(lines);
        cursor_ = anchor_ = {0, 0};
        rowsValid_ = false;
        rowHeight_ = 0;
        CopyLookOfMemo();
        setGeometry(memo_->rect());
        show();
        raise();
        verticalScrollBar()->setValue(0);
        UpdateScrollBars();
        viewport()->update();
    }

    // Releasing the lines is what marks the view as unused: TLogMemo tests Lines() for null
    // everywhere. The row table is shrunk too, as clear() alone would keep its memory.
    void Close() {
        lines_.reset();
        rowStart_.clear();
        rowStart_.shrink_to_fit();
        blink_.stop();
        hide();
    }

    // The editor's cursor and selection at the view's, and its first line at the view's.
    void HandOver(QPlainTextEdit& editor) const {
        QTextDocument* doc = editor.document();
        // A block's length counts its closing separator, so length() - 1 is the last position on
        // the line: for "abc" the length is 4 and the column is held to 3. A missing block maps to
        // the document's start.
        auto at = [&](const TPos& p) {
            const QTextBlock block = doc->findBlockByNumber(p.line);
            return block.isValid() ? block.position() + std::min(p.column, block.length() - 1) : 0;
        };
        QTextCursor c(doc);
        // The anchor goes first and the cursor follows with KeepAnchor, so the selection keeps its
        // direction and Shift with an arrow key goes on from the same end.
        c.setPosition(at(anchor_));
        c.setPosition(at(cursor_), QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
        editor.verticalScrollBar()->setValue(verticalScrollBar()->value());
    }

    // Frame, scroll bar policies, margin and wrap option all affect where a line breaks. The
    // cached rows are not reset here; Show does that itself.
    void CopyLookOfMemo() {
        setFrameStyle(memo_->frameStyle());
        setLineWidth(memo_->lineWidth());
        setMidLineWidth(memo_->midLineWidth());
        setVerticalScrollBarPolicy(memo_->verticalScrollBarPolicy());
        setHorizontalScrollBarPolicy(memo_->horizontalScrollBarPolicy());
        margin_ = memo_->document()->documentMargin();
        option_ = memo_->document()->defaultTextOption();
        option_.setWrapMode(memo_->lineWrapMode() == QPlainTextEdit::NoWrap ? QTextOption::NoWrap
                                                                            : memo_->wordWrapMode());
    }

protected:
    // The defaulted comparison goes through the members in their order, line before column, so
    // std::min and std::max of cursor and anchor give the start and end of the selection. Swapping
    // the members would break that.
    struct TPos {
        int line = 0;
        int column = 0;
        bool operator==(const TPos&) const = default;
        auto operator<=>(const TPos&) const = default;
    };

    // ---- Rows: each line takes one row unless it wraps -----------------------------

    // The height of a laid-out text line with its leading (the editor's block lines).
    qreal RowHeight() const {
        // Measured through LayOut, so that it agrees with the painted lines, and cached until a
        // font or style change or a new Show sets it back to 0.
        if (rowHeight_ <= 0) {
            QTextLayout layout;
            LayOut(layout, QStringLiteral("0"));
            rowHeight_ = layout.lineCount() > 0 ? layout.lineAt(0).height() : QFontMetricsF(font()).lineSpacing();
        }
        return rowHeight_;
    }

    qreal AvailableWidth() const { return viewport()->width() - 2 * margin_; }

    int LineCount() const { return lines_ ? static_cast<int>(lines_->Count()) : 0; }

    QString LineText(int line) const { return QString::fromStdString(lines_->Line(static_cast<size_t>(line))); }

    // Painting, hit testing and row counting all go through this one layout, so they agree on
    // where a line wraps. Each text line is placed below the one before, with its leading counted
    // in.
    void LayOut(QTextLayout& layout, const QString& text) const {
        layout.setText(text);
        layout.setFont(font());
        layout.setTextOption(option_);
        layout.beginLayout();
        qreal y = 0;
        const qreal width = AvailableWidth();
        for (;;) {
            QTextLine l = layout.createLine();
            if (!l.isValid()) break;
            l.setLeadingIncluded(true);
            l.setLineWidth(width);
            l.setPosition(QPointF(0, y));
            y += l.height();
        }
        layout.endLayout();
    }

    // The rows of every line, from a bound of each line's width: a line of ASCII characters
    // is no wider than its length times the widest of them; only the lines that may be wider
    // than the viewport are laid out. A table whose rows have a known bound is passed over
    // whole; the other lines are measured side by side on the machine's cores.
    void CountRows() {
        if (rowsValid_) return;
        // Set before the work, because the early returns below are valid results too: they leave
        // rowStart_ empty, which means that row and line numbers are the same.
        rowsValid_ = true;
        rowStart_.clear();
        if (!lines_) return;
        const QFontMetricsF fm(font());
        qreal asciiWidest = 0;
        for (char16_t c = 0x20; c < 0x7F; ++c) asciiWidest = std::max(asciiWidest, fm.horizontalAdvance(QChar(c)));
        const qreal width = AvailableWidth();
        const bool wraps = option_.wrapMode() != QTextOption::NoWrap;
        const size_t count = lines_->Count();
        if (!wraps || count == 0) return;
        // With a widest character of 10 pixels and a width of 600, 60 bytes fit and 61 do not. The
        // test only errs towards measuring: a line of 61 narrow characters is looked at again
        // below.
        auto fits = [&](size_t bytes) { return static_cast<qreal>(bytes) * asciiWidest <= width; };
        // The lines that may wrap, block by block.
        constexpr size_t kBlock = 8192;
        constexpr double kLineCost = 30;  // formatting a table row, in kernel evaluations
        // Rounded up so that a partly filled last block counts: 20000 lines make 3 blocks.
        const size_t blocks = (count + kBlock - 1) / kBlock;
        // One list for each block, so the parallel workers write to separate vectors and need no
        // lock, and reading the blocks in order gives the lines in ascending order.
        std::vector<std::vector<int>> mayWrap(blocks);
        ParallelFor(blocks, kLineCost * kBlock, [&](size_t b) {
            std::string line;
            const size_t to = std::min(count, (b + 1) * kBlock);
            for (size_t i = b * kBlock; i < to;) {
                size_t end = i + 1;
                const size_t bound = lines_->AsciiBound(i, end);
                if (bound != std::string::npos && fits(bound)) {
                    i = std::min(end, to);
                    continue;
                }
                line.clear();
                lines_->AppendLine(i, line);
                // A line with other than ASCII characters is kept whatever its length, since the
                // widest ASCII character is no bound for its glyphs.
                if (!fits(line.size()) ||
                    !std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                    mayWrap[b].push_back(static_cast<int>(i));
                ++i;
            }
        });
        std::vector<int> extra;  // rows beyond the first, by line, only where there are any
        for (const std::vector<int>& block : mayWrap) {
            for (const int i : block) {
                // Back on the calling thread, the few candidates get their real width first, and
                // only those still too wide pay for a full layout.
                const QString text = LineText(i);
                if (fm.horizontalAdvance(text) <= width) continue;
                QTextLayout layout;
                LayOut(layout, text);
                if (layout.lineCount() <= 1) continue;
                // Allocated at the first line that really wraps; a log without one needs neither
                // this table nor rowStart_.
                if (extra.empty()) extra.assign(count, 0);
                extra[static_cast<size_t>(i)] = layout.lineCount() - 1;
            }
        }
        if (extra.empty()) return;
        // Running sums with one entry more than there are lines: extra rows {0, 2, 0} give starts
        // {0, 1, 4, 5}, where the last entry is the total that RowCount returns.
        rowStart_.resize(count + 1);
        int row = 0;
        for (size_t i = 0; i < count; ++i) {
            rowStart_[i] = row;
            row += 1 + extra[i];
        }
        rowStart_[count] = row;
    }

    int RowCount() {
        CountRows();
        return rowStart_.empty() ? LineCount() : rowStart_.back();
    }
    int RowOfLine(int line) {
        CountRows();
        return rowStart_.empty() ? line : rowStart_[static_cast<size_t>(line)];
    }
    int LineOfRow(int row) {
        CountRows();
        if (rowStart_.empty()) return row;
        const auto it = std::upper_bound(rowStart_.begin(), rowStart_.end() - 1, row);
        return static_cast<int>(it - rowStart_.begin()) - 1;
    }

    // Whole rows only, and at least 1, so that paging and the scroll range still work in a
    // viewport lower than one row.
    int VisibleRows() const { return std::max(1, static_cast<int>(viewport()->height() / RowHeight())); }

    // Only on the screen: a window that is never shown (or not yet) has no width to wrap at
    // and counts no rows.
    void UpdateScrollBars() {
        if (!isVisible()) return;
        QScrollBar* v = verticalScrollBar();
        const int page = VisibleRows();
        // The value is the first visible row, so the range ends where the last page is full: 100
        // rows with 10 on the page scroll up to 90.
        v->setRange(0, std::max(0, RowCount() - page));
        v->setPageStep(page);
        v->setSingleStep(1);
        horizontalScrollBar()->setRange(0, 0);
    }

    // The y of a line's first row in the viewport.
    qreal LineTop(int line) {
        const int first = verticalScrollBar()->value();
        return (RowOfLine(line) - first) * RowHeight() + (first == 0 ? margin_ : 0);
    }

    // ---- Painting ------------------------------------------------------------------

    void paintEvent(QPaintEvent* event) override {
        QPainter p(viewport());
        if (!lines_ || lines_->Empty()) return;
        const QRect clip = event->rect();
        const int firstRow = verticalScrollBar()->value();
        // One row more than fits whole, so that a row cut by the lower edge is painted as well.
        const int lastRow = firstRow + static_cast<int>(viewport()->height() / RowHeight()) + 1;
        const TPos from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
        const QPalette pal = palette();
        // Starts at the line that holds the first visible row, even if that line begins above it;
        // the clip hides its upper rows. The row is held to the last one in case the scroll value
        // lies beyond the rows.
        for (int line = LineOfRow(std::min(firstRow, RowCount() - 1)); line < LineCount(); ++line) {
            if (RowOfLine(line) > lastRow) break;
            QTextLayout layout;
            const QString text = LineText(line);
            LayOut(layout, text);
            QList<QTextLayout::FormatRange> selections;
            if (from != to && line >= from.line && line <= to.line) {
                QTextLayout::FormatRange r;
                r.start = line == from.line ? from.column : 0;
                // A line the selection runs past is marked one position beyond its text, so that
                // an empty line inside the selection does not get a range of length zero.
                const int end = line == to.line ? to.column : static_cast<int>(text.size()) + 1;
                r.length = end - r.start;
                r.format.setBackground(pal.brush(QPalette::Highlight));
                r.format.setForeground(pal.brush(QPalette::HighlightedText));
                selections.append(r);
            }
            const QPointF at(margin_ - horizontalScrollBar()->value(), LineTop(line));
            p.setPen(pal.color(QPalette::Text));
            layout.draw(&p, at, selections, clip);
            if (line == cursor_.line && hasFocus() && cursorOn_)
                layout.drawCursor(&p, at, cursor_.column, memo_->cursorWidth());
        }
    }

    // Repaints everything instead of shifting pixels: the step between row 0 and row 1 also takes
    // the margin away, so it is larger than a plain row.
    void scrollContentsBy(int, int) override { viewport()->update(); }

    void showEvent(QShowEvent* event) override {
        QAbstractScrollArea::showEvent(event);
        // The scroll bars are left alone while the view is hidden, and the width may have changed
        // since the last count, so the rows are counted afresh here.
        rowsValid_ = false;
        UpdateScrollBars();
    }

    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        // A new width can move every line break, so the row table is dropped before the scroll
        // range is worked out from it.
        rowsValid_ = false;
        UpdateScrollBars();
    }

    void changeEvent(QEvent* event) override {
        QAbstractScrollArea::changeEvent(event);
        // Both caches depend on the font: the row height directly, the row table through the
        // character widths.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            rowsValid_ = false;
            rowHeight_ = 0;
            UpdateScrollBars();
            viewport()->update();
        }
    }

    // ---- The text cursor --------------------------------------------------------------

    void focusInEvent(QFocusEvent* event) override {
        QAbstractScrollArea::focusInEvent(event);
        RestartBlink();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QAbstractScrollArea::focusOutEvent(event);
        blink_.stop();
        viewport()->update();
    }
    // Shows the cursor at once and begins a new period, so it stays visible while it is being
    // moved. The flash time covers on and off, hence the half: 1000 ms toggles every 500. With a
    // flash time of 0 no timer is started here.
    void RestartBlink() {
        cursorOn_ = true;
        const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
        if (period > 0) blink_.start(period, this);
        viewport()->update();
    }
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
        cursorOn_ = !cursorOn_;
        viewport()->update();
    }

    // All cursor moves by key and mouse end here, and callers may pass positions out of range:
    // going up from column 40 to a line of 12 characters lands on column 12. The shortened column
    // is what gets stored. Without keepAnchor the selection collapses to the new position.
    void MoveTo(TPos p, bool keepAnchor) {
        const int count = LineCount();
        if (count == 0) return;
        p.line = std::clamp(p.line, 0, count - 1);
        p.column = std::clamp(p.column, 0, static_cast<int>(LineText(p.line).size()));
        cursor_ = p;
        if (!keepAnchor) anchor_ = p;
        // Keep the cursor's row on the screen.
        QTextLayout layout;
        LayOut(layout, LineText(p.line));
        const QTextLine l = layout.lineForTextPosition(p.column);
        // In a wrapped line the cursor's row is the line's first row plus the number of the layout
        // line that holds the column.
        const int row = RowOfLine(p.line) + (l.isValid() ? l.lineNumber() : 0);
        QScrollBar* v = verticalScrollBar();
        // Scrolls no further than needed: with 10 visible rows, a cursor on row 25 below the page
        // sets the value to 16, which makes row 25 the last one shown.
        if (row < v->value())
            v->setValue(row);
        else if (row >= v->value() + VisibleRows())
            v->setValue(row - VisibleRows() + 1);
        RestartBlink();
    }

    // The position under a point of the viewport.
    TPos PosAt(const QPoint& point) {
        const int count = LineCount();
        if (count == 0) return {};
        const int first = verticalScrollBar()->value();
        const qreal y = point.y() - (first == 0 ? margin_ : 0);
        // Floor and not truncation, so that a point just above the viewport gives the row before
        // the first: y = -3 is row -1 from there, where a plain cast would give 0. The clamp then
        // keeps the row inside the log.
        const int row = std::clamp(first + static_cast<int>(std::floor(y / RowHeight())), 0, RowCount() - 1);
        const int line = LineOfRow(row);
        QTextLayout layout;
        LayOut(layout, LineText(line));
        // The row within a wrapped line, limited to the lines the layout has, so a click picks the
        // right part of the text.
        const int sub = std::min(row - RowOfLine(line), layout.lineCount() - 1);
        const QTextLine l = layout.lineAt(std::max(sub, 0));
        const qreal x = point.x() - margin_ + horizontalScrollBar()->value();
        return {line, l.isValid() ? l.xToCursor(x) : 0};
    }

    QString SelectedText() const {
        const TPos from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
        if (from == to) return {};
        QString text;
        // Columns are half open and lines are joined by LF: from {0, 1} to {1, 1} in "abc", "de"
        // gives "bc", a break and "d".
        for (int line = from.line; line <= to.line; ++line) {
            const QString t = LineText(line);
            const int start = line == from.line ? from.column : 0;
            const int end = line == to.line ? to.column : static_cast<int>(t.size());
            text += t.mid(start, end - start);
            if (line != to.line) text += QChar('\n');
        }
        return text;
    }

    void Copy(QClipboard::Mode mode) const {
        const QString text = SelectedText();
        // An empty selection leaves the clipboard as it was, and the mouse selection is set only
        // on platforms that have one.
        if (!text.isEmpty() && (mode == QClipboard::Clipboard || QGuiApplication::clipboard()->supportsSelection()))
            QGuiApplication::clipboard()->setText(text, mode);
    }

    // Sets the two ends directly instead of calling MoveTo, which would scroll to the end of the
    // log.
    void SelectAll() {
        if (LineCount() == 0) return;
        anchor_ = {0, 0};
        cursor_ = {LineCount() - 1, static_cast<int>(LineText(LineCount() - 1).size())};
        Copy(QClipboard::Selection);
        viewport()->update();
    }

    // ---- Keys and mouse ------------------------------------------------------------

    // An edit: the editor takes over and gets the event.
    template <class TEvent>
    void HandOverAndSend(TEvent* event) {
        // FillDocument can open dialogs and process events, in which the memo, and this view with
        // it, may be destroyed. The guarded pointer turns null then, so after the call only locals
        // are used. If the fill is refused, the event is dropped.
        QPointer<TLogMemo> memo = memo_;
        const bool filled = memo_->FillDocument();
        if (memo && filled) QCoreApplication::sendEvent(memo.data(), event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const int rowsPerPage = VisibleRows();
        if (event == QKeySequence::Copy) return Copy(QClipboard::Clipboard);
        if (event == QKeySequence::SelectAll) return SelectAll();
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // With any other modifier the key leaves the switch for the general handling below.
            // The keypad flag is let through so that the keypad's arrows work too.
            if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) break;
            const int step = event->key() == Qt::Key_Up       ? -1
                             : event->key() == Qt::Key_Down   ? 1
                             : event->key() == Qt::Key_PageUp ? -rowsPerPage
                                                              : rowsPerPage;
            // The cursor steps by log lines, not by wrapped rows. Paging scrolls the view by a
            // page first, and MoveTo then corrects the scroll value if the cursor's row is still
            // outside.
            const int line = std::clamp(cursor_.line + step, 0, std::max(LineCount() - 1, 0));
            if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
            return MoveTo({line, cursor_.column}, shift);
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) break;
            TPos p = cursor_;
            if (event->key() == Qt::Key_Left) {
                // At the start of a line, Left goes to the end of the line above; Right does the
                // opposite at a line's end. At either end of the log the position stays.
                if (p.column > 0)
                    --p.column;
                else if (p.line > 0)
                    p = {p.line - 1, static_cast<int>(LineText(p.line - 1).size())};
            } else {
                if (p.column < static_cast<int>(LineText(p.line).size()))
                    ++p.column;
                else if (p.line + 1 < LineCount())
                    p = {p.line + 1, 0};
            }
            return MoveTo(p, shift);
        }
        case Qt::Key_Home:
        case Qt::Key_End: {
            const bool control = event->modifiers() & Qt::ControlModifier;
            if (event->modifiers() & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier)) break;
            const bool home = event->key() == Qt::Key_Home;
            // With Ctrl the target is the first or last line of the log; without it, the start or
            // end of the whole line, even when the line wraps over several rows.
            const int line = control ? (home ? 0 : LineCount() - 1) : cursor_.line;
            return MoveTo({line, home ? 0 : static_cast<int>(LineText(std::max(line, 0)).size())}, shift);
        }
        default: break;
        }
        // Keys that change nothing: the scroll area's own handling.
        const QString text = event->text();
        // Return, Backspace and Delete are named by key because their text is not printable, and
        // the shortcuts because Ctrl combinations give no printable text. Other keys stay with the
        // view, so the document is not filled for them.
        const bool edits = (!text.isEmpty() && text.at(0).isPrint()) || event->key() == Qt::Key_Return ||
                           event->key() == Qt::Key_Enter || event->key() == Qt::Key_Backspace ||
                           event->key() == Qt::Key_Delete || event == QKeySequence::Paste ||
                           event == QKeySequence::Cut || event == QKeySequence::Undo || event == QKeySequence::Redo;
        if (edits) return HandOverAndSend(event);
        QAbstractScrollArea::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override { HandOverAndSend(event); }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            selecting_ = true;
            MoveTo(PosAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!selecting_) return;
        const QPoint point = event->position().toPoint();
        QScrollBar* v = verticalScrollBar();
        // Dragging beyond the upper or lower edge scrolls one row for each mouse move, before the
        // position is taken, so the selection grows along with the scrolling.
        if (point.y() < 0)
            v->setValue(v->value() - 1);
        else if (point.y() > viewport()->height())
            v->setValue(v->value() + 1);
        MoveTo(PosAt(point), true);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && selecting_) {
            selecting_ = false;
            Copy(QClipboard::Selection);
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

    void contextMenuEvent(QContextMenuEvent* event) override {
        // The editor's own menu (undo, cut, paste ... act on its document).
        const QPoint global = event->globalPos();
        // As with an edit, the memo may be gone after the fill. The menu is opened without waiting
        // for it, so it has to delete itself on closing.
        QPointer<TLogMemo> memo = memo_;
        const bool filled = memo_->FillDocument();
        if (!memo || !filled) return;
        QMenu* menu = memo->createStandardContextMenu(memo->viewport()->mapFromGlobal(global));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(global);
    }

private:
    TLogMemo* memo_;
    std::shared_ptr<const TLogLines> lines_;
    // Use it through RowOfLine, LineOfRow and RowCount, which bring it up to date first.
    std::vector<int> rowStart_;  // first row of each line, and the row count; empty: one row a line
    bool rowsValid_ = false;
    mutable qreal rowHeight_ = 0;  // 0: to be measured
    qreal margin_ = 4;
    QTextOption option_;
    // The anchor is the end that stays put while a selection is extended; when both are equal,
    // nothing is selected.
    TPos cursor_, anchor_;
    bool selecting_ = false;
    bool cursorOn_ = true;
    QBasicTimer blink_;
};

// ---- The memo --------------------------------------------------------------------------

namespace {

// These limits are shared by all memos of the process; the static setters change them.
size_t gDocumentLineLimit = TLogMemo::kDocumentLines;
size_t gProgressLineLimit = TLogMemo::kProgressLines;
size_t gLongEditLineLimit = TLogMemo::kLongEditLines;
constexpr long double kFillSecondsPerLine = 3.5e-6L;
// A negative value means not set, and DocumentFits then asks for the real memory; 0 is a valid
// setting that leaves no room at all.
long double gDocumentRoomForTests = -1;

// What the editor's document takes: its blocks (a block a line, with its layout) and the
// text, held three times while it goes in (the lines' bytes, the UTF-16 text, the
// document's own copy).
constexpr long double kDocumentBytesPerLine = 1024;
constexpr long double kDocumentBytesPerCharacter = 8;

// The memory left to the process: the machine's, or less where its own limits on the
// address space or its data (ulimit -v, ulimit -d) leave less room beyond what it uses.
// Negative when unknown.
long double MemoryRoom() { return memoryroom::MemoryRoomBytes(); }

// A bound of the bytes of the lines' text, from the tables' bounds where they have one.
size_t TextBytesBound(const TLogLines& lines) {
    size_t bytes = 0;
    for (size_t i = 0, end = 0; i < lines.Count(); i = end) {
        const size_t bound = lines.AsciiBound(i, end);
        // The added 1 is the line break. A run of 1000 rows bounded by 60 bytes counts as 61,000
        // without formatting any of them; a line without a bound is formatted to get its size.
        bytes += bound != std::string::npos ? (bound + 1) * (end - i) : lines.Line(i).size() + 1;
    }
    return bytes;
}

// The memo's text of the lines (joined by LF).
QString DocumentText(const TLogLines& lines) {
    std::string text;
    lines.AppendText(0, lines.Count(), "\n", text);
    if (!text.empty()) text.pop_back();  // no break after the last line
    return QString::fromStdString(text);
}

}  // namespace

void TLogMemo::SetDocumentLineLimit(size_t lines) { gDocumentLineLimit = lines; }
void TLogMemo::SetProgressLineLimit(size_t lines) { gProgressLineLimit = lines; }
void TLogMemo::SetDocumentRoomForTests(long double bytes) { gDocumentRoomForTests = bytes; }

// Compares the estimate with the room before any work is done, so that a document too large is
// refused instead of failing halfway through.
bool TLogMemo::DocumentFits(size_t lines, size_t characters) {
    const long double room = gDocumentRoomForTests >= 0 ? gDocumentRoomForTests : MemoryRoom();
    if (room < 0) return true;  // unknown: the allocation itself decides
    return static_cast<long double>(lines) * kDocumentBytesPerLine +
               static_cast<long double>(characters) * kDocumentBytesPerCharacter <=
           room;
}

TLogMemo::TLogMemo(QWidget* parent) : QPlainTextEdit(parent), view_(new TLogMemoView(this)) {
    // The editor raises its scroll bars as it lays them out: the view goes back on top.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        if (bar->parentWidget() && bar->parentWidget() != this) bar->parentWidget()->installEventFilter(this);
    // filling_ tells the memo's own text changes from those of the user or other code; only the
    // latter count as edits and close the view.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (filling_) return;
        edited_ = true;
        // Text put into the document by other means replaces the drawn lines.
        if (view_->Lines()) CloseView();
    });
}

TLogMemo::~TLogMemo() = default;

// The flag is cleared on both ways out, or later edits would go unnoticed. After false the
// document may hold anything; ShowLines empties it then.
bool TLogMemo::SetDocumentText(const QString& text) {
    filling_ = true;
    try {
        setPlainText(text);
    } catch (const std::bad_alloc&) {
        filling_ = false;
        return false;
    }
    filling_ = false;
    return true;
}

// True only for a hidden memo whose window is marked as not to be shown on the screen. A memo that
// is merely hidden gets its document straight away.
bool TLogMemo::OffScreen() const { return !isVisible() && window()->testAttribute(Qt::WA_DontShowOnScreen); }

void TLogMemo::ShowLines(const std::shared_ptr<const TLines>& lines) {
    auto own = std::make_shared<TLogLines>();
    if (lines)
        for (const std::string& line : *lines) own->AddLine(line);
    ShowLines(std::shared_ptr<const TLogLines>(std::move(own)));
}

// Ends in one of two states: the text is in the document and the view is closed, or the document
// is empty and the view draws the shared lines. Too many lines, no screen, too little memory or a
// failed allocation all lead to the second. Null lines count as none and give an empty document.
void TLogMemo::ShowLines(std::shared_ptr<const TLogLines> lines) {
    waitsForScreen_ = false;
    const size_t count = lines ? lines->Count() : 0;
    bool document = count <= gDocumentLineLimit;
    if (document && count > 0) {
        // A window that is never shown spends nothing on its memo; the view stands in until
        // the memo is shown. A document the memory cannot hold is not begun.
        if (OffScreen()) {
            waitsForScreen_ = true;
            document = false;
        } else {
            document = DocumentFits(count, TextBytesBound(*lines));
        }
    }
    if (document) {
        CloseView();
        if (!SetDocumentText(lines ? DocumentText(*lines) : QString())) {
            SetDocumentText(QString());
            document = false;
        }
    }
    if (!document) {
        // Written with this-> because the local flag hides the method's name. The old text must
        // go, as the view would otherwise stand before a document with other content.
        if (!this->document()->isEmpty()) SetDocumentText(QString());
        // Read before the proxy is set, since hasFocus() follows the proxy and would then ask
        // about the view.
        const bool focused = hasFocus();
        view_->Show(std::move(lines));
        setFocusProxy(view_);
        if (focused) view_->setFocus();
    }
    // Last, so that newly shown lines count as unedited whichever way they were put up.
    edited_ = false;
}

TLogMemo::TLines TLogMemo::Lines() const {
    if (view_->Lines()) return view_->Lines()->ToVector();
    return MemoLines(toPlainText());
}

bool TLogMemo::DrawsLines() const { return view_->Lines() != nullptr; }

// On false the caller's lines are untouched, so the view can go on drawing them. Below the
// progress limit the text goes in at one go.
bool TLogMemo::FillFromLines(const TLogLines& lines) {
    const size_t count = lines.Count();
    if (!DocumentFits(count, TextBytesBound(lines))) {
        MessageDlg(kLogMemoryMessage, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return false;
    }
    if (count < gProgressLineLimit) return SetDocumentText(DocumentText(lines));

    // In steps, with the progress box: its Cancel empties the document again.
    QProgressDialog box(ProgramText(kLogFillText), ProgramText(kCancelButtonText), 0, 1000, this);
    box.setObjectName(QString::fromUtf8(kProgressObjectName));
    box.setWindowTitle(ProgramText(kLogFillTitle));
    box.setWindowModality(Qt::ApplicationModal);
    // Shown at once instead of after Qt's own delay, and kept open when it reaches its maximum,
    // since the loop itself decides when the work is over.
    box.setMinimumDuration(0);
    box.setAutoClose(false);
    box.setAutoReset(false);
    // Makes dismissing the box count as Cancel, which is what wasCanceled() reports to the loop.
    QObject::connect(&box, &QDialog::rejected, &box, &QProgressDialog::cancel);
    box.show();
    QApplication::processEvents();

    constexpr size_t kStepLines = 20000;
    // Undo is off during the inserts so that the steps are not recorded, and the earlier setting
    // comes back after success, Cancel and failure alike.
    const bool undo = document()->isUndoRedoEnabled();
    bool complete = !box.wasCanceled();
    filling_ = true;
    try {
        setPlainText(QString());
        document()->setUndoRedoEnabled(false);
        QTextCursor cursor(document());
        std::string text;
        // 50,000 lines go in as steps ending at 20,000, 40,000 and 50,000, and the bar shows 400,
        // 800 and 1000. Events are processed after each step, which is when a click on Cancel is
        // seen.
        for (size_t from = 0; complete && from < count; from += kStepLines) {
            const size_t to = std::min(count, from + kStepLines);
            text.clear();
            lines.AppendText(from, to, "\n", text);
            // The earlier steps keep their final break, so that the next one begins on a new line.
            if (to == count) text.pop_back();  // no break after the last line
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QString::fromStdString(text));
            box.setValue(static_cast<int>(static_cast<long double>(to) * 1000 / static_cast<long double>(count)));
            QApplication::processEvents();
            complete = !box.wasCanceled();
        }
    } catch (const std::bad_alloc&) {
        complete = false;
    }
    // Emptied while filling_ is still set; otherwise the change would count as an edit and close
    // the view that still has to show the lines.
    if (!complete) setPlainText(QString());
    document()->setUndoRedoEnabled(undo);
    filling_ = false;
    return complete;
}

void TLogMemo::SetLongEditLineLimit(size_t lines) { gLongEditLineLimit = lines; }

// True means go on with the edit. Logs under the limit that fit in memory are not asked about.
bool TLogMemo::AskBeforeALongEdit(const TLogLines& lines) {
    const size_t count = lines.Count();
    const size_t characters = TextBytesBound(lines);
    const bool fits = DocumentFits(count, characters);
    if (fits && count < gLongEditLineLimit) return true;
    // What the first edit takes: about 3.5 microseconds and the document's bytes a line.
    const long double seconds = static_cast<long double>(count) * kFillSecondsPerLine;
    const long double bytes = static_cast<long double>(count) * kDocumentBytesPerLine +
                              static_cast<long double>(characters) * kDocumentBytesPerCharacter;
    const std::string text = LongEditMessage(count, seconds, bytes, fits);
    // Yes saves instead, No edits all the same and Cancel does neither. No is offered only when
    // the document fits, and the final return checks that again.
    const TModalResult answer = fits ? MessageDlg(text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo,
                                                                                     TMsgDlgBtn::mbCancel})
                                     : MessageDlg(text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbCancel});
    if (answer == TModalResult::mrYes) {
        if (OnSaveInstead) OnSaveInstead();
        return false;
    }
    return fits && answer == TModalResult::mrNo;
}

std::string LongEditMessage(size_t lines, long double seconds, long double bytes, bool fits) {
    std::string text = kLongLogHead + std::to_string(lines) + kLongLogLinesText;
    // Time and size are rounded up, so a short wait reads as 1 second and not 0; 1,000,000 lines
    // at 3.5 microseconds read as 4.
    if (fits) {
        text += kLongLogTimeHead + std::to_string(static_cast<long long>(std::ceil(seconds))) + kLongLogTimeMiddle +
                std::to_string(static_cast<long long>(std::ceil(bytes / (1024.0L * 1024.0L)))) + kLongLogTimeTail;
        text += kLongLogSaveQuestion;
    } else {
        text += kLongLogNoRoomHead + std::to_string(static_cast<long long>(std::ceil(bytes / (1024.0L * 1024.0L)))) +
                kLongLogNoRoomTail;
        text += kLongLogSaveOnlyQuestion;
    }
    return text;
}

// True means the text is in the document and the editor can take the event, also when it was there
// already. After a refusal, Cancel or failure the view stays up with its lines and gets its focus
// back.
bool TLogMemo::FillDocument() {
    if (!view_->Lines()) return true;
    const bool focused = view_->hasFocus();
    // An own reference keeps the lines alive while events run during the fill and after CloseView
    // lets go of the view's.
    const std::shared_ptr<const TLogLines> lines = view_->Lines();
    if (!AskBeforeALongEdit(*lines)) {
        if (focused) view_->setFocus();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool filled = FillFromLines(*lines);
    QApplication::restoreOverrideCursor();
    if (!filled) {
        if (focused) view_->setFocus();
        return false;
    }
    // Taken over while the view is still open, with its cursor and scroll value as the user left
    // them.
    view_->HandOver(*this);
    CloseView();
    // Only after CloseView has removed the focus proxy, as setFocus() would otherwise go to the
    // view again.
    if (focused) setFocus();
    return true;
}

// Can be called at any time: with no lines shown it only cancels the wait for the screen.
void TLogMemo::CloseView() {
    waitsForScreen_ = false;
    if (!view_->Lines()) return;
    setFocusProxy(nullptr);
    view_->Close();
}

void TLogMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    view_->setGeometry(rect());
    view_->raise();  // above the scroll bars, which the editor raises as it lays them out
}

bool TLogMemo::eventFilter(QObject* watched, QEvent* event) {
    // The watched widgets are the containers of the scroll bars. When one of them is raised the
    // view goes above it again; the event itself is passed on.
    if (event->type() == QEvent::ZOrderChange && view_->Lines()) view_->raise();
    return QPlainTextEdit::eventFilter(watched, event);
}

void TLogMemo::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    // A short log held for a window that was not on the screen goes into the document now.
    if (waitsForScreen_ && view_->Lines()) ShowLines(std::shared_ptr<const TLogLines>(view_->Lines()));
    view_->raise();
}

void TLogMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange) view_->CopyLookOfMemo();
}

// ---- Text and lines --------------------------------------------------------------------

QString LogText(const std::vector<std::string>& lines) {
    // Counts one break for each line, so the string is allocated once. Breaks go only between
    // lines: "a" and "b" give three characters.
    size_t size = 0;
    for (const auto& line : lines) size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return QString::fromStdString(text);
}

std::vector<std::string> MemoLines(const QString& text) {
    // Empty lines in the middle are kept: "a", two breaks, "b" and a final break give "a", "" and
    // "b". A text of one single break gives one empty line.
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    const std::string all = text.toStdString();
    size_t start = 0;
    while (true) {
        const size_t end = all.find('\n', start);
        if (end == std::string::npos) {
            // A break at the very end does not begin a further line (as the memo counts).
            if (start < all.size()) lines.push_back(all.substr(start));
            break;
        }
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
