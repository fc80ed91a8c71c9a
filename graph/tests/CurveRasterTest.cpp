// SPDX-License-Identifier: GPL-3.0-or-later
// Curves drawn from column extremes against the same curves drawn segment by segment, pixel
// for pixel: random and adversarial curves (spikes, flat runs, steps, values at and beyond
// the ends of the range, points without a pixel, curves that run back) of 2 to 10^6 points.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graph/CurveRaster.h"
#include "graph/GraphXY.h"
#include "graph/tests/GraphTestSupport.h"
#include "platform/Parallel.h"
#include "testing/ScriptedDialogs.h"

namespace {

using namespace graphtest;

// A reproducible stream of numbers in [0, 1), the same on every machine.
class TNumbers {
public:
    explicit TNumbers(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    Extended Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<Extended>(state_ >> 11) / 9007199254740992.0L;
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() * static_cast<Extended>(n)); }

private:
    std::uint64_t state_;
};

// The curves: point i of n at X = i (the X range 0 .. n - 1 fills the columns), Y mostly in
// [0, 1] (the Y range fills the rows), each shape pushing on another part of the rule.
using TShape = std::function<TGraphArr(std::size_t n, TNumbers& r)>;

TGraphArr Indexed(std::size_t n, const std::function<Extended(std::size_t)>& y) {
    TGraphArr a(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = {static_cast<Extended>(i), y(i)};
    return a;
}

const Extended kInf = HUGE_VALL;

struct TCurveCase {
    const char* name;
    TShape shape;
    std::size_t largest = 1000000;  // the largest N drawn
};

const TCurveCase kShapes[] = {
    {"noise", [](std::size_t n, TNumbers& r) { return Indexed(n, [&](std::size_t) { return r.Next(); }); }, 100003},
    {"random walk",
     [](std::size_t n, TNumbers& r) {
         Extended y = 0.5L;
         return Indexed(n, [&](std::size_t) { return y = std::fmin(1, std::fmax(0, y + (r.Next() - 0.5L) * 0.02L)); });
     }},
    {"spikes up and down from a flat line, also at both ends",
     [](std::size_t n, TNumbers& r) {
         return Indexed(n, [&, n](std::size_t i) -> Extended {
             if (i == 0 || i + 1 == n) return i == 0 ? 1 : 0;
             const std::size_t k = r.Below(997);
             return k == 0 ? 1 : k == 1 ? 0 : 0.5L;
         });
     }},
    {"flat runs with jumps",
     [](std::size_t n, TNumbers& r) {
         Extended y = 0.25L;
         return Indexed(n, [&](std::size_t) { return r.Below(4001) == 0 ? (y = r.Next()) : y; });
     }},
    {"steps",
     [](std::size_t n, TNumbers&) {
         return Indexed(n, [n](std::size_t i) { return std::floor(8.0L * static_cast<Extended>(i) / n) / 8; });
     }},
    {"ends of the range and far beyond the picture",
     [](std::size_t n, TNumbers& r) {
         return Indexed(n, [&](std::size_t) -> Extended {
             switch (r.Below(6)) {
             case 0: return 0;
             case 1: return 1;
             case 2: return 1e9L;
             case 3: return -1e12L;
             case 4: return std::nextafter(1.0L, 2.0L);
             default: return -std::nextafter(0.0L, 1.0L);
             }
         });
     },
     100003},
    {"a point without a pixel in the middle",
     [](std::size_t n, TNumbers& r) {
         return Indexed(n, [&, n](std::size_t i) { return i == n / 2 ? kInf : r.Next(); });
     }},
    {"not a number in the middle",
     [](std::size_t n, TNumbers& r) {
         return Indexed(n, [&, n](std::size_t i) { return i == n / 3 ? std::numeric_limits<Extended>::quiet_NaN() : r.Next(); });
     }},
    {"X never falling, with equal neighbours and gaps of empty columns",
     [](std::size_t n, TNumbers& r) {
         TGraphArr a(n);
         Extended x = 0;
         for (std::size_t i = 0; i < n; ++i) {
             const std::size_t k = r.Below(2000);
             x += k == 0 ? static_cast<Extended>(n) / 40 : k < 700 ? 0 : r.Next();
             a[i] = {x, r.Below(50) == 0 ? r.Next() : 0.5L + (r.Next() - 0.5L) * 0.01L};
         }
         for (TGraphPoint& p : a) p.X = p.X / x * static_cast<Extended>(n - 1);
         return a;
     }},
    {"a point beyond 64-bit pixels at the end",
     [](std::size_t n, TNumbers& r) {
         return Indexed(n, [&, n](std::size_t i) { return i + 1 == n ? 1e30L : r.Next(); });
     }},
    {"X at random, joined in array order",
     [](std::size_t n, TNumbers& r) {
         TGraphArr a(n);
         for (TGraphPoint& p : a) p = {r.Next() * static_cast<Extended>(n - 1), r.Next()};
         return a;
     },
     100003},
    {"X running back",
     [](std::size_t n, TNumbers& r) {
         TGraphArr a(n);
         for (std::size_t i = 0; i < n; ++i) a[i] = {static_cast<Extended>(n - 1 - i), r.Next()};
         return a;
     }},
    {"X jittering over a few columns, Y over a few rows",
     [](std::size_t n, TNumbers& r) {
         TGraphArr a(n);
         for (std::size_t i = 0; i < n; ++i)
             a[i] = {static_cast<Extended>(i / 64 + r.Below(3)) * static_cast<Extended>(n - 1) / 556,
                     static_cast<Extended>(r.Below(4)) / 500};
         return a;
     },
     100003},
    {"every point in one column",
     [](std::size_t n, TNumbers& r) {
         TGraphArr a(n);
         for (TGraphPoint& p : a) p = {static_cast<Extended>(n - 1) / 2, r.Next()};
         return a;
     },
     100003},
    {"a last column whose last point is its highest, reached earlier too",
     [](std::size_t n, TNumbers& r) {
         const Extended last = static_cast<Extended>(n - 1);
         TGraphArr a = Indexed(n, [&](std::size_t) { return r.Next(); });
         const Extended tail[] = {0, 1, 0.5L, 1};
         for (std::size_t k = n < 4 ? 4 - n : 0; k < 4; ++k) a[n - 4 + k] = {last, tail[k]};
         return a;
     }},
    {"a last column whose last point is its lowest, reached only there",
     [](std::size_t n, TNumbers& r) {
         const Extended last = static_cast<Extended>(n - 1);
         TGraphArr a = Indexed(n, [&](std::size_t) { return 0.25L + r.Next() / 2; });
         const Extended tail[] = {0.5L, 0.75L, 0.5L, 0};
         for (std::size_t k = n < 4 ? 4 - n : 0; k < 4; ++k) a[n - 4 + k] = {last, tail[k]};
         return a;
     }},
};

const std::size_t kSizes[] = {2, 3, 5, 556, 557, 558, 1000, 8191, 8193, 24577, 100003, 1000000};

TPixelMapping MappingFor(std::size_t n) {
    return {0, static_cast<Extended>(W - 1) / static_cast<Extended>(n - 1), 0, H - 1, H};
}

// A bitmap with some ink on it, as a picture with a grid has.
QImage StartPicture(int width, int height) {
    QImage image = MakeCanvasBitmap(width, height);
    TCanvas canvas(image);
    canvas.Pen.Color = RGB(128, 128, 128);
    for (int x = 0; x < width; x += 50) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, height);
    }
    return image;
}

