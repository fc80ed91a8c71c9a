// SPDX-License-Identifier: GPL-3.0-or-later
// Runs and coefficient lists at the edges of what the program takes: point counts beyond the
// integers or the memory, texts that are no numbers, coefficients and intervals near the
// end of the Extended range, coefficient files of 50 MB, of random bytes and with NUL
// bytes, and a list of 100 000 coefficients. Nothing crashes or hangs; every message is the
// one of the rule that applies, and every value in the log's tables is a number as Format
// and FloatToStr write it (it reads back with StrToFloat: no "INF" or "NAN" in a table).
//
// The runs are kept small (N 16 or 17) where the values are the point, not the count.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "run/Run.h"
#include "app/MainWindow.h"
#include "app/tests/FormTest.h"
#include "numtext/EditRead.h"
#include "numtext/NumberText.h"
#include "platform/TextFile.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/GraphTexts.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/expected/PolyTexts.h"
#include "testing/FindControl.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

namespace {

using TLines = std::vector<std::string>;

const std::string kNotNumber = expected::kNotANumber;
const std::string kPolynomialFault = expected::kPolynomialFault;
const std::string kDTFOverflow = expected::kDTFOverflow;
const std::string kEmptyCurve = expected::kGraphNoArray;
const std::string kTinyXRange = expected::kGraphXRange;
const std::string kZeroScale = expected::kGraphZeroScale;
const std::string kBadScales = expected::kGraphBadScales;
const std::string kTitleP = expected::kGraphPTitle;
const std::string kTitleI = expected::kGraphITitle;
const std::string kTitleD = expected::kGraphDTitle;

std::string RangeMessage(const std::string& n) { return expected::PointCountRangeMessage(n); }
// The graph's notes that values beyond ±1E4000 are shown at the limit (X: Cyrillic "Х").
std::string XLimited(const std::string& title) { return title + ":\r\n" + expected::kXLimited; }
std::string YLimited(const std::string& title) { return title + ":\r\n" + expected::kYLimited; }

// The relative error of a table that is 0 everywhere has no value; the log shows the
// quotient 0/0 as FloatToStr writes it.
const std::string kUndefinedRelativeError = expected::kRelativeError + "NAN(%)";

// Every value of the log's tables and statistics reads back as a number: a row (first field
// an index) holds only numbers after its index, and a "label = value" line ends in one.
void ExpectTablesHoldNumbers(const TLines& log) {
    for (size_t i = 0; i < log.size(); ++i) {
        const std::string& line = log[i];
        if (line == kUndefinedRelativeError) continue;
        SCOPED_TRACE("log line " + std::to_string(i) + ": " + line);
        EXPECT_EQ(line.find("INF"), std::string::npos);
        EXPECT_EQ(line.find("NAN"), std::string::npos);
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string s; fields >> s;) f.push_back(s);
        if (f.empty()) continue;
        Extended v = 0;
        if (f[0].find_first_not_of("0123456789") == std::string::npos) {
            for (size_t k = 1; k < f.size(); ++k) EXPECT_TRUE(TryStrToFloat(f[k], v)) << f[k];
        } else if (const size_t eq = line.find(" = "); eq != std::string::npos) {
            std::string value = line.substr(eq + 3);
            if (value.size() > 3 && value.substr(value.size() - 3) == "(%)") value.resize(value.size() - 3);
            EXPECT_TRUE(TryStrToFloat(value, v)) << value;
        }
    }
}

// The polynomial table row of point i, as the log writes it.
std::string PolynomialRow(int i, const std::string& x, const std::string& y) {
    auto pad = [](const std::string& s, size_t w) { return std::string(w > s.size() ? w - s.size() : 0, ' ') + s; };
    return pad(std::to_string(i), 3) + "   " + pad(x, 24) + "   " + pad(y, 24);
}

class ExtremeInputTest : public TFormTest {
protected:
    std::string Text(const char* label) const { return W<QLabel>(label)->text().toStdString(); }
};

// ---- The point count ---------------------------------------------------------------------

