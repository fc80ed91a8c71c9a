#include "graph/GraphXY.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/NumberText.h"
#include "graph/GraphTexts.h"
#include "graph/ImageFile.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"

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

int LimitToInt(std::int64_t v) {
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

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
        return {};   // a pattern Format refuses gives no label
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

private:
    TGraphXY* graph_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction and controls

TGraphXY::TGraphXY(QWidget* Host) : FHost(Host), FCanvas(FBitmap) {
    BuildControls(Host);
    ClearPicture();
    FMouseActive = true;
}

TGraphXY::~TGraphXY() { FreeControls(); }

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
    FFrame = frame;

    auto* image = new TGraphImage(Host, this);
    image->setObjectName(QStringLiteral("WImgXY"));
    image->setGeometry(10, 34, wp - 20, hp - 44);
    image->setEnabled(true);
    image->show();
    FImage = image;
    FBitmap = MakeCanvasBitmap(wp - 20, hp - 44);
    FHasImage = true;

    auto* box = new QLabel(Host);
    box->setObjectName(QStringLiteral("StTxtWImgXY"));
    box->setGeometry(6, 7, 12, 12);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(1);
    box->setText(QString());
    box->setAutoFillBackground(true);
    box->show();
    FColourBox = box;

    auto* label = new QLabel(Host);
    label->setObjectName(QStringLiteral("LabelWImgXY"));
    label->setTextFormat(Qt::PlainText);
    label->move(22, 6);
    label->setText(QString::fromUtf8(kGraphFirstCaption));
    label->adjustSize();
    label->show();
    FTitleLabel = label;
}

void TGraphXY::FreeControls() {
    delete FColourBox.data();
    delete FTitleLabel.data();
    delete FFrame.data();
    delete FImage.data();
    if (FHost) FHost->update();
}

QWidget* TGraphXY::Image() const { return FImage.data(); }
QFrame* TGraphXY::Frame() const { return FFrame.data(); }
QLabel* TGraphXY::ColourBox() const { return FColourBox.data(); }
QLabel* TGraphXY::TitleLabel() const { return FTitleLabel.data(); }

void TGraphXY::Changed() {
    if (FImage) FImage->update();
}

void TGraphXY::ShowTitle(const std::string& Text) {
    if (!FTitleLabel) return;
    FTitleLabel->setText(QString::fromStdString(Text));
    FTitleLabel->adjustSize();
}

void TGraphXY::SetTitle(const std::string& Text) {
    FTitle = Text;
    if (!FTitleLabel) return;
    FTitleLabel->setFont(QFont(QString::fromStdString(FTitleFontName), FTitleFontSize));
    ShowTitle(FTitle);
}

void TGraphXY::SetNumberFormat(const std::string& Format) {
    FYLabelFormat = Format;
    if (FHasImage) RedrawFrame();
}

// ---------------------------------------------------------------------------------------
// Clearing, scales and mapping

void TGraphXY::ClearGraph() {
    if (!FHasImage) return;
    FXMin = FXMax = FYMin = FYMax = 0;
    FXLow = FXHigh = FYLow = FYHigh = 0;
    FXRange = FYRange = 0;
    FXScale = FYScale = 0;
    ClearPicture();
}

void TGraphXY::ClearPicture() {
    if (!FHasImage) return;
    EraseCursor();
    FCanvas.Brush.Color = FBackColour;
    FCanvas.FillRect({0, 0, BitmapWidth(), BitmapHeight()});
    Changed();
}

void TGraphXY::RedrawFrame() {
    ClearPicture();
    if (FXScale > 0 && FYScale > 0) DrawGrid();
    Changed();
}

int TGraphXY::XToPixel(Extended x) const {
    if (!(FXScale > 0)) return 0;
    return SaturatedPixel((x - FXLow) * FXScale);
}

