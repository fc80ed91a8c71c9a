// SPDX-License-Identifier: GPL-3.0-or-later
// Saves under hostile conditions: signals and kills during an in-place write, the backup it
// leaves, inode flags, a set of files saved as one, strays of live writers, file systems
// without fallocate and long chains of links.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSave.h"
#include "testing/TempDir.h"
#include "testing/expected/PlatformTexts.h"

using namespace filesave;
namespace fs = std::filesystem;

namespace {

size_t EntryCount(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An environment variable set for the life of the object.
class TEnvironment {
public:
    TEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~TEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The hook of one test: action(step, how many times that step came before).
class THook {
public:
    explicit THook(std::function<void(TSaveStep, int)> action) {
        auto counts = std::make_shared<std::vector<int>>(8, 0);
        SetSaveStepHook([action, counts](TSaveStep step) { action(step, (*counts)[static_cast<size_t>(step)]++); });
    }
    ~THook() { SetSaveStepHook(nullptr); }
    THook(const THook&) = delete;
    THook& operator=(const THook&) = delete;
};

// Two contents of different sizes, neither a prefix of the other, large enough that a save
// of them takes many blocks.
std::string Pattern(char a, char b, size_t size) {
    std::string s(size, a);
    for (size_t i = 0; i < size; i += 4096) s[i] = b;
    return s;
}

// A file written in place: it has a second name in a folder only its owner may write.
struct TInPlaceFile {
    explicit TInPlaceFile(const TTempDir& dir, const std::string& old) {
        // No file-size limit left by an earlier test of this process.
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != limit.rlim_max) {
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        folder = dir.Path() / "data";
        cache = dir.Path() / "cache";
        fs::create_directory(folder);
        fs::create_directory(cache);
        ::chmod(folder.c_str(), 0755);
        path = (folder / "log.txt").string();
        WriteAllBytes(path, old);
        ::link(path.c_str(), (folder / "link.txt").c_str());
    }
    fs::path folder, cache;
    std::string path;
};

// Runs body in a child process that has a second thread (which a signal sent to the process
// may reach), with the cache folder given; returns its wait status.
int InChild(const fs::path& cache, const std::function<void()>& body, const std::function<void(pid_t)>& parent = {}) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        std::thread idle([] {
            for (;;) ::pause();
        });
        idle.detach();
        body();
        ::_exit(0);
    }
    if (parent) parent(child);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// ---- Signals and kills during an in-place write --------------------------------------------

// A signal that comes while a file is written in place (sent to the process, so that the
// other thread may take it) waits for the end of the write, then ends the process as it
// would have: the file holds the new contents and no backup is left.
TEST(FileSaveSignals, ASignalDuringAnInPlaceWriteWaitsForItsEnd) {
    const std::string old = Pattern('o', 'O', 3 << 20), fresh = Pattern('n', 'N', 2 << 20);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TTempDir dir;
        TInPlaceFile f(dir, old);
        const int status = InChild(f.cache, [&] {
            SetSaveStepHook([sig](TSaveStep step) {
                if (step == TSaveStep::InPlaceBegun) ::kill(::getpid(), sig);
            });
            const bool written = WriteFileReplacing(f.path, fresh);
            ::_exit(written ? 0 : 1);  // not reached: the signal comes first
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(ReadAllBytes(f.path), fresh);
        EXPECT_EQ(ReadAllBytes((f.folder / "link.txt").string()), fresh);
        EXPECT_EQ(Names(f.folder), (std::vector<std::string>{"link.txt", "log.txt"}));
        EXPECT_EQ(EntryCount(f.cache / "dtf-approx"), 0u);
    }
}

// SIGTERM and SIGINT at many moments of in-place saves: the file is always the old one or
// the new one, never a mix, and nothing is left beside it.
TEST(FileSaveSignals, KilledAtManyMomentsTheFileIsTheOldOrTheNew) {
    const std::string old = Pattern('o', 'O', 6 << 20), fresh = Pattern('n', 'N', 4 << 20);
    int outcomes[2] = {0, 0};
    for (int sig : {SIGTERM, SIGINT}) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            SCOPED_TRACE(std::string(strsignal(sig)) + ", try " + std::to_string(attempt));
            TTempDir dir;
            TInPlaceFile f(dir, old);
            const int status = InChild(
                f.cache,
                [&] {
                    for (int i = 0; i < 1000; ++i) WriteFileReplacing(f.path, i % 2 ? old : fresh);
                },
                [&](pid_t child) {
                    ::usleep(static_cast<useconds_t>((attempt * 7919) % 40000));
                    ::kill(child, sig);
                });
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), sig);
            const std::string now = ReadAllBytes(f.path);
            EXPECT_TRUE(now == old || now == fresh) << "a file of " << now.size() << " bytes, neither";
            ++outcomes[now == old ? 0 : 1];
            EXPECT_EQ(ReadAllBytes((f.folder / "link.txt").string()), now);
            EXPECT_EQ(Names(f.folder), (std::vector<std::string>{"link.txt", "log.txt"}));
            if (fs::exists(f.cache / "dtf-approx")) {
                EXPECT_EQ(EntryCount(f.cache / "dtf-approx"), 0u);
            }
        }
    }
    std::printf("in-place saves ended by a signal: %d with the old file, %d with the new\n", outcomes[0], outcomes[1]);
}

