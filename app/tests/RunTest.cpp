// SPDX-License-Identifier: GPL-3.0-or-later
// The approximation run and the log reports through the window's buttons (offscreen,
// scripted dialogs). Expected numbers come from a 50-digit evaluation of the same
// formulas (mpmath): the table of P, the trapezoid sums, the series and the statistics,
// in RunReference.inc.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "run/Reports.h"
#include "run/Run.h"
#include "app/MainWindow.h"
#include "app/tests/FormTest.h"
#include "app/tests/RunReference.inc"
#include "numtext/EditRead.h"
#include "numtext/NumberText.h"
#include "platform/Parallel.h"
#include "platform/TextFile.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/EngineTexts.h"
#include "testing/expected/GraphTexts.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/expected/PlatformTexts.h"
#include "testing/expected/PolyTexts.h"
#include "testing/FindControl.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

#include "graph/GraphXY.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

using TLines = std::vector<std::string>;

const std::string kMsgNotNumber = expected::kNotANumber;
const std::string kMsgBeginNotBelowEnd = expected::kBeginNotBelowEnd;
const std::string kMsgEmptyCurve = expected::kGraphNoArray;
const std::string kMsgEndNotAboveBegin = expected::kEndNotAboveBegin;

class RunTest : public TFormTest {
protected:
    TRunState& State() { return form->Run(); }
    TDTF03& Engine() { return *form->Run().DTFEngine; }
    // The lines from index first on, count of them.
    TLines Slice(size_t first, size_t count) const {
        const TLines& l = Log();
        if (first >= l.size()) return {};
        return TLines(l.begin() + static_cast<long>(first),
                      l.begin() + static_cast<long>(std::min(l.size(), first + count)));
    }
    size_t Find(const std::string& line) const {
        for (size_t i = 0; i < Log().size(); ++i)
            if (Log()[i] == line) return i;
        return std::string::npos;
    }
};

const std::string kPolyTitle = expected::kPolynomialTableTitle;
const std::string kHarmTitle = expected::kHarmonicsTableTitle;
const std::string kApprTitle = expected::kApproximationTableTitle;

// ---- The default run ---------------------------------------------------------------------

TEST_F(RunTest, DefaultRunWritesTheThreeTablesAndTheStatistics) {
    Run();
    EXPECT_TRUE(dialogs.Boxes().empty());

    // 5 + 128 polynomial lines, 5 + 32 harmonics lines, 5 + 128 + 1 + 5 approximation lines.
    ASSERT_EQ(Log().size(), 133u + 37u + 139u);
    EXPECT_EQ(Slice(0, 7), (TLines{
                               kPolyTitle,
                               expected::kPolynomialStep + "0,015748031496063",  // 2/127
                               expected::kTablePointLine,
                               expected::kPolynomialColumns,
                               "",
                               kRunPolynomialRow0,
                               kRunPolynomialRow1,
                           }));
    EXPECT_EQ(Log()[132], kRunPolynomialRow127);

    EXPECT_EQ(Slice(133, 8), (TLines{
                                 "",
                                 kHarmTitle,
                                 expected::kHarmonicNumberLine,
                                 expected::kHarmonicsColumnsCnPn,
                                 "",
                                 kRunCnPnRow0,  // B0 < 0: P0 = 3pi/2
                                 kRunCnPnRow1,
                                 kRunCnPnRow2,
                             }));
    // Harmonic 31: C31 is exact to the digits shown; its phase rests on A31 = 2.69e-5, which
    // the 128-term sums give to some 1e-19, so P31 = 1.51862057636539839... is good to 1e-15.
    EXPECT_EQ(Log()[169].substr(0, 33), "  31      0,0005163531779972     ");
    EXPECT_NEAR(static_cast<double>(StrToFloat(Log()[169].substr(31))), 1.5186205763653984, 1e-15);

    EXPECT_EQ(Slice(170, 7), (TLines{
                                 "",
                                 kApprTitle,
                                 expected::kTablePointLine,
                                 expected::kApproximationColumns,
                                 "",
                                 kRunApproximationRow0,
                                 kRunApproximationRow1,
                             }));
    EXPECT_EQ(Log()[175 + 64], kRunApproximationRow64);
    EXPECT_EQ(Log()[302], kRunApproximationRow127);
    EXPECT_EQ(Log()[303], "");
    // The first and the last point lie a period apart, so their errors agree to the last
    // digit shown: the largest error is at one of them, as the rounding of the two decides.
    EXPECT_TRUE(Log()[304] == expected::kLargestErrorIndex + "0" || Log()[304] == expected::kLargestErrorIndex + "127")
        << Log()[304];
    EXPECT_EQ(Slice(305, 4), (TLines{
                                 expected::kLargestError + kRunLargestError,
                                 expected::kMeanError + kRunMeanError,          // sum |e| / 127
                                 expected::kErrorRoot + kRunErrorRoot,          // sqrt(sum e^2) / 127
                                 expected::kRelativeError + kRunRelativeError,  // Emax * 100 / 1.2
                             }));

    // The run state.
    const TRunState& s = State();
    ASSERT_EQ(s.ArrP.size(), 128u);
    EXPECT_EQ(s.ArrDTF.size(), 128u);
    EXPECT_EQ(s.ArrErr.size(), 128u);
    EXPECT_EQ(s.ArrCoeff, (TD1ArrA{0.8L, 1.2L, -3.0L, -0.8L, 1.0L, -0.4L}));
    EXPECT_EQ(s.ArrP[0].X, -1.0L);
    EXPECT_NEAR(static_cast<double>(s.ArrP[127].X), 1.0, 1e-17);
    EXPECT_EQ(s.ArrP[5].X, 5 * (2.0L / 127) + -1.0L);  // x_i = i*h + Xb
    for (size_t i = 0; i < 128; ++i) {
        EXPECT_EQ(s.ArrErr[i].Y, s.ArrDTF[i].Y - s.ArrP[i].Y);  // signed: series minus table
        EXPECT_EQ(s.ArrDTF[i].X, s.ArrP[i].X);
    }
    EXPECT_EQ(Engine().XBegin, -1.0L);
    EXPECT_EQ(Engine().XEnd, 1.0L);
    EXPECT_EQ(Engine().MaxHarmonic, 31);
    EXPECT_EQ(Engine().PointCount, 128);

    // The memo shows the log.
    EXPECT_EQ(W<QPlainTextEdit>("MemoReport")->blockCount(), 309);
}

