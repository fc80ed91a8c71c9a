// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/CurveRaster.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/Parallel.h"

namespace {

constexpr Extended kTwoTo62 = 4611686018427387904.0L;
constexpr Extended kTwoTo63 = 9223372036854775808.0L;

// The nearest integer of a value below 2^62 in magnitude, halves to even (the rounding the
// program keeps), as nearbyint gives it.
inline std::int64_t NearestInteger(Extended v) {
#if defined(__x86_64__) || defined(__i386__)
    // The x87 store rounds in the current mode; a cast would switch the mode to truncation
    // and back for every value.
    std::int64_t r;
    asm("fistpll %0" : "=m"(r) : "t"(v) : "st");
    return r;
#else
    // Adding and taking away 2^63 leaves the nearest integer (the sum's unit in the last
    // place is 1).
    return v >= 0 ? static_cast<std::int64_t>((v + kTwoTo63) - kTwoTo63)
                  : static_cast<std::int64_t>((v - kTwoTo63) + kTwoTo63);
#endif
}

// Nearest integer, halves to even, as a 64-bit pixel; false when the value is not finite or
// its nearest integer needs more than 64 bits.
inline bool RoundPixel(Extended v, std::int64_t& pixel) {
    if (v > -kTwoTo62 && v < kTwoTo62) {
        pixel = NearestInteger(v);
        return true;
    }
    if (!std::isfinite(v)) return false;
    const Extended r = std::nearbyint(v);
    if (!(r >= -kTwoTo63 && r < kTwoTo63)) return false;
    pixel = static_cast<std::int64_t>(r);
    return true;
}

// Points a task of the column scan maps; the scan of a whole curve is a few hundred tasks at
// the sizes where it pays.
constexpr std::size_t kScanChunk = 8192;
// The work of mapping one point, in the units of ParallelFor.
constexpr double kMapCost = 0.25;

// A run of consecutive points in one column: the indices and rows of its first and last
// point and of its lowest and highest row (the first point to reach them).
struct TColumnRun {
    std::int64_t Column = 0;
    std::size_t First = 0, Last = 0, Top = 0, Bottom = 0;
    std::int64_t FirstRow = 0, LastRow = 0, TopRow = 0, BottomRow = 0;

    void Start(std::size_t i, const TPixelPoint& p) {
        Column = p.X;
        First = Last = Top = Bottom = i;
        FirstRow = LastRow = TopRow = BottomRow = p.Y;
    }
    void Add(std::size_t i, std::int64_t row) {
        Last = i;
        LastRow = row;
        if (row < TopRow) Top = i, TopRow = row;
        if (row > BottomRow) Bottom = i, BottomRow = row;
    }
    // The run continued by the next one (the same column, the points right after it).
    void Join(const TColumnRun& next) {
        Last = next.Last;
        LastRow = next.LastRow;
        if (next.TopRow < TopRow) Top = next.Top, TopRow = next.TopRow;
        if (next.BottomRow > BottomRow) Bottom = next.Bottom, BottomRow = next.BottomRow;
    }
    // The first, the extremes in their order and the last, each once.
    template <class Out>
    void Extremes(Out& out) const {
        out(TPixelPoint{Column, FirstRow});
        const bool topFirst = Top <= Bottom;
        const std::size_t a = topFirst ? Top : Bottom, b = topFirst ? Bottom : Top;
        const std::int64_t ra = topFirst ? TopRow : BottomRow, rb = topFirst ? BottomRow : TopRow;
        if (a != First && a != Last) out(TPixelPoint{Column, ra});
        if (b != a && b != First && b != Last) out(TPixelPoint{Column, rb});
        if (Last != First) out(TPixelPoint{Column, LastRow});
    }
};

// What one task found in its points: the run it begins with, the run it ends with and,
// between them, the extremes of the runs that lie wholly inside it (or, when those would
// not be fewer than the points, the index range to draw point by point).
struct TChunkScan {
    bool Mapped = false;  // the first point has a pixel
    bool OneRun = true;
    TColumnRun Head, Tail;
    std::vector<TPixelPoint> Inner;
    bool InnerEveryPoint = false;
    bool Failed = false;  // a point without a pixel ended the scan (and the curve)
};

void ScanChunk(const TCurveView& points, const TPixelMapping& mapping, std::size_t begin, std::size_t end,
               TChunkScan& scan) {
    TColumnRun run;
    bool haveHead = false;
    const std::size_t innerLimit = (end - begin) / 2;
    const auto inner = [&scan](const TPixelPoint& p) { scan.Inner.push_back(p); };
    for (std::size_t i = begin; i < end; ++i) {
        TPixelPoint p;
        if (!MapPoint(points[i], mapping, p)) {
            scan.Failed = true;
            break;
        }
        if (i == begin) {
            run.Start(i, p);
            scan.Mapped = true;
            continue;
        }
        if (p.X == run.Column) {
            run.Add(i, p.Y);
            continue;
        }
        if (!haveHead) {
            scan.Head = run;
            haveHead = true;
        } else if (!scan.InnerEveryPoint) {
            run.Extremes(inner);
            if (scan.Inner.size() > innerLimit) {
                scan.InnerEveryPoint = true;
                scan.Inner = {};
            }
        }
        run.Start(i, p);
    }
    if (!scan.Mapped) return;
    if (haveHead) {
        scan.OneRun = false;
        scan.Tail = run;
    } else {
        scan.Head = run;
    }
}

// Draws a polyline given point by point: a move to the first, lines to the others.
class TPolylinePen {
public:
    explicit TPolylinePen(TCanvas& canvas) : canvas_(canvas) {}
    void operator()(const TPixelPoint& p) {
        if (started_) {
            canvas_.LineTo(p.X, p.Y);
        } else {
            canvas_.MoveTo(p.X, p.Y);
            started_ = true;
        }
    }
    // The points first .. last (inclusive), which all have pixels.
    void EveryPoint(const TCurveView& points, const TPixelMapping& mapping, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i <= last; ++i) {
            TPixelPoint p;
            MapPoint(points[i], mapping, p);
            (*this)(p);
        }
    }

private:
    TCanvas& canvas_;
    bool started_ = false;
};

}  // namespace

