// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the calculator as the tests expect them: typed here once, never taken from the
// code under test, so that a changed text fails the tests that show it. Texts ending in a
// colon or a space are followed by a value, as in the program.

#include <string>
#include <vector>

namespace expected {

// ---- The calculator ----
inline const std::string kCalcAddFault = "Ошибка вычисления при суммировании";
inline const std::string kCalcSubtractFault = "Ошибка вычисления при вычитании";
inline const std::string kCalcMultiplyFault = "Ошибка вычисления при умножении";
inline const std::string kCalcDivideFault = "Ошибка вычисления при делении";
inline const std::string kCalcFunctionFault = "Ошибка вычисления функции";
// The calculator's function list, in index order.
inline const std::vector<const char*> kCalcFunctionItems = {
    " Квадрат (Op1)", " Корень (Op1) ",    " Power (Op1, Op2)", " Exp (Op1)",       " Ln (Op1)",    " Log2 (Op1)",
    " Log10 (Op1)",   " 20 * Log10 (Op1)", " DegToRad  (Op1) ", " RadToDeg (Op1)",  " Sin (Op1)",   "  ArcSin (Op1)",
    " Cos (Op1)",     " ArcCos (Op1)",     " Tan (Op1)",        " ArcTan (Op1)",    " CoTan (Op1)", " ArcCoTan (Op1)",
    " Sec (Op1)",     " ArcSec (Op1)",     " SinH (Op1)",       " ArcSinH (Op1)",   " CosH (Op1)",  " ArcCosH (Op1)",
    " TanH (Op1)",    " ArcTanH (Op1)",    " CoTanH (Op1)",     " ArcCoTanH (Op1)", " SecH (Op1)",  " ArcSecH (Op1)",
};

}  // namespace expected
