// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number texts: the only way a text becomes a number (StrToFloat) and the general format
// in which numbers are shown (FloatToStr), plus the fixed table layouts of Format.
// Locale-free: the decimal separator is the program's own setting, taken from the
// system's regional settings by the window layer.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Types.h"

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The decimal separator D (one character; "." until the system's settings are read).
char DecimalSeparator();
void SetDecimalSeparator(char d);

// Reads a number text; throws EConvertError when the text is refused.
Extended StrToFloat(std::string_view text);
// The same without the exception.
bool TryStrToFloat(std::string_view text, Extended& value);

// General format, 15 significant digits; "INF", "-INF", "NAN".
std::string FloatToStr(Extended value);
std::string IntToStr(int value);
std::string IntToStr(long long value);

// Table layouts: "%Nd" for integers, "%W.Df" / "%-W.Df" and "%W.De" for reals.
std::string Format(std::string_view pattern, int value);
std::string Format(std::string_view pattern, long long value);
std::string Format(std::string_view pattern, Extended value);
// The same text appended to out (the rows of long tables, without a string per number).
void AppendFormat(std::string& out, std::string_view pattern, int value);
void AppendFormat(std::string& out, std::string_view pattern, long long value);
void AppendFormat(std::string& out, std::string_view pattern, Extended value);