namespace {

inline bool MapColumn(Extended x, const TPixelMapping& Mapping, std::int64_t& column) {
    column = 0;
    return !(Mapping.XScale > 0) || RoundPixel((x - Mapping.XLow) * Mapping.XScale, column);
}

inline bool MapRow(Extended y, const TPixelMapping& Mapping, std::int64_t& row) {
    row = 0;
    if (!(Mapping.YScale > 0)) return true;
    std::int64_t up = 0;
    if (!RoundPixel((y - Mapping.YLow) * Mapping.YScale, up)) return false;
    const __int128 r = __int128(Mapping.Rows - 1) - up;
    if (r < INT64_MIN || r > INT64_MAX) return false;
    row = static_cast<std::int64_t>(r);
    return true;
}

// A curve whose x never falls, with many points a column, without a scan of every point's
// pixel. Its column runs are found by bisection of the column of x (which then never falls
// either), and of each run only the y are compared: its first and last point and its highest
// and lowest y (the first point to reach each) are mapped, and nothing else is. Joined as the
// scan joins a run, they paint the same pixels, as the segments inside a column cover the
// rows from its lowest to its highest point in either order; the run the curve ends in is
// drawn point by point, as there. Nothing is drawn, and false returned, where the shortcut
// cannot show that it holds: a point whose x falls, a y that is not a number, an extreme
// without its pixel, or too few points a column.
constexpr std::size_t kMinPointsPerColumn = 16;
constexpr std::int64_t kMostColumns = std::int64_t{1} << 20;

bool DrawMonotoneColumns(TCanvas& Canvas, const TCurveView& Points, const TPixelMapping& Mapping) {
    const std::size_t n = Points.size();
    std::int64_t first = 0, last = 0;
    if (!MapColumn(Points.X(0), Mapping, first) || !MapColumn(Points.X(n - 1), Mapping, last) || last < first ||
        last - first >= kMostColumns || static_cast<std::size_t>(last - first + 1) * kMinPointsPerColumn > n)
        return false;
    const auto columns = static_cast<std::size_t>(last - first + 1);
    // starts[k]: the first point whose column is first + k or more (bisection over a column
    // that never falls); starts[columns] = n.
    std::vector<std::size_t> starts(columns + 1, n);
    starts[0] = 0;
    std::atomic<bool> unmapped{false};
    ParallelFor(columns - 1, 32 * kMapCost, [&](std::size_t k) {
        const std::int64_t column = first + static_cast<std::int64_t>(k) + 1;
        std::size_t lo = 1, hi = n - 1;  // the answer lies in [lo, hi]: point n - 1 is in the last column
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            std::int64_t c = 0;
            if (!MapColumn(Points.X(mid), Mapping, c)) {
                unmapped = true;
                return;
            }
            if (c >= column)
                hi = mid;
            else
                lo = mid + 1;
        }
        starts[k + 1] = lo;
    });
    if (unmapped) return false;
    struct TRun {
        std::size_t Top = 0, Bottom = 0;  // the first points of the highest and the lowest y
        bool Bad = false;
    };
    std::vector<TRun> runs(columns);
    ParallelFor(columns, static_cast<double>(n / columns) * 0.02, [&](std::size_t k) {
        const std::size_t a = starts[k], b = starts[k + 1];
        if (a >= b) return;
        TRun& run = runs[k];
        Extended high = Points.Y(a), low = high;
        Extended x = a > 0 ? Points.X(a - 1) : Points.X(a);
        bool bad = !(high == high);
        for (std::size_t i = a; i < b; ++i) {
            const Extended xi = Points.X(i);
            if (!(xi >= x)) bad = true;
            x = xi;
            const Extended y = Points.Y(i);
            if (y > high) {
                high = y;
                run.Top = i;
            } else if (y < low) {
                low = y;
                run.Bottom = i;
            } else if (!(y == y)) {
                bad = true;
            }
        }
        if (run.Top < a) run.Top = a;
        if (run.Bottom < a) run.Bottom = a;
        run.Bad = bad;
    });
    // Every point's pixel exists where the extremes' do: the mapping keeps the order.
    std::vector<TColumnRun> mapped;
    mapped.reserve(columns);
    for (std::size_t k = 0; k < columns; ++k) {
        const std::size_t a = starts[k], b = starts[k + 1];
        if (a >= b) continue;
        const TRun& run = runs[k];
        if (run.Bad) return false;
        TColumnRun r;
        r.Column = first + static_cast<std::int64_t>(k);
        r.First = a, r.Last = b - 1, r.Top = run.Top, r.Bottom = run.Bottom;
        if (!MapRow(Points.Y(a), Mapping, r.FirstRow) || !MapRow(Points.Y(b - 1), Mapping, r.LastRow) ||
            !MapRow(Points.Y(run.Top), Mapping, r.TopRow) || !MapRow(Points.Y(run.Bottom), Mapping, r.BottomRow))
            return false;
        mapped.push_back(r);
    }
    TPolylinePen pen(Canvas);
    for (std::size_t k = 0; k + 1 < mapped.size(); ++k) mapped[k].Extremes(pen);
    pen.EveryPoint(Points, Mapping, mapped.back().First, mapped.back().Last);
    return true;
}

}  // namespace

