// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/Run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "run/Reports.h"
#include "run/RunTexts.h"
#include "dtf/EngineTexts.h"
#include "dtf/RealTransform.h"
#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/MemoryRoom.h"
#include "platform/Parallel.h"
#include "platform/Progress.h"
#include "poly/Polynomial.h"
#include "source/DataFile.h"
#include "source/Formula.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

constexpr int32_t kMinTablePoints = 2;         // a table needs two points
constexpr size_t kMinApproximationPoints = 5;  // the approximation arrays need five
constexpr int32_t kSumsKeptPoints = 1 << 20;     // see TRunPipeline::Prepare
// The copies of a run's arrays run side by side in blocks of this many points, each point
// about this share of a kernel evaluation.
constexpr size_t kCopyBlock = 16384;
constexpr double kCopyCost = 0.05;

// The peak memory of a run a table point, measured by bench/memory_per_point.py (the whole
// dtf-batch process, the default run by the transform): 81 to 84 bytes a point for a first
// run at odd N (2000001, 20000001: transforms in four steps), 128 at even N = 4000000 (the
// whole-length plan); for a run that follows another, which holds the previous table, engine
// and log until its hand-over so that a cancel keeps them, 155 at N = 4000001 and 201 at
// N = 4000000. The sums report keeps the quadrature sums of every harmonic in both: 307 at
// N = 4000001. The guard takes the default's larger figure with some room (215), less the
// transform's work arrays (counted apart below), the sums' share apart (110), and a tenth
// again for what the measure does not see.
constexpr long double kMeasuredBytesPerPoint = 215 - static_cast<long double>(kTransformBytesPerPoint);
constexpr long double kSumsBytesPerPoint = 110;
constexpr long double kGuardMargin = 1.1L;

// The memory a run may take: the machine's, or less where the process's own limits on its
// address space or its data (ulimit -v, ulimit -d) leave less room beyond what it already
// uses. Negative when unknown.
long double RunMemoryBudget() { return memoryroom::MemoryRoomBytes(); }

// The arrays a run forms before any of the window's arrays change: the run hands them over
// only once it has completed, so that a cancel leaves every array as it was.
struct TRunArrays : TRunTable {
    TCurveView ArrDTF;
    TCurveView ArrErr;
};

