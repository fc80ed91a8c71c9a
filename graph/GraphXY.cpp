// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/GraphXY.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graph/GraphTexts.h"
#include "graph/ImageFile.h"
#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TPenMode;
using enum TPenStyle;
using enum TMouseButton;

namespace {

// The least range of a scale, and the half range given to a curve that is 0 everywhere.
const Extended kLeastRange = 1e-100L;
const Extended kZeroCurveHalfRange = 1e-99L;
// A constant curve is drawn at 1/1.1 of the height from the zero line.
const Extended kConstantHeadroom = 1.1L;
// Coordinates are limited to +-1e4000 before fitting; the test limit is one unit in the
// last place above the Extended nearest to 1e4000, so that value itself passes.
const Extended kLimitValue = 1e4000L;
const Extended kLimitTest = std::nextafter(1e4000L, HUGE_VALL);

const char* const kZeroCurveFormat = "%2.1e";
constexpr int kJpegQuality = 90;

// A mapped coordinate that cannot become a pixel: it ends the drawing of a curve.
struct EPixelOverflow {};

constexpr Extended kTwoTo63 = 9223372036854775808.0L;

// Nearest integer, halves to even, as a 64-bit pixel; throws when the value is not finite
// or its nearest integer needs more than 64 bits.
std::int64_t RoundPixel(Extended v) {
    // Below 2^62 in magnitude, adding and taking away 2^63 leaves the nearest integer (the
    // sum's unit in the last place is 1), as nearbyint does, without its library call.
    constexpr Extended kTwoTo62 = 4611686018427387904.0L;
    if (v >= 0 && v < kTwoTo62) {
        const Extended shifted = v + kTwoTo63;
        return static_cast<std::int64_t>(shifted - kTwoTo63);
    }
    if (v < 0 && v > -kTwoTo62) {
        const Extended shifted = v - kTwoTo63;
        return static_cast<std::int64_t>(shifted + kTwoTo63);
    }
    if (!std::isfinite(v)) throw EPixelOverflow{};
    const Extended r = std::nearbyint(v);
    if (!(r >= -kTwoTo63 && r < kTwoTo63)) throw EPixelOverflow{};
    return static_cast<std::int64_t>(r);
}

std::int64_t MapColumn(Extended x, Extended low, Extended scale) {
    if (!(scale > 0)) return 0;
    return RoundPixel((x - low) * scale);
}

std::int64_t MapRow(Extended y, Extended low, Extended scale, int height) {
    if (!(scale > 0)) return 0;
    const __int128 row = __int128(height - 1) - RoundPixel((y - low) * scale);
    if (row < INT64_MIN || row > INT64_MAX) throw EPixelOverflow{};
    return static_cast<std::int64_t>(row);
}

int LimitToInt(std::int64_t v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v); }

