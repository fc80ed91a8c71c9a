// SPDX-License-Identifier: GPL-3.0-or-later
// The three graphs of a run drawn at large N, on the offscreen platform: each cleared, the
// table plotted (fitting the scales) on the polynomial and the DTF graph, the approximation
// drawn over it, the error curve plotted on the error graph; 4 curves of N points into
// pictures 557 pixels wide, as the window draws them. Argument: N.
// Environment: DTF_BENCH_THREADS (threads, every core unless set).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "graph/GraphXY.h"
#include "platform/Parallel.h"

namespace {

constexpr TColor kTableColor = RGB(0, 127, 0);
constexpr TColor kSeriesColor = RGB(0, 0, 127);

// The window's default polynomial at N points of [-1, 1], the approximation as the table
// plus an error of the size a run leaves, and that error.
struct TCurves {
    TGraphArr table, series, error;
    explicit TCurves(int64_t n) : table(n), series(n), error(n) {
        const Extended c[] = {0.8L, 1.2L, -3, -0.8L, 1, -0.4L};
        for (int64_t i = 0; i < n; ++i) {
            const Extended x = -1 + 2 * static_cast<Extended>(i) / static_cast<Extended>(n - 1);
            Extended y = 0;
            for (int k = 5; k >= 0; --k) y = y * x + c[k];
            const Extended e = 1e-6L * std::sin(static_cast<Extended>(i) * 0.37L);
            table[i] = {x, y};
            series[i] = {x, y + e};
            error[i] = {x, e};
        }
    }
};

struct TPanel {
    QWidget host;
    std::unique_ptr<TGraphXY> graph;
    TPanel() {
        host.setFixedSize(577, 545);
        graph = std::make_unique<TGraphXY>(&host);
    }
};

void BM_ThreeGraphs(benchmark::State& state) {
    TCurves curves(state.range(0));
    TPanel p, i, d;
    for (auto _ : state) {
        p.graph->ClearGraph();
        p.graph->PlotCurve(curves.table, kTableColor);
        i.graph->ClearGraph();
        i.graph->PlotCurve(curves.table, kTableColor);
        i.graph->DrawCurve(curves.series, kSeriesColor);
        d.graph->ClearGraph();
        d.graph->PlotCurve(curves.error, kTableColor);
        benchmark::DoNotOptimize(d.graph->Bitmap().constBits());
    }
}

}  // namespace

BENCHMARK(BM_ThreeGraphs)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