// A save killed outright (SIGKILL) after the first block went in place leaves a torn file,
// and the backup of its old contents (only the user may read it), beside the file where the
// folder takes it, else in the user's cache folder; the next start tells where it is and
// whose it is, once in a process. A kill before the first byte leaves the file whole, and
// its backup goes without a word.
TEST(FileSaveSignals, AKilledInPlaceWriteLeavesABackupThatIsFoundNextTime) {
    const std::string old = Pattern('o', 'O', 3 << 20), fresh = Pattern('n', 'N', 2 << 20);
    for (bool beside : {true, false}) {
        for (bool torn : {true, false}) {
            SCOPED_TRACE(std::string(beside ? "beside the file" : "in the cache folder") +
                         (torn ? ", torn" : ", before the first byte"));
            TTempDir dir;
            TInPlaceFile f(dir, old);
            const int status = InChild(f.cache, [&] {
                SetSaveStepHook([&](TSaveStep step) {
                    if (step != TSaveStep::InPlaceBegun) return;
                    if (torn) {  // as the first block of the write
                        const int fd = ::open(f.path.c_str(), O_WRONLY);
                        if (::pwrite(fd, fresh.data(), 1 << 20, 0) != 1 << 20) ::_exit(3);
                    }
                    ::raise(SIGKILL);
                });
                if (beside) {
                    WriteFileReplacing(f.path, fresh);
                } else {
                    // Through the process's own descriptor there is no folder to write in.
                    const int fd = ::open(f.path.c_str(), O_WRONLY);
                    WriteFileReplacing("/proc/self/fd/" + std::to_string(fd), fresh);
                }
            });
            ASSERT_TRUE(WIFSIGNALED(status));
            ASSERT_EQ(WTERMSIG(status), SIGKILL);
            const fs::path backups = beside ? f.folder : f.cache / "dtf-approx";
            std::string backup;
            for (const auto& e : fs::directory_iterator(backups)) {
                const std::string name = e.path().filename().string();
                if (name.find(beside ? ".log.txt.~dtf-backup-" : "backup-") == 0) backup = e.path().string();
            }
            ASSERT_FALSE(backup.empty());
            EXPECT_EQ(ReadAllBytes(backup), old);
            struct stat st {};
            ASSERT_EQ(::stat(backup.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_EQ(ReadAllBytes(f.path), torn ? fresh.substr(0, 1 << 20) + old.substr(1 << 20) : old);

            TEnvironment cache("XDG_CACHE_HOME", f.cache.string());
            const std::vector<std::string> messages = FindLeftBackups();
            if (torn) {
                EXPECT_EQ(messages, std::vector<std::string>{expected::kLeftBackupHead + f.path +
                                                             expected::kLeftBackupMiddle + backup});
                EXPECT_EQ(ReadAllBytes(backup), old);
                EXPECT_EQ(FindLeftBackups(), std::vector<std::string>{});  // told once
                ::unlink(backup.c_str());
            } else {
                EXPECT_EQ(messages, std::vector<std::string>{});
                EXPECT_FALSE(Exists(backup));
            }
            FindLeftBackups();  // a record whose backup is gone goes too
            EXPECT_EQ(EntryCount(f.cache / "dtf-approx"), 0u);
            EXPECT_EQ(Names(f.folder), (std::vector<std::string>{"link.txt", "log.txt"}));
        }
    }
}

// Where the user's cache folder cannot be made, the backup beside the file is found by the
// next save into that folder.
TEST(FileSaveSignals, ABackupWithoutACacheFolderIsFoundByTheNextSaveThere) {
    const std::string old = Pattern('o', 'O', 1 << 20), fresh = Pattern('n', 'N', 1 << 20);
    TTempDir dir;
    TInPlaceFile f(dir, old);
    const fs::path noCache = dir.Path() / "plain-file";
    WriteAllBytes(noCache.string(), "");
    const int status = InChild(noCache, [&] {
        SetSaveStepHook([&](TSaveStep step) {
            if (step != TSaveStep::InPlaceBegun) return;
            const int fd = ::open(f.path.c_str(), O_WRONLY);
            if (::pwrite(fd, "torn", 4, 0) != 4) ::_exit(3);
            ::raise(SIGKILL);
        });
        WriteFileReplacing(f.path, fresh);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> names = Names(f.folder);
    ASSERT_EQ(names.size(), 3u);
    const std::string backup = (f.folder / names[0]).string();
    ASSERT_EQ(names[0].rfind(".log.txt.~dtf-backup-", 0), 0u) << names[0];
    TEnvironment cache("XDG_CACHE_HOME", noCache.string());
    EXPECT_EQ(FindLeftBackups(), std::vector<std::string>{});
    std::string err;
    ASSERT_TRUE(WriteFileReplacing((f.folder / "other.txt").string(), "other", &err)) << err;
    EXPECT_EQ(FindLeftBackups(), std::vector<std::string>{expected::kLeftBackupHead + f.path +
                                                          expected::kLeftBackupMiddle + backup});
    EXPECT_EQ(ReadAllBytes(backup), old);
}

// SIGKILL at many moments: the old file, the new one, or a torn one whose backup holds the
// old contents and is told at the next start.
TEST(FileSaveSignals, SigkillAtManyMomentsLeavesNothingWithoutItsBackup) {
    const std::string old = Pattern('o', 'O', 6 << 20), fresh = Pattern('n', 'N', 4 << 20);
    int outcomes[3] = {0, 0, 0};  // old, new, torn
    for (int attempt = 0; attempt < 40; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt));
        TTempDir dir;
        TInPlaceFile f(dir, old);
        const int status = InChild(
            f.cache, [&] { WriteFileReplacing(f.path, fresh); },
            [&](pid_t child) {
                ::usleep(static_cast<useconds_t>((attempt * 7919) % 15000));
                ::kill(child, SIGKILL);
            });
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        const std::string now = ReadAllBytes(f.path);
        TEnvironment cache("XDG_CACHE_HOME", f.cache.string());
        const std::vector<std::string> messages = FindLeftBackups();
        if (now == old || now == fresh) {
            ++outcomes[now == old ? 0 : 1];
            continue;
        }
        ++outcomes[2];
        ASSERT_EQ(messages.size(), 1u) << "a torn file without its backup";
        const std::string head = expected::kLeftBackupHead + f.path + expected::kLeftBackupMiddle;
        ASSERT_EQ(messages[0].substr(0, head.size()), head);
        EXPECT_EQ(ReadAllBytes(messages[0].substr(head.size())), old);
    }
    std::printf("in-place saves killed: %d old, %d new, %d torn with a backup\n", outcomes[0], outcomes[1],
                outcomes[2]);
}

namespace {
std::atomic<int> gHangups{0};
void CountHangup(int) { ++gHangups; }
}  // namespace

// Outside a save a signal does what the program made it do: its own handler is called, an
// ignored signal stays ignored.
TEST(FileSaveSignals, OutsideASaveASignalDoesWhatItDidBefore) {
    TTempDir dir;
    TInPlaceFile f(dir, "old");
    TEnvironment cache("XDG_CACHE_HOME", f.cache.string());
    struct sigaction counting {}, ignoring{}, savedHup{}, savedInt{};
    counting.sa_handler = CountHangup;
    sigemptyset(&counting.sa_mask);
    ignoring.sa_handler = SIG_IGN;
    sigemptyset(&ignoring.sa_mask);
    ASSERT_EQ(::sigaction(SIGHUP, &counting, &savedHup), 0);
    ASSERT_EQ(::sigaction(SIGINT, &ignoring, &savedInt), 0);
    gHangups = 0;
    {
        THook hook([](TSaveStep step, int) {
            if (step == TSaveStep::InPlaceBegun) ::raise(SIGHUP);
        });
        std::string err;
        ASSERT_TRUE(WriteFileReplacing(f.path, "new", &err)) << err;
    }
    EXPECT_EQ(gHangups, 1);  // after the save
    ::raise(SIGHUP);
    ::raise(SIGINT);
    EXPECT_EQ(gHangups, 2);
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGHUP, &savedHup, nullptr);
    ::sigaction(SIGINT, &savedInt, nullptr);
    EXPECT_EQ(ReadAllBytes(f.path), "new");
}

// ---- Inode flags --------------------------------------------------------------------------

// The flags an owner may set (chattr +d, +A, +S) stay on the replacement, and the ones its
// folder would give a new file and the old one had not are not added.
TEST(FileSave, TheReplacementKeepsTheInodeFlags) {
    TTempDir dir;
    const fs::path plain = dir.Path() / "plain", flagged = dir.Path() / "flagged";
    fs::create_directory(plain);
    fs::create_directory(flagged);
    const int kept = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL;
    auto setFlags = [](const std::string& path, int flags) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        int now = 0;
        bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
        now = (now & ~(FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL)) | flags;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
        if (fd >= 0) ::close(fd);
        return ok;
    };
    auto flagsOf = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        int now = 0;
        if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &now) != 0) now = -1;
        if (fd >= 0) ::close(fd);
        return now & (FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL);
    };
    if (!setFlags(flagged.string(), FS_NODUMP_FL))
        GTEST_SKIP() << "this file system takes no inode flags (tmpfs, overlay): " << std::strerror(errno);
    struct Case {
        const char* what;
        fs::path folder;
        int flags;
    } cases[] = {
        {"+d +A +S", plain, kept},
        {"+A", plain, FS_NOATIME_FL},
        {"none, in a folder whose new files get +d", flagged, 0},
        {"+S, in a folder whose new files get +d", flagged, FS_SYNC_FL},
    };
    for (bool unnamed : {true, false}) {
        UseUnnamedTemporaryFiles(unnamed);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed temporary file" : ", named temporary file"));
            const std::string path = (c.folder / "f.txt").string();
            fs::remove(path);
            WriteAllBytes(path, "old");
            ASSERT_TRUE(setFlags(path, c.flags));
            ASSERT_EQ(flagsOf(path), c.flags);
            struct stat before {
            }, st{};
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
            std::string err;
            ASSERT_TRUE(WriteFileReplacing(path, "new", &err)) << err;
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_NE(st.st_ino, before.st_ino);
            EXPECT_EQ(flagsOf(path), c.flags);
            EXPECT_EQ(ReadAllBytes(path), "new");
            EXPECT_EQ(EntryCount(c.folder), 1u);
        }
    }
    UseUnnamedTemporaryFiles(true);
}

