// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's pictures: drawn again at a larger size, the picture files, the clipboard, the
// picture the screen shows at a device pixel ratio and the context menu that offers them.
#include "graph/GraphXY.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPoint>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <vector>

#include "graph/GraphTexts.h"
#include "graph/ImageFile.h"
#include "platform/FileSave.h"
#include "platform/TextFile.h"
#include "platform/qt/Translations.h"

using enum TPenMode;
using enum TPenStyle;
using enum TMouseButton;

namespace {

constexpr int kJpegQuality = 90;

}  // namespace

// Builds a larger graph by drawing the source's recorded grid, curves, marks and notes again,
// instead of stretching its pixels. The ranges and scales must be in place before the replay,
// since each drawing method reads them.
TGraphXY::TGraphXY(const TGraphXY& Source, int Factor, bool CursorShown, int CursorX) : canvas_(bitmap_) {
    scale_ = Factor;
    bitmap_ = MakeCanvasBitmap(Source.BitmapWidth() * Factor, Source.BitmapHeight() * Factor);
    hasImage_ = true;
    canvas_.Scale = Factor;
    canvas_.Font = Source.canvas_.Font;
    canvas_.Pen = Source.canvas_.Pen;
    // The replay must overwrite pixels, whatever mode the source's pen was in.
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
    // For a source 301 rows high, a range of 10 and Factor 2 this gives 2 * (300 / 10) = 60 rows a
    // unit, where the larger height itself would give 601 / 10 = 60.1. A range of 0 gives scale 0,
    // and then nothing is replayed below.
    yScale_ = yRange_ > 0 ? Factor * ((Source.BitmapHeight() - 1) / yRange_) : 0;

    canvas_.Brush.Color = backColour_;
    canvas_.FillRect({0, 0, BitmapWidth(), BitmapHeight()});
    if (xScale_ > 0 && yScale_ > 0) {
        if (Source.gridDrawn_) DrawGrid();
        // DrawPoints, not DrawCurve, since the latter would also record the curve and could show
        // messages.
        for (const auto& [points, colour] : Source.drawnCurves_) DrawPoints(points, colour);
        for (const TMark& mark : Source.drawnMarks_) WriteMark(mark);
        for (size_t line = 0; line < Source.drawnNotes_.size(); ++line)
            WriteNote(line, Source.drawnNotes_[line].first, Source.drawnNotes_[line].second);
    }
    // The cursor comes last because pmNotXor combines with the pixels already there. CursorX is a
    // column of the source: column 120 at Factor 2 is drawn at 240.
    if (CursorShown) {
        canvas_.Pen.Mode = pmNotXor;
        canvas_.Pen.Color = cursorColour_;
        canvas_.Pen.Style = psSolid;
        canvas_.MoveTo(std::int64_t(CursorX) * Factor, 0);
        canvas_.LineTo(std::int64_t(CursorX) * Factor, BitmapHeight());
    }
}

// ---------------------------------------------------------------------------------------
// Image files

namespace {

// The file name rule of the picture files: the name part cut at its first dot, then ext.
std::string PictureFileName(const std::string& FileName, const char* ext) {
    if (textfile::IsDeviceName(FileName)) return FileName;  // a device is written as it is named
    // Only the part after the last slash is cut, so dots in folder names stay:
    // "runs.3/graph.v2.txt" with ".png" becomes "runs.3/graph.png".
    const std::size_t slash = FileName.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    // No name part (a folder, or nothing): there is no file to write.
    if (name.empty()) return {};
    const std::size_t firstDot = name.find('.');
    if (firstDot == std::string::npos) return dir + name + ext;
    // Nothing stands before the dot, as in ".txt", so there is no name to keep; the empty result
    // makes the callers write no file.
    if (firstDot == 0) return {};
    return dir + name.substr(0, firstDot) + ext;
}

}  // namespace

// Any Kind other than B or J, in either case, gives an empty name, which TrySaveImage takes as
// nothing to write.
std::string TGraphXY::ImageFileName(const std::string& FileName, char Kind) {
    if (Kind == 'B' || Kind == 'b') return PictureFileName(FileName, ".bmp");
    if (Kind == 'J' || Kind == 'j') return PictureFileName(FileName, ".jpg");
    return {};
}

