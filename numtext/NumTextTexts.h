// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number texts' own text: the message of a refused number (defined in NumTextTexts.cpp).

// The message shown for a text that is not a number.
extern const char kNotANumberMessage[];
