// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Convergence.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/AppTexts.h"
#include "graph/GraphXY.h"
#include "run/RunTexts.h"

// Draws the pictures of the convergence window from a view already computed. Both pictures start
// from a cleared graph and stay empty when there are fewer than two points. The error picture
// gathers its curves first, fits one pair of scales to them together, and then adds the curves,
// the mark and the notes on those scales.
void DrawSpectrum(TGraphXY& graph, TConvergenceView& view) {
    graph.ClearGraph();
    if (view.Spectrum.size() < 2) return;
    graph.PlotCurve(view.Spectrum, kSpectrumColor);
    graph.DrawNote(kSpectrumAxesNote, clBlack);
}

// A markK of 0 draws no mark; otherwise it stands at lg K, so K = 100 is marked at X = 2.
void DrawConvergence(TGraphXY& graph, TConvergenceView& view, TSeriesKind first, TSeriesKind kind,
                     TConvergencePlot plot, int32_t markK) {
    graph.ClearGraph();
    // The read-out follows the last curve drawn: the largest error (or the Gibbs figure) of
    // the kind shown first.
    std::vector<std::pair<TGraphArr*, TColor>> curves;
    // Equal kinds give one entry, so curves and legend lines are not doubled.
    const std::vector<TSeriesKind> shownKinds =
        kind == first ? std::vector<TSeriesKind>{first} : std::vector<TSeriesKind>{kind, first};
    for (TSeriesKind shown : shownKinds) {
        TKindView& v = view.Of(shown);
        const TKindColors& colors = kKindColors[SeriesKindIndex(shown)];
        if (plot == TConvergencePlot::Gibbs) {
            curves.push_back({&v.GibbsCurve, colors.Max});
        } else {
            // The largest error goes in after the root-mean-square one, which makes the largest
            // error of first the last curve drawn.
            curves.push_back({&v.RmsCurve, colors.Rms});
            curves.push_back({&v.MaxCurve, colors.Max});
        }
    }
    // Fitting to the pooled points keeps the kinds comparable. Two curves of one point each pass
    // the test below, yet neither is drawn, as a line needs two points of its own.
    TGraphArr all;
    for (const auto& [curve, color] : curves) all.insert(all.end(), curve->begin(), curve->end());
    if (all.size() < 2) return;
    graph.FitScales(all);
    for (const auto& [curve, color] : curves)
        if (curve->size() > 1) graph.DrawCurve(*curve, color);
    // The K the approximation shows, then the axes' titles and the legend.
    if (markK >= 1) graph.DrawMark(std::log10(static_cast<Extended>(markK)), kMarkColor, "K = " + std::to_string(markK));
    graph.DrawNote(plot == TConvergencePlot::Gibbs ? kGibbsAxesNote : kConvergenceAxesNote, clBlack);
    for (TSeriesKind shown : shownKinds) {
        const TKindColors& colors = kKindColors[SeriesKindIndex(shown)];
        const std::string name = kSeriesKindShortNames[SeriesKindIndex(shown)];
        if (plot == TConvergencePlot::Gibbs) {
            // A kind has one Gibbs curve, so its name alone identifies it.
            graph.DrawNote(name, colors.Max);
        } else {
            graph.DrawNote(name + kLegendMaxText, colors.Max);
            graph.DrawNote(name + kLegendRmsText, colors.Rms);
        }
    }
}

void DrawConvergence(TGraphXY& graph, TConvergenceView& view, TSeriesKind kind) {
    DrawConvergence(graph, view, TSeriesKind::Partial, kind);
}
