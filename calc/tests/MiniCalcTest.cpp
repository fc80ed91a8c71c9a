// SPDX-License-Identifier: GPL-3.0-or-later
// The mini calculator: the plain core (values, special values, faults) and the routines on
// the window's fields (texts shown, messages, when the result field is emptied).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "calc/MiniCalcPanel.h"
#include "calc/MiniCalcCore.h"
#include "numtext/EditRead.h"
#include "numtext/NumberText.h"
#include "testing/expected/CalcTexts.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/ScriptedDialogs.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

// Checks the calculator at two levels. The core tests run tables of inputs through the arithmetic
// functions and compare numbers, infinities and refusals directly. The field tests put texts into
// line edits, call the panel routines and look at the result text, the recorded message boxes and
// the field colors. Before a call the result is usually preset to a marker, -12345 or "old", so a
// value left untouched can be told from one that was written.
constexpr Extended kUlp = LDBL_EPSILON;  // 2^-63
constexpr Extended kInf = HUGE_VALL;

// ---------------------------------------------------------------------------------------
// Core: values against independently computed references.
//
// Values by definition here, and function values at 300 bits (mpmath) from
// MiniCalcReference.inc; sin/cos at 1E19 also checked with bc -l, scale=80: s(10^19), c(10^19).

struct TValueCase {
    // The item index of the function list, passed through the int overload, so the tables also pin
    // the order of TCalcFunction.
    int index;
    Extended x, y;
    Extended expected;
    Extended relTol;  // in ulps of the expected value
    const char* what;
};

// A tolerance of 0 demands the exact value. For (-2)^-3 the squaring loop has n = 3: r becomes -2,
// the base becomes 4, r becomes -8, and the reciprocal is -0.125 without rounding. The arguments
// 0x1p-54 away from 0 or 1 are about 5.6E-17 off, inside the core's tolerance of 1E-16, so where a
// function has such a test they take its special branch.
const TValueCase kValueCases[] = {
    {2, -2, 3, -8, 0, "(-2)^3 by squaring"},
    {2, 2, 3, 8, 0, "2^3"},
    {2, 2, -2, 0.25L, 0, "2^-2 reciprocal"},
    {2, -2, -3, -0.125L, 0, "(-2)^-3"},
    {2, 0, 2, 0, 0, "0^2"},
    {2, 0, 0, 1, 0, "0^0"},
    {2, -8, 0, 1, 0, "(-8)^0"},
    {2, -1, 2147483647.0L, -1, 0, "largest whole exponent by squaring"},
    {3, -1E5L, 0, 0, 0, "very negative x gives 0"},
    {4, 1, 0, 0, 0, "ln 1"},
    {5, 8, 0, 3, 0, "log2 8"},
    {6, 1000, 0, 3, 2, "log10 1000"},
    {7, 10, 0, 20, 0, "20 log10 10"},
    // arccot at 0 and next to it: the limit pi/2 from either side.
    {17, 0, 0, 1.570796326794896619231322L, 1, "arccot 0"},
    {17, 0x1p-54L, 0, 1.570796326794896619231322L, 1, "arccot near 0"},
    {17, -0x1p-54L, 0, 1.570796326794896619231322L, 1, "arccot near 0 from below"},
    {20, 0x1p-54L, 0, 0, 0, "sinh near 0"},
    {21, 0, 0, 0, 0, "arsinh 0"},
    {22, -0x1p-54L, 0, 1, 0, "cosh near 0"},
    {23, 1, 0, 0, 0, "arcosh 1"},
    {24, 0x1p-54L, 0, 0, 0, "tanh near 0"},
    {28, 0, 0, 1, 0, "sech 0"},
    {29, 1, 0, 0, 0, "arsech 1"},
    {29, 1 - 0x1p-54L, 0, 0, 0, "arsech near 1 from below"},
    {29, 1 + 0x1p-54L, 0, 0, 0, "arsech near 1 from above"},
// Values of the functions (mpmath):
#include "calc/tests/MiniCalcReference.inc"
};

