// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress window of a long computation: a modal box with the stage, the share done
// and a Cancel button. It appears only once a computation has run for about half a second;
// until then nothing shows and no user input is taken. While it is open the window
// repaints and only the box takes input. Cancel (or Escape) ends the whole computation:
// every later stage is refused too. The bar shows the whole run, each stage in its own
// part of it in the order the stages run, and never goes back. The report, which follows
// the hand-over of the result, cannot be cancelled: its Cancel button is disabled.

#include <QElapsedTimer>
#include <QPointer>

#include "platform/Progress.h"

class QProgressDialog;
class QWidget;

class TProgressWindow : public IProgress {
public:
    explicit TProgressWindow(QWidget* parent);
    ~TProgressWindow() override;

    bool Continue(int stage, int64_t done, int64_t total) override;

    // True once the user pressed Cancel.
    bool Cancelled() const { return cancelled_; }
    // The delay before the box appears (tests shorten it).
    static void SetShowDelayMs(int ms);

    static constexpr const char* kObjectName = "ProgressWindowDTF";
    // The bar's range: the whole run.
    static constexpr int kBarMaximum = 1000;
    // Where a stage's share lies on the bar, from 0 to kBarMaximum.
    static int BarValue(int stage, int64_t done, int64_t total);

private:
    void Open(int stage);
    void ShowStage(int stage);

    QWidget* parent_;
    QPointer<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    int stage_ = -1;
    int value_ = 0;  // the bar never goes back
    bool cancelled_ = false;
};
