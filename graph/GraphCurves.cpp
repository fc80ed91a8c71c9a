// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's curves: plotting and drawing them with the scales in force.
#include "graph/GraphXY.h"

#include <QLabel>
#include <QPalette>

#include <cstddef>
#include <exception>
#include <new>

#include "graph/CurveRaster.h"
#include "graph/GraphTexts.h"
#include "platform/Dialogs.h"

// ---------------------------------------------------------------------------------------
// Curves

TCurveView TGraphXY::PlotCurve(TCurveView Points, TColor Color) {
    if (!hasImage_) return Points;
    if (Points.empty()) {
        ShowMessage(kMsgNoArray);
        return Points;
    }
    // FitScales takes Points by reference and may swap in a copy with its coordinates limited, so
    // the view returned below is the one that was drawn. Scales already in force are kept, which
    // puts a further curve on the same axes. A refused fit leaves a scale at 0, hence the second
    // test.
    if (xScale_ <= 0 || yScale_ <= 0) FitScales(Points);
    if (xScale_ > 0 && yScale_ > 0)
        DrawCurve(Points, Color);
    else
        ShowMessage(kMsgZeroScale);
    return Points;
}

void TGraphXY::DrawCurve(const TCurveView& Points, TColor Color) {
    // The cursor line is taken away by drawing it again in pmNotXor, which gives the picture back
    // only while the pixels under it are unchanged, so this comes before any drawing.
    EraseCursor();
    if (Points.empty()) {
        ShowMessage(kMsgNoArray);
        return;
    }
    curve_ = Points;
    if (xScale_ <= 0 || yScale_ <= 0) {
        ShowMessage(kMsgBadScales);
        return;
    }
    if (Points.size() < 2) {
        ShowMessage(kMsgFewPoints);
        return;
    }
    // Recorded before drawing, as the larger pictures are made by replaying this list.
    drawnCurves_.emplace_back(Points, Color);
    bool drawn = false;
    try {
        drawn = DrawPoints(Points, Color);
        if (drawn && colourBox_) {
            QPalette pal = colourBox_->palette();
            pal.setColor(QPalette::Window, ColorToQColor(Color));
            colourBox_->setPalette(pal);
        }
    } catch (const std::bad_alloc&) {
        // Part of the curve may already be on the bitmap, so the change is announced before the
        // exception goes on.
        Changed();
        throw;
    } catch (const std::exception&) {
        drawn = false;
    }
    Changed();
    if (!drawn) ShowMessage(kMsgCannotDraw);
}

bool TGraphXY::DrawPoints(const TCurveView& Points, TColor Color) {
    if (Points.size() < 2) return false;
    const TPixelMapping mapping{xLow_, xScale_, yLow_, yScale_, BottomRow() + 1};
    canvas_.Pen.Color = Color;
    // More points than columns: the same pixels from the extremes of each column.
    if (Points.size() > static_cast<std::size_t>(BitmapWidth())) return DrawColumnExtremes(canvas_, Points, mapping);
    return DrawEverySegment(canvas_, Points, mapping);
}
