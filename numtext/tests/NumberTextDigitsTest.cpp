// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal digits every real layout starts from, checked against the C library's own
// exact decimal conversion (glibc's printf expands a long double exactly before it rounds)
// over the whole exponent range: Format "%.18e" shows the exact value's first 18 digits
// rounded half up, so a wrong digit anywhere up to the 19th shows in the text.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numtext/NumberText.h"

namespace {

constexpr int kShown = 18;            // significant digits of "%.18e"
constexpr int kReferenceDigits = 90;  // far past the digit that decides the rounding

// "%.18e" of a positive finite value from the C library's digits: the first 19 exact digits
// (the reference's 90 are correctly rounded, so they are exact up to a run of nines), then
// rounded half up to 18. False when the reference cannot tell (digits 20 on are all nines).
bool ReferenceText(long double v, std::string& text) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%.*Le", kReferenceDigits - 1, v);
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = std::atoi(p + 1);
    if (digits.find_first_not_of('9', kShown + 1) == std::string::npos) return false;
    std::string kept = digits.substr(0, kShown);
    if (digits[kShown] >= '5') {
        int i = kShown - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exponent;
        }
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%03d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    text = kept.substr(0, 1) + "." + kept.substr(1) + tail;
    return true;
}

std::vector<long double> Values() {
    std::vector<long double> values;
    // Both sides of every power of ten the range holds, and of the powers of two near the
    // ends of the 64-bit significand.
    for (int e = -4900; e <= 4900; ++e) {
        const long double p = std::pow(10.0L, static_cast<long double>(e));
        if (!(p > 0) || !std::isfinite(p)) continue;
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0L));
        values.push_back(std::nextafter(p, HUGE_VALL));
    }
    for (int e = -16440; e <= 16383; e += 7) values.push_back(std::ldexp(1.0L, e));
    values.push_back(LDBL_MAX);
    values.push_back(LDBL_MIN);
    values.push_back(LDBL_TRUE_MIN);
    values.push_back(9223372036854775807.0L);
    values.push_back(18446744073709551615.0L);
    values.push_back(99999999999999999999.0L);
    values.push_back(0.1L);
    values.push_back(1.0L / 3);
    // Random significands at random binary exponents, most of them where table values lie.
    std::mt19937_64 random(20261230);
    for (int i = 0; i < 60000; ++i) {
        const std::uint64_t m = random() | (std::uint64_t(1) << 63);
        const int e = i % 4 == 0 ? static_cast<int>(random() % 32000) - 16400 : static_cast<int>(random() % 800) - 680;
        values.push_back(std::ldexp(static_cast<long double>(m), e - 64));
    }
    return values;
}

TEST(FormatDigits, EveryExponentAgreesWithTheExactExpansion) {
    const char separator = DecimalSeparator();
    SetDecimalSeparator('.');
    int compared = 0;
    for (const long double v : Values()) {
        if (!(v > 0) || !std::isfinite(v)) continue;
        std::string expected;
        if (!ReferenceText(v, expected)) continue;
        ++compared;
        char hex[64];
        std::snprintf(hex, sizeof hex, "%La", v);
        ASSERT_EQ(Format("%.18e", v), expected) << hex;
        ASSERT_EQ(Format("%.18e", -v), "-" + expected) << hex;
    }
    EXPECT_GT(compared, 60000);
    SetDecimalSeparator(separator);
}

// ---- The shortcuts against the whole expansion -----------------------------------------
//
// The formatter takes its digits from short integer products for common values and lays out
// fixed notation in integers; FormatByExpansion takes every text from the long-integer
// expansion and the digit-string roundings alone. Both must give the same bytes for every
// layout the program uses, over random values and the values next to every kind of tie.

const char* const kCheckedPatterns[] = {
    "%24.16f", "%22.16f", "%12.6f", "%18.17f", "%-0.2f", "%8.3f", "%.0f", "%5.1f", "%-30.25f", "%.40f",
    "%2.1e",   "%.18e",   "%e",
};

