// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Convergence.h"

#include <utility>
#include <vector>

#include "graph/GraphXY.h"

void DrawSpectrum(TGraphXY& graph, TConvergenceView& view) {
    graph.ClearGraph();
    if (view.Spectrum.size() > 1) graph.PlotCurve(view.Spectrum, kSpectrumColor);
}

void DrawConvergence(TGraphXY& graph, TConvergenceView& view, TSeriesKind kind) {
    graph.ClearGraph();
    // The read-out follows the last curve drawn: the largest error of S_K.
    std::vector<std::pair<TGraphArr*, TColor>> curves;
    if (kind != TSeriesKind::Partial) {
        TKindView& other = view.Of(kind);
        const TKindColors& colors = kKindColors[SeriesKindIndex(kind)];
        curves.push_back({&other.RmsCurve, colors.Rms});
        curves.push_back({&other.MaxCurve, colors.Max});
    }
    TKindView& partial = view.Of(TSeriesKind::Partial);
    const TKindColors& colors = kKindColors[SeriesKindIndex(TSeriesKind::Partial)];
    curves.push_back({&partial.RmsCurve, colors.Rms});
    curves.push_back({&partial.MaxCurve, colors.Max});
    TGraphArr all;
    for (const auto& [curve, color] : curves) all.insert(all.end(), curve->begin(), curve->end());
    if (all.size() < 2) return;
    graph.FitScales(all);
    for (const auto& [curve, color] : curves)
        if (curve->size() > 1) graph.DrawCurve(*curve, color);
}
