// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/PlatformTexts.h"

namespace filesave {
namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit on a chain of links
constexpr char kTemporaryPrefix[] = ".~dtf-";

std::atomic<bool> gUnnamedTemporaryFiles{true};
std::atomic<TFallocateCall> gFallocate{nullptr};
std::mutex gHookMutex;
std::function<void(TSaveStep)> gHook;

void Step(TSaveStep step) {
    std::function<void(TSaveStep)> hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gHook;
    }
    if (hook) hook(step);
}

struct TFd {
    int fd = -1;
    explicit TFd(int f = -1) : fd(f) {}
    ~TFd() { Reset(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    void Reset(int f = -1) {
        if (fd >= 0) ::close(fd);
        fd = f;
    }
    int Release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// ---- Signals held while a file is written in place ----------------------------------------
//
// SIGINT, SIGTERM and SIGHUP are blocked in the writing thread; the other threads run a
// handler of ours that, while any such write is going on, only notes the signal, which the
// last write to end raises again once it is done. Without a write going on the handler does
// what the signal did before (by default: the end of the process by that signal). One atomic
// word holds both the number of writes going on and the signals noted, so that a signal is
// never noted after the last write has looked.

constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kHeldCount = sizeof kHeldSignals / sizeof kHeldSignals[0];
constexpr unsigned kHoldUnit = 1u << 8;  // the writes going on, above the noted signals' bits

std::atomic<unsigned> gHoldState{0};
std::mutex gHandlerMutex;
struct sigaction gPreviousActions[kHeldCount];

int HeldIndex(int sig) {
    for (int i = 0; i < kHeldCount; ++i)
        if (kHeldSignals[i] == sig) return i;
    return -1;
}

// What the signal did before our handler took it.
void PassOn(int i, int sig, siginfo_t* info, void* context) {
    const struct sigaction& previous = gPreviousActions[i];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler == SIG_IGN) return;
    if (previous.sa_handler != SIG_DFL) {
        previous.sa_handler(sig);
        return;
    }
    // The default action: blocked while this handler runs, it comes as soon as unblocked.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(sig, &byDefault, nullptr);
    ::raise(sig);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
}

void HeldSignalHandler(int sig, siginfo_t* info, void* context) {
    const int saved = errno;
    const int i = HeldIndex(sig);
    if (i < 0) return;
    unsigned state = gHoldState.load();
    while (state >= kHoldUnit) {
        if (gHoldState.compare_exchange_weak(state, state | (1u << i))) {
            errno = saved;
            return;
        }
    }
    PassOn(i, sig, info, context);
    errno = saved;
}

// Puts our handler on each held signal that has none of ours; a signal that is ignored stays
// ignored.
void InstallHeldSignalHandlers() {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    for (int i = 0; i < kHeldCount; ++i) {
        struct sigaction now {};
        if (::sigaction(kHeldSignals[i], nullptr, &now) != 0) continue;
        if ((now.sa_flags & SA_SIGINFO) && now.sa_sigaction == HeldSignalHandler) continue;
        if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue;
        gPreviousActions[i] = now;
        struct sigaction ours {};
        ours.sa_sigaction = HeldSignalHandler;
        ours.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&ours.sa_mask);
        for (int held : kHeldSignals) sigaddset(&ours.sa_mask, held);
        ::sigaction(kHeldSignals[i], &ours, nullptr);
    }
}

// Holds the signals for its life, in this thread by its mask and in the others by the handler.
class TSignalHold {
public:
    TSignalHold() {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : kHeldSignals) sigaddset(&held, sig);
        ::pthread_sigmask(SIG_BLOCK, &held, &saved_);
        InstallHeldSignalHandlers();
        gHoldState.fetch_add(kHoldUnit);
    }
    ~TSignalHold() {
        unsigned state = gHoldState.load(), next = 0;
        do {
            next = state < 2 * kHoldUnit ? 0 : state - kHoldUnit;  // the last one takes the noted bits
        } while (!gHoldState.compare_exchange_weak(state, next));
        const unsigned noted = state < 2 * kHoldUnit ? state & (kHoldUnit - 1) : 0;
        // What came to this thread meanwhile is delivered here, by the handler's way.
        ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
        for (int i = 0; i < kHeldCount; ++i)
            if (noted & (1u << i)) ::raise(kHeldSignals[i]);
    }
    TSignalHold(const TSignalHold&) = delete;
    TSignalHold& operator=(const TSignalHold&) = delete;

private:
    sigset_t saved_{};
};