TEST(MiniCalcCore, FunctionValuesMatchReferences) {
    for (const TValueCase& c : kValueCases) {
        Extended r = -12345;
        // Stops at the first refusal, because r would still hold the marker and the comparison
        // below would mean nothing.
        ASSERT_TRUE(CalcFunctionValue(c.index, c.x, c.y, r)) << c.what;
        // The tolerance scales with the expected value: for log10 1000 it is 2 * 2^-63 * 3, about
        // 6.5E-19. An expected 0 makes it 0 whatever relTol says, so such a row must match
        // exactly.
        const Extended tol = c.relTol * kUlp * std::fabs(c.expected);
        // The comparison has to admit equality, or rows with a zero tolerance could never pass.
        // The message prints doubles, so a miss of a few ulps can show two equal numbers.
        EXPECT_LE(std::fabs(r - c.expected), tol)
            << c.what << ": got " << static_cast<double>(r) << ", expected " << static_cast<double>(c.expected);
    }
}

// Special values by definition, and the inputs that must fail.
struct TOutcomeCase {
    int index;
    Extended x, y;
    // PlusInf and MinusInf expect a true result holding that infinity; Fail expects false and an
    // untouched result.
    enum { Fail, PlusInf, MinusInf } outcome;
    const char* what;
};

// Many rows sit on either side of a limit. 0x1p-53 is about 1.11E-16, just outside the core's
// 1E-16, so arcsec goes on to its formula and fails, while 1E-16 itself still gives INF. For 11357
// the exponent of two is 11357 * 1.442695, about 16384.7, beyond the 16384 at which Extended
// overflows.
const TOutcomeCase kOutcomeCases[] = {
    {0, 1E2500L, 0, TOutcomeCase::Fail, "square overflows"},
    {1, -1, 0, TOutcomeCase::Fail, "sqrt of a negative"},
    {2, 0, -1, TOutcomeCase::Fail, "0^-1 divides by zero"},
    {2, 0, -0.5L, TOutcomeCase::Fail, "0^-0.5: ln 0"},
    {2, -8, 0.5L, TOutcomeCase::Fail, "(-8)^0.5: ln of a negative"},
    {2, -1, 2147483648.0L, TOutcomeCase::Fail, "whole exponent beyond 2147483647 goes through ln"},
    {2, 10, 5000, TOutcomeCase::Fail, "10^5000 overflows"},
    {2, 10, -5000, TOutcomeCase::Fail, "10^-5000: 10^5000 overflows before its reciprocal"},
    {3, 11357, 0, TOutcomeCase::Fail, "e^11357 overflows"},
    {4, 0, 0, TOutcomeCase::Fail, "ln 0"},
    {4, -1, 0, TOutcomeCase::Fail, "ln -1"},
    {5, 0, 0, TOutcomeCase::Fail, "log2 0"},
    {6, -1, 0, TOutcomeCase::Fail, "log10 -1"},
    {7, 0, 0, TOutcomeCase::Fail, "20 log10 0"},
    {9, 1E4932L, 0, TOutcomeCase::Fail, "RadToDeg overflows"},
    {11, 1 + 0x1p-62L, 0, TOutcomeCase::Fail, "arcsin just above 1"},
    {11, -2, 0, TOutcomeCase::Fail, "arcsin -2"},
    {11, 1E3000L, 0, TOutcomeCase::Fail, "arcsin huge"},
    {13, 2, 0, TOutcomeCase::Fail, "arccos 2"},
    {16, 0, 0, TOutcomeCase::Fail, "cot 0"},
    {16, -0.0L, 0, TOutcomeCase::Fail, "cot -0"},
    {19, 0, 0, TOutcomeCase::PlusInf, "arcsec 0"},
    {19, 1E-16L, 0, TOutcomeCase::PlusInf, "arcsec at eps itself"},
    {19, -0x1p-54L, 0, TOutcomeCase::PlusInf, "arcsec near 0 from below"},
    {19, 0x1p-53L, 0, TOutcomeCase::Fail, "arcsec just outside near 0"},
    {19, 0.5L, 0, TOutcomeCase::Fail, "arcsec 0.5"},
    {20, 11357, 0, TOutcomeCase::Fail, "sinh: e^x overflows"},
    {20, -11357, 0, TOutcomeCase::Fail, "sinh: e^-x overflows"},
    {22, -11357, 0, TOutcomeCase::Fail, "cosh: e^-x overflows"},
    {23, 0.999L, 0, TOutcomeCase::Fail, "arcosh below 1"},
    {23, -1, 0, TOutcomeCase::Fail, "arcosh -1"},
    {23, -2, 0, TOutcomeCase::Fail, "arcosh -2"},
    {24, 11357, 0, TOutcomeCase::Fail, "tanh: e^x overflows"},
    {25, 1, 0, TOutcomeCase::PlusInf, "artanh 1"},
    {25, -1, 0, TOutcomeCase::MinusInf, "artanh -1"},
    {25, 1 - 0x1p-54L, 0, TOutcomeCase::PlusInf, "artanh near 1"},
    {25, -1 - 0x1p-54L, 0, TOutcomeCase::MinusInf, "artanh near -1 from below"},
    {25, 2, 0, TOutcomeCase::Fail, "artanh 2"},
    {26, 0, 0, TOutcomeCase::Fail, "coth 0"},
    {26, 0x1p-54L, 0, TOutcomeCase::Fail, "coth near 0"},
    {26, 11357, 0, TOutcomeCase::Fail, "coth: e^x overflows"},
    {27, 1, 0, TOutcomeCase::PlusInf, "arcoth 1"},
    {27, -1 + 0x1p-54L, 0, TOutcomeCase::MinusInf, "arcoth near -1"},
    {27, 0, 0, TOutcomeCase::Fail, "arcoth 0"},
    {27, 0.5L, 0, TOutcomeCase::Fail, "arcoth 0.5"},
    {28, 11357, 0, TOutcomeCase::Fail, "sech: e^x overflows"},
    {29, 0, 0, TOutcomeCase::PlusInf, "arsech 0"},
    {29, -0x1p-54L, 0, TOutcomeCase::PlusInf, "arsech near 0 from below"},
    {29, -0.5L, 0, TOutcomeCase::Fail, "arsech -0.5"},
    {29, 1.5L, 0, TOutcomeCase::Fail, "arsech 1.5"},
    {-1, 1, 1, TOutcomeCase::Fail, "no item"},
    {30, 1, 1, TOutcomeCase::Fail, "index past the list"},
};

