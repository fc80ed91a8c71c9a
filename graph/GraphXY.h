// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GraphXY: the graph panel TGraphXY. It turns an empty host panel into an auto-scaling
// X-Y plot: a frame, an image whose off-screen bitmap is the picture, a color box and a
// title label. The first curve after a clear fixes the scales (grid of 10 steps per axis
// with labels, axes at 0 or at the end of a range without 0); further curves share them.
// Pressing a mouse button on the picture shows a cursor line and the values of a point of
// the last curve drawn; the picture can be saved as a JPEG, BMP or PNG file, also drawn again
// at twice its size, and copied to the clipboard from the picture's context menu.
//
// One class, one source file per part: the controls and the title (GraphXY.cpp), the scales
// and the grid (GraphScales.cpp), the curves (GraphCurves.cpp, their pixels in CurveRaster),
// the read-out (GraphReadout.cpp) and the pictures (GraphPictures.cpp).

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Points.h"
#include "platform/qt/Canvas.h"

class QFrame;
class QLabel;
class QMenu;
class QObject;
class QPoint;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during a mouse event, as bit flags.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;

using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

// The kinds of picture file.
enum class TPictureKind { Jpeg, Bmp, Png };

// A picture file could not be made or written; what() is the system's error text.
class EGraphImageError : public std::runtime_error {
public:
    EGraphImageError(const std::string& fileName, const std::string& errorText)
        : std::runtime_error(errorText), FileName(fileName) {}
    std::string FileName;
};

class TGraphXY {
public:
    // Builds the child controls in the host (nothing when the host is 62 x 66 pixels or
    // smaller), sets every field to its initial value and clears the picture.
    explicit TGraphXY(QWidget* Host);
    // Frees the color box, the title label, the frame and the image, in that order, and
    // asks the host to repaint itself.
    ~TGraphXY();
    TGraphXY(const TGraphXY&) = delete;
    TGraphXY& operator=(const TGraphXY&) = delete;

    // A graph that is never shown: the picture alone, as a host of that size would hold it,
    // without controls (no widget, so no application object of the widgets is needed).
    TGraphXY(int HostWidth, int HostHeight);

    // The toolkit's pair: a graph made by Create is freed by Destroy (or by delete).
    static TGraphXY* Create(QWidget* Host) { return new TGraphXY(Host); }
    void Destroy() { delete this; }

    // The title: shown in the label (font TitleFontName at TitleFontSize points) and put in
    // front of the fitting messages and the inspection text. The picture is not touched.
    void SetTitle(const std::string& Text);
    // The Format pattern of the Y scale labels; redraws the frame (wipes any curve).
    void SetNumberFormat(const std::string& Format);
    // Removes both scales and the ranges and wipes the picture; the inspected curve stays.
    void ClearGraph();
    // Fits both scales to the points and redraws the frame. Coordinates beyond +-1e4000,
    // infinite or not a number are replaced by the limit in a copy of the points that the
    // graph keeps, and Points then views that copy; the caller's arrays stay as they are.
    void FitScales(TCurveView& Points);
    void FitScales(const TGraphArr& Points) {
        TCurveView view(Points);
        FitScales(view);
    }
    // Fits the scales when the graph has none, then draws the points; returns them as
    // plotted (the graph's copy when the fit replaced any).
    TCurveView PlotCurve(TCurveView Points, TColor Color);
    // Draws the points with the scales in force; the curve becomes the inspected one. The
    // graph keeps the view (and so whatever share of its arrays it holds; arrays it holds no
    // share of must outlive their use here). A curve that cannot be drawn says so; memory
    // that runs out while drawing is the caller's to report (std::bad_alloc goes through, the
    // part drawn so far staying on the picture).
    void DrawCurve(const TCurveView& Points, TColor Color);

    // Writes the picture to a file named after FileName (cut at the first dot of its name
    // part) with the extension of the kind: 'J'/'j' JPEG ".jpg", 'B'/'b' BMP ".bmp"; any
    // other kind, a name part beginning with a dot, or a graph without image write nothing.
    // An existing file is replaced once the new one is complete. Throws EGraphImageError
    // when the file cannot be written.
    void SaveImage(const std::string& FileName, char Kind);
    // The same, reporting a failure as false with the system's error text.
    bool TrySaveImage(const std::string& FileName, char Kind, std::string* ErrorText = nullptr);
    // The file SaveImage would write, or "" when it writes nothing.
    static std::string ImageFileName(const std::string& FileName, char Kind);

    // The same for a lossless PNG file (".png", the same name rule) of MenuPicture(Factor).
    void SavePng(const std::string& FileName, int Factor = 1);
    bool TrySavePng(const std::string& FileName, int Factor = 1, std::string* ErrorText = nullptr);
    static std::string PngFileName(const std::string& FileName);