// The pixel of a value for the grid: never fails, limited to the 32-bit range.
int SaturatedPixel(Extended v) {
    if (std::isnan(v)) return 0;
    if (!(v > INT_MIN - 1.0L)) return INT_MIN;
    if (!(v < INT_MAX + 1.0L)) return INT_MAX;
    return static_cast<int>(std::nearbyint(v));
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

TShiftState ShiftOf(const QMouseEvent* e) {
    TShiftState s = 0;
    const Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

bool ButtonOf(const QMouseEvent* e, TMouseButton& button) {
    switch (e->button()) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
    }
}

// The image control: shows the graph's bitmap and hands its mouse events to the graph.
// Qt keeps sending moves and the release to it while a button is held, also outside it.
class TGraphImage final : public QWidget {
public:
    TGraphImage(QWidget* parent, TGraphXY* graph) : QWidget(parent), graph_(graph) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, graph_->Bitmap());
    }
    void mousePressEvent(QMouseEvent* e) override {
        TMouseButton button;
        if (!ButtonOf(e, button)) return;
        const QPoint p = e->position().toPoint();
        graph_->ImageMouseDown(this, button, ShiftOf(e), p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        graph_->ImageMouseMove(this, ShiftOf(e), p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        TMouseButton button;
        if (!ButtonOf(e, button)) return;
        const QPoint p = e->position().toPoint();
        graph_->ImageMouseUp(this, button, ShiftOf(e), p.x(), p.y());
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        graph_->ImageContextMenu(e->globalPos(), e->pos().x(), e->pos().y());
        e->accept();
    }

private:
    TGraphXY* graph_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction and controls

TGraphXY::TGraphXY(QWidget* Host) : host_(Host), canvas_(bitmap_) {
    BuildControls(Host);
    ClearPicture();
    mouseActive_ = true;
}

TGraphXY::~TGraphXY() { FreeControls(); }

TGraphXY::TGraphXY(const TGraphXY& Source, int Factor) : canvas_(bitmap_) {
    scale_ = Factor;
    bitmap_ = MakeCanvasBitmap(Source.BitmapWidth() * Factor, Source.BitmapHeight() * Factor);
    hasImage_ = true;
    canvas_.Scale = Factor;
    canvas_.Font = Source.canvas_.Font;
    canvas_.Pen = Source.canvas_.Pen;
    canvas_.Pen.Mode = pmCopy;
    title_ = Source.title_;
    cursorColour_ = Source.cursorColour_;
    backColour_ = Source.backColour_;
    xDivisions_ = Source.xDivisions_;
    yDivisions_ = Source.yDivisions_;
    gridColour_ = Source.gridColour_;
    axisColour_ = Source.axisColour_;
    xMin_ = Source.xMin_, xMax_ = Source.xMax_, yMin_ = Source.yMin_, yMax_ = Source.yMax_;
    xLow_ = Source.xLow_, xHigh_ = Source.xHigh_, yLow_ = Source.yLow_, yHigh_ = Source.yHigh_;
    xRange_ = Source.xRange_, yRange_ = Source.yRange_;
    xOrigin_ = Source.xOrigin_, yOrigin_ = Source.yOrigin_;
    xCross_ = Source.xCross_, yCross_ = Source.yCross_;
    xLabelFormat_ = Source.xLabelFormat_;
    yLabelFormat_ = Source.yLabelFormat_;
    titleFontName_ = Source.titleFontName_;
    titleFontSize_ = Source.titleFontSize_;

    // The same ranges at Factor times the scales of the fitting (the product is exact), so
    // that every value lands at Factor times its pixel in the source, within a pixel. Within
    // one picture the ranges never change: fitting them redraws the frame.
    xScale_ = xRange_ > 0 ? Factor * ((Source.BitmapWidth() - 1) / xRange_) : 0;
    yScale_ = yRange_ > 0 ? Factor * ((Source.BitmapHeight() - 1) / yRange_) : 0;

    canvas_.Brush.Color = backColour_;
    canvas_.FillRect({0, 0, BitmapWidth(), BitmapHeight()});
    if (xScale_ > 0 && yScale_ > 0) {
        if (Source.gridDrawn_) DrawGrid();
        for (const auto& [points, colour] : Source.drawnCurves_) DrawPoints(*points, colour);
    }
    if (Source.cursorShown_) {
        canvas_.Pen.Mode = pmNotXor;
        canvas_.Pen.Color = cursorColour_;
        canvas_.Pen.Style = psSolid;
        canvas_.MoveTo(std::int64_t(Source.cursorX_) * Factor, 0);
        canvas_.LineTo(std::int64_t(Source.cursorX_) * Factor, BitmapHeight());
    }
}

void TGraphXY::BuildControls(QWidget* Host) {
    if (!Host) return;
    const int wp = Host->width();
    const int hp = Host->height();
    if (wp <= 62 || hp <= 66) return;

    auto* frame = new QFrame(Host);
    frame->setObjectName(QStringLiteral("BevelWImgXY"));
    frame->setGeometry(6, 30, wp - 12, hp - 36);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->show();
    frame_ = frame;

    auto* image = new TGraphImage(Host, this);
    image->setObjectName(QStringLiteral("WImgXY"));
    image->setGeometry(10, 34, wp - 20, hp - 44);
    image->setEnabled(true);
    image->show();
    image_ = image;
    bitmap_ = MakeCanvasBitmap(wp - 20, hp - 44);
    hasImage_ = true;

    auto* box = new QLabel(Host);
    box->setObjectName(QStringLiteral("StTxtWImgXY"));
    box->setGeometry(6, 7, 12, 12);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(1);
    box->setText(QString());
    box->setAutoFillBackground(true);
    box->show();
    colourBox_ = box;

    auto* label = new QLabel(Host);
    label->setObjectName(QStringLiteral("LabelWImgXY"));
    label->setTextFormat(Qt::PlainText);
    label->move(22, 6);
    label->setText(QString::fromUtf8(kGraphFirstCaption));
    label->adjustSize();
    label->show();
    titleLabel_ = label;
}

void TGraphXY::FreeControls() {
    delete colourBox_.data();
    delete titleLabel_.data();
    delete frame_.data();
    delete image_.data();
    if (host_) host_->update();
}

QWidget* TGraphXY::Image() const { return image_.data(); }
QFrame* TGraphXY::Frame() const { return frame_.data(); }
QLabel* TGraphXY::ColourBox() const { return colourBox_.data(); }
QLabel* TGraphXY::TitleLabel() const { return titleLabel_.data(); }

void TGraphXY::Changed() {
    if (image_) image_->update();
}

void TGraphXY::ShowTitle(const std::string& Text) {
    if (!titleLabel_) return;
    titleLabel_->setText(QString::fromStdString(Text));
    titleLabel_->adjustSize();
}

void TGraphXY::SetTitle(const std::string& Text) {
    title_ = Text;
    if (!titleLabel_) return;
    titleLabel_->setFont(QFont(QString::fromStdString(titleFontName_), titleFontSize_));
    ShowTitle(title_);
}

void TGraphXY::SetNumberFormat(const std::string& Format) {
    yLabelFormat_ = Format;
    if (hasImage_) RedrawFrame();
}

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
    Changed();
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

void TGraphXY::FitScales(TGraphArr& Points) {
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
    bool xLimited = false;
    bool yLimited = false;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        TGraphPoint& p = Points[i];
        if (!(std::fabs(p.X) <= kLimitTest)) {
            p.X = p.X > 0 ? kLimitValue : -kLimitValue;
            xLimited = true;
        }
        if (!(std::fabs(p.Y) <= kLimitTest)) {
            p.Y = p.Y > 0 ? kLimitValue : -kLimitValue;
            yLimited = true;
        }
        if (i == 0) {
            xMin_ = xMax_ = p.X;
            yMin_ = yMax_ = p.Y;
        } else {
            if (xMin_ > p.X) xMin_ = p.X;
            if (xMax_ < p.X) xMax_ = p.X;
            if (yMin_ > p.Y) yMin_ = p.Y;
            if (yMax_ < p.Y) yMax_ = p.Y;
        }
    }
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

// ---------------------------------------------------------------------------------------
// Curves

void TGraphXY::PlotCurve(TGraphArr& Points, TColor Color) {
    if (!hasImage_) return;
    if (Points.empty()) {
        ShowMessage(kMsgNoArray);
        return;
    }
    if (xScale_ <= 0 || yScale_ <= 0) FitScales(Points);
    if (xScale_ > 0 && yScale_ > 0)
        DrawCurve(Points, Color);
    else
        ShowMessage(kMsgZeroScale);
}

void TGraphXY::DrawCurve(TGraphArr& Points, TColor Color) {
    EraseCursor();
    if (Points.empty()) {
        ShowMessage(kMsgNoArray);
        return;
    }
    curve_ = &Points;
    if (xScale_ <= 0 || yScale_ <= 0) {
        ShowMessage(kMsgBadScales);
        return;
    }
    if (Points.size() < 2) {
        ShowMessage(kMsgFewPoints);
        return;
    }
    drawnCurves_.emplace_back(&Points, Color);
    bool drawn = false;
    try {
        drawn = DrawPoints(Points, Color);
        if (drawn && colourBox_) {
            QPalette pal = colourBox_->palette();
            pal.setColor(QPalette::Window, ColorToQColor(Color));
            colourBox_->setPalette(pal);
        }
    } catch (const std::exception&) {
        drawn = false;
    }
    Changed();
    if (!drawn) ShowMessage(kMsgCannotDraw);
}

bool TGraphXY::DrawPoints(const TGraphArr& Points, TColor Color) {
    if (Points.size() < 2) return false;
    const int h = BottomRow() + 1;
    try {
        canvas_.Pen.Color = Color;
        canvas_.MoveTo(MapColumn(Points[0].X, xLow_, xScale_), MapRow(Points[0].Y, yLow_, yScale_, h));
        for (std::size_t i = 1; i < Points.size(); ++i)
            canvas_.LineTo(MapColumn(Points[i].X, xLow_, xScale_), MapRow(Points[i].Y, yLow_, yScale_, h));
    } catch (const EPixelOverflow&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Point inspection

void TGraphXY::ImageMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!mouseActive_) return;
    if (cursorEnabled_ && hasImage_) {
        CursorDown(X);
        buttonDown_ = true;
    }
    if (hasImage_ && OnMouseDownHook) OnMouseDownHook(Sender, Button, Shift, X, Y);
}

void TGraphXY::ImageMouseMove(QObject* Sender, TShiftState Shift, int X, int Y) {
    if (!mouseActive_) return;
    if (cursorEnabled_ && hasImage_ && buttonDown_) CursorMove(X);
    if (hasImage_ && OnMouseMoveHook) OnMouseMoveHook(Sender, Shift, X, Y);
}

void TGraphXY::ImageMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!mouseActive_) return;
    if (cursorEnabled_ && hasImage_) {
        RestorePen();
        buttonDown_ = false;
        ShowPointValues(X);
    }
    if (hasImage_ && OnMouseUpHook) OnMouseUpHook(Sender, Button, Shift, X, Y);
}

