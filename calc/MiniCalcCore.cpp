// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/MiniCalcCore.h"

#include <cmath>
#include <limits>

namespace {

// Faults are recognised from the values themselves: an overflow leaves an infinity, an
// invalid operation a NaN, a division by zero an infinity. (The status flags are not
// reliable: the optimiser moves long double arithmetic across fetestexcept.)
bool Finite(Extended v) { return std::isfinite(v); }

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// The tolerance of the "near 0", "near 1" and "near -1" tests: the Extended nearest to 1E-16.
constexpr Extended kNearEps = 1E-16L;

// Each constant below is the Extended nearest to the exact value.
constexpr Extended kHalfPi = kPi / 2;  // halving is exact
constexpr Extended kLog2E = 1.44269504088896340735992468100189213742664595415299L;
constexpr Extended kLn2 = 0.69314718055994530941723212145817656807550013436026L;
constexpr Extended kDegToRad = 0.01745329251994329576923690768488612713442871888542L;  // pi/180
constexpr Extended kRadToDeg = 57.2957795130823208767981548141051703324054724665643L;  // 180/pi

// From this magnitude on, x*x + 1 rounds to x*x and arsinh x = ln 2 + ln x to the last bit;
// the logarithms keep the huge arguments from overflowing x*x.
constexpr Extended kArsinhLargeArg = 0x1p32L;

// Largest whole exponent taken by repeated squaring.
constexpr Extended kMaxIntExponent = 2147483647.0L;

bool Near0(Extended x) { return std::fabs(x) <= kNearEps; }
bool Near1(Extended x) { return std::fabs(x - 1) <= kNearEps; }
bool NearMinus1(Extended x) { return std::fabs(x + 1) <= kNearEps; }

// The result of a formula: accepted only when it is a finite number.
bool Take(Extended v, Extended& result) {
    if (!Finite(v)) return false;
    result = v;
    return true;
}

// Arccosine as the two-argument arctangent of sqrt(1 - x*x) and x.
Extended ArcCos(Extended x) { return std::atan2(std::sqrt(1 - x * x), x); }

// (e^x - e^-x) / 2 and (e^x + e^-x) / 2; false when e^x or e^-x overflows.
bool SinhFormula(Extended x, Extended& v) {
    const Extended ep = CalcExp(x), em = CalcExp(-x);
    if (!Finite(ep) || !Finite(em)) return false;
    v = (ep - em) / 2;
    return true;
}
bool CoshFormula(Extended x, Extended& v) {
    const Extended ep = CalcExp(x), em = CalcExp(-x);
    if (!Finite(ep) || !Finite(em)) return false;
    v = (ep + em) / 2;
    return true;
}

bool Sinh(Extended x, Extended& v) {
    if (Near0(x)) {
        v = 0;
        return true;
    }
    return SinhFormula(x, v);
}
bool Cosh(Extended x, Extended& v) {
    if (Near0(x)) {
        v = 1;
        return true;
    }
    return CoshFormula(x, v);
}
bool Tanh(Extended x, Extended& v) {
    if (Near0(x)) {
        v = 0;
        return true;
    }
    Extended s, c;
    if (!SinhFormula(x, s) || !CoshFormula(x, c)) return false;
    return Take(s / c, v);
}

// ln(x + sqrt(x*x + 1)) for x >= 0, and -arsinh(-x) for x < 0: the formula itself would lose
// the negative side to cancellation (x + sqrt(x*x + 1) comes out 0 for x = -1E10).
Extended ArSinh(Extended x) {
    if (x < 0) return -ArSinh(-x);
    if (x >= kArsinhLargeArg) return kLn2 + std::log(x);
    return std::log(x + std::sqrt(x * x + 1));
}

}  // namespace

bool CalcOperationValue(TCalcOperation op, Extended x, Extended y, Extended& result) {
    switch (op) {
    case TCalcOperation::Add: return Take(x + y, result);
    case TCalcOperation::Subtract: return Take(x - y, result);
    case TCalcOperation::Multiply: return Take(x * y, result);
    case TCalcOperation::Divide: return Take(x / y, result);  // y = 0 gives INF or NaN
    }
    return false;
}

Extended CalcExp(Extended x) { return std::exp2(x * kLog2E); }

