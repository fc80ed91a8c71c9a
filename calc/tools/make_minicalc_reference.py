#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes calc/tests/MiniCalcReference.inc: the rows of MiniCalcTest's value table whose
expected value is a function value, {item index, x, y, value, tolerance in ulps, what}.

Each argument is an exact long double, written as the C++ literal or constant beside it
(MAX = LDBL_MAX = (2^64 - 1) 2^16320); each value is computed by mpmath at 300 bits and
written with 25 significant digits. The functions are those of the calculator's items:
arccot x = arctan(1/x), arcsec x = arccos(1/x), arsech x = arcosh(1/x).

    python3 calc/tools/make_minicalc_reference.py > calc/tests/MiniCalcReference.inc
    (needs python3-mpmath)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from mpmath import mp, mpf  # noqa: E402
from reference_common import header, long_double_literal  # noqa: E402

mp.prec = 300

MAX = (mpf(2) ** 64 - 1) * mpf(2) ** (16384 - 64)

FUNCTIONS = {
    1: lambda x, y: mp.sqrt(x),
    2: lambda x, y: mp.power(x, y),
    3: lambda x, y: mp.exp(x),
    8: lambda x, y: x * mp.pi / 180,
    9: lambda x, y: x * 180 / mp.pi,
    10: lambda x, y: mp.sin(x),
    11: lambda x, y: mp.asin(x),
    12: lambda x, y: mp.cos(x),
    13: lambda x, y: mp.acos(x),
    14: lambda x, y: mp.tan(x),
    15: lambda x, y: mp.atan(x),
    16: lambda x, y: mp.cot(x),
    17: lambda x, y: mp.atan(1 / x),
    18: lambda x, y: mp.sec(x),
    19: lambda x, y: mp.acos(1 / x),
    20: lambda x, y: mp.sinh(x),
    21: lambda x, y: mp.asinh(x),
    22: lambda x, y: mp.cosh(x),
    23: lambda x, y: mp.acosh(x),
    24: lambda x, y: mp.tanh(x),
    25: lambda x, y: mp.atanh(x),
    26: lambda x, y: mp.coth(x),
    27: lambda x, y: mp.acoth(x),
    29: lambda x, y: mp.acosh(1 / x),
}

# (item, x as written, x, y as written, y, tolerance as written, what); a str row is a comment.
ROWS = [
    (1, "2", mpf(2), "0", 0, "1", "sqrt 2"),
    (2, "1.5L", mpf(1.5), "-3", mpf(-3), "2", "1.5^-3"),
    (2, "2", mpf(2), "0.5L", mpf(0.5), "4", "2^0.5 through e^(y ln x)"),
    (3, "1", mpf(1), "0", 0, "2", "e"),
    "x * log2(e) is rounded to Extended before the power of 2: about x ulps lost.",
    (3, "11356", mpf(11356), "0", 0, "12000", "e^11356, just inside the range"),
    (20, "11356", mpf(11356), "0", 0, "12000", "sinh 11356"),
    (8, "180", mpf(180), "0", 0, "1", "DegToRad 180"),
    (9, "1", mpf(1), "0", 0, "1", "RadToDeg 1"),
    (11, "1", mpf(1), "0", 0, "1", "arcsin 1"),
    (11, "-1", mpf(-1), "0", 0, "1", "arcsin -1"),
    (13, "0.5L", mpf(0.5), "0", 0, "2", "arccos 0.5"),
    (13, "-1", mpf(-1), "0", 0, "1", "arccos -1"),
    (15, "-1", mpf(-1), "0", 0, "1", "arctan -1"),
    (17, "-1", mpf(-1), "0", 0, "1", "arccot -1 is negative"),
    (17, "0x1p-53L", mpf(2) ** -53, "0", 0, "1", "arccot just outside near 0"),
    (19, "2", mpf(2), "0", 0, "2", "arcsec 2"),
    (20, "1", mpf(1), "0", 0, "4", "sinh 1"),
    (21, "1", mpf(1), "0", 0, "4", "arsinh 1"),
    (21, "-1", mpf(-1), "0", 0, "4", "arsinh -1"),
    (21, "-1E10L", -mpf(10) ** 10, "0", 0, "4", "arsinh -1E10"),
    (21, "1E10L", mpf(10) ** 10, "0", 0, "4", "arsinh 1E10"),
    (21, "0x1p32L", mpf(2) ** 32, "0", 0, "2", "arsinh 2^32"),
    (21, "0x1p32L - 0x1p-32L", mpf(2) ** 32 - mpf(2) ** -32, "0", 0, "2", "arsinh below 2^32"),
    (21, "0x1p9000L", mpf(2) ** 9000, "0", 0, "2", "arsinh 2^9000 (x*x overflows)"),
    (21, "-LDBL_MAX", -MAX, "0", 0, "2", "arsinh -MAX"),
    (22, "1", mpf(1), "0", 0, "4", "cosh 1"),
    (23, "2", mpf(2), "0", 0, "8", "arcosh 2"),
    (24, "1", mpf(1), "0", 0, "4", "tanh 1"),
    (25, "0.5L", mpf(0.5), "0", 0, "4", "artanh 0.5"),
    (25, "1 - 0x1p-53L", 1 - mpf(2) ** -53, "0", 0, "2", "artanh just outside near 1"),
    (26, "1", mpf(1), "0", 0, "4", "coth 1"),
    (27, "2", mpf(2), "0", 0, "4", "arcoth 2"),
    (29, "0.5L", mpf(0.5), "0", 0, "4", "arsech 0.5"),
    (29, "0x1p-53L", mpf(2) ** -53, "0", 0, "2", "arsech just outside near 0"),
    "1 - x*x keeps 12 significant bits less here; the formula's own loss.",
    (29, "1 - 0x1p-53L", 1 - mpf(2) ** -53, "0", 0, "1e8L", "arsech just outside near 1"),
    "",
    "Large arguments are reduced exactly: true sin, cos, tan, cot, sec.",
]
for x_text, x in (("1E19L", mpf(10) ** 19), ("-1E19L", -mpf(10) ** 19), ("0x1p63L", mpf(2) ** 63),
                  ("LDBL_MAX", MAX)):
    name = {"1E19L": "1E19", "-1E19L": "-1E19", "0x1p63L": "2^63", "LDBL_MAX": "MAX"}[x_text]
    items = (10, 12, 14) if x_text == "-1E19L" else (10, 12, 14, 16, 18)
    for item in items:
        what = {10: "sin", 12: "cos", 14: "tan", 16: "cot", 18: "sec"}[item]
        ROWS.append((item, x_text, x, "0", 0, "4", f"{what} {name}"))


def main():
    print(header(__file__, "{item, x, y, value (mpmath, 300 bits), tolerance in ulps, what}"), end="")
    for row in ROWS:
        if isinstance(row, str):
            print(f"    // {row}" if row else "")
            continue
        item, x_text, x, y_text, y, tol, what = row
        value = long_double_literal(FUNCTIONS[item](x, y), 25)
        print(f'    {{{item}, {x_text}, {y_text}, {value}, {tol}, "{what}"}},')


if __name__ == "__main__":
    main()
