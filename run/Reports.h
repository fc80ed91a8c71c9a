// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log reports of a run (the polynomial table, the harmonics table, the approximation
// table with its error statistics) and saving the log as a text file. Window-free: they
// work on the run's arrays, the engine and the log.

#include <cstdint>
#include <memory>
#include <string>

#include "dtf/FourierEngine.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"
#include "dtf/PartialSums.h"
#include "run/RunKinds.h"
#include "run/RunTable.h"
#include "platform/Points.h"

// The message of a floating-point fault of the computation, its text after it: the run and
// the approximation report show it.
std::string DTFFaultMessage(const std::string& faultText);

// The points of a table as the log's tables keep them (the table's own array, shared, with
// the largest magnitudes of its columns): the table's report and the approximation report
// of the same table share one.
struct TTablePoints;
using TTablePointsP = std::shared_ptr<const TTablePoints>;

// The table of P(X): a title, the step line, the column lines and one row per point;
// kNoPolynomialLine for an empty table. The rows are formatted when the log's reader asks
// for them, from the table's array, which the log's table shares (a plain array is copied
// first); Points (when given) receives the table's points as the log keeps them (nothing
// for an empty table).
// With an origin other than the coefficient list, the table's report says where it came
// from in its head (the formula's text, or the data file's name and point count) and names
// its column F(Xi) for a formula.
TLogLines PolynomialTableLines(const TSharedPoints& Table, Extended Xb, Extended Xe, TTablePointsP* Points = nullptr,
                               const TTableOrigin* Origin = nullptr);
TLogLines PolynomialTableLines(const TD1ArrP& Table, Extended Xb, Extended Xe, TTablePointsP* Points = nullptr);
// The ranges a graph takes of the table's points, found in the report's own pass over them.
const TCurveRanges& TablePointsRanges(const TTablePoints& points);

// The harmonics 0 ... MaxHarmonic: n, Cn, Pn or n, An, Bn by the style; no style: empty
// lines. Nothing without an engine or harmonic. The rows are formatted when read,
// from the values the engine gives now.
// A half-range series adds a line that says which, after the harmonic number's line.
TLogLines HarmonicsTableLines(const TDTF03* Engine, TCoeffStyle Style,
                              TDTFExtension Extension = TDTFExtension::Period);

// Table point, approximation, signed error (series minus table) per row, then the index of
// the largest error, the largest error, the mean, the root line and the reduced relative
// error. Nothing when Table or Approx is empty; Overflow (and no line) when an error leaves
// the range of the numbers. The rows are formatted when read, from the table and the series
// (shared where the curve holds them, otherwise copied here).
struct TApproximationReport {
    bool Overflow = false;
    TLogLines Lines;
};
// Points, when given, is what PolynomialTableLines kept of this same Table, and is shared
// instead of scanning the table again; a plain Table is copied first.
TApproximationReport ApproximationTableLines(const TSharedPoints& Table, const TCurveView& Approx,
                                             TTablePointsP Points = nullptr);
TApproximationReport ApproximationTableLines(const TD1ArrP& Table, const TGraphArr& Approx);
// Adds such a report to the log, or shows its overflow fault.
void WriteApproximationReport(TApproximationReport report, TLog& log);

// The log file name for a chosen name: ".txt" appended unless the extension is ".txt" in
// any letter case.
std::string LogFilePath(const std::string& chosenPath);
std::string LogSaveErrorMessage(const std::string& path);

// Asks for a file name and writes every line of the log to it (Windows-1251, CR LF). An
// empty log does nothing; an existing file is replaced only after a yes. True when written.
bool SaveLogToFile(TFileDialogParams& Dialog, const TLog& log);

// The log line that says which series the approximation table shows; "" for the whole
// series (every harmonic, or a K of exactly M, as the partial sum).
std::string SeriesChoiceLine(const TDTF03* Engine, const TSeriesChoice& Series);
