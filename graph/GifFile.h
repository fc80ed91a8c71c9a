// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GifFile: an animated GIF (GIF89a, through Debian's giflib) from a sequence of pictures of
// one size, each shown for the same delay, looping. The palette is one for the whole file,
// made of the frames' own colours: exact where they are 256 or fewer (the graphs draw with a
// handful), else the fixed cube of 6 x 7 x 6 levels of red, green and blue, each pixel taking
// the nearest level of each (of two as near, the darker). Every frame is a whole picture (no
// transparency, disposal "leave in place").

#include <QImage>
#include <string>
#include <vector>

namespace giffile {

struct TGifOptions {
    int DelayCentiseconds = 50;  // each frame's delay, 0 ... 65535 hundredths of a second
    int LoopCount = 0;           // how often the viewer repeats the sequence; 0 for ever (0 ... 65535)
};

// Encodes the frames into the bytes of a GIF file. On refused input (no frames, frames of
// different sizes or wider or taller than 65535, options out of range) or an encoder error
// returns false with the reason in errorText (the texts of GraphTexts.h) and bytes empty.
bool EncodeGif(const std::vector<QImage>& frames, const TGifOptions& options, std::string& bytes,
               std::string* errorText = nullptr);

// Encodes the frames and saves them as path through filesave::WriteFileReplacing: an existing
// file is replaced only once the new one is complete, and nothing is written when encoding
// fails. False with the reason in errorText.
bool WriteGifFile(const std::string& path, const std::vector<QImage>& frames, const TGifOptions& options,
                  std::string* errorText = nullptr);

}  // namespace giffile
