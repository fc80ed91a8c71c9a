// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFile.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

namespace textfile {
namespace {

// The code page as a table, taken once from iconv: byte -> Unicode code point.
struct TCp1251Table {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;

    TCp1251Table() {
        iconv_t cd = iconv_open("UTF-32LE", "CP1251");
        for (int b = 0; b < 256; ++b) {
            char32_t cp = static_cast<char32_t>(b);  // unassigned bytes keep their own value
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                char in = static_cast<char>(b);
                unsigned char out[8] = {};
                char* inp = &in;
                char* outp = reinterpret_cast<char*>(out);
                size_t inLeft = 1, outLeft = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && outLeft == 4)
                    cp = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
            }
            toUnicode[static_cast<size_t>(b)] = cp;
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
        for (int b = 255; b >= 0; --b) fromUnicode[toUnicode[static_cast<size_t>(b)]] = static_cast<unsigned char>(b);
    }
};

const TCp1251Table& Table() {
    static const TCp1251Table table;
    return table;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 character at s[i]; returns false (and consumes one byte) when the
// bytes there are not a well-formed character.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return false;
    }
    if (i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<size_t>(len);
    return true;
}

std::string ErrorText(int err) { return std::strerror(err); }

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
    const auto& table = Table();
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        if (!DecodeUtf8(utf8, i, cp)) {
            out += '?';
            continue;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        auto it = table.fromUnicode.find(cp);
        out += it == table.fromUnicode.end() ? '?' : static_cast<char>(it->second);
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    const auto& table = Table();
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) AppendUtf8(out, table.toUnicode[static_cast<unsigned char>(c)]);
    return out;
}

std::string LinesToCp1251Text(const std::vector<std::string>& utf8Lines) {
    std::string text;
    for (const auto& line : utf8Lines) {
        text += Utf8ToCp1251(line);
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    const size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

namespace {

std::atomic<bool> gUnnamedTemporaryFiles{true};

struct TFd {
    int fd = -1;
    explicit TFd(int f = -1) : fd(f) {}
    ~TFd() {
        if (fd >= 0) ::close(fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder part with its slash ("" for a bare name), and the name.
std::string FolderPrefix(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The shared scratch-folder rule (as fs.protected_symlinks): a link in a sticky folder that
// anyone may write is followed only when it belongs to us or to the folder's owner, so that
// another user cannot point our save somewhere else.
bool MayFollowLink(const std::string& link, const struct stat& linkStat) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return true;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// The file a save of path writes: the end of its chain of links (also when that file does
// not exist yet: a dangling link names the file to create). Fails with ELOOP on a chain
// that does not end, EACCES on a link that must not be followed.
bool ResolveTarget(const std::string& path, std::string& target, int& err) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops >= 40) {
            err = ELOOP;
            return false;
        }
        if (!MayFollowLink(target, st)) {
            err = EACCES;
            return false;
        }
        std::string to(std::max<size_t>(static_cast<size_t>(st.st_size), PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
        if (n < 0) {
            err = errno;
            return false;
        }
        to.resize(static_cast<size_t>(n));
        target = !to.empty() && to[0] == '/' ? to : FolderPrefix(target) + to;
    }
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

// A device, a FIFO or a socket is written as a plain write would: opened (a FIFO without a
// reader fails at once instead of waiting for one), written, never replaced.
bool WriteInPlace(const std::string& target, std::string_view bytes, int& err) {
    TFd fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.fd < 0) {
        err = errno;
        return false;
    }
    // Open: from here on a write waits for a slow reader as a plain write does.
    const int flags = ::fcntl(fd.fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd.fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!WriteAll(fd.fd, bytes, err)) return false;
    if (::close(fd.Release()) != 0) {
        err = errno;
        return false;
    }
    return true;
}

// A name beside the target, for the last step before the rename: no longer than the
// target's own, so that a path that fits still fits; hidden where the length allows.
std::string TemporaryName(const std::string& target, unsigned long long& seed) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string prefix = FolderPrefix(target);
    const size_t length = std::max<size_t>(1, std::min<size_t>(12, target.size() - prefix.size()));
    std::string name = length >= 2 ? "." : "";
    if (length >= 12) name = ".~dtf.";
    while (name.size() < length) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        name += kChars[(seed >> 33) % (sizeof kChars - 1)];
    }
    return prefix + name;
}

unsigned long long Seed() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<unsigned long long>(now.tv_nsec) ^ (static_cast<unsigned long long>(now.tv_sec) << 20) ^
           (static_cast<unsigned long long>(::getpid()) << 40);
}

// The old file's owner and group where the process may give them, then its mode (or a new
// file's).
void GiveAttributes(int fd, bool exists, const struct stat& old) {
    mode_t mode = 0;
    if (exists) {
        // Where the owner is not ours to give, the group alone; failing that, the writer's.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
}

// The new contents in a file without a name in the target's folder, named only for the
// rename at the end: a crash before it leaves nothing behind. -1 with err when the folder's
// file system has no such files (EOPNOTSUPP and the like) or another error.
int OpenUnnamed(const std::string& target, int& err) {
#ifdef O_TMPFILE
    const int fd = ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) err = errno;
    return fd;
#else
    err = EOPNOTSUPP;
    return -1;
#endif
}

bool UnnamedUnsupported(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL || err == ENOTSUP; }

// Gives the unnamed file fd a temporary name; EEXIST when the name is taken.
bool LinkUnnamed(int fd, const std::string& name, int& err) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    err = errno;
    if (err == EEXIST) return false;
#ifdef AT_EMPTY_PATH
    // Without /proc: the descriptor itself (allowed to a process that may read any file).
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) err = EEXIST;
#endif
    return false;
}

// Flushes fd to the disk (a file system that cannot is no failure); on failure closes fd.
bool Sync(int fd, int& err) {
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        err = errno;
        ::close(fd);
        return false;
    }
    return true;
}

