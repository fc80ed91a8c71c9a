// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/NumberText.h"

#include <bit>
#include <cfenv>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <system_error>

#include "numtext/ExactDigits.h"

// Everything here is locale-free: the C library's locale (which the Qt application object
// sets from the environment) never takes part. Digits come from an exact decimal expansion
// of the binary value, so every rounding decision is taken on the exact value; a dropped
// part of one half or more rounds away from zero (FloatToStr and every Format layout).

namespace {

char gDecimalSeparator = '.';

constexpr int kGeneralDigits = 15;   // FloatToStr
constexpr int kFixedMaxDigits = 18;  // Format %f and %e
constexpr int kMaxDecimals = 100;    // the longest %W.Df precision we lay out
constexpr int kDefaultFixedDecimals = 2;
constexpr int kDefaultExpDigits = 15;

using namespace exact_digits;

// A value rounded to n significant digits, half away from zero on the exact value:
// value = 0.d[0]...d[n-1] × 10^e; n == 0 means the value rounded to zero.
struct TRounded {
    char d[kKeptDigits];
    int n;
    int e;
};

void RoundDigits(const TExactDigits& src, int n, TRounded& r) {
    if (n < 0) {
        r.n = 0;
        r.e = 0;
        return;
    }
    if (n > kKeptDigits - 1) n = kKeptDigits - 1;
    std::memcpy(r.d, src.d, std::size_t(n));
    r.n = n;
    r.e = src.e;
    if (src.d[n] < '5') {
        if (n == 0) r.e = 0;
        return;
    }
    int i = n - 1;
    while (i >= 0 && r.d[i] == '9') r.d[i--] = '0';
    if (i >= 0) {
        ++r.d[i];
        return;
    }
    // Carried out of the leading digit (or rounded up from no digit at all): 10^e.
    if (n == 0) r.n = 1;
    r.d[0] = '1';
    ++r.e;
}

int DropTrailingZeros(const TRounded& r) {
    int k = r.n;
    while (k > 0 && r.d[k - 1] == '0') --k;
    return k;
}

// ---------------------------------------------------------------------------------------
// Layouts, written into a caller's buffer; each returns the end.

char* PutZeros(char* p, int count) {
    for (int i = 0; i < count; ++i) *p++ = '0';
    return p;
}

char* PutUnsigned(char* p, unsigned long long v) { return std::to_chars(p, p + 24, v).ptr; }

// The general format: digits d1…dk (no trailing zeros), value 0.d1…dk × 10^e.
char* PutGeneral(char* p, bool negative, const char* d, int k, int e, int precision) {
    const char sep = gDecimalSeparator;
    if (negative) *p++ = '-';
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            *p++ = '0';
            *p++ = sep;
            p = PutZeros(p, -e);
            std::memcpy(p, d, std::size_t(k));
            p += k;
        } else if (k <= e) {
            std::memcpy(p, d, std::size_t(k));
            p = PutZeros(p + k, e - k);
        } else {
            std::memcpy(p, d, std::size_t(e));
            p += e;
            *p++ = sep;
            std::memcpy(p, d + e, std::size_t(k - e));
            p += k - e;
        }
    } else {
        *p++ = d[0];
        if (k > 1) {
            *p++ = sep;
            std::memcpy(p, d + 1, std::size_t(k - 1));
            p += k - 1;
        }
        *p++ = 'E';
        const int x = e - 1;
        if (x < 0) *p++ = '-';
        p = PutUnsigned(p, static_cast<unsigned long long>(x < 0 ? -x : x));
    }
    return p;
}

char* PutSpecial(char* p, Extended value) {
    const char* text = std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF";
    const std::size_t len = std::strlen(text);
    std::memcpy(p, text, len);
    return p + len;
}