std::string TGraphXY::PngFileName(const std::string& FileName) { return PictureFileName(FileName, ".png"); }

bool TGraphXY::TrySaveImage(const std::string& FileName, char Kind, std::string* ErrorText) {
    // True means only that nothing failed: without an image or a usable file name no file is
    // written and ErrorText is left alone.
    if (!hasImage_) return true;
    const std::string path = ImageFileName(FileName, Kind);
    if (path.empty()) return true;
    return WritePicture(path, Kind == 'J' || Kind == 'j' ? TPictureKind::Jpeg : TPictureKind::Bmp, 1, ErrorText);
}

bool TGraphXY::TrySavePng(const std::string& FileName, int Factor, std::string* ErrorText) {
    if (!hasImage_) return true;
    const std::string path = PngFileName(FileName);
    if (path.empty()) return true;
    return WritePicture(path, TPictureKind::Png, Factor, ErrorText);
}

// The whole file is encoded in memory before path is touched, so a failed encoding leaves an
// existing file as it was. Factor counts for PNG only; BMP and JPEG take the bitmap as it stands,
// with the cursor line if one is shown.
bool TGraphXY::WritePicture(const std::string& path, TPictureKind Kind, int Factor, std::string* ErrorText) const {
    const bool png = Kind == TPictureKind::Png;
    const QImage picture = png ? MenuPicture(Factor) : QImage();
    const QImage& bitmap = png ? picture : bitmap_;
    const int w = bitmap.width();
    const int h = bitmap.height();
    // Three bytes a pixel, rows from the top without padding. The sides are widened before
    // multiplying, as the product can pass the range of int.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        // Reading a row as QRgb relies on the bitmap having 32 bits a pixel.
        const QRgb* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            *out++ = static_cast<unsigned char>(qRed(line[x]));
            *out++ = static_cast<unsigned char>(qGreen(line[x]));
            *out++ = static_cast<unsigned char>(qBlue(line[x]));
        }
    }
    std::string bytes;
    if (Kind == TPictureKind::Jpeg) {
        if (!imagefile::EncodeJpeg(rgb.data(), w, h, kJpegQuality, bytes, ErrorText)) return false;
    } else if (png) {
        if (!imagefile::EncodePng(rgb.data(), w, h, bytes, ErrorText)) return false;
    } else {
        bytes = imagefile::EncodeBmp24(rgb.data(), w, h);
    }
    return filesave::WriteFileReplacing(path, bytes, ErrorText);
}

void TGraphXY::SaveImage(const std::string& FileName, char Kind) {
    std::string error;
    // The exception carries the name after the extension rule, not the one the caller gave.
    if (!TrySaveImage(FileName, Kind, &error)) throw EGraphImageError(ImageFileName(FileName, Kind), error);
}

void TGraphXY::SavePng(const std::string& FileName, int Factor) {
    std::string error;
    if (!TrySavePng(FileName, Factor, &error)) throw EGraphImageError(PngFileName(FileName), error);
}

QImage TGraphXY::RenderImage(int Factor) const { return RenderAt(Factor, cursorShown_, cursorX_); }

QImage TGraphXY::RenderAt(int Factor, bool CursorShown, int CursorX) const {
    if (!hasImage_) return {};
    // At size 1 the bitmap is copied as it is, so CursorShown and CursorX have no effect here.
    if (Factor <= 1) return bitmap_.copy();
    const TGraphXY larger(*this, Factor, CursorShown, CursorX);
    return larger.bitmap_;
}

// While pictureVersion_ is still the one noted when the menu opened, the picture is the one
// captured then, with its cursor; after a change of version it is the present one.
QImage TGraphXY::MenuPicture(int Factor) const {
    if (!hasImage_) return {};
    if (!menuStateSet_ || menuVersion_ != pictureVersion_) return RenderImage(Factor);
    if (Factor <= 1) return menuState_.bitmap.copy();
    return RenderAt(Factor, menuState_.cursorShown, menuState_.cursorX);
}

