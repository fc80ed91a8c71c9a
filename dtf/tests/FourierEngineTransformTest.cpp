// SPDX-License-Identifier: GPL-3.0-or-later
// The fast Fourier transform path of the engine: when it is chosen, its sign conventions,
// its accuracy against exact values, and when the series falls back to the sweep.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/RealTransform.h"
#include "dtf/tests/DTFTestUtil.h"
#include "platform/Parallel.h"

namespace {

struct TReferenceHarmonic {
    int method, N;
    Extended xb, xe;
    int n;
    Extended An, Bn, Cn;
};
struct TReferenceSeries {
    int method, N;
    Extended xb, xe;
    int j;
    Extended S;
};
struct TReferenceSample {
    int N;
    Extended xb, xe;
    int k;
    Extended y;
};
#include "dtf/tests/TransformReference.inc"
#include "testing/SameBits.h"

// The window's default polynomial tabulated as the run does it: x_k = k*h + Xb, then the
// power sum term = C_i X^i, sum = term + sum.
TD1ArrExt DefaultSamples(int N, TD1ArrExt* xs = nullptr, Extended xb = -1, Extended xe = 1) {
    const Extended c[] = {0.8L, 1.2L, -3, -0.8L, 1, -0.4L};
    const Extended h = (xe - xb) / static_cast<Extended>(N - 1);
    TD1ArrExt y(static_cast<size_t>(N));
    if (xs) xs->resize(y.size());
    for (int k = 0; k < N; ++k) {
        const Extended x = static_cast<Extended>(k) * h + xb;
        Extended sum = 0, power = 1;
        for (Extended ci : c) {
            const Extended term = ci * power;
            sum = term + sum;
            power = power * x;
        }
        y[static_cast<size_t>(k)] = sum;
        if (xs) (*xs)[static_cast<size_t>(k)] = x;
    }
    return y;
}

// |a - b| <= tolerance in Extended (EXPECT_NEAR compares doubles).
::testing::AssertionResult Near(Extended a, Extended b, Extended tolerance) {
    if (std::fabs(a - b) <= tolerance) return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "%.21Lg and %.21Lg differ by %.3Lg > %.3Lg", a, b, std::fabs(a - b), tolerance);
    return ::testing::AssertionFailure() << text;
}

Extended Ulp(Extended v) {
    v = std::fabs(v);
    return std::nextafter(v, INFINITY) - v;
}

}  // namespace

TEST(DTF03Transform, ChoiceOfTheSummation) {
    // Automatic: the sweep while (M + 1) N <= 2^22; N = 4096 gives 1024 * 4096 = 2^22.
    EXPECT_FALSE(TDTF03::UsesTransform(TDTFFFTMode::Auto, 4096));
    EXPECT_TRUE(TDTF03::UsesTransform(TDTFFFTMode::Auto, 4097));
    EXPECT_FALSE(TDTF03::UsesTransform(TDTFFFTMode::Auto, 6));
    EXPECT_TRUE(TDTF03::UsesTransform(TDTFFFTMode::Auto, 2000001));
    EXPECT_TRUE(TDTF03::UsesTransform(TDTFFFTMode::Auto, 2147483647));
    for (int N : {6, 7, 4097, 200001}) {
        EXPECT_FALSE(TDTF03::UsesTransform(TDTFFFTMode::Off, N)) << N;
        EXPECT_TRUE(TDTF03::UsesTransform(TDTFFFTMode::On, N)) << N;
    }
    EXPECT_FALSE(TDTF03::UsesTransform(TDTFFFTMode::On, 5));
    EXPECT_EQ(TDTF03().FFTMode, TDTFFFTMode::Auto);

    // The engine records which path its table came from.
    const TD1ArrExt y = DefaultSamples(101);
    TDTF03 e;
    RunEngine(e, 0, -1, 1, y);
    EXPECT_FALSE(e.TableByTransform());
    e.FFTMode = TDTFFFTMode::On;
    RunEngine(e, 0, -1, 1, y);
    EXPECT_TRUE(e.TableByTransform());
    RunEngine(e, 2, -1, 1, y);  // no quadrature: no transform either
    EXPECT_FALSE(e.TableByTransform());
    RunEngine(e, 1, -1, 1, y);
    EXPECT_TRUE(e.TableByTransform());
    e.Release();
    EXPECT_FALSE(e.TableByTransform());
}