// floor((v + 10^k / 2) / 10^k) for k in 1 ... 18: v half up at its k-th last digit, each
// quotient by a constant.
std::uint64_t RoundOffDigits(std::uint64_t v, int k) {
    switch (k) {
#define DTF_ROUND_OFF(k) \
    case k: return (v + kPow10[k] / 2) / kPow10[k];
        DTF_ROUND_OFF(1)
        DTF_ROUND_OFF(2)
        DTF_ROUND_OFF(3)
        DTF_ROUND_OFF(4)
        DTF_ROUND_OFF(5)
        DTF_ROUND_OFF(6)
        DTF_ROUND_OFF(7)
        DTF_ROUND_OFF(8)
        DTF_ROUND_OFF(9)
        DTF_ROUND_OFF(10)
        DTF_ROUND_OFF(11)
        DTF_ROUND_OFF(12)
        DTF_ROUND_OFF(13)
        DTF_ROUND_OFF(14)
        DTF_ROUND_OFF(15)
        DTF_ROUND_OFF(16)
        DTF_ROUND_OFF(17)
        DTF_ROUND_OFF(18)
#undef DTF_ROUND_OFF
    default: break;
    }
    return (v + kPow10[k] / 2) / kPow10[k];
}

// Fixed notation in integers, for a normal value whose first 19 digits the short product
// gives: the text's value is M·10^-F (F <= decimals; the text shows decimals - F zeros
// after M's last digit). The same two roundings as the digit strings below, each a sum
// and a quotient: Y, the exact value truncated to 19 digits, half up to 18 digits is
// floor((Y + 5) / 10) (the truncated tail never reaches the next digit, so the 19th digit
// alone decides), and that 18-digit integer half up again at the decimals asked likewise.
// False when the short product cannot give the digits, or for 10^18 and more (the
// general format).
bool FixedInIntegers(std::uint64_t m, int biased, int decimals, std::uint64_t& M, int& F) {
    std::uint64_t y = 0;
    int e = 0;
    if (!FastDigits19(m, biased - 16382, y, e)) return false;
    std::uint64_t first = (y + 5) / 10;      // the 18 digits
    if (first == kPow10[kFixedMaxDigits]) {  // carried out of the leading digit
        first = kPow10[kFixedMaxDigits - 1];
        ++e;
    }
    if (e > kFixedMaxDigits) return false;
    // first·10^(e-18); the digits kept after the second rounding:
    const int keep = e + decimals;
    if (keep >= kFixedMaxDigits) {
        M = first;
        F = kFixedMaxDigits - e;
    } else {
        M = keep < 0 ? 0 : RoundOffDigits(first, kFixedMaxDigits - keep);
        F = decimals;
    }
    return true;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void PutPair(char* d, std::uint32_t v) { std::memcpy(d, kDigitPairs + 2 * v, 2); }

void Put4(char* d, std::uint32_t v) {
    const std::uint32_t high = v / 100;
    PutPair(d, high);
    PutPair(d + 2, v - high * 100);
}

void Put8(char* d, std::uint32_t v) {
    const std::uint32_t high = v / 10000;
    Put4(d, high);
    Put4(d + 4, v - high * 10000);
}

// The 18 digits of v < 10^18, leading zeros included, in short independent steps.
void Put18(char* d, std::uint64_t v) {
    const std::uint64_t top = v / 100000000;  // below 10^10
    const auto low = static_cast<std::uint32_t>(v - top * 100000000);
    const auto lead = static_cast<std::uint32_t>(top / 100000000);
    PutPair(d, lead);
    Put8(d + 2, static_cast<std::uint32_t>(top - std::uint64_t(lead) * 100000000));
    Put8(d + 10, low);
}

// The number of decimal digits of 0 < v < 10^19.
int DigitCount(std::uint64_t v) {
    const int t = (std::bit_width(v) * 1233) >> 12;
    return t + (v >= kPow10[t] ? 1 : 0);
}

// M·10^-F with `decimals` decimals (M < 10^18, F <= decimals): "[-]int,frac".
char* PutScaled(char* p, bool negative, std::uint64_t M, int F, int decimals) {
    const char sep = gDecimalSeparator;
    if (M == 0) {  // rounded to zero: no sign
        *p++ = '0';
        if (decimals > 0) {
            *p++ = sep;
            p = PutZeros(p, decimals);
        }
        return p;
    }
    if (negative) *p++ = '-';
    // Copies of a fixed length (the caller's buffer has room for them), cut afterwards.
    char digits[2 * kFixedMaxDigits] = {};
    Put18(digits, M);
    const int length = DigitCount(M);
    const char* first = digits + kFixedMaxDigits - length;
    if (length <= F) {
        *p++ = '0';
        *p++ = sep;
        p = PutZeros(p, F - length);
        std::memcpy(p, first, kFixedMaxDigits);
        p += length;
    } else {
        const int whole = length - F;
        std::memcpy(p, first, kFixedMaxDigits);
        p += whole;
        if (decimals > 0) *p++ = sep;
        std::memcpy(p, first + whole, kFixedMaxDigits);
        p += F;
    }
    return PutZeros(p, decimals - F);
}

// The fixed layout of a finite value by integers alone; nullptr where the digit strings
// below must decide (a subnormal, a value out of the short product's range, 10^18 and
// more), and for infinities and NaN.
char* PutFixedInIntegers(char* p, Extended value, int decimals) {
    const TBits b = BitsOf(value);
    if (b.biased == 0x7FFF) return nullptr;
    if (b.biased == 0 && b.m == 0) return PutScaled(p, false, 0, 0, decimals);  // ±0
    if ((b.m >> 63) == 0) return nullptr;                                       // subnormal (or unnormal)
    std::uint64_t M = 0;
    int F = 0;
    if (!FixedInIntegers(b.m, b.biased, decimals, M, F)) return nullptr;
    return PutScaled(p, b.negative, M, F, decimals);
}

// Fixed notation with `decimals` decimals after rounding to at most 18 significant digits;
// 10^18 and more in the general format with 18 digits. Two roundings, in this order: the
// exact value half up to 18 significant digits, then that 18-digit decimal half up to
// `decimals` decimals (so 0.93906249999999999998 is first 0.939062500000000000, then
// 0.939063 at six decimals).
char* PutFixed(char* p, Extended value, int decimals, bool expansionOnly = false) {
    if (!expansionOnly)
        if (char* end = PutFixedInIntegers(p, value, decimals)) return end;
    if (!std::isfinite(value)) return PutSpecial(p, value);
    TRounded r{};  // n == 0: zero until rounded
    const bool negative = std::signbit(value);
    if (value != 0) {
        TExactDigits exact;
        ExactDigits(std::fabs(value), exact, expansionOnly);
        TRounded first;
        RoundDigits(exact, kFixedMaxDigits, first);
        if (first.e > kFixedMaxDigits)
            return PutGeneral(p, negative, first.d, DropTrailingZeros(first), first.e, kFixedMaxDigits);
        // The 18-digit decimal, exact in its own right, rounded again at the decimals asked.
        TExactDigits decimal;
        std::memcpy(decimal.d, first.d, kFixedMaxDigits);
        std::memset(decimal.d + kFixedMaxDigits, '0', kKeptDigits - kFixedMaxDigits);
        decimal.e = first.e;
        const int keep = decimal.e + decimals < kFixedMaxDigits ? decimal.e + decimals : kFixedMaxDigits;
        RoundDigits(decimal, keep, r);
    }
    const char sep = gDecimalSeparator;
    if (r.n == 0) {  // zero, or rounded to zero: no sign
        *p++ = '0';
        if (decimals > 0) {
            *p++ = sep;
            p = PutZeros(p, decimals);
        }
        return p;
    }
    if (negative) *p++ = '-';
    if (r.e <= 0) {
        *p++ = '0';
    } else {
        const int fromDigits = r.n < r.e ? r.n : r.e;
        std::memcpy(p, r.d, std::size_t(fromDigits));
        p = PutZeros(p + fromDigits, r.e - fromDigits);
    }
    if (decimals > 0) {
        *p++ = sep;
        for (int i = 1; i <= decimals; ++i) {
            const int index = r.e + i - 1;  // position in r.d of the i-th decimal
            *p++ = index >= 0 && index < r.n ? r.d[index] : '0';
        }
    }
    return p;
}

// d1, D, d2…dP, "E", the exponent's sign, at least three exponent digits.
char* PutExponent(char* p, Extended value, int precision, bool expansionOnly = false) {
    if (!std::isfinite(value)) return PutSpecial(p, value);
    if (precision < 2) precision = 2;
    if (precision > kFixedMaxDigits) precision = kFixedMaxDigits;
    const char sep = gDecimalSeparator;
    int exponent = 0;
    if (value == 0) {
        *p++ = '0';
        *p++ = sep;
        p = PutZeros(p, precision - 1);
    } else {
        TExactDigits exact;
        ExactDigits(std::fabs(value), exact, expansionOnly);
        TRounded r;
        RoundDigits(exact, precision, r);
        if (value < 0) *p++ = '-';
        *p++ = r.d[0];
        *p++ = sep;
        std::memcpy(p, r.d + 1, std::size_t(precision - 1));
        p += precision - 1;
        exponent = r.e - 1;
    }
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    const unsigned magnitude = unsigned(exponent < 0 ? -exponent : exponent);
    if (magnitude < 100) *p++ = '0';
    if (magnitude < 10) *p++ = '0';
    return PutUnsigned(p, magnitude);
}

// ---------------------------------------------------------------------------------------
// Format patterns: literal text, one conversion "%[-][width][.precision](d|f|e)", literal
// text; "%%" stands for a percent sign in the literal parts.

struct TPattern {
    std::string_view prefix;
    std::string_view suffix;
    bool left = false;
    int width = 0;
    int precision = -1;
    char conversion = 0;
};

[[noreturn]] void BadFormat(std::string_view pattern) {
    throw EConvertError("Format '" + std::string(pattern) + "' invalid or incompatible with argument");
}

TPattern ParsePattern(std::string_view pattern) {
    TPattern t;
    std::size_t i = 0;
    for (;;) {
        i = pattern.find('%', i);
        if (i == std::string_view::npos || i + 1 >= pattern.size()) BadFormat(pattern);
        if (pattern[i + 1] != '%') break;
        i += 2;
    }
    t.prefix = pattern.substr(0, i);
    ++i;
    if (i < pattern.size() && pattern[i] == '-') {
        t.left = true;
        ++i;
    }
    auto number = [&](int& out) {
        out = 0;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
            out = out * 10 + (pattern[i] - '0');
            if (out > 1000) BadFormat(pattern);
            ++i;
        }
    };
    number(t.width);
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
        number(t.precision);
    }
    if (i >= pattern.size()) BadFormat(pattern);
    const char c = pattern[i];
    if (c == 'd' || c == 'D')
        t.conversion = 'd';
    else if (c == 'f' || c == 'F')
        t.conversion = 'f';
    else if (c == 'e' || c == 'E')
        t.conversion = 'e';
    else
        BadFormat(pattern);
    t.suffix = pattern.substr(i + 1);
    if (t.suffix.find('%') != std::string_view::npos) {
        for (std::size_t j = 0; j < t.suffix.size(); ++j) {
            if (t.suffix[j] != '%') continue;
            if (j + 1 >= t.suffix.size() || t.suffix[j + 1] != '%') BadFormat(pattern);
            ++j;
        }
    }
    return t;
}

