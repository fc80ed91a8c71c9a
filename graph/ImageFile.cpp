// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/ImageFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace imagefile {
namespace {

// The resolution written into BMP and PNG files: 96 dots per inch.
constexpr int kDotsPerMeter = 3780;

// Lets the error callback get from libjpeg's error pointer to the jump target and the message. pub
// must stay the first member, because JpegErrorExit casts the jpeg_error_mgr pointer back to the
// whole struct.
struct TJpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's error exit: keep the message and leave the encoder by longjmp (the encoding
// frame below holds no C++ objects, so nothing is skipped).
void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // libjpeg requires that error_exit does not return to it. The jump lands at the setjmp in
    // CompressRows, with the value 1 selecting its failure branch.
    std::longjmp(err->jump, 1);
}

// Replaces the default output_message, which prints to stderr, so warnings during encoding are
// dropped.
void JpegSilentMessage(j_common_ptr) {}

// Compresses into a buffer that libjpeg allocates with malloc; *out is set (and must be
// freed by the caller) also when the encoding fails. Returns false with message filled.
bool CompressRows(const unsigned char* rgb, int width, int height, int quality, unsigned char** out,
                  unsigned long* outSize, char* message) {
    jpeg_compress_struct cinfo;
    TJpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    // The error manager has to be in place before jpeg_create_compress, which can itself report an
    // error and keeps this pointer. jpeg_std_error fills in all default callbacks, so the two
    // overrides must follow it.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.output_message = JpegSilentMessage;
    err.message[0] = '\0';
    *out = nullptr;
    *outSize = 0;
    // setjmp returns 0 on the direct call and the encoding goes on below; after a longjmp it
    // returns 1 and this branch cleans up. It must precede the first libjpeg call that can fail,
    // otherwise err.jump would be unset when JpegErrorExit uses it.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::memcpy(message, err.message, JMSG_LENGTH_MAX);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes afterwards
    // because the defaults also set quantization tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the source
    // row. The const_cast only satisfies the library's signature; the row is read, not changed.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the remaining data and stores the final pointer and length through out and outSize,
    // so neither is meaningful earlier. Destroying the compressor leaves that buffer to the
    // caller.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

void Put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Least significant byte first whatever the machine's byte order: 54 becomes 36 00 00 00 in hex.
// Bits of v above the 32nd are not written.
void Put32(std::string& s, unsigned long v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// Copies the finished buffer into bytes only on success; after a failure bytes keeps its former
// contents, unlike in EncodePng. message is filled only on failure, so it is read only then.
bool EncodeJpeg(const unsigned char* rgb, int width, int height, int quality, std::string& bytes,
                std::string* errorText) {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX];
    const bool ok = CompressRows(rgb, width, height, quality, &buffer, &size, message);
    if (ok) bytes.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    if (!ok && errorText) *errorText = message;
    return ok;
}

std::string EncodeBmp24(const unsigned char* rgb, int width, int height) {
    constexpr unsigned kHeaderSize = 14 + 40;
    // Rounds the row up to a multiple of 4. Width 61 gives 183 bytes, and 186 with the low two
    // bits cleared is 184, one byte of padding; width 4 gives 12 and needs none.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(height);

    std::string s;
    s.reserve(kHeaderSize + imageBytes);
    // BITMAPFILEHEADER
    s += "BM";
    Put32(s, kHeaderSize + imageBytes);
    Put16(s, 0);
    Put16(s, 0);
    // Offset of the pixels: they follow the two headers directly, as 24-bit rows need no palette.
    Put32(s, kHeaderSize);
    // BITMAPINFOHEADER: positive height, rows bottom-up; BI_RGB
    Put32(s, 40);
    Put32(s, static_cast<unsigned long>(width));
    Put32(s, static_cast<unsigned long>(height));
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, imageBytes);
    Put32(s, kDotsPerMeter);
    Put32(s, kDotsPerMeter);
    Put32(s, 0);
    Put32(s, 0);

    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // The source has its top row first and the file its bottom row first, so the rows are walked
    // backwards. Each pixel is also turned from red, green, blue into blue, green, red.
    for (int row = height - 1; row >= 0; --row) {
        const unsigned char* p = rgb + stride * static_cast<std::size_t>(row);
        for (int x = 0; x < width; ++x, p += 3) {
            s.push_back(static_cast<char>(p[2]));
            s.push_back(static_cast<char>(p[1]));
            s.push_back(static_cast<char>(p[0]));
        }
        s.append(rowBytes - stride, '\0');
    }
    return s;
}

// Passes the row length to QImage explicitly, because rows of width * 3 bytes need not have the
// 4-byte alignment QImage assumes otherwise. bytes is emptied first and so stays empty when
// writing fails.
bool EncodePng(const unsigned char* rgb, int width, int height, std::string& bytes, std::string* errorText) {
    bytes.clear();
    // The rows are borrowed by the first image; the copy owns its pixels and the resolution.
    const QImage rows(rgb, width, height, static_cast<qsizetype>(width) * 3, QImage::Format_RGB888);
    QImage withResolution = rows.copy();
    withResolution.setDotsPerMeterX(kDotsPerMeter);
    withResolution.setDotsPerMeterY(kDotsPerMeter);
    QByteArray data;
    // The buffer writes into data, so data must be declared before it and outlive it and the
    // writer.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(withResolution)) {
        if (errorText) *errorText = writer.errorString().toStdString();
        return false;
    }
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}

}  // namespace imagefile
