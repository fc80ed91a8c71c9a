#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes source/tests/FormulaReference.inc: the exact values of formulas F(X) for
FormulaTest and FormulaShapesTest.

kFormulaValues: {formula text, x, exact F(x)}: every x is an exact long double (a binary
fraction), every constant of the texts is one too (or rounded to the Extended nearest, as
the program reads it: EXT below), and F(x) is computed by mpmath at 300 bits from the
mathematical definition of each function, written with 30 significant digits.

kShapes: the one-line shapes (square wave, sawtooth, triangle, |X|, |sin X|, piecewise
polynomials) at the N points of their interval, each point formed as the program forms it
in 64-bit arithmetic, h = (Xe - Xb) / (N - 1) and x_i = i * h + Xb, each operation rounded
to nearest (mpmath at 64 bits), and F at that exact point at 300 bits.

    python3 source/tools/make_formula_reference.py > source/tests/FormulaReference.inc
    (needs python3-mpmath)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from mpmath import mp, mpf  # noqa: E402
from reference_common import PI_LONG_DOUBLE, header, long_double, long_double_literal  # noqa: E402

mp.prec = 300

EXT = long_double  # the Extended nearest to v
PI = PI_LONG_DOUBLE
E = EXT(mp.e)


def sign(v):
    return (v > 0) - (v < 0)


def fmod(a, b):
    """a - b * floor(a / b): between 0 and b."""
    return a - b * mp.floor(a / b)


def step(v):
    return 1 if v >= 0 else 0


def frac(v):
    return v - (mp.floor(v) if v >= 0 else mp.ceil(v))


# (text, x, the function at x)
VALUES = [
    ("X", "0.5", lambda x: x),
    ("-X^2", "3", lambda x: -x ** 2),
    ("(-X)^2", "3", lambda x: x ** 2),
    ("2^3^2", "0", lambda x: mpf(2) ** 9),
    ("2^-X", "3", lambda x: mpf(2) ** -x),
    ("-2^-2", "0", lambda x: -mpf(2) ** -2),
    ("1 - 2 - 3", "0", lambda x: mpf(-4)),
    ("24 / 4 / 3", "0", lambda x: mpf(2)),
    ("2 + 3 * 4 ^ 0.5", "0", lambda x: mpf(8)),
    ("x * X + 1", "1.5", lambda x: x * x + 1),
    ("3*X^3 - 2*X^2 + X - 7", "-1.25", lambda x: 3 * x ** 3 - 2 * x ** 2 + x - 7),
    ("X^0.5", "2.25", lambda x: mp.sqrt(x)),
    ("power(X; 3)", "-1.5", lambda x: x ** 3),
    ("pi", "0", lambda x: PI),
    ("\u03c0 * 2", "0", lambda x: 2 * PI),
    ("PI / 4", "0", lambda x: PI / 4),
    ("e", "0", lambda x: E),
    ("E^X", "0", lambda x: mpf(1)),
    ("1.5e3 + 2E-2", "0", lambda x: mpf(1500) + EXT("0.02")),
    ("0.1", "0", lambda x: EXT("0.1")),
    ("sqr(X)", "-3.5", lambda x: x * x),
    ("sqrt(X)", "2", lambda x: mp.sqrt(x)),
    ("exp(X)", "0.75", lambda x: mp.exp(x)),
    ("exp(-X)", "3", lambda x: mp.exp(-x)),
    ("ln(X)", "10", lambda x: mp.log(x)),
    ("log2(X)", "3", lambda x: mp.log(x, 2)),
    ("log10(X)", "7", lambda x: mp.log10(x)),
    ("lg(X)", "1000", lambda x: mpf(3)),
    ("degtorad(X)", "30", lambda x: x * mp.pi / 180),
    ("radtodeg(X)", "0.5", lambda x: x * 180 / mp.pi),
    ("sin(X)", "0.5", lambda x: mp.sin(x)),
    ("Sin(X)", "100", lambda x: mp.sin(x)),
    ("arcsin(X)", "0.25", lambda x: mp.asin(x)),
    ("cos(X)", "-2", lambda x: mp.cos(x)),
    ("arccos(X)", "-0.5", lambda x: mp.acos(x)),
    ("tan(X)", "1", lambda x: mp.tan(x)),
    ("arctan(X)", "3", lambda x: mp.atan(x)),
    ("cotan(X)", "0.75", lambda x: mp.cot(x)),
    ("arccotan(X)", "2", lambda x: mp.atan(1 / x)),
    ("sec(X)", "1.25", lambda x: mp.sec(x)),
    ("arcsec(X)", "2", lambda x: mp.acos(1 / x)),
    ("sinh(X)", "1.5", lambda x: mp.sinh(x)),
    ("arcsinh(X)", "-2", lambda x: mp.asinh(x)),
    ("cosh(X)", "1.5", lambda x: mp.cosh(x)),
    ("arccosh(X)", "3", lambda x: mp.acosh(x)),
    ("tanh(X)", "0.5", lambda x: mp.tanh(x)),
    ("arctanh(X)", "0.5", lambda x: mp.atanh(x)),
    ("cotanh(X)", "0.5", lambda x: 1 / mp.tanh(x)),
    ("arccotanh(X)", "2", lambda x: mp.atanh(1 / x)),
    ("sech(X)", "0.5", lambda x: 1 / mp.cosh(x)),
    ("arcsech(X)", "0.5", lambda x: mp.acosh(1 / x)),
    ("abs(X)", "-2.5", lambda x: abs(x)),
    ("sign(X)", "-2.5", lambda x: mpf(sign(x))),
    ("sign(X)", "0", lambda x: mpf(0)),
    ("floor(X)", "-2.5", lambda x: mp.floor(x)),
    ("frac(X)", "-2.75", lambda x: frac(x)),
    ("frac(X)", "2.75", lambda x: frac(x)),
    ("mod(X; 2)", "-2.5", lambda x: fmod(x, 2)),
    ("mod(X; -2)", "2.5", lambda x: fmod(x, -2)),
    ("mod(X; 2)", "7", lambda x: fmod(x, 2)),
    ("min(X; 1; -3; 2)", "0.5", lambda x: mpf(-3)),
    ("max(X; 1)", "0.5", lambda x: mpf(1)),
    ("step(X)", "0", lambda x: mpf(1)),
    ("step(X)", "-0.25", lambda x: mpf(0)),
    ("if(X < 0; -1; 1)", "-0.5", lambda x: mpf(-1)),
    ("if(X <= 0; ln(-X); X)", "-4", lambda x: mp.log(-x)),
    ("if(X > 0; ln(X); 0)", "0", lambda x: mpf(0)),
    ("X >= 1", "1", lambda x: mpf(1)),
    ("X = 1", "1", lambda x: mpf(1)),
    ("X <> 1", "1", lambda x: mpf(0)),
    ("X != 2", "1", lambda x: mpf(1)),
    ("X > 0 and X < 1", "0.5", lambda x: mpf(1)),
    ("X > 0 and ln(X) > 0", "-1", lambda x: mpf(0)),
    ("X < 0 or ln(X) > 0", "-1", lambda x: mpf(1)),
    ("X < 0 or X > 1", "0.5", lambda x: mpf(0)),
    ("not X > 1", "0.5", lambda x: mpf(1)),
    ("not not X", "0.5", lambda x: mpf(1)),
    ("1 + (X > 0) * 2", "0.5", lambda x: mpf(3)),
    ("abs(sin(3*X))", "1.25", lambda x: abs(mp.sin(EXT(3 * x)))),
    ("exp(X)*sin(2*X) - X^3/6", "0.625", lambda x: mp.exp(x) * mp.sin(2 * x) - x ** 3 / 6),
    ("  (  (X)  )  ", "4", lambda x: x),
]

