// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SourceWindow: the window TSourceForm beside the main window (menu "Вычисление"): what makes
// the run's table, one of three: the coefficient list, a formula F(X) with a few examples to
// choose from, or a data file chosen in the open dialog; and which series the table is given
// (its own period, or the half-range cosine or sine series). Each source keeps what it holds
// while another is chosen. The main window's menu bar shows the source in force.

#include <QWidget>

#include <functional>
#include <string>

#include "dtf/FourierEngine.h"
#include "run/RunKinds.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
struct TFileDialogParams;

// What the window holds: the source and the texts of the formula and the data file.
struct TSourceChoice {
    TTableSource Source = TTableSource::Coefficients;
    std::string Formula;
    std::string DataFile;  // the path as the open dialog gave it; "" for none
    TDTFExtension Extension = TDTFExtension::Period;  // the series of the table
    bool operator==(const TSourceChoice&) const = default;
};

// The formulas the window offers as examples (text and what it draws), in their order.
struct TFormulaExample {
    const char* Formula;
    const char* Description;
};
extern const TFormulaExample kFormulaExamples[];
extern const int kFormulaExampleCount;

// The line the main window shows of a source: "Таблица: полином P(X)", "Таблица: F(X) = ...",
// "Таблица: файл <name>".
std::string SourceShownText(const TSourceChoice& choice);

class TSourceForm : public QWidget {
    Q_OBJECT

public:
    // dialog: the open dialog's settings the data file is chosen with (kept from one use to
    // the next).
    TSourceForm(QWidget* parent, TFileDialogParams& dialog);

    QRadioButton* Coefficients() const { return coefficients_; }
    QRadioButton* Formula() const { return formula_; }
    QRadioButton* Data() const { return data_; }
    QLineEdit* FormulaEdit() const { return formulaEdit_; }
    QComboBox* Examples() const { return examples_; }
    QToolButton* ChooseData() const { return chooseData_; }
    QLabel* DataFileLabel() const { return dataLabel_; }
    QComboBox* Extension() const { return extension_; }

    TSourceChoice Choice() const { return choice_; }
    // Shows a choice without telling anyone.
    void SetChoice(const TSourceChoice& choice);
    // Told whenever the source, the formula text or the data file changes.
    std::function<void(const TSourceChoice&)> OnChanged;

    // The open dialog for the data file: the file becomes the source. False when cancelled.
    bool ChooseDataFile();

private:
    void Changed();
    void ShowChoice();

    TFileDialogParams& dialog_;
    TSourceChoice choice_;
    bool quiet_ = false;
    QRadioButton* coefficients_ = nullptr;
    QRadioButton* formula_ = nullptr;
    QRadioButton* data_ = nullptr;
    QLineEdit* formulaEdit_ = nullptr;
    QComboBox* examples_ = nullptr;
    QToolButton* chooseData_ = nullptr;
    QLabel* dataLabel_ = nullptr;
    QComboBox* extension_ = nullptr;
};
