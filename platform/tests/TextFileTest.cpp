// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/TextFile.h"
#include "testing/OtherUser.h"
#include "testing/TempDir.h"

using namespace textfile;

namespace {

constexpr uid_t kNobody = kNobodyUid;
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
    struct {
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
    // The child works in the folder as "nobody": every folder on the way must let it in.
    if (!NobodyCanReach(dir.Path())) GTEST_SKIP() << UnreachableReason(dir.Path());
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
            if (::chmod(path.c_str(), c.fileMode) != 0 || ::chmod(f.c_str(), c.folderMode) != 0)
                return int(kCannotSetUp);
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
    struct {
        const char* path;
        const char* ext;
    } cases[] = {
        {"coeffs", ""},         {"coeffs.txt", ".txt"}, {"a/b.c/coeffs", ""},
        {"coeffs.Lbx", ".Lbx"}, {"graph.", "."},        {"a.b.c", ".c"},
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
    for (const auto& [mask, expected] : {std::pair<mode_t, mode_t>{022, 0644}, {007, 0660}, {077, 0600}}) {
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
}

// Only a regular file is read, also through a link; a device or a FIFO fails at once (a FIFO
// without a writer would wait for ever, /dev/zero never ends).
TEST(TextFile, ReadingTakesOnlyRegularFiles) {
    TTempDir dir;
    WriteAllBytes(dir.File("file"), "text");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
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
            std::string bytes = "before", err;
            EXPECT_EQ(ReadFileBytes(c.path, bytes, &err, stopAtNul), c.ok);
            EXPECT_EQ(bytes, c.ok ? "text" : "before");
            EXPECT_EQ(err, c.ok ? "" : std::strerror(EINVAL));
        }
    }
}

// ---- Saves through links, onto devices and FIFOs, under crashes ---------------------------

namespace {

namespace fs = std::filesystem;

constexpr gid_t kNogroup = kNobodyGid;

size_t EntryCount(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// A character device made in the folder (as root only): the null or the full device of the
// system under a name of the test's own, so the real /dev is never touched. Empty when the
// device cannot be made or opened there.
std::string MakeDevice(const TTempDir& dir, const std::string& name, unsigned minor) {
    if (::geteuid() != 0) return {};
    const std::string path = dir.File(name);
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return {};
    const int fd = ::open(path.c_str(), O_WRONLY);  // a folder on a nodev mount refuses it
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

bool IsCharDevice(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

TEST(TextFileTargets, ADeviceIsWrittenInPlaceNeverReplaced) {
    TTempDir dir;
    const std::string null = MakeDevice(dir, "null", 3);
    const std::string full = MakeDevice(dir, "full", 7);
    if (null.empty() || full.empty()) GTEST_SKIP() << "device nodes need root and a folder that allows them";
    const std::string toNull = dir.File("x.txt"), toFull = dir.File("full.txt");
    ASSERT_EQ(::symlink(null.c_str(), toNull.c_str()), 0);
    ASSERT_EQ(::symlink("full", toFull.c_str()), 0);  // relative to the link's folder
    struct {
        std::string path;
        bool ok;
        std::string error;
    } cases[] = {
        {null, true, ""},
        {toNull, true, ""},
        {full, false, std::strerror(ENOSPC)},
        {toFull, false, std::strerror(ENOSPC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string err;
        EXPECT_EQ(WriteFileReplacing(c.path, "bytes\r\n", &err), c.ok);
        EXPECT_EQ(err, c.error);
        EXPECT_TRUE(IsCharDevice(null));
        EXPECT_TRUE(IsCharDevice(full));
        EXPECT_TRUE(fs::is_symlink(toNull));
        EXPECT_TRUE(fs::is_symlink(toFull));
        EXPECT_EQ(EntryCount(dir.Path()), 4u);
    }
}

TEST(TextFileTargets, AFifoIsWrittenInPlaceAndWithoutAReaderFailsAtOnce) {
    TTempDir dir;
    const std::string fifo = dir.File("fifo.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string err;
    EXPECT_FALSE(WriteFileReplacing(fifo, "nobody reads\r\n", &err));
    EXPECT_EQ(err, std::strerror(ENXIO));

    // With a reader, it gets every byte (more than the pipe holds at once).
    std::string sent;
    for (int i = 0; i < 20000; ++i) sent += "line " + std::to_string(i) + "\r\n";
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    std::string received;
    std::thread reading([&] {
        // Until every byte came, or ten seconds: before the writer opens, the FIFO reads as
        // ended.
        char buf[4096];
        for (int idle = 0; received.size() < sent.size() && idle < 10000;) {
            const ssize_t n = ::read(reader, buf, sizeof buf);
            if (n > 0)
                received.append(buf, static_cast<size_t>(n));
            else if (n == 0 || errno == EINTR || errno == EAGAIN)
                ::usleep(1000), ++idle;
            else
                break;
        }
    });
    EXPECT_TRUE(WriteFileReplacing(fifo, sent, &err)) << err;
    reading.join();
    ::close(reader);
    EXPECT_EQ(received, sent);
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(TextFileTargets, ADanglingLinkCreatesTheFileItNames) {
    TTempDir dir;
    fs::create_directory(dir.Path() / "sub");
    const std::string link = dir.File("x.txt"), second = dir.File("y.txt");
    ASSERT_EQ(::symlink("sub/new.txt", link.c_str()), 0);
    ASSERT_EQ(::symlink("x.txt", second.c_str()), 0);  // a link to the link
    std::string err;
    ASSERT_TRUE(WriteFileReplacing(second, "created\r\n", &err)) << err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(second));
    EXPECT_EQ(ReadAllBytes(dir.File("sub/new.txt")), "created\r\n");
    EXPECT_EQ(EntryCount(dir.Path()), 3u);
    EXPECT_EQ(EntryCount(dir.Path() / "sub"), 1u);

    // A chain of links that never ends.
    const std::string loop = dir.File("loop.txt");
    ASSERT_EQ(::symlink("loop.txt", loop.c_str()), 0);
    EXPECT_FALSE(WriteFileReplacing(loop, "x", &err));
    EXPECT_EQ(err, std::strerror(ELOOP));
    EXPECT_TRUE(fs::is_symlink(loop));
}

TEST(TextFileTargets, TheReplacementKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        UseUnnamedTemporaryFiles(unnamed);
        TTempDir dir;
        const std::string path = dir.File("theirs.txt");
        WriteAllBytes(path, "old");
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        std::string err;
        ASSERT_TRUE(WriteFileReplacing(path, "new", &err)) << err;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNogroup);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(ReadAllBytes(path), "new");
        EXPECT_EQ(EntryCount(dir.Path()), 1u);
    }
    UseUnnamedTemporaryFiles(true);
}

// A link in a shared scratch folder (sticky, anyone may write) is followed only when it is
// ours or the folder owner's: another user's link cannot redirect the save.
TEST(TextFileTargets, AStrangersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root";
    TTempDir dir;
    const std::string victim = dir.File("victim.txt");
    WriteAllBytes(victim, "precious");
    struct {
        const char* what;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's link in our shared folder", 0, kNobody, false},
        {"our own link", 0, 0, true},
        {"the folder owner's link", kNobody, kNobody, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path shared = dir.Path() / ("shared" + std::to_string(++number));
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        const std::string link = (shared / "log.txt").string();
        ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        std::string err;
        EXPECT_EQ(WriteFileReplacing(link, "redirected", &err), c.followed);
        EXPECT_EQ(err, c.followed ? "" : std::strerror(EACCES));
        EXPECT_EQ(ReadAllBytes(victim), c.followed ? "redirected" : "precious");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(EntryCount(shared), 1u);
        WriteAllBytes(victim, "precious");
    }
}

// The temporary name is no longer than the target's: a path of the longest length the
// system allows still saves, whatever the length of the file's own name.
TEST(TextFileTargets, TheLongestPathSavesWithAShortName) {
    for (bool unnamed : {true, false}) {
        UseUnnamedTemporaryFiles(unnamed);
        for (const std::string name : {"a", "ab.txt", "abcdefghijklm.txt"}) {
            SCOPED_TRACE(name + (unnamed ? ", unnamed temporary file" : ", named temporary file"));
            TTempDir dir;
            std::string folder = dir.Path().string();
            const size_t total = PATH_MAX - 1;  // bytes of the path, without its end mark
            while (folder.size() + 1 + 200 + 1 + name.size() <= total) {
                folder += "/" + std::string(200, 'd');
                ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << std::strerror(errno);
            }
            const size_t last = total - folder.size() - 1 - name.size() - 1;
            folder += "/" + std::string(last, 'e');
            ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << std::strerror(errno);
            const std::string path = folder + "/" + name;
            ASSERT_EQ(path.size(), total);
            std::string err;
            ASSERT_TRUE(WriteFileReplacing(path, "first", &err)) << err;
            ASSERT_TRUE(WriteFileReplacing(path, "second", &err)) << err;
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(path, bytes, &err)) << err;
            EXPECT_EQ(bytes, "second");
            EXPECT_EQ(EntryCount(folder), 1u);
        }
    }
    UseUnnamedTemporaryFiles(true);
}

// A process killed (kill -9) in the middle of a large save leaves the old file and nothing
// else: the new contents had no name yet.
TEST(TextFileTargets, AKilledSaveLeavesNothingBehind) {
    TTempDir dir;
    const std::string path = dir.File("big.txt");
    WriteAllBytes(path, "old");
    const size_t size = size_t{1} << 30;  // zero pages: no memory is taken for them
    void* zeros = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WriteFileReplacing(path, std::string_view(static_cast<const char*>(zeros), size));
        ::_exit(0);
    }
    // Killed once the save has written a megabyte into a file in the folder.
    const std::string prefix = dir.Path().string() + "/";
    bool seen = false;
    for (int i = 0; i < 20000 && !seen; ++i) {
        const std::string fds = "/proc/" + std::to_string(child) + "/fd";
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fds, ec)) {
            std::error_code ec2;
            const std::string to = fs::read_symlink(e.path(), ec2).string();
            struct stat st {};
            if (!ec2 && to.rfind(prefix, 0) == 0 && ::stat(e.path().c_str(), &st) == 0 && st.st_size > (1 << 20))
                seen = true;
        }
        if (!seen) ::usleep(200);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::munmap(zeros, size);
    ASSERT_TRUE(seen) << "the save was not seen writing";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save ended before it was killed";
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
    EXPECT_EQ(ReadAllBytes(path), "old");
}