// The default texts take the system's separator: the default run is the same polynomial,
// P(-1) = -1.2, whatever the separator; under a comma the list is as the form writes it.
TEST_F(RunTest, DefaultTextsFollowTheSystemSeparator) {
    struct {
        char separator;
        TLines list;
        std::string step, first, last, approximation;
    } const cases[] = {
        {',',
         {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"},
         expected::kPolynomialStep + "0,015748031496063",
         kRunPolynomialRow0,
         kRunPolynomialRow127,
         kRunApproximationRow0},
        {'.',
         {"0.8", "1.2", "-3", "-0.8", "1", "-0.4"},
         expected::kPolynomialStep + "0.015748031496063",
         "  0        -1.0000000000000000        -1.2000000000000000",
         "127         1.0000000000000000        -1.2000000000000000",
         "   0      -1.000000      -1.200000      -1.189846       0.0101543288831515"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator));
        SetDecimalSeparator(c.separator);
        form = std::make_unique<TForm1>();
        auto* list = W<QListWidget>("ListBoxCoeff");
        TLines texts;
        for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
        EXPECT_EQ(texts, c.list);
        Run();
        EXPECT_TRUE(dialogs.Boxes().empty());
        ASSERT_EQ(Log().size(), 133u + 37u + 139u);
        EXPECT_EQ(Log()[1], c.step);
        EXPECT_EQ(Log()[5], c.first);
        EXPECT_EQ(Log()[132], c.last);
        EXPECT_EQ(Log()[175], c.approximation);
    }
    SetDecimalSeparator(',');
}

TEST_F(RunTest, CoefficientStylesAndPhaseInDegrees) {
    W<QComboBox>("ComboBoxDTFCoeffStyle")->setCurrentIndex(1);
    Run();
    EXPECT_EQ(Log()[136], expected::kHarmonicsColumnsAnBn);
    EXPECT_EQ(Log()[138], kRunAnBnRow0);
    EXPECT_EQ(Log()[140], kRunAnBnRow2);
    EXPECT_EQ(Log()[169], kRunAnBnRow31);
    // A1 = 0.511933951143267950211...: a hair above the rounding boundary of the 16th decimal.
    EXPECT_EQ(Log()[139].substr(0, 5), "  1  ");
    EXPECT_NEAR(static_cast<double>(StrToFloat(Log()[139].substr(5, 22))), 0.5119339511432679502, 2e-16);

    W<QComboBox>("ComboBoxDTFCoeffStyle")->setCurrentIndex(0);
    W<QCheckBox>("CheckBoxOutDeg")->setChecked(true);
    Run();
    EXPECT_EQ(Log()[138], kRunCnPnDegreesRow0);
    EXPECT_EQ(Log()[139], kRunCnPnDegreesRow1);
    EXPECT_EQ(Log()[169].substr(0, 33), "  31      0,0005163531779972     ");
    EXPECT_NEAR(static_cast<double>(StrToFloat(Log()[169].substr(31))), 87.0105497074618593, 1e-13);

    // Typed over: an empty column line and one empty line per harmonic.
    W<QCheckBox>("CheckBoxOutDeg")->setChecked(false);
    W<QComboBox>("ComboBoxDTFCoeffStyle")->setEditText(QStringLiteral("Cn"));
    Run();
    EXPECT_EQ(Slice(133, 5), (TLines{"", kHarmTitle, expected::kHarmonicNumberLine, "", ""}));
    for (size_t i = 138; i < 170; ++i) EXPECT_EQ(Log()[i], "") << i;
    EXPECT_EQ(Log()[171], kApprTitle);
}

TEST_F(RunTest, ReportStyleZeroLeavesOnlyTheSums) {
    W<QComboBox>("ComboBoxReportStyle")->setCurrentIndex(0);
    Run();
    ASSERT_EQ(Log().size(), 5u * 32u);
    EXPECT_EQ(Log()[0], "SSn0=0");
    EXPECT_EQ(Log()[1], "MSn0=0");
    // SCs0 = sum of the weighted samples = -0.0052496041999958015664..., a sum of 128 terms
    // of about 1 that cancel: good to some 1e-17.
    ASSERT_EQ(Log()[2].substr(0, 5), "SCs0=");
    EXPECT_NEAR(static_cast<double>(StrToFloat(Log()[2].substr(5))), -0.0052496041999958016, 2e-16);
    EXPECT_EQ(Slice(3, 6), (TLines{"MCs0=0", "", "SSn1=32,5078058975975", "MSn1=0", "SCs1=57,031544804278", "MCs1=0"}));
    EXPECT_EQ(Log()[159], "");
    EXPECT_EQ(Find(kPolyTitle), std::string::npos);

    // Typed over: the run writes the tables before it and no final report.
    W<QComboBox>("ComboBoxReportStyle")->setEditText(QStringLiteral("DTF"));
    Run();
    EXPECT_EQ(Log().size(), 133u + 37u);
    EXPECT_EQ(Log()[0], kPolyTitle);
}

// ---- Point counts ------------------------------------------------------------------------

TEST_F(RunTest, PointCountIsRoundedHalfToEven) {
    // On a fresh program a table of fewer than 5 points leaves the approximation and the
    // error empty, and an empty array handed to a graph brings the graph's own message.
    struct TCase {
        const char* n;
        size_t rows;
        size_t graphMessages;
        const char* lastIndex;
    };
    const TCase cases[] = {{"2,5", 2, 2, "  1"}, {"3,5", 4, 2, "  3"}, {"4,5", 4, 2, "  3"},
                           {"1", 0, 3, ""},      {"-3", 0, 3, ""},     {"6,49", 6, 0, "  5"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.n);
        form = std::make_unique<TForm1>();
        dialogs.Clear();
        Set("EditNumP", c.n);
        Run();
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>(c.graphMessages, kMsgEmptyCurve));
        EXPECT_EQ(State().ArrP.size(), c.rows);
        if (c.rows == 0) {
            ASSERT_FALSE(Log().empty());
            EXPECT_EQ(Log()[0], expected::kNoPolynomial);
        } else {
            ASSERT_GE(Log().size(), 5 + c.rows);
            EXPECT_EQ(Log()[0], kPolyTitle);
            EXPECT_EQ(Log()[5 + c.rows - 1].substr(0, 3), c.lastIndex);
            EXPECT_EQ(Log().size() > 5 + c.rows ? Log()[5 + c.rows] : std::string("end"), "");
        }
    }
}

