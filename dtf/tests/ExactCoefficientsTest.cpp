// SPDX-License-Identifier: GPL-3.0-or-later
// The exact Fourier coefficients of a polynomial (ExactCoefficients) against mpmath's
// values, and the quadrature's error against them as N grows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dtf/ExactCoefficients.h"
#include "dtf/FourierEngine.h"
#include "dtf/tests/DTFTestUtil.h"
#include "platform/Progress.h"

namespace {

struct TExactPolynomial {
    const char* name;
    Extended Xb, Xe;
    Extended scale;  // sum |r_j| of P(c + a u)
    std::vector<Extended> coeffs;
};

struct TExactReference {
    int poly;
    TDTFExtension extension;
    int32_t n;
    Extended An, Bn, Cn, Pn;
};

#include "dtf/tests/ExactCoefficientsReference.inc"

const char* ExtensionName(TDTFExtension e) {
    switch (e) {
    case TDTFExtension::Period: return "period";
    case TDTFExtension::Even: return "even";
    case TDTFExtension::Odd: return "odd";
    }
    return "?";
}

// The bound the header states, from the reference's own scale.
Extended StatedBound(const TExactPolynomial& p) {
    const size_t d = p.coeffs.empty() ? 0 : p.coeffs.size() - 1;
    return static_cast<Extended>(d + 4) * std::ldexp(1.0L, -62) * p.scale;
}

// |a - b| on the circle of the phases.
Extended PhaseDistance(Extended a, Extended b) {
    Extended d = std::fabs(a - b);
    return std::fmin(d, std::fabs(d - kDTFTwoPi));
}

}  // namespace

TEST(ExactCoefficientsTest, AgreeWithMpmathWithinTheStatedBound) {
    Extended worst = 0;  // the largest error as a share of the scale
    for (const TExactReference& r : kExactReference) {
        const TExactPolynomial& p = kExactPolynomials[r.poly];
        SCOPED_TRACE(std::string(p.name) + ", " + ExtensionName(r.extension) + ", n = " + std::to_string(r.n));
        TExactFourier exact;
        ASSERT_TRUE(exact.Prepare(p.coeffs, p.Xb, p.Xe, r.extension));
        EXPECT_NEAR(static_cast<double>(exact.Scale() / p.scale), 1.0, 1e-17);
        const Extended bound = StatedBound(p);
        EXPECT_GE(exact.Bound(), bound * (1 - 1e-15L));
        const TDTFHarmonic h = exact.Harmonic(r.n);
        EXPECT_LE(std::fabs(h.An - r.An), bound)
            << static_cast<double>(h.An) << " against " << static_cast<double>(r.An);
        EXPECT_LE(std::fabs(h.Bn - r.Bn), bound)
            << static_cast<double>(h.Bn) << " against " << static_cast<double>(r.Bn);
        worst = std::fmax(worst, std::fmax(std::fabs(h.An - r.An), std::fabs(h.Bn - r.Bn)) / p.scale);
        if (r.extension == TDTFExtension::Even || r.n == 0) {
            EXPECT_EQ(h.An, 0);
        }
        if (r.extension == TDTFExtension::Odd) {
            EXPECT_EQ(h.Bn, 0);
        }
        // The engine's amplitude cut: up to 1e-12 the harmonic counts as noise.
        if (r.Cn <= 1e-12L - 2 * bound) {
            EXPECT_EQ(h.Cn, 0);
            EXPECT_EQ(h.Pn, 0);
        } else if (r.Cn > 1e-12L + 2 * bound) {
            EXPECT_LE(std::fabs(h.Cn - r.Cn), 2 * bound);
            if (r.Cn > 1e6L * bound) {
                // The engine's phase is |arcsin(Bn / Cn)| placed by the signs: the rounding of
                // Bn / Cn grows by 1 / |cos Pn| = Cn / |An| through the arcsine.
                const Extended slope = std::fmax(std::fabs(r.An) / r.Cn, std::ldexp(1.0L, -31));
                EXPECT_LE(PhaseDistance(h.Pn, r.Pn), 2 * bound / r.Cn + std::ldexp(1.0L, -62) / slope + 1e-18L)
                    << static_cast<double>(h.Pn) << " against " << static_cast<double>(r.Pn);
            }
        }
    }
    // The measured accuracy, for the bound the header states.
    std::printf("largest error: %.3Lg of the scale sum |r_j|\n", worst);
}

TEST(ExactCoefficientsTest, TheArrayHoldsEveryHarmonicAsTheSingleOnes) {
    const TExactPolynomial& p = kExactPolynomials[5];  // degree 20 on [2; 5]
    for (TDTFExtension e : {TDTFExtension::Period, TDTFExtension::Even, TDTFExtension::Odd}) {
        TExactSeries series;
        // Several blocks of harmonics side by side.
        ASSERT_TRUE(ExactCoefficients(p.coeffs, p.Xb, p.Xe, e, 5000, series));
        TExactFourier exact;
        ASSERT_TRUE(exact.Prepare(p.coeffs, p.Xb, p.Xe, e));
        ASSERT_EQ(series.Harmonics.size(), 5001u);
        EXPECT_EQ(series.Extension, e);
        EXPECT_EQ(series.Bound, exact.Bound());
        EXPECT_EQ(series.Scale, exact.Scale());
        EXPECT_EQ(series.Omega, (e == TDTFExtension::Period ? kDTFTwoPi : kDTFPi) / 3);
        for (int32_t n = 5000; n >= 0; --n) {
            const TDTFHarmonic h = exact.Harmonic(n);
            const TDTFHarmonic& s = series.Harmonics[static_cast<size_t>(n)];
            EXPECT_EQ(h.An, s.An);
            EXPECT_EQ(h.Bn, s.Bn);
            EXPECT_EQ(h.Cn, s.Cn);
            EXPECT_EQ(h.Pn, s.Pn);
        }
    }
}

