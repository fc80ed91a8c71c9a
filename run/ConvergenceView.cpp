// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/ConvergenceView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <memory>
#include <span>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/Language.h"
#include "platform/Parallel.h"
#include "platform/TextFile.h"
#include "run/RunTexts.h"
#include "run/SpectrumExport.h"
#include "run/TableExport.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

// The copies of the table's points run side by side in blocks of this many points, each point
// about this share of a kernel evaluation.
constexpr size_t kCopyBlock = 16384;
constexpr double kCopyCost = 0.05;
// A logarithm of the spectrum, in kernel evaluations.
constexpr double kLogCost = 0.5;

void AddLogPoints(TGraphArr& curve, const std::vector<int32_t>& K, const std::vector<Extended>& error) {
    curve.clear();
    for (size_t i = 0; i < K.size() && i < error.size(); ++i)
        if (error[i] > 0 && std::isfinite(error[i]))
            curve.push_back({std::log10(static_cast<Extended>(K[i])), std::log10(error[i])});
}

// The spectrum (n, lg Cn) for n = 1 ... M with Cn > 0, in the order of n: the blocks of
// harmonics side by side, each into a list of its own (one pass over the long records of the
// harmonics), then the lists one after another into their places.
void SpectrumPoints(const TDTF03& engine, int32_t M, TGraphArr& spectrum) {
    spectrum.clear();
    if (engine.Harmonics.empty()) return;
    const size_t last = std::min(static_cast<size_t>(std::max(M, 0)), engine.Harmonics.size() - 1);
    if (last < 1) return;
    const size_t blocks = (last + kCopyBlock - 1) / kCopyBlock;  // harmonics 1 + b kCopyBlock ...
    std::vector<TGraphArr> parts(blocks);
    ParallelFor(blocks, static_cast<double>(kCopyBlock) * kLogCost, [&](size_t b) {
        const size_t begin = 1 + b * kCopyBlock;
        const size_t end = std::min(last + 1, begin + kCopyBlock);
        TGraphArr& part = parts[b];
        part.reserve(end - begin);
        for (size_t n = begin; n < end; ++n) {
            const Extended c = engine.Harmonics[n].Cn;
            if (c > 0) part.push_back({static_cast<Extended>(n), std::log10(c)});
        }
    });
    std::vector<size_t> offsets(blocks + 1, 0);
    for (size_t b = 0; b < blocks; ++b) offsets[b + 1] = offsets[b] + parts[b].size();
    spectrum.reserve(offsets[blocks]);
    PrefaultPages(spectrum.data(), spectrum.capacity() * sizeof(TGraphPoint));
    spectrum.resize(offsets[blocks]);
    ParallelFor(blocks, static_cast<double>(kCopyBlock) * kCopyCost, [&](size_t b) {
        std::copy(parts[b].begin(), parts[b].end(), spectrum.begin() + static_cast<std::ptrdiff_t>(offsets[b]));
        TGraphArr().swap(parts[b]);
    });
}

// A half-range series is exact in the angle n w (x - Xb); the engine's harmonics, beside
// which it is shown, are in n w x. So each harmonic turns by phi = n w Xb = n pi Xb / L:
// Ah sin(t - phi) + Bh cos(t - phi) = (Ah cos phi + Bh sin phi) sin t + (Bh cos phi - Ah sin phi) cos t.
// n Xb / L is formed in two parts and reduced modulo 2 before the angle, so phi costs no more
// than the engine's own angles do.
void ToAbsoluteAngles(TExactSeries& series, Extended Xb, Extended Xe) {
    const Extended L = Xe - Xb;
    const Extended q = Xb / L;
    const Extended qLow = std::fma(-q, L, Xb) / L;  // Xb / L = q + qLow
    for (size_t n = 1; n < series.Harmonics.size(); ++n) {
        TDTFHarmonic& h = series.Harmonics[n];
        const Extended nn = static_cast<Extended>(n);
        const Extended high = nn * q;
        const Extended t = std::fmod(high, Extended{2}) + (std::fma(nn, q, -high) + nn * qLow);
        const Extended phi = kPi * t;
        const Extended c = std::cos(phi), s = std::sin(phi);
        const Extended a = h.An, b = h.Bn;
        h.An = a * c + b * s;
        h.Bn = b * c - a * s;
        if (h.Cn != 0) {
            Extended p = std::fmod(h.Pn - phi, 2 * kPi);
            if (p < 0) p += 2 * kPi;
            h.Pn = p;
        }
    }
}

