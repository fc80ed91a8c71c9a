// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/Session.h"

#include <memory>
#include <new>
#include <utility>

#include "run/Reports.h"
#include "run/RunTexts.h"
#include "run/SeriesChoice.h"
#include "run/TableExport.h"
#include "platform/TextFile.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

// Carries out a front end's actions on one run state and one log, passing the work to the run,
// series, view and export functions and turning memory and arithmetic faults into message boxes in
// some of them. Calculate records the inputs that SetSeriesChoice later reuses, so before a first
// run a new choice is merely stored. The engine made here lives until the destructor.
TRunSession::TRunSession() { run_.DTFEngine = std::make_unique<TDTF03>(); }

TRunSession::~TRunSession() {
    if (run_.DTFEngine) {
        run_.DTFEngine->Release();
        run_.DTFEngine.reset();
    }
    run_.EmptyArrays();
}

void TRunSession::Calculate(TRunInputs in, const TRunGraphs& graphs, IProgress* progress) {
    // The parameter is the session's own copy, so these settings replace the caller's without
    // touching its object, and lastRun_ then records what was really used.
    in.FFTMode = FFTMode;
    in.Series = series_;
    RunApproximation(in, run_, graphs, log_, progress);
    // Reached only when the run returns; an exception leaves the earlier inputs recorded.
    lastRun_ = std::move(in);
    hasRun_ = true;
    viewStale_ = true;
}

bool TRunSession::SetSeriesChoice(const TSeriesChoice& choice, const TRunGraphs& graphs, IProgress* progress) {
    if (choice == series_) return false;
    series_ = choice;
    if (!hasRun_) return true;
    // Works on a copy: a cancelled redraw leaves lastRun_ as it was, while series_ keeps the new
    // choice for the next run.
    TRunInputs in = lastRun_;
    in.Series = choice;
    try {
        if (ApplySeriesChoice(in, run_, graphs, log_, progress)) lastRun_ = std::move(in);
    } catch (const std::bad_alloc&) {
        MessageDlg(PointCountMemoryMessage(static_cast<int32_t>(run_.ArrP.size())), mtError, {mbOK});
    }
    return true;
}

bool TRunSession::FormView(TConvergenceView& view, IProgress* progress) {
    try {
        return FormConvergenceView(run_, view, progress);
    } catch (const std::bad_alloc&) {
        MessageDlg(PointCountMemoryMessage(static_cast<int32_t>(run_.ArrP.size())), mtError, {mbOK});
    } catch (const EDTFMathError& e) {
        MessageDlg(DTFFaultMessage(e.what()), mtError, {mbOK});
    }
    return false;
}

void TRunSession::ExportConvergenceCsv(const TConvergenceView& view) {
    if (!view.Valid) {
        MessageDlg(kTablesCsvNoTableMessage, mtInformation, {mbOK}, 0);  // no curves without a run
        return;
    }
    TFileDialogParams dialog;  // a fresh dialog for this call: no initial name
    dialog.Filter = kTablesCsvFileFilter;
    if (!ExecuteSaveDialog(dialog)) return;
    WriteConvergenceCsv(view, textfile::WithExtension(dialog.FileName, ".csv"));
}

void TRunSession::ExportExactCsv(const TConvergenceView& view) {
    if (!view.Valid) {
        MessageDlg(kTablesCsvNoTableMessage, mtInformation, {mbOK}, 0);
        return;
    }
    // Tested after view.Valid, so that a missing run and a table without exact coefficients get
    // different messages.
    if (!view.Exact.Valid) {
        MessageDlg(kExactNotPolynomialMessage, mtInformation, {mbOK}, 0);
        return;
    }
    TFileDialogParams dialog;
    dialog.Filter = kTablesCsvFileFilter;
    if (!ExecuteSaveDialog(dialog)) return;
    WriteExactCoefficientsCsv(view, textfile::WithExtension(dialog.FileName, ".csv"));
}

void TRunSession::WriteCoefficientsToLog(const TCoeffTexts& list) { WriteCoefficients(list, log_); }

bool TRunSession::SaveLog() { return SaveLogToFile(saveDialog1_, log_); }

// The leading :: is needed: inside the class the plain name finds this member, which hides the
// free function.
void TRunSession::ExportHarmonics(TSpectrumFormat format) { ::ExportHarmonics(run_.DTFEngine.get(), format); }

void TRunSession::ExportTablesCsv() { ::ExportTablesCsv(run_); }
