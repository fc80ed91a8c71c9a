#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes poly/tests/MaclaurinReference.inc: the arcsin Maclaurin coefficients
(2n)! / (4^n (n!)^2 (2n+1)), n = 0 ... 127 (powers 1, 3, ..., 255), each rounded half up
to 15 significant digits with exact rational arithmetic. The test reads each as a C++
long double literal, that is the long double nearest to the 15-digit decimal.

    python3 poly/tools/make_maclaurin_reference.py > poly/tests/MaclaurinReference.inc
"""
from fractions import Fraction
from math import factorial


def fifteen_digits(x):
    """x > 0 as d.dddddddddddddde±x, rounded half up to 15 significant digits."""
    e = 0
    while x >= Fraction(10) ** (e + 1):
        e += 1
    while x < Fraction(10) ** e:
        e -= 1
    q = x / Fraction(10) ** (e - 14)
    n = q.numerator // q.denominator
    if q - n >= Fraction(1, 2):
        n += 1
    if n == 10 ** 15:
        n //= 10
        e += 1
    s = str(n)
    return f"{s[0]}.{s[1:]}e{e:+d}"


def main():
    print("// SPDX-License-Identifier: GPL-3.0-or-later")
    print("// Made by poly/tools/make_maclaurin_reference.py: the arcsin coefficient of the")
    print("// power 2n + 1, (2n)! / (4^n (n!)^2 (2n + 1)), rounded to 15 significant digits, n = 0 ... 127.")
    print("const Extended kArcSinFifteenDigits[128] = {")
    for n in range(128):
        x = Fraction(factorial(2 * n), 4 ** n * factorial(n) ** 2 * (2 * n + 1))
        print(f"    {fifteen_digits(x)}L,  // power {2 * n + 1}")
    print("};")


if __name__ == "__main__":
    main()
