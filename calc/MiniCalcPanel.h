// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mini calculator of the main window: two operand fields, a result field, the four
// arithmetic buttons and the function list. Every press reads both operands afresh with
// ReadNumber and overwrites the result field; a fault shows its message and empties it.

class QComboBox;
class QLineEdit;

// EditRes := EditOp1 + EditOp2 (and -, *, /).
void CalcAdd(QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes);
void CalcSubtract(QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes);
void CalcMultiply(QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes);
void CalcDivide(QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes);

// EditRes := the function of item `index` of the function list at EditOp1 (and EditOp2 for
// the power). An index outside 0 ... 29 (no item selected) does nothing.
void CalcFunction(int index, QLineEdit* EditOp1, QLineEdit* EditOp2, QLineEdit* EditRes);

// Fills the function list with its thirty items, 12 rows visible when dropped down, item 0
// selected; typed text is never added as an item.
void FillCalcFunctionList(QComboBox* CbBoxSelFunc);

#include "platform/qt/ComboBoxIndex.h"
