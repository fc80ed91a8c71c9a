// SPDX-License-Identifier: GPL-3.0-or-later
// Formulas F(X): any text is read or refused with a message, never with a fault, within the
// limits of length and nesting; a formula read is evaluated at a few points, each value
// finite or a fault, and read again from its own text to the same program.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numtext/NumberText.h"
#include "source/Formula.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetDecimalSeparator((data[0] & 1) ? ',' : '.');
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    TFormula f;
    std::string message;
    size_t position = 0;
    if (!f.Compile(text, message, &position)) {
        if (message.empty() || !f.Empty()) std::abort();
        if (position > text.size() + 1) std::abort();
        return 0;
    }
    if (f.Empty() || f.Text() != text) std::abort();
    for (const Extended x : {0.0L, -1.0L, 0.5L, 3.0L, 1e300L}) {
        Extended y = 0;
        if (f.Value(x, y) && !std::isfinite(y)) std::abort();
    }
    TFormula again;
    if (!again.Compile(f.Text(), message) || again.Program().size() != f.Program().size()) std::abort();
    return 0;
}
