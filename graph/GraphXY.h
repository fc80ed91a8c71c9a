#pragma once
// GraphXY: the graph panel TGraphXY. It turns an empty host panel into an auto-scaling
// X-Y plot: a frame, an image whose off-screen bitmap is the picture, a colour box and a
// title label. The first curve after a clear fixes the scales (grid of 10 steps per axis
// with labels, axes at 0 or at the end of a range without 0); further curves share them.
// Pressing a mouse button on the picture shows a cursor line and the values of a point of
// the last curve drawn; the picture can be saved as a JPEG, BMP or PNG file, also drawn again
// at twice its size, and copied to the clipboard from the picture's context menu.

#include <QPointer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Types.h"
#include "platform/qt/Canvas.h"

class QFrame;
class QLabel;
class QMenu;
class QObject;
class QPoint;
class QWidget;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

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
    // Frees the colour box, the title label, the frame and the image, in that order, and
    // asks the host to repaint itself.
    ~TGraphXY();
    TGraphXY(const TGraphXY&) = delete;
    TGraphXY& operator=(const TGraphXY&) = delete;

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
    // infinite or not a number are replaced in the caller's array.
    void FitScales(TGraphArr& Points);
    // Fits the scales when the graph has none, then draws the points.
    void PlotCurve(TGraphArr& Points, TColor Colour);
    // Draws the points with the scales in force; the array becomes the inspected curve (the
    // graph keeps a reference to it, so it must outlive its use here).
    void DrawCurve(TGraphArr& Points, TColor Colour);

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

    // The same for a lossless PNG file (".png", the same name rule) of RenderImage(Factor).
    void SavePng(const std::string& FileName, int Factor = 1);
    bool TrySavePng(const std::string& FileName, int Factor = 1, std::string* ErrorText = nullptr);
    static std::string PngFileName(const std::string& FileName);

    // The picture: with Factor 1 the bitmap as it is (cursor line included when shown);
    // with Factor 2 the same frame, grid, labels, curves and cursor drawn again on a bitmap
    // twice as wide and high, lines one pixel wide and text twice the size. Null without
    // image.
    QImage RenderImage(int Factor = 1) const;
    // Puts the picture (Factor 1) on the clipboard as an image.
    void CopyToClipboard() const;

    // The picture's context menu (a right click): "Копировать график" copies the picture;
    // the two PNG items call OnSavePngHook with the factor 1 or 2. Made at first use.
    QMenu* ContextMenu();
    // Opens the context menu at a screen position. A right-button inspection still in
    // progress ends first as if the button had been released there (the menu takes the
    // release), so the cursor line stays where the press put it.
    void ImageContextMenu(const QPoint& GlobalPos, int X, int Y);
    std::function<void(TGraphXY* Graph, int Factor)> OnSavePngHook;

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
    QWidget* Host() const { return FHost; }
    QWidget* Image() const;            // "WImgXY", null without image
    QFrame* Frame() const;             // "BevelWImgXY"
    QLabel* ColourBox() const;         // "StTxtWImgXY"
    QLabel* TitleLabel() const;        // "LabelWImgXY"
    bool HasImage() const { return FHasImage; }
    QImage& Bitmap() { return FBitmap; }
    const QImage& Bitmap() const { return FBitmap; }
    TCanvas& Canvas() { return FCanvas; }
    int BitmapWidth() const { return FBitmap.width(); }
    int BitmapHeight() const { return FBitmap.height(); }

    const std::string& Title() const { return FTitle; }
    const std::string& XLabelFormat() const { return FXLabelFormat; }
    const std::string& YLabelFormat() const { return FYLabelFormat; }
    const TGraphArr* Curve() const { return FCurve; }
    bool MouseActive() const { return FMouseActive; }
    bool CursorEnabled() const { return FCursorEnabled; }
    bool CursorShown() const { return FCursorShown; }
    bool ButtonDown() const { return FButtonDown; }
    int CursorX() const { return FCursorX; }
    TColor CursorColour() const { return FCursorColour; }
    TColor BackColour() const { return FBackColour; }
    TColor GridColour() const { return FGridColour; }
    TColor AxisColour() const { return FAxisColour; }
    Extended XMin() const { return FXMin; }
    Extended XMax() const { return FXMax; }
    Extended YMin() const { return FYMin; }
    Extended YMax() const { return FYMax; }
    Extended XLow() const { return FXLow; }
    Extended XHigh() const { return FXHigh; }
    Extended YLow() const { return FYLow; }
    Extended YHigh() const { return FYHigh; }
    Extended XRange() const { return FXRange; }
    Extended YRange() const { return FYRange; }
    Extended XOrigin() const { return FXOrigin; }
    Extended YOrigin() const { return FYOrigin; }
    Extended XScale() const { return FXScale; }
    Extended YScale() const { return FYScale; }
    Extended XCross() const { return FXCross; }
    Extended YCross() const { return FYCross; }

