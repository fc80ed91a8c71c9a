// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/AppTexts.h"
#include "app/Convergence.h"
#include "app/Reports.h"
#include "dtf/EngineTexts.h"
#include "dtf/RealTransform.h"
#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "poly/Polynomial.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

constexpr int32_t kMinTablePoints = 2;         // a table needs two points
constexpr size_t kMinApproximationPoints = 5;  // the approximation arrays need five

// Memory per table point during a run: ArrY, ArrP, GraphArrP, GraphArrDTF, GraphArrErr, the
// two arrays the approximation is formed in, the engine's copy of the samples and its
// harmonic records (one per four points).
constexpr long double kBytesPerPoint =
    sizeof(Extended) + 6 * sizeof(TGraphPoint) + sizeof(Extended) + sizeof(TDTFHarmonic) / 4.0L;
// And the report lines of a point (about 2.25 of them: its rows of the polynomial and the
// approximation tables, a quarter of a harmonic row), held in the log and in the memo that
// shows it. Refilling the memo at the end of the run is the peak: about 1.1 kB a point.
constexpr long double kReportBytesPerPoint = 1200;

// The memory a run may take: the machine's, or less where the process's own limits on its
// address space or its data (ulimit -v, ulimit -d) leave less room beyond what it already
// uses. Negative when unknown.
long double RunMemoryBudget() {
    long double budget = -1;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) budget = static_cast<long double>(pages) * static_cast<long double>(pageSize);
    if (pageSize <= 0) return budget;
    // Pages in use: the whole address space, then (sixth field) data and stack.
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> size >> resident >> shared >> text >> lib >> data;
    if (!statm) return budget;
    auto limitTo = [&](int resource, unsigned long long usedPages) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
        const long double used = static_cast<long double>(usedPages) * static_cast<long double>(pageSize);
        const long double room =
            static_cast<long double>(limit.rlim_cur) > used ? static_cast<long double>(limit.rlim_cur) - used : 0.0L;
        if (budget < 0 || room < budget) budget = room;
    };
    limitTo(RLIMIT_AS, size);
    limitTo(RLIMIT_DATA, data);
    return budget;
}

// The arrays a run forms before any of the window's arrays change: the run hands them over
// only once it has completed, so that a cancel leaves every array as it was.
struct TRunArrays {
    TD1ArrExt ArrY;
    TD1ArrP ArrP;
    TGraphArr GraphArrP;
    TGraphArr GraphArrDTF;
    TGraphArr GraphArrErr;
};

