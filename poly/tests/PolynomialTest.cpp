// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion of the coefficient texts, evaluation of P(X) and the log line of the list.
#include <gtest/gtest.h>

#include <limits>

#include "numtext/NumberText.h"
#include "poly/Polynomial.h"
#include "testing/expected/PolyTexts.h"
#include "testing/ScriptedDialogs.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

// Coefficients run from c0 upward and are written with the decimal comma that SetUp puts in force.
// At X = 2 the list gives 0.8 + 2.4 - 12 - 6.4 + 16 - 12.8 = -12.
const TCoeffTexts kDefaultList = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};

// Runs each test with a comma as decimal separator and with dialogs recorded in dialogs_, so a
// test can count and inspect the boxes an evaluation raised.
class PolynomialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the comma is set; the other order would save the comma itself and TearDown
        // would restore the wrong separator.
        savedSeparator_ = DecimalSeparator();
        SetDecimalSeparator(',');
    }
    void TearDown() override { SetDecimalSeparator(savedSeparator_); }

    // The single error box of a failed evaluation.
    void ExpectEvaluationErrorBox() const {
        // Guards the index below: a fatal failure leaves only this helper, and the calling test
        // goes on.
        ASSERT_EQ(dialogs_.Boxes().size(), 1u);
        const TRecordedBox& box = dialogs_.Boxes()[0];
        EXPECT_EQ(box.kind, TRecordedBox::Kind::MessageDlg);
        EXPECT_EQ(box.text, expected::kPolynomialFault);
        EXPECT_EQ(box.type, mtError);
        EXPECT_EQ(box.buttons, TMsgDlgButtons{mbOK});
    }

    TScriptedDialogs dialogs_;
    char savedSeparator_ = '.';
};

struct TEvalCase {
    const char* what;
    TCoeffTexts list;
    Extended x;
    const char* expected;  // FloatToStr of P, or nullptr when the evaluation fails
};

// Both evaluation tests walk these rows. The overflow rows sit close to the top of Extended:
// 5E4931 + 5E4931 = 1E4932 is still finite, while 1E4932 + 1E4932 is not.
const TEvalCase kEvalCases[] = {
    {"default list at 2", kDefaultList, 2, "-12"},
    {"default list at 0", kDefaultList, 0, "0,8"},
    {"default list at 1", kDefaultList, 1, "-1,2"},
    {"default list at -1", kDefaultList, -1, "-1,2"},
    {"default list at 0.5", kDefaultList, 0.5L, "0,6"},
    {"zero coefficients skipped, power advances", {"0", "0", "2"}, 3, "18"},
    // Every term counts, even after one too small to change the sum.
    {"negligible term does not stop the sum", {"1", "1E-30", "5"}, 1, "6"},
    {"sum passing through zero goes on", {"1", "-1", "1", "5"}, 1, "6"},
    {"bad text after a term that adds nothing", {"1", "1", "x"}, 0, nullptr},
    {"bad text in the middle", {"1", "x", "3"}, 2, nullptr},
    {"bad text first", {"x", "1"}, 2, nullptr},
    {"empty text", {"1", ""}, 2, nullptr},
    // X^3 overflows but no term uses it: 1E4000 is well inside the Extended range.
    {"unused power overflows", {"1", "1", "1"}, 1E2000L, "1E4000"},
    {"unused powers overflow after zeros", {"5", "0", "0", "0"}, 1E3000L, "5"},
    {"term overflows", {"0", "0", "1"}, 1E3000L, nullptr},
    {"negative term overflows", {"0", "0", "-1"}, -1E2500L, nullptr},
    {"sum overflows", {"1E4932", "1E4932"}, 1, nullptr},
    {"largest finite sum", {"5E4931", "5E4931"}, 1, "1E4932"},
};