// The shared scratch-folder rule (as fs.protected_symlinks): a link in a sticky folder that
// anyone may write is followed only when it belongs to us or to the folder's owner, so that
// another user cannot point our save somewhere else.
bool MayFollowLink(const struct stat& link, const struct stat& folder) {
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Where others than the owner may make names: a link there may be anyone's.
bool OthersMayWrite(const struct stat& folder) { return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

void PushComponents(std::deque<std::string>& rest, const std::string& path) {
    std::deque<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    rest.insert(rest.begin(), parts.begin(), parts.end());
}

// What a save's name led to.
struct TTarget {
    TFd folder;                   // the folder holding the name; -1 when reached through a kernel link
    std::string name;             // the name in that folder
    TFd file;                     // the existing file as opened (for writing, or O_PATH when checking)
    bool exists = false;          // file is open
    bool standardOutput = false;  // the file this process's standard output goes to
    struct stat st {};            // of file
    struct stat folderSt {};      // of folder
};

enum class TOpenMode { Write, Check };

bool OpenExisting(int folder, const std::string& name, TOpenMode mode, TTarget& t, int& err) {
    const int flags = mode == TOpenMode::Write ? O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                                               : O_PATH | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder, name.c_str(), flags);
    if (fd < 0 && errno == ETXTBSY) {
        // A program being run: it can still be replaced, only not written in place.
        fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        err = errno;
        return false;
    }
    t.file.Reset(fd);
    if (::fstat(fd, &t.st) != 0) {
        err = errno;
        return false;
    }
    t.exists = true;
    return true;
}

bool IsStandardOutput(const struct stat& st) {
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && SameFile(out, st) && !S_ISDIR(st.st_mode);
}

// Resolves path a folder at a time, opening each folder before the next name is looked up
// in it, and opens the existing target. A link is judged by the folder it stands in.
bool Resolve(const std::string& path, TOpenMode mode, TTarget& t, int& err) {
    if (path.empty()) {
        err = ENOENT;
        return false;
    }
    if (path.size() >= PATH_MAX) {
        err = ENAMETOOLONG;
        return false;
    }
    if (path.back() == '/') {
        err = EISDIR;
        return false;
    }
    std::deque<std::string> rest;
    PushComponents(rest, path);
    TFd dir(::open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        err = errno;
        return false;
    }
    int hops = 0;
    while (!rest.empty()) {
        const std::string name = rest.front();
        rest.pop_front();
        const bool last = rest.empty();
        if (last) {
            if (mode == TOpenMode::Write) Step(TSaveStep::NameResolved);
            if (OpenExisting(dir.fd, name, mode, t, err) || err == ENOENT) {
                if (t.exists && S_ISLNK(t.st.st_mode)) {
                    t.file.Reset();
                    t.exists = false;
                } else {
                    if (t.exists && S_ISDIR(t.st.st_mode)) {
                        err = EISDIR;
                        return false;
                    }
                    if (::fstat(dir.fd, &t.folderSt) != 0) {
                        err = errno;
                        return false;
                    }
                    t.standardOutput = t.exists && IsStandardOutput(t.st);
                    t.folder.Reset(dir.Release());
                    t.name = name;
                    return true;
                }
            } else if (err != ELOOP) {
                return false;
            }
        } else {
            TFd next(::openat(dir.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (next.fd < 0) {
                err = errno;
                return false;
            }
            struct stat st {};
            if (::fstat(next.fd, &st) != 0) {
                err = errno;
                return false;
            }
            if (S_ISDIR(st.st_mode)) {
                dir.Reset(next.Release());
                continue;
            }
            if (!S_ISLNK(st.st_mode)) {
                err = ENOTDIR;
                return false;
            }
        }
        // A link.
        if (++hops > kMaxLinkHops) {
            err = ELOOP;
            return false;
        }
        struct stat link {
        }, folder{};
        struct statfs fsInfo {};
        if (::fstatat(dir.fd, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(dir.fd, &folder) != 0) {
            err = errno;
            return false;
        }
        if (!S_ISLNK(link.st_mode)) {  // changed under us: look again
            rest.push_front(name);
            continue;
        }
        if (::fstatfs(dir.fd, &fsInfo) == 0 && fsInfo.f_type == PROC_SUPER_MAGIC) {
            // The kernel's own links (/proc/self, /proc/self/fd/1): their text is no path to
            // follow, so the kernel follows them.
            TFd to(::openat(dir.fd, name.c_str(), O_PATH | O_CLOEXEC));
            struct stat st {};
            if (to.fd < 0 || ::fstat(to.fd, &st) != 0) {
                err = errno;
                return false;
            }
            if (S_ISDIR(st.st_mode)) {
                if (!last) {
                    dir.Reset(to.Release());
                    continue;
                }
                err = EISDIR;
                return false;
            }
            if (!last) {
                err = ENOTDIR;
                return false;
            }
            t.standardOutput = IsStandardOutput(st);
            if (t.standardOutput || mode == TOpenMode::Check) {
                t.st = st;
                t.exists = true;
                t.file.Reset(to.Release());
                return true;
            }
            // No name to replace: written in place, as what it is.
            const int fd = ::openat(dir.fd, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) {
                err = errno;
                return false;
            }
            t.file.Reset(fd);
            t.exists = ::fstat(fd, &t.st) == 0;
            if (!t.exists || !SameFile(t.st, st)) {
                err = t.exists ? EAGAIN : errno;
                return false;
            }
            return true;
        }
        if (!MayFollowLink(link, folder)) {
            err = EACCES;
            return false;
        }
        std::string to(static_cast<size_t>(std::max<off_t>(link.st_size, PATH_MAX)) + 1, '\0');
        const ssize_t n = ::readlinkat(dir.fd, name.c_str(), to.data(), to.size());
        if (n < 0) {
            if (errno == EINVAL) {  // no longer a link
                rest.push_front(name);
                continue;
            }
            err = errno;
            return false;
        }
        to.resize(static_cast<size_t>(n));
        if (to.empty()) {
            err = ENOENT;
            return false;
        }
        if (to[0] == '/') {
            dir.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (dir.fd < 0) {
                err = errno;
                return false;
            }
        }
        // A link whose text ends in "/" names a folder: never a file to write.
        if (last && to.back() == '/') {
            err = EISDIR;
            return false;
        }
        PushComponents(rest, to);
        if (rest.empty()) {  // "/" itself
            err = EISDIR;
            return false;
        }
    }
    err = EISDIR;  // the path ends at a folder ("..", ".")
    return false;
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void Blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Flushes fd to the disk (a file system that cannot is no failure).
bool Sync(int fd, int& err) {
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        err = errno;
        return false;
    }
    return true;
}

// The room for size bytes in the open file, taken before any byte of it changes: a full
// disk, a quota or the file-size limit then fails the save with the old contents whole.
bool ReserveRoom(int fd, const struct stat& st, size_t size, int& err) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) {
        err = EFBIG;
        return false;
    }
    if (size == 0) return true;
    const TFallocateCall call = gFallocate.load();
    const int reserved = call ? call(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size))
                              : ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
    if (reserved == 0) return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
        err = errno;
        return false;
    }
    // A file system that cannot reserve: the free room must hold the whole new size
    // beyond what the file already has.
    struct statvfs vfs {};
    if (::fstatvfs(fd, &vfs) != 0) return true;  // nothing known: a plain write's chances
    const unsigned long long held = static_cast<unsigned long long>(st.st_blocks) * 512ULL;
    const unsigned long long need = size > held ? size - held : 0;
    const unsigned long long blocks = ::geteuid() == 0 ? vfs.f_bfree : vfs.f_bavail;
    if (static_cast<unsigned long long>(vfs.f_frsize) * blocks < need) {
        err = ENOSPC;
        return false;
    }
    return true;
}

