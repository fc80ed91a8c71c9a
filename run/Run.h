// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Run: the approximation run on plain values. The window reads its controls, and dtf-batch
// its options, into TRunInputs once; everything after that works on the run state below.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/PartialSums.h"
#include "platform/Colors.h"
#include "platform/Types.h"
#include "platform/Log.h"
#include "platform/Points.h"
#include "platform/Progress.h"
#include "run/RunKinds.h"
#include "run/RunTable.h"

// Curve colors of a run (0x00BBGGRR).
inline constexpr TColor kTableColor = RGB(0, 127, 0);   // the table of P(X) and the error
inline constexpr TColor kSeriesColor = RGB(0, 0, 127);  // the series approximation

// What a run asks of a graph. The window hands its TGraphXY objects through an adapter;
// a front end without graphs hands none (nullptr).
class IRunGraph {
public:
    virtual ~IRunGraph() = default;
    virtual void ClearGraph() = 0;
    // The curves are views of the run's arrays, which the graph holds a share of while it
    // shows them; fitting the scales to values beyond the graph's range limit replaces them in
    // the graph's own copy, never in the run's arrays.
    // Returns the points as plotted: these, or the graph's copy within its range limit.
    virtual TCurveView PlotCurve(const TCurveView& points, TColor color) = 0;
    virtual void DrawCurve(const TCurveView& points, TColor color) = 0;
};

struct TRunGraphs {
    IRunGraph* GraphP = nullptr;  // P(X)
    IRunGraph* GraphI = nullptr;  // the table and its approximation
    IRunGraph* GraphD = nullptr;  // the approximation error
};

// Where the log holds the approximation report that the run (or the last new series
// choice) wrote: lines [From, To) while the log's edit revision is Revision.
struct TReportPlace {
    bool Valid = false;
    size_t From = 0, To = 0;
    uint64_t Revision = 0;
};

// The run state: the engine and the arrays, alive for the whole program. Between runs every
// array keeps what the last step that wrote it left there. The table's x are stored once: the
// approximation and its error are views of the series' values at the points of the table
// they were computed from (which they hold), the error formed where it is read.
struct TRunState {
    std::unique_ptr<TDTF03> DTFEngine;
    TD1ArrA ArrCoeff;       // coefficients C0 ... Cn, index = power
    TSharedPoints ArrP;     // (x_i, y_i) as computed: the approximation, the reports and the graphs
                            // read it (the log's tables of it and the curves share the array)
    TCurveView PlottedTable;  // the table as P's graph plotted it (within its range limit), which the
                              // graph of the table and its series plots in turn
    TCurveView ArrDTF;      // (x_i, S(x_i)), S the series
    TCurveView ArrErr;      // (x_i, S(x_i) - y_i), of the same values
    // Which table the arrays hold: a new number each time a run hands a table over (never
    // one used before), and the number of the table the approximation was computed from.
    uint64_t TableId = 0;
    uint64_t ApproximationTableId = 0;
    // The number of the table the engine's harmonics were computed from (a run whose
    // harmonics fault keeps the previous table's harmonics beside its new table).
    uint64_t HarmonicsTableId = 0;
    // The approximation report in the log, for a new series choice to replace.
    TReportPlace SeriesReport;
    // What made the table the arrays hold.
    TTableOrigin TableOrigin;
    // How the engine's harmonics extend the table: over its own period, or the half-range
    // series of its even or odd extension about Xb (the engine's table is then the extended one).
    TDTFExtension Extension = TDTFExtension::Period;

    void EmptyArrays() {
        ArrCoeff.clear();
        ArrP.clear();
        PlottedTable = {};
        ArrDTF = {};
        ArrErr = {};
    }
};

// The inputs of one run, read from the window or the command line at its start.
struct TRunInputs {
    std::vector<std::string> Coefficients;  // the texts of the coefficient list
    Extended Nx = 128;                      // the point count as read (rounded by the run)
    Extended Xb = -1;
    Extended Xe = 1;
    TQuadrature Method = TQuadrature::Trapezoid;
    bool PhaseInDegrees = false;
    TCoeffStyle CoeffStyle = TCoeffStyle::CnPn;
    TReportStyle ReportStyle = TReportStyle::Errors;
    TDTFFFTMode FFTMode = TDTFFFTMode::Auto;  // the summation of the harmonics and the series
    TSeriesChoice Series;                     // the series of the approximation table
    // What makes the table: the coefficient list above, the formula text, or the data file
    // (its N points and, with an X column, its interval take the place of Nx, Xb and Xe).
    TTableSource Source = TTableSource::Coefficients;
    std::string Formula;
    std::string DataFile;
    // The series of the full period, or the half-range series of the table extended about Xb:
    // the engine then sums the 2N - 1 points of [Xb - (Xe - Xb), Xe].
    TDTFExtension Extension = TDTFExtension::Period;
};