bool Finish(int fd, int& err) {
    if (!Sync(fd, err)) return false;
    if (::close(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
}

// Today's way where unnamed files are missing: a named temporary file, written, renamed.
bool ReplaceThroughNamedFile(const std::string& target, std::string_view bytes, bool exists, const struct stat& old,
                             int& err) {
    unsigned long long seed = Seed();
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = TemporaryName(target, seed);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        err = errno;
        return false;
    }
    GiveAttributes(fd, exists, old);
    if (!WriteAll(fd, bytes, err)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (!Finish(fd, err) || ::rename(tmp.c_str(), target.c_str()) != 0) {
        if (err == 0) err = errno;
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

void UseUnnamedTemporaryFiles(bool use) { gUnnamedTemporaryFiles = use; }

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* errorText) {
    auto fail = [&](int err) {
        if (errorText) *errorText = ErrorText(err);
        return false;
    };
    int err = 0;
    std::string target;
    if (!ResolveTarget(path, target, err)) return fail(err);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return fail(EISDIR);
    if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(target, bytes, err) || fail(err);
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return fail(errno);

    const int fd = gUnnamedTemporaryFiles ? OpenUnnamed(target, err) : -1;
    if (fd < 0) {
        if (gUnnamedTemporaryFiles && !UnnamedUnsupported(err)) return fail(err);
        err = 0;
        return ReplaceThroughNamedFile(target, bytes, exists, st, err) || fail(err);
    }
    GiveAttributes(fd, exists, st);
    if (!WriteAll(fd, bytes, err)) {
        ::close(fd);
        return fail(err);
    }
    if (!Sync(fd, err)) return fail(err);
    // Complete: a name beside the target, then the rename over it.
    unsigned long long seed = Seed();
    std::string tmp;
    bool linked = false;
    for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
        tmp = TemporaryName(target, seed);
        linked = LinkUnnamed(fd, tmp, err);
        if (!linked && err != EEXIST) break;
    }
    if (!linked) {
        ::close(fd);
        // No way to name it here (no /proc): the named way, from the start.
        err = 0;
        return ReplaceThroughNamedFile(target, bytes, exists, st, err) || fail(err);
    }
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    return true;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& utf8Lines, std::string* errorText) {
    return WriteFileReplacing(path, LinesToCp1251Text(utf8Lines), errorText);
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* errorText, bool stopAtNul) {
    auto fail = [&](int err) {
        if (errorText) *errorText = ErrorText(err);
        return false;
    };
    // Without waiting: opening a FIFO that no one writes would wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;  // a device, FIFO or socket is no file to read
        ::close(fd);
        return fail(err);
    }
    std::string data;
    int err = 0;
    try {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            if (n == 0) break;
            const char* nul =
                stopAtNul ? static_cast<const char*>(std::memchr(buf, '\0', static_cast<size_t>(n))) : nullptr;
            data.append(buf, nul ? static_cast<size_t>(nul - buf) : static_cast<size_t>(n));
            if (nul) break;
        }
    } catch (const std::bad_alloc&) {
        err = ENOMEM;  // a file larger than the memory left
    }
    ::close(fd);
    if (err != 0) return fail(err);
    bytes = std::move(data);
    return true;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& utf8Lines, std::string* errorText) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, errorText)) return false;
    std::vector<std::string> lines = SplitLines(bytes);
    for (auto& line : lines) line = Cp1251ToUtf8(line);
    utf8Lines = std::move(lines);
    return true;
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ExtractFileExt(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot);
}

std::string WithExtension(const std::string& path, const std::string& ext) {
    return UpperCase(ExtractFileExt(path)) == UpperCase(ext) ? path : path + ext;
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace textfile
