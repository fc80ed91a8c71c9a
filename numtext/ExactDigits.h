// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact decimal digits of a positive finite long double, for the number texts
// (NumberText.cpp): the leading digits of the exact binary value, from one short product of
// the significand by a power of five where it reaches them, from a long integer otherwise.

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "platform/Extended.h"

namespace exact_digits {

// The first kKeptDigits decimal digits of the exact value, truncated (not rounded):
// value = 0.d[0]d[1]d[2]... × 10^e with d[0] != '0'. The digit after the last one kept
// decides a half-up rounding, so nothing more of the tail is ever needed.
inline constexpr int kKeptDigits = 20;
struct TExactDigits {
    char d[kKeptDigits];
    int e;
};

// The fields of an 80-bit value: the 64-bit significand with its leading bit, the biased
// exponent and the sign.
struct TBits {
    std::uint64_t m;
    int biased;
    bool negative;
};

inline TBits BitsOf(Extended v) {
    static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384);
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &v, sizeof bytes);
    std::uint64_t m = 0;
    std::uint16_t top = 0;
    std::memcpy(&m, bytes, sizeof m);
    std::memcpy(&top, bytes + sizeof m, sizeof top);
    return {m, top & 0x7FFF, (top & 0x8000) != 0};
}

inline constexpr std::uint64_t kPow10[20] = {1ull,
                                             10ull,
                                             100ull,
                                             1000ull,
                                             10000ull,
                                             100000ull,
                                             1000000ull,
                                             10000000ull,
                                             100000000ull,
                                             1000000000ull,
                                             10000000000ull,
                                             100000000000ull,
                                             1000000000000ull,
                                             10000000000000ull,
                                             100000000000000ull,
                                             1000000000000000ull,
                                             10000000000000000ull,
                                             100000000000000000ull,
                                             1000000000000000000ull,
                                             10000000000000000000ull};

// Y = floor(ax·10^(19 - e)), the first 19 digits of a normal ax = m·2^(binExp - 64)
// truncated, and e with 10^(e-1) <= ax < 10^e. False outside the range of the short product.
bool FastDigits19(std::uint64_t m, int binExp, std::uint64_t& y, int& e);

// The first kKeptDigits digits of ax > 0 (finite); expansionOnly: by the long-integer
// expansion without the short product (for checks).
void ExactDigits(Extended ax, TExactDigits& out, bool expansionOnly = false);

}  // namespace exact_digits
