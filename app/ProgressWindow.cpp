#include "app/ProgressWindow.h"

#include <QApplication>
#include <QProgressDialog>

#include <atomic>

#include "app/AppTexts.h"

namespace {

std::atomic<int> gShowDelayMs{500};

const char* StageText(int stage) {
    return stage == kStageSeries ? kProgressSeriesStage : kProgressHarmonicsStage;
}

}  // namespace

TProgressWindow::TProgressWindow(QWidget* parent) : parent_(parent) { clock_.start(); }

TProgressWindow::~TProgressWindow() {
    if (dialog_) delete dialog_.data();
}

void TProgressWindow::SetShowDelayMs(int ms) { gShowDelayMs = ms; }

bool TProgressWindow::Continue(int stage, int64_t done, int64_t total) {
    // A cancel ends its own stage; the run's later stage starts afresh.
    if (cancelled_ && stage == cancelledStage_) return false;
    if (cancelled_) {
        cancelled_ = false;
        if (dialog_) delete dialog_.data();
    }
    if (!dialog_ && clock_.elapsed() >= gShowDelayMs.load() && done < total) {
        dialog_ = new QProgressDialog(QString::fromUtf8(StageText(stage)), QString::fromUtf8(kProgressCancelText), 0, 1000,
                                      parent_);
        dialog_->setObjectName(kObjectName);
        dialog_->setWindowTitle(QString::fromUtf8(kProgressTitle));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
        stage_ = stage;
    }
    if (dialog_) {
        if (stage != stage_) {
            dialog_->setLabelText(QString::fromUtf8(StageText(stage)));
            stage_ = stage;
        }
        dialog_->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
        // The box is modal: only it takes input, and the window behind it repaints.
        QApplication::processEvents();
        if (dialog_ && dialog_->wasCanceled()) {
            cancelled_ = true;
            cancelledStage_ = stage;
        }
    } else {
        // Before the box shows, keep the window painted but take no input.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !cancelled_;
}
