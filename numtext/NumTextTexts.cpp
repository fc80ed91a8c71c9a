// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/NumTextTexts.h"

const char* const kNotANumberMessage = "НЕ МОГУ ПРЕОБРАЗОВАТЬ В ЦИФРУ";
