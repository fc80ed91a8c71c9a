// SPDX-License-Identifier: GPL-3.0-or-later
#include "dtf/PartialSums.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <new>
#include <system_error>

#include "dtf/EngineTexts.h"
#include "dtf/GridTurns.h"
#include "dtf/RealTransform.h"

namespace {

// K + 1 terms at N points above this cost more than one backward transform of length N - 1
// (measured: a term of the kernel about 90 ns, the transform about 100 ns a point, in 80-bit;
// the kernel runs on every core, the transform on one).
constexpr int64_t kKernelPairLimit = int64_t{1} << 20;
// The shortest interval the series is evaluated on, as the engine widens it.
constexpr Extended kMinLength = 1e-10L;
// Points of one block of the convergence sums: each block's sums are formed apart and
// added in block order, so the bits do not depend on the number of threads.
constexpr size_t kConvergenceBlock = 1024;
// The recurrence of the dense part is started again from the kernel every this many
// harmonics, so that its rounding stays a few ulps.
constexpr int32_t kReseedEvery = 32;
// Points whose errors for every K of the dense part are formed before they are summed.
constexpr size_t kDenseChunk = 16;
// The difference between the dense part's series in double and in 80-bit, in units of the
// largest the terms, the mean and the table add up to: either pass rounds each of at most
// 256 terms, a few rotations and additions of one, some 10^-16 of it; this is a thousand
// times more.
constexpr double kScreenBound = 1e-11;

// Points or harmonics of one block of the loops that run on every core for one long
// transform (the same blocks whatever the number of threads).
constexpr size_t kWideBlock = size_t{1} << 16;
// A copied or compared point, in kernel evaluations.
constexpr double kCopyCost = 0.05;

// Amplitude and weighted amplitude of harmonics 0 .. K for the series of kind; wide: side by
// side on the machine's cores (the same bits).
std::vector<Extended> Amplitudes(const TDTF03& e, int32_t K, TSeriesKind kind, bool wide = false) {
    std::vector<Extended> c(static_cast<size_t>(K) + 1);
    const auto fill = [&](size_t begin, size_t end) {
        for (size_t n = begin; n < end; ++n) {
            const Extended cn = e.Harmonics[n].Cn;
            c[n] = (kind == TSeriesKind::Partial || n == 0) ? cn
                                                            : cn * SeriesWeight(kind, static_cast<int32_t>(n), K);
        }
    };
    if (wide)
        ParallelFor((c.size() + kWideBlock - 1) / kWideBlock, static_cast<double>(kWideBlock) * 20, [&](size_t b) {
            fill(b * kWideBlock, std::min(c.size(), (b + 1) * kWideBlock));
        });
    else
        fill(0, c.size());
    return c;
}

// The largest and the smallest of the table's values, as std::max_element and
// std::min_element find them: per block side by side, then the blocks in their order.
void TableRange(std::span<const Extended> y, Extended& yMax, Extended& yMin) {
    const size_t blocks = (y.size() + kWideBlock - 1) / kWideBlock;
    std::vector<std::array<Extended, 2>> parts(blocks);
    ParallelForBlocks(y.size(), kWideBlock, kCopyCost, [&](size_t begin, size_t end) {
        const auto from = y.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto to = y.begin() + static_cast<std::ptrdiff_t>(end);
        parts[begin / kWideBlock] = {*std::max_element(from, to), *std::min_element(from, to)};
    });
    yMax = parts[0][0];
    yMin = parts[0][1];
    for (const std::array<Extended, 2>& q : parts) {
        if (yMax < q[0]) yMax = q[0];
        if (q[1] < yMin) yMin = q[1];
    }
}

bool OnGrid(const TDTF03& e, std::span<const Extended> xs) {
    if (xs.size() < 6 || e.Harmonics.empty()) return false;
    const auto N = static_cast<Extended>(xs.size());
    const Extended step = (e.XEnd - e.XBegin) / (N - 1);
    // Side by side in blocks: the first point found off the grid says so, and the blocks
    // not yet begun are passed over.
    std::atomic<bool> off{false};
    ParallelForBlocks(xs.size(), kWideBlock, kCopyCost, [&](size_t begin, size_t end) {
        if (off.load(std::memory_order_relaxed)) return;
        for (size_t i = begin; i < end; ++i)
            if (xs[i] != static_cast<Extended>(i) * step + e.XBegin) {
                off.store(true, std::memory_order_relaxed);
                return;
            }
    });
    return !off.load();
}

// The backward-transform coefficients of harmonics 0 .. count - 1 at unit amplitude
// weight: S_k = Im sum c_n e^(2 pi i n k / L), c_n = Cn e^(i (Pn + phi_n)), as the engine
// forms its series by transform. With amplitudes, Cn of the same harmonics into it: the
// harmonics' records are long, and one pass over them reads both.
// With a scale s other than 0, the coefficients s Cn/2 u_n (n >= 1) and s B0 themselves.
std::vector<TComplexExt> TransformCoefficients(const TDTF03& e, size_t count, int32_t L, IProgress* progress,
                                               bool& complete, int stage = kStageSeries,
                                               std::vector<Extended>* amplitudes = nullptr, Extended scale = 0) {
    std::vector<TComplexExt> X;
    X.reserve(count);
    PrefaultPages(X.data(), X.capacity() * sizeof(TComplexExt));  // on every core, not page by page
    X.resize(count);
    if (amplitudes) {
        amplitudes->clear();
        amplitudes->reserve(count);
        PrefaultPages(amplitudes->data(), amplitudes->capacity() * sizeof(Extended));
        amplitudes->resize(count);
    }
    const TGridTurns turns(e.XBegin, e.XEnd, L);
    complete = ParallelFor(
        count, 2.0,
        [&](size_t n) {
            const TDTFHarmonic& h = e.Harmonics[n];
            if (amplitudes) (*amplitudes)[n] = h.Cn;
            if (n == 0) {
                X[0] = TComplexExt(h.Cn * std::sin(h.Pn), 0);  // the signed mean B0
                if (scale != 0) X[0] = TComplexExt(scale * X[0].real(), 0);
                return;
            }
            const TSinCos phase = TurnedPhase(turns, h, static_cast<int32_t>(n));
            X[n] = TComplexExt(phase.Sin, -phase.Cos);
            if (scale != 0) X[n] = (scale * h.Cn / 2) * X[n];
        },
        progress, stage);
    return X;
}

std::atomic<bool> gScreening{true};  // SetConvergenceScreening

// Each thread's work arrays of the convergence curves' transforms stay from one K to the
// next (their pages are not mapped again for every K).
thread_local std::vector<Extended> tWorkSums;
thread_local std::vector<TComplexExt> tWorkCoefficients;

// The series of harmonics 0 .. K with amplitudes c at the N grid points into s, by one
// backward transform; unit holds the coefficients of TransformCoefficients. X is work
// space (a thread's own, kept from one K to the next: its pages are not mapped again).
void TransformPartialSum(const std::vector<TComplexExt>& unit, const std::vector<Extended>& c, int32_t K,
                         std::span<Extended> s, std::vector<TComplexExt>& X, bool wide = false) {
    const size_t L = s.size() - 1;
    X.resize(static_cast<size_t>(K) + 1);
    X[0] = TComplexExt(unit[0].real(), 0);  // the mean, weight 1 in both
    const auto fill = [&](size_t begin, size_t end) {
        for (size_t n = std::max<size_t>(begin, 1); n < end; ++n) {
            const Extended half = c[n] / 2;
            X[n] = TComplexExt(half * unit[n].real(), half * unit[n].imag());
        }
    };
    if (wide)
        ParallelFor((X.size() + kWideBlock - 1) / kWideBlock, static_cast<double>(kWideBlock), [&](size_t b) {
            fill(b * kWideBlock, std::min(X.size(), (b + 1) * kWideBlock));
        });
    else
        fill(0, X.size());
    if (!RealBackwardTransform(X, s.first(L))) throw std::bad_alloc();
    s[L] = s[0];  // x_(N-1) is x_0 one period later
}

Extended Frequency(TDTF03& e) {
    if (std::fabs(e.XEnd - e.XBegin) < kMinLength) e.XEnd = e.XBegin + kMinLength;
    const Extended length = e.XEnd - e.XBegin;
    if (!std::isfinite(length)) throw EDTFMathError(TDTFFault::Overflow);
    if (length == 0) throw EDTFMathError(TDTFFault::ZeroDivide);
    const Extended w = kDTFTwoPi / length;
    if (!std::isfinite(w)) throw EDTFMathError(TDTFFault::Overflow);
    return w;
}

}  // namespace