void TGraphXY::SavePen() {
    savedPenMode_ = canvas_.Pen.Mode;
    savedPenStyle_ = canvas_.Pen.Style;
    savedPenColour_ = canvas_.Pen.Color;
}

void TGraphXY::RestorePen() {
    canvas_.Pen.Mode = savedPenMode_;
    canvas_.Pen.Style = savedPenStyle_;
    canvas_.Pen.Color = savedPenColour_;
    cursorPenSet_ = false;
}

void TGraphXY::SetCursorPen() {
    if (!cursorEnabled_) return;
    canvas_.Pen.Mode = pmNotXor;
    canvas_.Pen.Color = cursorColour_;
    canvas_.Pen.Width = 1;
    canvas_.Pen.Style = psSolid;
    cursorPenSet_ = true;
}

void TGraphXY::DrawCursorLine(int Column) {
    canvas_.MoveTo(Column, 0);
    canvas_.LineTo(Column, BitmapHeight());
    Changed();
}

void TGraphXY::CursorDown(int Column) {
    if (!cursorEnabled_ || cursorShown_) return;
    SavePen();
    if (!cursorPenSet_) SetCursorPen();
    cursorX_ = Column;
    DrawCursorLine(Column);
    cursorShown_ = true;
    RestorePen();
    ShowPointValues(Column);
}

