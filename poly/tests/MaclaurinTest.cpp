// SPDX-License-Identifier: GPL-3.0-or-later
// The Taylor coefficient and the Maclaurin tables, against exact values.
#include <gtest/gtest.h>

#include <cmath>

#include "poly/Maclaurin.h"

namespace {

TEST(Maclaurin, TaylorCoefficientOfASmallTable) {
    const Extended table[] = {2, 3, 4, 12};
    const struct {
        int k;
        Extended expected;
    } cases[] = {
        {0, 2},  {1, 3}, {2, 2}, {3, 2}, {4, 2}, {100, 2},  // beyond the table: the coefficient of the last entry
        {-1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TaylorCoefficient(table, c.k), c.expected) << "k = " << c.k;
    EXPECT_EQ(TaylorCoefficient({}, 3), 0);
}

// Exact values from Python's fractions (1/k!, 1/(k·k!), 1/k), written to 30 digits.
struct TCoeffCase {
    int func;
    int power;
    Extended exact;
};

const TCoeffCase kCoeffCases[] = {
    {0, 3, -1.66666666666666666666666666667e-1L},  // sin: -1/3!
    {0, 5, 8.33333333333333333333333333333e-3L},   // 1/5!
    {0, 62, 0},
    {0, 63, -5.04386061649300643070926554425e-88L},  // -1/63!
    {1, 1, 1},                                       // Si
    {1, 3, -5.55555555555555555555555555556e-2L},    // -1/(3·3!)
    {1, 7, -2.83446712018140589569160997732e-5L},    // -1/(7·7!)
    {1, 62, 0},
    {1, 63, -8.00612796268731179477661197500e-90L},  // -1/(63·63!)
    {2, 0, 1},                                       // sin(x)/x
    {2, 2, -1.66666666666666666666666666667e-1L},
    {2, 62, -5.04386061649300643070926554425e-88L},  // -1/63!
    {2, 63, 0},
    {3, 3, 1.66666666666666666666666666667e-1L},  // sh
    {3, 63, 5.04386061649300643070926554425e-88L},
    {4, 0, 1},  // cos
    {4, 2, -0.5L},
    {4, 8, 2.48015873015873015873015873016e-5L},     // 1/8!
    {4, 62, -3.17763218839059405134683729288e-86L},  // -1/62!
    {5, 6, 1.38888888888888888888888888889e-3L},     // ch: 1/6!
    {5, 62, 3.17763218839059405134683729288e-86L},
    {5, 63, 0},
    {6, 0, 1},  // exp
    {6, 1, 1},
    {6, 17, 2.81145725434552076319894558301e-15L},  // 1/17!
    {6, 63, 5.04386061649300643070926554425e-88L},
    {8, 3, -3.33333333333333333333333333333e-1L},  // arctg: -1/3
    {8, 62, 0},
    {8, 63, -1.58730158730158730158730158730e-2L},  // -1/63
};

TEST(Maclaurin, CoefficientsAgainstExactValues) {
    for (const auto& c : kCoeffCases) {
        SCOPED_TRACE("function " + std::to_string(c.func) + ", power " + std::to_string(c.power));
        TD1ArrA coeffs;
        ASSERT_TRUE(MaclaurinCoefficients(c.func, coeffs));
        ASSERT_EQ(coeffs.size(), 64u);
        const Extended got = coeffs[static_cast<size_t>(c.power)];
        if (c.exact == 0) {
            EXPECT_EQ(got, 0);
        } else {
            // 1/m! by successive division: at most m + 1 roundings of half an ulp each.
            EXPECT_LT(std::fabs(got - c.exact) / std::fabs(c.exact), 4e-18L) << static_cast<double>(got);
        }
    }
}

TEST(Maclaurin, ArcSinTableHoldsTheFifteenDigitDecimals) {
    TD1ArrA coeffs;
    ASSERT_TRUE(MaclaurinCoefficients(7, coeffs));
    ASSERT_EQ(coeffs.size(), 256u);
    // (2n)! / (4^n (n!)^2 (2n+1)) rounded to 15 significant digits (Python's fractions).
    const struct {
        int power;
        Extended decimal;
    } cases[] = {
        {1, 1.0L},   {3, 0.166666666666667L},  // the decimal, not 1/6
        {5, 0.075L}, {7, 0.0446428571428571L}, {101, 0.000788012251358206L}, {255, 0.000196135211743974L},
    };
    for (const auto& c : cases) EXPECT_EQ(coeffs[static_cast<size_t>(c.power)], c.decimal) << c.power;
    EXPECT_NE(coeffs[3], 1.0L / 6);
    for (size_t k = 0; k < coeffs.size(); k += 2) EXPECT_EQ(coeffs[k], 0) << k;
    EXPECT_EQ(kArcSinCoefficients.size(), 256u);
}

#include "poly/tests/MaclaurinReference.inc"

// Every entry of every table against its closed form. A quotient 1.0L / k is the Extended
// nearest to 1/k (IEEE division rounds correctly).
TEST(Maclaurin, EveryTableEntryMatchesItsClosedForm) {
    auto alternating = [](int n) { return n % 2 == 0 ? 1.0L : -1.0L; };  // (-1)^n
    for (int k = 0; k < 64; ++k) {
        SCOPED_TRACE("power " + std::to_string(k));
        const bool odd = k % 2 == 1;
        const Extended sin = odd ? alternating(k / 2) : 0;             // 0, 1, 0, -1, ...
        const Extended cos = odd ? 0 : alternating(k / 2);             // 1, 0, -1, 0, ...
        const Extended si = odd ? alternating(k / 2) / k : 0;          // (-1)^n / (2n+1)
        const Extended sinc = odd ? 0 : alternating(k / 2) / (k + 1);  // (-1)^n / (2n+1)
        EXPECT_EQ(kSinDerivatives[k], sin);
        EXPECT_EQ(kSiDerivatives[k], si);
        EXPECT_EQ(kSinXDivXDerivatives[k], sinc);
        EXPECT_EQ(kShDerivatives[k], odd ? 1 : 0);
        EXPECT_EQ(kCosDerivatives[k], cos);
        EXPECT_EQ(kChDerivatives[k], odd ? 0 : 1);
        EXPECT_EQ(kExpDerivatives[k], 1);
        EXPECT_EQ(kArcTgCoefficients[k], si);  // (-1)^n / (2n+1)
    }
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(kArcSinCoefficients[k], k % 2 == 1 ? kArcSinFifteenDigits[k / 2] : 0) << "power " << k;
}

TEST(Maclaurin, IndexOutsideTheListChangesNothing) {
    for (int index : {-1, 9, 100}) {
        TD1ArrA coeffs = {1, 2};
        EXPECT_FALSE(MaclaurinCoefficients(index, coeffs));
        EXPECT_EQ(coeffs, (TD1ArrA{1, 2}));
    }
}

}  // namespace
