// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in CalcTexts.h.
#include "calc/CalcTexts.h"

#include "calc/MiniCalcCore.h"

// Supplies the constant texts of the calculator: five fault messages and the table of function
// labels. The table has no keys, so a label belongs to a function only through its position.
// CalcTexts.h and MiniCalcCore.h each state their own count, and this file sees both, so the build
// stops here if one changes without the other.
static_assert(kCalcFunctionItemCount == kCalcFunctionCount);

constinit const char kCalcAddFaultMessage[] = "Ошибка вычисления при суммировании";
constinit const char kCalcSubtractFaultMessage[] = "Ошибка вычисления при вычитании";
constinit const char kCalcMultiplyFaultMessage[] = "Ошибка вычисления при умножении";
constinit const char kCalcDivideFaultMessage[] = "Ошибка вычисления при делении";
constinit const char kCalcFunctionFaultMessage[] = "Ошибка вычисления функции";
// Entry 2 labels index 2, the power. The count check does not notice swapped labels, and a list
// that is too short still compiles with empty entries at its end.
constinit const std::array<std::string_view, kCalcFunctionItemCount> kCalcFunctionItems = {
    " Квадрат (Op1)", " Корень (Op1) ",    " Power (Op1, Op2)", " Exp (Op1)",       " Ln (Op1)",    " Log2 (Op1)",
    " Log10 (Op1)",   " 20 * Log10 (Op1)", " DegToRad  (Op1) ", " RadToDeg (Op1)",  " Sin (Op1)",   "  ArcSin (Op1)",
    " Cos (Op1)",     " ArcCos (Op1)",     " Tan (Op1)",        " ArcTan (Op1)",    " CoTan (Op1)", " ArcCoTan (Op1)",
    " Sec (Op1)",     " ArcSec (Op1)",     " SinH (Op1)",       " ArcSinH (Op1)",   " CosH (Op1)",  " ArcCosH (Op1)",
    " TanH (Op1)",    " ArcTanH (Op1)",    " CoTanH (Op1)",     " ArcCoTanH (Op1)", " SecH (Op1)",  " ArcSecH (Op1)",
};