TEST(DTF03Transform, SignConventionsOnABandLimitedTable) {
    // y = 0.25 + cos(0.3) sin(3wx) + sin(0.3) cos(3wx) - 0.5 sin(wx) + 0.5 cos(2wx) on an
    // interval that does not start at 0: for harmonics below half the sample count the
    // trapezoid rule is exact, so A1 = -0.5, A2 = 0, B2 = 0.5, A3 = cos 0.3, B3 = sin 0.3,
    // and the series reproduces every sample.
    const Extended xb = 0.4L, xe = 1.9L;
    const Extended w = 2 * std::acos(-1.0L) / (xe - xb);
    auto f = [w](Extended x) {
        return 0.25L + std::sin(3 * w * x + 0.3L) - 0.5L * std::sin(w * x) + 0.5L * std::cos(2 * w * x);
    };
    for (int N : {21, 22, 23}) {
        SCOPED_TRACE(N);
        TD1ArrExt xs(static_cast<size_t>(N));
        const Extended h = (xe - xb) / (N - 1);
        for (int k = 0; k < N; ++k) xs[static_cast<size_t>(k)] = static_cast<Extended>(k) * h + xb;
        const TD1ArrExt y = GridSamples(N, xb, xe, f);
        TDTF03 e;
        e.FFTMode = TDTFFFTMode::On;
        RunEngine(e, 0, xb, xe, y);
        ASSERT_TRUE(e.TableByTransform());
        ASSERT_EQ(e.MaxHarmonic, (N - 1) / 4);
        const Extended want[][2] = {{0, 0.25L}, {-0.5L, 0}, {0, 0.5L}, {std::cos(0.3L), std::sin(0.3L)},
                                    {0, 0},     {0, 0}};
        for (int n = 0; n <= e.MaxHarmonic; ++n) {
            EXPECT_TRUE(Near(e.GetAn(static_cast<uint32_t>(n)), want[n][0], 1e-17)) << "n " << n;
            EXPECT_TRUE(Near(e.GetBn(static_cast<uint32_t>(n)), want[n][1], 1e-17)) << "n " << n;
        }
        std::vector<Extended> s(xs.size());
        ASSERT_TRUE(e.SeriesValues(xs, s));
        for (size_t k = 0; k < xs.size(); ++k) EXPECT_TRUE(Near(s[k], y[k], 1e-17)) << "k " << k;
    }
}

