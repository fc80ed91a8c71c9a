// SPDX-License-Identifier: GPL-3.0-or-later
// Every control event of the window reaches its handler: the coefficient tools, the
// coefficient file dialogs of the menu and the buttons, and the calculator. (What each
// routine computes is tested with its own unit; here the bindings are the point.)

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/tests/FormTest.h"
#include "numtext/NumberText.h"
#include "testing/expected/PolyTexts.h"
#include "testing/FindControl.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

namespace {

// Works the main window through its named controls as a user would, and reads the outcome back
// from fields, labels, the coefficient list and the recorded dialogs. Each test starts with a
// fresh window whose list holds six coefficients, the constant term first, so a row number is also
// the power of x. Within a test the steps lean on one another: a row clicked, a file name given or
// a run made earlier is what later checks rely on.
class HandlersTest : public TFormTest {
protected:
    // One reader serves both kinds of control. findChild gives null when no line edit has the
    // name, and only then is the name looked up as a label.
    std::string Text(const char* name) const {
        if (auto* e = form->findChild<QLineEdit*>(QString::fromUtf8(name))) return e->text().toStdString();
        return W<QLabel>(name)->text().toStdString();
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        auto* list = W<QListWidget>("ListBoxCoeff");
        for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    // Moving the current row from code does not emit clicked, which Qt sends for mouse clicks, so
    // the signal is emitted by hand. The row is made current first, so that a handler asking the
    // list for its current row finds the clicked one.
    void ClickRow(int row) {
        auto* list = W<QListWidget>("ListBoxCoeff");
        list->setCurrentRow(row);
        emit list->clicked(list->model()->index(row, 0));
    }
};

TEST_F(HandlersTest, CoefficientListButtonsAndClick) {
    Set("EditCoeff", "  2,5");
    Press("SpButAddCoeff");
    EXPECT_EQ(Items().back(), "  2,5");
    EXPECT_EQ(Text("StaticTextCoffCount"), "7");
    // The seventh coefficient sits in row 6, so the highest power is the count less one.
    EXPECT_EQ(Text("StaticTextMaxPower"), "6");

    ClickRow(2);
    EXPECT_EQ(Text("EditCoeff"), "-3");
    EXPECT_EQ(Text("StaticTextCoeffPower"), "2");

    Set("EditCoeff", "7");
    // The row clicked above is still the current one, so the 7 takes the place of the -3 in row 2.
    Press("SpButEditCoeff");
    EXPECT_EQ(Items()[2], "7");

    Press("SpButDelCoeff");
    // Row 2 was deleted, so neither -3 nor its replacement 7 is left. The delete empties the edit
    // field too, which sets up the append of nothing below.
    EXPECT_EQ(Items(), (std::vector<std::string>{"0,8", "1,2", "-0,8", "1", "-0,4", "  2,5"}));
    EXPECT_EQ(Text("StaticTextCoffCount"), "6");
    EXPECT_EQ(Text("EditCoeff"), "");

    // Empty field on append: the information box of the list tools.
    Press("SpButAddCoeff");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], expected::kSetCoefficientFirst);
}

TEST_F(HandlersTest, EvaluationAtXAndMaclaurinList) {
    Set("EditX", "2");
    Press("SpButCalcPolinom");
    EXPECT_EQ(Text("EditPolinom"), "-12");  // 0.8 + 2.4 - 12 - 6.4 + 16 - 12.8

    // Choosing a function in the list loads its coefficients at once; the button does the same.
    auto* functions = W<QComboBox>("CmbBoxFuncInd");
    functions->setCurrentIndex(4);  // " Cos (X)": 1, 0, -1/2, ...
    // QComboBox emits activated when the user chooses, not when setCurrentIndex is called, so the
    // test sends it itself.
    emit functions->activated(4);
    ASSERT_GE(Items().size(), 3u);
    EXPECT_EQ(Items()[0], "1");
    EXPECT_EQ(Items()[1], "0");
    EXPECT_EQ(Items()[2], "-0,5");
    EXPECT_EQ(Text("StaticTextCoffCount"), std::to_string(Items().size()));

    functions->setCurrentIndex(0);  // " Sin (X)": 0, 1, 0, -1/6, ...
    EXPECT_EQ(Items()[0], "1") << "choosing by program is no click";
    Press("SpButLoadFuncCoeff");
    EXPECT_EQ(Items()[0], "0");
    EXPECT_EQ(Items()[1], "1");
}

