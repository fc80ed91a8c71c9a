// SPDX-License-Identifier: GPL-3.0-or-later
// The series cut to its first K harmonics and its Fejer means: against exact values, on
// both of their paths; the error curves as K grows, and the rates they fall at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/PartialSums.h"
#include "dtf/tests/DTFTestUtil.h"
#include "platform/Parallel.h"

namespace {

struct TPartialReference {
    int method, N, K, j;
    Extended S, Sigma;
};
#include "dtf/tests/PartialSumsReference.inc"

struct TConvergenceReference {
    int method, N, K;
    Extended MaxAbs, Rms, FejerMaxAbs, FejerRms;
};
#include "dtf/tests/ConvergenceReference.inc"
#include "testing/SameBits.h"

::testing::AssertionResult Near(Extended a, Extended b, Extended tolerance) {
    if (std::fabs(a - b) <= tolerance) return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "%.21Lg and %.21Lg differ by %.3Lg > %.3Lg", a, b, std::fabs(a - b), tolerance);
    return ::testing::AssertionFailure() << text;
}

// A polynomial tabulated as the run does it: x_k = k*h + Xb, then the power sum
// term = C_i X^i, sum = term + sum.
void Tabulate(const std::vector<Extended>& c, int N, TD1ArrExt& xs, TD1ArrExt& y) {
    const Extended xb = -1, xe = 1;
    const Extended h = (xe - xb) / static_cast<Extended>(N - 1);
    xs.assign(static_cast<size_t>(N), 0);
    y.assign(static_cast<size_t>(N), 0);
    for (int k = 0; k < N; ++k) {
        const Extended x = static_cast<Extended>(k) * h + xb;
        Extended sum = 0, power = 1;
        for (Extended ci : c) {
            const Extended term = ci * power;
            sum = term + sum;
            power = power * x;
        }
        xs[static_cast<size_t>(k)] = x;
        y[static_cast<size_t>(k)] = sum;
    }
}

const std::vector<Extended> kDefaultPolynomial = {0.8L, 1.2L, -3, -0.8L, 1, -0.4L};
const std::vector<Extended> kLine = {0, 1};             // X: the ends differ
const std::vector<Extended> kBump = {1, 0, -2, 0, 1};  // (1 - X^2)^2: smooth up to the second derivative

}  // namespace

TEST(PartialSums, AgainstExactValuesOnBothPaths) {
    // Each case's N, method and K: S_K and sigma_K at the reference points within 2e-18 of
    // the exact values (the samples are about 1 in size; a double sum would be 1e-15 off),
    // by the kernel for small K N and by a transform of the first K coefficients beyond.
    bool kernel = false, transform = false;
    for (size_t i = 0; i < std::size(kPartialReference);) {
        const TPartialReference& c = kPartialReference[i];
        SCOPED_TRACE(::testing::Message() << "method " << c.method << " N " << c.N << " K " << c.K);
        TD1ArrExt xs, y;
        Tabulate(kDefaultPolynomial, c.N, xs, y);
        TDTF03 e;
        RunEngine(e, static_cast<uint8_t>(c.method), -1, 1, y);
        ASSERT_LT(c.K, e.MaxHarmonic);
        (PartialSumsByTransform(e, xs, c.K) ? transform : kernel) = true;
        std::vector<Extended> s(xs.size()), sigma(xs.size());
        ASSERT_TRUE(PartialSeriesValues(e, xs, c.K, TSeriesKind::Partial, s));
        ASSERT_TRUE(PartialSeriesValues(e, xs, c.K, TSeriesKind::Fejer, sigma));
        for (; i < std::size(kPartialReference) && kPartialReference[i].N == c.N &&
               kPartialReference[i].K == c.K && kPartialReference[i].method == c.method;
             ++i) {
            const TPartialReference& r = kPartialReference[i];
            EXPECT_TRUE(Near(s[static_cast<size_t>(r.j)], r.S, 2e-18L)) << "S at j " << r.j;
            EXPECT_TRUE(Near(sigma[static_cast<size_t>(r.j)], r.Sigma, 2e-18L)) << "sigma at j " << r.j;
        }
    }
    EXPECT_TRUE(kernel);
    EXPECT_TRUE(transform);
}

