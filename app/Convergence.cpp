// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Convergence.h"

#include <cmath>
#include <exception>
#include <future>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/AppTexts.h"
#include "app/Reports.h"
#include "app/SpectrumExport.h"
#include "app/TableExport.h"
#include "numtext/NumberText.h"
#include <QWidget>

#include "graph/GraphXY.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/TextFile.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

constexpr size_t kMinApproximationPoints = 5;  // as the run's approximation

void AddLogPoints(TGraphArr& curve, const std::vector<int32_t>& K, const std::vector<Extended>& error) {
    curve.clear();
    for (size_t i = 0; i < K.size() && i < error.size(); ++i)
        if (error[i] > 0 && std::isfinite(error[i]))
            curve.push_back({std::log10(static_cast<Extended>(K[i])), std::log10(error[i])});
}

// Where the log holds the approximation report as the run (or the last change of the
// series) wrote it: its table of rows still the report's own object (a typed edit turns every
// line into plain text, a clear removes it), of N rows, with the report's lines around it,
// and the line of the series' harmonics after them when there is one. [from, to): the lines
// the series determines. Only the plain lines around the table are read.
bool FindApproximationReport(const TLogLines& lines, size_t N, size_t& from, size_t& to) {
    const std::vector<TLogLines::TTablePlace> tables = lines.Tables();
    const auto plain = [&tables](size_t i) {
        for (const TLogLines::TTablePlace& t : tables)
            if (i >= t.Start && i - t.Start < t.Table->RowCount()) return false;
        return true;
    };
    const std::string head[] = {"", kApproximationTableTitle, kTablePointLine, kApproximationColumnsLine, ""};
    const std::string tail[] = {"", kLargestErrorIndexLine, kLargestErrorLine,
                                kMeanErrorLine, kErrorRootLine, kRelativeErrorLine};
    constexpr size_t kHead = std::size(head), kTail = std::size(tail);
    for (auto t = tables.rbegin(); t != tables.rend(); ++t) {
        const size_t start = t->Start, end = start + t->Table->RowCount();
        if (t->Table->RowCount() != N || start < kHead || end + kTail > lines.Count()) continue;
        bool match = true;
        for (size_t k = 0; k < kHead && match; ++k)
            match = plain(start - kHead + k) && lines.Line(start - kHead + k) == head[k];
        for (size_t k = 0; k < kTail && match; ++k)
            match = plain(end + k) && (k == 0 ? lines.Line(end).empty() : lines.Line(end + k).starts_with(tail[k]));
        if (!match) continue;
        from = start - kHead;
        to = end + kTail;
        if (to < lines.Count() && plain(to)) {
            const std::string line = lines.Line(to);
            if (line.starts_with(kPartialSumLineHead) || line.starts_with(kFejerLineHead)) ++to;
        }
        return true;
    }
    return false;
}

}  // namespace

bool CalcPartialApproximation(const TD1ArrP& Table, TDTF03* Engine, int32_t Harmonics, bool Fejer, TGraphArr& DTF,
                              TGraphArr& Err, IProgress* progress) {
    if (Harmonics == kAllHarmonics && !Fejer) return CalcApproximation(Table, Engine, DTF, Err, progress);
    if (Table.size() < kMinApproximationPoints || !Engine) return true;
    std::vector<Extended> xs(Table.size()), s(Table.size());
    for (size_t i = 0; i < Table.size(); ++i) xs[i] = Table[i].X;
    if (!PartialSeriesValues(*Engine, xs, Harmonics, Fejer, s, progress)) return false;
    TGraphArr dtf(Table.size()), err(Table.size());
    for (size_t i = 0; i < Table.size(); ++i) {
        dtf[i] = {Table[i].X, s[i]};
        err[i] = {Table[i].X, dtf[i].Y - Table[i].Y};
        if (!std::isfinite(err[i].Y)) throw EDTFMathError(TDTFFault::Overflow);
    }
    DTF.swap(dtf);
    Err.swap(err);
    return true;
}

