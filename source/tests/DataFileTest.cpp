// SPDX-License-Identifier: GPL-3.0-or-later
// The data file: its numbers read bit for bit as StrToFloat reads them, good files of one
// and two columns (blanks, tabs, ";", comments in Windows-1251 and UTF-8, a byte-order mark,
// CR LF and lone CR), bad files with their messages and the table kept, the tolerance of X
// at its edge, large files read in blocks side by side with the same table on any number of
// threads, and files on disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numtext/NumberText.h"
#include "platform/Parallel.h"
#include "source/DataFile.h"
#include "testing/SameBits.h"
#include "testing/TempDir.h"
#include "testing/expected/SourceTexts.h"

namespace {

// Sets the decimal separator for one scope. The destructor also runs when an ASSERT leaves the
// test early, so a failing row cannot pass "," on to later tests. It restores "." and not the
// former value, so a guard nested inside another would end the outer setting too.
class TSeparator {
public:
    explicit TSeparator(char d) { SetDecimalSeparator(d); }
    ~TSeparator() { SetDecimalSeparator('.'); }
};

// TryStrToFloat is the reference: both readers must agree on accepting a text, and on every bit of
// the value if they do. The texts crowd the edges, such as bare signs and points, digits just past
// 64 bits and exponents out of range.
TEST(DataFileTest, NumbersReadAsTheNumberFieldsReadThem) {
    const char* texts[] = {
        "0",     "-0",    "+1",     "1.",     ".5",     "-.",     ".",      "1E",     "1e+",   "0.1",
        "-0.3",  "1e-27", "1e27",   "1e28",   "3e-28",  "123456789012345678", "1234567890123456789",
        "12345678901234567890", "0.000000000000000000001", "1.5e4931", "1e5000", "1e-4950", "1e-99999",
        "0e999", "0e9999", "1e0000000005", "00000000000000000000000012.5", "9.999999999999999999e300",
        "18446744073709551615", "18446744073709551616", "1.0000000000000000000000001", "+-1", "1..2",
        "e5", "1e5e5", "1x", "", "+", "-", "1,5", "0x10", "inf", "nan",
    };
    for (const char sep : {'.', ','}) {
        TSeparator s(sep);
        for (std::string text : texts) {
            if (sep == ',') {
                // Exchanges the two characters instead of replacing one, so each text keeps its
                // role: "1.5e4931" becomes "1,5e4931", while "1,5", with the wrong separator under
                // ".", becomes "1.5", which is wrong under ",".
                for (auto& c : text) {
                    if (c == '.')
                        c = ',';
                    else if (c == ',')
                        c = '.';
                }
            }
            Extended a = 7, b = 7;
            int unit = 0;
            const bool ra = ReadDataNumber(text, a, unit);
            const bool rb = TryStrToFloat(text, b);
            EXPECT_EQ(ra, rb) << text;
            if (ra && rb) {
                EXPECT_TRUE(SameBits(a, b)) << text;
            }
        }
    }
    // A sweep of random texts of the usual shapes.
    std::mt19937_64 random(12345);
    for (int k = 0; k < 200000; ++k) {
        std::string text;
        if (random() & 1) text += '-';
        const int whole = static_cast<int>(random() % 12), fraction = static_cast<int>(random() % 22);
        for (int i = 0; i < whole; ++i) text += static_cast<char>('0' + random() % 10);
        // A text with no whole digits gets the point in any case, so the shortest is "." or "-."
        // and not an empty string or a lone sign.
        if (fraction || !whole) {
            text += '.';
            for (int i = 0; i < fraction; ++i) text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 80) - 40);
        Extended a = 0, b = 0;
        int unit = 0;
        ASSERT_EQ(ReadDataNumber(text, a, unit), TryStrToFloat(text, b)) << text;
        // Both outputs start at 0 and are compared whatever the readers returned, so a text
        // refused by both must also leave equal values.
        ASSERT_TRUE(SameBits(a, b)) << text;
    }
}

// The unit is the power of ten of the last digit printed: the exponent less the number of digits
// after the point. "1.5E-3" gives -3 - 1 = -4, and "-7.000" gives -3 because trailing zeros count.
// The tolerance of X rests on it.
TEST(DataFileTest, UnitOfTheLastPrintedDigit) {
    const struct {
        const char* text;
        int unit;
    } rows[] = {{"3", 0}, {"0.25", -2}, {"1.5E-3", -4}, {"12e3", 3}, {"-7.000", -3}, {"5.", 0}};
    for (const auto& r : rows) {
        Extended v = 0;
        int unit = 99;
        ASSERT_TRUE(ReadDataNumber(r.text, v, unit)) << r.text;
        EXPECT_EQ(unit, r.unit) << r.text;
    }
}

