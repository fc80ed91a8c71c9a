// SPDX-License-Identifier: GPL-3.0-or-later
#include "poly/CoeffTools.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>

#include <limits>
#include <new>

#include "numtext/EditRead.h"
#include "numtext/NumberText.h"
#include "platform/MemoryRoom.h"
#include "platform/TextFile.h"
#include "poly/CoeffList.h"
#include "poly/Maclaurin.h"
#include "poly/PolyTexts.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

QString ToQt(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string ToUtf8(const QString& text) { return text.toStdString(); }

// Qt keeps the current item and the selection apart, and SelectedCoefficientRow looks at both, so
// both must go before it answers -1.
void SelectNothing(QListWidget* list) {
    list->setCurrentItem(nullptr);
    list->clearSelection();
}

}  // namespace

// The texts come in row order, and the row is the power of x: the text at index 0 is the constant
// term.
TCoeffTexts CoefficientTexts(const QListWidget* ListBoxCoeff) {
    TCoeffTexts texts;
    texts.reserve(static_cast<size_t>(ListBoxCoeff->count()));
    for (int i = 0; i < ListBoxCoeff->count(); ++i) texts.push_back(ToUtf8(ListBoxCoeff->item(i)->text()));
    return texts;
}

namespace {

// Fills the list box from texts, which it empties on the way: the texts are let go before
// the box makes its items. False, with the list as it was, where the list cannot be held.
bool MoveIntoList(QListWidget* ListBoxCoeff, TCoeffTexts& texts) {
    // Checked before anything changes, because the box cannot fail cleanly once it is making
    // items. A text of one character counts 256 + 2 = 258 bytes, times the margin 1.25 is 322.5,
    // so a million of them need about 323 MB. A negative room lets the list pass.
    if (!CoefficientListFits(texts)) return false;
    QStringList items;
    try {
        items.reserve(static_cast<qsizetype>(texts.size()));
        for (const auto& text : texts) items.append(ToQt(text));
    } catch (const std::bad_alloc&) {
        // The box and texts are both untouched up to here, so giving up loses nothing.
        return false;
    }
    // The swap gives the storage back; clear() would keep the vector's capacity, and the box would
    // have to find its memory beside it. After this line there is no way back to the texts.
    TCoeffTexts().swap(texts);
    ListBoxCoeff->clear();
    ListBoxCoeff->addItems(items);
    SelectNothing(ListBoxCoeff);
    return true;
}

}  // namespace

// Unlike MoveIntoList this leaves the texts to the caller and does not check the memory, so it
// suits lists known to be short. The labels are not updated here.
void SetCoefficientTexts(QListWidget* ListBoxCoeff, const TCoeffTexts& texts) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& text : texts) items.append(ToQt(text));
    ListBoxCoeff->clear();
    ListBoxCoeff->addItems(items);
    SelectNothing(ListBoxCoeff);
}

// An item can be current without being selected, as Qt moves the two separately. The current item
// counts only when it is selected; otherwise the first selected item is taken, and -1 means there
// is none.
int SelectedCoefficientRow(const QListWidget* ListBoxCoeff) {
    const QListWidgetItem* current = ListBoxCoeff->currentItem();
    if (current && current->isSelected()) return ListBoxCoeff->row(current);
    const auto selected = ListBoxCoeff->selectedItems();
    return selected.isEmpty() ? -1 : ListBoxCoeff->row(selected.first());
}

void UpdateCoeffInfo(QListWidget* ListBoxCoeff, QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower) {
    const int count = ListBoxCoeff->count();
    StaticTextCoffCount->setText(ToQt(IntToStr(count)));
    // Three coefficients belong to the powers 0, 1 and 2, so the highest is 2. An empty list shows
    // 0 rather than -1.
    StaticTextMaxPower->setText(ToQt(IntToStr(count > 0 ? count - 1 : 0)));
}

void AddCoefficient(QLineEdit* EditCoeff, QListWidget* ListBoxCoeff, QLabel* StaticTextCoffCount,
                    QLabel* StaticTextMaxPower) {
    const QString text = EditCoeff->text();
    if (IsBlankText(ToUtf8(text))) {
        MessageDlg(kSetCoefficientFirstMessage, mtInformation, {mbYes}, 0);
        return;
    }
    Extended value = 0;
    // The value itself is not used: reading it only makes sure that the text is a number before it
    // enters the list.
    if (!ReadCoefficient(EditCoeff, value)) return;
    ListBoxCoeff->addItem(text);  // stored exactly as typed, blanks included
    UpdateCoeffInfo(ListBoxCoeff, StaticTextCoffCount, StaticTextMaxPower);
}

