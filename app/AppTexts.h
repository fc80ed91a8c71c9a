// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's texts: graph titles, message boxes, the progress window and the convergence
// window (the run's own texts are in run/RunTexts.h). Texts that end in a colon or a space are
// followed by a value; the functions that build those messages are beside their code.
// Defined in AppTexts.cpp: a changed text rebuilds that file alone; include this header only
// where a text is shown.

// ---- The window ----
extern const char kGraphPTitle[];
extern const char kGraphITitle[];
extern const char kGraphDTitle[];
extern const char kGraphFileFilter[];
// The PNG pictures of the graphs' context menus.
extern const char kGraphPngFileFilter[];
// Shown when a multiple of pi or e leaves the range of the numbers.
extern const char kMultiplierOverflowMessage[];

// ---- The progress window ----
extern const char kProgressTitle[];
extern const char kProgressHarmonicsStage[];
extern const char kProgressSeriesStage[];
extern const char kProgressPrepareStage[];
extern const char kProgressTabulateStage[];
extern const char kProgressHandOverStage[];
extern const char kProgressReportStage[];
extern const char kProgressConvergenceStage[];
extern const char* const kProgressCancelText;
extern const char kConvergenceMenuText[];
extern const char kConvergenceWindowTitle[];
extern const char kSpectrumGraphTitle[];
extern const char kConvergenceGraphTitle[];
extern const char kHarmonicsChoiceLabel[];
extern const char kAllHarmonicsItem[];
// The series kind's control, its items in the order of the kinds, the kind drawn beside it,
// and the picture of the Gibbs figure against K.
extern const char kSeriesKindLabel[];
extern const char* const kSeriesKindItems[];
extern const char kComparedKindLabel[];
extern const char kGibbsPlotCheckText[];
extern const char kGibbsGraphTitle[];
// The window of a polynomial's exact coefficients: its button, title, picture and columns.
extern const char kExactButtonText[];
extern const char kExactWindowTitle[];
extern const char kExactGraphTitle[];
extern const char* const kExactColumnTitles[];
extern const char kConvergenceLegend[];
// The series building up (SeriesAnimation): the play button and its text while it plays, the
// save button, the save dialog's filter (the GIF, then the numbered PNG files), and why
// nothing was saved.
extern const char kPlayAnimationText[];
extern const char kStopAnimationText[];
extern const char kSaveAnimationText[];
extern const char kAnimationFileFilter[];
extern const char kAnimationNoFramesMessage[];
extern const char kAnimationMemoryMessage[];

// Asked when the window closes with a log edited by hand and not saved (Yes, No, Cancel).
extern const char kUnsavedLogQuestion[];

// ---- Sessions (menu "Файлы") ----
extern const char kOpenSessionMenuText[];
extern const char kSaveSessionMenuText[];

// ---- The table's source ----
extern const char kSourceMenuText[];
extern const char kSourceWindowTitle[];
extern const char kSourceCoefficientsText[];
extern const char kSourceFormulaText[];
extern const char kSourceDataText[];
extern const char kSourceExamplesLabel[];
extern const char kSourceChooseDataText[];
extern const char kSourceDataHint[];
extern const char kNoDataFileText[];
extern const char kDataFileFilter[];
// The menu bar's line of the source in force: the head, then one of the three.
extern const char kSourceShownHead[];
extern const char kSourceShownCoefficients[];
extern const char kSourceShownFormula[];
extern const char kSourceShownData[];
// The title of the table's graph for each source, in the order of the sources.
extern const char* const kGraphPTitles[];
// The series of the table: the label, the list's items and the menu bar's addition, in the
// order of the extensions.
extern const char kExtensionLabel[];
extern const char* const kExtensionItems[];
extern const char* const kExtensionShownTexts[];
// The convergence window: its button that saves the table, and why the spectrum is empty.
extern const char kSaveConvergenceCsvText[];
extern const char kSpectrumEmptyText[];
// Written on the convergence window's pictures: the axes' titles, and the legend's words
// after each kind's name.
extern const char kSpectrumAxesNote[];
extern const char kConvergenceAxesNote[];
extern const char kGibbsAxesNote[];
extern const char kLegendMaxText[];
extern const char kLegendRmsText[];
