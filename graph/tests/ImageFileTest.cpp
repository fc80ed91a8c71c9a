// SPDX-License-Identifier: GPL-3.0-or-later
// The picture encoders: BMP bytes and a JPEG that libjpeg reads back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graph/ImageFile.h"
#include "graph/tests/JpegRead.h"

namespace {

// The input bytes 1 to 18 are all distinct, so a swapped channel, pixel or row shows up in the
// comparison. Three pixels take 9 bytes and are padded to 12, so two rows give 24 and the file is
// 54 + 24 = 78 bytes.
TEST(ImageFile, BmpIs24BitBottomUpWithPaddedRows) {
    const unsigned char rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const std::string bmp = imagefile::EncodeBmp24(rgb, 3, 2);
    const unsigned char expected[] = {
        'B',  'M', 0x4E, 0,  0,  0,  0,  0,  0,    0,    0x36, 0, 0,    0,  // file header: 78 bytes, pixels at 54
        0x28, 0,   0,    0,  3,  0,  0,  0,  2,    0,    0,    0, 1,    0,
        24,   0,  // 40-byte info header, 3 x 2, 24 bits
        0,    0,   0,    0,  24, 0,  0,  0,  0xC4, 0x0E, 0,    0, 0xC4, 0x0E,
        0,    0,                                                   // BI_RGB, 24 pixel bytes, 96 dpi
        0,    0,   0,    0,  0,  0,  0,  0,                        // no palette
        12,   11,  10,   15, 14, 13, 18, 17, 16,   0,    0,    0,  // bottom row first, BGR, padded
        3,    2,   1,    6,  5,  4,  9,  8,  7,    0,    0,    0,
    };
    // The explicit length matters: the bytes contain zeros, at which a plain C string conversion
    // would stop.
    EXPECT_EQ(bmp, std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST(ImageFile, JpegIsBaselineColorAndKeepsTheColors) {
    // Left half red-ish, right half blue-ish, 40 x 24.
    const int w = 40, h = 24;
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = x < w / 2 ? 200 : 20;
            p[1] = x < w / 2 ? 40 : 90;
            p[2] = x < w / 2 ? 60 : 220;
        }
    std::string jpeg;
    std::string error;
    // Fatal check, as everything below reads the encoded bytes.
    ASSERT_TRUE(imagefile::EncodeJpeg(rgb.data(), w, h, 90, jpeg, &error)) << error;
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);

    // The size passed here fixes the output buffer; a larger picture is not read into it.
    const TDecodedJpeg d = DecodeJpeg(jpeg, w, h);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, w);
    EXPECT_EQ(d.height, h);
    EXPECT_EQ(d.components, 3);
    // Taken from the header before RGB output is requested, so it is the stored color space.
    EXPECT_EQ(d.colorSpace, JCS_YCbCr);
    EXPECT_FALSE(d.progressive);
    // Not implied by the line above: extended sequential files are neither progressive nor
    // baseline.
    EXPECT_TRUE(d.baseline);
    // JPEG is lossy, so each channel may drift by up to 6.
    auto near = [](int a, int b) { return std::abs(a - b) <= 6; };
    // Columns 5 and 34 lie well away from the color edge at column 20, where compression blurs the
    // halves together. The offset here is (12 * 40 + 5) * 3 = 1455.
    const unsigned char* left = &d.rgb[(static_cast<size_t>(12) * w + 5) * 3];
    const unsigned char* right = &d.rgb[(static_cast<size_t>(12) * w + 34) * 3];
    EXPECT_TRUE(near(left[0], 200) && near(left[1], 40) && near(left[2], 60))
        << int(left[0]) << " " << int(left[1]) << " " << int(left[2]);
    EXPECT_TRUE(near(right[0], 20) && near(right[1], 90) && near(right[2], 220))
        << int(right[0]) << " " << int(right[1]) << " " << int(right[2]);
}

TEST(ImageFile, AnEncoderErrorIsReportedNotThrown) {
    const unsigned char rgb[3] = {0, 0, 0};
    std::string jpeg = "old";
    std::string error;
    EXPECT_FALSE(imagefile::EncodeJpeg(rgb, 0, 0, 90, jpeg, &error));
    EXPECT_FALSE(error.empty());
    // A failed call must leave the caller's previous output intact.
    EXPECT_EQ(jpeg, "old");
}

}  // namespace
