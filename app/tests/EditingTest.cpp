// SPDX-License-Identifier: GPL-3.0-or-later
// The coefficient list's own editing: a list pasted from the clipboard, the list emptied,
// and the last change of the list undone, by the list's context menu and its keys.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <filesystem>

#include <functional>
#include <string>
#include <vector>

#include "app/tests/FormTest.h"
#include "poly/CoeffList.h"
#include "testing/TempDir.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/PolyTexts.h"

using enum TMsgDlgType;

namespace {

using TTexts = std::vector<std::string>;

const TTexts kDefaultList = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};

class EditingTest : public TFormTest {
public:
    QListWidget* List() const { return W<QListWidget>("ListBoxCoeff"); }
    TTexts Texts() const {
        TTexts texts;
        for (int i = 0; i < List()->count(); ++i) texts.push_back(List()->item(i)->text().toStdString());
        return texts;
    }
    QAction* Action(const char* name) const {
        QAction* action = List()->findChild<QAction*>(QString::fromUtf8(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    void Clipboard(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }
    std::string Label(const char* name) const { return W<QLabel>(name)->text().toStdString(); }
};

TEST(PastedCoefficients, SplitAtSemicolonsAndLineBreaks) {
    const struct {
        const char* text;
        TTexts texts;
        long long firstNonNumber;
    } cases[] = {
        {"0;0;1", {"0", "0", "1"}, -1},
        {"0\n0\n1\n", {"0", "0", "1"}, -1},
        {"1,5\r\n-2\r\n\r\n3", {"1,5", "-2", "3"}, -1},
        {"1\r2", {"1", "2"}, -1},
        {" 1 ; \t2\t;;3;", {"1", "2", "3"}, -1},
        {"1;2\n3;4", {"1", "2", "3", "4"}, -1},
        {"1 2", {"1 2"}, 0},
        {"1;x;y", {"1", "x", "y"}, 1},
        {"", {}, -1},
        {" ;\n ", {}, -1},
    };
    SetDecimalSeparator(',');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TTexts texts = SplitPastedCoefficients(c.text);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(FirstPastedNonNumber(texts), c.firstNonNumber);
    }
}

// The list's context menu holds its three items, Ctrl+V and Ctrl+Z while the list has the
// focus; nothing is there to undo at the start.
TEST_F(EditingTest, TheListsMenuHoldsPasteUndoAndClear) {
    EXPECT_EQ(List()->contextMenuPolicy(), Qt::ActionsContextMenu);
    const struct {
        const char* name;
        const std::string& text;
        QKeySequence key;
    } items[] = {
        {"ActionPasteCoeffs", expected::kPasteCoeffsMenu, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"ActionUndoCoeffs", expected::kUndoCoeffsMenu, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"ActionClearCoeffs", expected::kClearCoeffsMenu, QKeySequence()},
    };
    ASSERT_EQ(List()->actions().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(items[i].name);
        QAction* action = List()->actions()[i];
        EXPECT_EQ(action->objectName().toStdString(), items[i].name);
        EXPECT_EQ(action->text().toStdString(), items[i].text);
        EXPECT_EQ(action->shortcut(), items[i].key);
        EXPECT_EQ(action->shortcutContext(), Qt::WidgetShortcut);
    }
    EXPECT_FALSE(Action("ActionUndoCoeffs")->isEnabled());
    EXPECT_FALSE(form->CanUndoCoefficients());
}

// A pasted list is appended as the next powers, all or none.
TEST_F(EditingTest, PasteAppendsTheClipboardsListOrRefusesIt) {
    const struct {
        const char* name;
        std::string clipboard;
        TTexts list;                  // after the paste
        std::vector<std::string> messages;
    } cases[] = {
        {"semicolons", "0;0;1", {"0", "0", "1"}, {}},
        {"one a line", "2,5\n-1\n", {"2,5", "-1"}, {}},
        {"not a number", "1;x;2", {}, {expected::PasteNotANumber("2", "x")}},
        {"the point under the comma", "1.5", {}, {expected::PasteNotANumber("1", "1.5")}},
        {"nothing", " \n", {}, {expected::kPasteNoCoefficients}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetList({"7"});
        dialogs.Clear();
        Clipboard(c.clipboard);
        Action("ActionPasteCoeffs")->trigger();
        TTexts expectedList = {"7"};
        expectedList.insert(expectedList.end(), c.list.begin(), c.list.end());
        EXPECT_EQ(Texts(), expectedList);
        EXPECT_EQ(dialogs.Messages(), c.messages);
        for (const TRecordedBox& box : dialogs.Boxes()) EXPECT_EQ(box.type, mtError);
        if (!c.list.empty()) {
            EXPECT_EQ(Label("StaticTextCoffCount"), std::to_string(expectedList.size()));
        }
    }
}

// Ctrl+V and Ctrl+Z reach the list while it has the focus; a field keeps its own.
TEST_F(EditingTest, KeysOfTheList) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    List()->setFocus();
    ASSERT_TRUE(List()->hasFocus());
    Clipboard("0\n0\n1");
    QTest::keyClick(List(), Qt::Key_Delete);  // no key of its own: nothing changes
    EXPECT_EQ(Texts(), kDefaultList);
    QTest::keyClick(List(), Qt::Key_V, Qt::ControlModifier);
    TTexts pasted = kDefaultList;
    pasted.insert(pasted.end(), {"0", "0", "1"});
    EXPECT_EQ(Texts(), pasted);
    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Texts(), kDefaultList);

    // In the coefficient's field Ctrl+V pastes the text into the field.
    auto* edit = W<QLineEdit>("EditCoeff");
    edit->clear();
    edit->setFocus();
    Clipboard("42");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), "42");
    EXPECT_EQ(Texts(), kDefaultList);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// Every change of the list can be undone, the latest first, back to the list the window
