// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Session: what the window and dtf-batch share of a program's life, and the actions on it:
// the run state, the log, the dialogs' settings, the summation and the series choice, and
// the inputs of the last run. Each front end reads its inputs its own way (the window from
// its controls, dtf-batch from its options) and calls these; neither drives the other.

#include <string>

#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "platform/Progress.h"
#include "poly/Polynomial.h"
#include "run/ConvergenceView.h"
#include "run/Run.h"
#include "run/SpectrumExport.h"

class TRunSession {
public:
    TRunSession();  // with its engine
    ~TRunSession();
    TRunSession(const TRunSession&) = delete;
    TRunSession& operator=(const TRunSession&) = delete;

    TRunState& Run() { return run_; }
    const TRunState& Run() const { return run_; }
    TLog& Log() { return log_; }
    TFileDialogParams& OpenDialog1() { return openDialog1_; }
    TFileDialogParams& SaveDialog1() { return saveDialog1_; }

    // How a run sums the harmonics and which series it shows (the next run uses them).
    TDTFFFTMode FFTMode = TDTFFFTMode::Auto;
    const TSeriesChoice& Series() const { return series_; }
    bool HasRun() const { return hasRun_; }
    const TRunInputs& LastRun() const { return lastRun_; }
    // Whether the last run or a new series choice has changed what the convergence view shows
    // since the front end last formed it (it then forms it again).
    bool ViewStale() const { return viewStale_; }
    void MarkViewCurrent() { viewStale_ = false; }

    // The approximation run with the session's summation and series choice (in's own are
    // replaced by them).
    void Calculate(TRunInputs in, const TRunGraphs& graphs, IProgress* progress = nullptr);
    // A new series choice: the next run uses it; after a run the approximation, GraphI,
    // GraphD and the log change at once (ApplySeriesChoice). Memory that runs out gives the
    // run's memory message. True when the choice changed.
    bool SetSeriesChoice(const TSeriesChoice& choice, const TRunGraphs& graphs, IProgress* progress = nullptr);

    // The convergence view of the last run into view, with the run's memory message or the
    // fault's message when it cannot be formed. False when it was not formed (cancelled or
    // failed: view unchanged).
    bool FormView(TConvergenceView& view, IProgress* progress = nullptr);
    // "Сохранить таблицу сходимости": without curves the information that there is no table;
    // otherwise the save dialog (made for this call), ".csv" added, then the file.
    void ExportConvergenceCsv(const TConvergenceView& view);
    // "Сохранить точные коэффициенты": as that, with the information that only a polynomial's
    // table has them.
    void ExportExactCsv(const TConvergenceView& view);

    // The log commands of the report list: clear it, write the coefficient list into it,
    // save it to a file.
    void ClearLog() { log_.Clear(); }
    void WriteCoefficientsToLog(const TCoeffTexts& list);
    bool SaveLog();  // true when the file was written
    // The exports of the last run's harmonics and tables.
    void ExportHarmonics(TSpectrumFormat format);
    void ExportTablesCsv();

private:
    TRunState run_;
    TLog log_;
    TFileDialogParams openDialog1_;
    TFileDialogParams saveDialog1_;
    TSeriesChoice series_;
    TRunInputs lastRun_;  // the inputs of the last run, for a new series choice
    bool hasRun_ = false;
    bool viewStale_ = true;
};
