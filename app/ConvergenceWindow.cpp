// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConvergenceWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <new>
#include <utility>

#include "app/AppTexts.h"
#include "app/RunGraphs.h"
#include "app/SeriesAnimation.h"
#include "graph/GraphTexts.h"
#include "graph/GraphXY.h"
#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/qt/ComboBoxIndex.h"
#include "platform/qt/Translations.h"

namespace {

// Places in pixels: two graph hosts of the main window's size side by side under a row of
// controls, the legend and the rates below them across the window, and the buttons of the
// series building up under them.
constexpr int kHostWidth = kGraphHostWidth;
constexpr int kHostHeight = kGraphHostHeight;
constexpr int kMargin = 8;
constexpr int kTop = 40;
// Two hosts and three margins: left, between and right.
constexpr int kWidth = 2 * kHostWidth + 3 * kMargin;
// The 67 pixels hold three labels of height 17 at offsets 6, 25 and 44. The last ends at 61, which
// leaves 6 pixels above the buttons.
constexpr int kButtonsTop = kTop + kHostHeight + 67;
// Buttons of height 24 and 6 pixels under them.
constexpr int kHeight = kButtonsTop + 30;

QFrame* Host(QWidget* parent, const char* name, int left) {
    auto* host = new QFrame(parent);
    host->setObjectName(QString::fromLatin1(name));
    host->setGeometry(left, kTop, kHostWidth, kHostHeight);
    host->setFrameShape(QFrame::Panel);
    host->setFrameShadow(QFrame::Raised);
    return host;
}

// Adds the items in index order, so the current item's position is the kind's index, which Choice
// and ComparedKind rely on. StrongFocus takes the focus by Tab or click but not by the wheel, and
// the filter sees the combo's events before the combo does.
QComboBox* KindCombo(QWidget* parent, const char* name, QObject* wheelGuard) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    for (size_t k = 0; k < kSeriesKindCount; ++k) combo->addItem(ProgramText(kSeriesKindItems[k]));
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->installEventFilter(wheelGuard);
    return combo;
}

// The rows of the exact coefficients, formed as the table shows them (a table of 65537 rows
// formats only those on the screen).
class TExactModel : public QAbstractTableModel {
public:
    // Keeps a reference to the form's view, not a copy. ShowView assigns into that same object, so
    // the reference stays good, but the table has to be told through Reset.
    TExactModel(QObject* parent, const TConvergenceView& view) : QAbstractTableModel(parent), view_(view) {}
    // Makes the attached table ask again for the row count and the cells after the view has
    // changed.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // The table is flat, so a valid parent, which means a cell, has no rows beneath it. Without
    // valid exact coefficients there are no rows either.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || !view_.Exact.Valid ? 0 : static_cast<int>(view_.Exact.An.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const auto n = static_cast<size_t>(index.row());
        const TExactView& e = view_.Exact;
        // The rows are counted by An, while the exact values come from another array; a row beyond
        // either one shows blank cells.
        if (n >= e.An.size() || n >= e.Series.Harmonics.size()) return {};
        const TDTFHarmonic& h = e.Series.Harmonics[n];
        switch (index.column()) {
        case 0: return QString::number(index.row());
        case 1: return QString::fromStdString(FloatToStr(h.An));
        case 2: return QString::fromStdString(FloatToStr(h.Bn));
        // The computed coefficient minus the exact one, so a positive figure means the computed
        // value is too large.
        case 3: return QString::fromStdString(FloatToStr(e.An[n] - h.An));
        case 4: return QString::fromStdString(FloatToStr(e.Bn[n] - h.Bn));
        default: return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Other roles and the vertical header get an empty value; the bound of 5 matches
        // columnCount and the list of titles.
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 5) return {};
        return ProgramText(kExactColumnTitles[section]);
    }

private:
    const TConvergenceView& view_;
};

}  // namespace

