// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Convergence: the series of a run cut to its first K harmonics (or its Fejér means) in
// place of the whole series, and what the convergence window shows of a run: the spectrum
// lg Cn against n and the largest and root-mean-square error against K (both axes lg), with
// their fitted rates. Window-free: it works on the run state, the log and graph objects.

#include <cstdint>
#include <string>

#include "app/Run.h"
#include "dtf/PartialSums.h"
#include "platform/Log.h"
#include "platform/Parallel.h"
#include "graph/GraphPoints.h"

class TGraphXY;

// Curve colours of the convergence window (0x00BBGGRR).
inline constexpr TColor kSpectrumColor = RGB(0, 0, 127);
inline constexpr TColor kMaxErrorColor = RGB(127, 0, 0);
inline constexpr TColor kRmsErrorColor = RGB(0, 0, 127);
inline constexpr TColor kFejerMaxErrorColor = RGB(191, 95, 0);
inline constexpr TColor kFejerRmsErrorColor = RGB(0, 127, 0);

// The series at the table points with the run's choice of harmonics (TRunInputs::Harmonics
// and Fejer): the whole series is CalcApproximation itself, bit for bit.
bool CalcPartialApproximation(const TD1ArrP& Table, TDTF03* Engine, int32_t Harmonics, bool Fejer, TGraphArr& DTF,
                              TGraphArr& Err, IProgress* progress = nullptr);

// The log line that says which harmonics the approximation table used; "" for the whole
// series (all harmonics, or a K of exactly M, without the Fejér means).
std::string SeriesChoiceLine(const TDTF03* Engine, int32_t Harmonics, bool Fejer);

// A change of the choice after a run (last: the run's inputs with the new choice): the
// series and its error are formed again from the harmonics the engine holds, GraphI and
// GraphD are drawn again, and in the log the approximation table, its statistics and the
// line of the harmonics take the place of those the run (or the last change) wrote, every
// other line staying where it is. A log that no longer holds them as written (cleared, or
// edited by the user) keeps every line and gets the new ones at its end. The harmonics are
// not computed again, and no row of the log's tables is formatted. False when cancelled
// (nothing then changes).
bool ApplySeriesChoice(const TRunInputs& last, TRunState& state, const TRunGraphs& graphs, TLog& log,
                       IProgress* progress = nullptr);

// What the convergence window shows of the last run.
struct TConvergenceView {
    bool Valid = false;  // the engine's harmonics belong to the table
    int32_t M = 0;
    TConvergence Curves;
    TGraphArr Spectrum;  // (n, lg Cn) for n = 1 ... M with Cn > 0
    // (lg K, lg error) where the error is above 0.
    TGraphArr MaxCurve, RmsCurve, FejerMaxCurve, FejerRmsCurve;
    TConvergenceRate MaxRate, RmsRate, FejerMaxRate, FejerRmsRate;
};

// Forms the view from the run state; an engine whose harmonics are not those of the table
// gives an empty view. False when cancelled (view then unchanged); throws std::bad_alloc.
bool FormConvergenceView(const TRunState& state, TConvergenceView& view, IProgress* progress = nullptr);

// Draws the spectrum, and the error curves of S_K (with fejer, also those of sigma_K) on
// one pair of scales fitted to all of them. An empty view clears the graph.
void DrawSpectrum(TGraphXY& graph, TConvergenceView& view);
void DrawConvergence(TGraphXY& graph, TConvergenceView& view, bool fejer);

// "-1,00" for a valid rate, "—" otherwise (the locale's decimal separator).
std::string RateText(const TConvergenceRate& rate);
// The line of the fitted rates under the convergence picture.
std::string RatesLine(const TConvergenceView& view, bool fejer);

// The error curves as CSV: K,max_abs_error,rms_error,fejer_max_abs_error,fejer_rms_error,
// every K of the grid, in the number form of the other CSV tables (UTF-8, LF).
std::string ConvergenceCsvText(const TConvergenceView& view);
// Writes it; the overwrite question when askOverwrite and the file exists, the export's error
// box when it cannot be written. Nothing without a valid view. True when written.
bool WriteConvergenceCsv(const TConvergenceView& view, const std::string& fileName, bool askOverwrite = true);
