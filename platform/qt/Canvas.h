// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bitmap canvas over a QImage, in the toolkit's own vocabulary: a pen (color, mode,
// style, width), a brush, a font, MoveTo/LineTo, FillRect, TextOut and the text extent.
//
// Lines are drawn pixel by pixel (never antialiased) and, as GDI's LineTo does, leave the
// end point itself unpainted, so a polyline paints every vertex once and a not-xor line
// drawn twice gives the picture back bit for bit. Line end points are 64-bit: a segment
// reaching far outside the bitmap is rasterised exactly and only its visible pixels are
// painted. Text is written with QPainter, without antialiasing, top-left at the point.

#include <QImage>

#include <cstdint>
#include <string>

#include "platform/Colors.h"
#include "platform/Extended.h"

class QColor;
class QFont;

enum class TPenMode { pmCopy, pmXor, pmNotXor };
enum class TPenStyle { psSolid, psClear };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    TPenMode Mode = TPenMode::pmCopy;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1;  // kept for the callers; lines are always one pixel wide
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;  // solid: TextOut fills the text's box first, as GDI does
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points, at 96 dots per inch
    TColor Color = clWindowText;
};

// GDI rectangle: Right and Bottom are outside it.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TSize {
    int cx = 0, cy = 0;
};

struct TPenPos {
    std::int64_t X = 0, Y = 0;
};

// The color as a pixel: system colors (clWindow, clWindowText) from the application's
// palette, RGB values as they are.
QRgb ColorToRgb(TColor color);
QColor ColorToQColor(TColor color);
// A pixel back as a color value RGB(r, g, b).
TColor RgbToColor(QRgb rgb);

// The image format and resolution of the bitmaps a canvas draws on (96 dots per inch, so
// point sizes come out as on the desktop).
QImage MakeCanvasBitmap(int width, int height);

class TCanvas {
public:
    // Draws on the given image, which must outlive the canvas; it is converted to the
    // canvas format (32-bit RGB) if it has another one.
    explicit TCanvas(QImage& bitmap);

    TPen Pen;
    TBrush Brush;
    TFont Font;
    // Device pixels per pixel of the picture's layout: text is drawn Scale times its point
    // size, so a picture drawn again on a bitmap Scale times as large keeps its proportions.
    // Lines stay one device pixel wide.
    int Scale = 1;

    QImage& Bitmap() { return *bitmap_; }
    const QImage& Bitmap() const { return *bitmap_; }
    int Width() const { return bitmap_->width(); }
    int Height() const { return bitmap_->height(); }

    TPenPos PenPos() const { return penPos_; }
    void MoveTo(std::int64_t x, std::int64_t y);
    // Line from the pen position to (x, y), without the pixel at (x, y); the pen position
    // becomes (x, y).
    void LineTo(std::int64_t x, std::int64_t y);

    // Fills the rectangle with the brush color (a clear brush fills nothing).
    void FillRect(const TRect& rect);

    // Writes the text (UTF-8) in the font color with its top-left corner at (x, y); with a
    // solid brush the text's box is filled with the brush color first. The pen position
    // moves to (x + text width, y).
    void TextOut(int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text) const;
    int TextWidth(const std::string& text) const { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) const { return TextExtent(text).cy; }

    // The pixel at (x, y) as RGB(r, g, b); 0 outside the bitmap.
    TColor Pixel(int x, int y) const;

private:
    void SmallLineTo(const TPenPos& from, std::int64_t x, std::int64_t y);
    QFont MakeFont() const;
    void Plot(std::int64_t x, std::int64_t y, QRgb pen);

    QImage* bitmap_;
    TPenPos penPos_;
};