void TGraphXY::CursorMove(int Column) {
    if (!cursorEnabled_ || Column == cursorX_) return;
    SavePen();
    if (!cursorPenSet_) SetCursorPen();
    if (cursorShown_) DrawCursorLine(cursorX_);
    cursorX_ = Column;
    DrawCursorLine(Column);
    // The line just drawn is shown, so that erasing it later gives the picture back.
    cursorShown_ = true;
    RestorePen();
    ShowPointValues(Column);
}

void TGraphXY::EraseCursor() {
    if (!cursorShown_ || !hasImage_) return;
    if (!cursorPenSet_) SetCursorPen();
    DrawCursorLine(cursorX_);
    cursorShown_ = false;
    RestorePen();
    ShowTitle(title_);
}

int TGraphXY::IndexAtPixel(int Column) const {
    const long long n = curve_ ? static_cast<long long>(curve_->size()) : 0;
    const int wb = BitmapWidth();
    if (Column < 0 || n < 2 || wb <= 0) return -1;
    // The quotient first, then the product, truncated toward zero.
    const Extended q = static_cast<Extended>(n) / wb;
    const Extended i = std::trunc(q * Column);
    if (i > static_cast<Extended>(n - 1)) return static_cast<int>(std::min<long long>(n - 1, INT_MAX));
    return static_cast<int>(i);
}

void TGraphXY::ShowPointValues(int Column) {
    if (!curve_ || curve_->size() < 2 || !titleLabel_) return;
    titleLabel_->setFont(QFont(QString::fromStdString(titleFontName_), titleFontSize_));
    const int i = IndexAtPixel(Column);
    if (i < 0) {
        ShowTitle(title_);
        return;
    }
    const TGraphPoint& p = (*curve_)[static_cast<std::size_t>(i)];
    ShowTitle(title_ + "  ( X = " + FloatToStr(p.X) + "; Y = " + FloatToStr(p.Y) + " )");
}

// ---------------------------------------------------------------------------------------
// Image files

namespace {

// The file name rule of the picture files: the name part cut at its first dot, then ext.
std::string PictureFileName(const std::string& FileName, const char* ext) {
    const std::size_t slash = FileName.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    // No name part (a folder, or nothing): there is no file to write.
    if (name.empty()) return {};
    const std::size_t firstDot = name.find('.');
    if (firstDot == std::string::npos) return dir + name + ext;
    if (firstDot == 0) return {};
    return dir + name.substr(0, firstDot) + ext;
}

}  // namespace

