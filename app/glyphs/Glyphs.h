// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the main window: the speed-button glyphs, the program icon and the formula
// picture beside the coefficient list. Each is an SVG drawing in app/glyphs/, compiled into
// the program as the resource glyphs.qrc; the package installs the same program icon.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace glyphs {

// The resource path of the program icon's drawing.
inline constexpr const char* kProgramIconFile = ":/glyphs/dtf-approx.svg";

// The glyph of the speed button with the given object name (16 x 16 and 32 x 32); a null
// icon for a name the window does not have.
QIcon SpeedButtonGlyph(const QString& buttonName);

// The program icon: a 16 x 16 and a 32 x 32 picture of the same drawing.
QIcon ProgramIcon();

// The formula P(X) = sum of Cn * X^n for n = 0 ... N, on a transparent background, drawn to
// fill width x height (its own size is 168 x 63).
QPixmap FormulaPicture(int width, int height);

// An SVG drawing (a resource path or a file) rendered to fill a transparent pixmap of the
// given size; a transparent pixmap when the drawing cannot be read.
QPixmap RenderDrawing(const QString& file, const QSize& size);

}  // namespace glyphs
