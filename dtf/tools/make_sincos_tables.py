#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes dtf/sincos/SinCosTables.inc: the constants of the long double sine-cosine kernel.

  * kTwoOverPiWords: the binary digits of 2/pi, 64 to a word, after two zero words
    (the argument reduction reads a 256-bit window of them at a bit offset that
    follows the exponent of the argument; the zero words serve arguments below 2^65);
  * kPiOver4FixedHi/Lo: floor(pi/4 * 2^128), the fixed-point pi/2 of the last step;
  * the polynomials, in z = r^2 on |r| <= pi/4:
        sin r = r + r^3 * (-1/6 + z * (PS[0] + z * PS[1] + ... + z^6 * PS[6])),
        cos r = 1 - z/2 + z^2 * (1/24 + z * (PC[0] + z * PC[1] + ... + z^5 * PC[5])),
    with -1/6 and 1/24 as sums of two doubles and every other coefficient a double.
    The coefficients are fitted one at a time, lowest first: a least-squares fit of the
    relative error of sin r (cos r) on 400 points for the coefficients still free, the
    lowest of them rounded to double, the rest fitted again. The script then measures
    the largest relative error of the rounded polynomials on 4000 points.

Run: python3 dtf/tools/make_sincos_tables.py > dtf/sincos/SinCosTables.inc
(needs mpmath: apt-get install python3-mpmath).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
import mpmath  # noqa: E402
from mpmath import mp, mpf  # noqa: E402
from reference_common import header, round_to_bits  # noqa: E402

mp.prec = 300

WORDS = 262            # 2/pi bits for every finite long double exponent (see FastSinCos.h)
SIN_TERMS = 7
COS_TERMS = 6
R = mp.pi / 4 * (1 + mpf(2) ** -40)


def to_double(x):
    return round_to_bits(x, 53)


def hex_double(x):
    x = to_double(x)
    sign, man, exp, bc = x._mpf_
    # normalise to 1.xxx (52 fraction bits)
    man <<= 53 - bc
    exp -= 53 - bc
    frac = man - (1 << 52)
    return "%s0x1.%013xp%d" % ("-" if sign else "", frac, exp + 52)


def fit(kind, terms):
    grid = [R * mpf(i) / 400 for i in range(1, 401)]
    fixed = []

    def lead(r):
        z = r * r
        return r - r ** 3 / 6 if kind == "sin" else 1 - z / 2 + z * z / 24

    def basis(r, k):
        z = r * r
        return r ** 3 * z ** (k + 1) if kind == "sin" else z * z * z ** (k + 1)

    def exact(r):
        return mp.sin(r) if kind == "sin" else mp.cos(r)

    for j in range(terms):
        rows, rhs = [], []
        for r in grid:
            ex = exact(r)
            base = lead(r) + sum(basis(r, k) * fixed[k] for k in range(j))
            rows.append([basis(r, k) / ex for k in range(j, terms)])
            rhs.append((ex - base) / ex)
        sol, _ = mpmath.qr_solve(mpmath.matrix(rows), mpmath.matrix(rhs))
        fixed.append(to_double(sol[0]))
    worst = mpf(0)
    for i in range(1, 4001):
        r = R * i / 4000
        ap = lead(r) + sum(basis(r, k) * fixed[k] for k in range(terms))
        worst = max(worst, abs(ap - exact(r)) / abs(exact(r)))
    return fixed, worst * mpf(2) ** 64


def main():
    out = sys.stdout
    with mp.workprec(64 * WORDS + 128):
        B = int(mpmath.floor(2 / mp.pi * mpf(2) ** (64 * WORDS)))
        K = int(mpmath.floor(mp.pi / 4 * mpf(2) ** 128))
    words = [0, 0] + [(B >> (64 * (WORDS - 1 - k))) & (2 ** 64 - 1) for k in range(WORDS)]
    out.write(header(__file__, ""))
    out.write("inline constexpr int kTwoOverPiWordCount = %d;\n" % len(words))
    out.write("// Two zero words, then the bits of 2/pi after the binary point.\n")
    out.write("inline constexpr std::uint64_t kTwoOverPiWords[kTwoOverPiWordCount] = {\n")
    for i in range(0, len(words), 4):
        out.write("    " + ", ".join("0x%016XULL" % w for w in words[i:i + 4]) + ",\n")
    out.write("};\n\n")
    out.write("// floor(pi/4 * 2^128), high and low word.\n")
    out.write("inline constexpr std::uint64_t kPiOver4FixedHi = 0x%016XULL;\n" % (K >> 64))
    out.write("inline constexpr std::uint64_t kPiOver4FixedLo = 0x%016XULL;\n\n" % (K & (2 ** 64 - 1)))
    for kind, name, terms, lead in (("sin", "Sin", SIN_TERMS, mpf(-1) / 6),
                                    ("cos", "Cos", COS_TERMS, mpf(1) / 24)):
        coeffs, worst = fit(kind, terms)
        hi = to_double(lead)
        lo = to_double(lead - hi)
        sys.stderr.write("%s: largest relative error of the polynomial %s * 2^-64\n"
                         % (kind, mpmath.nstr(worst, 4)))
        out.write("// %s: %s = k%sLeadHi + k%sLeadLo; the further coefficients lowest first.\n"
                  % (kind, "-1/6" if kind == "sin" else "1/24", name, name))
        out.write("// Largest relative error of the polynomial on [0, pi/4]: %s * 2^-64.\n"
                  % mpmath.nstr(worst, 3))
        out.write("inline constexpr double k%sLeadHi = %s;\n" % (name, hex_double(hi)))
        out.write("inline constexpr double k%sLeadLo = %s;\n" % (name, hex_double(lo)))
        out.write("inline constexpr double k%sPoly[%d] = {\n" % (name, len(coeffs)))
        for c in coeffs:
            out.write("    %s,\n" % hex_double(c))
        out.write("};\n\n")


if __name__ == "__main__":
    main()
