// SPDX-License-Identifier: GPL-3.0-or-later
// Spreading the work across threads changes no bit of any result, and a cancelled
// computation leaves the engine as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dtf/FourierEngine.h"
#include "platform/Parallel.h"
#include "testing/SameBits.h"
#include "testing/ScriptedDialogs.h"

namespace {

// Holds what one run yields. The harmonics and the raw sums are compared index by index, and the
// series values point by point, so two runs must use the same N.
struct TRunResult {
    TDTFHarmonicArr harmonics;
    TDTFSumsArr sums;
    std::vector<Extended> series;
};

// Runs one whole computation, table and then series, under a given thread count. The count is
// global state rather than a property of the engine, so it is set before the engine works and
// reset to 0 at the end, and a run leaves nothing behind for the next test.
TRunResult RunWithThreads(int threads, uint8_t method, int N, TDTFFFTMode mode = TDTFFFTMode::Off) {
    SetThreadCount(threads);
    TDTF03 engine;
    engine.MethodIndex = method;
    engine.FFTMode = mode;
    // The comparison also reads SSn and SCs, one record per harmonic, so a difference shows in the
    // raw sums as well as in the values derived from them.
    engine.KeepSums = true;
    engine.SetXEnd(2.5L);
    engine.SetXBegin(-1.25L);
    std::vector<Extended> xs(static_cast<size_t>(N)), y(static_cast<size_t>(N));
    const Extended h = (engine.XEnd - engine.XBegin) / (N - 1);
    for (int i = 0; i < N; ++i) {
        // Each x comes straight from its index, as on the engine's grid, so rounding does not
        // build up from point to point. With N = 1001 the step is 3.75 / 1000 = 0.00375.
        const Extended x = static_cast<Extended>(i) * h + engine.XBegin;
        xs[static_cast<size_t>(i)] = x;
        // The quartic 0.4x^4 - 1.2x^3 + 3x^2 + 0.8. Its ends do not meet: 8.8078125 at -1.25 and
        // 16.425 at 2.5.
        y[static_cast<size_t>(i)] = ((0.4L * x - 1.2L) * x + 3) * x * x + 0.8L;
    }
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    EXPECT_TRUE(engine.Calculate(y));
    TRunResult r;
    r.harmonics = engine.Harmonics;
    r.sums = engine.Sums;
    r.series.resize(xs.size());
    EXPECT_TRUE(engine.SeriesValues(xs, r.series));
    SetThreadCount(0);
    return r;
}

// Refuses from the given call onwards: CancelAfter(3) answers true, true, false, and
// CancelAfter(1) refuses the very first report. Neither the counter nor the list is locked, so
// reports must arrive one at a time.
class CancelAfter : public IProgress {
public:
    explicit CancelAfter(int calls) : calls_(calls) {}
    bool Continue(int stage, int64_t done, int64_t total) override {
        // Recorded before the answer is given, so the refused report is in the list too and
        // front() has an element even when the first call cancels.
        stages.push_back(stage);
        EXPECT_LE(done, total);
        return --calls_ > 0;
    }
    std::vector<int> stages;

private:
    int calls_;
};

// Cancels at the report of the given stage that says all its items have run.
class CancelAtTheEnd : public IProgress {
public:
    explicit CancelAtTheEnd(int stage) : stage_(stage) {}
    bool Continue(int stage, int64_t done, int64_t total) override {
        EXPECT_LE(done, total);
        // Other stages and partial reports pass. With done never above total, what remains is done
        // == total.
        if (stage != stage_ || done < total) return true;
        // Counted so that a test can tell one refusal from none, which would mean the final report
        // never came, and from several.
        ++cancels;
        return false;
    }
    int cancels = 0;

private:
    int stage_;
};

}  // namespace

