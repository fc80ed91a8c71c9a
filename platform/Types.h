// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared value types of the program: the 80-bit real and the number arrays.

#include <limits>
#include <vector>

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit x87 real with a 64-bit significand");

using TD1ArrA = std::vector<Extended>;    // coefficients: element i is Ci
using TD1ArrExt = std::vector<Extended>;  // the sample values of a run
