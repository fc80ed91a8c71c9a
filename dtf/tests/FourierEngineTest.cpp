// SPDX-License-Identifier: GPL-3.0-or-later
// The engine: interval, sizing, trapezoid harmonics, amplitudes and phases, the series.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/tests/DTFTestUtil.h"
#include "dtf/tests/EngineReference.inc"
#include "testing/expected/EngineTexts.h"
#include "testing/ScriptedDialogs.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

// kMsgBegin is expected when a new begin is refused, kMsgEnd when a new end is refused or
// Calculate finds an end that is not above the begin.
const std::string kMsgBegin = expected::kBeginNotBelowEnd;
const std::string kMsgEnd = expected::kEndNotAboveBegin;

// Compares the recorded boxes with the texts in order; an empty list states that no box was shown.
// The ASSERT on the count protects the indexing below, but it leaves only this helper, and the
// calling test goes on.
void ExpectErrorBoxes(const TScriptedDialogs& dlg, const std::vector<std::string>& texts) {
    ASSERT_EQ(dlg.Boxes().size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const TRecordedBox& box = dlg.Boxes()[i];
        EXPECT_EQ(box.kind, TRecordedBox::Kind::MessageDlg) << i;
        EXPECT_EQ(box.text, texts[i]) << i;
        EXPECT_EQ(box.type, mtError) << i;
        EXPECT_EQ(box.buttons, TMsgDlgButtons{mbOK}) << i;
    }
}

// Parentheses matter here: braces could be read as a list of two samples instead of a count and a
// value.
TD1ArrExt Constant(int N, Extended v) { return TD1ArrExt(static_cast<size_t>(N), v); }

}  // namespace

TEST(DTF03Constants, PiAndTwoPiAreTheNearestLongDoubles) {
    // The 64-bit significand of pi rounded to nearest is C90FDAA22168C235 (mpmath, 300 bits).
    EXPECT_EQ(kDTFPi, 0xc90fdaa22168c235p-62L);
    EXPECT_EQ(kDTFTwoPi, 0xc90fdaa22168c235p-61L);
}

// The division drops the remainder: 12 samples have 11 intervals and give 2, while 13 samples have
// 12 and give 3. HarmonicCount is one more because harmonic 0 is stored too.
TEST(DTF03Sizing, HighestHarmonicIsAQuarterOfTheIntervals) {
    struct Case {
        int N;
        int M;
    } cases[] = {{6, 1}, {7, 1}, {8, 1}, {9, 2}, {12, 2}, {13, 3}, {101, 25}};
    for (const Case& c : cases) {
        TDTF03 e;
        RunEngine(e, 0, 0, 1, Constant(c.N, 1));
        EXPECT_EQ(e.PointCount, c.N);
        EXPECT_EQ(e.MaxHarmonic, c.M) << c.N;
        EXPECT_EQ(e.HarmonicCount, c.M + 1) << c.N;
        EXPECT_EQ(e.Harmonics.size(), static_cast<size_t>(c.M + 1)) << c.N;
    }
}

// The table shrinks from 26 records to 3. The two runs use different constants, so a mean of 1 can
// come only from the second one.
TEST(DTF03Sizing, ANewTableOfAnotherSizeReplacesTheOld) {
    TDTF03 e;
    RunEngine(e, 0, 0, 1, Constant(101, 2));
    RunEngine(e, 0, 0, 1, Constant(9, 1));
    EXPECT_EQ(e.MaxHarmonic, 2);
    EXPECT_EQ(e.Harmonics.size(), 3u);
    EXPECT_EQ(e.GetCn(3), 0);
    EXPECT_NEAR(e.GetBn(0), 1, 1e-18);
}

// Below six samples Calculate returns before it touches any field. The fresh engine has no valid
// interval either, so the absence of a box shows that the size is tested first.
TEST(DTF03Calculate, FiveSamplesDoNothingAtAll) {
    TScriptedDialogs dlg;
    TDTF03 fresh;
    fresh.Calculate(Constant(5, 1));  // not even the interval message
    EXPECT_EQ(fresh.PointCount, 0);
    EXPECT_TRUE(fresh.Harmonics.empty());

    TDTF03 e;
    RunEngine(e, 0, 0, 1, Constant(9, 1));
    // The samples of 7 would move the mean if they were used; the count of 9 and the mean of 1
    // show the earlier run is intact.
    e.Calculate(Constant(5, 7));
    EXPECT_EQ(e.PointCount, 9);
    EXPECT_EQ(e.MaxHarmonic, 2);
    EXPECT_NEAR(e.GetBn(0), 1, 1e-18);
    EXPECT_TRUE(dlg.Boxes().empty());
}

