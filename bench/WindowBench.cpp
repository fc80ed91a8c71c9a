// SPDX-License-Identifier: GPL-3.0-or-later
// The stages of a run around the engine at large N, and the window's click to a filled log
// and three drawn graphs, on the offscreen platform. Argument: N.
//
// The stage benchmarks give the engine's part nothing to do: the harmonics table is filled
// with made-up values of the magnitudes a run gives (M = (N - 1) / 4 harmonics) and the
// approximation is the table plus a small error, so each stage is measured alone:
//   Tabulate            P(X) at the N table points
//   PolynomialTable     the log's table of P(X)
//   HarmonicsTable      the log's table of the M + 1 harmonics
//   ApproximationTable  the log's approximation table with its statistics
//   Graphs              the three graphs fitted and drawn (GraphP, GraphI, GraphD)
//   MemoFill            the memo shows the log of a whole run and repaints (window shown)
//   PrintLog            the log of a whole run written to a file, as dtf-batch prints it
//   FormatNumber        one "%24.16f" of a table value, on one thread, the pattern read each time
//   FormatColumn        the same by a pattern read once, as the tables' rows format (their unit
//                       of work)
// Click is the DTF button of the shown window, engine included, until the memo and the
// graphs have painted; ClickEngine is the engine's own part of that click (the harmonics and
// the series at the table points), so Click - ClickEngine is the rest.
// Environment: DTF_BENCH_THREADS (threads, every core unless set), DTF_BENCH_CLICK_N (the
// largest N of the clicks, 20001 unless set).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "run/Reports.h"
#include "run/Run.h"
#include "app/batch/BatchRun.h"
#include "dtf/FourierEngine.h"
#include "graph/GraphXY.h"
#include "numtext/NumberText.h"
#include "platform/Log.h"
#include "platform/Parallel.h"
#include "ui_MainWindow.h"

namespace {

const TD1ArrA kCoefficients = {0.8L, 1.2L, -3, -0.8L, 1, -0.4L};  // the window's default polynomial

TRunState Tabulated(int32_t N) {
    TRunTable t;
    TabulatePolynomial(kCoefficients, N, -1, 1, t);
    TRunState s;
    s.ArrP = TSharedPoints(std::move(t.ArrP));
    s.PlottedTable = s.ArrP.View();
    return s;
}

// An engine whose table holds M + 1 harmonics of the magnitudes a run of N points gives.
std::unique_ptr<TDTF03> MadeUpEngine(int32_t N) {
    auto engine = std::make_unique<TDTF03>();
    engine->SetXEnd(1);
    engine->SetXBegin(-1);
    const int32_t M = (N - 1) / 4;
    engine->Harmonics.resize(static_cast<size_t>(M) + 1);
    for (int32_t n = 0; n <= M; ++n) {
        TDTFHarmonic& h = engine->Harmonics[static_cast<size_t>(n)];
        const Extended k = static_cast<Extended>(n) + 1;
        h.An = std::sin(k) / (k * k);
        h.Bn = std::cos(k) / (k * k * k);
        h.Cn = std::hypot(h.An, h.Bn);
        h.Pn = std::fmod(k * 2.718281828459045L, kDTFTwoPi);
    }
    engine->MaxHarmonic = M;
    engine->HarmonicCount = M + 1;
    engine->PointCount = N;
    return engine;
}

// The approximation: the table plus an error of the size a run leaves.
void MadeUpApproximation(TRunState& s) {
    const size_t n = s.ArrP.size();
    std::shared_ptr<Extended[]> series(new Extended[n]);
    for (size_t i = 0; i < n; ++i) series[i] = s.ArrP[i].Y + 1e-6L * std::sin(static_cast<Extended>(i) * 0.37L);
    s.ArrDTF = TableCurve(s.ArrP, series, n, TCurveView::TYSource::Values);
    s.ArrErr = TableCurve(s.ArrP, series, n, TCurveView::TYSource::ValuesLessPoints);
}

// The log of a whole run of N points (polynomial, harmonics and approximation tables), its
// rows made when read.
void WriteRunLog(int32_t N, TLog& log) {
    TRunState s = Tabulated(N);
    MadeUpApproximation(s);
    const auto engine = MadeUpEngine(N);
    log.AddLines(PolynomialTableLines(s.ArrP, -1, 1));
    log.AddLines(HarmonicsTableLines(engine.get(), TCoeffStyle::CnPn));
    WriteApproximationReport(ApproximationTableLines(s.ArrP, s.ArrDTF), log);
}

// The same log, every line a string.
std::vector<std::string> RunLog(int32_t N) {
    TLog log;
    WriteRunLog(N, log);
    return log.Lines();
}

int32_t PointsOf(const benchmark::State& state) { return static_cast<int32_t>(state.range(0)); }

void BM_Tabulate(benchmark::State& state) {
    const int32_t N = PointsOf(state);
    for (auto _ : state) {
        TRunState s = Tabulated(N);
        benchmark::DoNotOptimize(s.ArrP.Points().data());
    }
}

void BM_PolynomialTable(benchmark::State& state) {
    const TRunState s = Tabulated(PointsOf(state));
    for (auto _ : state) {
        TLog log;
        log.AddLines(PolynomialTableLines(s.ArrP, -1, 1));
        benchmark::DoNotOptimize(log.Count());
    }
}

void BM_HarmonicsTable(benchmark::State& state) {
    const auto engine = MadeUpEngine(PointsOf(state));
    for (auto _ : state) {
        TLog log;
        log.AddLines(HarmonicsTableLines(engine.get(), TCoeffStyle::CnPn));
        benchmark::DoNotOptimize(log.Count());
    }
}

void BM_ApproximationTable(benchmark::State& state) {
    TRunState s = Tabulated(PointsOf(state));
    MadeUpApproximation(s);
    for (auto _ : state) {
        TLog log;
        WriteApproximationReport(ApproximationTableLines(s.ArrP, s.ArrDTF), log);
        benchmark::DoNotOptimize(log.Count());
    }
}

// A fresh window on the offscreen platform, shown as after start-up.
std::unique_ptr<TForm1> ShownForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    QApplication::processEvents();
    return form;
}