Extended SeriesWeight(TSeriesKind kind, int32_t n, int32_t K) {
    if (n == 0) return 1;
    switch (kind) {
    case TSeriesKind::Partial: return 1;
    case TSeriesKind::Fejer: return static_cast<Extended>(K - n) / static_cast<Extended>(K);
    case TSeriesKind::Lanczos: {
        const Extended t = kPi * static_cast<Extended>(n) / static_cast<Extended>(K + 1);
        return std::sin(t) / t;
    }
    case TSeriesKind::Cosine:
        return (1 + std::cos(kPi * static_cast<Extended>(n) / static_cast<Extended>(K + 1))) / 2;
    }
    return 1;
}

int32_t EffectiveHarmonics(const TDTF03& engine, int32_t K) {
    if (engine.Harmonics.empty() || engine.MaxHarmonic < 0) return 0;
    const int32_t M = engine.MaxHarmonic;
    return (K == kAllHarmonics || K > M) ? M : std::max(K, 0);
}

bool PartialSumsByTransform(const TDTF03& engine, std::span<const Extended> xs, int32_t K) {
    if ((static_cast<int64_t>(K) + 1) * static_cast<int64_t>(xs.size()) <= kKernelPairLimit) return false;
    return OnGrid(engine, xs);
}

bool PartialSeriesValues(TDTF03& engine, std::span<const Extended> xs, int32_t K, TSeriesKind kind,
                         std::span<Extended> out, IProgress* progress) {
    const int32_t M = engine.MaxHarmonic;
    if (kind == TSeriesKind::Partial && (K == kAllHarmonics || K >= M)) return engine.SeriesValues(xs, out, progress);
    const size_t count = std::min(xs.size(), out.size());
    if (engine.Harmonics.empty() || engine.XBegin > engine.XEnd) {
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), Extended{0});
        return true;
    }
    K = EffectiveHarmonics(engine, K);
    const Extended w = Frequency(engine);
    const std::vector<Extended> c = Amplitudes(engine, K, kind);
    std::vector<Extended> values(count);

    if (count == xs.size() && PartialSumsByTransform(engine, xs, K)) {
        try {
            bool complete = false;
            const std::vector<TComplexExt> unit =
                TransformCoefficients(engine, static_cast<size_t>(K) + 1, static_cast<int32_t>(count) - 1, progress,
                                      complete);
            if (!complete) return false;
            std::vector<TComplexExt> work;
            TransformPartialSum(unit, c, K, values, work);
            for (Extended v : values)
                if (!std::isfinite(v)) throw EDTFMathError(TDTFFault::Overflow);
            std::copy(values.begin(), values.end(), out.begin());
            return true;
        } catch (const std::bad_alloc&) {
            // No room for the transform: term by term below where that ends in a few seconds,
            // with a word to the user; otherwise the memory message.
            FallBackFromTransform(engine.FFTMode, static_cast<int64_t>(count) * (static_cast<int64_t>(K) + 1),
                                  kMsgSeriesWithoutTransform);
        }
    }

    // The engine's kernel, term by term in the order of its SeriesValue.
    std::vector<Extended> phase(static_cast<size_t>(K) + 1);
    for (int32_t n = 0; n <= K; ++n) phase[static_cast<size_t>(n)] = engine.Harmonics[static_cast<size_t>(n)].Pn;
    std::vector<unsigned char> faults(count, 0);
    const bool complete = ParallelFor(
        count, static_cast<double>(K) + 1,
        [&](size_t i) {
            const Extended x = xs[i];
            Extended total = c[0] * std::sin(phase[0]);
            for (size_t n = 1; n < c.size(); ++n) {
                const Extended arg = (static_cast<Extended>(n) * w) * x + phase[n];
                if (!std::isfinite(arg)) {
                    faults[i] = std::isfinite(x) ? 1 : 2;
                    return;
                }
                total = FastSin(arg) * c[n] + total;
            }
            if (!std::isfinite(total)) {
                faults[i] = 1;
                return;
            }
            values[i] = total;
        },
        progress, kStageSeries);
    if (!complete) return false;
    for (size_t i = 0; i < count; ++i)
        if (faults[i]) throw EDTFMathError(faults[i] == 1 ? TDTFFault::Overflow : TDTFFault::InvalidOp);
    std::copy(values.begin(), values.end(), out.begin());
    return true;
}

std::vector<int32_t> ConvergenceGrid(int32_t M) {
    std::vector<int32_t> grid;
    if (M < 1) return grid;
    const int32_t dense = std::min(M, kDenseConvergenceK);
    for (int32_t K = 1; K <= dense; ++K) grid.push_back(K);
    for (int j = 1; grid.back() < M; ++j) {
        const auto next = static_cast<int64_t>(
            std::llround(kDenseConvergenceK * std::exp2(static_cast<double>(j) / kConvergenceStepsPerOctave)));
        if (next >= M) {
            grid.push_back(M);
        } else if (next > grid.back()) {
            grid.push_back(static_cast<int32_t>(next));
        }
    }
    return grid;
}

