// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/ExactDigits.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace exact_digits {

namespace {

constexpr std::uint32_t kLimbBase = 1000000000u;  // limbs of nine decimal digits

void MulSmall(std::uint32_t* limb, int& n, std::uint32_t mul) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t t = std::uint64_t(limb[i]) * mul + carry;
        limb[i] = std::uint32_t(t % kLimbBase);
        carry = t / kLimbBase;
    }
    while (carry != 0) {
        limb[n++] = std::uint32_t(carry % kLimbBase);
        carry /= kLimbBase;
    }
}

// The whole integer: m·2^k needs at most 11558 decimal digits (m < 2^64, k >= -16508 for
// the smallest subnormal); 1300 limbs hold them.
struct TExactInteger {
    static constexpr int kMaxLimbs = 1300;
    std::uint32_t limb[kMaxLimbs];
    int n = 0;
    int shift = 0;  // never drops limbs
    void Mul(std::uint32_t mul) { MulSmall(limb, n, mul); }
};

// The integer kept to its leading kKeep limbs, truncated downwards (a lower bound) or
// upwards (an upper bound); value = limbs × 10^(9·shift).
template <bool Upper>
struct TBoundedInteger {
    static constexpr int kKeep = 6;  // 46 digits or more
    std::uint32_t limb[kKeep + 3] = {};
    int n = 0;
    int shift = 0;
    void Mul(std::uint32_t mul) {
        MulSmall(limb, n, mul);
        if (n <= kKeep) return;
        const int drop = n - kKeep;
        if (drop > 3) __builtin_unreachable();  // one product adds at most two limbs
        bool dropped = false;
        for (int i = 0; i < drop; ++i) dropped = dropped || limb[i] != 0;
        std::memmove(limb, limb + drop, sizeof(std::uint32_t) * kKeep);
        n = kKeep;
        shift += drop;
        if (Upper && dropped) {
            int i = 0;
            while (i < n && ++limb[i] == kLimbBase) limb[i++] = 0;
            if (i == n) limb[n++] = 1;
        }
    }
};

// N := m·2^k for k > 0, m·5^-k for k < 0 (the value is then N·10^k).
template <class Integer>
void Scale(Integer& big, std::uint64_t m, int k) {
    big.n = 0;
    big.shift = 0;
    while (m != 0) {
        big.limb[big.n++] = std::uint32_t(m % kLimbBase);
        m /= kLimbBase;
    }
    if (k > 0) {
        int rest = k;
        for (; rest >= 31; rest -= 31) big.Mul(1u << 31);
        if (rest > 0) big.Mul(1u << rest);
    } else if (k < 0) {
        static constexpr std::uint32_t kPow5[14] = {1,     5,      25,      125,     625,      3125,      15625,
                                                    78125, 390625, 1953125, 9765625, 48828125, 244140625, 1220703125};
        int rest = -k;
        for (; rest >= 13; rest -= 13) big.Mul(kPow5[13]);
        if (rest > 0) big.Mul(kPow5[rest]);
    }
}

int DecimalLength(std::uint32_t v) {
    int t = 1;
    while (v >= 10) {
        v /= 10;
        ++t;
    }
    return t;
}

// The leading digits of the integer; returns its number of decimal digits.
template <class Integer>
int LeadingDigits(const Integer& big, char* d) {
    const int n = big.n;
    const int top = DecimalLength(big.limb[n - 1]);
    int count = 0;
    char chunk[9];
    for (int i = n - 1; i >= 0 && count < kKeptDigits; --i) {
        std::uint32_t v = big.limb[i];
        const int width = i == n - 1 ? top : 9;
        for (int j = width - 1; j >= 0; --j) {
            chunk[j] = char('0' + v % 10);
            v /= 10;
        }
        for (int j = 0; j < width && count < kKeptDigits; ++j) d[count++] = chunk[j];
    }
    while (count < kKeptDigits) d[count++] = '0';
    return 9 * (n - 1) + top + 9 * big.shift;
}

