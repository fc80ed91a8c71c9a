#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes dtf/sincos/tests/SinCosReference.inc: long double arguments with their correctly
rounded sine and cosine, for the accuracy test of FastSinCos.

Every argument is an exact long double (64-bit significand); sine and cosine are
computed by mpmath with the argument reduced by hand at (exponent + 400) bits, and
cross-checked against mpmath's own sin/cos, then rounded to nearest (ties to even)
with a 64-bit significand (subnormal results on the 2^-16445 grid). A value that lies
within 2^-150 (relative) of a rounding boundary would stop the script.

Groups: tiny arguments; the polynomial range up to pi/4 and around it; moderate
arguments; arguments next to multiples of pi/4 and pi/2; the hardest arguments for
the reduction (closest to multiples of pi/2 in each binade, found by continued
fractions, and the closest over all finite long doubles); the angle streams of the
Fourier sweeps; large arguments up to the largest finite long double.

Run: python3 dtf/tools/make_sincos_reference.py > dtf/sincos/tests/SinCosReference.inc
(needs mpmath: apt-get install python3-mpmath).
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
import mpmath  # noqa: E402
from mpmath import mp, mpf  # noqa: E402
from reference_common import header, long_double as to_ld  # noqa: E402

EMIN_SUB = -16445      # exponent of the smallest subnormal
EMIN_NORM = -16382
LDBL_MAX_MAN, LDBL_MAX_EXP = 2 ** 64 - 1, 16383 - 63


def ld_round(v):
    """v rounded to nearest-even long double (an mpf), and the relative distance of v
    from the nearest rounding boundary."""
    if v == 0:
        return mpf(0), mpf(1)
    a = abs(v)
    e = binade(a)
    q = max(e - 63, EMIN_SUB)
    with mp.workprec(mp.prec + 64):
        scaled = a * mpf(2) ** (-q)
        n = int(mpmath.floor(scaled))
        frac = scaled - n
        half = mpf(1) / 2
        if frac > half or (frac == half and n % 2 == 1):
            n += 1
        dist = abs(frac - half) / scaled
    r = mpf(n) * mpf(2) ** q
    return (r if v > 0 else -r), dist


def hex_ld(x):
    if x == 0:
        return "-0.0L" if mpmath.isinf(1 / x) and 1 / x < 0 else "0.0L"
    sign, man, exp, _ = x._mpf_
    return "%s0x%Xp%dL" % ("-" if sign else "", man, exp)


def exact_sin_cos(x):
    """sin x, cos x of the exact value x to about 300 good bits."""
    _, _, exp, bc = x._mpf_ if x != 0 else (0, 0, 0, 0)
    mag = max(exp + bc, 0)
    with mp.workprec(mag + 400):
        two_pi = 2 * mp.pi
        k = mpmath.nint(x / two_pi)
        r = x - k * two_pi
        s, c = mp.sin(r), mp.cos(r)
        s2, c2 = mp.sin(x), mp.cos(x)
        for a, b in ((s, s2), (c, c2)):
            if a != 0 and abs(a - b) > abs(a) * mpf(2) ** -200:
                raise SystemExit("mpmath disagrees with the hand reduction at %s" % hex_ld(x))
        return +s, +c


def ld_exact(man, exp):
    return mpf(man) * mpf(2) ** exp


def binade(a):
    """E with 2^E <= a < 2^(E+1), a > 0."""
    e = int(mpmath.floor(mpmath.log(a, 2)))
    while mpf(2) ** e > a:
        e -= 1
    while mpf(2) ** (e + 1) <= a:
        e += 1
    return e


def next_up(x, k=1):
    """The long double k steps above x (k < 0: below); normal range."""
    for _ in range(abs(k)):
        up = k > 0
        if x == 0:
            x = mpf(2) ** EMIN_SUB * (1 if up else -1)
            continue
        a = abs(x)
        e = binade(a)
        away = up == (x > 0)          # moving away from zero
        step = mpf(2) ** (e - 63)
        if not away and a == mpf(2) ** e:
            step /= 2
        a = a + step if away else a - step
        x = a if x > 0 else -a
    return x


def nearest_ld(v):
    r, _ = ld_round(v)
    return r


