// SPDX-License-Identifier: GPL-3.0-or-later
// A run whose work beside the user-interface thread runs out of memory while the progress
// window is up: the memory message, and the window as before the click (no silent end as
// after a cancel). The binary's operator new refuses the sizes a TRefusedAllocations names
// (testing/RefusedAllocations.h).

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "run/Run.h"
#include "dtf/FourierEngine.h"
#include "graph/GraphXY.h"
#include "platform/Log.h"
#include "numtext/NumberText.h"
#include "platform/MemoryRoom.h"
#include "platform/Parallel.h"
#include "testing/RefusedAllocations.h"
#include "testing/ScriptedDialogs.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/EngineTexts.h"
#include "testing/expected/GraphTexts.h"

namespace {

TEST(RunAllocationTest, AWorkerOutOfMemoryWhileTheProgressWindowIsUpGivesTheMemoryMessage) {
    SetDecimalSeparator(',');
    TProgressWindow::SetShowDelayMs(0);
    SetThreadCount(2);  // the reports and the arrays are formed beside the user-interface thread
    TScriptedDialogs dialogs;
    auto form = std::make_unique<TForm1>();
    form->show();
    auto* run = form->findChild<QToolButton*>("SpButCalcDTF");
    run->click();  // the default run
    ASSERT_EQ(form->Run().ArrP.size(), 128u);
    const std::vector<std::string> log = form->Log().Lines();
    const QString memo = form->findChild<QPlainTextEdit*>("MemoReport")->toPlainText();

    form->findChild<QLineEdit*>("EditNumP")->setText("4001");
    // The sweep: a refused array of the transform's would only send the harmonics there.
    form->SetFFTMode(TDTFFFTMode::Off);
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto* box = form->findChild<QProgressDialog*>(QString::fromUtf8(TProgressWindow::kObjectName));
        shown = shown || (box && box->isVisible());
    });
    poll.start(0);
    {
        // Any block of 256 bytes or more that a thread beside this one asks for (the table's
        // report is formed there).
        TRefusedAllocations refused(1, 256, static_cast<std::size_t>(1) << 40, true);
        run->click();
        EXPECT_GT(TRefusedAllocations::Refusals(), 0);
    }
    poll.stop();
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::PointCountMemoryMessage("4001")});
    EXPECT_EQ(form->Run().ArrP.size(), 128u);
    EXPECT_EQ(form->Run().ArrDTF.size(), 128u);
    EXPECT_EQ(form->Log().Lines(), log);
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("MemoReport")->toPlainText(), memo);

    // Memory again: the next run is a whole one.
    form->SetFFTMode(TDTFFFTMode::Auto);
    dialogs.Clear();
    run->click();
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    EXPECT_EQ(form->Run().ArrP.size(), 4001u);
    form.reset();
    SetThreadCount(0);
    TProgressWindow::SetShowDelayMs(500);
}

// A graph that runs out of memory while it draws leaves the part drawn on the picture and
// lets the failure through, for the caller to report as its own (the run: the memory
// message of its table); its own "cannot draw" message is for curves it cannot map.
TEST(RunAllocationTest, MemoryThatRunsOutWhileAGraphDrawsIsTheCallersToReport) {
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    QWidget host;
    host.setFixedSize(577, 545);
    host.show();
    auto graph = std::make_unique<TGraphXY>(&host);
    TGraphArr sine(4097);
    for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = {Extended(i), std::sin(Extended(i) / 100)};
    graph->PlotCurve(sine, RGB(0, 127, 0));
    ASSERT_TRUE(dialogs.Boxes().empty());
    TGraphArr series = sine;
    bool thrown = false;
    {
        // The extremes of the columns a task collects: an array of 256 pixels or more.
        TRefusedAllocations refused(16, 256, static_cast<std::size_t>(1) << 40);
        try {
            graph->DrawCurve(series, RGB(0, 0, 127));
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        EXPECT_GT(TRefusedAllocations::Refusals(), 0);
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    EXPECT_EQ(graph->Curve(), TCurveView(series));
    graph.reset();

    // A curve it cannot map still has the graph's message.
    auto again = std::make_unique<TGraphXY>(&host);
    again->PlotCurve(sine, RGB(0, 127, 0));
    TGraphArr unmappable{{0, 0}, {1, std::nan("")}};
    again->DrawCurve(unmappable, RGB(0, 0, 127));
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kGraphCannotDraw});
}

// The run hands its failure on: a graph that runs out of memory gives the run's memory
// message, as any other part of the run that does.
class TOutOfMemoryGraph : public IRunGraph {
public:
    void ClearGraph() override {}
    TCurveView PlotCurve(const TCurveView& points, TColor) override { return points; }
    void DrawCurve(const TCurveView&, TColor) override { throw std::bad_alloc(); }
};

