#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes run/tests/SourceReference.inc: the exact harmonics of tables made by a formula
F(X) and read from a data file, for the run tests of the table's own function.

The tables are those the run makes, bit for bit:
- a formula at N points of [Xb, Xe]: h = (Xe - Xb) / (N - 1), x_k = k*h + Xb and F(x_k),
  every operation rounded to nearest with a 64-bit significand as the 80-bit reals of the
  program round (mpmath at 64 bits): sign(X) on [-1; 1], X on [-pi; pi] (pi as the program's
  long double), abs(X) on [-1; 1] and the piecewise polynomial if(X < 0; -X*X; X*X*X) on
  [-1; 1] ((-X)*X and (X*X)*X, each product rounded);
- a data file of 100001 lines "X Y", written by the test by the same integer rule as here
  (DATA_LINE below): X = (2i - 100000) / 100000 with five decimals, Y = m_i / 10^4 with
  four, m_i a sawtooth plus the noise of a 64-bit linear congruential generator; each
  number read as the program reads it, correctly rounded to 64 bits, and the table on
  [-1; 1], the first and the last X.
A few samples are written too, and the test checks them bit for bit.

Of those samples the quadrature sums are taken exactly, on the exact grid
x_k = Xb + k (Xe - Xb) / (N - 1), w = 2 pi / (Xe - Xb), so that n w x_k = pi t_k with
t_k = 2 n (Xb / (Xe - Xb) + k / L), L = N - 1:
  SSn = sum w_k y_k sin(n w x_k), SCs = sum w_k y_k cos(n w x_k), with the weights of the
  trapezoid rule or of the Simpson scheme (reference_common.quadrature_weights),
  An = 2 SSn / L, Bn = 2 SCs / L, B0 = SCs / L, Cn = sqrt(An^2 + Bn^2) (0 where the engine
  cuts it: Cn <= 1e-12).
The sines and cosines of each harmonic are formed by rotation, z_(k+1) = z_k exp(i pi 2n/L),
in fixed point with 640 fraction bits (exp(i pi t_0) and the rotation at 700 bits by
mpmath): after 10^5 steps the error is far below 2^-600.

    python3 run/tools/make_source_reference.py > run/tests/SourceReference.inc
    (needs python3-mpmath; about half a minute)
