// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FourierEngine: the Fourier engine TDTF03. It approximates N equally spaced samples on [Xb, Xe] by a
// truncated trigonometric series whose fundamental period is T = Xe - Xb, computing every
// harmonic by quadrature over the samples (trapezoid rule or Simpson scheme), and evaluates
// that series at any x. Plain C++: no toolkit header.
//
// Harmonic n: An is the sine coefficient, Bn the cosine coefficient, Cn >= 0 the amplitude and
// Pn in [0, 2pi) the phase, with Cn*sin(n*w*x + Pn) = An*sin(n*w*x) + Bn*cos(n*w*x) and
// w = 2pi / (Xe - Xb); x is absolute (the phases refer to x = 0). Harmonic 0 carries the mean.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "dtf/sincos/FastSinCos.h"
#include "platform/Extended.h"

class TLog;
class IProgress;

// Sine and cosine of one kernel angle.
struct TSinCos {
    Extended Sin = 0;
    Extended Cos = 0;
};

// One harmonic's coefficients.
struct TDTFHarmonic {
    Extended An = 0;  // sine coefficient
    Extended Bn = 0;  // cosine coefficient (harmonic 0: the mean)
    Extended Cn = 0;  // amplitude, never negative
    Extended Pn = 0;  // phase in radians, [0, 2pi)
};
using TDTFHarmonicArr = std::vector<TDTFHarmonic>;

// The quadrature sums of one harmonic, each divided by the step h: the totals SSn and SCs
// that An and Bn are formed from, and on the way to them the Simpson scheme's panel sums
// and its four-point block. The transform forms the totals and the block only; its panel
// sums stay 0, as do all but the totals under the trapezoid rule.
struct TDTFHarmonicSums {
    Extended EndSumS = 0;  // Simpson: sum of the panels' end products, sine
    Extended MidSumS = 0;  // Simpson: sum of the panels' middle products, sine
    Extended MSn = 0;      // Simpson, even N: four-point rule on [x2, x3], sine
    Extended SSn = 0;      // total sine sum
    Extended EndSumC = 0;  // the same four with cosine
    Extended MidSumC = 0;
    Extended MCs = 0;
    Extended SCs = 0;
};
using TDTFSumsArr = std::vector<TDTFHarmonicSums>;

// pi and 2pi as the long doubles nearest to them.
inline constexpr Extended kDTFPi = 3.14159265358979323851L;
inline constexpr Extended kDTFTwoPi = 6.28318530717958647703L;

// The one sine-cosine evaluation of the quadrature kernel: our own kernel, within one ulp
// of the correctly rounded values for every finite angle and several times faster than
// the C library's sincosl (see dtf/sincos/FastSinCos.h).
inline void SinCosExt(Extended a, Extended& s, Extended& c) { FastSinCos(a, s, c); }

// The sample grid of one computation: sample k lies at x_k = k*Step + XBegin; Omega is the
// angular frequency of the fundamental.
struct TDTFGrid {
    Extended XBegin = 0;
    Extended Step = 0;
    Extended Omega = 0;
};

// A floating-point fault of the engine (overflow, invalid operation, division by zero),
// found from the computed values. It ends the operation in progress; the engine keeps the
// table it had before.
enum class TDTFFault { Overflow, InvalidOp, ZeroDivide };

class EDTFMathError : public std::runtime_error {
public:
    explicit EDTFMathError(TDTFFault kind);
    TDTFFault Kind() const { return kind_; }

private:
    TDTFFault kind_;
};

// How the harmonics and the series at the table points are summed: the sweep over the
// samples harmonic by harmonic, or the same quadrature sums as discrete Fourier transforms
// of length N - 1 (about N log N operations instead of N^2 / 4).
enum class TDTFFFTMode : uint8_t {
    Auto,  // the sweep while (M + 1) * N <= 2^22, the transform above that
    Off,   // always the sweep
    On,    // always the transform
};

// Which series a table is given: that of its own period L = Xe - Xb, or a half-range series
// over the period 2L of the table extended about Xb (the run extends it and the engine sums
// the extended table as it sums any).
enum class TDTFExtension : uint8_t {
    Period,  // the full period L (the engine's series)
    Even,    // the cosine series of the even extension, period 2L
    Odd,     // the sine series of the odd extension, period 2L
};
inline constexpr const char* kExtensionNames[] = {"period", "even", "odd"};
inline constexpr int kExtensionCount = 3;

// Whether a summation without the transform, of so many harmonic-point pairs, may stand in
// for a transform that found no room: not when the transform was asked for always, and only
// where it ends within a few seconds. The caller tells the user when it does.
bool TransformFallbackAllowed(TDTFFFTMode mode, int64_t pairs);
// In a handler of the std::bad_alloc of a transform that found no room: rethrows it where
// TransformFallbackAllowed refuses the summation in its place, else tells the user (message,
// an information box) that the summation stands in.
void FallBackFromTransform(TDTFFFTMode mode, int64_t pairs, const char* message);