TEST_F(ExtremeInputTest, PointCountsThatAreNoTableChangeNothing) {
    Run();  // the default run: what the cases below must leave in place
    ASSERT_TRUE(dialogs.Boxes().empty());
    const TLines before = Log();
    const size_t points = form->Run().ArrP.size();
    // A table of 10^9 points needs some 1.5 TB with its log: more than any machine this runs on.
    const bool gigaFits = RunArraysFit(1000000000);

    struct TCase {
        const char* n;
        std::vector<std::string> messages;
        bool refusedText;  // ReadNumber's failure color on the field
    };
    const TCase cases[] = {
        {"1E12", {RangeMessage("1000000000000")}, false},
        {"1E4000", {RangeMessage("1E4000")}, false},
        {"-1E4000", {RangeMessage("-1E4000")}, false},
        {"1E9", {expected::PointCountMemoryMessage("1000000000")}, false},
        // Texts that StrToFloat refuses: no number words, and an exponent of 500 or more.
        {"NAN", {kNotNumber}, true},
        {"nan", {kNotNumber}, true},
        {"INF", {kNotNumber}, true},
        {"-INF", {kNotNumber}, true},
        {"1E5000", {kNotNumber}, true},
        // No table (N below 2): the run goes on with the arrays of the last run, and so
        // writes the same log again.
        {"-5", {}, false},
        {"0", {}, false},
        {"1E-4951", {}, false},  // below the smallest magnitude: reads as 0
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.n);
        if (std::string(c.n) == "1E9" && gigaFits) {
            ADD_FAILURE() << "this machine would hold 10^9 points; the case cannot show the memory rule here";
            continue;
        }
        dialogs.Clear();
        Set("EditNumP", c.n);
        Run();
        EXPECT_EQ(dialogs.Messages(), c.messages);
        EXPECT_EQ(Log(), before);
        EXPECT_EQ(form->Run().ArrP.size(), points);
        EXPECT_EQ(EditColor(W<QLineEdit>("EditNumP")), c.refusedText ? clCream : clWindow);
    }
}

TEST_F(ExtremeInputTest, NegativePointCountOnAFreshProgram) {
    Set("EditNumP", "-5");
    Run();
    // No table: each graph reports its empty array (GraphI twice: the table and the series).
    EXPECT_EQ(dialogs.Messages(), (TLines{kEmptyCurve, kEmptyCurve, kEmptyCurve}));
    EXPECT_EQ(Log(),
              (TLines{expected::kNoPolynomial, "", expected::kHarmonicsTableTitle, expected::kHarmonicNumberLine,
                      expected::kHarmonicsColumnsCnPn, "", "   0      0,0000000000000000       0,0000000000000000"}));
}

// ---- Values near the end of the range ----------------------------------------------------