TEST(PartialSums, ConvergenceCurvesAgainstExactValues) {
    // The values the table of the curves prints (to the last digit of an 80-bit number):
    // the largest and the root-mean-square error of S_K and sigma_K at every table point,
    // within 1e-17 of the exact values (S_K itself is a few 1e-18 off at the ends), on the
    // dense part of the grid (K <= 256) and beyond it. Statistics kept in double are 2e-17
    // to 6e-17 off for the errors of 0.3 to 1.2 of K = 1.
    for (size_t i = 0; i < std::size(kConvergenceReference);) {
        const TConvergenceReference& c = kConvergenceReference[i];
        SCOPED_TRACE(::testing::Message() << "method " << c.method << " N " << c.N);
        TD1ArrExt xs, y;
        Tabulate(kDefaultPolynomial, c.N, xs, y);
        TDTF03 e;
        RunEngine(e, static_cast<uint8_t>(c.method), -1, 1, y);
        TConvergence conv;
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, conv));
        ASSERT_EQ(conv.K, ConvergenceGrid(e.MaxHarmonic));
        for (; i < std::size(kConvergenceReference) && kConvergenceReference[i].N == c.N &&
               kConvergenceReference[i].method == c.method;
             ++i) {
            const TConvergenceReference& r = kConvergenceReference[i];
            SCOPED_TRACE(r.K);
            const auto at = std::find(conv.K.begin(), conv.K.end(), r.K);
            ASSERT_NE(at, conv.K.end());
            const auto g = static_cast<size_t>(at - conv.K.begin());
            EXPECT_TRUE(Near(conv.Of(TSeriesKind::Partial).MaxAbs[g], r.MaxAbs, 1e-17L)) << "max";
            EXPECT_TRUE(Near(conv.Of(TSeriesKind::Partial).Rms[g], r.Rms, 1e-17L)) << "rms";
            EXPECT_TRUE(Near(conv.Of(TSeriesKind::Fejer).MaxAbs[g], r.FejerMaxAbs, 1e-17L)) << "Fejer max";
            EXPECT_TRUE(Near(conv.Of(TSeriesKind::Fejer).Rms[g], r.FejerRms, 1e-17L)) << "Fejer rms";
        }
    }
}

TEST(PartialSums, AllHarmonicsIsTheEnginesSeriesBitForBit) {
    // "All", a K of M and a K above it give SeriesValues' own bits, on both of its paths;
    // the kernel path for K < M gives SeriesValue's bits summed up to K: with every
    // amplitude above K set to 0, SeriesValue adds only zeros to the same sum.
    for (int N : {129, 4099}) {
        SCOPED_TRACE(N);
        TD1ArrExt xs, y;
        Tabulate(kDefaultPolynomial, N, xs, y);
        TDTF03 e;
        RunEngine(e, 0, -1, 1, y);
        std::vector<Extended> whole(xs.size()), s(xs.size());
        ASSERT_TRUE(e.SeriesValues(xs, whole));
        for (int K : {kAllHarmonics, e.MaxHarmonic, e.MaxHarmonic + 1, 1 << 30}) {
            ASSERT_TRUE(PartialSeriesValues(e, xs, K, TSeriesKind::Partial, s));
            for (size_t i = 0; i < xs.size(); ++i) ASSERT_TRUE(SameBits(s[i], whole[i])) << "K " << K << " i " << i;
            EXPECT_EQ(EffectiveHarmonics(e, K), e.MaxHarmonic);
        }
        const int K = 9;
        ASSERT_FALSE(PartialSumsByTransform(e, xs, K));
        ASSERT_TRUE(PartialSeriesValues(e, xs, K, TSeriesKind::Partial, s));
        TDTF03 cut = e;
        for (size_t n = K + 1; n < cut.Harmonics.size(); ++n) cut.Harmonics[n].Cn = 0;
        for (size_t i = 0; i < xs.size(); i += 7) {
            EXPECT_TRUE(SameBits(s[i], cut.SeriesValue(xs[i]))) << i;
        }
    }
}