// started with; the file name it showed comes back with it.
TEST_F(EditingTest, UndoGoesBackThroughEveryChange) {
    TTempDir dir;
    const std::string lbx = dir.File("two.lbx");
    WriteAllBytes(lbx, "5\r\n6\r\n");
    const std::string startName = Label("StaticTextFileName");
    const struct {
        const char* name;
        std::function<void()> change;
        TTexts after;
    } steps[] = {
        {"add",
         [&] {
             Set("EditCoeff", "9");
             Press("SpButAddCoeff");
         },
         {"0,8", "1,2", "-3", "-0,8", "1", "-0,4", "9"}},
        {"edit",
         [&] {
             List()->setCurrentRow(0);
             Set("EditCoeff", "4");
             Press("SpButEditCoeff");
         },
         {"4", "1,2", "-3", "-0,8", "1", "-0,4", "9"}},
        {"delete",
         [&] {
             List()->setCurrentRow(1);
             Press("SpButDelCoeff");
         },
         {"4", "-3", "-0,8", "1", "-0,4", "9"}},
        {"clear", [&] { Action("ActionClearCoeffs")->trigger(); }, {}},
        {"paste",
         [&] {
             Clipboard("0;0;1");
             Action("ActionPasteCoeffs")->trigger();
         },
         {"0", "0", "1"}},
        {"load",
         [&] {
             dialogs.QueueFileName(lbx);
             Press("SpButLoadCoeff");
         },
         {"5", "6"}},
        {"Maclaurin",
         [&] {
             W<QComboBox>("CmbBoxFuncInd")->setCurrentIndex(4);
             Press("SpButLoadFuncCoeff");
         },
         {}},
    };
    std::vector<TTexts> lists = {Texts()};
    std::vector<std::string> names = {startName};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        if (!step.after.empty()) {
            EXPECT_EQ(Texts(), step.after);
        }
        EXPECT_NE(Texts(), lists.back());
        EXPECT_TRUE(Action("ActionUndoCoeffs")->isEnabled());
        lists.push_back(Texts());
        names.push_back(Label("StaticTextFileName"));
    }
    EXPECT_EQ(names[6], "two.lbx");
    // A change that changes nothing (a refused add) is no step to undo.
    Set("EditCoeff", "x");
    Press("SpButAddCoeff");
    for (size_t i = lists.size() - 1; i > 0; --i) {
        SCOPED_TRACE(steps[i - 1].name);
        Action("ActionUndoCoeffs")->trigger();
        EXPECT_EQ(Texts(), lists[i - 1]);
        EXPECT_EQ(Label("StaticTextFileName"), names[i - 1]);
        EXPECT_EQ(Label("StaticTextCoffCount"), std::to_string(lists[i - 1].size()));
    }
    EXPECT_FALSE(Action("ActionUndoCoeffs")->isEnabled());
    Action("ActionUndoCoeffs")->trigger();  // nothing more to undo
    EXPECT_EQ(Texts(), kDefaultList);
}

}  // namespace

