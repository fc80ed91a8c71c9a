#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes dtf/tests/ConvergenceReference.inc: exact values of the error curves, the largest
and the root-mean-square error of S_K and of sigma_K against the table at every table
point, for a few K of the window's default polynomial, for PartialSumsTest.cpp (the rows
of the table of the curves that the convergence export prints).

The samples and the quadrature weights are those of dtf/tools/make_transform_reference.py
(the program's samples bit for bit; the trapezoid rule or the Simpson scheme). With
L = N - 1, the exact grid x_k = Xb + k (Xe - Xb) / L and the exact sums
  Cs_n = sum_k w_k y_k cos(2 pi n k / L),  Sn_n = sum_k w_k y_k sin(2 pi n k / L),
the harmonics of those samples give (mpmath at 192 bits; the offset of the grid cancels)
  S_K(x_j)     = B0 + 2/L sum over n = 1 .. K of (Cs_n cos(2 pi n j / L) + Sn_n sin(2 pi n j / L)),
  sigma_K(x_j) = B0 + 2/L sum over n = 1 .. K - 1 of (1 - n/K) (the same term),
B0 = Cs_0 / L; a harmonic of amplitude 2/L |Cs_n + i Sn_n| <= 1e-12 (B0: |B0| <= 1e-12) is
cut to 0 as the engine cuts it. Then
  max_abs = max over j of |S_K(x_j) - y_j|,  rms = sqrt(sum over j of (S_K(x_j) - y_j)^2 / N),
and the same of sigma_K, over the N table points.

Run: python3 dtf/tools/make_convergence_reference.py > dtf/tests/ConvergenceReference.inc
(needs mpmath: apt-get install python3-mpmath; a few seconds).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from mpmath import mp, mpf  # noqa: E402
from reference_common import exact_literal as dec, header, weighted_default_samples  # noqa: E402

CASES = [  # (method, N, the K of the grid): 0 trapezoid, 1 Simpson
    (0, 130, [1, 2, 7, 32]),
    (1, 129, [1, 3, 16, 32]),
    (0, 1201, [1, 5, 40, 256, 300]),
]
CUT = mpf("1e-12")


def main():
    mp.prec = 192
    out = sys.stdout
    out.write(header(__file__,
                     "{method, N, K, max_abs(S_K), rms(S_K), max_abs(sigma_K), rms(sigma_K)}: exact, of the",
                     "default polynomial's samples at its N table points."))
    out.write("const TConvergenceReference kConvergenceReference[] = {\n")
    for method, N, Ks in CASES:
        ys, wy = weighted_default_samples(method, N)
        L = N - 1
        cos_t = [mp.cospi(mpf(2 * m) / L) for m in range(L)]
        sin_t = [mp.sinpi(mpf(2 * m) / L) for m in range(L)]
        top = max(Ks)
        a, b = [mpf(0)] * (top + 1), [mpf(0)] * (top + 1)
        for n in range(top + 1):
            a[n] = mp.fsum(wy[k] * cos_t[(n * k) % L] for k in range(N)) * 2 / L
            b[n] = mp.fsum(wy[k] * sin_t[(n * k) % L] for k in range(N)) * 2 / L
            if n > 0 and mp.sqrt(a[n] ** 2 + b[n] ** 2) <= CUT:
                a[n] = b[n] = mpf(0)
        mean = a[0] / 2
        if abs(mean) <= CUT:
            mean = mpf(0)
        for K in Ks:
            s_err, f_err = [], []
            for j in range(N):
                terms = [a[n] * cos_t[(n * j) % L] + b[n] * sin_t[(n * j) % L] for n in range(1, K + 1)]
                s = mean + mp.fsum(terms)
                f = mean + mp.fsum(t * (1 - mpf(n) / K) for n, t in zip(range(1, K + 1), terms))
                s_err.append(s - ys[j])
                f_err.append(f - ys[j])

            def stats(errors):
                return max(abs(e) for e in errors), mp.sqrt(mp.fsum(e * e for e in errors) / N)

            sm, sr = stats(s_err)
            fm, fr = stats(f_err)
            out.write("    {%d, %d, %d, %s, %s, %s, %s},\n" % (method, N, K, dec(sm), dec(sr), dec(fm), dec(fr)))
        sys.stderr.write("method %d N %d done\n" % (method, N))
    out.write("};\n")


if __name__ == "__main__":
    main()