std::string TGraphXY::ImageFileName(const std::string& FileName, char Kind) {
    if (Kind == 'B' || Kind == 'b') return PictureFileName(FileName, ".bmp");
    if (Kind == 'J' || Kind == 'j') return PictureFileName(FileName, ".jpg");
    return {};
}

std::string TGraphXY::PngFileName(const std::string& FileName) { return PictureFileName(FileName, ".png"); }

bool TGraphXY::TrySaveImage(const std::string& FileName, char Kind, std::string* ErrorText) {
    if (!hasImage_) return true;
    const std::string path = ImageFileName(FileName, Kind);
    if (path.empty()) return true;
    return WritePicture(path, Kind == 'J' || Kind == 'j' ? 'J' : 'B', 1, ErrorText);
}

bool TGraphXY::TrySavePng(const std::string& FileName, int Factor, std::string* ErrorText) {
    if (!hasImage_) return true;
    const std::string path = PngFileName(FileName);
    if (path.empty()) return true;
    return WritePicture(path, 'P', Factor, ErrorText);
}

bool TGraphXY::WritePicture(const std::string& path, char Format, int Factor, std::string* ErrorText) const {
    const QImage picture = Factor > 1 ? RenderImage(Factor) : QImage();
    const QImage& bitmap = Factor > 1 ? picture : bitmap_;
    const int w = bitmap.width();
    const int h = bitmap.height();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            *out++ = static_cast<unsigned char>(qRed(line[x]));
            *out++ = static_cast<unsigned char>(qGreen(line[x]));
            *out++ = static_cast<unsigned char>(qBlue(line[x]));
        }
    }
    std::string bytes;
    if (Format == 'J') {
        if (!imagefile::EncodeJpeg(rgb.data(), w, h, kJpegQuality, bytes, ErrorText)) return false;
    } else if (Format == 'P') {
        if (!imagefile::EncodePng(rgb.data(), w, h, bytes, ErrorText)) return false;
    } else {
        bytes = imagefile::EncodeBmp24(rgb.data(), w, h);
    }
    return textfile::WriteFileReplacing(path, bytes, ErrorText);
}

void TGraphXY::SaveImage(const std::string& FileName, char Kind) {
    std::string error;
    if (!TrySaveImage(FileName, Kind, &error)) throw EGraphImageError(ImageFileName(FileName, Kind), error);
}

void TGraphXY::SavePng(const std::string& FileName, int Factor) {
    std::string error;
    if (!TrySavePng(FileName, Factor, &error)) throw EGraphImageError(PngFileName(FileName), error);
}

QImage TGraphXY::RenderImage(int Factor) const {
    if (!hasImage_) return {};
    if (Factor <= 1) return bitmap_.copy();
    const TGraphXY larger(*this, Factor);
    return larger.bitmap_;
}

void TGraphXY::CopyToClipboard() const {
    if (!hasImage_) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(RenderImage(1));
}

// ---------------------------------------------------------------------------------------
// Context menu

QMenu* TGraphXY::ContextMenu() {
    if (contextMenu_) return contextMenu_.get();
    // Without a parent, so that the host keeps only the graph's four controls.
    contextMenu_ = std::make_unique<QMenu>();
    QAction* copy = contextMenu_->addAction(QString::fromUtf8(kMenuCopyGraph));
    copy->setObjectName(QStringLiteral("CopyGraph"));
    QObject::connect(copy, &QAction::triggered, [this] { CopyToClipboard(); });
    QAction* png = contextMenu_->addAction(QString::fromUtf8(kMenuSavePng));
    png->setObjectName(QStringLiteral("SaveGraphPng"));
    QObject::connect(png, &QAction::triggered, [this] {
        if (OnSavePngHook) OnSavePngHook(this, 1);
    });
    QAction* png2 = contextMenu_->addAction(QString::fromUtf8(kMenuSavePng2));
    png2->setObjectName(QStringLiteral("SaveGraphPng2"));
    QObject::connect(png2, &QAction::triggered, [this] {
        if (OnSavePngHook) OnSavePngHook(this, 2);
    });
    return contextMenu_.get();
}

void TGraphXY::ImageContextMenu(const QPoint& GlobalPos, int X, int Y) {
    if (!hasImage_ || !mouseActive_) return;
    if (buttonDown_) ImageMouseUp(image_.data(), mbRight, 0, X, Y);
    ContextMenu()->popup(GlobalPos);
}