// A fresh engine has the interval [0, 0], whose end is not above its begin. PointCount is stored
// before the interval is checked, so it reads 6 although no harmonic was computed.
TEST(DTF03Calculate, UnsetIntervalShowsTheEndMessageAndComputesNothing) {
    TScriptedDialogs dlg;
    TDTF03 e;
    e.Calculate(Constant(6, 1));
    ExpectErrorBoxes(dlg, {kMsgEnd});
    EXPECT_EQ(e.PointCount, 6);
    EXPECT_TRUE(e.Harmonics.empty());
    EXPECT_EQ(e.MaxHarmonic, 0);
    EXPECT_EQ(e.GetAn(0), 0);
    EXPECT_EQ(e.SeriesValue(0.5L), 0);

    // Xe <= Xb after a run (only by writing the fields): the message, the table stays.
    RunEngine(e, 0, 0, 1, Constant(9, 1));
    // SetXEnd would refuse an end equal to the begin, so the field is written directly.
    e.XEnd = e.XBegin;
    dlg.Clear();
    e.Calculate(Constant(13, 5));
    ExpectErrorBoxes(dlg, {kMsgEnd});
    // After a refused run PointCount belongs to the new samples and the table to the old ones: 13
    // points beside a highest harmonic of 2, which came from 9 points. Code that needs the size of
    // the table must not derive it from PointCount.
    EXPECT_EQ(e.PointCount, 13);
    EXPECT_EQ(e.MaxHarmonic, 2);
    EXPECT_EQ(e.GetBn(0), 1);
}

