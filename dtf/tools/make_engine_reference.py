#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes dtf/tests/EngineReference.inc: the reference values of the engine tests
(FourierEngineTest.cpp, FourierEngineReportTest.cpp).

1. The quadratures at 50 digits (mpmath): the grid x_k = Xb + k (Xe - Xb) / (N - 1) and the
   samples taken exactly, w = 2 pi / (Xe - Xb), the angles n w x_k, and the rules of the
   engine: the trapezoid sums SSn = sum (y_k sin_k + y_(k+1) sin_(k+1)) / 2 (SCs with cos);
   Simpson's panels (4 mid + ends) / 3 and, for an even N, the four-point rule
   MSn = (13 (y2 s2 + y3 s3) - y1 s1 - y4 s4) / 24 on [x2, x3] with Simpson from x3 on;
   An = 2 SSn / (N - 1), Bn = 2 SCs / (N - 1), B0 = SCs / (N - 1), Cn = sqrt(An^2 + Bn^2),
   Pn = atan2(Bn, An) in [0, 2 pi).
2. Bit patterns of the order of operations, each long double operation simulated by mpmath
   at a 64-bit significand (round to nearest, ties to even): the series angle
   (n w) x against n (w x), and the phase in degrees (Pn 180) / pi against Pn (180 / pi).

3. The sums report of one Simpson run as the program writes it: 15 significant digits
   (half up at 50 digits; no trailing zeros), decimal comma.

    python3 dtf/tools/make_engine_reference.py > dtf/tests/EngineReference.inc
    (needs python3-mpmath)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from mpmath import mp, mpf  # noqa: E402
from reference_common import (PI_LONG_DOUBLE, amplitude, exact_grid, harmonic_coefficients,  # noqa: E402
                              header, hex_long_double, long_double, long_double_literal, phase,
                              trapezoid_sums)

mp.dps = 50

# pi and 2 pi as the engine's long doubles (significand C90FDAA22168C235).
PI_LD = PI_LONG_DOUBLE
TWO_PI_LD = PI_LD * 2


def sums(method, N, xb, xe, f, n):
    """(SSn, MSn, SCs, MCs) of harmonic n at 50 digits."""
    xs = exact_grid(N, xb, xe)
    w = 2 * mp.pi / (mpf(xe) - mpf(xb))
    y = [f(x) for x in xs]
    s = [mp.sin(n * w * x) for x in xs]
    c = [mp.cos(n * w * x) for x in xs]
    if method == 0:
        ss, sc = trapezoid_sums(y, s, c)
        return ss, mpf(0), sc, mpf(0)
    ms = mc = mpf(0)
    p = 0
    if N % 2 == 0:
        ms = (13 * (y[2] * s[2] + y[3] * s[3]) - y[1] * s[1] - y[4] * s[4]) / 24
        mc = (13 * (y[2] * c[2] + y[3] * c[3]) - y[1] * c[1] - y[4] * c[4]) / 24
        ss = (4 * y[1] * s[1] + y[0] * s[0] + y[2] * s[2]) / 3
        sc = (4 * y[1] * c[1] + y[0] * c[0] + y[2] * c[2]) / 3
        p = 3
    else:
        ss = sc = mpf(0)
    while p < N - 1:
        ss += (4 * y[p + 1] * s[p + 1] + y[p] * s[p] + y[p + 2] * s[p + 2]) / 3
        sc += (4 * y[p + 1] * c[p + 1] + y[p] * c[p] + y[p + 2] * c[p + 2]) / 3
        p += 2
    return ss + ms, ms, sc + mc, mc


def coefficients(method, N, xb, xe, f, n):
    ss, _, sc, _ = sums(method, N, xb, xe, f, n)
    a, b = harmonic_coefficients(n, ss, sc, N - 1)
    return a, b, amplitude(a, b), phase(a, b)


def lit(v):
    """A C++ long double literal with 25 significant digits."""
    return long_double_literal(v, 25)


# ---- 2. long double arithmetic ----------------------------------------------------------

def series_angles():
    """The default run's interval [-1, 1] (w = 2 pi / 2) and grid x_i = i (2/127) + (-1):
    the first harmonics and points of harmonics 3, 7 and 31 where (n w) x and n (w x)
    round to different long doubles with different rounded sines."""
    w = long_double(TWO_PI_LD / 2)
    h = long_double(mpf(2) / 127)
    out = []
    for n in (3, 7, 31):
        for i in range(128):
            x = long_double(long_double(i * h) + -1)
            right = long_double(long_double(n * w) * x)
            wrong = long_double(n * long_double(w * x))
            sin_right = long_double(mp.sin(right))
            sin_wrong = long_double(mp.sin(wrong))
            if sin_right != sin_wrong:
                out.append((n, i, x, right, wrong, sin_right, sin_wrong))
                break
    return out