// Room for the arrays of an N-point table, taken before any of them is written, so that a
// table the machine cannot hold leaves every array as it was.
bool ReserveRunArrays(TRunTable& s, int32_t N) {
    try {
        const auto n = static_cast<size_t>(N);
        s.ArrY.reserve(n);
        s.ArrP.reserve(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

template <class T>
void PrefaultArray(const std::vector<T>& a) {
    PrefaultPages(a.data(), a.capacity() * sizeof(T));
}

// The table's arrays (the approximation's are mapped in where the series is computed).
void PrefaultTable(const TRunTable& a) {
    PrefaultArray(a.ArrY);
    PrefaultArray(a.ArrP);
}

// Room for the table's two arrays and their N points, taken before either is written; false,
// with the memory message, when the machine cannot hold them. Sized within the room just
// reserved (nothing is allocated), the two side by side: each is filled with zeros element
// by element.
bool SizeTable(TRunTable& t, int32_t N) {
    if (!ReserveRunArrays(t, N)) {
        MessageDlg(PointCountMemoryMessage(N), mtError, {mbOK});
        return false;
    }
    const auto n = static_cast<size_t>(N);
    ParallelFor(2, kCopyCost * static_cast<double>(n), [&t, n](size_t a) {
        if (a == 0) t.ArrY.resize(n);
        if (a == 1) t.ArrP.resize(n);
    });
    return true;
}

}  // namespace

TTabulation TabulatePolynomial(const TD1ArrA& Coeffs, int32_t N, Extended Xb, Extended Xe, TRunTable& t,
                               IProgress* progress) {
    if (Coeffs.empty() || !(Xe > Xb) || N < kMinTablePoints) return TTabulation::Kept;
    if (!SizeTable(t, N)) return TTabulation::Kept;
    const auto n = static_cast<size_t>(N);
    const Extended h = FormulaStep(N, Xb, Xe);  // computed once
    // The points side by side in blocks; a block stops at its first fault. The first fault
    // in order is then evaluated once more with its message, and the table is emptied.
    constexpr size_t kBlock = 4096;
    constexpr double kPointCost = 0.5;  // one evaluation, in kernel evaluations
    const size_t blocks = (n + kBlock - 1) / kBlock;
    std::vector<size_t> firstFault(blocks, n);
    const bool complete = ParallelFor(
        blocks, kPointCost * kBlock,
        [&](size_t b) {
            const size_t end = std::min(n, (b + 1) * kBlock);
            for (size_t i = b * kBlock; i < end; ++i) {
                const Extended x = FormulaPoint(i, h, Xb);
                Extended y = 0;
                if (!PolynomialValueQuiet(Coeffs, y, x)) {
                    firstFault[b] = i;
                    return;
                }
                t.ArrY[i] = y;
                t.ArrP[i] = {x, y};
            }
        },
        progress, kStageTabulate);
    if (!complete) {
        t = TRunTable{};
        return TTabulation::Cancelled;
    }
    const size_t fault = *std::min_element(firstFault.begin(), firstFault.end());
    if (fault < n) {
        Extended y = 0;
        PolynomialValue(Coeffs, y, FormulaPoint(fault, h, Xb));  // shows its message
        t.ArrY.clear();
        t.ArrP.clear();
        return TTabulation::Emptied;
    }
    return TTabulation::Replaced;
}

TTabulation TabulateFormulaTable(const TFormula& F, int32_t N, Extended Xb, Extended Xe, TRunTable& t,
                                 IProgress* progress) {
    if (F.Empty() || !(Xe > Xb) || N < kMinTablePoints) return TTabulation::Kept;
    if (!SizeTable(t, N)) return TTabulation::Kept;
    const auto n = static_cast<size_t>(N);
    // The points as the polynomial's: h once, x_i = i*h + Xb; each point by one thread.
    size_t fault = n;
    const TFormulaTabulation done = TabulateFormulaTo(
        F, N, Xb, Xe,
        [&t](size_t i, Extended x, Extended y) {
            t.ArrY[i] = y;
            t.ArrP[i] = {x, y};
        },
        progress, fault, kStageTabulate);
    if (done == TFormulaTabulation::Cancelled) {
        t = TRunTable{};
        return TTabulation::Cancelled;
    }
    if (done == TFormulaTabulation::Fault) {
        MessageDlg(FormulaFaultMessage(FormulaPoint(fault, FormulaStep(N, Xb, Xe), Xb)), mtError, {mbOK});
        t.ArrY.clear();
        t.ArrP.clear();
        return TTabulation::Emptied;
    }
    return TTabulation::Replaced;
}

TTabulation TabulateDataTable(const TD1ArrExt& Y, int32_t N, Extended Xb, Extended Xe, TRunTable& t,
                              IProgress* progress) {
    if (Y.size() != static_cast<size_t>(std::max(N, 0)) || !(Xe > Xb) || N < kMinTablePoints) return TTabulation::Kept;
    if (!SizeTable(t, N)) return TTabulation::Kept;
    const auto n = static_cast<size_t>(N);
    // The file's X are equally spaced within their printed digits: the table takes the grid
    // the engine sums on, x_i = i*h + Xb, with the file's Y.
    const Extended h = FormulaStep(N, Xb, Xe);
    const bool complete = ParallelForBlocks(
        n, kCopyBlock, kCopyCost,
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                const Extended x = FormulaPoint(i, h, Xb);
                t.ArrY[i] = Y[i];
                t.ArrP[i] = {x, Y[i]};
            }
        },
        progress, kStageTabulate);
    if (!complete) {
        t = TRunTable{};
        return TTabulation::Cancelled;
    }
    return TTabulation::Replaced;
}

