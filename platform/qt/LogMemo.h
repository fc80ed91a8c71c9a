// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LogMemo: the memo TLogMemo that shows the operations log. It is a plain-text editor (the
// user may edit the log's text) that holds a text document for a log of up to
// kDocumentLines lines. A longer log is drawn straight from the log's lines by a view that
// covers the memo's whole area, draws only the lines on the screen, and scrolls, selects
// and copies as the editor does; the first edit fills the editor's document from those
// lines and hands the keys over to it. So a report of hundreds of thousands of lines shows
// at once, and a window that is never shown spends nothing on them.

#include <QPlainTextEdit>

#include <memory>
#include <string>
#include <vector>

class TLogMemoView;

class TLogMemo : public QPlainTextEdit {
public:
    using TLines = std::vector<std::string>;
    // Up to this many lines the editor's document holds the text (filling it takes about
    // 3.5 microseconds a line).
    static constexpr size_t kDocumentLines = 50000;
    // The limit in force (tests lower it to see the view with a few lines).
    static void SetDocumentLineLimit(size_t lines);

    explicit TLogMemo(QWidget* parent = nullptr);
    ~TLogMemo() override;

    // Shows these lines (UTF-8), scrolled to the top, and forgets the user's edits.
    void ShowLines(std::shared_ptr<const TLines> lines);
    // The lines as the memo shows them, the user's edits included.
    TLines Lines() const;
    // Whether the user changed the text since ShowLines; ClearEdited forgets it.
    bool Edited() const { return edited_; }
    void ClearEdited() { edited_ = false; }
    // Whether the lines are drawn by the view (no document yet).
    bool DrawsLines() const;
    // Fills the document from the drawn lines, with the view's scroll position, cursor and
    // selection, and lets the editor take over. Nothing when the document holds the text.
    void FillDocument();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetDocumentText(const QString& text);
    void CloseView();

    TLogMemoView* view_ = nullptr;
    bool filling_ = false;  // the memo itself is changing the document
    bool edited_ = false;
};

// The log's lines as the memo's text (lines joined by LF), and a memo's text as log lines
// (a break at the very end does not begin a further line).
QString LogText(const std::vector<std::string>& lines);
std::vector<std::string> MemoLines(const QString& text);