TEST_F(ExtremeInputTest, CoefficientsAndIntervalsNearTheEndOfTheRange) {
    struct TCase {
        const char* what;
        std::vector<std::string> coeffs;  // empty: the default list
        const char* n;
        const char* xb;
        const char* xe;
        std::vector<std::string> messages;
        std::vector<std::pair<size_t, std::string>> lines;  // log lines by index
        size_t logSize;
    };
    const std::string m1 = "-1,0000000000000000";
    const std::string p1 = "1,0000000000000000";
    const TCase cases[] = {
        // The amplitude of the mean, sqrt(B0·B0), overflows: the run ends after the table.
        {"constant 1E4000",
         {"1E4000"},
         "16",
         "-1",
         "1",
         {kDTFOverflow},
         {{5, PolynomialRow(0, m1, "1E4000")}, {20, PolynomialRow(15, p1, "1E4000")}},
         21},
        {"constant -1E4000", {"-1E4000"}, "16", "-1", "1", {kDTFOverflow}, {{5, PolynomialRow(0, m1, "-1E4000")}}, 21},
        // Beyond the graph's limit: P's graph shows it at the limit, then the engine fails.
        {"constant 1E4932",
         {"1E4932"},
         "16",
         "-1",
         "1",
         {YLimited(kTitleP), kDTFOverflow},
         {{5, PolynomialRow(0, m1, "1E4932")}},
         21},
        {"1E4000·X on [-2; 2]",
         {"0", "1E4000"},
         "16",
         "-2",
         "2",
         {YLimited(kTitleP), kDTFOverflow},
         {{5, PolynomialRow(0, "-2,0000000000000000", "-2E4000")},
          {20, PolynomialRow(15, "2,0000000000000000", "2E4000")}},
         21},
        // Large, but every square stays in range: the whole run, the whole log.
        {"constant 1E2400",
         {"1E2400"},
         "16",
         "-1",
         "1",
         {},
         {{5, PolynomialRow(0, m1, "1E2400")}, {26, "   0                  1E2400       1,5707963267948966"}},
         5 + 16 + 5 + 4 + 5 + 16 + 6},
        {"1E2400·X",
         {"0", "1E2400"},
         "16",
         "-1",
         "1",
         {},
         {{5, PolynomialRow(0, m1, "-1E2400")}},
         5 + 16 + 5 + 4 + 5 + 16 + 6},
        // The squares of the errors leave the range: the root line is formed with every
        // error scaled by the largest.
        {"1E2466·X",
         {"0", "1E2466"},
         "16",
         "-1",
         "1",
         {},
         {{5, PolynomialRow(0, m1, "-1E2466")}},
         5 + 16 + 5 + 4 + 5 + 16 + 6},
        // The interval [-1E4000; 1E4000]: 16 steps put every end point exactly on it.
        {"P = 1 on [-1E4000; 1E4000]",
         {"1"},
         "17",
         "-1E4000",
         "1E4000",
         {},
         {{1, expected::kPolynomialStep + "1,25E3999"},
          {5, PolynomialRow(0, "-1E4000", p1)},
          {21, PolynomialRow(16, "1E4000", p1)},
          {27, "   0      1,0000000000000000       1,5707963267948966"}},
         5 + 17 + 5 + 5 + 5 + 17 + 6},
        {"P = X on [-1E4000; 1E4000]",
         {"0", "1"},
         "17",
         "-1E4000",
         "1E4000",
         {kDTFOverflow},
         {{5, PolynomialRow(0, "-1E4000", "-1E4000")}},
         22},
        // The default list: X^2 already leaves the range at the first point.
        {"default list on [-1E4000; 1E4000]",
         {},
         "17",
         "-1E4000",
         "1E4000",
         {kPolynomialFault, kEmptyCurve, kEmptyCurve, kEmptyCurve},
         {{0, expected::kNoPolynomial}},
         1 + 5 + 1},
        // Beyond the limit in X: P's graph limits its array, which GraphI then plots
        // within range; the error curve has its own array and its own note.
        {"P = 1 on [-2E4000; 2E4000]",
         {"1"},
         "17",
         "-2E4000",
         "2E4000",
         {XLimited(kTitleP), XLimited(kTitleD)},
         {{5, PolynomialRow(0, "-2E4000", p1)}},
         5 + 17 + 5 + 5 + 5 + 17 + 6},
        {"P = X on [-2E4000; 2E4000]",
         {"0", "1"},
         "17",
         "-2E4000",
         "2E4000",
         {XLimited(kTitleP), YLimited(kTitleP), kDTFOverflow},
         {{5, PolynomialRow(0, "-2E4000", "-2E4000")}},
         22},
        // An X range of 1E-100 or less: no scale for any graph (GraphI also refuses to draw
        // the series without scales); the run and its log go on.
        {"P = 1 on [0; 1E-200]",
         {"1"},
         "17",
         "0",
         "1E-200",
         {kTinyXRange, kZeroScale, kTinyXRange, kZeroScale, kBadScales, kTinyXRange, kZeroScale},
         {{1, expected::kPolynomialStep + "6,25E-202"}},
         5 + 17 + 5 + 5 + 5 + 17 + 6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        form = std::make_unique<TForm1>();
        dialogs.Clear();
        if (!c.coeffs.empty()) SetList(c.coeffs);
        Set("EditNumP", c.n);
        Set("EditXB", c.xb);
        Set("EditXE", c.xe);
        Run();
        EXPECT_EQ(dialogs.Messages(), c.messages);
        EXPECT_EQ(Log().size(), c.logSize);
        for (const auto& [index, line] : c.lines) {
            ASSERT_LT(index, Log().size());
            EXPECT_EQ(Log()[index], line) << "line " << index;
        }
        ExpectTablesHoldNumbers(Log());
    }
}

// ---- Coefficient files -------------------------------------------------------------------

class CoeffFileInputTest : public ExtremeInputTest {
protected:
    // Loads the file through the button; the messages it showed.
    TLines Load(const std::string& bytes) {
        WriteAllBytes(dir.File("in.lbx"), bytes);
        dialogs.Clear();
        dialogs.QueueFileName(dir.File("in.lbx"));
        Press("SpButLoadCoeff");
        return dialogs.Messages();
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        auto* list = W<QListWidget>("ListBoxCoeff");
        for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    TTempDir dir;
};

TEST_F(CoeffFileInputTest, FiftyMegabyteFiles) {
    constexpr size_t k50MB = 50'000'000;
    struct TCase {
        const char* what;
        std::string bytes;
        size_t count;
        std::string first;  // C0's text
        std::string row0Y;  // P(-1) in the first table row
    };
    std::string longLines;
    longLines.reserve(k50MB);
    while (longLines.size() < k50MB) longLines += std::string(998, '3') + "\r\n";  // 50 000 texts
    const TCase cases[] = {
        // One text of 50 million digits: no number of the range, so the run takes it as 0.
        {"one line of digits", std::string(k50MB, '7'), 1, std::string(k50MB, '7'), "0,0000000000000000"},
        // 1,5 after 50 million leading zeros.
        {"one line with leading zeros", std::string(k50MB - 3, '0') + "1,5", 1, std::string(k50MB - 3, '0') + "1,5",
         "1,5000000000000000"},
        // 50 000 texts of 998 digits: 3,33…E997 each; at X = -1 the alternating sum
        // leaves 0 (an even count).
        {"50 000 long lines", longLines, 50000, std::string(998, '3'), "0,0000000000000000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.bytes), TLines{});
        ASSERT_EQ(W<QListWidget>("ListBoxCoeff")->count(), static_cast<int>(c.count));
        EXPECT_EQ(W<QListWidget>("ListBoxCoeff")->item(0)->text().toStdString(), c.first);
        EXPECT_EQ(Text("StaticTextCoffCount"), std::to_string(c.count));
        EXPECT_EQ(Text("StaticTextMaxPower"), std::to_string(c.count - 1));
        EXPECT_EQ(Text("StaticTextFileName"), "in.lbx");

        Set("EditNumP", "17");
        Run();
        EXPECT_EQ(dialogs.Messages(), TLines{});
        ASSERT_GT(Log().size(), 5u);
        EXPECT_EQ(Log()[5], PolynomialRow(0, "-1,0000000000000000", c.row0Y));
        ExpectTablesHoldNumbers(Log());
    }
}

TEST_F(CoeffFileInputTest, RandomBytesLoadRunAndSaveBackUnchanged) {
    // Every byte but CR, LF and NUL, in lines of 1 to 80 bytes: the list holds them all,
    // and saving it writes the same bytes back.
    std::mt19937 random(20261230);
    std::string bytes;
    while (bytes.size() < 1'000'000) {
        const size_t length = 1 + random() % 80;
        for (size_t i = 0; i < length; ++i) {
            char b;
            do b = static_cast<char>(random() & 0xFF);
            while (b == '\0' || b == '\r' || b == '\n');
            bytes += b;
        }
        bytes += "\r\n";
    }
    EXPECT_EQ(Load(bytes), TLines{});
    const size_t lines = Items().size();
    EXPECT_GT(lines, 10000u);

    // Texts that are no numbers count as 0; none of this may fault or leak into a table.
    Set("EditNumP", "17");
    Run();
    ExpectTablesHoldNumbers(Log());
    for (const std::string& m : dialogs.Messages())
        EXPECT_TRUE(m == kPolynomialFault || m == kDTFOverflow || m == kEmptyCurve || m.rfind(kTitleP, 0) == 0 ||
                    m.rfind(kTitleI, 0) == 0 || m.rfind(kTitleD, 0) == 0)
            << m;

    dialogs.Clear();
    dialogs.QueueFileName(dir.File("back.lbx"));
    Press("SpButSaveCoeff");
    EXPECT_EQ(dialogs.Messages(), TLines{});
    EXPECT_EQ(ReadAllBytes(dir.File("back.lbx")), bytes);
}

TEST_F(CoeffFileInputTest, NulBytesEndTheText) {
    struct TCase {
        const char* what;
        std::string bytes;
        std::vector<std::string> items;
    };
    const TCase cases[] = {
        {"NUL in the first line", std::string("1,5\0junk\r\n2\r\n", 13), {"1,5"}},
        {"NUL as the first byte",
         std::string("\0"
                     "1\r\n2\r\n",
                     7),
         {}},
        {"NUL in the second line", std::string("1\r\n2\0\r\n3\r\n", 10), {"1", "2"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.bytes), TLines{});
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(Text("StaticTextCoffCount"), std::to_string(c.items.size()));
        EXPECT_EQ(Text("StaticTextMaxPower"), std::to_string(c.items.empty() ? 0 : c.items.size() - 1));
    }
    // The one coefficient 1,5 of the first file, tabulated.
    Load(cases[0].bytes);
    Set("EditNumP", "16");
    Run();
    EXPECT_EQ(dialogs.Messages(), TLines{});
    ASSERT_GT(Log().size(), 5u);
    EXPECT_EQ(Log()[5], PolynomialRow(0, "-1,0000000000000000", "1,5000000000000000"));
}

// ---- A long list -------------------------------------------------------------------------

TEST_F(CoeffFileInputTest, AHundredThousandCoefficients) {
    // P(X) = 1 + X + ... + X^99999 on [-1; 1] with 129 points: the step 1/64 puts every X
    // on a binary fraction, so P(-1) = 0, P(0) = 1 and P(1) = 100000 exactly, and
    // P(-1/2) = (1 - 2^-100000)/(3/2) and P(1/2) = 2 - 2^-99999 round to 2/3 and 2.
    constexpr int kCount = 100000;
    std::string bytes;
    for (int i = 0; i < kCount; ++i) bytes += "1\r\n";
    EXPECT_EQ(Load(bytes), TLines{});
    EXPECT_EQ(Text("StaticTextCoffCount"), "100000");
    EXPECT_EQ(Text("StaticTextMaxPower"), "99999");

    Set("EditNumP", "129");
    Run();
    EXPECT_EQ(dialogs.Messages(), TLines{});
    ASSERT_GT(Log().size(), 5u + 128);
    EXPECT_EQ(Log()[1], expected::kPolynomialStep + "0,015625");
    EXPECT_EQ(Log()[5 + 0], PolynomialRow(0, "-1,0000000000000000", "0,0000000000000000"));
    EXPECT_EQ(Log()[5 + 32], PolynomialRow(32, "-0,5000000000000000", "0,6666666666666667"));
    EXPECT_EQ(Log()[5 + 64], PolynomialRow(64, "0,0000000000000000", "1,0000000000000000"));
    EXPECT_EQ(Log()[5 + 96], PolynomialRow(96, "0,5000000000000000", "2,0000000000000000"));
    EXPECT_EQ(Log()[5 + 128], PolynomialRow(128, "1,0000000000000000", "100000,0000000000000000"));
    ExpectTablesHoldNumbers(Log());

    // The list in the log as one line, and saved back as it came.
    dialogs.Clear();
    W<QComboBox>("CBoxReportCmd")->setCurrentIndex(1);  // "Вывести коэффициенты полинома"
    Press("SpButRunReportFunc");
    ASSERT_FALSE(Log().empty());
    // "cI=1;  " for each I: 6 characters and the digits of I.
    EXPECT_EQ(Log().back().size(),
              expected::kCoefficientsLine.size() + 7 * 10 + 8 * 90 + 9 * 900 + 10 * 9000 + 11 * 90000);
    EXPECT_EQ(Log().back().substr(Log().back().size() - 11), "c99999=1;  ");
    dialogs.QueueFileName(dir.File("back"));
    Press("SpButSaveCoeff");
    EXPECT_EQ(dialogs.Messages(), TLines{});
    EXPECT_EQ(ReadAllBytes(dir.File("back.lbx")), bytes);
}

}  // namespace
