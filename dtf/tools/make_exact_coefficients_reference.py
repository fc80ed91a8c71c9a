#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes dtf/tests/ExactCoefficientsReference.inc: the Fourier coefficients of continuous
polynomials on [Xb, Xe], for ExactCoefficientsTest.cpp, in the three extensions of
dtf/ExactCoefficients.h (L = Xe - Xb, every integral over [Xb, Xe]):
  period: An = 2/L Int P sin(2 pi n x / L), Bn = 2/L Int P cos(2 pi n x / L), B0 = 1/L Int P;
  even:   Bn = 2/L Int P cos(pi n (x - Xb) / L), An = 0, B0 = 1/L Int P;
  odd:    An = 2/L Int P sin(pi n (x - Xb) / L), Bn = 0, B0 = 0;
and Cn = sqrt(An^2 + Bn^2), Pn in [0, 2 pi) with sin Pn = Bn / Cn, cos Pn = An / Cn.

The coefficients and the ends are the Extended values the test reads from the same decimal
texts (each rounded to a 64-bit significand here, exactly as the compiler rounds the
literal), taken as exact rationals. With y = x - Xb the polynomial is shifted exactly
(fractions), Q(y) = P(Xb + y), and every power is integrated over [0, L] by its
antiderivative, Int_0^L y^k e^(i v y) dy = [e^(i v y) sum_m (-1)^m k!/(k-m)! y^(k-m) / (i v)^(m+1)],
with v = 2 pi n / L (then times e^(i v Xb)) or v = pi n / L; the terms cancel heavily
for small n and high degree, so the sums are taken at 800 bits and checked against the same
at 1000 bits (they must agree to 45 digits). Scale = sum_j |r_j| for R(u) = P(c + a u),
c = (Xb + Xe)/2, a = L/2 (exact), the scale of the error bound.

