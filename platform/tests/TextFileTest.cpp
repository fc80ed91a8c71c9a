// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "platform/FileSave.h"
#include "platform/TextFile.h"
#include "testing/TempDir.h"

using namespace textfile;
using filesave::WriteFileReplacing;
using namespace filesave;

// Puts all 256 byte values, NUL included, through both conversions in one string. This holds only
// if Cp1251ToUtf8 gives each byte a character of its own, also 0x98, to which the code page
// assigns none.
TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    // The counter is an int because one of eight bits could never reach 256 and end the loop.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, KnownCharacters) {
    struct {
        const char* utf8;
        const char* cp1251;
    } cases[] = {
        {"Журнал", "\xC6\xF3\xF0\xED\xE0\xEB"},
        {"ёЁ№", "\xB8\xA8\xB9"},
        {"€", "\x88"},
        {"abc 1,5", "abc 1,5"},
        {"日本", "??"},  // not in the code page
        {"\xC3", "?"},   // a broken UTF-8 sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    }
    EXPECT_EQ(Cp1251ToUtf8("\xC6\xF3\xF0\xED\xE0\xEB"), "Журнал");
}

TEST(SplitLines, BreaksAndNul) {
    // CR LF is one break, but LF CR is two, with an empty line between them. A break at the very
    // end opens no further line, so "\r\n" is one empty line and "" is none. A NUL ends the whole
    // text, not just its line: "d" is lost along with "c".
    struct {
        // A std::string, since the case with a NUL needs its length given (9 bytes); made from a
        // plain literal it would end at "b".
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.bytes), c.lines);
    }
}

TEST(TextFile, WritesCp1251WithCrLfAndReadsBack) {
    TTempDir dir;
    const std::string path = dir.File("log.txt");
    std::string err;
    ASSERT_TRUE(WriteTextLines(path, {"Журнал", "", "1,5"}, &err)) << err;
    // The raw bytes are compared, since reading back alone would not notice other line ends or
    // another encoding. The empty line is a bare CR LF, and the last line has its break as well.
    EXPECT_EQ(ReadAllBytes(path), "\xC6\xF3\xF0\xED\xE0\xEB\r\n\r\n1,5\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(path, lines, &err));
    EXPECT_EQ(lines, (std::vector<std::string>{"Журнал", "", "1,5"}));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(TextFile, FailedWriteKeepsTheOldFile) {
    TTempDir dir;
    const std::string path = dir.File("keep.txt");
    WriteAllBytes(path, "old");
    std::string err;

    // A folder of that name.
    std::filesystem::create_directory(dir.File("folder"));
    EXPECT_FALSE(WriteFileReplacing(dir.File("folder"), "new", &err));
    EXPECT_FALSE(err.empty());

    EXPECT_EQ(ReadAllBytes(path), "old");

    // A missing folder.
    EXPECT_FALSE(WriteFileReplacing(dir.File("no/such.txt"), "new", &err));
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(dir.File("no/such.txt"), bytes, &err));
    // On Linux a folder can be opened for reading, so a successful open alone must not count as a
    // readable file.
    EXPECT_FALSE(ReadFileBytes(dir.File("folder"), bytes, &err));
}

TEST(TextFile, NameHelpers) {
    // The extension runs from the last dot of the last path part, dot included and case kept. A
    // dot in a folder's name does not count, and "graph." has the extension ".".
    struct {
        const char* path;
        const char* ext;
    } cases[] = {
        {"coeffs", ""},         {"coeffs.txt", ".txt"}, {"a/b.c/coeffs", ""},
        {"coeffs.Lbx", ".Lbx"}, {"graph.", "."},        {"a.b.c", ".c"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    // The save commands' name rule; a name ending in "/" is a folder's and stays as it is.
    struct {
        // The extension is compared without regard to case and is added, never swapped: "log.TXT"
        // stays, while "log.csv" becomes "log.csv.txt".
        const char* chosen;
        const char* saved;
    } names[] = {
        {"log", "log.txt"},   {"log.TXT", "log.TXT"}, {"log.csv", "log.csv.txt"},
        {"d.txt/", "d.txt/"}, {"a.b/c", "a.b/c.txt"}, {"/", "/"},
    };
    for (const auto& n : names) EXPECT_EQ(WithExtension(n.chosen, ".txt"), n.saved) << n.chosen;
    EXPECT_EQ(UpperCase("abc.Txt"), "ABC.TXT");
    EXPECT_EQ(LowerCase("ABC.Txt"), "abc.txt");
    TTempDir dir;
    EXPECT_FALSE(FileExists(dir.Path().string()));
    WriteAllBytes(dir.File("x"), "");
    EXPECT_TRUE(FileExists(dir.File("x")));
}

TEST(TextFile, ReplacingKeepsModeFollowsLinksAndFitsLongNames) {
    TTempDir dir;
    std::string err;
    // A name of the longest length a folder entry may have.
    const std::string longName = dir.File(std::string(251, 'a') + ".txt");
    // 251 + 4 = 255 bytes is the usual limit for one name on Linux, so a temporary name made by
    // lengthening this one could not be created.
    ASSERT_TRUE(WriteFileReplacing(longName, "x", &err)) << err;
    EXPECT_EQ(ReadAllBytes(longName), "x");

    // The old file's permissions stay.
    const std::string path = dir.File("mode.txt");
    WriteAllBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileReplacing(path, "new", &err)) << err;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode. 0640 differs from the 0644 a new file gets
    // under the common umask 022, so a mode that was not carried over shows.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file gets 0666 less the umask.
    for (const auto& [mask, expected] : {std::pair<mode_t, mode_t>{022, 0644}, {007, 0660}, {077, 0600}}) {
        const std::string fresh = dir.File("new" + std::to_string(mask) + ".txt");
        // The umask belongs to the whole process, so it is put back before the ASSERT below, which
        // leaves the test when it fails.
        const mode_t old = ::umask(mask);
        const bool written = WriteFileReplacing(fresh, "new", &err);
        ::umask(old);
        ASSERT_TRUE(written) << err;
        ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, expected) << "umask " << mask;
        // Removed so that the count of folder entries at the end of the test holds.
        std::filesystem::remove(fresh);
    }

    // Through a link the file it points to is replaced; the link stays a link.
    const std::string link = dir.File("link.txt");
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileReplacing(link, "linked", &err)) << err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAllBytes(path), "linked");
    // The three are the long name, mode.txt and link.txt; a temporary file left behind would be a
    // fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

