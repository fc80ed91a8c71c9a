// SPDX-License-Identifier: GPL-3.0-or-later
// GifFile: the animated GIF through giflib's sequential writer, into memory.

#include "graph/GifFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <unordered_map>

#include "graph/GraphTexts.h"
#include "platform/FileSave.h"

namespace giffile {

namespace {

constexpr int kMaxSide = 65535;    // the GIF's 16-bit sizes, delays and loop count
constexpr size_t kMaxExact = 256;  // colours of an exact palette
// The fixed cube of more colourful pictures: 6 levels of red, 7 of green, 6 of blue (Level
// knows these two counts).
constexpr int kCubeRed = 6, kCubeGreen = 7, kCubeBlue = 6;

// Level l of count spread evenly over 0 ... 255, rounded to a whole value.
int LevelValue(int level, int count) { return (level * 255 + (count - 1) / 2) / (count - 1); }

// For every value 0 ... 255 the nearest of the count levels (of two as near, the darker).
struct TLevels {
    // Holds level numbers, not colour values. With 7 levels the value 64 lies 21 from both 43
    // (level 1) and 85 (level 2); the strict comparison below keeps level 1.
    uint8_t of[256];
    explicit TLevels(int count) {
        for (int v = 0; v < 256; ++v) {
            int best = 0;
            for (int l = 1; l < count; ++l)
                if (std::abs(LevelValue(l, count) - v) < std::abs(LevelValue(best, count) - v)) best = l;
            of[v] = static_cast<uint8_t>(best);
        }
    }
};

// Both tables are built once, on the first call. Any count other than 7 reads the six-level table,
// so a change to the cube's sizes needs a change here too.
int Level(int value, int count) {
    static const TLevels six(6), seven(7);
    return (count == 7 ? seven : six).of[value];
}

struct TPalette {
    std::vector<QRgb> colours;                     // in palette order
    // Stays empty when cube is set, as the index is then computed from the colour.
    std::unordered_map<QRgb, uint8_t> exactIndex;  // colour -> index, for an exact palette
    bool cube = false;

    // An exact palette throws from at() for a colour it has not seen, so callers pass opaque
    // colours of the same frames. The cube index must follow the nesting in MakePalette, blue
    // fastest: pure red is (5 * 7 + 0) * 6 + 0 = 210, and the highest index, white, is 251, which
    // fits a byte.
    uint8_t IndexOf(QRgb c) const {
        if (!cube) return exactIndex.at(c);
        return static_cast<uint8_t>((Level(qRed(c), kCubeRed) * kCubeGreen + Level(qGreen(c), kCubeGreen)) * kCubeBlue +
                                    Level(qBlue(c), kCubeBlue));
    }
};

// The frames' colours (opaque RGB), exact while there are no more than 256 of them.
TPalette MakePalette(const std::vector<QImage>& frames) {
    // Scan lines are read as QRgb, so the frames must already be in a 32-bit format.
    TPalette p;
    std::vector<QRgb> seen;
    bool tooMany = false;
    // Serves only as a set of the colours met; the real indices are given after the sort.
    std::unordered_map<QRgb, uint8_t> index;
    for (const QImage& f : frames) {
        for (int y = 0; y < f.height() && !tooMany; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            QRgb last = 0;
            bool haveLast = false;
            for (int x = 0; x < f.width(); ++x) {
                // The alpha byte is forced to opaque, so pixels that differ only in it count as
                // one colour.
                const QRgb c = line[x] | 0xFF000000u;
                if (haveLast && c == last) continue;  // the graphs' runs of one colour
                last = c;
                haveLast = true;
                if (index.emplace(c, 0).second) {
                    seen.push_back(c);
                    // Tested after the push: 256 colours stay exact, the 257th switches to the
                    // cube. The break leaves only this row; the flag ends the other two loops.
                    if (seen.size() > kMaxExact) {
                        tooMany = true;
                        break;
                    }
                }
            }
        }
        if (tooMany) break;
    }
    if (tooMany) {
        p.cube = true;
        for (int r = 0; r < kCubeRed; ++r)
            for (int g = 0; g < kCubeGreen; ++g)
                for (int b = 0; b < kCubeBlue; ++b)
                    p.colours.push_back(
                        qRgb(LevelValue(r, kCubeRed), LevelValue(g, kCubeGreen), LevelValue(b, kCubeBlue)));
        return p;
    }
    // Sorted, so that the same pictures give the same bytes whatever their order of colours.
    std::sort(seen.begin(), seen.end());
    p.colours = seen;
    for (size_t i = 0; i < seen.size(); ++i) p.exactIndex.emplace(seen[i], static_cast<uint8_t>(i));
    return p;
}

// The encoder's output callback: UserData is the string passed to EGifOpen, and returning the full
// length reports success.
int WriteToString(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

bool Fail(std::string* errorText, const std::string& text) {
    if (errorText) *errorText = text;
    return false;
}

}  // namespace

// Checks the input, builds one palette for all frames, then writes header, loop extension and
// frames in the order the format needs. bytes is cleared first and filled only after a successful
// close, so it is empty after any failure.
bool EncodeGif(const std::vector<QImage>& frames, const TGifOptions& options, std::string& bytes,
               std::string* errorText) {
    bytes.clear();
    if (frames.empty()) return Fail(errorText, kMsgGifNoFrames);
    const int width = frames.front().width(), height = frames.front().height();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return Fail(errorText, kMsgGifFrameSize);
    // One screen size and one line buffer serve the whole animation, so each frame must match the
    // first.
    for (const QImage& f : frames)
        if (f.width() != width || f.height() != height) return Fail(errorText, kMsgGifFrameSize);
    if (options.DelayCentiseconds < 0 || options.DelayCentiseconds > kMaxSide) return Fail(errorText, kMsgGifDelay);
    if (options.LoopCount < 0 || options.LoopCount > kMaxSide) return Fail(errorText, kMsgGifLoops);

    // 32-bit pixels to read the colours from (the graphs' own format: no copy).
    std::vector<QImage> rgb;
    // A QImage copy shares its pixels, so frames already in a 32-bit format cost little here.
    rgb.reserve(frames.size());
    for (const QImage& f : frames)
        rgb.push_back(f.format() == QImage::Format_RGB32 || f.format() == QImage::Format_ARGB32
                          ? f
                          : f.convertToFormat(QImage::Format_RGB32));
    const TPalette palette = MakePalette(rgb);

    // The colour table's size is a power of two, at least 2.
    int tableSize = 2;
    while (tableSize < static_cast<int>(palette.colours.size())) tableSize *= 2;
    // Entries past the palette stay black and no pixel refers to them: 5 colours give a table of
    // 8, the cube's 252 a table of 256.
    std::vector<GifColorType> table(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.colours.size(); ++i)
        table[i] = GifColorType{static_cast<GifByteType>(qRed(palette.colours[i])),
                                static_cast<GifByteType>(qGreen(palette.colours[i])),
                                static_cast<GifByteType>(qBlue(palette.colours[i]))};

    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToString, &error);
    if (!gif) return Fail(errorText, std::string(kMsgGifEncoder) + GifErrorString(error));
    ColorMapObject* map = GifMakeMapObject(tableSize, table.data());
    const auto failed = [&]() {
        // The text is taken before the close, which releases gif.
        const std::string text = std::string(kMsgGifEncoder) + GifErrorString(gif->Error);
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        GifFreeMapObject(map);
        return Fail(errorText, text);
    };
    if (!map) return failed();
    // Must precede the screen descriptor, which writes the header; the extensions below belong to
    // GIF89a.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_ERROR) return failed();