// Room for the arrays of an N-point table, taken before any of them is written, so that a
// table the machine cannot hold leaves every array as it was.
bool ReserveRunArrays(TRunArrays& s, int32_t N) {
    try {
        const auto n = static_cast<size_t>(N);
        s.ArrY.reserve(n);
        s.ArrP.reserve(n);
        s.GraphArrP.reserve(n);
        if (n >= kMinApproximationPoints) {
            s.GraphArrDTF.reserve(n);
            s.GraphArrErr.reserve(n);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// What a tabulation did to the table.
enum class TTabulation {
    Kept,      // its guard failed (or the memory): the table stays as it was
    Replaced,  // the new table is in the arrays
    Emptied,   // P(x) failed at some x: the table becomes empty
};

// Tabulates P into the table arrays of fresh (empty) run arrays.
TTabulation TabulateInto(const TD1ArrA& Coeffs, int32_t N, Extended Xb, Extended Xe, TRunArrays& t) {
    if (Coeffs.empty() || !(Xe > Xb) || N < kMinTablePoints) return TTabulation::Kept;
    if (!ReserveRunArrays(t, N)) {
        MessageDlg(PointCountMemoryMessage(N), mtError, {mbOK});
        return TTabulation::Kept;
    }
    const auto n = static_cast<size_t>(N);
    t.ArrY.resize(n);
    t.ArrP.resize(n);
    t.GraphArrP.resize(n);
    const Extended h = (Xe - Xb) / static_cast<Extended>(N - 1);  // computed once
    // The points side by side in blocks; a block stops at its first fault. The first fault
    // in order is then evaluated once more with its message, and the table is emptied.
    constexpr size_t kBlock = 4096;
    constexpr double kPointCost = 0.5;  // one evaluation, in kernel evaluations
    const size_t blocks = (n + kBlock - 1) / kBlock;
    std::vector<size_t> firstFault(blocks, n);
    ParallelFor(blocks, kPointCost * kBlock, [&](size_t b) {
        const size_t end = std::min(n, (b + 1) * kBlock);
        for (size_t i = b * kBlock; i < end; ++i) {
            const Extended x = static_cast<Extended>(i) * h + Xb;
            Extended y = 0;
            if (!PolynomialValueQuiet(Coeffs, y, x)) {
                firstFault[b] = i;
                return;
            }
            t.ArrY[i] = y;
            t.ArrP[i] = {x, y};
            t.GraphArrP[i] = {x, y};
        }
    });
    const size_t fault = *std::min_element(firstFault.begin(), firstFault.end());
    if (fault < n) {
        Extended y = 0;
        PolynomialValue(Coeffs, y, static_cast<Extended>(fault) * h + Xb);  // shows its message
        t.ArrY.clear();
        t.ArrP.clear();
        t.GraphArrP.clear();
        return TTabulation::Emptied;
    }
    return TTabulation::Replaced;
}

// Hands the table of fresh run arrays over to the run state (the arrays keep their identity).
void TakeTable(TRunState& state, TRunArrays& fresh) {
    state.ArrY.swap(fresh.ArrY);
    state.ArrP.swap(fresh.ArrP);
    state.GraphArrP.swap(fresh.GraphArrP);
    ++state.TableId;
}

void PlotTable(TRunState& state, IRunGraph* GraphP) {
    if (state.GraphArrP.size() > 1 && GraphP) {
        GraphP->ClearGraph();
        GraphP->PlotCurve(state.GraphArrP, kTableColor);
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

bool RunArraysFit(int32_t N, bool transform) {
    if (N <= 0) return true;
    const long double budget = RunMemoryBudget();
    if (budget < 0) return true;  // unknown: the allocation itself decides
    const long double work = transform ? static_cast<long double>(kTransformBytesPerPoint) : 0.0L;
    return static_cast<long double>(N) * (kBytesPerPoint + kReportBytesPerPoint + work) <= budget;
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

void TabulatePolynomial(const TD1ArrA& Coeffs, int32_t N, Extended Xb, Extended Xe, TRunState& state,
                        IRunGraph* GraphP) {
    TRunArrays fresh;
    const TTabulation tabulation = TabulateInto(Coeffs, N, Xb, Xe, fresh);
    if (tabulation == TTabulation::Kept) return;
    TakeTable(state, fresh);  // emptied: the arrays come out of it empty
    if (tabulation == TTabulation::Replaced) PlotTable(state, GraphP);
}

bool CalcApproximation(const TD1ArrP& Table, TDTF03* Engine, TGraphArr& DTF, TGraphArr& Err, IProgress* progress) {
    if (Table.size() < kMinApproximationPoints || !Engine) return true;
    // Formed apart and handed over complete: a fault or a cancel part-way leaves both as they
    // were. (The arrays keep their identity, so a graph that holds them sees the new points.)
    std::vector<Extended> xs(Table.size()), s(Table.size());
    for (size_t i = 0; i < Table.size(); ++i) xs[i] = Table[i].X;
    // The same values, in the same order of operations, as SeriesValue point by point.
    // The two arrays of the result are made (their memory mapped in) beside the series.
    const size_t count = Table.size();
    std::future<std::pair<TGraphArr, TGraphArr>> arrays =
        Aside([count] { return std::pair<TGraphArr, TGraphArr>(TGraphArr(count), TGraphArr(count)); });
    if (!Engine->SeriesValues(xs, s, progress)) return false;
    auto [dtf, err] = arrays.get();
    for (size_t i = 0; i < Table.size(); ++i) {
        dtf[i] = {Table[i].X, s[i]};
        err[i] = {Table[i].X, dtf[i].Y - Table[i].Y};
        if (!std::isfinite(err[i].Y)) throw EDTFMathError(TDTFFault::Overflow);
    }
    DTF.swap(dtf);
    Err.swap(err);
    return true;
}

namespace {

// The run's stages once its inputs have passed their guards. Everything is formed apart
// (the new table, a copy of the engine, the approximation) and handed over only once the
// run is complete, or has faulted: a cancel of either long stage ends the run with the
// arrays, the engine, the graphs and the log as they were.
void RunStages(const TRunInputs& in, int32_t N, TD1ArrA& coeffs, TRunArrays& fresh, TRunState& state,
               const TRunGraphs& graphs, TLog& log, IProgress* progress) {
    TDTF03* const engine = state.DTFEngine.get();
    std::unique_ptr<TDTF03> work;
    if (engine) work = std::make_unique<TDTF03>(*engine);
    // The transforms' plans for the new table are made while it is formed: they depend on
    // its length alone.
    std::future<void> plans;
    if (engine && (in.MethodIndex == 0 || in.MethodIndex == 1) && in.Xe > in.Xb && TDTF03::UsesTransform(in.FFTMode, N))
        plans = Aside([L = static_cast<size_t>(N) - 1] { PrepareTransforms(L); });

    const TTabulation tabulation = TabulateInto(coeffs, N, in.Xb, in.Xe, fresh);
    const bool newTable = tabulation != TTabulation::Kept;
    const TD1ArrExt& samples = newTable ? fresh.ArrY : state.ArrY;
    const TD1ArrP& table = newTable ? fresh.ArrP : state.ArrP;
    // The table's report only reads the table, which stays as it is until the run hands it
    // over: it is formatted on a thread of its own while the harmonics and the series are
    // computed, when the run may use more than one thread.
    std::future<TLogLines> tableLines =
        Aside([&table, Xb = in.Xb, Xe = in.Xe] { return PolynomialTableLines(table, Xb, Xe); });

    if (engine) {
        work->PhaseInDegrees = in.PhaseInDegrees;
        work->MethodIndex = static_cast<uint8_t>(in.MethodIndex & 0xFF);  // -1 selects no quadrature
        work->FFTMode = in.FFTMode;

        // Each setter checks its end against the other end as the engine holds it now, so the
        // end that moves away from the old interval goes first.
        if (in.Xb < work->XEnd) {
            work->SetXBegin(in.Xb);
            work->SetXEnd(in.Xe);
        } else {
            work->SetXEnd(in.Xe);
            work->SetXBegin(in.Xb);
        }
    }

    // Hands over the coefficients, the table and the engine; draws the table and opens the
    // log with it.
    auto commitTable = [&] {
        TLogLines lines = tableLines.get();  // before the table changes hands
        state.ArrCoeff.swap(coeffs);
        if (newTable) TakeTable(state, fresh);
        if (engine) *engine = std::move(*work);
        if (tabulation == TTabulation::Replaced) PlotTable(state, graphs.GraphP);
        log.Clear();
        log.AddLines(std::move(lines));
    };

    bool newApproximation = false;
    if (engine) {
        try {
            if (!work->Calculate(samples, progress)) return;  // cancelled
            newApproximation = table.size() >= kMinApproximationPoints;
            if (!CalcPartialApproximation(table, work.get(), in.Harmonics, in.Fejer, fresh.GraphArrDTF,
                                          fresh.GraphArrErr, progress))
                return;  // cancelled
        } catch (const EDTFMathError& e) {
            // A fault ends the run where it happened: the table and the engine as they came
            // out of it, the previous approximation.
            commitTable();
            FaultBox(e);
            return;
        }
    }

    commitTable();
    if (newApproximation) {
        // The arrays keep their identity, so a graph that holds them sees the new points.
        state.GraphArrDTF.swap(fresh.GraphArrDTF);
        state.GraphArrErr.swap(fresh.GraphArrErr);
        state.ApproximationTableId = state.TableId;
    }

    // The reports only read the engine, the table and the series, which the graphs below
    // leave as they are (fitting a graph's scales touches only the curve it plots first: the
    // graphs' own copy of the table and the error curve): they are formatted while the
    // graphs are drawn and added to the log afterwards, in the same order, with the same
    // message at the same point.
    std::future<TLogLines> harmonicsLines =
        Aside([engine, style = in.CoeffStyle] { return HarmonicsTableLines(engine, style); });
    std::future<TApproximationReport> approximationLines;
    if (in.ReportStyle == 1)
        approximationLines = Aside([&state] { return ApproximationTableLines(state.ArrP, state.GraphArrDTF); });

    if (graphs.GraphI) {
        graphs.GraphI->ClearGraph();
        graphs.GraphI->PlotCurve(state.GraphArrP, kTableColor);
        graphs.GraphI->DrawCurve(state.GraphArrDTF, kSeriesColor);
    }
    if (graphs.GraphD) {
        graphs.GraphD->ClearGraph();
        graphs.GraphD->PlotCurve(state.GraphArrErr, kTableColor);
    }

    log.AddLines(harmonicsLines.get());
    if (in.ReportStyle == 0) {
        if (engine) engine->WriteSumsReport(log);
    } else if (in.ReportStyle == 1) {
        WriteApproximationReport(approximationLines.get(), log);
        const std::string choice = SeriesChoiceLine(engine, in.Harmonics, in.Fejer);
        if (!choice.empty()) log.Add(choice);
    }
}

}  // namespace

void RunApproximation(const TRunInputs& in, TRunState& state, const TRunGraphs& graphs, TLog& log,
                      IProgress* progress) {
    // The point count first: one that no 32-bit integer holds changes nothing.
    int32_t N = 0;
    if (!RoundPointCount(in.Nx, N)) {
        MessageDlg(PointCountRangeMessage(in.Nx), mtError, {mbOK});
        return;
    }

    // An interval whose length overflows would put INF and NaN into every x: refused, as the
    // engine refuses an interval that is not one, and nothing changes.
    if (in.Xb < in.Xe && !std::isfinite(in.Xe - in.Xb)) {
        MessageDlg(kMsgIntervalTooLong, mtError, {mbOK});
        return;
    }

    // The coefficient array; a text that is not a number enters as 0, without a message.
    TD1ArrA coeffs;
    ListToCoefficients(in.Coefficients, coeffs);
    if (coeffs.empty()) {
        state.ArrCoeff.swap(coeffs);
        return;
    }

    // A table the machine cannot hold changes nothing either.
    TRunArrays fresh;
    const bool transform = TDTF03::UsesTransform(in.FFTMode, N);
    if (N >= kMinTablePoints && in.Xe > in.Xb && !(RunArraysFit(N, transform) && ReserveRunArrays(fresh, N))) {
        state.ArrCoeff.swap(coeffs);
        MessageDlg(PointCountMemoryMessage(N), mtError, {mbOK});
        return;
    }

    // Memory that runs out all the same (the guard's estimate is an estimate, and the
    // threads take their share): the same message, and the run ends there. The memo is
    // refilled once the run's lines are all there, here rather than in a destructor, so that
    // running out of memory there too gives the message.
    bool outOfMemory = false;
    log.BeginUpdate();
    try {
        RunStages(in, N, coeffs, fresh, state, graphs, log, progress);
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
