// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ExactCoefficients: the Fourier coefficients of the continuous polynomial
// P(X) = C0 + C1 X + ... + Cd X^d on [Xb, Xe], in closed form, in 80-bit, for the three
// extensions of the function beyond the interval. They are the values the quadrature's
// An and Bn converge to as N grows, so the difference shows the quadrature's own error.
// Plain C++: no toolkit header.
//
// Conventions, with L = Xe - Xb (every integral over [Xb, Xe]):
//
//   TDTFExtension::Period  the engine's series (TDTF03): period L, w = 2pi / L, the angle
//                          n*w*x of the absolute x (the phases refer to x = 0):
//                            An = 2/L Int P(x) sin(n w x) dx,  Bn = 2/L Int P(x) cos(n w x) dx,
//                            A0 = 0, B0 = 1/L Int P(x) dx (the mean);
//                          the series B0 + sum An sin(n w x) + Bn cos(n w x).
//   TDTFExtension::Even    the cosine series of the even extension about Xb, period 2L,
//                          w = pi / L, the angle n*w*(x - Xb):
//                            Bn = 2/L Int P(x) cos(n w (x - Xb)) dx, An = 0, B0 = the mean;
//                          the series B0 + sum Bn cos(n w (x - Xb)).
//   TDTFExtension::Odd     the sine series of the odd extension about Xb, period 2L,
//                          w = pi / L, the angle n*w*(x - Xb):
//                            An = 2/L Int P(x) sin(n w (x - Xb)) dx, Bn = 0, B0 = 0;
//                          the series sum An sin(n w (x - Xb)).
//
// Cn and Pn follow from An and Bn exactly as the engine forms them (TDTF03::AmplitudePhase:
// Cn sin(angle + Pn) = An sin(angle) + Bn cos(angle), Pn in [0, 2pi), an amplitude up to
// 1e-12 cut to 0 with phase 0, An and Bn kept). For the full period with M = floor((N-1)/4)
// the harmonics are those of a run of N points.
//
// How it is computed. With the centre c = (Xb + Xe)/2 and the half-length a = L/2, the
// coefficients r_j of R(u) = P(c + a u), u in [-1, 1], are formed first in double-Extended
// arithmetic (pairs of long doubles, about 128 bits, from the exact Xb and Xe), then rounded:
// so an interval far from 0 costs no digits beyond those the polynomial itself has there.
// Every angle is then phi + kappa u with kappa = n pi (full period) or n pi / 2 (half range),
// whose e^(i kappa) is exactly 1, i, -1 or -i; phi is n pi c / a reduced exactly (full
// period) or n pi / 2 (half range). The moments F_j = Int_0^1 u^j e^(i kappa u) du follow
// from integration by parts, F_j = (e^(i kappa) - j F_(j-1)) / (i kappa), which multiplies an
// error by j / kappa each step: it is run upwards only while j <= kappa, and above that in
// the stable direction, F_j = (e^(i kappa) - i kappa F_(j+1)) / (j + 1) (an error times
// kappa / (j + 1) < 1), downwards from a J far enough above the degree that the start's
// error has shrunk below 1e-22. Nothing of either direction ever multiplies an error by
// more than 1, so no n and no degree loses digits to the recurrence.
//
// Bound: with R1 = sum_j |r_j|, the sum of the absolute coefficients in u (at least max|P|
// on [Xb, Xe]; equal to it when the r_j are of one sign or alternate; larger only where
// they cancel, as for the Chebyshev polynomial T_d, about (1 + sqrt 2)^d / 2 times max|P|
// there, a loss that evaluating P from its coefficients has too), every An and Bn is within
//   Bound = (d + 4) * 2^-62 * R1   (d <= 20: under 5.3e-18 R1)
// of the exact value of the given Extended coefficients on the given Extended Xb, Xe
// (TExactFourier::Bound, TExactSeries::Bound). The tests against mpmath (degrees up to 20,
// [2; 5], [-7; -1], [-1e3; 1e3], [1000; 1001.5], n up to 10^6) find at most 4.8e-20 R1,
// under one unit in the last place of R1.

#include <cstdint>
#include <vector>

#include "dtf/FourierEngine.h"
#include "platform/Progress.h"
#include "platform/Types.h"

// TDTFExtension, the series of the full period or of a half-range extension: dtf/FourierEngine.h.

struct TExactSeries {
    TDTFExtension Extension = TDTFExtension::Period;
    Extended Omega = 0;         // w: 2pi / L for the full period, pi / L for the half range
    Extended Scale = 0;         // R1 = sum |r_j|, the scale of the bound
    Extended Bound = 0;         // every An and Bn is within this of the exact value
    TDTFHarmonicArr Harmonics;  // n = 0 .. M: An, Bn, Cn, Pn (the quadrature sums stay 0)
};

// The polynomial prepared once on its interval; then any harmonic, in any order, in O(d)
// operations (a few more for the first harmonics of a high degree), with the same bits
// whatever else was asked before.
class TExactFourier {
public:
    // Prepares P (coeffs[k] = Ck; an empty list is P = 0) on [Xb, Xe] under the extension.
    // False, with the object unchanged, when Xb < Xe does not hold. Throws EDTFMathError
    // (InvalidOp for a coefficient or an end that is not finite, Overflow when the centred
    // coefficients or the scale are not finite); the object is then unchanged.
    bool Prepare(const TD1ArrA& coeffs, Extended Xb, Extended Xe, TDTFExtension extension);

    // Harmonic n >= 0: An, Bn, Cn, Pn (the quadrature sums 0). Throws EDTFMathError
    // (Overflow) when a value is not finite. Without a successful Prepare: all zero.
    TDTFHarmonic Harmonic(int32_t n) const;

    TDTFExtension Extension() const { return extension_; }
    Extended Omega() const { return omega_; }
    Extended Scale() const { return scale_; }
    Extended Bound() const { return bound_; }
    int32_t Degree() const { return r_.empty() ? 0 : static_cast<int32_t>(r_.size()) - 1; }

private:
    TDTFExtension extension_ = TDTFExtension::Period;
    std::vector<Extended> r_;                                  // the coefficients of P(c + a u)
    Extended ratioUpper_ = 0, ratioLower_ = 0, ratioLow_ = 0;  // c / a as two 32-bit halves and the rest
    Extended omega_ = 0, scale_ = 0, bound_ = 0;
};

// The exact harmonics 0 .. M of P on [Xb, Xe] under the extension, into out, side by side
// on the machine's cores (the same bits on any number of threads). False, with out
// untouched, when Xb < Xe does not hold, M < 0 or the progress observer cancelled (it is
// asked before the first harmonic, then as the work goes on, in stage). Throws
// EDTFMathError as TExactFourier does (or std::bad_alloc); out is then untouched.
bool ExactCoefficients(const TD1ArrA& coeffs, Extended Xb, Extended Xe, TDTFExtension extension, int32_t M,
                       TExactSeries& out, IProgress* progress = nullptr, int stage = kStageHarmonics);
