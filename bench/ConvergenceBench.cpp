// SPDX-License-Identifier: GPL-3.0-or-later
// The convergence window after a run at large N, on the offscreen platform: the spectrum and
// the error curves on their K grid, formed and drawn (what the window shows within the
// run's end), and a change of the series' harmonics K (the series at the table points
// again, GraphI and GraphD drawn again, the approximation report put in the place of the
// log's). Argument: N, and for the change K. The window is not shown, as dtf-batch drives it.
// And a run with the convergence window open against one with it closed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <cstdlib>
#include <memory>

#include "app/ConvergenceWindow.h"
#include "app/MainWindow.h"
#include "numtext/NumberText.h"
#include "platform/Parallel.h"
#include "ui_MainWindow.h"

namespace {

std::unique_ptr<TForm1> RunForm(int N) {
    auto form = std::make_unique<TForm1>();
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->Controls().EditNumP->setText(QString::number(N));
    form->SpButCalcDTFClick();
    return form;
}

void BM_ConvergenceView(benchmark::State& state) {
    const auto form = RunForm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        form->SpButCalcDTFClick();  // a new run: the view is formed again
        state.ResumeTiming();
        form->UpdateConvergenceView();
    }
    state.counters["K"] = static_cast<double>(form->ConvergenceForm()->View().Curves.K.size());
}

// The error curves and the spectrum's points alone, from the window's run state.
void BM_ConvergenceCurvesOfARun(benchmark::State& state) {
    const auto form = RunForm(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TConvergenceView view;
        FormConvergenceView(form->Run(), view);
        benchmark::DoNotOptimize(view.Curves.Of(TSeriesKind::Partial).Rms.data());
    }
}

// A run with the convergence window open (its curves formed after the run) or closed.
// Arguments: N, and 1 for the window open.
void BM_RunWithTheWindow(benchmark::State& state) {
    const auto form = RunForm(static_cast<int>(state.range(0)));
    if (state.range(1) != 0) form->Convergence1Click();
    for (auto _ : state) form->SpButCalcDTFClick();
    state.counters["open"] = static_cast<double>(state.range(1));
}

void BM_ChangeHarmonics(benchmark::State& state) {
    const auto form = RunForm(static_cast<int>(state.range(0)));
    const auto K = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        form->SetSeriesChoice({kAllHarmonics, TSeriesKind::Partial});
        state.ResumeTiming();
        form->SetSeriesChoice({K, TSeriesKind::Partial});
    }
    state.counters["lines"] = form->Log().Count();
}

}  // namespace

BENCHMARK(BM_ConvergenceView)
    ->Arg(20001)
    ->Arg(200001)
    ->Arg(2000001)
    ->Arg(6000001)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_ConvergenceCurvesOfARun)->Arg(200001)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_RunWithTheWindow)
    ->Args({6000001, 0})
    ->Args({6000001, 1})
    ->Args({2000001, 0})
    ->Args({2000001, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_ChangeHarmonics)
    ->Args({200001, 10})
    ->Args({200001, 1000})
    ->Args({200001, 40000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
