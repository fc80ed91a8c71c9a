#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes dtf/tests/PartialSumsReference.inc: exact values of the series cut to its first
K harmonics, S_K, and of its Fejer means, sigma_K, at a few table points of the window's
default polynomial, for PartialSumsTest.cpp.

The samples and the quadrature weights are those of dtf/tools/make_transform_reference.py
(the program's samples bit for bit; the trapezoid rule or the Simpson scheme). With
L = N - 1 and the exact grid x_k = Xb + k (Xe - Xb) / L, the harmonics of those samples
give, in closed form (mpmath at 192 bits):
  S_K(x_j)     = 1/L sum_k w_k y_k D_K(j - k),  D_K(m) = sin((2K + 1) pi m / L) / sin(pi m / L), D_K(0) = 2K + 1,
  sigma_K(x_j) = 1/L sum_k w_k y_k F_K(j - k),  F_K(m) = sin(K pi m / L)^2 / (K sin(pi m / L)^2), F_K(0) = K,
less the mean B0 = 1/L sum_k w_k y_k where the engine cuts it to 0 (|B0| <= 1e-12).

Run: python3 dtf/tools/make_partial_sums_reference.py > dtf/tests/PartialSumsReference.inc
(needs mpmath: apt-get install python3-mpmath; a few seconds).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from mpmath import mp, mpf  # noqa: E402
from reference_common import exact_literal as dec, header, weighted_default_samples  # noqa: E402

CASES = [  # (method, N, K): 0 trapezoid, 1 Simpson
    (0, 129, 1), (0, 129, 5), (0, 129, 20),
    (1, 129, 5), (1, 130, 7),
    (0, 4099, 100), (1, 4100, 300),
    (0, 20001, 300), (1, 20001, 1000), (1, 20000, 400),
]


def points_of(N):
    L = N - 1
    return sorted({0, 1, 2, L // 3, L // 2, N - 2, N - 1})


def main():
    mp.prec = 192
    out = sys.stdout
    out.write(header(__file__,
                     "{method, N, K, j, S_K(x_j), sigma_K(x_j)}: exact, of the default polynomial's samples."))
    out.write("const TPartialReference kPartialReference[] = {\n")
    for method, N, K in CASES:
        ys, wy = weighted_default_samples(method, N)
        L = N - 1
        mean = mp.fsum(wy) / L
        cut = abs(mean) <= mpf("1e-12")
        for j in points_of(N):
            s_terms, f_terms = [], []
            for k in range(N):
                m = (j - k) % L
                if m == 0:
                    d, f = mpf(2 * K + 1), mpf(K)
                else:
                    den = mp.sinpi(mpf(m) / L)
                    d = mp.sinpi(mpf((2 * K + 1) * m) / L) / den
                    f = (mp.sinpi(mpf(K * m) / L) / den) ** 2 / K
                s_terms.append(wy[k] * d)
                f_terms.append(wy[k] * f)
            s = mp.fsum(s_terms) / L
            f = mp.fsum(f_terms) / L
            if cut:
                s -= mean
                f -= mean
            out.write("    {%d, %d, %d, %d, %s, %s},\n" % (method, N, K, j, dec(s), dec(f)))
        sys.stderr.write("method %d N %d K %d done\n" % (method, N, K))
    out.write("};\n")


if __name__ == "__main__":
    main()