void AppendLiteral(std::string& out, std::string_view text) {
    if (text.find('%') == std::string_view::npos) {
        out.append(text);
        return;
    }
    for (std::size_t j = 0; j < text.size(); ++j) {
        out.push_back(text[j]);
        if (text[j] == '%') ++j;  // "%%"
    }
}

// The layout appended to out: prefix, the body padded to the width, suffix.
void AssembleTo(std::string& out, const TPattern& t, const char* body, std::size_t len) {
    const std::size_t pad = t.width > int(len) ? std::size_t(t.width) - len : 0;
    out.reserve(out.size() + t.prefix.size() + len + pad + t.suffix.size());
    AppendLiteral(out, t.prefix);
    if (!t.left) out.append(pad, ' ');
    out.append(body, len);
    if (t.left) out.append(pad, ' ');
    AppendLiteral(out, t.suffix);
}

void FormatRealTo(std::string& out, const TPattern& t, std::string_view pattern, Extended value,
                  bool expansionOnly = false) {
    // The body is written after room for a short padding, so that a column without literal
    // text goes to out in one piece.
    constexpr int kRoom = 64;
    char buf[kRoom + kMaxDecimals + 64 + kRoom];
    char* const body = buf + kRoom;
    char* end = body;
    if (t.conversion == 'f') {
        const int decimals = t.precision < 0 ? kDefaultFixedDecimals : t.precision;
        if (decimals > kMaxDecimals) BadFormat(pattern);
        end = PutFixed(body, value, decimals, expansionOnly);
    } else {
        end = PutExponent(body, value, t.precision < 0 ? kDefaultExpDigits : t.precision, expansionOnly);
    }
    const int len = int(end - body);
    const int pad = t.width > len ? t.width - len : 0;
    if (pad <= kRoom && t.prefix.empty() && t.suffix.empty()) {
        if (t.left) {
            std::memset(end, ' ', std::size_t(pad));
            out.append(body, std::size_t(len + pad));
        } else {
            std::memset(body - pad, ' ', std::size_t(pad));
            out.append(body - pad, std::size_t(len + pad));
        }
        return;
    }
    AssembleTo(out, t, body, std::size_t(len));
}

