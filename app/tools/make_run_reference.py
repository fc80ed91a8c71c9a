#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes app/tests/RunReference.inc: the reference values of RunTest.cpp and
SpectrumExportTest.cpp.

1. The default run at 50 digits (mpmath): P(x) = 0.8 + 1.2x - 3x^2 - 0.8x^3 + x^4 - 0.4x^5 on
   the grid x_i = -1 + 2i/127 (128 points, exact), the trapezoid sums and coefficients of
   harmonics 0 ... 31 (w = 2 pi / 2), the series S(x) = B0 + sum Cn sin(n w x + Pn), the
   errors e_i = S(x_i) - P(x_i) and their statistics; printed as the log lines the test
   expects (16 decimals for %22.16f and %24.16f, 6 for %12.6f, 15 significant digits for
   the general format).
2. The relative error (Emax 100) / Ymax against (Emax / Ymax) 100 in long double arithmetic
   (mpmath at a 64-bit significand, to nearest): pairs whose 15-digit texts differ.

    python3 app/tools/make_run_reference.py > app/tests/RunReference.inc
    (needs python3-mpmath)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
from mpmath import mp, mpf  # noqa: E402
from reference_common import (DEFAULT_COEFFS, amplitude, comma_fixed, exact_grid, fraction_of,  # noqa: E402
                              harmonic_coefficients, header, hex_long_double, long_double, phase,
                              round_half_up, round_significant, trapezoid_sums)

mp.dps = 50

COEFFS = [mpf(c) for c in DEFAULT_COEFFS]


def P(x):
    return sum(c * x ** k for k, c in enumerate(COEFFS))


def fixed(v, decimals, width):
    """%W.Df of a value known to far more than 18 digits: half up at D decimals."""
    x = fraction_of(v)
    return comma_fixed(round_half_up(abs(x) * 10 ** decimals), decimals, x < 0).rjust(width)


def general(v):
    """FloatToStr: 15 significant digits half up, no trailing zeros (plain notation here)."""
    x = fraction_of(v)
    if x == 0:
        return "0"
    neg, x = x < 0, abs(x)
    n, e = round_significant(x, 15)
    d = str(n).rstrip("0")
    if e < -4 or e >= 15:
        return ("-" if neg else "") + d[0] + ("," + d[1:] if len(d) > 1 else "") + "E" + str(e)
    if e >= 0:
        ip, fp = d[: e + 1].ljust(e + 1, "0"), d[e + 1:]
    else:
        ip, fp = "0", "0" * (-e - 1) + d
    return ("-" if neg else "") + ip + ("," + fp if fp else "")


def default_run():
    N = 128
    xs = exact_grid(N, -1, 1)
    ys = [P(x) for x in xs]
    w = 2 * mp.pi / 2
    M = (N - 1) // 4
    harmonics = []
    for n in range(M + 1):
        ss, sc = trapezoid_sums(ys, [mp.sin(n * w * x) for x in xs], [mp.cos(n * w * x) for x in xs])
        a, b = harmonic_coefficients(n, ss, sc, N - 1)
        harmonics.append((ss, sc, a, b, amplitude(a, b), phase(a, b)))

    def series(x):
        return harmonics[0][3] + sum(h[4] * mp.sin(n * w * x + h[5]) for n, h in enumerate(harmonics) if n > 0)

    approx = [series(x) for x in xs]
    return xs, ys, harmonics, approx, series


def text(name, value):
    print(f'inline constexpr const char* {name} = "{value}";')


def texts(name, values):
    print(f"inline constexpr const char* {name}[] = {{")
    for v in values:
        print(f'    "{v}",')
    print("};")


def approximation_row(i, x, y, s):
    return f"{str(i).rjust(4)}   {fixed(x, 6, 12)}   {fixed(y, 6, 12)}   {fixed(s, 6, 12)}   {fixed(s - y, 16, 22)}"


# Digits of the Lumenar export the run's long double sums cannot settle, as (harmonic, digit
# of Cn counted from the end of its text): C0 is a sum of 128 terms of about 1 that cancel
# to 4E-5, and C22 = 0.000930467501468826|48 lies next to a rounding boundary.
UNSETTLED = {0: 4, 22: 1}


def unsettled(cn_text, n):
    if n not in UNSETTLED:
        return cn_text
    at = len(cn_text) - UNSETTLED[n]
    return cn_text[:at] + "?" + cn_text[at + 1:]