// Messages of the run's own guards: a point count beyond the 32-bit integers and a table the
// machine cannot hold. (A floating-point fault of the computation: DTFFaultMessage.)
std::string PointCountRangeMessage(Extended Nx);
std::string PointCountMemoryMessage(int32_t N);

// Whether the arrays of a table of N points (and the engine's harmonics for it, with the
// work arrays of its transforms when transform is set and the quadrature sums of every
// harmonic when sums is) and the report lines of its log fit into the machine's memory, or
// into the room that the process's own memory limits leave.
bool RunArraysFit(int32_t N, bool transform = false, bool sums = false);

// N := Nx rounded to the nearest integer, halves to the even neighbour. False when that
// integer does not fit a 32-bit signed integer.
bool RoundPointCount(Extended Nx, int32_t& N);

// The run from the coefficient list on (the window has read N, Xb and Xe): coefficient
// array, table, log, engine, approximation, graphs, reports.
// The run goes through its stages in order (platform/Progress.h): prepare, tabulate,
// harmonics, series, hand over, report. With a progress observer, each stage reports to it,
// and every stage up to the hand-over may be cancelled: a cancel ends the whole run and
// leaves everything as it was before it: the arrays, the engine (harmonics, point count,
// interval, step, flags), the graphs and the log.
void RunApproximation(const TRunInputs& in, TRunState& state, const TRunGraphs& graphs, TLog& log,
                      IProgress* progress = nullptr);

// The graphs of the approximation drawn anew from the state: the table with its series, and
// the error.
void DrawApproximationGraphs(const TRunGraphs& graphs, TRunState& state);

// The table of a run as it is formed: the samples y_i = P(x_i), which the engine's harmonics
// are computed from (and which go once they are), and the points (x_i, y_i).
struct TRunTable {
    TD1ArrExt ArrY;
    TD1ArrP ArrP;
};

// What a tabulation did to the table.
enum class TTabulation {
    Kept,       // its guard failed (or the memory): the table stays as it was
    Replaced,   // the new table is in the arrays
    Emptied,    // P(x) failed at some x: the table becomes empty
    Cancelled,  // the observer cancelled: the table stays as it was
};

// The run's tabulation: fills the (empty) arrays of t with P at N points of [Xb, Xe], the
// points side by side on the machine's cores. Coeffs empty, Xe <= Xb or N < 2: Kept, and
// nothing changes; no memory for the table: the memory message, and Kept. P failing at a
// point shows its message for the first such point in order, and the table is emptied.
// With an observer it is told the stage kStageTabulate and may cancel.
TTabulation TabulatePolynomial(const TD1ArrA& Coeffs, int32_t N, Extended Xb, Extended Xe, TRunTable& t,
                               IProgress* progress = nullptr);

// The tabulations of a formula F at N points of [Xb, Xe] and of a data file's samples Y on
// the grid of [Xb, Xe], by the rules of TabulatePolynomial: F failing at a point shows its
// message for the first such point in order, and the table is emptied.
class TFormula;
TTabulation TabulateFormulaTable(const TFormula& F, int32_t N, Extended Xb, Extended Xe, TRunTable& t,
                                 IProgress* progress = nullptr);
TTabulation TabulateDataTable(const TD1ArrExt& Y, int32_t N, Extended Xb, Extended Xe, TRunTable& t,
                              IProgress* progress = nullptr);

// The series of the choice at every table point (DTF) and its signed error against the
// table (Err), both views of one new array of the series' values at the table's points; the
// whole series is the partial sum with every harmonic. Fewer than 5 points or no engine:
// both keep what they held. The points are evaluated side by side on the machine's cores;
// false when the observer cancelled (both then keep what they held). Throws EDTFMathError
// on a floating-point fault, a series or an error beyond the range of the numbers (both
// keep what they held). With a half-range extension the series is that of the engine's
// extended table, at the table's own points.
bool CalcApproximation(const TSharedPoints& Table, TDTF03* Engine, const TSeriesChoice& Series, TCurveView& DTF,
                       TCurveView& Err, IProgress* progress = nullptr,
                       TDTFExtension Extension = TDTFExtension::Period);

// The engine's samples of a half-range series: the N samples y of [Xb, Xe] extended about Xb
// to the 2N - 1 points of [Xb - (Xe - Xb), Xe], evenly (z(Xb - t) = y(Xb + t)) or oddly
// (z(Xb - t) = -y(Xb + t), and 0 at Xb itself, the mean of the odd extension's jump there).
// The full period: y itself.
TD1ArrExt ExtendedSamples(std::span<const Extended> y, TDTFExtension Extension);
// The number of the engine's points for a table of N points.
int32_t EnginePointCount(int32_t N, TDTFExtension Extension);
bool CalcApproximation(const TSharedPoints& Table, TDTF03* Engine, TCurveView& DTF, TCurveView& Err,
                       IProgress* progress = nullptr);