// The exact coefficients of the run's polynomial when the table is its own: made from the
// coefficient list, and the list still gives the table's values (a list changed after the
// run gives none).
bool FormExactView(const TRunState& state, const TDTF03& engine, TExactView& exact, IProgress* progress) {
    exact = {};
    if (state.TableOrigin.Source != TTableSource::Coefficients || state.ArrCoeff.empty()) return true;
    const size_t N = state.ArrP.size();
    Extended scale = 0;
    for (Extended c : state.ArrCoeff) scale = std::max(scale, std::fabs(c));
    for (size_t i : {size_t{0}, N / 2, N - 1}) {
        const Extended x = state.ArrP[i].X;
        Extended p = 0;
        for (size_t k = state.ArrCoeff.size(); k-- > 0;) p = p * x + state.ArrCoeff[k];
        const Extended size = scale * std::pow(std::max(Extended{1}, std::fabs(x)), state.ArrCoeff.size());
        if (!(std::fabs(p - state.ArrP[i].Y) <= 1e-12L * size)) return true;
    }
    TExactSeries series;
    const int32_t M = std::min({engine.MaxHarmonic, kExactHarmonicLimit, static_cast<int32_t>(engine.Harmonics.size()) - 1});
    // A half-range series is that of the table's own interval: the engine sums the extended
    // table, which is not the polynomial's beyond Xb.
    const bool extended = state.Extension != TDTFExtension::Period;
    const Extended Xb = extended ? state.ArrP.front().X : engine.XBegin;
    const Extended Xe = extended ? state.ArrP.back().X : engine.XEnd;
    if (!ExactCoefficients(state.ArrCoeff, Xb, Xe, state.Extension, M, series, progress, kStageConvergence))
        return false;
    if (extended && Xb != 0) ToAbsoluteAngles(series, Xb, Xe);
    exact.Series = std::move(series);
    const TDTFHarmonicArr& h = exact.Series.Harmonics;
    exact.An.resize(h.size());
    exact.Bn.resize(h.size());
    for (size_t n = 0; n < h.size(); ++n) {
        exact.An[n] = engine.Harmonics[n].An;
        exact.Bn[n] = engine.Harmonics[n].Bn;
        const Extended d = std::hypot(exact.An[n] - h[n].An, exact.Bn[n] - h[n].Bn);
        if (d > 0 && std::isfinite(d)) exact.DifferenceCurve.push_back({static_cast<Extended>(n), std::log10(d)});
    }
    exact.Valid = true;
    return true;
}

}  // namespace

