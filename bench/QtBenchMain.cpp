// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the benchmark programs that draw or drive widgets: the offscreen platform
// unless QT_QPA_PLATFORM is set, the decimal comma, and DTF_BENCH_THREADS threads (every
// core unless set).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "numtext/NumberText.h"
#include "platform/Parallel.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    SetDecimalSeparator(',');
    if (const char* threads = std::getenv("DTF_BENCH_THREADS")) SetThreadCount(std::atoi(threads));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
