# SPDX-License-Identifier: GPL-3.0-or-later
"""What the generators of the reference tables (SUBSYSTEM/tools/make_*.py) share: the first
lines of a table, the 80-bit long double (64-bit significand, round to nearest, ties to even)
simulated by mpmath, the C++ literals of long doubles, exact decimal rounding of fractions
for the program's number texts, and the default run's polynomial, grid, quadrature and
harmonics.

A generator finds this module through its own path:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                    os.pardir, "scripts"))

Nothing here sets mpmath's working precision: each generator chooses its own (mp.prec or
mp.dps) at its top or in its main(); the long double helpers round at 64 bits whatever it is.
Needs python3-mpmath.
"""
import os
from fractions import Fraction

from mpmath import mp, mpf

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---- the first lines of a table ---------------------------------------------------------


def header(generator_file, *comments, note="; do not edit.", licence=True):
    """The first lines of the table that generator_file (the generator's __file__) prints:
    the licence line (unless licence is false), "// Made by GENERATOR" + note with the
    generator's path from the top of the source tree, then "// " + each comment (an empty
    comment gives an empty line). Every line ends in a newline."""
    generator = os.path.relpath(os.path.abspath(generator_file), ROOT).replace(os.sep, "/")
    lines = ["// SPDX-License-Identifier: GPL-3.0-or-later"] if licence else []
    lines.append(f"// Made by {generator}{note}")
    lines += ["// " + c if c else "" for c in comments]
    return "".join(line + "\n" for line in lines)


# ---- the long double --------------------------------------------------------------------


def round_to_bits(v, bits):
    """v (an mpf, int or decimal text) rounded to a significand of `bits` bits, to nearest,
    ties to even (no exponent range: normal numbers only)."""
    with mp.workprec(bits):
        return +mpf(v)


def long_double(v):
    """v rounded to the long double nearest, as an mpf (64-bit significand, to nearest, ties
    to even; normal range): one long double operation when v is its exact result."""
    return round_to_bits(v, 64)


# pi as the program's long double (significand C90FDAA22168C235, exponent 1).
PI_LONG_DOUBLE = long_double(mp.pi)


def fraction_of(v):
    """The exact value of the mpf v as a Fraction."""
    man, exp = v.man_exp  # the magnitude's significand and exponent
    x = Fraction(man) * Fraction(2) ** exp
    return -x if v < 0 else x


def hex_long_double(v):
    """The hexadecimal C++ literal of the long double v (an exact 64-bit-significand mpf):
    [-]0x<16 hexadecimal digits>p<signed exponent>L, or 0.0L for zero."""
    if v == 0:
        return "0.0L"
    m, e = mp.frexp(abs(v))  # abs(v) = m 2^e, m in [0.5, 1)
    sig = int(mp.ldexp(m, 64))
    assert mp.ldexp(mpf(sig), e - 64) == abs(v), "not a long double"
    return f"{'-' if v < 0 else ''}0x{sig:016x}p{e - 64:+d}L"


def long_double_literal(v, digits, min_fixed=-5, max_fixed=5, strip_zeros=True):
    """A decimal C++ long double literal of v with `digits` significant digits (mpmath's
    nstr with those min_fixed, max_fixed and strip_zeros; ".0" added to a bare integer)."""
    t = mp.nstr(v, digits, strip_zeros=strip_zeros, min_fixed=min_fixed, max_fixed=max_fixed)
    if "." not in t and "e" not in t:
        t += ".0"
    return t + "L"


def exact_literal(v):
    """v as a C++ long double literal of 36 significant digits, trailing zeros kept (fixed
    notation from 1e-5 to 1e5): how the dtf tables write their exact values."""
    return long_double_literal(v, 36, strip_zeros=False)


# ---- exact decimal rounding -------------------------------------------------------------


def round_half_up(q):
    """The integer nearest to the Fraction q >= 0, a half rounded up."""
    n = q.numerator // q.denominator
    if q - n >= Fraction(1, 2):
        n += 1
    return n


def round_significant(x, digits):
    """The Fraction x > 0 rounded half up to `digits` significant digits: (n, e) with
    10^(digits-1) <= n < 10^digits and x ~ n 10^(e - digits + 1), that is x ~ d.ddd 10^e."""
    assert x > 0
    e = 0
    while x >= Fraction(10) ** (e + 1):
        e += 1
    while x < Fraction(10) ** e:
        e -= 1
    n = round_half_up(x / Fraction(10) ** (e - digits + 1))
    if n == 10 ** digits:
        n //= 10
        e += 1
    return n, e