TEST(PartialSums, ConvergenceGridKeepsEveryKUpToTheDenseLimitThenGeometric) {
    const struct {
        int32_t M;
        size_t size;
        std::vector<int32_t> tail;
    } cases[] = {
        {0, 0, {}},
        {1, 1, {1}},
        {31, 31, {30, 31}},
        {256, 256, {255, 256}},
        {257, 257, {256, 257}},
        {300, 257, {255, 256, 300}},
        {1024, 256 + 8, {724, 861, 1024}},
        {50000, 256 + 31, {38968, 46341, 50000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.M);
        const std::vector<int32_t> grid = ConvergenceGrid(c.M);
        ASSERT_EQ(grid.size(), c.size);
        ASSERT_GE(grid.size(), c.tail.size());
        EXPECT_TRUE(std::equal(c.tail.begin(), c.tail.end(), grid.end() - static_cast<std::ptrdiff_t>(c.tail.size())));
        for (size_t i = 0; i < grid.size(); ++i) {
            if (i < 256) {
                EXPECT_EQ(grid[i], static_cast<int32_t>(i) + 1);
            }
            if (i > 0) {
                EXPECT_LT(grid[i - 1], grid[i]);
            }
        }
    }
}

TEST(PartialSums, ConvergenceCurvesAreTheErrorsOfThePartialSums) {
    // The dense part (a rotation per term) and the geometric part (a transform per K) give
    // the largest and the root-mean-square error of PartialSeriesValues' S_K and sigma_K,
    // whatever the number of threads, bit for bit.
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        TD1ArrExt xs, y;
        Tabulate(kDefaultPolynomial, 4097, xs, y);
        TDTF03 e;
        RunEngine(e, static_cast<uint8_t>(method), -1, 1, y);
        ASSERT_EQ(e.MaxHarmonic, 1024);
        TConvergence c;
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, c));
        ASSERT_EQ(c.K, ConvergenceGrid(1024));
        ASSERT_EQ(c.Of(TSeriesKind::Partial).MaxAbs.size(), c.K.size());
        ASSERT_EQ(c.Of(TSeriesKind::Fejer).Rms.size(), c.K.size());
        for (size_t g : {size_t{0}, size_t{6}, size_t{255}, size_t{256}, c.K.size() - 1}) {
            const int32_t K = c.K[g];
            SCOPED_TRACE(K);
            for (bool fejer : {false, true}) {
                std::vector<Extended> s(xs.size());
                ASSERT_TRUE(PartialSeriesValues(e, xs, K, fejer ? TSeriesKind::Fejer : TSeriesKind::Partial, s));
                Extended m = 0, sq = 0;
                for (size_t i = 0; i < xs.size(); ++i) {
                    m = std::max(m, std::fabs(s[i] - y[i]));
                    sq += (s[i] - y[i]) * (s[i] - y[i]);
                }
                const Extended rms = std::sqrt(sq / static_cast<Extended>(xs.size()));
                // The dense part forms S_K by a rotation, the series term by term: to 1e-14 of their size.
                EXPECT_TRUE(Near(fejer ? c.Of(TSeriesKind::Fejer).MaxAbs[g] : c.Of(TSeriesKind::Partial).MaxAbs[g], m, m * 1e-14L)) << fejer;
                EXPECT_TRUE(Near(fejer ? c.Of(TSeriesKind::Fejer).Rms[g] : c.Of(TSeriesKind::Partial).Rms[g], rms, rms * 1e-14L)) << fejer;
            }
        }
        SetThreadCount(1);
        TConvergence one;
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, one));
        SetThreadCount(0);
        for (size_t g = 0; g < c.K.size(); ++g) {
            ASSERT_TRUE(SameBits(one.Of(TSeriesKind::Partial).MaxAbs[g], c.Of(TSeriesKind::Partial).MaxAbs[g]) && SameBits(one.Of(TSeriesKind::Partial).Rms[g], c.Of(TSeriesKind::Partial).Rms[g]) &&
                        SameBits(one.Of(TSeriesKind::Fejer).MaxAbs[g], c.Of(TSeriesKind::Fejer).MaxAbs[g]) && SameBits(one.Of(TSeriesKind::Fejer).Rms[g], c.Of(TSeriesKind::Fejer).Rms[g]))
                << g;
        }
    }
}

// The rate is fitted over K = KFrom ... KTo, KTo = max(M/4, min(M/2, 16)) and KFrom =
// min(8, KTo/2), and only from KFrom = 2 on: K = 1 lies before any rate shows, so at
// M = 6 and 7 (KFrom = 1, KTo = 3) there is no rate although three points would fit. Errors
// of exactly 5 K^-1.5 give the slope -1.5; an error that is 0 or not finite is left out.
TEST(PartialSums, TheRateIsFittedFromKTwoOnAndFromThreePoints) {
    for (int32_t M = 1; M <= 40; ++M) {
        SCOPED_TRACE(testing::Message() << "M " << M);
        const int32_t kTo = std::max(M / 4, std::min(M / 2, 16));
        const int32_t kFrom = std::min(8, kTo / 2);
        const std::vector<int32_t> K = ConvergenceGrid(M);
        ASSERT_EQ(K.size(), static_cast<size_t>(M));  // every K up to 256
        std::vector<Extended> error;
        for (int32_t k : K) error.push_back(5 * std::pow(static_cast<Extended>(k), -1.5L));
        const TConvergenceRate rate = FitConvergenceRate(K, error, M);
        EXPECT_EQ(rate.KFrom, kFrom);
        EXPECT_EQ(rate.KTo, kTo);
        const bool valid = kFrom >= 2 && kTo - kFrom + 1 >= 3;
        EXPECT_EQ(rate.Valid, valid);
        if (valid) {
            EXPECT_TRUE(Near(rate.Slope, -1.5L, 1e-15L));
        }
        // Without two of its points the fit over three has too few.
        if (valid && kTo - kFrom + 1 == 3) {
            std::vector<Extended> gaps = error;
            gaps[static_cast<size_t>(kFrom - 1)] = 0;
            EXPECT_FALSE(FitConvergenceRate(K, gaps, M).Valid);
            gaps = error;
            gaps[static_cast<size_t>(kTo - 1)] = INFINITY;
            EXPECT_FALSE(FitConvergenceRate(K, gaps, M).Valid);
        }
    }
    // Tables of 25 to 31 points give M = 6 or 7 at most: no rate from any curve of theirs.
    for (int N = 25; N <= 31; ++N) {
        SCOPED_TRACE(testing::Message() << "N " << N);
        TD1ArrExt xs, y;
        Tabulate(kDefaultPolynomial, N, xs, y);
        TDTF03 e;
        RunEngine(e, 0, -1, 1, y);
        ASSERT_LE(e.MaxHarmonic, 7);
        TConvergence conv;
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, conv));
        for (const TSeriesCurves& curves : conv.Curves) {
            for (const auto* curve : {&curves.MaxAbs, &curves.Rms})
                EXPECT_FALSE(FitConvergenceRate(conv.K, *curve, e.MaxHarmonic).Valid);
        }
    }
}