std::string SeriesChoiceLine(const TDTF03* Engine, int32_t Harmonics, bool Fejer) {
    if (!Engine || Engine->Harmonics.empty()) return {};
    const int32_t M = Engine->MaxHarmonic;
    const int32_t K = EffectiveHarmonics(*Engine, Harmonics);
    if (!Fejer && K == M && Harmonics <= M) return {};
    std::string line = Fejer ? kFejerLineHead : kPartialSumLineHead;
    line += IntToStr(K);
    line += kHarmonicsOfMText;
    line += IntToStr(M);
    if (Harmonics > M) line += std::string(kHarmonicsAskedHead) + IntToStr(Harmonics) + kHarmonicsAskedTail;
    return line;
}

bool ApplySeriesChoice(const TRunInputs& last, TRunState& state, const TRunGraphs& graphs, TLog& log,
                       IProgress* progress) {
    TDTF03* const engine = state.DTFEngine.get();
    if (!engine) return true;
    TGraphArr dtf = state.GraphArrDTF, err = state.GraphArrErr;
    try {
        if (!CalcPartialApproximation(state.ArrP, engine, last.Harmonics, last.Fejer, dtf, err, progress)) return false;
    } catch (const EDTFMathError& e) {
        MessageDlg(DTFFaultMessage(e.what()), mtError, {mbOK});
        return true;
    }
    // The arrays keep their identity, so a graph that holds them sees the new points.
    state.GraphArrDTF.swap(dtf);
    state.GraphArrErr.swap(err);
    if (state.ArrP.size() >= kMinApproximationPoints) state.ApproximationTableId = state.TableId;  // formed anew
    // The report only reads the table and the series, which drawing leaves as they are: it
    // is made (its statistics, its copies of the arrays) beside the graphs, as the run does it.
    std::future<TApproximationReport> formatted;
    if (last.ReportStyle == 1) {
        auto work = [&state] { return ApproximationTableLines(state.ArrP, state.GraphArrDTF); };
        try {
            formatted = std::async(ThreadCount() > 1 ? std::launch::async : std::launch::deferred, work);
        } catch (const std::system_error&) {
            formatted = std::async(std::launch::deferred, work);
        }
    }
    DrawApproximationGraphs(graphs, state);
    if (last.ReportStyle != 1) return true;  // the sums report (or none) does not show the series
    // The part of the log the series determines, as the run writes it: the approximation
    // table (a row maker over copies of the arrays, formatted only when read), its
    // statistics and the line of the harmonics.
    TApproximationReport report = formatted.get();
    TLogLines part;
    if (report.Overflow)
        WriteApproximationReport(std::move(report), log);  // the fault's message; no lines
    else
        part = std::move(report.Lines);
    const std::string line = SeriesChoiceLine(engine, last.Harmonics, last.Fejer);
    if (!line.empty()) part.AddLine(line);
    // It takes the place of the report the log holds, every other line staying where it
    // is; a log that no longer holds that report as it was written (cleared, or edited by
    // the user) keeps all it has and gets the new report after its last line.
    size_t from = 0, to = 0;
    if (FindApproximationReport(*log.Snapshot(), state.ArrP.size(), from, to))
        log.Replace(from, to, std::move(part));
    else
        log.AddLines(std::move(part));
    return true;
}

