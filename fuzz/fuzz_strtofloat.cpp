// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts: StrToFloat either refuses a text or gives a finite value; a value it gives
// reads back from its own FloatToStr text to within the 15 digits that text keeps (a
// denormal, which that text shows as 0, reads back as 0).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numtext/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetDecimalSeparator((data[0] & 1) ? ',' : '.');
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Extended v = 0;
    if (!TryStrToFloat(text, v)) return 0;
    if (!std::isfinite(v)) std::abort();
    const std::string shown = FloatToStr(v);
    Extended back = 0;
    if (!TryStrToFloat(shown, back)) {
        // 15 digits can round the largest values up past the range; nothing else fails.
        if (std::fabs(v) < 1e4931L) std::abort();
        return 0;
    }
    if (std::fabs(v) < LDBL_MIN) {
        // A denormal is shown as "0".
        if (back != 0) std::abort();
    } else if (std::fabs((back - v) / v) > 1e-14L) {
        std::abort();
    }
    (void)Format("%22.16f", v);
    (void)Format("%2.1e", v);
    return 0;
}
