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
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

// ---- The view of a long log -----------------------------------------------------------

// Draws the memo's lines as the editor lays out its document: the same font, the document's
// margin, wrapping at the widget's width, one scroll step per text line. A position is a
// line number and a character index (UTF-16) within the line.
class TLogMemoView : public QAbstractScrollArea {
public:
    using TLines = TLogMemo::TLines;

    explicit TLogMemoView(TLogMemo* memo) : QAbstractScrollArea(memo), memo_(memo) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled);
        viewport()->setBackgroundRole(QPalette::Base);
        viewport()->setAutoFillBackground(true);
        viewport()->setCursor(Qt::IBeamCursor);
        hide();
    }

    const std::shared_ptr<const TLines>& Lines() const { return lines_; }

    void Show(std::shared_ptr<const TLines> lines) {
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
        auto at = [&](const TPos& p) {
            const QTextBlock block = doc->findBlockByNumber(p.line);
            return block.isValid() ? block.position() + std::min(p.column, block.length() - 1) : 0;
        };
        QTextCursor c(doc);
        c.setPosition(at(anchor_));
        c.setPosition(at(cursor_), QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
        editor.verticalScrollBar()->setValue(verticalScrollBar()->value());
    }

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
    struct TPos {
        int line = 0;
        int column = 0;
        bool operator==(const TPos&) const = default;
        auto operator<=>(const TPos&) const = default;
    };

    // ---- Rows: each line takes one row unless it wraps -----------------------------

    // The height of a laid-out text line with its leading (the editor's block lines).
    qreal RowHeight() const {
        if (rowHeight_ <= 0) {
            QTextLayout layout;
            LayOut(layout, QStringLiteral("0"));
            rowHeight_ = layout.lineCount() > 0 ? layout.lineAt(0).height() : QFontMetricsF(font()).lineSpacing();
        }
        return rowHeight_;
    }

    qreal AvailableWidth() const { return viewport()->width() - 2 * margin_; }

    int LineCount() const { return lines_ ? static_cast<int>(lines_->size()) : 0; }

    QString LineText(int line) const { return QString::fromStdString((*lines_)[static_cast<size_t>(line)]); }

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
    // than the viewport are laid out.
    void CountRows() {
        if (rowsValid_) return;
        rowsValid_ = true;
        rowStart_.clear();
        if (!lines_) return;
        const QFontMetricsF fm(font());
        qreal asciiWidest = 0;
        for (char16_t c = 0x20; c < 0x7F; ++c) asciiWidest = std::max(asciiWidest, fm.horizontalAdvance(QChar(c)));
        const qreal width = AvailableWidth();
        const bool wraps = option_.wrapMode() != QTextOption::NoWrap;
        const int count = LineCount();
        std::vector<int> extra;  // rows beyond the first, by line, only where there are any
        for (int i = 0; wraps && i < count; ++i) {
            const std::string& line = (*lines_)[static_cast<size_t>(i)];
            if (static_cast<qreal>(line.size()) * asciiWidest <= width &&
                std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                continue;
            const QString text = QString::fromStdString(line);
            if (fm.horizontalAdvance(text) <= width) continue;
            QTextLayout layout;
            LayOut(layout, text);
            if (layout.lineCount() <= 1) continue;
            if (extra.empty()) extra.assign(static_cast<size_t>(count), 0);
            extra[static_cast<size_t>(i)] = layout.lineCount() - 1;
        }
        if (extra.empty()) return;
        rowStart_.resize(static_cast<size_t>(count) + 1);
        int row = 0;
        for (int i = 0; i < count; ++i) {
            rowStart_[static_cast<size_t>(i)] = row;
            row += 1 + extra[static_cast<size_t>(i)];
        }
        rowStart_[static_cast<size_t>(count)] = row;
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

    int VisibleRows() const { return std::max(1, static_cast<int>(viewport()->height() / RowHeight())); }

    // Only on the screen: a window that is never shown (or not yet) has no width to wrap at
    // and counts no rows.
    void UpdateScrollBars() {
        if (!isVisible()) return;
        QScrollBar* v = verticalScrollBar();
        const int page = VisibleRows();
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
        if (!lines_ || lines_->empty()) return;
        const QRect clip = event->rect();
        const int firstRow = verticalScrollBar()->value();
        const int lastRow = firstRow + static_cast<int>(viewport()->height() / RowHeight()) + 1;
        const TPos from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
        const QPalette pal = palette();
        for (int line = LineOfRow(std::min(firstRow, RowCount() - 1)); line < LineCount(); ++line) {
            if (RowOfLine(line) > lastRow) break;
            QTextLayout layout;
            const QString text = LineText(line);
            LayOut(layout, text);
            QList<QTextLayout::FormatRange> selections;
            if (from != to && line >= from.line && line <= to.line) {
                QTextLayout::FormatRange r;
                r.start = line == from.line ? from.column : 0;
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

    void scrollContentsBy(int, int) override { viewport()->update(); }

    void showEvent(QShowEvent* event) override {
        QAbstractScrollArea::showEvent(event);
        rowsValid_ = false;
        UpdateScrollBars();
    }

    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        rowsValid_ = false;
        UpdateScrollBars();
    }

    void changeEvent(QEvent* event) override {
        QAbstractScrollArea::changeEvent(event);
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
        const int row = RowOfLine(p.line) + (l.isValid() ? l.lineNumber() : 0);
        QScrollBar* v = verticalScrollBar();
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
        const int row = std::clamp(first + static_cast<int>(std::floor(y / RowHeight())), 0, RowCount() - 1);
        const int line = LineOfRow(row);
        QTextLayout layout;
        LayOut(layout, LineText(line));
        const int sub = std::min(row - RowOfLine(line), layout.lineCount() - 1);
        const QTextLine l = layout.lineAt(std::max(sub, 0));
        const qreal x = point.x() - margin_ + horizontalScrollBar()->value();
        return {line, l.isValid() ? l.xToCursor(x) : 0};
    }

    QString SelectedText() const {
        const TPos from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
        if (from == to) return {};
        QString text;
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
        if (!text.isEmpty() && (mode == QClipboard::Clipboard || QGuiApplication::clipboard()->supportsSelection()))
            QGuiApplication::clipboard()->setText(text, mode);
    }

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
        QPointer<TLogMemo> memo = memo_;
        memo_->FillDocument();
        if (memo) QCoreApplication::sendEvent(memo.data(), event);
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
            if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) break;
            const int step = event->key() == Qt::Key_Up       ? -1
                             : event->key() == Qt::Key_Down   ? 1
                             : event->key() == Qt::Key_PageUp ? -rowsPerPage
                                                              : rowsPerPage;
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
            const int line = control ? (home ? 0 : LineCount() - 1) : cursor_.line;
            return MoveTo({line, home ? 0 : static_cast<int>(LineText(std::max(line, 0)).size())}, shift);
        }
        default: break;
        }
        // Keys that change nothing: the scroll area's own handling.
        const QString text = event->text();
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
        QPointer<TLogMemo> memo = memo_;
        memo_->FillDocument();
        if (!memo) return;
        QMenu* menu = memo->createStandardContextMenu(memo->viewport()->mapFromGlobal(global));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(global);
    }

private:
    TLogMemo* memo_;
    std::shared_ptr<const TLines> lines_;
    std::vector<int> rowStart_;  // first row of each line, and the row count; empty: one row a line
    bool rowsValid_ = false;
    mutable qreal rowHeight_ = 0;  // 0: to be measured
    qreal margin_ = 4;
    QTextOption option_;
    TPos cursor_, anchor_;
    bool selecting_ = false;
    bool cursorOn_ = true;
    QBasicTimer blink_;
};

