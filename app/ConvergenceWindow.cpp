// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConvergenceWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <new>
#include <utility>

#include "app/AppTexts.h"
#include "app/RunGraphs.h"
#include "graph/GraphTexts.h"
#include "graph/GraphXY.h"
#include "platform/Dialogs.h"

namespace {

// Places in pixels: two graph hosts of the main window's size side by side under a row of
// controls, the legend and the rates below them across the window.
constexpr int kHostWidth = kGraphHostWidth;
constexpr int kHostHeight = kGraphHostHeight;
constexpr int kMargin = 8;
constexpr int kTop = 40;
constexpr int kWidth = 2 * kHostWidth + 3 * kMargin;
constexpr int kHeight = kTop + kHostHeight + 48;

QFrame* Host(QWidget* parent, const char* name, int left) {
    auto* host = new QFrame(parent);
    host->setObjectName(QString::fromLatin1(name));
    host->setGeometry(left, kTop, kHostWidth, kHostHeight);
    host->setFrameShape(QFrame::Panel);
    host->setFrameShadow(QFrame::Raised);
    return host;
}

}  // namespace

TConvergenceForm::TConvergenceForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ConvergenceForm"));
    setWindowTitle(QString::fromUtf8(kConvergenceWindowTitle));
    setFixedSize(kWidth, kHeight);

    auto* label = new QLabel(QString::fromUtf8(kHarmonicsChoiceLabel), this);
    label->setObjectName(QStringLiteral("LabelHarmonics"));
    label->setGeometry(kMargin, 12, 136, 17);
    harmonics_ = new QSpinBox(this);
    harmonics_->setObjectName(QStringLiteral("SpinHarmonics"));
    harmonics_->setGeometry(kMargin + 140, 9, 81, 22);
    harmonics_->setRange(0, 0);  // 0 is "все"; a run sets the top to its M
    harmonics_->setSpecialValueText(QString::fromUtf8(kAllHarmonicsItem));
    harmonics_->setKeyboardTracking(false);
    fejer_ = new QCheckBox(QString::fromUtf8(kFejerCheckText), this);
    fejer_->setObjectName(QStringLiteral("CheckBoxFejer"));
    fejer_->setGeometry(kMargin + 240, 11, 160, 17);
    auto* legend = new QLabel(QString::fromUtf8(kConvergenceLegend), this);
    legend->setObjectName(QStringLiteral("LabelLegend"));
    legend->setGeometry(kMargin, kTop + kHostHeight + 6, kWidth - 2 * kMargin, 17);
    rates_ = new QLabel(this);
    rates_->setObjectName(QStringLiteral("LabelRates"));
    rates_->setGeometry(kMargin, kTop + kHostHeight + 25, kWidth - 2 * kMargin, 17);

    graphS_ = TGraphXY::Create(Host(this, "PanelS", kMargin));
    graphS_->SetTitle(kSpectrumGraphTitle);
    graphC_ = TGraphXY::Create(Host(this, "PanelC", 2 * kMargin + kHostWidth));
    graphC_->SetTitle(kConvergenceGraphTitle);

    connect(harmonics_, &QSpinBox::valueChanged, this, [this] { ChoiceChanged(); });
    connect(fejer_, &QCheckBox::toggled, this, [this] { ChoiceChanged(); });
}

TConvergenceForm::~TConvergenceForm() {
    graphS_->Destroy();
    graphC_->Destroy();
}

TSeriesChoice TConvergenceForm::Choice() const {
    return {harmonics_->value(), fejer_->isChecked() ? TSeriesKind::Fejer : TSeriesKind::Partial};
}

void TConvergenceForm::SetChoice(const TSeriesChoice& choice) {
    quiet_ = true;
    harmonics_->setValue(std::clamp(choice.Harmonics, 0, harmonics_->maximum()));
    fejer_->setChecked(choice.Kind == TSeriesKind::Fejer);
    quiet_ = false;
}

void TConvergenceForm::ShowView(TConvergenceView view, const TSeriesChoice& choice) {
    view_ = std::move(view);
    quiet_ = true;
    harmonics_->setMaximum(std::max(view_.M, 0));
    quiet_ = false;
    SetChoice(choice);
    Redraw();
}

// Memory that runs out while a graph is drawn leaves what was drawn, and the graph's own
// message says the picture is not whole.
void TConvergenceForm::DrawGraphs(bool spectrum) {
    try {
        if (spectrum) DrawSpectrum(*graphS_, view_);
        DrawConvergence(*graphC_, view_, Choice().Kind);
    } catch (const std::bad_alloc&) {
        ShowMessage(kMsgCannotDraw);
    }
}

void TConvergenceForm::Redraw() {
    DrawGraphs(true);
    rates_->setText(QString::fromStdString(RatesLine(view_, Choice().Kind)));
}

void TConvergenceForm::ChoiceChanged() {
    if (quiet_) return;
    DrawGraphs(false);
    rates_->setText(QString::fromStdString(RatesLine(view_, Choice().Kind)));
    if (OnChoiceChanged) OnChoiceChanged(Choice());
}
