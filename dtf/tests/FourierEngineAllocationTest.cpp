// SPDX-License-Identifier: GPL-3.0-or-later
// When memory runs out: the engine without room for its transforms' arrays sums by the
// sweep and term by term instead, with their bits; a worker that runs out of memory while
// an observer watches ends the computation with that failure, not as a cancel.
//
// The binary's operator new refuses the sizes a TRefusedAllocations names
// (testing/RefusedAllocations.h).

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/RealTransform.h"
#include "dtf/tests/DTFTestUtil.h"
#include "platform/Parallel.h"
#include "testing/RefusedAllocations.h"
#include "testing/SameBits.h"
#include "testing/ScriptedDialogs.h"
#include "testing/expected/EngineTexts.h"

namespace {

constexpr int kN = 4097;  // transform length L = 4096

// The default polynomial at the kN points x_k = k*h - 1 of [-1, 1].
TD1ArrExt Samples(TD1ArrExt& xs) {
    const Extended h = 2.0L / (kN - 1);
    xs.resize(kN);
    for (int k = 0; k < kN; ++k) xs[static_cast<size_t>(k)] = static_cast<Extended>(k) * h - 1;
    return GridSamples(kN, -1, 1, [](Extended x) { return ((((-0.4L * x + 1) * x - 0.8L) * x - 3) * x + 1.2L) * x + 0.8L; });
}

// The transforms' arrays of L/2 + 1 complex values (the forward transform's result, the
// series' coefficients), and not the table of harmonics beside them: its L/4 + 1 records
// of four values are the size of L/2 + 2 complex values.
TRefusedAllocations RefuseTransformArrays() {
    static_assert(sizeof(TDTFHarmonic) == 2 * sizeof(TComplexExt));
    return TRefusedAllocations(sizeof(TComplexExt), (kN - 1) / 2 + 1, (kN - 1) / 2 + 1);
}

// Without room for the transform, the automatic summation falls to the sweep at a length
// whose sweep ends in seconds, with the same bits as the sweep and a word to the user; asked
// for the transform always, the computation ends with the memory failure (the run's message).
TEST(DTFAllocation, WithoutRoomForTheTransformTheSweepGivesTheHarmonics) {
    TD1ArrExt xs;
    const TD1ArrExt y = Samples(xs);
    for (uint8_t method : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(method));
        TDTF03 sweep;
        sweep.FFTMode = TDTFFFTMode::Off;
        RunEngine(sweep, method, -1, 1, y);
        TDTF03 e;
        e.FFTMode = TDTFFFTMode::Auto;
        ASSERT_TRUE(TDTF03::UsesTransform(e.FFTMode, kN));
        TScriptedDialogs dialogs;
        {
            TRefusedAllocations refuse = RefuseTransformArrays();
            RunEngine(e, method, -1, 1, y);
            EXPECT_GT(TRefusedAllocations::Refusals(), 0) << "the transform asked for no array";
        }
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kHarmonicsWithoutTransform});
        EXPECT_FALSE(e.TableByTransform());
        ASSERT_EQ(e.Harmonics.size(), sweep.Harmonics.size());
        for (size_t n = 0; n < e.Harmonics.size(); ++n) {
            const TDTFHarmonic &a = e.Harmonics[n], &b = sweep.Harmonics[n];
            ASSERT_TRUE(SameBits(a.An, b.An) && SameBits(a.Bn, b.Bn) && SameBits(a.Cn, b.Cn) && SameBits(a.Pn, b.Pn))
                << "harmonic " << n;
        }

        TDTF03 always;
        always.FFTMode = TDTFFFTMode::On;
        TRefusedAllocations refuse = RefuseTransformArrays();
        EXPECT_THROW(RunEngine(always, method, -1, 1, y), std::bad_alloc);
        EXPECT_TRUE(always.Harmonics.empty());
    }
}

TEST(DTFAllocation, WithoutRoomForTheTransformTheSeriesIsSummedTermByTerm) {
    TD1ArrExt xs;
    const TD1ArrExt y = Samples(xs);
    TDTF03 e;
    e.FFTMode = TDTFFFTMode::On;
    RunEngine(e, 0, -1, 1, y);
    ASSERT_TRUE(e.TableByTransform());
    e.FFTMode = TDTFFFTMode::Auto;
    std::vector<Extended> s(xs.size());
    TScriptedDialogs dialogs;
    {
        TRefusedAllocations refuse = RefuseTransformArrays();
        ASSERT_TRUE(e.SeriesValues(xs, s));
        EXPECT_GT(TRefusedAllocations::Refusals(), 0) << "the series asked for no array";
    }
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kSeriesWithoutTransform});
    for (size_t i = 0; i < xs.size(); ++i) ASSERT_TRUE(SameBits(s[i], e.SeriesValue(xs[i]))) << "point " << i;
    e.FFTMode = TDTFFFTMode::On;
    TRefusedAllocations refuse = RefuseTransformArrays();
    EXPECT_THROW(e.SeriesValues(xs, s), std::bad_alloc);
}

// Reports, never cancels.
class TWatch : public IProgress {
public:
    bool Continue(int, int64_t, int64_t) override { return true; }
};

TEST(DTFAllocation, AWatchedWorkerOutOfMemoryEndsTheComputationWithThatFailure) {
    // An item whose array cannot be had, on one thread (which reports between items) and
    // on several (the calling thread only watches).
    constexpr std::size_t kRefusedBytes = 12345 * 16;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        SetThreadCount(threads);
        TWatch watch;
        TRefusedAllocations refuse(16, 12345, 12345);
        bool returned = false;
        EXPECT_THROW(returned = ParallelFor(
                         64, 1e6,
                         [](size_t i) {
                             std::vector<char> work(i == 37 ? kRefusedBytes : 16);
                             work[0] = 1;
                         },
                         &watch),
                     std::bad_alloc);
        EXPECT_FALSE(returned);
        EXPECT_EQ(TRefusedAllocations::Refusals(), 1);
    }
    SetThreadCount(0);
}

}  // namespace
