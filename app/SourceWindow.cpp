// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SourceWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "app/AppTexts.h"
#include "platform/Dialogs.h"
#include "platform/Language.h"
#include "poly/Polynomial.h"
#include "platform/qt/Translations.h"

// The square wave, the sawtooth, |X|, the rectified sine, the triangle wave and a piecewise
// polynomial, each in one line; ";" separates arguments under either decimal separator.
const TFormulaExample kFormulaExamples[] = {
    {"sign(X)", "прямоугольная волна на [-1; 1]"},
    {"X", "пила на [-pi; pi]"},
    {"abs(X)", "|X|"},
    {"abs(sin(X))", "выпрямленный синус"},
    {"abs(mod(X; 2) - 1)", "треугольная волна с периодом 2"},
    {"if(X < 0; -X^2; X^3)", "кусочный полином"},
    {"exp(X)", "экспонента"},
};
// Counted here, where the array's length is known; the header declares it without one, so users of
// the header need this constant to bound an index.
const int kFormulaExampleCount = static_cast<int>(std::size(kFormulaExamples));

namespace {

// The window's size is fixed and every control is placed by hand from these values, so a new row
// means moving the ones below it and raising kHeight.
constexpr int kWidth = 520;
constexpr int kHeight = 206;
constexpr int kMargin = 8;

}  // namespace

std::string SourceShownText(const TSourceChoice& choice) {
    std::string text = kSourceShownHead;
    switch (choice.Source) {
    case TTableSource::Coefficients: text += kSourceShownCoefficients; break;
    case TTableSource::Formula: text += kSourceShownFormula + choice.Formula; break;
    case TTableSource::Data:
        // Only the file's name is shown, without its folder; an empty path gives the "no file"
        // text.
        text += kSourceShownData + (choice.DataFile.empty() ? std::string(kNoDataFileText) : FileNameOnly(choice.DataFile));
        break;
    }
    // Period is the ordinary case and adds nothing. The enum value indexes the table, so both must
    // keep one order.
    if (choice.Extension != TDTFExtension::Period) text += kExtensionShownTexts[static_cast<int>(choice.Extension)];
    // Translation comes last and is given the assembled line, with the formula or the file name
    // already in it.
    return Translated(text);
}

