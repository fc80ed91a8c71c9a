// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coefficient tools of the main window: editing the coefficient list, evaluating it at
// the X field, the coefficient file and the Maclaurin lists. Free routines over the
// window's controls; the window's handlers only call them.

#include <string>

#include "platform/Dialogs.h"
#include "platform/Types.h"
#include "poly/Polynomial.h"
#include "platform/qt/ComboBoxIndex.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The texts of the list box in order (UTF-8), and the list box filled with texts (no item
// selected afterwards).
TCoeffTexts CoefficientTexts(const QListWidget* ListBoxCoeff);
void SetCoefficientTexts(QListWidget* ListBoxCoeff, const TCoeffTexts& texts);
// The row of the selected item, or -1 when no item is selected.
int SelectedCoefficientRow(const QListWidget* ListBoxCoeff);

// Count text := number of texts; highest-power text := that number less one, "0" for an
// empty list.
void UpdateCoeffInfo(QListWidget* ListBoxCoeff, QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower);
// Appends the text of EditCoeff, exactly as typed, as the coefficient of the next power.
// A blank field: the information box kSetCoefficientFirstMessage (button mbYes); a text
// that is not a number: ReadCoefficient's color and message. The list is then unchanged.
void AddCoefficient(QLineEdit* EditCoeff, QListWidget* ListBoxCoeff, QLabel* StaticTextCoffCount,
                    QLabel* StaticTextMaxPower);
// Shows the selected text in EditCoeff and its power in StaticTextCoeffPower.
void ShowSelectedCoefficient(QLineEdit* EditCoeff, QLabel* StaticTextCoeffPower, QListWidget* ListBoxCoeff);
// Replaces the selected text by the text of EditCoeff when that reads as a number.
void ChangeCoefficient(QLineEdit* EditCoeff, QListWidget* ListBoxCoeff);
// Deletes the selected text (later texts move one power down); empties EditCoeff and
// StaticTextCoeffPower; no item is selected afterwards.
void DeleteCoefficient(QLineEdit* EditCoeff, QLabel* StaticTextCoeffPower, QListWidget* ListBoxCoeff,
                       QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower);

// Appends the items of a pasted text (SplitPastedCoefficients) as the next powers, all or
// none: no item gives kPasteNoCoefficientsMessage, an item that is not a number names it
// (its number from 1 and its text), and a list the memory cannot hold gives the list's
// memory message; the list is then unchanged. True when pasted.
bool PasteCoefficients(const std::string& text, QListWidget* ListBoxCoeff, QLabel* StaticTextCoffCount,
                       QLabel* StaticTextMaxPower);
// Empties the list and the field of the selected power.
void ClearCoefficients(QLabel* StaticTextCoeffPower, QListWidget* ListBoxCoeff, QLabel* StaticTextCoffCount,
                       QLabel* StaticTextMaxPower);

// Reads X from EditX and shows P(X) of the list in EditPolinom ("ERROR" when the
// evaluation fails; EditPolinom unchanged when EditX is not a number).
void CalcPolynomialAtX(QLineEdit* EditX, QLineEdit* EditPolinom, QListWidget* ListBoxCoeff);

// The coefficient file. OpenDialog1 / SaveDialog1 are the window's dialog settings, kept
// from one use to the next (the last chosen name stays proposed by the open dialog).
// Load: the file is read completely before the list is replaced; a file that cannot be read
// gives its message and leaves the list, its count texts and the file-name text as they were.
void LoadCoefficients(TFileDialogParams& OpenDialog1, QListWidget* ListBoxCoeff, QLabel* StaticTextFileName,
                      QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower);
void SaveCoefficients(TFileDialogParams& SaveDialog1, QListWidget* ListBoxCoeff, QLabel* StaticTextFileName);
// The load of a file chosen without the dialog (the command line, a dropped file): what
// LoadCoefficients does once the dialog has given the name.
void LoadCoefficientFile(const std::string& path, QListWidget* ListBoxCoeff, QLabel* StaticTextFileName,
                         QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower);
// The same with dialog settings of their own.
void LoadCoefficients(QListWidget* ListBoxCoeff, QLabel* StaticTextFileName, QLabel* StaticTextCoffCount,
                      QLabel* StaticTextMaxPower);
void SaveCoefficients(QListWidget* ListBoxCoeff, QLabel* StaticTextFileName);

// Replaces the list (and ArrCoeff) by the Maclaurin coefficients of function FuncIndex
// (0 … 8), each text written by FloatToStr; any other index changes nothing. The caller
// then runs UpdateCoeffInfo.
void LoadFunctionCoefficients(int FuncIndex, QListWidget* ListBoxCoeff, TD1ArrA& ArrCoeff);
// The action of SpButLoadFuncCoeff and of choosing an item in CmbBoxFuncInd:
// LoadFunctionCoefficients with the item index of CmbBoxFuncInd, then UpdateCoeffInfo.
void LoadFunctionCoefficientsAction(QComboBox* CmbBoxFuncInd, QListWidget* ListBoxCoeff, TD1ArrA& ArrCoeff,
                                    QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower);
