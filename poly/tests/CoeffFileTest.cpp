// SPDX-License-Identifier: GPL-3.0-or-later
// The coefficient file: its bytes, its line breaks, the name rules.
#include <gtest/gtest.h>

#include "poly/Polynomial.h"
#include "testing/expected/PolyTexts.h"
#include "testing/TempDir.h"

namespace {

using namespace std::string_literals;

// Checks the layer under the coefficient dialogs without any widget: list to bytes, bytes to list,
// both through real files, and the rules that turn a chosen path into the path and name used. The
// two byte functions are tested first on strings in memory, so a failure in the file tests that
// follow points at opening, reading or writing. Texts pass through unparsed: blanks, empty lines
// and odd bytes have to survive.
const TCoeffTexts kDefaultList = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};

TEST(CoeffFile, BytesOfAList) {
    const std::string bytes = CoefficientsToFileBytes(kDefaultList);
    EXPECT_EQ(bytes, "0,8\r\n1,2\r\n-3\r\n-0,8\r\n1\r\n-0,4\r\n");
    // Five bytes each for 0,8 and 1,2, then 4, 6, 3 and 6, each line counting its CR LF: 29.
    EXPECT_EQ(bytes.size(), 29u);
    // An empty list gives no bytes at all, while a list of one empty text gives a single CR LF;
    // reading keeps the same distinction.
    EXPECT_EQ(CoefficientsToFileBytes({}), "");
    // Texts as stored (blanks kept), Cyrillic in Windows-1251.
    EXPECT_EQ(CoefficientsToFileBytes({"  2,5 ", "", "абв"}), "  2,5 \r\n\r\n\xE0\xE1\xE2\r\n");
}

struct TReadCase {
    const char* what;
    std::string bytes;
    TCoeffTexts expected;
};

TEST(CoeffFile, LineBreaksOnReading) {
    // The s suffix makes a std::string of the full literal length; a plain literal would end at
    // its NUL. The literal that starts with NUL is split in two because "\01" would be read as one
    // octal escape.
    const TReadCase cases[] = {
        {"CR LF", "0,8\r\n1,2\r\n-3\r\n", {"0,8", "1,2", "-3"}},
        {"lone LF", "0,8\n1,2\n-3\n", {"0,8", "1,2", "-3"}},
        {"lone CR", "0,8\r1,2\r-3\r", {"0,8", "1,2", "-3"}},
        {"no final break", "0,8\r\n1,2\r\n-3", {"0,8", "1,2", "-3"}},
        {"empty middle line", "1\r\n\r\n3\r\n", {"1", "", "3"}},
        {"LF CR is two breaks", "1\n\r3", {"1", "", "3"}},
        {"stops at NUL", "1\r\n2\0\r\n3\r\n"s, {"1", "2"}},
        {"NUL at the start",
         "\0"
         "1\r\n"s,
         {}},
        {"empty file", "", {}},
        {"one empty line", "\r\n", {""}},
        {"blanks kept", " 1 \r\n\t2\r\n", {" 1 ", "\t2"}},
        {"Windows-1251", "\xE0\xE1\xE2\r\n", {"абв"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CoefficientsFromFileBytes(c.bytes), c.expected);
    }
}

TEST(CoeffFile, EveryByteRoundTrips) {
    // All bytes but NUL, CR and LF, as lines of 16, through the list and back.
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n') continue;
        bytes += static_cast<char>(b);
        // Breaks follow bytes 16, 32 up to 240, which makes 15 lines; 241 to 255 form the
        // sixteenth, closed after the loop. The first line has only 14 bytes, as CR and LF are
        // left out.
        if (b % 16 == 0) bytes += "\r\n";
    }
    bytes += "\r\n";
    const TCoeffTexts list = CoefficientsFromFileBytes(bytes);
    EXPECT_EQ(list.size(), 16u);
    EXPECT_EQ(CoefficientsToFileBytes(list), bytes);
}

TEST(CoeffFile, WriteAndReadFiles) {
    TTempDir dir;
    const std::string path = dir.File("list.lbx");
    ASSERT_TRUE(WriteCoefficientFile(path, kDefaultList));
    EXPECT_EQ(ReadAllBytes(path), "0,8\r\n1,2\r\n-3\r\n-0,8\r\n1\r\n-0,4\r\n");
    // The old entry must be gone after the read: the list is replaced, not extended.
    TCoeffTexts list = {"stale"};
    ASSERT_TRUE(ReadCoefficientFile(path, list));
    EXPECT_EQ(list, kDefaultList);

    // A file that cannot be read leaves the list as it was.
    std::string error;
    EXPECT_FALSE(ReadCoefficientFile(dir.File("missing.lbx"), list, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(list, kDefaultList);
    EXPECT_FALSE(ReadCoefficientFile(dir.Path().string(), list));  // a folder
    EXPECT_EQ(list, kDefaultList);

    // Writing does not create a missing folder; it reports failure.
    EXPECT_FALSE(WriteCoefficientFile(dir.File("no-such-folder/list.lbx"), kDefaultList));
}

TEST(CoeffFile, ExtensionRule) {
    const struct {
        const char* chosen;
        const char* used;
    } cases[] = {
        {"/home/u/coeffs", "/home/u/coeffs.lbx"},
        {"/home/u/coeffs.txt", "/home/u/coeffs.txt.lbx"},
        {"/home/u/coeffs.Lbx", "/home/u/coeffs.Lbx"},
        {"/home/u/coeffs.LBX", "/home/u/coeffs.LBX"},
        {"/home/u/coeffs.lbx", "/home/u/coeffs.lbx"},
        {"/home/u.lbx/coeffs", "/home/u.lbx/coeffs.lbx"},  // a dot in the folder is no extension
        {"/home/u/coeffs.lbxx", "/home/u/coeffs.lbxx.lbx"},
        {"a", "a.lbx"},
    };
    // The extension is compared without regard to case and otherwise appended, never substituted:
    // coeffs.txt becomes coeffs.txt.lbx.
    for (const auto& c : cases) EXPECT_EQ(CoefficientFilePath(c.chosen), c.used) << c.chosen;
}

TEST(CoeffFile, ProposedNameAndShownName) {
    EXPECT_EQ(ProposedCoefficientFileName(""), expected::kNewCoeffListName);
    EXPECT_EQ(ProposedCoefficientFileName(" \t\r\n"), expected::kNewCoeffListName);
    EXPECT_EQ(ProposedCoefficientFileName(" a.lbx "), " a.lbx ");  // proposed untrimmed
    EXPECT_EQ(FileNameOnly("/tmp/x/a.lbx"), "a.lbx");
    EXPECT_EQ(FileNameOnly("a.lbx"), "a.lbx");
}

}  // namespace