Extended GibbsFigure(Extended seriesMax, Extended seriesMin, Extended tableMax, Extended tableMin) {
    const Extended range = tableMax - tableMin;
    if (!(range > 0) || !std::isfinite(range)) return 0;
    const Extended excess = std::max({seriesMax - tableMax, tableMin - seriesMin, Extended{0}});
    return excess / range * 100;
}

namespace {

// Whether the dense part forms the kind's series for every K by one running sum over n:
// S_K = S_(K-1) + term K, sigma_K = (S_0 + ... + S_(K-1)) / K. The others weigh the terms by
// a function of n/(K+1), so each K is a weighted sum of its own.
constexpr bool RunningSumKind(TSeriesKind kind) { return kind == TSeriesKind::Partial || kind == TSeriesKind::Fejer; }

// What the dense part keeps per block, K and kind: the largest error, the sum of squares,
// the series' largest and smallest value.
constexpr size_t kStats = 4;
constexpr size_t kKindStats = kSeriesKindCount * kStats;
// The weighted kinds' K of the dense part up to which a table on the grid sums them per
// point (their cost grows as K squared); a transform per K above.
constexpr size_t kWeightedSumsUpTo = 24;

// The root-mean-square error of every kind at every K of the grid, on the table's grid
// x_k = x_0 + k h, k = 0 ... N - 1, with L = N - 1 distinct points: x_(N-1) = x_0 + (Xe - Xb)
// is x_0 one period later. There the series is
//   s_k = Re X_0 + 2 Re sum over n = 1 .. K of X_n e^(2 pi i n k / L),  X_n = w_n Cn/2 u_n,
// u_n of TransformCoefficients, w_n the kind's weight. For any real e_k, the discrete
// orthogonality of e^(2 pi i n k / L) over k < L (Parseval's identity of the transform) gives
//   sum over k < L of e_k^2 = (|E_0|^2 + 2 sum over 0 < n < L/2 of |E_n|^2 + |E_(L/2)|^2) / L,
// E_n = sum over k < L of e_k e^(-2 pi i n k / L), the last term for even L only. For
// e = s - y with K <= M <= (L - 1) / 2, the series' own transform is L X_n up to K and 0
// above, so E_n = L X_n - Y_n (n <= K) and -Y_n (n > K), Y the table's transform. The point
// x_(N-1) adds (s_0 - y_(N-1))^2 on its own. Every term is a square, so nothing cancels; the
// tail, the sum of |Y_n|^2 over n > K, is summed once from the top down. O(M) for every K of
// the grid (its K grow geometrically), one forward transform of the table; the sums of a K
// run in its order, so the bits do not depend on the number of threads.
// The table's own transform Y_n, n = 0 ... L/2, of its L = N - 1 distinct points.
std::vector<TComplexExt> TableTransform(std::span<const Extended> y) {
    const size_t L = y.size() - 1;
    std::vector<TComplexExt> Y;
    // The transform's input, copied side by side (the transform works in it).
    const auto f = std::make_unique_for_overwrite<Extended[]>(L);
    ParallelForBlocks(L, kWideBlock, kCopyCost, [&](size_t begin, size_t end) {
        std::copy(y.begin() + static_cast<std::ptrdiff_t>(begin), y.begin() + static_cast<std::ptrdiff_t>(end),
                  f.get() + begin);
    });
    if (!RealForwardTransform(std::span<Extended>(f.get(), L), Y)) throw std::bad_alloc();
    return Y;
}

bool ParsevalRms(std::vector<TComplexExt>& coefficients, const std::vector<Extended>* amplitudes,
                 const std::vector<TComplexExt>& Y, std::span<const Extended> y, TConvergence& result,
                 IProgress* progress) {
    const size_t N = y.size();
    const size_t L = N - 1;
    const size_t M = coefficients.size() - 1;
    const size_t H = (L - 1) / 2;  // the last n below L/2
    const auto length = static_cast<Extended>(L);
    // L X_n at weight 1: the coefficients as they come, or the unit ones turned into them here.
    std::vector<TComplexExt>& LX = coefficients;
    if (amplitudes) {
        LX[0] = TComplexExt(length * LX[0].real(), 0);
        ParallelFor((M + kWideBlock) / kWideBlock, static_cast<double>(kWideBlock), [&](size_t b) {
            for (size_t n = std::max<size_t>(b * kWideBlock, 1); n <= M && n < (b + 1) * kWideBlock; ++n)
                LX[n] = (length * (*amplitudes)[n] / 2) * LX[n];
        });
    }
    const std::vector<int32_t>& grid = result.K;
    const size_t G = grid.size();
    // The tail at each K + 1 of the grid: |Y_m|^2 summed from the top down, m = H ... K + 1.
    std::vector<Extended> tail(G, 0);
    {
        Extended t = 0;
        for (size_t m = H; m > M; --m) t += std::norm(Y[m]);
        size_t g = G;
        for (size_t n = M + 1;; --n) {
            if (n <= M) t = t + std::norm(Y[n]);
            while (g > 0 && static_cast<size_t>(grid[g - 1]) + 1 == n) tail[--g] = t;
            if (g == 0 || n <= 1) break;
        }
    }
    const Extended nyquist = L % 2 == 0 ? std::norm(Y[L / 2]) : Extended{0};
    const Extended mean = std::norm(LX[0] - Y[0]);
    const Extended yEnd = y[N - 1];
    const auto rms = [&](size_t g, Extended squares, Extended real) {
        const Extended s0 = (LX[0].real() + 2 * real) / length;
        const Extended end = s0 - yEnd;
        const Extended sum = (mean + 2 * (squares + tail[g]) + nyquist) / length + end * end;
        return std::sqrt(sum / static_cast<Extended>(N));
    };
    // The partial sums by running sums over n.
    {
        Extended squares = 0, real = 0;
        size_t n = 0;
        for (size_t g = 0; g < G; ++g) {
            const auto K = static_cast<size_t>(grid[g]);
            for (; n < K; ) {
                ++n;
                squares += std::norm(LX[n] - Y[n]);
                real += LX[n].real();
            }
            result.Of(TSeriesKind::Partial).Rms[g] = rms(g, squares, real);
        }
    }
    // The other kinds, each K a weighted sum of its own; the weights of Lanczos and the raised
    // cosine by the rotation of angle pi/(K + 1), started again every kReseedEvery terms. The
    // terms of a K go in blocks of kWideBlock side by side, added in block order after.
    constexpr TSeriesKind kWeighted[] = {TSeriesKind::Fejer, TSeriesKind::Lanczos, TSeriesKind::Cosine};
    static_assert(kWeighted[1] == TSeriesKind::Lanczos && kWeighted[2] == TSeriesKind::Cosine);
    constexpr size_t kinds = std::size(kWeighted);
    struct TPiece {
        size_t g, first, last;  // grid index, terms first ... last
    };
    std::vector<TPiece> pieces;
    for (size_t g = 0; g < grid.size(); ++g)
        for (size_t first = 1; first <= static_cast<size_t>(grid[g]); first += kWideBlock)
            pieces.push_back({g, first, std::min(static_cast<size_t>(grid[g]), first + kWideBlock - 1)});
    std::vector<std::array<Extended, 2>> sums(pieces.size() * kinds);
    // Per piece two items: Fejér's weights, and the rotation that both other kinds' weights
    // are made of, with their sums side by side (each in the order of its own).
    const bool complete = ParallelFor(
        pieces.size() * 2, static_cast<double>(kWideBlock) * 1.5,
        [&](size_t item) {
            const size_t p = item / 2;
            const TPiece& piece = pieces[p];
            const auto K = static_cast<size_t>(grid[piece.g]);
            if (item % 2 == 0) {
                Extended squares = 0, real = 0;
                for (size_t n = piece.first; n <= piece.last; ++n) {
                    const Extended weight = static_cast<Extended>(K - n) / static_cast<Extended>(K);
                    const TComplexExt d = weight * LX[n] - Y[n];
                    squares += std::norm(d);
                    real += weight * LX[n].real();
                }
                sums[p * kinds] = {squares, real};
                return;
            }
            const Extended step = kPi / static_cast<Extended>(K + 1);
            Extended s1 = 0, c1 = 0, sn = 0, cn = 1;
            SinCosExt(step, s1, c1);
            Extended lanczosSquares = 0, lanczosReal = 0, cosineSquares = 0, cosineReal = 0;
            for (size_t n = piece.first; n <= piece.last; ++n) {
                if ((n - 1) % kReseedEvery == 0) {  // the first of a piece too
                    SinCosExt(static_cast<Extended>(n) * step, sn, cn);
                } else {
                    const Extended c2 = cn * c1 - sn * s1;
                    sn = sn * c1 + cn * s1;
                    cn = c2;
                }
                const TComplexExt lx = LX[n], yn = Y[n];
                const Extended lanczos = sn / (static_cast<Extended>(n) * step), cosine = (1 + cn) / 2;
                const TComplexExt dl = lanczos * lx - yn;
                lanczosSquares += std::norm(dl);
                lanczosReal += lanczos * lx.real();
                const TComplexExt dc = cosine * lx - yn;
                cosineSquares += std::norm(dc);
                cosineReal += cosine * lx.real();
            }
            sums[p * kinds + 1] = {lanczosSquares, lanczosReal};
            sums[p * kinds + 2] = {cosineSquares, cosineReal};
        },
        progress, kStageConvergence);
    if (!complete) return false;
    for (size_t k = 0; k < kinds; ++k) {
        Extended squares = 0, real = 0;
        for (size_t p = 0; p < pieces.size(); ++p) {
            if (p > 0 && pieces[p].g != pieces[p - 1].g) squares = real = 0;
            squares += sums[p * kinds + k][0];
            real += sums[p * kinds + k][1];
            if (p + 1 == pieces.size() || pieces[p + 1].g != pieces[p].g)
                result.Of(kWeighted[k]).Rms[pieces[p].g] = rms(pieces[p].g, squares, real);
        }
    }
    return true;
}

}  // namespace

