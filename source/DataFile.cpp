// SPDX-License-Identifier: GPL-3.0-or-later
#include "source/DataFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "numtext/NumberText.h"
#include "platform/Parallel.h"
#include "source/SourceTexts.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// Powers of ten held exactly by Extended (5^27 < 2^64): a whole number of up to 19 digits
// times or divided by one of them is a single correctly rounded operation, the reading
// StrToFloat gives.
constexpr int kExactPowers = 27;
constexpr Extended kPowers[kExactPowers + 1] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                               1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                               1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int kFastDigits = 19;  // below 2^64

// Bytes of a block of the text, read by one thread (each block starts at a line).
constexpr size_t kBlockBytes = size_t(1) << 18;
constexpr double kByteCost = 0.002;  // in kernel evaluations

// What a line is: the start of the first line at or after pos.
size_t LineStartFrom(const char* t, size_t n, size_t pos) {
    if (pos == 0) return 0;
    if (pos >= n) return n;
    size_t i = pos - 1;
    while (i < n && !IsBreak(t[i])) ++i;
    if (i >= n) return n;
    if (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n') return i + 2;
    return i + 1;
}

// The end of the line starting at p (its first break, or end), and the start of the next.
const char* LineEnd(const char* p, const char* end) {
    while (p < end && !IsBreak(*p)) ++p;
    return p;
}
const char* NextLine(const char* q, const char* end) {
    if (q >= end) return end;
    if (*q == '\r' && q + 1 < end && q[1] == '\n') return q + 2;
    return q + 1;
}

bool IsDataLine(const char* p, const char* q) {
    while (p < q && IsBlank(*p)) ++p;
    return p < q && *p != '#';
}

struct TBlock {
    size_t begin = 0, end = 0;  // byte offsets, each at a line start
    int64_t lines = 0;          // lines that start in the block
    int64_t dataLines = 0;
    int64_t firstLine = 0;      // number of the block's first line (from 1)
    int64_t firstData = 0;      // index of the block's first data line
    size_t firstDataAt = SIZE_MAX, lastDataAt = SIZE_MAX;  // offsets of its first and last data lines
    int64_t firstDataLine = 0, lastDataLine = 0;           // their line numbers within the block (from 0)
    // The first fault of the block.
    int64_t faultLine = 0;  // 0: none
    int fault = 0;
};

enum TFault { kNone, kUnreadable, kColumns, kOutOfStep };

// The numbers of a data line: count and the first two; false for a line that cannot be read.
struct TLineValues {
    int count = 0;
    Extended v[2] = {0, 0};
    int unit[2] = {0, 0};
};

bool ReadLineValues(const char* p, const char* q, TLineValues& r) {
    r.count = 0;
    while (p < q && IsBlank(*p)) ++p;
    for (;;) {
        const char* f = p;
        while (p < q && !IsBlank(*p) && *p != ';' && *p != '#') ++p;
        if (p == f || r.count == 2) return false;  // an empty field, or a third number
        if (!ReadDataNumber(std::string_view(f, static_cast<size_t>(p - f)), r.v[r.count], r.unit[r.count])) return false;
        ++r.count;
        while (p < q && IsBlank(*p)) ++p;
        if (p < q && *p == ';') {
            ++p;
            while (p < q && IsBlank(*p)) ++p;
            if (p == q || *p == '#') return false;  // ";" stands between two numbers
            continue;
        }
        if (p == q || *p == '#') return true;
    }
}

// 10^k, the unit of a last printed digit, kept for the next line (most have the same).
struct TUnitCache {
    int k = std::numeric_limits<int>::min();
    Extended value = 0;
    Extended Get(int e) {
        if (e != k) {
            k = e;
            value = std::pow(10.0L, static_cast<Extended>(e));
        }
        return value;
    }
};

// The X rule of the header: the checks of one text against the points.
struct TStep {
    bool check = false;  // two columns, and the first and last lines read
    Extended x0 = 0, xLast = 0, h = 0;
    Extended halfEnds = 0;  // (u_first + u_last) / 2
    Extended ends = 0;      // |X_first| + |X_last|
    Extended cap = 0;       // h / 4
    int unit0 = 0, unitLast = 0;
};

constexpr Extended kReadingSlack = 0x1p-60L;

bool InStep(const TStep& s, TUnitCache& units, int64_t i, Extended x, int unit) {
    const Extended expected = static_cast<Extended>(i) * s.h + s.x0;
    Extended tolerance = s.halfEnds + units.Get(unit) / 2 + kReadingSlack * (s.ends + std::fabs(x));
    if (!(tolerance <= s.cap)) tolerance = s.cap;
    return std::fabs(x - expected) <= tolerance;
}

std::string LineReason(int64_t line, const std::string& reason) {
    return std::string(kDataLinePrefix) + std::to_string(line) + ": " + reason;
}

}  // namespace

