// SPDX-License-Identifier: GPL-3.0-or-later
// The log memo: a long log drawn from its lines looks exactly as the editor shows the same
// text in its document (pixel for pixel, at the top, scrolled and with a selection), scrolls
// over as many steps, copies what is selected, and hands the lines over to the editor at the
// first edit.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QProgressDialog>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/LogMemo.h"
#include "testing/expected/PlatformTexts.h"
#include "testing/ScriptedDialogs.h"

namespace {

using TLines = std::vector<std::string>;

void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// A log with what the reports hold: table rows, empty lines, Cyrillic titles, trailing
// spaces; with wrapping, also lines too long for the memo's width (with and without spaces).
std::shared_ptr<const TLines> SampleLines(int count, bool wrapping = false) {
    auto lines = std::make_shared<TLines>();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 9) {
        case 0: lines->push_back("=== ТАБЛИЦА ЗНАЧЕНИЙ ПОЛИНОМА ==="); break;
        case 1: lines->push_back(""); break;
        case 2: lines->push_back("  " + n + "   trailing   "); break;
        case 3: lines->push_back(wrapping ? std::string(150, 'x') + n : "    Столбцы: i, Xi, Yi " + n); break;
        case 4:
            lines->push_back(wrapping ? "word " + n +
                                            " and more words to wrap at a space, as the editor does it "
                                            "when the line is longer than the memo is wide ........ end"
                                      : n + "   -0,939062   0,781250   0,781251   0,0000000000000001234567");
            break;
        default: lines->push_back(n + "   -0,9390625000000000   0,7812500000000000   1,2E-017"); break;
        }
    }
    return lines;
}

class LogMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        memo = std::make_unique<TLogMemo>();
        QFont font(QStringLiteral("Courier New"), 8);
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        memo->setFont(font);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->resize(561, 535);
        memo->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        memo.reset();
        TLogMemo::SetDocumentLineLimit(TLogMemo::kDocumentLines);
        TLogMemo::SetProgressLineLimit(TLogMemo::kProgressLines);
        TLogMemo::SetDocumentRoomForTests(-1);
    }

    void ShowAsDocument(const std::shared_ptr<const TLines>& lines) {
        TLogMemo::SetDocumentLineLimit(lines->size());
        memo->ShowLines(lines);
        ASSERT_FALSE(memo->DrawsLines());
    }
    void ShowAsView(const std::shared_ptr<const TLines>& lines) {
        TLogMemo::SetDocumentLineLimit(0);
        memo->ShowLines(lines);
        ASSERT_TRUE(memo->DrawsLines());
    }
    QAbstractScrollArea* View() const { return memo->findChild<QAbstractScrollArea*>(); }
    QScrollBar* ShownScrollBar() const {
        return memo->DrawsLines() ? View()->verticalScrollBar() : memo->verticalScrollBar();
    }
    QImage Picture() {
        QApplication::processEvents();
        return memo->grab().toImage();
    }

    std::unique_ptr<TLogMemo> memo;
};

TEST_F(LogMemoTest, DrawsWhatTheEditorShows) {
    const auto lines = SampleLines(400);
    for (const int firstRow : {0, 1, 37, 100000}) {
        SCOPED_TRACE(firstRow);
        ShowAsDocument(lines);
        memo->verticalScrollBar()->setValue(firstRow);
        const QImage document = Picture();
        const int documentMax = memo->verticalScrollBar()->maximum();
        const int documentValue = memo->verticalScrollBar()->value();
        const int documentPage = memo->verticalScrollBar()->pageStep();

        ShowAsView(lines);
        View()->verticalScrollBar()->setValue(firstRow);
        const QImage view = Picture();
        EXPECT_EQ(View()->verticalScrollBar()->maximum(), documentMax);
        EXPECT_EQ(View()->verticalScrollBar()->value(), documentValue);
        EXPECT_EQ(View()->verticalScrollBar()->pageStep(), documentPage);
        ASSERT_EQ(view.size(), document.size());
        EXPECT_TRUE(view == document) << "the view's picture differs from the editor's";
        if (std::getenv("DTF_MEMO_PICTURES")) {
            document.save(QString("/tmp/memo-doc-%1.png").arg(firstRow));
            view.save(QString("/tmp/memo-view-%1.png").arg(firstRow));
        }
    }
}

