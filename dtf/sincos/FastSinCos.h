// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sine and cosine of an Extended argument for the quadrature sweeps.
//
// FastSinCos(x, s, c) gives sin x and cos x, each at most one unit in the last place
// from the correctly rounded value, for every finite x (its error against the exact
// value stays below 0.75 ulp in the sweeps of dtf/tools/SinCosSweep.cpp; about 99% of the
// results are the correctly rounded ones). The result is a pure function of the bits of
// x: integer, x87 extended and SSE double arithmetic, read-only tables, no state. It
// relies on the x87 default of 64-bit precision with rounding to nearest and on no
// -ffast-math. The bits are the same at every optimisation level of this build (plain
// x86-64, no fused multiply-add); a build for a target with FMA contracts some of the
// double terms and gives other bits, still within the same bound.
//
// Method.
//  1. |x| <= pi/4: no reduction; below 2^-33 the results are x and 1 outright.
//  2. pi/4 < |x|, finite: exact reduction in integers. With |x| = m * 2^e (m the 64-bit
//     significand, read through the pair of doubles hi + lo = x for |x| < 2^1023 and
//     from the 80-bit pattern above), a 256-bit window of the bits of 2/pi, starting
//     where the terms m * 2^e * 2^-i stop being multiples of 4, is multiplied by m.
//     Of the product the top two bits are the quadrant q and the other 254 the fraction
//     y = |x| * 2/pi - 4k - q, rounded to the nearest quadrant so that |y| <= 1/2. The
//     window truncation costs less than 2^-190 in y. Over all finite long doubles the
//     smallest |y| is 2^-76.19 (at x = 17476981849448541921 * 2^10531; continued
//     fractions of 2^E * 2/pi for every binade, dtf/tools/make_sincos_reference.py), so y keeps
//     more than 113 correct bits. 128 bits of |y| times pi/2 in 128-bit fixed point
//     give r = y * pi/2 as rh + rl (a 63-bit and a 63-bit integer with their scale),
//     relative error below 2^-112, and the exact rounding error of rh*rh from the
//     integer square of rh.
//  3. Polynomials in z = rh*rh on [-pi/4, pi/4] (dtf/tools/make_sincos_tables.py, relative
//     error of the approximations below 0.003 * 2^-64):
//       sin r = rh + (rh*z*(-1/6 + z*(PS0 + z*PS1)) + [rh*z^4*PS'(z) + rl*(1 - z/2) + ...]),
//       cos r = w + ((1 - z/2 - w) + z^2*(1/24 + z*PC0) + [z^4*PC'(z) - zl/2 - rh*rl + ...]),
//     w = 1 - z/2 rounded, its rounding error exact; the bracketed terms weigh below
//     2^-14 of the result and run in double arithmetic, the rest in x87 extended.
//  4. Infinity and NaN go to the C library's sincosl (NaN results).

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/Extended.h"

