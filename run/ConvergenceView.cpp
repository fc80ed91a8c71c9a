// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/ConvergenceView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/TextFile.h"
#include "run/RunTexts.h"
#include "run/SpectrumExport.h"
#include "run/TableExport.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

void AddLogPoints(TGraphArr& curve, const std::vector<int32_t>& K, const std::vector<Extended>& error) {
    curve.clear();
    for (size_t i = 0; i < K.size() && i < error.size(); ++i)
        if (error[i] > 0 && std::isfinite(error[i]))
            curve.push_back({std::log10(static_cast<Extended>(K[i])), std::log10(error[i])});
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
        std::vector<Extended> xs, y;
        if (extended) {
            std::vector<Extended> table(N);
            for (size_t i = 0; i < N; ++i) table[i] = state.ArrP[i].Y;
            y = ExtendedSamples(table, state.Extension);
            xs.resize(y.size());
            const Extended step = (engine->XEnd - engine->XBegin) / static_cast<Extended>(y.size() - 1);
            for (size_t k = 0; k < xs.size(); ++k) xs[k] = static_cast<Extended>(k) * step + engine->XBegin;
        } else {
            xs.resize(N);
            y.resize(N);
            for (size_t i = 0; i < N; ++i) {
                xs[i] = state.ArrP[i].X;
                y[i] = state.ArrP[i].Y;
            }
        }
        if (!ConvergenceCurves(*engine, xs, y, v.Curves, progress)) return false;
        v.Valid = true;
        v.M = engine->MaxHarmonic;
        for (int32_t n = 1; n <= v.M && static_cast<size_t>(n) < engine->Harmonics.size(); ++n) {
            const Extended c = engine->Harmonics[static_cast<size_t>(n)].Cn;
            if (c > 0) v.Spectrum.push_back({static_cast<Extended>(n), std::log10(c)});
        }
        for (size_t k = 0; k < kSeriesKindCount; ++k) {
            const TSeriesCurves& c = v.Curves.Curves[k];
            TKindView& kind = v.Kinds[k];
            AddLogPoints(kind.MaxCurve, v.Curves.K, c.MaxAbs);
            AddLogPoints(kind.RmsCurve, v.Curves.K, c.Rms);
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

std::string RatesLine(const TConvergenceView& view, TSeriesKind kind) {
    const TKindView& partial = view.Of(TSeriesKind::Partial);
    if (!view.Valid || !partial.MaxRate.Valid) return {};
    std::string line = kRatesHead + IntToStr(partial.MaxRate.KFrom) + kRatesRangeSeparator + IntToStr(partial.MaxRate.KTo);
    line += kRatesMaxText + RateText(partial.MaxRate) + kRatesRmsText + RateText(partial.RmsRate);
    if (kind != TSeriesKind::Partial) {
        const TKindView& other = view.Of(kind);
        line += kSeriesKindRatesTexts[SeriesKindIndex(kind)] + RateText(other.MaxRate) + kRatesRmsText +
                RateText(other.RmsRate);
    }
    return line;
}

std::string ConvergenceCsvText(const TConvergenceView& view) {
    std::string text = std::string(kConvergenceCsvHeader) + '\n';
    const TConvergence& c = view.Curves;
    const TSeriesCurves& partial = c.Of(TSeriesKind::Partial);
    const TSeriesCurves& fejer = c.Of(TSeriesKind::Fejer);
    for (size_t i = 0; i < c.K.size(); ++i) {
        text += std::to_string(c.K[i]) + ',' + CsvNumber(partial.MaxAbs[i]) + ',' + CsvNumber(partial.Rms[i]) + ',' +
                CsvNumber(fejer.MaxAbs[i]) + ',' + CsvNumber(fejer.Rms[i]) + '\n';
    }
    return text;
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