// The editor counts a wrapped line as one scroll step until it has laid it out, the view
// counts its rows: the text is the same, the scroll bar's handle may not be.
TEST_F(LogMemoTest, WrapsAsTheEditor) {
    const auto lines = SampleLines(400, true);
    const QRect text = memo->viewport()->geometry();
    ShowAsDocument(lines);
    const QImage document = Picture().copy(text);
    ShowAsView(lines);
    const QImage view = Picture().copy(text);
    EXPECT_TRUE(view == document) << "the view's picture differs from the editor's";
    if (std::getenv("DTF_MEMO_PICTURES")) {
        document.save(QString("/tmp/memo-wrap-doc.png"));
        view.save(QString("/tmp/memo-wrap-view.png"));
    }
}

TEST_F(LogMemoTest, DrawsTheSelectionAsTheEditor) {
    const auto lines = SampleLines(100);
    memo->setCursorWidth(0);  // the blinking cursor of either is not compared
    ShowAsDocument(lines);
    memo->setFocus();
    QTextCursor c(memo->document()->findBlockByNumber(2));
    c.setPosition(memo->document()->findBlockByNumber(5).position() + 2, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
    const QImage document = Picture();

    ShowAsView(lines);
    View()->setFocus();
    Key(View(), Qt::Key_Down);
    Key(View(), Qt::Key_Down);
    for (int i = 0; i < 3; ++i) Key(View(), Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < 2; ++i) Key(View(), Qt::Key_Right, Qt::ShiftModifier);
    const QImage view = Picture();
    EXPECT_TRUE(view == document) << "the view's selection differs from the editor's";
    if (std::getenv("DTF_MEMO_PICTURES")) {
        document.save(QString("/tmp/memo-sel-doc.png"));
        view.save(QString("/tmp/memo-sel-view.png"));
    }
}

TEST_F(LogMemoTest, SelectsAndCopiesAsTheEditor) {
    const auto lines = SampleLines(60);
    ShowAsView(lines);
    View()->setFocus();
    // From the start of line 2 down three lines and two characters to the right.
    Key(View(), Qt::Key_Down);
    Key(View(), Qt::Key_Down);
    for (int i = 0; i < 3; ++i) Key(View(), Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < 2; ++i) Key(View(), Qt::Key_Right, Qt::ShiftModifier);
    Key(View(), Qt::Key_C, Qt::ControlModifier);
    const std::string expected =
        (*lines)[2] + "\n" + (*lines)[3] + "\n" + (*lines)[4] + "\n" + (*lines)[5].substr(0, 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
    EXPECT_TRUE(memo->DrawsLines()) << "moving and copying edit nothing";
    EXPECT_FALSE(memo->Edited());
    EXPECT_EQ(memo->Lines(), *lines);
}

TEST_F(LogMemoTest, FirstEditHandsTheLinesToTheEditor) {
    const auto lines = SampleLines(60);
    ShowAsView(lines);
    View()->setFocus();
    Key(View(), Qt::Key_Down);
    Key(View(), Qt::Key_End);
    Key(View(), Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
    Key(memo->focusWidget(), 0, Qt::NoModifier, QStringLiteral("я"));
    EXPECT_FALSE(memo->DrawsLines());
    EXPECT_TRUE(memo->Edited());
    TLines edited = *lines;
    edited[1] += "!я";
    EXPECT_EQ(memo->Lines(), edited);
    EXPECT_EQ(memo->document()->blockCount(), 60);
    EXPECT_TRUE(memo->hasFocus());

    // New lines: drawn again, nothing edited.
    memo->ShowLines(lines);
    EXPECT_TRUE(memo->DrawsLines());
    EXPECT_FALSE(memo->Edited());
    EXPECT_EQ(memo->Lines(), *lines);
    EXPECT_TRUE(memo->toPlainText().isEmpty()) << "the document is not filled for drawn lines";
}

// A drag with the mouse selects the same text in both.
TEST_F(LogMemoTest, MouseSelectsAsTheEditor) {
    const auto lines = SampleLines(100);
    auto drag = [](QWidget* target, QPoint from, QPoint to) {
        QMouseEvent press(QEvent::MouseButtonPress, from, target->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, target->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    };
    const QPoint from(60, 30), to(130, 95);
    ShowAsDocument(lines);
    drag(memo->viewport(), from, to);
    const QString document = memo->textCursor().selectedText().replace(QChar::ParagraphSeparator, QChar('\n'));
    ASSERT_FALSE(document.isEmpty());

    ShowAsView(lines);
    View()->setFocus();
    drag(View()->viewport(), from, to);
    Key(View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), document);
}

// The wheel scrolls both by the same steps.
TEST_F(LogMemoTest, WheelScrollsAsTheEditor) {
    const auto lines = SampleLines(400);
    auto wheel = [](QWidget* target, int notches) {
        const QPointF at(20, 20);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    ShowAsDocument(lines);
    wheel(memo->viewport(), 2);
    const int document = memo->verticalScrollBar()->value();
    ShowAsView(lines);
    wheel(View()->viewport(), 2);
    EXPECT_EQ(View()->verticalScrollBar()->value(), document);
    EXPECT_GT(document, 0);
}

// A window that is never shown (dtf-batch drives one) lays out nothing: the rows are
// counted once the memo is on the screen.
TEST_F(LogMemoTest, CountsRowsOnlyOnTheScreen) {
    const auto lines = SampleLines(400);
    memo->hide();
    ShowAsView(lines);
    EXPECT_EQ(View()->verticalScrollBar()->maximum(), 0);
    memo->show();
    QApplication::processEvents();
    EXPECT_EQ(View()->verticalScrollBar()->maximum(), 400 - View()->verticalScrollBar()->pageStep());
    EXPECT_GT(View()->verticalScrollBar()->pageStep(), 10);
}

TEST_F(LogMemoTest, SmallLogsAreTheEditorsDocument) {
    TLogMemo::SetDocumentLineLimit(TLogMemo::kDocumentLines);
    const auto lines = SampleLines(21);
    memo->ShowLines(lines);
    EXPECT_FALSE(memo->DrawsLines());
    EXPECT_EQ(memo->document()->blockCount(), 21);
    EXPECT_EQ(memo->Lines(), *lines);
    memo->ShowLines(std::make_shared<TLines>());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(memo->Lines().empty());
}

// A window that is never on the screen (dtf-batch drives one) puts no log into the
// editor's document, however short: the view holds the lines until the memo is shown.
TEST_F(LogMemoTest, AWindowOffTheScreenFillsNoDocument) {
    const auto lines = SampleLines(21);
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto* hidden = new TLogMemo(&window);
    hidden->ShowLines(lines);
    EXPECT_TRUE(hidden->DrawsLines());
    EXPECT_TRUE(hidden->toPlainText().isEmpty());
    EXPECT_EQ(hidden->Lines(), *lines);
    EXPECT_FALSE(hidden->Edited());
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(hidden->DrawsLines()) << "shown: the short log goes into the document";
    EXPECT_EQ(hidden->document()->blockCount(), 21);
    EXPECT_EQ(hidden->Lines(), *lines);
    EXPECT_FALSE(hidden->Edited());
}

// Without the memory for the document, a short log stays with the view, and an edit of a
// long one says so before starting and offers to save the log instead (Cancel here): the
// view as it was.
TEST_F(LogMemoTest, NoDocumentWithoutTheMemoryForIt) {
    TScriptedDialogs dialogs;
    dialogs.QueueAnswer(TModalResult::mrCancel);
    const auto lines = SampleLines(21);
    TLogMemo::SetDocumentRoomForTests(21 * 1024);  // the blocks alone, without their text
    memo->ShowLines(lines);
    EXPECT_TRUE(memo->DrawsLines());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    View()->setFocus();
    Key(View(), Qt::Key_Down);
    Key(View(), Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
    EXPECT_EQ(dialogs.Messages(), (std::vector<std::string>{"ЖУРНАЛ ИЗ 21 СТРОК.\r\nДля его изменения нужно около 1 МБ "
                                                             "памяти, а их нет.\r\nСохранить журнал в файл? (Да: "
                                                             "сохранить, Отмена: ничего)"}));
    EXPECT_TRUE(memo->DrawsLines());
    EXPECT_FALSE(memo->Edited());
    EXPECT_EQ(memo->Lines(), *lines);
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    TLogMemo::SetDocumentRoomForTests(1e9);
    memo->ShowLines(lines);
    EXPECT_FALSE(memo->DrawsLines());
    EXPECT_EQ(memo->Lines(), *lines);
}

// The first edit of a long log fills the document in steps with a progress box: Cancel
// leaves the view as it was and the key unapplied; otherwise the edit lands as before.
TEST_F(LogMemoTest, FirstEditOfALongLogShowsItsProgressAndCancels) {
    const auto lines = SampleLines(201);  // filled in steps of many lines: a few steps
    TLogMemo::SetProgressLineLimit(100);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        ShowAsView(lines);
        View()->setFocus();
        Key(View(), Qt::Key_Down);
        Key(View(), Qt::Key_End);
        std::string title, label;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QProgressDialog*>(w);
                if (!box || box->objectName() != QString::fromUtf8(TLogMemo::kProgressObjectName)) continue;
                title = box->windowTitle().toStdString();
                label = box->labelText().toStdString();
                if (cancel) box->cancel();
            }
        });
        Key(View(), Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
        EXPECT_EQ(title, expected::kLogFillTitle);
        EXPECT_EQ(label, expected::kLogFillText);
        TLines edited = *lines;
        if (!cancel) edited[1] += "!";
        EXPECT_EQ(memo->DrawsLines(), cancel);
        EXPECT_EQ(memo->Edited(), !cancel);
        EXPECT_EQ(memo->Lines(), edited);
        EXPECT_EQ(memo->document()->blockCount(), cancel ? 1 : 201);
        EXPECT_EQ(memo->document()->isUndoAvailable(), !cancel) << "the filling itself is no step to undo";
    }
}

}  // namespace

// A first edit of a log long enough to take seconds asks first: Cancel leaves the view as it
// was, Yes saves the log instead (and leaves the view), No edits it.
TEST_F(LogMemoTest, ALongFirstEditAsksFirst) {
    const auto lines = SampleLines(60);
    TLogMemo::SetLongEditLineLimit(50);
    int saves = 0;
    memo->OnSaveInstead = [&saves] { ++saves; };
    for (const TModalResult answer : {TModalResult::mrCancel, TModalResult::mrYes, TModalResult::mrNo}) {
        SCOPED_TRACE(static_cast<int>(answer));
        TScriptedDialogs dialogs;
        dialogs.QueueAnswer(answer);
        ShowAsView(lines);
        View()->setFocus();
        Key(View(), Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        const std::string head = "ЖУРНАЛ ИЗ 60 СТРОК.\r\nПервое изменение займет около 1 с и ";
        EXPECT_EQ(dialogs.Messages()[0].substr(0, head.size()), head);
        EXPECT_NE(dialogs.Messages()[0].find("Сохранить журнал в файл вместо изменения?"), std::string::npos);
        EXPECT_EQ(saves, answer == TModalResult::mrYes ? 1 : 0);
        EXPECT_EQ(memo->DrawsLines(), answer != TModalResult::mrNo);
        EXPECT_EQ(memo->Edited(), answer == TModalResult::mrNo);
        saves = 0;
    }
    TLogMemo::SetLongEditLineLimit(TLogMemo::kLongEditLines);
}

