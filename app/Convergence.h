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
};

// Draws the spectrum, and the error curves of S_K (with a kind other than the partial sum,
// also those of that kind) on one pair of scales fitted to all of them. An empty view clears
// the graph.
void DrawSpectrum(TGraphXY& graph, TConvergenceView& view);
void DrawConvergence(TGraphXY& graph, TConvergenceView& view, TSeriesKind kind);