TEST(DataFileTest, GoodFilesGiveTheirPoints) {
    const struct {
        char sep;
        std::string bytes;
        int columns;
        std::vector<Extended> y;
        Extended Xb, Xe;
    } rows[] = {
        {'.', "1\n2\n3\n", 1, {1, 2, 3}, 0, 0},
        {'.', "  1.5  \r\n\r\n-2.25\r\n# the end\r\n7", 1, {1.5L, -2.25L, 7}, 0, 0},
        {'.', "0 1\n0.5 2\n1 3\n", 2, {1, 2, 3}, 0, 1},
        {'.', "0\t1\n0.5\t\t2\n1 \t 3\n", 2, {1, 2, 3}, 0, 1},
        {'.', "0;1\n0.5 ; 2\n1;   3 # last\n", 2, {1, 2, 3}, 0, 1},
        {',', "0;1,5\n0,5;2\n1;3\n", 2, {1.5L, 2, 3}, 0, 1},
        {',', "0 1,5\n0,5 2\n", 2, {1.5L, 2}, 0, 0.5L},
        {'.', "\xEF\xBB\xBF" "1 10\n2 20\n", 2, {10, 20}, 1, 2},
        {'.', "# \xC8\xE7\xEC\xE5\xF0\xE5\xED\xE8\xE5 (Windows-1251)\n1 10\n2 20 # \xEA\xEE\xED\xE5\xF6\n", 2, {10, 20}, 1, 2},
        {'.', "# \xD0\x98\xD0\xB7\xD0\xBC\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5 (UTF-8)\n1 10\n2 20\n", 2, {10, 20}, 1, 2},
        {'.', "1 10\r2 20\r3 30\r", 2, {10, 20, 30}, 1, 3},
        {'.', "1e-3 5\n2e-3 6\n3e-3 7", 2, {5, 6, 7}, 1e-3L, 3e-3L},
        {'.', "-1 0.1\n-0.5 0.2\n0 0.3\n0.5 0.4\n1 0.5\n", 2, {0.1L, 0.2L, 0.3L, 0.4L, 0.5L}, -1, 1},
        // Printed to 2 digits, a third of a step each: within half a unit of each text.
        {'.', "0.00 1\n0.33 2\n0.67 3\n1.00 4\n", 2, {1, 2, 3, 4}, 0, 1},
    };
    for (const auto& r : rows) {
        TSeparator s(r.sep);
        TDataTable t;
        std::string message;
        ASSERT_EQ(ReadDataText(r.bytes, "data.txt", t, message), TDataLoad::Loaded) << r.bytes << message;
        EXPECT_EQ(t.Columns, r.columns) << r.bytes;
        EXPECT_EQ(t.N, static_cast<int32_t>(r.y.size())) << r.bytes;
        EXPECT_EQ(t.Y, r.y) << r.bytes;
        EXPECT_EQ(t.Xb, r.Xb) << r.bytes;
        EXPECT_EQ(t.Xe, r.Xe) << r.bytes;
    }
}

std::string Refused(const std::string& reason) { return expected::kDataLoadError + "data.txt\r\n" + reason; }
std::string AtLine(int line, const std::string& reason) {
    return Refused(expected::kDataLine + std::to_string(line) + ": " + reason);
}