// Every case starts from [0, 0]. A setter first ignores a value equal to the present one, then
// refuses with a message a value that would leave begin at or above end, and otherwise stores it.
// A refused value leaves the interval as it was.
TEST(DTF03Interval, SetterSequencesOnAFreshEngine) {
    enum Op { B, E };
    struct Step {
        Op op;
        Extended x;
    };
    // The order of the setters decides the result. From [-1, 1], end 3 then begin 2 passes through
    // [-1, 3] to [2, 3]; begin 2 first is refused because 2 is above 1, and end 3 then gives [-1,
    // 3].
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Extended xb, xe;
        std::vector<std::string> messages;
    } cases[] = {
        {"begin first is refused, end then set", {{B, 0.5L}, {E, 2}}, 0, 2, {kMsgBegin}},
        {"end first, then begin", {{E, 2}, {B, 0.5L}}, 0.5L, 2, {}},
        {"begin equal to Xb does nothing although Xb >= Xe", {{B, 0}}, 0, 0, {}},
        {"end equal to Xe does nothing", {{E, 0}}, 0, 0, {}},
        {"end below Xb", {{E, -1}}, 0, 0, {kMsgEnd}},
        {"end equal to Xb", {{E, 2}, {E, 0}}, 0, 2, {kMsgEnd}},
        {"begin equal to Xe", {{E, 2}, {B, 2}}, 0, 2, {kMsgBegin}},
        {"begin above Xe", {{E, 2}, {B, 3}}, 0, 2, {kMsgBegin}},
        {"negative interval", {{B, -5}, {E, -3}}, -5, -3, {}},
        {"move right: end first", {{E, 1}, {B, -1}, {E, 3}, {B, 2}}, 2, 3, {}},
        {"move right: begin first is refused", {{E, 1}, {B, -1}, {B, 2}, {E, 3}}, -1, 3, {kMsgBegin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case keeps the boxes of one sequence out of the next count.
        TScriptedDialogs dlg;
        TDTF03 e;
        for (const Step& s : c.steps) (s.op == B) ? e.SetXBegin(s.x) : e.SetXEnd(s.x);
        EXPECT_EQ(e.XBegin, c.xb);
        EXPECT_EQ(e.XEnd, c.xe);
        ExpectErrorBoxes(dlg, c.messages);
    }
}

TEST(DTF03Interval, SettersLeaveTheTableAlone) {
    TDTF03 e;
    RunEngine(e, 0, 0, 1, Constant(9, 3));
    // The end has to move first: begin 2 would be refused while the end is still 1.
    e.SetXEnd(4);
    e.SetXBegin(2);
    EXPECT_EQ(e.MaxHarmonic, 2);
    EXPECT_NEAR(e.GetBn(0), 3, 1e-18);
    // The new interval reaches the series without a new Calculate. A constant has no visible
    // period, so the value stays 3.
    EXPECT_NEAR(e.SeriesValue(2.7L), 3, 1e-18);
}

// A constant lives in harmonic 0 alone. Its amplitude is positive for either sign, and the sign
// goes into the phase: B0 = 1 gives pi/2, while B0 = -1 gives -pi/2, which is moved up by two pi
// to 3 pi/2.
TEST(DTF03Harmonics, ConstantSamples) {
    struct Case {
        Extended value;
        Extended p0;
        Extended p0Degrees;
    } cases[] = {
        {1, kDTFPi / 2, 90},
        {-1, 3 * kDTFPi / 2, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        TDTF03 e;
        RunEngine(e, 0, 0, 1, Constant(9, c.value));
        ASSERT_EQ(e.MaxHarmonic, 2);
        EXPECT_EQ(e.GetAn(0), 0);
        EXPECT_EQ(e.GetBn(0), c.value);  // SCs0 = 8 exactly, times 1/8
        EXPECT_EQ(e.GetCn(0), 1);
        EXPECT_NEAR(e.GetPn(0), c.p0, 1e-18);
        for (uint32_t n = 1; n <= 2; ++n) {
            // The sums cancel up to rounding; the amplitude is cut, An and Bn keep their values.
            EXPECT_LT(std::fabs(e.GetAn(n)), 1e-17L) << n;
            EXPECT_LT(std::fabs(e.GetBn(n)), 1e-17L) << n;
            EXPECT_EQ(e.GetCn(n), 0) << n;
            EXPECT_EQ(e.GetPn(n), 0) << n;
        }
        // The cut amplitudes of harmonics 1 and 2 keep their rounding residue out of the series,
        // so the value is exact, outside [0, 1] as well.
        for (Extended x : {0.0L, 0.3L, 1.0L, -7.25L, 12.5L})
            EXPECT_EQ(e.SeriesValue(x), c.value) << static_cast<double>(x);
        // The flag acts when the phase is read: the same table gives degrees without a new run.
        e.PhaseInDegrees = true;
        EXPECT_NEAR(e.GetPn(0), c.p0Degrees, 1e-15);
        EXPECT_EQ(e.GetPn(1), 0);
    }
}

// For a sine on 9 points the sum of 4 is scaled by 2/8 to give A1 = 1.
TEST(DTF03Harmonics, SamplesOfTheFundamental) {
    // Trapezoid sums over whole periods: sum of sin^2 over 8 intervals is 4, the cross sums
    // and harmonic 2 vanish, so A1 (or B1) is exactly 1 in exact arithmetic.
    struct Case {
        const char* name;
        int N;
        Extended xb, xe;
        bool cosine;
    } cases[] = {
        {"sin on [0, 1]", 9, 0, 1, false},
        {"sin on [0.5, 2.5]", 13, 0.5L, 2.5L, false},
        {"cos on [0, 1]", 9, 0, 1, true},
        {"cos on [-1, 3]", 17, -1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Extended w = 2 * kDTFPi / (c.xe - c.xb);
        TDTF03 e;
        // The samples use x itself, not the distance from the begin of the interval. The kernel
        // angle does the same, so A1 or B1 is 1 even when the interval starts at 0.5 or -1.
        RunEngine(e, 0, c.xb, c.xe, GridSamples(c.N, c.xb, c.xe, [&](Extended x) {
                      return c.cosine ? std::cos(w * x) : std::sin(w * x);
                  }));
        EXPECT_NEAR(e.GetAn(1), c.cosine ? 0 : 1, 1e-17);
        EXPECT_NEAR(e.GetBn(1), c.cosine ? 1 : 0, 1e-17);
        EXPECT_NEAR(e.GetCn(1), 1, 1e-17);
        if (c.cosine) {
            EXPECT_NEAR(e.GetPn(1), kDTFPi / 2, 1e-17);
        } else {
            // Near 0, or just below 2pi when B1 is a tiny negative number.
            const Extended p = e.GetPn(1);
            EXPECT_TRUE(p < 1e-17L || kDTFTwoPi - p < 1e-17L) << static_cast<double>(p);
        }
        // Whole periods average to zero, so the mean leaves only rounding.
        EXPECT_LT(std::fabs(e.GetBn(0)), 1e-17L);
        // Exact zero is right here: the residue of the higher harmonics lies below the amplitude
        // cut.
        for (uint32_t n = 2; n <= static_cast<uint32_t>(e.MaxHarmonic); ++n) EXPECT_EQ(e.GetCn(n), 0) << n;
    }
}

TEST(DTF03Harmonics, AgainstHighPrecisionValues) {
    // y = x^3 - 2x + 0.5 on [-1, 2]; An, Bn, Cn, Pn from the quadrature weights of each rule,
    // computed with mpmath at 50 digits (Pn = atan2(Bn, An) in [0, 2pi)), in EngineReference.inc.
    ASSERT_EQ(std::size(kCubicHarmonics), 12u);
    for (const TEngineReferenceHarmonic& c : kCubicHarmonics) {
        SCOPED_TRACE("method " + std::to_string(c.method) + " N " + std::to_string(c.N) + " n " + std::to_string(c.n));
        TDTF03 e;
        RunEngine(e, c.method, -1, 2, GridSamples(c.N, -1, 2, [](Extended x) { return x * x * x - 2 * x + 0.5L; }));
        // Both reference tables stop at harmonic 2, so c.n is in range and the accessors do not
        // answer with their out-of-range 0.
        ASSERT_EQ(e.MaxHarmonic, 2);
        EXPECT_NEAR(e.GetAn(c.n), c.a, 1e-17);
        EXPECT_NEAR(e.GetBn(c.n), c.b, 1e-17);
        EXPECT_NEAR(e.GetCn(c.n), c.c, 1e-17);
        // The phase gets a wider bound because an error in An or Bn is divided by the amplitude.
        // In degrees it grows by about 57, so 1e-16 becomes about 6e-15, within the 1e-14 below.
        EXPECT_NEAR(e.GetPn(c.n), c.p, 1e-16);
        e.PhaseInDegrees = true;
        EXPECT_NEAR(e.GetPn(c.n), c.p * 180 / 3.14159265358979323846264338L, 1e-14);
    }
}

// The expected phases lie in [0, 2 pi), so negative results of atan2 are raised by two pi: for An
// = 1, Bn = -1, -pi/4 becomes 7 pi/4. The four cases with a zero part pin the axes between the
// quadrants.
TEST(DTF03Harmonics, PhaseQuadrants) {
    // Cn sin(t + Pn) = An sin t + Bn cos t for each sign pair.
    struct Case {
        Extended a, b, p;
    } cases[] = {
        {1, 1, kDTFPi / 4}, {-1, 1, 3 * kDTFPi / 4}, {1, -1, 7 * kDTFPi / 4}, {-1, -1, 5 * kDTFPi / 4},
        {1, 0, 0},          {-1, 0, kDTFPi},         {0, 1, kDTFPi / 2},      {0, -1, 3 * kDTFPi / 2},
    };
    for (const Case& c : cases) {
        TDTFHarmonic h;
        h.An = c.a;
        h.Bn = c.b;
        TDTF03::AmplitudePhase(h);
        EXPECT_NEAR(h.Cn, std::sqrt(c.a * c.a + c.b * c.b), 1e-18);
        EXPECT_NEAR(h.Pn, c.p, 1e-18) << static_cast<double>(c.a) << " " << static_cast<double>(c.b);
    }
    // The cut: amplitude 1e-12 (the long double nearest) and below become 0 with phase 0.
    for (Extended a : {1e-12L, 0.7e-12L, 0.0L}) {
        TDTFHarmonic h;
        h.An = a;
        h.Bn = 0;
        // A phase other than 0 is planted so that the 0 below must have been written by
        // AmplitudePhase.
        h.Pn = 1;
        TDTF03::AmplitudePhase(h);
        EXPECT_EQ(h.Cn, 0);
        EXPECT_EQ(h.Pn, 0);
        // The cut acts on Cn and Pn; the coefficient itself is kept, even below the limit.
        EXPECT_EQ(h.An, a);
    }
    TDTFHarmonic h;
    // Just above the limit the harmonic survives with its phase, here 3 pi/2 for a negative cosine
    // part alone.
    h.Bn = -1.0000001e-12L;
    TDTF03::AmplitudePhase(h);
    EXPECT_NEAR(h.Pn, 3 * kDTFPi / 2, 1e-18);
}

// Indices other than 0 and 1 select no rule. The run still sizes the table from the samples, and
// its records stay zero.
TEST(DTF03Harmonics, OtherMethodIndexComputesNoQuadrature) {
    for (int method : {2, 255}) {
        SCOPED_TRACE(method);
        TDTF03 e;
        e.KeepSums = true;
        RunEngine(e, 0, 0, 1, GridSamples(9, 0, 1, [](Extended x) { return 3 + x; }));
        // The first run leaves a mean of 3.5, so zeros after the second run cannot be values that
        // were zero before.
        ASSERT_GT(e.GetCn(0), 1);
        RunEngine(e, static_cast<uint8_t>(method), 0, 1, GridSamples(9, 0, 1, [](Extended x) { return 3 + x; }));
        ASSERT_EQ(e.MaxHarmonic, 2);
        ASSERT_EQ(e.Sums.size(), 3u);
        for (uint32_t n = 0; n <= 2; ++n) {
            EXPECT_EQ(e.GetAn(n), 0);
            EXPECT_EQ(e.GetBn(n), 0);
            EXPECT_EQ(e.GetCn(n), 0);
            EXPECT_EQ(e.GetPn(n), 0);
            EXPECT_EQ(e.Sums[n].SSn, 0);
            EXPECT_EQ(e.Sums[n].SCs, 0);
        }
        for (Extended x : {0.0L, 0.25L, 0.9L}) EXPECT_EQ(e.SeriesValue(x), 0);
    }
}

// Reusing a sine from one harmonic to get the next would carry rounding along and break this
// equality. Sample counts 40 and 41 take Simpson through both its even and its odd form.
TEST(DTF03Harmonics, EachHarmonicDependsOnlyOnTheSamplesAndItsNumber) {
    // Recomputing the sums one harmonic at a time, in reverse order, gives the same bits.
    for (uint8_t method : {0, 1}) {
        for (int N : {40, 41}) {
            const TD1ArrExt y = GridSamples(N, -0.7L, 1.9L, [](Extended x) { return std::exp(x) - x * x; });
            TDTF03 e;
            e.KeepSums = true;
            RunEngine(e, method, -0.7L, 1.9L, y);
            // Step and Omega are compared exactly because the grid built from them below has to
            // reproduce the angles of the run bit for bit.
            EXPECT_EQ(e.Step, (1.9L - -0.7L) / static_cast<Extended>(N - 1));
            EXPECT_EQ(e.Omega, kDTFTwoPi / (1.9L - -0.7L));
            const TDTFGrid grid{e.XBegin, e.Step, e.Omega};
            for (int n = e.MaxHarmonic; n >= 0; --n) {
                TDTFHarmonicSums s;
                TDTFHarmonic h;
                ASSERT_TRUE(TDTF03::HarmonicSums(method, y, grid, n, s));
                // The order is fixed: the sums give An and Bn, and AmplitudePhase then reads those
                // two to fill Cn and Pn.
                TDTF03::HarmonicCoefficients(s, n, N, h);
                TDTF03::AmplitudePhase(h);
                const TDTFHarmonicSums& rs = e.Sums[static_cast<size_t>(n)];
                const TDTFHarmonic& r = e.Harmonics[static_cast<size_t>(n)];
                // Eight sums and four coefficients, in the same order in both arrays, so that the
                // field number in a failure names the same member on either side.
                const Extended got[] = {s.EndSumS, s.MidSumS, s.MSn, s.SSn, s.EndSumC, s.MidSumC,
                                        s.MCs,     s.SCs,     h.An,  h.Bn,  h.Cn,      h.Pn};
                const Extended want[] = {rs.EndSumS, rs.MidSumS, rs.MSn, rs.SSn, rs.EndSumC, rs.MidSumC,
                                         rs.MCs,     rs.SCs,     r.An,   r.Bn,   r.Cn,       r.Pn};
                for (int f = 0; f < 12; ++f)
                    EXPECT_EQ(got[f], want[f])
                        << "method " << int(method) << " N " << N << " n " << n << " field " << f;
            }
        }
    }
}

// The arguments of TrigAt are the harmonic and then the sample index: n = 3 and k = 11 give 2.1 *
// 3.4 = 7.14. In exact arithmetic the groupings agree; in long double they differ in the last
// bits, and the exact comparisons elsewhere depend on this one.
TEST(DTF03Harmonics, KernelAngleGrouping) {
    // theta = (n*w)*(k*h + Xb), in that grouping, and one sine-cosine evaluation.
    const TDTFGrid grid{0.1L, 0.3L, 0.7L};
    const TSinCos t = TDTF03::TrigAt(grid, 3, 11);
    const Extended theta = (3 * 0.7L) * (11 * 0.3L + 0.1L);
    // Other groupings give other bits here.
    ASSERT_NE(std::sin(theta), std::sin(3 * (0.7L * (11 * 0.3L + 0.1L))));
    ASSERT_NE(std::sin(theta), std::sin((3 * 0.7L) * (11 * 0.3L) + (3 * 0.7L) * 0.1L));
    EXPECT_EQ(t.Sin, std::sin(theta));
    EXPECT_EQ(t.Cos, std::cos(theta));
    // For harmonic 0 the angle is exactly 0, so its cosine sum is the plain weighted sum of the
    // samples and its sine sum is 0.
    const TSinCos zero = TDTF03::TrigAt(grid, 0, 5);
    EXPECT_EQ(zero.Sin, 0);
    EXPECT_EQ(zero.Cos, 1);
}

// The groupings of the series term and of the phase in degrees, pinned by bit patterns
// from EngineReference.inc (each long double operation simulated at a 64-bit significand):
// a table filled by hand, one harmonic of amplitude 1 and phase 0.
TEST(DTF03Series, TermAngleGrouping) {
    // On [-1, 1] (w = pi) at grid points x_i = i (2/127) + (-1) of the default run: the term
    // is sin((n w) x); n (w x) rounds to another angle, and so to another sine.
    ASSERT_EQ(std::size(kTermAngleGroupings), 3u);
    for (const TEngineReferenceAngle& c : kTermAngleGroupings) {
        SCOPED_TRACE("n " + std::to_string(c.n));
        TDTF03 e;
        SetInterval(e, -1, 1);
        // A hand-made table needs its array size, MaxHarmonic and HarmonicCount to agree, since no
        // Calculate sets them. The records below c.n keep amplitude 0 and add nothing, so the
        // series is the one sine under test.
        e.Harmonics.resize(c.n + 1);
        e.MaxHarmonic = static_cast<int32_t>(c.n);
        e.HarmonicCount = static_cast<int32_t>(c.n + 1);
        e.Harmonics[c.n].Cn = 1;
        ASSERT_NE(c.sine, c.otherGrouping);
        EXPECT_EQ(e.SeriesValue(c.x), c.sine);
    }
}

TEST(DTF03Accessors, PhaseInDegreesGrouping) {
    // (Pn 180) / pi, not Pn (180 / pi), for the phases 2 pi k / 97 where the two differ.
    ASSERT_EQ(std::size(kDegreePhaseGroupings), 3u);
    for (const TEngineReferencePhase& c : kDegreePhaseGroupings) {
        TDTF03 e;
        e.Harmonics.resize(2);
        e.MaxHarmonic = 1;
        e.HarmonicCount = 2;
        e.Harmonics[1].Cn = 1;
        e.Harmonics[1].Pn = c.pn;
        // Without the flag the stored phase comes back unchanged; the conversion happens on
        // reading and does not touch the record.
        EXPECT_EQ(e.GetPn(1), c.pn);
        e.PhaseInDegrees = true;
        // Guards the reference row: it must be one where the two groupings round differently.
        ASSERT_NE(c.degrees, c.otherGrouping);
        EXPECT_EQ(e.GetPn(1), c.degrees) << static_cast<double>(c.pn);
    }
}

// With no table even harmonic 0 is out of range, and the accessors answer 0 instead of reading the
// array.
TEST(DTF03Accessors, OutOfRangeAndWithoutTable) {
    TDTF03 fresh;
    EXPECT_EQ(fresh.GetAn(0), 0);
    EXPECT_EQ(fresh.GetBn(0), 0);
    EXPECT_EQ(fresh.GetCn(0), 0);
    EXPECT_EQ(fresh.GetPn(0), 0);
    EXPECT_EQ(fresh.SeriesValue(1), 0);

    TDTF03 e;
    RunEngine(e, 0, 0, 1, Constant(9, 2));
    EXPECT_EQ(e.GetCn(3), 0);
    EXPECT_EQ(e.GetBn(3), 0);
    // This number would be -1 as a signed 32-bit value; it must still count as too large, not as
    // below the maximum.
    EXPECT_EQ(e.GetBn(0xFFFFFFFFu), 0);
}

// Cut to 16 bits, 65536 would become 0 and 65537 would become 1. The records hold different
// values, so such a mix-up changes the answer.
TEST(DTF03Accessors, HarmonicNumberIsNotCutTo16Bits) {
    // A table above 65535 harmonics (N above 262144): harmonic 65536 is its own record,
    // not harmonic 0. Filled directly: computing it would take 1.7e10 kernel pairs.
    TDTF03 e;
    e.Harmonics.resize(65538);
    e.MaxHarmonic = 65537;
    e.HarmonicCount = 65538;
    // The members are filled in the order An, Bn, Cn, Pn.
    e.Harmonics[0] = {0, 5, 5, kDTFPi / 2};
    e.Harmonics[65536] = {0.25L, 0.5L, 0.75L, 1};
    e.Harmonics[65537] = {1.25L, 1.5L, 1.75L, 2};
    EXPECT_EQ(e.GetAn(65536), 0.25L);
    EXPECT_EQ(e.GetBn(65536), 0.5L);
    EXPECT_EQ(e.GetCn(65536), 0.75L);
    EXPECT_EQ(e.GetPn(65536), 1);
    EXPECT_EQ(e.GetCn(65537), 1.75L);
    // One past the last harmonic, the first number that is out of range.
    EXPECT_EQ(e.GetCn(65538), 0);
}

// Seventeen points give harmonics up to 4, one above the degree of the polynomial, so harmonic 4
// must be cut to 0. Both end samples are equal because the function has the period of the
// interval, which is what makes the half weights at the ends add up to one full sample.
TEST(DTF03Series, PeriodicAndThroughTheSamples) {
    // A trigonometric polynomial of degree 3 sampled at 17 points: the trapezoid harmonics are
    // exact, so the series reproduces the samples, and it repeats with the interval length.
    const Extended xb = -1, xe = 1, w = kDTFPi;
    auto f = [&](Extended x) {
        return 0.3L + std::sin(w * x) - 0.5L * std::cos(2 * w * x) + 0.2L * std::sin(3 * w * x + 1);
    };
    const TD1ArrExt y = GridSamples(17, xb, xe, f);
    TDTF03 e;
    RunEngine(e, 0, xb, xe, y);
    ASSERT_EQ(e.MaxHarmonic, 4);
    EXPECT_EQ(e.GetCn(4), 0);
    // The step is 2/16 = 0.125, and x is formed as k * h + xb, the grouping the kernel uses for
    // its grid points.
    const Extended h = (xe - xb) / 16;
    for (int k = 0; k < 17; ++k) {
        const Extended x = k * h + xb;
        EXPECT_NEAR(e.SeriesValue(x), y[static_cast<size_t>(k)], 1e-17) << k;
    }
    for (Extended x : {-0.93L, 0.0L, 0.41L, 1.77L}) {
        const Extended s = e.SeriesValue(x);
        EXPECT_NEAR(s, f(x), 1e-17) << static_cast<double>(x);
        // The bound is ten times wider for shifted arguments: a larger x gives a larger angle, and
        // its rounding grows with it.
        EXPECT_NEAR(e.SeriesValue(x + (xe - xb)), s, 1e-16) << static_cast<double>(x);
        EXPECT_NEAR(e.SeriesValue(x - 3 * (xe - xb)), s, 1e-16) << static_cast<double>(x);
    }
}

// Evaluating the series can change the engine: SeriesValue writes XEnd when the interval is
// shorter than 1e-10. The checks on XEnd and Omega therefore come before the first series value.
TEST(DTF03Series, ShortIntervalIsWidenedTo1em10) {
    // [0, 5e-11] is accepted and computed with its own length; the first series value moves
    // Xe to 1e-10 and the series then has that period.
    TScriptedDialogs dlg;
    TDTF03 e;
    const Extended xe = 5e-11L;
    e.SetXEnd(xe);
    const Extended w = 2 * kDTFPi / xe;
    e.Calculate(GridSamples(9, 0, xe, [&](Extended x) { return std::cos(w * x); }));
    EXPECT_TRUE(dlg.Boxes().empty());
    EXPECT_EQ(e.XEnd, xe);
    EXPECT_EQ(e.Omega, kDTFTwoPi / xe);
    EXPECT_NEAR(e.GetBn(1), 1, 1e-17);
    EXPECT_NEAR(e.SeriesValue(0), 1, 1e-17);
    EXPECT_EQ(e.XEnd, 1e-10L);
    // The coefficients still describe one cosine, now stretched over 1e-10: a quarter period gives
    // 0, and half a period gives -1 at 5e-11, where the period used for the calculation would give
    // 1.
    EXPECT_NEAR(e.SeriesValue(2.5e-11L), 0, 1e-17);  // a quarter period of 1e-10
    EXPECT_NEAR(e.SeriesValue(5e-11L), -1, 1e-17);
    EXPECT_NEAR(e.SeriesValue(1e-10L), 1, 1e-17);
}

TEST(DTF03Series, ReversedIntervalGivesZero) {
    TDTF03 e;
    RunEngine(e, 0, 0, 1, Constant(9, 1));
    // The table still holds a mean of 1, so the 0 comes from the interval check and not from
    // missing harmonics.
    e.XBegin = 2;  // not reachable through the setters
    EXPECT_EQ(e.SeriesValue(0.5L), 0);
}

// Each case fails at a different stage. Samples of half the maximum overflow the sum, about four
// times the maximum. With 1e2470 the sums fit, but the squares near 1e4940 do not. Ends at 0.75 of
// the maximum are finite while their distance is not. Two pi over the smallest denormal overflows
// w.
TEST(DTF03Faults, AFaultEndsTheRunAndKeepsThePreviousTable) {
    const Extended big = std::numeric_limits<Extended>::max() / 2;
    struct Case {
        const char* name;
        Extended xb, xe;
        TD1ArrExt y;
        TDTFFault kind;
    } cases[] = {
        {"sums overflow", 0, 1, TD1ArrExt(9, big), TDTFFault::Overflow},
        {"amplitude overflows", 0, 1, TD1ArrExt(9, 1e2470L), TDTFFault::Overflow},
        {"interval length overflows", -1.5L * big, 1.5L * big, TD1ArrExt(9, 1), TDTFFault::Overflow},
        {"w overflows", 0, std::numeric_limits<Extended>::denorm_min(), TD1ArrExt(9, 1), TDTFFault::Overflow},
        {"sample not a number",
         0,
         1,
         {1, 2, 3, std::numeric_limits<Extended>::quiet_NaN(), 5, 6},
         TDTFFault::InvalidOp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint8_t method : {0, 1}) {
            TDTF03 e;
            // The table to be kept: 13 points, harmonics 0 to 3, mean 2 and step 1/12, each
            // different from what the failing samples would give.
            RunEngine(e, 0, 0, 1, Constant(13, 2));
            e.MethodIndex = method;
            SetInterval(e, c.xb, c.xe);
            // Proves that the interval was accepted, so the fault comes from Calculate and not
            // from a refused setter.
            ASSERT_EQ(e.XBegin, c.xb);
            ASSERT_EQ(e.XEnd, c.xe);
            try {
                e.Calculate(c.y);
                ADD_FAILURE() << "no fault";
            } catch (const EDTFMathError& err) {
                EXPECT_EQ(err.Kind(), c.kind);
            }
            // PointCount is written before the arithmetic starts and so belongs to the failed run,
            // while the table and Step keep their old values. Results must replace the old ones
            // only after the whole run has succeeded.
            EXPECT_EQ(e.PointCount, static_cast<int>(c.y.size()));
            EXPECT_EQ(e.MaxHarmonic, 3);
            EXPECT_EQ(e.Harmonics.size(), 4u);
            EXPECT_EQ(e.GetBn(0), 2);
            EXPECT_EQ(e.Step, 1.0L / 12);
        }
    }
}

// The table has to exist, since SeriesValue returns 0 without one. The largest finite x overflows
// in the product with w; infinity and a value that is not a number have no sine and count as
// invalid operations.
TEST(DTF03Faults, SeriesValueFaults) {
    TDTF03 e;
    RunEngine(e, 0, 0, 1, GridSamples(9, 0, 1, [](Extended x) { return std::sin(kDTFTwoPi * x); }));
    struct Case {
        Extended x;
        TDTFFault kind;
    } cases[] = {
        {std::numeric_limits<Extended>::max(), TDTFFault::Overflow},
        {std::numeric_limits<Extended>::infinity(), TDTFFault::InvalidOp},
        {std::numeric_limits<Extended>::quiet_NaN(), TDTFFault::InvalidOp},
    };
    for (const Case& c : cases) {
        try {
            e.SeriesValue(c.x);
            ADD_FAILURE() << "no fault at " << static_cast<double>(c.x);
        } catch (const EDTFMathError& err) {
            EXPECT_EQ(err.Kind(), c.kind);
        }
    }
    EXPECT_STREQ(EDTFMathError(TDTFFault::Overflow).what(), "Floating point overflow");
}

// Releasing 26 records brings the accessors back to the answers of a fresh engine. MaxHarmonic and
// HarmonicCount must be reset with the array, or a range check against them would admit records
// that no longer exist.
TEST(DTF03Release, EmptiesTheTable) {
    TDTF03 e;
    RunEngine(e, 0, 0, 1, Constant(101, 1));
    e.Release();
    EXPECT_TRUE(e.Harmonics.empty());
    EXPECT_EQ(e.MaxHarmonic, 0);
    EXPECT_EQ(e.HarmonicCount, 0);
    EXPECT_EQ(e.GetBn(0), 0);
    EXPECT_EQ(e.SeriesValue(0.5L), 0);
}
