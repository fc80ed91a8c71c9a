// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The item index of a combo box whose text is editable, as the program's operations read
// it: the selected item while the edit field shows its text, otherwise the item with
// exactly that text, otherwise -1 (no item selected).

class QComboBox;

int ComboItemIndex(const QComboBox* combo);
