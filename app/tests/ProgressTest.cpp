// A long run shows the progress window, and Cancel during the harmonics leaves the
// previous run's harmonics in the engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include "app/ProgressWindow.h"
#include "app/MainWindow.h"
#include "calc/NumberText.h"
#include "dtf/FourierEngine.h"
#include "testing/ExpectedTexts.h"
#include "testing/ScriptedDialogs.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        TProgressWindow::SetShowDelayMs(0);
        form = std::make_unique<TForm1>();
    }
    void TearDown() override { TProgressWindow::SetShowDelayMs(500); }

    QToolButton* RunButton() const { return form->findChild<QToolButton*>("SpButCalcDTF"); }
    void SetN(const char* text) const { form->findChild<QLineEdit*>("EditNumP")->setText(text); }

    TScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

}  // namespace

TEST_F(ProgressTest, CancelDuringTheHarmonicsKeepsThePreviousHarmonics) {
    form->show();
    RunButton()->click();  // the default run: N = 128, M = 31
    const TDTF03& engine = *form->Run().DTFEngine;
    ASSERT_EQ(engine.MaxHarmonic, 31);
    const TDTFHarmonicArr before = engine.Harmonics;
    const auto dtfBefore = form->Run().GraphArrDTF.size();

    // Press Cancel as soon as the progress window is up.
    bool seen = false;
    QString stageText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = form->findChild<QProgressDialog*>(QString::fromUtf8(TProgressWindow::kObjectName));
        if (box && box->isVisible() && !seen) {
            seen = true;
            stageText = box->labelText();
            EXPECT_TRUE(box->isModal());
            box->cancel();
        }
    });
    poll.start(5);
    SetN("8001");
    RunButton()->click();
    poll.stop();

    EXPECT_TRUE(seen);
    EXPECT_EQ(stageText.toStdString(), expected::kProgressHarmonicsStage);
    EXPECT_EQ(engine.MaxHarmonic, 31);
    ASSERT_EQ(engine.Harmonics.size(), before.size());
    for (size_t n = 0; n < before.size(); ++n) {
        EXPECT_EQ(engine.Harmonics[n].An, before[n].An);
        EXPECT_EQ(engine.Harmonics[n].Bn, before[n].Bn);
    }
    // The rest of the run went on as after a calculation that did not take place: the new
    // table, and its approximation by the previous harmonics.
    EXPECT_EQ(dtfBefore, 128u);
    EXPECT_EQ(form->Run().ArrP.size(), 8001u);
    ASSERT_EQ(form->Run().GraphArrDTF.size(), 8001u);
    EXPECT_EQ(form->Run().GraphArrDTF[5].Y, form->Run().DTFEngine->SeriesValue(form->Run().ArrP[5].X));
    // The harmonics table of the log lists the previous harmonics 0 ... 31.
    const auto& log = form->Log().Lines();
    const auto header = std::find(log.begin(), log.end(), expected::kHarmonicsTableTitle);
    ASSERT_LT(header + 36, log.end());
    EXPECT_EQ(header[4].rfind("   0  ", 0), 0u);
    EXPECT_EQ(header[35].rfind("  31  ", 0), 0u);
    EXPECT_NE(header[36].rfind("  32  ", 0), 0u);
    EXPECT_TRUE(dialogs.Messages().empty());
    // No progress window stays behind.
    auto* box = form->findChild<QProgressDialog*>(QString::fromUtf8(TProgressWindow::kObjectName));
    EXPECT_TRUE(box == nullptr || !box->isVisible());
}

TEST_F(ProgressTest, HiddenWindowShowsNoProgress) {
    SetN("2001");
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (form->findChild<QProgressDialog*>(QString::fromUtf8(TProgressWindow::kObjectName))) seen = true;
    });
    poll.start(1);
    RunButton()->click();
    EXPECT_FALSE(seen);
    EXPECT_EQ(form->Run().DTFEngine->MaxHarmonic, 500);
}
