// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PartialSums: the series of a TDTF03 table cut to its first K harmonics, its Fejér means,
// and how the error of both against the table falls as K grows. Plain C++: no toolkit header.
//
// With B0 the signed mean and Cn, Pn the amplitudes and phases of the table:
//   S_K(x)     = B0 + sum over n = 1 .. K of Cn sin(n w x + Pn),
//   sigma_K(x) = (S_0 + ... + S_(K-1)) / K = B0 + sum over n = 1 .. K - 1 of (1 - n/K) Cn sin(n w x + Pn),
// and the sums of Lanczos' sigma-factors and of the raised cosine, which weigh term n by
// sinc(n/(K+1)) = sin(pi n/(K+1)) / (pi n/(K+1)) and by (1 + cos(pi n/(K+1)))/2.
// S_M is the engine's whole series.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dtf/FourierEngine.h"
#include "platform/Parallel.h"
#include "platform/Extended.h"

// The harmonic count that stands for "all": the series with every harmonic of the table.
inline constexpr int32_t kAllHarmonics = 0;

// The kinds of series formed from the first K harmonics: each weighs harmonic n by
// SeriesWeight(kind, n, K), harmonic 0 always by 1. A new kind is a row here, its weight in
// SeriesWeight, its name in kSeriesKindNames and its log line in the run's texts.
enum class TSeriesKind : uint8_t {
    Partial,  // S_K: weight 1 for n = 1 .. K
    Fejer,    // sigma_K, the mean of S_0 ... S_(K-1): weight 1 - n/K
    Lanczos,  // Lanczos' sigma-factors: weight sinc(n/(K+1))
    Cosine,   // the raised cosine: weight (1 + cos(pi n/(K+1)))/2
};
inline constexpr size_t kSeriesKindCount = 4;
// The command line's names of the kinds, in the order of their values.
inline constexpr const char* kSeriesKindNames[kSeriesKindCount] = {"partial", "fejer", "lanczos", "cosine"};
constexpr size_t SeriesKindIndex(TSeriesKind kind) { return static_cast<size_t>(kind); }
Extended SeriesWeight(TSeriesKind kind, int32_t n, int32_t K);

// The series a run shows: the first Harmonics harmonics (kAllHarmonics: every one) in the
// way of Kind. The whole series is the partial sum with every harmonic.
struct TSeriesChoice {
    int32_t Harmonics = kAllHarmonics;
    TSeriesKind Kind = TSeriesKind::Partial;
    bool IsWholeSeries() const { return Harmonics == kAllHarmonics && Kind == TSeriesKind::Partial; }
    bool operator==(const TSeriesChoice&) const = default;
};

// The K a request of K harmonics comes to for the engine's table: kAllHarmonics, or a K
// above M, gives M; 0 without a table.
int32_t EffectiveHarmonics(const TDTF03& engine, int32_t K);

// Whether S_K (or sigma_K) at xs is formed by one backward transform of the first K
// coefficients rather than by the engine's own kernel term by term: where xs are the N
// sample points of the table's interval and K terms at N points cost more than a transform.
bool PartialSumsByTransform(const TDTF03& engine, std::span<const Extended> xs, int32_t K);

// The series of kind at every x of xs into out (of the same length), in 80-bit, side by
// side on the machine's cores. K = kAllHarmonics or K >= M for the partial sum is the engine's
// SeriesValues itself, bit for bit; the kernel path gives the bits of SeriesValue summed
// only up to K. Throws EDTFMathError on a floating-point fault; false when the progress
// observer cancelled (out is then untouched).
bool PartialSeriesValues(TDTF03& engine, std::span<const Extended> xs, int32_t K, TSeriesKind kind,
                         std::span<Extended> out, IProgress* progress = nullptr);

// The largest and the root-mean-square error of each kind's series against the table y at the
// table points xs, for K on a grid of 1 ... M: every K up to kDenseConvergenceK, then a
// geometric grid of kConvergenceStepsPerOctave steps per doubling, and M itself.
// The root-mean-square error is sqrt(sum of e^2 / N) over the N table points.
inline constexpr int32_t kDenseConvergenceK = 256;
inline constexpr int kConvergenceStepsPerOctave = 4;