// ---- The memo --------------------------------------------------------------------------

namespace {
size_t gDocumentLineLimit = TLogMemo::kDocumentLines;
}  // namespace

void TLogMemo::SetDocumentLineLimit(size_t lines) { gDocumentLineLimit = lines; }

TLogMemo::TLogMemo(QWidget* parent) : QPlainTextEdit(parent), view_(new TLogMemoView(this)) {
    // The editor raises its scroll bars as it lays them out: the view goes back on top.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        if (bar->parentWidget() && bar->parentWidget() != this) bar->parentWidget()->installEventFilter(this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (filling_) return;
        edited_ = true;
        // Text put into the document by other means replaces the drawn lines.
        if (view_->Lines()) CloseView();
    });
}

TLogMemo::~TLogMemo() = default;

void TLogMemo::SetDocumentText(const QString& text) {
    filling_ = true;
    setPlainText(text);
    filling_ = false;
}

void TLogMemo::ShowLines(std::shared_ptr<const TLines> lines) {
    if (!lines || lines->size() <= gDocumentLineLimit) {
        CloseView();
        SetDocumentText(lines ? LogText(*lines) : QString());
    } else {
        if (!document()->isEmpty()) SetDocumentText(QString());
        const bool focused = hasFocus();
        view_->Show(std::move(lines));
        setFocusProxy(view_);
        if (focused) view_->setFocus();
    }
    edited_ = false;
}

TLogMemo::TLines TLogMemo::Lines() const {
    if (view_->Lines()) return *view_->Lines();
    return MemoLines(toPlainText());
}

bool TLogMemo::DrawsLines() const { return view_->Lines() != nullptr; }

void TLogMemo::FillDocument() {
    if (!view_->Lines()) return;
    const bool focused = view_->hasFocus();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetDocumentText(LogText(*view_->Lines()));
    view_->HandOver(*this);
    QApplication::restoreOverrideCursor();
    CloseView();
    if (focused) setFocus();
}

void TLogMemo::CloseView() {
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
    if (event->type() == QEvent::ZOrderChange && view_->Lines()) view_->raise();
    return QPlainTextEdit::eventFilter(watched, event);
}

void TLogMemo::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    view_->raise();
}

void TLogMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange) view_->CopyLookOfMemo();
}

// ---- Text and lines --------------------------------------------------------------------

QString LogText(const std::vector<std::string>& lines) {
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
