// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared value types of the program: the number arrays of the coefficients and the samples
// (the real itself is in platform/Extended.h).

#include <vector>

#include "platform/Extended.h"

using TD1ArrA = std::vector<Extended>;    // coefficients: element i is Ci
using TD1ArrExt = std::vector<Extended>;  // the sample values of a run
