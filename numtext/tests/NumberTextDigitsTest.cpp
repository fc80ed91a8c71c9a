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