namespace {

struct TExactCase {
    int method, N;
    Extended xb, xe;
};

// What a check is given: the value by the sweep, by the transform and the exact one, the
// largest sample and the largest amplitude by the transform.
using TExactCheck = std::function<void(const char* what, int index, Extended bySweep, Extended byFFT, Extended exact,
                                       Extended maxY, Extended maxC)>;

// Runs both summations on the samples of a reference case (the script's samples bit for
// bit) and checks each reference harmonic's An, Bn, Cn and the series at each reference
// point.
void CompareWithExactValues(const TExactCase& c, const TExactCheck& check) {
    SCOPED_TRACE("method " + std::to_string(c.method) + " N " + std::to_string(c.N) + " on [" +
                 std::to_string(static_cast<double>(c.xb)) + ", " + std::to_string(static_cast<double>(c.xe)) + "]");
    auto ofCase = [&](const auto& r) { return r.N == c.N && r.xb == c.xb && r.xe == c.xe; };
    TD1ArrExt xs;
    const TD1ArrExt y = DefaultSamples(c.N, &xs, c.xb, c.xe);
    int checked = 0;
    for (const TReferenceSample& r : kReferenceSamples) {
        if (!ofCase(r)) continue;
        ASSERT_TRUE(SameBits(y[static_cast<size_t>(r.k)], r.y)) << "sample " << r.k;
        ++checked;
    }
    ASSERT_GT(checked, 0);
    Extended maxY = 0;
    for (Extended v : y) maxY = std::max(maxY, std::fabs(v));

    TDTF03 sweep, fft;
    sweep.FFTMode = TDTFFFTMode::Off;
    fft.FFTMode = TDTFFFTMode::On;
    RunEngine(sweep, static_cast<uint8_t>(c.method), c.xb, c.xe, y);
    RunEngine(fft, static_cast<uint8_t>(c.method), c.xb, c.xe, y);
    ASSERT_FALSE(sweep.TableByTransform());
    ASSERT_TRUE(fft.TableByTransform());
    Extended maxC = 0;
    for (const TDTFHarmonic& h : fft.Harmonics) maxC = std::max(maxC, h.Cn);
    auto report = [&](const char* what, int index, Extended bySweep, Extended byFFT, Extended exact) {
        check(what, index, bySweep, byFFT, exact, maxY, maxC);
        if (std::getenv("DTF_TRANSFORM_ERRORS"))
            std::printf("%d %d [%g, %g] %s %d sweep %.3Lg fft %.3Lg (ulps of Cn: %.3Lg, of max|y|: %.3Lg)\n", c.method,
                        c.N, static_cast<double>(c.xb), static_cast<double>(c.xe), what, index,
                        std::fabs(bySweep - exact), std::fabs(byFFT - exact), std::fabs(byFFT - exact) / Ulp(maxC),
                        std::fabs(byFFT - exact) / maxY);
    };
    int harmonics = 0;
    for (const TReferenceHarmonic& r : kReferenceHarmonics) {
        if (r.method != c.method || !ofCase(r)) continue;
        const auto n = static_cast<uint32_t>(r.n);
        report("An", r.n, sweep.GetAn(n), fft.GetAn(n), r.An);
        report("Bn", r.n, sweep.GetBn(n), fft.GetBn(n), r.Bn);
        report("Cn", r.n, sweep.GetCn(n), fft.GetCn(n), r.Cn);
        ++harmonics;
    }
    EXPECT_GE(harmonics, std::min(8, (c.N - 1) / 4 + 1));

    // The sweep's series point by point (the same bits as over the whole table).
    std::vector<Extended> byFFT(xs.size());
    ASSERT_TRUE(fft.SeriesValues(xs, byFFT));
    int points = 0;
    for (const TReferenceSeries& r : kReferenceSeries) {
        if (r.method != c.method || !ofCase(r)) continue;
        const auto j = static_cast<size_t>(r.j);
        report("S", r.j, sweep.SeriesValue(xs[j]), byFFT[j], r.S);
        ++points;
    }
    EXPECT_GE(points, 5);
}

}  // namespace

namespace {

// Each harmonic's An, Bn, Cn and the series at each reference point are, by the transform,
// no further from the exact value than by the sweep (plus one ulp of the largest
// amplitude), and within 1e-17 of the largest sample. From harmonic 20 on, where the
// amplitudes are small, An and Bn carry the transform's rounding alone: within a third of
// an ulp of the largest amplitude (the angles' error shows there first: it grows with n).
void CheckAsAccurateAsTheSweep(const char* what, int index, Extended bySweep, Extended byFFT, Extended exact,
                               Extended maxY, Extended maxC) {
    const Extended errSweep = std::fabs(bySweep - exact), errFFT = std::fabs(byFFT - exact);
    EXPECT_LE(errFFT, errSweep + Ulp(maxC)) << what << " " << index;
    EXPECT_LT(errFFT, 1e-17L * maxY) << what << " " << index;
    if (index >= 20 && what[1] == 'n' && what[0] != 'C') {
        EXPECT_LE(errFFT, Ulp(maxC) / 3) << what << " " << index;
    }
}

}  // namespace

