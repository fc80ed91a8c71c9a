// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QString>

#include <algorithm>

using enum TPenMode;
using enum TPenStyle;
using enum TBrushStyle;

namespace {

using Int128 = __int128;
using UInt128 = unsigned __int128;

constexpr int kDotsPerMeter96Dpi = 3780;  // 96 dots per inch
constexpr QRgb kOpaque = 0xFF000000u;

UInt128 Magnitude(Int128 v) { return v < 0 ? static_cast<UInt128>(-v) : static_cast<UInt128>(v); }

// Rounded k * num / den (halves away from the start of the line), den > 0, num <= den.
UInt128 ScaledOffset(UInt128 k, UInt128 num, UInt128 den) {
    constexpr UInt128 kSmall = UInt128(1) << 31;
    if (k < kSmall && num < kSmall && den < kSmall) {
        const std::uint64_t p = static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(num);
        const std::uint64_t d = static_cast<std::uint64_t>(den);
        std::uint64_t q = p / d;
        if (2 * (p % d) >= d) ++q;
        return q;
    }
    // k < den < 2^64 and num <= den, so the product stays below 2^128.
    const UInt128 p = k * num;
    UInt128 q = p / den;
    if (2 * (p % den) >= den) ++q;
    return q;
}

// Coordinates whose differences and products of differences stay far inside 64 bits.
bool SmallCoordinate(std::int64_t v) {
    constexpr std::int64_t kSmall = std::int64_t(1) << 30;
    return v > -kSmall && v < kSmall;
}

// One pixel painted with the pen's color in the pen's mode.
inline void PaintPixel(QRgb& px, TPenMode mode, QRgb pen) {
    switch (mode) {
    case pmCopy: px = pen; break;
    case pmXor: px = ((px ^ pen) & 0x00FFFFFFu) | kOpaque; break;
    case pmNotXor: px = (~(px ^ pen) & 0x00FFFFFFu) | kOpaque; break;
    }
}

}  // namespace

QRgb ColorToRgb(TColor color) {
    if (color == clWindow || color == clWindowText) {
        if (qGuiApp) {
            const QPalette pal = QGuiApplication::palette();
            return (color == clWindow ? pal.color(QPalette::Base) : pal.color(QPalette::Text)).rgb() | kOpaque;
        }
        return color == clWindow ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return qRgb(static_cast<int>(GetRValue(color)), static_cast<int>(GetGValue(color)),
                static_cast<int>(GetBValue(color)));
}

QColor ColorToQColor(TColor color) { return QColor::fromRgb(ColorToRgb(color)); }

TColor RgbToColor(QRgb rgb) {
    return RGB(static_cast<unsigned>(qRed(rgb)), static_cast<unsigned>(qGreen(rgb)), static_cast<unsigned>(qBlue(rgb)));
}

QImage MakeCanvasBitmap(int width, int height) {
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter96Dpi);
    image.setDotsPerMeterY(kDotsPerMeter96Dpi);
    image.fill(qRgb(255, 255, 255));
    return image;
}

TCanvas::TCanvas(QImage& bitmap) : bitmap_(&bitmap) {
    if (bitmap.format() != QImage::Format_RGB32) bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    // Load the font's engine now, while the program starts: the font library does not
    // survive running out of memory, which a first label drawn late in a run near the
    // memory limit would risk.
    // (on a picture of its own kind, as a canvas that has no size yet has no resolution).
    const QImage device(1, 1, QImage::Format_RGB32);
    (void)QFontMetrics(MakeFont(), &device).horizontalAdvance(QStringLiteral("-0.20"));
}

void TCanvas::MoveTo(std::int64_t x, std::int64_t y) { penPos_ = {x, y}; }

void TCanvas::Plot(std::int64_t x, std::int64_t y, QRgb pen) {
    PaintPixel(reinterpret_cast<QRgb*>(bitmap_->scanLine(static_cast<int>(y)))[x], Pen.Mode, pen);
}

// The same pixels as the general path below, for the lines of every picture that fits the
// screen: 64-bit arithmetic, the rounded minor offset kept as a quotient and a remainder
// from step to step instead of a division per pixel.
void TCanvas::SmallLineTo(const TPenPos& from, std::int64_t x, std::int64_t y) {
    const std::int64_t dx = x - from.X;
    const std::int64_t dy = y - from.Y;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t m0 = xMajor ? from.X : from.Y;
    const std::int64_t n0 = xMajor ? from.Y : from.X;
    const std::int64_t dm = xMajor ? dx : dy;
    const std::int64_t dn = xMajor ? dy : dx;
    const std::int64_t majorSize = xMajor ? Width() : Height();
    const std::int64_t minorSize = xMajor ? Height() : Width();
    const std::uint64_t len = static_cast<std::uint64_t>(dm < 0 ? -dm : dm);
    const std::uint64_t across = static_cast<std::uint64_t>(dn < 0 ? -dn : dn);
    const std::int64_t sm = dm > 0 ? 1 : -1;
    const std::int64_t sn = dn >= 0 ? 1 : -1;

    std::int64_t kLo = sm > 0 ? -m0 : m0 - (majorSize - 1);
    std::int64_t kHi = sm > 0 ? majorSize - 1 - m0 : m0;
    kLo = std::max<std::int64_t>(kLo, 0);
    kHi = std::min<std::int64_t>(kHi, static_cast<std::int64_t>(len) - 1);
    if (kLo > kHi) return;

    // k * across = q * len + r; the offset of step k is q, plus one when 2r >= len.
    const std::uint64_t p = static_cast<std::uint64_t>(kLo) * across;
    std::uint64_t q = p / len;
    std::uint64_t r = p % len;
    const QRgb pen = ColorToRgb(Pen.Color);
    uchar* const bits = bitmap_->bits();
    const qsizetype stride = bitmap_->bytesPerLine();
    for (std::int64_t k = kLo; k <= kHi; ++k) {
        const std::int64_t m = m0 + sm * k;
        const std::int64_t n = n0 + sn * static_cast<std::int64_t>(q + (2 * r >= len ? 1 : 0));
        r += across;
        if (r >= len) {
            r -= len;
            ++q;
        }
        if (n < 0 || n >= minorSize) continue;
        const std::int64_t px = xMajor ? m : n;
        const std::int64_t py = xMajor ? n : m;
        PaintPixel(reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(py) * stride)[px], Pen.Mode, pen);
    }
}

