// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculator's texts: the messages of a failed operation and the items of the function
// list (in the order of their indices).

#include <array>
#include <string_view>

inline constexpr const char* kCalcAddFaultMessage = "Ошибка вычисления при суммировании";
inline constexpr const char* kCalcSubtractFaultMessage = "Ошибка вычисления при вычитании";
inline constexpr const char* kCalcMultiplyFaultMessage = "Ошибка вычисления при умножении";
inline constexpr const char* kCalcDivideFaultMessage = "Ошибка вычисления при делении";
inline constexpr const char* kCalcFunctionFaultMessage = "Ошибка вычисления функции";

// The items of the function list, in index order (UTF-8, exactly as shown).
inline constexpr auto kCalcFunctionItems = std::to_array<std::string_view>({
    " Квадрат (Op1)", " Корень (Op1) ",    " Power (Op1, Op2)", " Exp (Op1)",       " Ln (Op1)",    " Log2 (Op1)",
    " Log10 (Op1)",   " 20 * Log10 (Op1)", " DegToRad  (Op1) ", " RadToDeg (Op1)",  " Sin (Op1)",   "  ArcSin (Op1)",
    " Cos (Op1)",     " ArcCos (Op1)",     " Tan (Op1)",        " ArcTan (Op1)",    " CoTan (Op1)", " ArcCoTan (Op1)",
    " Sec (Op1)",     " ArcSec (Op1)",     " SinH (Op1)",       " ArcSinH (Op1)",   " CosH (Op1)",  " ArcCosH (Op1)",
    " TanH (Op1)",    " ArcTanH (Op1)",    " CoTanH (Op1)",     " ArcCoTanH (Op1)", " SecH (Op1)",  " ArcSecH (Op1)",
});
