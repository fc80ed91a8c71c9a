// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CurveRaster: a curve's points as pixels and its polyline on a canvas, segment by segment
// or from the extremes of each pixel column.
//
// A curve of many more points than its picture has columns is drawn from column extremes
// (the M4 aggregation): of each run of consecutive points that fall into one column only
// the first, the last, the lowest and the highest are joined. With a one-pixel pen in copy
// mode that paints exactly the pixels of every segment: the segments inside a column are
// vertical and together cover the rows from its lowest to its highest point, the segments
// between columns are kept as they are, and the run the curve ends in (whose last pixel a
// line leaves unpainted) is drawn point by point. Where this does not hold, in any other pen
// mode, every segment is drawn. The points are mapped to columns on every core.

#include <cstdint>

#include "platform/Points.h"
#include "platform/qt/Canvas.h"

// A point of the picture, before the canvas clips it.
struct TPixelPoint {
    std::int64_t X = 0;
    std::int64_t Y = 0;
};

// Value to pixel: column round((x - XLow) * XScale), row Rows - 1 - round((y - YLow) *
// YScale), halves to even; a scale that is not above 0 gives 0.
struct TPixelMapping {
    Extended XLow = 0, XScale = 0;
    Extended YLow = 0, YScale = 0;
    int Rows = 0;
};

// The pixel of a point; false when a mapped value is not finite or its nearest integer does
// not fit in 64 bits.
bool MapPoint(const TGraphPoint& Point, const TPixelMapping& Mapping, TPixelPoint& Pixel);

// The polyline of the points in array order in the canvas's pen: a move to the first point,
// then a line to each next one. Returns false at the first point without a pixel; the
// segments before it stay drawn.
bool DrawEverySegment(TCanvas& Canvas, const TCurveView& Points, const TPixelMapping& Mapping);

// The same pixels, the same result and the same pen position, drawn from the extremes of
// each column in copy mode (every segment in any other mode).
bool DrawColumnExtremes(TCanvas& Canvas, const TCurveView& Points, const TPixelMapping& Mapping);