// ---- A set of files saved as one ----------------------------------------------------------

namespace {

// The named temporary files in the folder.
std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    for (const std::string& name : Names(folder)) {
        pid_t pid = 0;
        if (IsTemporaryFileName(name, pid)) found.push_back((folder / name).string());
    }
    return found;
}

}  // namespace

// Both files of a pair get their new contents; each has them in full under a temporary name
// before the first replaces its old one.
TEST(FileSaveSet, EveryNewFileIsCompleteBeforeAnyReplacesItsOld) {
    TTempDir dir;
    const std::string a = dir.File("t.csv"), b = dir.File("t-harmonics.csv");
    WriteAllBytes(a, "old a");
    WriteAllBytes(b, "old b");
    ::link(b.c_str(), dir.File("b-link").c_str());  // written in place: its room is taken first
    const std::string newA(100000, 'a'), newB(70000, 'b');
    std::vector<std::string> seen;
    {
        THook hook([&](TSaveStep step, int count) {
            if (step != TSaveStep::PlacingFileOfSet || count != 0) return;
            for (const std::string& t : Temporaries(dir.Path())) seen.push_back(ReadAllBytes(t));
            seen.push_back(ReadAllBytes(a));
            seen.push_back(ReadAllBytes(b));
        });
        std::string err;
        ASSERT_TRUE(WriteFilesAsOne({{a, newA}, {b, newB}}, &err)) << err;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{newA, "old a", "old b"}));
    EXPECT_EQ(ReadAllBytes(a), newA);
    EXPECT_EQ(ReadAllBytes(b), newB);
    EXPECT_EQ(ReadAllBytes(dir.File("b-link")), newB);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"b-link", "t-harmonics.csv", "t.csv"}));
}

