// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The points a graph plots and a run tabulates, TGraphPoint, and the arrays of them: the
// table, the approximation and the error curve of a run.

#include <vector>

#include "platform/Extended.h"

struct TGraphPoint {
    Extended X = 0;
    Extended Y = 0;
};

using TGraphArr = std::vector<TGraphPoint>;  // a table, an approximation or an error curve
using TD1ArrP = std::vector<TGraphPoint>;