def main():
    xs, ys, harmonics, approx, series = default_run()
    N = len(xs)
    print(header(__file__,
                 "The default run (P = 0,8 + 1,2x - 3x^2 - 0,8x^3 + x^4 - 0,4x^5 on [-1, 1], N = 128, the",
                 "trapezoid rule) at 50 digits, as the log writes it with the decimal comma.", ""), end="")
    print("// The polynomial table: rows 0, 1 and 127.")
    for i in (0, 1, 127):
        text(f"kRunPolynomialRow{i}", f"{str(i).rjust(3)}   {fixed(xs[i], 16, 24)}   {fixed(ys[i], 16, 24)}")
    print("// The harmonics table: n, Cn, Pn in radians, in degrees, and n, An, Bn.")
    for n in (0, 1, 2, 31):
        ss, sc, a, b, cn, p = harmonics[n]
        print(f"//   A{n} = {mp.nstr(a, 22)}, P{n} = {mp.nstr(p, 20)} = {mp.nstr(p * 180 / mp.pi, 21)} degrees")
        text(f"kRunCnPnRow{n}", f"{str(n).rjust(4)}  {fixed(cn, 16, 22)}   {fixed(p, 16, 22)}")
        text(f"kRunCnPnDegreesRow{n}", f"{str(n).rjust(4)}  {fixed(cn, 16, 22)}   {fixed(p * 180 / mp.pi, 16, 22)}")
        text(f"kRunAnBnRow{n}", f"{str(n).rjust(3)}  {fixed(a, 16, 22)}   {fixed(b, 16, 22)}")
    print("// The sums report:")
    print(f"//   SCs0 = {mp.nstr(harmonics[0][1], 23)}; SSn1={general(harmonics[1][0])}; SCs1={general(harmonics[1][1])}")
    print("// The approximation table: rows 0, 1, 64 and 127.")
    for i in (0, 1, 64, 127):
        text(f"kRunApproximationRow{i}", approximation_row(i, xs[i], ys[i], approx[i]))
    errors = [approx[i] - ys[i] for i in range(N)]
    emax = max(abs(e) for e in errors)
    first = [i for i in range(N) if abs(errors[i]) == emax]
    print(f"// The error statistics (largest error at {first}, |e_0| - |e_127| = "
          f"{mp.nstr(abs(errors[0]) - abs(errors[127]), 5)}).")
    text("kRunLargestError", general(emax))
    text("kRunMeanError", general(sum(abs(e) for e in errors) / (N - 1)))
    text("kRunErrorRoot", general(mp.sqrt(sum(e * e for e in errors)) / (N - 1)))
    ymax = max(abs(y) for y in ys)
    text("kRunRelativeError", f"{general(emax * 100 / ymax)}(%)")
    print()

    # A run of 4 points after the default run: the new table beside the old series.
    print("// A table of 4 points after the default run: the new points beside the old series at")
    print("// the first 4 old points, and the largest error.")
    xs4 = exact_grid(4, -1, 1)
    texts("kRunFourPointsAfterRows", [approximation_row(i, xs4[i], P(xs4[i]), approx[i]) for i in range(4)])
    text("kRunFourPointsAfterLargestError", general(max(abs(approx[i] - P(xs4[i])) for i in range(4))))
    print("// A zero table of 4 points after the default run: the largest |S(x_i)|, i < 4, of the old series.")
    text("kRunZeroTableAfterLargestError", general(max(abs(approx[i]) for i in range(4))))
    print()

    print("// The Lumenar export's data lines: Cn and Pn (radians) of harmonics 0 ... 31 as FloatToStr")
    print("// writes them. A '?' is a 15th digit the run's long double sums cannot settle: C0 is a sum")
    print("// of 128 terms of about 1 that cancel to 4E-5, and C22 = 0.000930467501468826|48 lies next")
    print("// to a rounding boundary.")
    print("struct TRunReferenceSpectrumLine {")
    print("    const char* cn;")
    print("    const char* pn;")
    print("};")
    print(f"inline constexpr TRunReferenceSpectrumLine kRunSpectrum[{len(harmonics)}] = {{")
    for n, h in enumerate(harmonics):
        print(f'    {{"{unsettled(general(h[4]), n)}", "{general(h[5])}"}},')
    print("};")
    print("// P2 in degrees, as FloatToStr writes it.")
    text("kRunP2Degrees", general(harmonics[2][5] * 180 / mp.pi))
    print()

    print("// The relative error's grouping, in long double arithmetic: Ymax, Emax, (Emax 100) / Ymax")
    print("// and (Emax / Ymax) 100, where the two give different texts.")
    print("struct TRunReferenceGrouping {")
    print("    long double ymax, emax;")
    print("    const char* relative;")
    print("    const char* otherGrouping;")
    print("};")
    print("inline constexpr TRunReferenceGrouping kRunRelativeErrorGroupings[] = {")
    for row in relative_error_rows():
        print("    " + row)
    print("};")


# ---- 2. long double arithmetic ----------------------------------------------------------

def relative_error_rows():
    """For Ymax 3 and 7: the first Emax near 100 Emax / Ymax = 12.3456789012345... + half a
    unit of the 15th digit where the two groupings give different 15-digit texts."""
    rows = []
    for y in ("3", "7"):
        ymax = long_double(mpf(y))
        for d in range(123456789012345, 123456789012345 + 4000, 7):
            emax = long_double((mpf(d) + mpf("0.5")) * mpf(10) ** -13 * ymax / 100)
            right = long_double(long_double(emax * 100) / ymax)
            wrong = long_double(long_double(emax / ymax) * 100)
            if general(right) != general(wrong):
                rows.append(f'{{{y}, {hex_long_double(emax)}, "{general(right)}", "{general(wrong)}"}},')
                break
    return rows


if __name__ == "__main__":
    main()