void SetConvergenceScreening(bool screen) { gScreening.store(screen); }

TMaxCurveGrid MaxCurveGrid(const std::vector<int32_t>& grid, size_t N) {
    TMaxCurveGrid plan;
    if (grid.empty()) return plan;
    const int32_t M = grid.back();
    const int64_t D = std::min(M, kDenseConvergenceK);
    const int64_t w = std::min<int64_t>(D, kWeightedSumsUpTo);
    const auto points = static_cast<long double>(N);
    const int64_t transforms = 2 * (D - w) + 4 * (static_cast<int64_t>(grid.size()) - D);
    const long double work = points * static_cast<long double>(D + w * w) +
                             points * kTransformTermsPerPoint * static_cast<long double>(transforms);
    plan.DenseK = static_cast<int32_t>(D);
    plan.WeightedK = static_cast<int32_t>(w);
    if (N < kThinGridPoints || work <= static_cast<long double>(kMaxCurveWork)) return plan;
    plan.Full = false;
    const auto n = static_cast<int64_t>(N);
    const int64_t budget = std::max(kMaxCurveWork / n, kRunWorkPerPoint);
    const int64_t perPoint = budget / 4;
    plan.DenseK = static_cast<int32_t>(std::clamp<int64_t>(perPoint, std::min<int64_t>(16, D), D));
    plan.WeightedK = static_cast<int32_t>(std::min<int64_t>(
        {w, plan.DenseK, std::max<int64_t>(1, static_cast<int64_t>(std::sqrt(static_cast<double>(perPoint))))}));
    const int64_t T = budget / (8 * kTransformTermsPerPoint);
    if (plan.DenseK >= M) return plan;
    const double lgFrom = std::log(static_cast<double>(plan.DenseK));
    const double lgTo = std::log(static_cast<double>(M));
    for (int64_t j = 1; j <= T; ++j) {
        const double target = lgFrom + (lgTo - lgFrom) * static_cast<double>(j) / static_cast<double>(T);
        size_t best = grid.size() - 1;
        if (j < T) {
            double distance = HUGE_VAL;
            for (size_t g = static_cast<size_t>(plan.DenseK); g < grid.size(); ++g) {
                const double d = std::fabs(std::log(static_cast<double>(grid[g])) - target);
                if (d < distance) {
                    distance = d;
                    best = g;
                }
            }
        }
        if (plan.Transforms.empty() || plan.Transforms.back() < best) plan.Transforms.push_back(best);
    }
    return plan;
}