TEST_F(PolynomialTest, ListPolynomialValueCases) {
    for (const auto& c : kEvalCases) {
        SCOPED_TRACE(c.what);
        // Boxes pile up over the loop, and the helper accepts exactly one, so each case starts
        // from none.
        dialogs_.Clear();
        // A value no row expects, so a result left unwritten shows up both on success and on
        // failure, where 0 is required.
        Extended p = 123;
        const bool ok = ListPolynomialValue(c.list, p, c.x);
        if (c.expected) {
            EXPECT_TRUE(ok);
            // Compared as text, since values such as 0.8 have no exact binary form and a sum may
            // differ in its last bits.
            EXPECT_EQ(FloatToStr(p), c.expected);
            EXPECT_TRUE(dialogs_.Boxes().empty());
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(p, 0);
            ExpectEvaluationErrorBox();
        }
    }
}

// Puts the same rows through the array form, so both forms must agree on value, failure and error
// box.
TEST_F(PolynomialTest, PolynomialValueAgreesWithTheTexts) {
    for (const auto& c : kEvalCases) {
        TD1ArrA coeffs;
        if (!ListToCoefficients(c.list, coeffs)) continue;  // bad texts: array cases below
        SCOPED_TRACE(c.what);
        dialogs_.Clear();
        Extended p = 123;
        const bool ok = PolynomialValue(coeffs, p, c.x);
        if (c.expected) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(FloatToStr(p), c.expected);
            EXPECT_TRUE(dialogs_.Boxes().empty());
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(p, 0);
            ExpectEvaluationErrorBox();
        }
    }
}

TEST_F(PolynomialTest, CoefficientThatIsNotFiniteFails) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    // With X = 2 the last array adds inf and -inf, which makes NaN rather than an infinity.
    for (const TD1ArrA& coeffs : {TD1ArrA{1, nan}, TD1ArrA{inf}, TD1ArrA{inf, -inf}}) {
        dialogs_.Clear();
        Extended p = 123;
        EXPECT_FALSE(PolynomialValue(coeffs, p, 2));
        EXPECT_EQ(p, 0);
        ExpectEvaluationErrorBox();
    }
}

// Unlike the other failures, an empty list raises no box and does not zero the result; one p
// passes through both calls to show it.
TEST_F(PolynomialTest, EmptyListFailsSilentlyAndLeavesTheValue) {
    Extended p = 123;
    EXPECT_FALSE(ListPolynomialValue({}, p, 1));
    EXPECT_FALSE(PolynomialValue({}, p, 1));
    EXPECT_EQ(p, 123);
    EXPECT_TRUE(dialogs_.Boxes().empty());
}

TEST_F(PolynomialTest, ListToCoefficients) {
    TD1ArrA coeffs = {9, 9, 9, 9, 9, 9, 9, 9};  // a stale array of another length
    EXPECT_TRUE(ListToCoefficients(kDefaultList, coeffs));
    EXPECT_EQ(coeffs, (TD1ArrA{0.8L, 1.2L, -3.0L, -0.8L, 1.0L, -0.4L}));

    EXPECT_FALSE(ListToCoefficients({"1", "x", "3"}, coeffs));
    // The unreadable text leaves 0 in its own place and conversion goes on, so later coefficients
    // keep their powers.
    EXPECT_EQ(coeffs, (TD1ArrA{1, 0, 3}));

    // An empty list converts successfully, though evaluating it fails; the three values left from
    // above must be cleared.
    EXPECT_TRUE(ListToCoefficients({}, coeffs));
    EXPECT_TRUE(coeffs.empty());
    EXPECT_TRUE(dialogs_.Boxes().empty());
}

TEST_F(PolynomialTest, WriteCoefficientsLine) {
    TLog log;
    log.Add("earlier line");
    WriteCoefficients(kDefaultList, log);
    // An empty list still adds a line of its own, which the count of 4 relies on.
    WriteCoefficients({}, log);
    WriteCoefficients({"  2,5", "abc"}, log);  // texts as stored, not converted
    ASSERT_EQ(log.Count(), 4);
    EXPECT_EQ(log[0], "earlier line");
    // Every item, the last included, ends with a semicolon and two spaces.
    EXPECT_EQ(log[1], expected::kCoefficientsLine + "c0=0,8;  c1=1,2;  c2=-3;  c3=-0,8;  c4=1;  c5=-0,4;  ");
    EXPECT_EQ(log[2], expected::kNoPolynomial);
    EXPECT_EQ(log[3], expected::kCoefficientsLine + "c0=  2,5;  c1=abc;  ");
}

}  // namespace
