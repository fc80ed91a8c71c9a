// SPDX-License-Identifier: GPL-3.0-or-later
// The two quadratures: their weights, the even-N block of the Simpson scheme, exactness.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/tests/DTFTestUtil.h"

namespace {

constexpr uint8_t kTrapezoid = 0;
constexpr uint8_t kSimpson = 1;

}  // namespace

TEST(DTF03Quadrature, WeightsOfBothRules) {
    // Samples that are one at a single index k: harmonic n gives SSn = w_k sin(theta_k) and
    // SCs = w_k cos(theta_k), theta_k = n w x_k; for harmonic 0 (cos 0 = 1) SCs = w_k, SSn = 0.
    const Extended t = 1.0L / 3, f = 4.0L / 3, s = 2.0L / 3, a = 31.0L / 24, b = 7.0L / 8;
    struct Case {
        uint8_t method;
        std::vector<Extended> w;
    } cases[] = {
        {kTrapezoid, {0.5L, 1, 1, 1, 1, 0.5L}},
        {kTrapezoid, {0.5L, 1, 1, 1, 1, 1, 1, 1, 0.5L}},
        {kSimpson, {t, a, b, b, a, t}},
        {kSimpson, {t, f, s, f, s, f, t}},
        {kSimpson, {t, a, b, b, a, s, f, t}},
        {kSimpson, {t, f, s, f, s, f, s, f, t}},
        {kSimpson, {t, a, b, b, a, s, f, s, f, t}},
    };
    // Harmonic 0 on [0, 1]; harmonics 1 and M on an interval that does not start at 0.
    struct Interval {
        Extended xb, xe;
    } intervals[] = {{0, 1}, {-0.3L, 0.9L}};
    // The same weights whether the sums are swept or transformed.
    for (TDTFFFTMode mode : {TDTFFFTMode::Off, TDTFFFTMode::On})
        for (const auto& c : cases) {
            const int N = static_cast<int>(c.w.size());
            const int M = (N - 1) / 4;
            for (int n : {0, 1, M}) {
                const Interval iv = intervals[n == 0 ? 0 : 1];
                const Extended h = (iv.xe - iv.xb) / (N - 1), w = 2 * std::acos(-1.0L) / (iv.xe - iv.xb);
                Extended total = 0;
                for (int k = 0; k < N; ++k) {
                    SCOPED_TRACE("mode " + std::to_string(int(mode)) + " method " + std::to_string(c.method) + " N " +
                                 std::to_string(N) + " n " + std::to_string(n) + " k " + std::to_string(k));
                    TD1ArrExt y(static_cast<size_t>(N), 0);
                    y[static_cast<size_t>(k)] = 1;
                    TDTF03 e;
                    e.FFTMode = mode;
                    e.KeepSums = true;
                    RunEngine(e, c.method, iv.xb, iv.xe, y);
                    ASSERT_EQ(e.MaxHarmonic, M);
                    const TDTFHarmonicSums& r = e.Sums[static_cast<size_t>(n)];
                    const Extended wk = c.w[static_cast<size_t>(k)];
                    if (n == 0) {
                        EXPECT_NEAR(r.SCs, wk, 1e-18);
                        EXPECT_EQ(r.SSn, 0);
                        total += r.SCs;
                    } else {
                        const Extended theta = n * w * (k * h + iv.xb);
                        // In Extended (EXPECT_NEAR would compare doubles).
                        EXPECT_LE(std::fabs(r.SSn - wk * std::sin(theta)), 1e-17L);
                        EXPECT_LE(std::fabs(r.SCs - wk * std::cos(theta)), 1e-17L);
                    }
                }
                if (n == 0) {
                    EXPECT_NEAR(total, N - 1, 1e-17);  // the weights add up to the number of intervals
                }
            }
        }
}

TEST(DTF03Quadrature, SimpsonIntegratesCubicsExactly) {
    // x^3 on [0, 1]: the mean is 1/4 for every N; for N = 6 the four-point rule gives the
    // integral over [0.4, 0.6], 0.026, divided by h = 0.2.
    for (int N : {6, 7, 8, 9, 20, 21}) {
        SCOPED_TRACE(N);
        TDTF03 e;
        e.KeepSums = true;
        RunEngine(e, kSimpson, 0, 1, GridSamples(N, 0, 1, [](Extended x) { return x * x * x; }));
        EXPECT_NEAR(e.GetBn(0), 0.25L, 1e-18);
        EXPECT_EQ(e.Sums[0].SSn, 0);
        if (N == 6) {
            EXPECT_NEAR(e.Sums[0].MCs, 0.13L, 1e-18);
        }
        if (N % 2 == 0) {
            EXPECT_NE(e.Sums[1].MSn, 0);
        } else {
            for (const TDTFHarmonicSums& h : e.Sums) {
                EXPECT_EQ(h.MSn, 0);
                EXPECT_EQ(h.MCs, 0);
            }
        }
    }
}