TEST(ExactCoefficientsTest, RefusesABadIntervalAndReportsFaults) {
    const TD1ArrA line{1, 2};
    TExactSeries series;
    series.Scale = 7;
    struct TBad {
        Extended Xb, Xe;
        int32_t M;
    };
    for (const TBad& c : {TBad{1, 1, 3}, TBad{2, 1, 3}, TBad{0, 1, -1}}) {
        EXPECT_FALSE(ExactCoefficients(line, c.Xb, c.Xe, TDTFExtension::Period, c.M, series));
        EXPECT_EQ(series.Scale, 7);
        EXPECT_TRUE(series.Harmonics.empty());
    }
    const auto faultOf = [&](const TD1ArrA& coeffs, Extended xb, Extended xe) {
        try {
            ExactCoefficients(coeffs, xb, xe, TDTFExtension::Odd, 3, series);
        } catch (const EDTFMathError& e) {
            return static_cast<int>(e.Kind());
        }
        return -1;
    };
    const Extended inf = HUGE_VALL;
    EXPECT_EQ(faultOf({1, NAN}, 0, 1), static_cast<int>(TDTFFault::InvalidOp));
    EXPECT_EQ(faultOf({1, 2}, 0, inf), static_cast<int>(TDTFFault::InvalidOp));
    TD1ArrA big(21, 0);
    big[20] = 1;  // X^20 on [1e200; 2e200] is about 1e4006: it fits in Extended...
    EXPECT_EQ(faultOf(big, 1e200L, 2e200L), -1);
    series.Scale = 7;
    big[20] = 1e1000L;  // ...1e1000 times that does not
    EXPECT_EQ(faultOf(big, 1e200L, 2e200L), static_cast<int>(TDTFFault::Overflow));
    EXPECT_EQ(series.Scale, 7);

    // P = 0 and an object never prepared: every harmonic 0.
    TExactFourier none;
    EXPECT_EQ(none.Harmonic(3).Cn, 0);
    ASSERT_TRUE(ExactCoefficients({}, -1, 1, TDTFExtension::Period, 2, series));
    for (const TDTFHarmonic& h : series.Harmonics) EXPECT_EQ(h.Cn, 0);
}

TEST(ExactCoefficientsTest, ACancelLeavesTheSeriesAsItWas) {
    struct TCancel : IProgress {
        bool Continue(int, int64_t, int64_t) override { return false; }
    } cancel;
    TExactSeries series;
    series.Scale = 7;
    EXPECT_FALSE(ExactCoefficients({1, 2, 3}, 0, 1, TDTFExtension::Even, 200000, series, &cancel));
    EXPECT_EQ(series.Scale, 7);
    EXPECT_TRUE(series.Harmonics.empty());
}

// The quadrature's error against the exact values: by Euler-Maclaurin h^2 for the trapezoid
// rule and h^4 for the Simpson scheme, where the function's ends do not meet smoothly.
TEST(ExactCoefficientsTest, QuadratureErrorFallsAsHSquaredAndHToTheFourth) {
    const TExactPolynomial* slopes = nullptr;
    int index = 0;
    for (const TExactPolynomial& p : kExactPolynomials) {
        if (std::string(p.name) == "slopes") slopes = &p;
        if (!slopes) ++index;
    }
    ASSERT_NE(slopes, nullptr);
    std::map<int32_t, std::pair<Extended, Extended>> exact;  // n -> (An, Bn)
    for (const TExactReference& r : kExactReference)
        if (r.poly == index && r.extension == TDTFExtension::Period) exact[r.n] = {r.An, r.Bn};
    ASSERT_EQ(exact.size(), 3u);

    const auto P = [&](Extended x) {
        Extended s = 0;
        for (size_t k = slopes->coeffs.size(); k-- > 0;) s = s * x + slopes->coeffs[k];
        return s;
    };
    struct TMethod {
        uint8_t method;
        double slope;
    };
    for (const TMethod& m : {TMethod{0, -2.0}, TMethod{1, -4.0}}) {
        for (const auto& [n, ab] : exact) {
            for (int part = 0; part < 2; ++part) {
                SCOPED_TRACE("method " + std::to_string(m.method) + ", n = " + std::to_string(n) +
                             (part ? ", Bn" : ", An"));
                // Least squares of lg|error| against lg N over N = 2^k + 1 (odd: whole panels).
                double sx = 0, sy = 0, sxx = 0, sxy = 0;
                int count = 0;
                for (int k = 6; k <= 10; ++k) {
                    const int N = (1 << k) + 1;
                    TDTF03 engine;
                    RunEngine(engine, m.method, slopes->Xb, slopes->Xe, GridSamples(N, slopes->Xb, slopes->Xe, P));
                    const Extended q =
                        part ? engine.GetBn(static_cast<uint32_t>(n)) : engine.GetAn(static_cast<uint32_t>(n));
                    const Extended e = std::fabs(q - (part ? ab.second : ab.first));
                    ASSERT_GT(e, 1e-15L);  // far above the rounding: the quadrature's own error
                    const double x = std::log10(static_cast<double>(N)), y = std::log10(static_cast<double>(e));
                    sx += x, sy += y, sxx += x * x, sxy += x * y, ++count;
                }
                const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
                EXPECT_NEAR(slope, m.slope, 0.3);
            }
        }
    }
}
