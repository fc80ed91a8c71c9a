// SPDX-License-Identifier: GPL-3.0-or-later
#include "dtf/FourierEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "numtext/NumberText.h"
#include "dtf/EngineTexts.h"
#include "dtf/GridTurns.h"
#include "dtf/RealTransform.h"
#include "platform/Parallel.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

constexpr int32_t kMinPoints = 6;
// Amplitudes up to this are taken as rounding noise: the harmonic is cut to 0.
constexpr Extended kAmplitudeCut = 1e-12L;
// The shortest interval the series is evaluated on (a shorter one is widened to it).
constexpr Extended kMinLength = 1e-10L;

void ErrorBox(const char* text) { MessageDlg(text, mtError, {mbOK}, 0); }

const char* FaultText(TDTFFault kind) {
    switch (kind) {
    case TDTFFault::Overflow: return kFaultOverflowText;
    case TDTFFault::InvalidOp: return kFaultInvalidOpText;
    case TDTFFault::ZeroDivide: return kFaultZeroDivideText;
    }
    return kFaultOtherText;
}

bool AllFinite(std::span<const Extended> y) {
    return std::all_of(y.begin(), y.end(), [](Extended v) { return std::isfinite(v); });
}

bool SumsFinite(const TDTFHarmonicSums& s) {
    return std::isfinite(s.EndSumS) && std::isfinite(s.MidSumS) && std::isfinite(s.MSn) && std::isfinite(s.SSn) &&
           std::isfinite(s.EndSumC) && std::isfinite(s.MidSumC) && std::isfinite(s.MCs) && std::isfinite(s.SCs);
}

bool CoefficientsFinite(const TDTFHarmonic& h) {
    return std::isfinite(h.An) && std::isfinite(h.Bn) && std::isfinite(h.Cn) && std::isfinite(h.Pn);
}

// A non-finite sum or coefficient: from finite samples only an overflow can start it (a NaN
// needs an infinity first); samples that are not finite make it an invalid operation.
[[noreturn]] void ThrowValueFault(std::span<const Extended> y) {
    throw EDTFMathError(AllFinite(y) ? TDTFFault::Overflow : TDTFFault::InvalidOp);
}

// The O(N) loops around the transforms run side by side in blocks of this many items, each
// item costing about this share of a kernel evaluation (copies and weights; the
// coefficients of a harmonic take a square root and an arcsine).
constexpr size_t kBlock = 16384;
constexpr double kCopyCost = 0.05;
constexpr double kCoefficientCost = 2.0;

// Sizes v to count cleared records, in new memory where v has less room: the pages of a
// long array are mapped in on every core before it is filled. False without the memory.
template <class T>
bool SizeRecords(size_t count, std::vector<T>& v) {
    try {
        if (v.capacity() < count) {
            std::vector<T>().swap(v);
            v.reserve(count);
            PrefaultPages(v.data(), count * sizeof(T));
        }
        v.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    constexpr double kClearCost = 0.1;  // a record, in kernel evaluations
    ParallelForBlocks(count, kBlock, kClearCost, [&v](size_t begin, size_t end) {
        std::fill(v.begin() + static_cast<std::ptrdiff_t>(begin), v.begin() + static_cast<std::ptrdiff_t>(end), T{});
    });
    return true;
}

// Above this many kernel pairs ((M + 1) * N) the automatic choice takes the transform.
constexpr int64_t kSweepPairLimit = int64_t{1} << 22;
// Where the transform finds no room, the sweep (or the series term by term) needs none; it
// takes the place of the transform only up to this many harmonic-point pairs, about five
// seconds on one core (about 20 ns a pair, the worst case, when the threads find no room
// either): a larger table gets the run's memory message instead of a computation that
// looks hung. For the harmonics of the sweep, M = (N - 1) / 4 puts the edge near N = 32768.
constexpr int64_t kFallbackPairLimit = int64_t{1} << 28;



// Runs work on a thread of its own while this thread keeps the progress observer told, at
// least every 20 ms; a transform cannot stop part-way, so a cancel takes effect when work
// ends. False when the observer cancelled.
bool RunObserved(IProgress* progress, int stage, const std::function<void()>& work) {
    if (!progress) {
        work();
        return true;
    }
    if (!progress->Continue(stage, 0, 1)) return false;
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::thread worker;
    try {
        worker = std::thread([&] {
            work();
            std::lock_guard<std::mutex> guard(lock);
            done = true;
            finished.notify_one();
        });
    } catch (const std::system_error&) {
        work();  // no thread to be had: the observer waits until the end
        return true;
    }
    bool cancelled = false;
    std::unique_lock<std::mutex> guard(lock);
    while (!done) {
        finished.wait_for(guard, std::chrono::milliseconds(20));
        if (done || cancelled) continue;
        guard.unlock();
        cancelled = !progress->Continue(stage, 0, 1);
        guard.lock();
    }
    guard.unlock();
    worker.join();
    return !cancelled;
}

}  // namespace

