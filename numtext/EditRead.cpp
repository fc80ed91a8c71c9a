// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/EditRead.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <string>

#include "numtext/NumTextTexts.h"
#include "numtext/NumberText.h"
#include "platform/Dialogs.h"

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

bool ReadField(QLineEdit* edit, Extended& value, TColor failureColor) {
    Extended result = 0;
    // The text exactly as it stands: blanks around the number are the grammar's business.
    if (edit && TryStrToFloat(edit->text().toStdString(), result)) {
        value = result;
        SetEditColor(edit, clWindow);
        return true;
    }
    if (edit) SetEditColor(edit, failureColor);
    ShowMessage(kNotANumberMessage);
    return false;
}

}  // namespace

bool ReadNumber(QLineEdit* edit, Extended& value) { return ReadField(edit, value, clCream); }

bool ReadCoefficient(QLineEdit* edit, Extended& value) { return ReadField(edit, value, kCoefficientFailureColor); }

void SetEditColor(QLineEdit* edit, TColor color) {
    if (!edit) return;
    const QPalette current = edit->palette();
    if (color == clWindow) {
        // Back to the inherited background: keep whatever else was set on the field
        // explicitly and drop the Base role, so the field follows the style again.
        if (!current.isBrushSet(QPalette::Active, QPalette::Base)) return;
        QPalette restored;
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            if (role == QPalette::Base) continue;
            for (auto group : kGroups)
                if (current.isBrushSet(group, role)) restored.setBrush(group, role, current.brush(group, role));
        }
        edit->setPalette(restored);
        return;
    }
    QPalette pal = current;
    const QColor qc(int(GetRValue(color)), int(GetGValue(color)), int(GetBValue(color)));
    for (auto group : kGroups) pal.setColor(group, QPalette::Base, qc);
    edit->setPalette(pal);
}

TColor EditColor(const QLineEdit* edit) {
    if (!edit) return clWindow;
    const QPalette& pal = edit->palette();
    if (!pal.isBrushSet(QPalette::Active, QPalette::Base)) return clWindow;
    const QColor c = pal.color(QPalette::Active, QPalette::Base);
    return RGB(unsigned(c.red()), unsigned(c.green()), unsigned(c.blue()));
}
