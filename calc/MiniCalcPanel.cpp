// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/MiniCalcPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include "calc/CalcTexts.h"
#include "calc/MiniCalcCore.h"
#include "numtext/EditRead.h"
#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/qt/Translations.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

// Connects the calculator's fields to the arithmetic core. Each operation reads both operand
// fields, hands the numbers to the core and writes the formatted result, or reports a fault and
// empties the result field. A refused operand ends the operation earlier and leaves the old result
// standing. The list is filled in table order because its item index is what CalcFunction later
// passes to the core.
QString ToQ(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Where the result field is emptied on a fault: the sum empties it before its message box,
// the other operations after the box is closed.
enum class TClearRes { BeforeMessage, AfterMessage };

void ShowFault(const char* message, TClearRes when, QLineEdit* EditRes) {
    if (when == TClearRes::BeforeMessage) EditRes->clear();
    MessageDlg(message, mtInformation, {mbOK}, 0);
    if (when == TClearRes::AfterMessage) EditRes->clear();
}

// Both operands in order; the second is not read when the first is refused.
bool ReadOperands(QLineEdit* EditOp1, QLineEdit* EditOp2, Extended& x, Extended& y) {
    return ReadNumber(EditOp1, x) && ReadNumber(EditOp2, y);
}

// The shared path of the four arithmetic buttons, which differ only in operation, message and the
// moment the result field is emptied.
void CalcOperation(TCalcOperation op, const char* message, TClearRes when, QLineEdit* EditOp1, QLineEdit* EditOp2,
                   QLineEdit* EditRes) {
    Extended x = 0, y = 0, r = 0;
    if (!ReadOperands(EditOp1, EditOp2, x, y)) return;
    // r is meaningful only after a true result, so the fault path must return before the text is
    // set.
    if (!CalcOperationValue(op, x, y, r)) {
        ShowFault(message, when, EditRes);
        return;
    }
    EditRes->setText(ToQ(FloatToStr(r)));
}

}  // namespace

void CalcAdd(QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes) {
    CalcOperation(TCalcOperation::Add, kCalcAddFaultMessage, TClearRes::BeforeMessage, EditOp1, EditOp2, EditRes);
}

void CalcSubtract(QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes) {
    CalcOperation(TCalcOperation::Subtract, kCalcSubtractFaultMessage, TClearRes::AfterMessage, EditOp1, EditOp2,
                  EditRes);
}

void CalcMultiply(QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes) {
    CalcOperation(TCalcOperation::Multiply, kCalcMultiplyFaultMessage, TClearRes::AfterMessage, EditOp1, EditOp2,
                  EditRes);
}

void CalcDivide(QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes) {
    CalcOperation(TCalcOperation::Divide, kCalcDivideFaultMessage, TClearRes::AfterMessage, EditOp1, EditOp2, EditRes);
}

void CalcFunction(int index, QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes) {
    // Tested before the operands are read, so that a press with no item selected neither complains
    // about a field nor touches the result.
    if (index < 0 || index >= kCalcFunctionCount) return;
    Extended x = 0, y = 0, r = 0;
    // Both fields are read for every function, so an invalid second operand stops even a square.
    if (!ReadOperands(EditOp1, EditOp2, x, y)) return;
    if (!CalcFunctionValue(index, x, y, r)) {
        ShowFault(kCalcFunctionFaultMessage, TClearRes::AfterMessage, EditRes);
        return;
    }
    EditRes->setText(ToQ(FloatToStr(r)));  // an infinity by definition shows as "INF" / "-INF"
}

void FillCalcFunctionList(QComboBox* CbBoxSelFunc) {
    CbBoxSelFunc->clear();
    for (std::string_view item : kCalcFunctionItems) CbBoxSelFunc->addItem(ProgramText(item));
    CbBoxSelFunc->setEditable(true);
    // Keeps typed text out of the list, since an extra item would have an index that stands for no
    // function.
    CbBoxSelFunc->setInsertPolicy(QComboBox::NoInsert);
    CbBoxSelFunc->setMaxVisibleItems(12);
    CbBoxSelFunc->setCurrentIndex(0);
}
