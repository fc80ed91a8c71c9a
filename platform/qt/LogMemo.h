// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LogMemo: the memo TLogMemo that shows the operations log. It is a plain-text editor (the
// user may edit the log's text) that holds a text document for a log of up to
// kDocumentLines lines. A longer log is drawn straight from the log's lines by a view that
// covers the memo's whole area, draws only the lines on the screen, and scrolls, selects
// and copies as the editor does; the first edit fills the editor's document from those
// lines and hands the keys over to it. So a report of hundreds of thousands of lines shows
// at once. A memo in a window that is not shown on the screen (WA_DontShowOnScreen) always
// holds the lines for the view, whatever their count, and spends nothing on them until it
// is shown. The document is filled only where the memory for it is there; otherwise the
// view keeps the lines (and an edit of them is refused with the memory message).

#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"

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
    void ShowLines(std::shared_ptr<const TLogLines> lines);
    void ShowLines(const std::shared_ptr<const TLines>& lines);
    // The lines as the memo shows them, the user's edits included.
    TLines Lines() const;
    // Whether the user changed the text since ShowLines; ClearEdited forgets it.
    bool Edited() const { return edited_; }
    void ClearEdited() { edited_ = false; }
    // Whether the lines are drawn by the view (no document yet).
    bool DrawsLines() const;
    // Fills the document from the drawn lines, with the view's scroll position, cursor and
    // selection, and lets the editor take over. Nothing when the document holds the text.
    // False (the view stays as it was) when the memory for the document is not there (with
    // the memory message) or the user cancelled the filling.
    bool FillDocument();

    // From this many lines on the document is filled in steps, with a progress box whose
    // Cancel leaves the view as it was (tests lower it).
    static constexpr size_t kProgressLines = 50000;
    static void SetProgressLineLimit(size_t lines);
    static constexpr const char* kProgressObjectName = "ProgressWindowLog";

    // From this many lines on (about three and a half seconds of filling), or where the
    // document's memory is not there, the first edit asks first: Yes saves the log instead
    // (OnSaveInstead), No edits all the same (only with the memory for it), Cancel leaves the
    // view as it was. Tests lower the limit.
    static constexpr size_t kLongEditLines = 1000000;
    static void SetLongEditLineLimit(size_t lines);
    std::function<void()> OnSaveInstead;

    // Whether the memory for a document of this many lines and UTF-16 characters is there
    // (tests set the room in bytes; negative: the process's own limits decide).
    static bool DocumentFits(size_t lines, size_t characters);
    static void SetDocumentRoomForTests(long double bytes);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool AskBeforeALongEdit(const TLogLines& lines);
    bool SetDocumentText(const QString& text);
    bool FillFromLines(const TLogLines& lines);
    void CloseView();
    bool OffScreen() const;

    TLogMemoView* view_ = nullptr;
    bool waitsForScreen_ = false;  // the view holds a short log only until the memo is shown
    bool filling_ = false;  // the memo itself is changing the document
    bool edited_ = false;
};

// The log's lines as the memo's text (lines joined by LF), and a memo's text as log lines
// (a break at the very end does not begin a further line).
QString LogText(const std::vector<std::string>& lines);
// The question before a long first edit: the lines, the time and the memory it takes (or the
// memory it would take, where it is not there), and whether to save the log instead.
std::string LongEditMessage(size_t lines, long double seconds, long double bytes, bool fits);
std::vector<std::string> MemoLines(const QString& text);