bool ConvergenceCurves(const TDTF03& engine, std::span<const Extended> xs, std::span<const Extended> y,
                       TConvergence& out, IProgress* progress) {
    const int32_t M = std::min<int32_t>(engine.MaxHarmonic, static_cast<int32_t>(engine.Harmonics.size()) - 1);
    const size_t N = std::min(xs.size(), y.size());
    TConvergence result;
    if (M < 1 || N < 6 || !(engine.XBegin < engine.XEnd)) {
        out = result;
        return true;
    }
    TDTF03 probe;  // the frequency as the series takes it, without touching the engine
    probe.XBegin = engine.XBegin;
    probe.XEnd = engine.XEnd;
    const Extended w = Frequency(probe);
    result.K = ConvergenceGrid(M);
    const size_t G = result.K.size();
    // On the table's grid, with no harmonic at or above half the points, the root-mean-square
    // errors come from the coefficients (ParsevalRms), and a large table takes the thinner
    // grid of the largest errors.
    const bool grid = OnGrid(engine, xs.first(N));
    const bool parseval = grid && 2 * static_cast<size_t>(M) < N - 1;
    TMaxCurveGrid plan = MaxCurveGrid(result.K, N);
    if (!parseval) plan = TMaxCurveGrid{};
    const Extended unformed = plan.Full ? Extended{0} : std::numeric_limits<Extended>::quiet_NaN();
    for (TSeriesCurves& c : result.Curves) {
        c.MaxAbs.assign(G, unformed);
        c.Rms.assign(G, 0);
        c.Gibbs.assign(G, unformed);
    }
    Extended yMax = 0, yMin = 0;
    TableRange(y.first(N), yMax, yMin);

    // Every K up to the dense limit: per point, the terms one after another by the rotation
    // e^(i n t) = e^(i (n - 1) t) e^(i t), started again from the kernel now and then. The
    // partial sums and Fejér's means follow by one running sum; every other kind is, per K,
    // the weighted sum of the same terms.
    const auto D = static_cast<size_t>(plan.Full ? std::min(M, kDenseConvergenceK) : plan.DenseK);
    std::vector<Extended> a(D + 1), b(D + 1);  // Cn cos Pn, Cn sin Pn
    for (size_t n = 0; n <= D; ++n) {
        const TDTFHarmonic& h = engine.Harmonics[n];
        Extended s = 0, c = 0;
        SinCosExt(h.Pn, s, c);
        a[n] = h.Cn * c;
        b[n] = h.Cn * s;
    }
    const Extended mean = engine.Harmonics[0].Cn * std::sin(engine.Harmonics[0].Pn);
    std::vector<Extended> inverse(D + 1);  // 1/n for the means
    for (size_t n = 1; n <= D; ++n) inverse[n] = 1 / static_cast<Extended>(n);
    std::vector<TSeriesKind> weighted;
    for (size_t k = 0; k < kSeriesKindCount; ++k)
        if (!RunningSumKind(static_cast<TSeriesKind>(k))) weighted.push_back(static_cast<TSeriesKind>(k));
    // On the table's grid the weighted kinds' K above kWeightedSumsUpTo go by transform (below);
    // on the thinner grid they stop at its WeightedK.
    const bool weightedByTransform = plan.Full && grid && D > kWeightedSumsUpTo;
    const size_t weightedUpTo = std::min(
        D, plan.Full ? (weightedByTransform ? kWeightedSumsUpTo : D) : static_cast<size_t>(plan.WeightedK));
    // The weights of the other kinds for the K summed here, K = 1 ... weightedUpTo,
    // n = 1 ... K at (K - 1) K / 2 + n - 1.
    const size_t triangle = weightedUpTo * (weightedUpTo + 1) / 2;
    std::vector<Extended> weights(weighted.size() * triangle);
    for (size_t g = 0; g < weighted.size(); ++g)
        for (size_t K = 1; K <= weightedUpTo; ++K)
            for (size_t n = 1; n <= K; ++n)
                weights[g * triangle + (K - 1) * K / 2 + n - 1] =
                    SeriesWeight(weighted[g], static_cast<int32_t>(n), static_cast<int32_t>(K));
    const size_t blocks = (N + kConvergenceBlock - 1) / kConvergenceBlock;
    // Per block, K and kind: the statistics of kStats, in 80-bit as the errors themselves
    // (the table of the curves prints them to their last digit).
    // Each block sets its own statistics first (its pages mapped in by the thread at work on it).
    const auto partial = std::make_unique_for_overwrite<Extended[]>(blocks * D * kKindStats);
    // The statistics a block starts with: no error, no value yet.
    auto startBlock = [&](size_t blk) {
        Extended* p = &partial[blk * D * kKindStats];
        for (size_t i = 0; i < D * kSeriesKindCount; ++i) {
            p[i * kStats] = 0;
            p[i * kStats + 1] = 0;
            p[i * kStats + 2] = -HUGE_VALL;
            p[i * kStats + 3] = HUGE_VALL;
        }
        return p;
    };
    // A block goes in chunks of kDenseChunk points: each point's series for every K and kind
    // into a buffer, then per K and kind the chunk's points in order into the block's sums,
    // which stay in registers across the chunk (80-bit numbers are slow to store one by one).
    // On the thinner grid (a large table) the angle w x of a point is the one before turned by
    // w h, started again at every chunk: one sine a chunk rather than a point (a few ulps more).
    const bool rotatePoints = !plan.Full;
    Extended stepSin = 0, stepCos = 1;
    if (rotatePoints) SinCosExt(w * ((engine.XEnd - engine.XBegin) / static_cast<Extended>(N - 1)), stepSin, stepCos);
    auto denseBlock = [&](size_t blk) {
        Extended* p = startBlock(blk);
        const size_t end = std::min(N, (blk + 1) * kConvergenceBlock);
        // the series of kind k, K = n + 1, point j at ((n kDenseChunk + j) kSeriesKindCount + k)
        std::vector<Extended> values(D * kDenseChunk * kSeriesKindCount);
        std::vector<Extended> terms(D + 1);
        for (size_t first = blk * kConvergenceBlock; first < end; first += kDenseChunk) {
            const size_t count = std::min(kDenseChunk, end - first);
            Extended s1 = 0, c1 = 0;
            for (size_t j = 0; j < count; ++j) {
                const size_t i = first + j;
                const Extended x = xs[i];
                if (rotatePoints && j > 0) {
                    const Extended c2 = c1 * stepCos - s1 * stepSin;
                    s1 = s1 * stepCos + c1 * stepSin;
                    c1 = c2;
                } else {
                    SinCosExt(w * x, s1, c1);
                }
                Extended sn = 0, cn = 1;
                Extended S = mean, T = 0;
                Extended* v = &values[j * kSeriesKindCount];
                for (size_t n = 1; n <= D; ++n) {
                    if (n == 1) {  // the same argument as the step's: (1 w) x is w x
                        sn = s1;
                        cn = c1;
                    } else if ((n - 1) % kReseedEvery == 0) {
                        SinCosExt((static_cast<Extended>(n) * w) * x, sn, cn);
                    } else {
                        const Extended c2 = cn * c1 - sn * s1;
                        sn = sn * c1 + cn * s1;
                        cn = c2;
                    }
                    T = T + S;  // S_0 + ... + S_(n-1)
                    v[SeriesKindIndex(TSeriesKind::Fejer)] = T * inverse[n];
                    const Extended term = a[n] * sn + b[n] * cn;
                    terms[n] = term;
                    S = term + S;
                    v[SeriesKindIndex(TSeriesKind::Partial)] = S;
                    v += kDenseChunk * kSeriesKindCount;
                }
                for (size_t g = 0; g < weighted.size(); ++g) {
                    const Extended* wK = &weights[g * triangle];
                    Extended* vK = &values[j * kSeriesKindCount + SeriesKindIndex(weighted[g])];
                    for (size_t K = 1; K <= weightedUpTo; ++K) {
                        // Two sums side by side (odd and even n), so the additions need not wait
                        // on one another.
                        Extended odd = mean, even = 0;
                        size_t n = 1;
                        for (; n + 1 <= K; n += 2) {
                            odd = wK[n - 1] * terms[n] + odd;
                            even = wK[n] * terms[n + 1] + even;
                        }
                        if (n == K) odd = wK[n - 1] * terms[n] + odd;
                        *vK = odd + even;
                        vK += kDenseChunk * kSeriesKindCount;
                        wK += K;
                    }
                }
            }
            for (size_t n = 0; n < D; ++n) {
                for (size_t k = 0; k < kSeriesKindCount; ++k) {
                    if (n >= weightedUpTo && !RunningSumKind(static_cast<TSeriesKind>(k))) continue;
                    Extended* q = p + n * kKindStats + k * kStats;
                    Extended m = q[0], sq = q[1], hi = q[2], lo = q[3];
                    const Extended* in = &values[n * kDenseChunk * kSeriesKindCount + k];
                    if (parseval) {  // the sums of squares come from ParsevalRms
                        for (size_t j = 0; j < count; ++j) {
                            const Extended s = in[j * kSeriesKindCount];
                            m = std::max(m, std::fabs(s - y[first + j]));
                            hi = std::max(hi, s);
                            lo = std::min(lo, s);
                        }
                    } else {
                        for (size_t j = 0; j < count; ++j) {
                            const Extended s = in[j * kSeriesKindCount];
                            const Extended e = s - y[first + j];
                            m = std::max(m, std::fabs(e));
                            sq = sq + e * e;
                            hi = std::max(hi, s);
                            lo = std::min(lo, s);
                        }
                    }
                    q[0] = m;
                    q[1] = sq;
                    q[2] = hi;
                    q[3] = lo;
                }
            }
        }
    };

    // On the thinner grid only the largest error and the series' largest and smallest value are
    // wanted, and each is taken at a few points. So a first pass forms every block's series
    // in double (two lanes side by side), the same terms by the same rotations, and keeps per
    // block, K and kind the largest error and value and the smallest value; a block then gets
    // its exact sums (denseBlock, the bits as ever) only where one of its figures comes within
    // twice the bound of the difference of the two passes of the whole table's: any point of
    // another block lies below a point of such a block in both. The bound takes each pass's
    // rounding a term many times over: the terms, the mean and the table add up to scale.
    const double scale = [&] {
        Extended total = std::fabs(mean);
        for (size_t n = 1; n <= D; ++n) total += std::fabs(a[n]) + std::fabs(b[n]);
        return static_cast<double>(total + std::max(std::fabs(yMax), std::fabs(yMin)));
    }();
    // Outside this range a double would lose the figures' digits or overflow: every block exact.
    const bool screen = gScreening.load(std::memory_order_relaxed) && rotatePoints && parseval && scale > 1e-270 &&
                        scale < 1e270;
    const double bound = scale * kScreenBound;
    constexpr size_t kScreenStats = 3;  // largest |error|, largest value, smallest value
    const size_t screenStride = D * kSeriesKindCount * kScreenStats;
    std::unique_ptr<double[]> screened;
    if (screen) screened = std::make_unique_for_overwrite<double[]>(blocks * screenStride);
    std::vector<double> aD(D + 1), bD(D + 1), inverseD(D + 1), weightsD(weights.size());
    for (size_t n = 0; n <= D; ++n) {
        aD[n] = static_cast<double>(a[n]);
        bD[n] = static_cast<double>(b[n]);
        inverseD[n] = static_cast<double>(inverse[n]);
    }
    for (size_t i = 0; i < weights.size(); ++i) weightsD[i] = static_cast<double>(weights[i]);
    const double meanD = static_cast<double>(mean);
    auto screenBlock = [&](size_t blk) {
        double* q = &screened[blk * screenStride];
        for (size_t i = 0; i < D * kSeriesKindCount; ++i) {
            q[i * kScreenStats] = 0;
            q[i * kScreenStats + 1] = -HUGE_VAL;
            q[i * kScreenStats + 2] = HUGE_VAL;
        }
        const size_t end = std::min(N, (blk + 1) * kConvergenceBlock);
        // The terms of the weighted kinds' K, harmonic n at (n - 1) kDenseChunk + j.
        std::vector<double> terms(std::max<size_t>(weightedUpTo, 1) * kDenseChunk);
        const auto note = [&](double* r, const double* v, const double* yj) {
            double m = r[0], hi = r[1], lo = r[2];
            for (size_t j = 0; j < kDenseChunk; ++j) {
                m = std::max(m, std::fabs(v[j] - yj[j]));
                hi = std::max(hi, v[j]);
                lo = std::min(lo, v[j]);
            }
            r[0] = m;
            r[1] = hi;
            r[2] = lo;
        };
        for (size_t first = blk * kConvergenceBlock; first < end; first += kDenseChunk) {
            const size_t count = std::min(kDenseChunk, end - first);
            alignas(16) double s1[kDenseChunk], c1[kDenseChunk], sn[kDenseChunk], cn[kDenseChunk];
            alignas(16) double S[kDenseChunk], T[kDenseChunk], F[kDenseChunk], yj[kDenseChunk];
            // The points' angles as denseBlock turns them; a short chunk repeats its first point.
            Extended ps = 0, pc = 0;
            for (size_t j = 0; j < count; ++j) {
                if (j > 0) {
                    const Extended c2 = pc * stepCos - ps * stepSin;
                    ps = ps * stepCos + pc * stepSin;
                    pc = c2;
                } else {
                    SinCosExt(w * xs[first], ps, pc);
                }
                s1[j] = static_cast<double>(ps);
                c1[j] = static_cast<double>(pc);
                yj[j] = static_cast<double>(y[first + j]);
            }
            for (size_t j = count; j < kDenseChunk; ++j) {
                s1[j] = s1[0];
                c1[j] = c1[0];
                yj[j] = yj[0];
            }
            for (size_t j = 0; j < kDenseChunk; ++j) {
                sn[j] = s1[j];
                cn[j] = c1[j];
                S[j] = meanD;
                T[j] = 0;
            }
            for (size_t n = 1; n <= D; ++n) {
                if (n > 1 && (n - 1) % kReseedEvery == 0) {
                    Extended rs = 0, rc = 0;
                    for (size_t j = 0; j < kDenseChunk; ++j) {
                        SinCosExt((static_cast<Extended>(n) * w) * xs[first + (j < count ? j : 0)], rs, rc);
                        sn[j] = static_cast<double>(rs);
                        cn[j] = static_cast<double>(rc);
                    }
                } else if (n > 1) {
                    for (size_t j = 0; j < kDenseChunk; ++j) {
                        const double c2 = cn[j] * c1[j] - sn[j] * s1[j];
                        sn[j] = sn[j] * c1[j] + cn[j] * s1[j];
                        cn[j] = c2;
                    }
                }
                const double an = aD[n], bn = bD[n], in = inverseD[n];
                for (size_t j = 0; j < kDenseChunk; ++j) {
                    T[j] = T[j] + S[j];
                    F[j] = T[j] * in;
                    const double term = an * sn[j] + bn * cn[j];
                    S[j] = term + S[j];
                }
                if (n <= weightedUpTo)
                    for (size_t j = 0; j < kDenseChunk; ++j) terms[(n - 1) * kDenseChunk + j] = aD[n] * sn[j] + bD[n] * cn[j];
                double* r = q + (n - 1) * kSeriesKindCount * kScreenStats;
                note(r + SeriesKindIndex(TSeriesKind::Partial) * kScreenStats, S, yj);
                note(r + SeriesKindIndex(TSeriesKind::Fejer) * kScreenStats, F, yj);
            }
            for (size_t g = 0; g < weighted.size(); ++g) {
                const double* wK = &weightsD[g * triangle];
                for (size_t K = 1; K <= weightedUpTo; ++K) {
                    alignas(16) double v[kDenseChunk];
                    for (size_t j = 0; j < kDenseChunk; ++j) v[j] = meanD;
                    for (size_t n = 1; n <= K; ++n)
                        for (size_t j = 0; j < kDenseChunk; ++j) v[j] += wK[n - 1] * terms[(n - 1) * kDenseChunk + j];
                    note(q + ((K - 1) * kSeriesKindCount + SeriesKindIndex(weighted[g])) * kScreenStats, v, yj);
                    wK += K;
                }
            }
        }
    };

    // Beyond the dense part: one backward transform per K and kind on the table's grid (or
    // the kernel where the table is not the grid). On the grid the weighted kinds take a
    // transform per K in the dense part too: one costs about 100 ns a point, the weighted
    // sum of K terms about 2 ns a term. The transforms go first, the blocks of the dense
    // part fill the threads after them.
    std::vector<std::pair<size_t, TSeriesKind>> transforms;  // (grid index, kind)
    if (weightedByTransform)
        for (size_t g = kWeightedSumsUpTo; g < D; ++g)
            for (TSeriesKind kind : weighted) transforms.push_back({g, kind});
    if (plan.Full) {
        for (size_t g = D; g < G; ++g)
            for (size_t k = 0; k < kSeriesKindCount; ++k) transforms.push_back({g, static_cast<TSeriesKind>(k)});
    } else {
        for (size_t g : plan.Transforms)
            for (size_t k = 0; k < kSeriesKindCount; ++k) transforms.push_back({g, static_cast<TSeriesKind>(k)});
    }
    const size_t tasks = transforms.size();
    // The table's own transform for the root-mean-square errors: beside the coefficients and
    // the dense part where the curves take no transform of their own (one transform at a
    // time), on the machine's other threads; otherwise where it is asked for. The same bits.
    std::future<std::vector<TComplexExt>> tableTransform;
    if (parseval) {
        auto work = [y, N] { return TableTransform(y.first(N)); };
        if (tasks == 0 && ThreadCount() > 1) {
            try {
                tableTransform = std::async(std::launch::async, work);
            } catch (const std::system_error&) {
                // no thread for it: below
            }
        }
        if (!tableTransform.valid()) tableTransform = std::async(std::launch::deferred, work);
    }
    std::vector<TComplexExt> unit;
    std::vector<Extended> amplitudes;  // Cn, n = 0 ... M, for the root-mean-square errors
    if (grid && (tasks > 0 || parseval)) {
        bool complete = false;
        // Without a transform of the curves' own, the root-mean-square sums' L X_n at once.
        const bool scaled = parseval && tasks == 0;
        unit = TransformCoefficients(engine, static_cast<size_t>(M) + 1, static_cast<int32_t>(N) - 1, progress,
                                     complete, kStageConvergence, parseval && !scaled ? &amplitudes : nullptr,
                                     scaled ? static_cast<Extended>(N - 1) : Extended{0});
        if (!complete) return false;
    }
    const auto rootMean = [N](Extended sumSq) { return std::sqrt(sumSq / static_cast<Extended>(N)); };
    // A long transform runs on every core by itself (its four steps): those go one after
    // another, each with the whole machine (wide), their other loops too; shorter ones side by
    // side with the dense blocks.
    const bool oneByOne = grid && TransformsInFourSteps(N - 1);
    auto geometricK = [&](size_t t) {
        const auto [g, kind] = transforms[t];
        const int32_t K = result.K[g];
        const bool wide = oneByOne;
        const std::vector<Extended> c = Amplitudes(engine, K, kind, wide);
        std::vector<Extended>& s = tWorkSums;
        std::vector<TComplexExt>& work = tWorkCoefficients;
        s.resize(N);
        if (grid) {
            TransformPartialSum(unit, c, K, s, work, wide);
        } else {
            for (size_t i = 0; i < N; ++i) {
                Extended total = c[0] * std::sin(engine.Harmonics[0].Pn);
                for (size_t n = 1; n < c.size(); ++n)
                    total = FastSin((static_cast<Extended>(n) * w) * xs[i] + engine.Harmonics[n].Pn) * c[n] + total;
                s[i] = total;
            }
        }
        Extended m = 0, sq = 0, hi = s[0], lo = s[0];
        const auto statistics = [&](size_t begin, size_t end, Extended& bm, Extended& bsq, Extended& bhi,
                                    Extended& blo) {
            for (size_t i = begin; i < end; ++i) {
                const Extended e = s[i] - y[i];
                bm = std::max(bm, std::fabs(e));
                bsq = bsq + e * e;
                bhi = std::max(bhi, s[i]);
                blo = std::min(blo, s[i]);
            }
        };
        if (wide) {
            // Per block of points, then the blocks in their order.
            const size_t count = (N + kWideBlock - 1) / kWideBlock;
            std::vector<std::array<Extended, 4>> parts(count);
            ParallelFor(count, static_cast<double>(kWideBlock) * 4, [&](size_t b) {
                std::array<Extended, 4>& q = parts[b];
                q = {0, 0, s[b * kWideBlock], s[b * kWideBlock]};
                statistics(b * kWideBlock, std::min(N, (b + 1) * kWideBlock), q[0], q[1], q[2], q[3]);
            });
            for (const std::array<Extended, 4>& q : parts) {
                m = std::max(m, q[0]);
                sq = sq + q[1];
                hi = std::max(hi, q[2]);
                lo = std::min(lo, q[3]);
            }
        } else {
            statistics(0, N, m, sq, hi, lo);
        }
        result.Of(kind).MaxAbs[g] = m;
        result.Of(kind).Rms[g] = rootMean(sq);
        result.Of(kind).Gibbs[g] = GibbsFigure(hi, lo, yMax, yMin);
    };
    const double denseCost =
        static_cast<double>(kConvergenceBlock * D) * (1 + static_cast<double>(weighted.size() * weightedUpTo) / 8);
    bool complete = true;
    if (oneByOne) {
        for (size_t t = 0; t < tasks && complete; ++t) {
            if (progress && !progress->Continue(kStageConvergence, static_cast<int64_t>(t),
                                                static_cast<int64_t>(tasks + 1)))
                complete = false;
            else
                geometricK(t);
        }
    }
    const size_t parallelTasks = oneByOne ? 0 : tasks;
    // The blocks summed exactly: every one, or those the first pass finds near a figure.
    std::vector<size_t> exactBlocks;
    if (complete && screen) {
        complete = ParallelFor(blocks, denseCost / 8, screenBlock, progress, kStageConvergence);
        if (complete) {
            std::vector<double> whole(screenStride);
            for (size_t i = 0; i < D * kSeriesKindCount; ++i) {
                whole[i * kScreenStats] = 0;
                whole[i * kScreenStats + 1] = -HUGE_VAL;
                whole[i * kScreenStats + 2] = HUGE_VAL;
            }
            for (size_t blk = 0; blk < blocks; ++blk) {
                const double* q = &screened[blk * screenStride];
                for (size_t i = 0; i < D * kSeriesKindCount; ++i) {
                    whole[i * kScreenStats] = std::max(whole[i * kScreenStats], q[i * kScreenStats]);
                    whole[i * kScreenStats + 1] = std::max(whole[i * kScreenStats + 1], q[i * kScreenStats + 1]);
                    whole[i * kScreenStats + 2] = std::min(whole[i * kScreenStats + 2], q[i * kScreenStats + 2]);
                }
            }
            for (size_t blk = 0; blk < blocks; ++blk) {
                const double* q = &screened[blk * screenStride];
                bool near = false;
                for (size_t n = 0; n < D && !near; ++n)
                    for (size_t k = 0; k < kSeriesKindCount && !near; ++k) {
                        if (n >= weightedUpTo && !RunningSumKind(static_cast<TSeriesKind>(k))) continue;
                        const size_t i = (n * kSeriesKindCount + k) * kScreenStats;
                        // Written so that a figure that is not a number keeps the block.
                        near = !(q[i] < whole[i] - 2 * bound);
                        // sigma_1 is the mean at every point, the same bits: any block exact
                        // (there is at least one) has its largest and smallest value.
                        if (n == 0 && static_cast<TSeriesKind>(k) == TSeriesKind::Fejer) continue;
                        near = near || !(q[i + 1] < whole[i + 1] - 2 * bound) || !(q[i + 2] > whole[i + 2] + 2 * bound);
                    }
                if (near) exactBlocks.push_back(blk);
            }
        }
    } else {
        exactBlocks.resize(blocks);
        for (size_t blk = 0; blk < blocks; ++blk) exactBlocks[blk] = blk;
    }
    // The blocks left out keep the statistics a block starts with: they change none of the figures.
    if (screen && complete)
        ParallelFor(blocks, static_cast<double>(D) * kSeriesKindCount * kStats * kCopyCost,
                    [&](size_t blk) { startBlock(blk); });
    if (complete)
        complete = ParallelFor(
            parallelTasks + exactBlocks.size(), denseCost,
            [&](size_t item) {
                if (item < parallelTasks)
                    geometricK(item);
                else
                    denseBlock(exactBlocks[item - parallelTasks]);
            },
            progress, kStageConvergence);
    // The calling thread lives on: its work arrays go (the workers' go with them).
    std::vector<Extended>().swap(tWorkSums);
    std::vector<TComplexExt>().swap(tWorkCoefficients);
    if (!complete) return false;
    for (size_t n = 0; n < D; ++n) {
        for (size_t k = 0; k < kSeriesKindCount; ++k) {
            if (n >= weightedUpTo && !RunningSumKind(static_cast<TSeriesKind>(k))) continue;  // by transform
            Extended m = 0, sq = 0, hi = -HUGE_VALL, lo = HUGE_VALL;
            for (size_t blk = 0; blk < blocks; ++blk) {
                const Extended* q = &partial[(blk * D + n) * kKindStats + k * kStats];
                m = std::max(m, q[0]);
                sq = sq + q[1];
                hi = std::max(hi, q[2]);
                lo = std::min(lo, q[3]);
            }
            TSeriesCurves& curves = result.Curves[k];
            curves.MaxAbs[n] = m;
            curves.Rms[n] = rootMean(sq);
            curves.Gibbs[n] = GibbsFigure(hi, lo, yMax, yMin);
        }
    }
    if (parseval && !ParsevalRms(unit, tasks == 0 ? nullptr : &amplitudes, tableTransform.get(), y.first(N), result,
                                 progress))
        return false;
    out = std::move(result);
    return true;
}