TEST(PartialSums, RatesFollowTheSmoothnessOfThePeriodicExtension) {
    // On [-1, 1] with N = 4097 (M = 1024, the rate fitted over K = 8 ... 256): X, whose ends
    // differ, keeps its largest error at 1 (half the jump) and its root-mean-square error falls
    // as K^-0.5; the default polynomial, whose ends meet with different slopes, as K^-1 and
    // K^-1.5; (1 - X^2)^2 as K^-3 and K^-3.5.
    const struct {
        const char* name;
        std::vector<Extended> coeffs;
        Extended maxSlope, rmsSlope;
    } cases[] = {
        {"X", kLine, 0.0L, -0.5L},
        {"default", kDefaultPolynomial, -1.0L, -1.5L},
        {"(1 - X^2)^2", kBump, -3.0L, -3.5L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TD1ArrExt xs, y;
        Tabulate(c.coeffs, 4097, xs, y);
        TDTF03 e;
        RunEngine(e, 0, -1, 1, y);
        TConvergence conv;
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, conv));
        const TConvergenceRate max = FitConvergenceRate(conv.K, conv.Of(TSeriesKind::Partial).MaxAbs, e.MaxHarmonic);
        const TConvergenceRate rms = FitConvergenceRate(conv.K, conv.Of(TSeriesKind::Partial).Rms, e.MaxHarmonic);
        ASSERT_TRUE(max.Valid && rms.Valid);
        EXPECT_EQ(max.KFrom, 8);
        EXPECT_EQ(max.KTo, 256);
        std::printf("%s: max %.3Lf rms %.3Lf\n", c.name, max.Slope, rms.Slope);
        EXPECT_TRUE(Near(max.Slope, c.maxSlope, 0.1L));
        EXPECT_TRUE(Near(rms.Slope, c.rmsSlope, 0.1L));
        if (c.maxSlope == 0) {
            for (size_t g = 7; g < 256; ++g) {
                EXPECT_TRUE(Near(conv.Of(TSeriesKind::Partial).MaxAbs[g], 1, 1e-3L)) << conv.K[g];
            }
        }
    }
}

TEST(PartialSums, FejerMeansStayWithinTheTableWhileThePartialSumsOvershoot) {
    // X on [-1, 1], trapezoid rule: sigma_K is a mean of the samples with weights that are
    // never negative, so at every table point and every K it stays within [min y, max y];
    // S_K overshoots beside the ends, K after K: by 9 % of the jump of 2 between the
    // continuous curve's peaks, by more than 0.1 at the table points.
    TD1ArrExt xs, y;
    Tabulate(kLine, 1025, xs, y);
    TDTF03 e;
    RunEngine(e, 0, -1, 1, y);
    const Extended lo = *std::min_element(y.begin(), y.end()), hi = *std::max_element(y.begin(), y.end());
    std::vector<Extended> s(xs.size());
    for (int K = 1; K <= e.MaxHarmonic; ++K) {
        ASSERT_TRUE(PartialSeriesValues(e, xs, K, TSeriesKind::Fejer, s));
        for (size_t i = 0; i < xs.size(); ++i) ASSERT_TRUE(s[i] >= lo && s[i] <= hi) << "K " << K << " i " << i;
        if (K >= 16) {
            ASSERT_TRUE(PartialSeriesValues(e, xs, K, TSeriesKind::Partial, s));
            const Extended top = *std::max_element(s.begin(), s.end());
            EXPECT_GT(top, hi + 0.1L) << K;
        }
    }
}

TEST(PartialSums, ACancelLeavesTheResultsAsTheyWere) {
    // On one thread the observer is asked after the first item: a no there cancels the
    // series (kernel and transform) and the curves, and their outputs stay as they were.
    // The series report their own stage, the curves (formed after the run) theirs.
    struct TCancel : IProgress {
        int asked = 0;
        int expected = kStageSeries;
        bool Continue(int stage, int64_t, int64_t) override {
            EXPECT_EQ(stage, expected);
            ++asked;
            return false;
        }
    };
    TD1ArrExt xs, y;
    Tabulate(kDefaultPolynomial, 4097, xs, y);
    TDTF03 e;
    RunEngine(e, 0, -1, 1, y);
    SetThreadCount(1);
    for (int K : {3, 600}) {
        SCOPED_TRACE(K);
        std::vector<Extended> s(xs.size(), 7);
        TCancel cancel;
        EXPECT_FALSE(PartialSeriesValues(e, xs, K, TSeriesKind::Partial, s, &cancel));
        EXPECT_GT(cancel.asked, 0);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](Extended v) { return v == 7; }));
    }
    TConvergence c;
    c.K = {42};
    TCancel cancel;
    cancel.expected = kStageConvergence;
    EXPECT_FALSE(ConvergenceCurves(e, xs, y, c, &cancel));
    SetThreadCount(0);
    EXPECT_EQ(c.K, std::vector<int32_t>{42});
    EXPECT_TRUE(c.Of(TSeriesKind::Partial).MaxAbs.empty());
}