Run: python3 dtf/tools/make_exact_coefficients_reference.py > dtf/tests/ExactCoefficientsReference.inc
(needs mpmath: apt-get install python3-mpmath; a few seconds).
"""
import os
import random
import sys
from fractions import Fraction
from math import comb

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from mpmath import mp, mpf, mpc  # noqa: E402
from reference_common import (DEFAULT_COEFFS, amplitude, fraction_of, header, long_double,  # noqa: E402
                              long_double_literal, phase)

EXTENSIONS = ["Period", "Even", "Odd"]


def extended(text):
    """The long double nearest to a decimal text, as an exact fraction."""
    return fraction_of(long_double(text))


def random_coeffs(seed, degree):
    rng = random.Random(seed)
    return [f"{rng.randint(-99, 99) / 10:.1f}" for _ in range(degree + 1)]


def shifted_power(degree, centre_text):
    """(X - centre)^degree expanded: exact binary coefficients for a binary centre."""
    c = Fraction(centre_text)
    values = [comb(degree, k) * (-c) ** (degree - k) for k in range(degree + 1)]
    texts = [fraction_text(v) for v in values]
    assert all(extended(t) == v for t, v in zip(texts, values)), "not exact in 64 bits"
    return texts


def fraction_text(f):
    """An exact decimal text of a binary fraction (the test's literal)."""
    if f.denominator == 1:
        return str(f.numerator)
    digits = 0
    while (f * 10 ** digits).denominator != 1:
        digits += 1
    n = f * 10 ** digits
    sign = "-" if n < 0 else ""
    s = str(abs(n.numerator)).rjust(digits + 1, "0")
    return f"{sign}{s[:-digits]}.{s[-digits:]}"


# (name, coefficient texts C0 .. Cd, Xb text, Xe text, harmonics)
SMALL_AND_LARGE = [0, 1, 2, 3, 4, 5, 6, 7, 9, 13, 20, 50, 333, 10000, 1000003]
CASES = [
    ("constant", ["2.5"], "-1", "1", [0, 1, 2, 3]),
    ("line", ["0.8", "-1.2"], "0", "1", [0, 1, 2, 5, 1000]),
    ("default", list(DEFAULT_COEFFS), "-1", "1", SMALL_AND_LARGE),
    ("default on [0.1; 0.7]", list(DEFAULT_COEFFS), "0.1", "0.7", SMALL_AND_LARGE),
    ("degree 9 on [2; 5]", random_coeffs(9, 9), "2", "5", SMALL_AND_LARGE),
    ("degree 20 on [2; 5]", random_coeffs(20, 20), "2", "5", SMALL_AND_LARGE),
    ("degree 20 on [-7; -1]", random_coeffs(21, 20), "-7", "-1", SMALL_AND_LARGE),
    ("degree 20 on [-1e3; 1e3]", random_coeffs(22, 20), "-1e3", "1e3", SMALL_AND_LARGE),
    ("degree 20 on [-1; 1]", random_coeffs(23, 20), "-1", "1", SMALL_AND_LARGE),
    ("(X - 3.5)^16 on [2; 5]", shifted_power(16, "3.5"), "2", "5", SMALL_AND_LARGE),
    ("degree 14 on [1000; 1001.5]", random_coeffs(24, 14), "1000", "1001.5", SMALL_AND_LARGE),
    # The quadrature's error slopes: smooth, P(Xb) != P(Xe) and P'(Xb) != P'(Xe).
    ("slopes", ["1", "0.5", "-0.25", "0.125"], "-1", "2", [1, 2, 3]),
]


def exact_values(coeffs, xb, xe, extension, ns):
    L = xe - xb
    # Q(y) = P(xb + y), exactly.
    q = [Fraction(0)] * len(coeffs)
    for k, ck in enumerate(coeffs):
        for j in range(k + 1):
            q[j] += ck * comb(k, j) * xb ** (k - j)
    Lm = mpf(L.numerator) / L.denominator
    xbm = mpf(xb.numerator) / xb.denominator
    qm = [mpf(v.numerator) / v.denominator for v in q]
    rows = []
    for n in ns:
        if n == 0:
            mean = sum(qm[k] * Lm ** (k + 1) / (k + 1) for k in range(len(qm))) / Lm
            rows.append((mpf(0), mpf(0) if extension == "Odd" else mean))
            continue
        v = (2 if extension == "Period" else 1) * mp.pi * n / Lm
        iv = mpc(0, v)
        e_end = mp.expj(v * Lm)
        total = mpc(0)
        for k in range(len(qm)):
            if qm[k] == 0:
                continue
            # [e^(i v y) sum_m (-1)^m k!/(k-m)! y^(k-m) / (i v)^(m+1)] from 0 to L.
            s_end, s_start = mpc(0), mpc(0)
            fall = mpf(1)
            for m in range(k + 1):
                term = (-1) ** m * fall / iv ** (m + 1)
                s_end += term * Lm ** (k - m)
                if k - m == 0:
                    s_start += term
                fall *= k - m
            total += qm[k] * (e_end * s_end - s_start)
        if extension == "Period":
            total *= mp.expj(v * xbm)
        total *= 2 / Lm
        an, bn = total.imag, total.real
        if extension == "Even":
            an = mpf(0)
        elif extension == "Odd":
            bn = mpf(0)
        rows.append((an, bn))
    return rows


def scale_of(coeffs, xb, xe):
    c, a = (xb + xe) / 2, (xe - xb) / 2
    r = [Fraction(0)] * len(coeffs)
    for k, ck in enumerate(coeffs):
        for j in range(k + 1):
            r[j] += ck * comb(k, j) * c ** (k - j) * a ** j
    return sum(abs(v) for v in r)


def literal(x):
    return long_double_literal(x, 36, min_fixed=-4, max_fixed=6, strip_zeros=False)


def main():
    out = sys.stdout
    out.write(header(__file__, "The polynomials: {name, Xb, Xe, scale sum |r_j|, C0 .. Cd}."))
    out.write("const TExactPolynomial kExactPolynomials[] = {\n")
    for name, ctexts, xbt, xet, _ in CASES:
        coeffs = [extended(t) for t in ctexts]
        xb, xe = extended(xbt), extended(xet)
        mp.prec = 200
        s = scale_of(coeffs, xb, xe)
        texts = ", ".join(t + "L" for t in ctexts)
        out.write(f'    {{"{name}", {xbt}L, {xet}L, {literal(mpf(s.numerator) / s.denominator)}, {{{texts}}}}},\n')
    out.write("};\n\n")
    out.write("// {polynomial, extension, n, An, Bn, Cn, Pn}: exact, of the Extended coefficients and ends.\n")
    out.write("const TExactReference kExactReference[] = {\n")
    for index, (name, ctexts, xbt, xet, ns) in enumerate(CASES):
        coeffs = [extended(t) for t in ctexts]
        xb, xe = extended(xbt), extended(xet)
        for extension in EXTENSIONS:
            mp.prec = 800
            rows = exact_values(coeffs, xb, xe, extension, ns)
            mp.prec = 1000
            check = exact_values(coeffs, xb, xe, extension, ns)
            s = scale_of(coeffs, xb, xe)
            # Below 1e-80 of the scale a value is taken for an exact zero (a constant's harmonics).
            floor = mpf(s.numerator) / s.denominator * mpf(10) ** -80
            for (a1, b1), (a2, b2) in zip(rows, check):
                size = max(abs(a2), abs(b2), floor)
                assert abs(a1 - a2) <= size * mpf(10) ** -45 and abs(b1 - b2) <= size * mpf(10) ** -45, name
            rows = [tuple(v if abs(v) > floor else mpf(0) for v in row) for row in rows]
            mp.prec = 200
            for n, (an, bn) in zip(ns, rows):
                cn = amplitude(an, bn)
                pn = phase(an, bn) if cn != 0 else mpf(0)
                out.write(f"    {{{index}, TDTFExtension::{extension}, {n}, {literal(an)}, {literal(bn)}, "
                          f"{literal(cn)}, {literal(pn)}}},\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