def worst_cases():
    """For every binade 2^E <= x < 2^(E+1) (E = -1 ... 16383), the long double
    q * 2^(E-63) (q < 2^64 a continued-fraction denominator of 2^(E-63) * 2/pi mod 1)
    that is closest to a multiple of pi/2, with log2 of its distance |x*2/pi - k|."""
    P = 16384 + 64 + 700
    W = 320
    with mp.workprec(P + 64):
        B = int(mpmath.floor(mpf(2) / mp.pi * mpf(2) ** P))
    out = []
    for E in range(-1, 16384):
        s = E - 63
        A = (B >> (P - s - W)) & ((1 << W) - 1)
        pm2, pm1, qm2, qm1 = 0, 1, 1, 0
        n, d = A, 1 << W
        bestq, bestp = 1, 0
        while d:
            a = n // d
            n, d = d, n - a * d
            p = a * pm1 + pm2
            q = a * qm1 + qm2
            if q >= 1 << 64:
                break
            pm2, pm1, qm2, qm1 = pm1, p, qm1, q
            bestq, bestp = q, p
        dist = abs(bestq * A - bestp * (1 << W))
        out.append((math.log2(dist) - W, E, bestq))
    return out


def main():
    mp.prec = 400
    rng = random.Random(20250611)
    groups = []

    def add(name, xs):
        groups.append((name, xs))

    def rand_ld(lo_exp, hi_exp):
        e = rng.randint(lo_exp, hi_exp)
        m = rng.getrandbits(63) | (1 << 63)
        return ld_exact(m, e - 63)

    pi4 = nearest_ld(mp.pi / 4)
    pi2 = mp.pi / 2

    # Tiny arguments, both signs.
    tiny = [ld_exact(1, EMIN_SUB), ld_exact(12345, EMIN_SUB), ld_exact(1, EMIN_NORM),
            nearest_ld(mpf("1e-4000")), nearest_ld(mpf("1e-300")), ld_exact(1, -64),
            ld_exact(1, -34), next_up(ld_exact(1, -33), -1), ld_exact(1, -33),
            next_up(ld_exact(1, -33), 1), ld_exact(1, -32), nearest_ld(mpf("1e-9")),
            nearest_ld(mpf("1e-6")), nearest_ld(mpf("1e-3")), nearest_ld(mpf("0.01")),
            nearest_ld(mpf("0.1"))]
    for _ in range(40):
        tiny.append(rand_ld(-16382, -34))
    add("tiny", tiny + [-x for x in tiny])

    # The polynomial range and the switch to the reduction at pi/4.
    kern = [next_up(pi4, k) for k in range(-6, 7)]
    for _ in range(150):
        kern.append(rand_ld(-33, -1))
    for _ in range(150):
        kern.append(nearest_ld(mpf(rng.random()) * mp.pi / 4))
    add("kernel", kern + [-x for x in kern])

    # Moderate arguments.
    mod = []
    for scale in (2, 10, 100, 1000, 1e5):
        for _ in range(60):
            mod.append(nearest_ld(mpf(rng.uniform(-scale, scale))))
    add("moderate", mod)

    # Next to multiples of pi/4 (the quadrant choice) and pi/2 (the cancellation).
    near = []
    for k in list(range(1, 41)) + [rng.randint(41, 2 ** 20) for _ in range(30)] + \
            [rng.randint(2 ** 20, 2 ** 62) for _ in range(30)]:
        v = nearest_ld(k * mp.pi / 4)
        for d in (-1, 0, 1):
            near.append(next_up(v, d))
    add("near multiples of pi/4", near + [-x for x in near[::5]])

    # Hardest cases of the reduction.
    wc = worst_cases()
    hard = []
    for l2, E, q in wc:
        if E <= 130:
            x = ld_exact(q, E - 63)
            if x > pi4:
                hard.append(x)
    hardest = sorted(wc)[:40]
    for l2, E, q in hardest:
        hard.append(ld_exact(q, E - 63))
    gl2, gE, gq = hardest[0]
    add("closest to multiples of pi/2 (binades up to 2^130, and the 40 closest overall)",
        hard + [-x for x in hard[::7]])

    # Angle streams of the sweeps: theta = (n*w)*(k*h + Xb) in long double arithmetic.
    streams = []
    two_pi = to_ld(mpf("6.28318530717958647703"))
    for xb, xe in ((0, 1), (-3, 7), (1e6, 1e6 + 1), (1e20, 1e20 + 5e4), (1e12, 2e12)):
        xb, xe = to_ld(mpf(xb)), to_ld(mpf(xe))
        for N in (2001, 8001, 20001, 100001):
            M = (N - 1) >> 2
            h = to_ld(to_ld(xe - xb) / (N - 1))
            w = to_ld(two_pi / to_ld(xe - xb))
            for n in (1, 7, M // 3, M):
                nw = to_ld(n * w)
                for k in (0, 1, N // 2, N - 2, N - 1):
                    streams.append(to_ld(nw * to_ld(to_ld(k * h) + xb)))
    add("Fourier sweep angles", [x for x in streams if x != 0])

    # Edges of the way the argument is read: just below and above powers of two (the
    # double nearest x is a power of two above it), doubles exactly, the bounds of the
    # direct path, of 2^1023 and of the double range.
    edges = []
    for k in list(range(0, 70)) + [100, 500, 1000, 1022]:
        p2 = ld_exact(1, k)
        edges += [next_up(p2, d) for d in (-3, -2, -1, 1, 2)]
        edges.append(p2 + ld_exact(1, k - 53))          # a double, lo = 0
        edges.append(p2 - ld_exact(3, k - 64))          # rounds up to p2 as a double
    switch = ld_exact(0x1921fb54442d18 * 2 + 1, -54)    # midway between two doubles near pi/4
    edges += [next_up(switch, d) for d in range(-3, 4)]
    d1023 = ld_exact(1, 1023)
    edges += [next_up(d1023, d) for d in (-2, -1, 1, 2)] + [d1023]
    dmax = ld_exact(2 ** 53 - 1, 1024 - 53)             # largest double
    edges += [dmax, next_up(dmax, 1), dmax + ld_exact(1, 1024 - 54), next_up(ld_exact(1, 1024), -1),
              ld_exact(1, 1024)]
    add("edges of the double split and of the paths", edges + [-x for x in edges[::4]])

    # Large arguments up to the largest finite long double.
    ld_max = ld_exact(LDBL_MAX_MAN, LDBL_MAX_EXP)
    big = [ld_exact(1, 63), next_up(ld_exact(1, 64), -1), ld_exact(1, 64), next_up(ld_exact(1, 64), 1),
           ld_exact(1, 65), ld_exact(1, 100), nearest_ld(mpf("1e19")), nearest_ld(mpf("1e30")),
           nearest_ld(mpf("1e100")), nearest_ld(mpf("1e300")), nearest_ld(mpf("1e1000")),
           nearest_ld(mpf("1e4000")), ld_max, next_up(ld_max, -1), ld_exact(1, 16383)]
    for _ in range(60):
        big.append(rand_ld(20, 100))
    for _ in range(80):
        big.append(rand_ld(100, 16383))
    add("large", big + [-x for x in big[::3]])

    out = sys.stdout
    out.write(header(__file__,
                     "Argument, correctly rounded sin, correctly rounded cos (mpmath, %d-bit reduction margin)." % 400))
    out.write("// Closest approach of a finite long double to a multiple of pi/2 (continued fractions\n")
    out.write("// over every binade): |x*2/pi - k| = 2^%.2f at x = %d * 2^%d.\n" % (gl2, gq, gE - 63))
    total = 0
    for name, xs in groups:
        out.write("// %s\n" % name)
        for x in xs:
            if ld_round(x)[0] != x:
                raise SystemExit("not a long double: %s" % x)
            s, c = exact_sin_cos(x)
            rs, ds = ld_round(s)
            rc, dc = ld_round(c)
            if min(ds, dc) < mpf(2) ** -150:
                raise SystemExit("too close to a rounding boundary: %s" % hex_ld(x))
            out.write("{%s, %s, %s},\n" % (hex_ld(x), hex_ld(rs), hex_ld(rc)))
            total += 1
    sys.stderr.write("%d arguments; closest approach 2^%.2f at %d * 2^%d\n" % (total, gl2, gq, gE - 63))


if __name__ == "__main__":
    main()
