// SPDX-License-Identifier: GPL-3.0-or-later
// The table's own sources: the formula abs(sin(3*X)) tabulated into the run's two arrays
// against the window's default polynomial (TabulatePolynomial) at N = 2*10^6, on one thread
// and on every core; and the data file of 10^7 lines (two columns, X to 7 decimals, Y to 17
// digits) read by ReadDataFile, the yardstick being numpy's loadtxt on the same file:
//
//   build-bench/bench/bench_source --benchmark_filter=DataFile   (writes the file first)
//   python3 bench/numpy_loadtxt.py /tmp/dtf-bench-data-10000000.txt
//
// The file is written once into TMPDIR (or /tmp) and kept for the next runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "run/Run.h"
#include "platform/Parallel.h"
#include "source/DataFile.h"
#include "source/Formula.h"

namespace {

const TD1ArrA kCoefficients = {0.8L, 1.2L, -3, -0.8L, 1, -0.4L};  // the window's default polynomial

void BM_TabulatePolynomial(benchmark::State& state) {
    SetThreadCount(static_cast<int>(state.range(1)));
    const auto N = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        TRunTable t;
        TabulatePolynomial(kCoefficients, N, -1, 1, t);
        benchmark::DoNotOptimize(t.ArrY.data());
    }
    SetThreadCount(0);
}

// The same two arrays as the run fills, from the formula.
void BM_TabulateFormula(benchmark::State& state) {
    SetThreadCount(static_cast<int>(state.range(1)));
    const auto N = static_cast<int32_t>(state.range(0));
    TFormula f;
    std::string message;
    if (!f.Compile("abs(sin(3*X))", message)) std::abort();
    for (auto _ : state) {
        TRunTable t;
        const auto n = static_cast<size_t>(N);
        t.ArrY.resize(n);
        t.ArrP.resize(n);
        size_t fault = 0;
        TabulateFormulaTo(
            f, N, -1, 1,
            [&t](size_t i, Extended x, Extended y) {
                t.ArrY[i] = y;
                t.ArrP[i] = {x, y};
            },
            nullptr, fault);
        benchmark::DoNotOptimize(t.ArrY.data());
    }
    SetThreadCount(0);
}

std::string DataFilePath(int lines) {
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/dtf-bench-data-" + std::to_string(lines) + ".txt";
    if (std::filesystem::exists(path)) return path;
    const std::string part = path + ".part";
    FILE* f = std::fopen(part.c_str(), "w");
    if (!f) std::abort();
    std::fprintf(f, "# x y: a noisy sine\n");
    unsigned long long seed = 12345;
    for (int i = 0; i < lines; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
        const double x = -1 + 2.0 * i / (lines - 1);
        std::fprintf(f, "%.7f %.17g\n", x, std::sin(3 * x) + 0.01 * noise);
    }
    if (std::fclose(f) != 0) std::abort();
    std::filesystem::rename(part, path);
    return path;
}

void BM_ReadDataFile(benchmark::State& state) {
    SetThreadCount(static_cast<int>(state.range(1)));
    const std::string path = DataFilePath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TDataTable t;
        std::string message;
        if (ReadDataFile(path, t, message) != TDataLoad::Loaded) std::abort();
        benchmark::DoNotOptimize(t.Y.data());
    }
    SetThreadCount(0);
}

}  // namespace

BENCHMARK(BM_TabulatePolynomial)->Args({2000001, 1})->Args({2000001, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TabulateFormula)->Args({2000001, 1})->Args({2000001, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadDataFile)->Args({10000000, 1})->Args({10000000, 0})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
