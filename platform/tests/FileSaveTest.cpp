// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/FileSave.h"
#include "platform/TextFile.h"
#include "testing/OtherUser.h"
#include "testing/TempDir.h"

using namespace filesave;
using textfile::ReadFileBytes;

namespace {

constexpr uid_t kNobody = kNobodyUid;
constexpr int kCannotDrop = 77;
constexpr int kCannotReach = 78;

// Runs `body` as a user the permissions apply to and returns its exit status: in this
// process for an ordinary user, in a child whose real, effective and saved ids are all
// "nobody" when run as root (access() tests the real id, so lowering the effective id alone
// is not enough). kCannotDrop when the child could not leave root, kCannotReach when
// "nobody" cannot reach the folder (a folder of mode 0700 on the way).
int AsUnprivilegedUser(const std::filesystem::path& folder, const std::function<int(const std::string&)>& body) {
    if (::getuid() != 0 && ::geteuid() != 0) return body(folder.string());
    if (!NobodyCanReach(folder)) return kCannotReach;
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

// Why a test skips when AsUnprivilegedUser gave `status`, or "" when it ran.
std::string NotRun(int status, const std::filesystem::path& folder) {
    if (status == kCannotDrop) return "cannot run as an unprivileged user";
    if (status == kCannotReach) return UnreachableReason(folder);
    return {};
}

}  // namespace

// A read-only file in a writable folder is not written, and the write says why; a writable
// file in a folder without write permission cannot be replaced, so it is written in place,
// as a plain write would. Root ignores permissions, so as root the writes run in a child
// process as "nobody".
TEST(TextFile, WithoutWritePermissionTheOldFileStays) {
    TTempDir dir;
    const std::filesystem::path folder = dir.Path() / "user";
    std::filesystem::create_directory(folder);
    ::chmod(dir.Path().c_str(), 0755);
    enum { kKept = 0, kReplaced = 1, kNoMessage = 2, kCannotSetUp = 3 };
    struct Case {
        const char* what;
        mode_t fileMode, folderMode;
        int expected;
        const char* bytes;
    } cases[] = {
        {"read-only file in a writable folder", 0444, 0755, kKept, "old"},
        {"file in a folder without write permission", 0644, 0555, kReplaced, "new"},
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
        if (!NotRun(status, folder).empty()) GTEST_SKIP() << NotRun(status, folder);
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(ReadAllBytes((folder / "old.txt").string()), c.bytes);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    }
}

// ---- Saves through links, onto devices and FIFOs, under crashes ---------------------------

namespace {

namespace fs = std::filesystem;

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

// The owner, the group (a group other than the owner's) and every permission bit stay,
// the set-id and sticky bits included, by either temporary file.
TEST(TextFileTargets, TheReplacementKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    constexpr gid_t kOtherGroup = 4242;  // differs from the owner's id, so a swap shows
    for (bool unnamed : {true, false}) {
        for (const mode_t mode : {0640, 04755, 02750, 01644, 06711}) {
            SCOPED_TRACE((unnamed ? "unnamed temporary file, mode " : "named temporary file, mode ") +
                         std::to_string(mode));
            UseUnnamedTemporaryFiles(unnamed);
            TTempDir dir;
            const std::string path = dir.File("theirs.txt");
            WriteAllBytes(path, "old");
            ASSERT_EQ(::chown(path.c_str(), kNobody, kOtherGroup), 0);
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            struct stat before {};
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
            std::string err;
            ASSERT_TRUE(WriteFileReplacing(path, "new", &err)) << err;
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_NE(st.st_ino, before.st_ino);  // replaced, not written in place
            EXPECT_EQ(st.st_uid, kNobody);
            EXPECT_EQ(st.st_gid, kOtherGroup);
            EXPECT_EQ(st.st_mode & 07777, mode);
            EXPECT_EQ(ReadAllBytes(path), "new");
            EXPECT_EQ(EntryCount(dir.Path()), 1u);
        }
    }
    UseUnnamedTemporaryFiles(true);
}

// A link in a shared scratch folder (sticky, anyone may write) is followed only when it is
// ours or the folder owner's: another user's link cannot redirect the save, whether it is the
// file's name or a folder of the path (here to a folder only root may enter).
TEST(TextFileTargets, AStrangersLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root";
    TTempDir dir;
    const fs::path closed = dir.Path() / "root-only";
    fs::create_directory(closed);
    ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
    const std::string victim = (closed / "v.txt").string();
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
        const fs::path shared = dir.Path() / ("shared" + std::to_string(++number));
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        const std::string fileLink = (shared / "log.txt").string(), folderLink = (shared / "d").string();
        ASSERT_EQ(::symlink(victim.c_str(), fileLink.c_str()), 0);
        ASSERT_EQ(::symlink(closed.c_str(), folderLink.c_str()), 0);
        for (const std::string& link : {fileLink, folderLink})
            ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        const std::string paths[] = {fileLink, folderLink + "/v.txt",
                                     folderLink + "/../" + closed.filename().string() + "/v.txt"};
        for (const std::string& path : paths) {
            SCOPED_TRACE(std::string(c.what) + ": " + path);
            std::string err;
            EXPECT_EQ(WriteFileReplacing(path, "redirected", &err), c.followed);
            EXPECT_EQ(err, c.followed ? "" : std::strerror(EACCES));
            EXPECT_EQ(ReadAllBytes(victim), c.followed ? "redirected" : "precious");
            EXPECT_EQ(CheckSaveName(path, &err), c.followed);
            EXPECT_TRUE(fs::is_symlink(fileLink));
            EXPECT_EQ(EntryCount(shared), 2u);
            EXPECT_EQ(EntryCount(closed), 1u);
            WriteAllBytes(victim, "precious");
        }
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

// ---- The name is judged by what was opened; what a replacement cannot keep ----------------

namespace {

// The hook of one test: runs `action` at the first time the save reaches `step`.
class TStepAction {
public:
    TStepAction(TSaveStep step, std::function<void()> action) {
        SetSaveStepHook([step, action, done = std::make_shared<bool>(false)](TSaveStep now) {
            if (now != step || *done) return;
            *done = true;
            action();
        });
    }
    ~TStepAction() { SetSaveStepHook(nullptr); }
    TStepAction(const TStepAction&) = delete;
    TStepAction& operator=(const TStepAction&) = delete;
};

// A shared scratch folder (sticky, anyone may write) owned by root.
fs::path MakeSharedFolder(const TTempDir& dir, const std::string& name) {
    const fs::path shared = dir.Path() / name;
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    return shared;
}

// A pid no process has: a child's, once it has ended.
pid_t GonePid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

}  // namespace

// Another user swaps the name for a link of theirs between the folder's resolution and the
// file's opening: the save sees the link it opens, not the file that stood there before, and
// refuses it; the file the link points to is never written.
TEST(FileSave, ANameSwappedForAStrangersLinkIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root";
    struct {
        const char* what;
        const char* before;  // "fifo" or "file"
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"a FIFO swapped for another user's link", "fifo", kNobody, false},
        {"a file swapped for another user's link", "file", kNobody, false},
        {"a FIFO swapped for our own link", "fifo", 0, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        const std::string victim = dir.File("victim.txt");
        WriteAllBytes(victim, "precious");
        const fs::path shared = MakeSharedFolder(dir, "shared" + std::to_string(++number));
        const std::string name = (shared / "x.txt").string();
        if (std::string(c.before) == "fifo")
            ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
        else
            WriteAllBytes(name, "theirs");
        ASSERT_EQ(::lchown(name.c_str(), kNobody, kNobody), 0);
        {
            TStepAction swap(TSaveStep::NameResolved, [&] {
                ::unlink(name.c_str());
                if (::symlink(victim.c_str(), name.c_str()) == 0) ::lchown(name.c_str(), c.linkOwner, c.linkOwner);
            });
            std::string err;
            EXPECT_EQ(WriteFileReplacing(name, "log bytes", &err), c.followed);
            EXPECT_EQ(err, c.followed ? "" : std::strerror(EACCES));
        }
        EXPECT_EQ(ReadAllBytes(victim), c.followed ? "log bytes" : "precious");
        EXPECT_TRUE(fs::is_symlink(name));
        EXPECT_EQ(EntryCount(shared), 1u);
    }
}

// A save removes the temporary files of ours in its folder whose process is gone, and
// nothing else.
TEST(FileSave, StrayTemporaryFilesOfAGoneProcessAreRemoved) {
    TTempDir dir;
    const pid_t gone = GonePid();
    struct {
        std::string name;
        uid_t owner;  // 0: ours
        bool removed;
    } cases[] = {
        {TemporaryFileName(gone, "AbC123"), 0, true},
        {TemporaryFileName(::getpid(), "AbC123"), 0, false},      // a save of this process
        {TemporaryFileName(gone, "AbC12"), 0, false},             // not the program's form
        {".~dtf-" + std::to_string(gone) + "-AbC12-", 0, false},  // nor this
        {"notes.txt", 0, false},
        {TemporaryFileName(gone, "XyZ789"), kNobody, false},  // another user's
    };
    int present = 0;
    for (const auto& c : cases) {
        if (c.owner != 0 && ::geteuid() != 0) continue;
        WriteAllBytes(dir.File(c.name), "stray");
        if (c.owner != 0) {
            ASSERT_EQ(::chown(dir.File(c.name).c_str(), c.owner, c.owner), 0);
        }
        ++present;
    }
    std::string err;
    ASSERT_TRUE(WriteFileReplacing(dir.File("log.txt"), "log", &err)) << err;
    for (const auto& c : cases) {
        if (c.owner != 0 && ::geteuid() != 0) continue;
        EXPECT_EQ(fs::exists(dir.File(c.name)), !c.removed) << c.name;
    }
    EXPECT_EQ(EntryCount(dir.Path()), static_cast<size_t>(present));  // less one stray, plus log.txt
    pid_t pid = 0;
    EXPECT_TRUE(IsTemporaryFileName(TemporaryFileName(4194304, "AbC123"), pid));
    EXPECT_EQ(pid, 4194304);
}

// A process killed between the naming of its new contents and the rename (both temporary
// files) leaves the old file whole; the next save into the folder leaves nothing behind.
TEST(FileSave, TheNextSaveClearsWhatAKilledSaveLeft) {
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TTempDir dir;
        const std::string path = dir.File("log.txt");
        WriteAllBytes(path, "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UseUnnamedTemporaryFiles(unnamed);
            SetSaveStepHook([](TSaveStep step) {
                if (step == TSaveStep::ContentsWritten) ::raise(SIGKILL);
            });
            WriteFileReplacing(path, "new");
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(ReadAllBytes(path), "old");
        ASSERT_EQ(EntryCount(dir.Path()), 2u);  // the killed save's temporary file
        std::string err;
        ASSERT_TRUE(WriteFileReplacing(dir.File("other.txt"), "other", &err)) << err;
        EXPECT_EQ(EntryCount(dir.Path()), 2u);
        EXPECT_EQ(ReadAllBytes(path), "old");
    }
}

// A write that fails on either temporary file (here past the file-size limit) leaves the
// old file and no temporary file.
TEST(FileSave, AFailedWriteLeavesNoTemporaryFile) {
    IgnoreFileSizeLimitSignal();
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        UseUnnamedTemporaryFiles(unnamed);
        TTempDir dir;
        const std::string path = dir.File("log.txt");
        WriteAllBytes(path, "old");
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string err;
        const bool written = WriteFileReplacing(path, std::string(10000, 'x'), &err);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_FALSE(written);
        EXPECT_EQ(err, std::strerror(EFBIG));
        EXPECT_EQ(ReadAllBytes(path), "old");
        EXPECT_EQ(EntryCount(dir.Path()), 1u);
    }
    UseUnnamedTemporaryFiles(true);
}

// Where a replacement could not keep the owner, the group or the other links, or cannot be
// made in the folder, the file is written in place: same file, new contents. As root the
// writes run as "nobody".
TEST(FileSave, WhatAReplacementCannotKeepIsWrittenInPlace) {
    TTempDir dir;
    const fs::path folder = dir.Path() / "user";
    fs::create_directory(folder);
    ::chmod(dir.Path().c_str(), 0755);
    const bool root = ::geteuid() == 0;
    enum { kInPlace = 0, kReplaced = 1, kFailed = 2, kCannotSetUp = 3 };
    struct Case {
        const char* what;
        mode_t folderMode;  // of the file's folder
        bool rootsFile;     // the file is root's, 0666 (root only)
        bool secondLink;    // the file has a second name in the same folder
        int expected;
    } cases[] = {
        {"root's 0666 file in a folder anyone may write", 0777, true, false, kInPlace},
        {"root's 0666 file in a shared sticky folder", 01777, true, false, kInPlace},
        {"our file in a folder we may not write", 0555, false, false, kInPlace},
        {"our file with a second link", 0755, false, true, kInPlace},
        {"our file with a second link where anyone may make links", 0777, false, true, kReplaced},
        {"our file in a folder we may write", 0755, false, false, kReplaced},
    };
    for (const Case& c : cases) {
        if (c.rootsFile && !root) continue;  // another user's file needs root to make
        SCOPED_TRACE(c.what);
        const std::string path = (folder / "f.txt").string(), second = (folder / "g.txt").string();
        ::chmod(folder.c_str(), 0755);
        fs::remove(path);
        fs::remove(second);
        WriteAllBytes(path, "old contents");
        if (c.rootsFile) {
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        }
        if (c.secondLink) {
            ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
        }
        if (root && !c.rootsFile) {
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        const int status = AsUnprivilegedUser(folder, [&](const std::string& f) {
            if (::chmod(f.c_str(), c.folderMode) != 0) return int(kCannotSetUp);
            std::string err;
            const bool written = WriteFileReplacing(path, "new", &err);
            ::chmod(f.c_str(), 0755);
            if (!written) return int(kFailed);
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0) return int(kFailed);
            return st.st_ino == before.st_ino ? int(kInPlace) : int(kReplaced);
        });
        if (!NotRun(status, folder).empty()) GTEST_SKIP() << NotRun(status, folder);
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(ReadAllBytes(path), "new");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, before.st_uid);
        EXPECT_EQ(st.st_gid, before.st_gid);
        EXPECT_EQ(st.st_mode & 07777, before.st_mode & 07777);
        if (c.secondLink) {
            EXPECT_EQ(ReadAllBytes(second), c.expected == kInPlace ? "new" : "old contents");
        }
        EXPECT_EQ(EntryCount(folder), c.secondLink ? 2u : 1u);
    }
}

// Writing in place takes the room for the new size first: past the file-size limit (as on a
// full disk) the save fails before a byte changes, and the old contents stay whole.
TEST(FileSave, AnInPlaceWriteWithoutRoomKeepsTheOldContents) {
    IgnoreFileSizeLimitSignal();
    TTempDir dir;
    const fs::path folder = dir.Path() / "user";
    fs::create_directory(folder);
    ::chmod(dir.Path().c_str(), 0755);
    const std::string old(3000, 'o');
    const int status = AsUnprivilegedUser(folder, [&](const std::string& f) {
        const std::string path = f + "/f.txt";
        WriteAllBytes(path, old);
        if (::chmod(f.c_str(), 0555) != 0) return 3;  // no replacement: in place
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        std::string err;
        const bool written = WriteFileReplacing(path, std::string(10000, 'n'), &err);
        ::chmod(f.c_str(), 0755);
        if (written) return 1;
        return err == std::strerror(EFBIG) && ReadAllBytes(path) == old ? 0 : 2;
    });
    if (!NotRun(status, folder).empty()) GTEST_SKIP() << NotRun(status, folder);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadAllBytes((folder / "f.txt").string()), old);
}

