// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture files from 24-bit RGB rows: JPEG through libjpeg, the Windows bitmap (BMP) and
// PNG. All encode into memory; the caller writes the bytes.

#include <string>

namespace imagefile {

// rgb holds height rows of width * 3 bytes (red, green, blue), the top row first.
// JPEG: libjpeg's default parameters at the given quality with baseline tables, color,
// sequential. On an encoder error returns false with libjpeg's message in errorText.
bool EncodeJpeg(const unsigned char* rgb, int width, int height, int quality, std::string& bytes,
                std::string* errorText = nullptr);

// BMP: file header, BITMAPINFOHEADER, 24 bits per pixel, uncompressed, rows bottom-up and
// padded to 4 bytes, 96 dots per inch.
std::string EncodeBmp24(const unsigned char* rgb, int width, int height);

// PNG: lossless, 8 bits per channel RGB without alpha, 96 dots per inch. On an encoder
// error returns false with a description in errorText.
bool EncodePng(const unsigned char* rgb, int width, int height, std::string& bytes, std::string* errorText = nullptr);

}  // namespace imagefile
