// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far a long computation is, told to an observer that may cancel it, and the stages of
// an approximation run in the order they run.

#include <cstdint>

// Told how far a long computation is, on the thread that started it; answering false
// cancels it.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual bool Continue(int stage, int64_t done, int64_t total) = 0;
};

// The stages of a run, in the order they run (the values count up with it). The engine
// reports the harmonics and the series; the run reports the others. A run can be cancelled
// up to and during its hand-over; the report that follows runs to its end. They live here,
// beside the observer, because the engine and the thread pool below the run report them too.
enum TRunStage : int {
    kStagePrepare,
    kStageTabulate,
    kStageHarmonics,
    kStageSeries,
    kStageHandOver,
    kStageReport,
    kStageConvergence,  // the convergence window's curves, formed after the run
};
inline constexpr int kRunStageCount = kStageConvergence + 1;
// The stages' names in the order of their values, for diagnostics and tests.
inline constexpr const char* kRunStageNames[kRunStageCount] = {"prepare", "tabulate", "harmonics",
                                                               "series",  "hand-over", "report",
                                                               "convergence"};