TEST(DTFParallel, OneTwoAndSevenThreadsGiveTheSameBits) {
    // Both summations; for the transform also a prime length N - 1 = 1009, and the same
    // bits from one run to the next.
    struct Case {
        TDTFFFTMode mode;
        // An even N leaves an odd number of intervals, 999 for N = 1000, which Simpson's pairs
        // cannot cover evenly.
        int N;
    } cases[] = {
        {TDTFFFTMode::Off, 1001}, {TDTFFFTMode::Off, 1000}, {TDTFFFTMode::On, 1001},
        {TDTFFFTMode::On, 1000},  {TDTFFFTMode::On, 1010},  {TDTFFFTMode::Auto, 5001},
    };
    for (uint8_t method : {uint8_t{0}, uint8_t{1}}) {
        for (const Case& c : cases) {
            const int N = c.N;
            // The single-threaded run is the yardstick. Floating-point addition is not
            // associative, so a sum split according to the thread count would differ from it in
            // the last bits.
            const TRunResult one = RunWithThreads(1, method, N, c.mode);
            // The 1 here is not redundant: it compares two separate single-threaded runs.
            for (int threads : {1, 2, 7}) {
                const TRunResult many = RunWithThreads(threads, method, N, c.mode);
                ASSERT_EQ(one.harmonics.size(), many.harmonics.size());
                ASSERT_EQ(many.sums.size(), many.harmonics.size());
                for (size_t n = 0; n < one.harmonics.size(); ++n) {
                    const auto& a = one.harmonics[n];
                    const auto& b = many.harmonics[n];
                    const auto& as = one.sums[n];
                    const auto& bs = many.sums[n];
                    ASSERT_TRUE(SameBits(a.An, b.An) && SameBits(a.Bn, b.Bn) && SameBits(a.Cn, b.Cn) &&
                                SameBits(a.Pn, b.Pn) && SameBits(as.SSn, bs.SSn) && SameBits(as.SCs, bs.SCs))
                        << "method " << int(method) << " mode " << int(c.mode) << " N " << N << " threads " << threads
                        << " n " << n;
                }
                for (size_t i = 0; i < one.series.size(); ++i)
                    ASSERT_TRUE(SameBits(one.series[i], many.series[i])) << "point " << i;
            }
        }
    }
}

TEST(DTFParallel, SeriesValuesMatchSeriesValueOneByOne) {
    TDTF03 engine;
    engine.SetXEnd(1);
    std::vector<Extended> y(101);
    for (size_t i = 0; i < y.size(); ++i) y[i] = std::exp(static_cast<Extended>(i) / 100);
    engine.Calculate(y);
    // Unevenly spaced and unsorted points: 0.125 falls between two samples of step 0.01, and 7.75
    // lies beyond the interval's end.
    std::vector<Extended> xs = {0, 0.125L, 0.5L, 1, 7.75L, -3};
    std::vector<Extended> out(xs.size());
    engine.SeriesValues(xs, out);
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_TRUE(SameBits(out[i], engine.SeriesValue(xs[i])));
}

