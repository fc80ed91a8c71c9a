// SPDX-License-Identifier: GPL-3.0-or-later
// The window from the keyboard, and a mouse wheel that strays over it: where the focus
// starts, what a wheel notch over a combo box does, and the keys of the main actions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/tests/FormTest.h"

namespace {

const std::vector<std::string> kDefaultList = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};

class KeyboardTest : public TFormTest {
protected:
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
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }
    void Focus(QWidget* w) {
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
        std::function<void()> keys;
        std::function<void()> expect;
    } const cases[] = {
        {"F9 runs", [&] { Key(W<QLineEdit>("EditCoeff"), Qt::Key_F9); },
         [&] { EXPECT_EQ(form->Run().ArrP.size(), 128u); }},
        {"Return in N runs",
         [&] {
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
             EXPECT_EQ(QApplication::focusWidget(), W<QToolButton>("SpButCalcDTF"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
         },
         [&] { EXPECT_EQ(form->Run().ArrP.size(), 128u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Clear();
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
        EXPECT_EQ(b->focusPolicy(), Qt::TabFocus);
    }
    EXPECT_EQ(count, 19);
    // A click leaves the focus in the field the user was typing in.
    auto* edit = W<QLineEdit>("EditCoeff");
    Focus(edit);
    Set("EditCoeff", "5");
    QTest::mouseClick(W<QToolButton>("SpButAddCoeff"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(Items().size(), 7u);
}

TEST_F(KeyboardTest, TheMenuOpensByF10AndByItsLetter) {
    auto* menu = W<QMenu>("N1");
    EXPECT_EQ(menu->title().toStdString(), "&Файлы");  // shown as "Файлы", Ф underlined
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "F10" : "Alt+Ф");
        ASSERT_FALSE(menu->isVisible());
        if (way == 0)
            QTest::keyClick(W<QLineEdit>("EditNumP"), Qt::Key_F10);
        else
            QTest::sendKeyEvent(QTest::Click, W<QLineEdit>("EditNumP"), static_cast<Qt::Key>(0x0424),
                                QStringLiteral("ф"), Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        menu->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
    }
}