TEST(DTF03Transform, AsAccurateAsTheSweepAgainstExactValues) {
    // Wherever the automatic choice takes the transform (CheckAsAccurateAsTheSweep).
    // Besides [-1, 1], where the ratio Xb / (Xe - Xb) of the angles' turns is -1/2,
    // intervals where it is 1/3 (every one of its bits counts) and 5.
    const TExactCase cases[] = {{0, 4099, -1, 1}, {0, 20001, -1, 1}, {1, 4099, -1, 1}, {1, 20001, -1, 1},
                                {1, 4100, -1, 1}, {1, 20000, -1, 1}, {0, 20001, 1, 4}, {1, 20000, 1, 4},
                                {0, 4099, 10, 12}, {1, 4100, 10, 12}};
    for (const TExactCase& c : cases) CompareWithExactValues(c, CheckAsAccurateAsTheSweep);
}

TEST(DTF03Transform, AsAccurateInFourSteps) {
    // The long transforms' four steps, brought down to N = 20001 (L = 20000 = 2 x 100 x 100),
    // where the exact values are known: the same bounds, both quadratures and both
    // directions (the harmonics forward, the series backward).
    const size_t before = SetFourStepLength(4096);
    ASSERT_TRUE(TransformsInFourSteps(20000));
    const TExactCase cases[] = {{0, 20001, -1, 1}, {1, 20001, -1, 1}, {0, 20001, 1, 4}};
    for (const TExactCase& c : cases) CompareWithExactValues(c, CheckAsAccurateAsTheSweep);
    SetFourStepLength(before);
}

TEST(DTF03Transform, AtTheSmallestTablesWithinTheBoundThoughNotAlwaysAsCloseAsTheSweep) {
    // N = 6 (trapezoid) and 12 (Simpson) on [-1,5; 2], which the automatic choice leaves to
    // the sweep: every harmonic and series value by the transform is within 1e-17 of the
    // largest sample of the exact one, though B1 can be an ulp or two further from it than
    // the sweep's.
    const TExactCase cases[] = {{0, 6, -1.5L, 2}, {1, 12, -1.5L, 2}};
    for (const TExactCase& c : cases) {
        EXPECT_FALSE(TDTF03::UsesTransform(TDTFFFTMode::Auto, c.N));
        CompareWithExactValues(c, [](const char* what, int index, Extended, Extended byFFT, Extended exact,
                                     Extended maxY, Extended) {
            EXPECT_LT(std::fabs(byFFT - exact), 1e-17L * maxY) << what << " " << index;
        });
    }
}