namespace {

// Closing the window with a log edited by hand and not saved asks whether to save it: Yes
// saves it (and the window stays open when the save does not happen), No closes, Cancel
// keeps the window. An untouched log, or one saved since its edit, asks nothing.
class CloseQuestionTest : public TFormTest {
public:
    void EditLogByHand() {
        auto* memo = W<QPlainTextEdit>("MemoReport");
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(QStringLiteral("\nmy note"));
    }
    std::vector<std::string> Questions() const {
        std::vector<std::string> texts;
        for (const TRecordedBox& box : dialogs.Boxes())
            if (box.kind == TRecordedBox::Kind::MessageDlg && box.text == expected::kUnsavedLogQuestion) {
                EXPECT_EQ(box.type, mtConfirmation);
                EXPECT_EQ(box.buttons, (TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}));
                texts.push_back(box.text);
            }
        return texts;
    }
};

TEST_F(CloseQuestionTest, AsksOnlyForEditsNotSaved) {
    TTempDir dir;
    const struct {
        const char* name;
        bool edit;
        std::vector<TModalResult> answers;
        std::string file;  // the save dialog's answer, "" for none
        bool asked, closed, saved;
    } cases[] = {
        {"untouched", false, {}, "", false, true, false},
        {"No", true, {TModalResult::mrNo}, "", true, true, false},
        {"Cancel", true, {TModalResult::mrCancel}, "", true, false, false},
        {"Yes, then saved", true, {TModalResult::mrYes}, "log", true, true, true},
        {"Yes, the dialog cancelled", true, {TModalResult::mrYes}, "", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<TForm1>();
        Run();
        dialogs.Clear();
        if (c.edit) EditLogByHand();
        for (TModalResult a : c.answers) dialogs.QueueAnswer(a);
        dialogs.QueueFileName(c.file.empty() ? std::string() : dir.File(c.file));
        EXPECT_EQ(form->close(), c.closed);
        EXPECT_EQ(Questions().size(), c.asked ? 1u : 0u);
        const std::string saved = dir.File("log.txt");
        EXPECT_EQ(std::filesystem::exists(saved), c.saved);
        if (c.saved) {
            EXPECT_NE(ReadAllBytes(saved).find("my note\r\n"), std::string::npos);
            std::filesystem::remove(saved);
        }
    }
    // Saved through the report list after the edit: no question.
    form = std::make_unique<TForm1>();
    Run();
    EditLogByHand();
    dialogs.Clear();
    W<QComboBox>("CBoxReportCmd")->setCurrentIndex(2);
    dialogs.QueueFileName(dir.File("kept"));
    Press("SpButRunReportFunc");
    ASSERT_TRUE(std::filesystem::exists(dir.File("kept.txt")));
    EXPECT_FALSE(form->LogEditsUnsaved());
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(Questions().empty());
}

}  // namespace
