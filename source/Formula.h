// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formula F(X) of the table's own function: TFormula, read once from its text into a
// short postfix program and evaluated at every table point in Extended; TabulateFormula.
// Our own recursive-descent parser: no Debian library evaluates in 80 bits with the
// program's number texts and Russian messages.
//
// Grammar (names in any letter case, blanks anywhere between tokens):
//   formula    := or
//   or         := and { "or" and }
//   and        := not { "and" not }
//   not        := "not" not | comparison
//   comparison := sum { ("<" | "<=" | ">" | ">=" | "=" | "<>" | "!=") sum }   left to right
//   sum        := product { ("+" | "-") product }
//   product    := unary { ("*" | "/") unary }
//   unary      := ("-" | "+") unary | power          so -X^2 = -(X^2)
//   power      := primary [ "^" unary ]              right to left: 2^3^2 = 2^9, 2^-1 = 0.5
//   primary    := number | "X" | "pi" | "π" | "e" | name "(" formula { sep formula } ")"
//               | "(" formula ")"
// A number is a text the number fields read (StrToFloat) without sign or blanks: digits
// with the decimal separator in force (DecimalSeparator() when Compile runs), and an
// exponent "E" or "e" with an optional sign; in a formula the exponent needs its digits
// ("2e" is no number: the letter e also names the constant). sep, between the arguments of
// a function, is ";"; with the point as decimal separator "," too.
// Comparisons give 1 or 0; and, or, not and if take any value other than 0 as true; and,
// or and if compute only what they need, so if(X > 0; ln(X); 0) is defined at X = 0.
// Functions: the calculator's, under the names of its list (sqr for the square, sqrt,
// power(x; y), exp, ln, log2, log10, degtorad, radtodeg, sin, arcsin, cos, arccos, tan,
// arctan, cotan, arccotan, sec, arcsec, sinh, arcsinh, cosh, arccosh, tanh, arctanh, cotanh,
// arccotanh, sech, arcsech; the calculator's own values, CalcFunctionValue), and abs, sign
// (-1, 0, 1), floor, frac (x - trunc(x), with the sign of x), mod(a; b) (a - b*floor(a/b),
// between 0 and b, from the exact remainder), min and max (two or more arguments), lg
// (log10), step (0 for x < 0, 1 for x >= 0: step(0) = 1) and if(condition; a; b).
// "^" is the calculator's power (whole exponents by repeated squaring: X^2 is X*X exactly).
// A value that is not a finite number at any step (ln of 0, a division by zero, an
// overflow) makes the point a fault; it is found from the values (std::isfinite), never
// from the floating-point flags.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Parallel.h"
#include "platform/Progress.h"
#include "platform/Extended.h"

// The longest formula text, in bytes, and the deepest nesting of brackets, functions and
// signs the parser follows.
inline constexpr size_t kFormulaMaxLength = 10000;
inline constexpr int kFormulaMaxDepth = 200;

// One step of the program: an operation and its operand (a constant's index, a function's
// number, an argument count or a jump target).
struct TFormulaStep {
    uint8_t Op = 0;
    uint8_t Fn = 0;
    int32_t Arg = 0;
};

class TFormula {
public:
    // An empty formula: Empty(), and no point can be computed.
    TFormula() = default;

    // Reads text with the decimal separator in force. True: the formula is replaced. False:
    // the formula stays as it was, message is the whole text of the error box (heading,
    // "Символ P: " with the 1-based character position, what was expected) and position
    // that position (0 where the message names none: an empty or a too long text).
    bool Compile(std::string_view text, std::string& message, size_t* position = nullptr);

    bool Empty() const { return program_.empty(); }
    const std::string& Text() const { return text_; }

    // F(x); false when it cannot be computed at x (y is then 0).
    bool Value(Extended x, Extended& y) const;
    // The same with a stack of StackSize() values the caller gives (no allocation).
    bool Evaluate(Extended x, Extended& y, Extended* stack) const;
    size_t StackSize() const { return stackSize_; }