    // The picture: with Factor 1 the bitmap as it is (cursor line included when shown);
    // with Factor 2 the same frame, grid, labels, curves and cursor drawn again on a bitmap
    // twice as wide and high, lines one pixel wide and text twice the size. Null without
    // image.
    QImage RenderImage(int Factor = 1) const;
    // The picture the context menu offers: the graph as it stood before the right press that
    // opened the menu (a line placed before with another press stays in it), until the next
    // press or change of the picture; otherwise RenderImage(Factor).
    QImage MenuPicture(int Factor = 1) const;
    // What the screen shows at a device pixel ratio: at a ratio above 1 the picture drawn
    // again at the ratio (rounded up) with its cursor line, the drawing kept until what the
    // picture holds besides the line changes; otherwise the bitmap itself.
    QImage ScreenImage(double DevicePixelRatio) const;
    // Puts MenuPicture(1) on the clipboard as an image.
    void CopyToClipboard() const;

    // The picture's context menu (a right click): "Копировать график" copies the picture;
    // the two PNG items call OnSavePngHook with the factor 1 or 2. Made at first use.
    QMenu* ContextMenu();
    // Opens the context menu at a screen position. A right-button inspection still in
    // progress ends first as if the button had been released there (the menu takes the
    // release), so the cursor line stays where the press put it.
    void ImageContextMenu(const QPoint& GlobalPos, int X, int Y);
    // Opens the context menu from the keyboard (the Menu key, Shift+F10) below the middle of
    // the picture, or of the cursor line when one is shown; its pictures are the graph as it
    // stands.
    void KeyboardContextMenu();
    std::function<void(TGraphXY* Graph, int Factor)> OnSavePngHook;

    // Notes written on the picture, one a line from its top right corner down (axis titles,
    // a legend), each in its colour; and a vertical mark at x with its label (the value a
    // picture points out). Both stay with the picture (its ×2 drawing, its files) until the
    // next clear; nothing without scales.
    void DrawNote(const std::string& Text, TColor Color);
    void DrawMark(Extended x, TColor Color, const std::string& Label);

    // Value to pixel column / row (0 without the scale); limited to the 32-bit range.
    int XToPixel(Extended x) const;
    int YToPixel(Extended y) const;
    // The point of the inspected curve shown for a pixel column, or -1.
    int IndexAtPixel(int Column) const;
    void ClearPicture();
    void RedrawFrame();

    // The image's mouse events (bound by the image widget).
    void ImageMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void ImageMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Optional hooks, called after the graph's own handling of an image mouse event.
    TMouseMoveEvent OnMouseMoveHook;
    TMouseEvent OnMouseDownHook;
    TMouseEvent OnMouseUpHook;

    // Read access.
    QWidget* Host() const { return host_; }
    QWidget* Image() const;      // "WImgXY", null without image
    QFrame* Frame() const;       // "BevelWImgXY"
    QLabel* ColourBox() const;   // "StTxtWImgXY"
    QLabel* TitleLabel() const;  // "LabelWImgXY"
    bool HasImage() const { return hasImage_; }
    QImage& Bitmap() { return bitmap_; }
    const QImage& Bitmap() const { return bitmap_; }
    TCanvas& Canvas() { return canvas_; }
    int BitmapWidth() const { return bitmap_.width(); }
    int BitmapHeight() const { return bitmap_.height(); }

