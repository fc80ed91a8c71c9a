// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colors as the toolkit keeps them, and the named colors the program uses.

// 32-bit color as the toolkit keeps it: 0x00BBGGRR.
using TColor = unsigned int;
constexpr TColor RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr unsigned GetRValue(TColor c) { return c & 0xFF; }
constexpr unsigned GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(TColor c) { return (c >> 16) & 0xFF; }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clCream = RGB(255, 251, 240);
// The system colors: resolved by the widget layer (the window background of an edit
// field and the text color). Marked by the top byte, as the toolkit does.
constexpr TColor clWindow = 0xFF000005u;
constexpr TColor clWindowText = 0xFF000008u;