TEST(PartialSums, WeightsOfEachKind) {
    // Closed forms: sinc(1/2) = 2/pi, sinc(1/3) = 3 sqrt(3)/(2 pi), (1 + cos(pi/3))/2 = 3/4;
    // harmonic 0 always weighs 1, and every kind but Fejér's is positive up to n = K.
    const Extended pi = 3.14159265358979323846264338327950288L;
    const struct {
        TSeriesKind kind;
        int32_t n, K;
        Extended weight;
    } cases[] = {
        {TSeriesKind::Partial, 0, 5, 1},      {TSeriesKind::Partial, 5, 5, 1},
        {TSeriesKind::Fejer, 0, 4, 1},        {TSeriesKind::Fejer, 1, 4, 0.75L},
        {TSeriesKind::Fejer, 3, 4, 0.25L},    {TSeriesKind::Lanczos, 0, 1, 1},
        {TSeriesKind::Lanczos, 1, 1, 2 / pi}, {TSeriesKind::Lanczos, 1, 2, 3 * std::sqrt(3.0L) / (2 * pi)},
        {TSeriesKind::Cosine, 0, 1, 1},       {TSeriesKind::Cosine, 1, 1, 0.5L},
        {TSeriesKind::Cosine, 1, 2, 0.75L},   {TSeriesKind::Cosine, 2, 2, 0.25L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << kSeriesKindNames[SeriesKindIndex(c.kind)] << " n " << c.n << " K " << c.K);
        EXPECT_TRUE(Near(SeriesWeight(c.kind, c.n, c.K), c.weight, 2e-19L));
    }
    EXPECT_STREQ(kSeriesKindNames[SeriesKindIndex(TSeriesKind::Lanczos)], "lanczos");
    EXPECT_STREQ(kSeriesKindNames[SeriesKindIndex(TSeriesKind::Cosine)], "cosine");
}

TEST(PartialSums, EveryKindsCurvesAreTheErrorsOfItsDirectSums) {
    // Each kind's largest and root-mean-square error and its Gibbs figure, against those of
    // PartialSeriesValues' sums at the table points: on the dense part where the weighted
    // kinds are summed per point (K <= 24), where they go by transform (25 ... 256), and on
    // the geometric part; the same bits on one thread as on all.
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        TD1ArrExt xs, y;
        Tabulate(kLine, 4097, xs, y);  // X: the ends differ, so every kind overshoots at first
        TDTF03 e;
        RunEngine(e, static_cast<uint8_t>(method), -1, 1, y);
        TConvergence c;
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, c));
        const Extended hi = *std::max_element(y.begin(), y.end()), lo = *std::min_element(y.begin(), y.end());
        bool overshoots[kSeriesKindCount] = {};
        for (size_t g : {size_t{0}, size_t{4}, size_t{23}, size_t{24}, size_t{100}, size_t{255}, size_t{256},
                         c.K.size() - 1}) {
            const int32_t K = c.K[g];
            for (size_t k = 0; k < kSeriesKindCount; ++k) {
                const auto kind = static_cast<TSeriesKind>(k);
                SCOPED_TRACE(::testing::Message() << kSeriesKindNames[k] << " K " << K);
                std::vector<Extended> s(xs.size());
                ASSERT_TRUE(PartialSeriesValues(e, xs, K, kind, s));
                Extended m = 0, sq = 0;
                for (size_t i = 0; i < xs.size(); ++i) {
                    m = std::max(m, std::fabs(s[i] - y[i]));
                    sq += (s[i] - y[i]) * (s[i] - y[i]);
                }
                const Extended rms = std::sqrt(sq / static_cast<Extended>(xs.size()));
                const Extended top = *std::max_element(s.begin(), s.end()), bottom = *std::min_element(s.begin(), s.end());
                const Extended gibbs = std::max({top - hi, lo - bottom, Extended{0}}) / (hi - lo) * 100;
                EXPECT_TRUE(Near(c.Curves[k].MaxAbs[g], m, m * 1e-14L)) << "max";
                EXPECT_TRUE(Near(c.Curves[k].Rms[g], rms, rms * 1e-14L)) << "rms";
                EXPECT_TRUE(Near(c.Curves[k].Gibbs[g], gibbs, 1e-11L)) << "Gibbs";
                if (gibbs > 1e-3L) overshoots[k] = true;
            }
        }
        // Fejér's means never leave the table's range; the partial sums and, at small K, the
        // other two do.
        EXPECT_TRUE(overshoots[0] && !overshoots[1] && overshoots[2] && overshoots[3]);
        SetThreadCount(1);
        TConvergence one;
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, one));
        SetThreadCount(0);
        for (size_t k = 0; k < kSeriesKindCount; ++k)
            for (size_t g = 0; g < c.K.size(); ++g)
                ASSERT_TRUE(SameBits(one.Curves[k].MaxAbs[g], c.Curves[k].MaxAbs[g]) &&
                            SameBits(one.Curves[k].Rms[g], c.Curves[k].Rms[g]) &&
                            SameBits(one.Curves[k].Gibbs[g], c.Curves[k].Gibbs[g]))
                    << kSeriesKindNames[k] << " " << g;
    }
}