void ShowSelectedCoefficient(QLineEdit* EditCoeff, QLabel* StaticTextCoeffPower, QListWidget* ListBoxCoeff) {
    const int row = SelectedCoefficientRow(ListBoxCoeff);
    // With nothing selected the edit field and the power label keep what they show.
    if (row < 0) return;
    EditCoeff->setText(ListBoxCoeff->item(row)->text());
    StaticTextCoeffPower->setText(ToQt(IntToStr(row)));
}

void ChangeCoefficient(QLineEdit* EditCoeff, QListWidget* ListBoxCoeff) {
    const int row = SelectedCoefficientRow(ListBoxCoeff);
    if (row < 0) return;
    Extended value = 0;
    // The number is read only as a check, and the text is stored as typed. The count stays the
    // same, so the count and power labels need no update.
    if (!ReadCoefficient(EditCoeff, value)) return;
    ListBoxCoeff->item(row)->setText(EditCoeff->text());
}

void DeleteCoefficient(QLineEdit* EditCoeff, QLabel* StaticTextCoeffPower, QListWidget* ListBoxCoeff,
                       QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower) {
    const int row = SelectedCoefficientRow(ListBoxCoeff);
    if (row < 0) return;
    // takeItem hands the item over to the caller, and the list would no longer free it. The rows
    // below move up, so each of their coefficients drops one power: without row 1, the coefficient
    // of x^2 becomes that of x.
    delete ListBoxCoeff->takeItem(row);
    SelectNothing(ListBoxCoeff);  // the view would otherwise move the selection to a neighbour
    EditCoeff->clear();
    StaticTextCoeffPower->clear();
    UpdateCoeffInfo(ListBoxCoeff, StaticTextCoffCount, StaticTextMaxPower);
}

// All or nothing: the list changes only when every pasted item is a number and the old and new
// items together fit. Each refusal shows its message and returns false.
bool PasteCoefficients(const std::string& text, QListWidget* ListBoxCoeff, QLabel* StaticTextCoffCount,
                       QLabel* StaticTextMaxPower) {
    TCoeffTexts pasted = SplitPastedCoefficients(text);
    if (pasted.empty()) {
        MessageDlg(kPasteNoCoefficientsMessage, mtError, {mbOK}, 0);
        return false;
    }
    const long long bad = FirstPastedNonNumber(pasted);
    if (bad >= 0) {
        // The message counts from 1, and blank items were dropped before counting: "1;;x" splits
        // into "1" and "x", so the bad one is reported as number 2.
        MessageDlg(std::string(kPasteNotANumberHead) + IntToStr(bad + 1) + kPasteNotANumberText +
                       pasted[static_cast<size_t>(bad)] + kPasteNotANumberTail,
                   mtError, {mbOK}, 0);
        return false;
    }
    TCoeffTexts whole;
    try {
        // The old items are taken along because MoveIntoList refills the whole box, and its memory
        // check must cover all of them.
        whole = CoefficientTexts(ListBoxCoeff);
        whole.insert(whole.end(), pasted.begin(), pasted.end());
    } catch (const std::bad_alloc&) {
        // Empty serves as the sign of failure here. It cannot arise otherwise, since pasted holds
        // at least one item.
        whole.clear();
    }
    if (whole.empty() || !MoveIntoList(ListBoxCoeff, whole)) {
        MessageDlg(kPasteNoRoomMessage, mtError, {mbOK}, 0);
        return false;
    }
    UpdateCoeffInfo(ListBoxCoeff, StaticTextCoffCount, StaticTextMaxPower);
    return true;
}

void ClearCoefficients(QLabel* StaticTextCoeffPower, QListWidget* ListBoxCoeff, QLabel* StaticTextCoffCount,
                       QLabel* StaticTextMaxPower) {
    ListBoxCoeff->clear();
    // The power shown was that of a row which no longer exists.
    StaticTextCoeffPower->clear();
    UpdateCoeffInfo(ListBoxCoeff, StaticTextCoffCount, StaticTextMaxPower);
}