void ConvergenceFitRange(int32_t M, int32_t& KFrom, int32_t& KTo) {
    KTo = std::max(M / 4, std::min(M / 2, 16));
    KFrom = std::min(8, KTo / 2);
}

TConvergenceRate FitConvergenceRate(const std::vector<int32_t>& K, const std::vector<Extended>& error, int32_t M) {
    TConvergenceRate rate;
    ConvergenceFitRange(M, rate.KFrom, rate.KTo);
    if (rate.KFrom < 2) return rate;
    Extended sx = 0, sy = 0, sxx = 0, sxy = 0;
    int count = 0;
    for (size_t i = 0; i < K.size() && i < error.size(); ++i) {
        if (K[i] < rate.KFrom || K[i] > rate.KTo || !(error[i] > 0) || !std::isfinite(error[i])) continue;
        const Extended lx = std::log10(static_cast<Extended>(K[i]));
        const Extended ly = std::log10(error[i]);
        sx += lx;
        sy += ly;
        sxx += lx * lx;
        sxy += lx * ly;
        ++count;
    }
    if (count < 3) return rate;
    const Extended n = count;
    const Extended denominator = n * sxx - sx * sx;
    if (!(denominator > 0)) return rate;
    rate.Slope = (n * sxy - sx * sy) / denominator;
    rate.Valid = std::isfinite(rate.Slope);
    return rate;
}
