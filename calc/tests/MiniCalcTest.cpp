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

#include "numtext/EditRead.h"
#include "calc/MiniCalcPanel.h"
#include "calc/MiniCalcCore.h"
#include "numtext/NumberText.h"
#include "testing/expected/CalcTexts.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/ScriptedDialogs.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

constexpr Extended kUlp = LDBL_EPSILON;  // 2^-63
constexpr Extended kInf = HUGE_VALL;

// ---------------------------------------------------------------------------------------
// Core: values against independently computed references.
//
// Reference digits from mpmath 1.3.0 at 300 bits, e.g.
//   python3 -c "from mpmath import *; mp.prec=300; print(nstr(sin(mpf(10)**19),25))"
// with MAX = ldexp(2**64-1, 16384-64) (LDBL_MAX) and the dyadic inputs written exactly;
// sin/cos at 1E19 also checked with bc -l, scale=80: s(10^19), c(10^19).

struct TValueCase {
    int index;
    Extended x, y;
    Extended expected;
    Extended relTol;  // in ulps of the expected value
    const char* what;
};

const TValueCase kValueCases[] = {
    {1, 2, 0, 1.414213562373095048801689L, 1, "sqrt 2"},
    {2, -2, 3, -8, 0, "(-2)^3 by squaring"},
    {2, 2, 3, 8, 0, "2^3"},
    {2, 2, -2, 0.25L, 0, "2^-2 reciprocal"},
    {2, -2, -3, -0.125L, 0, "(-2)^-3"},
    {2, 0, 2, 0, 0, "0^2"},
    {2, 0, 0, 1, 0, "0^0"},
    {2, -8, 0, 1, 0, "(-8)^0"},
    {2, 1.5L, -3, 0.2962962962962962962962963L, 2, "1.5^-3"},
    {2, 2, 0.5L, 1.414213562373095048801689L, 4, "2^0.5 through e^(y ln x)"},
    {2, -1, 2147483647.0L, -1, 0, "largest whole exponent by squaring"},
    {3, 1, 0, 2.718281828459045235360287L, 2, "e"},
    {3, -1E5L, 0, 0, 0, "very negative x gives 0"},
    // x * log2(e) is rounded to Extended before the power of 2: about x ulps lost.
    {3, 11356, 0, 7.049145799985662438461967e+4931L, 12000, "e^11356, just inside the range"},
    {4, 1, 0, 0, 0, "ln 1"},
    {5, 8, 0, 3, 0, "log2 8"},
    {6, 1000, 0, 3, 2, "log10 1000"},
    {7, 10, 0, 20, 0, "20 log10 10"},
    {8, 180, 0, 3.141592653589793238462643L, 1, "DegToRad 180"},
    {9, 1, 0, 57.29577951308232087679815L, 1, "RadToDeg 1"},
    {11, 1, 0, 1.570796326794896619231322L, 1, "arcsin 1"},
    {11, -1, 0, -1.570796326794896619231322L, 1, "arcsin -1"},
    {13, 0.5L, 0, 1.047197551196597746154214L, 2, "arccos 0.5"},
    {13, -1, 0, 3.141592653589793238462643L, 1, "arccos -1"},
    {15, -1, 0, -0.7853981633974483096156608L, 1, "arctan -1"},
    {17, -1, 0, -0.7853981633974483096156608L, 1, "arccot -1 is negative"},
    {17, 0, 0, 1.570796326794896619231322L, 1, "arccot 0"},
    {17, 0x1p-54L, 0, 1.570796326794896619231322L, 1, "arccot near 0"},
    {17, -0x1p-54L, 0, 1.570796326794896619231322L, 1, "arccot near 0 from below"},
    {17, 0x1p-53L, 0, 1.570796326794896508209019L, 1, "arccot just outside near 0"},
    {19, 2, 0, 1.047197551196597746154214L, 2, "arcsec 2"},
    {20, 1, 0, 1.175201193643801456882382L, 4, "sinh 1"},
    {20, 0x1p-54L, 0, 0, 0, "sinh near 0"},
    {20, 11356, 0, 3.524572899992831219230984e+4931L, 12000, "sinh 11356"},
    {21, 1, 0, 0.8813735870195430252326093L, 4, "arsinh 1"},
    {21, -1, 0, -0.8813735870195430252326093L, 4, "arsinh -1"},
    {21, 0, 0, 0, 0, "arsinh 0"},
    {21, -1E10L, 0, -23.71899811050040214959965L, 4, "arsinh -1E10"},
    {21, 1E10L, 0, 23.71899811050040214959965L, 4, "arsinh 1E10"},
    {21, 0x1p32L, 0, 22.87385695847819521078221L, 2, "arsinh 2^32"},
    {21, 0x1p32L - 0x1p-32L, 0, 22.873856958478195210728L, 2, "arsinh below 2^32"},
    {21, 0x1p9000L, 0, 6239.017772220067730064506L, 2, "arsinh 2^9000 (x*x overflows)"},
    {21, -LDBL_MAX, 0, -11357.21655347470389480129L, 2, "arsinh -MAX"},
    {22, 1, 0, 1.543080634815243778477906L, 4, "cosh 1"},
    {22, -0x1p-54L, 0, 1, 0, "cosh near 0"},
    {23, 2, 0, 1.316957896924816708625046L, 8, "arcosh 2"},
    {23, 1, 0, 0, 0, "arcosh 1"},
    {24, 1, 0, 0.7615941559557648881194583L, 4, "tanh 1"},
    {24, 0x1p-54L, 0, 0, 0, "tanh near 0"},
    {25, 0.5L, 0, 0.5493061443340548456976226L, 4, "artanh 0.5"},
    {25, 1 - 0x1p-53L, 0, 18.71497387511852332650969L, 2, "artanh just outside near 1"},
    {26, 1, 0, 1.313035285499331303636161L, 4, "coth 1"},
    {27, 2, 0, 0.5493061443340548456976226L, 4, "arcoth 2"},
    {28, 0, 0, 1, 0, "sech 0"},
    {29, 0.5L, 0, 1.316957896924816708625046L, 4, "arsech 0.5"},
    {29, 1, 0, 0, 0, "arsech 1"},
    {29, 1 - 0x1p-54L, 0, 0, 0, "arsech near 1 from below"},
    {29, 1 + 0x1p-54L, 0, 0, 0, "arsech near 1 from above"},
    {29, 0x1p-53L, 0, 37.42994775023704670853053L, 2, "arsech just outside near 0"},
    // 1 - x*x keeps 12 significant bits less here; the formula's own loss.
    {29, 1 - 0x1p-53L, 0, 1.490116119384765693931718e-8L, 1e8L, "arsech just outside near 1"},

    // Large arguments are reduced exactly: true sin, cos, tan, cot, sec.
    {10, 1E19L, 0, -0.9270631660486503852341223L, 4, "sin 1E19"},
    {12, 1E19L, 0, -0.3749051695507178301532205L, 4, "cos 1E19"},
    {14, 1E19L, 0, 2.472793765846527360338187L, 4, "tan 1E19"},
    {16, 1E19L, 0, 0.4044008901234283005260656L, 4, "cot 1E19"},
    {18, 1E19L, 0, -2.667341187101764524246932L, 4, "sec 1E19"},
    {10, -1E19L, 0, 0.9270631660486503852341223L, 4, "sin -1E19"},
    {12, -1E19L, 0, -0.3749051695507178301532205L, 4, "cos -1E19"},
    {14, -1E19L, 0, -2.472793765846527360338187L, 4, "tan -1E19"},
    {10, 0x1p63L, 0, 0.9999303766734422296178565L, 4, "sin 2^63"},
    {12, 0x1p63L, 0, 0.01180007651280023668442039L, 4, "cos 2^63"},
    {14, 0x1p63L, 0, 84.73931296875566587577717L, 4, "tan 2^63"},
    {16, 0x1p63L, 0, 0.0118008981305844573481248L, 4, "cot 2^63"},
    {18, 0x1p63L, 0, 84.74521321240936132994482L, 4, "sec 2^63"},
    {10, LDBL_MAX, 0, 0.9921510991235264959426152L, 4, "sin MAX"},
    {12, LDBL_MAX, 0, -0.1250447780116319034707568L, 4, "cos MAX"},
    {14, LDBL_MAX, 0, -7.93436651174057592854012L, 4, "tan MAX"},
    {16, LDBL_MAX, 0, -0.1260340064352066643089076L, 4, "cot MAX"},
    {18, LDBL_MAX, 0, -7.997135233483945206584526L, 4, "sec MAX"},
};

