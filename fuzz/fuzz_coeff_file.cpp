// SPDX-License-Identifier: GPL-3.0-or-later
// Coefficient files: any bytes load as a list of texts without a fault; the list saved
// again and loaded once more is the same list (the file's line-break style may change).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "poly/Polynomial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TCoeffTexts list = CoefficientsFromFileBytes(bytes);
    const std::string saved = CoefficientsToFileBytes(list);
    if (CoefficientsFromFileBytes(saved) != list) std::abort();
    // The texts then go through the number reading, as the run does.
    TD1ArrA coeffs;
    ListToCoefficients(list, coeffs);
    if (coeffs.size() != list.size()) std::abort();
    return 0;
}