// A device, a FIFO or a socket: opened (a FIFO without a reader failed at once), written as a
// plain write would, never replaced.
bool WriteDevice(TFd& fd, std::string_view bytes, int& err) {
    Blocking(fd.fd);
    if (!WriteAll(fd.fd, bytes, err)) return false;
    if (::close(fd.Release()) != 0) {
        err = errno;
        return false;
    }
    return true;
}

unsigned long long Seed() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    static std::atomic<unsigned long long> calls{0};
    return static_cast<unsigned long long>(now.tv_nsec) ^ (static_cast<unsigned long long>(now.tv_sec) << 20) ^
           (static_cast<unsigned long long>(::getpid()) << 40) ^ (++calls * 0x9E3779B97F4A7C15ULL);
}

std::string RandomSuffix(unsigned long long& seed) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    for (int i = 0; i < 6; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        s += kChars[(seed >> 33) % (sizeof kChars - 1)];
    }
    return s;
}

// ---- The backup of an in-place write ------------------------------------------------------

constexpr char kBackupMark[] = ".~dtf-backup-";  // beside the file: "." NAME ".~dtf-backup-XXXXXX"
constexpr char kCacheBackupPrefix[] = "backup-";  // in the cache folder: "backup-XXXXXX-NAME"
constexpr char kRecordPrefix[] = "record-";       // in the cache folder: "record-XXXXXX"
constexpr size_t kCopyBlock = size_t{1} << 20;

std::mutex gFoundMutex;
std::vector<std::pair<std::string, std::string>> gFoundBeside;  // (file, backup) seen by saves
std::set<std::string> gReportedBackups;                         // told in this process

bool IsSuffixChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// "." NAME ".~dtf-backup-XXXXXX": the backup beside the file NAME.
bool IsBesideBackupName(std::string_view name, std::string& of) {
    const size_t mark = std::strlen(kBackupMark);
    if (name.size() < 2 + mark + 6 || name[0] != '.') return false;
    const std::string_view tail = name.substr(name.size() - mark - 6);
    if (tail.substr(0, mark) != kBackupMark) return false;
    for (char c : tail.substr(mark))
        if (!IsSuffixChar(c)) return false;
    of = std::string(name.substr(1, name.size() - 1 - mark - 6));
    return true;
}

// The path the descriptor was opened by, from /proc; empty without it.
std::string DescriptorPath(int fd) {
    std::string text(PATH_MAX + 1, '\0');
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(self.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<size_t>(n) >= text.size() || text[0] != '/') return {};
    text.resize(static_cast<size_t>(n));
    return text;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The program's folder in the user's cache folder, made when asked; -1 where there is none
// that is ours alone.
int OpenCacheFolder(bool create) {
    std::string base;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache && cache[0] == '/')
        base = cache;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return -1;
    const std::string folder = base + "/dtf-approx";
    if (create) {
        ::mkdir(base.c_str(), 0700);
        ::mkdir(folder.c_str(), 0700);
    }
    TFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)))
        return -1;
    return fd.Release();
}

// Copies the whole of from into to, from the first byte; to ends where from does.
bool CopyContents(int from, int to, int& err) {
    std::vector<char> block(kCopyBlock);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, block.data(), block.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(to, block.data() + done, static_cast<size_t>(n - done), at + done);
            if (w < 0) {
                if (errno == EINTR) continue;
                err = errno;
                return false;
            }
            done += w;
        }
        at += n;
    }
    if (::ftruncate(to, at) != 0) {
        err = errno;
        return false;
    }
    return true;
}