bool FormConvergenceView(const TRunState& state, TConvergenceView& view, IProgress* progress) {
    TConvergenceView v;
    const TDTF03* engine = state.DTFEngine.get();
    const size_t N = state.ArrP.size();
    // A half-range series: the curves over the engine's extended table, which is the table
    // and its mirror image about Xb.
    const bool extended = state.Extension != TDTFExtension::Period;
    const int32_t engineN = EnginePointCount(static_cast<int32_t>(std::min<size_t>(N, INT32_MAX)), state.Extension);
    if (engine && !engine->Harmonics.empty() && engine->MaxHarmonic >= 1 && N >= 6 && engine->PointCount == engineN &&
        state.HarmonicsTableId == state.TableId && (extended || engine->XBegin == state.ArrP.front().X)) {
        // The table's points and values apart, filled side by side on the machine's cores
        // (each page first written by the thread that fills it).
        const size_t count = extended ? 2 * N - 1 : N;
        const auto xs = std::make_unique_for_overwrite<Extended[]>(count);
        const auto y = std::make_unique_for_overwrite<Extended[]>(count);
        if (extended) {
            const bool odd = state.Extension == TDTFExtension::Odd;
            const Extended step = (engine->XEnd - engine->XBegin) / static_cast<Extended>(count - 1);
            // The table's values at n - 1 ... 2n - 2, their mirror image below (ExtendedSamples).
            ParallelForBlocks(N, kCopyBlock, kCopyCost, [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i) {
                    const Extended v = state.ArrP[i].Y;
                    y[N - 1 + i] = v;
                    if (i > 0) y[N - 1 - i] = odd ? -v : v;
                }
            });
            if (odd) y[N - 1] = 0;
            ParallelForBlocks(count, kCopyBlock, kCopyCost, [&](size_t begin, size_t end) {
                for (size_t k = begin; k < end; ++k) xs[k] = static_cast<Extended>(k) * step + engine->XBegin;
            });
        } else {
            ParallelForBlocks(N, kCopyBlock, kCopyCost, [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i) {
                    xs[i] = state.ArrP[i].X;
                    y[i] = state.ArrP[i].Y;
                }
            });
        }
        if (!ConvergenceCurves(*engine, std::span<const Extended>(xs.get(), count),
                               std::span<const Extended>(y.get(), count), v.Curves, progress))
            return false;
        if (!FormExactView(state, *engine, v.Exact, progress)) return false;
        v.Valid = true;
        v.M = engine->MaxHarmonic;
        SpectrumPoints(*engine, v.M, v.Spectrum);
        for (size_t k = 0; k < kSeriesKindCount; ++k) {
            const TSeriesCurves& c = v.Curves.Curves[k];
            TKindView& kind = v.Kinds[k];
            AddLogPoints(kind.MaxCurve, v.Curves.K, c.MaxAbs);
            AddLogPoints(kind.RmsCurve, v.Curves.K, c.Rms);
            kind.GibbsCurve.clear();
            for (size_t i = 0; i < v.Curves.K.size() && i < c.Gibbs.size(); ++i)
                if (std::isfinite(c.Gibbs[i])) kind.GibbsCurve.push_back({std::log10(static_cast<Extended>(v.Curves.K[i])), c.Gibbs[i]});
            kind.MaxRate = FitConvergenceRate(v.Curves.K, c.MaxAbs, v.M);
            kind.RmsRate = FitConvergenceRate(v.Curves.K, c.Rms, v.M);
        }
    }
    view = std::move(v);
    return true;
}

std::string RateText(const TConvergenceRate& rate) {
    if (!rate.Valid) return kNoRateText;
    return Format("%1.2f", rate.Slope);
}

std::string RatesLine(const TConvergenceView& view, TSeriesKind first, TSeriesKind kind) {
    const TKindView& lead = view.Of(first);
    if (!view.Valid || !lead.MaxRate.Valid) return {};
    std::string line = kRatesHead + IntToStr(lead.MaxRate.KFrom) + kRatesRangeSeparator + IntToStr(lead.MaxRate.KTo);
    line += kSeriesKindLeadingRatesTexts[SeriesKindIndex(first)] + RateText(lead.MaxRate) + kRatesRmsText +
            RateText(lead.RmsRate);
    if (kind != first) {
        const TKindView& other = view.Of(kind);
        line += kSeriesKindRatesTexts[SeriesKindIndex(kind)] + RateText(other.MaxRate) + kRatesRmsText +
                RateText(other.RmsRate);
    }
    return Translated(line);  // shown under the picture in the program's language
}

std::string RatesLine(const TConvergenceView& view, TSeriesKind kind) {
    return RatesLine(view, TSeriesKind::Partial, kind);
}

int32_t GridHarmonics(const TConvergenceView& view, int32_t K) {
    const std::vector<int32_t>& grid = view.Curves.K;
    if (!view.Valid || grid.empty()) return 0;
    if (K == kAllHarmonics || K > grid.back()) return grid.back();
    int32_t found = grid.front();
    for (int32_t k : grid)
        if (k <= K) found = k;
    return found;
}