// x with its neighbours a few steps away.
void WithNeighbours(std::vector<long double>& values, long double x) {
    long double below = x, above = x;
    values.push_back(x);
    for (int i = 0; i < 3; ++i) {
        below = std::nextafter(below, -HUGE_VALL);
        above = std::nextafter(above, HUGE_VALL);
        values.push_back(below);
        values.push_back(above);
    }
}

std::vector<long double> CrossCheckValues() {
    std::vector<long double> values;
    std::mt19937_64 random(1229);
    // Random significands where the tables' values lie, and over a wider range.
    for (int i = 0; i < 12000; ++i) {
        const std::uint64_t m = random() | (std::uint64_t(1) << 63);
        const int e = i % 10 == 0 ? static_cast<int>(random() % 1400) - 700 : static_cast<int>(random() % 160) - 100;
        values.push_back(std::ldexp(static_cast<long double>(m), e - 64));
    }
    // Next to the ties of every rounding the layouts take: a half at the k-th decimal
    // (k up to 20, the 18th significant digit of small values included), and a half at the
    // 19th significant digit of a random 18-digit decimal.
    for (int i = 0; i < 4000; ++i) {
        const int k = static_cast<int>(random() % 21);
        const long double unit = std::pow(10.0L, static_cast<long double>(-k));
        const long double whole = static_cast<long double>(random() % 100000);
        WithNeighbours(values, (whole + 0.5L) * unit);
        const long double digits = static_cast<long double>(random() % 900000000000000000ull + 100000000000000000ull);
        const int e = static_cast<int>(random() % 40) - 30;
        WithNeighbours(values, (digits + 0.5L) * std::pow(10.0L, static_cast<long double>(e)));
    }
    // Both sides of the powers of ten, where the number of digits changes, and of 10^18,
    // where fixed notation gives way to the general format.
    for (int e = -40; e <= 22; ++e) WithNeighbours(values, std::pow(10.0L, static_cast<long double>(e)));
    for (long double x : {999999999999999999.5L, 999999999999999999.0L, 99999999999999999.95L, 0.99999999999999999995L,
                          9.9999999999999999995L, 0.0000005L, 0.00000049999999999999999L})
        WithNeighbours(values, x);
    // The default grid and a long one: -1 + i·2/(N-1), and the polynomial's values on it.
    for (long long n : {128LL, 2000001LL}) {
        const long double h = 2.0L / static_cast<long double>(n - 1);
        for (int i = 0; i < 3000; ++i) {
            const long long j = static_cast<long long>(random() % static_cast<std::uint64_t>(n));
            const long double x = -1 + static_cast<long double>(j) * h;
            values.push_back(x);
            values.push_back(0.8L + 1.2L * x - 3 * x * x);
        }
    }
    // The ends: zeros, subnormals, the extremes, infinities and NaN.
    for (long double x : {0.0L, LDBL_TRUE_MIN, LDBL_MIN / 3, LDBL_MIN, LDBL_MAX, 1e-300L, 1e300L, HUGE_VALL,
                          std::numeric_limits<long double>::quiet_NaN()})
        values.push_back(x);
    const size_t count = values.size();
    for (size_t i = 0; i < count; ++i) values.push_back(-values[i]);
    return values;
}

