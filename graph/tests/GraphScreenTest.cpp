// SPDX-License-Identifier: GPL-3.0-or-later
// The graph on a high-density screen (offscreen platform, QT_SCALE_FACTOR=2): the screen
// shows the picture drawn again at twice its size, cursor line included, while the bitmap
// that the read-out, the saves and the clipboard use keeps its size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "graph/GraphXY.h"
#include "graph/tests/GraphTestSupport.h"
#include "numtext/NumberText.h"
#include "testing/ScriptedDialogs.h"

namespace {

using namespace graphtest;

// What the image control puts on the screen, in device pixels.
QImage Shown(QWidget* image) { return image->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage Plain(QImage image) {
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST(GraphScreenTest, AtRatioTwoTheScreenShowsTheDoubleSizeRedraw) {
    SetDecimalSeparator(',');
    TScriptedDialogs dialogs;
    QWidget host;
    host.setFixedSize(577, 545);
    host.show();
    TGraphXY graph(&host);
    QWidget* image = graph.Image();
    ASSERT_EQ(image->devicePixelRatioF(), 2.0);
    ASSERT_EQ(graph.Bitmap().size(), QSize(W, H));

    TGraphArr table = Sine(), series = Sine(0, 0.1L);
    graph.PlotCurve(table, kGreenColor);
    graph.DrawCurve(series, kBlueColor);
    struct TStep {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"two curves", [] {}},
        {"a cursor line", [&] { SendMouse(graph, QEvent::MouseButtonPress, 140, Qt::LeftButton, Qt::LeftButton); }},
        {"the line moved", [&] { SendMouse(graph, QEvent::MouseMove, 333, Qt::NoButton, Qt::LeftButton); }},
        {"the line released",
         [&] { SendMouse(graph, QEvent::MouseButtonRelease, 333, Qt::LeftButton, Qt::NoButton); }},
        {"a curve drawn again (the line goes)", [&] { graph.DrawCurve(series, kGreenColor); }},
        {"cleared", [&] { graph.ClearGraph(); }},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        const QImage shown = Shown(image);
        ASSERT_EQ(shown.size(), QSize(2 * W, 2 * H));
        EXPECT_EQ(shown, Plain(graph.RenderImage(2)));
        // The bitmap keeps its size, and the picture of the saves is drawn from it.
        EXPECT_EQ(graph.Bitmap().size(), QSize(W, H));
        EXPECT_EQ(graph.RenderImage(1), graph.Bitmap());
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