TEST(DTF03Transform, SeriesOffTheTransformGridIsSummedTermByTerm) {
    // The transform serves exactly the table's own points on the table's own interval;
    // anything else is the term-by-term sum, with SeriesValue's bits.
    const int N = 64;
    TD1ArrExt xs;
    const TD1ArrExt y = DefaultSamples(N, &xs);
    auto expectTermByTerm = [](TDTF03& e, const std::vector<Extended>& at) {
        std::vector<Extended> out(at.size());
        ASSERT_TRUE(e.SeriesValues(at, out));
        for (size_t i = 0; i < at.size(); ++i) EXPECT_TRUE(SameBits(out[i], e.SeriesValue(at[i]))) << i;
    };
    TDTF03 e;
    e.FFTMode = TDTFFFTMode::On;
    RunEngine(e, 0, -1, 1, y);
    ASSERT_TRUE(e.TableByTransform());

    // On the grid: not the term-by-term bits everywhere, but the same values.
    std::vector<Extended> onGrid(xs.size());
    ASSERT_TRUE(e.SeriesValues(xs, onGrid));
    int differ = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_TRUE(Near(onGrid[i], e.SeriesValue(xs[i]), 1e-17)) << i;
        differ += !SameBits(onGrid[i], e.SeriesValue(xs[i]));
    }
    EXPECT_GT(differ, 0);

    std::vector<Extended> fewer(xs.begin(), xs.end() - 1);
    expectTermByTerm(e, fewer);
    std::vector<Extended> moved = xs;
    moved[17] = std::nextafter(moved[17], INFINITY);
    expectTermByTerm(e, moved);

    // Old harmonics on a new interval.
    TDTF03 widened = e;
    widened.SetXEnd(1.5L);
    expectTermByTerm(widened, xs);
    // The same interval again: the grid of the table once more.
    widened.SetXEnd(1);
    std::vector<Extended> again(xs.size());
    ASSERT_TRUE(widened.SeriesValues(xs, again));
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_TRUE(SameBits(again[i], onGrid[i])) << i;

    // An interval too short is widened before the series: no longer the table's grid.
    TDTF03 tiny;
    tiny.FFTMode = TDTFFFTMode::On;
    RunEngine(tiny, 0, 1, 1 + 1e-12L, TD1ArrExt(9, 1));
    ASSERT_TRUE(tiny.TableByTransform());
    std::vector<Extended> tinyXs(9);
    for (int k = 0; k < 9; ++k) tinyXs[static_cast<size_t>(k)] = static_cast<Extended>(k) * tiny.Step + 1;
    expectTermByTerm(tiny, tinyXs);
}

TEST(DTF03Transform, PrimeLengthsAndTheSmallestTables) {
    // N - 1 prime (FFTW's Rader algorithm), and N = 6 .. 9: the transform and the sweep
    // give the same harmonics and series up to rounding.
    for (int N : {6, 7, 8, 9, 12, 102, 1010, 4100}) {
        for (uint8_t method : {uint8_t{0}, uint8_t{1}}) {
            SCOPED_TRACE("N " + std::to_string(N) + " method " + std::to_string(method));
            TD1ArrExt xs;
            const TD1ArrExt y = DefaultSamples(N, &xs);
            TDTF03 sweep, fft;
            sweep.FFTMode = TDTFFFTMode::Off;
            fft.FFTMode = TDTFFFTMode::On;
            sweep.KeepSums = fft.KeepSums = true;
            RunEngine(sweep, method, -1, 1, y);
            RunEngine(fft, method, -1, 1, y);
            ASSERT_EQ(sweep.MaxHarmonic, fft.MaxHarmonic);
            ASSERT_EQ(fft.Sums.size(), fft.Harmonics.size());
            for (int n = 0; n <= fft.MaxHarmonic; ++n) {
                const TDTFHarmonic &a = sweep.Harmonics[static_cast<size_t>(n)],
                                   &b = fft.Harmonics[static_cast<size_t>(n)];
                const TDTFHarmonicSums &as = sweep.Sums[static_cast<size_t>(n)], &bs = fft.Sums[static_cast<size_t>(n)];
                EXPECT_TRUE(Near(b.An, a.An, 1e-16)) << n;
                EXPECT_TRUE(Near(b.Bn, a.Bn, 1e-16)) << n;
                EXPECT_TRUE(Near(bs.MSn, as.MSn, 1e-16 * N)) << n;
                EXPECT_TRUE(Near(bs.MCs, as.MCs, 1e-16 * N)) << n;
                // The panel sums are the sweep's alone.
                EXPECT_EQ(bs.EndSumS, 0);
                EXPECT_EQ(bs.MidSumC, 0);
            }
            EXPECT_EQ(fft.Sums[0].SSn, 0);
            std::vector<Extended> s1(xs.size()), s2(xs.size());
            ASSERT_TRUE(sweep.SeriesValues(xs, s1));
            ASSERT_TRUE(fft.SeriesValues(xs, s2));
            for (size_t k = 0; k < xs.size(); ++k) EXPECT_TRUE(Near(s2[k], s1[k], 1e-15)) << k;
        }
    }
}