TEST(PartialSums, GibbsFigureOfTheSawtooth) {
    // X on [-1, 1]: its periodic extension jumps by 2, the whole range, at the ends. S_K
    // overshoots by the Wilbraham-Gibbs constant, Si(pi)/pi - 1/2 = 8.949 % of the jump, as K
    // grows; it comes from below, about 50/K per cent short, as the peak beside the jump sits
    // where X is 1/K short of its end. At K = 4096 with 32 table points between the jump and
    // the peak (N = 262145): within 0.05 of 8.95; the curves at N = 65537 (8 points at
    // K = 2048) within 0.1 from K = 1024 on.
    {
        TD1ArrExt xs, y;
        Tabulate(kLine, 262145, xs, y);
        TDTF03 e;
        RunEngine(e, 0, -1, 1, y);
        std::vector<Extended> s(xs.size());
        ASSERT_TRUE(PartialSeriesValues(e, xs, 4096, TSeriesKind::Partial, s));
        const Extended gibbs =
            GibbsFigure(*std::max_element(s.begin(), s.end()), *std::min_element(s.begin(), s.end()), 1, -1);
        EXPECT_TRUE(Near(gibbs, 8.95L, 0.05L));
    }
    TD1ArrExt xs, y;
    Tabulate(kLine, 65537, xs, y);
    TDTF03 e;
    RunEngine(e, 0, -1, 1, y);
    TConvergence c;
    ASSERT_TRUE(ConvergenceCurves(e, xs, y, c));
    for (int32_t K : {1024, 2048}) {
        SCOPED_TRACE(K);
        const auto g = static_cast<size_t>(std::find(c.K.begin(), c.K.end(), K) - c.K.begin());
        ASSERT_LT(g, c.K.size());
        EXPECT_TRUE(Near(c.Of(TSeriesKind::Partial).Gibbs[g], 8.95L, 0.1L));
        EXPECT_TRUE(Near(c.Of(TSeriesKind::Fejer).Gibbs[g], 0, 1e-12L));
    }
    EXPECT_EQ(GibbsFigure(1.25L, -1, 1, -1), 12.5L);
    EXPECT_EQ(GibbsFigure(1, -1.5L, 1, -1), 25);
    EXPECT_EQ(GibbsFigure(0.5L, -0.5L, 1, -1), 0);
    EXPECT_EQ(GibbsFigure(3, -3, 2, 2), 0);  // a table of one value
}

TEST(PartialSums, RootMeanSquareByOrthogonalityIsThatOfTheDirectSums) {
    // The root-mean-square errors come from the coefficients and the table's transform
    // (Parseval on the N - 1 distinct points, the end point apart): against the direct sums
    // of PartialSeriesValues, to 1e-14 of their size or 1e-20 of the table's range (both
    // carry the rounding of values of the table's size, a few ulps, and an error far below
    // it keeps that much of it), for an even and an odd number of
    // distinct points, both quadratures, a table whose ends differ and a smooth one, every
    // harmonic or the first 100 only (the transform's terms above M then count in full).
    struct TCase {
        int N;
        int method;
        const std::vector<Extended>* polynomial;
        int32_t M;  // 0: the engine's own
    };
    const TCase cases[] = {
        {4097, 0, &kLine, 0},  {4098, 0, &kLine, 0}, {4097, 1, &kLine, 0},  {4098, 1, &kDefaultPolynomial, 0},
        {4097, 0, &kBump, 100}, {4098, 1, &kLine, 100}, {1025, 1, &kDefaultPolynomial, 0},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(::testing::Message() << "N " << t.N << " method " << t.method << " M " << t.M);
        TD1ArrExt xs, y;
        Tabulate(*t.polynomial, t.N, xs, y);
        TDTF03 e;
        RunEngine(e, static_cast<uint8_t>(t.method), -1, 1, y);
        if (t.M > 0) e.MaxHarmonic = t.M;
        const Extended range = *std::max_element(y.begin(), y.end()) - *std::min_element(y.begin(), y.end());
        TConvergence c;
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, c));
        ASSERT_EQ(c.K.back(), e.MaxHarmonic);
        for (size_t g : {size_t{0}, size_t{1}, size_t{9}, size_t{40}, c.K.size() / 2, c.K.size() - 2, c.K.size() - 1}) {
            const int32_t K = c.K[g];
            for (size_t k = 0; k < kSeriesKindCount; ++k) {
                SCOPED_TRACE(::testing::Message() << kSeriesKindNames[k] << " K " << K);
                std::vector<Extended> s(xs.size());
                ASSERT_TRUE(PartialSeriesValues(e, xs, K, static_cast<TSeriesKind>(k), s));
                Extended sq = 0;
                for (size_t i = 0; i < xs.size(); ++i) sq += (s[i] - y[i]) * (s[i] - y[i]);
                const Extended rms = std::sqrt(sq / static_cast<Extended>(xs.size()));
                EXPECT_TRUE(Near(c.Curves[k].Rms[g], rms, rms * 1e-14L + range * 1e-20L));
            }
        }
    }
}