// Qt::Window makes this a window of its own although it has a parent, which still deletes it. The
// dialog settings are kept by reference and must outlive the form.
TSourceForm::TSourceForm(QWidget* parent, TFileDialogParams& dialog) : QWidget(parent, Qt::Window), dialog_(dialog) {
    setObjectName(QStringLiteral("SourceForm"));
    setWindowTitle(ProgramText(kSourceWindowTitle));
    setFixedSize(kWidth, kHeight);

    auto* group = new QButtonGroup(this);
    coefficients_ = new QRadioButton(ProgramText(kSourceCoefficientsText), this);
    coefficients_->setObjectName(QStringLiteral("RadioSourceCoeffs"));
    coefficients_->setGeometry(kMargin, 10, kWidth - 2 * kMargin, 18);
    formula_ = new QRadioButton(ProgramText(kSourceFormulaText), this);
    formula_->setObjectName(QStringLiteral("RadioSourceFormula"));
    formula_->setGeometry(kMargin, 38, 110, 18);
    formulaEdit_ = new QLineEdit(this);
    formulaEdit_->setObjectName(QStringLiteral("EditFormula"));
    formulaEdit_->setGeometry(kMargin + 116, 36, kWidth - 2 * kMargin - 116, 22);
    auto* examplesLabel = new QLabel(ProgramText(kSourceExamplesLabel), this);
    examplesLabel->setGeometry(kMargin + 20, 66, 90, 18);
    examples_ = new QComboBox(this);
    examples_->setObjectName(QStringLiteral("CmbBoxFormulaExamples"));
    examples_->setGeometry(kMargin + 116, 64, kWidth - 2 * kMargin - 116, 22);
    for (const TFormulaExample& e : kFormulaExamples)
        examples_->addItem(QString::fromUtf8(e.Formula) + QStringLiteral("   — ") + ProgramText(e.Description));
    // No example is selected at first, since none has been put into the formula field.
    examples_->setCurrentIndex(-1);
    data_ = new QRadioButton(ProgramText(kSourceDataText), this);
    data_->setObjectName(QStringLiteral("RadioSourceData"));
    data_->setGeometry(kMargin, 100, 110, 18);
    dataLabel_ = new QLabel(this);
    dataLabel_->setObjectName(QStringLiteral("StaticTextDataFile"));
    dataLabel_->setGeometry(kMargin + 116, 100, kWidth - 2 * kMargin - 116 - 90, 18);
    chooseData_ = new QToolButton(this);
    chooseData_->setObjectName(QStringLiteral("SpButChooseData"));
    chooseData_->setText(ProgramText(kSourceChooseDataText));
    chooseData_->setGeometry(kWidth - kMargin - 84, 97, 84, 24);
    auto* hint = new QLabel(ProgramText(kSourceDataHint), this);
    hint->setObjectName(QStringLiteral("LabelDataHint"));
    hint->setGeometry(kMargin + 20, 128, kWidth - 2 * kMargin - 20, 36);
    hint->setWordWrap(true);
    // The group makes the three buttons exclusive: checking one unchecks the others.
    for (QRadioButton* b : {coefficients_, formula_, data_}) group->addButton(b);
    auto* extensionLabel = new QLabel(ProgramText(kExtensionLabel), this);
    extensionLabel->setGeometry(kMargin, 174, 110, 18);
    extension_ = new QComboBox(this);
    extension_->setObjectName(QStringLiteral("CmbBoxExtension"));
    extension_->setGeometry(kMargin + 116, 172, kWidth - 2 * kMargin - 116, 22);
    for (int i = 0; i < kExtensionCount; ++i) extension_->addItem(ProgramText(kExtensionItems[i]));

    // Filling the controls before the signals are connected means that construction reports no
    // change.
    ShowChoice();
    connect(coefficients_, &QRadioButton::toggled, this, [this](bool on) {
        // A switch makes two buttons emit toggled, one going off and one going on; testing on
        // handles it once. quiet_ filters out the switches that ShowChoice makes itself.
        if (on && !quiet_) choice_.Source = TTableSource::Coefficients, Changed();
    });
    connect(formula_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !quiet_) choice_.Source = TTableSource::Formula, Changed();
    });
    connect(data_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on || quiet_) return;
        // A data source needs its file: without one the dialog asks for it first.
        if (choice_.DataFile.empty() && !ChooseDataFile()) {
            // The click has already moved the mark to the data button, while choice_ still holds
            // the old source; showing it again moves the mark back.
            ShowChoice();
            return;
        }
        // When a path is already held, the dialog is not opened and the click merely returns to
        // that file.
        choice_.Source = TTableSource::Data;
        Changed();
    });
    // textEdited comes from the user's typing and not from setText, so quiet_ need not be tested.
    // Typing also makes the formula the source, whichever button was checked.
    connect(formulaEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        choice_.Formula = text.toStdString();
        choice_.Source = TTableSource::Formula;
        ShowChoice();
        Changed();
    });
    // activated fires even when the same item is picked again, so an example can be restored after
    // its text was edited. The index is that of kFormulaExamples, as the items were added in its
    // order.
    connect(examples_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= kFormulaExampleCount) return;
        choice_.Formula = kFormulaExamples[index].Formula;
        choice_.Source = TTableSource::Formula;
        ShowChoice();
        Changed();
    });
    connect(chooseData_, &QToolButton::clicked, this, [this] { ChooseDataFile(); });
    // Unlike activated, this signal also follows setCurrentIndex, hence the test of quiet_. The
    // index is cast straight to the enum, so kExtensionItems must follow the order of
    // TDTFExtension.
    connect(extension_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (quiet_ || index < 0 || index >= kExtensionCount) return;
        choice_.Extension = static_cast<TDTFExtension>(index);
        Changed();
    });
}

void TSourceForm::SetChoice(const TSourceChoice& choice) {
    // OnChanged is not called, so a caller can set the choice from its own handler without
    // starting a loop.
    choice_ = choice;
    ShowChoice();
}

void TSourceForm::ShowChoice() {
    // While this is set, the toggled and currentIndexChanged handlers ignore what the calls below
    // cause. It must be cleared at the end, or later clicks on the buttons would be lost.
    quiet_ = true;
    // An exclusive group does not let its checked button be unchecked directly, so of these three
    // calls it is the one passing true that moves the mark.
    coefficients_->setChecked(choice_.Source == TTableSource::Coefficients);
    formula_->setChecked(choice_.Source == TTableSource::Formula);
    data_->setChecked(choice_.Source == TTableSource::Data);
    const QString formula = QString::fromStdString(choice_.Formula);
    // setText puts the cursor at the end, so it is skipped when the text is already equal. Without
    // this test, typing in the middle of a formula would throw the cursor to the end after each
    // key.
    if (formulaEdit_->text() != formula) formulaEdit_->setText(formula);
    dataLabel_->setText(QString::fromStdString(choice_.DataFile.empty() ? Translated(kNoDataFileText)
                                                                        : FileNameOnly(choice_.DataFile)));
    // The label shows the bare name; the tooltip gives the full path.
    dataLabel_->setToolTip(QString::fromStdString(choice_.DataFile));
    extension_->setCurrentIndex(static_cast<int>(choice_.Extension));
    quiet_ = false;
}

bool TSourceForm::ChooseDataFile() {
    dialog_.Filter = kDataFileFilter;
    // Cancelling returns before choice_ is touched, so the former file and source stay in force.
    if (!ExecuteOpenDialog(dialog_)) return false;
    choice_.DataFile = dialog_.FileName;
    choice_.Source = TTableSource::Data;
    // The controls are brought up to date before OnChanged is called, so a handler that looks at
    // the form finds it matching the choice.
    ShowChoice();
    Changed();
    return true;
}

void TSourceForm::Changed() {
    // Calling an empty std::function throws, so a form with no listener is tested for here.
    if (OnChanged) OnChanged(choice_);
}
