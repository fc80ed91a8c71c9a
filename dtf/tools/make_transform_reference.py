#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes tests/TransformReference.inc: harmonics and series values of the window's
default polynomial, for the accuracy test of the engine's two summations (the sweep
and the fast Fourier transform).

The polynomial is the window's default, C = 0,8; 1,2; -3; -0,8; 1; -0,4, on [-1, 1] and
on intervals whose ratio Xb / (Xe - Xb) is no small binary fraction ([1, 4]: 1/3) or is
large ([10, 12]: 5), so that the angle n w x_k = 2 pi n (Xb / (Xe - Xb) + k / L) takes
its accuracy from every bit of that ratio. Its samples are those the run tabulates: x_k = k*h + Xb and P(x_k) by the power sum
(term = C_i * X^i, sum = term + sum, X^(i+1) = X^i * X), every operation rounded to
nearest with a 64-bit significand as the 80-bit reals of the program round, so the table
holds the harmonics of exactly the samples the engine gets (a few samples are written
too, and the test checks them bit for bit).

Of those samples the script takes the quadrature sums exactly (mpmath at 192 bits) on
the exact grid x_k = Xb + k (Xe - Xb) / (N - 1), w = 2 pi / (Xe - Xb):
  SSn = sum w_k y_k sin(n w x_k), SCs = sum w_k y_k cos(n w x_k), with the weights of the
  trapezoid rule (1/2, 1, ..., 1, 1/2) or of the Simpson scheme (for even N the
  four-point rule on [x2, x3]), An = 2 SSn / (N - 1), Bn = 2 SCs / (N - 1),
  B0 = SCs / (N - 1), Cn = sqrt(An^2 + Bn^2);
the engine takes an amplitude Cn <= 1e-12 for rounding noise and cuts it to 0 (Pn := 0),
which happens here to the mean under the Simpson scheme (its exact value is about 1e-14
for N = 4099); the table then has Cn = 0 and the series goes without that term. The
series S(x_j) = B0 + sum over n = 1 .. M of (An sin(n w x_j) + Bn cos(n w x_j)),
M = (N - 1) div 4, at a few table points j, through the closed form of the kernel:
  S(x_j) = 1/L sum_k w_k y_k D(j - k), D(m) = sin((2M + 1) pi m / L) / sin(pi m / L),
  D(0) = 2M + 1, L = N - 1.

Run: python3 make_transform_reference.py > ../tests/TransformReference.inc
(needs mpmath: apt-get install python3-mpmath; about two minutes).
"""
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from mpmath import mp, mpf  # noqa: E402
from reference_common import (amplitude, exact_literal as dec, harmonic_coefficients, header,  # noqa: E402
                              hex_long_double, program_samples, quadrature_weights)

CASES = [  # (method, N, Xb, Xe): 0 trapezoid, 1 Simpson
    (0, 4099, -1, 1), (0, 20001, -1, 1),
    (1, 4099, -1, 1), (1, 20001, -1, 1), (1, 4100, -1, 1), (1, 20000, -1, 1),
    (0, 20001, 1, 4), (1, 20000, 1, 4),
    (0, 4099, 10, 12), (1, 4100, 10, 12),
    # The smallest tables, where the automatic choice never takes the transform.
    (0, 6, "-1.5", 2), (1, 12, "-1.5", 2),
]
SAMPLE_CHECKS = [0, 1, 2, 777, 1234]


def harmonics_of(N, xb, xe):
    M = (N - 1) // 4
    chosen = {0, 1, 2, 3, 7, 100, M // 2, M - 1, M}
    if N < 100:
        return list(range(M + 1))
    if (xb, xe) != (-1, 1):
        # Where the amplitude is still large and n already counts: an error in the
        # angle's turns grows with n.
        chosen |= {20, 34, 45, 58, 61, 250, 1000}
    return sorted(chosen)


def points_of(N):
    L = N - 1
    if N < 100:
        return list(range(N))
    return sorted({0, 1, 2, L // 3, L // 2, N - 2, N - 1})


def num(v):
    """An interval end (an integer or a binary fraction) as a C++ literal."""
    return str(v.numerator) if v.denominator == 1 else "%sL" % float(v)


def main():
    mp.prec = 192
    out = sys.stdout
    out.write(header(__file__,
                     "{method, N, Xb, Xe, n, An, Bn, Cn}: exact harmonics of the default polynomial's samples."))
    harm_lines, series_lines, sample_lines = [], [], []
    sample_done = set()
    for method, N, xb_text, xe in CASES:
        xb = Fraction(xb_text)
        ys = program_samples(N, xb, xe)
        if (N, xb, xe) not in sample_done:
            sample_done.add((N, xb, xe))
            for k in SAMPLE_CHECKS if N > max(SAMPLE_CHECKS) else range(N):
                sample_lines.append("    {%d, %s, %d, %d, %s}," % (N, num(xb), xe, k, hex_long_double(ys[k])))
        w = quadrature_weights(method, N)
        L = N - 1
        M = L // 4
        wy = [w[k] * ys[k] for k in range(N)]
        cut = {}  # harmonics cut to 0: n -> (An, Bn)
        W = xe - xb

        def turns2(n, k):
            """n w x_k / pi = 2 n (Xb L + k W) / (W L), rounded once."""
            t = 2 * n * (xb * L + k * W) / (W * L)
            return mpf(t.numerator) / t.denominator

        for n in harmonics_of(N, xb, xe):
            ss = mp.fsum(wy[k] * mp.sinpi(turns2(n, k)) for k in range(N))
            sc = mp.fsum(wy[k] * mp.cospi(turns2(n, k)) for k in range(N))
            an, bn = harmonic_coefficients(n, ss, sc, L)
            cn = amplitude(an, bn)
            if cn <= mpf("1e-12"):
                assert n == 0, "only the mean may be cut"
                cut[n] = (an, bn)
                cn = mpf(0)
            else:
                assert cn > mpf("1e-9"), "too close to the cut"
            harm_lines.append("    {%d, %d, %s, %d, %d, %s, %s, %s}," % (method, N, num(xb), xe, n, dec(an), dec(bn), dec(cn)))
        for j in points_of(N):
            total = mpf(0)
            terms = []
            for k in range(N):
                m = (j - k) % L
                if m == 0:
                    d = mpf(2 * M + 1)
                else:
                    d = mp.sinpi(mpf((2 * M + 1) * m) / L) / mp.sinpi(mpf(m) / L)
                terms.append(wy[k] * d)
            total = mp.fsum(terms) / L
            for n, (an, bn) in cut.items():
                total -= an * mp.sinpi(turns2(n, j)) + bn * mp.cospi(turns2(n, j))
            series_lines.append("    {%d, %d, %s, %d, %d, %s}," % (method, N, num(xb), xe, j, dec(total)))
        sys.stderr.write("method %d N %d [%s, %d] done\n" % (method, N, num(xb), xe))
    out.write("const TReferenceHarmonic kReferenceHarmonics[] = {\n" + "\n".join(harm_lines) + "\n};\n")
    out.write("// {method, N, Xb, Xe, j, S(x_j)}: the exact series of those harmonics at table point j.\n")
    out.write("const TReferenceSeries kReferenceSeries[] = {\n" + "\n".join(series_lines) + "\n};\n")
    out.write("// {N, Xb, Xe, k, y_k}: samples as the program computes them, bit for bit.\n")
    out.write("const TReferenceSample kReferenceSamples[] = {\n" + "\n".join(sample_lines) + "\n};\n")


if __name__ == "__main__":
    main()
