#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes numtext/tests/FormatReference.inc: the rows of NumberTextTest's Format table that
sit near a tie, {pattern, value, expected text}.

Each value is the long double (64-bit significand, round to nearest, ties to even) nearest
to the C++ literal, taken as an exact fraction. The text follows the fixed-notation rule:
the exact value is rounded half up to 18 significant digits, and that decimal is rounded
half up again to D decimals; a value that rounds to zero has no sign.

    python3 numtext/tools/make_format_reference.py > numtext/tests/FormatReference.inc
"""
import os
import re
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from reference_common import comma_fixed, header, round_half_up, round_significant  # noqa: E402

# (pattern, C++ literal of the long double, remark)
ROWS = [
    ("%12.6f", "0x9642d28f5c28f5c2p-51L", "row 3 of --coeffs \"1;-2;0,5\" -n 41 --xb 100 --xe 101"),
    ("%12.6f", "-0xf066666666666666p-64L", "row 1 of --coeffs \"1;0;0;0;-1\" -n 33 --xb -1 --xe 0,95"),
    ("%24.16f", "-0xb366cd9b366cd9b4p-64L", "x19 of the default grid, -1 + 19*(2/127)"),
    ("%-0.2f", "0.005L", None),
    ("%-0.2f", "2.675L", None),
    ("%12.6f", "2.0000005L", None),
    ("%12.6f", "0.1234565L", None),
    ("%12.6f", "12.3456785L", None),
    ("%12.6f", "1.0000015L", None),
    ("%12.6f", "2.000000499999999994L", "below the half at 18 digits as well"),
    ("%22.16f", "0.12345678901234565L", None),
    ("%22.16f", "0.30000000000000005L", None),
    ("%22.16f", "0.3000000000000000494L", "below the half at 18 digits as well"),
    ("%24.16f", "1.00000000000000005L", None),
    ("%24.16f", "0.99999999999999995L", None),
]


def nearest_long_double(x):
    """The long double nearest to the fraction x (normal range only)."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    # 2^63 <= a / 2^(e-63) < 2^64
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    scale = Fraction(2) ** (e - 63)
    q = a / scale
    m = q.numerator // q.denominator
    rest = q - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    return sign * m * scale


def parse_literal(text):
    t = text.rstrip("Ll")
    hexm = re.fullmatch(r"(-?)0x([0-9a-f]+)(?:\.([0-9a-f]*))?p([+-]?\d+)", t, re.I)
    if hexm:
        sign, whole, frac, exp = hexm.groups()
        frac = frac or ""
        m = int(whole + frac, 16)
        v = Fraction(m) * Fraction(2) ** (int(exp) - 4 * len(frac))
        if v != nearest_long_double(v):
            raise ValueError(f"{text} is not a long double")
        return -v if sign else v
    return nearest_long_double(Fraction(t))


def exact_decimal(x, digits=24):
    """The first `digits` significant digits of |x| (truncated), for the remarks."""
    a = abs(x)
    e = 0
    while a >= 1:
        a /= 10
        e += 1
    while a < Fraction(1, 10):
        a *= 10
        e -= 1
    s = ""
    for _ in range(digits):
        a *= 10
        d = a.numerator // a.denominator
        s += str(d)
        a -= d
    return ("-" if x < 0 else "") + f"0.{s}E{e}"


def fixed_text(pattern, x):
    m = re.fullmatch(r"%(-?)(\d*)\.(\d+)f", pattern)
    left, width, decimals = m.group(1), int(m.group(2) or 0), int(m.group(3))
    # first rounding: 18 significant digits
    n, e = round_significant(abs(x), 18)
    first = n * Fraction(10) ** (e - 17)
    assert first < Fraction(10) ** 18, "the general format is not covered here"
    text = comma_fixed(round_half_up(first * 10 ** decimals), decimals, x < 0)
    return text.ljust(width) if left else text.rjust(width)


def main():
    print(header(__file__, "Near a tie: the exact value is rounded to 18 significant digits first, and that decimal",
                 "again to the decimals asked; each row ends with the first digits of the exact value."), end="")
    for pattern, literal, remark in ROWS:
        x = parse_literal(literal)
        note = remark + ", " if remark else ""
        print(f'    {{"{pattern}", {literal}, "{fixed_text(pattern, x)}"}},  // {note}{exact_decimal(x)}')


if __name__ == "__main__":
    main()
