#pragma once
// The pictures of the main window, painted in code: the speed-button glyphs, the program
// icon and the formula picture beside the coefficient list.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace glyphs {

// The glyph of the speed button with the given object name (16 x 16); a null icon for a
// name the window does not have.
QIcon SpeedButtonGlyph(const QString& buttonName);

// The program icon: a 16 x 16 and a 32 x 32 picture of the same motif.
QIcon ProgramIcon();

// The formula P(X) = sum of Cn * X^n for n = 0 ... N, on a transparent background.
QPixmap FormulaPicture(int width, int height);

}  // namespace glyphs