private:
    // A graph without controls drawing the source's picture again at Factor times its size.
    TGraphXY(const TGraphXY& Source, int Factor);
    void BuildControls(QWidget* Host);
    // Encodes the picture ('J' JPEG, 'B' BMP, 'P' PNG) and replaces the file with it.
    bool WritePicture(const std::string& path, char Format, int Factor, std::string* ErrorText) const;
    void FreeControls();
    void Changed();   // the picture changed: repaint the image

    void ComputeScales();
    void ComputeXScale();
    void ComputeYScale();
    void DrawGrid();
    void DrawXGrid();
    void DrawYGrid();
    void DrawVerticalLine(TColor Colour, const std::string& Label, Extended x);
    void DrawHorizontalLine(TColor Colour, const std::string& Label, Extended y);
    void DrawLabel(int Column, int Row, const std::string& Label, TColor Colour);
    // The polyline of the points with the scales in force; false when a point has no pixel.
    bool DrawPoints(const TGraphArr& Points, TColor Colour);
    // A distance of the layout in device pixels.
    int Px(int Distance) const { return Distance * FScale; }
    // The row of the lower end of the Y range: the bottom row of the layout, which at a
    // larger scale is Factor times the source's (the rows below it stay background).
    int BottomRow() const { return (BitmapHeight() / FScale - 1) * FScale; }
    void ShowTitle(const std::string& Text);

    void SavePen();
    void RestorePen();
    void SetCursorPen();
    void CursorDown(int Column);
    void CursorMove(int Column);
    void DrawCursorLine(int Column);
    void EraseCursor();
    void ShowPointValues(int Column);

    QPointer<QWidget> FHost;
    QPointer<QWidget> FImage;
    QPointer<QFrame> FFrame;
    QPointer<QLabel> FColourBox;
    QPointer<QLabel> FTitleLabel;
    bool FHasImage = false;
    QImage FBitmap;
    TCanvas FCanvas;
    // What the picture holds since it was last cleared, to draw it again at another size:
    // whether the frame has its grid, and the curves drawn on it with their colours.
    int FScale = 1;
    bool FGridDrawn = false;
    std::vector<std::pair<const TGraphArr*, TColor>> FDrawnCurves;
    std::unique_ptr<QMenu> FContextMenu;

    bool FMouseActive = false;
    bool FCursorEnabled = true;
    bool FCursorPenSet = false;
    bool FButtonDown = false;
    TColor FCursorColour = RGB(255, 127, 0);
    TPenMode FSavedPenMode = pmCopy;
    TPenStyle FSavedPenStyle = psSolid;
    TColor FSavedPenColour = clBlack;
    bool FCursorShown = false;
    int FCursorX = 0;
    std::string FTitle;
    TColor FBackColour = clWindow;
    unsigned short FXDivisions = 10;
    unsigned short FYDivisions = 10;
    TColor FGridColour = RGB(128, 128, 128);
    TGraphArr* FCurve = nullptr;
    Extended FXMin = 0, FXMax = 0, FYMin = 0, FYMax = 0;
    Extended FXLow = 0, FXHigh = 0, FYLow = 0, FYHigh = 0;
    Extended FXRange = 0, FYRange = 0;
    Extended FXOrigin = 0, FYOrigin = 0;
    Extended FXScale = 0, FYScale = 0;
    Extended FYCross = 0, FXCross = 0;
    TColor FAxisColour = clBlack;
    std::string FXLabelFormat = "%-0.2f";
    std::string FYLabelFormat = "%-0.2f";
    std::string FTitleFontName = "MS Sans Serif";
    int FTitleFontSize = 8;
};