TEST_F(RunTest, FivePointsOnAFreshProgramApproximateByZero) {
    Set("EditNumP", "5");
    Run();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(Engine().PointCount, 0) << "Calculate computes nothing below 6 samples";
    EXPECT_EQ(Log(), (TLines{
                         kPolyTitle,
                         expected::kPolynomialStep + "0,5",
                         expected::kTablePointLine,
                         expected::kPolynomialColumns,
                         "",
                         "  0        -1,0000000000000000        -1,2000000000000000",
                         "  1        -0,5000000000000000        -0,3750000000000000",
                         "  2         0,0000000000000000         0,8000000000000000",
                         "  3         0,5000000000000000         0,6000000000000000",
                         "  4         1,0000000000000000        -1,2000000000000000",
                         "",
                         kHarmTitle,
                         expected::kHarmonicNumberLine,
                         expected::kHarmonicsColumnsCnPn,
                         "",
                         "   0      0,0000000000000000       0,0000000000000000",  // the engine's initial M = 0
                         "",
                         kApprTitle,
                         expected::kTablePointLine,
                         expected::kApproximationColumns,
                         "",
                         "   0      -1,000000      -1,200000       0,000000       1,2000000000000000",
                         "   1      -0,500000      -0,375000       0,000000       0,3750000000000000",
                         "   2       0,000000       0,800000       0,000000      -0,8000000000000000",
                         "   3       0,500000       0,600000       0,000000      -0,6000000000000000",
                         "   4       1,000000      -1,200000       0,000000       1,2000000000000000",
                         "",
                         expected::kLargestErrorIndex + "0",  // |P(-1)| and |P(1)| differ in the last bits
                         expected::kLargestError + "1,2",
                         expected::kMeanError + "1,04375",            // 4.175 / 4
                         expected::kErrorRoot + "0,501287405088139",  // sqrt(4.020625) / 4
                         expected::kRelativeError + "100(%)",
                     }));
    for (const TGraphPoint& p : State().ArrDTF) EXPECT_EQ(p.Y, 0.0L);

    // Two largest errors that are equal: P = X^2 at -1, -0,5, 0, 0,5, 1 is exactly 1 at both
    // ends, so the errors -1 at points 0 and 4 tie and the first of them is reported.
    form = std::make_unique<TForm1>();
    SetList({"0", "0", "1"});
    Set("EditNumP", "5");
    Run();
    EXPECT_EQ(State().ArrP[0].Y, 1.0L);
    EXPECT_EQ(State().ArrP[4].Y, 1.0L);
    ASSERT_GE(Log().size(), 5u);
    EXPECT_EQ(Slice(Log().size() - 5, 5), (TLines{
                                              expected::kLargestErrorIndex + "0",
                                              expected::kLargestError + "1",
                                              expected::kMeanError + "0,625",              // 2.5 / 4
                                              expected::kErrorRoot + "0,364434493427831",  // sqrt(2.125) / 4
                                              expected::kRelativeError + "100(%)",
                                          }));
}

TEST_F(RunTest, FourPointsAfter128KeepTheOldApproximation) {
    Run();
    const TGraphArr oldDTF(State().ArrDTF.begin(), State().ArrDTF.end());
    const TLines oldHarmonics = Slice(133, 37);
    Set("EditNumP", "4");
    Run();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(State().ArrP.size(), 4u);
    EXPECT_EQ(State().ArrP.size(), 4u);
    EXPECT_EQ(State().ArrDTF.size(), 128u);
    EXPECT_EQ(State().ArrErr.size(), 128u);
    for (size_t i = 0; i < 128; ++i) EXPECT_EQ(State().ArrDTF[i].Y, oldDTF[i].Y);

    ASSERT_EQ(Log().size(), 9u + 37u + 4u + 5u + 6u);
    EXPECT_EQ(Slice(0, 9), (TLines{
                               kPolyTitle,
                               expected::kPolynomialStep + "0,666666666666667",
                               expected::kTablePointLine,
                               expected::kPolynomialColumns,
                               "",
                               "  0        -1,0000000000000000        -1,2000000000000000",
                               "  1        -0,3333333333333333         0,1102880658436214",
                               "  2         0,3333333333333333         0,8477366255144033",
                               "  3         1,0000000000000000        -1,2000000000000000",
                           }));
    EXPECT_EQ(Slice(9, 37), oldHarmonics) << "the engine keeps the harmonics of 128 points";
    // The 4 new table points beside the first 4 old approximation values.
    EXPECT_EQ(Slice(51, 4), (TLines{
                                kRunFourPointsAfterRows[0],
                                kRunFourPointsAfterRows[1],
                                kRunFourPointsAfterRows[2],
                                kRunFourPointsAfterRows[3],
                            }));
    EXPECT_EQ(Log()[56], expected::kLargestErrorIndex + "2");
    EXPECT_EQ(Log()[57], expected::kLargestError + kRunFourPointsAfterLargestError);
}

TEST_F(RunTest, PointCountBeyondTheIntegersOrTheMemoryChangesNothing) {
    Run();
    const TLines before = Log();
    const size_t points = State().ArrP.size();
    struct TCase {
        const char* n;
        std::string message;
    };
    const TCase cases[] = {
        {"3E9", expected::PointCountRangeMessage("3000000000")},
        {"-1E30", expected::PointCountRangeMessage("-1E30")},
        {"2147483647,5", expected::PointCountRangeMessage("2147483647,5")},
        // Some 600 GB for the arrays of 2^31 - 1 points: more than this machine holds.
        {"2147483647", expected::PointCountMemoryMessage("2147483647")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.n);
        dialogs.Clear();
        Set("EditNumP", c.n);
        Run();
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        EXPECT_EQ(dialogs.Boxes()[0].text, c.message);
        EXPECT_EQ(dialogs.Boxes()[0].type, mtError);
        EXPECT_EQ(dialogs.Boxes()[0].buttons, TMsgDlgButtons{mbOK});
        EXPECT_EQ(Log(), before);
        EXPECT_EQ(State().ArrP.size(), points);
    }
    int32_t n = 0;
    EXPECT_TRUE(RoundPointCount(-2147483648.4L, n));
    EXPECT_EQ(n, INT32_MIN);
    EXPECT_FALSE(RoundPointCount(-2147483648.6L, n));
    EXPECT_TRUE(RoundPointCount(2147483647.4L, n));
    EXPECT_EQ(n, INT32_MAX);
    EXPECT_TRUE(RoundPointCount(-2.5L, n));
    EXPECT_EQ(n, -2);
}