TEST(DataFileTest, BadFilesGetTheirMessagesAndChangeNothing) {
    using namespace expected;
    const struct {
        char sep;
        // A std::string, not a char pointer, because one row holds a NUL byte that would end a C
        // string; that row passes its length of 5 itself.
        std::string bytes;
        std::string message;
    } rows[] = {
        {'.', "", Refused(kDataTooFew)},
        {'.', "\n\n# nothing\n  \t\n", Refused(kDataTooFew)},
        {'.', "5\n", Refused(kDataTooFew)},
        {'.', "1 5\n", Refused(kDataTooFew)},
        {'.', "1\nx\n3\n", AtLine(2, kDataUnreadable)},
        {'.', "# head\n\n1\n2\n3 4 5\n", AtLine(5, kDataUnreadable)},
        {'.', "1\r\n2\r\n\r\n1,5\r\n", AtLine(4, kDataUnreadable)},
        {',', "1\n1.5\n", AtLine(2, kDataUnreadable)},
        {'.', "1;;2\n", AtLine(1, kDataUnreadable)},
        {'.', ";1\n2\n", AtLine(1, kDataUnreadable)},
        {'.', "1;\n2\n", AtLine(1, kDataUnreadable)},
        {'.', "1 2;\n", AtLine(1, kDataUnreadable)},
        {'.', "1\n2 \xD0\xB0\n", AtLine(2, kDataUnreadable)},
        {'.', std::string("1\n2\x00\n", 5), AtLine(2, kDataUnreadable)},
        {'.', "1e5000\n2\n", AtLine(1, kDataUnreadable)},
        {'.', "1\n2\n3 4\n", AtLine(3, kDataColumns + "1.")},
        {'.', "1 2\n3\n", AtLine(2, kDataColumns + "2.")},
        {'.', "0 1\n1 1\n2 1\n3\n", AtLine(4, kDataColumns + "2.")},
        // Unreadable before out of step: the first fault in line order.
        {'.', "0 1\n1 1\nz\n7 1\n4 1\n", AtLine(3, kDataUnreadable)},
        {'.', "0 1\n1 1\n2 1\n4 1\n5 1\n", AtLine(3, kDataOutOfStep)},
        {'.', "1 1\n2 1\n3 1\n4 1\n6 1\n", AtLine(3, kDataOutOfStep)},
        {'.', "1 1\n1 1\n", Refused(kDataNotIncreasing)},
        {'.', "2 1\n1 1\n0 1\n", Refused(kDataNotIncreasing)},
    };
    for (const auto& r : rows) {
        TSeparator s(r.sep);
        TDataTable t;
        // The table is filled beforehand so that the checks below can tell a refused read that
        // left it alone from one that cleared or partly filled it.
        t.Columns = 2;
        t.N = 3;
        t.Y = {1, 2, 3};
        std::string message;
        EXPECT_EQ(ReadDataText(r.bytes, "data.txt", t, message), TDataLoad::Refused) << r.bytes;
        EXPECT_EQ(message, r.message) << r.bytes;
        EXPECT_EQ(t.Columns, 2);
        EXPECT_EQ(t.N, 3);
        EXPECT_EQ(t.Y, (TD1ArrExt{1, 2, 3}));
    }
}

// X = 0, 0.1, 0.2, x3, 0.4: x3 off its point by 0.001 or more, printed with a given number of
// digits. The tolerance (u_first + u_i + u_last) / 2 with u_first = u_last = 0.001.
TEST(DataFileTest, ToleranceOfXFollowsThePrintedDigits) {
    const struct {
        const char* x3;
        bool good;
    } rows[] = {
        {"0.301", true},     // 0.001 <= 0.0015
        {"0.3015", false},   // 0.0015 > 0.00105
        {"0.3010", true},    // 0.001 <= 0.00105
        {"0.30104", false},  // 0.00104 > 0.001005
        {"0.30100", true},   // 0.001 <= 0.001005
        {"0.299", true},
        {"0.2985", false},
        {"0.3", true},       // u = 0.1, but never beyond a quarter step: 0.025
    };
    for (const auto& r : rows) {
        // Only x3 varies; the step is 0.4 / 4 = 0.1, so its point is 0.3. More digits in x3 shrink
        // the bound: "0.3015" has u_i = 0.0001 and is allowed (0.001 + 0.0001 + 0.001) / 2 =
        // 0.00105, less than its distance of 0.0015.
        const std::string bytes = std::string("0.000 1\n0.100 2\n0.200 3\n") + r.x3 + " 4\n0.400 5\n";
        TDataTable t;
        std::string message;
        const TDataLoad got = ReadDataText(bytes, "data.txt", t, message);
        EXPECT_EQ(got, r.good ? TDataLoad::Loaded : TDataLoad::Refused) << r.x3;
        if (!r.good) {
            EXPECT_EQ(message, AtLine(4, expected::kDataOutOfStep)) << r.x3;
        }
    }
    // The quarter step catches a line left out even where the digits allow more: integers.
    TDataTable t;
    std::string message;
    EXPECT_EQ(ReadDataText("1 0\n2 0\n3 0\n4 0\n5 0\n7 0\n8 0\n", "data.txt", t, message), TDataLoad::Refused);
    EXPECT_EQ(message, AtLine(3, expected::kDataOutOfStep));
}

// A file of many blocks: one point a line, X printed with 7 digits, Y with 17.
std::string LargeFile(int lines, int faultLine = 0) {
    std::string s = "# x y\n";
    char buf[96];
    for (int i = 0; i < lines; ++i) {
        // X runs from -1 to exactly 1; lines must be at least 2, or the division is 0 / 0.
        const double x = -1 + 2.0 * i / (lines - 1);
        const double y = std::sin(3 * x) + 0.01 * std::cos(97 * x);
        std::snprintf(buf, sizeof buf, "%.7f\t%.17g\n", x, i + 2 == faultLine ? 1e300 * 1e300 : y);
        s += buf;
    }
    return s;
}

