// SPDX-License-Identifier: GPL-3.0-or-later
// The sums report in the log.

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "dtf/FourierEngine.h"
#include "dtf/tests/DTFTestUtil.h"
#include "dtf/tests/EngineReference.inc"
#include "numtext/NumberText.h"
#include "platform/Log.h"

namespace {

// std::isdigit is undefined for a negative char other than EOF, so the value goes through unsigned
// char first.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "0", or -?d(,d+)?E-d+ with a leading digit 1..9 and an exponent without leading zeros.
bool ZeroOrExponentForm(const std::string& s) {
    // Zero has a single spelling: "-0" and "0E-5" go on to the leading-digit test and fail there.
    if (s == "0") return true;
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    // The size test comes first, so the empty string and a lone "-" are refused before s[i] is
    // read.
    if (i >= s.size() || s[i] < '1' || s[i] > '9') return false;
    ++i;
    if (i < s.size() && s[i] == ',') {
        // start marks the first digit after the comma; if the loop does not move past it, the
        // fraction is empty, as in "1,E-5".
        const size_t start = ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        if (i == start) return false;
    }
    // i is at most s.size() here, so compare does not throw; at the end of the text it compares an
    // empty piece with "E-" and refuses "8".
    if (s.compare(i, 2, "E-") != 0) return false;
    i += 2;
    if (i >= s.size() || s[i] < '1' || s[i] > '9') return false;
    while (i < s.size() && IsDigit(s[i])) ++i;
    // Anything left after the exponent digits makes the text invalid.
    return i == s.size();
}

// The decimal separator is global state that these tests change. The fixture saves it before a
// test and puts it back afterwards, even when an ASSERT leaves the body early, so that the order
// of tests does not matter.
class DTF03Report : public ::testing::Test {
protected:
    void SetUp() override { saved_ = DecimalSeparator(); }
    void TearDown() override { SetDecimalSeparator(saved_); }
    char saved_ = '.';
};

}  // namespace

// Nine samples give harmonics 0 to (9 - 1) / 4 = 2, and five lines for each make 15.
TEST_F(DTF03Report, NineOnesTrapezoid) {
    SetDecimalSeparator(',');
    TDTF03 e;
    e.KeepSums = true;
    RunEngine(e, 0, 0, 1, TD1ArrExt(9, 1));
    TLog log;
    // This line must be gone afterwards: the count of 15 leaves no room for it, so the report
    // replaces the log instead of adding to it.
    log.Add("polynomial table");
    e.WriteSumsReport(log);
    ASSERT_EQ(log.Count(), 15);
    const std::vector<std::string> lines = log.Lines();
    const std::vector<std::string> first(lines.begin(), lines.begin() + 5);
    // SCs0 is the sum of the trapezoid weights, 0.5 + 7 * 1 + 0.5 = 8, and prints as a plain
    // integer.
    EXPECT_EQ(first, (std::vector<std::string>{"SSn0=0", "MSn0=0", "SCs0=8", "MCs0=0", ""}));
    // Harmonics 1 and 2: sums that cancel up to rounding, "0" or in exponent form.
    for (int i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        const int base = 5 * i;
        // Offsets 0 and 2 in a block of five are the sine and cosine sums; 1 and 3 are the
        // four-point parts, which the trapezoid leaves at exactly 0.
        for (int j : {0, 2}) {
            const std::string& line = log[base + j];
            const std::string key = (j == 0 ? "SSn" : "SCs") + n + "=";
            // The key has to match before the value is cut off: substr throws when the line is
            // shorter than the key.
            ASSERT_EQ(line.substr(0, key.size()), key) << line;
            const std::string value = line.substr(key.size());
            EXPECT_TRUE(ZeroOrExponentForm(value)) << line;
            EXPECT_LT(std::fabs(StrToFloat(value)), 1e-15L) << line;
        }
        EXPECT_EQ(log[base + 1], "MSn" + n + "=0");
        EXPECT_EQ(log[base + 3], "MCs" + n + "=0");
        EXPECT_EQ(log[base + 4], "");
    }
}

// Six samples give harmonics 0 and 1. The even count also brings in the four-point block, so the
// MSn and MCs lines carry values here, unlike in the trapezoid reports.
TEST_F(DTF03Report, SixCubesSimpsonWithComma) {
    // The sums from the Simpson weights at 50 digits (mpmath), in EngineReference.inc.
    SetDecimalSeparator(',');
    TDTF03 e;
    e.KeepSums = true;
    RunEngine(e, 1, 0, 1, GridSamples(6, 0, 1, [](Extended x) { return x * x * x; }));
    TLog log;
    e.WriteSumsReport(log);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>(std::begin(kSixCubesSimpsonReport), std::end(kSixCubesSimpsonReport))));
}