struct TDrawn {
    QImage image;
    bool result = false;
    TPenPos pen;
};

TDrawn Draw(const TGraphArr& points, const TPixelMapping& mapping, TPenMode mode, bool extremes, int width = W,
            int height = H) {
    TDrawn d;
    d.image = StartPicture(width, height);
    TCanvas canvas(d.image);
    canvas.Pen.Color = RGB(0, 127, 0);
    canvas.Pen.Mode = mode;
    canvas.MoveTo(-7, -7);
    d.result = extremes ? DrawColumnExtremes(canvas, points, mapping) : DrawEverySegment(canvas, points, mapping);
    d.pen = canvas.PenPos();
    return d;
}

// The first pixel where two pictures differ, as text, or "" when they are the same.
std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    if (a == b) return {};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

void ExpectSamePicture(const TGraphArr& points, const TPixelMapping& mapping, TPenMode mode, const std::string& what,
                       int width = W, int height = H) {
    const TDrawn every = Draw(points, mapping, mode, false, width, height);
    const TDrawn extremes = Draw(points, mapping, mode, true, width, height);
    EXPECT_EQ(FirstDifference(every.image, extremes.image), "") << what;
    EXPECT_EQ(every.result, extremes.result) << what;
    EXPECT_EQ(every.pen.X, extremes.pen.X) << what;
    EXPECT_EQ(every.pen.Y, extremes.pen.Y) << what;
}

