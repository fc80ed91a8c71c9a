#include "dtf/FourierEngine.h"

#include <algorithm>
#include <limits>
#include <new>

#include "calc/NumberText.h"
#include "dtf/EngineTexts.h"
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

bool SumsFinite(const TDTFHarmonic& h) {
    return std::isfinite(h.EndSumS) && std::isfinite(h.MidSumS) && std::isfinite(h.MSn) &&
           std::isfinite(h.SSn) && std::isfinite(h.EndSumC) && std::isfinite(h.MidSumC) &&
           std::isfinite(h.MCs) && std::isfinite(h.SCs);
}

bool CoefficientsFinite(const TDTFHarmonic& h) {
    return std::isfinite(h.An) && std::isfinite(h.Bn) && std::isfinite(h.Cn) && std::isfinite(h.Pn);
}

// A non-finite sum or coefficient: from finite samples only an overflow can start it (a NaN
// needs an infinity first); samples that are not finite make it an invalid operation.
[[noreturn]] void ThrowValueFault(std::span<const Extended> y) {
    throw EDTFMathError(AllFinite(y) ? TDTFFault::Overflow : TDTFFault::InvalidOp);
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
    if (!SizeHarmonics(N, table)) return true;
    TDTFGrid grid;
    bool swept = false;
    if (!ComputeHarmonics(Y, table, grid, progress, swept)) {
        // Cancelled: as if nothing had been computed.
        PointCount = previousCount;
        return false;
    }

    // Complete and free of faults: the new table replaces the old one.
    const auto M = static_cast<int32_t>(table.size() - 1);
    Harmonics.swap(table);
    MaxHarmonic = M;
    HarmonicCount = M + 1;
    if (swept) {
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
    try {
        table.assign(static_cast<size_t>(M) + 1, TDTFHarmonic{});
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    ClearHarmonics(table);
    return true;
}

void TDTF03::ClearHarmonics(TDTFHarmonicArr& table) {
    std::fill(table.begin(), table.end(), TDTFHarmonic{});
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

bool TDTF03::ComputeHarmonics(std::span<const Extended> y, TDTFHarmonicArr& table, TDTFGrid& grid,
                              IProgress* progress, bool& swept) const {
    swept = false;
    if (y.size() < static_cast<size_t>(kMinPoints)) return true;
    const auto N = static_cast<int32_t>(y.size());
    if (MethodIndex == 0 || MethodIndex == 1) {
        if (!QuadratureSums(MethodIndex, y, table, grid, progress)) return false;
        swept = true;
    }
    for (size_t n = 0; n < table.size(); ++n) {
        HarmonicCoefficients(table[n], static_cast<int32_t>(n), N);
        AmplitudePhase(table[n]);
        if (!CoefficientsFinite(table[n])) ThrowValueFault(y);
    }
    return true;
}

bool TDTF03::QuadratureSums(uint8_t method, std::span<const Extended> y, TDTFHarmonicArr& table,
                            TDTFGrid& grid, IProgress* progress) const {
    ClearHarmonics(table);
    grid = SetStepAndOmega(static_cast<int32_t>(y.size()));
    const TDTFGrid g = grid;
    // Harmonics side by side: each record depends only on the samples, n and the grid.
    const bool complete = ParallelFor(
        table.size(), static_cast<double>(y.size()),
        [&](size_t n) {
            // Summed into a record of this thread's own: neighbouring records of the table
            // share cache lines with other threads' harmonics.
            TDTFHarmonic h;
            HarmonicSums(method, y, g, static_cast<int32_t>(n), h);
            table[n] = h;
        },
        progress,
        kStageHarmonics);
    if (!complete) return false;
    // The first harmonic in order whose sums are not finite ends the computation.
    for (const TDTFHarmonic& h : table)
        if (!SumsFinite(h)) ThrowValueFault(y);
    return true;
}

bool TDTF03::HarmonicSums(uint8_t method, std::span<const Extended> y, const TDTFGrid& grid, int32_t n,
                          TDTFHarmonic& h) {
    switch (method) {
        case 0: return TrapezoidHarmonicSums(y, grid, n, h);
        case 1: return SimpsonHarmonicSums(y, grid, n, h);
        default: h = TDTFHarmonic{}; return false;
    }
}

bool TDTF03::TrapezoidHarmonicSums(std::span<const Extended> y, const TDTFGrid& grid, int32_t n,
                                   TDTFHarmonic& h) {
    h = TDTFHarmonic{};
    if (y.size() < 2) return false;
    const auto N = static_cast<int32_t>(y.size());
    // Each pair is computed once: the right end of one interval is the left end of the next.
    TSinCos cur = TrigAt(grid, n, 0);
    for (int32_t k = 0; k <= N - 2; ++k) {
        const TSinCos next = TrigAt(grid, n, k + 1);
        const Extended y0 = y[static_cast<size_t>(k)];
        const Extended y1 = y[static_cast<size_t>(k) + 1];
        h.SSn = (h.SSn + y0 * cur.Sin) + y1 * next.Sin;
        h.SCs = (h.SCs + y0 * cur.Cos) + y1 * next.Cos;
        cur = next;
    }
    h.SSn = h.SSn / 2;
    h.SCs = h.SCs / 2;
    return true;
}

bool TDTF03::SimpsonHarmonicSums(std::span<const Extended> y, const TDTFGrid& grid, int32_t n,
                                 TDTFHarmonic& h) {
    h = TDTFHarmonic{};
    if (y.size() < static_cast<size_t>(kMinPoints)) return false;
    const auto N = static_cast<int32_t>(y.size());
    auto Y = [&y](int32_t k) { return y[static_cast<size_t>(k)]; };

    int32_t p = 0;
    if (N % 2 == 0) {
        // An odd number of intervals: Simpson on [x0, x2], the four-point rule of the cubic
        // through x1 .. x4 on the interval [x2, x3] left over, and Simpson from x3 on.
        const TSinCos t0 = TrigAt(grid, n, 0);
        const TSinCos t1 = TrigAt(grid, n, 1);
        const TSinCos t2 = TrigAt(grid, n, 2);
        h.EndSumS = (h.EndSumS + Y(0) * t0.Sin) + Y(2) * t2.Sin;
        h.MidSumS = h.MidSumS + Y(1) * t1.Sin;
        h.EndSumC = (h.EndSumC + Y(0) * t0.Cos) + Y(2) * t2.Cos;
        h.MidSumC = h.MidSumC + Y(1) * t1.Cos;
        const TSinCos t3 = TrigAt(grid, n, 3);
        const TSinCos t4 = TrigAt(grid, n, 4);
        h.MSn = (((Y(2) * t2.Sin + Y(3) * t3.Sin) * 13 - Y(1) * t1.Sin) - Y(4) * t4.Sin) / 24;
        h.MCs = (((Y(2) * t2.Cos + Y(3) * t3.Cos) * 13 - Y(1) * t1.Cos) - Y(4) * t4.Cos) / 24;
        p = 3;
    }

    // Panels [x_p, x_(p+2)] up to the last sample; the left end is carried over.
    TSinCos cur = TrigAt(grid, n, p);
    do {
        const TSinCos mid = TrigAt(grid, n, p + 1);
        const TSinCos next = TrigAt(grid, n, p + 2);
        h.EndSumS = (h.EndSumS + Y(p) * cur.Sin) + Y(p + 2) * next.Sin;
        h.MidSumS = h.MidSumS + Y(p + 1) * mid.Sin;
        h.EndSumC = (h.EndSumC + Y(p) * cur.Cos) + Y(p + 2) * next.Cos;
        h.MidSumC = h.MidSumC + Y(p + 1) * mid.Cos;
        cur = next;
        p += 2;
    } while (p < N - 1);

    h.SSn = (h.MidSumS * 4 + h.EndSumS) / 3;
    h.SCs = (h.MidSumC * 4 + h.EndSumC) / 3;
    h.SSn = h.SSn + h.MSn;
    h.SCs = h.SCs + h.MCs;
    return true;
}

void TDTF03::HarmonicCoefficients(TDTFHarmonic& h, int32_t n, int32_t N) {
    const Extended r = 1 / static_cast<Extended>(N - 1);
    if (n == 0) {
        h.An = 0;
        h.Bn = h.SCs * r;  // cos 0 = 1: the mean of the samples by the quadrature
    } else {
        h.An = (h.SSn * 2) * r;
        h.Bn = (h.SCs * 2) * r;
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

bool TDTF03::SeriesAt(const std::vector<TAmpPhase>& terms, Extended x, Extended w, Extended& sum,
                      TDTFFault& fault) {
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

bool TDTF03::SeriesValues(std::span<const Extended> xs, std::span<Extended> out, IProgress* progress) {
    const size_t count = std::min(xs.size(), out.size());
    Extended w = 0;
    if (!PrepareSeries(w)) {
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), Extended{0});
        return true;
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
    for (size_t i = 0; i < Harmonics.size(); ++i) {
        const TDTFHarmonic& h = Harmonics[i];
        const std::string index = IntToStr(static_cast<long long>(i));
        log.Add("SSn" + index + "=" + FloatToStr(h.SSn));
        log.Add("MSn" + index + "=" + FloatToStr(h.MSn));
        log.Add("SCs" + index + "=" + FloatToStr(h.SCs));
        log.Add("MCs" + index + "=" + FloatToStr(h.MCs));
        log.Add("");
    }
}

void TDTF03::Release() {
    TDTFHarmonicArr().swap(Harmonics);
    MaxHarmonic = 0;
    HarmonicCount = 0;
}