// Qt::Window makes this a window of its own although it has a parent, which still owns and deletes
// it. The buttons that need a computed view start disabled, and ShowView enables them.
TConvergenceForm::TConvergenceForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ConvergenceForm"));
    setWindowTitle(ProgramText(kConvergenceWindowTitle));
    setFixedSize(kWidth, kHeight);

    auto* label = new QLabel(ProgramText(kHarmonicsChoiceLabel), this);
    label->setObjectName(QStringLiteral("LabelHarmonics"));
    label->setGeometry(kMargin, 12, 136, 17);
    harmonics_ = new QSpinBox(this);
    harmonics_->setObjectName(QStringLiteral("SpinHarmonics"));
    harmonics_->setGeometry(kMargin + 140, 9, 81, 22);
    harmonics_->setRange(0, 0);  // 0 is "все"; a run sets the top to its M
    harmonics_->setSpecialValueText(ProgramText(kAllHarmonicsItem));
    // Without tracking, the value is announced when the entry is finished. Typing 125 would
    // otherwise report 1 and 12 as choices on the way.
    harmonics_->setKeyboardTracking(false);
    auto* wheelGuard = new TFocusedWheelOnly(this);
    auto* kindLabel = new QLabel(ProgramText(kSeriesKindLabel), this);
    kindLabel->setObjectName(QStringLiteral("LabelKind"));
    kindLabel->setGeometry(kMargin + 240, 12, 32, 17);
    kind_ = KindCombo(this, "ComboBoxKind", wheelGuard);
    kind_->setGeometry(kMargin + 274, 9, 190, 22);
    auto* comparedLabel = new QLabel(ProgramText(kComparedKindLabel), this);
    comparedLabel->setObjectName(QStringLiteral("LabelCompared"));
    comparedLabel->setGeometry(kMargin + 480, 12, 56, 17);
    compared_ = KindCombo(this, "ComboBoxCompared", wheelGuard);
    compared_->setGeometry(kMargin + 538, 9, 190, 22);
    gibbsPlot_ = new QCheckBox(ProgramText(kGibbsPlotCheckText), this);
    gibbsPlot_->setObjectName(QStringLiteral("CheckBoxGibbs"));
    gibbsPlot_->setGeometry(kMargin + 744, 11, 190, 17);
    exactButton_ = new QPushButton(ProgramText(kExactButtonText), this);
    exactButton_->setObjectName(QStringLiteral("ButtonExact"));
    exactButton_->setGeometry(kWidth - kMargin - 170, 8, 170, 24);
    // ExactWindow has to come first, because ShowExact does nothing until that window exists.
    connect(exactButton_, &QPushButton::clicked, this, [this] {
        QWidget* window = ExactWindow();
        window->show();
        window->raise();
        ShowExact();
    });
    auto* legend = new QLabel(ProgramText(kConvergenceLegend), this);
    legend->setObjectName(QStringLiteral("LabelLegend"));
    legend->setGeometry(kMargin, kTop + kHostHeight + 6, kWidth - 2 * kMargin, 17);
    rates_ = new QLabel(this);
    rates_->setObjectName(QStringLiteral("LabelRates"));
    rates_->setGeometry(kMargin, kTop + kHostHeight + 25, kWidth - 2 * kMargin, 17);
    gibbs_ = new QLabel(this);
    gibbs_->setObjectName(QStringLiteral("LabelGibbs"));
    gibbs_->setGeometry(kMargin, kTop + kHostHeight + 44, kWidth - 2 * kMargin, 17);

    playButton_ = new QPushButton(ProgramText(kPlayAnimationText), this);
    playButton_->setObjectName(QStringLiteral("ButtonPlay"));
    playButton_->setGeometry(kMargin, kButtonsTop, 190, 24);
    playButton_->setEnabled(false);
    saveAnimationButton_ = new QPushButton(ProgramText(kSaveAnimationText), this);
    saveAnimationButton_->setObjectName(QStringLiteral("ButtonSaveAnimation"));
    saveAnimationButton_->setGeometry(2 * kMargin + 190, kButtonsTop, 190, 24);
    saveAnimationButton_->setEnabled(false);
    saveCsvButton_ = new QPushButton(ProgramText(kSaveConvergenceCsvText), this);
    saveCsvButton_->setObjectName(QStringLiteral("ButtonSaveConvergenceCsv"));
    saveCsvButton_->setGeometry(3 * kMargin + 380, kButtonsTop, 250, 24);
    saveCsvButton_->setEnabled(false);
    // Calling an empty std::function throws, so the click does nothing while no handler is set.
    connect(saveCsvButton_, &QPushButton::clicked, this, [this] {
        if (OnSaveTable) OnSaveTable();
    });
    animationTimer_ = new QTimer(this);
    animationTimer_->setObjectName(QStringLiteral("TimerAnimation"));
    // Centiseconds to the milliseconds QTimer takes: 50 would become 500.
    animationTimer_->setInterval(kAnimationDelayCentiseconds * 10);
    connect(animationTimer_, &QTimer::timeout, this, [this] { AnimationStep(); });
    connect(playButton_, &QPushButton::clicked, this, [this] {
        if (playing_)
            StopAnimation();
        else
            PlayAnimation();
    });
    connect(saveAnimationButton_, &QPushButton::clicked, this, [this] { SaveAnimation(); });

    QFrame* spectrumHost = Host(this, "PanelS", kMargin);
    graphS_ = TGraphXY::Create(spectrumHost);
    // Why the spectrum shows nothing, where it does not.
    spectrumNote_ = new QLabel(ProgramText(kSpectrumEmptyText), spectrumHost);
    spectrumNote_->setObjectName(QStringLiteral("LabelSpectrumEmpty"));
    spectrumNote_->setWordWrap(true);
    spectrumNote_->setAlignment(Qt::AlignCenter);
    // A box 60 high placed 30 above the middle is centred in the host, with 40 pixels free on the
    // left and right.
    spectrumNote_->setGeometry(40, kHostHeight / 2 - 30, kHostWidth - 80, 60);
    spectrumNote_->hide();
    graphS_->SetTitle(kSpectrumGraphTitle);
    graphC_ = TGraphXY::Create(Host(this, "PanelC", 2 * kMargin + kHostWidth));
    graphC_->SetTitle(kConvergenceGraphTitle);

    // Connected after the controls and graphs are made: filling a combo already moves its index
    // from -1 to 0, and the handlers draw on graphC_.
    connect(harmonics_, &QSpinBox::valueChanged, this, [this] { ChoiceChanged(); });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { ChoiceChanged(); });
    // The compared kind is not part of the choice, so OnChoiceChanged is not told and a running
    // animation goes on.
    connect(compared_, &QComboBox::currentIndexChanged, this, [this] {
        DrawGraphs(false);
        ShowLines();
    });
    // The rates and Gibbs lines do not depend on this box, so only the picture is drawn again.
    connect(gibbsPlot_, &QCheckBox::toggled, this, [this] {
        DrawGraphs(false);
    });
}