bool CalcPower(Extended x, Extended y, Extended& result) {
    if (y == 0) {
        result = 1;
        return true;
    }
    if (x == 0 && y > 0) {
        result = 0;
        return true;
    }
    if (y == std::trunc(y) && std::fabs(y) <= kMaxIntExponent) {
        // Repeated squaring: the base is squared only while exponent bits remain.
        unsigned long n = static_cast<unsigned long>(std::fabs(y));
        Extended base = x, r = 1;
        for (;;) {
            if (n & 1) r *= base;
            n >>= 1;
            if (n == 0) break;
            base *= base;
        }
        if (!Finite(r)) return false;
        if (y < 0) r = 1 / r;  // x = 0 (or a result that underflowed to 0) divides by zero
        return Take(r, result);
    }
    const Extended lnx = std::log(x);  // NaN for x < 0, -INF for x = 0
    if (!Finite(lnx)) return false;
    return Take(CalcExp(y * lnx), result);
}

bool CalcFunctionValue(int index, Extended x, Extended y, Extended& result) {
    if (index < 0 || index >= kCalcFunctionCount) return false;
    return CalcFunctionValue(static_cast<TCalcFunction>(index), x, y, result);
}

bool CalcFunctionValue(TCalcFunction function, Extended x, Extended y, Extended& result) {
    Extended v = 0;
    using F = TCalcFunction;
    switch (function) {
    case F::Square: return Take(x * x, result);
    case F::Sqrt: return Take(std::sqrt(x), result);
    case F::Power: return CalcPower(x, y, result);
    case F::Exp: return Take(CalcExp(x), result);
    case F::Ln: return Take(std::log(x), result);
    case F::Log2: return Take(std::log2(x), result);
    case F::Log10: return Take(std::log10(x), result);
    case F::Decibels: return Take(20 * std::log10(x), result);
    case F::DegToRad: return Take(x * kDegToRad, result);
    case F::RadToDeg: return Take(x * kRadToDeg, result);
    // The trigonometric functions reduce arguments of any magnitude exactly.
    case F::Sin: return Take(std::sin(x), result);
    case F::ArcSin: return Take(std::atan2(x, std::sqrt(1 - x * x)), result);
    case F::Cos: return Take(std::cos(x), result);
    case F::ArcCos: return Take(ArcCos(x), result);
    case F::Tan: return Take(std::tan(x), result);
    case F::ArcTan: return Take(std::atan(x), result);
    case F::CoTan: return Take(1 / std::tan(x), result);
    case F::ArcCoTan:
        if (Near0(x)) {
            result = kHalfPi;
            return true;
        }
        return Take(std::atan(1 / x), result);
    case F::Sec: return Take(1 / std::cos(x), result);
    case F::ArcSec:
        if (Near0(x)) {
            result = kInf;
            return true;
        }
        return Take(ArcCos(1 / x), result);
    case F::SinH:
        if (!Sinh(x, v)) return false;
        return Take(v, result);
    case F::ArcSinH: return Take(ArSinh(x), result);
    case F::CosH:
        if (!Cosh(x, v)) return false;
        return Take(v, result);
    case F::ArcCosH: return Take(std::log(x + (x + 1) * std::sqrt((x - 1) / (x + 1))), result);
    case F::TanH:
        if (!Tanh(x, v)) return false;
        return Take(v, result);
    case F::ArcTanH:
        if (Near1(x)) {
            result = kInf;
            return true;
        }
        if (NearMinus1(x)) {
            result = -kInf;
            return true;
        }
        return Take(0.5L * std::log((x + 1) / (1 - x)), result);
    case F::CoTanH:
        if (!Tanh(x, v)) return false;
        return Take(1 / v, result);  // x near 0 gives tanh 0 and divides by zero
    case F::ArcCoTanH:
        if (Near1(x)) {
            result = kInf;
            return true;
        }
        if (NearMinus1(x)) {
            result = -kInf;
            return true;
        }
        return Take(0.5L * std::log((x + 1) / (x - 1)), result);
    case F::SecH:
        if (!Cosh(x, v)) return false;
        return Take(1 / v, result);
    case F::ArcSecH:
        if (Near0(x)) {
            result = kInf;
            return true;
        }
        if (Near1(x)) {
            result = 0;
            return true;
        }
        return Take(std::log((1 + std::sqrt(1 - x * x)) / x), result);
    }
    return false;
}
