// SPDX-License-Identifier: GPL-3.0-or-later
// The window from the keyboard, and a mouse wheel that strays over it: where the focus
// starts, what a wheel notch over a combo box does, and the keys of the main actions.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/tests/FormTest.h"

namespace {

// Sends key, wheel and mouse events to a window that is on screen and active, then checks where
// the focus went and what changed in the list, the combo boxes, the run results and the dialogs.
// Focus and key helpers put the focus on a widget before typing, since what a key does depends on
// where the focus is. The coefficients below are those of a fresh window, and the tests compare
// the list with them to show that an event left the data alone.
const std::vector<std::string> kDefaultList = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};

class KeyboardTest : public TFormTest {
protected:
    // The base fixture has to build the window before it can be shown. Qt gives the focus only to
    // a widget of the active window, and activation may come later than the call that asks for it,
    // so the setup waits; if the wait fails, the test body does not run.
    void SetUp() override {
        TFormTest::SetUp();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        auto* list = W<QListWidget>("ListBoxCoeff");
        for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    // One notch of the wheel over the middle of a widget.
    static void Wheel(QWidget* w, int notches) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        // Qt counts wheel turns in eighths of a degree, and 120 is one notch of a common mouse. A
        // negative count turns the wheel towards the user, which in a combo box means the next
        // item. sendEvent returns after the widget has handled the event, so the caller can check
        // the result at once.
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }
    void Focus(QWidget* w) {
        // The reason given is that of the Tab key, so the widget behaves as if the user had tabbed
        // to it; a line edit, for one, selects its text.
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }
    // Focus on a widget, then a key, as the user types it.
    void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Focus(w);
        QTest::keyClick(w, key, modifiers);
    }
};

}  // namespace

TEST_F(KeyboardTest, TheFocusStartsWhereAStrayKeyChangesNoData) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, W<QTabWidget>("PageControl1")->tabBar());
    // In a focused combo box keys such as these choose an item: the next test shows Down moving
    // the function list on by one. On the tab bar they must leave the list, the function, the log
    // and the dialogs as they were.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End, Qt::Key_A, Qt::Key_Space})
        QTest::keyClick(focus, key);
    EXPECT_EQ(Items(), kDefaultList);
    EXPECT_EQ(W<QComboBox>("CmbBoxFuncInd")->currentIndex(), 0);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(KeyboardTest, AWheelNotchChoosesNothingInAComboBoxWithoutTheFocus) {
    const QList<QComboBox*> combos = form->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 7);
    // The focus is parked in a field first, so that no combo box has it when the wheel turns.
    W<QLineEdit>("EditNumP")->setFocus();
    for (QComboBox* combo : combos) {
        SCOPED_TRACE(combo->objectName().toStdString());
        const int index = combo->currentIndex();
        Wheel(combo, -1);
        Wheel(combo, -1);
        EXPECT_EQ(combo->currentIndex(), index);
        EXPECT_FALSE(combo->hasFocus());  // nor does the wheel give it the focus
    }
    EXPECT_EQ(Items(), kDefaultList);

    // With the focus, the wheel chooses, and choosing a function loads its list at once.
    auto* functions = W<QComboBox>("CmbBoxFuncInd");
    Focus(functions);
    // One notch takes the index from 0 to 1, and the coefficients of that function replace the
    // default list. The same notch did nothing in the loop above, so the focus alone makes the
    // difference.
    Wheel(functions, -1);
    EXPECT_EQ(functions->currentIndex(), 1);
    EXPECT_NE(Items(), kDefaultList);
    // So does a key, with the focus.
    QTest::keyClick(functions, Qt::Key_Down);
    EXPECT_EQ(functions->currentIndex(), 2);
}

