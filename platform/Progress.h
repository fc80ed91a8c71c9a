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

// The stages of a run. The engine reports the harmonics and the series; the run reports
// the others. A run can be cancelled up to and during its hand-over; the report that
// follows runs to its end.
inline constexpr int kStageHarmonics = 0;
inline constexpr int kStageSeries = 1;
inline constexpr int kStagePrepare = 2;
inline constexpr int kStageTabulate = 3;
inline constexpr int kStageHandOver = 4;
inline constexpr int kStageReport = 5;