// ---- The interval ------------------------------------------------------------------------

TEST_F(RunTest, IntervalOrderNeverRefusesANewIntervalBelowItsEnd) {
    struct TCase {
        const char* xb;
        const char* xe;
        Extended b, e;
        const char* step;
    };
    const TCase cases[] = {
        {"2", "3", 2, 3, "0,0078740157480315"},     // 2 is not below the old end 1: Xe first
        {"-5", "-3", -5, -3, "0,015748031496063"},  // -5 is below the old end 1: Xb first
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.xb);
        form = std::make_unique<TForm1>();
        Run();  // on [-1, 1]
        Set("EditXB", c.xb);
        Set("EditXE", c.xe);
        Run();
        EXPECT_TRUE(dialogs.Boxes().empty());
        EXPECT_EQ(Engine().XBegin, c.b);
        EXPECT_EQ(Engine().XEnd, c.e);
        EXPECT_EQ(Log()[1], expected::kPolynomialStep + c.step);
        EXPECT_EQ(State().ArrP[0].X, c.b);
    }

    // A first run on [0,5; 2]: the fresh engine holds [0, 0], so Xe goes first.
    form = std::make_unique<TForm1>();
    Set("EditXB", "0,5");
    Set("EditXE", "2");
    Run();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(Engine().XBegin, 0.5L);
    EXPECT_EQ(Engine().XEnd, 2.0L);
    EXPECT_EQ(Engine().PointCount, 128);
    EXPECT_EQ(Log()[1], expected::kPolynomialStep + "0,0118110236220472");  // 1.5/127
}

TEST_F(RunTest, EndNotAboveStartKeepsTheTableAndShowsTheEngineMessages) {
    Run();
    const TD1ArrP table = State().ArrP;
    const TLines harmonics = Slice(133, 37);

    struct TCase {
        const char* xb;
        const char* xe;
        std::vector<std::string> messages;
        const char* step;
    };
    const TCase cases[] = {
        // Xb = 1 is not below the end 1: Xe = -1 first (refused), then Xb = 1 (refused).
        {"1", "-1", {kMsgEndNotAboveBegin, kMsgBeginNotBelowEnd}, "-0,015748031496063"},
        // Xe = 1 is the engine's end already: only Xb = 1 is refused.
        {"1", "1", {kMsgBeginNotBelowEnd}, "0"},
        // Xb = -1 below the end 1: Xb is unchanged, Xe = -2 refused.
        {"-1", "-2", {kMsgEndNotAboveBegin}, "-0,0078740157480315"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.xb) + " " + c.xe);
        dialogs.Clear();
        Set("EditXB", c.xb);
        Set("EditXE", c.xe);
        Run();
        EXPECT_EQ(dialogs.Messages(), c.messages);
        for (const TRecordedBox& box : dialogs.Boxes()) EXPECT_EQ(box.type, mtError);
        EXPECT_EQ(Engine().XBegin, -1.0L);
        EXPECT_EQ(Engine().XEnd, 1.0L);
        // No tabulation: the log is rewritten from the previous table; the step line uses
        // the interval of this run.
        ASSERT_EQ(State().ArrP.size(), 128u);
        for (size_t i = 0; i < 128; ++i) EXPECT_EQ(State().ArrP[i].X, table[i].X);
        EXPECT_EQ(Log()[0], kPolyTitle);
        EXPECT_EQ(Log()[1], expected::kPolynomialStep + c.step);
        EXPECT_EQ(Log()[5], "  0        -1,0000000000000000        -1,2000000000000000");
        EXPECT_EQ(Slice(133, 37), harmonics);
    }
}

// An interval whose length Xe - Xb overflows the number type is refused with the engine's
// kind of message, whatever the polynomial: the table, the log and the engine stay as the
// run before left them.
TEST_F(RunTest, AnIntervalWhoseLengthOverflowsIsRefusedAndChangesNothing) {
    Run();
    const TD1ArrP table = State().ArrP;
    const TLines log = Log();
    struct TCase {
        std::vector<std::string> list;
        const char* xb;
        const char* xe;
    };
    const TCase cases[] = {
        {{"1"}, "-1E4932", "1E4932"},
        {{"1"}, "-6E4931", "6E4931"},  // 1.2E4932: just past the largest number
        {{"0,8", "1,2"}, "-1E4932", "1E4932"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.xb) + " " + c.xe);
        dialogs.Clear();
        SetList(c.list);
        Set("EditXB", c.xb);
        Set("EditXE", c.xe);
        Run();
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kIntervalTooLong});
        for (const TRecordedBox& box : dialogs.Boxes()) EXPECT_EQ(box.type, mtError);
        EXPECT_EQ(Engine().XBegin, -1.0L);
        EXPECT_EQ(Engine().XEnd, 1.0L);
        ASSERT_EQ(State().ArrP.size(), table.size());
        for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(State().ArrP[i].X, table[i].X);
        EXPECT_EQ(Log(), log);
    }
    // A wide interval whose length is a number still runs (the graphs tell of their limits).
    dialogs.Clear();
    SetList({"1"});
    Set("EditXB", "-5E4931");
    Set("EditXE", "5E4931");
    Run();
    for (const std::string& message : dialogs.Messages()) EXPECT_NE(message, expected::kIntervalTooLong);
    EXPECT_EQ(Engine().XEnd, 5E4931L);
}

