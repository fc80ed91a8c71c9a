// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/SeriesChoice.h"

#include <future>
#include <string>
#include <system_error>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/Parallel.h"
#include "run/Reports.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

constexpr size_t kMinApproximationPoints = 5;  // as the run's approximation

}  // namespace

bool ApplySeriesChoice(const TRunInputs& last, TRunState& state, const TRunGraphs& graphs, TLog& log,
                       IProgress* progress) {
    TDTF03* const engine = state.DTFEngine.get();
    if (!engine || engine->Harmonics.empty() || state.ArrP.size() < kMinApproximationPoints) return true;
    TCurveView dtf = state.ArrDTF, err = state.ArrErr;
    try {
        if (!CalcApproximation(state.ArrP, engine, last.Series, dtf, err, progress, state.Extension)) return false;
    } catch (const EDTFMathError& e) {
        MessageDlg(DTFFaultMessage(e.what()), mtError, {mbOK});
        return true;
    }
    state.ArrDTF = std::move(dtf);
    state.ArrErr = std::move(err);
    state.ApproximationTableId = state.TableId;  // formed anew from the table
    // The report only reads the table and the series, which drawing leaves as they are: it
    // is made (its statistics, its copies of the arrays) beside the graphs, as the run does it.
    std::future<TApproximationReport> formatted;
    if (last.ReportStyle == TReportStyle::Errors) {
        auto work = [&state] { return ApproximationTableLines(state.ArrP, state.ArrDTF); };
        try {
            formatted = std::async(ThreadCount() > 1 ? std::launch::async : std::launch::deferred, work);
        } catch (const std::system_error&) {
            formatted = std::async(std::launch::deferred, work);
        }
    }
    DrawApproximationGraphs(graphs, state);
    if (last.ReportStyle != TReportStyle::Errors) return true;  // the sums report (or none) does not show the series
    // The part of the log the series determines, as the run writes it: the approximation
    // table (a row maker over copies of the arrays, formatted only when read), its
    // statistics and the line of the series.
    TApproximationReport report = formatted.get();
    TLogLines part;
    if (report.Overflow)
        WriteApproximationReport(std::move(report), log);  // the fault's message; no lines
    else
        part = std::move(report.Lines);
    const std::string line = SeriesChoiceLine(engine, last.Series);
    if (!line.empty()) part.AddLine(line);
    const size_t count = part.Count();
    // It takes the place of the report the run recorded while the log still holds it as it
    // was written; otherwise it goes after the log's last line.
    const TReportPlace& place = state.SeriesReport;
    size_t from = static_cast<size_t>(log.Count());
    if (place.Valid && place.Revision == log.EditRevision() && place.To <= static_cast<size_t>(log.Count())) {
        from = place.From;
        log.Replace(place.From, place.To, std::move(part));
    } else {
        log.AddLines(std::move(part));
    }
    state.SeriesReport = {count > 0, from, from + count, log.EditRevision()};
    return true;
}