void CalcPolynomialAtX(QLineEdit* EditX, QLineEdit* EditPolinom, QListWidget* ListBoxCoeff) {
    Extended x = 0;
    // An x that cannot be read ends the action with the previous result still in EditPolinom.
    if (!ReadCoefficient(EditX, x)) return;
    Extended p = 0;
    if (ListPolynomialValue(CoefficientTexts(ListBoxCoeff), p, x))
        EditPolinom->setText(ToQt(FloatToStr(p)));
    else
        EditPolinom->setText(kPolynomialErrorField);
}

void LoadCoefficients(TFileDialogParams& OpenDialog1, QListWidget* ListBoxCoeff, QLabel* StaticTextFileName,
                      QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower) {
    OpenDialog1.Filter = kCoeffFileFilter;
    // A cancelled dialog changes neither the list nor the labels.
    if (!ExecuteOpenDialog(OpenDialog1)) return;
    LoadCoefficientFile(OpenDialog1.FileName, ListBoxCoeff, StaticTextFileName, StaticTextCoffCount,
                        StaticTextMaxPower);
}

void LoadCoefficientFile(const std::string& path, QListWidget* ListBoxCoeff, QLabel* StaticTextFileName,
                         QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower) {
    // The whole file is read before the list is touched, so a file that cannot be read
    // never costs the user the list on screen.
    // A list larger than the memory left can hold is refused the same way.
    TCoeffTexts texts;
    // The order matters: the box is emptied only inside MoveIntoList, after the file was read in
    // full. Both failures share one message and leave the labels as they were.
    if (!ReadCoefficientFile(path, texts) || !MoveIntoList(ListBoxCoeff, texts)) {
        MessageDlg(CoeffLoadErrorMessage(path), mtError, {mbOK}, 0);
        return;
    }
    StaticTextFileName->setText(ToQt(FileNameOnly(path)));
    UpdateCoeffInfo(ListBoxCoeff, StaticTextCoffCount, StaticTextMaxPower);
}

void SaveCoefficients(TFileDialogParams& SaveDialog1, QListWidget* ListBoxCoeff, QLabel* StaticTextFileName) {
    std::string shown = ToUtf8(StaticTextFileName->text());
    // shown goes in as the name to propose and comes back as the name saved. The label follows
    // only on success, so a cancel or a failed write leaves it alone.
    if (SaveCoefficientTexts(SaveDialog1, CoefficientTexts(ListBoxCoeff), shown))
        StaticTextFileName->setText(ToQt(shown));
}

void LoadCoefficients(QListWidget* ListBoxCoeff, QLabel* StaticTextFileName, QLabel* StaticTextCoffCount,
                      QLabel* StaticTextMaxPower) {
    // A fresh set of dialog parameters for each call, so the name chosen last time is not carried
    // over.
    TFileDialogParams dialog;
    LoadCoefficients(dialog, ListBoxCoeff, StaticTextFileName, StaticTextCoffCount, StaticTextMaxPower);
}

void SaveCoefficients(QListWidget* ListBoxCoeff, QLabel* StaticTextFileName) {
    TFileDialogParams dialog;
    SaveCoefficients(dialog, ListBoxCoeff, StaticTextFileName);
}

void LoadFunctionCoefficients(int FuncIndex, QListWidget* ListBoxCoeff, TD1ArrA& ArrCoeff) {
    TCoeffTexts texts;
    // An index outside 0 to 8 leaves both the box and ArrCoeff as they were. Otherwise ArrCoeff
    // gets the numbers themselves and the box their texts.
    if (MaclaurinCoefficientTexts(FuncIndex, texts, ArrCoeff)) SetCoefficientTexts(ListBoxCoeff, texts);
}

void LoadFunctionCoefficientsAction(QComboBox* CmbBoxFuncInd, QListWidget* ListBoxCoeff, TD1ArrA& ArrCoeff,
                                    QLabel* StaticTextCoffCount, QLabel* StaticTextMaxPower) {
    LoadFunctionCoefficients(ComboItemIndex(CmbBoxFuncInd), ListBoxCoeff, ArrCoeff);
    // Also runs when no function was loaded; the labels then just show the unchanged list's count
    // again.
    UpdateCoeffInfo(ListBoxCoeff, StaticTextCoffCount, StaticTextMaxPower);
}
