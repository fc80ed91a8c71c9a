// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sample tables for the engine tests, on the engine's own grid x_k = k*h + Xb.

#include <cmath>
#include <functional>

#include "dtf/FourierEngine.h"
#include "platform/Types.h"

inline TD1ArrExt GridSamples(int N, Extended xb, Extended xe, const std::function<Extended(Extended)>& f) {
    const Extended h = (xe - xb) / static_cast<Extended>(N - 1);
    TD1ArrExt y(static_cast<size_t>(N));
    for (int k = 0; k < N; ++k) y[static_cast<size_t>(k)] = f(static_cast<Extended>(k) * h + xb);
    return y;
}

// An engine holding [xb, xe] (set in the order the window uses), method and phase unit.
inline void SetInterval(TDTF03& e, Extended xb, Extended xe) {
    if (xb < e.XEnd) {
        e.SetXBegin(xb);
        e.SetXEnd(xe);
    } else {
        e.SetXEnd(xe);
        e.SetXBegin(xb);
    }
}

inline void RunEngine(TDTF03& e, uint8_t method, Extended xb, Extended xe, const TD1ArrExt& y) {
    e.MethodIndex = method;
    SetInterval(e, xb, xe);
    e.Calculate(y);
}