namespace dtf_sincos_detail {

#include "dtf/sincos/SinCosTables.inc"

using u64 = std::uint64_t;
__extension__ using u128 = unsigned __int128;

// 2^-(60 + i), 2^-(123 + i) and 2^-(120 + 2i), i = 0 ... 127: the scales of the two
// halves of r and of the rounding error of its square.
struct TScaleTable {
    double Hi[128];
    double Lo[128];
    double Sq[128];
    constexpr TScaleTable() : Hi(), Lo(), Sq() {
        double p = 1.0;
        for (int i = 0; i < 60; ++i) p *= 0.5;
        for (int i = 0; i < 128; ++i) {
            Hi[i] = p;
            p *= 0.5;
        }
        p = 1.0;
        for (int i = 0; i < 123; ++i) p *= 0.5;
        for (int i = 0; i < 128; ++i) {
            Lo[i] = p;
            p *= 0.5;
        }
        p = 1.0;
        for (int i = 0; i < 120; ++i) p *= 0.5;
        for (int i = 0; i < 128; ++i) {
            Sq[i] = p;
            p *= 0.25;
        }
    }
};
inline constexpr TScaleTable kScale{};

inline constexpr double kSignOf[2] = {1.0, -1.0};
// Kept in memory as doubles, so that they enter the x87 code as 64-bit operands.
inline constexpr double kHalf[1] = {0.5};
inline constexpr double kSplit[1] = {4294967297.0};  // 2^32 + 1

// The largest double below pi/4; 2^-33; 2^1023.
inline constexpr double kPiOver4Down = 0x1.921fb54442d18p-1;
inline constexpr double kTiny = 0x1p-33;
inline constexpr double kBelowDoubleMax = 0x1p1023;

#define DTF_SINCOS_INLINE inline __attribute__((always_inline))

constexpr u64 DoubleBits(double d) { return std::bit_cast<u64>(d); }

// ax = m * 2^e, m in [2^63, 2^64), finite and above pi/4: ax * 2/pi = 4k + q + y with
// |y| <= 1/2; rh + rl = y * pi/2 (signed), |rl| < 2 ulp(rh); returns q (0 ... 3).
// With negate, the same for -ax. rd and rld are rh and rl as doubles, zld is
// rh^2 - rh*rh (the rounding error of the x87 square) as a double.
DTF_SINCOS_INLINE unsigned ReduceBits(u64 m, int e, bool negate, long double& rh, double& rd, double& rld,
                                      double& zld) {
    // The window starts at the bit of 2/pi with weight 2^-(e-1), global bit e + 126 of
    // the table (two zero words come first); for the largest exponent it ends in word 260.
    const int g0 = e + 126;
    const u64* t = kTwoOverPiWords + (g0 >> 6);
    const int sh = g0 & 63;
    const u64 c0 = (t[0] << sh) | ((t[1] >> 1) >> (63 - sh));
    const u64 c1 = (t[1] << sh) | ((t[2] >> 1) >> (63 - sh));
    const u64 c2 = (t[2] << sh) | ((t[3] >> 1) >> (63 - sh));
    const u64 c3 = (t[3] << sh) | ((t[4] >> 1) >> (63 - sh));

    // P = m * window mod 2^256; the binary point of ax * 2/pi lies above bit 253.
    const u128 p3 = u128(m) * c3;
    const u128 p2 = u128(m) * c2;
    const u128 p1 = u128(m) * c1;
    const u64 p0 = m * c0;
    u64 w0 = u64(p3);
    u128 acc = (p3 >> 64) + u64(p2);
    u64 w1 = u64(acc);
    acc = (acc >> 64) + (p2 >> 64) + u64(p1);
    u64 w2 = u64(acc);
    const u64 w3 = u64(acc >> 64) + u64(p1 >> 64) + p0;

    // Quadrant rounded to nearest; the rest as a signed 256-bit fraction.
    const u64 q = ((w3 + (u64(1) << 61)) >> 62) & 3;
    u64 f3 = w3 - (q << 62);
    const u64 neg = u64(std::int64_t(f3) >> 63);
    // Magnitude; the one's complement is 2^-254 short of it, far below the window error.
    f3 ^= neg;
    w2 ^= neg;
    w1 ^= neg;
    w0 ^= neg;

    // Normalise: |y| >= 2^-77, so its leading bit lies in f3 or in w2 (bit 177 or above).
    int lead = 0;
    if (f3 == 0) {
        f3 = w2;
        w2 = w1;
        w1 = w0;
        lead = 64;
    }
    const int lz = __builtin_clzll(f3);
    lead += lz;
    const u64 a = (f3 << lz) | ((w2 >> 1) >> (63 - lz));
    const u64 b = (w2 << lz) | ((w1 >> 1) >> (63 - lz));
    // |y| = (a:b) * 2^(-126-lead); pi/2 = K * 2^-127: |r| = top * 2^(-125-lead) with
    // top = the upper 128 bits of (a:b) * K, in [2^126, 2^128).
    const u128 hh = u128(a) * kPiOver4FixedHi;
    const u128 hl = u128(a) * kPiOver4FixedLo;
    const u128 lh = u128(b) * kPiOver4FixedHi;
    const u128 top = hh + (hl >> 64) + (lh >> 64);

    // Bits 65...127 and 2...64 of top, each below 2^63: exact as signed 64-bit integers,
    // negated for y < 0 and again for x < 0 (-x = 4k + q + y gives x = -4k - q - y).
    const u64 flip = neg ^ (u64(0) - u64(negate));
    const std::int64_t hiPart = std::int64_t(((top >> 65) ^ flip) - flip);
    const std::int64_t loPart = std::int64_t(((u64(top >> 2) & 0x7FFFFFFFFFFFFFFFULL) ^ flip) - flip);
    rh = static_cast<long double>(hiPart) * kScale.Hi[lead];
    rd = static_cast<double>(hiPart) * kScale.Hi[lead];
    rld = static_cast<double>(loPart) * kScale.Lo[lead];

    // rh^2 = hp^2 * 2^(-120-2*lead) exactly; the x87 product rh*rh is hp^2 rounded to
    // 64 bits (to nearest, ties to even), and zl = rh^2 - rh*rh its rounding error.
    const u64 hp = u64(top >> 65);                            // [2^61, 2^63)
    const u128 sq = u128(hp) * hp;                            // [2^122, 2^126)
    const int cut = 63 - __builtin_clzll(u64(sq >> 64)) + 1;  // bits below the 64 kept: 59 ... 62
    const u64 low = u64(sq) & ((u64(1) << cut) - 1);
    const u64 half = u64(1) << (cut - 1);
    const u64 odd = (u64(sq) >> cut) & 1;
    const u64 up = u64(low > half) | (u64(low == half) & odd);
    const std::int64_t zlInt = std::int64_t(low) - std::int64_t(up << cut);
    zld = static_cast<double>(zlInt) * kScale.Sq[lead];
    const unsigned neg2 = 0u - unsigned(negate);
    return ((unsigned(q) ^ neg2) - neg2) & 3;
}

// ReduceBits for pi/4 < |x| < 2^1023, from the bits hb of hi = (double)x and lb of
// lo = (double)(x - hi), so that x = hi + lo exactly (a round trip through doubles is
// much cheaper than one through memory in the 80-bit format).
DTF_SINCOS_INLINE unsigned ReduceModerate(u64 hb, u64 lb, long double& rh, double& rd, double& rld, double& zld) {
    constexpr u64 kSignBit = u64(1) << 63;
    constexpr u64 kFraction = (u64(1) << 52) - 1;
    constexpr u64 kImplicit = u64(1) << 52;
    // |x| = |hi| + lo', lo' = lo with the sign of x taken out.
    const u64 lab = lb ^ (hb & kSignBit);
    const u64 loNeg = (lab >> 63) & u64((lb & ~kSignBit) != 0);
    const u64 hm = (hb & kFraction) | kImplicit;
    int E = int((hb & ~kSignBit) >> 52) - 1023;
    // |hi| rounded up to a power of two: |x| lies in the binade below.
    const int down = int(hm == kImplicit) & int(loNeg);
    E -= down;
    // lo' = L * 2^(E-63) with |L| <= 2^11; m = hm * 2^(11 + down) + L (mod 2^64).
    // For lo = 0 the shift count saturates and L comes out 0.
    const int el = int((lb >> 52) & 0x7FF) - 1023;
    const u64 lm = (lb & kFraction) | kImplicit;
    int shift = E - el - 11;  // 42 ... 52 when lo != 0
    shift = shift > 63 ? 63 : shift;
    const u64 l = lm >> shift;
    const u64 m = (hm << (11 + down)) + ((l ^ (u64(0) - loNeg)) + loNeg);
    return ReduceBits(m, E - 63, (hb >> 63) != 0, rh, rd, rld, zld);
}

// rh^2 - rh*rh for |rh| <= 1 (Veltkamp split of rh into 32-bit halves).
DTF_SINCOS_INLINE long double SquareError(long double rh) {
    const long double z = rh * rh;
    const long double p = rh * kSplit[0];
    const long double hi = (rh - p) + p;
    const long double lo = rh - hi;
    return ((hi * hi - z) + (hi + hi) * lo) + lo * lo;
}

// sin and cos of r = rh + rl, |r| <= pi/4 (a hair more is fine), |rl| < 2 ulp(rh),
// with rd = rh, rld = rl and zld = rh^2 - rh*rh to double precision.
// The leading terms run in x87 extended arithmetic; the terms that weigh below 2^-14 of
// the result (those of degree 9 and up, -1/6 and 1/24 beyond double, the parts of rl and
// of the rounding error of rh*rh) run in double arithmetic.
DTF_SINCOS_INLINE void Kernel(long double rh, double rd, double rld, double zld, long double& s, long double& c) {
    const double zd = rd * rd;
    const double zd2 = zd * zd;
    const double* ps = kSinPoly;
    const double us = (ps[2] + zd * ps[3]) + zd2 * ((ps[4] + zd * ps[5]) + zd2 * ps[6]);
    const double* pc = kCosPoly;
    const double uc = (pc[1] + zd * pc[2]) + zd2 * ((pc[3] + zd * pc[4]) + zd2 * pc[5]);
    const double rzd = rd * zd;
    // sin: rh*z^4*PS'(z) + rh*z*(-1/6 - kSinLeadHi) - rh*zl/6 + rl*(1 - z/2).
    const double sinSmall = (rzd * zd) * zd2 * us + ((rzd * kSinLeadLo + rd * zld * kSinLeadHi) + rld * (1 - 0.5 * zd));
    // cos: z^4*PC'(z) + z^2*(1/24 - kCosLeadHi) - zl/2 - rh*rl*(1 - z/6).
    const double cosSmall = (zd2 * zd2) * uc + (zd2 * kCosLeadLo - (0.5 * zld + rd * rld * (1 - zd * (1.0 / 6))));

    const long double z = rh * rh;
    const long double rz = rh * z;
    const long double sinMain = rz * kSinLeadHi + (rz * z) * (ps[0] + z * ps[1]);
    s = rh + (sinMain + sinSmall);

    // cos r = w + (the rounding error of w = 1 - z/2 + z^2*(1/24 + z*PC[0]) + ...).
    const long double hz = z * kHalf[0];
    const long double w = 1 - hz;
    const long double err = (1 - w) - hz;  // exact
    const long double cosMain = (z * z) * (kCosLeadHi + z * pc[0]);
    c = w + (err + (cosMain + cosSmall));
}

// sin and cos of q*pi/2 + r from those of r: sin r goes to c for odd q, cos r to s, each
// with its sign; no branch on q.
DTF_SINCOS_INLINE void Place(long double sr, long double cr, unsigned q, long double& s, long double& c) {
    long double* const out[2] = {&s, &c};
    const long double srSigned = sr * kSignOf[((q + 1) >> 1) & 1];
    const long double crSigned = cr * kSignOf[(q >> 1) & 1];
    *out[q & 1] = srSigned;
    *out[(q & 1) ^ 1] = crSigned;
}

// FastSinCos for |x| >= 2^1023 and for non-finite x; out of line.
inline __attribute__((noinline)) void SinCosHuge(long double x, long double& s, long double& c) {
    const long double ax = std::fabs(x);
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &ax, sizeof ax);
    u64 m;
    std::uint16_t se;
    std::memcpy(&m, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    if ((se & 0x7FFF) == 0x7FFF) {  // infinity or NaN
        ::sincosl(x, &s, &c);
        return;
    }
    long double rh, sr, cr;
    double rd, rld, zld;
    const unsigned q = ReduceBits(m, int(se & 0x7FFF) - 16383 - 63, std::signbit(x), rh, rd, rld, zld);
    Kernel(rh, rd, rld, zld, sr, cr);
    Place(sr, cr, q, s, c);
}

}  // namespace dtf_sincos_detail