TEST_F(KeyboardTest, KeysOfTheMainActions) {
    struct {
        const char* name;
        // Both functions look the controls up when they are called, through the fixture's window
        // pointer, so they work on the window the loop makes for each case and not on the one that
        // existed when the table was built.
        std::function<void()> keys;
        std::function<void()> expect;
    } const cases[] = {
        {"F9 runs", [&] { Key(W<QLineEdit>("EditCoeff"), Qt::Key_F9); },
         [&] { EXPECT_EQ(form->Run().ArrP.size(), 128u); }},
        {"Return in N runs",
         [&] {
             // A run with the default N gives 128 points, so the 16 expected below shows that the
             // typed value was used.
             Set("EditNumP", "16");
             Key(W<QLineEdit>("EditNumP"), Qt::Key_Return);
         },
         [&] { EXPECT_EQ(form->Run().ArrP.size(), 16u); }},
        {"Return in Xb runs",
         [&] {
             Set("EditXB", "-2");
             Key(W<QLineEdit>("EditXB"), Qt::Key_Return);
         },
         [&] { EXPECT_EQ(form->Run().DTFEngine->XBegin, -2); }},
        {"Enter in Xe runs",
         [&] {
             Set("EditXE", "3");
             // Enter is the key of the number pad, which Qt tells apart from Return, so it needs a
             // case of its own.
             Key(W<QLineEdit>("EditXE"), Qt::Key_Enter);
         },
         [&] { EXPECT_EQ(form->Run().DTFEngine->XEnd, 3); }},
        {"Return in the coefficient field adds it",
         [&] {
             Set("EditCoeff", "7");
             Key(W<QLineEdit>("EditCoeff"), Qt::Key_Return);
         },
         [&] {
             std::vector<std::string> list = kDefaultList;
             list.push_back("7");
             EXPECT_EQ(Items(), list);
             // Return in this field must add the coefficient and nothing more: an empty result
             // array shows that no run was started.
             EXPECT_TRUE(form->Run().ArrP.empty());
         }},
        {"Return in X evaluates P",
         [&] {
             Set("EditX", "2");
             Key(W<QLineEdit>("EditX"), Qt::Key_Return);
         },
         [&] {
             EXPECT_EQ(W<QLineEdit>("EditPolinom")->text().toStdString(), "-12");
             EXPECT_TRUE(form->Run().ArrP.empty());
         }},
        {"Ctrl+O opens the coefficient file", [&] { Key(W<QLineEdit>("EditNumP"), Qt::Key_O, Qt::ControlModifier); },
         [&] {
             ASSERT_EQ(dialogs.Boxes().size(), 1u);
             EXPECT_EQ(dialogs.Boxes()[0].kind, TRecordedBox::Kind::OpenDialog);
         }},
        {"Ctrl+S saves the coefficient file", [&] { Key(W<QLineEdit>("EditNumP"), Qt::Key_S, Qt::ControlModifier); },
         [&] {
             ASSERT_EQ(dialogs.Boxes().size(), 1u);
             EXPECT_EQ(dialogs.Boxes()[0].kind, TRecordedBox::Kind::SaveDialog);
         }},
        {"Tab from N reaches the run button, and Space presses it",
         [&] {
             Key(W<QLineEdit>("EditNumP"), Qt::Key_Tab);
             // Checked before Space is sent, because Space goes to whatever has the focus and
             // would otherwise press some other control.
             EXPECT_EQ(QApplication::focusWidget(), W<QToolButton>("SpButCalcDTF"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
         },
         [&] { EXPECT_EQ(form->Run().ArrP.size(), 128u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Clear();
        // Each case gets a new window, so a run, a typed value or an added coefficient of one case
        // cannot satisfy the next. The new window is built before the old one is destroyed, and it
        // has to be shown and active again before any key is sent.
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        c.keys();
        c.expect();
    }
}

TEST_F(KeyboardTest, EverySpeedButtonTakesTheFocusByTabButNotByTheMouse) {
    int count = 0;
    for (QToolButton* b : form->findChildren<QToolButton*>()) {
        if (!b->objectName().startsWith(QStringLiteral("SpBut"))) continue;  // the toolkit's own
        ++count;
        SCOPED_TRACE(b->objectName().toStdString());
        // TabFocus lets the Tab key reach the button but keeps a mouse click from moving the focus
        // to it.
        EXPECT_EQ(b->focusPolicy(), Qt::TabFocus);
    }
    EXPECT_EQ(count, 19);
    // A click leaves the focus in the field the user was typing in.
    auto* edit = W<QLineEdit>("EditCoeff");
    Focus(edit);
    Set("EditCoeff", "5");
    QTest::mouseClick(W<QToolButton>("SpButAddCoeff"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // The click did work, though the focus stayed put: the six default coefficients and the 5.
    EXPECT_EQ(Items().size(), 7u);
}

TEST_F(KeyboardTest, TheMenuOpensByF10AndByItsLetter) {
    struct TCase {
        const char* way;
        const char* menu;
        const char* title;  // shown without "&", the letter after it underlined
        Qt::Key key;
        const char* text;  // what the key types; no key: F10
        Qt::KeyboardModifiers modifiers;
    };
    // Qt names no keys for Cyrillic letters, so their key codes are cast from the code of the
    // capital letter, while the text is the small letter that the key types.
    const TCase cases[] = {
        {"F10", "N1", "&Файлы", Qt::Key_F10, "", Qt::NoModifier},
        {"Alt+Ф", "N1", "&Файлы", static_cast<Qt::Key>(0x0424), "ф", Qt::AltModifier},
        {"Alt+В", "N8", "&Вычисление", static_cast<Qt::Key>(0x0412), "в", Qt::AltModifier},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.way);
        auto* menu = W<QMenu>(c.menu);
        EXPECT_EQ(menu->title().toStdString(), c.title);
        // N1 is opened in two cases, so a menu still open from the case before would make the
        // check below pass without any key. That is why the loop closes it and waits for it to go.
        ASSERT_FALSE(menu->isVisible());
        QTest::sendKeyEvent(QTest::Click, W<QLineEdit>("EditNumP"), c.key, QString::fromUtf8(c.text), c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        menu->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
    }
}

// No two controls of the window answer to the same Alt letter.
TEST_F(KeyboardTest, NoTwoAltLettersClash) {
    QStringList texts;
    for (QAction* a : W<QMenuBar>("MainMenu1")->actions()) texts << a->text();
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) texts << b->text();
    for (QLabel* l : form->findChildren<QLabel*>()) texts << l->text();
    for (QGroupBox* g : form->findChildren<QGroupBox*>()) texts << g->title();
    for (QTabBar* t : form->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    std::map<std::string, std::string> letters;  // letter -> the text that has it
    for (const QString& text : texts)
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            // The loop stops one character short of the end, so the letter after a "&" can be read
            // without a range check. In "&Файлы" the mark is at 0 and the letter at 1.
            if (text.at(i) != QLatin1Char('&')) continue;
            if (text.at(i + 1) == QLatin1Char('&')) {
                ++i;  // "&&" is a plain "&"
                continue;
            }
            const std::string letter = QString(text.at(i + 1)).toLower().toStdString();
            // Letters are compared in lower case. emplace leaves an existing entry alone, so on a
            // clash the iterator points to the text that had the letter first, and the message can
            // name both.
            const auto [at, fresh] = letters.emplace(letter, text.toStdString());
            EXPECT_TRUE(fresh) << letter << " in " << text.toStdString() << " and " << at->second;
        }
    EXPECT_EQ(letters, (std::map<std::string, std::string>{{"в", "&Вычисление"}, {"ф", "&Файлы"}}));
}

// The tabs, which have the focus at start, show a focus frame round the current tab, though
// the focus came there without the Tab key; it goes when the focus leaves them.
TEST_F(KeyboardTest, TheTabsShowAFocusFrameWhileTheyHaveTheFocus) {
    auto* tabs = W<QTabWidget>("PageControl1")->tabBar();
    ASSERT_TRUE(tabs->hasFocus());
    // A premise of the test: the window is not marked as having had its focus moved by the
    // keyboard, so the frame cannot be owed to that mark.
    ASSERT_FALSE(form->testAttribute(Qt::WA_KeyboardFocusChange));
    const QImage focused = tabs->grab().toImage();
    Focus(W<QLineEdit>("EditNumP"));
    const QImage unfocused = tabs->grab().toImage();
    // The loops read both pictures at the same coordinates, which needs equal sizes.
    ASSERT_EQ(focused.size(), unfocused.size());
    const QRect current = tabs->tabRect(tabs->currentIndex());
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                ++changed;
                EXPECT_TRUE(current.contains(x, y)) << "a pixel outside the current tab at " << x << ", " << y;
                // One stray pixel is enough to fail, and leaving here spares the log a message for
                // each of the others.
                if (!current.contains(x, y)) return;
            }
    EXPECT_GT(changed, 20) << "no focus frame to be seen";
    // Right still changes the page, and the frame goes with the current tab.
    Focus(tabs);
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 1);
    const QImage moved = tabs->grab().toImage();
    Focus(W<QLineEdit>("EditNumP"));
    const QImage movedUnfocused = tabs->grab().toImage();
    // The current tab is now the second one, so the changed pixels must lie in its rectangle and
    // no longer in the first tab's.
    const QRect next = tabs->tabRect(1);
    int changedNext = 0;
    for (int y = 0; y < moved.height(); ++y)
        for (int x = 0; x < moved.width(); ++x)
            if (moved.pixel(x, y) != movedUnfocused.pixel(x, y)) {
                ++changedNext;
                EXPECT_TRUE(next.contains(x, y)) << "a pixel outside the current tab at " << x << ", " << y;
                if (!next.contains(x, y)) return;
            }
    EXPECT_GT(changedNext, 20);
}

// Alt+Down opens the list of the Maclaurin functions with all nine in sight, none to scroll
// to; Escape closes it and keeps the function chosen.
TEST_F(KeyboardTest, TheMaclaurinListShowsAllNineFunctions) {
    auto* combo = W<QComboBox>("CmbBoxFuncInd");
    ASSERT_EQ(combo->count(), 9);
    Key(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    for (int row = 0; row < combo->count(); ++row) {
        SCOPED_TRACE(row);
        // visualRect answers in the coordinates of the viewport, so it is compared with the
        // viewport's rectangle. An item cut off at an edge fails as well, since contains wants the
        // whole of it inside.
        const QRect item = view->visualRect(combo->model()->index(row, 0));
        EXPECT_TRUE(view->viewport()->rect().contains(item)) << "item outside the list's window";
    }
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000));
    EXPECT_EQ(combo->currentIndex(), 0);
    // The first function is still chosen and its coefficients were not loaded, so opening and
    // closing the list counts as no choice.
    EXPECT_EQ(Items(), kDefaultList);
}
