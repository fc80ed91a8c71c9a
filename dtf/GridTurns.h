// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GridTurns: the kernel angles of the transform's grid (TGridTurns), shared by the engine's
// transforms and the partial sums of the series.

#include <cmath>
#include <cstdint>

#include "dtf/FourierEngine.h"

// The angles of the transform's grid, x_k = Xb + k (Xe - Xb) / L exactly:
// theta_nk = n w x_k = 2 pi (n r + n k / L) with r = Xb / (Xe - Xb). The whole turns of n r
// are dropped exactly before the rest is scaled by 2 pi, so that the angle keeps its
// accuracy for the highest harmonics (the sweep's angle (n w) (k h + Xb) has the rounding
// of a number of size n w x).
class TGridTurns {
public:
    TGridTurns(Extended xb, Extended xe, int32_t L) : L_(L) {
        Extended hi = 0, lo = 0;
#if defined(__SIZEOF_FLOAT128__) && defined(__x86_64__)
        // r to about 113 bits: hi + lo.
        const __float128 r = static_cast<__float128>(xb) / (static_cast<__float128>(xe) - static_cast<__float128>(xb));
        hi = static_cast<Extended>(r);
        lo = static_cast<Extended>(r - static_cast<__float128>(hi));
#else
        hi = xb / (xe - xb);
#endif
        // Four parts of at most 32 significant bits: n times each is exact.
        Split(hi, parts_[0], parts_[1]);
        Split(lo, parts_[2], parts_[3]);
    }

    // e^(i theta_nk) by the engine's kernel.
    TSinCos At(int32_t n, int32_t k) const {
        const auto nn = static_cast<Extended>(n);
        Extended turns = 0;
        for (Extended part : parts_) {
            const Extended t = nn * part;  // exact
            turns += t - Nearest(t);       // the fraction, exact
        }
        const int64_t nk = (static_cast<int64_t>(n) * k) % L_;
        turns += static_cast<Extended>(nk) / static_cast<Extended>(L_);
        turns -= Nearest(turns);
        TSinCos e;
        SinCosExt(kDTFTwoPi * turns, e.Sin, e.Cos);
        return e;
    }

private:
    // The integer nearest to t (ties to even), without the C library's save and restore of
    // the floating-point environment: below 2^62 adding and taking away 1.5 * 2^63 rounds
    // at the units; from 2^63 on every long double is an integer.
    static Extended Nearest(Extended t) {
        constexpr Extended kShift = 0x1.8p63L;
        const Extended a = std::fabs(t);
        if (a < 0x1p62L) {
            return (t + kShift) - kShift;
        }
        return a < 0x1p63L ? std::nearbyint(t) : t;
    }

    static void Split(Extended v, Extended& top, Extended& rest) {
        if (!std::isfinite(v) || std::fabs(v) > 0x1p16000L) {
            top = std::isfinite(v) ? 0 : v;
            rest = 0;
            return;
        }
        const Extended c = v * 4294967297.0L;  // 2^32 + 1
        top = c - (c - v);
        rest = v - top;
    }

    Extended parts_[4] = {};
    int32_t L_;
};

// cos and sin of Pn + phi_n: the phase of harmonic n turned by the angle of the grid's first
// point, as the series' transforms take it.
inline TSinCos TurnedPhase(const TGridTurns& turns, const TDTFHarmonic& h, int32_t n) {
    TSinCos p;
    SinCosExt(h.Pn, p.Sin, p.Cos);
    const TSinCos e = turns.At(n, 0);
    TSinCos turned;
    turned.Cos = p.Cos * e.Cos - p.Sin * e.Sin;
    turned.Sin = p.Sin * e.Cos + p.Cos * e.Sin;
    return turned;
}