EDTFMathError::EDTFMathError(TDTFFault kind) : std::runtime_error(FaultText(kind)), kind_(kind) {}

// ---- Interval ----------------------------------------------------------------------------

void TDTF03::SetXBegin(Extended x) {
    if (x == XBegin) return;
    if (x < XEnd)
        XBegin = x;
    else
        ErrorBox(kMsgBeginNotBelowEnd);
}

void TDTF03::SetXEnd(Extended x) {
    if (x == XEnd) return;
    if (XBegin < x)
        XEnd = x;
    else
        ErrorBox(kMsgEndNotAboveBegin);
}

// ---- Computation -------------------------------------------------------------------------

bool TDTF03::Calculate(std::span<const Extended> Y, IProgress* progress) {
    if (Y.size() < static_cast<size_t>(kMinPoints)) return true;
    // A count beyond the 32-bit point count cannot be sized: as a failed allocation.
    if (Y.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return true;
    const auto N = static_cast<int32_t>(Y.size());
    const int32_t previousCount = PointCount;
    PointCount = N;
    if (!(XBegin < XEnd)) {
        ErrorBox(kMsgEndNotAboveBegin);
        return true;
    }
    TDTFHarmonicArr table;
    TDTFSumsArr sums;
    if (!SizeHarmonics(N, table)) return true;
    if (KeepSums && !SizeRecords(table.size(), sums)) return true;
    TDTFGrid grid;
    bool summed = false, byTransform = false;
    if (!ComputeHarmonics(Y, table, sums, grid, progress, summed, byTransform)) {
        // Cancelled: as if nothing had been computed.
        PointCount = previousCount;
        return false;
    }

    // Complete and free of faults: the new table replaces the old one.
    const auto M = static_cast<int32_t>(table.size() - 1);
    Harmonics.swap(table);
    Sums.swap(sums);
    MaxHarmonic = M;
    HarmonicCount = M + 1;
    transformGrid_ = TTransformGrid{};
    if (byTransform) transformGrid_ = {true, N, XBegin, XEnd, grid.Step};
    if (summed) {
        Step = grid.Step;
        Omega = grid.Omega;
        // The pair a sweep ends with: the last sample of the highest harmonic.
        CurTrig = NextTrig = TrigAt(grid, M, N - 1);
    }
    return true;
}

bool TDTF03::SizeHarmonics(int32_t N, TDTFHarmonicArr& table) const {
    // The highest harmonic spans at least four sample intervals per period.
    const int32_t M = (N - 1) >> 2;
    return SizeRecords(static_cast<size_t>(M) + 1, table);
}

TDTFGrid TDTF03::SetStepAndOmega(int32_t N) const {
    const Extended length = XEnd - XBegin;
    TDTFGrid grid;
    grid.XBegin = XBegin;
    grid.Step = length / static_cast<Extended>(N - 1);
    grid.Omega = kDTFTwoPi / length;
    // An interval too long for the real (its length overflows), or so short that w overflows.
    if (!std::isfinite(length) || !std::isfinite(grid.Step) || !std::isfinite(grid.Omega))
        throw EDTFMathError(TDTFFault::Overflow);
    return grid;
}

TSinCos TDTF03::TrigAt(const TDTFGrid& grid, int32_t n, int32_t k) {
    // The grouping is part of the result: (n*w) first, then the absolute abscissa k*h + Xb.
    const Extended theta =
        (static_cast<Extended>(n) * grid.Omega) * (static_cast<Extended>(k) * grid.Step + grid.XBegin);
    TSinCos t;
    SinCosExt(theta, t.Sin, t.Cos);
    return t;
}

bool TransformFallbackAllowed(TDTFFFTMode mode, int64_t pairs) {
    return mode != TDTFFFTMode::On && pairs <= kFallbackPairLimit;
}

void FallBackFromTransform(TDTFFFTMode mode, int64_t pairs, const char* message) {
    if (!TransformFallbackAllowed(mode, pairs)) throw;
    MessageDlg(message, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
}

bool TDTF03::UsesTransform(TDTFFFTMode mode, int32_t N) {
    if (N < kMinPoints) return false;
    switch (mode) {
    case TDTFFFTMode::Off: return false;
    case TDTFFFTMode::On: return true;
    case TDTFFFTMode::Auto: break;
    }
    const int64_t M = (N - 1) >> 2;
    return (M + 1) * static_cast<int64_t>(N) > kSweepPairLimit;
}

bool TDTF03::ComputeHarmonics(std::span<const Extended> y, TDTFHarmonicArr& table, TDTFSumsArr& sums,
                              TDTFGrid& grid, IProgress* progress, bool& summed, bool& byTransform) const {
    summed = byTransform = false;
    // Without a quadrature every harmonic, and every sum kept, stays 0.
    if (y.size() < static_cast<size_t>(kMinPoints) || (MethodIndex != 0 && MethodIndex != 1)) return true;
    const auto N = static_cast<int32_t>(y.size());
    TDTFSumsArr* const kept = sums.empty() ? nullptr : &sums;
    std::atomic<bool> finite{true};
    bool done = false;
    if (UsesTransform(FFTMode, N)) {
        try {
            if (!TransformSums(MethodIndex, y, table, kept, grid, finite, progress)) return false;
            done = byTransform = true;
        } catch (const std::bad_alloc&) {
            // No room for the transform (its work arrays, its plan, FFTW's buffers): the
            // sweep needs none, where it ends in a few seconds; otherwise the memory
            // message. Never in silence.
            FallBackFromTransform(FFTMode, static_cast<int64_t>(table.size()) * static_cast<int64_t>(N),
                                  kMsgHarmonicsWithoutTransform);
        }
    }
    if (!done && !QuadratureSums(MethodIndex, y, table, kept, grid, finite, progress)) return false;
    summed = true;
    // A harmonic whose sums or coefficients are not finite ends the computation.
    if (!finite) ThrowValueFault(y);
    return true;
}

void TDTF03::FinishHarmonic(const TDTFHarmonicSums& s, size_t n, int32_t N, TDTFHarmonicArr& table,
                            TDTFSumsArr* sums, std::atomic<bool>& finite) {
    // Formed in a record of this thread's own: neighbouring records of the table share
    // cache lines with other threads' harmonics.
    TDTFHarmonic h;
    HarmonicCoefficients(s, static_cast<int32_t>(n), N, h);
    AmplitudePhase(h);
    if (!SumsFinite(s) || !CoefficientsFinite(h)) finite = false;
    table[n] = h;
    if (sums) (*sums)[n] = s;
}

bool TDTF03::QuadratureSums(uint8_t method, std::span<const Extended> y, TDTFHarmonicArr& table, TDTFSumsArr* sums,
                            TDTFGrid& grid, std::atomic<bool>& finite, IProgress* progress) const {
    const auto N = static_cast<int32_t>(y.size());
    grid = SetStepAndOmega(N);
    const TDTFGrid g = grid;
    // Harmonics side by side: each depends only on the samples, n and the grid.
    return ParallelFor(
        table.size(), static_cast<double>(y.size()) + kCoefficientCost,
        [&](size_t n) {
            TDTFHarmonicSums s;
            HarmonicSums(method, y, g, static_cast<int32_t>(n), s);
            FinishHarmonic(s, n, N, table, sums, finite);
        },
        progress, kStageHarmonics);
}

namespace {

// The weights of the Simpson scheme, one definition for the sweep and the transform. A panel
// [x_p, x_(p+2)] weighs its ends 1 and its middle 4, in units of h / 3; where two panels meet
// the inner end counts for both. For even N the interval [x2, x3] left over takes the
// four-point rule of the cubic through x1 .. x4, in units of h / 24:
//
//   sample              x0  x1  x2  x3  x4  x5  x6 ... x(N-3) x(N-2) x(N-1)
//   N odd, panels        1   4   2   4   2   4   2 ...    2      4      1      (h / 3)
//   N even, panels       1   4   1   1   4   2   4 ...    2      4      1      (h / 3)
//   N even, block            -1  13  13  -1                                    (h / 24)
//   N even, together     8  31  21  21  31  16  32 ...   16     32      8      (h / 24)
struct TSimpsonWeights {
    static constexpr int kEnd = 1;  // a panel's end
    static constexpr int kMid = 4;  // a panel's middle
    static constexpr int kPanelDivisor = 3;
    static constexpr int kBlockInner = 13;  // x2 and x3
    static constexpr int kBlockOuter = 1;   // x1 and x4, subtracted
    static constexpr int kBlockDivisor = 24;
};

}  // namespace

bool TDTF03::TransformSums(uint8_t method, std::span<const Extended> y, TDTFHarmonicArr& table, TDTFSumsArr* sums,
                           TDTFGrid& grid, std::atomic<bool>& finite, IProgress* progress) const {
    const auto N = static_cast<int32_t>(y.size());
    grid = SetStepAndOmega(N);
    const auto L = static_cast<size_t>(N - 1);
    // The weighted samples as whole multiples of the samples (exact): the trapezoid's 1, 2,
    // ..., 2, 1, halved at the end; the Simpson panels' weights, divided by 3 at the end.
    // Sample N - 1 is sample 0 one period later.
    // Every sample is written below before the transform reads it, each page first by
    // the thread that fills it. The transform leaves the spectrum in the same array.
    const size_t pairs = L / 2 + 1;
    auto f = std::make_unique_for_overwrite<Extended[]>(2 * pairs);
    const Extended divisor = method == 0 ? 2 : TSimpsonWeights::kPanelDivisor;
    ParallelForBlocks(L, kBlock, kCopyCost, [&](size_t begin, size_t end) {
        if (method == 0) {
            for (size_t k = std::max<size_t>(begin, 1); k < end; ++k) f[k] = y[k] * 2;
        } else {
            for (size_t k = std::max<size_t>(begin, 1); k < end; ++k) {
                int32_t ends = 0, mid = 0;
                SimpsonPanelCounts(static_cast<int32_t>(k), N, ends, mid);
                f[k] = y[k] * static_cast<Extended>(TSimpsonWeights::kMid * mid + TSimpsonWeights::kEnd * ends);
            }
        }
    });
    f[0] = y[0] + y[L];  // both ends count once
    bool transformed = false;
    TSpectrumOrder order;
    const std::span<Extended> work(f.get(), 2 * pairs);
    if (!RunObserved(progress, kStageHarmonics,
                     [&] { transformed = RealForwardTransformInPlace(work, L, order, true); }))
        return false;
    if (!transformed) throw std::bad_alloc();

    const TGridTurns turns(grid.XBegin, XEnd, N - 1);
    const bool block = method == 1 && N % 2 == 0;
    const TDTFGrid g = grid;
    // F_n = sum f_k e^(-2 pi i n k / L), and theta_nk = phi_n + 2 pi n k / L with
    // e^(i phi_n) = c + i s: SCs + i SSn = e^(i phi_n) conj(F_n) / divisor.
    return ParallelFor(
        table.size(), (block ? 5.0 : 1.0) + kCoefficientCost,
        [&](size_t n) {
            TDTFHarmonicSums s;
            const size_t at = 2 * order.At(n);
            const Extended a = f[at], b = f[at + 1];
            if (n == 0) {
                s.SCs = a / divisor;  // every angle is 0
            } else {
                const TSinCos e = turns.At(static_cast<int32_t>(n), 0);
                s.SSn = (a * e.Sin - b * e.Cos) / divisor;
                s.SCs = (a * e.Cos + b * e.Sin) / divisor;
            }
            if (block) {
                // The four-point block on [x2, x3] directly, with the kernel pairs of the same grid.
                TSinCos t[5];
                for (int32_t k = 1; k <= 4; ++k) t[k] = n == 0 ? TrigAt(g, 0, k) : turns.At(static_cast<int32_t>(n), k);
                SimpsonFourPointBlock(y, t, s);
                s.SSn = s.SSn + s.MSn;
                s.SCs = s.SCs + s.MCs;
            }
            FinishHarmonic(s, n, N, table, sums, finite);
        },
        progress, kStageHarmonics);
}

void TDTF03::SimpsonPanelCounts(int32_t k, int32_t N, int32_t& end, int32_t& mid) {
    end = mid = 0;
    if (k < 0 || k >= N || N < kMinPoints) return;
    // Panels [x_p, x_(p+2)] from p = 0 for odd N; for even N the panel [x0, x2] and then
    // panels from x3 on.
    const int32_t start = (N % 2 == 0 && k >= 3) ? 3 : 0;
    const int32_t j = k - start;  // position in the run of panels
    if (j % 2 == 1) {
        mid = 1;
    } else {
        end = 2;
        if (k == 0 || k == N - 1) end = 1;              // the outer ends
        if (N % 2 == 0 && (k == 2 || k == 3)) end = 1;  // either side of the four-point block
    }
}

bool TDTF03::HarmonicSums(uint8_t method, std::span<const Extended> y, const TDTFGrid& grid, int32_t n,
                          TDTFHarmonicSums& s) {
    switch (method) {
    case 0: return TrapezoidHarmonicSums(y, grid, n, s);
    case 1: return SimpsonHarmonicSums(y, grid, n, s);
    default: s = TDTFHarmonicSums{}; return false;
    }
}

bool TDTF03::TrapezoidHarmonicSums(std::span<const Extended> y, const TDTFGrid& grid, int32_t n, TDTFHarmonicSums& s) {
    s = TDTFHarmonicSums{};
    if (y.size() < 2) return false;
    const auto N = static_cast<int32_t>(y.size());
    // Each pair is computed once: the right end of one interval is the left end of the next.
    TSinCos cur = TrigAt(grid, n, 0);
    for (int32_t k = 0; k <= N - 2; ++k) {
        const TSinCos next = TrigAt(grid, n, k + 1);
        const Extended y0 = y[static_cast<size_t>(k)];
        const Extended y1 = y[static_cast<size_t>(k) + 1];
        s.SSn = (s.SSn + y0 * cur.Sin) + y1 * next.Sin;
        s.SCs = (s.SCs + y0 * cur.Cos) + y1 * next.Cos;
        cur = next;
    }
    s.SSn = s.SSn / 2;
    s.SCs = s.SCs / 2;
    return true;
}

namespace {

// The Simpson scheme forms the same sums twice, once with the sine of the kernel and once
// with its cosine: a line names the kernel component and the sums it fills.
struct TSimpsonLine {
    Extended TSinCos::*part;
    Extended TDTFHarmonicSums::*endSum;  // the panels' end products (an inner end counts for both panels)
    Extended TDTFHarmonicSums::*midSum;  // the panels' middle products
    Extended TDTFHarmonicSums::*block;   // the four-point rule on [x2, x3] (even N)
    Extended TDTFHarmonicSums::*total;
};

constexpr TSimpsonLine kSimpsonLines[] = {
    {&TSinCos::Sin, &TDTFHarmonicSums::EndSumS, &TDTFHarmonicSums::MidSumS, &TDTFHarmonicSums::MSn,
     &TDTFHarmonicSums::SSn},
    {&TSinCos::Cos, &TDTFHarmonicSums::EndSumC, &TDTFHarmonicSums::MidSumC, &TDTFHarmonicSums::MCs,
     &TDTFHarmonicSums::SCs},
};

// The panel [x_a, x_c] with middle b, into both lines.
inline void AddSimpsonPanel(TDTFHarmonicSums& s, Extended ya, Extended yb, Extended yc, const TSinCos& ta,
                            const TSinCos& tb, const TSinCos& tc) {
    for (const TSimpsonLine& l : kSimpsonLines) {
        s.*l.endSum = (s.*l.endSum + ya * (ta.*l.part)) + yc * (tc.*l.part);
        s.*l.midSum = s.*l.midSum + yb * (tb.*l.part);
    }
}

}  // namespace

void TDTF03::SimpsonFourPointBlock(std::span<const Extended> y, const TSinCos (&t)[5], TDTFHarmonicSums& s) {
    // The cubic through x1 .. x4 integrated over [x2, x3], divided by h:
    // (13 (y2 + y3) - y1 - y4) / 24 with the kernel's factor on each sample.
    using W = TSimpsonWeights;
    static_assert(W::kBlockOuter == 1, "the outer samples are subtracted as they stand");
    for (const TSimpsonLine& l : kSimpsonLines)
        s.*l.block = (((y[2] * (t[2].*l.part) + y[3] * (t[3].*l.part)) * W::kBlockInner - y[1] * (t[1].*l.part)) -
                      y[4] * (t[4].*l.part)) /
                     W::kBlockDivisor;
}

void TDTF03::SimpsonTotals(TDTFHarmonicSums& s) {
    using W = TSimpsonWeights;
    static_assert(W::kEnd == 1, "the end sums enter as they stand");
    for (const TSimpsonLine& l : kSimpsonLines) {
        s.*l.total = (s.*l.midSum * W::kMid + s.*l.endSum) / W::kPanelDivisor;
        s.*l.total = s.*l.total + s.*l.block;
    }
}

bool TDTF03::SimpsonHarmonicSums(std::span<const Extended> y, const TDTFGrid& grid, int32_t n, TDTFHarmonicSums& s) {
    s = TDTFHarmonicSums{};
    if (y.size() < static_cast<size_t>(kMinPoints)) return false;
    const auto N = static_cast<int32_t>(y.size());
    auto Y = [&y](int32_t k) { return y[static_cast<size_t>(k)]; };

    int32_t p = 0;
    if (N % 2 == 0) {
        // An odd number of intervals: Simpson on [x0, x2], the four-point rule of the cubic
        // through x1 .. x4 on the interval [x2, x3] left over, and Simpson from x3 on.
        TSinCos t[5];
        for (int32_t k = 0; k < 3; ++k) t[k] = TrigAt(grid, n, k);
        AddSimpsonPanel(s, Y(0), Y(1), Y(2), t[0], t[1], t[2]);
        for (int32_t k = 3; k < 5; ++k) t[k] = TrigAt(grid, n, k);
        SimpsonFourPointBlock(y, t, s);
        p = 3;
    }

    // Panels [x_p, x_(p+2)] up to the last sample; the left end is carried over.
    TSinCos cur = TrigAt(grid, n, p);
    do {
        const TSinCos mid = TrigAt(grid, n, p + 1);
        const TSinCos next = TrigAt(grid, n, p + 2);
        AddSimpsonPanel(s, Y(p), Y(p + 1), Y(p + 2), cur, mid, next);
        cur = next;
        p += 2;
    } while (p < N - 1);

    SimpsonTotals(s);
    return true;
}

void TDTF03::HarmonicCoefficients(const TDTFHarmonicSums& s, int32_t n, int32_t N, TDTFHarmonic& h) {
    const Extended r = 1 / static_cast<Extended>(N - 1);
    if (n == 0) {
        h.An = 0;
        h.Bn = s.SCs * r;  // cos 0 = 1: the mean of the samples by the quadrature
    } else {
        h.An = (s.SSn * 2) * r;
        h.Bn = (s.SCs * 2) * r;
    }
}

void TDTF03::AmplitudePhase(TDTFHarmonic& h) {
    h.Cn = std::sqrt(h.An * h.An + h.Bn * h.Bn);
    if (h.Cn <= kAmplitudeCut) {
        h.Cn = 0;
        h.Pn = 0;
        return;
    }
    // |arcsin| in [0, pi/2], then the quadrant from the signs: sin Pn = Bn/Cn, cos Pn = An/Cn.
    h.Pn = std::fabs(std::asin(h.Bn / h.Cn));
    if (h.Bn >= 0) {
        if (h.An < 0) h.Pn = kDTFPi - h.Pn;
    } else {
        if (h.An >= 0)
            h.Pn = kDTFTwoPi - h.Pn;
        else
            h.Pn = h.Pn + kDTFPi;
    }
}

// ---- The series and the accessors -------------------------------------------------------

bool TDTF03::PrepareSeries(Extended& w) {
    if (Harmonics.empty()) return false;
    if (XBegin > XEnd) return false;
    if (std::fabs(XEnd - XBegin) < kMinLength) XEnd = XBegin + kMinLength;
    const Extended length = XEnd - XBegin;
    if (!std::isfinite(length)) throw EDTFMathError(TDTFFault::Overflow);
    if (length == 0) throw EDTFMathError(TDTFFault::ZeroDivide);
    // The frequency of the current interval (not the stored Omega of the last computation).
    w = kDTFTwoPi / length;
    if (!std::isfinite(w)) throw EDTFMathError(TDTFFault::Overflow);
    return true;
}

std::vector<TDTF03::TAmpPhase> TDTF03::SeriesTerms() const {
    const auto M = std::min<size_t>(static_cast<size_t>(std::max(MaxHarmonic, 0)), Harmonics.size() - 1);
    std::vector<TAmpPhase> terms(M + 1);
    for (size_t n = 0; n <= M; ++n) terms[n] = {Harmonics[n].Cn, Harmonics[n].Pn};
    return terms;
}

bool TDTF03::SeriesAt(const std::vector<TAmpPhase>& terms, Extended x, Extended w, Extended& sum, TDTFFault& fault) {
    // Summed in a local: the caller's result may share a cache line with another thread's.
    Extended total = terms[0].Cn * std::sin(terms[0].Pn);  // the signed mean B0
    for (size_t n = 1; n < terms.size(); ++n) {
        const TAmpPhase& h = terms[n];
        const Extended arg = (static_cast<Extended>(n) * w) * x + h.Pn;
        if (!std::isfinite(arg)) {
            fault = std::isfinite(x) ? TDTFFault::Overflow : TDTFFault::InvalidOp;
            return false;
        }
        total = FastSin(arg) * h.Cn + total;
    }
    if (!std::isfinite(total)) {
        fault = TDTFFault::Overflow;
        return false;
    }
    sum = total;
    return true;
}

Extended TDTF03::SeriesValue(Extended x) {
    Extended w = 0;
    if (!PrepareSeries(w)) return 0;
    Extended sum = 0;
    TDTFFault fault{};
    if (!SeriesAt(SeriesTerms(), x, w, sum, fault)) throw EDTFMathError(fault);
    return sum;
}

bool TDTF03::OnTransformGrid(std::span<const Extended> xs) const {
    const TTransformGrid& g = transformGrid_;
    if (!g.valid || XBegin != g.XBegin || XEnd != g.XEnd) return false;
    if (xs.size() != static_cast<size_t>(g.N) || Harmonics.size() != static_cast<size_t>(MaxHarmonic) + 1) return false;
    for (size_t i = 0; i < xs.size(); ++i)
        if (xs[i] != static_cast<Extended>(i) * g.Step + g.XBegin) return false;
    return true;
}

bool TDTF03::TransformSeries(std::span<Extended> out, IProgress* progress) const {
    const int32_t N = transformGrid_.N;
    const int32_t L = N - 1;
    const size_t count = Harmonics.size();
    // S_k = sum Cn sin(2 pi n k / L + Pn + phi_n) = Im sum c_n e^(2 pi i n k / L) with
    // c_n = Cn e^(i (Pn + phi_n)); Im z = Re(-i z), and the backward real transform
    // doubles every term but the first. The transform forms them itself, as it needs them.
    const TGridTurns turns(XBegin, XEnd, L);
    const auto coefficient = [&](size_t n) {
        const TDTFHarmonic& h = Harmonics[n];
        if (n == 0) return TComplexExt(h.Cn * std::sin(h.Pn), 0);  // the signed mean B0
        const TSinCos phase = TurnedPhase(turns, h, static_cast<int32_t>(n));
        const Extended half = h.Cn / 2;
        return TComplexExt(half * phase.Sin, -(half * phase.Cos));
    };
    // The transform writes out as it goes: once it has begun, a cancel is left to the
    // observer's next question, and the series is completed.
    bool begun = false, transformed = false;
    const bool told = RunObserved(progress, kStageSeries, [&] {
        begun = true;
        transformed = RealBackwardTransform(coefficient, count, out.first(static_cast<size_t>(L)));
    });
    if (!told && !begun) return false;
    if (!transformed) throw std::bad_alloc();
    out[static_cast<size_t>(L)] = out[0];  // x_(N-1) is x_0 one period later
    return true;
}

bool TDTF03::SeriesValues(std::span<const Extended> xs, std::span<Extended> out, IProgress* progress) {
    const size_t count = std::min(xs.size(), out.size());
    Extended w = 0;
    if (!PrepareSeries(w)) {
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), Extended{0});
        return true;
    }
    if (count == xs.size() && OnTransformGrid(xs)) {
        try {
            // Straight into out, no copy of the series beside it.
            if (!TransformSeries(out.first(count), progress)) return false;
            std::atomic<bool> finite{true};
            ParallelForBlocks(count, kBlock, kCopyCost, [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i)
                    if (!std::isfinite(out[i])) finite = false;
            });
            if (!finite) throw EDTFMathError(TDTFFault::Overflow);
            return true;
        } catch (const std::bad_alloc&) {
            // No room for the transform: summed term by term below where that ends in a few
            // seconds, with a word to the user; otherwise the memory message.
            FallBackFromTransform(FFTMode, static_cast<int64_t>(count) * (static_cast<int64_t>(MaxHarmonic) + 1),
                                  kMsgSeriesWithoutTransform);
        }
    }
    const std::vector<TAmpPhase> terms = SeriesTerms();
    std::vector<Extended> values(count);
    std::vector<unsigned char> faults(count, 0);
    std::vector<TDTFFault> kinds(count);
    const bool complete = ParallelFor(
        count, static_cast<double>(MaxHarmonic) + 1,
        [&](size_t i) {
            if (!SeriesAt(terms, xs[i], w, values[i], kinds[i])) faults[i] = 1;
        },
        progress, kStageSeries);
    if (!complete) return false;
    for (size_t i = 0; i < count; ++i) {
        if (faults[i]) throw EDTFMathError(kinds[i]);
        out[i] = values[i];
    }
    return true;
}