// Up to these binary exponents N has at most about a hundred digits and is computed whole.
constexpr int kExactBinaryExponentMax = 300;
constexpr int kExactBinaryExponentMin = -120;

// The same digits by 64-bit limbs for every value from about 1e-180 to 1e20 (every table
// value in practice): with s = 20 - e, floor(ax·10^s) = floor(m·5^s·2^(k+s)) is one short
// product of m by a power of five, shifted. False outside that range.
constexpr int kFastPow5Max = 200;
constexpr int kFastPow5Limbs = 8;  // 5^200 < 2^465
struct TPow5Table {
    std::uint64_t limb[kFastPow5Max + 1][kFastPow5Limbs] = {};
    int n[kFastPow5Max + 1] = {};
};

constexpr TPow5Table MakePow5Table() {
    TPow5Table t;
    t.limb[0][0] = 1;
    t.n[0] = 1;
    for (int s = 1; s <= kFastPow5Max; ++s) {
        unsigned __int128 carry = 0;
        int n = t.n[s - 1];
        for (int i = 0; i < n; ++i) {
            const unsigned __int128 v = static_cast<unsigned __int128>(t.limb[s - 1][i]) * 5u + carry;
            t.limb[s][i] = static_cast<std::uint64_t>(v);
            carry = v >> 64;
        }
        if (carry != 0) t.limb[s][n++] = static_cast<std::uint64_t>(carry);
        t.n[s] = n;
    }
    return t;
}

constexpr TPow5Table kPow5Table = MakePow5Table();

// floor(m·5^s·2^t), when it lies below 2^128 and the short product reaches it.
bool ScaledProduct(std::uint64_t m, int s, int t, unsigned __int128& x) {
    if (s < 0 || s > kFastPow5Max) return false;
    // m·5^s in 64-bit limbs, low first.
    std::uint64_t product[kFastPow5Limbs + 1];  // limbs 0 ... n are written below
    const int n = kPow5Table.n[s];
    unsigned __int128 carry = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned __int128 v = static_cast<unsigned __int128>(kPow5Table.limb[s][i]) * m + carry;
        product[i] = static_cast<std::uint64_t>(v);
        carry = v >> 64;
    }
    product[n] = static_cast<std::uint64_t>(carry);
    if (t >= 0) {
        // Only just above 2^63 (the callers' exponents leave t at a few bits).
        if (n > 2 || product[1] != 0 || t > 32) return false;
        x = ((static_cast<unsigned __int128>(product[1]) << 64) | product[0]) << t;
        return true;
    }
    const int shift = -t;
    const int word = shift / 64;
    const int bit = shift % 64;
    if (word > n) return false;
    for (int i = word + 3; i <= n; ++i)
        if (product[i] != 0) return false;
    auto at = [&](int i) { return i <= n ? product[i] : std::uint64_t(0); };
    const std::uint64_t lo = bit == 0 ? at(word) : (at(word) >> bit) | (at(word + 1) << (64 - bit));
    const std::uint64_t mid = bit == 0 ? at(word + 1) : (at(word + 1) >> bit) | (at(word + 2) << (64 - bit));
    const std::uint64_t hi = bit == 0 ? at(word + 2) : (at(word + 2) >> bit);
    if (hi != 0) return false;
    x = (static_cast<unsigned __int128>(mid) << 64) | lo;
    return true;
}

// 10^(e-1) <= ax < 10^e for e = eLow or eLow + 1, ax in [2^(binExp-1), 2^binExp) (78913 /
// 2^18 is log10(2) closely enough for every exponent of the short product).
int DecimalExponentLow(int binExp) { return (((binExp - 1) * 78913) >> 18) + 1; }