// When a later file cannot be put in place, those already in place get their old contents
// back (a file that was not there goes again), and the failure says which file and that.
TEST(FileSaveSet, WhenALaterFileCannotBePlacedTheEarlierOnesGoBack) {
    struct Case {
        const char* what;
        bool firstExists;
        bool firstInPlace;  // the first file has a second link
    } cases[] = {
        {"the first file replaced", true, false},
        {"the first file new", false, false},
        {"the first file written in place", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        const fs::path one = dir.Path() / "one", two = dir.Path() / "two";
        fs::create_directory(one);
        fs::create_directory(two);
        TEnvironment cache("XDG_CACHE_HOME", (dir.Path() / "cache").string());
        const std::string a = (one / "t.csv").string(), b = (two / "t-harmonics.csv").string();
        if (c.firstExists) WriteAllBytes(a, "old a");
        if (c.firstInPlace) ::link(a.c_str(), (one / "a-link").c_str());
        WriteAllBytes(b, "old b");
        std::string firstDuring;
        THook hook([&](TSaveStep step, int count) {
            if (step != TSaveStep::PlacingFileOfSet || count != 1) return;
            firstDuring = ReadAllBytes(a);
            for (const std::string& t : Temporaries(two)) ::unlink(t.c_str());  // the second's new file goes
        });
        std::string err = "unset";
        size_t failed = 99;
        bool restored = false;
        EXPECT_FALSE(WriteFilesAsOne({{a, "new a"}, {b, "new b"}}, &err, &failed, &restored));
        EXPECT_EQ(firstDuring, "new a");
        EXPECT_EQ(err, std::strerror(ENOENT));
        EXPECT_EQ(failed, 1u);
        EXPECT_TRUE(restored);
        EXPECT_EQ(Exists(a), c.firstExists);
        if (c.firstExists) {
            EXPECT_EQ(ReadAllBytes(a), "old a");
        }
        if (c.firstInPlace) {
            EXPECT_EQ(ReadAllBytes((one / "a-link").string()), "old a");
        }
        EXPECT_EQ(ReadAllBytes(b), "old b");
        EXPECT_EQ(EntryCount(one), (c.firstExists ? 1u : 0u) + (c.firstInPlace ? 1u : 0u));
        EXPECT_EQ(Names(two), std::vector<std::string>{"t-harmonics.csv"});
        if (fs::exists(dir.Path() / "cache" / "dtf-approx")) {
            EXPECT_EQ(EntryCount(dir.Path() / "cache" / "dtf-approx"), 0u);
        }
    }
}

// A file of the set that cannot be saved at all fails the set before any file changes.
TEST(FileSaveSet, AFileThatCannotBeSavedFailsTheSetBeforeAnyChange) {
    TTempDir dir;
    const std::string a = dir.File("t.csv"), b = dir.File("t-harmonics.csv");
    WriteAllBytes(a, "old a");
    fs::create_directory(b);  // a folder where the second file should be
    std::string err;
    size_t failed = 99;
    bool restored = true;
    EXPECT_FALSE(WriteFilesAsOne({{a, "new a"}, {b, "new b"}}, &err, &failed, &restored));
    EXPECT_EQ(err, std::strerror(EISDIR));
    EXPECT_EQ(failed, 1u);
    EXPECT_FALSE(restored);
    EXPECT_EQ(ReadAllBytes(a), "old a");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"t-harmonics.csv", "t.csv"}));
    // The same file twice in a set.
    EXPECT_FALSE(WriteFilesAsOne({{a, "x"}, {dir.File("./t.csv"), "y"}}, &err, &failed, &restored));
    EXPECT_EQ(err, std::strerror(EINVAL));
    EXPECT_EQ(ReadAllBytes(a), "old a");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"t-harmonics.csv", "t.csv"}));
}

