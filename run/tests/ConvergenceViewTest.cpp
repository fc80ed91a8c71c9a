// SPDX-License-Identifier: GPL-3.0-or-later
// The convergence view of a large table, without the toolkit: formed after the run in its
// own stage and cancellable there, the largest errors on the thinner grid (empty fields in
// the CSV table, gaps in the pictures), the Gibbs line at the nearest K where it is formed.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "numtext/NumberText.h"
#include "platform/Parallel.h"
#include "run/ConvergenceView.h"
#include "run/Run.h"
#include "run/TableExport.h"

namespace {

// A run of the default polynomial at N points on [-1; 1] (its ends differ: the partial sums
// overshoot).
struct TRun {
    TRunState state;
    TLog log;
    explicit TRun(int N) {
        state.DTFEngine = std::make_unique<TDTF03>();
        TRunInputs in;
        in.Coefficients = {"0.8", "1.2", "-3", "-0.8", "1", "-0.4"};
        in.Nx = N;
        in.Xb = -1;
        in.Xe = 1;
        RunApproximation(in, state, {}, log);
    }
};

// The stages reported; with refuseAt, a no at that report among those every loop makes
// whatever its speed (its first and its last: those between come by the clock).
struct TStages : IProgress {
    std::vector<int> stages;
    int refuseAt = -1;
    int sure = 0;
    bool Continue(int stage, int64_t done, int64_t total) override {
        stages.push_back(stage);
        if (done != 1 && done != total) return true;
        return sure++ != refuseAt;
    }
};

class ConvergenceViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSeparator = DecimalSeparator();
        SetDecimalSeparator('.');
    }
    void TearDown() override { SetDecimalSeparator(previousSeparator); }
    char previousSeparator = '.';
};

}  // namespace

TEST_F(ConvergenceViewTest, ALargeTableGetsItsCurvesInTheirOwnStageOnTheThinnerGrid) {
    constexpr int N = 200001;
    TRun run(N);
    ASSERT_GT(run.state.DTFEngine->MaxHarmonic, 1000);
    TStages stages;
    TConvergenceView view;
    ASSERT_TRUE(FormConvergenceView(run.state, view, &stages));
    ASSERT_TRUE(view.Valid);
    ASSERT_FALSE(stages.stages.empty());
    for (int stage : stages.stages) EXPECT_EQ(stage, kStageConvergence);

    const TMaxCurveGrid plan = MaxCurveGrid(view.Curves.K, N);
    ASSERT_FALSE(plan.Full);
    ASSERT_EQ(plan.DenseK, 83);
    const TSeriesCurves& partial = view.Curves.Of(TSeriesKind::Partial);
    const TSeriesCurves& lanczos = view.Curves.Of(TSeriesKind::Lanczos);
    // Row g of the CSV table is K = g + 1 on the dense part.
    const std::string csv = ConvergenceCsvText(view);
    std::vector<std::string> rows;
    for (size_t at = 0, end = 0; at < csv.size(); at = end + 1) {
        end = csv.find('\n', at);
        rows.push_back(csv.substr(at, end - at));
    }
    ASSERT_EQ(rows.size(), view.Curves.K.size() + 1);
    // K = 84 (index 83): only the root-mean-square errors are formed.
    ASSERT_EQ(view.Curves.K[83], 84);
    EXPECT_TRUE(std::isnan(partial.MaxAbs[83]) && std::isnan(partial.Gibbs[83]));
    const std::string expected84 = "84,," + CsvNumber(partial.Rms[83]) + ",," +
                                   CsvNumber(view.Curves.Of(TSeriesKind::Fejer).Rms[83]) + ",," +
                                   CsvNumber(lanczos.Rms[83]) + ",," +
                                   CsvNumber(view.Curves.Of(TSeriesKind::Cosine).Rms[83]) + ",,,,";
    EXPECT_EQ(rows[84], expected84);
    // K = 5: everything is formed, no field is empty.
    EXPECT_EQ(rows[5].find(",,"), std::string::npos) << rows[5];
    EXPECT_NE(rows[5].back(), ',');
    // The last K, M itself, by transform.
    EXPECT_TRUE(std::isfinite(partial.MaxAbs.back()) && std::isfinite(lanczos.Gibbs.back()));
    // The pictures leave out what is not formed; the rates are fitted from what is.
    EXPECT_EQ(view.Of(TSeriesKind::Partial).RmsCurve.size(), view.Curves.K.size());
    EXPECT_EQ(view.Of(TSeriesKind::Partial).MaxCurve.size(), static_cast<size_t>(plan.DenseK) + plan.Transforms.size());
    EXPECT_EQ(view.Of(TSeriesKind::Lanczos).GibbsCurve.size(),
              static_cast<size_t>(plan.WeightedK) + plan.Transforms.size());
    EXPECT_TRUE(view.Of(TSeriesKind::Partial).MaxRate.Valid);
    // The Gibbs line for K = 100 names K = 83 for S_K alone, and K = 9 with Lanczos beside it.
    EXPECT_EQ(GibbsLine(view, 100, TSeriesKind::Partial, TSeriesKind::Partial).rfind("Выброс Гиббса при K = 83: S_K ", 0),
              0u);
    EXPECT_EQ(GibbsLine(view, 100, TSeriesKind::Partial, TSeriesKind::Lanczos).rfind("Выброс Гиббса при K = 9: S_K ", 0),
              0u);
}

TEST_F(ConvergenceViewTest, ACancelOfTheCurvesLeavesTheViewAsItWas) {
    // On one thread the reports come at the same points every time: counted first, then a
    // no at the first, a middle and the last report.
    TRun run(140001);
    SetThreadCount(1);
    TStages count;
    TConvergenceView view;
    ASSERT_TRUE(FormConvergenceView(run.state, view, &count));
    const auto reports = static_cast<size_t>(count.sure);
    ASSERT_GT(reports, 2u);
    for (size_t at : {size_t{0}, reports / 2, reports - 1}) {
        SCOPED_TRACE(at);
        TStages cancel;
        cancel.refuseAt = static_cast<int>(at);
        TConvergenceView kept;
        kept.M = 42;
        EXPECT_FALSE(FormConvergenceView(run.state, kept, &cancel));
        EXPECT_EQ(kept.M, 42);
        EXPECT_FALSE(kept.Valid);
    }
    SetThreadCount(0);
}
