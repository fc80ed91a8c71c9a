// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Convergence: the pictures of the convergence window, drawn from the view the run library
// forms (run/ConvergenceView.h): the spectrum, and the error curves against K.

#include "dtf/PartialSums.h"
#include "platform/Colors.h"
#include "run/ConvergenceView.h"

class TGraphXY;

// Curve colours of the convergence window (0x00BBGGRR).
inline constexpr TColor kSpectrumColor = RGB(0, 0, 127);
// The largest and the root-mean-square error of each series kind, in the order of the kinds.
struct TKindColors {
    TColor Max, Rms;
};
inline constexpr TKindColors kKindColors[kSeriesKindCount] = {
    {RGB(127, 0, 0), RGB(0, 0, 127)},   // the partial sums
    {RGB(191, 95, 0), RGB(0, 127, 0)},  // Fejér's means
    {RGB(159, 0, 159), RGB(0, 143, 191)},  // Lanczos' sigma-factors
    {RGB(127, 63, 0), RGB(95, 95, 95)},    // the raised cosine
};

// What the convergence picture draws against lg K: the errors (lg), or the Gibbs figure (%).
enum class TConvergencePlot : uint8_t { Errors, Gibbs };

// The colour of the mark of the current K.
inline constexpr TColor kMarkColor = RGB(255, 127, 0);

// Draws the spectrum, and the error curves of first (with another kind, also those of that
// kind) on one pair of scales fitted to all of them; the Gibbs figure of both in the colours
// of their largest errors. An empty view clears the graph. The one-kind form draws the
// partial sums first. Each picture has its axes' titles and a legend of its curves written
// on it, and with markK (1 ... M) the error curves mark that K.
void DrawSpectrum(TGraphXY& graph, TConvergenceView& view);
void DrawConvergence(TGraphXY& graph, TConvergenceView& view, TSeriesKind first, TSeriesKind kind,
                     TConvergencePlot plot = TConvergencePlot::Errors, int32_t markK = 0);
void DrawConvergence(TGraphXY& graph, TConvergenceView& view, TSeriesKind kind);