int TGraphXY::YToPixel(Extended y) const {
    if (!(FYScale > 0)) return 0;
    const int r = SaturatedPixel((y - FYLow) * FYScale);
    return LimitToInt(std::int64_t(BitmapHeight() - 1) - r);
}

void TGraphXY::ComputeScales() {
    ComputeXScale();
    ComputeYScale();
}

void TGraphXY::ComputeXScale() {
    const Extended w1 = BitmapWidth() - 1;
    FXRange = 0;
    if (FXMin < FXMax && std::fabs(FXMax - FXMin) > kLeastRange) {
        FXLow = FXMin;
        FXHigh = FXMax;
        FXRange = std::fabs(FXHigh - FXLow);
        FXScale = w1 / FXRange;
        FXOrigin = AxisOrigin(FXLow, FXHigh, FXOrigin);
        FXCross = FXOrigin;
    }
    if (FXRange > 0) {
        FXScale = w1 / FXRange;
    } else {
        FXScale = 0;
        MessageDlg(kMsgXRange, mtError, {mbOK}, 0);
    }
}

void TGraphXY::ComputeYScale() {
    const Extended h1 = BitmapHeight() - 1;
    const Extended d = std::fabs(FYMax - FYMin);
    if (d >= kLeastRange) {
        FYLow = FYMin;
        FYHigh = FYMax;
        FYRange = std::fabs(FYHigh - FYLow);
        FYScale = h1 / FYRange;
        FYOrigin = AxisOrigin(FYLow, FYHigh, FYOrigin);
        FYCross = FYOrigin;
        return;
    }
    if (std::fabs(FYMax) < kLeastRange && std::fabs(FYMin) < kLeastRange) {
        // Zero everywhere: a tiny symmetric range with the axis in the middle.
        FYMax = kZeroCurveHalfRange;
        FYMin = -kZeroCurveHalfRange;
        FYLow = FYMin;
        FYHigh = FYMax;
        FYRange = std::fabs(FYHigh - FYLow);
        FYScale = h1 / FYRange;
        FYOrigin = 0;
        FYCross = 0;
        FYLabelFormat = kZeroCurveFormat;
    } else if (FYMax > 0) {
        FYLow = 0;
        FYHigh = kConstantHeadroom * FYMax;
        FYRange = std::fabs(FYHigh);
        FYOrigin = FYLow;
    } else {
        FYLow = kConstantHeadroom * FYMin;
        FYHigh = 0;
        FYRange = std::fabs(FYLow);
        FYOrigin = FYHigh;
    }
    if (FYRange > 0) {
        FYScale = h1 / FYRange;
        FYCross = FYOrigin;
    } else {
        FYScale = 0;
        ShowMessage(kMsgYScale);
    }
}

void TGraphXY::FitScales(TGraphArr& Points) {
    FXScale = 0;
    FYScale = 0;
    if (!FHasImage) return;
    const std::string head = FTitle + ":\r\n";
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
            FXMin = FXMax = p.X;
            FYMin = FYMax = p.Y;
        } else {
            if (FXMin > p.X) FXMin = p.X;
            if (FXMax < p.X) FXMax = p.X;
            if (FYMin > p.Y) FYMin = p.Y;
            if (FYMax < p.Y) FYMax = p.Y;
        }
    }
    if (Points.back().X <= Points.front().X) {
        MessageDlg(head + kMsgInvertedPlotRange + kMsgPlotCancelled, mtError, {mbOK}, 0);
        return;
    }
    ComputeScales();
    RedrawFrame();
    if (xLimited)
        MessageDlg(head + kMsgXLimited, mtInformation, {mbOK}, 0);
    if (yLimited)
        MessageDlg(head + kMsgYLimited + FloatToStr(kLimitValue), mtInformation, {mbOK}, 0);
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
    if (FXRange <= 0) {
        ShowMessage(kMsgXGrid);
        return;
    }
    const Extended step = FXRange / FXDivisions;
    for (Extended t = FXCross - step; t > FXLow;) {
        DrawVerticalLine(FGridColour, ScaleLabel(FXLabelFormat, t), t);
        const Extended next = t - step;
        if (!(next < t)) break;
        t = next;
    }
    for (Extended t = FXCross + step; t < FXHigh;) {
        DrawVerticalLine(FGridColour, ScaleLabel(FXLabelFormat, t), t);
        const Extended next = t + step;
        if (!(next > t)) break;
        t = next;
    }
    DrawVerticalLine(FAxisColour, std::string(), FXCross);
}

