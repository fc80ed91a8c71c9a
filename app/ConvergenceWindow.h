// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ConvergenceWindow: the window TConvergenceForm beside the main window (menu "Вычисление"):
// the spectrum lg Cn against n and the error curves of the series against K, two graph
// panels of the main window's kind side by side, the control of the series' harmonics K
// ("все" or 1 ... M), Fejér's means, and the fitted rates. Two graphs of the fixed size of
// the main window's graphs do not fit one of its tabs, hence a window of its own.

#include <QWidget>

#include <functional>

#include "app/Convergence.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class TGraphXY;

class TConvergenceForm : public QWidget {
    Q_OBJECT

public:
    explicit TConvergenceForm(QWidget* parent);
    ~TConvergenceForm() override;

    TGraphXY* GraphS() const { return graphS_; }  // the spectrum
    TGraphXY* GraphC() const { return graphC_; }  // the error curves
    QSpinBox* Harmonics() const { return harmonics_; }
    QCheckBox* Fejer() const { return fejer_; }
    QLabel* Rates() const { return rates_; }
    TConvergenceView& View() { return view_; }

    // Shows a new view (after a run) with the choice the window holds; M bounds the control.
    void ShowView(TConvergenceView view, const TSeriesChoice& choice);
    // Sets the controls without telling anyone.
    void SetChoice(const TSeriesChoice& choice);
    // The choice the controls show (the check box: Fejér's means, else the partial sum).
    TSeriesChoice Choice() const;
    // Draws both graphs and the rates from the view as it is.
    void Redraw();

    // Told when the user changes K or the Fejér choice.
    std::function<void(const TSeriesChoice& choice)> OnChoiceChanged;

private:
    void ChoiceChanged();
    void DrawGraphs(bool spectrum);

    TGraphXY* graphS_ = nullptr;
    TGraphXY* graphC_ = nullptr;
    QSpinBox* harmonics_ = nullptr;
    QCheckBox* fejer_ = nullptr;
    QLabel* rates_ = nullptr;
    TConvergenceView view_;
    bool quiet_ = false;
};