class ThreadCountGuard {
public:
    explicit ThreadCountGuard(int count) : saved_(ThreadCount()) { SetThreadCount(count); }
    ~ThreadCountGuard() { SetThreadCount(saved_); }

private:
    int saved_;
};

// Value to pixel: the nearest integer with halves to even, the row counted from the bottom,
// and no pixel for a value that is not finite or whose nearest integer needs more than 64
// bits (also after the row's subtraction).
TEST(CurveRasterTest, PointsMapToTheNearestPixelWithHalvesToEven) {
    const Extended two63 = 9223372036854775808.0L, two62 = 4611686018427387904.0L;
    struct TCase {
        Extended x, y;
        bool mapped;
        std::int64_t column, row;  // with XScale = YScale = 1, XLow = YLow = 0, Rows = 11
    } cases[] = {
        {2.5L, 2.5L, true, 2, 8},
        {3.5L, -3.5L, true, 4, 14},
        {-2.5L, 0.5L, true, -2, 10},
        {-0.5L, 1.5L, true, 0, 8},
        {std::nextafter(0.5L, 0.0L), std::nextafter(0.5L, 1.0L), true, 0, 9},
        {two62 - 0.5L, -(two62 - 0.5L), true, 4611686018427387904, 4611686018427387914},
        {two62 + 2, -two62, true, 4611686018427387906, 4611686018427387914},
        {two63 - 1024, 10, true, 9223372036854774784, 0},
        {-two63, 0, true, INT64_MIN, 10},
        {two63, 0, false, 0, 0},
        {0, -two63 + 1024, true, 0, 9223372036854774794},
        {0, -two63, false, 0, 0},  // row 10 + 2^63 does not fit
        {0, two63 - 1024, true, 0, -9223372036854774774},
        {kInf, 0, false, 0, 0},
        {0, -kInf, false, 0, 0},
        {std::nanl(""), 0, false, 0, 0},
        {1e30L, 0, false, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<double>(c.x)) + ", " + std::to_string(static_cast<double>(c.y)));
        TPixelPoint p{-1, -1};
        ASSERT_EQ(MapPoint({c.x, c.y}, {0, 1, 0, 1, 11}, p), c.mapped);
        if (!c.mapped) continue;
        EXPECT_EQ(p.X, c.column);
        EXPECT_EQ(p.Y, c.row);
    }
    // Without a scale a coordinate maps to 0, whatever its value.
    TPixelPoint p;
    ASSERT_TRUE(MapPoint({kInf, 7}, {0, 0, 0, 0, 11}, p));
    EXPECT_EQ(p.X, 0);
    EXPECT_EQ(p.Y, 0);
}

