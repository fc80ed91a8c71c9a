// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SameBits: whether two Extended values have the same 80 value bits of the x87 format (the
// rest of the object is padding): 0 and -0 differ, and a not-a-number equals itself.

#include <cstring>

#include "platform/Extended.h"

inline bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }
