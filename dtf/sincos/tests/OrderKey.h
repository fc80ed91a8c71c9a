// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Position of a long double on the line of all long doubles: consecutive values differ by
// one, +0 and -0 coincide. Distances in ulps are differences of keys.

#include <cstdint>
#include <cstring>

__extension__ typedef __int128 TKey;

inline TKey OrderKey(long double v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    std::uint64_t m;
    std::uint16_t se;
    std::memcpy(&m, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    const TKey mag = (TKey(se & 0x7FFF) << 63) + TKey(m & 0x7FFFFFFFFFFFFFFFULL);
    return (se & 0x8000) ? -mag : mag;
}