// ---- Strays of live writers ---------------------------------------------------------------

// A temporary file whose name carries a process number that is free here (as the number of a
// process in another PID namespace may be) is left alone while its writer holds its lock,
// whether that writer is another process or this one; once the lock is free it goes.
TEST(FileSave, AStrayIsRemovedOnlyWhenItsLockCanBeTaken) {
    TTempDir dir;
    const pid_t gone = [] {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return pid;
    }();
    const std::string stray = dir.File(TemporaryFileName(gone, "AbC123"));
    WriteAllBytes(stray, "a live writer's new contents");
    for (bool otherProcess : {true, false}) {
        SCOPED_TRACE(otherProcess ? "locked by another process" : "locked by this process");
        int ready[2], release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        pid_t holder = -1;
        int lockFd = -1;
        if (otherProcess) {
            holder = ::fork();
            ASSERT_GE(holder, 0);
            if (holder == 0) {
                const int fd = ::open(stray.c_str(), O_RDWR);
                char c = 0;
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "r", 1) != 1) ::_exit(1);
                (void)!::read(release[0], &c, 1);
                ::_exit(0);
            }
            char c = 0;
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
        } else {
            lockFd = ::open(stray.c_str(), O_RDWR);
            ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
        }
        std::string err;
        ASSERT_TRUE(WriteFileReplacing(dir.File("log.txt"), "log", &err)) << err;
        EXPECT_TRUE(Exists(stray));
        if (otherProcess) {
            ASSERT_EQ(::write(release[1], "x", 1), 1);
            int status = 0;
            ::waitpid(holder, &status, 0);
        } else {
            ::close(lockFd);
        }
        for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
        if (otherProcess) WriteAllBytes(stray, "a live writer's new contents");  // still there
    }
    std::string err;
    ASSERT_TRUE(WriteFileReplacing(dir.File("log.txt"), "log 2", &err)) << err;
    EXPECT_FALSE(Exists(stray));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"log.txt"});
}

