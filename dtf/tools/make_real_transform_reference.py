#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes tests/RealTransformReference.inc: exact values of the real transforms of
dtf/RealTransform.h, forward and backward, on samples and coefficients the test makes
bit for bit, at the lengths where the four steps are checked.

Samples, coefficients: H(a, m, c) = ((a m + c) mod 2^32) / 2^32 - 1/2, exact in a
long double:
  f_k = H(k, 2654435761, 12345) for k < L;
  X_n = H(n, 2246822519, 7) + i H(n, 3266489917, 11) for 0 < n < L / 2, X_0 = H(0, 2246822519, 7).
Values:
  F_n = sum over k < L of f_k e^(-2 pi i n k / L) at a few n <= L / 2;
  s_k = X_0 + 2 Re sum over 0 < n < L / 2 of X_n e^(2 pi i n k / L) at a few k < L.
The sums are taken in integers: every sample is an integer over 2^32, and the unit roots
are rounded to 2^-160 (mpmath at 256 bits), far below the 64-bit significands the test
compares.

Run: python3 make_real_transform_reference.py > ../tests/RealTransformReference.inc
(needs mpmath: apt-get install python3-mpmath; about a minute).
"""
import math
import sys

from mpmath import mp, mpf

# Lengths: two squares (16 x 16, 100 x 100), unequal factors (32 x 64, 105 x 143), the
# smallest first factor (16 x 1021), and the default length from which the four steps
# are taken, 2^19 (512 x 512).
LENGTHS = [512, 4096, 20000, 30030, 32672, 524288]
SCALE_BITS = 160


def H(a, m, c):
    return ((a * m + c) % 2**32) - 2**31  # over 2^32


def factors(L):
    M = L // 2
    n1 = math.isqrt(M)
    while n1 > 1 and M % n1:
        n1 -= 1
    return n1, M // n1


def roots(L):
    """cos and sin of 2 pi m / L for m < L, times 2^SCALE_BITS, rounded (by octants)."""
    scale = mpf(2) ** SCALE_BITS
    cos, sin = [0] * L, [0] * L
    eighth = L // 8
    for m in range(eighth + 1):
        c, s = mp.cospi(mpf(2 * m) / L), mp.sinpi(mpf(2 * m) / L)
        ci, si = int(mp.nint(c * scale)), int(mp.nint(s * scale))
        # the angle's images under the octant's symmetries (L is a multiple of 8 or not)
        for mm, cc, ss in ((m, ci, si), (L // 4 - m, si, ci), (L // 4 + m, -si, ci), (L // 2 - m, -ci, si),
                           (L // 2 + m, -ci, -si), (3 * L // 4 - m, -si, -ci), (3 * L // 4 + m, si, -ci),
                           (L - m, ci, -si)):
            if L % 8 == 0 and 0 <= mm < L:
                cos[mm], sin[mm] = cc, ss
    if L % 8:
        for m in range(L):
            cos[m] = int(mp.nint(mp.cospi(mpf(2 * m) / L) * scale))
            sin[m] = int(mp.nint(mp.sinpi(mpf(2 * m) / L) * scale))
    return cos, sin


def dec(num, bits):
    """num / 2^bits to 30 significant digits, as a C long double literal."""
    v = mpf(num) / mpf(2) ** bits
    return mp.nstr(v, 30, strip_zeros=False, min_fixed=-5, max_fixed=8) + "L"


def main():
    mp.prec = 256
    out = sys.stdout
    out.write("// SPDX-License-Identifier: GPL-3.0-or-later\n")
    out.write("// Made by dtf/tools/make_real_transform_reference.py; do not edit.\n")
    fwd, bwd = [], []
    for L in LENGTHS:
        M = L // 2
        n1, n2 = factors(L)
        cos, sin = roots(L)
        f = [H(k, 2654435761, 12345) for k in range(L)]
        ns = sorted({0, 1, 2, 3, n1 - 1, n1, n1 + 1, n2, M // 2 - 1, M // 2, M // 2 + 1, M - 1, M, (M * 5) // 7})
        for n in ns:
            re = im = 0
            for k in range(L):
                e = n * k % L
                re += f[k] * cos[e]
                im -= f[k] * sin[e]
            fwd.append("    {%d, %d, %s, %s}," % (L, n, dec(re, 32 + SCALE_BITS), dec(im, 32 + SCALE_BITS)))
        xr = [H(n, 2246822519, 7) for n in range(M)]
        xi = [H(n, 3266489917, 11) if n else 0 for n in range(M)]
        ks = sorted({0, 1, 2, 3, n2 - 1, n2, M - 1, M, M + 1, L - 1, (L * 3) // 11})
        for k in ks:
            total = 0
            for n in range(1, M):
                e = n * k % L
                total += xr[n] * cos[e] - xi[n] * sin[e]
            total = 2 * total + (xr[0] << SCALE_BITS)
            bwd.append("    {%d, %d, %s}," % (L, k, dec(total, 32 + SCALE_BITS)))
        sys.stderr.write("L %d done\n" % L)
    out.write("// {L, n, Re F_n, Im F_n}: the exact forward transform of f at harmonic n.\n")
    out.write("const TRealForwardReference kRealForwardReference[] = {\n" + "\n".join(fwd) + "\n};\n")
    out.write("// {L, k, s_k}: the exact backward transform of X at sample k.\n")
    out.write("const TRealBackwardReference kRealBackwardReference[] = {\n" + "\n".join(bwd) + "\n};\n")


if __name__ == "__main__":
    main()
