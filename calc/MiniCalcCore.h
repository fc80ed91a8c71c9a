// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mini calculator's arithmetic, without any widget: the four operations and the thirty
// functions of the function list, in Extended. A false result means a floating-point
// fault (overflow, invalid operation, division by zero); the caller shows the message.
// A true result may be +INF or -INF where a function has that value by definition.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Extended.h"

enum class TCalcOperation { Add, Subtract, Multiply, Divide };

// x + y, x - y, x * y or x / y. Underflow gives 0 or a denormal silently.
bool CalcOperationValue(TCalcOperation op, Extended x, Extended y, Extended& result);

// The functions of the function list, in the order of its items (kCalcFunctionItems,
// CalcTexts.h), with the names a formula calls them by (kCalcFunctionNames).
enum class TCalcFunction : uint8_t {
    Square, Sqrt, Power, Exp, Ln, Log2, Log10, Decibels, DegToRad, RadToDeg,
    Sin, ArcSin, Cos, ArcCos, Tan, ArcTan, CoTan, ArcCoTan, Sec, ArcSec,
    SinH, ArcSinH, CosH, ArcCosH, TanH, ArcTanH, CoTanH, ArcCoTanH, SecH, ArcSecH,
};
constexpr int kCalcFunctionCount = 30;
inline constexpr const char* kCalcFunctionNames[kCalcFunctionCount] = {
    "sqr",    "sqrt",    "power", "exp",     "ln",    "log2",     "log10", "db",     "degtorad", "radtodeg",
    "sin",    "arcsin",  "cos",   "arccos",  "tan",   "arctan",   "cotan", "arccotan", "sec",    "arcsec",
    "sinh",   "arcsinh", "cosh",  "arccosh", "tanh",  "arctanh",  "cotanh", "arccotanh", "sech", "arcsech",
};

// The function of item `index` (0 ... 29) at x; y is used only by the power (item 2).
// False for a fault and for an index outside 0 ... 29.
bool CalcFunctionValue(int index, Extended x, Extended y, Extended& result);
bool CalcFunctionValue(TCalcFunction function, Extended x, Extended y, Extended& result);

// e to the power x, formed as 2 to the power x * log2(e). Overflow gives +INF.
Extended CalcExp(Extended x);

// x to the power y (item 2): 1 for y = 0, 0 for x = 0 and y > 0, repeated squaring for a
// whole y of magnitude up to 2147483647, e^(y ln x) otherwise.
bool CalcPower(Extended x, Extended y, Extended& result);