bool FormConvergenceView(const TRunState& state, TConvergenceView& view, IProgress* progress) {
    TConvergenceView v;
    const TDTF03* engine = state.DTFEngine.get();
    const size_t N = state.ArrP.size();
    if (engine && !engine->Harmonics.empty() && engine->MaxHarmonic >= 1 && N >= 6 &&
        engine->PointCount == static_cast<int32_t>(N) && engine->XBegin == state.ArrP.front().X) {
        std::vector<Extended> xs(N), y(N);
        for (size_t i = 0; i < N; ++i) {
            xs[i] = state.ArrP[i].X;
            y[i] = state.ArrP[i].Y;
        }
        if (!ConvergenceCurves(*engine, xs, y, v.Curves, progress)) return false;
        v.Valid = true;
        v.M = engine->MaxHarmonic;
        for (int32_t n = 1; n <= v.M && static_cast<size_t>(n) < engine->Harmonics.size(); ++n) {
            const Extended c = engine->Harmonics[static_cast<size_t>(n)].Cn;
            if (c > 0) v.Spectrum.push_back({static_cast<Extended>(n), std::log10(c)});
        }
        const TConvergence& c = v.Curves;
        AddLogPoints(v.MaxCurve, c.K, c.MaxAbs);
        AddLogPoints(v.RmsCurve, c.K, c.Rms);
        AddLogPoints(v.FejerMaxCurve, c.K, c.FejerMaxAbs);
        AddLogPoints(v.FejerRmsCurve, c.K, c.FejerRms);
        v.MaxRate = FitConvergenceRate(c.K, c.MaxAbs, v.M);
        v.RmsRate = FitConvergenceRate(c.K, c.Rms, v.M);
        v.FejerMaxRate = FitConvergenceRate(c.K, c.FejerMaxAbs, v.M);
        v.FejerRmsRate = FitConvergenceRate(c.K, c.FejerRms, v.M);
    }
    view = std::move(v);
    return true;
}

void DrawSpectrum(TGraphXY& graph, TConvergenceView& view) {
    graph.ClearGraph();
    if (view.Spectrum.size() > 1) graph.PlotCurve(view.Spectrum, kSpectrumColor);
}

void DrawConvergence(TGraphXY& graph, TConvergenceView& view, bool fejer) {
    graph.ClearGraph();
    // The read-out follows the last curve drawn: the largest error of S_K.
    std::vector<std::pair<TGraphArr*, TColor>> curves;
    if (fejer) {
        curves.push_back({&view.FejerRmsCurve, kFejerRmsErrorColor});
        curves.push_back({&view.FejerMaxCurve, kFejerMaxErrorColor});
    }
    curves.push_back({&view.RmsCurve, kRmsErrorColor});
    curves.push_back({&view.MaxCurve, kMaxErrorColor});
    TGraphArr all;
    for (const auto& [curve, color] : curves) all.insert(all.end(), curve->begin(), curve->end());
    if (all.size() < 2) return;
    graph.FitScales(all);
    for (const auto& [curve, color] : curves)
        if (curve->size() > 1) graph.DrawCurve(*curve, color);
}

std::string RateText(const TConvergenceRate& rate) {
    if (!rate.Valid) return kNoRateText;
    return Format("%1.2f", rate.Slope);
}

std::string RatesLine(const TConvergenceView& view, bool fejer) {
    if (!view.Valid || !view.MaxRate.Valid) return {};
    std::string line = kRatesHead + IntToStr(view.MaxRate.KFrom) + kRatesRangeSeparator + IntToStr(view.MaxRate.KTo);
    line += kRatesMaxText + RateText(view.MaxRate) + kRatesRmsText + RateText(view.RmsRate);
    if (fejer) line += kRatesFejerText + RateText(view.FejerMaxRate) + kRatesRmsText + RateText(view.FejerRmsRate);
    return line;
}

std::string ConvergenceCsvText(const TConvergenceView& view) {
    std::string text = std::string(kConvergenceCsvHeader) + '\n';
    const TConvergence& c = view.Curves;
    for (size_t i = 0; i < c.K.size(); ++i) {
        text += std::to_string(c.K[i]) + ',' + CsvNumber(c.MaxAbs[i]) + ',' + CsvNumber(c.Rms[i]) + ',' +
                CsvNumber(c.FejerMaxAbs[i]) + ',' + CsvNumber(c.FejerRms[i]) + '\n';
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