bool ReadDataNumber(std::string_view field, Extended& value, int& unitExponent) {
    const char sep = DecimalSeparator();
    const char* p = field.data();
    const char* const end = p + field.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // m: the digits from the first nonzero one, while they fit kFastDigits.
    uint64_t m = 0;
    int significant = 0, fraction = 0;
    bool any = false;
    auto take = [&](char c) {
        if (m != 0 || c != '0') {
            if (++significant <= kFastDigits) m = m * 10 + static_cast<uint64_t>(c - '0');
        }
    };
    while (p < end && IsDigit(*p)) {
        any = true;
        take(*p++);
    }
    if (p < end && *p == sep) {
        any = true;
        ++p;
        while (p < end && IsDigit(*p)) {
            ++fraction;
            take(*p++);
        }
    }
    if (!any) return false;
    int exponent = 0, exponentDigits = 0;
    bool exponentNegative = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) exponentNegative = *p++ == '-';
        while (p < end && IsDigit(*p)) {
            if (exponentDigits < 6) exponent = exponent * 10 + (*p - '0');
            ++exponentDigits;
            ++p;
        }
        if (exponentNegative) exponent = -exponent;
    }
    if (p != end) return false;
    unitExponent = exponent - fraction;
    // Every digit in m, an exponent StrToFloat takes whole (up to 3 digits) and a power of
    // ten held exactly: the value m * 10^(exponent - fraction) in one operation. Everything
    // else as StrToFloat reads it.
    if (significant <= kFastDigits && exponentDigits <= 3) {
        if (m == 0) {
            value = negative ? -0.0L : 0.0L;
            return true;
        }
        const int k = unitExponent;
        if (k >= -kExactPowers && k <= kExactPowers) {
            const Extended v = k >= 0 ? static_cast<Extended>(m) * kPowers[k] : static_cast<Extended>(m) / kPowers[-k];
            value = negative ? -v : v;
            return true;
        }
    }
    return TryStrToFloat(field, value);
}

