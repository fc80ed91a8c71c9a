// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgressWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressDialog>

#include <algorithm>
#include <atomic>

#include "app/AppTexts.h"

namespace {

std::atomic<int> gShowDelayMs{500};

// Room beside the title for the window manager's buttons and frame.
constexpr int kTitleBarRoom = 160;

const char* StageText(int stage) { return stage == kStageSeries ? kProgressSeriesStage : kProgressHarmonicsStage; }

}  // namespace

TProgressWindow::TProgressWindow(QWidget* parent) : parent_(parent) { clock_.start(); }

TProgressWindow::~TProgressWindow() {
    if (dialog_) delete dialog_.data();
}

void TProgressWindow::SetShowDelayMs(int ms) { gShowDelayMs = ms; }

void TProgressWindow::Open(int stage) {
    dialog_ = new QProgressDialog(QString::fromUtf8(StageText(stage)), QString::fromUtf8(kProgressCancelText), 0, 1000,
                                  parent_);
    dialog_->setObjectName(kObjectName);
    dialog_->setWindowTitle(QString::fromUtf8(kProgressTitle));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Escape (or closing the box) cancels, as the button does.
    QObject::connect(dialog_.data(), &QDialog::rejected, dialog_.data(), &QProgressDialog::cancel);
    // One size for both stages, wide enough for the title and either stage text, so that
    // the box does not change its width and Cancel stays where it is.
    QSize size = dialog_->sizeHint();
    for (const char* text : {kProgressHarmonicsStage, kProgressSeriesStage}) {
        dialog_->setLabelText(QString::fromUtf8(text));
        size = size.expandedTo(dialog_->sizeHint());
    }
    dialog_->setLabelText(QString::fromUtf8(StageText(stage)));
    const int titleWidth = dialog_->fontMetrics().horizontalAdvance(QString::fromUtf8(kProgressTitle)) + kTitleBarRoom;
    size.setWidth(std::max(size.width(), titleWidth));
    dialog_->setFixedSize(size);
    dialog_->show();
    stage_ = stage;
}

bool TProgressWindow::Continue(int stage, int64_t done, int64_t total) {
    // A cancel ends the whole computation: its later stages are refused as well.
    if (cancelled_) return false;
    if (!dialog_ && clock_.elapsed() >= gShowDelayMs.load() && done < total) Open(stage);
    if (dialog_) {
        if (stage != stage_) {
            dialog_->setLabelText(QString::fromUtf8(StageText(stage)));
            stage_ = stage;
        }
        // The share of the stage that is running, from its own start.
        dialog_->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
        // The box is modal: only it takes input, and the window behind it repaints.
        QApplication::processEvents();
        if (dialog_ && dialog_->wasCanceled()) cancelled_ = true;
        // The series is the last long stage: once it is complete the box goes, rather than
        // stand at its end while the reports are written.
        if (!cancelled_ && stage == kStageSeries && done >= total && dialog_) delete dialog_.data();
    } else {
        // Before the box shows, keep the window painted but take no input.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !cancelled_;
}