TEST(DataFileTest, LargeFilesReadInBlocksGiveTheSameTableOnAnyNumberOfThreads) {
    const int lines = 200001;
    const std::string bytes = LargeFile(lines);
    ASSERT_GT(bytes.size(), 4u << 20);
    TDataTable one, many;
    std::string message;
    SetThreadCount(1);
    ASSERT_EQ(ReadDataText(bytes, "data.txt", one, message), TDataLoad::Loaded) << message;
    SetThreadCount(0);
    ASSERT_EQ(ReadDataText(bytes, "data.txt", many, message), TDataLoad::Loaded) << message;
    EXPECT_EQ(one.N, lines);
    EXPECT_EQ(one.Xb, -1);
    EXPECT_EQ(one.Xe, 1);
    ASSERT_EQ(many.N, lines);
    for (int i = 0; i < lines; ++i) ASSERT_TRUE(SameBits(one.Y[i], many.Y[i])) << i;
    // Each Y as StrToFloat reads its text.
    size_t at = bytes.find('\n') + 1;
    // Walks the text with "at" on the start of line i, past the heading. Only one line in 1009 is
    // read again, to save time, but "at" has to move on for all of them, or the tab found would
    // belong to another line.
    for (int i = 0; i < lines; ++i) {
        const size_t tab = bytes.find('\t', at), end = bytes.find('\n', at);
        if (i % 1009 == 0) {
            Extended y = 0;
            ASSERT_TRUE(TryStrToFloat(bytes.substr(tab + 1, end - tab - 1), y));
            ASSERT_TRUE(SameBits(y, one.Y[i])) << i;
        }
        at = end + 1;
    }
    // A fault far into the file is named by its line, on any number of threads.
    const std::string bad = LargeFile(lines, 150001);
    // The line number has to include the lines of all earlier blocks; a count kept within one
    // block would show up here as a smaller number.
    for (const int threads : {1, 0}) {
        SetThreadCount(threads);
        EXPECT_EQ(ReadDataText(bad, "data.txt", one, message), TDataLoad::Refused);
        EXPECT_EQ(message, AtLine(150001, expected::kDataUnreadable));
    }
    SetThreadCount(0);
}

class TCancelAtOnce : public IProgress {
public:
    bool Continue(int, int64_t, int64_t) override { return false; }
};

TEST(DataFileTest, ReadingCanBeCancelled) {
    const std::string bytes = LargeFile(100001);
    TDataTable t;
    std::string message;
    TCancelAtOnce cancel;
    SetThreadCount(1);  // the observer is asked after the first block
    EXPECT_EQ(ReadDataText(bytes, "data.txt", t, message, &cancel), TDataLoad::Cancelled);
    SetThreadCount(0);
    // A cancelled read hands over no points, not even those of the block already read.
    EXPECT_EQ(t.N, 0);
}

TEST(DataFileTest, FilesOnDisk) {
    TTempDir dir;
    const std::string path = dir.File("measured.txt");
    WriteAllBytes(path, "# t, s; U, V\r\n0;0.5\r\n0.25;0.75\r\n0.5;1\r\n");
    TDataTable t;
    std::string message;
    // This good read comes first: its three points are what the refused reads below must leave in
    // t, checked once at the end.
    ASSERT_EQ(ReadDataFile(path, t, message), TDataLoad::Loaded) << message;
    EXPECT_EQ(t.N, 3);
    EXPECT_EQ(t.Y, (TD1ArrExt{0.5L, 0.75L, 1}));
    EXPECT_EQ(t.Xe, 0.5L);

    const std::string missing = dir.File("missing.txt");
    EXPECT_EQ(ReadDataFile(missing, t, message), TDataLoad::Refused);
    EXPECT_EQ(message, expected::kDataLoadError + missing + "\r\n" + expected::kDataOpenFailed + std::strerror(ENOENT) + ".");
    // A directory gets the same message as a file that does not open, with EISDIR as the reason.
    // On POSIX systems opening a directory for reading can succeed and the error come only from
    // the read.
    EXPECT_EQ(ReadDataFile(dir.Path().string(), t, message), TDataLoad::Refused);
    EXPECT_EQ(message, expected::kDataLoadError + dir.Path().string() + "\r\n" + expected::kDataOpenFailed +
                           std::strerror(EISDIR) + ".");
    const std::string empty = dir.File("empty.txt");
    WriteAllBytes(empty, "");
    EXPECT_EQ(ReadDataFile(empty, t, message), TDataLoad::Refused);
    EXPECT_EQ(message, expected::kDataLoadError + empty + "\r\n" + expected::kDataTooFew);
    EXPECT_EQ(t.N, 3);
}

}  // namespace