TEST_F(HandlersTest, CalculatorButtons) {
    Set("EditOp1", "3");
    Set("EditOp2", "2");
    struct TCase {
        const char* button;
        const char* result;
    };
    const TCase cases[] = {
        {"SpButPlus", "5"}, {"SpButMinus", "1"}, {"SpButMult", "6"}, {"SpButDiv", "1,5"}, {"SpButFunc", "9"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.button);
        // Emptied so that the result of the button before cannot pass for this one's.
        W<QLineEdit>("EditRes")->clear();
        Press(c.button);
        EXPECT_EQ(Text("EditRes"), c.result);
    }
    W<QComboBox>("CbBoxSelFunc")->setCurrentIndex(2);  // " Power (Op1, Op2)"
    Press("SpButFunc");
    EXPECT_EQ(Text("EditRes"), "9");
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(HandlersTest, CoefficientFileDialogsFromButtonsAndMenu) {
    struct TCase {
        const char* source;
        bool menu;
        TRecordedBox::Kind kind;
    };
    const TCase cases[] = {
        {"SpButLoadCoeff", false, TRecordedBox::Kind::OpenDialog},
        {"N5", true, TRecordedBox::Kind::OpenDialog},
        {"SpButSaveCoeff", false, TRecordedBox::Kind::SaveDialog},
        {"N7", true, TRecordedBox::Kind::SaveDialog},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.source);
        dialogs.Clear();
        if (c.menu) {
            W<QAction>(c.source)->trigger();
        } else {
            Press(c.source);
        }
        ASSERT_EQ(dialogs.Boxes().size(), 1u);  // cancelled: no name queued
        EXPECT_EQ(dialogs.Boxes()[0].kind, c.kind);
        EXPECT_EQ(dialogs.Boxes()[0].params.Filter, expected::kCoeffFileFilter);
    }
    EXPECT_EQ(Items().size(), 6u);
}

TEST_F(HandlersTest, SaveDialogIsSharedAndProposesTheNameChosenLast) {
    TTempDir dir;
    // The name is queued before the press, because the dialog takes its answer while the button's
    // handler runs. It has no extension, and the label below shows .lbx added.
    dialogs.QueueFileName(dir.File("coeffs"));
    Press("SpButSaveCoeff");
    EXPECT_EQ(Text("StaticTextFileName"), "coeffs.lbx");

    // The log save dialog (another user of the same dialog) proposes that name.
    dialogs.Clear();
    form->Log().Add("x");
    W<QComboBox>("CBoxReportCmd")->setCurrentIndex(2);
    Press("SpButRunReportFunc");
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    // The proposal is the name as it was chosen, without .lbx, while the filter is the log's own.
    EXPECT_EQ(dialogs.Boxes()[0].params.FileName, dir.File("coeffs"));
    EXPECT_EQ(dialogs.Boxes()[0].params.Filter, "Memo string files (*.txt)|*.TXT");
}

TEST_F(HandlersTest, SpectrumExportMenuItems) {
    TTempDir dir;
    // Before any run the engine holds no harmonics: the dialog, then nothing.
    dialogs.QueueFileName(dir.File("early"));
    W<QAction>("Lumenar1")->trigger();
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].params.Filter, "Spectr files (*.txt)|*.TXT");
    EXPECT_FALSE(std::filesystem::exists(dir.File("early.txt")));

    // The run gives the engine its harmonics, after which the same menu item does write a file.
    W<QToolButton>("SpButCalcDTF")->click();
    struct TCase {
        const char* item;
        const char* name;
    };
    for (const TCase& c : {TCase{"Lumenar1", "lumenar"}, TCase{"Vexilor1", "vexilor"}}) {
        SCOPED_TRACE(c.item);
        dialogs.Clear();
        dialogs.QueueFileName(dir.File(c.name));
        W<QAction>(c.item)->trigger();
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
        EXPECT_TRUE(std::filesystem::exists(dir.File(std::string(c.name) + ".txt")));
    }
}

}  // namespace