std::string GibbsLine(const TConvergenceView& view, int32_t K, TSeriesKind first, TSeriesKind kind) {
    int32_t k = GridHarmonics(view, K);
    if (k == 0) return {};
    auto at = static_cast<size_t>(std::find(view.Curves.K.begin(), view.Curves.K.end(), k) - view.Curves.K.begin());
    // A large table has the figure on a thinner grid: the nearest K below where it is formed.
    const auto formed = [&](size_t i) {
        for (TSeriesKind shown : {first, kind}) {
            const std::vector<Extended>& gibbs = view.Curves.Of(shown).Gibbs;
            if (i < gibbs.size() && !std::isfinite(gibbs[i])) return false;
        }
        return true;
    };
    while (at > 0 && at < view.Curves.K.size() && !formed(at)) --at;
    if (at < view.Curves.K.size()) k = view.Curves.K[at];
    std::string line = kGibbsHead + IntToStr(k);
    bool firstItem = true;
    for (TSeriesKind shown : {first, kind}) {
        if (!firstItem && shown == first) break;
        const std::vector<Extended>& gibbs = view.Curves.Of(shown).Gibbs;
        if (at >= gibbs.size()) return {};
        line += firstItem ? ": " : "; ";
        line += std::string(kSeriesKindShortNames[SeriesKindIndex(shown)]) + ' ' + Format("%1.2f", gibbs[at]) +
                kGibbsPercentText;
        firstItem = false;
    }
    return Translated(line);
}

std::string ConvergenceCsvText(const TConvergenceView& view) {
    std::string text = std::string(kConvergenceCsvHeader) + '\n';
    const TConvergence& c = view.Curves;
    // The first five columns as they always were: the partial sums' errors, then Fejér's.
    constexpr TSeriesKind kErrorColumns[] = {TSeriesKind::Partial, TSeriesKind::Fejer, TSeriesKind::Lanczos,
                                             TSeriesKind::Cosine};
    static_assert(std::size(kErrorColumns) == kSeriesKindCount);
    // A figure not formed at a K (a large table's thinner grid of the largest errors) is an
    // empty field.
    const auto number = [](Extended v) { return std::isnan(v) ? std::string() : CsvNumber(v); };
    for (size_t i = 0; i < c.K.size(); ++i) {
        text += std::to_string(c.K[i]);
        for (TSeriesKind kind : kErrorColumns)
            text += ',' + number(c.Of(kind).MaxAbs[i]) + ',' + number(c.Of(kind).Rms[i]);
        for (TSeriesKind kind : kErrorColumns) text += ',' + number(c.Of(kind).Gibbs[i]);
        text += '\n';
    }
    return text;
}

std::string ExactCoefficientsCsvText(const TConvergenceView& view) {
    std::string text = std::string(kExactCsvHeader) + '\n';
    if (!view.Exact.Valid) return text;
    const TDTFHarmonicArr& exact = view.Exact.Series.Harmonics;
    const TExactView& v = view.Exact;
    for (size_t n = 0; n < exact.size() && n < v.An.size(); ++n) {
        text += std::to_string(n) + ',' + CsvNumber(exact[n].An) + ',' + CsvNumber(exact[n].Bn) + ',' +
                CsvNumber(v.An[n]) + ',' + CsvNumber(v.Bn[n]) + ',' + CsvNumber(v.An[n] - exact[n].An) + ',' +
                CsvNumber(v.Bn[n] - exact[n].Bn) + '\n';
    }
    return text;
}

namespace {

bool WriteCsvFile(const std::string& text, const std::string& fileName, bool askOverwrite) {
    if (askOverwrite && textfile::FileExists(fileName) &&
        MessageDlg(ExportExistsQuestion(fileName), mtInformation, {mbYes, mbNo}, 0) != mrYes)
        return false;
    bool written = false;
    try {
        written = filesave::WriteFileReplacing(fileName, text);
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) MessageDlg(ExportSaveErrorMessage(fileName), mtError, {mbOK}, 0);
    return written;
}

}  // namespace

bool WriteExactCoefficientsCsv(const TConvergenceView& view, const std::string& fileName, bool askOverwrite) {
    if (!view.Exact.Valid) return false;
    return WriteCsvFile(ExactCoefficientsCsvText(view), fileName, askOverwrite);
}

bool WriteConvergenceCsv(const TConvergenceView& view, const std::string& fileName, bool askOverwrite) {
    if (!view.Valid) return false;
    if (askOverwrite && textfile::FileExists(fileName) &&
        MessageDlg(ExportExistsQuestion(fileName), mtInformation, {mbYes, mbNo}, 0) != mrYes)
        return false;
    bool written = false;
    try {
        written = filesave::WriteFileReplacing(fileName, ConvergenceCsvText(view));
    } catch (const std::exception&) {
        written = false;
    }
    if (!written) MessageDlg(ExportSaveErrorMessage(fileName), mtError, {mbOK}, 0);
    return written;
}
