// SPDX-License-Identifier: GPL-3.0-or-later
// The source window of the table (menu "Вычисление" → "Источник таблицы..."): the three
// sources, the examples, the data file from the open dialog, the menu bar's line of the
// source in force, and a run from each source through the window's button (offscreen,
// scripted dialogs).

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "app/SourceWindow.h"
#include "app/tests/FormTest.h"
#include "graph/GraphXY.h"
#include "testing/TempDir.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/expected/SourceTexts.h"
#include "testing/expected/TableSourceTexts.h"

namespace {

using TLines = std::vector<std::string>;

class SourceWindowTest : public TFormTest {
protected:
    TSourceForm* Source() const { return form->findChild<TSourceForm*>(QStringLiteral("SourceForm")); }
    TSourceForm* Open() {
        W<QAction>("Source1")->trigger();
        TSourceForm* s = Source();
        EXPECT_NE(s, nullptr);
        return s;
    }
    std::string Shown() const { return W<QLabel>("StaticTextTableSource")->text().toStdString(); }
    TLines ListItems() const {
        TLines items;
        auto* list = W<QListWidget>("ListBoxCoeff");
        for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    // The examples' list as a user picks from it.
    void PickExample(TSourceForm* s, int index) {
        s->Examples()->setCurrentIndex(index);
        emit s->Examples()->activated(index);
    }
    int OpenDialogs() const {
        int n = 0;
        for (const TRecordedBox& b : dialogs.Boxes()) n += b.kind == TRecordedBox::Kind::OpenDialog;
        return n;
    }
    TLines Head(size_t count) const {
        const TLines log = Log();
        return TLines(log.begin(), log.begin() + static_cast<long>(std::min(count, log.size())));
    }
};

}  // namespace

TEST_F(SourceWindowTest, TheMenuItemOpensTheSourceWindow) {
    // The item in the menu "Вычисление", the window made at its first use, once.
    QAction* item = W<QAction>("Source1");
    EXPECT_EQ(item->text().toStdString(), expected::kSourceMenuItem);
    auto* menu = W<QMenu>("N8");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().toStdString(), "&Вычисление");  // with its keyboard accelerator
    EXPECT_TRUE(menu->actions().contains(item));
    EXPECT_EQ(Source(), nullptr);
    EXPECT_EQ(Shown(), expected::kSourceShownCoefficients);

    TSourceForm* s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->windowTitle().toStdString(), expected::kSourceWindowTitle);
    EXPECT_TRUE(s->Coefficients()->isChecked());
    EXPECT_FALSE(s->Formula()->isChecked());
    EXPECT_FALSE(s->Data()->isChecked());
    EXPECT_EQ(s->FormulaEdit()->text().toStdString(), "");
    EXPECT_EQ(s->DataFileLabel()->text().toStdString(), expected::kNoDataFile);
    s->close();
    W<QAction>("Source1")->trigger();
    EXPECT_EQ(Source(), s);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(form->findChildren<TSourceForm*>().size(), 1);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(SourceWindowTest, AnExampleSetsTheFormulaAndTheMenuBarSaysSo) {
    TSourceForm* s = Open();
    ASSERT_NE(s, nullptr);
    // The README's one-line shapes are among the examples, each with what it draws.
    const TLines shapes = {"sign(X)", "X", "abs(X)"};
    ASSERT_GE(s->Examples()->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s->Examples()->itemText(i).toStdString().substr(0, shapes[i].size() + 6), shapes[i] + "   —")
            << i;
    EXPECT_EQ(s->Examples()->currentIndex(), -1);

    PickExample(s, 2);
    EXPECT_EQ(form->Source(), (TSourceChoice{TTableSource::Formula, "abs(X)", ""}));
    EXPECT_TRUE(s->Formula()->isChecked());
    EXPECT_FALSE(s->Coefficients()->isChecked());
    EXPECT_EQ(s->FormulaEdit()->text().toStdString(), "abs(X)");
    EXPECT_EQ(Shown(), expected::kSourceShownFormula + "abs(X)");

    PickExample(s, 0);
    EXPECT_EQ(form->Source().Formula, "sign(X)");
    EXPECT_EQ(Shown(), expected::kSourceShownFormula + "sign(X)");

    // A formula typed makes the formula the source too, letter by letter.
    s->Coefficients()->click();
    EXPECT_EQ(Shown(), expected::kSourceShownCoefficients);
    s->FormulaEdit()->selectAll();
    QTest::keyClicks(s->FormulaEdit(), "X^2");
    EXPECT_EQ(form->Source(), (TSourceChoice{TTableSource::Formula, "X^2", ""}));
    EXPECT_TRUE(s->Formula()->isChecked());
    EXPECT_EQ(Shown(), expected::kSourceShownFormula + "X^2");
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(SourceWindowTest, SwitchingBetweenTheSourcesKeepsWhatEachHolds) {
    TTempDir dir;
    const std::string path = dir.File("measured.txt");
    WriteAllBytes(path, "0 1\n0,5 2\n1 3\n0,5 2\n");
    SetList({"1", "2,5", "-3"});
    TSourceForm* s = Open();
    ASSERT_NE(s, nullptr);

    // The data source without a file asks for one first: cancelled, the source stays.
    s->Data()->click();
    EXPECT_EQ(OpenDialogs(), 1);
    EXPECT_EQ(form->Source().Source, TTableSource::Coefficients);
    EXPECT_TRUE(s->Coefficients()->isChecked());
    EXPECT_FALSE(s->Data()->isChecked());

    QTest::keyClicks(s->FormulaEdit(), "abs(X) + 1");
    dialogs.QueueFileName(path);
    s->ChooseData()->click();
    EXPECT_EQ(OpenDialogs(), 2);
    const TSourceChoice all{TTableSource::Data, "abs(X) + 1", path};
    EXPECT_EQ(form->Source(), all);
    EXPECT_EQ(Shown(), expected::kSourceShownData + "measured.txt");

    // Round the three sources twice: each keeps the list, the formula and the file.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        s->Coefficients()->click();
        EXPECT_EQ(form->Source(), (TSourceChoice{TTableSource::Coefficients, all.Formula, all.DataFile}));
        EXPECT_EQ(Shown(), expected::kSourceShownCoefficients);
        s->Formula()->click();
        EXPECT_EQ(form->Source(), (TSourceChoice{TTableSource::Formula, all.Formula, all.DataFile}));
        EXPECT_EQ(Shown(), expected::kSourceShownFormula + "abs(X) + 1");
        s->Data()->click();  // the file is known: no dialog
        EXPECT_EQ(form->Source(), all);
        EXPECT_EQ(Shown(), expected::kSourceShownData + "measured.txt");
        EXPECT_EQ(s->FormulaEdit()->text().toStdString(), all.Formula);
        EXPECT_EQ(s->DataFileLabel()->text().toStdString(), "measured.txt");
        EXPECT_EQ(ListItems(), (TLines{"1", "2,5", "-3"}));
    }
    EXPECT_EQ(OpenDialogs(), 2);
    EXPECT_TRUE(dialogs.Messages().empty());

    // A window closed and opened again shows the same.
    s->close();
    Open();
    EXPECT_TRUE(s->Data()->isChecked());
    EXPECT_EQ(s->FormulaEdit()->text().toStdString(), all.Formula);
}

