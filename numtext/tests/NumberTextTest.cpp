// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts: the StrToFloat grammar and its correctly rounded value, FloatToStr's general
// format and the Format table layouts, each with the comma and with the point as separator.
//
// Expected values come from outside the code under test: C++ literals (the compiler rounds
// them correctly to long double), hexadecimal bit patterns, and exact decimal expansions of
// the long double nearest to a decimal, computed with Python's fractions module (the Format
// rows near a tie, in FormatReference.inc).

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "numtext/NumberText.h"

namespace {

// Sets the separator for one test and puts "." back afterwards.
class SeparatorScope {
public:
    explicit SeparatorScope(char d) : old_(DecimalSeparator()) { SetDecimalSeparator(d); }
    ~SeparatorScope() { SetDecimalSeparator(old_); }

private:
    char old_;
};

// Tables are written with "," as D; for the run with "." the two characters swap places, so
// "1.5" (a point where D belongs) stays a refused text under either separator.
std::string ForSeparator(std::string text, char d) {
    if (d == ',') return text;
    for (char& c : text) {
        if (c == ',')
            c = '.';
        else if (c == '.')
            c = ',';
    }
    return text;
}

bool SameBits(Extended a, Extended b) {
    // Compares value and sign (so -0 differs from +0).
    return a == b && std::signbit(a) == std::signbit(b);
}

const Extended kInf = std::numeric_limits<Extended>::infinity();
const Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// ------------------------------------------------------------------------------ StrToFloat

struct AcceptedCase {
    const char* text;
    Extended value;
};

const AcceptedCase kAccepted[] = {
    {"0,8", 0.8L},
    {"  -3  ", -3.0L},
    {"1,5E3", 1500.0L},
    {"1,5e+3", 1500.0L},
    {"1E", 1.0L},
    {"1e+", 1.0L},
    {",", 0.0L},
    {"-,", -0.0L},
    {",5", 0.5L},
    {"+5,", 5.0L},
    {"-0", -0.0L},
    {"007", 7.0L},
    {"0,1", 0xc.ccccccccccccccdp-7L},  // 0.1 rounds up in the last of 64 bits
    {"1E-2", 0.01L},
    {"25E-1", 2.5L},
    {"123456789012345678901234567890", 123456789012345678901234567890.0L},
    {"1,2345678901234567890123E-300", 1.2345678901234567890123E-300L},
    {"3,4E-4932", 3.4E-4932L},  // just above the smallest normal value
    {"1,18973149535723176502E4932", LDBL_MAX},
    // Exactly halfway between 1 and the next long double: ties go to the even one ...
    {"1,0000000000000000000542101086242752217003726400434970855712890625", 1.0L},
    // ... and a last digit beyond the halfway point rounds up.
    {"1,00000000000000000005421010862427522170037264004349708557128906251", 1.0L + 0x1p-63L},
    // Exponent digits: below 500 after three digits, the fourth is read as well.
    {"1E0500", 1E500L},
    {"1E00499", 1E499L},
    {"1E-4999", 0.0L},  // read in full, below the range: zero
    {"1E-4960", 0.0L},
    {"-1E-4960", -0.0L},
    // Below the smallest normal value: the correctly rounded denormal, down to the smallest
    // denormal 2^-16445 = 3,64519953188247460252840...E-4951; below that, zero.
    {"3,6451995318824746026E-4951", 0x1p-16445L},
    {"-3,6451995318824746026E-4951", -0x1p-16445L},
    {"3,6451995318824746025E-4951", 0.0L},  // just below the smallest denormal
    {"-3,6451995318824746025E-4951", -0.0L},
    {"2E-4951", 0.0L},                       // nearer the smallest denormal than 0, still below it
    {"1E-4940", 0x663278e62p-16445L},        // 1E-4940 / 2^-16445 = 27433078370.108...
    {"-1E-4940", -0x663278e62p-16445L},
    {"3,3621031431120935059E-4932", 0x7fffffffffffffffp-16445L},  // the largest denormal
    {"3,36210314311209350626E-4932", 0x1p-16382L},  // the smallest normal value
    {"0,000000000000000000000000000000000000000000000000000001E54", 1.0L},
};

TEST(StrToFloat, AcceptsTheGrammarAndRoundsCorrectly) {
    for (char d : {',', '.'}) {
        SeparatorScope scope(d);
        for (const auto& c : kAccepted) {
            const std::string text = ForSeparator(c.text, d);
            Extended v = 12345;
            ASSERT_TRUE(TryStrToFloat(text, v)) << "'" << text << "'";
            EXPECT_TRUE(SameBits(v, c.value)) << "'" << text << "' gave " << double(v);
            EXPECT_TRUE(SameBits(StrToFloat(text), c.value)) << "'" << text << "'";
        }
    }
}

const char* const kRefused[] = {
    "1.5",    // a point where D belongs
    "1 000",  // a blank inside
    "1,5,0",  // two separators
    "E5",     // no digit before the exponent
    "-",
    "+",
    "",
    " ",
    "\t1",  // a tab is no blank
    "1\t",
    "--1",
    "+-1",
    "1-",
    "1e--5",
    "1e+-5",
    "1,5 e3",
    "1E5 5",
    "0x10",
    "INF",
    "NAN",
    "1E5000",  // 500 reached after three digits, a digit left over
    "1E-5000",
    "1E49990",  // 4999 reached after four digits, one left over
    "1E4999",   // read in full, then too large
    "1E4933",
    "-1E4933",
    "1,2E4932",
    "\xEF\xBC\x91",  // a full-width digit one
    "1,5E3,",
};

TEST(StrToFloat, RefusesEverythingElse) {
    for (char d : {',', '.'}) {
        SeparatorScope scope(d);
        for (const char* raw : kRefused) {
            const std::string text = ForSeparator(raw, d);
            Extended v = 12345;
            EXPECT_FALSE(TryStrToFloat(text, v)) << "'" << text << "' gave " << double(v);
            EXPECT_EQ(v, 12345) << "'" << text << "'";
            EXPECT_THROW(StrToFloat(text), EConvertError) << "'" << text << "'";
        }
    }
}

TEST(StrToFloat, SeparatorAloneWithExponentIsZero) {
    SeparatorScope scope(',');
    EXPECT_TRUE(SameBits(StrToFloat(",E"), 0.0L));
    EXPECT_TRUE(SameBits(StrToFloat(",e-7"), 0.0L));
}

TEST(StrToFloat, DefaultSeparatorIsThePoint) {
    EXPECT_EQ(DecimalSeparator(), '.');
    EXPECT_EQ(StrToFloat("0.5"), 0.5L);
    EXPECT_THROW(StrToFloat("0,5"), EConvertError);
}

TEST(StrToFloat, ReadsTheTextsFloatToStrWrites) {
    // Fifteen digits do not give the bits back, but the text read again prints the same.
    SeparatorScope scope(',');
    for (Extended x : {1.0L / 3, -2.0L / 7, 6.02214076E23L, 1.6E-19L, 1E-5L, 123456789.125L}) {
        const std::string text = FloatToStr(x);
        EXPECT_EQ(FloatToStr(StrToFloat(text)), text);
    }
}

// ------------------------------------------------------------------------------ FloatToStr

struct TextCase {
    Extended value;
    const char* text;
};

const TextCase kFloatToStr[] = {
    {0.8L, "0,8"},
    {-12.0L, "-12"},
    {1.0L / 6, "0,166666666666667"},
    {1E-4L, "0,0001"},  // e = -3, still without exponent
    {1E-5L, "1E-5"},
    {1E14L, "100000000000000"},  // e = 15
    {1E15L, "1E15"},
    {999999999999999.0L, "999999999999999"},
    {1234567890123456.0L, "1,23456789012346E15"},  // sixteen integer digits
    {1000000000000005.0L, "1,00000000000001E15"},  // an exact half rounds up
    {123456789012345.6L, "123456789012346"},
    // Judged on the binary value: 0.1234567890120005 is stored as ...0004999987709..., so it
    // rounds down; 0.1234567890123455 is stored as ...3455000011870..., so it rounds up.
    {0.1234567890120005L, "0,123456789012"},
    {0.1234567890123455L, "0,123456789012346"},
    {2.675L, "2,675"},
    {9.999999999999999E-5L, "0,0001"},  // the carry moves e to -3
    {0.99999999999999999L, "1"},
    {0.00012345L, "0,00012345"},
    {0.000012345L, "1,2345E-5"},
    {-1.5E300L, "-1,5E300"},
    {2.5E-300L, "2,5E-300"},
    {6.0221408E23L, "6,0221408E23"},
    {LDBL_MAX, "1,18973149535723E4932"},
    {LDBL_MIN, "3,36210314311209E-4932"},
    {LDBL_MIN / 2, "0"},  // below the normal range
    {-LDBL_TRUE_MIN, "0"},
    {0.0L, "0"},
    {-0.0L, "0"},
    {kInf, "INF"},
    {-kInf, "-INF"},
    {kNaN, "NAN"},
    {-kNaN, "NAN"},
};

TEST(FloatToStr, GeneralFormatWithFifteenDigits) {
    for (char d : {',', '.'}) {
        SeparatorScope scope(d);
        for (const auto& c : kFloatToStr) EXPECT_EQ(FloatToStr(c.value), ForSeparator(c.text, d)) << double(c.value);
    }
}

TEST(IntToStr, PlainDigits) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-17), "-17");
    EXPECT_EQ(IntToStr(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(IntToStr(std::numeric_limits<int>::max()), "2147483647");
    EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), "-9223372036854775808");
}