// A cancel at the observer's first report, whenever that comes, or at the last report of a
// stage, when every item has run but nothing is handed over yet: the engine keeps its
// previous table, and a cancelled series leaves its output as it was. Both moments are ones
// the engine always reaches, however fast the threads are.
TEST(DTFParallel, CancelledHarmonicsLeaveThePreviousTable) {
    TScriptedDialogs dialogs;
    for (int threads : {1, 4})
        for (size_t points : {size_t{101}, size_t{4001}})
            for (bool atTheEnd : {false, true}) {
                SCOPED_TRACE(testing::Message() << threads << " threads, " << points << " points, "
                                                << (atTheEnd ? "at the stage's last report" : "at the first report"));
                SetThreadCount(threads);
                TDTF03 engine;
                engine.SetXEnd(1);
                // Nine constant samples give a small first table, so a table replaced too early
                // would show in the point count, the size and the values.
                std::vector<Extended> first(9, 1.0L);
                engine.Calculate(first);
                const TDTFHarmonicArr before = engine.Harmonics;
                const int32_t m = engine.MaxHarmonic, count = engine.PointCount;

                std::vector<Extended> y(points);
                for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<Extended>(i % 7);
                CancelAfter cancelFirst(1);
                CancelAtTheEnd cancelLast(kStageHarmonics);
                // The cast gives both branches a common type; pointers to two unrelated observer
                // classes would not compile in one conditional expression.
                IProgress* cancel = atTheEnd ? static_cast<IProgress*>(&cancelLast) : &cancelFirst;
                EXPECT_FALSE(engine.Calculate(y, cancel));
                if (atTheEnd) {
                    EXPECT_EQ(cancelLast.cancels, 1);
                } else {
                    // Must stop here on failure, since front() of an empty vector is undefined.
                    ASSERT_FALSE(cancelFirst.stages.empty());
                    EXPECT_EQ(cancelFirst.stages.front(), kStageHarmonics);
                }
                EXPECT_EQ(engine.MaxHarmonic, m);
                EXPECT_EQ(engine.PointCount, count);
                ASSERT_EQ(engine.Harmonics.size(), before.size());
                for (size_t n = 0; n < before.size(); ++n) EXPECT_TRUE(SameBits(engine.Harmonics[n].Cn, before[n].Cn));

                // 42 marks untouched output: the samples run only from 0 to 6, so a series value
                // written early would stand out.
                std::vector<Extended> xs(points, 0.5L), out(points, 42.0L);
                CancelAfter cancelSeriesFirst(1);
                CancelAtTheEnd cancelSeriesLast(kStageSeries);
                IProgress* cancelSeries =
                    atTheEnd ? static_cast<IProgress*>(&cancelSeriesLast) : &cancelSeriesFirst;
                // The same data now runs to completion, which shows that the engine still works
                // after a cancel and gives the series its table.
                EXPECT_TRUE(engine.Calculate(y));
                EXPECT_FALSE(engine.SeriesValues(xs, out, cancelSeries));
                if (atTheEnd) {
                    EXPECT_EQ(cancelSeriesLast.cancels, 1);
                } else {
                    ASSERT_FALSE(cancelSeriesFirst.stages.empty());
                    EXPECT_EQ(cancelSeriesFirst.stages.front(), kStageSeries);
                }
                for (Extended v : out) ASSERT_EQ(v, 42.0L);
            }
    SetThreadCount(0);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST(DTFParallel, CancelledTransformsLeaveEverythingAsItWas) {
    // The transform path asks the observer before its transforms and between harmonics; a
    // cancel at any of those calls leaves the table, and a cancelled series its output.
    TScriptedDialogs dialogs;
    const int N = 4001;
    std::vector<Extended> y(N), xs(N);
    for (size_t i = 0; i < y.size(); ++i) {
        y[i] = static_cast<Extended>(i % 7);
        xs[i] = static_cast<Extended>(i) * (1.0L / (N - 1));
    }
    for (int threads : {1, 4}) {
        SetThreadCount(threads);
        for (int calls = 1; calls <= 3; ++calls) {
            SCOPED_TRACE("threads " + std::to_string(threads) + " calls " + std::to_string(calls));
            TDTF03 engine;
            engine.FFTMode = TDTFFFTMode::On;
            engine.SetXEnd(1);
            engine.FFTMode = TDTFFFTMode::Off;
            // The old table comes from the sweep, so TableByTransform() starts out false and must
            // still be false after a cancelled transform.
            engine.Calculate(std::vector<Extended>(9, 1.0L));
            engine.FFTMode = TDTFFFTMode::On;
            const TDTFHarmonicArr before = engine.Harmonics;
            CancelAfter cancel(calls);
            // A run may finish before its second or third report. It then returns true, and there
            // is no cancel to check.
            if (!engine.Calculate(y, &cancel)) {
                EXPECT_EQ(cancel.stages.back(), kStageHarmonics);
                ASSERT_EQ(engine.Harmonics.size(), before.size());
                EXPECT_FALSE(engine.TableByTransform());
                for (size_t n = 0; n < before.size(); ++n) EXPECT_TRUE(SameBits(engine.Harmonics[n].Cn, before[n].Cn));
            }
            // Whether or not the run above was cancelled, the series needs a complete table made
            // by the transform.
            engine.Calculate(y);
            ASSERT_TRUE(engine.TableByTransform());
            std::vector<Extended> out(xs.size(), 42.0L);
            CancelAfter cancelSeries(calls);
            if (!engine.SeriesValues(xs, out, &cancelSeries)) {
                EXPECT_EQ(cancelSeries.stages.back(), kStageSeries);
                for (Extended v : out) ASSERT_EQ(v, 42.0L);
            }
        }
        // Cancelled at the first question: always.
        TDTF03 engine;
        engine.FFTMode = TDTFFFTMode::On;
        engine.SetXEnd(1);
        CancelAfter cancel(1);
        EXPECT_FALSE(engine.Calculate(y, &cancel));
        // This engine had no earlier table, so leaving it as it was means leaving it empty.
        EXPECT_TRUE(engine.Harmonics.empty());
    }
    SetThreadCount(0);
    // A cancel is the user's own choice, so no message may appear for it.
    EXPECT_TRUE(dialogs.Messages().empty());
}
