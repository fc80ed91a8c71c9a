// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The item index of a combo box whose text is editable, as the program's operations read
// it: the selected item while the edit field shows its text, otherwise the item with
// exactly that text, otherwise -1 (no item selected); and the wheel that reaches a box only
// while it has the focus.

#include <QObject>

class QComboBox;
class QEvent;

int ComboItemIndex(const QComboBox* combo);

// Drops wheel events over a combo box that does not have the focus (the original toolkit
// sends the wheel to the focused control only): installed as an event filter of each box.
class TFocusedWheelOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