TEST(MiniCalcCore, FunctionValuesMatchReferences) {
    for (const TValueCase& c : kValueCases) {
        Extended r = -12345;
        ASSERT_TRUE(CalcFunctionValue(c.index, c.x, c.y, r)) << c.what;
        const Extended tol = c.relTol * kUlp * std::fabs(c.expected);
        EXPECT_LE(std::fabs(r - c.expected), tol)
            << c.what << ": got " << static_cast<double>(r) << ", expected " << static_cast<double>(c.expected);
    }
}

// Special values by definition, and the inputs that must fail.
struct TOutcomeCase {
    int index;
    Extended x, y;
    enum { Fail, PlusInf, MinusInf } outcome;
    const char* what;
};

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
            EXPECT_EQ(r, -12345) << c.what << ": result written on a fault";
        } else {
            ASSERT_TRUE(ok) << c.what;
            EXPECT_EQ(r, c.outcome == TOutcomeCase::PlusInf ? kInf : -kInf) << c.what;
        }
    }
}

struct TOperationCase {
    TCalcOperation op;
    Extended x, y;
    bool ok;
    Extended expected;
    const char* what;
};

TEST(MiniCalcCore, ArithmeticFaults) {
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
    QLineEdit* res = nullptr;
    std::vector<std::string> resAtBox;
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                            int helpCtx) override {
        resAtBox.push_back(res->text().toStdString());
        return TScriptedDialogs::MessageDlg(text, type, buttons, helpCtx);
    }
};

