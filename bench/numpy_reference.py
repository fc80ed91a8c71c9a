#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The yardstick for the engine's speed: the trapezoid harmonics of the window's default
polynomial and the series at the table points, the way a numpy user writes them in
double precision (np.fft.rfft of the weighted samples with a phase factor for the
harmonics, np.fft.ifft for the series). Time it as a whole process, interpreter start
included, against dtf-batch at the same N:

  time python3 bench/numpy_reference.py 200001
  time build/app/batch/dtf-batch -n 200001 --run > /dev/null

With a second argument "formula" the table is |sin 3x| instead of the polynomial, the
yardstick of dtf-batch --formula "abs(sin(3*X))":

  time python3 bench/numpy_reference.py 2000001 formula

It prints the largest amplitude and the largest error of the series against the table.
"""
import sys

import numpy as np

N = int(sys.argv[1]) if len(sys.argv) > 1 else 200001
xb, xe = -1.0, 1.0
L = N - 1
M = L // 4
w = 2 * np.pi / (xe - xb)

# The table: x_k = k h + Xb and the default polynomial C0 .. C5.
x = np.arange(N) * ((xe - xb) / L) + xb
if len(sys.argv) > 2 and sys.argv[2] == "formula":
    y = np.abs(np.sin(3 * x))
else:
    y = np.polynomial.polynomial.polyval(x, [0.8, 1.2, -3.0, -0.8, 1.0, -0.4])

# Trapezoid weights; sample N - 1 is sample 0 one period later.
f = y[:L].copy()
f[0] = 0.5 * (y[0] + y[L])
F = np.fft.rfft(f)[: M + 1]
n = np.arange(M + 1)
phase = np.exp(1j * n * w * xb)
sums = phase * np.conj(F)  # SCs + i SSn
An = 2 * sums.imag / L
Bn = 2 * sums.real / L
Bn[0] /= 2
An[0] = 0
Cn = np.hypot(An, Bn)
Pn = np.mod(np.arctan2(Bn, An), 2 * np.pi)

# The series at the table points: S_k = sum (Bn - i An) e^(i n w Xb) e^(2 pi i n k / L).
z = np.zeros(L, dtype=complex)
z[: M + 1] = (Bn - 1j * An) * phase
S = (np.fft.ifft(z) * L).real
S = np.append(S, S[0])
print("N %d  max Cn %.6g  max |S - y| %.3g" % (N, Cn.max(), np.abs(S - y).max()))