// sin x and cos x together.
inline void FastSinCos(Extended x, Extended& s, Extended& c) {
    using namespace dtf_sincos_detail;
    // The ranges are told apart on the bits of x rounded to double; near each bound
    // either side gives the right result.
    const double hi = static_cast<double>(x);
    const u64 hb = DoubleBits(hi);
    const u64 ahb = hb & ~(u64(1) << 63);
    if (ahb > DoubleBits(kPiOver4Down)) {
        if (ahb < DoubleBits(kBelowDoubleMax)) {
            const double lo = static_cast<double>(x - hi);  // exact
            long double rh, sr, cr;
            double rd, rld, zld;
            const unsigned q = ReduceModerate(hb, DoubleBits(lo), rh, rd, rld, zld);
            Kernel(rh, rd, rld, zld, sr, cr);
            Place(sr, cr, q, s, c);
            return;
        }
        SinCosHuge(x, s, c);
        return;
    }
    if (ahb < DoubleBits(kTiny)) {  // |x| < 2^-33
        s = x;
        c = 1;
        return;
    }
    Kernel(x, hi, 0, static_cast<double>(SquareError(x)), s, c);
}

// sin x alone; the same bits as the sine of FastSinCos.
inline Extended FastSin(Extended x) {
    Extended s, c;
    FastSinCos(x, s, c);
    return s;
}

// cos x alone; the same bits as the cosine of FastSinCos.
inline Extended FastCos(Extended x) {
    Extended s, c;
    FastSinCos(x, s, c);
    return c;
}

#undef DTF_SINCOS_INLINE