namespace {

// Hands the table of fresh run arrays over to the run state; points is the fresh table's
// ArrP, shared.
void TakeTable(TRunState& state, const TSharedPoints& points) {
    state.ArrP = points;
    state.PlottedTable = points.View();
    ++state.TableId;
}

// The table's graph, with the ranges of the table when its report found them.
void PlotTable(TRunState& state, IRunGraph* GraphP, const TTablePointsP& points) {
    if (state.ArrP.size() > 1 && GraphP) {
        GraphP->ClearGraph();
        TCurveView table = state.ArrP.View();
        if (points) table = table.WithRanges(TablePointsRanges(*points));
        state.PlottedTable = GraphP->PlotCurve(table, kTableColor);
    }
}

void FaultBox(const std::exception& e) { MessageDlg(DTFFaultMessage(e.what()), mtError, {mbOK}); }

// Work that only reads, run beside the calling thread when the run may use more than one
// thread and the system starts one; otherwise it runs where its result is asked for. Either
// way the result is the same.
template <class F>
auto Aside(F work) -> std::future<decltype(work())> {
    if (ThreadCount() > 1) {
        try {
            return std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            // no thread for it: below
        }
    }
    return std::async(std::launch::deferred, std::move(work));
}

}  // namespace

std::string PointCountRangeMessage(Extended Nx) { return kPointCountRangeHead + FloatToStr(Nx) + kPointCountRangeRule; }

std::string PointCountMemoryMessage(int32_t N) {
    return kPointCountMemoryHead + IntToStr(static_cast<long long>(N)) + kPointCountMemoryTail;
}

bool RunArraysFit(int32_t N, bool transform, bool sums) {
    if (N <= 0) return true;
    const long double budget = RunMemoryBudget();
    if (budget < 0) return true;  // unknown: the allocation itself decides
    const long double work = (transform ? static_cast<long double>(kTransformBytesPerPoint) : 0.0L) +
                             (sums ? kSumsBytesPerPoint : 0.0L);
    return static_cast<long double>(N) * (kMeasuredBytesPerPoint + work) * kGuardMargin <= budget;
}

bool RoundPointCount(Extended Nx, int32_t& N) {
    if (!std::isfinite(Nx)) return false;
    // Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    const Extended lower = std::floor(Nx);
    const Extended fraction = Nx - lower;  // exact: both lie in the same binade or below
    Extended r = lower;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(lower, 2.0L) != 0)) r = lower + 1;
    if (r < -2147483648.0L || r > 2147483647.0L) return false;
    N = static_cast<int32_t>(r);
    return true;
}

bool CalcApproximation(const TSharedPoints& Table, TDTF03* Engine, TCurveView& DTF, TCurveView& Err,
                       IProgress* progress) {
    return CalcApproximation(Table, Engine, TSeriesChoice{}, DTF, Err, progress);
}

TD1ArrExt ExtendedSamples(std::span<const Extended> y, TDTFExtension Extension) {
    if (Extension == TDTFExtension::Period || y.empty()) return TD1ArrExt(y.begin(), y.end());
    const size_t n = y.size();
    TD1ArrExt z(2 * n - 1);
    const bool odd = Extension == TDTFExtension::Odd;
    for (size_t i = 0; i < n; ++i) {
        z[n - 1 + i] = y[i];
        if (i > 0) z[n - 1 - i] = odd ? -y[i] : y[i];
    }
    if (odd) z[n - 1] = 0;
    return z;
}

int32_t EnginePointCount(int32_t N, TDTFExtension Extension) {
    if (Extension == TDTFExtension::Period || N < 1) return N;
    return static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(N) - 1, INT32_MAX));
}

namespace {

// The series of a half-range extension at the table's points: summed on the engine's grid of
// the extended table (by the transform where it pays), of which the table is the second half.
bool ExtendedSeries(const TD1ArrP& Table, TDTF03& Engine, const TSeriesChoice& Series, std::span<Extended> s,
                    IProgress* progress) {
    const size_t count = Table.size();
    const size_t all = 2 * count - 1;
    const Extended step = (Engine.XEnd - Engine.XBegin) / static_cast<Extended>(all - 1);
    std::vector<Extended> xs(all), values(all);
    for (size_t k = 0; k < all; ++k) xs[k] = static_cast<Extended>(k) * step + Engine.XBegin;
    if (!PartialSeriesValues(Engine, xs, Series.Harmonics, Series.Kind, values, progress)) return false;
    std::copy(values.begin() + static_cast<std::ptrdiff_t>(count - 1), values.end(), s.begin());
    return true;
}

}  // namespace