TConvergenceForm::~TConvergenceForm() {
    // Nothing is told any more: the main window goes with this window.
    animationTimer_->stop();
    // Ends the play directly, since StopAnimation would put the old choice back and call
    // OnChoiceChanged.
    playing_ = false;
    // The label is a child of the other graph's picture, so it would not go with this window. The
    // QPointer is null if the picture went first and took the label along.
    if (animationLabel_) delete animationLabel_.data();
    graphS_->Destroy();
    graphC_->Destroy();
    // Null when the exact window was never asked for.
    if (graphE_) graphE_->Destroy();
}

// Makes the window at the first call and returns the same one afterwards. It is a child of this
// form, so it is deleted with it.
QWidget* TConvergenceForm::ExactWindow() {
    if (!exactWindow_) {
        exactWindow_ = new QWidget(this, Qt::Window);
        exactWindow_->setObjectName(QStringLiteral("ExactForm"));
        exactWindow_->setWindowTitle(ProgramText(kExactWindowTitle));
        // Carries the attribute over, so that when this form is kept off the screen the second
        // window is too.
        exactWindow_->setAttribute(Qt::WA_DontShowOnScreen, testAttribute(Qt::WA_DontShowOnScreen));
        constexpr int kTableWidth = 560;
        exactWindow_->setFixedSize(kTableWidth + kHostWidth + 3 * kMargin, kHostHeight + 2 * kMargin);
        exactTable_ = new QTableView(exactWindow_);
        exactTable_->setObjectName(QStringLiteral("TableExact"));
        exactTable_->setGeometry(kMargin, kMargin, kTableWidth, kHostHeight);
        // The table owns the model, and the model reads the form's view_ in place.
        exactTable_->setModel(new TExactModel(exactTable_, view_));
        exactTable_->verticalHeader()->hide();
        exactTable_->horizontalHeader()->setStretchLastSection(true);
        auto* host = new QFrame(exactWindow_);
        host->setObjectName(QStringLiteral("PanelE"));
        host->setGeometry(2 * kMargin + kTableWidth, kMargin, kHostWidth, kHostHeight);
        host->setFrameShape(QFrame::Panel);
        host->setFrameShadow(QFrame::Raised);
        graphE_ = TGraphXY::Create(host);
        graphE_->SetTitle(kExactGraphTitle);
    }
    return exactWindow_;
}

// The exact coefficients' table and picture from the view (when their window exists); a
// table that is no polynomial's shows none.
void TConvergenceForm::ShowExact() {
    if (!exactWindow_) return;
    // The cast holds because ExactWindow gives the table a TExactModel and no other model is set
    // here.
    static_cast<TExactModel*>(exactTable_->model())->Reset();
    try {
        // Cleared before the test, so a view without exact coefficients does not leave the
        // previous picture standing.
        graphE_->ClearGraph();
        if (view_.Exact.Valid && view_.Exact.DifferenceCurve.size() > 1)
            graphE_->PlotCurve(view_.Exact.DifferenceCurve, kSpectrumColor);
    } catch (const std::bad_alloc&) {
        ShowMessage(kMsgCannotDraw);
    }
}