// Whether two open files hold the same bytes.
bool SameContents(int a, int b) {
    struct stat sa {
    }, sb{};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size) return false;
    std::vector<char> x(kCopyBlock), y(kCopyBlock);
    for (off_t at = 0; at < sa.st_size;) {
        const ssize_t n = ::pread(a, x.data(), x.size(), at);
        if (n <= 0 || ::pread(b, y.data(), static_cast<size_t>(n), at) != n ||
            std::memcmp(x.data(), y.data(), static_cast<size_t>(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

// The file being written, opened again for reading: the same file, or -1.
int ReopenForReading(const TTarget& t, int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int flags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    TFd r(::open(self.c_str(), flags));
    if (r.fd < 0 && t.folder.fd >= 0) r.Reset(::openat(t.folder.fd, t.name.c_str(), flags | O_NOFOLLOW));
    struct stat st {};
    if (r.fd < 0 || ::fstat(r.fd, &st) != 0 || !SameFile(st, t.st)) return -1;
    return r.Release();
}

// The old contents of a file written in place, kept until the new ones are on the disk. It is
// written under a temporary name and renamed once complete, so that a backup's name always
// holds the whole of the old contents; a record in the cache folder says whose it is. The
// writer holds an flock on both for its whole life: a lock that can be taken says the save
// is gone.
class TBackup {
public:
    TBackup() = default;
    TBackup(const TBackup&) = delete;
    TBackup& operator=(const TBackup&) = delete;
    ~TBackup() {
        // Left only where the old contents could not be put back: the next start tells it.
        if (fd_.fd >= 0) Close();
    }

    bool Made() const { return fd_.fd >= 0; }

    // Best effort: false (and nothing left) where no backup could be made.
    bool Make(const TTarget& t, int file) {
        TFd from(ReopenForReading(t, file));
        if (from.fd < 0) return false;
        cache_.Reset(OpenCacheFolder(true));
        unsigned long long seed = Seed();
        std::string id;
        if (cache_.fd >= 0) {
            for (int attempt = 0; attempt < 100 && record_.fd < 0; ++attempt) {
                id = RandomSuffix(seed);
                recordName_ = kRecordPrefix + id;
                record_.Reset(::openat(cache_.fd, recordName_.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
                if (record_.fd < 0 && errno != EEXIST) break;
            }
            if (record_.fd >= 0) ::flock(record_.fd, LOCK_EX | LOCK_NB);
        }
        if (id.empty()) id = RandomSuffix(seed);
        std::string filePath = DescriptorPath(file);
        if (t.folder.fd >= 0) {
            const std::string beside = "." + t.name + kBackupMark + id;
            if (beside.size() <= NAME_MAX && MakeIn(t.folder.fd, beside, from.fd, filePath)) return true;
        }
        if (cache_.fd >= 0 && record_.fd >= 0) {
            std::string base = t.name.empty() ? filePath.substr(filePath.rfind('/') + 1) : t.name;
            std::string name = kCacheBackupPrefix + id + "-" + base;
            if (name.size() > NAME_MAX) name.resize(NAME_MAX);
            if (MakeIn(cache_.fd, name, from.fd, filePath)) return true;
        }
        Remove();
        return false;
    }

    // The old contents back into the file.
    bool Restore(int file, int& err) {
        if (!Made()) return false;
        return CopyContents(fd_.fd, file, err) && Sync(file, err);
    }

    void Remove() {
        if (fd_.fd >= 0 && folder_.fd >= 0) ::unlinkat(folder_.fd, name_.c_str(), 0);
        if (record_.fd >= 0 && cache_.fd >= 0) ::unlinkat(cache_.fd, recordName_.c_str(), 0);
        Close();
    }

private:
    void Close() {
        fd_.Reset();
        folder_.Reset();
        record_.Reset();
        cache_.Reset();
    }

    bool MakeIn(int folder, const std::string& name, int from, const std::string& filePath) {
        unsigned long long seed = Seed();
        std::string tmp;
        TFd fd;
        for (int attempt = 0; attempt < 100 && fd.fd < 0; ++attempt) {
            tmp = TemporaryFileName(::getpid(), RandomSuffix(seed));
            fd.Reset(::openat(folder, tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (fd.fd < 0 && errno != EEXIST) return false;
        }
        if (fd.fd < 0) return false;
        int err = 0;
        ::flock(fd.fd, LOCK_EX | LOCK_NB);
        const std::string folderPath = DescriptorPath(folder);
        const std::string backupPath = folderPath.empty() ? name : InFolder(folderPath, name);
        std::string record = filePath + '\0' + backupPath + '\0';
        const bool recorded =
            record_.fd < 0 || (::ftruncate(record_.fd, 0) == 0 && ::pwrite(record_.fd, record.data(), record.size(), 0) ==
                                                                       static_cast<ssize_t>(record.size()));
        if (::fchmod(fd.fd, 0600) != 0 || !CopyContents(from, fd.fd, err) || !Sync(fd.fd, err) || !recorded ||
            ::renameat(folder, tmp.c_str(), folder, name.c_str()) != 0) {
            ::unlinkat(folder, tmp.c_str(), 0);
            return false;
        }
        fd_.Reset(fd.Release());
        folder_.Reset(::dup(folder));
        name_ = name;
        return folder_.fd >= 0;
    }

    TFd fd_;      // the backup, locked
    TFd folder_;  // its folder
    std::string name_;
    TFd cache_;   // the cache folder, where the record is
    TFd record_;  // the record, locked
    std::string recordName_;
};

// Blocks of this size are written one after another in place.
constexpr size_t kInPlaceBlock = size_t{1} << 20;

// Writes the new contents over the old ones in the same file, whose room is reserved, with
// the old ones in backup (made here, when it can be). A write that fails gets the old
// contents back. The caller holds the signals and removes the backup.
bool WriteOverKeeping(const TTarget& t, int fd, std::string_view bytes, TBackup& backup, int& err) {
    backup.Make(t, fd);
    Step(TSaveStep::InPlaceBegun);
    size_t done = 0;
    bool written = true;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, std::min(kInPlaceBlock, bytes.size() - done),
                                   static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            written = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (written && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        err = errno;
        written = false;
    }
    if (written && Sync(fd, err)) return true;
    int ignored = 0;
    if (backup.Restore(fd, ignored)) backup.Remove();
    return false;
}

// The editor's way for a file whose replacement would lose something: the new contents
// over the old ones in the same file, once the room is there.
bool WriteInPlace(const TTarget& t, int fd, const struct stat& st, std::string_view bytes, int& err) {
    Blocking(fd);
    if (!ReserveRoom(fd, st, bytes.size(), err)) return false;
    TSignalHold hold;
    TBackup backup;
    if (!WriteOverKeeping(t, fd, bytes, backup, err)) return false;
    backup.Remove();
    return true;
}

// Whether the named temporary file (or backup) can be locked: its writer is gone. The file is
// opened without following a link and must be ours and a regular file; the lock is kept in
// lockFd for the caller.
bool LockLeftFile(int folder, const char* name, TFd& lockFd) {
    lockFd.Reset(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    return lockFd.fd >= 0 && ::fstat(lockFd.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           ::flock(lockFd.fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes the temporary files of ours in the folder whose writer is gone: a process killed
// during a save leaves one (a named temporary file, or an unnamed one named just before its
// rename). A writer holds an flock on its temporary file while it lives, so a file is removed
// only when that lock can be taken and its process is not ours to see alive (a process of
// another PID namespace may have a number that is free in ours). Files of other users and of
// living writers stay. Backups of in-place writes that were killed are noted for
// FindLeftBackups.
void RemoveStrayTemporaryFiles(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    std::vector<std::string> stray, backups;
    while (const dirent* e = ::readdir(d)) {
        pid_t pid = 0;
        std::string of;
        if (IsBesideBackupName(e->d_name, of)) {
            backups.emplace_back(e->d_name);
            continue;
        }
        if (!IsTemporaryFileName(e->d_name, pid) || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        stray.emplace_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string& name : stray) {
        TFd lock;
        struct stat opened {
        }, named{};
        if (!LockLeftFile(folder, name.c_str(), lock) || ::fstat(lock.fd, &opened) != 0) continue;
        // Still the file that was locked under that name.
        if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            ::unlinkat(folder, name.c_str(), 0);
    }
    if (backups.empty()) return;
    const std::string folderPath = DescriptorPath(folder);
    if (folderPath.empty()) return;
    for (const std::string& name : backups) {
        TFd lock;
        std::string of;
        if (!LockLeftFile(folder, name.c_str(), lock) || !IsBesideBackupName(name, of)) continue;
        std::lock_guard<std::mutex> guard(gFoundMutex);
        gFoundBeside.emplace_back(InFolder(folderPath, of), InFolder(folderPath, name));
    }
}

// The errors that say this folder will not take a new file (or its rename) from us, where
// writing the existing file in place may still work.
bool NoNewFileHere(int err) { return err == EACCES || err == EPERM || err == EROFS || err == EEXIST; }

bool UnnamedUnsupported(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL || err == ENOTSUP; }

// Copies every extended attribute of the old file (user.*, the ACLs in system.*) to fd; false
// when one cannot be read or given.
bool CopyExtendedAttributes(int from, int to) {
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size < 0) return errno == ENOTSUP || errno == EOPNOTSUPP;  // none on this file system
    if (size == 0) return true;
    std::vector<char> names(static_cast<size_t>(size));
    size = ::flistxattr(from, names.data(), names.size());
    if (size < 0) return false;
    std::vector<char> value;
    for (ssize_t i = 0; i < size;) {
        const char* name = names.data() + i;
        i += static_cast<ssize_t>(std::strlen(name)) + 1;
        const ssize_t n = ::fgetxattr(from, name, nullptr, 0);
        if (n < 0) return false;
        value.resize(static_cast<size_t>(n));
        const ssize_t got = n > 0 ? ::fgetxattr(from, name, value.data(), value.size()) : 0;
        if (got < 0 || ::fsetxattr(to, name, value.data(), static_cast<size_t>(got), 0) != 0) return false;
    }
    return true;
}

// The inode flags an owner may set (chattr's s u c S d A t C m): those that need a privilege
// (immutable, append only) or that the file system sets itself are left out.
constexpr int kOwnerInodeFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL |
                                 FS_NOTAIL_FL | FS_NOCOW_FL | FS_NOCOMP_FL;

// Gives the replacement the old file's inode flags of that kind (and takes away those it got
// from its folder that the old file had not); false when they cannot be given. A file system
// without them has nothing to copy.
bool CopyInodeFlags(int from, int to) {
    int old = 0;
    if (::ioctl(from, FS_IOC_GETFLAGS, &old) != 0) return true;
    const int wanted = old & kOwnerInodeFlags;
    int now = 0;
    if (::ioctl(to, FS_IOC_GETFLAGS, &now) != 0) return wanted == 0;
    if ((now & kOwnerInodeFlags) == wanted) return true;
    int flags = (now & ~kOwnerInodeFlags) | wanted;
    if (::ioctl(to, FS_IOC_SETFLAGS, &flags) != 0) return false;
    return ::ioctl(to, FS_IOC_GETFLAGS, &now) == 0 && (now & kOwnerInodeFlags) == wanted;
}

// Gives the replacement what the old file had: owner and group, permissions (the set-id and
// sticky bits included, so after the owner), extended attributes. False when any of it could
// not be given: the replacement would change the file. A new file gets 0666 less the umask.
bool GiveAttributes(int fd, const TTarget& t) {
    if (!t.exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        return true;
    }
    const mode_t mode = t.st.st_mode & 07777;
    if (::fchown(fd, t.st.st_uid, t.st.st_gid) != 0 || ::fchmod(fd, mode) != 0) return false;
    if (!CopyExtendedAttributes(t.file.fd, fd)) return false;
    if (!CopyInodeFlags(t.file.fd, fd)) return false;
    // An ACL sets the permission bits too: they must still be the old file's.
    if (::fchmod(fd, mode) != 0) return false;
    struct stat now {};
    return ::fstat(fd, &now) == 0 && now.st_uid == t.st.st_uid && now.st_gid == t.st.st_gid &&
           (now.st_mode & 07777) == mode;
}

// The new contents in a file without a name in the target's folder, named only for the
// rename at the end: a crash before it leaves nothing behind.
int OpenUnnamed(int folder, int& err) {
    if (!gUnnamedTemporaryFiles) {
        err = EOPNOTSUPP;
        return -1;
    }
#ifdef O_TMPFILE
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) err = errno;
    return fd;
#else
    err = EOPNOTSUPP;
    return -1;
#endif
}

// Gives the unnamed file fd a temporary name; EEXIST when the name is taken.
bool LinkUnnamed(int fd, int folder, const std::string& name, int& err) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    err = errno;
    if (err == EEXIST) return false;
#ifdef AT_EMPTY_PATH
    // Without /proc: the descriptor itself (allowed to a process that may read any file).
    if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) err = EEXIST;
#endif
    return false;
}

enum class TResult { Done, Failed, InPlace };

// The named way, where unnamed files are missing: a named temporary file, written, renamed.
TResult ReplaceThroughNamedFile(const TTarget& t, std::string_view bytes, int& err) {
    unsigned long long seed = Seed();
    std::string tmp;
    TFd fd;
    for (int attempt = 0; attempt < 100 && fd.fd < 0; ++attempt) {
        tmp = TemporaryFileName(::getpid(), RandomSuffix(seed));
        fd.Reset(::openat(t.folder.fd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.fd < 0 && errno != EEXIST) break;
    }
    if (fd.fd < 0) {
        err = errno;
        return NoNewFileHere(err) ? TResult::InPlace : TResult::Failed;
    }
    // Held until the rename: the stray cleanup of other saves leaves a locked file alone.
    ::flock(fd.fd, LOCK_EX | LOCK_NB);
    auto drop = [&](TResult result) {
        ::unlinkat(t.folder.fd, tmp.c_str(), 0);
        fd.Reset();
        return result;
    };
    if (!GiveAttributes(fd.fd, t)) return drop(TResult::InPlace);
    if (!WriteAll(fd.fd, bytes, err) || !Sync(fd.fd, err)) return drop(TResult::Failed);
    Step(TSaveStep::ContentsWritten);
    if (::renameat(t.folder.fd, tmp.c_str(), t.folder.fd, t.name.c_str()) != 0) {
        err = errno;
        return drop(NoNewFileHere(err) ? TResult::InPlace : TResult::Failed);
    }
    return TResult::Done;
}

TResult Replace(const TTarget& t, std::string_view bytes, int& err) {
    TFd fd(OpenUnnamed(t.folder.fd, err));
    if (fd.fd < 0) {
        if (UnnamedUnsupported(err)) return ReplaceThroughNamedFile(t, bytes, err);
        return NoNewFileHere(err) ? TResult::InPlace : TResult::Failed;
    }
    // Held for the file's whole life, through its naming to the rename.
    ::flock(fd.fd, LOCK_EX | LOCK_NB);
    if (!GiveAttributes(fd.fd, t)) return TResult::InPlace;
    if (!WriteAll(fd.fd, bytes, err) || !Sync(fd.fd, err)) return TResult::Failed;
    // Complete: a name beside the target, then the rename over it.
    unsigned long long seed = Seed();
    std::string tmp;
    bool linked = false;
    for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
        tmp = TemporaryFileName(::getpid(), RandomSuffix(seed));
        linked = LinkUnnamed(fd.fd, t.folder.fd, tmp, err);
        if (!linked && err != EEXIST) break;
    }
    if (!linked) {
        fd.Reset();
        // No way to name it here (no /proc): the named way, from the start.
        return ReplaceThroughNamedFile(t, bytes, err);
    }
    Step(TSaveStep::ContentsWritten);
    if (::renameat(t.folder.fd, tmp.c_str(), t.folder.fd, t.name.c_str()) != 0) {
        err = errno;
        ::unlinkat(t.folder.fd, tmp.c_str(), 0);
        return NoNewFileHere(err) ? TResult::InPlace : TResult::Failed;
    }
    return TResult::Done;
}

bool Save(TTarget& t, std::string_view bytes, int& err) {
    if (t.standardOutput) return WriteAll(STDOUT_FILENO, bytes, err);
    if (t.exists && !S_ISREG(t.st.st_mode)) return WriteDevice(t.file, bytes, err);
    if (t.folder.fd < 0) return WriteInPlace(t, t.file.fd, t.st, bytes, err);  // no name to replace
    RemoveStrayTemporaryFiles(t.folder.fd);
    // Other hard links see the new contents, unless anyone could have made them.
    const bool keepLinks = t.exists && t.st.st_nlink > 1 && !OthersMayWrite(t.folderSt);
    const bool writable = t.exists && (::fcntl(t.file.fd, F_GETFL) & O_ACCMODE) == O_WRONLY;
    if (keepLinks && writable) return WriteInPlace(t, t.file.fd, t.st, bytes, err);
    switch (Replace(t, bytes, err)) {
    case TResult::Done: return true;
    case TResult::Failed: return false;
    case TResult::InPlace: break;
    }
    if (!writable) return false;  // err from the replacement
    err = 0;
    return WriteInPlace(t, t.file.fd, t.st, bytes, err);
}


// ---- A set of files saved as one ----------------------------------------------------------

// One file of a set, made ready before any of them is put in place.
struct TMember {
    enum class TKind { Replace, InPlace, Stream };
    TTarget t;
    TKind kind = TKind::Replace;
    std::string_view bytes;
    TFd tmp;                 // Replace: the new contents under tmpName, locked
    std::string tmpName;
    std::string oldName;     // Replace without an exchange: the old file's second name
    bool placed = false;
    bool exchanged = false;  // the old file is under tmpName
    TBackup backup;          // InPlace
};

void DropTemporary(TMember& m) {
    if (m.tmp.fd >= 0 && !m.tmpName.empty()) ::unlinkat(m.t.folder.fd, m.tmpName.c_str(), 0);
    m.tmp.Reset();
    m.tmpName.clear();
}

// The new contents in full under a named temporary file beside the target, with what the old
// file had.
TResult PrepareReplacement(TMember& m, int& err) {
    const int folder = m.t.folder.fd;
    unsigned long long seed = Seed();
    for (int attempt = 0; attempt < 100 && m.tmp.fd < 0; ++attempt) {
        m.tmpName = TemporaryFileName(::getpid(), RandomSuffix(seed));
        m.tmp.Reset(::openat(folder, m.tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (m.tmp.fd < 0 && errno != EEXIST) break;
    }
    if (m.tmp.fd < 0) {
        err = errno;
        m.tmpName.clear();
        return NoNewFileHere(err) ? TResult::InPlace : TResult::Failed;
    }
    ::flock(m.tmp.fd, LOCK_EX | LOCK_NB);
    if (!GiveAttributes(m.tmp.fd, m.t)) {
        DropTemporary(m);
        return TResult::InPlace;
    }
    if (!WriteAll(m.tmp.fd, m.bytes, err) || !Sync(m.tmp.fd, err)) {
        DropTemporary(m);
        return TResult::Failed;
    }
    return TResult::Done;
}

bool PrepareMember(TMember& m, int& err) {
    TTarget& t = m.t;
    if (t.standardOutput || (t.exists && !S_ISREG(t.st.st_mode))) {
        m.kind = TMember::TKind::Stream;
        return true;
    }
    const bool writable = t.exists && (::fcntl(t.file.fd, F_GETFL) & O_ACCMODE) == O_WRONLY;
    auto inPlace = [&] {
        m.kind = TMember::TKind::InPlace;
        Blocking(t.file.fd);
        return ReserveRoom(t.file.fd, t.st, m.bytes.size(), err);
    };
    if (t.folder.fd < 0) return inPlace();
    RemoveStrayTemporaryFiles(t.folder.fd);
    const bool keepLinks = t.exists && t.st.st_nlink > 1 && !OthersMayWrite(t.folderSt);
    if (keepLinks && writable) return inPlace();
    switch (PrepareReplacement(m, err)) {
    case TResult::Done: m.kind = TMember::TKind::Replace; return true;
    case TResult::Failed: return false;
    case TResult::InPlace: break;
    }
    if (!writable) return false;
    err = 0;
    return inPlace();
}

bool NoExchangeHere(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

bool PlaceReplacement(TMember& m, int& err) {
    const int folder = m.t.folder.fd;
    const char* tmp = m.tmpName.c_str();
    const char* name = m.t.name.c_str();
    if (!m.t.exists) {  // the name must still be free
        if (::renameat2(folder, tmp, folder, name, RENAME_NOREPLACE) != 0) {
            if (!NoExchangeHere(errno) || ::linkat(folder, tmp, folder, name, 0) != 0) {
                err = errno;
                return false;
            }
            ::unlinkat(folder, tmp, 0);
        }
        m.tmpName.clear();
        m.placed = true;
        return true;
    }
    // The old file under a temporary name is ours: no stray for another save's cleanup.
    ::flock(m.t.file.fd, LOCK_EX | LOCK_NB);
    if (::renameat2(folder, tmp, folder, name, RENAME_EXCHANGE) == 0) {
        struct stat displaced {};
        if (::fstatat(folder, tmp, &displaced, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(displaced, m.t.st)) {
            // Not the file that was opened: it goes back, and the save fails.
            ::renameat2(folder, tmp, folder, name, RENAME_EXCHANGE);
            err = EAGAIN;
            return false;
        }
        m.exchanged = true;
        m.placed = true;
        return true;
    }
    if (!NoExchangeHere(errno)) {
        err = errno;
        return false;
    }
    // Without the exchange: the old file gets a second name first.
    unsigned long long seed = Seed();
    bool linked = false;
    for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
        m.oldName = TemporaryFileName(::getpid(), RandomSuffix(seed));
        linked = ::linkat(folder, name, folder, m.oldName.c_str(), 0) == 0;
        if (!linked && errno != EEXIST) break;
    }
    if (!linked) {
        err = errno;
        m.oldName.clear();
        return false;
    }
    if (::renameat(folder, tmp, folder, name) != 0) {
        err = errno;
        ::unlinkat(folder, m.oldName.c_str(), 0);
        m.oldName.clear();
        return false;
    }
    m.tmpName.clear();
    m.placed = true;
    return true;
}

// The old contents of a placed file back under its name; true when done. Where they cannot
// be, they are kept as a backup beside it, which FindLeftBackups tells.
bool UnplaceReplacement(TMember& m) {
    const int folder = m.t.folder.fd;
    const char* name = m.t.name.c_str();
    if (!m.t.exists) {  // the file it made goes, if it is still ours
        struct stat ours {
        }, named{};
        return ::fstat(m.tmp.fd, &ours) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
               SameFile(ours, named) && ::unlinkat(folder, name, 0) == 0;
    }
    std::string& keep = m.exchanged ? m.tmpName : m.oldName;
    const bool back = m.exchanged ? ::renameat2(folder, keep.c_str(), folder, name, RENAME_EXCHANGE) == 0
                                  : ::renameat(folder, keep.c_str(), folder, name) == 0;
    if (back) {
        if (m.exchanged) ::unlinkat(folder, keep.c_str(), 0);  // now the new contents
        keep.clear();
        m.exchanged = false;
        return true;
    }
    unsigned long long seed = Seed();
    const std::string backup = "." + m.t.name + kBackupMark + RandomSuffix(seed);
    if (backup.size() <= NAME_MAX && ::renameat(folder, keep.c_str(), folder, backup.c_str()) == 0) {
        const std::string folderPath = DescriptorPath(folder);
        std::lock_guard<std::mutex> guard(gFoundMutex);
        if (!folderPath.empty()) gFoundBeside.emplace_back(InFolder(folderPath, m.t.name), InFolder(folderPath, backup));
    }
    keep.clear();
    return false;
}

bool Place(TMember& m, int& err) {
    switch (m.kind) {
    case TMember::TKind::Replace: return PlaceReplacement(m, err);
    case TMember::TKind::InPlace:
        m.placed = WriteOverKeeping(m.t, m.t.file.fd, m.bytes, m.backup, err);
        return m.placed;
    case TMember::TKind::Stream:
        m.placed = true;  // whatever went out cannot be taken back
        return m.t.standardOutput ? WriteAll(STDOUT_FILENO, m.bytes, err) : WriteDevice(m.t.file, m.bytes, err);
    }
    return false;
}

bool Unplace(TMember& m) {
    switch (m.kind) {
    case TMember::TKind::Replace: return UnplaceReplacement(m);
    case TMember::TKind::InPlace: {
        int ignored = 0;
        if (!m.backup.Restore(m.t.file.fd, ignored)) return false;
        m.backup.Remove();
        return true;
    }
    case TMember::TKind::Stream: return false;
    }
    return false;
}

// What is left of a member once the set is done with: the old file's second name (on
// success), a temporary file never placed, the backup.
void Finish(TMember& m, bool success) {
    const int folder = m.t.folder.fd;
    if (m.kind == TMember::TKind::Replace) {
        if (success && m.exchanged) ::unlinkat(folder, m.tmpName.c_str(), 0);
        if (success && !m.oldName.empty()) ::unlinkat(folder, m.oldName.c_str(), 0);
        if (!m.placed) DropTemporary(m);
    }
    if (m.kind == TMember::TKind::InPlace && (success || !m.placed)) m.backup.Remove();
}

}  // namespace

std::string TemporaryFileName(pid_t pid, std::string_view suffix) {
    return kTemporaryPrefix + std::to_string(pid) + "-" + std::string(suffix);
}

bool IsTemporaryFileName(std::string_view name, pid_t& pid) {
    const std::string_view prefix = kTemporaryPrefix;
    if (name.substr(0, prefix.size()) != prefix) return false;
    name.remove_prefix(prefix.size());
    long long value = 0;
    size_t digits = 0;
    while (digits < name.size() && digits < 10 && name[digits] >= '0' && name[digits] <= '9')
        value = value * 10 + (name[digits++] - '0');
    if (digits == 0 || value <= 0 || value > INT_MAX || name.size() != digits + 7 || name[digits] != '-') return false;
    for (char c : name.substr(digits + 1))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    pid = static_cast<pid_t>(value);
    return true;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* errorText) {
    int err = 0;
    TTarget target;
    if (Resolve(path, TOpenMode::Write, target, err) && Save(target, bytes, err)) return true;
    if (errorText) *errorText = std::strerror(err != 0 ? err : EIO);
    return false;
}

bool WriteFilesAsOne(const std::vector<TFileBytes>& files, std::string* errorText, size_t* failed, bool* restored) {
    if (restored) *restored = false;
    int err = 0;
    std::vector<std::unique_ptr<TMember>> members;
    auto fail = [&](size_t index) {
        if (failed) *failed = index;
        if (errorText) *errorText = std::strerror(err != 0 ? err : EIO);
        return false;
    };
    auto dropAll = [&] {
        for (auto& m : members) Finish(*m, false);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        auto m = std::make_unique<TMember>();
        m->bytes = files[i].bytes;
        if (!Resolve(files[i].path, TOpenMode::Write, m->t, err) || !PrepareMember(*m, err)) {
            Finish(*m, false);
            dropAll();
            return fail(i);
        }
        // One file under two names of the set: which contents it should end with is unknown.
        for (const auto& other : members)
            if ((m->t.exists && other->t.exists && SameFile(m->t.st, other->t.st)) ||
                (!m->t.exists && !other->t.exists && m->t.name == other->t.name &&
                 SameFile(m->t.folderSt, other->t.folderSt))) {
                err = EINVAL;
                Finish(*m, false);
                dropAll();
                return fail(i);
            }
        members.push_back(std::move(m));
    }
    // Files first, then what cannot be taken back.
    std::vector<size_t> order;
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i]->kind != TMember::TKind::Stream) order.push_back(i);
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i]->kind == TMember::TKind::Stream) order.push_back(i);
    TSignalHold hold;
    for (size_t k = 0; k < order.size(); ++k) {
        Step(TSaveStep::PlacingFileOfSet);
        if (Place(*members[order[k]], err)) continue;
        bool any = false, allBack = true;
        for (size_t j = k; j-- > 0;) {
            TMember& m = *members[order[j]];
            any = true;
            allBack = Unplace(m) && allBack;
        }
        dropAll();
        if (restored) *restored = any && allBack;
        return fail(order[k]);
    }
    for (auto& m : members) Finish(*m, true);
    return true;
}

std::vector<std::string> FindLeftBackups() {
    std::vector<std::pair<std::string, std::string>> found;  // (file, backup)
    TFd cache(OpenCacheFolder(false));
    if (cache.fd >= 0) {
        RemoveStrayTemporaryFiles(cache.fd);
        std::vector<std::string> records;
        if (DIR* d = ::fdopendir(::dup(cache.fd))) {
            while (const dirent* e = ::readdir(d))
                if (std::strncmp(e->d_name, kRecordPrefix, std::strlen(kRecordPrefix)) == 0) records.emplace_back(e->d_name);
            ::closedir(d);
        }
        std::sort(records.begin(), records.end());
        for (const std::string& name : records) {
            TFd record;
            if (!LockLeftFile(cache.fd, name.c_str(), record)) continue;  // a save going on
            std::string text(2 * PATH_MAX + 2, '\0');
            const ssize_t n = ::pread(record.fd, text.data(), text.size(), 0);
            text.resize(n > 0 ? static_cast<size_t>(n) : 0);
            const size_t end = text.find('\0');
            const size_t end2 = end == std::string::npos ? end : text.find('\0', end + 1);
            if (end2 == std::string::npos) {  // killed before it was written: no backup yet
                ::unlinkat(cache.fd, name.c_str(), 0);
                continue;
            }
            const std::string file = text.substr(0, end), backup = text.substr(end + 1, end2 - end - 1);
            TFd backupFd(::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            struct stat st {};
            if (backupFd.fd < 0 && errno == ENOENT) {  // removed, or never complete
                ::unlinkat(cache.fd, name.c_str(), 0);
                continue;
            }
            if (backupFd.fd < 0 || ::fstat(backupFd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
                continue;
            TFd fileFd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            if (fileFd.fd >= 0 && SameContents(fileFd.fd, backupFd.fd)) {  // nothing was written yet
                ::unlink(backup.c_str());
                ::unlinkat(cache.fd, name.c_str(), 0);
                continue;
            }
            found.emplace_back(file, backup);
        }
    }
    {
        std::lock_guard<std::mutex> guard(gFoundMutex);
        found.insert(found.end(), gFoundBeside.begin(), gFoundBeside.end());
        gFoundBeside.clear();
    }
    std::vector<std::string> messages;
    std::lock_guard<std::mutex> guard(gFoundMutex);
    for (const auto& [file, backup] : found)
        if (gReportedBackups.insert(backup).second) messages.push_back(LeftBackupMessage(file, backup));
    return messages;
}

std::string LeftBackupMessage(const std::string& file, const std::string& backup) {
    return kLeftBackupHead + file + kLeftBackupMiddle + backup;
}

void SetFallocateCall(TFallocateCall call) { gFallocate = call; }

bool CheckSaveName(const std::string& path, std::string* errorText) {
    int err = 0;
    TTarget target;
    if (Resolve(path, TOpenMode::Check, target, err)) return true;
    if (errorText) *errorText = std::strerror(err);
    return false;
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void UseUnnamedTemporaryFiles(bool use) { gUnnamedTemporaryFiles = use; }

void SetSaveStepHook(std::function<void(TSaveStep)> hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = std::move(hook);
}

}  // namespace filesave
