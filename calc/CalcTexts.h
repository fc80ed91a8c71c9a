// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculator's texts: the messages of a failed operation and the items of the function
// list (in the order of their indices).
// Defined in CalcTexts.cpp: a changed text rebuilds that file alone; include this header only
// where a text is shown.

#include <array>
#include <string_view>

extern const char kCalcAddFaultMessage[];
extern const char kCalcSubtractFaultMessage[];
extern const char kCalcMultiplyFaultMessage[];
extern const char kCalcDivideFaultMessage[];
extern const char kCalcFunctionFaultMessage[];

// The items of the function list, in index order (UTF-8, exactly as shown).
inline constexpr int kCalcFunctionItemCount = 30;
extern const std::array<std::string_view, kCalcFunctionItemCount> kCalcFunctionItems;
