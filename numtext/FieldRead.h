// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FieldRead: reading a number from the text of an input, as an edit field reads it, for a
// front end without edit fields (dtf-batch).

#include <string_view>

#include "platform/Extended.h"

// True and value := the number when the text converts by the program's number rules;
// otherwise false and the message "НЕ МОГУ ПРЕОБРАЗОВАТЬ В ЦИФРУ", value left as it was.
bool ReadNumberText(std::string_view text, Extended& value);