// ---- File systems without fallocate -------------------------------------------------------

namespace {
std::atomic<int> gFallocateError{0};
std::atomic<int> gFallocateCalls{0};
int RefusingFallocate(int, int, off_t, off_t) {
    ++gFallocateCalls;
    errno = gFallocateError;
    return -1;
}
}  // namespace

// Where fallocate is not there (EOPNOTSUPP, ENOSYS, EINVAL), an in-place write checks the
// free room instead and goes on; any other refusal (a full disk) fails it with the old
// contents whole.
TEST(FileSave, AnInPlaceWriteWithoutFallocateChecksTheFreeRoom) {
    struct Case {
        int error;
        bool written;
    } cases[] = {{EOPNOTSUPP, true}, {ENOSYS, true}, {EINVAL, true}, {ENOSPC, false}, {EDQUOT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        TTempDir dir;
        TInPlaceFile f(dir, "old contents");
        TEnvironment cache("XDG_CACHE_HOME", f.cache.string());
        struct stat before {
        }, st{};
        ASSERT_EQ(::stat(f.path.c_str(), &before), 0);
        gFallocateError = c.error;
        gFallocateCalls = 0;
        SetFallocateCall(RefusingFallocate);
        std::string err;
        const bool written = WriteFileReplacing(f.path, std::string(5000, 'n'), &err);
        SetFallocateCall(nullptr);
        EXPECT_EQ(gFallocateCalls, 1);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(err, c.written ? "" : std::strerror(c.error));
        EXPECT_EQ(ReadAllBytes(f.path), c.written ? std::string(5000, 'n') : "old contents");
        ASSERT_EQ(::stat(f.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, before.st_ino);
        EXPECT_EQ(Names(f.folder), (std::vector<std::string>{"link.txt", "log.txt"}));
    }
}

// ---- Chains of links ----------------------------------------------------------------------

// A chain of up to 40 links (the kernel's own limit) is followed to the file at its end, for
// a save and for the check of its name; the 41st link is refused.
TEST(FileSave, AChainOfUpToFortyLinksIsFollowed) {
    for (int links : {1, 4, 5, 6, 20, 39, 40, 41}) {
        SCOPED_TRACE(std::to_string(links) + " links");
        TTempDir dir;
        const std::string file = dir.File("file.txt");
        WriteAllBytes(file, "old");
        std::string to = "file.txt";
        for (int i = 1; i <= links; ++i) {
            const std::string name = "l" + std::to_string(i);
            ASSERT_EQ(::symlink(to.c_str(), dir.File(name).c_str()), 0);
            to = name;
        }
        const bool followed = links <= 40;
        std::string err;
        EXPECT_EQ(CheckSaveName(dir.File(to), &err), followed);
        EXPECT_EQ(err, followed ? "" : std::strerror(ELOOP));
        err.clear();
        EXPECT_EQ(WriteFileReplacing(dir.File(to), "new", &err), followed);
        EXPECT_EQ(err, followed ? "" : std::strerror(ELOOP));
        EXPECT_EQ(ReadAllBytes(file), followed ? "new" : "old");
        EXPECT_EQ(EntryCount(dir.Path()), static_cast<size_t>(links) + 1);
        // Half of them through a folder's link.
        fs::create_directory(dir.Path() / "sub");
        ASSERT_EQ(::symlink("sub", dir.File("d0").c_str()), 0);
        std::string folderLink = "d0";
        for (int i = 1; i < links; ++i) {
            const std::string name = "d" + std::to_string(i);
            ASSERT_EQ(::symlink(folderLink.c_str(), dir.File(name).c_str()), 0);
            folderLink = name;
        }
        err.clear();
        EXPECT_EQ(WriteFileReplacing(dir.File(folderLink + "/x.txt"), "in sub", &err), followed);
        EXPECT_EQ(err, followed ? "" : std::strerror(ELOOP));
        EXPECT_EQ(Exists((dir.Path() / "sub" / "x.txt").string()), followed);
    }
}
