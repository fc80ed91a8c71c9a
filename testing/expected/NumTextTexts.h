// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the number texts' message as the tests expect them: typed here once, never
// taken from the code under test, so that a changed text fails the tests that show it. Texts
// ending in a colon or a space are followed by a value, as in the program.

#include <string>

namespace expected {

// ---- The edit fields ----
inline const std::string kNotANumber = "НЕ МОГУ ПРЕОБРАЗОВАТЬ В ЦИФРУ";

}  // namespace expected