// Reads the controls each time, so no second copy of the choice has to be kept in step. A K of 0
// stands for the whole series.
TSeriesChoice TConvergenceForm::Choice() const {
    return {harmonics_->value(), KindOfIndex<TSeriesKind>(ComboItemIndex(kind_), static_cast<int>(kSeriesKindCount))};
}

TSeriesKind TConvergenceForm::ComparedKind() const {
    return KindOfIndex<TSeriesKind>(ComboItemIndex(compared_), static_cast<int>(kSeriesKindCount));
}

void TConvergenceForm::SetComparedKind(TSeriesKind kind) {
    compared_->setCurrentIndex(static_cast<int>(SeriesKindIndex(kind)));  // draws again when it changes
}

// quiet_ makes ChoiceChanged return at once, so setting the controls from code is not reported as
// the user's act. K is cut to the control's present maximum: 50 with a maximum of 20 becomes 20.
// The lines are renewed here, but the pictures are left to the caller.
void TConvergenceForm::SetChoice(const TSeriesChoice& choice) {
    quiet_ = true;
    harmonics_->setValue(std::clamp(choice.Harmonics, 0, harmonics_->maximum()));
    kind_->setCurrentIndex(static_cast<int>(SeriesKindIndex(choice.Kind)));
    quiet_ = false;
    ShowLines();
}

// The play is stopped first, while the old view is in force, because that puts the earlier choice
// back and tells the listener. The control's maximum then has to be set before SetChoice, which
// cuts K to it.
void TConvergenceForm::ShowView(TConvergenceView view, const TSeriesChoice& choice) {
    StopAnimation();
    view_ = std::move(view);
    // Frames need at least one harmonic, whereas the table can be saved from a valid view with M =
    // 0.
    const bool frames = view_.Valid && view_.M >= 1;
    playButton_->setEnabled(frames);
    saveAnimationButton_->setEnabled(frames);
    saveCsvButton_->setEnabled(view_.Valid);
    spectrumNote_->setVisible(view_.Valid && view_.Spectrum.size() < 2);
    if (spectrumNote_->isVisible()) spectrumNote_->raise();
    // Lowering the maximum can move the value: K = 30 with a new M of 10 becomes 10. Unless
    // silenced, that would be reported as a choice of the user.
    quiet_ = true;
    harmonics_->setMaximum(std::max(view_.M, 0));
    quiet_ = false;
    SetChoice(choice);
    Redraw();
    ShowExact();
}

// Memory that runs out while a graph is drawn leaves what was drawn, and the graph's own
// message says the picture is not whole.
void TConvergenceForm::DrawGraphs(bool spectrum) {
    try {
        // The spectrum does not depend on K or on the kinds, so a change of a control skips it.
        if (spectrum) DrawSpectrum(*graphS_, view_);
        const bool gibbs = gibbsPlot_->isChecked();
        graphC_->SetTitle(gibbs ? kGibbsGraphTitle : kConvergenceGraphTitle);
        // The K the approximation shows ("все": M) is marked on the curves.
        const int32_t K = Choice().Harmonics == kAllHarmonics ? view_.M : std::min(Choice().Harmonics, view_.M);
        // The compared kind is passed as first, so its curves are drawn last, over those of the
        // chosen kind. With M = 64, both the whole series and K = 64 are marked at lg 64, about
        // 1.81; with M = 0 there is no mark.
        DrawConvergence(*graphC_, view_, ComparedKind(), Choice().Kind,
                        gibbs ? TConvergencePlot::Gibbs : TConvergencePlot::Errors, K);
    } catch (const std::bad_alloc&) {
        ShowMessage(kMsgCannotDraw);
    }
}

// The Gibbs line depends on K as well as on the kinds; the rates depend on the kinds alone.
void TConvergenceForm::ShowLines() {
    const TSeriesChoice choice = Choice();
    rates_->setText(QString::fromStdString(RatesLine(view_, ComparedKind(), choice.Kind)));
    gibbs_->setText(QString::fromStdString(GibbsLine(view_, choice.Harmonics, ComparedKind(), choice.Kind)));
}

void TConvergenceForm::Redraw() {
    DrawGraphs(true);
    ShowLines();
}