void TGraphXY::DrawYGrid() {
    if (FYRange <= 0) {
        ShowMessage(kMsgYGrid);
        return;
    }
    const Extended step = FYRange / FYDivisions;
    for (Extended t = FYCross - step; t > FYLow;) {
        DrawHorizontalLine(FGridColour, ScaleLabel(FYLabelFormat, t), t);
        const Extended next = t - step;
        if (!(next < t)) break;
        t = next;
    }
    for (Extended t = FYCross + step; t < FYHigh;) {
        DrawHorizontalLine(FGridColour, ScaleLabel(FYLabelFormat, t), t);
        const Extended next = t + step;
        if (!(next > t)) break;
        t = next;
    }
    DrawHorizontalLine(FAxisColour, std::string(), FYCross);
}

void TGraphXY::DrawVerticalLine(TColor Colour, const std::string& Label, Extended x) {
    const std::int64_t h = BitmapHeight();
    const TColor saved = FCanvas.Pen.Color;
    FCanvas.Pen.Color = Colour;
    const std::int64_t px = XToPixel(x);
    FCanvas.MoveTo(px, 0);
    FCanvas.LineTo(px, h);
    FCanvas.Pen.Color = saved;
    if (!Label.empty()) {
        const std::int64_t py = YToPixel(FYCross);
        FCanvas.Pen.Color = FCanvas.Font.Color;
        FCanvas.MoveTo(px, py - 3);
        FCanvas.LineTo(px, py + 3);
        const std::int64_t th = FCanvas.TextHeight(Label);
        const std::int64_t row = py + th + 4 > h ? py - th - 4 : py + 4;
        DrawLabel(XToPixel(x), LimitToInt(row), Label, clBlack);
        FCanvas.Pen.Color = saved;
    }
}

void TGraphXY::DrawHorizontalLine(TColor Colour, const std::string& Label, Extended y) {
    const std::int64_t w = BitmapWidth();
    const TColor saved = FCanvas.Pen.Color;
    FCanvas.Pen.Color = Colour;
    const std::int64_t py = YToPixel(y);
    FCanvas.MoveTo(0, py);
    FCanvas.LineTo(w, py);
    if (!Label.empty()) {
        const std::int64_t px = XToPixel(FXCross);
        FCanvas.Pen.Color = FCanvas.Font.Color;
        FCanvas.MoveTo(px - 3, py);
        FCanvas.LineTo(px + 3, py);
        const std::int64_t tw = FCanvas.TextWidth(Label);
        const std::int64_t column = px + tw + 8 > w ? px - tw - 8 : px + 8;
        DrawLabel(LimitToInt(column), YToPixel(y), Label, clBlack);
    }
    FCanvas.Pen.Color = saved;
}

// A label is written only when it fits wholly left of the right edge and above the bottom
// edge; the left and top edges are not tested.
void TGraphXY::DrawLabel(int Column, int Row, const std::string& Label, TColor Colour) {
    if (Label.empty()) return;
    const TSize extent = FCanvas.TextExtent(Label);
    if (std::int64_t(Column) + extent.cx + 2 > BitmapWidth()) return;
    if (std::int64_t(Row) + extent.cy + 2 > BitmapHeight()) return;
    const TColor saved = FCanvas.Font.Color;
    FCanvas.Font.Color = Colour;
    FCanvas.TextOut(Column + 2, Row + 2, Label);
    FCanvas.Font.Color = saved;
}

