// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Convergence.h"

#include <utility>
#include <vector>

#include "graph/GraphXY.h"

void DrawSpectrum(TGraphXY& graph, TConvergenceView& view) {
    graph.ClearGraph();
    if (view.Spectrum.size() > 1) graph.PlotCurve(view.Spectrum, kSpectrumColor);
}

void DrawConvergence(TGraphXY& graph, TConvergenceView& view, TSeriesKind first, TSeriesKind kind,
                     TConvergencePlot plot) {
    graph.ClearGraph();
    // The read-out follows the last curve drawn: the largest error (or the Gibbs figure) of
    // the kind shown first.
    std::vector<std::pair<TGraphArr*, TColor>> curves;
    const std::vector<TSeriesKind> shownKinds =
        kind == first ? std::vector<TSeriesKind>{first} : std::vector<TSeriesKind>{kind, first};
    for (TSeriesKind shown : shownKinds) {
        TKindView& v = view.Of(shown);
        const TKindColors& colors = kKindColors[SeriesKindIndex(shown)];
        if (plot == TConvergencePlot::Gibbs) {
            curves.push_back({&v.GibbsCurve, colors.Max});
        } else {
            curves.push_back({&v.RmsCurve, colors.Rms});
            curves.push_back({&v.MaxCurve, colors.Max});
        }
    }
    TGraphArr all;
    for (const auto& [curve, color] : curves) all.insert(all.end(), curve->begin(), curve->end());
    if (all.size() < 2) return;
    graph.FitScales(all);
    for (const auto& [curve, color] : curves)
        if (curve->size() > 1) graph.DrawCurve(*curve, color);
}

void DrawConvergence(TGraphXY& graph, TConvergenceView& view, TSeriesKind kind) {
    DrawConvergence(graph, view, TSeriesKind::Partial, kind);
}