// ------------------------------------------------------------------------------ Format

struct IntFormatCase {
    const char* pattern;
    long long value;
    const char* text;
};

const IntFormatCase kIntFormats[] = {
    {"%3d", 5, "  5"},     {"%3d", -12, "-12"}, {"%3d", 1234, "1234"},
    {"%4d", 0, "   0"},    {"%4d", -5, "  -5"}, {"%4d", 2147483647LL, "2147483647"},
    {"%-4d|", 7, "7   |"}, {"%.3d", 7, "007"},  {"N=%d%%", 42, "N=42%"},
};

TEST(Format, Integers) {
    for (const auto& c : kIntFormats) {
        EXPECT_EQ(Format(c.pattern, c.value), c.text) << c.pattern;
        if (c.value >= std::numeric_limits<int>::min() && c.value <= std::numeric_limits<int>::max()) {
            EXPECT_EQ(Format(c.pattern, int(c.value)), c.text) << c.pattern;
        }
    }
}

struct RealFormatCase {
    const char* pattern;
    Extended value;
    const char* text;
};

const RealFormatCase kRealFormats[] = {
    // %12.6f
    {"%12.6f", 3.14159265358979L, "    3,141593"},
    {"%12.6f", -0.5L, "   -0,500000"},
    {"%12.6f", 0.0L, "    0,000000"},
    {"%12.6f", -0.0L, "    0,000000"},
    {"%12.6f", -0.0000001L, "    0,000000"},  // rounds to zero: no sign
    {"%12.6f", 0.0078125L, "    0,007813"},   // 2^-7: an exact half rounds up
    {"%12.6f", -0.0078125L, "   -0,007813"},
    {"%12.6f", 0.0000005L, "    0,000001"},  // stored as 5.00000000000000000018E-7
    {"%12.6f", 999999.9999996L, "1000000,000000"},
    {"%12.6f", 123456.123456789L, "123456,123457"},
    {"%12.6f", 123456789012345678.0L, "123456789012345678,000000"},
    {"%12.6f", 1E18L, "        1E18"},
    {"%12.6f", kInf, "         INF"},
    {"%12.6f", -kInf, "        -INF"},
    {"%12.6f", kNaN, "         NAN"},
// Near a tie at 6, 16 and 2 decimals (rows and exact expansions from FormatReference.inc).
#include "numtext/tests/FormatReference.inc"
    // %22.16f: at most 18 significant digits, then zeros
    {"%22.16f", 1.0L / 3, "    0,3333333333333333"},
    {"%22.16f", 123456789.123456789123L, "123456789,1234567890000000"},
    {"%22.16f", 6666666666.666666666666L, "6666666666,6666666700000000"},
    {"%22.16f", 1E-16L, "    0,0000000000000001"},    // stored below 1E-16: rounds up from 9...
    {"%22.16f", 0x1p-54L, "    0,0000000000000001"},  // 5.55E-17
    {"%22.16f", 0x1p-55L, "    0,0000000000000000"},  // 2.78E-17
    {"%22.16f", 1E-20L, "    0,0000000000000000"},
    {"%22.16f", 1E18L, "                  1E18"},
    {"%22.16f", -1E18L, "                 -1E18"},
    {"%22.16f", 1.5E20L, "                1,5E20"},
    {"%22.16f", 123456789012345678901.0L, "1,23456789012345679E20"},
    {"%22.16f", 999999999999999872.0L, "999999999999999872,0000000000000000"},  // 10^18 - 128
    // %24.16f
    {"%24.16f", 2.5L, "      2,5000000000000000"},
    {"%24.16f", -1234.5678L, "  -1234,5678000000000000"},  // stored as 1234.567799999999999997
    {"%24.16f", 0.1L, "      0,1000000000000000"},
    // %18.17f
    {"%18.17f", 0.1L, "0,10000000000000000"},
    {"%18.17f", 1.23456789012345678L, "1,23456789012345678"},  // stored as ...677998723...
    {"%18.17f", -1E-17L, "-0,00000000000000001"},
    // %-0.2f
    {"%-0.2f", 3.14159L, "3,14"},
    {"%-0.2f", 0.125L, "0,13"},
    {"%-0.2f", -0.125L, "-0,13"},
    {"%-0.2f", 1234.5L, "1234,50"},
    {"%-0.2f", -0.001L, "0,00"},
    {"%-0.2f", 1E20L, "1E20"},
    {"%-8.2f|", 1.5L, "1,50    |"},
    // %2.1e: two digits at least
    {"%2.1e", 1E-99L, "1,0E-099"},
    {"%2.1e", -2E-100L, "-2,0E-100"},
    {"%2.1e", 0.0L, "0,0E+000"},
    {"%2.1e", 12345.0L, "1,2E+004"},
    {"%2.1e", 0.125L, "1,3E-001"},
    {"%2.1e", 9.96L, "1,0E+001"},
    {"%2.1e", 1E4000L, "1,0E+4000"},
    {"%2.1e", kInf, "INF"},
    {"%10.4e", 123.456L, "1,235E+002"},
    {"%12.4e", -123.456L, " -1,235E+002"},
    {"%.25e", 1.0L / 3, "3,33333333333333333E-001"},  // at most 18 digits
    {"%e", 1.0L / 3, "3,33333333333333E-001"},        // 15 digits unless told
    {"Y = %8.3f m", 2.0L, "Y =    2,000 m"},
};

TEST(Format, Reals) {
    for (char d : {',', '.'}) {
        SeparatorScope scope(d);
        for (const auto& c : kRealFormats)
            EXPECT_EQ(Format(c.pattern, c.value), ForSeparator(c.text, d)) << c.pattern << " " << double(c.value);
    }
}

TEST(Format, IntegerArgumentInARealPattern) {
    SeparatorScope scope(',');
    EXPECT_EQ(Format("%12.6f", 3), "    3,000000");
    EXPECT_EQ(Format("%2.1e", 0), "0,0E+000");
}

TEST(Format, BadPatternsRaise) {
    for (const char* pattern : {"", "abc", "%", "%s", "%12.6", "%%d", "%d %d", "%5.2q"}) {
        EXPECT_THROW(Format(pattern, 1.0L), EConvertError) << pattern;
        EXPECT_THROW(Format(pattern, 1), EConvertError) << pattern;
    }
    EXPECT_THROW(Format("%3d", 1.0L), EConvertError);
}

}  // namespace
