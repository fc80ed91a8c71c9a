// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's read-out: the mouse handlers, the cursor line and the values of the point of
// the inspected curve under it.
#include "graph/GraphXY.h"

#include <QFont>
#include <QLabel>

#include <algorithm>
#include <climits>
#include <cmath>

#include "numtext/NumberText.h"

using enum TPenMode;
using enum TPenStyle;
using enum TMouseButton;

// ---------------------------------------------------------------------------------------
// Point inspection

void TGraphXY::ImageMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!mouseActive_) return;
    // The right press may open the menu, whose pictures are the graph as the press found it;
    // any press ends the pictures of a menu opened before.
    menuStateSet_ = false;
    pressStateSet_ = Button == mbRight && hasImage_;
    if (pressStateSet_) pressState_ = {bitmap_, cursorShown_, cursorX_};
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
    CursorChanged();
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
    const long long n = static_cast<long long>(curve_.size());
    const int wb = BitmapWidth();
    if (Column < 0 || n < 2 || wb <= 0) return -1;
    // The quotient first, then the product, truncated toward zero.
    const Extended q = static_cast<Extended>(n) / wb;
    const Extended i = std::trunc(q * Column);
    if (i > static_cast<Extended>(n - 1)) return static_cast<int>(std::min<long long>(n - 1, INT_MAX));
    return static_cast<int>(i);
}

void TGraphXY::ShowPointValues(int Column) {
    if (curve_.size() < 2 || !titleLabel_) return;
    titleLabel_->setFont(QFont(QString::fromStdString(titleFontName_), titleFontSize_));
    const int i = IndexAtPixel(Column);
    if (i < 0) {
        ShowTitle(title_);
        return;
    }
    const TGraphPoint p = curve_[static_cast<std::size_t>(i)];
    ShowTitle(title_ + "  ( X = " + FloatToStr(p.X) + "; Y = " + FloatToStr(p.Y) + " )");
}