// Reached by changes of K or of the kind; those made by SetChoice and by the animation stop at
// quiet_. The listener is told last, when this window already shows the new choice.
void TConvergenceForm::ChoiceChanged() {
    if (quiet_) return;
    StopAnimation(true);  // the user's own choice stays
    DrawGraphs(false);
    ShowLines();
    if (OnChoiceChanged) OnChoiceChanged(Choice());
}

// ---- The series building up -------------------------------------------------------------

std::vector<int32_t> TConvergenceForm::AnimationHarmonics() const {
    // The leading colons call the free function; without them the member of the same name would be
    // found. A view that is not valid gives an empty list.
    return view_.Valid ? ::AnimationHarmonics(view_.M) : std::vector<int32_t>{};
}

// SetChoice is silent, so the listener has to be told here. Both playing and saving set their
// frames this way.
void TConvergenceForm::ApplyAnimationChoice(const TSeriesChoice& choice) {
    SetChoice(choice);
    if (OnChoiceChanged) OnChoiceChanged(choice);
}

void TConvergenceForm::PlayAnimation() {
    if (playing_ || !animationGraph_) return;
    animationKs_ = AnimationHarmonics();
    if (animationKs_.empty()) {
        MessageDlg(kAnimationNoFramesMessage, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, 0);
        return;
    }
    // Kept before the first frame replaces the choice: StopAnimation returns to it, and the frames
    // take their kind from it.
    animationPrevious_ = Choice();
    animationAt_ = 0;
    // Has to be set before AnimationStep, which returns at once when nothing is playing.
    playing_ = true;
    playButton_->setText(ProgramText(kStopAnimationText));
    AnimationStep();  // the first frame at once, each next one a delay later
    // The first step may already have ended the play, for instance when the graph has no picture;
    // the timer must then stay off.
    if (playing_) animationTimer_->start();
}

// The next frame, or the end after the last one has stood its delay.
void TConvergenceForm::AnimationStep() {
    // If the listener lets the event loop run while a frame is applied, a tick arriving meanwhile
    // is dropped and does not start a frame inside another.
    if (!playing_ || applying_) return;
    // With three K, the call from PlayAnimation shows the first frame and two ticks show the
    // others. The third tick finds the position at 3 and ends the play.
    if (animationAt_ >= animationKs_.size() || !animationGraph_ || !animationGraph_->Image()) {
        StopAnimation();
        return;
    }
    const TSeriesChoice choice{animationKs_[animationAt_++], animationPrevious_.Kind};
    applying_ = true;
    ApplyAnimationChoice(choice);
    applying_ = false;
    // The listener ran in between and may have stopped the play or removed the picture; the label
    // would then be left over a graph that is not playing.
    if (!playing_ || !animationGraph_->Image()) return;
    // The frame's label over the picture, its pixels those of the saved frames.
    const std::string label = ::AnimationLabel(choice);
    // Made once and reused for later frames. If the picture was deleted, the QPointer has become
    // null and a new label is made on the present picture.
    if (!animationLabel_) {
        animationLabel_ = new QLabel(animationGraph_->Image());
        animationLabel_->setObjectName(QStringLiteral("LabelAnimation"));
    }
    animationLabel_->setPixmap(QPixmap::fromImage(AnimationLabelImage(label)));
    animationLabel_->setGeometry(AnimationLabelRect(label));
    animationLabel_->show();
    animationLabel_->raise();
}

// Does nothing when not playing, so callers need not ask first. playing_ is cleared before the
// choice is put back, because the listener called there may lead here again.
void TConvergenceForm::StopAnimation(bool keepChoice) {
    if (!playing_) return;
    playing_ = false;
    animationTimer_->stop();
    if (animationLabel_) animationLabel_->hide();
    playButton_->setText(ProgramText(kPlayAnimationText));
    if (!keepChoice) ApplyAnimationChoice(animationPrevious_);
}

// Stopping first puts the user's own choice back, so previous holds that choice and not the K of a
// frame that happened to be showing.
void TConvergenceForm::SaveAnimation() {
    StopAnimation();
    if (!animationGraph_) return;
    const TSeriesChoice previous = Choice();
    SaveSeriesAnimation(animationDialog_, *animationGraph_, AnimationHarmonics(), previous.Kind, 1, previous,
                        [this](const TSeriesChoice& choice) { ApplyAnimationChoice(choice); });
}

// Closing the window hides it, so the play ends here and the main window gets back the choice from
// before it.
void TConvergenceForm::hideEvent(QHideEvent* event) {
    StopAnimation();
    QWidget::hideEvent(event);
}
