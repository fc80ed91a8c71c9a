// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// General mathematics: the Taylor coefficient of a table of derivatives at 0, and the
// Maclaurin tables of the nine functions of the coefficient generator.

#include <array>
#include <span>

#include "platform/Types.h"

// A[m] / m! with m the smaller of k and the last index of A (so a k beyond the table gives
// the coefficient of the last entry). 1/m! is built by successive division, r := r / j for
// j = 1 … m, and the result is A[m] · r; every step is rounded to Extended.
// A negative k or an empty table gives 0.
Extended TaylorCoefficient(std::span<const Extended> A, int k);

// Derivatives f^(k)(0), k = 0 … 63, each the Extended nearest to the exact value.
extern const std::array<Extended, 64> kSinDerivatives;
extern const std::array<Extended, 64> kSiDerivatives;        // the sine integral
extern const std::array<Extended, 64> kSinXDivXDerivatives;  // sin(x) / x
extern const std::array<Extended, 64> kShDerivatives;
extern const std::array<Extended, 64> kCosDerivatives;
extern const std::array<Extended, 64> kChDerivatives;
extern const std::array<Extended, 64> kExpDerivatives;
// The coefficients themselves, k = 0 … 255 (arcsin, each the Extended nearest to the
// 15-significant-digit decimal of the exact value) and k = 0 … 63 (arctg).
extern const std::array<Extended, 256> kArcSinCoefficients;
extern const std::array<Extended, 64> kArcTgCoefficients;

enum class TMaclaurinKind { Derivatives, Coefficients };

struct TMaclaurinTable {
    std::span<const Extended> Values;
    TMaclaurinKind Kind = TMaclaurinKind::Derivatives;
};

// The functions in the order of the generator's choice list: 0 Sin, 1 Si, 2 Sin(X)/X, 3 Sh,
// 4 Cos, 5 Ch, 6 Exp, 7 ArcSin, 8 ArcTg.
inline constexpr int kMaclaurinFunctionCount = 9;

// The table of function index (0 … 8); false for any other index.
bool MaclaurinTable(int funcIndex, TMaclaurinTable& table);
// The Maclaurin coefficients of function funcIndex, one per table entry (64, or 256 for
// ArcSin): TaylorCoefficient of the entry for a table of derivatives, the entry itself
// otherwise. False, and coeffs untouched, for an index outside 0 … 8.
bool MaclaurinCoefficients(int funcIndex, TD1ArrA& coeffs);