    // The program, for tests: its steps and constants.
    const std::vector<TFormulaStep>& Program() const { return program_; }
    const std::vector<Extended>& Constants() const { return constants_; }

private:
    std::string text_;
    std::vector<TFormulaStep> program_;
    std::vector<Extended> constants_;
    size_t stackSize_ = 0;
};

// The whole text of the error box when F cannot be computed at x (x in FloatToStr's text).
std::string FormulaFaultMessage(Extended x);

// What TabulateFormula did.
enum class TFormulaTabulation {
    Done,       // every point computed
    Fault,      // F failed; firstFault is the first such point in order
    Cancelled,  // the observer cancelled (some points were not computed)
};

// The table point i of N on [Xb, Xe] as the run computes it: h = (Xe - Xb) / (N - 1) once,
// then x_i = i * h + Xb.
inline Extended FormulaStep(int32_t N, Extended Xb, Extended Xe) {
    return (Xe - Xb) / static_cast<Extended>(N - 1);
}
inline Extended FormulaPoint(size_t i, Extended h, Extended Xb) { return static_cast<Extended>(i) * h + Xb; }

// F at the N >= 2 points of [Xb, Xe], side by side on the cores in blocks of 4096 points
// (ParallelFor), each point by one thread: the same bits whatever the number of threads.
// sink(i, x_i, y_i) is called once for each point computed (from any thread, each i once);
// a block stops at its first fault. Fault: firstFault is the first faulty point in order
// and its message is FormulaFaultMessage(FormulaPoint(firstFault, h, Xb)); the points
// given to sink are then of no use. With an observer it is told stage and may cancel.
template <class Sink>
TFormulaTabulation TabulateFormulaTo(const TFormula& f, int32_t N, Extended Xb, Extended Xe, Sink&& sink,
                                     IProgress* progress, size_t& firstFault, int stage = kStageTabulate);

// The same into y[0 .. N).
TFormulaTabulation TabulateFormula(const TFormula& f, int32_t N, Extended Xb, Extended Xe, Extended* y,
                                   IProgress* progress, size_t& firstFault, int stage = kStageTabulate);

// ---- implementation of the template ----

template <class Sink>
TFormulaTabulation TabulateFormulaTo(const TFormula& f, int32_t N, Extended Xb, Extended Xe, Sink&& sink,
                                     IProgress* progress, size_t& firstFault, int stage) {
    const size_t n = N > 0 ? static_cast<size_t>(N) : 0;
    firstFault = n;
    if (n == 0) return TFormulaTabulation::Done;
    const Extended h = n > 1 ? FormulaStep(N, Xb, Xe) : 0;  // computed once, as the run does
    constexpr size_t kBlock = 4096;
    // One evaluation in kernel evaluations: a step of the program costs about as much as a
    // term of the polynomial.
    const double pointCost = 0.05 * static_cast<double>(f.Program().size() + 1);
    const size_t blocks = (n + kBlock - 1) / kBlock;
    std::vector<size_t> faults(blocks, n);
    const bool complete = ParallelFor(
        blocks, pointCost * kBlock,
        [&](size_t b) {
            std::vector<Extended> stack(f.StackSize());
            const size_t end = std::min(n, (b + 1) * kBlock);
            for (size_t i = b * kBlock; i < end; ++i) {
                const Extended x = FormulaPoint(i, h, Xb);
                Extended y = 0;
                if (!f.Evaluate(x, y, stack.data())) {
                    faults[b] = i;
                    return;
                }
                sink(i, x, y);
            }
        },
        progress, stage);
    if (!complete) return TFormulaTabulation::Cancelled;
    for (size_t b = 0; b < blocks; ++b) {
        if (faults[b] < n) {
            firstFault = faults[b];
            return TFormulaTabulation::Fault;
        }
    }
    return TFormulaTabulation::Done;
}
