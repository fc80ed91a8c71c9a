// SPDX-License-Identifier: GPL-3.0-or-later
// The series with its first K harmonics and the convergence curves after a run: the error
// curves on their K grid with the spectrum's points (what is ready after the run), and S_K at
// the table points for one K (what a change of K costs). Arguments: N, K (0: the curves),
// then the number of threads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/PartialSums.h"
#include "platform/Parallel.h"

namespace {

// The default polynomial of the window, tabulated at N points of [-1, 1] as the run does it.
std::vector<Extended> Samples(int N, std::vector<Extended>& xs) {
    const Extended c[] = {0.8L, 1.2L, -3, -0.8L, 1, -0.4L};
    std::vector<Extended> y(static_cast<size_t>(N));
    xs.resize(static_cast<size_t>(N));
    const Extended h = 2.0L / (N - 1);
    for (int i = 0; i < N; ++i) {
        const Extended x = static_cast<Extended>(i) * h + -1;
        Extended p = 0, power = 1;
        for (Extended ci : c) {
            p = ci * power + p;
            power *= x;
        }
        y[static_cast<size_t>(i)] = p;
        xs[static_cast<size_t>(i)] = x;
    }
    return y;
}

void BM_Convergence(benchmark::State& state) {
    const int N = static_cast<int>(state.range(0));
    const auto K = static_cast<int32_t>(state.range(1));
    std::vector<Extended> xs;
    const std::vector<Extended> y = Samples(N, xs);
    TDTF03 engine;
    engine.SetXEnd(1);
    engine.SetXBegin(-1);
    engine.Calculate(y);
    SetThreadCount(static_cast<int>(state.range(2)));
    std::vector<Extended> out(xs.size());
    for (auto _ : state) {
        if (K == 0) {
            TConvergence curves;
            ConvergenceCurves(engine, xs, y, curves);
            // The spectrum's points: lg Cn.
            std::vector<Extended> lg;
            lg.reserve(engine.Harmonics.size());
            for (const TDTFHarmonic& h : engine.Harmonics)
                if (h.Cn > 0) lg.push_back(std::log10(h.Cn));
            benchmark::DoNotOptimize(curves.Of(TSeriesKind::Partial).Rms.data());
            benchmark::DoNotOptimize(lg.data());
        } else {
            PartialSeriesValues(engine, xs, K, TSeriesKind::Partial, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    SetThreadCount(0);
}

void Sizes(benchmark::internal::Benchmark* b) {
    const int cores = ThreadCount();
    for (int N : {1025, 20001, 200001})
        for (int K : {0, 10, 100, 1000, 10000})
            for (int threads : {1, cores}) {
                b->Args({N, K, threads});
                if (cores == 1) break;
            }
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
}

}  // namespace

BENCHMARK(BM_Convergence)->Apply(Sizes);
BENCHMARK_MAIN();