// The same on a disk that is full: a file system of 64 kB of its own, mounted in a child's
// own mount namespace (so it goes with the child), filled to the last block. The file has a
// second link, so it is written in place; without the room for the larger contents the save
// fails at once, and the old contents stay whole.
TEST(FileSave, AnInPlaceWriteOnAFullDiskKeepsTheOldContents) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file system of the test's own needs root";
    TTempDir dir;
    const fs::path disk = dir.Path() / "disk";
    fs::create_directory(disk);
    const std::string old(20000, 'o');
    enum { kKept = 0, kWritten = 1, kTorn = 2, kCannotMount = 3 };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            ::_exit(kCannotMount);
        const std::string path = (disk / "f.txt").string();
        WriteAllBytes(path, old);
        if (::link(path.c_str(), (disk / "g.txt").c_str()) != 0) ::_exit(kCannotMount);
        // The rest of the disk taken by another file.
        const int fill = ::open((disk / "fill").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block(4096, 'f');
        while (fill >= 0 && ::write(fill, block.data(), block.size()) > 0) {
        }
        while (fill >= 0 && ::write(fill, block.data(), 1) > 0) {
        }
        std::string err;
        const bool written = WriteFileReplacing(path, std::string(40000, 'n'), &err);
        if (written) ::_exit(kWritten);
        ::_exit(err == std::strerror(ENOSPC) && ReadAllBytes(path) == old ? kKept : kTorn);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "cannot mount a file system of the test's own";
    EXPECT_EQ(WEXITSTATUS(status), kKept);
}

