// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ConvergenceWindow: the window TConvergenceForm beside the main window (menu "Вычисление"):
// the spectrum lg Cn against n and the error curves of the series against K, two graph
// panels of the main window's kind side by side, the control of the series' harmonics K
// ("все" or 1 ... M), the series kind, the kind drawn beside it, the Gibbs figure's picture,
// and the fitted rates with the Gibbs figures. Two graphs of the fixed size of
// the main window's graphs do not fit one of its tabs, hence a window of its own.

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/Convergence.h"
#include "platform/Dialogs.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class TGraphXY;

class TConvergenceForm : public QWidget {
    Q_OBJECT

public:
    explicit TConvergenceForm(QWidget* parent);
    ~TConvergenceForm() override;

    TGraphXY* GraphS() const { return graphS_; }  // the spectrum
    TGraphXY* GraphC() const { return graphC_; }  // the error curves
    QSpinBox* Harmonics() const { return harmonics_; }
    QComboBox* Kind() const { return kind_; }          // "Ряд:" the series of the approximation
    QComboBox* Compared() const { return compared_; }  // "Рядом:" the kind drawn beside it
    QCheckBox* GibbsPlot() const { return gibbsPlot_; }  // the Gibbs figure against K, not the errors
    QLabel* Rates() const { return rates_; }
    QLabel* Gibbs() const { return gibbs_; }
    TSeriesKind ComparedKind() const;
    void SetComparedKind(TSeriesKind kind);  // draws again
    TConvergenceView& View() { return view_; }
    // "Точные коэффициенты...": the window of the exact coefficients of a polynomial's table
    // (made at its first use), its table and its picture of lg |difference| against n.
    QPushButton* ExactButton() const { return exactButton_; }
    QWidget* ExactWindow();
    QTableView* ExactTable() const { return exactTable_; }
    TGraphXY* GraphE() const { return graphE_; }

    // The series building up (SeriesAnimation): "Показать сборку ряда" plays the frames of the
    // kind shown at each K of the convergence grid in the animation graph (the main window's
    // GraphI), one every kAnimationDelayCentiseconds, through OnChoiceChanged, with the frame's
    // label over the graph's picture; at the end, or when stopped (the button again, a change
    // of K or of the kind, a new view, the window closed), the choice in force before comes
    // back (a change of the user's own stays). "Сохранить сборку ряда..." saves the same frames.
    void SetAnimationGraph(TGraphXY* graph) { animationGraph_ = graph; }
    QPushButton* PlayButton() const { return playButton_; }
    QPushButton* SaveAnimationButton() const { return saveAnimationButton_; }
    QTimer* AnimationTimer() const { return animationTimer_; }
    bool Playing() const { return playing_; }
    // The K the frames step through: the grid of the view's M.
    std::vector<int32_t> AnimationHarmonics() const;
    void PlayAnimation();
    // The timer's tick: the next frame, or the end once the last one has stood its delay.
    void AnimationStep();
    // Ends the play; the choice before it comes back unless keepChoice.
    void StopAnimation(bool keepChoice = false);
    // The label drawn over the animation graph while it plays (null otherwise).
    QLabel* AnimationLabel() const { return animationLabel_.data(); }
    // The save dialog's settings of the animation.
    TFileDialogParams& AnimationDialog() { return animationDialog_; }

    // Shows a new view (after a run) with the choice the window holds; M bounds the control.
    void ShowView(TConvergenceView view, const TSeriesChoice& choice);
    // Sets the controls without telling anyone.
    void SetChoice(const TSeriesChoice& choice);
    // The choice the controls show.
    TSeriesChoice Choice() const;
    // Draws both graphs and the rates from the view as it is.
    void Redraw();

    // Told when the user changes K or the kind.
    std::function<void(const TSeriesChoice& choice)> OnChoiceChanged;
    // Told when the user asks to save the table of the convergence ("Сохранить таблицу
    // сходимости (CSV)…").
    std::function<void()> OnSaveTable;
    QPushButton* SaveTableButton() const { return saveCsvButton_; }
    // The line that says why the spectrum is empty, shown only then.
    QLabel* SpectrumNote() const { return spectrumNote_; }

private:
    void ChoiceChanged();
    void DrawGraphs(bool spectrum);
    void ShowLines();
    void ShowExact();
    void ApplyAnimationChoice(const TSeriesChoice& choice);
    void SaveAnimation();
    void hideEvent(QHideEvent* event) override;

    TGraphXY* graphS_ = nullptr;
    TGraphXY* graphC_ = nullptr;
    QSpinBox* harmonics_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* compared_ = nullptr;
    QCheckBox* gibbsPlot_ = nullptr;
    QLabel* rates_ = nullptr;
    QLabel* gibbs_ = nullptr;
    QPushButton* exactButton_ = nullptr;
    QWidget* exactWindow_ = nullptr;
    QTableView* exactTable_ = nullptr;
    TGraphXY* graphE_ = nullptr;
    TConvergenceView view_;
    bool quiet_ = false;
    TGraphXY* animationGraph_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QPushButton* saveAnimationButton_ = nullptr;
    QPushButton* saveCsvButton_ = nullptr;
    QLabel* spectrumNote_ = nullptr;
    QTimer* animationTimer_ = nullptr;
    QPointer<QLabel> animationLabel_;  // a child of the graph's picture
    bool playing_ = false;
    bool applying_ = false;  // the animation's own change of the choice
    std::vector<int32_t> animationKs_;
    size_t animationAt_ = 0;
    TSeriesChoice animationPrevious_;
    TFileDialogParams animationDialog_;
};