TEST(MiniCalcCore, SpecialValuesAndFaults) {
    for (const TOutcomeCase& c : kOutcomeCases) {
        Extended r = -12345;
        const bool ok = CalcFunctionValue(c.index, c.x, c.y, r);
        if (c.outcome == TOutcomeCase::Fail) {
            EXPECT_FALSE(ok) << c.what << " gave " << static_cast<double>(r);
            // A fault must leave the caller's variable alone; the core assigns the result only
            // once the value is accepted.
            EXPECT_EQ(r, -12345) << c.what << ": result written on a fault";
        } else {
            ASSERT_TRUE(ok) << c.what;
            // Infinities are compared for equality, since the difference of two equal infinities
            // is a NaN and would fail any tolerance test.
            EXPECT_EQ(r, c.outcome == TOutcomeCase::PlusInf ? kInf : -kInf) << c.what;
        }
    }
}

// The expected value counts only when ok is true; the fault rows carry 0 there as a filler.
struct TOperationCase {
    TCalcOperation op;
    Extended x, y;
    bool ok;
    Extended expected;
    const char* what;
};

TEST(MiniCalcCore, ArithmeticFaults) {
    // The largest Extended is about 1.19E4932, so 1E4932 can be stored but its double cannot. The
    // product 1E-6000 lies below the smallest denormal and becomes 0, which counts as a result and
    // not as a fault.
    const TOperationCase cases[] = {
        {TCalcOperation::Add, 1E4932L, 1E4932L, false, 0, "sum overflows"},
        {TCalcOperation::Subtract, 1E4932L, -1E4932L, false, 0, "difference overflows"},
        {TCalcOperation::Multiply, 1E3000L, 1E3000L, false, 0, "product overflows"},
        {TCalcOperation::Multiply, 1E-3000L, 1E-3000L, true, 0, "product underflows silently"},
        {TCalcOperation::Divide, 1, 0, false, 0, "1 / 0"},
        {TCalcOperation::Divide, 0, 0, false, 0, "0 / 0"},
        {TCalcOperation::Divide, 1E4000L, 1E-4000L, false, 0, "quotient overflows"},
        {TCalcOperation::Divide, 1, 4, true, 0.25L, "1 / 4"},
    };
    for (const TOperationCase& c : cases) {
        Extended r = -1;
        EXPECT_EQ(CalcOperationValue(c.op, c.x, c.y, r), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(r, c.expected) << c.what;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The routines on the window's fields.

const std::string kNotANumber = expected::kNotANumber;
const std::string kFunctionFault = expected::kCalcFunctionFault;

// Records what the result field held at the moment each message box was shown.
class TWatchedDialogs : public TScriptedDialogs {
public:
    // Has to point to the result field before a box is shown, because MessageDlg reads through it
    // without a null test; SetUp sets it.
    QLineEdit* res = nullptr;
    // One entry a box, in the order shown. The tests that compare it empty it themselves, next to
    // their call of Clear.
    std::vector<std::string> resAtBox;
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                            int helpCtx) override {
        // The text is taken before the base class handles the box, so it is what stands in the
        // field while the message is open. This is how emptying before the box is told from
        // emptying after it.
        resAtBox.push_back(res->text().toStdString());
        return TScriptedDialogs::MessageDlg(text, type, buttons, helpCtx);
    }
};

// Gives each test its own three fields, with the operands at 0 and 1, and a dialog recorder tied
// to the result field.
class MiniCalcFields : public ::testing::Test {
protected:
    void SetUp() override {
        // The separator is shared state outside the fixture, so it is saved here and put back in
        // TearDown; otherwise the comma would leak into later tests.
        previousSeparator_ = DecimalSeparator();
        // The field texts below are written with a comma, both as input ("0,5") and as expected
        // output ("0,666666666666667").
        SetDecimalSeparator(',');
        op1.setText("0");
        op2.setText("1");
        dialogs.res = &res;
    }
    void TearDown() override { SetDecimalSeparator(previousSeparator_); }

    void Set(const char* x, const char* y) {
        op1.setText(QString::fromUtf8(x));
        op2.setText(QString::fromUtf8(y));
    }
    std::string Res() const { return res.text().toStdString(); }

    QLineEdit op1, op2, res;
    // Declared after the fields and so destroyed before them, which means its pointer to res never
    // outlives the field.
    TWatchedDialogs dialogs;

private:
    char previousSeparator_ = '.';
};

using TOperation = void (*)(QLineEdit*, QLineEdit*, QLineEdit*);

// One button press: the two operand texts and the exact text the result field must then show.
struct TFieldOpCase {
    TOperation op;
    const char* x;
    const char* y;
    const char* expected;
};

TEST_F(MiniCalcFields, ArithmeticTexts) {
    // 2 / 3 shows that a result is written with 15 significant digits, the last one rounded up.
    const TFieldOpCase cases[] = {
        // The window's start values.
        {CalcAdd, "0", "1", "1"},
        {CalcSubtract, "0", "1", "-1"},
        {CalcMultiply, "0", "1", "0"},
        {CalcDivide, "0", "1", "0"},
        {CalcAdd, "2", "3", "5"},
        {CalcSubtract, "2", "3", "-1"},
        {CalcMultiply, "2", "3", "6"},
        {CalcDivide, "2", "3", "0,666666666666667"},
        {CalcMultiply, "1E-3000", "1E-3000", "0"},
    };
    for (const TFieldOpCase& c : cases) {
        Set(c.x, c.y);
        // With old text in the field, a routine that wrote nothing could not pass.
        res.setText("old");
        c.op(&op1, &op2, &res);
        EXPECT_EQ(Res(), c.expected) << c.x << " and " << c.y;
    }
    // The boxes are not cleared between the cases, so this one check covers the whole loop.
    EXPECT_TRUE(dialogs.Boxes().empty());
}

struct TFaultCase {
    TOperation op;
    const char* x;
    const char* y;
    std::string message;
    // What the result field must hold while the box is open: empty for the sum, the old text for
    // the others.
    const char* resWhileBoxShown;
};

TEST_F(MiniCalcFields, ArithmeticFaultShowsItsMessageAndEmptiesTheResult) {
    const TFaultCase cases[] = {
        // The sum empties the result before its box, the others after it.
        {CalcAdd, "1E4932", "1E4932", expected::kCalcAddFault, ""},
        {CalcSubtract, "1E4932", "-1E4932", expected::kCalcSubtractFault, "old"},
        {CalcMultiply, "1E3000", "1E3000", expected::kCalcMultiplyFault, "old"},
        {CalcDivide, "1", "0", expected::kCalcDivideFault, "old"},
        {CalcDivide, "0", "0", expected::kCalcDivideFault, "old"},
    };
    for (const TFaultCase& c : cases) {
        Set(c.x, c.y);
        res.setText("old");
        // Each case counts its own boxes, so both records must start empty; a leftover box would
        // break the size check or be examined in place of the new one.
        dialogs.Clear();
        dialogs.resAtBox.clear();
        c.op(&op1, &op2, &res);
        // Must be an ASSERT, since the next line takes the first box and there has to be one.
        ASSERT_EQ(dialogs.Boxes().size(), 1u) << c.message;
        const TRecordedBox& box = dialogs.Boxes()[0];
        EXPECT_EQ(box.kind, TRecordedBox::Kind::MessageDlg);
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.type, mtInformation);
        EXPECT_EQ(box.buttons, TMsgDlgButtons{mbOK});
        // Comparing the whole list checks the number of boxes along with the text that was
        // visible.
        EXPECT_EQ(dialogs.resAtBox, std::vector<std::string>{c.resWhileBoxShown}) << c.message;
        // Whichever moment applies, the field ends up empty.
        EXPECT_EQ(Res(), "") << c.message;
    }
}

struct TFunctionTextCase {
    int index;
    const char* x;
    const char* y;
    const char* expected;  // nullptr: the fault message and an empty result
};

TEST_F(MiniCalcFields, FunctionTexts) {
    // Arcsec shows the tolerance from the user's side: 1E-17 is within 1E-16 of 0 and gives INF,
    // while at 1E-15 the formula needs the arccosine of 1E15, whose square root of a negative
    // number is a fault. Arccot 0 appears as 1,5707963267949 because the fifteenth digit rounds to
    // 0 and is dropped.
    const TFunctionTextCase cases[] = {
        {0, "0", "1", "0"},  // start values
        {0, "3", "1", "9"},
        {0, "1E2500", "1", nullptr},
        {2, "2", "3", "8"},
        {2, "-2", "3", "-8"},
        {2, "0", "0", "1"},
        {2, "0", "-1", nullptr},
        {2, "-8", "0,5", nullptr},
        {3, "-1E5", "1", "0"},
        {4, "1", "1", "0"},
        {4, "0", "1", nullptr},
        {5, "8", "1", "3"},
        {6, "1000", "1", "3"},
        {7, "10", "1", "20"},
        {10, "0", "1", "0"},
        {12, "0", "1", "1"},
        {14, "0", "1", "0"},
        {16, "0", "1", nullptr},
        {17, "0", "1", "1,5707963267949"},
        {18, "0", "1", "1"},
        {19, "0", "1", "INF"},
        {19, "1E-17", "1", "INF"},
        {19, "1E-15", "1", nullptr},
        {25, "1", "1", "INF"},
        {25, "-1", "1", "-INF"},
        {25, "0,99999999999999999", "1", "INF"},
        {25, "2", "1", nullptr},
        {26, "0", "1", nullptr},
        {28, "0", "1", "1"},
        {29, "0", "1", "INF"},
        {29, "1", "1", "0"},
        {29, "-0,5", "1", nullptr},
        // True values at large arguments (see the core references above).
        {10, "1E19", "1", "-0,92706316604865"},
        {12, "1E19", "1", "-0,374905169550718"},
        {14, "1E19", "1", "2,47279376584653"},
        {16, "1E19", "1", "0,404400890123428"},
        {18, "1E19", "1", "-2,66734118710176"},
        {21, "-1E10", "1", "-23,7189981105004"},
    };
    for (const TFunctionTextCase& c : cases) {
        Set(c.x, c.y);
        res.setText("old");
        dialogs.Clear();
        dialogs.resAtBox.clear();
        CalcFunction(c.index, &op1, &op2, &res);
        const std::string label = std::to_string(c.index) + " at " + c.x;
        // An expected text also means silence: a correct result accompanied by a message box
        // fails.
        if (c.expected) {
            EXPECT_EQ(Res(), c.expected) << label;
            EXPECT_TRUE(dialogs.Boxes().empty()) << label;
        } else {
            // Ends the test when the box is absent, before the first one is accessed.
            ASSERT_EQ(dialogs.Boxes().size(), 1u) << label;
            const TRecordedBox& box = dialogs.Boxes()[0];
            EXPECT_EQ(box.kind, TRecordedBox::Kind::MessageDlg) << label;
            EXPECT_EQ(box.text, kFunctionFault) << label;
            EXPECT_EQ(box.type, mtInformation) << label;
            EXPECT_EQ(box.buttons, TMsgDlgButtons{mbOK}) << label;
            EXPECT_EQ(dialogs.resAtBox, std::vector<std::string>{"old"}) << label;  // emptied after the box
            EXPECT_EQ(Res(), "") << label;
        }
    }
}

TEST_F(MiniCalcFields, OperandNotANumberLeavesTheResult) {
    // Item 0 uses only x, yet y must be a number.
    Set("3", "abc");
    // Marks the result so that a refused operand, which must keep it, differs from a calculation
    // fault, which empties it.
    res.setText("old");
    CalcFunction(0, &op1, &op2, &res);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kNotANumber});
    // The first operand was read and accepted, so it keeps the normal color and only the refused
    // field is marked.
    EXPECT_EQ(EditColor(&op1), clWindow);
    EXPECT_EQ(EditColor(&op2), clCream);
    EXPECT_EQ(Res(), "old");

    // Corrected, the same button works and the field gets its normal color back.
    op2.setText("1");
    // Nothing is reset between the two presses, which shows that reading a valid text is enough to
    // clear the mark.
    CalcFunction(0, &op1, &op2, &res);
    EXPECT_EQ(EditColor(&op2), clWindow);
    EXPECT_EQ(Res(), "9");
}