    // The loop: the application extension "NETSCAPE2.0" with sub-block 1 and the count.
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The count goes low byte first: 300 becomes 44, 1. A count of 0 means endless looping.
    const GifByteType loops[] = {1, static_cast<GifByteType>(options.LoopCount & 0xFF),
                                 static_cast<GifByteType>(options.LoopCount >> 8)};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof kNetscape, kNetscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof loops, loops) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return failed();

    GraphicsControlBlock control{};
    // Each frame covers the whole screen, so the previous one can stay until it is painted over.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = options.DelayCentiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    EGifGCBToExtension(&control, controlBytes);

    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (const QImage& f : rgb) {
        // The control block applies to the image that follows it, so it is repeated before each
        // frame. The null map makes the frame use the global colour table.
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof controlBytes, controlBytes) == GIF_ERROR ||
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
            return failed();
        for (int y = 0; y < height; ++y) {
            const QRgb* pixels = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            QRgb last = 0;
            uint8_t lastIndex = 0;
            for (int x = 0; x < width; ++x) {
                // The same mask as in MakePalette; without it an exact lookup could miss.
                const QRgb c = pixels[x] | 0xFF000000u;
                // The index is looked up only where the colour changes, which spares a hash lookup
                // for each pixel of a run.
                if (x == 0 || c != last) {
                    last = c;
                    lastIndex = palette.IndexOf(c);
                }
                line[static_cast<size_t>(x)] = lastIndex;
            }
            if (EGifPutLine(gif, line.data(), width) == GIF_ERROR) return failed();
        }
    }
    // The encoder keeps its own copy of the map. From here on failed() must not be used, as the
    // close releases gif even when it fails.
    GifFreeMapObject(map);
    map = nullptr;
    // The close writes the file's trailer, so its result counts; the error comes through the
    // variable because gif is gone.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        return Fail(errorText, std::string(kMsgGifEncoder) + GifErrorString(error));
    bytes = std::move(out);
    return true;
}

bool WriteGifFile(const std::string& path, const std::vector<QImage>& frames, const TGifOptions& options,
                  std::string* errorText) {
    std::string bytes;
    // Encoding finishes in memory first, so a failure here leaves the file at path untouched.
    if (!EncodeGif(frames, options, bytes, errorText)) return false;
    return filesave::WriteFileReplacing(path, bytes, errorText);
}

}  // namespace giffile
