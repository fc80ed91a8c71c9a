// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/ComboBoxIndex.h"

#include <QComboBox>
#include <QEvent>
#include <QWidget>

// Reads the box's own index when it is not editable, and otherwise trusts it only while the text
// still matches. The filter below makes an unfocused box ignore the wheel.
int ComboItemIndex(const QComboBox* combo) {
    const int current = combo->currentIndex();
    if (!combo->isEditable()) return current;
    const QString text = combo->currentText();
    if (current >= 0 && combo->itemText(current) == text) return current;
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

bool TFocusedWheelOnly::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !widget->hasFocus()) {
            // Ignored and filtered, so the box's own handler does not see it.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