    const std::string& Title() const { return title_; }
    const std::string& YLabelFormat() const { return yLabelFormat_; }
    // The inspected curve (empty when none was drawn).
    const TCurveView& Curve() const { return curve_; }
    bool MouseActive() const { return mouseActive_; }
    bool CursorShown() const { return cursorShown_; }
    bool ButtonDown() const { return buttonDown_; }
    int CursorX() const { return cursorX_; }
    Extended XMin() const { return xMin_; }
    Extended XMax() const { return xMax_; }
    Extended YMin() const { return yMin_; }
    Extended YMax() const { return yMax_; }
    Extended XLow() const { return xLow_; }
    Extended XHigh() const { return xHigh_; }
    Extended YLow() const { return yLow_; }
    Extended YHigh() const { return yHigh_; }
    Extended XRange() const { return xRange_; }
    Extended YRange() const { return yRange_; }
    Extended XOrigin() const { return xOrigin_; }
    Extended YOrigin() const { return yOrigin_; }
    Extended XScale() const { return xScale_; }
    Extended YScale() const { return yScale_; }
    Extended XCross() const { return xCross_; }
    Extended YCross() const { return yCross_; }

private:
    // A graph without controls drawing the source's picture again at Factor times its size,
    // with the cursor line at CursorX when CursorShown.
    TGraphXY(const TGraphXY& Source, int Factor, bool CursorShown, int CursorX);
    QImage RenderAt(int Factor, bool CursorShown, int CursorX) const;
    void BuildControls(QWidget* Host);
    // Encodes the picture (JPEG and BMP the bitmap, PNG the menu's picture at Factor) and
    // replaces the file with it.
    bool WritePicture(const std::string& path, TPictureKind Kind, int Factor, std::string* ErrorText) const;
    void FreeControls();
    void Changed();        // the picture changed: repaint the image
    void CursorChanged();  // only the cursor line changed
    void ComputeScales();
    void ComputeXScale();
    void ComputeYScale();
    void DrawGrid();
    void DrawXGrid();
    void DrawYGrid();
    void DrawVerticalLine(TColor Color, const std::string& Label, Extended x);
    void DrawHorizontalLine(TColor Color, const std::string& Label, Extended y);
    void DrawLabel(int Column, int Row, const std::string& Label, TColor Color);
    // The polyline of the points with the scales in force; false when a point has no pixel.
    bool DrawPoints(const TCurveView& Points, TColor Color);
    // A distance of the layout in device pixels.
    int Px(int Distance) const { return Distance * scale_; }
    // The row of the lower end of the Y range: the bottom row of the layout, which at a
    // larger scale is Factor times the source's (the rows below it stay background).
    int BottomRow() const { return (BitmapHeight() / scale_ - 1) * scale_; }
    void ShowTitle(const std::string& Text);

    void SavePen();
    void RestorePen();
    void SetCursorPen();
    void CursorDown(int Column);
    void CursorMove(int Column);
    void DrawCursorLine(int Column);
    void EraseCursor();
    void ShowPointValues(int Column);

    QPointer<QWidget> host_;
    QPointer<QWidget> image_;
    QPointer<QFrame> frame_;
    QPointer<QLabel> colourBox_;
    QPointer<QLabel> titleLabel_;
    bool hasImage_ = false;
    QImage bitmap_;
    TCanvas canvas_;
    // What the picture holds since it was last cleared, to draw it again at another size:
    // whether the frame has its grid, and the curves drawn on it with their colours.
    int scale_ = 1;
    bool gridDrawn_ = false;
    std::vector<std::pair<TCurveView, TColor>> drawnCurves_;
    std::vector<std::pair<std::string, TColor>> drawnNotes_;
    struct TMark {
        Extended x;
        TColor colour;
        std::string label;
    };
    std::vector<TMark> drawnMarks_;
    void WriteNote(size_t Line, const std::string& Text, TColor Color);
    void WriteMark(const TMark& Mark);
    std::unique_ptr<QMenu> contextMenu_;
    // Counts the changes of the picture, and of what it holds besides the cursor line.
    unsigned long long pictureVersion_ = 0;
    unsigned long long contentVersion_ = 0;
    // The picture as a right press found it, and the menu's picture taken from it.
    struct TPictureState {
        QImage bitmap;
        bool cursorShown = false;
        int cursorX = 0;
    };
    bool pressStateSet_ = false;
    TPictureState pressState_;
    bool menuStateSet_ = false;
    unsigned long long menuVersion_ = 0;
    TPictureState menuState_;
    // The picture the screen shows, drawn again at the ratio (see ScreenImage).
    mutable int screenFactor_ = 0;
    mutable unsigned long long screenVersion_ = 0;
    mutable QImage screenBase_;

    bool mouseActive_ = false;
    bool cursorEnabled_ = true;
    bool cursorPenSet_ = false;
    bool buttonDown_ = false;
    TColor cursorColour_ = RGB(255, 127, 0);
    TPenMode savedPenMode_ = TPenMode::pmCopy;
    TPenStyle savedPenStyle_ = TPenStyle::psSolid;
    TColor savedPenColour_ = clBlack;
    bool cursorShown_ = false;
    int cursorX_ = 0;
    std::string title_;
    TColor backColour_ = clWindow;
    unsigned short xDivisions_ = 10;
    unsigned short yDivisions_ = 10;
    TColor gridColour_ = RGB(128, 128, 128);
    TCurveView curve_;
    Extended xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
    Extended xLow_ = 0, xHigh_ = 0, yLow_ = 0, yHigh_ = 0;
    Extended xRange_ = 0, yRange_ = 0;
    Extended xOrigin_ = 0, yOrigin_ = 0;
    Extended xScale_ = 0, yScale_ = 0;
    Extended yCross_ = 0, xCross_ = 0;
    TColor axisColour_ = clBlack;
    std::string xLabelFormat_ = "%-0.2f";
    std::string yLabelFormat_ = "%-0.2f";
    std::string titleFontName_ = "MS Sans Serif";
    int titleFontSize_ = 8;
};