QImage TGraphXY::ScreenImage(double DevicePixelRatio) const {
    if (!hasImage_) return {};
    // Rounded up to a whole factor: 1.25 gives 2. The small subtraction keeps a ratio a hair above
    // 2 from giving 3.
    const int factor = static_cast<int>(std::ceil(DevicePixelRatio - 1e-9));
    if (factor <= 1) return bitmap_;
    // The kept picture has no cursor line, so moving the cursor does not force the curves to be
    // drawn again; only another factor or contentVersion_ does.
    if (factor != screenFactor_ || screenVersion_ != contentVersion_ || screenBase_.isNull()) {
        screenBase_ = RenderAt(factor, false, 0);
        screenBase_.setDevicePixelRatio(factor);
        screenFactor_ = factor;
        screenVersion_ = contentVersion_;
    }
    if (!cursorShown_) return screenBase_;
    // The cursor line on a copy, as the larger picture draws it.
    QImage shown = screenBase_.copy();
    TCanvas canvas(shown);
    canvas.Pen.Mode = pmNotXor;
    canvas.Pen.Color = cursorColour_;
    canvas.MoveTo(std::int64_t(cursorX_) * factor, 0);
    canvas.LineTo(std::int64_t(cursorX_) * factor, shown.height());
    shown.setDevicePixelRatio(factor);
    return shown;
}

void TGraphXY::CopyToClipboard() const {
    if (!hasImage_) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(MenuPicture(1));
}

// ---------------------------------------------------------------------------------------
// Context menu

QMenu* TGraphXY::ContextMenu() {
    // Built at the first request and then reused. The graph owns the menu and the menu its
    // actions, so the handlers capturing this go with the graph.
    if (contextMenu_) return contextMenu_.get();
    // Without a parent, so that the host keeps only the graph's four controls.
    contextMenu_ = std::make_unique<QMenu>();
    QAction* copy = contextMenu_->addAction(ProgramText(kMenuCopyGraph));
    copy->setObjectName(QStringLiteral("CopyGraph"));
    QObject::connect(copy, &QAction::triggered, [this] { CopyToClipboard(); });
    QAction* png = contextMenu_->addAction(ProgramText(kMenuSavePng));
    png->setObjectName(QStringLiteral("SaveGraphPng"));
    QObject::connect(png, &QAction::triggered, [this] {
        if (OnSavePngHook) OnSavePngHook(this, 1);
    });
    QAction* png2 = contextMenu_->addAction(ProgramText(kMenuSavePng2));
    png2->setObjectName(QStringLiteral("SaveGraphPng2"));
    QObject::connect(png2, &QAction::triggered, [this] {
        if (OnSavePngHook) OnSavePngHook(this, 2);
    });
    return contextMenu_.get();
}

void TGraphXY::ImageContextMenu(const QPoint& GlobalPos, int X, int Y) {
    if (!hasImage_ || !mouseActive_) return;
    // A drag still under way is ended first, which also puts the pen back and clears buttonDown_.
    if (buttonDown_) ImageMouseUp(image_.data(), mbRight, 0, X, Y);
    // After a right press this is the picture from before that press drew its cursor line. It is
    // used once, so that a later menu cannot pick up an old press.
    menuState_ = pressStateSet_ ? pressState_ : TPictureState{bitmap_, cursorShown_, cursorX_};
    pressStateSet_ = false;
    menuStateSet_ = true;
    menuVersion_ = pictureVersion_;
    // popup returns at once, so the captured state has to stay in members until an action is
    // chosen.
    ContextMenu()->popup(GlobalPos);
}

void TGraphXY::KeyboardContextMenu() {
    if (!hasImage_ || !mouseActive_ || !image_) return;
    // The cursor's own column is passed, so the read-out stays on the point it shows.
    if (buttonDown_) ImageMouseUp(image_.data(), mbRight, 0, cursorX_, 0);
    menuState_ = {bitmap_, cursorShown_, cursorX_};
    pressStateSet_ = false;
    menuStateSet_ = true;
    menuVersion_ = pictureVersion_;
    // The menu opens at the cursor if that lies within the widget, else in the middle: with a
    // width of 640 and no cursor, at column 320. A drag can leave cursorX_ beyond either edge.
    const int column = cursorShown_ && cursorX_ >= 0 && cursorX_ < image_->width() ? cursorX_ : image_->width() / 2;
    ContextMenu()->popup(image_->mapToGlobal(QPoint(column, image_->height() / 2)));
}
