#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes poly/tests/MaclaurinReference.inc: the arcsin Maclaurin coefficients
(2n)! / (4^n (n!)^2 (2n+1)), n = 0 ... 127 (powers 1, 3, ..., 255), each rounded half up
to 15 significant digits with exact rational arithmetic. The test reads each as a C++
long double literal, that is the long double nearest to the 15-digit decimal.

    python3 poly/tools/make_maclaurin_reference.py > poly/tests/MaclaurinReference.inc
"""
import os
import sys
from fractions import Fraction
from math import factorial

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from reference_common import header, round_significant  # noqa: E402


def fifteen_digits(x):
    """x > 0 as d.dddddddddddddde±x, rounded half up to 15 significant digits."""
    n, e = round_significant(x, 15)
    s = str(n)
    return f"{s[0]}.{s[1:]}e{e:+d}"


def main():
    print(header(__file__,
                 "power 2n + 1, (2n)! / (4^n (n!)^2 (2n + 1)), rounded to 15 significant digits, n = 0 ... 127.",
                 note=": the arcsin coefficient of the"), end="")
    print("const Extended kArcSinFifteenDigits[128] = {")
    for n in range(128):
        x = Fraction(factorial(2 * n), 4 ** n * factorial(n) ** 2 * (2 * n + 1))
        print(f"    {fifteen_digits(x)}L,  // power {2 * n + 1}")
    print("};")


if __name__ == "__main__":
    main()
