// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program icon's drawing to a square PNG for the package (build time only):
//   dtf-render-icon DRAWING.svg SIZE OUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

#include "app/glyphs/Glyphs.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: dtf-render-icon DRAWING.svg SIZE OUT.png\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    const QPixmap pm = glyphs::RenderDrawing(QString::fromLocal8Bit(argv[1]), QSize(size, size));
    if (size <= 0 || !pm.toImage().save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "dtf-render-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