bool MapPoint(const TGraphPoint& Point, const TPixelMapping& Mapping, TPixelPoint& Pixel) {
    std::int64_t column = 0, row = 0;
    if (!MapColumn(Point.X, Mapping, column) || !MapRow(Point.Y, Mapping, row)) return false;
    Pixel = {column, row};
    return true;
}

bool DrawEverySegment(TCanvas& Canvas, const TCurveView& Points, const TPixelMapping& Mapping) {
    TPolylinePen pen(Canvas);
    for (size_t i = 0; i < Points.size(); ++i) {
        TPixelPoint p;
        if (!MapPoint(Points[i], Mapping, p)) return false;
        pen(p);
    }
    return true;
}

bool DrawColumnExtremes(TCanvas& Canvas, const TCurveView& Points, const TPixelMapping& Mapping) {
    if (Canvas.Pen.Mode != TPenMode::pmCopy || Points.size() < 2) return DrawEverySegment(Canvas, Points, Mapping);
    if (DrawMonotoneColumns(Canvas, Points, Mapping)) return true;

    const std::size_t n = Points.size();
    const std::size_t chunks = (n + kScanChunk - 1) / kScanChunk;
    std::vector<TChunkScan> scans(chunks);
    ParallelFor(chunks, kScanChunk * kMapCost, [&](std::size_t c) {
        ScanChunk(Points, Mapping, c * kScanChunk, std::min(n, (c + 1) * kScanChunk), scans[c]);
    });

    // The runs in order; one that goes on into the next task's points is joined with its
    // continuation before it is drawn. The run the curve ends in is drawn point by point.
    TPolylinePen pen(Canvas);
    TColumnRun pending;
    bool havePending = false;
    bool failed = false;
    for (std::size_t c = 0; c < chunks; ++c) {
        TChunkScan& scan = scans[c];
        if (!scan.Mapped) {
            failed = true;
            break;
        }
        if (havePending && pending.Column == scan.Head.Column) {
            pending.Join(scan.Head);
        } else {
            if (havePending) pending.Extremes(pen);
            pending = scan.Head;
            havePending = true;
        }
        if (!scan.OneRun) {
            pending.Extremes(pen);
            if (scan.InnerEveryPoint) {
                if (scan.Tail.First > scan.Head.Last + 1)
                    pen.EveryPoint(Points, Mapping, scan.Head.Last + 1, scan.Tail.First - 1);
            } else {
                for (const TPixelPoint& p : scan.Inner) pen(p);
            }
            pending = scan.Tail;
        }
        std::vector<TPixelPoint>().swap(scan.Inner);
        if (scan.Failed) {
            failed = true;
            break;
        }
    }
    if (havePending) pen.EveryPoint(Points, Mapping, pending.First, pending.Last);
    return !failed;
}
