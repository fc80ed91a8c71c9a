// SPDX-License-Identifier: GPL-3.0-or-later
// The formula F(X): values of good formulas against mpmath under both decimal separators,
// the messages of bad ones, the faults found from the values, the limits on length and
// nesting, and the tabulation: the first fault in order, the same bits on one thread and on
// many, a cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "numtext/NumberText.h"
#include "platform/Parallel.h"
#include "source/Formula.h"
#include "source/tests/FormulaReference.h"
#include "testing/expected/SourceTexts.h"

namespace {

// Sets the separator for one test and puts "." back afterwards.
class TSeparator {
public:
    explicit TSeparator(char d) { SetDecimalSeparator(d); }
    // Runs also when an ASSERT returns from the test early, so a failing row cannot leave "," to
    // the tests after it. The value before the guard is not kept.
    ~TSeparator() { SetDecimalSeparator('.'); }
};

// The text with "," as decimal separator (the texts of the tables separate arguments by ";").
std::string WithComma(std::string text) {
    for (auto& c : text)
        if (c == '.') c = ',';
    return text;
}

// Within 1E-18 of the exact value, relative (about 18 units of the last place), or equal.
void ExpectNear(Extended y, Extended exact, const std::string& what) {
    // The larger of 1 and |exact| makes the bound absolute for small values and relative for large
    // ones: 1E-18 for an exact 0.2, 1E-16 for an exact 100. Without it an exact 0 would demand
    // equality. A NaN in y fails the comparison and so the check.
    const Extended bound = 1e-18L * std::max<Extended>(1, std::fabs(exact));
    EXPECT_LE(std::fabs(y - exact), bound) << what << ": " << static_cast<double>(y) << " against "
                                            << static_cast<double>(exact);
}

// Compiles and computes in one step. The checks are EXPECT because a fatal ASSERT cannot be used
// in a function that returns a value; after a failure the caller still gets a number, but the test
// is already marked as failed.
Extended ValueOf(const std::string& text, Extended x) {
    TFormula f;
    std::string message;
    EXPECT_TRUE(f.Compile(text, message)) << text << ": " << message;
    Extended y = -1;
    EXPECT_TRUE(f.Value(x, y)) << text;
    return y;
}

TEST(FormulaTest, GoodFormulasHaveTheirExactValues) {
    for (const char sep : {'.', ','}) {
        TSeparator s(sep);
        for (const auto& c : kFormulaValues) {
            const std::string text = sep == '.' ? c.text : WithComma(c.text);
            ExpectNear(ValueOf(text, c.x), c.exact, text + " at " + std::to_string(static_cast<double>(c.x)));
        }
    }
}

// Under "." a comma parts arguments, so max(1,5) is 5; under "," it belongs to the number, so
// max(1,5;1) is 1.5. A ";" parts arguments under both. Results are compared exactly, not through
// ExpectNear.
TEST(FormulaTest, SeparatorDecidesBetweenNumbersAndArguments) {
    const struct {
        char sep;
        const char* text;
        Extended value;
    } rows[] = {
        {'.', "max(1,5)", 5},      {'.', "max(1;5)", 5},       {'.', "max(1.5; 1)", 1.5L}, {'.', ".5 + 5.", 5.5L},
        {'.', "power(2, 3)", 8},   {',', "max(1,5;1)", 1.5L},  {',', "max(1;5)", 5},       {',', ",5 + 5,", 5.5L},
        {',', "2,5e1", 25},        {'.', "2.5E+1", 25},        {'.', "1e-2*100", 1},       {'.', "0001.2500", 1.25L},
    };
    for (const auto& r : rows) {
        TSeparator s(r.sep);
        EXPECT_EQ(ValueOf(r.text, 0), r.value) << r.sep << ' ' << r.text;
    }
}

// The message of a formula refused at a position.
std::string At(int position, const std::string& reason) {
    // Positions count characters from 1, not bytes: in "π + foo" the first letter takes two UTF-8
    // bytes, yet foo is at 5. A text that ends too soon is reported one past its end: "sin(" has 4
    // characters and gives 5.
    return expected::kFormulaError + expected::kFormulaAt + std::to_string(position) + ": " + reason;
}

// A wrong number of arguments is reported at the function's name, not at the bracket where the
// count is known, and the name is quoted as typed: "1 + Mod(X)" gives position 5 and "Mod".
TEST(FormulaTest, BadFormulasGetTheirMessages) {
    using namespace expected;
    const struct {
        char sep;
        std::string text;
        std::string message;
        size_t position;
    } rows[] = {
        {'.', "", kFormulaError + kFormulaEmpty, 0},
        {'.', "  \t ", kFormulaError + kFormulaEmpty, 0},
        {'.', "sin(", At(5, kExpectOperand), 5},
        {'.', "1 +", At(4, kExpectOperand), 4},
        {'.', "1 + * 2", At(5, kExpectOperand), 5},
        {'.', ")", At(1, kExpectOperand), 1},
        {'.', "X X", At(3, kExpectOperatorOrEnd), 3},
        {'.', "2x", At(2, kExpectOperatorOrEnd), 2},
        {'.', "2e", At(2, kExpectOperatorOrEnd), 2},
        {'.', "1 2", At(3, kExpectOperatorOrEnd), 3},
        {'.', "(X", At(3, kExpectOperatorOrClose), 3},
        {'.', "(X))", At(4, kExpectOperatorOrEnd), 4},
        {'.', "sin(X", At(6, kExpectOperatorOrNext), 6},
        {'.', "max(X 1)", At(7, kExpectOperatorOrNext), 7},
        {'.', "foo(X)", At(1, kUnknownName + "\"foo\"."), 1},
        {'.', "X + y", At(5, kUnknownName + "\"y\"."), 5},
        {'.', "sin X", At(5, kExpectOpenAfter + "sin."), 5},
        {'.', "sin(X; 2)", At(1, kFunction + "sin" + kArgumentsOne), 1},
        {'.', "1 + Mod(X)", At(5, kFunction + "Mod" + kArgumentsTwo), 5},
        {'.', "max(1)", At(1, kFunction + "max" + kArgumentsTwoOrMore), 1},
        {'.', "if(X; 1)", At(1, kFunction + "if" + kArgumentsThree), 1},
        {'.', "if(X; 1; 2; 3)", At(1, kFunction + "if" + kArgumentsThree), 1},
        {'.', "if(X; 1 2)", At(9, kExpectOperatorOrNext), 9},
        {'.', "1e5000", At(1, kNumberRange), 1},
        {'.', "2 * 1e-99999", At(5, kNumberRange), 5},
        {'.', "X & 1", At(3, kExpectOperatorOrEnd), 3},
        {'.', "X ! 1", At(3, kExpectOperatorOrEnd), 3},
        {'.', "X and", At(6, kExpectOperand), 6},
        {'.', "not", At(4, kExpectOperand), 4},
        {'.', "1 + not X", At(5, kExpectOperand), 5},
        {'.', "\xCF\x80 + foo", At(5, kUnknownName + "\"foo\"."), 5},
        {'.', "\xD0\xB0", At(1, kExpectOperand), 1},
        {',', "max(1,5)", At(1, kFunction + "max" + kArgumentsTwoOrMore), 1},
        {',', "1.5", At(2, kExpectOperatorOrEnd), 2},
        {',', "X, 1", At(2, kExpectOperatorOrEnd), 2},
    };
    for (const auto& r : rows) {
        TSeparator s(r.sep);
        TFormula f;
        std::string kept;
        // A good formula goes in first. The checks at the end of the loop need both its text and
        // its value, 2 + 1 = 3, to survive the refused Compile.
        ASSERT_TRUE(f.Compile("X + 1", kept));
        std::string message;
        size_t position = 99;
        EXPECT_FALSE(f.Compile(r.text, message, &position)) << r.text;
        EXPECT_EQ(message, r.message) << r.text;
        EXPECT_EQ(position, r.position) << r.text;
        // The formula is kept as it was.
        EXPECT_EQ(f.Text(), "X + 1");
        Extended y = 0;
        EXPECT_TRUE(f.Value(2, y));
        EXPECT_EQ(y, 3);
    }
}

TEST(FormulaTest, LengthAndNestingHaveLimits) {
    using namespace expected;
    std::string message;
    TFormula f;
    // 10000 characters are read; one more is refused.
    std::string flat = "X";
    while (flat.size() + 2 <= 10000) flat += "+1";
    // One X and 4999 times "+1" make 1 + 2 * 4999 = 9999 characters. The blank added next brings
    // the text to exactly 10000, which shows that blanks count; a second blank goes over the
    // limit.
    ASSERT_EQ(flat.size(), 9999u);
    flat += " ";
    EXPECT_TRUE(f.Compile(flat, message)) << message;
    Extended y = 0;
    EXPECT_TRUE(f.Value(1, y));
    EXPECT_EQ(y, 1 + 4999);
    EXPECT_FALSE(f.Compile(flat + " ", message));
    EXPECT_EQ(message, kFormulaError + kFormulaTooLong);

    // Brackets and signs share one nesting allowance: 199 of either pass, 200 brackets do not, and
    // 150 pairs of "-(" fail because they nest 300 deep. Every text here is shorter than 10000
    // characters, so the length limit cannot be what refuses it.
    const struct {
        std::string text;
        bool good;
    } rows[] = {
        {std::string(199, '(') + "X" + std::string(199, ')'), true},
        {std::string(200, '(') + "X" + std::string(200, ')'), false},
        {std::string(5000, '(') + "X", false},
        {std::string(199, '-') + "X", true},
        {std::string(5000, '-') + "X", false},
        {[] {
             std::string s;
             for (int i = 0; i < 150; ++i) s += "-(";
             return s + "X" + std::string(150, ')');
         }(),
         false},
        {[] {
             std::string s = "X";
             for (int i = 0; i < 150; ++i) s += "^1";
             return s;
         }(),
         true},
        {[] {
             std::string s = "X";
             for (int i = 0; i < 3000; ++i) s += "^1";
             return s;
         }(),
         false},
        {[] {
             // No operand or closing bracket ever comes, yet the refusal must be for depth: the
             // limit stops the reading on the way down, before the missing operand is met.
             std::string s;
             for (int i = 0; i < 1000; ++i) s += "sin(";
             return s;
         }(),
         false},
        {[] {
             // Arguments side by side do not nest, so 3001 of them pass. This row has to stay
             // last, since the stack size checked after the loop is that of the formula compiled
             // last.
             std::string s = "max(X";
             for (int i = 0; i < 3000; ++i) s += ";1";
             return s + ")";
         }(),
         true},
    };
    for (const auto& r : rows) {
        const bool good = f.Compile(r.text, message);
        EXPECT_EQ(good, r.good) << r.text.substr(0, 20) << "... " << message;
        if (!r.good) {
            EXPECT_EQ(message.substr(0, kFormulaError.size() + kFormulaAt.size()), kFormulaError + kFormulaAt);
            EXPECT_EQ(message.substr(message.size() - kFormulaTooDeep.size()), kFormulaTooDeep) << r.text.substr(0, 20);
        } else {
            EXPECT_TRUE(f.Value(1, y)) << r.text.substr(0, 20);
        }
    }
    // The stack of the long argument list is the program's own: 3001 values.
    EXPECT_EQ(f.StackSize(), 3001u);
}

// A fault in one step counts even if later steps would hide it: at X = 0, 1/(1/X) would end as 1 /
// infinity = 0 and min(1/X; 2) as 2, both finite, and both must fail. Overflow counts too:
// X*1e3000*1e3000 passes the largest Extended, about 1.19E4932.
TEST(FormulaTest, FaultsAreFoundFromTheValues) {
    const struct {
        const char* text;
        Extended x;
    } rows[] = {
        {"ln(X)", 0},          {"ln(X)", -1},          {"lg(X)", 0},         {"1/X", 0},
        {"0/X", 0},            {"sqrt(X)", -1},        {"X^0.5", -4},        {"exp(X)", 20000},
        {"X*1e3000*1e3000", 1}, {"mod(X; 0)", 1},      {"arcsin(X)", 2},     {"arccosh(X)", 0.5L},
        {"1/(1/X)", 0},        {"if(X > 0; 1; 1/X)", 0}, {"min(1/X; 2)", 0}, {"(1/X) > 1 or 1", 0},
        {"cotan(X)*0", 0},       {"power(X; -1)", 0},    {"tan(X)^10000", 1.5L}, {"step(ln(X))", -1},
        {"floor(1e4000*X)", 1e1000L},
    };
    for (const auto& r : rows) {
        TFormula f;
        std::string message;
        ASSERT_TRUE(f.Compile(r.text, message)) << r.text << message;
        Extended y = 5;
        EXPECT_FALSE(f.Value(r.x, y)) << r.text;
        EXPECT_EQ(y, 0) << r.text;
    }
}

TEST(FormulaTest, NoNegativeZero) {
    // Negating 0 gives -0 in IEEE arithmetic, and -0 == 0 holds, so an equality check could not
    // tell them apart; signbit can.
    const Extended y = ValueOf("-X", 0);
    EXPECT_FALSE(std::signbit(y));
}

// The first faulty point of a table; N spans several blocks of 4096.
TEST(FormulaTest, TabulationNamesTheFirstFaultInOrder) {
    TFormula f;
    std::string message;
    ASSERT_TRUE(f.Compile("1/floor(X)", message));  // fails on [0, 1)
    // The step is 6 / 40000 = 0.00015, so X reaches 0 at point 20000 and the faults run to point
    // 26666, through blocks 4 to 6 counted from 0. With several threads a later block may find its
    // fault first; the lowest index must still be returned.
    const int32_t N = 40001;
    const Extended Xb = -3, Xe = 3;
    std::vector<Extended> y(N, -7);
    for (const int threads : {1, 0}) {
        SetThreadCount(threads);
        size_t fault = 0;
        EXPECT_EQ(TabulateFormula(f, N, Xb, Xe, y.data(), nullptr, fault), TFormulaTabulation::Fault);
        const Extended h = FormulaStep(N, Xb, Xe);
        ASSERT_LT(fault, static_cast<size_t>(N));
        EXPECT_GE(FormulaPoint(fault, h, Xb), 0);
        EXPECT_LT(FormulaPoint(fault - 1, h, Xb), 0);
        EXPECT_EQ(fault, 20000u);
        EXPECT_EQ(FormulaFaultMessage(FormulaPoint(fault, h, Xb)), expected::kFormulaFault + "0");
    }
    SetThreadCount(0);
    // Set after the loop, so the messages above are written with "." and this one with ",".
    TSeparator comma(',');
    EXPECT_EQ(FormulaFaultMessage(0.5L), expected::kFormulaFault + "0,5");
}

TEST(FormulaTest, TabulationGivesTheSameBitsOnAnyNumberOfThreads) {
    TFormula f;
    std::string message;
    ASSERT_TRUE(f.Compile("abs(sin(3*X)) + if(X < 1; X^3; exp(-X))", message));
    const int32_t N = 100001;
    std::vector<Extended> one(N), many(N);
    size_t fault = 0;
    SetThreadCount(1);
    ASSERT_EQ(TabulateFormula(f, N, -2, 5, one.data(), nullptr, fault), TFormulaTabulation::Done);
    // A table without faults gives N in fault, one past the last index.
    EXPECT_EQ(fault, static_cast<size_t>(N));
    for (const int threads : {3, 0}) {
        SetThreadCount(threads);
        ASSERT_EQ(TabulateFormula(f, N, -2, 5, many.data(), nullptr, fault), TFormulaTabulation::Done);
        // An x87 Extended has 10 bytes of value; the rest of its storage is padding with arbitrary
        // content, so comparing sizeof bytes could fail for equal numbers.
        for (int32_t i = 0; i < N; ++i) ASSERT_EQ(std::memcmp(&one[i], &many[i], 10), 0) << i;
    }
    SetThreadCount(0);
    // Every point is the formula at i * h + Xb.
    const Extended h = FormulaStep(N, -2, 5);
    for (int32_t i = 0; i < N; i += 997) {
        Extended y = 0;
        ASSERT_TRUE(f.Value(FormulaPoint(static_cast<size_t>(i), h, -2), y));
        EXPECT_EQ(y, one[i]) << i;
    }
}

class TCancelAtOnce : public IProgress {
public:
    bool Continue(int, int64_t, int64_t) override { return false; }
};

TEST(FormulaTest, TabulationCanBeCancelled) {
    TFormula f;
    std::string message;
    ASSERT_TRUE(f.Compile("sin(X)", message));
    // About 489 blocks of 4096 points, so plenty is left to skip once the first has been computed.
    std::vector<Extended> y(2000001);
    TCancelAtOnce cancel;
    size_t fault = 0;
    // On one thread the observer is asked after the first block, before the others run.
    SetThreadCount(1);
    EXPECT_EQ(TabulateFormula(f, 2000001, 0, 1, y.data(), &cancel, fault), TFormulaTabulation::Cancelled);
    // The thread count outlives the test, so it is put back for the tests that follow.
    SetThreadCount(0);
}

}  // namespace
