// SPDX-License-Identifier: GPL-3.0-or-later
// A long run shows the progress window, stage by stage on one bar that never goes back;
// Cancel (or Escape) in any stage up to the hand-over of the result ends the whole run and
// leaves the window as it was before the click: the arrays, the engine, the three graphs
// and the log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "dtf/FourierEngine.h"
#include "graph/GraphXY.h"
#include "numtext/NumberText.h"
#include "platform/Parallel.h"
#include "testing/expected/AppTexts.h"
#include "testing/ScriptedDialogs.h"

namespace {

const std::string kHarmonicsText = expected::kProgressHarmonicsStage;
const std::string kSeriesText = expected::kProgressSeriesStage;
const std::string kPrepareText = expected::kProgressPrepareStage;
const std::string kTabulateText = expected::kProgressTabulateStage;
const std::string kHandOverText = expected::kProgressHandOverStage;
const std::string kReportText = expected::kProgressReportStage;
// The stage texts in the order a run shows them.
const std::vector<std::string> kStageOrder = {kPrepareText, kTabulateText, kHarmonicsText,
                                              kSeriesText,  kHandOverText, kReportText};

// Where a stage text stands in the run's order (the order's size when unknown).
size_t StagePlace(const std::string& text) {
    return static_cast<size_t>(std::find(kStageOrder.begin(), kStageOrder.end(), text) - kStageOrder.begin());
}

// The texts come in the run's order: a stage never comes back once the next has begun.
void ExpectInRunOrder(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_LT(StagePlace(texts[i]), kStageOrder.size()) << texts[i];
        if (i > 0) {
            EXPECT_GE(StagePlace(texts[i]), StagePlace(texts[i - 1])) << texts[i - 1] << " then " << texts[i];
        }
    }
}

// What a graph shows and holds.
struct TGraphState {
    QImage Picture;
    TCurveView Curve;
    std::vector<Extended> Scales;

    explicit TGraphState(const TGraphXY& g)
        : Picture(g.Bitmap()), Curve(g.Curve()), Scales{g.XMin(),   g.XMax(),   g.YMin(),    g.YMax(),
                                                        g.XLow(),   g.XHigh(),  g.YLow(),    g.YHigh(),
                                                        g.XScale(), g.YScale(), g.XOrigin(), g.YOrigin()} {}
    bool operator==(const TGraphState& o) const {
        return Picture == o.Picture && Curve == o.Curve && Scales == o.Scales;
    }
};

bool SameHarmonics(const TDTFHarmonicArr& a, const TDTFHarmonicArr& b) {
    if (a.size() != b.size()) return false;
    for (size_t n = 0; n < a.size(); ++n) {
        const Extended x[] = {a[n].An, a[n].Bn, a[n].Cn, a[n].Pn};
        const Extended y[] = {b[n].An, b[n].Bn, b[n].Cn, b[n].Pn};
        for (size_t k = 0; k < std::size(x); ++k)
            if (!(x[k] == y[k])) return false;
    }
    return true;
}

bool SameSums(const TDTFSumsArr& a, const TDTFSumsArr& b) {
    if (a.size() != b.size()) return false;
    for (size_t n = 0; n < a.size(); ++n) {
        const Extended x[] = {a[n].SSn, a[n].MSn, a[n].SCs, a[n].MCs};
        const Extended y[] = {b[n].SSn, b[n].MSn, b[n].SCs, b[n].MCs};
        for (size_t k = 0; k < std::size(x); ++k)
            if (!(x[k] == y[k])) return false;
    }
    return true;
}

bool SamePoints(const TGraphArr& a, const TGraphArr& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].X == b[i].X && a[i].Y == b[i].Y)) return false;
    return true;
}

// Everything a run may change, taken from the window.
struct TWindowState {
    TD1ArrA Coeff;
    TGraphArr P, DTF, Err;
    TDTFHarmonicArr Harmonics;
    TDTFSumsArr Sums;
    int32_t PointCount, HarmonicCount, MaxHarmonic;
    Extended XBegin, XEnd, Step, Omega;
    uint8_t MethodIndex;
    bool PhaseInDegrees;
    std::vector<std::string> Log;
    QString Memo;
    TGraphState GraphP_, GraphI_, GraphD_;

    explicit TWindowState(TForm1& f)
        : Coeff(f.Run().ArrCoeff),
          P(f.Run().ArrP.begin(), f.Run().ArrP.end()),
          DTF(f.Run().ArrDTF.begin(), f.Run().ArrDTF.end()),
          Err(f.Run().ArrErr.begin(), f.Run().ArrErr.end()),
          Harmonics(f.Run().DTFEngine->Harmonics),
          Sums(f.Run().DTFEngine->Sums),
          PointCount(f.Run().DTFEngine->PointCount),
          HarmonicCount(f.Run().DTFEngine->HarmonicCount),
          MaxHarmonic(f.Run().DTFEngine->MaxHarmonic),
          XBegin(f.Run().DTFEngine->XBegin),
          XEnd(f.Run().DTFEngine->XEnd),
          Step(f.Run().DTFEngine->Step),
          Omega(f.Run().DTFEngine->Omega),
          MethodIndex(f.Run().DTFEngine->MethodIndex),
          PhaseInDegrees(f.Run().DTFEngine->PhaseInDegrees),
          Log(f.Log().Lines()),
          Memo(f.findChild<QPlainTextEdit*>("MemoReport")->toPlainText()),
          GraphP_(*f.GraphP()),
          GraphI_(*f.GraphI()),
          GraphD_(*f.GraphD()) {}
};