void TCanvas::LineTo(std::int64_t x, std::int64_t y) {
    const TPenPos from = penPos_;
    penPos_ = {x, y};
    if (Pen.Style == psClear) return;
    if (SmallCoordinate(from.X) && SmallCoordinate(from.Y) && SmallCoordinate(x) && SmallCoordinate(y)) {
        SmallLineTo(from, x, y);
        return;
    }

    const Int128 dx = Int128(x) - from.X;
    const Int128 dy = Int128(y) - from.Y;
    if (dx == 0 && dy == 0) return;

    // Step along the major axis one pixel at a time; the minor coordinate of step k is the
    // start's plus the rounded k * dminor / dmajor, so a clipped segment paints exactly the
    // pixels the whole segment would. Only the steps inside the bitmap are visited.
    const bool xMajor = Magnitude(dx) >= Magnitude(dy);
    const Int128 m0 = xMajor ? from.X : from.Y;
    const Int128 n0 = xMajor ? from.Y : from.X;
    const Int128 dm = xMajor ? dx : dy;
    const Int128 dn = xMajor ? dy : dx;
    const Int128 majorSize = xMajor ? Width() : Height();
    const Int128 minorSize = xMajor ? Height() : Width();
    const UInt128 len = Magnitude(dm);
    const UInt128 across = Magnitude(dn);
    const int sm = dm > 0 ? 1 : -1;
    const int sn = dn >= 0 ? 1 : -1;

    // Steps 0 .. len - 1: the end pixel (step len) is left out.
    Int128 kLo = sm > 0 ? -m0 : m0 - (majorSize - 1);
    Int128 kHi = sm > 0 ? majorSize - 1 - m0 : m0;
    kLo = std::max<Int128>(kLo, 0);
    kHi = std::min<Int128>(kHi, static_cast<Int128>(len - 1));
    if (kLo > kHi) return;

    const QRgb pen = ColorToRgb(Pen.Color);
    for (Int128 k = kLo; k <= kHi; ++k) {
        const Int128 m = m0 + sm * k;
        const Int128 n = n0 + sn * static_cast<Int128>(ScaledOffset(static_cast<UInt128>(k), across, len));
        if (n < 0 || n >= minorSize) continue;
        if (xMajor)
            Plot(static_cast<std::int64_t>(m), static_cast<std::int64_t>(n), pen);
        else
            Plot(static_cast<std::int64_t>(n), static_cast<std::int64_t>(m), pen);
    }
}

void TCanvas::FillRect(const TRect& rect) {
    if (Brush.Style == bsClear) return;
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, Width());
    const int bottom = std::min(rect.Bottom, Height());
    if (left >= right || top >= bottom) return;
    const QRgb fill = ColorToRgb(Brush.Color);
    for (int row = top; row < bottom; ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(bitmap_->scanLine(row));
        std::fill(line + left, line + right, fill);
    }
}

QFont TCanvas::MakeFont() const {
    QFont font(QString::fromStdString(Font.Name));
    font.setPointSize((Font.Size > 0 ? Font.Size : 8) * (Scale > 1 ? Scale : 1));
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

TSize TCanvas::TextExtent(const std::string& text) const {
    const QFontMetrics metrics(MakeFont(), bitmap_);
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    const QFont font = MakeFont();
    const QFontMetrics metrics(font, bitmap_);
    const QString s = QString::fromStdString(text);
    const int w = metrics.horizontalAdvance(s);
    const int h = metrics.height();
    penPos_ = {std::int64_t(x) + w, y};
    if (s.isEmpty()) return;
    // A box wholly outside the bitmap is not handed to the painter at all.
    if (x >= Width() || y >= Height() || std::int64_t(x) + w <= 0 || std::int64_t(y) + h <= 0) return;

    QPainter painter(bitmap_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (Brush.Style == bsSolid) painter.fillRect(QRect(x, y, w, h), ColorToQColor(Brush.Color));
    painter.setFont(font);
    painter.setPen(ColorToQColor(Font.Color));
    painter.drawText(QPoint(x, y + metrics.ascent()), s);
}

TColor TCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    return RgbToColor(bitmap_->pixel(x, y));
}