# (name, text, Xb, Xe, N): each line a shape a user studies first.
SHAPES = [
    ("square wave", "sign(X)", "-1", "1", 201),
    ("periodic square wave", "if(mod(X; 2) < 1; 1; -1)", "-3", "3", 129),
    ("sawtooth", "X", "-pi", "pi", 201),
    ("periodic sawtooth", "mod(X + 1; 2) - 1", "-3", "3", 129),
    ("triangle wave", "abs(mod(X; 2) - 1)", "-2", "2", 129),
    ("|X|", "abs(X)", "-1", "1", 201),
    ("|sin X|", "abs(sin(X))", "-pi", "pi", 201),
    ("piecewise polynomial", "if(X < 0; 1 + X; if(X < 1; 1 - X^2; 2*(X - 1)^3))", "-1", "2", 301),
    ("steps", "X^2*step(X) - X*(1 - step(X))", "-1", "1", 201),
]

SHAPE_FUNCTIONS = {
    "square wave": lambda x: mpf(sign(x)),
    "periodic square wave": lambda x: mpf(1) if fmod(x, 2) < 1 else mpf(-1),
    "sawtooth": lambda x: x,
    "periodic sawtooth": lambda x: fmod(x + 1, 2) - 1,
    "triangle wave": lambda x: abs(fmod(x, 2) - 1),
    "|X|": lambda x: abs(x),
    "|sin X|": lambda x: abs(mp.sin(x)),
    "piecewise polynomial": lambda x: 1 + x if x < 0 else (1 - x ** 2 if x < 1 else 2 * (x - 1) ** 3),
    "steps": lambda x: x ** 2 * step(x) - x * (1 - step(x)),
}


def literal(v):
    """30 significant digits, always with an exponent (E)."""
    return long_double_literal(v, 30, min_fixed=1, max_fixed=0).replace("e", "E")


def c_string(s):
    out = ""
    for ch in s:
        if ch == '"' or ch == "\\":
            out += "\\" + ch
        elif ord(ch) < 128:
            out += ch
        else:
            out += "".join("\\x%02X" % b for b in ch.encode("utf-8")) + '""'
    return '"' + out + '"'


def end_value(text):
    return {"-pi": -PI, "pi": PI}[text] if "pi" in text else mpf(text)


def main():
    print(header(__file__, "{formula, x, exact F(x)}", note=" (mpmath at 300 bits); do not edit."), end="")
    print("const TFormulaValueCase kFormulaValues[] = {")
    for text, x, f in VALUES:
        xv = mpf(x)
        assert EXT(xv) == xv, x
        print("    {%s, %s, %s}," % (c_string(text), literal(xv), literal(f(xv))))
    print("};")
    print()
    for k, (name, text, xb, xe, n) in enumerate(SHAPES):
        f = SHAPE_FUNCTIONS[name]
        b, e = end_value(xb), end_value(xe)
        with mp.workprec(64):
            h = (e - b) / (n - 1)
            points = [i * h + b for i in range(n)]
        print("// %s: %s on [%s, %s], %d points: {x_i, F(x_i)}" % (name, text, xb, xe, n))
        print("const TShapePoint kShape%dPoints[] = {" % k)
        for x in points:
            print("    {%s, %s}," % (literal(x), literal(f(x))))
        print("};")
    print()
    print("const TShapeCase kShapes[] = {")
    for k, (name, text, xb, xe, n) in enumerate(SHAPES):
        print("    {%s, %s, %s, %s, %d, kShape%dPoints}," % (
            c_string(name), c_string(text), literal(end_value(xb)), literal(end_value(xe)), n, k))
    print("};")


if __name__ == "__main__":
    main()