void ExpectSame(const TWindowState& before, const TWindowState& after) {
    EXPECT_EQ(after.Coeff, before.Coeff);
    EXPECT_TRUE(SamePoints(after.P, before.P));
    EXPECT_TRUE(SamePoints(after.DTF, before.DTF));
    EXPECT_TRUE(SamePoints(after.Err, before.Err));
    EXPECT_TRUE(SameHarmonics(after.Harmonics, before.Harmonics));
    EXPECT_TRUE(SameSums(after.Sums, before.Sums));
    EXPECT_EQ(after.PointCount, before.PointCount);
    EXPECT_EQ(after.HarmonicCount, before.HarmonicCount);
    EXPECT_EQ(after.MaxHarmonic, before.MaxHarmonic);
    EXPECT_EQ(after.XBegin, before.XBegin);
    EXPECT_EQ(after.XEnd, before.XEnd);
    EXPECT_EQ(after.Step, before.Step);
    EXPECT_EQ(after.Omega, before.Omega);
    EXPECT_EQ(after.MethodIndex, before.MethodIndex);
    EXPECT_EQ(after.PhaseInDegrees, before.PhaseInDegrees);
    EXPECT_EQ(after.Log, before.Log);
    EXPECT_EQ(after.Memo, before.Memo);
    EXPECT_TRUE(after.GraphP_ == before.GraphP_);
    EXPECT_TRUE(after.GraphI_ == before.GraphI_);
    EXPECT_TRUE(after.GraphD_ == before.GraphD_);
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        TProgressWindow::SetShowDelayMs(0);
        // On one thread every stage reports right after its first item, so a cancel always
        // falls inside the stage it is meant for.
        SetThreadCount(1);
        form = std::make_unique<TForm1>();
    }
    void TearDown() override {
        form.reset();
        SetThreadCount(0);
        TProgressWindow::SetShowDelayMs(500);
    }

    QToolButton* RunButton() const { return form->findChild<QToolButton*>("SpButCalcDTF"); }
    void Set(const char* edit, const char* text) const { form->findChild<QLineEdit*>(edit)->setText(text); }
    QProgressDialog* Box() const {
        return form->findChild<QProgressDialog*>(QString::fromUtf8(TProgressWindow::kObjectName));
    }

    // A long run on other inputs than the default run's, stopped in the stage whose text
    // is given, by the Cancel button or by Escape.
    void RunAndStopIn(const std::string& stageText, bool byEscape) {
        Set("EditNumP", "4001");
        Set("EditXB", "-2");
        Set("EditXE", "3");
        form->findChild<QComboBox*>("CmbBoxDTFMhet")->setCurrentIndex(1);
        form->findChild<QCheckBox*>("CheckBoxOutDeg")->setChecked(true);
        form->findChild<QComboBox*>("ComboBoxDTFCoeffStyle")->setCurrentIndex(1);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QProgressDialog* box = Box();
            if (!box || !box->isVisible() || stopped) return;
            stages.push_back(box->labelText().toStdString());
            if (box->labelText().toStdString() != stageText) return;
            stopped = true;
            EXPECT_TRUE(box->isModal());
            if (byEscape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->findChild<QPushButton*>()->click();
        });
        poll.start(0);
        RunButton()->click();
        poll.stop();
    }

    TScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    bool stopped = false;
    std::vector<std::string> stages;  // the stage texts the box showed
};

}  // namespace

TEST_F(ProgressTest, CancelInEveryStageLeavesTheWindowAsBeforeTheClick) {
    struct TCase {
        std::string stage;
        bool byEscape;
    } const cases[] = {
        {kPrepareText, false},   {kTabulateText, true}, {kHarmonicsText, false},
        {kHarmonicsText, true},  {kSeriesText, false},  {kSeriesText, true},
        {kHandOverText, false},
    };
    // Both summations: the sweep (automatic at N = 4001) and the transform.
    for (TDTFFFTMode mode : {TDTFFFTMode::Auto, TDTFFFTMode::On})
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.stage + (c.byEscape ? " Escape" : " Cancel") + (mode == TDTFFFTMode::On ? " FFT" : ""));
            form = std::make_unique<TForm1>();
            form->SetFFTMode(mode);
            form->show();
            RunButton()->click();  // the default run: N = 128, M = 31
            ASSERT_EQ(form->Run().DTFEngine->MaxHarmonic, 31);
            ASSERT_EQ(form->Run().ArrDTF.size(), 128u);
            const TWindowState before(*form);

            stopped = false;
            stages.clear();
            RunAndStopIn(c.stage, c.byEscape);

            EXPECT_TRUE(stopped);
            ASSERT_FALSE(stages.empty());
            EXPECT_EQ(stages.front(), kPrepareText);
            EXPECT_EQ(stages.back(), c.stage);
            ExpectInRunOrder(stages);
            ExpectSame(before, TWindowState(*form));
            EXPECT_TRUE(dialogs.Messages().empty());
            // No progress window stays behind.
            EXPECT_TRUE(Box() == nullptr || !Box()->isVisible());

            // The next run is a whole one.
            RunButton()->click();
            EXPECT_EQ(form->Run().ArrP.size(), 4001u);
            EXPECT_EQ(form->Run().DTFEngine->MaxHarmonic, 1000);
            EXPECT_EQ(form->Run().DTFEngine->XBegin, -2);
            EXPECT_EQ(form->Run().ArrDTF.size(), 4001u);
        }
}

