// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PartialSums: the series of a TDTF03 table cut to its first K harmonics, its Fejér means,
// and how the error of both against the table falls as K grows. Plain C++: no toolkit header.
//
// With B0 the signed mean and Cn, Pn the amplitudes and phases of the table:
//   S_K(x)     = B0 + sum over n = 1 .. K of Cn sin(n w x + Pn),
//   sigma_K(x) = (S_0 + ... + S_(K-1)) / K = B0 + sum over n = 1 .. K - 1 of (1 - n/K) Cn sin(n w x + Pn).
// S_M is the engine's whole series.

#include <cstdint>
#include <span>
#include <vector>

#include "dtf/FourierEngine.h"
#include "platform/Parallel.h"
#include "platform/Types.h"

// The harmonic count that stands for "all": the series with every harmonic of the table.
inline constexpr int32_t kAllHarmonics = 0;

// The K a request of K harmonics comes to for the engine's table: kAllHarmonics, or a K
// above M, gives M; 0 without a table.
int32_t EffectiveHarmonics(const TDTF03& engine, int32_t K);

// Whether S_K (or sigma_K) at xs is formed by one backward transform of the first K
// coefficients rather than by the engine's own kernel term by term: where xs are the N
// sample points of the table's interval and K terms at N points cost more than a transform.
bool PartialSumsByTransform(const TDTF03& engine, std::span<const Extended> xs, int32_t K);

// S_K (fejer: sigma_K) at every x of xs into out (of the same length), in 80-bit, side by
// side on the machine's cores. K = kAllHarmonics or K >= M without fejer is the engine's
// SeriesValues itself, bit for bit; the kernel path gives the bits of SeriesValue summed
// only up to K. Throws EDTFMathError on a floating-point fault; false when the progress
// observer cancelled (out is then untouched).
bool PartialSeriesValues(TDTF03& engine, std::span<const Extended> xs, int32_t K, bool fejer,
                         std::span<Extended> out, IProgress* progress = nullptr);

// The largest and the root-mean-square error of S_K and sigma_K against the table y at the
// table points xs, for K on a grid of 1 ... M: every K up to kDenseConvergenceK, then a
// geometric grid of kConvergenceStepsPerOctave steps per doubling, and M itself.
// The root-mean-square error is sqrt(sum of e^2 / N) over the N table points.
inline constexpr int32_t kDenseConvergenceK = 256;
inline constexpr int kConvergenceStepsPerOctave = 4;

struct TConvergence {
    std::vector<int32_t> K;
    std::vector<Extended> MaxAbs, Rms;            // S_K
    std::vector<Extended> FejerMaxAbs, FejerRms;  // sigma_K
    void Clear() {
        K.clear();
        MaxAbs.clear();
        Rms.clear();
        FejerMaxAbs.clear();
        FejerRms.clear();
    }
};

std::vector<int32_t> ConvergenceGrid(int32_t M);

// Fills out for the engine's table (M >= 1) and the table xs, y (N >= 6 points). The curves
// are the same bits whatever the number of threads. False when cancelled (out is then
// untouched); throws std::bad_alloc without room for the work.
bool ConvergenceCurves(const TDTF03& engine, std::span<const Extended> xs, std::span<const Extended> y,
                       TConvergence& out, IProgress* progress = nullptr);

// The slope of lg error against lg K by least squares over the grid's K in [KFrom, KTo]
// whose error is above 0: KTo = max(M/4, min(M/2, 16)), KFrom = min(8, KTo/2). Valid when
// KFrom >= 2 and at least three points count.
struct TConvergenceRate {
    bool Valid = false;
    Extended Slope = 0;
    int32_t KFrom = 0, KTo = 0;
};
void ConvergenceFitRange(int32_t M, int32_t& KFrom, int32_t& KTo);
TConvergenceRate FitConvergenceRate(const std::vector<int32_t>& K, const std::vector<Extended>& error, int32_t M);
