// SPDX-License-Identifier: GPL-3.0-or-later
// The animated GIF: read back by giflib, frame by frame and pixel by pixel.
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graph/GifFile.h"
#include "testing/TempDir.h"
#include "testing/expected/GraphTexts.h"

namespace {

// A file read whole by giflib.
struct TGifRead {
    // Set by Slurp once DGifOpen succeeds; the destructor closes it, also when decoding fails
    // later.
    GifFileType* gif = nullptr;
    std::string bytes;
    // Read position in bytes, advanced by ReadFromString and never beyond bytes.size().
    size_t at = 0;
    ~TGifRead() {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

// giflib's read callback: UserData is the TGifRead that Slurp passed to DGifOpen. At the end of
// the data it returns fewer bytes than asked for, possibly 0, which giflib takes as a read error
// for a truncated file.
int ReadFromString(GifFileType* gif, GifByteType* data, int length) {
    TGifRead* r = static_cast<TGifRead*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(length), r->bytes.size() - r->at);
    std::memcpy(data, r->bytes.data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
}

// Decodes all frames at once. The reader lives on the heap because giflib keeps its address in
// UserData, which must stay valid while the unique_ptr is moved to the caller. On failure it
// records a test failure and returns null, so callers must check before using the result.
std::unique_ptr<TGifRead> Slurp(const std::string& bytes) {
    auto r = std::make_unique<TGifRead>();
    r->bytes = bytes;
    int error = 0;
    r->gif = DGifOpen(r.get(), ReadFromString, &error);
    if (!r->gif) {
        ADD_FAILURE() << "DGifOpen: " << GifErrorString(error);
        return nullptr;
    }
    if (DGifSlurp(r->gif) != GIF_OK) {
        ADD_FAILURE() << "DGifSlurp: " << GifErrorString(r->gif->Error);
        return nullptr;
    }
    return r;
}

// Frame k of three: a graph-like picture, a white field with a grid, an axis and a curve
// whose colour and position change with k.
QImage Frame(int k, int w = 61, int h = 43) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(192, 192, 192));
    for (int x = 0; x < w; x += 10) p.drawLine(x, 0, x, h - 1);
    p.setPen(Qt::black);
    p.drawLine(0, h / 2, w - 1, h / 2);
    p.setPen(QColor(255, 40 * k, 0));
    // The modulo wraps the curve at the bottom edge: with k = 1 and h = 43, x = 19 gives row 41
    // and x = 20 gives 43 % 43 = row 0.
    for (int x = 0; x < w; ++x) p.drawPoint(x, (x * (k + 1) + 3 * k) % h);
    return img;
}

// The colour of pixel (x, y) of frame i as the file holds it.
QRgb PixelOf(const GifFileType* gif, int i, int x, int y) {
    const SavedImage& s = gif->SavedImages[i];
    // A frame's own colour table takes precedence over the global one. The raster holds one table
    // index per pixel, row after row in the frame's width; the result is opaque, as qRgb sets
    // alpha to 255.
    const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
    const GifColorType c = map->Colors[s.RasterBits[y * s.ImageDesc.Width + x]];
    return qRgb(c.Red, c.Green, c.Blue);
}

// The application extension "NETSCAPE2.0" and the loop count it gives, -1 without it.
int LoopCountOf(const GifFileType* gif) {
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        // giflib keeps the loop count as a separate block after the one with the name, so the scan
        // stops one short of the end to let e + 1 exist.
        for (int e = 0; e + 1 < s.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = s.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock& sub = s.ExtensionBlocks[e + 1];
                // The data block must be 3 bytes starting with 1; anything else gives -2, which
                // keeps a malformed block apart from a missing one.
                if (sub.ByteCount != 3 || sub.Bytes[0] != 1) return -2;
                // Low byte first: 3 is stored as 3, 0 and 65535 as 255, 255.
                return sub.Bytes[1] | (sub.Bytes[2] << 8);
            }
        }
    }
    return -1;
}

}  // namespace