void FormatIntegerTo(std::string& out, const TPattern& t, std::string_view pattern, long long value) {
    if (t.conversion != 'd') return FormatRealTo(out, t, pattern, static_cast<Extended>(value));
    if (t.precision > kMaxDecimals) BadFormat(pattern);
    char buf[kMaxDecimals + 32];
    char* p = buf;
    if (value < 0) *p++ = '-';
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[24];
    const int count = int(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    if (t.precision > count) p = PutZeros(p, t.precision - count);
    std::memcpy(p, digits, std::size_t(count));
    p += count;
    AssembleTo(out, t, buf, std::size_t(p - buf));
}

void FormatIntegerTo(std::string& out, std::string_view pattern, long long value) {
    FormatIntegerTo(out, ParsePattern(pattern), pattern, value);
}

// The pattern read once, as ParsePattern gives it.
TPattern View(const TFormatPattern& pattern) {
    TPattern t;
    t.prefix = pattern.Prefix();
    t.suffix = pattern.Suffix();
    t.left = pattern.LeftAligned();
    t.width = pattern.Width();
    t.precision = pattern.Precision();
    t.conversion = pattern.Conversion();
    return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A canonical text below the smallest normal magnitude, which from_chars reports as out of
// range without a value. The C library's reading in the "C" locale rounds it correctly to
// a denormal; read towards zero first, it gives 0 exactly for a text below the smallest
// denormal, and such a text reads as 0.
Extended ReadTinyValue(const std::string& canonical) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const bool negative = canonical[0] == '-';
    const int savedRounding = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    const Extended truncated = strtold_l(canonical.c_str(), nullptr, cLocale);
    std::fesetround(FE_TONEAREST);
    const Extended nearest = strtold_l(canonical.c_str(), nullptr, cLocale);
    std::fesetround(savedRounding);
    if (truncated == 0) return negative ? -0.0L : 0.0L;
    return nearest;
}

}  // namespace