const TDTFHarmonic* TDTF03::Record(uint32_t n) const {
    if (Harmonics.empty() || MaxHarmonic < 0) return nullptr;
    if (n > static_cast<uint32_t>(MaxHarmonic) || n >= Harmonics.size()) return nullptr;
    return &Harmonics[n];
}

Extended TDTF03::GetAn(uint32_t n) const {
    const TDTFHarmonic* h = Record(n);
    return h ? h->An : 0;
}

Extended TDTF03::GetBn(uint32_t n) const {
    const TDTFHarmonic* h = Record(n);
    return h ? h->Bn : 0;
}

Extended TDTF03::GetCn(uint32_t n) const {
    const TDTFHarmonic* h = Record(n);
    return h ? h->Cn : 0;
}

Extended TDTF03::GetPn(uint32_t n) const {
    const TDTFHarmonic* h = Record(n);
    if (!h) return 0;
    return PhaseInDegrees ? (h->Pn * 180) / kDTFPi : h->Pn;
}

// ---- Sums report ------------------------------------------------------------------------

void TDTF03::WriteSumsReport(TLog& log) const {
    TLogUpdate update(log);
    log.Clear();
    for (size_t i = 0; i < Sums.size(); ++i) {
        const TDTFHarmonicSums& s = Sums[i];
        const std::string index = IntToStr(static_cast<long long>(i));
        log.Add("SSn" + index + "=" + FloatToStr(s.SSn));
        log.Add("MSn" + index + "=" + FloatToStr(s.MSn));
        log.Add("SCs" + index + "=" + FloatToStr(s.SCs));
        log.Add("MCs" + index + "=" + FloatToStr(s.MCs));
        log.Add("");
    }
}

void TDTF03::Release() {
    TDTFHarmonicArr().swap(Harmonics);
    TDTFSumsArr().swap(Sums);
    transformGrid_ = TTransformGrid{};
    MaxHarmonic = 0;
    HarmonicCount = 0;
}
