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

#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/Run.h"
#include "numtext/NumberText.h"
#include "platform/Parallel.h"
#include "testing/RefusedAllocations.h"
#include "testing/ScriptedDialogs.h"
#include "testing/expected/AppTexts.h"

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
        // Any array of 4001 points or more that a thread beside this one asks for.
        TRefusedAllocations refused(16, 4001, static_cast<std::size_t>(1) << 40, true);
        run->click();
        EXPECT_GT(TRefusedAllocations::Refusals(), 0);
    }
    poll.stop();
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::PointCountMemoryMessage("4001")});
    EXPECT_EQ(form->Run().ArrP.size(), 128u);
    EXPECT_EQ(form->Run().GraphArrDTF.size(), 128u);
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

}  // namespace