TEST(FormatDigits, ShortcutsGiveTheBytesOfTheWholeExpansion) {
    const char separator = DecimalSeparator();
    const std::vector<long double> values = CrossCheckValues();
    size_t compared = 0;
    for (const char d : {',', '.'}) {
        SetDecimalSeparator(d);
        const size_t step = d == ',' ? 1 : 8;  // the point on every eighth value
        for (const char* text : kCheckedPatterns) {
            const TFormatPattern pattern(text);
            std::string row = "|";
            for (size_t i = 0; i < values.size(); i += step) {
                const long double v = values[i];
                const std::string expected = FormatByExpansion(text, v);
                char hex[64];
                std::snprintf(hex, sizeof hex, "%La", v);
                ASSERT_EQ(Format(text, v), expected) << text << " " << hex;
                row.resize(1);
                AppendFormat(row, pattern, v);
                ASSERT_EQ(row, "|" + expected) << text << " " << hex;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 13 * 150000u);
    SetDecimalSeparator(separator);
}

// A pattern read once lays out what its text does: literal text, "%%", alignment, every
// conversion with either kind of argument; a bad one is refused when it is made.
TEST(FormatDigits, PatternReadOnceGivesThePatternTextsBytes) {
    const char separator = DecimalSeparator();
    SetDecimalSeparator(',');
    struct Case {
        const char* pattern;
        long double real;
        long long integer;
        const char* realText;     // nullptr: refused
        const char* integerText;  // nullptr: refused
    };
    const Case cases[] = {
        {"%3d", 1.5L, 7, nullptr, "  7"},
        {"%4d", 0, -12, nullptr, " -12"},
        {"N=%-5d%%|", 0, 42, nullptr, "N=42   %|"},
        {"%.3d", 0, 7, nullptr, "007"},
        {"%12.6f", -0.0078125L, 3, "   -0,007813", "    3,000000"},
        {"%-8.2f|", 1.5L, -2, "1,50    |", "-2,00   |"},
        {"%%x=%24.16f%%", -0.9390625L, 0, "%x=     -0,9390625000000000%", "%x=      0,0000000000000000%"},
        {"%2.1e", 12345.0L, 0, "1,2E+004", "0,0E+000"},
        {"%12.6f", 1e30L, 1000000000000000000LL, "        1E30", "        1E18"},
        {"%.101f", 0.5L, 1, nullptr, nullptr},  // past the longest precision laid out
    };
    for (const Case& c : cases) {
        const TFormatPattern pattern(c.pattern);
        EXPECT_EQ(pattern.Text(), c.pattern);
        std::string real = "row:", integer = "row:";
        if (c.realText) {
            AppendFormat(real, pattern, c.real);
            EXPECT_EQ(real, std::string("row:") + c.realText) << c.pattern;
            EXPECT_EQ(Format(c.pattern, c.real), c.realText) << c.pattern;
        } else {
            EXPECT_THROW(AppendFormat(real, pattern, c.real), EConvertError) << c.pattern;
            EXPECT_EQ(real, "row:") << c.pattern;
        }
        if (c.integerText) {
            AppendFormat(integer, pattern, c.integer);
            EXPECT_EQ(integer, std::string("row:") + c.integerText) << c.pattern;
            EXPECT_EQ(Format(c.pattern, c.integer), c.integerText) << c.pattern;
            if (c.integer >= INT32_MIN && c.integer <= INT32_MAX) {
                std::string narrow;
                AppendFormat(narrow, pattern, static_cast<int>(c.integer));
                EXPECT_EQ(narrow, c.integerText) << c.pattern;
            }
        } else {
            EXPECT_THROW(AppendFormat(integer, pattern, c.integer), EConvertError) << c.pattern;
        }
    }
    for (const char* bad : {"", "abc", "%", "%s", "%12.6", "%%d", "%d %d", "%5.2q", "%1001d"}) {
        try {
            const TFormatPattern pattern(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Format '") + bad + "' invalid or incompatible with argument");
        }
    }
    SetDecimalSeparator(separator);
}

// The tables append their numbers to a row: the same texts after what the row holds.
TEST(FormatDigits, AppendFormatAppendsWhatFormatWrites) {
    const char separator = DecimalSeparator();
    SetDecimalSeparator(',');
    std::string row = "row:";
    AppendFormat(row, "%3d", 7);
    AppendFormat(row, "%4d", -12LL);
    AppendFormat(row, "%24.16f", -0.9390625L);
    AppendFormat(row, "%12.6f", 1e30L);  // 10^18 and more: the general format
    AppendFormat(row, "%2.1e", 12345.0L);
    AppendFormat(row, "x=%-8.2f|", 2.5L);
    AppendFormat(row, "%5.1f", 3);  // an integer in a real pattern
    EXPECT_EQ(row, "row:  7 -12     -0,9390625000000000        1E301,2E+004x=2,50    |  3,0");
    EXPECT_THROW(AppendFormat(row, "%3d", 1.0L), EConvertError);
    EXPECT_THROW(AppendFormat(row, "%q", 1), EConvertError);
    EXPECT_EQ(row.size(), 4 + 3 + 4 + 24 + 12 + 8 + 11 + 5u) << "a refused pattern appends nothing";
    SetDecimalSeparator(separator);
}

}  // namespace