bool CalcApproximation(const TSharedPoints& Table, TDTF03* Engine, const TSeriesChoice& Series, TCurveView& DTF,
                       TCurveView& Err, IProgress* progress, TDTFExtension Extension) {
    if (Table.size() < kMinApproximationPoints || !Engine) return true;
    const size_t count = Table.size();
    const TD1ArrP& points = Table.Points();
    // The series' values, written in full (by the series, each page first by the thread that
    // fills it) before they are read; formed apart and handed over complete, so that a fault
    // or a cancel part-way leaves both curves as they were.
    std::shared_ptr<Extended[]> s(new Extended[count]);
    bool computed = false;
    // The whole series is the engine's own, bit for bit.
    if (Extension != TDTFExtension::Period && Engine->PointCount == EnginePointCount(static_cast<int32_t>(count), Extension)) {
        computed = ExtendedSeries(points, *Engine, Series, std::span<Extended>(s.get(), count), progress);
    } else {
        const auto xs = std::make_unique_for_overwrite<Extended[]>(count);
        if (!ParallelForBlocks(
                count, kCopyBlock, kCopyCost,
                [&](size_t begin, size_t end) {
                    for (size_t i = begin; i < end; ++i) xs[i] = points[i].X;
                },
                progress, kStageSeries))
            return false;
        computed = PartialSeriesValues(*Engine, std::span<const Extended>(xs.get(), count), Series.Harmonics,
                                       Series.Kind, std::span<Extended>(s.get(), count), progress);
    }
    if (!computed) return false;
    // The error is formed where it is read, in the same operation as here: a series or an
    // error beyond the range of the numbers is a fault of the run. The same pass finds the
    // ranges the error's graph takes.
    std::atomic<bool> finite{true};
    std::vector<TCurveRanges> parts((count + kCopyBlock - 1) / kCopyBlock);
    const bool complete = ParallelForBlocks(
        count, kCopyBlock, kCopyCost,
        [&](size_t begin, size_t end) {
            TCurveRanges& part = parts[begin / kCopyBlock];
            for (size_t i = begin; i < end; ++i) {
                const Extended e = s[i] - points[i].Y;
                if (!std::isfinite(e)) finite = false;
                part.Take(points[i].X, e);
            }
        },
        progress, kStageSeries);
    if (!complete) return false;
    if (!finite) throw EDTFMathError(TDTFFault::Overflow);
    TCurveRanges errorRanges;
    for (const TCurveRanges& part : parts) errorRanges.Join(part);
    TSharedValues values = std::move(s);
    DTF = TableCurve(Table, values, count, TCurveView::TYSource::Values);
    Err = TableCurve(Table, std::move(values), count, TCurveView::TYSource::ValuesLessPoints).WithRanges(errorRanges);
    return true;
}