// The root-mean-square error of every kind comes, on the table's grid, from the coefficients
// and the table's own transform (the discrete orthogonality of the N - 1 distinct points):
// O(M) for all K of the grid. The largest error and the Gibbs figure need the series at every
// point, and a large table gets them on a thinner grid of K (see MaxCurveGrid): elsewhere
// MaxAbs and Gibbs hold NaN, "not formed at this K".
//
// The work of the largest-error curves, in units of one K of the running sums at one point
// (about 3 ns on the machine's cores; a backward transform costs kTransformTermsPerPoint a
// point, measured at 2 10^6 and 6 10^6 points). A table of kThinGridPoints or more whose
// whole grid costs more than kMaxCurveWork takes a thinner grid, on a budget of
// P = max(kMaxCurveWork / N, kRunWorkPerPoint) a point: the run's own work is about
// kRunWorkPerPoint a point, so at N >= 10^6 these curves stay within the run's own time.
inline constexpr int64_t kMaxCurveWork = int64_t{1} << 26;
inline constexpr int64_t kTransformTermsPerPoint = 8;
inline constexpr int64_t kRunWorkPerPoint = 32;
inline constexpr size_t kThinGridPoints = size_t{1} << 17;

// The largest and the root-mean-square error of one kind's series for each K of the grid,
// and its Gibbs figure: the larger of the series' excess over the table's largest value and
// its shortfall under the smallest, in per cent of the table's range (0 when it stays within).
struct TSeriesCurves {
    std::vector<Extended> MaxAbs, Rms, Gibbs;
};

struct TConvergence {
    std::vector<int32_t> K;
    std::array<TSeriesCurves, kSeriesKindCount> Curves;  // indexed by SeriesKindIndex
    const TSeriesCurves& Of(TSeriesKind kind) const { return Curves[SeriesKindIndex(kind)]; }
    TSeriesCurves& Of(TSeriesKind kind) { return Curves[SeriesKindIndex(kind)]; }
    void Clear() {
        K.clear();
        for (TSeriesCurves& c : Curves) c = {};
    }
};

std::vector<int32_t> ConvergenceGrid(int32_t M);

// Where a table of N points on the engine's grid gets its largest-error and Gibbs curves, for
// the grid of ConvergenceGrid(M): Partial and Fejer at every K up to DenseK, Lanczos and Cosine
// up to WeightedK, and all four kinds at the grid's indices in Transforms (one backward
// transform each). Full: the whole grid. Otherwise (see kMaxCurveWork) a quarter of the budget
// P goes to the running sums, DenseK = P / 4 between 16 and 256; a quarter to the weighted
// kinds' dense sums (K terms per K and kind), WeightedK = sqrt(P / 4) at most 24; half to
// T = P / (8 kTransformTermsPerPoint) transforms' K (four transforms each, one per kind),
// none when that is below one: the grid's K nearest to DenseK (M / DenseK)^(j / T),
// j = 1 ... T, the last M itself. With the constants: N = 2 10^5 takes K = 1 ... 83 (the
// weighted kinds 1 ... 9) and five K above; N >= 2.1 10^6 K = 1 ... 16 (1 ... 2).
struct TMaxCurveGrid {
    bool Full = true;
    int32_t DenseK = 0, WeightedK = 0;
    std::vector<size_t> Transforms;  // grid indices above DenseK
};
TMaxCurveGrid MaxCurveGrid(const std::vector<int32_t>& grid, size_t N);

// Whether a table on the thinner grid first screens the blocks of its dense part in double and
// sums exactly only those near a figure (true, the default), or sums every block exactly:
// the same bits either way. For the tests that compare the two.
void SetConvergenceScreening(bool screen);

// The Gibbs figure of a series whose values at the table points lie in [seriesMin, seriesMax]
// for a table in [tableMin, tableMax]: max(seriesMax - tableMax, tableMin - seriesMin, 0) as a
// percentage of tableMax - tableMin (0 for a table of one value).
Extended GibbsFigure(Extended seriesMax, Extended seriesMin, Extended tableMax, Extended tableMin);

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
