// SPDX-License-Identifier: GPL-3.0-or-later
// FastSinCos against sincosl on the angles of a Fourier sweep:
// theta_k = (n*w)*(k*h + Xb), k = 0 ... N-1, w = 2*pi/(Xe - Xb), h = (Xe - Xb)/(N - 1),
// for a low, a middle and the highest harmonic n = (N-1)/4 of each N.
// Each benchmark reports pairs per second (items_per_second).

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dtf/sincos/FastSinCos.h"

namespace {

struct TInterval {
    const char* Name;
    long double Xb, Xe;
};

const TInterval kIntervals[] = {
    {"[0,1]", 0.0L, 1.0L},
    {"[-3,7]", -3.0L, 7.0L},
    {"[1e6,1e6+1]", 1e6L, 1e6L + 1},
    {"[1e20,1e20+1e5]", 1e20L, 1e20L + 1e5L},
};

// The angles of harmonics 1, M/2 and M for N samples on the interval.
std::vector<long double> Stream(int N, const TInterval& iv) {
    const long double h = (iv.Xe - iv.Xb) / (N - 1);
    const long double w = 6.28318530717958647703L / (iv.Xe - iv.Xb);
    const int M = (N - 1) >> 2;
    std::vector<long double> theta;
    for (int n : {1, M / 2, M})
        for (int k = 0; k < N; ++k) theta.push_back((static_cast<long double>(n) * w) * (k * h + iv.Xb));
    return theta;
}

template <class F>
void Run(benchmark::State& state, F sincos) {
    const int N = static_cast<int>(state.range(0));
    const TInterval& iv = kIntervals[state.range(1)];
    const std::vector<long double> theta = Stream(N, iv);
    for (auto _ : state) {
        long double acc = 0;
        for (long double t : theta) {
            long double s, c;
            sincos(t, s, c);
            acc += s + c;
        }
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(theta.size()));
    state.SetLabel(iv.Name);
}

void BM_FastSinCos(benchmark::State& state) {
    Run(state, [](long double t, long double& s, long double& c) { FastSinCos(t, s, c); });
}

void BM_sincosl(benchmark::State& state) {
    Run(state, [](long double t, long double& s, long double& c) { ::sincosl(t, &s, &c); });
}

void BM_FastSin(benchmark::State& state) {
    Run(state, [](long double t, long double& s, long double& c) {
        s = FastSin(t);
        c = 0;
    });
}

void BM_sinl(benchmark::State& state) {
    Run(state, [](long double t, long double& s, long double& c) {
        s = ::sinl(t);
        c = 0;
    });
}

void Args(benchmark::internal::Benchmark* b) {
    for (int iv = 0; iv < static_cast<int>(std::size(kIntervals)); ++iv)
        for (int N : {2001, 8001, 20001}) b->Args({N, iv});
}

}  // namespace

BENCHMARK(BM_FastSinCos)->Apply(Args);
BENCHMARK(BM_sincosl)->Apply(Args);
BENCHMARK(BM_FastSin)->Apply(Args);
BENCHMARK(BM_sinl)->Apply(Args);

BENCHMARK_MAIN();