TEST(GifFile, ThreeFramesReadBackPixelForPixelWithTheirDelayAndLoop) {
    const std::vector<QImage> frames{Frame(0), Frame(1), Frame(2)};
    TTempDir dir;
    const std::string path = dir.File("series.gif");
    std::string error;
    struct TCase {
        int delay, loops;
    };
    // Covers the ends of the accepted range: 0 loops, which players take as endless, and 65535 for
    // both values, one below what the refusal test rejects. Every case writes to the same path, so
    // the later ones also replace an existing file.
    for (const TCase& c : {TCase{50, 0}, TCase{7, 3}, TCase{65535, 65535}}) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + ", loops " + std::to_string(c.loops));
        ASSERT_TRUE(giffile::WriteGifFile(path, frames, {c.delay, c.loops}, &error)) << error;
        const std::string bytes = ReadAllBytes(path);
        ASSERT_EQ(bytes.substr(0, 6), "GIF89a");
        const auto read = Slurp(bytes);
        ASSERT_TRUE(read);
        const GifFileType* gif = read->gif;
        ASSERT_EQ(gif->ImageCount, 3);
        EXPECT_EQ(gif->SWidth, 61);
        EXPECT_EQ(gif->SHeight, 43);
        EXPECT_EQ(LoopCountOf(gif), c.loops);
        for (int i = 0; i < 3; ++i) {
            const SavedImage& s = gif->SavedImages[i];
            EXPECT_EQ(s.ImageDesc.Left, 0);
            EXPECT_EQ(s.ImageDesc.Top, 0);
            ASSERT_EQ(s.ImageDesc.Width, 61);
            ASSERT_EQ(s.ImageDesc.Height, 43);
            GraphicsControlBlock gcb{};
            // Fails when the frame has no graphics control block, so a missing delay is not
            // mistaken for the zeros in gcb.
            ASSERT_EQ(DGifSavedExtensionToGCB(read->gif, i, &gcb), GIF_OK);
            EXPECT_EQ(gcb.DelayTime, c.delay);
            EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
            EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
            // Mismatches are counted so that a bad frame reports one number and not up to 2623
            // separate failures. The alpha bits are set in the expected pixel because PixelOf
            // returns opaque colours.
            int wrong = 0;
            for (int y = 0; y < 43; ++y)
                for (int x = 0; x < 61; ++x)
                    if (PixelOf(gif, i, x, y) != (frames[static_cast<size_t>(i)].pixel(x, y) | 0xFF000000u)) ++wrong;
            EXPECT_EQ(wrong, 0) << "frame " << i;
        }
        // Few colours: white, grey, black and three reds, in a table of 8.
        EXPECT_EQ(gif->SColorMap->ColorCount, 8);
    }
}

// More than 256 colours: each pixel takes the nearest of 6 levels of red, 7 of green and 6
// of blue.
TEST(GifFile, ManyColoursTakeTheNearestOfTheFixedCube) {
    QImage img(64, 32, QImage::Format_RGB32);
    // Red and green alone identify x and y, so all 2048 pixels differ in colour, far more than a
    // table of 256 can hold.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) img.setPixel(x, y, qRgb(x * 4, y * 8, (x * 7 + y * 3) % 256));
    std::string bytes, error;
    ASSERT_TRUE(giffile::EncodeGif({img}, {}, bytes, &error)) << error;
    const auto read = Slurp(bytes);
    ASSERT_TRUE(read);
    // The cube has 6 * 7 * 6 = 252 colours; GIF tables have power-of-two sizes, hence 256.
    EXPECT_EQ(read->gif->SColorMap->ColorCount, 256);
    // The levels of a channel with 6 steps: 0, 51, 102, 153, 204, 255; with 7: 0, 43, 85, 128, 170, 213, 255.
    const auto nearest = [](int v, std::vector<int> levels) {
        // The strict comparison lets the lower level win a tie. This matters for green 64 in row
        // 8, which is 21 away from both 43 and 85 and is expected as 43.
        int best = levels[0];
        for (int l : levels)
            if (std::abs(l - v) < std::abs(best - v)) best = l;
        return best;
    };
    const std::vector<int> six{0, 51, 102, 153, 204, 255}, seven{0, 43, 85, 128, 170, 213, 255};
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb c = img.pixel(x, y);
            // For example pixel (10, 8) is 40, 64, 94 and must come back as 51, 43, 102.
            const QRgb want = qRgb(nearest(qRed(c), six), nearest(qGreen(c), seven), nearest(qBlue(c), six));
            if (PixelOf(read->gif, 0, x, y) != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// Puts a known file at the target first, so that a refused call that truncated or replaced it
// would show. Each case breaks one rule and expects that rule's own message.
TEST(GifFile, RefusedInputWritesNothingAndKeepsTheOldFile) {
    TTempDir dir;
    const std::string path = dir.File("old.gif");
    WriteAllBytes(path, "old contents");
    struct TCase {
        std::vector<QImage> frames;
        giffile::TGifOptions options;
        std::string message;
    };
    // The frame cases are an empty list, a second frame one pixel narrower than the first, and a
    // null image. Delay and loops are each tried just outside both ends of 0 to 65535.
    const TCase cases[] = {
        {{}, {}, expected::kGifNoFrames},
        {{Frame(0), Frame(1, 60, 43)}, {}, expected::kGifFrameSize},
        {{QImage()}, {}, expected::kGifFrameSize},
        {{Frame(0)}, {-1, 0}, expected::kGifDelay},
        {{Frame(0)}, {65536, 0}, expected::kGifDelay},
        {{Frame(0)}, {10, -1}, expected::kGifLoops},
        {{Frame(0)}, {10, 65536}, expected::kGifLoops},
    };
    for (const TCase& c : cases) {
        std::string error;
        EXPECT_FALSE(giffile::WriteGifFile(path, c.frames, c.options, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(ReadAllBytes(path), "old contents");
    }
    // A folder that is not there: the system's reason.
    std::string error;
    // The input is valid here, so the failure comes from opening the file, and the text is the
    // system's own message.
    EXPECT_FALSE(giffile::WriteGifFile(dir.File("none/a.gif"), {Frame(0)}, {}, &error));
    EXPECT_EQ(error, "No such file or directory");
}
