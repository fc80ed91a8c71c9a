// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number texts: the only way a text becomes a number (StrToFloat) and the general format
// in which numbers are shown (FloatToStr), plus the fixed table layouts of Format.
// Locale-free: the decimal separator is the program's own setting, taken from the
// system's regional settings by the window layer.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Extended.h"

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

// A Format pattern read once, for the columns of long tables: the same texts as the
// pattern's text gives, without reading the pattern again for every number. A bad pattern
// throws EConvertError when it is made, with the message Format gives.
class TFormatPattern {
public:
    explicit TFormatPattern(std::string_view pattern);
    std::string_view Text() const { return text_; }
    // The literal text before and after the conversion, "%%" as it stands.
    std::string_view Prefix() const { return std::string_view(text_).substr(0, prefixLength_); }
    std::string_view Suffix() const { return std::string_view(text_).substr(suffixStart_); }
    bool LeftAligned() const { return left_; }
    int Width() const { return width_; }
    int Precision() const { return precision_; }  // -1 when the pattern gives none
    char Conversion() const { return conversion_; }  // 'd', 'f' or 'e'

private:
    std::string text_;
    std::uint32_t prefixLength_ = 0;
    std::uint32_t suffixStart_ = 0;
    bool left_ = false;
    int width_ = 0;
    int precision_ = -1;
    char conversion_ = 0;
};

void AppendFormat(std::string& out, const TFormatPattern& pattern, int value);
void AppendFormat(std::string& out, const TFormatPattern& pattern, long long value);
void AppendFormat(std::string& out, const TFormatPattern& pattern, Extended value);

// The real layouts taken from the whole decimal expansion alone, without the shortcuts
// the formatter takes for common values: slow, for checking those shortcuts.
std::string FormatByExpansion(std::string_view pattern, Extended value);