// The quadrature of the harmonics, as TDTF03::MethodIndex holds it (any other value: none).
enum class TQuadrature : int8_t {
    None = -1,  // no quadrature: the harmonics stay 0
    Trapezoid = 0,
    Simpson = 1,
};
// The command line's names of the quadratures, in the order of their values.
inline constexpr const char* kQuadratureNames[] = {"trapezoid", "simpson"};
// The engine's MethodIndex for a quadrature (None: 0xFF, no quadrature).
constexpr uint8_t QuadratureIndex(TQuadrature q) { return static_cast<uint8_t>(static_cast<int>(q) & 0xFF); }

class TDTF03 {
public:
    // Fields. Callers write PhaseInDegrees, MethodIndex, FFTMode and KeepSums before a run and
    // read XBegin, XEnd and MaxHarmonic; the interval is changed only through SetXBegin / SetXEnd.
    int32_t PointCount = 0;                   // N of the last Calculate that got at least 6 samples
    int32_t HarmonicCount = 0;                // M + 1, the number of records
    int32_t MaxHarmonic = 0;                  // M; harmonics are numbered 0 .. M
    bool PhaseInDegrees = false;              // GetPn in degrees instead of radians
    Extended XBegin = 0;                      // Xb
    Extended XEnd = 0;                        // Xe
    Extended Step = 0;                        // h of the last computation
    Extended Omega = 0;                       // w of the last computation, radians per unit of x
    uint8_t MethodIndex = 0;                  // 0 trapezoid rule, 1 Simpson scheme, other: no quadrature
    TSinCos CurTrig;                          // kernel pair at the left sample (as the last sweep left it)
    TSinCos NextTrig;                         // kernel pair at the right sample
    TDTFHarmonicArr Harmonics;                // M + 1 records, indexed by the harmonic number
    TDTFFFTMode FFTMode = TDTFFFTMode::Auto;  // the summation of the next Calculate
    bool KeepSums = false;                    // the next Calculate keeps the sums of every harmonic
    // The quadrature sums of the harmonics in Harmonics, indexed alike, where the Calculate
    // that computed them had KeepSums set (zeros for a table without quadrature); otherwise
    // empty. Either summation forms them harmonic by harmonic and keeps them only then.
    TDTFSumsArr Sums;

    // Sets Xb if it stays below Xe, otherwise shows an error box; x equal to Xb does nothing.
    void SetXBegin(Extended x);
    // Sets Xe if it stays above Xb, otherwise shows an error box; x equal to Xe does nothing.
    void SetXEnd(Extended x);

    // Sizes the table for N = Y.size() samples and computes every harmonic. Fewer than 6
    // samples: nothing at all. Xe <= Xb: the error box of SetXEnd, the table stays.
    // Throws EDTFMathError on a floating-point fault; the previous table then stays.
    // The harmonics are computed side by side on the machine's cores. A progress observer
    // is told how far it is and may cancel: Calculate then returns false and the engine is
    // exactly as before the call.
    bool Calculate(std::span<const Extended> Y, IProgress* progress = nullptr);

    // The series at x (0 without a table). An interval shorter than 1e-10 is first widened
    // to that length (the new Xe is kept). Throws EDTFMathError on a floating-point fault.
    Extended SeriesValue(Extended x);

    // The series at every x of xs into out (of the same length), side by side on the
    // machine's cores, with the same bits as SeriesValue called for each x in order. Where
    // the table was computed by the transform and xs are exactly its N sample points
    // k*h + Xb on the same interval, the series there is one backward transform instead
    // (summed in another order: other bits, no less accurate), written straight into out.
    // A fault throws EDTFMathError for the first x in order that faults, after out has
    // received the values before it (by the transform: every value). False when the progress
    // observer cancelled (out is then untouched); the transform, once it writes out, ends
    // the series, and a cancel meanwhile is left to the observer's next question. (Where the
    // transform runs out of memory part-way, out may hold some of its values before the
    // series is summed term by term.)
    bool SeriesValues(std::span<const Extended> xs, std::span<Extended> out, IProgress* progress = nullptr);

    // An, Bn, Cn, Pn of harmonic n; 0 for n > M or without a table. GetPn gives degrees
    // when PhaseInDegrees is set. n is a 32-bit harmonic number.
    Extended GetAn(uint32_t n) const;
    Extended GetBn(uint32_t n) const;
    Extended GetCn(uint32_t n) const;
    Extended GetPn(uint32_t n) const;

    // Replaces the log's lines by the sums SSn, MSn, SCs, MCs of every harmonic (none for a
    // table whose sums were not kept).
    void WriteSumsReport(TLog& log) const;

    // Empties the table (at shut-down; the owner then destroys the object).
    void Release();

    // Whether the harmonics of N samples are computed by the transform under mode.
    static bool UsesTransform(TDTFFFTMode mode, int32_t N);
    // Whether the current table was computed by the transform; the series at its own
    // sample points is then a transform too.
    bool TableByTransform() const { return transformGrid_.valid; }

    // The kernel pair of harmonic n at sample k: theta = (n*w)*(k*h + Xb).
    static TSinCos TrigAt(const TDTFGrid& grid, int32_t n, int32_t k);

