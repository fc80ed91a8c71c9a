// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 codec: every byte string survives the trip to UTF-8 and back, and any
// UTF-8 (or broken UTF-8) input encodes without a fault, to one byte per character.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (textfile::Utf8ToCp1251(textfile::Cp1251ToUtf8(bytes)) != bytes) std::abort();
    const std::string encoded = textfile::Utf8ToCp1251(bytes);
    if (encoded.size() > bytes.size()) std::abort();
    // Splitting into lines never yields a line break inside a line.
    for (const auto& line : textfile::SplitLines(bytes))
        if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) std::abort();
    return 0;
}
