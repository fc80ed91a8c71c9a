// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a number typed into an edit field: the text is converted with StrToFloat, the
// field's background shows success (the normal window color) or failure (the reader's
// own color), and a refused text is reported with a message box.

#include "platform/Colors.h"
#include "platform/Extended.h"

class QLineEdit;

// The failure color of ReadCoefficient (a light red); ReadNumber's is clCream.
constexpr TColor kCoefficientFailureColor = RGB(240, 127, 127);

// True and value := the number when the field's text converts; otherwise false, the
// failure color clCream and the message, with value left as it was.
bool ReadNumber(QLineEdit* edit, Extended& value);
// The same with the failure color RGB(240, 127, 127).
bool ReadCoefficient(QLineEdit* edit, Extended& value);

// The field's background color; clWindow is the normal background of the palette.
void SetEditColor(QLineEdit* edit, TColor color);
// clWindow while the field has the normal background, otherwise the RGB color set.
TColor EditColor(const QLineEdit* edit);