namespace {

// Waits for work done aside, keeping the observer told; false when it cancelled (the work
// still ends before the run does: its future is waited for where it goes).
template <class T>
bool AwaitObserved(std::future<T>& work, IProgress* progress, int stage) {
    if (!progress || !work.valid()) return true;
    // Deferred work (no thread for it) runs where its result is asked for.
    for (;;) {
        const std::future_status status = work.wait_for(std::chrono::milliseconds(40));
        if (status != std::future_status::timeout) return true;
        if (!progress->Continue(stage, 0, 1)) return false;
    }
}

// One run once its inputs have passed their guards, stage by stage: prepare, tabulate,
// harmonics, series, hand over, report. Everything is formed apart (the new table, a copy
// of the engine, the approximation) and handed over only once the run is complete, or has
// faulted: a cancel in any stage up to the hand-over ends the run with the arrays, the
// engine, the graphs and the log as they were. Each stage tells the observer that it runs.
// What makes the table of a run: the coefficient array, a formula read from its text or a
// data file's samples, with the table's origin for its report.
struct TTableMaker {
    TTableOrigin Origin;
    TFormula Formula;
    TDataTable Data;
};

class TRunPipeline {
public:
    TRunPipeline(const TRunInputs& in, int32_t N, TD1ArrA& coeffs, const TTableMaker& maker, TRunArrays& fresh,
                 TRunState& state, const TRunGraphs& graphs, TLog& log, IProgress* progress)
        : in_(in), N_(N), coeffs_(coeffs), maker_(maker), fresh_(fresh), state_(state), graphs_(graphs), log_(log),
          progress_(progress), engine_(state.DTFEngine.get()) {}

    // Each stage: false when the run ends there (a cancel, or a fault already handed over).
    bool Prepare();
    bool Tabulate();
    bool Harmonics();
    bool Series();
    bool HandOver();
    void Report();

private:
    bool Told(int stage, int64_t done = 0, int64_t total = 1) const {
        return !progress_ || progress_->Continue(stage, done, total);
    }
    // Hands over the coefficients, the table and the engine; draws the table and opens the
    // log with it.
    void CommitTable();
    // A fault ends the run where it happened: the table and the engine as they came out of
    // it, the previous approximation.
    void Fault(const EDTFMathError& e) {
        CommitTable();
        FaultBox(e);
    }