TEST(CurveRasterTest, ColumnExtremesPaintTheSamePixelsAsEverySegment) {
    for (const TCurveCase& c : kShapes) {
        for (std::size_t n : kSizes) {
            if (n > c.largest) continue;
            TNumbers r(n);
            const TGraphArr points = c.shape(n, r);
            ExpectSamePicture(points, MappingFor(n), TPenMode::pmCopy, std::string(c.name) + ", N = " + std::to_string(n));
        }
    }
}

// Curves over a handful of pixels: short ones meet every order of first, last, lowest and
// highest point in a column, long ones have runs that go on across the scan's tasks.
TEST(CurveRasterTest, ShortCurvesOverFewPixelsPaintTheSamePixels) {
    TNumbers r(7);
    for (int trial = 0; trial < 4000; ++trial) {
        const std::size_t n = 2 + r.Below(trial < 3000 ? 12 : 20000);
        const std::size_t columns = 1 + r.Below(4), rows = 1 + r.Below(5);
        TGraphArr points(n);
        for (TGraphPoint& p : points)
            p = {static_cast<Extended>(r.Below(columns)) * 5, static_cast<Extended>(r.Below(rows)) * 4};
        const TPixelMapping mapping{0, 1, 0, 1, 16};
        ExpectSamePicture(points, mapping, TPenMode::pmCopy, "trial " + std::to_string(trial), 20, 16);
        if (HasFailure()) return;
    }
}

// Any other pen mode paints a pixel reached twice differently: every segment is drawn.
TEST(CurveRasterTest, OtherPenModesDrawEverySegment) {
    for (TPenMode mode : {TPenMode::pmNotXor, TPenMode::pmXor}) {
        TNumbers r(3);
        const TGraphArr points = kShapes[0].shape(20000, r);
        ExpectSamePicture(points, MappingFor(20000), mode, "mode " + std::to_string(static_cast<int>(mode)));
    }
}

TEST(CurveRasterTest, PictureIsTheSameOnOneThreadAndOnEveryCore) {
    TNumbers r(11);
    const TGraphArr points = kShapes[1].shape(300001, r);
    QImage one, every;
    {
        const ThreadCountGuard threads(1);
        one = Draw(points, MappingFor(points.size()), TPenMode::pmCopy, true).image;
    }
    {
        const ThreadCountGuard threads(0);
        every = Draw(points, MappingFor(points.size()), TPenMode::pmCopy, true).image;
    }
    EXPECT_EQ(FirstDifference(one, every), "");
}

// The graph itself: a curve of more points than columns, drawn by PlotCurve on its grid and
// by DrawCurve over it, is the picture of every segment with the graph's own mapping.
TEST(CurveRasterTest, GraphDrawsLongCurvesWithTheSamePixels) {
    TScriptedDialogs dialogs;
    QWidget host;
    host.setFixedSize(577, 545);
    TGraphXY graph(&host);
    const std::size_t n = 200001;
    TGraphArr table(n), series(n);
    TNumbers r(5);
    for (std::size_t i = 0; i < n; ++i) {
        const Extended x = -1 + 2 * static_cast<Extended>(i) / (n - 1);
        table[i] = {x, std::sin(7 * x) + (i % 1009 == 0 ? 0.5L : 0)};
        series[i] = {x, table[i].Y + (r.Next() - 0.5L) * 0.05L};
    }
    graph.ClearGraph();
    const QImage frameOnly = [&] {
        graph.FitScales(table);
        return graph.Bitmap().copy();
    }();
    graph.PlotCurve(table, kGreenColor);
    graph.DrawCurve(series, kBlueColor);

    QImage expected = frameOnly;
    TCanvas canvas(expected);
    const TPixelMapping mapping{graph.XLow(), graph.XScale(), graph.YLow(), graph.YScale(), graph.BitmapHeight()};
    canvas.Pen.Color = kGreenColor;
    ASSERT_TRUE(DrawEverySegment(canvas, table, mapping));
    canvas.Pen.Color = kBlueColor;
    ASSERT_TRUE(DrawEverySegment(canvas, series, mapping));
    EXPECT_EQ(FirstDifference(graph.Bitmap(), expected), "");
    EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
