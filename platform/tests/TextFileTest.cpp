#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <functional>

#include "platform/TextFile.h"
#include "testing/TempDir.h"

using namespace textfile;

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotDrop = 77;

// Runs `body` as a user the permissions apply to and returns its exit status: in this
// process for an ordinary user, in a child whose real, effective and saved ids are all
// "nobody" when run as root (access() tests the real id, so lowering the effective id alone
// is not enough). kCannotDrop when the child could not leave root.
int AsUnprivilegedUser(const std::filesystem::path& folder, const std::function<int(const std::string&)>& body) {
    if (::getuid() != 0 && ::geteuid() != 0) return body(folder.string());
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) return kCannotDrop;
    const pid_t pid = ::fork();
    if (pid < 0) return kCannotDrop;
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0 || ::getuid() != kNobody)
            ::_exit(kCannotDrop);
        ::_exit(body(folder.string()));
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Cp1251, KnownCharacters) {
    struct { const char* utf8; const char* cp1251; } cases[] = {
        {"Журнал", "\xC6\xF3\xF0\xED\xE0\xEB"},
        {"ёЁ№", "\xB8\xA8\xB9"},
        {"€", "\x88"},
        {"abc 1,5", "abc 1,5"},
        {"日本", "??"},             // not in the code page
        {"\xC3", "?"},              // a broken UTF-8 sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    }
    EXPECT_EQ(Cp1251ToUtf8("\xC6\xF3\xF0\xED\xE0\xEB"), "Журнал");
}

TEST(SplitLines, BreaksAndNul) {
    struct { std::string bytes; std::vector<std::string> lines; } cases[] = {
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
    EXPECT_FALSE(ReadFileBytes(dir.File("folder"), bytes, &err));
}

// A read-only file in a writable folder, and a file in a folder without write permission:
// neither is replaced, and the write says why. Root ignores permissions, so as root the
// writes run in a child process as "nobody".
TEST(TextFile, WithoutWritePermissionTheOldFileStays) {
    TTempDir dir;
    const std::filesystem::path folder = dir.Path() / "user";
    std::filesystem::create_directory(folder);
    ::chmod(dir.Path().c_str(), 0755);
    enum { kKept = 0, kReplaced = 1, kNoMessage = 2, kCannotSetUp = 3 };
    struct Case {
        const char* what;
        mode_t fileMode, folderMode;
    } cases[] = {
        {"read-only file in a writable folder", 0444, 0755},
        {"file in a folder without write permission", 0644, 0555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int status = AsUnprivilegedUser(folder, [&](const std::string& f) {
            const std::string path = f + "/old.txt";
            ::chmod(f.c_str(), 0755);
            ::unlink(path.c_str());
            WriteAllBytes(path, "old");
            if (::chmod(path.c_str(), c.fileMode) != 0 || ::chmod(f.c_str(), c.folderMode) != 0) return int(kCannotSetUp);
            std::string err;
            const bool written = WriteFileReplacing(path, "new", &err);
            ::chmod(f.c_str(), 0755);
            if (written) return int(kReplaced);
            return err == std::strerror(EACCES) ? int(kKept) : int(kNoMessage);
        });
        if (status == kCannotDrop) GTEST_SKIP() << "cannot run as an unprivileged user";
        EXPECT_EQ(status, kKept);
        EXPECT_EQ(ReadAllBytes((folder / "old.txt").string()), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    }
}

TEST(TextFile, NameHelpers) {
    struct { const char* path; const char* ext; } cases[] = {
        {"coeffs", ""}, {"coeffs.txt", ".txt"}, {"a/b.c/coeffs", ""}, {"coeffs.Lbx", ".Lbx"},
        {"graph.", "."}, {"a.b.c", ".c"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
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
    ASSERT_TRUE(WriteFileReplacing(longName, "x", &err)) << err;
    EXPECT_EQ(ReadAllBytes(longName), "x");

    // The old file's permissions stay.
    const std::string path = dir.File("mode.txt");
    WriteAllBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileReplacing(path, "new", &err)) << err;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file gets 0666 less the umask.
    for (const auto [mask, expected] : {std::pair<mode_t, mode_t>{022, 0644}, {007, 0660}, {077, 0600}}) {
        const std::string fresh = dir.File("new" + std::to_string(mask) + ".txt");
        const mode_t old = ::umask(mask);
        const bool written = WriteFileReplacing(fresh, "new", &err);
        ::umask(old);
        ASSERT_TRUE(written) << err;
        ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, expected) << "umask " << mask;
        std::filesystem::remove(fresh);
    }

    // Through a link the file it points to is replaced; the link stays a link.
    const std::string link = dir.File("link.txt");
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileReplacing(link, "linked", &err)) << err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAllBytes(path), "linked");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

TEST(TextFile, ReadingCanStopAtTheFirstNul) {
    TTempDir dir;
    WriteAllBytes(dir.File("nul"), std::string("ab\0cd", 5));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("nul"), bytes, nullptr, true));
    EXPECT_EQ(bytes, "ab");
    ASSERT_TRUE(ReadFileBytes(dir.File("nul"), bytes));
    EXPECT_EQ(bytes, std::string("ab\0cd", 5));
    // An endless source that holds a NUL ends.
    ASSERT_TRUE(ReadFileBytes("/dev/zero", bytes, nullptr, true));
    EXPECT_EQ(bytes, "");
}
