// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helper: what the graph tests share: the bitmap of a graph on a 577 x 545 host, its
// colours, a sine table and a mouse event sent to the graph's image.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QRgb>
#include <QWidget>

#include <cmath>

#include "graph/GraphXY.h"

namespace graphtest {

inline constexpr int W = 557;
inline constexpr int H = 501;
inline const QRgb kGrey = qRgb(128, 128, 128);
inline const QRgb kBlack = qRgb(0, 0, 0);
inline const TColor kGreenColor = RGB(0, 127, 0);
inline const TColor kBlueColor = RGB(0, 0, 127);

// y = sin(2 pi x) + offset at 101 points of [xb, xb + 1].
inline TGraphArr Sine(Extended xb = 0, Extended offset = 0) {
    TGraphArr a(101);
    for (int i = 0; i < 101; ++i) {
        a[i].X = xb + i / 100.0L;
        a[i].Y = offset + std::sin(2 * 3.14159265358979323846264338327950288L * (i / 100.0L));
    }
    return a;
}

// A mouse event at column x, row 40 of the graph's image.
inline void SendMouse(TGraphXY& graph, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* image = graph.Image();
    const QPointF local(x, 40);
    QMouseEvent e(type, local, image->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(image, &e);
}

}  // namespace graphtest
