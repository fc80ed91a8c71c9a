// SPDX-License-Identifier: GPL-3.0-or-later
// Data files: any bytes load as a table or are refused with a message, never with a fault;
// a table loaded has N >= 2 finite values, one or two columns and, with X, Xb < Xe; a table
// refused is left as it was.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numtext/NumberText.h"
#include "source/DataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetDecimalSeparator((data[0] & 1) ? ',' : '.');
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    TDataTable t;
    t.N = -1;
    std::string message;
    const TDataLoad got = ReadDataText(bytes, "fuzz.txt", t, message);
    if (got == TDataLoad::Refused) {
        if (message.empty() || t.N != -1 || !t.Y.empty()) std::abort();
        return 0;
    }
    if (got != TDataLoad::Loaded) std::abort();
    if (t.N < 2 || t.Y.size() != static_cast<size_t>(t.N) || (t.Columns != 1 && t.Columns != 2)) std::abort();
    if (t.Columns == 2 && !(t.Xb < t.Xe)) std::abort();
    for (const Extended y : t.Y)
        if (!std::isfinite(y)) std::abort();
    return 0;
}
