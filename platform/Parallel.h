// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work spread across the machine's cores. Each item is computed by exactly one thread, in
// the same order of operations as on one thread, so results are bit-identical whatever
// the number of threads.

#include <cstddef>
#include <cstdint>
#include <functional>

// Told how far a long computation is, on the thread that started it; answering false
// cancels it. Stage 0: the harmonics, stage 1: the series at the table points.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual bool Continue(int stage, int64_t done, int64_t total) = 0;
};

inline constexpr int kStageHarmonics = 0;
inline constexpr int kStageSeries = 1;

// The number of threads a computation may use: 0 (the default) means one per core.
void SetThreadCount(int count);
int ThreadCount();

// Runs body(i) for every i in [0, count), each by one thread. itemCost is the work of one
// item in kernel evaluations: threads are started only when each gets enough work to pay
// for itself. With a progress observer, the calling thread reports at least every few tens
// of milliseconds. Returns false when the observer cancelled (some items then did not run).
// An exception thrown by body (running out of memory) stops the items not yet started and
// is thrown again on the calling thread once every thread has ended. A thread the system refuses to start costs nothing
// but speed: the items run on the threads that did start, at worst on the calling thread alone, with the same results.
// Under a limit on the address space, threads start only while their stacks leave room for the work.
bool ParallelFor(size_t count, double itemCost, const std::function<void(size_t)>& body, IProgress* progress = nullptr,
                 int stage = kStageHarmonics);

// Called just before each worker thread is started, with the number of workers started so
// far; a hook that throws std::system_error stands for the system refusing the thread (as
// when the process may have no more). nullptr (the default) starts every thread.
using TThreadStartHook = void (*)(size_t started);
void SetThreadStartHook(TThreadStartHook hook);
