// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Extended: the program's real number, the 80-bit x87 extended real of the machine.

#include <limits>

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit x87 real with a 64-bit significand");

// pi rounded to the nearest Extended (the engine keeps its own kDTFPi, the program's historical value).
inline constexpr Extended kPi = 3.14159265358979323846264338327950288419716939937510L;