TEST_F(MiniCalcFields, RefusedFirstOperandLeavesTheSecondUnread) {
    const TOperation ops[] = {CalcAdd, CalcSubtract, CalcMultiply, CalcDivide};
    for (TOperation op : ops) {
        // Both texts are invalid, so reading the second field as well would add a message or a
        // color. Fresh fields in each round keep the colors of one operation from reaching the
        // next.
        QLineEdit a("x"), b("y");
        res.setText("old");
        dialogs.Clear();
        op(&a, &b, &res);
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kNotANumber});
        EXPECT_EQ(EditColor(&a), clCream);
        EXPECT_EQ(EditColor(&b), clWindow);  // not read, so not colored
        EXPECT_EQ(Res(), "old");
    }
    QLineEdit a("x"), b("y");
    dialogs.Clear();
    // The same rule through the function list, with the power, the one function that uses the
    // second operand. The result field still holds "old" from the last round of the loop.
    CalcFunction(2, &a, &b, &res);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kNotANumber});
    EXPECT_EQ(EditColor(&b), clWindow);
    EXPECT_EQ(Res(), "old");
}

TEST_F(MiniCalcFields, NoSelectedItemDoesNothing) {
    Set("abc", "abc");  // not even read
    res.setText("old");
    // -1 stands for no selected item, and 30 is the first index past the list. Both must return
    // before reading, or the invalid operands would raise a message.
    for (int index : {-1, 30}) CalcFunction(index, &op1, &op2, &res);
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(Res(), "old");
}

TEST(MiniCalcList, ItemsAndSelection) {
    // The expected items are copied into a vector of strings so that a single comparison covers
    // their number, order and exact spacing.
    const std::vector<std::string> listed(expected::kCalcFunctionItems.begin(), expected::kCalcFunctionItems.end());
    QComboBox box;
    FillCalcFunctionList(&box);
    std::vector<std::string> items;
    for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
    EXPECT_EQ(items, listed);
    EXPECT_EQ(box.maxVisibleItems(), 12);
    EXPECT_EQ(ComboItemIndex(&box), 0);

    // An index other than the initial 0 shows that the selection is really followed and not just
    // left at its starting value.
    box.setCurrentIndex(19);
    EXPECT_EQ(ComboItemIndex(&box), 19);
    // CalcFunction ignores -1, so with free text in the box a press does nothing instead of
    // running the item chosen earlier.
    box.setEditText("my own text");  // typed over: no item selected
    EXPECT_EQ(ComboItemIndex(&box), -1);
}

}  // namespace