class MiniCalcFields : public ::testing::Test {
protected:
    void SetUp() override {
        previousSeparator_ = DecimalSeparator();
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
    TWatchedDialogs dialogs;

private:
    char previousSeparator_ = '.';
};

using TOperation = void (*)(QLineEdit*, QLineEdit*, QLineEdit*);

struct TFieldOpCase {
    TOperation op;
    const char* x;
    const char* y;
    const char* expected;
};

TEST_F(MiniCalcFields, ArithmeticTexts) {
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
        res.setText("old");
        c.op(&op1, &op2, &res);
        EXPECT_EQ(Res(), c.expected) << c.x << " and " << c.y;
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

struct TFaultCase {
    TOperation op;
    const char* x;
    const char* y;
    std::string message;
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
        dialogs.Clear();
        dialogs.resAtBox.clear();
        c.op(&op1, &op2, &res);
        ASSERT_EQ(dialogs.Boxes().size(), 1u) << c.message;
        const TRecordedBox& box = dialogs.Boxes()[0];
        EXPECT_EQ(box.kind, TRecordedBox::Kind::MessageDlg);
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.type, mtInformation);
        EXPECT_EQ(box.buttons, TMsgDlgButtons{mbOK});
        EXPECT_EQ(dialogs.resAtBox, std::vector<std::string>{c.resWhileBoxShown}) << c.message;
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
        if (c.expected) {
            EXPECT_EQ(Res(), c.expected) << label;
            EXPECT_TRUE(dialogs.Boxes().empty()) << label;
        } else {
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
    res.setText("old");
    CalcFunction(0, &op1, &op2, &res);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kNotANumber});
    EXPECT_EQ(EditColor(&op1), clWindow);
    EXPECT_EQ(EditColor(&op2), clCream);
    EXPECT_EQ(Res(), "old");

    // Corrected, the same button works and the field gets its normal color back.
    op2.setText("1");
    CalcFunction(0, &op1, &op2, &res);
    EXPECT_EQ(EditColor(&op2), clWindow);
    EXPECT_EQ(Res(), "9");
}

TEST_F(MiniCalcFields, RefusedFirstOperandLeavesTheSecondUnread) {
    const TOperation ops[] = {CalcAdd, CalcSubtract, CalcMultiply, CalcDivide};
    for (TOperation op : ops) {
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
    CalcFunction(2, &a, &b, &res);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kNotANumber});
    EXPECT_EQ(EditColor(&b), clWindow);
    EXPECT_EQ(Res(), "old");
}

TEST_F(MiniCalcFields, NoSelectedItemDoesNothing) {
    Set("abc", "abc");  // not even read
    res.setText("old");
    for (int index : {-1, 30}) CalcFunction(index, &op1, &op2, &res);
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(Res(), "old");
}

TEST(MiniCalcList, ItemsAndSelection) {
    const std::vector<std::string> listed(expected::kCalcFunctionItems.begin(), expected::kCalcFunctionItems.end());
    QComboBox box;
    FillCalcFunctionList(&box);
    std::vector<std::string> items;
    for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
    EXPECT_EQ(items, listed);
    EXPECT_EQ(box.maxVisibleItems(), 12);
    EXPECT_EQ(ComboItemIndex(&box), 0);

    box.setCurrentIndex(19);
    EXPECT_EQ(ComboItemIndex(&box), 19);
    box.setEditText("my own text");  // typed over: no item selected
    EXPECT_EQ(ComboItemIndex(&box), -1);
}

}  // namespace
