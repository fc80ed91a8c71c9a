// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helper: decodes a JPEG held in memory with libjpeg and reports what the file says
// about itself (size, components, color space, progressive or sequential, baseline).

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

struct TDecodedJpeg {
    bool ok = false;
    std::string error;
    int width = 0, height = 0, components = 0;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    bool progressive = false;
    bool baseline = false;           // the frame marker is SOF0
    std::vector<unsigned char> rgb;  // width * height * 3, top row first
};

namespace jpegread_detail {
struct TErr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};
inline void ErrorExit(j_common_ptr c) {
    auto* e = reinterpret_cast<TErr*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}
// No C++ objects with destructors live in this frame (longjmp leaves it).
inline bool Decode(const unsigned char* data, unsigned long size, unsigned char* out, unsigned long outSize, int* info,
                   char* message) {
    jpeg_decompress_struct d;
    TErr err;
    d.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, data, size);
    jpeg_read_header(&d, TRUE);
    info[0] = static_cast<int>(d.image_width);
    info[1] = static_cast<int>(d.image_height);
    info[2] = d.num_components;
    info[3] = d.jpeg_color_space;
    info[4] = d.progressive_mode ? 1 : 0;
    d.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d);
    const unsigned long stride = d.output_width * 3ul;
    if (stride * d.output_height <= outSize) {
        while (d.output_scanline < d.output_height) {
            JSAMPROW row = out + stride * d.output_scanline;
            jpeg_read_scanlines(&d, &row, 1);
        }
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return true;
}
}  // namespace jpegread_detail

inline TDecodedJpeg DecodeJpeg(const std::string& bytes, int expectWidth, int expectHeight) {
    TDecodedJpeg r;
    r.rgb.assign(static_cast<size_t>(expectWidth) * expectHeight * 3, 0);
    int info[5] = {};
    char message[JMSG_LENGTH_MAX] = "";
    r.ok = jpegread_detail::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), r.rgb.data(),
                                   r.rgb.size(), info, message);
    r.error = message;
    r.width = info[0];
    r.height = info[1];
    r.components = info[2];
    r.colorSpace = static_cast<J_COLOR_SPACE>(info[3]);
    r.progressive = info[4] != 0;
    // Walk the markers up to the first scan: the frame header says which process it is.
    for (size_t i = 2; i + 3 < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) != 0xFF) break;
        const unsigned char marker = static_cast<unsigned char>(bytes[i + 1]);
        if (marker == 0xC0) r.baseline = true;
        if (marker == 0xDA) break;
        const size_t len = (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
        i += 2 + len;
    }
    return r;
}