TEST(RunAllocationTest, AGraphOutOfMemoryGivesTheRunsMemoryMessage) {
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    TRunState state;
    state.DTFEngine = std::make_unique<TDTF03>();
    TOutOfMemoryGraph graph;
    TLog log;
    TRunInputs in;
    in.Coefficients = {"1", "2"};
    in.Nx = 4097;
    RunApproximation(in, state, {nullptr, &graph, nullptr}, log);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::PointCountMemoryMessage("4097")});
}

// Another choice of the series' harmonics when its arrays cannot be had: the memory message,
// and the table as it was.
TEST(RunAllocationTest, ASeriesChoiceWithoutTheMemoryForItGivesTheMemoryMessage) {
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    auto form = std::make_unique<TForm1>();
    form->findChild<QLineEdit*>("EditNumP")->setText("4001");
    form->findChild<QToolButton*>("SpButCalcDTF")->click();
    ASSERT_EQ(dialogs.Messages(), std::vector<std::string>{});
    {
        TRefusedAllocations refused(16, 4001, static_cast<std::size_t>(1) << 40);
        form->SetSeriesChoice({5, TSeriesKind::Partial});
        EXPECT_GT(TRefusedAllocations::Refusals(), 0);
    }
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::PointCountMemoryMessage("4001")});
    EXPECT_EQ(form->Run().ArrP.size(), 4001u);
}

// A transform that finds no room (its work array of L/2 + 1 complex numbers refused): at a
// length whose sweep ends in a few seconds, the sweep and the series term by term take its
// place and say so; asked for always, or where the sweep would take minutes, the run's
// memory message. Never a silent fall to the sweep.
TEST(RunAllocationTest, ATransformWithoutRoomFallsToTheSweepOnlyWhereItIsQuickAndSaysSo) {
    SetDecimalSeparator(',');
    struct TCase {
        const char* N;
        size_t halfLength;  // L / 2 + 1 = (N - 1) / 2 + 1
        TDTFFFTMode mode;
        std::vector<std::string> messages;
        bool ran;  // the run made its table and series
    };
    const TCase cases[] = {
        {"4097", 2049, TDTFFFTMode::Auto, {expected::kHarmonicsWithoutTransform}, true},
        {"4097", 2049, TDTFFFTMode::On, {expected::PointCountMemoryMessage("4097")}, false},
        {"80001", 40001, TDTFFFTMode::Auto, {expected::PointCountMemoryMessage("80001")}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.N) + (c.mode == TDTFFFTMode::On ? " on" : " auto"));
        TScriptedDialogs dialogs;
        auto form = std::make_unique<TForm1>();
        form->SetFFTMode(c.mode);
        form->findChild<QLineEdit*>("EditNumP")->setText(QString::fromLatin1(c.N));
        {
            TRefusedAllocations refused(32, c.halfLength, c.halfLength);
            form->findChild<QToolButton*>("SpButCalcDTF")->click();
            EXPECT_GT(TRefusedAllocations::Refusals(), 0);
        }
        EXPECT_EQ(dialogs.Messages(), c.messages);
        EXPECT_EQ(form->Run().ArrP.size(), c.ran ? std::stoul(c.N) : 0u);
        EXPECT_EQ(form->Run().ArrDTF.size(), c.ran ? std::stoul(c.N) : 0u);
    }
}

// The memory guard refuses a table it cannot hold before any of its arrays is asked for:
// just above the guard's edge (215 bytes a point with a tenth's margin, for a run by the
// transform) the memory message comes with no allocation refused, where a guard that counts
// too few bytes a point would let the run ask for its arrays.
TEST(RunAllocationTest, TheMemoryGuardRefusesATableBeyondItsEdgeBeforeAnyArrayIsAskedFor) {
    const long double room = memoryroom::MemoryRoomBytes();
    if (room < 0) GTEST_SKIP() << "the memory left is not known here";
    const long double edge = room / (215.0L * 1.1L);
    const long double N = std::floor(edge * 1.1L);
    if (N > 2147483647.0L || N < 1e6L) GTEST_SKIP() << "the guard's edge is out of the 32-bit point counts here";
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    TRunState state;
    state.DTFEngine = std::make_unique<TDTF03>();
    TLog log;
    TRunInputs in;
    in.Coefficients = {"1", "2"};
    in.Nx = N;
    in.FFTMode = TDTFFFTMode::Auto;
    {
        TRefusedAllocations refused(16, static_cast<std::size_t>(N), static_cast<std::size_t>(1) << 40);
        RunApproximation(in, state, {}, log);
        EXPECT_EQ(TRefusedAllocations::Refusals(), 0) << "the run asked for its arrays";
    }
    const std::string count = IntToStr(static_cast<long long>(N));
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::PointCountMemoryMessage(count)});
    EXPECT_TRUE(state.ArrP.empty());
}

}  // namespace