// X = floor(ax·10^(20 - eLow)) with 20 or 21 decimal digits, and e with 10^(e-1) <= ax <
// 10^e (e = eLow when X has 20 digits, eLow + 1 when it has 21): the leading digits of ax,
// truncated. False outside the range of the short product.
bool FastScaled(Extended ax, unsigned __int128& x, int& e) {
    const TBits b = BitsOf(ax);
    if (b.biased == 0 || (b.m >> 63) == 0) return false;  // subnormal: the general path
    const int binExp = b.biased - 16382;
    const int eLow = DecimalExponentLow(binExp);
    const int s = kKeptDigits - eLow;
    // ax·10^s = m·5^s·2^t, below 10^21 < 2^70 when eLow is right.
    if (!ScaledProduct(b.m, s, binExp - 64 + s, x)) return false;
    constexpr unsigned __int128 kTen19 = 10000000000000000000ull;
    if (x < kTen19 || x >= kTen19 * 100) return false;
    e = x >= kTen19 * 10 ? eLow + 1 : eLow;
    return true;
}

// The first 20 digits of ax by the short product.
bool FastExactDigits(Extended ax, TExactDigits& out) {
    unsigned __int128 x = 0;
    int e = 0;
    if (!FastScaled(ax, x, e)) return false;
    // The leading 20 digits as two halves of ten, in 64-bit divisions only: 10^10 = 2^10·5^10
    // and floor(floor(x / 2^10) / 5^10) = floor(x / 10^10). A 21-digit x drops its last digit.
    constexpr unsigned __int128 kTen19 = 10000000000000000000ull;
    const bool longer = x >= kTen19 * 10;
    std::uint64_t high, low;  // high < 10^10; low exact mod 2^64
    if (longer) {
        high = static_cast<std::uint64_t>(x >> 11) / 48828125u;  // 10^11 = 2^11·5^11
        low = (static_cast<std::uint64_t>(x) - high * 100000000000u) / 10;
    } else {
        high = static_cast<std::uint64_t>(x >> 10) / 9765625u;
        low = static_cast<std::uint64_t>(x) - high * 10000000000u;
    }
    for (int j = 9; j >= 0; --j) {
        out.d[j] = char('0' + high % 10);
        high /= 10;
        out.d[10 + j] = char('0' + low % 10);
        low /= 10;
    }
    out.e = e;
    return true;
}

}  // namespace

bool FastDigits19(std::uint64_t m, int binExp, std::uint64_t& y, int& e) {
    e = DecimalExponentLow(binExp);
    int s = 19 - e;
    unsigned __int128 x = 0;
    if (!ScaledProduct(m, s, binExp - 64 + s, x)) return false;
    if (x < kPow10[18]) return false;
    if (x >= kPow10[19]) {  // one digit more: ax >= 10^eLow, so the product one power lower
        ++e;
        --s;
        if (!ScaledProduct(m, s, binExp - 64 + s, x)) return false;
        if (x < kPow10[18] || x >= kPow10[19]) return false;
    }
    y = static_cast<std::uint64_t>(x);
    return true;
}

void ExactDigits(Extended ax, TExactDigits& out, bool expansionOnly) {
    if (!expansionOnly && FastExactDigits(ax, out)) return;
    int binExp = 0;
    const Extended f = std::frexp(ax, &binExp);                       // ax = f·2^binExp, f in [0.5, 1)
    std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(f, 64));  // exact: 64-bit significand
    int k = binExp - 64;                                              // ax = m·2^k
    const int tz = std::countr_zero(m);
    m >>= tz;
    k += tz;

    int length = 0;
    if (!expansionOnly && (k > kExactBinaryExponentMax || k < kExactBinaryExponentMin)) {
        // A long integer: first a lower and an upper bound of N with 46 digits or more.
        // When both have the same length and leading digits, those are the exact ones.
        TBoundedInteger<false> lower;
        TBoundedInteger<true> upper;
        Scale(lower, m, k);
        Scale(upper, m, k);
        char upperDigits[kKeptDigits];
        length = LeadingDigits(lower, out.d);
        if (length == LeadingDigits(upper, upperDigits) && std::memcmp(out.d, upperDigits, kKeptDigits) == 0) {
            out.e = k >= 0 ? length : length + k;
            return;
        }
        // Digits 21 and on are all nines or all zeros within the bounds: the whole number.
    }
    TExactInteger exact;
    Scale(exact, m, k);
    length = LeadingDigits(exact, out.d);
    out.e = k >= 0 ? length : length + k;
}

}  // namespace exact_digits
