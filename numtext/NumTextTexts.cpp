// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/NumTextTexts.h"

// Refusal message shared by both number readers; the included extern declaration gives this const
// external linkage.
constinit const char kNotANumberMessage[] = "НЕ МОГУ ПРЕОБРАЗОВАТЬ В ЦИФРУ";