TEST_F(RunTest, FirstBadFieldStopsTheRunWithOneMessage) {
    struct TCase {
        const char* n;
        const char* xb;
        const char* xe;
        const char* bad;
    };
    const TCase cases[] = {
        {"12a", "x", "y", "EditNumP"},
        {"128", "-1.0", "y", "EditXB"},
        {"128", "-1", "", "EditXE"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.bad);
        form = std::make_unique<TForm1>();
        dialogs.Clear();
        form->Log().Add("kept");
        Set("EditNumP", c.n);
        Set("EditXB", c.xb);
        Set("EditXE", c.xe);
        Run();
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kMsgNotNumber});
        EXPECT_EQ(Log(), TLines{"kept"});
        EXPECT_TRUE(State().ArrP.empty());
        EXPECT_TRUE(State().ArrCoeff.empty());
        EXPECT_EQ(Engine().XEnd, 0.0L);
        EXPECT_EQ(EditColor(W<QLineEdit>(c.bad)), clCream);
        // The fields after the bad one are not read, so not colored.
        bool after = false;
        for (const char* f : {"EditNumP", "EditXB", "EditXE"}) {
            if (after) {
                EXPECT_EQ(EditColor(W<QLineEdit>(f)), clWindow) << f;
            }
            if (std::string(f) == c.bad) after = true;
        }
    }
}

TEST_F(RunTest, EmptyListDoesNothingAndAWordCountsAsZero) {
    form->Log().Add("kept");
    SetList({});
    Run();
    EXPECT_EQ(Log(), TLines{"kept"});
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_TRUE(State().ArrP.empty());

    // "abc" in place of C2: the run takes 0 and shows no message of its own.
    SetList({"0,8", "1,2", "abc", "-0,8", "1", "-0,4"});
    Set("EditNumP", "5");
    Run();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(State().ArrCoeff, (TD1ArrA{0.8L, 1.2L, 0, -0.8L, 1.0L, -0.4L}));
    // P(-1) without the X^2 term: 0.8 - 1.2 + 0.8 + 1 + 0.4 = 1.8.
    EXPECT_EQ(Log()[5], "  0        -1,0000000000000000         1,8000000000000000");
}

TEST_F(RunTest, RelativeErrorOfATableThatIsZeroEverywhere) {
    // Every error 0 as well: 0 * 100 / 0.
    SetList({"0"});
    Run();
    EXPECT_TRUE(dialogs.Boxes().empty());
    const size_t stats = Log().size() - 5;
    EXPECT_EQ(Slice(stats, 5), (TLines{
                                   expected::kLargestErrorIndex + "0",
                                   expected::kLargestError + "0",
                                   expected::kMeanError + "0",
                                   expected::kErrorRoot + "0",
                                   expected::kRelativeError + "NAN(%)",
                               }));

    // A zero table beside the approximation of an earlier table: a positive error over 0.
    form = std::make_unique<TForm1>();
    Run();
    SetList({"0"});
    Set("EditNumP", "4");
    Run();
    EXPECT_EQ(Log().back(), expected::kRelativeError + "INF(%)");
    // The largest |S(x_i)|, i < 4, of the 128-point run's series: at x_3.
    EXPECT_EQ(Log()[Log().size() - 4], expected::kLargestError + kRunZeroTableAfterLargestError);
}

TEST_F(RunTest, MethodTypedOverSelectsNoQuadrature) {
    W<QComboBox>("CmbBoxDTFMhet")->setEditText(QStringLiteral("Метод"));
    Run();
    EXPECT_EQ(Engine().MethodIndex, 255);
    EXPECT_EQ(Log()[138], "   0      0,0000000000000000       0,0000000000000000");
    for (const TGraphPoint& p : State().ArrDTF) EXPECT_EQ(p.Y, 0.0L);
}

TEST_F(RunTest, EngineFaultEndsTheRunWithItsMessage) {
    // Samples of 1E4931 everywhere: their sum leaves the range of the numbers.
    SetList({"1E4931"});
    Run();
    const std::vector<std::string> messages = dialogs.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), expected::kDTFOverflow);
    EXPECT_EQ(dialogs.Boxes().back().type, mtError);
    // The run stops there: the log holds the polynomial table only, the engine nothing new.
    EXPECT_EQ(Log().size(), 133u);
    EXPECT_EQ(Engine().HarmonicCount, 0);
    EXPECT_TRUE(State().ArrDTF.empty());
}

// A front end without a window drives the same run through the graph interface.
class TRecordingGraph : public IRunGraph {
public:
    explicit TRecordingGraph(std::vector<std::string>& calls, std::string name)
        : calls_(calls), name_(std::move(name)) {}
    void ClearGraph() override { calls_.push_back(name_ + " clear"); }
    TCurveView PlotCurve(const TCurveView& points, TColor color) override {
        Record("plot", points, color);
        return points;
    }
    void DrawCurve(const TCurveView& points, TColor color) override { Record("draw", points, color); }
    std::vector<TCurveView> arrays;

private:
    void Record(const char* what, const TCurveView& points, TColor color) {
        calls_.push_back(name_ + " " + what + " " + std::to_string(points.size()) + " " + std::to_string(color));
        arrays.push_back(points);
    }
    std::vector<std::string>& calls_;
    std::string name_;
};

TEST(WindowFreeRunTest, StepsColorsAndArraysWithoutAWindow) {
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    TRunState state;
    state.DTFEngine = std::make_unique<TDTF03>();
    std::vector<std::string> calls;
    TRecordingGraph p(calls, "P"), i(calls, "I"), d(calls, "D");
    TLog log;
    TRunInputs in;
    in.Coefficients = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
    in.Nx = 128;
    RunApproximation(in, state, {&p, &i, &d}, log);
    EXPECT_TRUE(dialogs.Boxes().empty());
    const std::string green = std::to_string(RGB(0, 127, 0)), blue = std::to_string(RGB(0, 0, 127));
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "P clear",
                         "P plot 128 " + green,
                         "I clear",
                         "I plot 128 " + green,
                         "I draw 128 " + blue,
                         "D clear",
                         "D plot 128 " + green,
                     }));
    EXPECT_EQ(p.arrays, (std::vector<TCurveView>{state.ArrP.View()}));
    EXPECT_EQ(i.arrays, (std::vector<TCurveView>{state.ArrP.View(), state.ArrDTF}));
    EXPECT_EQ(d.arrays, (std::vector<TCurveView>{state.ArrErr}));
    EXPECT_EQ(log.Count(), 309);

    // And with no graphs at all.
    TRunState bare;
    bare.DTFEngine = std::make_unique<TDTF03>();
    TLog bareLog;
    RunApproximation(in, bare, {}, bareLog);
    EXPECT_EQ(bareLog.Lines(), log.Lines());
}

