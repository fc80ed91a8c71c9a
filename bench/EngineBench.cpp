// SPDX-License-Identifier: GPL-3.0-or-later
// The Fourier engine at large N: the harmonic sums of both quadratures, the series at the
// table points, by the sweep and by the fast Fourier transform, and a whole window-free
// run. Arguments: N, then the number of threads. And the transforms alone at large L:
// their first plans, and a forward and a backward transform, by the four steps and by
// FFTW's plan of the whole length.
#include <benchmark/benchmark.h>

#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/RealTransform.h"
#include "platform/Parallel.h"
#include "run/Run.h"
#include "numtext/NumberText.h"

namespace {

// The default polynomial of the window, tabulated at N points of [-1, 1].
std::vector<Extended> Samples(int N, std::vector<Extended>* xs = nullptr) {
    const Extended c[] = {0.8L, 1.2L, -3, -0.8L, 1, -0.4L};
    std::vector<Extended> y(static_cast<size_t>(N));
    if (xs) xs->resize(static_cast<size_t>(N));
    const Extended h = 2.0L / (N - 1);
    for (int i = 0; i < N; ++i) {
        const Extended x = static_cast<Extended>(i) * h - 1;
        Extended p = 0, power = 1;
        for (Extended ci : c) {
            p += ci * power;
            power *= x;
        }
        y[static_cast<size_t>(i)] = p;
        if (xs) (*xs)[static_cast<size_t>(i)] = x;
    }
    return y;
}

void Sums(benchmark::State& state, uint8_t method, TDTFFFTMode mode = TDTFFFTMode::Off) {
    const int N = static_cast<int>(state.range(0));
    SetThreadCount(static_cast<int>(state.range(1)));
    const std::vector<Extended> y = Samples(N);
    TDTF03 engine;
    engine.MethodIndex = method;
    engine.FFTMode = mode;
    engine.SetXEnd(1);
    engine.SetXBegin(-1);
    for (auto _ : state) {
        engine.Calculate(y);
        benchmark::DoNotOptimize(engine.Harmonics.data());
    }
    if (mode == TDTFFFTMode::Off) {
        const double pairs = static_cast<double>((N - 1) / 4 + 1) * N;
        state.counters["pairs/s"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
    }
    SetThreadCount(0);
}

void BM_TrapezoidSums(benchmark::State& state) { Sums(state, 0); }
void BM_SimpsonSums(benchmark::State& state) { Sums(state, 1); }
void BM_TrapezoidSumsFFT(benchmark::State& state) { Sums(state, 0, TDTFFFTMode::On); }
void BM_SimpsonSumsFFT(benchmark::State& state) { Sums(state, 1, TDTFFFTMode::On); }

void Series(benchmark::State& state, TDTFFFTMode mode) {
    const int N = static_cast<int>(state.range(0));
    std::vector<Extended> xs;
    const std::vector<Extended> y = Samples(N, &xs);
    TDTF03 engine;
    engine.FFTMode = mode;
    engine.SetXEnd(1);
    engine.SetXBegin(-1);
    engine.Calculate(y);
    SetThreadCount(static_cast<int>(state.range(1)));
    std::vector<Extended> out(xs.size());
    for (auto _ : state) {
        engine.SeriesValues(xs, out);
        benchmark::DoNotOptimize(out.data());
    }
    SetThreadCount(0);
}

void BM_SeriesAtTablePoints(benchmark::State& state) { Series(state, TDTFFFTMode::Off); }
void BM_SeriesAtTablePointsFFT(benchmark::State& state) { Series(state, TDTFFFTMode::On); }

// The run without a window, as the DTF button does it: tabulation, log tables, harmonics,
// series, error and statistics.
void BM_WholeRun(benchmark::State& state) {
    SetThreadCount(static_cast<int>(state.range(1)));
    TRunInputs in;
    in.Coefficients = {"0.8", "1.2", "-3", "-0.8", "1", "-0.4"};
    in.Nx = static_cast<Extended>(state.range(0));
    for (auto _ : state) {
        TRunState run;
        run.DTFEngine = std::make_unique<TDTF03>();
        TLog log;
        RunApproximation(in, run, TRunGraphs{}, log);
        benchmark::DoNotOptimize(log.Count());
    }
    SetThreadCount(0);
}

// The transforms' first plans of both directions at length L (the kept ones dropped first):
// by the four steps (argument 1) or by FFTW's plan of the whole length (0).
void BM_TransformPlans(benchmark::State& state) {
    const auto L = static_cast<size_t>(state.range(0));
    const size_t before = SetFourStepLength(state.range(1) ? 0 : size_t{1} << 40);
    for (auto _ : state) {
        state.PauseTiming();
        SetFourStepLength(state.range(1) ? 0 : size_t{1} << 40);  // drops the kept plans
        state.ResumeTiming();
        PrepareTransforms(L);
    }
    SetFourStepLength(before);
}

// One forward and one backward transform of length L on kept plans, on the given threads,
// by the four steps (argument 2 is 1) or FFTW's plan of the whole length (0).
void BM_TransformPair(benchmark::State& state) {
    const auto L = static_cast<size_t>(state.range(0));
    SetThreadCount(static_cast<int>(state.range(1)));
    const size_t before = SetFourStepLength(state.range(2) ? 0 : size_t{1} << 40);
    std::vector<Extended> f = Samples(static_cast<int>(L));
    std::vector<TComplexExt> F, X;
    std::vector<Extended> s(L);
    PrepareTransforms(L);
    for (auto _ : state) {
        RealForwardTransform(f, F);
        X.assign(F.begin(), F.begin() + static_cast<std::ptrdiff_t>(L / 4 + 1));
        RealBackwardTransform(X, s);
        benchmark::DoNotOptimize(s.data());
    }
    SetFourStepLength(before);
    SetThreadCount(0);
}

void PlanSizes(benchmark::internal::Benchmark* b) {
    for (int64_t L : {2000000, 20000000})
        for (int64_t steps : {1, 0}) b->Args({L, steps});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void PairSizes(benchmark::internal::Benchmark* b) {
    const int cores = ThreadCount();
    for (int64_t L : {2000000, 20000000})
        for (int64_t threads : {2, cores})
            for (int64_t steps : {1, 0}) b->Args({L, threads, steps});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void Sizes(benchmark::internal::Benchmark* b) {
    const int cores = ThreadCount();
    for (int N : {2001, 8001, 20001})
        for (int threads : {1, cores}) {
            b->Args({N, threads});
            if (cores == 1) break;
        }
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

// The transform at sizes the sweep cannot reach, and with prime lengths N - 1 = 199999 and
// 1999993 (FFTW's Rader algorithm).
void TransformSizes(benchmark::internal::Benchmark* b) {
    const int cores = ThreadCount();
    for (int N : {20001, 200000, 200001, 1999994, 2000001})
        for (int threads : {1, cores}) {
            b->Args({N, threads});
            if (cores == 1) break;
        }
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
}

}  // namespace

BENCHMARK(BM_TrapezoidSums)->Apply(Sizes);
BENCHMARK(BM_SimpsonSums)->Apply(Sizes);
BENCHMARK(BM_SeriesAtTablePoints)->Apply(Sizes);
BENCHMARK(BM_TrapezoidSumsFFT)->Apply(TransformSizes);
BENCHMARK(BM_SimpsonSumsFFT)->Apply(TransformSizes);
BENCHMARK(BM_SeriesAtTablePointsFFT)->Apply(TransformSizes);
BENCHMARK(BM_WholeRun)->Apply(Sizes);
BENCHMARK(BM_TransformPlans)->Apply(PlanSizes);
BENCHMARK(BM_TransformPair)->Apply(PairSizes);
BENCHMARK_MAIN();