def degree_phases():
    """(Pn 180) / pi against Pn (180 / pi): the first three of the phases 2 pi k / 97
    (as long doubles), k = 1, 2, ..., where the two differ."""
    k180 = long_double(mpf(180) / PI_LD)
    out = []
    k = 0
    while len(out) < 3:
        k += 1
        p = long_double(2 * mp.pi * k / 97)
        right = long_double(long_double(p * 180) / PI_LD)
        wrong = long_double(p * k180)
        if right != wrong:
            out.append((p, right, wrong))
    return out


def report_value(v):
    """The sums report's number: 15 significant digits, no trailing zeros, decimal comma
    (plain notation; the values here lie between 1e-5 and 1e15)."""
    if v == 0:
        return "0"
    t = mp.nstr(v, 15, strip_zeros=True, min_fixed=-6, max_fixed=16)
    assert "e" not in t
    if t.endswith(".0"):
        t = t[:-2]
    return t.replace(".", ",")


def main():
    cubic = lambda x: x ** 3 - 2 * x + mpf("0.5")
    print(header(__file__, ""), end="")
    print("// y = x^3 - 2x + 0.5 on [-1, 2]: {method, N, n, An, Bn, Cn, Pn} at 50 digits.")
    print("struct TEngineReferenceHarmonic {")
    print("    unsigned char method;")
    print("    int N;")
    print("    unsigned n;")
    print("    long double a, b, c, p;")
    print("};")
    print("inline constexpr TEngineReferenceHarmonic kCubicHarmonics[] = {")
    for method in (0, 1):
        for N in (10, 11):
            for n in range(3):
                a, b, c, p = coefficients(method, N, -1, 2, cubic, n)
                print(f"    {{{method}, {N}, {n}, {lit(a)}, {lit(b)}, {lit(c)}, {lit(p)}}},")
    print("};")
    print()
    print("// y = x^3 on [0, 1], N = 6, Simpson: the sums report of harmonics 0 and 1, decimal comma.")
    lines = []
    for n in range(2):
        ss, ms, sc, mc = sums(1, 6, 0, 1, lambda x: x ** 3, n)
        print(f"//   SSn{n} = {mp.nstr(ss, 20)}, MSn{n} = {mp.nstr(ms, 20)}, "
              f"SCs{n} = {mp.nstr(sc, 20)}, MCs{n} = {mp.nstr(mc, 20)}")
        lines += [f"SSn{n}={report_value(ss)}", f"MSn{n}={report_value(ms)}", f"SCs{n}={report_value(sc)}",
                  f"MCs{n}={report_value(mc)}", ""]
    print("inline constexpr const char* kSixCubesSimpsonReport[] = {")
    for line in lines:
        print(f'    "{line}",')
    print("};")
    print()
    print("// On [-1, 1] at the default run's grid x_i = i (2/127) + (-1): {n, x_i, sin((n w) x_i),")
    print("// sin(n (w x_i))}, each operation rounded to a long double, where the groupings differ.")
    print("struct TEngineReferenceAngle {")
    print("    unsigned n;")
    print("    long double x, sine, otherGrouping;")
    print("};")
    print("inline constexpr TEngineReferenceAngle kTermAngleGroupings[] = {")
    for n, i, x, right, wrong, sr, sw in series_angles():
        print(f"    {{{n}, {hex_long_double(x)}, {hex_long_double(sr)}, {hex_long_double(sw)}}},  // x_{i}")
    print("};")
    print()
    print("// {Pn, (Pn 180) / pi, Pn (180 / pi)} for the phases 2 pi k / 97 where the two differ.")
    print("struct TEngineReferencePhase {")
    print("    long double pn, degrees, otherGrouping;")
    print("};")
    print("inline constexpr TEngineReferencePhase kDegreePhaseGroupings[] = {")
    for p, right, wrong in degree_phases():
        print(f"    {{{hex_long_double(p)}, {hex_long_double(right)}, {hex_long_double(wrong)}}},")
    print("};")


if __name__ == "__main__":
    main()