TEST(PartialSums, LargeTablesTakeAThinnerGridOfTheLargestErrors) {
    // The grid of the largest errors and Gibbs figures by the table's size: the whole grid
    // below kThinGridPoints or within the work, then a budget per point.
    struct TCase {
        size_t N;
        bool full;
        int32_t dense, weighted;
        size_t transforms;
    };
    const TCase cases[] = {
        {20001, true, 256, 24, 0},      {131071, true, 256, 24, 0},  {131073, false, 127, 11, 7},
        {200001, false, 83, 9, 5},       {2000001, false, 16, 2, 0}, {6000001, false, 16, 2, 0},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.N);
        const std::vector<int32_t> grid = ConvergenceGrid(static_cast<int32_t>((t.N - 1) / 2));
        const TMaxCurveGrid plan = MaxCurveGrid(grid, t.N);
        EXPECT_EQ(plan.Full, t.full);
        EXPECT_EQ(plan.DenseK, t.dense);
        EXPECT_EQ(plan.WeightedK, t.weighted);
        EXPECT_EQ(plan.Transforms.size(), t.transforms);
        if (!plan.Transforms.empty()) {
            EXPECT_EQ(plan.Transforms.back(), grid.size() - 1);
        }
        for (size_t i = 1; i < plan.Transforms.size(); ++i) {
            EXPECT_LT(plan.Transforms[i - 1], plan.Transforms[i]);
        }
        if (!plan.Transforms.empty()) {
            EXPECT_GE(plan.Transforms.front(), static_cast<size_t>(plan.DenseK));
        }
    }
    // A table just above the limit: the largest errors and the Gibbs figures where the plan
    // forms them, those of the direct sums there (the angle of a point turned from the one
    // before: 1e-14 of the error), NaN elsewhere; the root-mean-square errors everywhere.
    TD1ArrExt xs, y;
    Tabulate(kLine, 131073, xs, y);
    TDTF03 e;
    RunEngine(e, 0, -1, 1, y);
    TConvergence c;
    ASSERT_TRUE(ConvergenceCurves(e, xs, y, c));
    const TMaxCurveGrid plan = MaxCurveGrid(c.K, xs.size());
    ASSERT_FALSE(plan.Full);
    const Extended hi = *std::max_element(y.begin(), y.end()), lo = *std::min_element(y.begin(), y.end());
    for (size_t g = 0; g < c.K.size(); ++g) {
        const int32_t K = c.K[g];
        const bool transform = std::find(plan.Transforms.begin(), plan.Transforms.end(), g) != plan.Transforms.end();
        for (size_t k = 0; k < kSeriesKindCount; ++k) {
            SCOPED_TRACE(::testing::Message() << kSeriesKindNames[k] << " K " << K);
            const bool running = k == SeriesKindIndex(TSeriesKind::Partial) || k == SeriesKindIndex(TSeriesKind::Fejer);
            const bool formed = transform || K <= (running ? plan.DenseK : plan.WeightedK);
            EXPECT_TRUE(std::isfinite(c.Curves[k].Rms[g]) && c.Curves[k].Rms[g] > 0);
            if (!formed) {
                EXPECT_TRUE(std::isnan(c.Curves[k].MaxAbs[g]) && std::isnan(c.Curves[k].Gibbs[g]));
                continue;
            }
            if (K > 4 && !transform && K != plan.DenseK) continue;  // a few of the dense part
            std::vector<Extended> s(xs.size());
            ASSERT_TRUE(PartialSeriesValues(e, xs, K, static_cast<TSeriesKind>(k), s));
            Extended m = 0;
            for (size_t i = 0; i < xs.size(); ++i) m = std::max(m, std::fabs(s[i] - y[i]));
            const Extended top = *std::max_element(s.begin(), s.end()), bottom = *std::min_element(s.begin(), s.end());
            const Extended gibbs = std::max({top - hi, lo - bottom, Extended{0}}) / (hi - lo) * 100;
            EXPECT_TRUE(Near(c.Curves[k].MaxAbs[g], m, m * 1e-14L)) << "max";
            EXPECT_TRUE(Near(c.Curves[k].Gibbs[g], gibbs, 1e-11L)) << "Gibbs";
        }
    }
}