// ---------------------------------------------------------------------------------------
// Curves

void TGraphXY::PlotCurve(TGraphArr& Points, TColor Colour) {
    if (!FHasImage) return;
    if (Points.empty()) {
        ShowMessage(kMsgNoArray);
        return;
    }
    if (FXScale <= 0 || FYScale <= 0) FitScales(Points);
    if (FXScale > 0 && FYScale > 0)
        DrawCurve(Points, Colour);
    else
        ShowMessage(kMsgZeroScale);
}

void TGraphXY::DrawCurve(TGraphArr& Points, TColor Colour) {
    EraseCursor();
    if (Points.empty()) {
        ShowMessage(kMsgNoArray);
        return;
    }
    FCurve = &Points;
    if (FXScale <= 0 || FYScale <= 0) {
        ShowMessage(kMsgBadScales);
        return;
    }
    if (Points.size() < 2) {
        ShowMessage(kMsgFewPoints);
        return;
    }
    const int h = BitmapHeight();
    try {
        FCanvas.Pen.Color = Colour;
        FCanvas.MoveTo(MapColumn(Points[0].X, FXLow, FXScale), MapRow(Points[0].Y, FYLow, FYScale, h));
        for (std::size_t i = 1; i < Points.size(); ++i)
            FCanvas.LineTo(MapColumn(Points[i].X, FXLow, FXScale), MapRow(Points[i].Y, FYLow, FYScale, h));
        if (FColourBox) {
            QPalette pal = FColourBox->palette();
            pal.setColor(QPalette::Window, ColorToQColor(Colour));
            FColourBox->setPalette(pal);
        }
    } catch (const EPixelOverflow&) {
        Changed();
        ShowMessage(kMsgCannotDraw);
        return;
    } catch (const std::exception&) {
        Changed();
        ShowMessage(kMsgCannotDraw);
        return;
    }
    Changed();
}

// ---------------------------------------------------------------------------------------
// Point inspection

void TGraphXY::ImageMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!FMouseActive) return;
    if (FCursorEnabled && FHasImage) {
        CursorDown(X);
        FButtonDown = true;
    }
    if (FHasImage && OnMouseDownHook) OnMouseDownHook(Sender, Button, Shift, X, Y);
}

void TGraphXY::ImageMouseMove(QObject* Sender, TShiftState Shift, int X, int Y) {
    if (!FMouseActive) return;
    if (FCursorEnabled && FHasImage && FButtonDown) CursorMove(X);
    if (FHasImage && OnMouseMoveHook) OnMouseMoveHook(Sender, Shift, X, Y);
}

void TGraphXY::ImageMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!FMouseActive) return;
    if (FCursorEnabled && FHasImage) {
        RestorePen();
        FButtonDown = false;
        ShowPointValues(X);
    }
    if (FHasImage && OnMouseUpHook) OnMouseUpHook(Sender, Button, Shift, X, Y);
}

void TGraphXY::SavePen() {
    FSavedPenMode = FCanvas.Pen.Mode;
    FSavedPenStyle = FCanvas.Pen.Style;
    FSavedPenColour = FCanvas.Pen.Color;
}

void TGraphXY::RestorePen() {
    FCanvas.Pen.Mode = FSavedPenMode;
    FCanvas.Pen.Style = FSavedPenStyle;
    FCanvas.Pen.Color = FSavedPenColour;
    FCursorPenSet = false;
}

void TGraphXY::SetCursorPen() {
    if (!FCursorEnabled) return;
    FCanvas.Pen.Mode = pmNotXor;
    FCanvas.Pen.Color = FCursorColour;
    FCanvas.Pen.Width = 1;
    FCanvas.Pen.Style = psSolid;
    FCursorPenSet = true;
}

void TGraphXY::DrawCursorLine(int Column) {
    FCanvas.MoveTo(Column, 0);
    FCanvas.LineTo(Column, BitmapHeight());
    Changed();
}

