// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgressWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <atomic>

#include "app/AppTexts.h"
#include "platform/qt/Translations.h"

namespace {

std::atomic<int> gShowDelayMs{500};

// Room beside the title for the window manager's buttons and frame.
constexpr int kTitleBarRoom = 160;

// The stages in the order a run goes through them, each with its text and the part of the
// bar it takes (up to its end, out of TProgressWindow::kBarMaximum). The convergence curves
// come after the run, in a window of their own: their stage takes the whole bar.
struct TStageRow {
    int stage;
    const char* text;
    int barEnd;
};
constexpr TStageRow kStageRows[] = {
    {kStagePrepare, kProgressPrepareStage, 20},     {kStageTabulate, kProgressTabulateStage, 100},
    {kStageHarmonics, kProgressHarmonicsStage, 550}, {kStageSeries, kProgressSeriesStage, 900},
    {kStageHandOver, kProgressHandOverStage, 950},   {kStageReport, kProgressReportStage, 1000},
    {kStageConvergence, kProgressConvergenceStage, 1000},
};

const TStageRow& Row(int stage) {
    for (const TStageRow& r : kStageRows)
        if (r.stage == stage) return r;
    return kStageRows[2];
}

}  // namespace

TProgressWindow::TProgressWindow(QWidget* parent) : parent_(parent) { clock_.start(); }

TProgressWindow::~TProgressWindow() {
    if (dialog_) delete dialog_.data();
}

void TProgressWindow::SetShowDelayMs(int ms) { gShowDelayMs = ms; }

int TProgressWindow::BarValue(int stage, int64_t done, int64_t total) {
    const TStageRow& row = Row(stage);
    const int begin = &row == kStageRows || stage == kStageConvergence ? 0 : (&row - 1)->barEnd;
    if (total <= 0) return begin;
    const int64_t part = std::clamp<int64_t>(done, 0, total);
    return begin + static_cast<int>(static_cast<long double>(part) * (row.barEnd - begin) / total);
}

void TProgressWindow::Open(int stage) {
    dialog_ = new QProgressDialog(ProgramText(Row(stage).text), ProgramText(kProgressCancelText), 0,
                                  kBarMaximum, parent_);
    dialog_->setObjectName(kObjectName);
    dialog_->setWindowTitle(ProgramText(kProgressTitle));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Escape (or closing the box) cancels, as the button does.
    QObject::connect(dialog_.data(), &QDialog::rejected, dialog_.data(), &QProgressDialog::cancel);
    // One size for every stage, wide enough for the title and any stage text, so that the
    // box does not change its width and Cancel stays where it is.
    QSize size = dialog_->sizeHint();
    for (const TStageRow& r : kStageRows) {
        dialog_->setLabelText(ProgramText(r.text));
        size = size.expandedTo(dialog_->sizeHint());
    }
    const int titleWidth = dialog_->fontMetrics().horizontalAdvance(ProgramText(kProgressTitle)) + kTitleBarRoom;
    size.setWidth(std::max(size.width(), titleWidth));
    dialog_->setFixedSize(size);
    stage_ = -1;
    ShowStage(stage);
    dialog_->show();
}

void TProgressWindow::ShowStage(int stage) {
    if (stage == stage_) return;
    dialog_->setLabelText(ProgramText(Row(stage).text));
    // The report follows the hand-over of the result: there is nothing left to cancel.
    if (QPushButton* cancel = dialog_->findChild<QPushButton*>()) cancel->setEnabled(stage != kStageReport);
    stage_ = stage;
}

bool TProgressWindow::Continue(int stage, int64_t done, int64_t total) {
    // A cancel ends the whole computation: its later stages are refused as well.
    if (cancelled_) return false;
    const bool cancellable = stage != kStageReport;
    // The bar never goes back: a stage that starts over (the series' copies, then its sums)
    // keeps the share it had shown.
    value_ = std::max(value_, BarValue(stage, done, total));
    if (!dialog_ && clock_.elapsed() >= gShowDelayMs.load() && done < total) Open(stage);
    if (dialog_) {
        ShowStage(stage);
        dialog_->setValue(value_);
        // The box is modal: only it takes input, and the window behind it repaints.
        QApplication::processEvents();
        if (cancellable && dialog_ && dialog_->wasCanceled()) cancelled_ = true;
    } else {
        // Before the box shows, keep the window painted but take no input.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !cancelled_;
}
