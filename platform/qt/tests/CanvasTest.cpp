// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap canvas: GDI line ends, not-xor, clipping of far segments, fills and text.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include <cstdint>
#include <set>
#include <utility>

#include "platform/qt/Canvas.h"

using enum TPenMode;
using enum TPenStyle;
using enum TBrushStyle;

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr QRgb kWhite = 0xFFFFFFFFu;

// The pixels that differ between two images of the same size.
Pixels Changed(const QImage& before, const QImage& after) {
    Pixels changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) changed.insert({x, y});
    return changed;
}

TEST(Canvas, LineToLeavesTheEndPixelAndAPolylinePaintsEachVertexOnce) {
    QImage bitmap = MakeCanvasBitmap(20, 20);
    TCanvas canvas(bitmap);
    const QImage blank = bitmap.copy();
    canvas.Pen.Mode = pmNotXor;
    canvas.Pen.Color = RGB(255, 127, 0);
    canvas.MoveTo(2, 3);
    canvas.LineTo(7, 3);
    canvas.LineTo(7, 9);
    EXPECT_EQ(canvas.PenPos().X, 7);
    EXPECT_EQ(canvas.PenPos().Y, 9);

    Pixels expected;
    for (int x = 2; x <= 6; ++x) expected.insert({x, 3});
    for (int y = 3; y <= 8; ++y) expected.insert({7, y});
    EXPECT_EQ(Changed(blank, bitmap), expected);
    // Not-xor over white shows the pen color itself; the shared vertex was xored once.
    EXPECT_EQ(canvas.Pixel(7, 3), RGB(255, 127, 0));
    EXPECT_EQ(canvas.Pixel(7, 9), RGB(255, 255, 255));

    // The same polyline again gives the picture back bit for bit.
    canvas.MoveTo(2, 3);
    canvas.LineTo(7, 3);
    canvas.LineTo(7, 9);
    EXPECT_EQ(bitmap, blank);

    // A line to its own start paints nothing.
    canvas.MoveTo(4, 4);
    canvas.LineTo(4, 4);
    EXPECT_EQ(bitmap, blank);
}

TEST(Canvas, PenModesOnAColoredPixel) {
    // Pixel RGB(0x12, 0x34, 0x56), pen RGB(0xF0, 0x0F, 0x55).
    struct Case {
        TPenMode mode;
        TColor expected;
    } cases[] = {
        {pmCopy, RGB(0xF0, 0x0F, 0x55)},
        {pmXor, RGB(0xE2, 0x3B, 0x03)},
        {pmNotXor, RGB(0x1D, 0xC4, 0xFC)},
    };
    for (const Case& c : cases) {
        QImage bitmap = MakeCanvasBitmap(4, 1);
        bitmap.fill(qRgb(0x12, 0x34, 0x56));
        TCanvas canvas(bitmap);
        canvas.Pen.Mode = c.mode;
        canvas.Pen.Color = RGB(0xF0, 0x0F, 0x55);
        canvas.MoveTo(0, 0);
        canvas.LineTo(3, 0);
        EXPECT_EQ(canvas.Pixel(1, 0), c.expected) << static_cast<int>(c.mode);
        EXPECT_EQ(canvas.Pixel(3, 0), RGB(0x12, 0x34, 0x56));
        EXPECT_EQ(qAlpha(bitmap.pixel(1, 0)), 255);
    }
}

TEST(Canvas, AClearPenMovesWithoutPainting) {
    QImage bitmap = MakeCanvasBitmap(10, 10);
    TCanvas canvas(bitmap);
    const QImage blank = bitmap.copy();
    canvas.Pen.Style = psClear;
    canvas.MoveTo(0, 0);
    canvas.LineTo(9, 9);
    EXPECT_EQ(bitmap, blank);
    EXPECT_EQ(canvas.PenPos().X, 9);
}

// A segment whose ends lie far outside the bitmap paints exactly the visible pixels of
// the same straight line drawn between near points.
TEST(Canvas, FarSegmentsPaintTheirVisiblePartExactly) {
    constexpr std::int64_t kBig = INT64_C(1) << 61;
    struct Case {
        const char* name;
        std::int64_t fx, fy, tx, ty;  // the far segment
        std::int64_t nx, ny, mx, my;  // the near one along the same line, beyond the bitmap
    } cases[] = {
        {"diagonal", -kBig, -kBig, kBig, kBig, -5, -5, 40, 40},
        {"slope one half", 0, 0, 2 * kBig, kBig, 0, 0, 200, 100},
        {"steep", 3, 0, 3 + kBig / 4, kBig, 3, 0, 13, 40},
        {"horizontal to the 64-bit edge", 5, 7, INT64_MAX, 7, 5, 7, 500, 7},
        {"vertical over the whole range", 9, INT64_MIN, 9, INT64_MAX, 9, -50, 9, 50},
        {"right to left", kBig, kBig + 10, -kBig, -kBig + 10, 200, 210, -200, -190},
    };
    for (const Case& c : cases) {
        QImage far = MakeCanvasBitmap(31, 23);
        QImage near = MakeCanvasBitmap(31, 23);
        const QImage blank = far.copy();
        TCanvas fc(far), nc(near);
        fc.MoveTo(c.fx, c.fy);
        fc.LineTo(c.tx, c.ty);
        nc.MoveTo(c.nx, c.ny);
        nc.LineTo(c.mx, c.my);
        EXPECT_FALSE(Changed(blank, near).empty()) << c.name;
        EXPECT_EQ(Changed(blank, far), Changed(blank, near)) << c.name;
    }
}