TEST(TextFile, ReadingCanStopAtTheFirstNul) {
    TTempDir dir;
    WriteAllBytes(dir.File("nul"), std::string("ab\0cd", 5));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("nul"), bytes, nullptr, true));
    EXPECT_EQ(bytes, "ab");
    // The same string is used again: the five bytes replace the "ab" of the first read and are not
    // appended to it.
    ASSERT_TRUE(ReadFileBytes(dir.File("nul"), bytes));
    EXPECT_EQ(bytes, std::string("ab\0cd", 5));
}

// Only a regular file is read, also through a link; a device or a FIFO fails at once (a FIFO
// without a writer would wait for ever, /dev/zero never ends).
TEST(TextFile, ReadingTakesOnlyRegularFiles) {
    TTempDir dir;
    WriteAllBytes(dir.File("file"), "text");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    // A relative link target is looked up from the link's own folder, so the bare names work
    // whatever the working directory is.
    ASSERT_EQ(::symlink("file", dir.File("to-file").c_str()), 0);
    ASSERT_EQ(::symlink("fifo", dir.File("to-fifo").c_str()), 0);
    struct {
        std::string path;
        bool ok;
    } cases[] = {
        {dir.File("file"), true},     {dir.File("to-file"), true}, {dir.File("fifo"), false},
        {dir.File("to-fifo"), false}, {"/dev/zero", false},        {"/dev/null", false},
    };
    for (const auto& c : cases) {
        for (bool stopAtNul : {false, true}) {
            SCOPED_TRACE(c.path);
            // The old content shows both outcomes: a read that succeeds replaces it, one that
            // fails leaves it as it was.
            std::string bytes = "before", err;
            EXPECT_EQ(ReadFileBytes(c.path, bytes, &err, stopAtNul), c.ok);
            EXPECT_EQ(bytes, c.ok ? "text" : "before");
            EXPECT_EQ(err, c.ok ? "" : std::strerror(EINVAL));
        }
    }
}