// Errors whose sums leave the range of the numbers: the mean, the root line and the
// relative error are formed in an order that stays in range. Four errors of 2^k and one of
// 0 (the point where |Y| is largest, 2^j) give exact values: mean 2^k, root
// 2^k·sqrt(4)/4 = 2^(k-1), relative 100·2^(k-j); the texts are 2^k to 15 digits.
TEST(WindowFreeRunTest, ErrorStatisticsWhenTheirSumsLeaveTheRange) {
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    struct TCase {
        int k, j;           // the errors 2^k, the largest |Y| 2^j
        const char* error;  // 2^k
        const char* root;   // 2^(k-1)
        const char* relative;
    } cases[] = {
        // The sum of squares overflows.
        {8200, 8198, "2,7923152271857E2468", "1,39615761359285E2468", "400"},
        // The sum of the errors and Emax·100 overflow as well.
        {16382, 16381, "2,97432873839308E4931", "1,48716436919654E4931", "200"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.k);
        const Extended e = std::ldexp(1.0L, c.k), top = std::ldexp(1.0L, c.j);
        const TD1ArrP table{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, top}};
        const TGraphArr approx{{0, e}, {1, e}, {2, e}, {3, e}, {4, top}};
        TLog log;
        WriteApproximationReport(ApproximationTableLines(table, approx), log);
        ASSERT_GE(log.Count(), 5);
        const TLines& lines = log.Lines();
        EXPECT_EQ(TLines(lines.end() - 5, lines.end()), (TLines{
                                                            expected::kLargestErrorIndex + "0",
                                                            expected::kLargestError + c.error,
                                                            expected::kMeanError + c.error,
                                                            expected::kErrorRoot + c.root,
                                                            expected::kRelativeError + c.relative + "(%)",
                                                        }));
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

// The rows of the tables are made when read, with the separator of the run that made them
// (the system's may change in between), and none is longer than its table's bound, for
// values at the ends of the range, NAN and INF among them.
TEST(WindowFreeRunTest, TableRowsKeepTheirSeparatorAndBound) {
    TScriptedDialogs dialogs;
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended big = std::numeric_limits<Extended>::max();
    const TD1ArrP table{{0, std::nanl("")}, {1e20L, -inf}, {-123456.789L, 1e17L}, {0.5L, -0.25L}, {-big, 1e-4000L}};
    const TGraphArr approx{{0, 1}, {1, 2}, {2, 999999999999.5L}, {3, -1e18L}, {4, -7}};
    const TD1ArrP wide{{-1, -1}, {0.25L, 12345678.5L}};
    TRunState state;
    state.DTFEngine = std::make_unique<TDTF03>();
    TRunInputs in;
    in.Coefficients = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
    in.Nx = 64;
    SetDecimalSeparator(',');
    TLog run;
    RunApproximation(in, state, {}, run);
    ASSERT_EQ(run.Count(), 165);
    auto make = [&](TLog& log, TCoeffStyle style) {
        log.AddLines(PolynomialTableLines(table, -1, 1));
        log.AddLines(PolynomialTableLines(wide, -1, 1));
        log.AddLines(HarmonicsTableLines(state.DTFEngine.get(), style));
        WriteApproximationReport(ApproximationTableLines(wide, approx), log);
    };
    for (const TCoeffStyle style : {TCoeffStyle::CnPn, TCoeffStyle::AnBn}) {
        for (const auto& [made, read] : {std::pair{',', '.'}, std::pair{'N', 'I'}, std::pair{'F', 'A'}}) {
            SCOPED_TRACE(std::string(1, made) + read);
            SetDecimalSeparator(made);
            TLog log;
            make(log, style);
            const TLines expected = log.Lines();
            SetDecimalSeparator(read);
            EXPECT_EQ(log.Lines(), expected);
            const auto lines = log.Snapshot();
            for (size_t i = 0, end = 0; i < lines->Count(); i = end) {
                const size_t bound = lines->AsciiBound(i, end);
                if (bound == std::string::npos) continue;
                for (size_t r = i; r < end; ++r) {
                    const std::string row = lines->Line(r);
                    EXPECT_LE(row.size(), bound) << row;
                    for (const char c : row) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << row;
                }
            }
        }
    }
    SetDecimalSeparator(',');
    TLog log;
    log.AddLines(PolynomialTableLines(table, -1, 1));
    const TLines lines = log.Lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(TLines(lines.begin(), lines.begin() + 7),
              (TLines{expected::kPolynomialTableTitle, expected::kPolynomialStep + "0,5", expected::kTablePointLine,
                      expected::kPolynomialColumns, "",
                      "  0   " + std::string(6, ' ') + "0,0000000000000000   " + std::string(21, ' ') + "NAN",
                      "  1   " + std::string(20, ' ') + "1E20   " + std::string(20, ' ') + "-INF"}));
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST(WindowFreeRunTest, TheSummationSettingReachesTheEngine) {
    // Automatic: the sweep at 4096 points, the transform from 4097 on; off: the sweep; on:
    // the transform at any N. The series at the table points follows the harmonics.
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    struct Case {
        TDTFFFTMode mode;
        double N;
        bool byTransform;
    } cases[] = {
        {TDTFFFTMode::Auto, 4096, false}, {TDTFFFTMode::Auto, 4097, true}, {TDTFFFTMode::Off, 4097, false},
        {TDTFFFTMode::On, 6, true},       {TDTFFFTMode::On, 128, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        TRunState state;
        state.DTFEngine = std::make_unique<TDTF03>();
        TLog log;
        TRunInputs in;
        in.Coefficients = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
        in.Nx = c.N;
        in.FFTMode = c.mode;
        RunApproximation(in, state, {}, log);
        EXPECT_EQ(state.DTFEngine->FFTMode, c.mode);
        EXPECT_EQ(state.DTFEngine->TableByTransform(), c.byTransform);
        ASSERT_EQ(state.ArrDTF.size(), static_cast<size_t>(c.N));
        // The series reproduces the table up to the truncation of the series.
        EXPECT_LT(std::fabs(state.ArrErr[state.ArrErr.size() / 3].Y), 1e-2L);
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

// The relative error is (Emax·100)/Ymax: for these errors (Emax/Ymax)·100 rounds to another
// long double, on the other side of a 15-digit boundary (values from RunReference.inc, long
// double arithmetic simulated at 64 bits).
TEST(WindowFreeRunTest, RelativeErrorIsEmaxTimes100OverYmax) {
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    ASSERT_EQ(std::size(kRunRelativeErrorGroupings), 2u);
    for (const TRunReferenceGrouping& c : kRunRelativeErrorGroupings) {
        SCOPED_TRACE(static_cast<double>(c.ymax));
        const TD1ArrP table{{0, 0}, {1, c.ymax}};
        const TGraphArr approx{{0, c.emax}, {1, c.ymax}};
        TLog log;
        WriteApproximationReport(ApproximationTableLines(table, approx), log);
        ASSERT_GE(log.Count(), 1);
        ASSERT_STRNE(c.relative, c.otherGrouping);
        EXPECT_EQ(log.Lines().back(), expected::kRelativeError + c.relative + "(%)");
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST(WindowFreeRunTest, MemoryGuardCountsTheTransformsWorkArrays) {
    // At the largest N that fits without the transform, its work arrays no longer fit.
    if (!RunArraysFit(2147483647) && RunArraysFit(6, true)) {
        int32_t lo = 6, hi = 2147483647;  // fits at lo, not at hi
        while (hi - lo > 1) {
            const int32_t mid = lo + (hi - lo) / 2;
            (RunArraysFit(mid) ? lo : hi) = mid;
        }
        EXPECT_TRUE(RunArraysFit(lo));
        EXPECT_FALSE(RunArraysFit(lo, true));
        EXPECT_FALSE(RunArraysFit(hi));
    } else {
        GTEST_SKIP() << "the memory budget is unknown or larger than any table";
    }
}

// An observer that answers false at the first report of the given stage.
class TRefusingProgress : public IProgress {
public:
    explicit TRefusingProgress(int stage) : stage_(stage) {}
    bool Continue(int stage, int64_t, int64_t) override {
        stages.push_back(stage);
        return stage != stage_;
    }
    std::vector<int> stages;  // the stages of the reports, in order
private:
    int stage_;
};

// A cancel in any stage up to the hand-over ends the run: no graph is touched, and every array, the
// engine and the log stay as the previous run left them.
TEST(WindowFreeRunTest, ACancelInAnyStageChangesNothing) {
    SetDecimalSeparator(',');
    // On one thread each stage reports right after its first item.
    SetThreadCount(1);
    for (int stage : {kStagePrepare, kStageTabulate, kStageHarmonics, kStageSeries, kStageHandOver}) {
        SCOPED_TRACE(stage);
        TScriptedDialogs dialogs;
        TRunState state;
        state.DTFEngine = std::make_unique<TDTF03>();
        std::vector<std::string> calls;
        TRecordingGraph p(calls, "P"), i(calls, "I"), d(calls, "D");
        TLog log;
        TRunInputs in;
        in.Coefficients = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
        in.Nx = 128;
        RunApproximation(in, state, {&p, &i, &d}, log);
        ASSERT_EQ(calls.size(), 7u);

        const TD1ArrA coeff = state.ArrCoeff;
        const TCurveView points = state.ArrP.View();
        const size_t table = state.ArrP.size(), dtf = state.ArrDTF.size(), err = state.ArrErr.size();
        const Extended dtf5 = state.ArrDTF[5].Y, err5 = state.ArrErr[5].Y;
        const TDTF03 engine = *state.DTFEngine;
        const std::vector<std::string> lines = log.Lines();

        // Another polynomial, N, interval, method and phase unit, cancelled.
        TRunInputs other;
        other.Coefficients = {"1", "2"};
        other.Nx = 401;
        other.Xb = -3;
        other.Xe = 5;
        other.Method = TQuadrature::Simpson;
        other.PhaseInDegrees = true;
        TRefusingProgress progress(stage);
        RunApproximation(other, state, {&p, &i, &d}, log, &progress);
        ASSERT_FALSE(progress.stages.empty());
        EXPECT_EQ(progress.stages.back(), stage);
        EXPECT_EQ(calls.size(), 7u);  // no graph was cleared or drawn
        EXPECT_TRUE(dialogs.Boxes().empty());
        EXPECT_EQ(state.ArrCoeff, coeff);
        EXPECT_EQ(state.ArrP.View(), points);
        EXPECT_EQ(state.ArrP.size(), table);
        EXPECT_EQ(state.ArrDTF.size(), dtf);
        EXPECT_EQ(state.ArrErr.size(), err);
        EXPECT_EQ(state.ArrDTF[5].Y, dtf5);
        EXPECT_EQ(state.ArrErr[5].Y, err5);
        const TDTF03& now = *state.DTFEngine;
        EXPECT_EQ(now.PointCount, engine.PointCount);
        EXPECT_EQ(now.MaxHarmonic, engine.MaxHarmonic);
        EXPECT_EQ(now.HarmonicCount, engine.HarmonicCount);
        EXPECT_EQ(now.XBegin, engine.XBegin);
        EXPECT_EQ(now.XEnd, engine.XEnd);
        EXPECT_EQ(now.Step, engine.Step);
        EXPECT_EQ(now.Omega, engine.Omega);
        EXPECT_EQ(now.MethodIndex, engine.MethodIndex);
        EXPECT_EQ(now.PhaseInDegrees, engine.PhaseInDegrees);
        ASSERT_EQ(now.Harmonics.size(), engine.Harmonics.size());
        for (size_t n = 0; n < now.Harmonics.size(); ++n) {
            EXPECT_EQ(now.Harmonics[n].An, engine.Harmonics[n].An);
            EXPECT_EQ(now.Harmonics[n].Bn, engine.Harmonics[n].Bn);
        }
        EXPECT_EQ(log.Lines(), lines);

        // Without a cancel the same inputs give the whole new run.
        RunApproximation(other, state, {&p, &i, &d}, log);
        EXPECT_EQ(state.ArrP.size(), 401u);
        EXPECT_EQ(state.DTFEngine->MaxHarmonic, 100);
        EXPECT_EQ(state.DTFEngine->XBegin, -3);
        EXPECT_EQ(calls.size(), 14u);
    }
    SetThreadCount(0);
}

// ---- Saving the log ----------------------------------------------------------------------

class LogSaveTest : public RunTest {
protected:
    void SaveCommand() {
        W<QComboBox>("CBoxReportCmd")->setCurrentIndex(2);
        Press("SpButRunReportFunc");
    }
    TTempDir dir;
};

TEST_F(LogSaveTest, NamesGainTxtUnlessTheyHaveIt) {
    struct TCase {
        const char* chosen;
        const char* written;
    };
    const TCase cases[] = {
        {"log", "log.txt"},     {"log.dat", "log.dat.txt"},   {"log.TXT", "log.TXT"},
        {"Log.TxT", "Log.TxT"}, {"my.dir.txt", "my.dir.txt"},
    };
    form->Log().Add("x");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.chosen);
        dialogs.Clear();
        dialogs.QueueFileName(dir.File(c.chosen));
        SaveCommand();
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        EXPECT_EQ(dialogs.Boxes()[0].kind, TRecordedBox::Kind::SaveDialog);
        EXPECT_EQ(dialogs.Boxes()[0].params.Filter, "Memo string files (*.txt)|*.TXT");
        EXPECT_TRUE(textfile::FileExists(dir.File(c.written)));
        EXPECT_EQ(ReadAllBytes(dir.File(c.written)), "x\r\n");
    }
    // The dialog proposes the name chosen last.
    dialogs.Clear();
    SaveCommand();  // cancelled: no name queued
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].params.FileName, dir.File("my.dir.txt"));
}

TEST_F(LogSaveTest, ExactBytesInWindows1251) {
    W<QComboBox>("CBoxReportCmd")->setCurrentIndex(1);  // "Вывести коэффициенты полинома"
    Press("SpButRunReportFunc");
    form->Log().Add("");
    form->Log().Add("Ёж 1,5");
    dialogs.QueueFileName(dir.File("coeffs"));
    SaveCommand();
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    const std::string expected =
        "\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2\xFB: "  // "Коэффициенты: "
        "c0=0,8;  c1=1,2;  c2=-3;  c3=-0,8;  c4=1;  c5=-0,4;  \r\n"
        "\r\n"
        "\xA8\xE6 1,5\r\n";  // "Ёж 1,5"
    EXPECT_EQ(ReadAllBytes(dir.File("coeffs.txt")), expected);
}

TEST_F(LogSaveTest, OverwriteQuestionAndFailure) {
    const std::string path = dir.File("old.txt");
    WriteAllBytes(path, "old bytes");
    form->Log().Add("new");

    dialogs.QueueFileName(path);
    dialogs.QueueAnswer(mrNo);
    SaveCommand();
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[1].text, expected::kFileExistsQuestion);
    EXPECT_EQ(dialogs.Boxes()[1].type, mtInformation);
    EXPECT_EQ(dialogs.Boxes()[1].buttons, (TMsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(ReadAllBytes(path), "old bytes");

    dialogs.Clear();
    dialogs.QueueFileName(path);
    dialogs.QueueAnswer(mrYes);
    SaveCommand();
    EXPECT_EQ(ReadAllBytes(path), "new\r\n");

    // A folder that does not exist.
    dialogs.Clear();
    const std::string bad = dir.File("no/such/folder/log.txt");
    dialogs.QueueFileName(bad);
    SaveCommand();
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[1].text, expected::kLogSaveError + bad + "\r\n" + expected::kSaveFailureHint);
    EXPECT_EQ(dialogs.Boxes()[1].type, mtError);
    EXPECT_EQ(dialogs.Boxes()[1].buttons, TMsgDlgButtons{mbOK});
    EXPECT_EQ(Log(), TLines{"new"});

    // An empty log: no dialog at all.
    dialogs.Clear();
    form->Log().Clear();
    dialogs.QueueFileName(dir.File("empty"));
    SaveCommand();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_FALSE(textfile::FileExists(dir.File("empty.txt")));
}

TEST_F(LogSaveTest, TheUsersEditsAreSaved) {
    form->Log().Add("a");
    auto* memo = W<QPlainTextEdit>("MemoReport");
    memo->setPlainText(QStringLiteral("a\nправка"));  // as if typed
    dialogs.QueueFileName(dir.File("edited"));
    SaveCommand();
    EXPECT_EQ(ReadAllBytes(dir.File("edited.txt")), "a\r\n\xEF\xF0\xE0\xE2\xEA\xE0\r\n");
}

// ---- The graphs --------------------------------------------------------------------------

TEST_F(RunTest, GraphsShowTheRunsArrays) {
    ASSERT_NE(form->GraphP(), nullptr);
    EXPECT_EQ(form->GraphP()->Title(), expected::kGraphPTitle);
    EXPECT_EQ(form->GraphI()->Title(), expected::kGraphITitle);
    EXPECT_EQ(form->GraphD()->Title(), expected::kGraphDTitle);
    EXPECT_EQ(form->GraphD()->YLabelFormat(), "%18.17f");
    EXPECT_EQ(form->GraphP()->YLabelFormat(), "%-0.2f");
    Run();
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(form->GraphP()->Curve(), State().ArrP.View());
    EXPECT_EQ(form->GraphI()->Curve(), State().ArrDTF);
    EXPECT_EQ(form->GraphD()->Curve(), State().ArrErr);
    EXPECT_GT(form->GraphI()->XScale(), 0);
    // GraphI takes its scales from the table, so they match GraphP's.
    EXPECT_EQ(form->GraphI()->YLow(), form->GraphP()->YLow());
    EXPECT_EQ(form->GraphI()->YHigh(), form->GraphP()->YHigh());
}

TEST_F(RunTest, SaveGraphImageWritesJpegOrReportsTheError) {
    TTempDir dir;
    Run();
    dialogs.QueueFileName(dir.File("poly"));
    Press("SpButSavePolinomGraphic");
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].params.Filter, "Graphics files (*.jpg)|*.JPG");
    const std::string jpeg = ReadAllBytes(dir.File("poly.jpg"));
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");

    // Cancelled: nothing.
    dialogs.Clear();
    Press("SpButSaveGraphIntegtal");
    EXPECT_EQ(dialogs.Boxes().size(), 1u);

    // A folder that does not exist: an error box with the system's text; nothing else.
    dialogs.Clear();
    const TLines log = Log();
    dialogs.QueueFileName(dir.File("missing/err"));
    Press("SpButSaveAbsErrorGraphic");
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[1].kind, TRecordedBox::Kind::MessageDlg);
    EXPECT_EQ(dialogs.Boxes()[1].type, mtError);
    EXPECT_EQ(dialogs.Boxes()[1].buttons, TMsgDlgButtons{mbOK});
    EXPECT_NE(dialogs.Boxes()[1].text.find("No such file or directory"), std::string::npos) << dialogs.Boxes()[1].text;
    EXPECT_EQ(Log(), log);
}

}  // namespace