    const TRunInputs& in_;
    const int32_t N_;
    TD1ArrA& coeffs_;
    const TTableMaker& maker_;
    TRunArrays& fresh_;
    TRunState& state_;
    const TRunGraphs& graphs_;
    TLog& log_;
    IProgress* const progress_;
    TDTF03* const engine_;
    std::unique_ptr<TDTF03> work_;
    std::future<void> plans_;
    TTabulation tabulation_ = TTabulation::Kept;
    bool newTable_ = false;
    const TD1ArrExt* samples_ = nullptr;
    TD1ArrExt keptSamples_;  // the samples of a table that is kept, from its points
    TSharedPoints table_;        // the new table's points, or the state's when it is kept
    TTablePointsP tablePoints_;  // the table's points as its report keeps them, set by the task below
    std::future<TLogLines> tableLines_;
    TLogLines harmonicsLines_;
    TApproximationReport approximationLines_;
    bool newApproximation_ = false;
    bool newHarmonics_ = false;  // the engine's harmonics are the table's own
};

bool TRunPipeline::Prepare() {
    if (!Told(kStagePrepare)) return false;
    if (engine_) {
        // The copy without the harmonics table, which the computation replaces: the table
        // is copied only where it is kept (a table too short for the engine).
        TDTFHarmonicArr table;
        table.swap(engine_->Harmonics);
        try {
            work_ = std::make_unique<TDTF03>(*engine_);
        } catch (...) {
            table.swap(engine_->Harmonics);
            throw;
        }
        table.swap(engine_->Harmonics);
    }
    // The transforms' plans for the new table are made while it is formed: they depend on
    // its length alone.
    const int32_t engineN = EnginePointCount(N_, in_.Extension);
    if (engine_ && in_.Method != TQuadrature::None && in_.Xe > in_.Xb &&
        TDTF03::UsesTransform(in_.FFTMode, engineN))
        plans_ = Aside([L = static_cast<size_t>(engineN) - 1] { PrepareTransforms(L); });
    if (engine_) {
        work_->PhaseInDegrees = in_.PhaseInDegrees;
        work_->MethodIndex = QuadratureIndex(in_.Method);
        work_->FFTMode = in_.FFTMode;
        // The sums report reads the quadrature sums. A table of up to kSumsKeptPoints points
        // keeps them whatever its report (at most a few tens of megabytes), so that a later
        // run whose table is too short for the engine, and which keeps these harmonics, can
        // still report their sums; beyond that only a run that reports them keeps them.
        work_->KeepSums = in_.ReportStyle == TReportStyle::Sums || engineN <= kSumsKeptPoints;
        // A half-range series is the series of the table extended about Xb over 2(Xe - Xb).
        const Extended xb = in_.Extension == TDTFExtension::Period ? in_.Xb : in_.Xb - (in_.Xe - in_.Xb);
        // Each setter checks its end against the other end as the engine holds it now, so the
        // end that moves away from the old interval goes first.
        if (xb < work_->XEnd) {
            work_->SetXBegin(xb);
            work_->SetXEnd(in_.Xe);
        } else {
            work_->SetXEnd(in_.Xe);
            work_->SetXBegin(xb);
        }
    }
    return Told(kStagePrepare, 1, 1);
}

bool TRunPipeline::Tabulate() {
    if (!Told(kStageTabulate)) return false;
    switch (maker_.Origin.Source) {
    case TTableSource::Coefficients:
        tabulation_ = TabulatePolynomial(coeffs_, N_, in_.Xb, in_.Xe, fresh_, progress_);
        break;
    case TTableSource::Formula:
        tabulation_ = TabulateFormulaTable(maker_.Formula, N_, in_.Xb, in_.Xe, fresh_, progress_);
        break;
    case TTableSource::Data:
        tabulation_ = TabulateDataTable(maker_.Data.Y, N_, in_.Xb, in_.Xe, fresh_, progress_);
        break;
    }
    if (tabulation_ == TTabulation::Cancelled) return false;
    newTable_ = tabulation_ != TTabulation::Kept;
    if (!newTable_) {
        keptSamples_.resize(state_.ArrP.size());
        for (size_t i = 0; i < keptSamples_.size(); ++i) keptSamples_[i] = state_.ArrP[i].Y;
    }
    samples_ = newTable_ ? &fresh_.ArrY : &keptSamples_;
    // The points are complete: from here on they are only read, and the log's tables of
    // them share the array.
    table_ = newTable_ ? TSharedPoints(std::move(fresh_.ArrP)) : state_.ArrP;
    // The table's report only reads the table: it is made on a thread of its own while the
    // harmonics and the series are computed, when the run may use more than one thread.
    const TTableOrigin& origin = newTable_ ? maker_.Origin : state_.TableOrigin;
    tableLines_ = Aside([table = table_, Xb = in_.Xb, Xe = in_.Xe, points = &tablePoints_, &origin] {
        return PolynomialTableLines(table, Xb, Xe, points, &origin);
    });
    return true;
}

bool TRunPipeline::Harmonics() {
    if (!engine_) return true;
    try {
        if (in_.Extension == TDTFExtension::Period) {
            if (!work_->Calculate(*samples_, progress_)) return false;  // cancelled
        } else {
            const TD1ArrExt extended = ExtendedSamples(*samples_, in_.Extension);
            if (!work_->Calculate(extended, progress_)) return false;  // cancelled
        }
        // A computation that made no table (too few samples, an interval it refused) keeps
        // the engine's: every computed table has at least one harmonic.
        newHarmonics_ = !work_->Harmonics.empty();
        if (work_->Harmonics.empty()) work_->Harmonics = engine_->Harmonics;
        return true;
    } catch (const EDTFMathError& e) {
        // A fault leaves the table as it was.
        if (work_->Harmonics.empty()) work_->Harmonics = engine_->Harmonics;
        Fault(e);
        return false;
    }
}

bool TRunPipeline::Series() {
    // The samples have served the harmonics: their memory goes before the series takes its own.
    samples_ = nullptr;
    TD1ArrExt().swap(fresh_.ArrY);
    TD1ArrExt().swap(keptSamples_);
    if (!engine_) return true;
    try {
        newApproximation_ = table_.size() >= kMinApproximationPoints;
        return CalcApproximation(table_, work_.get(), in_.Series, fresh_.ArrDTF, fresh_.ArrErr, progress_,
                                 in_.Extension);
    } catch (const EDTFMathError& e) {
        newApproximation_ = false;
        Fault(e);
        return false;
    }
}

void TRunPipeline::CommitTable() {
    TLogLines lines = tableLines_.get();  // before the table changes hands
    state_.ArrCoeff.swap(coeffs_);
    if (newTable_) {
        TakeTable(state_, table_);
        state_.TableOrigin = maker_.Origin;
    }
    if (engine_) *engine_ = std::move(*work_);
    if (newHarmonics_) {
        state_.HarmonicsTableId = state_.TableId;
        state_.Extension = in_.Extension;
    }
    if (tabulation_ == TTabulation::Replaced) PlotTable(state_, graphs_.GraphP, tablePoints_);
    log_.Clear();
    log_.AddLines(std::move(lines));
    state_.SeriesReport = {};
}

bool TRunPipeline::HandOver() {
    // The last point a cancel can stop the run at: what is still formed aside is waited for
    // with the observer told.
    if (!Told(kStageHandOver) || !AwaitObserved(tableLines_, progress_, kStageHandOver)) return false;
    if (!Told(kStageHandOver, 1, 1)) return false;
    // The harmonics' and the series' reports are formed before anything changes hands: a
    // run that runs out of memory forming them changes nothing. They only read the engine,
    // the table and the series, so the series' report (its statistics in one pass over the
    // points) is formed beside the harmonics'.
    std::future<TApproximationReport> approximation;
    if (in_.ReportStyle == TReportStyle::Errors)
        approximation = Aside([this] {
            return ApproximationTableLines(table_, newApproximation_ ? fresh_.ArrDTF : state_.ArrDTF,
                                           tablePoints_);  // what the table's report keeps
        });
    try {
        harmonicsLines_ = HarmonicsTableLines(engine_ ? work_.get() : nullptr, in_.CoeffStyle,
                                              newHarmonics_ ? in_.Extension : state_.Extension);
    } catch (...) {
        if (approximation.valid()) approximation.wait();
        throw;
    }
    if (approximation.valid()) approximationLines_ = approximation.get();
    CommitTable();
    tablePoints_.reset();
    if (newApproximation_) {
        state_.ArrDTF = std::move(fresh_.ArrDTF);
        state_.ArrErr = std::move(fresh_.ArrErr);
        state_.ApproximationTableId = state_.TableId;
    }
    // The previous run's arrays, now in the fresh ones, go before the report is made.
    fresh_ = TRunArrays{};
    return true;
}

void TRunPipeline::Report() {
    Told(kStageReport);  // no cancel from here on: the result is handed over
    TDTF03* const engine = engine_;
    DrawApproximationGraphs(graphs_, state_);

    log_.AddLines(std::move(harmonicsLines_));
    if (in_.ReportStyle == TReportStyle::Sums) {
        if (engine) engine->WriteSumsReport(log_);
    } else if (in_.ReportStyle == TReportStyle::Errors) {
        // The place of the report, for a new series choice to replace it.
        const auto from = static_cast<size_t>(log_.Count());
        WriteApproximationReport(std::move(approximationLines_), log_);
        const std::string choice = SeriesChoiceLine(engine, in_.Series);
        if (!choice.empty()) log_.Add(choice);
        const auto to = static_cast<size_t>(log_.Count());
        state_.SeriesReport = {to > from, from, to, log_.EditRevision()};
    }
    Told(kStageReport, 1, 1);
}

void RunStages(const TRunInputs& in, int32_t N, TD1ArrA& coeffs, const TTableMaker& maker, TRunArrays& fresh,
               TRunState& state, const TRunGraphs& graphs, TLog& log, IProgress* progress) {
    TRunPipeline run(in, N, coeffs, maker, fresh, state, graphs, log, progress);
    if (run.Prepare() && run.Tabulate() && run.Harmonics() && run.Series() && run.HandOver()) run.Report();
}

}  // namespace

