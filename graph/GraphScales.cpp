// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's scales: clearing, fitting the ranges to a curve (on every core), value to
// pixel, and the grid, the axes and their labels.
#include "graph/GraphXY.h"

#include "platform/Language.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "graph/GraphTexts.h"
#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/Parallel.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

// The least range of a scale, and the half range given to a curve that is 0 everywhere.
const Extended kLeastRange = 1e-100L;
const Extended kZeroCurveHalfRange = 1e-99L;
// A constant curve is drawn at 1/1.1 of the height from the zero line.
const Extended kConstantHeadroom = 1.1L;
// Coordinates are limited to +-1e4000 before fitting (TCurveRanges).
const Extended kLimitValue = TCurveRanges::kLimit;

const char* const kZeroCurveFormat = "%2.1e";

int LimitToInt(std::int64_t v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

// The pixel of a value for the grid: never fails, limited to the 32-bit range.
int SaturatedPixel(Extended v) {
    if (std::isnan(v)) return 0;
    if (!(v > INT_MIN - 1.0L)) return INT_MIN;
    if (!(v < INT_MAX + 1.0L)) return INT_MAX;
    return static_cast<int>(std::nearbyint(v));
}

// Points a task of the range scan takes, and the work of one point in ParallelFor's units.
constexpr std::size_t kRangeChunk = 16384;
constexpr double kRangeCost = 0.1;

bool Limited(Extended& v) { return TCurveRanges::Limited(v); }

// The ranges of a run of points, with their coordinates as the graph takes them.
void ScanRanges(const TCurveView& points, std::size_t begin, std::size_t end, TCurveRanges& ranges) {
    const TGraphPoint* p = points.PointsData();
    const Extended* v = points.ValuesData();
    switch (points.Source()) {
    case TCurveView::TYSource::Points:
        for (std::size_t i = begin; i < end; ++i) ranges.Take(p[i].X, p[i].Y);
        break;
    case TCurveView::TYSource::Values:
        for (std::size_t i = begin; i < end; ++i) ranges.Take(p[i].X, v[i]);
        break;
    case TCurveView::TYSource::ValuesLessPoints:
        for (std::size_t i = begin; i < end; ++i) ranges.Take(p[i].X, v[i] - p[i].Y);
        break;
    }
}

// The vertical axis belongs at 0 inside the range, else at the range end nearer to 0.
Extended AxisOrigin(Extended low, Extended high, Extended previous) {
    if (high > 0 && low < 0) return 0;
    if (low >= 0 && high > 0) return low;
    if (low < 0 && high <= 0) return high;
    return previous;
}

std::string ScaleLabel(const std::string& pattern, Extended value) {
    try {
        return Format(pattern, value);
    } catch (const std::exception&) {
        return {};  // a pattern Format refuses gives no label
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Clearing, scales and mapping

void TGraphXY::ClearGraph() {
    if (!hasImage_) return;
    xMin_ = xMax_ = yMin_ = yMax_ = 0;
    xLow_ = xHigh_ = yLow_ = yHigh_ = 0;
    xRange_ = yRange_ = 0;
    xScale_ = yScale_ = 0;
    ClearPicture();
}

void TGraphXY::ClearPicture() {
    if (!hasImage_) return;
    EraseCursor();
    canvas_.Brush.Color = backColour_;
    canvas_.FillRect({0, 0, BitmapWidth(), BitmapHeight()});
    gridDrawn_ = false;
    drawnCurves_.clear();
    drawnNotes_.clear();
    drawnMarks_.clear();
    Changed();
}

void TGraphXY::DrawNote(const std::string& Text, TColor Color) {
    if (!hasImage_ || xScale_ <= 0 || yScale_ <= 0 || Text.empty()) return;
    drawnNotes_.emplace_back(Translated(Text), Color);  // in the language the program speaks
    WriteNote(drawnNotes_.size() - 1, drawnNotes_.back().first, Color);
    ++contentVersion_;
    Changed();
}

void TGraphXY::WriteNote(size_t Line, const std::string& Text, TColor Color) {
    const TSize extent = canvas_.TextExtent(Text);
    const std::int64_t column = BitmapWidth() - extent.cx - Px(6);
    const std::int64_t row = Px(4) + static_cast<std::int64_t>(Line) * (extent.cy + Px(1));
    if (column < 0 || row + extent.cy > BitmapHeight()) return;
    // On the picture's background, so that the grid does not cross the text.
    const TColor brush = canvas_.Brush.Color;
    canvas_.Brush.Color = backColour_;
    canvas_.FillRect({LimitToInt(column - Px(2)), LimitToInt(row), LimitToInt(column + extent.cx + Px(2)),
                      LimitToInt(row + extent.cy)});
    canvas_.Brush.Color = brush;
    const TColor saved = canvas_.Font.Color;
    canvas_.Font.Color = Color;
    canvas_.TextOut(LimitToInt(column), LimitToInt(row), Text);
    canvas_.Font.Color = saved;
}

void TGraphXY::DrawMark(Extended x, TColor Color, const std::string& Label) {
    if (!hasImage_ || xScale_ <= 0 || yScale_ <= 0 || !std::isfinite(x)) return;
    drawnMarks_.push_back({x, Color, Label});
    WriteMark(drawnMarks_.back());
    ++contentVersion_;
    Changed();
}

void TGraphXY::WriteMark(const TMark& Mark) {
    const TColor saved = canvas_.Pen.Color;
    canvas_.Pen.Color = Mark.colour;
    const std::int64_t px = XToPixel(Mark.x);
    canvas_.MoveTo(px, 0);
    canvas_.LineTo(px, BitmapHeight());
    canvas_.Pen.Color = saved;
    if (!Mark.label.empty()) DrawLabel(LimitToInt(px), Px(2), Mark.label, Mark.colour);
}

void TGraphXY::RedrawFrame() {
    ClearPicture();
    if (xScale_ > 0 && yScale_ > 0) {
        DrawGrid();
        gridDrawn_ = true;
    }
    Changed();
}

int TGraphXY::XToPixel(Extended x) const {
    if (!(xScale_ > 0)) return 0;
    return SaturatedPixel((x - xLow_) * xScale_);
}

int TGraphXY::YToPixel(Extended y) const {
    if (!(yScale_ > 0)) return 0;
    const int r = SaturatedPixel((y - yLow_) * yScale_);
    return LimitToInt(std::int64_t(BottomRow()) - r);
}

void TGraphXY::ComputeScales() {
    ComputeXScale();
    ComputeYScale();
}

void TGraphXY::ComputeXScale() {
    const Extended w1 = BitmapWidth() - 1;
    xRange_ = 0;
    if (xMin_ < xMax_ && std::fabs(xMax_ - xMin_) > kLeastRange) {
        xLow_ = xMin_;
        xHigh_ = xMax_;
        xRange_ = std::fabs(xHigh_ - xLow_);
        xScale_ = w1 / xRange_;
        xOrigin_ = AxisOrigin(xLow_, xHigh_, xOrigin_);
        xCross_ = xOrigin_;
    }
    if (xRange_ > 0) {
        xScale_ = w1 / xRange_;
    } else {
        xScale_ = 0;
        MessageDlg(kMsgXRange, mtError, {mbOK}, 0);
    }
}

void TGraphXY::ComputeYScale() {
    const Extended h1 = BitmapHeight() - 1;
    const Extended d = std::fabs(yMax_ - yMin_);
    if (d >= kLeastRange) {
        yLow_ = yMin_;
        yHigh_ = yMax_;
        yRange_ = std::fabs(yHigh_ - yLow_);
        yScale_ = h1 / yRange_;
        yOrigin_ = AxisOrigin(yLow_, yHigh_, yOrigin_);
        yCross_ = yOrigin_;
        return;
    }
    if (std::fabs(yMax_) < kLeastRange && std::fabs(yMin_) < kLeastRange) {
        // Zero everywhere: a tiny symmetric range with the axis in the middle.
        yMax_ = kZeroCurveHalfRange;
        yMin_ = -kZeroCurveHalfRange;
        yLow_ = yMin_;
        yHigh_ = yMax_;
        yRange_ = std::fabs(yHigh_ - yLow_);
        yScale_ = h1 / yRange_;
        yOrigin_ = 0;
        yCross_ = 0;
        yLabelFormat_ = kZeroCurveFormat;
    } else if (yMax_ > 0) {
        yLow_ = 0;
        yHigh_ = kConstantHeadroom * yMax_;
        yRange_ = std::fabs(yHigh_);
        yOrigin_ = yLow_;
    } else {
        yLow_ = kConstantHeadroom * yMin_;
        yHigh_ = 0;
        yRange_ = std::fabs(yLow_);
        yOrigin_ = yHigh_;
    }
    if (yRange_ > 0) {
        yScale_ = h1 / yRange_;
        yCross_ = yOrigin_;
    } else {
        yScale_ = 0;
        ShowMessage(kMsgYScale);
    }
}

void TGraphXY::FitScales(TCurveView& Points) {
    xScale_ = 0;
    yScale_ = 0;
    if (!hasImage_) return;
    const std::string head = title_ + ":\r\n";
    if (Points.empty()) {
        MessageDlg(head + kMsgNoPlotPoints + kMsgPlotCancelled, mtError, {mbOK}, 0);
        return;
    }
    if (Points.size() == 1) {
        MessageDlg(head + kMsgOnePlotPoint + kMsgPlotCancelled, mtError, {mbOK}, 0);
        return;
    }
    // The points in parts on every core, the parts' ranges joined in order: each range is
    // that of the first point reaching it, as in one pass from the front.
    const std::size_t n = Points.size();
    const std::size_t parts = (n + kRangeChunk - 1) / kRangeChunk;
    // The ranges as the curve's maker found them, or those of the last curve fitted whose
    // arrays no longer change (the graph of the table and its series fits the very table the
    // table's graph fitted), kept for as long as those arrays are there; else every point's.
    thread_local TCurveView memoView;
    thread_local std::weak_ptr<const void> memoShare;
    thread_local TCurveRanges memoRanges;
    TCurveRanges all;
    if (Points.Ranges()) {
        all = *Points.Ranges();
    } else if (Points.Holds() && memoView == Points && !memoShare.expired() &&
               memoShare.lock() == Points.Share().lock()) {
        all = memoRanges;
    } else {
        std::vector<TCurveRanges> ranges(parts);
        ParallelFor(parts, kRangeChunk * kRangeCost, [&](std::size_t c) {
            ScanRanges(Points, c * kRangeChunk, std::min(n, (c + 1) * kRangeChunk), ranges[c]);
        });
        for (const TCurveRanges& part : ranges) all.Join(part);
        if (Points.Holds()) {
            memoView = Points.Unheld();
            memoShare = Points.Share();
            memoRanges = all;
        }
    }
    const bool xLimited = all.XLimited;
    const bool yLimited = all.YLimited;
    if (xLimited || yLimited) {
        // The graph's own copy of the points, with the limit in place of what lies beyond it.
        auto copy = std::make_shared<TGraphArr>(n);
        ParallelFor(parts, kRangeChunk * kRangeCost, [&](std::size_t c) {
            for (std::size_t i = c * kRangeChunk; i < std::min(n, (c + 1) * kRangeChunk); ++i) {
                TGraphPoint p = Points[i];
                Limited(p.X);
                Limited(p.Y);
                (*copy)[i] = p;
            }
        });
        const TGraphPoint* data = copy->data();
        Points = TCurveView(data, nullptr, n, TCurveView::TYSource::Points, std::move(copy));
    }
    xMin_ = all.XMin, xMax_ = all.XMax, yMin_ = all.YMin, yMax_ = all.YMax;
    if (Points.back().X <= Points.front().X) {
        MessageDlg(head + kMsgInvertedPlotRange + kMsgPlotCancelled, mtError, {mbOK}, 0);
        return;
    }
    ComputeScales();
    RedrawFrame();
    if (xLimited) MessageDlg(head + kMsgXLimited, mtInformation, {mbOK}, 0);
    if (yLimited) MessageDlg(head + kMsgYLimited + FloatToStr(kLimitValue), mtInformation, {mbOK}, 0);
}

// ---------------------------------------------------------------------------------------
// Grid, axes and labels

void TGraphXY::DrawGrid() {
    DrawXGrid();
    DrawYGrid();
}

// Grid lines step away from the axis on both sides; each next value comes from the
// previous one by one addition or subtraction of the step. A step too small to change the
// value (a range of a few units in the last place) ends the walk instead of looping.
void TGraphXY::DrawXGrid() {
    if (xRange_ <= 0) {
        ShowMessage(kMsgXGrid);
        return;
    }
    const Extended step = xRange_ / xDivisions_;
    for (Extended t = xCross_ - step; t > xLow_;) {
        DrawVerticalLine(gridColour_, ScaleLabel(xLabelFormat_, t), t);
        const Extended next = t - step;
        if (!(next < t)) break;
        t = next;
    }
    for (Extended t = xCross_ + step; t < xHigh_;) {
        DrawVerticalLine(gridColour_, ScaleLabel(xLabelFormat_, t), t);
        const Extended next = t + step;
        if (!(next > t)) break;
        t = next;
    }
    DrawVerticalLine(axisColour_, std::string(), xCross_);
}

void TGraphXY::DrawYGrid() {
    if (yRange_ <= 0) {
        ShowMessage(kMsgYGrid);
        return;
    }
    const Extended step = yRange_ / yDivisions_;
    for (Extended t = yCross_ - step; t > yLow_;) {
        DrawHorizontalLine(gridColour_, ScaleLabel(yLabelFormat_, t), t);
        const Extended next = t - step;
        if (!(next < t)) break;
        t = next;
    }
    for (Extended t = yCross_ + step; t < yHigh_;) {
        DrawHorizontalLine(gridColour_, ScaleLabel(yLabelFormat_, t), t);
        const Extended next = t + step;
        if (!(next > t)) break;
        t = next;
    }
    DrawHorizontalLine(axisColour_, std::string(), yCross_);
}

void TGraphXY::DrawVerticalLine(TColor Color, const std::string& Label, Extended x) {
    const std::int64_t h = BitmapHeight();
    const TColor saved = canvas_.Pen.Color;
    canvas_.Pen.Color = Color;
    const std::int64_t px = XToPixel(x);
    canvas_.MoveTo(px, 0);
    canvas_.LineTo(px, h);
    canvas_.Pen.Color = saved;
    if (!Label.empty()) {
        const std::int64_t py = YToPixel(yCross_);
        canvas_.Pen.Color = canvas_.Font.Color;
        canvas_.MoveTo(px, py - Px(3));
        canvas_.LineTo(px, py + Px(3));
        const std::int64_t th = canvas_.TextHeight(Label);
        const std::int64_t row = py + th + Px(4) > h ? py - th - Px(4) : py + Px(4);
        DrawLabel(XToPixel(x), LimitToInt(row), Label, clBlack);
        canvas_.Pen.Color = saved;
    }
}

void TGraphXY::DrawHorizontalLine(TColor Color, const std::string& Label, Extended y) {
    const std::int64_t w = BitmapWidth();
    const TColor saved = canvas_.Pen.Color;
    canvas_.Pen.Color = Color;
    const std::int64_t py = YToPixel(y);
    canvas_.MoveTo(0, py);
    canvas_.LineTo(w, py);
    if (!Label.empty()) {
        const std::int64_t px = XToPixel(xCross_);
        canvas_.Pen.Color = canvas_.Font.Color;
        canvas_.MoveTo(px - Px(3), py);
        canvas_.LineTo(px + Px(3), py);
        const std::int64_t tw = canvas_.TextWidth(Label);
        const std::int64_t column = px + tw + Px(8) > w ? px - tw - Px(8) : px + Px(8);
        DrawLabel(LimitToInt(column), YToPixel(y), Label, clBlack);
    }
    canvas_.Pen.Color = saved;
}

// A label is written only when it fits wholly left of the right edge and above the bottom
// edge; the left and top edges are not tested.
void TGraphXY::DrawLabel(int Column, int Row, const std::string& Label, TColor Color) {
    if (Label.empty()) return;
    const TSize extent = canvas_.TextExtent(Label);
    if (std::int64_t(Column) + extent.cx + Px(2) > BitmapWidth()) return;
    if (std::int64_t(Row) + extent.cy + Px(2) > BitmapHeight()) return;
    const TColor saved = canvas_.Font.Color;
    canvas_.Font.Color = Color;
    canvas_.TextOut(Column + Px(2), Row + Px(2), Label);
    canvas_.Font.Color = saved;
}