void BM_Graphs(benchmark::State& state) {
    TRunState s = Tabulated(PointsOf(state));
    MadeUpApproximation(s);
    const auto form = ShownForm();
    for (auto _ : state) {
        form->GraphP()->ClearGraph();
        form->GraphP()->PlotCurve(s.ArrP.View(), kTableColor);
        form->GraphI()->ClearGraph();
        form->GraphI()->PlotCurve(s.ArrP.View(), kTableColor);
        form->GraphI()->DrawCurve(s.ArrDTF, kSeriesColor);
        form->GraphD()->ClearGraph();
        form->GraphD()->PlotCurve(s.ArrErr, kTableColor);
    }
}

// Until everything the window has to paint has painted.
void Painted(TForm1& form) {
    QApplication::processEvents();
    form.Controls().MemoReport->repaint();  // with the view of a long log over it
}

void BM_MemoFill(benchmark::State& state) {
    const std::vector<std::string> lines = RunLog(PointsOf(state));
    const auto form = ShownForm();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> copy = lines;
        form->Log().Clear();
        Painted(*form);
        state.ResumeTiming();
        form->Log().SetLines(std::move(copy));
        Painted(*form);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

void BM_PrintLog(benchmark::State& state) {
    TLog log;
    WriteRunLog(PointsOf(state), log);
    for (auto _ : state) {
        std::ofstream out("/dev/null");
        PrintLog(log, out);
    }
}

void BM_FormatNumber(benchmark::State& state) {
    const TRunState s = Tabulated(4097);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format("%24.16f", s.ArrP[i].Y));
        i = (i + 1) % s.ArrP.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatColumn(benchmark::State& state) {
    const TRunState s = Tabulated(4097);
    const TFormatPattern pattern("%24.16f");
    std::string row;
    size_t i = 0;
    for (auto _ : state) {
        row.clear();
        AppendFormat(row, pattern, s.ArrP[i].Y);
        benchmark::DoNotOptimize(row.data());
        i = (i + 1) % s.ArrP.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Click(benchmark::State& state) {
    const auto form = ShownForm();
    form->Controls().EditNumP->setText(QString::number(state.range(0)));
    for (auto _ : state) {
        form->Controls().SpButCalcDTF->click();
        Painted(*form);
    }
    state.counters["lines"] = form->Log().Count();
}

void BM_ClickEngine(benchmark::State& state) {
    TRunState s = Tabulated(PointsOf(state));
    TD1ArrExt samples;
    for (const TGraphPoint& p : s.ArrP) samples.push_back(p.Y);
    TDTF03 engine;
    engine.SetXEnd(1);
    engine.SetXBegin(-1);
    for (auto _ : state) {
        engine.Calculate(samples);
        CalcApproximation(s.ArrP, &engine, s.ArrDTF, s.ArrErr);
    }
}

// N of the stages; the click sizes (the engine's part grows with N).
void StageSizes(benchmark::internal::Benchmark* b) {
    for (int N : {200001, 2000001}) b->Arg(N);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);
}

void ClickSizes(benchmark::internal::Benchmark* b) {
    // DTF_BENCH_CLICK_N: the largest click N (20001 unless set).
    const char* env = std::getenv("DTF_BENCH_CLICK_N");
    const int largest = env ? std::atoi(env) : 20001;
    for (int N : {20001, 200001, 2000001})
        if (N <= largest) b->Arg(N);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
}

}  // namespace

BENCHMARK(BM_Tabulate)->Apply(StageSizes);
BENCHMARK(BM_PolynomialTable)->Apply(StageSizes);
BENCHMARK(BM_HarmonicsTable)->Apply(StageSizes);
BENCHMARK(BM_ApproximationTable)->Apply(StageSizes);
BENCHMARK(BM_Graphs)->Apply(StageSizes);
BENCHMARK(BM_MemoFill)->Apply(StageSizes);
BENCHMARK(BM_PrintLog)->Apply(StageSizes);
BENCHMARK(BM_FormatNumber);
BENCHMARK(BM_FormatColumn);
BENCHMARK(BM_Click)->Apply(ClickSizes);
BENCHMARK(BM_ClickEngine)->Apply(ClickSizes);