char DecimalSeparator() { return gDecimalSeparator; }
void SetDecimalSeparator(char d) { gDecimalSeparator = d; }

bool TryStrToFloat(std::string_view text, Extended& value) {
    const char sep = gDecimalSeparator;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t intBegin = i;
    while (i < n && IsDigit(text[i])) ++i;
    const std::size_t intEnd = i;
    std::size_t fracBegin = i, fracEnd = i;
    bool hasSeparator = false;
    if (i < n && text[i] == sep) {
        hasSeparator = true;
        fracBegin = ++i;
        while (i < n && IsDigit(text[i])) ++i;
        fracEnd = i;
    }
    if (intEnd == intBegin && !hasSeparator) return false;  // neither a digit nor D
    int exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        // Digits are taken while the exponent is below 500; one left over stays in the text
        // and refuses it below.
        while (i < n && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return false;

    // Leading zeros of the whole digit string do not count; no nonzero digit means zero.
    std::size_t firstNonZero = intBegin;
    while (firstNonZero < intEnd && text[firstNonZero] == '0') ++firstNonZero;
    bool zero = firstNonZero == intEnd;
    if (zero) {
        std::size_t j = fracBegin;
        while (j < fracEnd && text[j] == '0') ++j;
        zero = j == fracEnd;
    }
    if (zero) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }

    // The canonical text "[-]digits.digits e exponent" for the correctly rounded reading.
    std::string canonical;
    canonical.reserve((intEnd - intBegin) + (fracEnd - fracBegin) + 12);
    if (negative) canonical.push_back('-');
    if (intEnd == intBegin)
        canonical.push_back('0');
    else
        canonical.append(text.substr(intBegin, intEnd - intBegin));
    if (fracEnd > fracBegin) {
        canonical.push_back('.');
        canonical.append(text.substr(fracBegin, fracEnd - fracBegin));
    }
    char expText[16];
    expText[0] = 'e';
    char* expEnd = std::to_chars(expText + 1, expText + sizeof expText, exponent).ptr;
    canonical.append(expText, std::size_t(expEnd - expText));

    Extended result = 0;
    const auto [ptr, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), result);
    if (ec == std::errc::result_out_of_range) {
        // Overflow or underflow: the decimal magnitude tells which. Leading digit at
        // 10^(exponent + digits before D after leading zeros - 1), or after D.
        long long magnitude = exponent;
        if (firstNonZero < intEnd) {
            magnitude += static_cast<long long>(intEnd - firstNonZero) - 1;
        } else {
            std::size_t j = fracBegin;
            while (text[j] == '0') ++j;
            magnitude -= static_cast<long long>(j - fracBegin) + 1;
        }
        if (magnitude > 0) return false;  // beyond the Extended range
        value = ReadTinyValue(canonical);
        return true;
    }
    if (ec != std::errc() || ptr != canonical.data() + canonical.size() || !std::isfinite(result)) return false;
    value = result;
    return true;
}

