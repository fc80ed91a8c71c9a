#include "app/Run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <new>
#include <stdexcept>

#include "app/AppTexts.h"
#include "app/Reports.h"
#include "calc/NumberText.h"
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
constexpr long double kBytesPerPoint = sizeof(Extended) + 6 * sizeof(TGraphPoint) + sizeof(Extended) +
                                       sizeof(TDTFHarmonic) / 4.0L;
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
        const long double room = static_cast<long double>(limit.rlim_cur) > used
                                     ? static_cast<long double>(limit.rlim_cur) - used
                                     : 0.0L;
        if (budget < 0 || room < budget) budget = room;
    };
    limitTo(RLIMIT_AS, size);
    limitTo(RLIMIT_DATA, data);
    return budget;
}

// Room for the arrays of an N-point table, taken before any of them changes, so that a
// table the machine cannot hold leaves every array as it was.
bool ReserveRunArrays(TRunState& s, int32_t N) {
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

void FaultBox(const std::exception& e) { MessageDlg(DTFFaultMessage(e.what()), mtError, {mbOK}); }

}  // namespace

std::string PointCountRangeMessage(Extended Nx) {
    return kPointCountRangeHead + FloatToStr(Nx) + kPointCountRangeRule;
}

std::string PointCountMemoryMessage(int32_t N) {
    return kPointCountMemoryHead + IntToStr(static_cast<long long>(N)) + kPointCountMemoryTail;
}

bool RunArraysFit(int32_t N) {
    if (N <= 0) return true;
    const long double budget = RunMemoryBudget();
    if (budget < 0) return true;   // unknown: the allocation itself decides
    return static_cast<long double>(N) * (kBytesPerPoint + kReportBytesPerPoint) <= budget;
}

bool RoundPointCount(Extended Nx, int32_t& N) {
    if (!std::isfinite(Nx)) return false;
    // Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    const Extended lower = std::floor(Nx);
    const Extended fraction = Nx - lower;   // exact: both lie in the same binade or below
    Extended r = lower;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(lower, 2.0L) != 0)) r = lower + 1;
    if (r < -2147483648.0L || r > 2147483647.0L) return false;
    N = static_cast<int32_t>(r);
    return true;
}

void TabulatePolynomial(const TD1ArrA& Coeffs, int32_t N, Extended Xb, Extended Xe, TRunState& state,
                        IRunGraph* GraphP) {
    if (Coeffs.empty() || !(Xe > Xb) || N < kMinTablePoints) return;
    if (!ReserveRunArrays(state, N)) {
        MessageDlg(PointCountMemoryMessage(N), mtError, {mbOK});
        return;
    }
    const auto n = static_cast<size_t>(N);
    state.ArrY.resize(n);
    state.ArrP.resize(n);
    state.GraphArrP.resize(n);
    const Extended h = (Xe - Xb) / static_cast<Extended>(N - 1);   // computed once
    for (size_t i = 0; i < n; ++i) {
        const Extended x = static_cast<Extended>(i) * h + Xb;
        Extended y = 0;
        if (!PolynomialValue(Coeffs, y, x)) {   // its message has been shown
            state.ArrY.clear();
            state.ArrP.clear();
            state.GraphArrP.clear();
            return;
        }
        state.ArrY[i] = y;
        state.ArrP[i] = {x, y};
        state.GraphArrP[i] = {x, y};
    }
    if (state.GraphArrP.size() > 1 && GraphP) {
        GraphP->ClearGraph();
        GraphP->PlotCurve(state.GraphArrP, kTableColor);
    }
}

bool CalcApproximation(const TD1ArrP& Table, TDTF03* Engine, TGraphArr& DTF, TGraphArr& Err,
                       IProgress* progress) {
    if (Table.size() < kMinApproximationPoints || !Engine) return true;
    // Formed apart and handed over complete: a fault or a cancel part-way leaves both as they
    // were. (The arrays keep their identity, so a graph that holds them sees the new points.)
    std::vector<Extended> xs(Table.size()), s(Table.size());
    for (size_t i = 0; i < Table.size(); ++i) xs[i] = Table[i].X;
    // The same values, in the same order of operations, as SeriesValue point by point.
    if (!Engine->SeriesValues(xs, s, progress)) return false;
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

namespace {

// The run's stages once its inputs have passed their guards.
void RunStages(const TRunInputs& in, int32_t N, TRunState& state, const TRunGraphs& graphs, TLog& log,
               IProgress* progress) {
    TabulatePolynomial(state.ArrCoeff, N, in.Xb, in.Xe, state, graphs.GraphP);

    log.Clear();
    WritePolynomialTable(state.ArrP, log, in.Xb, in.Xe);

    TDTF03* engine = state.DTFEngine.get();
    if (engine) {
        engine->PhaseInDegrees = in.PhaseInDegrees;
        engine->MethodIndex = static_cast<uint8_t>(in.MethodIndex & 0xFF);   // -1 selects no quadrature

        // Each setter checks its end against the other end as the engine holds it now, so the
        // end that moves away from the old interval goes first.
        if (in.Xb < engine->XEnd) {
            engine->SetXBegin(in.Xb);
            engine->SetXEnd(in.Xe);
        } else {
            engine->SetXEnd(in.Xe);
            engine->SetXBegin(in.Xb);
        }

        try {
            // A cancelled stage is as if its guard had failed: the run goes on.
            engine->Calculate(state.ArrY, progress);
            CalcApproximation(state.ArrP, engine, state.GraphArrDTF, state.GraphArrErr, progress);
        } catch (const EDTFMathError& e) {
            FaultBox(e);
            return;
        }
    }

    if (graphs.GraphI) {
        graphs.GraphI->ClearGraph();
        graphs.GraphI->PlotCurve(state.GraphArrP, kTableColor);
        graphs.GraphI->DrawCurve(state.GraphArrDTF, kSeriesColor);
    }
    if (graphs.GraphD) {
        graphs.GraphD->ClearGraph();
        graphs.GraphD->PlotCurve(state.GraphArrErr, kTableColor);
    }

    WriteHarmonicsTable(engine, in.CoeffStyle, log);
    if (in.ReportStyle == 0) {
        if (engine) engine->WriteSumsReport(log);
    } else if (in.ReportStyle == 1) {
        WriteApproximationTable(state.ArrP, state.GraphArrDTF, log);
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

    // The coefficient array; a text that is not a number enters as 0, without a message.
    ListToCoefficients(in.Coefficients, state.ArrCoeff);
    if (state.ArrCoeff.empty()) return;

    // A table the machine cannot hold changes nothing either.
    if (N >= kMinTablePoints && in.Xe > in.Xb && !(RunArraysFit(N) && ReserveRunArrays(state, N))) {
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
        RunStages(in, N, state, graphs, log, progress);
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