TEST(PartialSums, TheScreenedDensePartIsTheExactOneBitForBit) {
    // On the thinner grid the dense part sums exactly only the blocks its pass in double finds
    // near a figure: every curve the same bits as with every block exact, on one thread and
    // on all. The cases: the table's size (the dense K with a restart of the rotations and
    // the weighted kinds' K) and tables whose errors have one peak, a few, or none at all
    // (the sine's series is the table within its rounding: every block near).
    struct TCase {
        const char* name;
        int N;
        std::function<Extended(Extended)> f;
    };
    const auto polynomial = [](const std::vector<Extended>& c) {
        return [c](Extended x) {
            Extended sum = 0, power = 1;
            for (Extended ci : c) {
                sum = ci * power + sum;
                power = power * x;
            }
            return sum;
        };
    };
    const TCase cases[] = {
        {"default polynomial", 131073, polynomial(kDefaultPolynomial)},
        {"line", 200001, polynomial(kLine)},
        {"bump", 200001, polynomial(kBump)},
        {"step", 131073, [](Extended x) { return x < 0 ? Extended{-1} : Extended{1}; }},
        {"sine", 131073, [](Extended x) { return std::sin(kPi * x); }},
        {"constant", 131073, [](Extended) { return Extended{0.25L}; }},
    };
    const auto sameCurves = [](const TConvergence& a, const TConvergence& b) {
        ASSERT_EQ(a.K, b.K);
        for (size_t k = 0; k < kSeriesKindCount; ++k)
            for (size_t g = 0; g < a.K.size(); ++g) {
                SCOPED_TRACE(::testing::Message() << kSeriesKindNames[k] << " K " << a.K[g]);
                const bool nan = std::isnan(a.Curves[k].MaxAbs[g]);
                EXPECT_EQ(nan, std::isnan(b.Curves[k].MaxAbs[g]));
                if (nan) continue;
                EXPECT_TRUE(SameBits(a.Curves[k].MaxAbs[g], b.Curves[k].MaxAbs[g])) << "max";
                EXPECT_TRUE(SameBits(a.Curves[k].Gibbs[g], b.Curves[k].Gibbs[g])) << "Gibbs";
                EXPECT_TRUE(SameBits(a.Curves[k].Rms[g], b.Curves[k].Rms[g])) << "rms";
            }
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.name);
        const Extended h = Extended{2} / static_cast<Extended>(t.N - 1);
        TD1ArrExt xs(static_cast<size_t>(t.N)), y(static_cast<size_t>(t.N));
        for (size_t k = 0; k < xs.size(); ++k) {
            xs[k] = static_cast<Extended>(k) * h - 1;
            y[k] = t.f(xs[k]);
        }
        TDTF03 e;
        RunEngine(e, 0, -1, 1, y);
        ASSERT_FALSE(MaxCurveGrid(ConvergenceGrid(e.MaxHarmonic), xs.size()).Full);
        TConvergence exact, screened, screenedOne;
        SetConvergenceScreening(false);
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, exact));
        SetConvergenceScreening(true);
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, screened));
        SetThreadCount(1);
        ASSERT_TRUE(ConvergenceCurves(e, xs, y, screenedOne));
        SetThreadCount(0);
        sameCurves(exact, screened);
        sameCurves(exact, screenedOne);
    }
}

TEST(PartialSums, ACancelAtAnyReportOfTheCurvesLeavesThemAsTheyWere) {
    // Counted first, then a no at each report in turn: the coefficients, the dense part and
    // the root-mean-square sums each stop there, and the curves stay as they were. Only the
    // reports every loop makes whatever its speed count: its first and its last (those between
    // come by the clock).
    struct TCount : IProgress {
        int asked = 0, refuseAt = -1;
        bool Continue(int stage, int64_t done, int64_t total) override {
            EXPECT_EQ(stage, kStageConvergence);
            if (done != 1 && done != total) return true;
            return asked++ != refuseAt;
        }
    };
    TD1ArrExt xs, y;
    Tabulate(kLine, 4097, xs, y);
    TDTF03 e;
    RunEngine(e, 0, -1, 1, y);
    SetThreadCount(1);
    TCount count;
    TConvergence c;
    ASSERT_TRUE(ConvergenceCurves(e, xs, y, c, &count));
    ASSERT_GT(count.asked, 2);
    for (int at = 0; at < count.asked; at += std::max(1, count.asked / 16)) {
        SCOPED_TRACE(at);
        TCount cancel;
        cancel.refuseAt = at;
        TConvergence kept;
        kept.K = {42};
        EXPECT_FALSE(ConvergenceCurves(e, xs, y, kept, &cancel));
        EXPECT_EQ(kept.K, std::vector<int32_t>{42});
    }
    SetThreadCount(0);
}