    // The sums of one harmonic, from the samples, n and the grid alone (so that harmonics
    // can be computed in any order or side by side with bit-identical results). The sums
    // are cleared first. False when the samples are too few for the rule (trapezoid: < 2,
    // Simpson: < 6); the sums then stay cleared.
    static bool TrapezoidHarmonicSums(std::span<const Extended> y, const TDTFGrid& grid, int32_t n,
                                      TDTFHarmonicSums& s);
    static bool SimpsonHarmonicSums(std::span<const Extended> y, const TDTFGrid& grid, int32_t n,
                                    TDTFHarmonicSums& s);
    // The Simpson scheme's four-point rule on [x2, x3] from samples 1 .. 4 and their kernel
    // pairs t[1] .. t[4] (t[0] unused), into MSn and MCs.
    static void SimpsonFourPointBlock(std::span<const Extended> y, const TSinCos (&t)[5], TDTFHarmonicSums& s);
    // SSn and SCs of the Simpson scheme from its panel sums and four-point block:
    // (4 MidSum + EndSum) / 3 + block.
    static void SimpsonTotals(TDTFHarmonicSums& s);
    // Dispatches on the method index: 0 trapezoid, 1 Simpson, any other none (false).
    static bool HarmonicSums(uint8_t method, std::span<const Extended> y, const TDTFGrid& grid, int32_t n,
                             TDTFHarmonicSums& s);

    // The panel counts of sample k of N under the Simpson scheme: how often it enters the
    // end sums (1, or 2 where two panels meet) and the middle sums (0 or 1). Its weight in
    // SSn and SCs is (4 mid + end) / 3, plus, for even N, its part in the four-point block.
    static void SimpsonPanelCounts(int32_t k, int32_t N, int32_t& end, int32_t& mid);

    // An and Bn of harmonic n from its sums, for N samples; then Cn and Pn.
    static void HarmonicCoefficients(const TDTFHarmonicSums& s, int32_t n, int32_t N, TDTFHarmonic& h);
    static void AmplitudePhase(TDTFHarmonic& h);

private:
    // The grid of a table computed by the transform, as the series needs it.
    struct TTransformGrid {
        bool valid = false;
        int32_t N = 0;
        Extended XBegin = 0, XEnd = 0, Step = 0;
    };
    TTransformGrid transformGrid_;

    // A run computes into a new table (and new sums where they are kept); only a complete,
    // fault-free result replaces the engine's table, sums, step, frequency and work pairs.
    bool SizeHarmonics(int32_t N, TDTFHarmonicArr& table) const;
    TDTFGrid SetStepAndOmega(int32_t N) const;
    // False when cancelled; summed is true when a quadrature ran (by the sweep or by the
    // transform), byTransform when the transform did. sums receives the sums of every
    // harmonic when KeepSums is set and stays empty otherwise.
    bool ComputeHarmonics(std::span<const Extended> y, TDTFHarmonicArr& table, TDTFSumsArr& sums, TDTFGrid& grid,
                          IProgress* progress, bool& summed, bool& byTransform) const;
    // The sums of harmonic n, formed by either path, finished: a sum that is not finite
    // clears finite, the coefficients go to table[n] and the sums to sums[n] where kept.
    static void FinishHarmonic(const TDTFHarmonicSums& s, size_t n, int32_t N, TDTFHarmonicArr& table,
                               TDTFSumsArr* sums, std::atomic<bool>& finite);
    // Every harmonic's sums by the method's rule (0 trapezoid, 1 Simpson) as transforms, and
    // their coefficients; false when cancelled.
    bool TransformSums(uint8_t method, std::span<const Extended> y, TDTFHarmonicArr& table, TDTFSumsArr* sums,
                       TDTFGrid& grid, std::atomic<bool>& finite, IProgress* progress) const;
    // Whether xs are the sample points of a table computed by the transform, on the
    // interval it was computed on.
    bool OnTransformGrid(std::span<const Extended> xs) const;
    // The series at the N sample points of the current table by one backward transform,
    // into out; false when cancelled before out is written, std::bad_alloc without room.
    bool TransformSeries(std::span<Extended> out, IProgress* progress) const;
    // Every harmonic's sums by the method's rule (0 trapezoid, 1 Simpson) by the sweep, and
    // their coefficients; false when cancelled.
    bool QuadratureSums(uint8_t method, std::span<const Extended> y, TDTFHarmonicArr& table, TDTFSumsArr* sums,
                        TDTFGrid& grid, std::atomic<bool>& finite, IProgress* progress) const;
    const TDTFHarmonic* Record(uint32_t n) const;
    // Widens a too short interval; w of the current interval. False without a table or
    // with Xb > Xe (the series is then 0).
    bool PrepareSeries(Extended& w);
    // Amplitude and phase of harmonics 0 ... M side by side: the series reads only these,
    // and a compact table stays in each core's cache.
    struct TAmpPhase {
        Extended Cn;
        Extended Pn;
    };
    std::vector<TAmpPhase> SeriesTerms() const;
    // The sum of the series at x for w; false with the fault's kind when a value overflows.
    static bool SeriesAt(const std::vector<TAmpPhase>& terms, Extended x, Extended w, Extended& sum, TDTFFault& fault);
};
