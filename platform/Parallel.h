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
// body must not throw.
bool ParallelFor(size_t count, double itemCost, const std::function<void(size_t)>& body,
                    IProgress* progress = nullptr, int stage = kStageHarmonics);