TEST(DTF03Quadrature, SquareOnSixSamples) {
    // x^2 on [0, 1], N = 6: Simpson 1/3; trapezoid 0.2 * (0.04 + 0.16 + 0.36 + 0.64 + 0.5) = 0.34.
    struct Case {
        uint8_t method;
        Extended b0;
    } cases[] = {{kSimpson, 1.0L / 3}, {kTrapezoid, 0.34L}};
    for (const Case& c : cases) {
        TDTF03 e;
        RunEngine(e, c.method, 0, 1, GridSamples(6, 0, 1, [](Extended x) { return x * x; }));
        EXPECT_NEAR(e.GetBn(0), c.b0, 1e-18) << int(c.method);
        EXPECT_NEAR(e.GetCn(0), c.b0, 1e-18) << int(c.method);
    }
}

TEST(DTF03Quadrature, SumFieldsOfEachRule) {
    // Simpson: SSn = (4 MidSumS + EndSumS)/3 + MSn; the trapezoid leaves the panel sums at 0.
    const TD1ArrExt y = GridSamples(10, -1, 2, [](Extended x) { return x * x * x - 2 * x + 0.5L; });
    TDTF03 e;
    e.KeepSums = true;
    RunEngine(e, kSimpson, -1, 2, y);
    ASSERT_EQ(e.Sums.size(), e.Harmonics.size());
    for (const TDTFHarmonicSums& h : e.Sums) {
        EXPECT_EQ(h.SSn, (h.MidSumS * 4 + h.EndSumS) / 3 + h.MSn);
        EXPECT_EQ(h.SCs, (h.MidSumC * 4 + h.EndSumC) / 3 + h.MCs);
    }
    // Harmonic 0: the end points of the panels [0,2], [3,5], [5,7], [7,9] and the middles 1, 4, 6, 8.
    const TDTFHarmonicSums& h0 = e.Sums[0];
    EXPECT_EQ(h0.EndSumC, ((((((y[0] + y[2]) + y[3]) + y[5]) + y[5]) + y[7]) + y[7]) + y[9]);
    EXPECT_EQ(h0.MidSumC, ((y[1] + y[4]) + y[6]) + y[8]);
    EXPECT_EQ(h0.MCs, (((y[2] + y[3]) * 13 - y[1]) - y[4]) / 24);

    RunEngine(e, kTrapezoid, -1, 2, y);
    ASSERT_EQ(e.Sums.size(), e.Harmonics.size());
    for (const TDTFHarmonicSums& h : e.Sums) {
        EXPECT_EQ(h.EndSumS, 0);
        EXPECT_EQ(h.MidSumS, 0);
        EXPECT_EQ(h.MSn, 0);
        EXPECT_EQ(h.EndSumC, 0);
        EXPECT_EQ(h.MidSumC, 0);
        EXPECT_EQ(h.MCs, 0);
    }
}

TEST(DTF03Quadrature, SimpsonNeedsSixSamples) {
    const TDTFGrid grid{0, 0.25L, kDTFTwoPi};
    const TD1ArrExt y(5, 1);
    TDTFHarmonicSums h;
    h.SSn = h.SCs = h.EndSumC = h.MidSumC = h.MCs = 9;
    EXPECT_FALSE(TDTF03::SimpsonHarmonicSums(y, grid, 0, h));
    for (Extended v : {h.EndSumS, h.MidSumS, h.MSn, h.SSn, h.EndSumC, h.MidSumC, h.MCs, h.SCs}) EXPECT_EQ(v, 0);
    EXPECT_FALSE(TDTF03::HarmonicSums(2, TD1ArrExt(9, 1), grid, 0, h));
    EXPECT_TRUE(TDTF03::HarmonicSums(kSimpson, TD1ArrExt(6, 1), grid, 0, h));
}
