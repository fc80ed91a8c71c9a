// SPDX-License-Identifier: GPL-3.0-or-later
// The tabulations of the run's three sources at N = 2 * 10^6: the default polynomial, the
// formula abs(sin(3*X)) and the samples of a data file, on every core. The formula may cost
// up to a few times the polynomial: the ratio of their times is the figure to watch.

#include <benchmark/benchmark.h>

#include <string>

#include "run/Run.h"
#include "source/Formula.h"

namespace {

constexpr int32_t kN = 2000001;

void Polynomial(benchmark::State& state) {
    const TD1ArrA coeffs = {0.8L, 1.2L, -3.0L, -0.8L, 1.0L, -0.4L};
    for (auto _ : state) {
        TRunTable t;
        benchmark::DoNotOptimize(TabulatePolynomial(coeffs, kN, -1, 1, t));
    }
    state.SetItemsProcessed(state.iterations() * kN);
}
BENCHMARK(Polynomial)->Unit(benchmark::kMillisecond)->UseRealTime();

void Formula(benchmark::State& state) {
    TFormula f;
    std::string message;
    if (!f.Compile("abs(sin(3*X))", message)) {
        state.SkipWithError(message.c_str());
        return;
    }
    for (auto _ : state) {
        TRunTable t;
        benchmark::DoNotOptimize(TabulateFormulaTable(f, kN, -1, 1, t));
    }
    state.SetItemsProcessed(state.iterations() * kN);
}
BENCHMARK(Formula)->Unit(benchmark::kMillisecond)->UseRealTime();

void DataSamples(benchmark::State& state) {
    const TD1ArrExt y(kN, 0.5L);
    for (auto _ : state) {
        TRunTable t;
        benchmark::DoNotOptimize(TabulateDataTable(y, kN, -1, 1, t));
    }
    state.SetItemsProcessed(state.iterations() * kN);
}
BENCHMARK(DataSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
