// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFile.h"

#include "platform/FileSave.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

namespace textfile {
namespace {

// The code page as a table, taken once from iconv: byte -> Unicode code point.
struct TCp1251Table {
    // Indexed by the byte taken as unsigned; the constructor fills all 256 entries.
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;

    // Converts each byte on its own: 0xC0 comes back as 10 04 00 00, which the shifts join into
    // U+0410. If iconv cannot be opened, every byte keeps its own value, so the table is complete
    // either way.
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
                // Puts the converter back in its initial state, so that a byte it refused cannot
                // affect the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Accepts only a single UTF-32 unit: 4 of the 8 output bytes must be left over.
                if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && outLeft == 4)
                    cp = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
            }
            toUnicode[static_cast<size_t>(b)] = cp;
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
        // Runs downwards so that, should two bytes share a code point, the lower byte is stored
        // last and wins.
        for (int b = 255; b >= 0; --b) fromUnicode[toUnicode[static_cast<size_t>(b)]] = static_cast<unsigned char>(b);
    }
};

// The table is built at the first call, once even if several threads arrive together, and is only
// read afterwards.
const TCp1251Table& Table() {
    static const TCp1251Table table;
    return table;
}

// Does not check for surrogates or values above U+10FFFF; the caller passes code points from the
// table. Example: U+0410 gives 0xC0 | 0x10 and 0x80 | 0x10, the bytes D0 90.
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
    // The caller must ensure i < s.size(). On failure cp may hold a partial value and must not be
    // used.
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
        // min is the smallest code point that needs this length; the check after the loop uses it
        // to refuse overlong forms.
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
        // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a character.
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
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: D0
            // 41 becomes "?" and then "A".
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80, for example, decodes to 0, which is below 0x80, and is refused as overlong. Surrogate
    // halves and values past the end of Unicode are refused too.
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
    // Each character or malformed byte yields one output byte, so the result never outgrows the
    // input.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        // The decoder has already moved i on by one byte, so the loop advances even through
        // malformed text, with one "?" for each byte skipped.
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
    // Cyrillic letters take two bytes in UTF-8; the few characters that take three, such as "№",
    // can make the string grow further.
    out.reserve(bytes.size() * 2);
    // The cast matters where char is signed: 0xC0 would otherwise become a negative index.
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
            // Steps over the LF of a CR LF pair, which would otherwise count as an extra empty
            // line.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    // A break at the very end adds no empty line: "a\r\n\r\nb\r\n" gives "a", "" and "b".
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& utf8Lines, std::string* errorText) {
    return filesave::WriteFileReplacing(path, LinesToCp1251Text(utf8Lines), errorText);
}

// The content is collected in a local string and moved to bytes only on success, so a failed read
// leaves the caller's string as it was. errorText may be null.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* errorText, bool stopAtNul) {
    auto fail = [&](int err) {
        if (errorText) *errorText = ErrorText(err);
        return false;
    };
    // Without waiting: opening a FIFO that no one writes would wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the file examined is the file read. A
    // folder can be opened read-only and is turned away here.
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
                // Saved at once, because the close below may change errno.
                err = errno;
                break;
            }
            if (n == 0) break;
            const char* nul =
                stopAtNul ? static_cast<const char*>(std::memchr(buf, '\0', static_cast<size_t>(n))) : nullptr;
            // The NUL itself is not kept.
            data.append(buf, nul ? static_cast<size_t>(nul - buf) : static_cast<size_t>(n));
            if (nul) break;
        }
    } catch (const std::bad_alloc&) {
        // Caught here so that control still reaches the close and the descriptor is not leaked.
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
    // Decoding after splitting is sound because the code page has one byte per character, so a CR
    // or LF byte is never part of another character. utf8Lines is replaced only when everything
    // has succeeded.
    for (auto& line : lines) line = Cp1251ToUtf8(line);
    utf8Lines = std::move(lines);
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link leading nowhere counts as absent. Whatever exists and is not a
    // folder counts as present, a device or FIFO included.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ExtractFileExt(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "/a.b/c" gives "", while "/a/x.tar.gz"
    // gives ".gz".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot);
}

bool IsDeviceName(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return true;
    if (path.rfind("/dev/", 0) == 0) return true;  // /dev/stdout and its kin, whatever they lead to
    // Only a folder outside /dev/ gets this far without being a regular file.
    if (!S_ISREG(st.st_mode)) return false;
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        // Device and inode numbers together identify a file, so a redirected output is recognised
        // under whatever name it is given.
        if (::fstat(fd, &stream) == 0 && stream.st_dev == st.st_dev && stream.st_ino == st.st_ino) return true;
    }
    return false;
}

std::string WithExtension(const std::string& path, const std::string& ext) {
    // A name ending in "/" names a folder, not a file: it stays as it is, and the save
    // refuses it. A device is written as it is named.
    if (!path.empty() && path.back() == '/') return path;
    if (IsDeviceName(path)) return path;
    // ext must include its dot, as ExtractFileExt returns one: with ".txt", "a.TXT" stays and
    // "a.dat" becomes "a.dat.txt".
    return UpperCase(ExtractFileExt(path)) == UpperCase(ext) ? path : path + ext;
}

// Bytes outside a to z pass unchanged whatever the locale, so multibyte UTF-8 characters stay
// intact.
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