TEST_F(DTF03Report, EveryHarmonicFiveLinesAndTrapezoidHasNoFourPointParts) {
    SetDecimalSeparator('.');
    TDTF03 e;
    e.KeepSums = true;
    RunEngine(e, 0, -1, 1, GridSamples(101, -1, 1, [](Extended x) { return 0.8L + 1.2L * x - 3 * x * x; }));
    ASSERT_EQ(e.MaxHarmonic, 25);
    TLog log;
    int changes = 0;
    // The handler is attached before the report and counts notifications, so clearing the log and
    // writing 130 lines (26 harmonics by 5) must arrive as one change.
    log.SetOnChange([&] { ++changes; });
    e.WriteSumsReport(log);
    ASSERT_EQ(log.Count(), 130);
    EXPECT_EQ(changes, 1);  // one update of the view for the whole report
    for (int i = 0; i <= 25; ++i) {
        const std::string n = std::to_string(i);
        // rfind with position 0 can match only at the start of the line, so this is a prefix test;
        // the value itself is left open.
        EXPECT_EQ(log[5 * i].rfind("SSn" + n + "=", 0), 0u);
        EXPECT_EQ(log[5 * i + 1], "MSn" + n + "=0");
        EXPECT_EQ(log[5 * i + 2].rfind("SCs" + n + "=", 0), 0u);
        EXPECT_EQ(log[5 * i + 3], "MCs" + n + "=0");
        EXPECT_EQ(log[5 * i + 4], "");
    }
}

TEST(DTF03ReportForm, ZeroOrExponentForm) {
    // The accepted forms cover zero, a bare digit, a sign and a fraction.
    for (const char* good : {"0", "1E-19", "-1,0842021724855E-19", "5,42101086242752E-20"})
        EXPECT_TRUE(ZeroOrExponentForm(good)) << good;
    // Each text breaks one part of the form: missing digits, a leading zero, a positive exponent,
    // an empty fraction, a zero-padded exponent or no exponent.
    for (const char* bad : {"", "-", "0,0001", "1E19", "1,E-5", "0E-5", "1E-05", "1,5E-", "8"})
        EXPECT_FALSE(ZeroOrExponentForm(bad)) << bad;
}

TEST_F(DTF03Report, SumsNotKeptAreNotReported) {
    // Without KeepSums neither the sweep nor the transform keeps the sums: the report only
    // empties the log, and the coefficients are the same bits as with the sums kept.
    SetDecimalSeparator('.');
    const TD1ArrExt y = GridSamples(101, -1, 1, [](Extended x) { return 0.8L + 1.2L * x - 3 * x * x; });
    for (TDTFFFTMode mode : {TDTFFFTMode::Off, TDTFFFTMode::On})
        for (uint8_t method : {uint8_t{0}, uint8_t{1}}) {
            SCOPED_TRACE("mode " + std::to_string(int(mode)) + " method " + std::to_string(method));
            TDTF03 kept, plain;
            kept.FFTMode = plain.FFTMode = mode;
            kept.KeepSums = true;
            RunEngine(kept, method, -1, 1, y);
            RunEngine(plain, method, -1, 1, y);
            EXPECT_EQ(kept.Sums.size(), kept.Harmonics.size());
            EXPECT_TRUE(plain.Sums.empty());
            ASSERT_EQ(plain.Harmonics.size(), kept.Harmonics.size());
            for (size_t n = 0; n < kept.Harmonics.size(); ++n) {
                const TDTFHarmonic &a = kept.Harmonics[n], &b = plain.Harmonics[n];
                // Exact comparison is intended: keeping the sums may cost memory but must not
                // alter the order of the arithmetic.
                EXPECT_TRUE(a.An == b.An && a.Bn == b.Bn && a.Cn == b.Cn && a.Pn == b.Pn) << n;
            }
            TLog log;
            log.Add("a");
            plain.WriteSumsReport(log);
            EXPECT_EQ(log.Count(), 0);
            // A table computed without its sums drops those of the table before it.
            kept.KeepSums = false;
            // The same engine runs again with the flag off, so stale sums from its first run would
            // show up here.
            RunEngine(kept, method, -1, 1, y);
            EXPECT_TRUE(kept.Sums.empty());
        }
}

// No run has taken place, so there are no sums to write, yet both old lines must still go.
TEST_F(DTF03Report, WithoutTableTheLogIsOnlyEmptied) {
    TDTF03 e;
    TLog log;
    log.Add("a");
    log.Add("b");
    e.WriteSumsReport(log);
    EXPECT_EQ(log.Count(), 0);
}
