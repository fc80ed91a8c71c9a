// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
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
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace filesave {
namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit on a chain of links
constexpr char kTemporaryPrefix[] = ".~dtf-";

std::atomic<bool> gUnnamedTemporaryFiles{true};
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
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return true;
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

// The editor's way for a file whose replacement would lose something: the new contents
// over the old ones in the same file, once the room is there.
bool WriteInPlace(int fd, const struct stat& st, std::string_view bytes, int& err) {
    Blocking(fd);
    if (!ReserveRoom(fd, st, bytes.size(), err)) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        err = errno;
        return false;
    }
    return Sync(fd, err);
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

// Removes the temporary files of ours in the folder whose process is gone: a process killed
// during a save leaves one (a named temporary file, or an unnamed one named just before its
// rename). Files of other users and of living processes stay.
void RemoveStrayTemporaryFiles(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    std::vector<std::string> stray;
    while (const dirent* e = ::readdir(d)) {
        pid_t pid = 0;
        if (!IsTemporaryFileName(e->d_name, pid) || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            stray.emplace_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string& name : stray) ::unlinkat(folder, name.c_str(), 0);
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
    auto drop = [&](TResult result) {
        fd.Reset();
        ::unlinkat(t.folder.fd, tmp.c_str(), 0);
        return result;
    };
    if (!GiveAttributes(fd.fd, t)) return drop(TResult::InPlace);
    if (!WriteAll(fd.fd, bytes, err) || !Sync(fd.fd, err)) return drop(TResult::Failed);
    if (::close(fd.Release()) != 0) {
        err = errno;
        return drop(TResult::Failed);
    }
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
    if (::close(fd.Release()) != 0) {
        err = errno;
        ::unlinkat(t.folder.fd, tmp.c_str(), 0);
        return TResult::Failed;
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
    if (t.folder.fd < 0) return WriteInPlace(t.file.fd, t.st, bytes, err);  // no name to replace
    RemoveStrayTemporaryFiles(t.folder.fd);
    // Other hard links see the new contents, unless anyone could have made them.
    const bool keepLinks = t.exists && t.st.st_nlink > 1 && !OthersMayWrite(t.folderSt);
    const bool writable = t.exists && (::fcntl(t.file.fd, F_GETFL) & O_ACCMODE) == O_WRONLY;
    if (keepLinks && writable) return WriteInPlace(t.file.fd, t.st, bytes, err);
    switch (Replace(t, bytes, err)) {
    case TResult::Done: return true;
    case TResult::Failed: return false;
    case TResult::InPlace: break;
    }
    if (!writable) return false;  // err from the replacement
    err = 0;
    return WriteInPlace(t.file.fd, t.st, bytes, err);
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