def comma_fixed(units, decimals, negative):
    """The fixed-notation text of units 10^-decimals (units >= 0 an integer) with the
    decimal comma, and a minus sign when negative and units is not 0."""
    digits = str(units).rjust(decimals + 1, "0")
    text = digits[:-decimals] + "," + digits[-decimals:] if decimals else digits
    return "-" + text if negative and units != 0 else text


# ---- the default run: polynomial, grid, quadrature, harmonics ---------------------------

# The window's default polynomial, C0 ... C5: P(x) = 0,8 + 1,2x - 3x^2 - 0,8x^3 + x^4 - 0,4x^5.
DEFAULT_COEFFS = ("0.8", "1.2", "-3", "-0.8", "1", "-0.4")


def exact_grid(N, xb, xe):
    """The exact grid x_k = Xb + k (Xe - Xb) / (N - 1), k = 0 ... N - 1, at the working
    precision."""
    xb, xe = mpf(xb), mpf(xe)
    return [xb + k * (xe - xb) / (N - 1) for k in range(N)]


def program_samples(N, xb, xe, coeffs=DEFAULT_COEFFS):
    """The samples the program tabulates of the polynomial with the coefficient texts coeffs
    on [xb, xe] (xb a Fraction, a binary one): h = (Xe - Xb) / (N - 1), x_k = k*h + Xb and
    P(x_k) by the power sum (term = C_i * X^i, sum = term + sum, X^(i+1) = X^i * X), every
    operation rounded to a long double."""
    with mp.workprec(64):
        coeffs = [mpf(c) for c in coeffs]
        xb = mpf(xb.numerator) / xb.denominator  # a binary fraction: exact
        h = (mpf(xe) - xb) / (N - 1)
        ys = []
        for k in range(N):
            x = mpf(k) * h
            x = x + xb
            total, power = mpf(0), mpf(1)
            for i, c in enumerate(coeffs):
                term = c * power
                total = term + total
                if i + 1 < len(coeffs):
                    power = power * x
            ys.append(total)
        return ys


def quadrature_weights(method, N):
    """The weights w_k of the engine's rule on N points of step 1: method 0 the trapezoid
    rule (1/2, 1, ..., 1, 1/2), method 1 the Simpson scheme (for an even N the four-point
    rule (-1, 13, 13, -1) / 24 on [x2, x3] and Simpson's panels from x3 on)."""
    if method == 0:
        w = [mpf(1)] * N
        w[0] = w[-1] = mpf(1) / 2
        return w
    w = [mpf(0)] * N

    def panels(start):
        for p in range(start, N - 1, 2):
            w[p] += mpf(1) / 3
            w[p + 1] += mpf(4) / 3
            w[p + 2] += mpf(1) / 3
    if N % 2 == 0:
        w[0] += mpf(1) / 3
        w[1] += mpf(4) / 3
        w[2] += mpf(1) / 3
        # the cubic through x1 .. x4 over [x2, x3]: (-1, 13, 13, -1) / 24
        w[1] -= mpf(1) / 24
        w[2] += mpf(13) / 24
        w[3] += mpf(13) / 24
        w[4] -= mpf(1) / 24
        panels(3)
    else:
        panels(0)
    return w


def weighted_default_samples(method, N):
    """The program's samples y_k of the default polynomial on the default interval [-1, 1]
    and the products w_k y_k with the weights of the rule `method`."""
    ys = program_samples(N, Fraction(-1), 1)
    w = quadrature_weights(method, N)
    return ys, [w[k] * ys[k] for k in range(N)]


def trapezoid_sums(y, s, c):
    """The trapezoid sums SSn = sum (y_k s_k + y_(k+1) s_(k+1)) / 2 and SCs (with c) of the
    samples y and the sines s = sin(n w x_k) and cosines c = cos(n w x_k)."""
    N = len(y)
    ss = sum((y[k] * s[k] + y[k + 1] * s[k + 1]) / 2 for k in range(N - 1))
    sc = sum((y[k] * c[k] + y[k + 1] * c[k + 1]) / 2 for k in range(N - 1))
    return ss, sc


def harmonic_coefficients(n, ss, sc, L):
    """(An, Bn) of harmonic n from its sums SSn and SCs over L = N - 1 steps:
    An = 2 SSn / L, Bn = 2 SCs / L, and A0 = 0, B0 = SCs / L."""
    if n == 0:
        return mpf(0), sc / L
    return 2 * ss / L, 2 * sc / L


def amplitude(a, b):
    """Cn = sqrt(An^2 + Bn^2)."""
    return mp.sqrt(a * a + b * b)


def phase(a, b):
    """Pn = atan2(Bn, An) in [0, 2 pi): sin Pn = Bn / Cn, cos Pn = An / Cn."""
    p = mp.atan2(b, a)
    return p + 2 * mp.pi if p < 0 else p