void TGraphXY::CursorDown(int Column) {
    if (!FCursorEnabled || FCursorShown) return;
    SavePen();
    if (!FCursorPenSet) SetCursorPen();
    FCursorX = Column;
    DrawCursorLine(Column);
    FCursorShown = true;
    RestorePen();
    ShowPointValues(Column);
}

void TGraphXY::CursorMove(int Column) {
    if (!FCursorEnabled || Column == FCursorX) return;
    SavePen();
    if (!FCursorPenSet) SetCursorPen();
    if (FCursorShown) DrawCursorLine(FCursorX);
    FCursorX = Column;
    DrawCursorLine(Column);
    // The line just drawn is shown, so that erasing it later gives the picture back.
    FCursorShown = true;
    RestorePen();
    ShowPointValues(Column);
}

void TGraphXY::EraseCursor() {
    if (!FCursorShown || !FHasImage) return;
    if (!FCursorPenSet) SetCursorPen();
    DrawCursorLine(FCursorX);
    FCursorShown = false;
    RestorePen();
    ShowTitle(FTitle);
}

int TGraphXY::IndexAtPixel(int Column) const {
    const long long n = FCurve ? static_cast<long long>(FCurve->size()) : 0;
    const int wb = BitmapWidth();
    if (Column < 0 || n < 2 || wb <= 0) return -1;
    // The quotient first, then the product, truncated toward zero.
    const Extended q = static_cast<Extended>(n) / wb;
    const Extended i = std::trunc(q * Column);
    if (i > static_cast<Extended>(n - 1)) return static_cast<int>(std::min<long long>(n - 1, INT_MAX));
    return static_cast<int>(i);
}

void TGraphXY::ShowPointValues(int Column) {
    if (!FCurve || FCurve->size() < 2 || !FTitleLabel) return;
    FTitleLabel->setFont(QFont(QString::fromStdString(FTitleFontName), FTitleFontSize));
    const int i = IndexAtPixel(Column);
    if (i < 0) {
        ShowTitle(FTitle);
        return;
    }
    const TGraphPoint& p = (*FCurve)[static_cast<std::size_t>(i)];
    ShowTitle(FTitle + "  ( X = " + FloatToStr(p.X) + "; Y = " + FloatToStr(p.Y) + " )");
}

// ---------------------------------------------------------------------------------------
// Image files

std::string TGraphXY::ImageFileName(const std::string& FileName, char Kind) {
    const char* ext = nullptr;
    if (Kind == 'B' || Kind == 'b') ext = ".bmp";
    if (Kind == 'J' || Kind == 'j') ext = ".jpg";
    if (!ext) return {};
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

bool TGraphXY::TrySaveImage(const std::string& FileName, char Kind, std::string* ErrorText) {
    if (!FHasImage) return true;
    const std::string path = ImageFileName(FileName, Kind);
    if (path.empty()) return true;

    const int w = BitmapWidth();
    const int h = BitmapHeight();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(FBitmap.constScanLine(y));
        unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            *out++ = static_cast<unsigned char>(qRed(line[x]));
            *out++ = static_cast<unsigned char>(qGreen(line[x]));
            *out++ = static_cast<unsigned char>(qBlue(line[x]));
        }
    }
    std::string bytes;
    const bool jpeg = Kind == 'J' || Kind == 'j';
    if (jpeg) {
        if (!imagefile::EncodeJpeg(rgb.data(), w, h, kJpegQuality, bytes, ErrorText)) return false;
    } else {
        bytes = imagefile::EncodeBmp24(rgb.data(), w, h);
    }
    return textfile::WriteFileReplacing(path, bytes, ErrorText);
}

void TGraphXY::SaveImage(const std::string& FileName, char Kind) {
    std::string error;
    if (!TrySaveImage(FileName, Kind, &error))
        throw EGraphImageError(ImageFileName(FileName, Kind), error);
}