TDataLoad ReadDataText(std::string_view bytes, const std::string& name, TDataTable& table, std::string& message,
                       IProgress* progress, int stage) {
    auto refuse = [&](const std::string& reason) {
        message = std::string(kDataLoadErrorHead) + name + "\r\n" + reason;
        return TDataLoad::Refused;
    };
    const char* t = bytes.data();
    size_t n = bytes.size();
    if (n >= 3 && std::memcmp(t, "\xEF\xBB\xBF", 3) == 0) {
        t += 3;
        n -= 3;
    }

    // The blocks, each from a line start; first pass: their lines and data lines.
    std::vector<TBlock> blocks;
    try {
        for (size_t at = 0; at < n;) {
            const size_t next = LineStartFrom(t, n, at + kBlockBytes);
            TBlock b;
            b.begin = at;
            b.end = next;
            blocks.push_back(b);
            at = next;
        }
    } catch (const std::bad_alloc&) {
        return refuse(kDataMemory);
    }
    if (!ParallelFor(
            blocks.size(), kByteCost * kBlockBytes,
            [&](size_t k) {
                TBlock& b = blocks[k];
                const char* end = t + b.end;
                for (const char* p = t + b.begin; p < end;) {
                    const char* q = LineEnd(p, end);
                    if (IsDataLine(p, q)) {
                        const auto at = static_cast<size_t>(p - t);
                        if (b.dataLines == 0) {
                            b.firstDataAt = at;
                            b.firstDataLine = b.lines;
                        }
                        b.lastDataAt = at;
                        b.lastDataLine = b.lines;
                        ++b.dataLines;
                    }
                    ++b.lines;
                    p = NextLine(q, end);
                }
            },
            progress, stage))
        return TDataLoad::Cancelled;
    int64_t lines = 0, points = 0;
    const TBlock* first = nullptr;
    const TBlock* last = nullptr;
    for (auto& b : blocks) {
        b.firstLine = lines + 1;
        b.firstData = points;
        lines += b.lines;
        points += b.dataLines;
        if (b.dataLines > 0) {
            if (!first) first = &b;
            last = &b;
        }
    }
    if (!first) return refuse(kDataTooFewPoints);
    if (points > std::numeric_limits<int32_t>::max()) return refuse(kDataTooManyPoints);

    // The first data line gives the column count; the first and the last give X's ends.
    TLineValues v0, vLast;
    const char* firstAt = t + first->firstDataAt;
    if (!ReadLineValues(firstAt, LineEnd(firstAt, t + n), v0))
        return refuse(LineReason(first->firstLine + first->firstDataLine, kDataUnreadableLine));
    const int columns = v0.count;
    TStep step;
    if (columns == 2 && points >= 2) {
        const char* lastAt = t + last->lastDataAt;
        if (ReadLineValues(lastAt, LineEnd(lastAt, t + n), vLast) && vLast.count == 2) {
            step.x0 = v0.v[0];
            step.xLast = vLast.v[0];
            step.h = (step.xLast - step.x0) / static_cast<Extended>(points - 1);
            step.check = step.h > 0 && std::isfinite(step.h);
            TUnitCache units;
            step.halfEnds = units.Get(v0.unit[0]) / 2;
            step.halfEnds += units.Get(vLast.unit[0]) / 2;
            step.ends = std::fabs(step.x0) + std::fabs(step.xLast);
            step.cap = step.h / 4;
        }
    }

    TD1ArrExt y;
    try {
        y.resize(static_cast<size_t>(points));
    } catch (const std::bad_alloc&) {
        return refuse(kDataMemory);
    } catch (const std::length_error&) {
        return refuse(kDataMemory);
    }
    // Second pass: the numbers; a block stops at its first fault.
    if (!ParallelFor(
            blocks.size(), kByteCost * kBlockBytes,
            [&](size_t k) {
                TBlock& b = blocks[k];
                const char* end = t + b.end;
                int64_t line = b.firstLine;
                int64_t i = b.firstData;
                TUnitCache units;
                TLineValues r;
                for (const char* p = t + b.begin; p < end; ++line) {
                    const char* q = LineEnd(p, end);
                    if (IsDataLine(p, q)) {
                        int fault = kNone;
                        if (!ReadLineValues(p, q, r))
                            fault = kUnreadable;
                        else if (r.count != columns)
                            fault = kColumns;
                        else if (step.check && !InStep(step, units, i, r.v[0], r.unit[0]))
                            fault = kOutOfStep;
                        if (fault != kNone) {
                            b.fault = fault;
                            b.faultLine = line;
                            return;
                        }
                        y[static_cast<size_t>(i)] = r.v[columns - 1];
                        ++i;
                    }
                    p = NextLine(q, end);
                }
            },
            progress, stage))
        return TDataLoad::Cancelled;
    for (const auto& b : blocks) {
        switch (b.fault) {
        case kUnreadable: return refuse(LineReason(b.faultLine, kDataUnreadableLine));
        case kColumns: return refuse(LineReason(b.faultLine, kDataColumnCount + std::to_string(columns) + "."));
        case kOutOfStep: return refuse(LineReason(b.faultLine, kDataOutOfStep));
        default: break;
        }
    }
    if (points < 2) return refuse(kDataTooFewPoints);
    if (columns == 2 && !step.check) {
        if (!(step.xLast > step.x0)) return refuse(kDataNotIncreasing);
        return refuse(LineReason(last->firstLine + last->lastDataLine, kDataOutOfStep));  // a step beyond the range
    }
    table.Columns = columns;
    table.N = static_cast<int32_t>(points);
    table.Xb = columns == 2 ? step.x0 : 0;
    table.Xe = columns == 2 ? step.xLast : 0;
    table.Y.swap(y);
    return TDataLoad::Loaded;
}

TDataLoad ReadDataFile(const std::string& path, TDataTable& table, std::string& message, IProgress* progress,
                       int stage) {
    auto refuse = [&](int err) {
        message = std::string(kDataLoadErrorHead) + path + "\r\n" + kDataOpenFailed + std::strerror(err) + ".";
        return TDataLoad::Refused;
    };
    // No file chosen (dtf-batch --source data without --data): said so, rather than an
    // empty name that cannot be opened.
    if (path.empty()) {
        message = std::string(kDataLoadErrorHead) + kDataNoFile;
        return TDataLoad::Refused;
    }
    // Without waiting: opening a FIFO that no one writes would wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return refuse(err);
    }
    const auto size = static_cast<size_t>(st.st_size);
    if (size == 0) {
        ::close(fd);
        return ReadDataText({}, path, table, message, progress, stage);
    }
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    const int mapErr = errno;
    ::close(fd);
    if (map == MAP_FAILED) return refuse(mapErr);
    ::madvise(map, size, MADV_WILLNEED);
    const TDataLoad result =
        ReadDataText(std::string_view(static_cast<const char*>(map), size), path, table, message, progress, stage);
    ::munmap(map, size);
    return result;
}
