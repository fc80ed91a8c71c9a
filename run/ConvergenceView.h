// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ConvergenceView: what the convergence window shows of a run, formed from the run state and
// the engine: the spectrum lg Cn against n and, for each series kind, the largest and the
// root-mean-square error against K (both axes lg) with their fitted rates; and the error
// curves as a CSV table.

#include <array>
#include <cstdint>
#include <string>

#include "dtf/ExactCoefficients.h"
#include "dtf/PartialSums.h"
#include "platform/Points.h"
#include "platform/Progress.h"
#include "run/Run.h"

// One kind's error curves as the pictures draw them, (lg K, lg error) where the error is
// above 0, and their rates; its Gibbs figure as (lg K, per cent) for every K.
struct TKindView {
    TGraphArr MaxCurve, RmsCurve, GibbsCurve;
    TConvergenceRate MaxRate, RmsRate;
};

// The exact coefficients of the run's polynomial (the coefficient list as the table's source)
// on its interval, beside the quadrature's, for the run's series: the full period, or the
// half-range series of [Xb; Xe] turned into the engine's angle n w x. The difference of harmonic n is
// |(An - exact An, Bn - exact Bn)|, drawn as (n, lg difference) where it is above 0. For
// n = 0 ... min(M, kExactHarmonicLimit).
inline constexpr int32_t kExactHarmonicLimit = 65536;
struct TExactView {
    bool Valid = false;
    TExactSeries Series;
    std::vector<Extended> An, Bn;  // the quadrature's, n = 0 ... as Series
    TGraphArr DifferenceCurve;
};

struct TConvergenceView {
    bool Valid = false;  // the engine's harmonics belong to the table
    int32_t M = 0;
    TConvergence Curves;
    TGraphArr Spectrum;  // (n, lg Cn) for n = 1 ... M with Cn > 0
    std::array<TKindView, kSeriesKindCount> Kinds;  // indexed by SeriesKindIndex
    TExactView Exact;                                // with a polynomial's table only
    const TKindView& Of(TSeriesKind kind) const { return Kinds[SeriesKindIndex(kind)]; }
    TKindView& Of(TSeriesKind kind) { return Kinds[SeriesKindIndex(kind)]; }
};

// Forms the view from the run state; an engine whose harmonics are not those of the table
// gives an empty view. False when cancelled (view then unchanged); throws std::bad_alloc.
bool FormConvergenceView(const TRunState& state, TConvergenceView& view, IProgress* progress = nullptr);

// "-1,00" for a valid rate, "—" otherwise (the locale's decimal separator).
std::string RateText(const TConvergenceRate& rate);
// The line of the fitted rates under the convergence picture: first's, and those of kind too
// when it is another. The one-kind form shows the partial sums first.
std::string RatesLine(const TConvergenceView& view, TSeriesKind first, TSeriesKind kind);
std::string RatesLine(const TConvergenceView& view, TSeriesKind kind);
// The grid's K that stands for a choice of K harmonics: the largest K of the grid not above
// it (kAllHarmonics: M); 0 without curves.
int32_t GridHarmonics(const TConvergenceView& view, int32_t K);
// "Выброс Гиббса при K = 49: S_K 8,96 %; Фейер 0,00 %": the Gibbs figure of first and of kind
// (when another) at the grid's K for K harmonics. Empty without curves.
std::string GibbsLine(const TConvergenceView& view, int32_t K, TSeriesKind first, TSeriesKind kind);

// The error curves as CSV: K,max_abs_error,rms_error,fejer_max_abs_error,fejer_rms_error, the
// two errors of the other kinds in their order, then the Gibbs figure of every kind, for
// every K of the grid, in the number form of the other CSV tables (UTF-8, LF). A figure not
// formed at a K (a large table's thinner grid of the largest errors) is an empty field.
std::string ConvergenceCsvText(const TConvergenceView& view);
// The exact coefficients beside the quadrature's as CSV:
// n,An_exact,Bn_exact,An,Bn,An_difference,Bn_difference (differences: quadrature - exact),
// n = 0 ... min(M, kExactHarmonicLimit), in the same number form.
std::string ExactCoefficientsCsvText(const TConvergenceView& view);
bool WriteExactCoefficientsCsv(const TConvergenceView& view, const std::string& fileName, bool askOverwrite = true);
// Writes it; the overwrite question when askOverwrite and the file exists, the export's error
// box when it cannot be written. Nothing without a valid view. True when written.
bool WriteConvergenceCsv(const TConvergenceView& view, const std::string& fileName, bool askOverwrite = true);