TEST_F(ProgressTest, TheBoxKeepsItsSizeAndCancelItsPlace) {
    form->show();
    Set("EditNumP", "4001");
    std::vector<std::string> texts;
    std::vector<QRect> geometries, buttons;
    std::vector<int> values;
    std::vector<bool> cancellable;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog* box = Box();
        if (!box || !box->isVisible()) return;
        texts.push_back(box->labelText().toStdString());
        geometries.push_back(box->geometry());
        buttons.push_back(box->findChild<QPushButton*>()->geometry());
        values.push_back(box->value());
        cancellable.push_back(box->findChild<QPushButton*>()->isEnabled());
        // Wide enough for its title and for every stage text on one line.
        const QFontMetrics metrics(box->font());
        EXPECT_GE(box->width(), metrics.horizontalAdvance(box->windowTitle()));
        for (const std::string& text : kStageOrder)
            EXPECT_GE(box->width(), metrics.horizontalAdvance(QString::fromStdString(text))) << text;
    });
    poll.start(0);
    RunButton()->click();
    poll.stop();

    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), kPrepareText);
    EXPECT_EQ(texts.back(), kReportText);
    ExpectInRunOrder(texts);
    for (const std::string& text : kStageOrder)
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text << " never shown";
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(geometries[i].size(), geometries.front().size());
        EXPECT_EQ(buttons[i], buttons.front());
        // Cancel until the result is handed over; the report cannot be cancelled.
        EXPECT_EQ(cancellable[i], texts[i] != kReportText) << texts[i];
    }
    // The bar shows the whole run: it never goes back, from one stage to the next either.
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]) << texts[i];
    EXPECT_GT(values.back(), values.front());
    // Once the run is complete the box is gone.
    EXPECT_TRUE(Box() == nullptr);
    EXPECT_EQ(form->Run().ArrDTF.size(), 4001u);
}

TEST_F(ProgressTest, HiddenWindowShowsNoProgress) {
    SetThreadCount(0);
    Set("EditNumP", "2001");
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (Box()) seen = true;
    });
    poll.start(1);
    RunButton()->click();
    EXPECT_FALSE(seen);
    EXPECT_EQ(form->Run().DTFEngine->MaxHarmonic, 500);
}

TEST(ProgressBar, TheConvergenceCurvesTakeTheWholeBarOfTheirOwnWindow) {
    // They are formed after the run, in a window of their own, named by their stage: the bar
    // goes from 0 to the end, never from a run's 100 % back to the series' share.
    struct {
        int64_t done, total;
        int value;
    } cases[] = {{0, 10, 0}, {5, 10, 500}, {10, 10, 1000}, {0, 0, 0}, {20, 10, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(TProgressWindow::BarValue(kStageConvergence, c.done, c.total), c.value) << c.done << "/" << c.total;
    EXPECT_EQ(TProgressWindow::BarValue(kStageReport, 0, 1), 950);
    EXPECT_EQ(std::string(kRunStageNames[kStageConvergence]), "convergence");
    EXPECT_EQ(expected::kProgressConvergenceStage, "Сходимость ряда...");
}

TEST_F(ProgressTest, TheConvergenceWindowAfterARunNamesItsOwnStage) {
    // Opening the convergence window after a run forms its curves in a progress box of their
    // own: "Сходимость ряда...", Cancel available, the bar from the start up, never the run's
    // "Вывод результатов..." at 100 % and then back to the series at 90 %.
    form->show();
    Set("EditNumP", "20001");
    RunButton()->click();
    std::vector<int> values;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog* box = Box();
        if (!box || !box->isVisible()) return;
        stages.push_back(box->labelText().toStdString());
        values.push_back(box->value());
        EXPECT_TRUE(box->findChild<QPushButton*>()->isEnabled());
    });
    poll.start(0);
    form->Convergence1Click();
    poll.stop();
    ASSERT_FALSE(stages.empty());
    for (const std::string& text : stages) EXPECT_EQ(text, expected::kProgressConvergenceStage);
    EXPECT_LT(values.front(), TProgressWindow::kBarMaximum);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}