Extended StrToFloat(std::string_view text) {
    Extended value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

std::string FloatToStr(Extended value) {
    char buf[64];
    char* end;
    if (!std::isfinite(value)) {
        end = PutSpecial(buf, value);
    } else {
        const Extended magnitude = std::fabs(value);
        if (magnitude < LDBL_MIN) return "0";  // zero, -0 and the subnormals
        TExactDigits exact;
        ExactDigits(magnitude, exact);
        TRounded r;
        RoundDigits(exact, kGeneralDigits, r);
        end = PutGeneral(buf, value < 0, r.d, DropTrailingZeros(r), r.e, kGeneralDigits);
    }
    return std::string(buf, std::size_t(end - buf));
}

std::string IntToStr(int value) { return IntToStr(static_cast<long long>(value)); }

std::string IntToStr(long long value) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, std::size_t(end - buf));
}

std::string Format(std::string_view pattern, int value) { return Format(pattern, static_cast<long long>(value)); }

std::string Format(std::string_view pattern, long long value) {
    std::string out;
    FormatIntegerTo(out, pattern, value);
    return out;
}

std::string Format(std::string_view pattern, Extended value) {
    std::string out;
    AppendFormat(out, pattern, value);
    return out;
}

void AppendFormat(std::string& out, std::string_view pattern, int value) { FormatIntegerTo(out, pattern, value); }

void AppendFormat(std::string& out, std::string_view pattern, long long value) { FormatIntegerTo(out, pattern, value); }

void AppendFormat(std::string& out, std::string_view pattern, Extended value) {
    const TPattern t = ParsePattern(pattern);
    if (t.conversion == 'd') BadFormat(pattern);
    FormatRealTo(out, t, pattern, value);
}

TFormatPattern::TFormatPattern(std::string_view pattern) : text_(pattern) {
    const TPattern t = ParsePattern(text_);
    prefixLength_ = static_cast<std::uint32_t>(t.prefix.size());
    suffixStart_ = static_cast<std::uint32_t>(text_.size() - t.suffix.size());
    left_ = t.left;
    width_ = t.width;
    precision_ = t.precision;
    conversion_ = t.conversion;
}

void AppendFormat(std::string& out, const TFormatPattern& pattern, int value) {
    AppendFormat(out, pattern, static_cast<long long>(value));
}

void AppendFormat(std::string& out, const TFormatPattern& pattern, long long value) {
    FormatIntegerTo(out, View(pattern), pattern.Text(), value);
}

void AppendFormat(std::string& out, const TFormatPattern& pattern, Extended value) {
    if (pattern.Conversion() == 'd') BadFormat(pattern.Text());
    FormatRealTo(out, View(pattern), pattern.Text(), value);
}

std::string FormatByExpansion(std::string_view pattern, Extended value) {
    const TPattern t = ParsePattern(pattern);
    if (t.conversion == 'd') BadFormat(pattern);
    std::string out;
    FormatRealTo(out, t, pattern, value, true);
    return out;
}