// The replacement gets the old file's extended attributes: the user's own and the access
// control list.
TEST(FileSave, TheReplacementKeepsExtendedAttributes) {
    TTempDir dir;
    const std::string path = dir.File("tagged.txt");
    WriteAllBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    if (::setxattr(path.c_str(), "user.origin", "lab 3", 5, 0) != 0)
        GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    // An access list: owner rw-, user 65534 r--, group r--, mask r--, others ---.
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    const uint32_t version = 2;
    const Entry entries[] = {
        {0x01, 6, 0xFFFFFFFF}, {0x02, 4, kNobody}, {0x04, 4, 0xFFFFFFFF}, {0x10, 4, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
    std::string acl(reinterpret_cast<const char*>(&version), 4);
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    const bool withAcl = ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        UseUnnamedTemporaryFiles(unnamed);
        struct stat before {
        }, st{};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        std::string err;
        ASSERT_TRUE(WriteFileReplacing(path, "new", &err)) << err;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_NE(st.st_ino, before.st_ino);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        char value[64] = {};
        EXPECT_EQ(::getxattr(path.c_str(), "user.origin", value, sizeof value), 5);
        EXPECT_STREQ(value, "lab 3");
        if (withAcl) {
            std::string got(acl.size(), '\0');
            EXPECT_EQ(::getxattr(path.c_str(), "system.posix_acl_access", got.data(), got.size()),
                      static_cast<ssize_t>(acl.size()));
            EXPECT_EQ(got, acl);
        }
        EXPECT_EQ(ReadAllBytes(path), "new");
        EXPECT_EQ(EntryCount(dir.Path()), 1u);
    }
    UseUnnamedTemporaryFiles(true);
}

// Names a save refuses before it writes anything, with the system's reason.
TEST(FileSave, NamesThatCannotBeSaved) {
    TTempDir dir;
    fs::create_directory(dir.Path() / "d.txt");
    WriteAllBytes(dir.File("plain"), "x");
    std::string longPath = dir.Path().string();
    while (longPath.size() < PATH_MAX) longPath += "/a";
    struct {
        std::string path;
        int error;
    } cases[] = {
        {dir.File("d.txt/"), EISDIR},
        {dir.File("d.txt"), EISDIR},
        {dir.File("d.txt/.."), EISDIR},
        {dir.File("plain/x.txt"), ENOTDIR},
        {dir.File("missing/x.txt"), ENOENT},
        {dir.File(std::string(NAME_MAX + 1, 'n')), ENAMETOOLONG},
        {longPath, ENAMETOOLONG},
        {"", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 200));
        std::string err;
        EXPECT_FALSE(CheckSaveName(c.path, &err));
        EXPECT_EQ(err, std::strerror(c.error));
        EXPECT_FALSE(WriteFileReplacing(c.path, "x", &err));
        EXPECT_EQ(err, std::strerror(c.error));
        EXPECT_EQ(EntryCount(dir.Path() / "d.txt"), 0u);
        EXPECT_EQ(EntryCount(dir.Path()), 2u);
    }
    EXPECT_TRUE(CheckSaveName(dir.File("new.txt")));
    EXPECT_TRUE(CheckSaveName(dir.File("plain")));
    EXPECT_EQ(EntryCount(dir.Path()), 2u);
}

// A link to this process's own standard output (as /dev/stdout is) is written like a device:
// the bytes go out through the standard output, after what it already holds, and the file
// it goes to is never replaced.
TEST(FileSave, OurOwnStandardOutputIsWrittenLikeADevice) {
    TTempDir dir;
    const std::string out = dir.File("out.txt");
    WriteAllBytes(out, "");
    const std::string viaProc = dir.File("to-stdout"), viaName = dir.File("to-out");
    ASSERT_EQ(::symlink("/dev/stdout", viaProc.c_str()), 0);
    ASSERT_EQ(::symlink("out.txt", viaName.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(out.c_str(), &before), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(3);
        if (::write(STDOUT_FILENO, "head;", 5) != 5) ::_exit(3);
        const bool ok = WriteFileReplacing(viaProc, "one;") && WriteFileReplacing(viaName, "two;") &&
                        WriteFileReplacing(out, "three;");
        if (::write(STDOUT_FILENO, "tail", 4) != 4) ::_exit(3);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAllBytes(out), "head;one;two;three;tail");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, before.st_ino);
    EXPECT_TRUE(fs::is_symlink(viaProc));
}
