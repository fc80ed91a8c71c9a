// SPDX-License-Identifier: GPL-3.0-or-later
// The exact values that the formula tests compare with, made by mpmath: single values of
// formulas, and whole tabulated shapes. Each test file that includes it gets its own copy.
#pragma once

#include "platform/Extended.h"

namespace {

struct TFormulaValueCase {
    const char* text;
    Extended x;
    Extended exact;
};
struct TShapePoint {
    Extended x, y;
};
struct TShapeCase {
    const char* name;
    const char* text;
    Extended Xb, Xe;
    int N;
    const TShapePoint* points;
};
#include "source/tests/FormulaReference.inc"

}  // namespace