void DrawApproximationGraphs(const TRunGraphs& graphs, TRunState& state) {
    if (graphs.GraphI) {
        graphs.GraphI->ClearGraph();
        graphs.GraphI->PlotCurve(state.PlottedTable, kTableColor);
        graphs.GraphI->DrawCurve(state.ArrDTF, kSeriesColor);
    }
    if (graphs.GraphD) {
        graphs.GraphD->ClearGraph();
        graphs.GraphD->PlotCurve(state.ArrErr, kTableColor);
    }
}

void RunApproximation(const TRunInputs& input, TRunState& state, const TRunGraphs& graphs, TLog& log,
                      IProgress* progress) {
    // The source of the table first: a formula that cannot be read, or a data file that
    // cannot be, gives its message and changes nothing. A data file's points set N and, with
    // an X column, the interval.
    TRunInputs in = input;
    TTableMaker maker;
    maker.Origin.Source = in.Source;
    if (in.Source == TTableSource::Formula) {
        std::string message;
        if (!maker.Formula.Compile(in.Formula, message)) {
            MessageDlg(message, mtError, {mbOK});
            return;
        }
        maker.Origin.Formula = maker.Formula.Text();
    } else if (in.Source == TTableSource::Data) {
        std::string message;
        switch (ReadDataFile(in.DataFile, maker.Data, message, progress, kStagePrepare)) {
        case TDataLoad::Loaded: break;
        case TDataLoad::Refused: MessageDlg(message, mtError, {mbOK}); return;
        case TDataLoad::Cancelled: return;
        }
        maker.Origin.DataFileName = FileNameOnly(in.DataFile);
        in.Nx = static_cast<Extended>(maker.Data.N);
        if (maker.Data.Columns == 2) {
            in.Xb = maker.Data.Xb;
            in.Xe = maker.Data.Xe;
        }
    }

    // The point count first: one that no 32-bit integer holds changes nothing.
    int32_t N = 0;
    if (!RoundPointCount(in.Nx, N)) {
        MessageDlg(PointCountRangeMessage(in.Nx), mtError, {mbOK});
        return;
    }

    // An interval whose length overflows would put INF and NaN into every x: refused, as the
    // engine refuses an interval that is not one, and nothing changes.
    if (in.Xb < in.Xe && (!std::isfinite(in.Xe - in.Xb) ||
                          (in.Extension != TDTFExtension::Period && !std::isfinite(in.Xb - (in.Xe - in.Xb))))) {
        MessageDlg(kMsgIntervalTooLong, mtError, {mbOK});
        return;
    }

    // The coefficient array; a text that is not a number enters as 0, without a message.
    TD1ArrA coeffs;
    ListToCoefficients(in.Coefficients, coeffs);
    if (coeffs.empty() && in.Source == TTableSource::Coefficients) {
        state.ArrCoeff.swap(coeffs);
        return;
    }

    // A table the machine cannot hold changes nothing either.
    TRunArrays fresh;
    // A half-range series sums a table of about twice the points: the guard counts those.
    const int32_t guarded = EnginePointCount(N, in.Extension);
    const bool transform = TDTF03::UsesTransform(in.FFTMode, guarded);
    if (N >= kMinTablePoints && in.Xe > in.Xb && !(RunArraysFit(guarded, transform, in.ReportStyle == TReportStyle::Sums) && ReserveRunArrays(fresh, N))) {
        state.ArrCoeff.swap(coeffs);
        MessageDlg(PointCountMemoryMessage(N), mtError, {mbOK});
        return;
    }
    // The table's pages are mapped in on every core now, rather than one by one by the
    // thread that first writes each array.
    PrefaultTable(fresh);

    // Memory that runs out all the same (the guard's estimate is an estimate, and the
    // threads take their share): the same message, and the run ends there. The memo is
    // refilled once the run's lines are all there, here rather than in a destructor, so that
    // running out of memory there too gives the message.
    bool outOfMemory = false;
    log.BeginUpdate();
    try {
        RunStages(in, N, coeffs, maker, fresh, state, graphs, log, progress);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (...) {
        log.EndUpdate();
        throw;
    }
    try {
        log.EndUpdate();
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (outOfMemory) MessageDlg(PointCountMemoryMessage(N), mtError, {mbOK});
}