TEST_F(SourceWindowTest, ARunFromTheFormulaWritesTheFormulasTableAndTitle) {
    Set("EditNumP", "5");
    TSourceForm* s = Open();
    ASSERT_NE(s, nullptr);
    QTest::keyClicks(s->FormulaEdit(), "abs(X) / 2");
    Run();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(Head(7), (TLines{
                           expected::kFunctionTableTitle,
                           expected::kFormulaTextLine + "abs(X) / 2",
                           expected::kFunctionStep + "0,5",
                           expected::kTablePointLine,
                           expected::kFunctionColumns,
                           "",
                           "  0        -1,0000000000000000         0,5000000000000000",
                       }));
    EXPECT_EQ(form->GraphP()->Title(), expected::kGraphFTitle);
    EXPECT_EQ(form->Run().TableOrigin.Source, TTableSource::Formula);

    // A formula that cannot be read: its message, and the log stays.
    const TLines before = Log();
    s->FormulaEdit()->selectAll();
    QTest::keyClicks(s->FormulaEdit(), "abs(X");
    Run();
    EXPECT_EQ(dialogs.Messages(), (TLines{expected::kFormulaError + expected::kFormulaAt + "6: " +
                                          expected::kExpectOperatorOrNext}));
    EXPECT_EQ(Log(), before);

    // Back to the list: the polynomial's table and title, as before.
    dialogs.Clear();
    s->Coefficients()->click();
    Run();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(Log()[0], expected::kPolynomialTableTitle);
    EXPECT_EQ(form->GraphP()->Title(), expected::kGraphPTitle);
}

TEST_F(SourceWindowTest, ADataFileChosenInTheOpenDialogMakesTheTable) {
    TTempDir dir;
    const std::string path = dir.File("samples.dat");
    WriteAllBytes(path, "# X Y\n-1 0,5\n-0,5 0,25\n0 0\n0,5 0,25\n1 0,5\n");
    // The field of N is not read for a data file: its lines are the count.
    Set("EditNumP", "abc");
    Set("EditXB", "10");
    Set("EditXE", "20");
    TSourceForm* s = Open();
    ASSERT_NE(s, nullptr);
    dialogs.QueueFileName(path);
    s->ChooseData()->click();
    ASSERT_EQ(OpenDialogs(), 1);
    EXPECT_EQ(dialogs.Boxes()[0].params.Filter, "Data files (*.txt *.dat *.csv)|*.txt;*.dat;*.csv|All files (*)|*");
    EXPECT_TRUE(s->Data()->isChecked());
    EXPECT_EQ(s->DataFileLabel()->text().toStdString(), "samples.dat");
    EXPECT_EQ(s->DataFileLabel()->toolTip().toStdString(), path);
    EXPECT_EQ(Shown(), expected::kSourceShownData + "samples.dat");

    Run();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(Head(7), (TLines{
                           expected::kDataTableTitle,
                           expected::kDataFileLine + "samples.dat" + expected::kDataPointCount + "5",
                           expected::kDataStep + "0,5",
                           expected::kTablePointLine,
                           expected::kPolynomialColumns,
                           "",
                           "  0        -1,0000000000000000         0,5000000000000000",
                       }));
    EXPECT_EQ(form->GraphP()->Title(), expected::kGraphDataTitle);
    // The file's X make the interval.
    EXPECT_EQ(form->Run().DTFEngine->XBegin, -1);
    EXPECT_EQ(form->Run().DTFEngine->XEnd, 1);

    // The formula source reads N again.
    dialogs.Clear();
    s->Formula()->click();
    Run();
    EXPECT_EQ(dialogs.Messages(), TLines{expected::kNotANumber});
}
