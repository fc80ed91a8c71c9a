// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/FieldRead.h"

#include "numtext/NumTextTexts.h"
#include "numtext/NumberText.h"
#include "platform/Dialogs.h"

// Hands the text unchanged to TryStrToFloat, blanks included, and copies the local result out only
// when that succeeds.
bool ReadNumberText(std::string_view text, Extended& value) {
    Extended result = 0;
    if (TryStrToFloat(text, result)) {
        value = result;
        return true;
    }
    ShowMessage(kNotANumberMessage);
    return false;
}