"""
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from mpmath import mp, mpf  # noqa: E402
from reference_common import (PI_LONG_DOUBLE, amplitude, exact_literal as dec, fraction_of,  # noqa: E402
                              header, hex_long_double, long_double, quadrature_weights)

FIXED = 640  # fraction bits of the fixed-point sums
mp.prec = 256  # the cases below are formed at it (-pi exact)

# ---- the data file --------------------------------------------------------------------------

DATA_LINES = 100001
LCG_A = 6364136223846793005
LCG_C = 1442695040888963407
LCG_SEED = 20260101


def data_text():
    """The lines of the data file as (X text, Y text), the rule the test uses."""
    lines = []
    state = LCG_SEED
    for i in range(DATA_LINES):
        state = (state * LCG_A + LCG_C) % 2 ** 64
        noise = (state >> 33) % 2001 - 1000  # -0.1 ... 0.1
        saw = (i * 7) % 20000 - 10000       # -1 ... 1, 35 teeth
        m = saw + noise
        xm = 2 * i - (DATA_LINES - 1)        # X = xm / 100000
        lines.append((fixed_text(xm, 5), fixed_text(m, 4)))
    return lines


def fixed_text(m, decimals):
    """m 10^-decimals with `decimals` decimals and a point: -1.00000, 0.0375."""
    sign = "-" if m < 0 else ""
    a = abs(m)
    return "%s%d.%0*d" % (sign, a // 10 ** decimals, decimals, a % 10 ** decimals)


def read_number(text):
    """The long double the program reads from a decimal text: correctly rounded."""
    with mp.workprec(64):
        q = Fraction(text)
        # mpmath rounds a quotient of integers correctly to the working precision.
        return mpf(q.numerator) / q.denominator


# ---- the formulas ---------------------------------------------------------------------------


def sign(x):
    return mpf((x > 0) - (x < 0))


def piecewise(x):
    if x < 0:
        return (-x) * x
    return (x * x) * x


FORMULAS = {
    "sign(X)": sign,
    "X": lambda x: x,
    "abs(X)": abs,
    "if(X < 0; -X*X; X*X*X)": piecewise,
}


def formula_samples(f, N, xb, xe):
    with mp.workprec(64):
        h = (xe - xb) / (N - 1)
        xs, ys = [], []
        for k in range(N):
            x = mpf(k) * h
            x = x + xb
            xs.append(x)
            ys.append(+f(x))
        return ys


# ---- the exact harmonics --------------------------------------------------------------------


def to_fixed(v):
    """The exact long double v as an integer of FIXED fraction bits (exact: every sample here
    has no bit below 2^-FIXED)."""
    q = fraction_of(v) * 2 ** FIXED
    assert q.denominator == 1, "a sample below the fixed point's resolution"
    return q.numerator


def fixed_of(v):
    return int(mp.nint(v * mpf(2) ** FIXED))


def exact_harmonic(n, wy24, xb, W, L):
    """(SSn, SCs) * 24 * 2^(2 FIXED) of the weighted samples wy24 (integer weights times 24
    times the fixed-point samples), as integers: sum wy24_k sin(pi t_k), cos(pi t_k)."""
    with mp.workprec(FIXED + 60):
        t0 = 2 * n * xb / W                  # a Fraction
        c0 = mp.cospi(mpf(t0.numerator) / t0.denominator)
        s0 = mp.sinpi(mpf(t0.numerator) / t0.denominator)
        cr = mp.cospi(mpf(2 * n) / L)
        sr = mp.sinpi(mpf(2 * n) / L)
        zc, zs = fixed_of(c0), fixed_of(s0)
        rc, rs = fixed_of(cr), fixed_of(sr)
    ss = sc = 0
    one = FIXED
    for v in wy24:
        ss += v * zs
        sc += v * zc
        zc, zs = (zc * rc - zs * rs) >> one, (zs * rc + zc * rs) >> one
    return ss, sc


def weights24(method, N):
    """24 times the weights of the engine's rule on N points of step 1, as integers: the
    trapezoid rule, or the Simpson scheme (for an even N the four-point rule (-1, 13, 13, -1)
    / 24 on [x2, x3] and Simpson's panels from x3 on)."""
    if method == 0:
        return [12] + [24] * (N - 2) + [12]
    w = [0] * N

    def panels(start):
        for p in range(start, N - 1, 2):
            w[p] += 8
            w[p + 1] += 32
            w[p + 2] += 8
    if N % 2 == 0:
        w[0] += 8
        w[1] += 32 - 1
        w[2] += 8 + 13
        w[3] += 13
        w[4] -= 1
        panels(3)
    else:
        panels(0)
    return w


def harmonics(ys, method, xb, xe, chosen):
    N = len(ys)
    L = N - 1
    w24 = weights24(method, N)
    # The same rule as the shared one (whose thirds are rounded at the working precision).
    assert all(abs(mpf(a) - 24 * b) < mpf(2) ** -200 for a, b in zip(w24, quadrature_weights(method, N)))
    wy24 = [w24[k] * to_fixed(ys[k]) for k in range(N)]
    xbq, W = fraction_of(mpf(xb)), fraction_of(mpf(xe)) - fraction_of(mpf(xb))
    scale = mpf(24) * mpf(2) ** (2 * FIXED)
    out = []
    for n in chosen:
        ss_i, sc_i = exact_harmonic(n, wy24, xbq, W, L)
        ss, sc = mpf(ss_i) / scale, mpf(sc_i) / scale
        if n == 0:
            an, bn = mpf(0), sc / L
        else:
            an, bn = 2 * ss / L, 2 * sc / L
        cn = amplitude(an, bn)
        if cn <= mpf("1e-12"):
            cn = mpf(0)
        else:
            assert cn > mpf("1e-11"), "too close to the cut"
        out.append((n, an, bn, cn))
    return out


def chosen_harmonics(N):
    M = (N - 1) // 4
    return sorted({0, 1, 2, 3, 4, 5, 7, 10, 33, 100, M // 3, M // 2, M - 1, M})


PI = PI_LONG_DOUBLE
# (case, source text, method, N, Xb, Xe): method 0 the trapezoid rule, 1 the Simpson scheme;
# N up to 4096 by the sweep, from 4097 on by the transform.
CASES = []
for text, xb, xe in (("sign(X)", mpf(-1), mpf(1)), ("X", -PI, PI), ("abs(X)", mpf(-1), mpf(1)),
                     ("if(X < 0; -X*X; X*X*X)", mpf(-1), mpf(1))):
    for method, N in ((0, 1001), (1, 1000), (0, 4099), (1, 4100)):
        CASES.append((text, method, N, xb, xe))
DATA_CASES = [(0, DATA_LINES), (1, DATA_LINES)]
SAMPLE_CHECKS = [0, 1, 2, 499, 500, 501, 777]
DATA_SAMPLE_CHECKS = [0, 1, 2, 50000, 77777, DATA_LINES - 1]


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    out = sys.stdout
    out.write(header(__file__,
                     "{source, method, N, Xb, Xe, n, An, Bn, Cn}: exact harmonics of the samples the run",
                     "tabulates of a formula, or reads from the data file (source \"\")."))
    harm, samples = [], []
    done = set()
    for text, method, N, xb, xe in CASES:
        ys = formula_samples(FORMULAS[text], N, xb, xe)
        key = (text, N)
        if key not in done:
            done.add(key)
            for k in SAMPLE_CHECKS:
                samples.append("    {%s, %d, %s, %s, %d, %s}," % (c_string(text), N, hex_long_double(xb),
                                                                 hex_long_double(xe), k, hex_long_double(ys[k])))
        for n, an, bn, cn in harmonics(ys, method, xb, xe, chosen_harmonics(N)):
            harm.append("    {%s, %d, %d, %s, %s, %d, %s, %s, %s}," % (
                c_string(text), method, N, hex_long_double(xb), hex_long_double(xe), n, dec(an), dec(bn), dec(cn)))
        sys.stderr.write("%s method %d N %d done\n" % (text, method, N))
    lines = data_text()
    ys = [read_number(y) for _, y in lines]
    xb, xe = read_number(lines[0][0]), read_number(lines[-1][0])
    assert xb == -1 and xe == 1
    for k in DATA_SAMPLE_CHECKS:
        samples.append("    {\"\", %d, %s, %s, %d, %s}," % (DATA_LINES, hex_long_double(xb), hex_long_double(xe), k,
                                                        hex_long_double(ys[k])))
    for method, N in DATA_CASES:
        for n, an, bn, cn in harmonics(ys, method, xb, xe, sorted(set(chosen_harmonics(N)) | {35, 70})):
            harm.append("    {\"\", %d, %d, %s, %s, %d, %s, %s, %s}," % (
                method, N, hex_long_double(xb), hex_long_double(xe), n, dec(an), dec(bn), dec(cn)))
        sys.stderr.write("data method %d done\n" % method)
    out.write("const TSourceHarmonic kSourceHarmonics[] = {\n" + "\n".join(harm) + "\n};\n")
    out.write("// {source, N, Xb, Xe, k, y_k}: samples as the run makes them, bit for bit.\n")
    out.write("const TSourceSample kSourceSamples[] = {\n" + "\n".join(samples) + "\n};\n")


if __name__ == "__main__":
    main()