TEST(Canvas, FillRectClipsAndLeavesRightAndBottomOut) {
    QImage bitmap = MakeCanvasBitmap(10, 8);
    TCanvas canvas(bitmap);
    const QImage blank = bitmap.copy();
    canvas.Brush.Color = RGB(1, 2, 3);
    canvas.FillRect({-5, 6, 3, 100});
    Pixels expected;
    for (int x = 0; x < 3; ++x)
        for (int y = 6; y < 8; ++y) expected.insert({x, y});
    EXPECT_EQ(Changed(blank, bitmap), expected);
    EXPECT_EQ(canvas.Pixel(0, 7), RGB(1, 2, 3));

    canvas.Brush.Style = bsClear;
    canvas.Brush.Color = RGB(9, 9, 9);
    canvas.FillRect({0, 0, 10, 8});
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(255, 255, 255));
}

TEST(Canvas, TextOutPaintsItsBoxFromTheTopLeftCornerInTwoColors) {
    QImage bitmap = MakeCanvasBitmap(120, 40);
    bitmap.fill(qRgb(10, 200, 10));
    TCanvas canvas(bitmap);
    const QImage before = bitmap.copy();
    canvas.Brush.Color = RGB(255, 255, 255);
    canvas.Font.Color = RGB(0, 0, 0);
    const std::string text = "-0,80 Ж";
    const TSize extent = canvas.TextExtent(text);
    ASSERT_GT(extent.cx, 10);
    ASSERT_GT(extent.cy, 8);
    EXPECT_EQ(canvas.TextWidth(text), extent.cx);
    EXPECT_EQ(canvas.TextHeight(text), extent.cy);

    canvas.TextOut(7, 5, text);
    EXPECT_EQ(canvas.PenPos().X, 7 + extent.cx);
    EXPECT_EQ(canvas.PenPos().Y, 5);
    int ink = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const bool inBox = x >= 7 && x < 7 + extent.cx && y >= 5 && y < 5 + extent.cy;
            const QRgb p = bitmap.pixel(x, y);
            if (!inBox) {
                ASSERT_EQ(p, before.pixel(x, y)) << x << "," << y;
                continue;
            }
            // No antialiasing: every pixel of the box is the brush or the font color.
            ASSERT_TRUE(p == kWhite || p == qRgb(0, 0, 0)) << x << "," << y;
            if (p != kWhite) ++ink;
        }
    EXPECT_GT(ink, 20);

    // A clear brush leaves the background of the text alone.
    QImage clear = MakeCanvasBitmap(120, 40);
    clear.fill(qRgb(10, 200, 10));
    TCanvas cc(clear);
    cc.Brush.Style = bsClear;
    cc.Font.Color = RGB(0, 0, 0);
    cc.TextOut(7, 5, text);
    EXPECT_EQ(clear.pixel(7, 5 + extent.cy - 1), qRgb(10, 200, 10));

    // Text wholly outside the bitmap paints nothing, whatever its coordinates.
    const QImage done = bitmap.copy();
    canvas.TextOut(INT32_MAX, INT32_MAX, text);
    canvas.TextOut(INT32_MIN, 3, text);
    canvas.TextOut(3, -extent.cy, text);
    EXPECT_EQ(bitmap, done);
}

TEST(Canvas, SystemColorsFollowThePalette) {
    const QPalette pal = QGuiApplication::palette();
    EXPECT_EQ(ColorToRgb(clWindow), pal.color(QPalette::Base).rgb());
    EXPECT_EQ(ColorToRgb(clWindowText), pal.color(QPalette::Text).rgb());
    EXPECT_EQ(ColorToRgb(RGB(0, 127, 0)), qRgb(0, 127, 0));
    EXPECT_EQ(ColorToRgb(RGB(255, 127, 0)), qRgb(255, 127, 0));
    EXPECT_EQ(RgbToColor(qRgb(1, 2, 3)), RGB(1, 2, 3));
    // A bitmap in another format is taken over as 32-bit RGB.
    QImage mono(5, 5, QImage::Format_Mono);
    mono.fill(0);
    TCanvas canvas(mono);
    EXPECT_EQ(mono.format(), QImage::Format_RGB32);
}

}  // namespace
