// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's picture outside the window: the clipboard, PNG files and the picture drawn
// again at twice its size, and the context menu that offers them.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graph/GraphXY.h"
#include "graph/ImageFile.h"
#include "graph/tests/GraphTestSupport.h"
#include "numtext/NumberText.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/GraphTexts.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

namespace {

namespace fs = std::filesystem;

using namespace graphtest;

const QRgb kOrange = qRgb(255, 127, 0);

QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The JPEG file's bytes of a picture, as the save encodes them.
std::string JpegOf(const QImage& picture) {
    std::string rgb;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            rgb += {static_cast<char>(qRed(p)), static_cast<char>(qGreen(p)), static_cast<char>(qBlue(p))};
        }
    std::string bytes;
    EXPECT_TRUE(imagefile::EncodeJpeg(reinterpret_cast<const unsigned char*>(rgb.data()), picture.width(),
                                      picture.height(), 90, bytes));
    return bytes;
}

// Columns (or rows) where at least half of the pixels have the colour: the grid lines and
// the axes, which run through the whole picture.
std::vector<int> FullColumns(const QImage& img, QRgb colour) {
    std::vector<int> found;
    for (int x = 0; x < img.width(); ++x) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y) n += img.pixel(x, y) == colour;
        if (2 * n >= img.height()) found.push_back(x);
    }
    return found;
}

std::vector<int> FullRows(const QImage& img, QRgb colour) {
    std::vector<int> found;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
        if (2 * n >= img.width()) found.push_back(y);
    }
    return found;
}

// Pixels of the colour, leaving out the full lines (axes): what the labels hold.
int InkPixels(const QImage& img, QRgb colour) {
    const std::vector<int> cols = FullColumns(img, colour), rows = FullRows(img, colour);
    const std::set<int> skipX(cols.begin(), cols.end()), skipY(rows.begin(), rows.end());
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour && !skipX.count(x) && !skipY.count(y);
    return n;
}

class GraphPictureTest : public ::testing::Test {
protected:
    GraphPictureTest() {
        SetDecimalSeparator(',');
        host.setFixedSize(577, 545);
        host.show();
        graph = std::make_unique<TGraphXY>(&host);
    }

    void Mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
        graphtest::SendMouse(*graph, type, x, button, held);
    }
    void Click(int x, Qt::MouseButton b = Qt::LeftButton) {
        Mouse(QEvent::MouseButtonPress, x, b, b);
        Mouse(QEvent::MouseButtonRelease, x, b, Qt::NoButton);
    }
    // A right click as the window system delivers it: the press, then the context menu
    // event (the menu takes the release).
    void RightClick(int x) {
        Mouse(QEvent::MouseButtonPress, x, Qt::RightButton, Qt::RightButton);
        QWidget* image = graph->Image();
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(x, 40), image->mapToGlobal(QPoint(x, 40)));
        QCoreApplication::sendEvent(image, &e);
    }
    QAction* MenuItem(const char* name) {
        QAction* a = graph->ContextMenu()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    TScriptedDialogs dialogs;
    QWidget host;
    std::unique_ptr<TGraphXY> graph;
};

TEST_F(GraphPictureTest, TheContextMenuHasItsThreeItemsAndLeavesTheHostsControlsAlone) {
    QMenu* menu = graph->ContextMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text().toStdString(), expected::kMenuCopyGraph);
    EXPECT_EQ(actions[1]->text().toStdString(), expected::kMenuSavePng);
    EXPECT_EQ(actions[2]->text().toStdString(), expected::kMenuSavePng2);
    // The menu is no child of the host: the graph still owns four controls there.
    EXPECT_EQ(host.findChildren<QWidget*>().size(), 4);
    menu->hide();
}

TEST_F(GraphPictureTest, ARightClickOpensTheMenuAndEndsItsInspectionAtTheClickedColumn) {
    TGraphArr pts = Sine();
    graph->SetTitle(expected::kGraphITitle);
    graph->PlotCurve(pts, kGreenColor);
    RightClick(278);
    EXPECT_TRUE(graph->ContextMenu()->isVisible());
    // The press showed the line as any button does; the menu took the release, which the
    // graph ends itself, so a later move without button moves nothing.
    EXPECT_TRUE(graph->CursorShown());
    EXPECT_FALSE(graph->ButtonDown());
    EXPECT_EQ(graph->CursorX(), 278);
    Mouse(QEvent::MouseMove, 100, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(graph->CursorX(), 278);
    EXPECT_EQ(graph->TitleLabel()->text().toStdString(),
              expected::kGraphITitle + "  ( X = 0,5; Y = " + FloatToStr(pts[50].Y) + " )");
    graph->ContextMenu()->hide();
    EXPECT_TRUE(dialogs.Boxes().empty());
}

// The menu's pictures are the graph as the right press that opened the menu found it: the
// JPEG save's picture just before the press, with a line placed before by the left button.
TEST_F(GraphPictureTest, TheMenusPicturesAreTheGraphBeforeTheRightPressThatOpenedIt) {
    struct TCase {
        const char* name;
        int placedLine;  // column of a left click before the right press, or -1
    } cases[] = {{"no line before", -1}, {"a line placed by the left button", 120}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        TGraphArr pts = Sine();
        graph->ClearGraph();
        graph->PlotCurve(pts, kGreenColor);
        if (c.placedLine >= 0) Click(c.placedLine);
        graph->SaveImage(dir.File("before"), 'J');
        const QImage before = graph->RenderImage(1), beforeTwice = graph->RenderImage(2);

        RightClick(300);
        ASSERT_TRUE(graph->ContextMenu()->isVisible());
        // The press itself still shows the line where no line stood.
        EXPECT_EQ(graph->Bitmap().pixel(300, 5) == kOrange, c.placedLine < 0);
        EXPECT_EQ(JpegOf(graph->MenuPicture(1)), FileBytes(dir.File("before.jpg")));
        EXPECT_EQ(graph->MenuPicture(1), before);
        EXPECT_EQ(graph->MenuPicture(2), beforeTwice);

        QGuiApplication::clipboard()->clear();
        MenuItem("CopyGraph")->trigger();
        EXPECT_EQ(Rgb32(QGuiApplication::clipboard()->image()), before);
        graph->OnSavePngHook = [&](TGraphXY* g, int factor) { g->SavePng(dir.File("menu" + std::to_string(factor)), factor); };
        MenuItem("SaveGraphPng")->trigger();
        MenuItem("SaveGraphPng2")->trigger();
        graph->OnSavePngHook = nullptr;
        EXPECT_EQ(Rgb32(QImage(QString::fromStdString(dir.File("menu1.png")))), before);
        EXPECT_EQ(Rgb32(QImage(QString::fromStdString(dir.File("menu2.png")))), beforeTwice);
        graph->ContextMenu()->hide();

        // After the next press its pictures are the picture as it stands.
        Click(400);
        EXPECT_EQ(graph->MenuPicture(1), graph->RenderImage(1));
        EXPECT_EQ(graph->MenuPicture(2), graph->RenderImage(2));
        Click(400);  // the line stays; the next case clears the graph
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

// The Menu key and Shift+F10 on the picture open its menu, whose pictures are the graph as
// it stands (no press came first); F10 alone and other keys do not.
TEST_F(GraphPictureTest, TheMenuKeyAndShiftF10OpenTheMenuOnTheFocusedPicture) {
    TGraphArr pts = Sine();
    graph->PlotCurve(pts, kGreenColor);
    QWidget* image = graph->Image();
    EXPECT_EQ(image->focusPolicy(), Qt::StrongFocus);
    struct TCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {
        {"Menu", Qt::Key_Menu, Qt::NoModifier, true},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, true},
        {"F10", Qt::Key_F10, Qt::NoModifier, false},
        {"Ctrl+Shift+F10", Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
        {"Space", Qt::Key_Space, Qt::NoModifier, false},
    };
    Click(200);  // a line the menu's pictures keep
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(image, c.key, c.modifiers);
        EXPECT_EQ(graph->ContextMenu()->isVisible(), c.opens);
        if (c.opens) {
            // Below the cursor line, in the middle of the picture's height.
            EXPECT_EQ(graph->ContextMenu()->pos(), image->mapToGlobal(QPoint(200, H / 2)));
            EXPECT_EQ(graph->MenuPicture(1), graph->RenderImage(1));
            EXPECT_EQ(graph->MenuPicture(1).pixel(200, 5), kOrange);
        }
        graph->ContextMenu()->hide();
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(GraphPictureTest, TheSaveItemsAskTheOwnerWithTheirFactor) {
    std::vector<int> asked;
    graph->OnSavePngHook = [&](TGraphXY* g, int factor) {
        EXPECT_EQ(g, graph.get());
        asked.push_back(factor);
    };
    MenuItem("SaveGraphPng")->trigger();
    MenuItem("SaveGraphPng2")->trigger();
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    graph->OnSavePngHook = nullptr;
    MenuItem("SaveGraphPng")->trigger();  // without an owner: nothing
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(GraphPictureTest, TheClipboardHoldsThePixelsOfTheSavedPictureCursorIncluded) {
    TGraphArr pts = Sine();
    graph->PlotCurve(pts, kGreenColor);
    Click(300);
    ASSERT_TRUE(graph->CursorShown());
    ASSERT_EQ(graph->Bitmap().pixel(300, 5), kOrange);
    QGuiApplication::clipboard()->clear();
    MenuItem("CopyGraph")->trigger();
    const QImage copied = Rgb32(QGuiApplication::clipboard()->image());
    ASSERT_EQ(copied.size(), QSize(W, H));
    EXPECT_EQ(copied, graph->Bitmap());

    // The lossless file of SaveImage holds the same pixels.
    TTempDir dir;
    graph->SaveImage(dir.File("graph"), 'B');
    const QImage bmp = Rgb32(QImage(QString::fromStdString(dir.File("graph.bmp"))));
    EXPECT_EQ(bmp, copied);
    EXPECT_EQ(copied.pixel(300, 5), kOrange);
}

TEST_F(GraphPictureTest, PngFilesFollowTheNameRuleOfTheJpegFiles) {
    TGraphArr pts = Sine();
    graph->PlotCurve(pts, kGreenColor);
    struct Case {
        const char* name;
        const char* written;  // "" = nothing
    } cases[] = {
        {"out/graph", "out/graph.png"},
        {"out/graph.jpg", "out/graph.png"},
        {"out/graph.", "out/graph.png"},
        {"out/graph.old.png", "out/graph.png"},
        {"my.dir/graph", "my.dir/graph.png"},
        {"out/.png", ""},
        {"out/", ""},
    };
    for (const Case& c : cases) {
        TTempDir dir;
        fs::create_directory(dir.Path() / "out");
        fs::create_directory(dir.Path() / "my.dir");
        graph->SavePng(dir.File(c.name));
        std::set<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
            if (e.is_regular_file()) files.insert(fs::relative(e.path(), dir.Path()).string());
        const std::set<std::string> expected = *c.written ? std::set<std::string>{c.written} : std::set<std::string>{};
        EXPECT_EQ(files, expected) << c.name;
        EXPECT_EQ(TGraphXY::PngFileName(c.name), c.written) << c.name;
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(GraphPictureTest, APngDecodesToThePixelsInMemoryAtBothSizes) {
    TGraphArr table = Sine();
    TGraphArr series = Sine(0, 0.1L);
    graph->PlotCurve(table, kGreenColor);
    graph->DrawCurve(series, kBlueColor);
    Click(123);
    TTempDir dir;
    WriteAllBytes(dir.File("graph.png"), "old");
    graph->SavePng(dir.File("graph"));
    const std::string bytes = ReadAllBytes(dir.File("graph.png"));
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const QImage one =
        QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG");
    EXPECT_EQ(Rgb32(one), graph->Bitmap());
    EXPECT_EQ(Rgb32(one), graph->RenderImage(1));

    graph->SavePng(dir.File("graph2.png"), 2);
    const QImage two = Rgb32(QImage(QString::fromStdString(dir.File("graph2.png"))));
    EXPECT_EQ(two.size(), QSize(1114, 1002));
    EXPECT_EQ(two, graph->RenderImage(2));
    // Nothing is left beside the files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST_F(GraphPictureTest, APngThatCannotBeWrittenThrowsWithItsNameAndKeepsTheOldFile) {
    TGraphArr pts = Sine();
    graph->PlotCurve(pts, kGreenColor);
    TTempDir dir;
    const std::string missing = dir.File("no/such/folder/graph");
    try {
        graph->SavePng(missing);
        ADD_FAILURE() << "no error";
    } catch (const EGraphImageError& e) {
        EXPECT_EQ(e.FileName, missing + ".png");
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    std::string error;
    EXPECT_FALSE(graph->TrySavePng(missing, 2, &error));
    EXPECT_FALSE(error.empty());
}

// Grid lines and axes of the picture drawn at twice the size sit at twice their places,
// within a pixel, and stay one pixel wide; the curve and the cursor follow; text doubles.
TEST_F(GraphPictureTest, TheDoubleSizePictureIsDrawnAgainWithTheSameGeometry) {
    struct Case {
        const char* what;
        Extended xb, offset;
        const char* format;
        size_t gridColumns;  // steps of a tenth on both sides of the axis, ends left out
    } cases[] = {
        {"axes inside both ranges", -0.4L, 0, nullptr, 8},
        {"axes at the range ends", 0, 3, nullptr, 9},
        {"the error graph's label format", -0.5L, 0.5L, "%18.17f", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph->ClearGraph();
        if (c.format) graph->SetNumberFormat(c.format);
        TGraphArr pts = Sine(c.xb, c.offset);
        graph->PlotCurve(pts, kGreenColor);
        Click(200);
        const QImage one = graph->RenderImage(1);
        const QImage two = graph->RenderImage(2);
        ASSERT_EQ(two.size(), QSize(1114, 1002));

        for (QRgb colour : {kGrey, kBlack}) {
            const std::vector<int> cols1 = FullColumns(one, colour), cols2 = FullColumns(two, colour);
            const std::vector<int> rows1 = FullRows(one, colour), rows2 = FullRows(two, colour);
            ASSERT_FALSE(cols1.empty());
            ASSERT_FALSE(rows1.empty());
            ASSERT_EQ(cols2.size(), cols1.size());
            ASSERT_EQ(rows2.size(), rows1.size());
            for (size_t i = 0; i < cols1.size(); ++i) EXPECT_NEAR(cols2[i], 2 * cols1[i], 1) << "column " << cols1[i];
            for (size_t i = 0; i < rows1.size(); ++i) EXPECT_NEAR(rows2[i], 2 * rows1[i], 1) << "row " << rows1[i];
        }
        EXPECT_EQ(FullColumns(one, kBlack).size(), 1u);  // the Y axis
        EXPECT_EQ(FullColumns(one, kGrey).size(), c.gridColumns);

        // The curve: each column's green pixel of the first curve lands near twice its row.
        const QRgb green = qRgb(0, 127, 0);
        for (int x1 : {20, 150, 333, 480}) {
            int y1 = -1, y2 = -1;
            for (int y = 0; y < H && y1 < 0; ++y)
                if (one.pixel(x1, y) == green) y1 = y;
            for (int y = 0; y < 2 * H && y2 < 0; ++y)
                if (two.pixel(2 * x1, y) == green) y2 = y;
            ASSERT_GE(y1, 0) << x1;
            EXPECT_NEAR(y2, 2 * y1, 3) << x1;
        }
        // The cursor line: one column at twice its place.
        EXPECT_EQ(one.pixel(200, 3), kOrange);
        EXPECT_EQ(two.pixel(400, 3), kOrange);
        EXPECT_NE(two.pixel(399, 3), kOrange);
        EXPECT_NE(two.pixel(401, 3), kOrange);

        // The black ink of the labels (and axes) outside the axis lines grows about fourfold.
        const int ink1 = InkPixels(one, kBlack), ink2 = InkPixels(two, kBlack);
        EXPECT_GT(ink2, 3 * ink1);
        EXPECT_LT(ink2, 5 * ink1);
        graph->ClearPicture();
    }
}

TEST_F(GraphPictureTest, TextAtTwiceTheScaleIsTwiceAsLarge) {
    QImage bitmap = MakeCanvasBitmap(200, 100);
    TCanvas canvas(bitmap);
    const TSize one = canvas.TextExtent("-0,80");
    canvas.Scale = 2;
    const TSize two = canvas.TextExtent("-0,80");
    EXPECT_NEAR(two.cx, 2 * one.cx, 2);
    EXPECT_NEAR(two.cy, 2 * one.cy, 2);
}

TEST_F(GraphPictureTest, WithoutImageNothingIsCopiedOrWritten) {
    QWidget small;
    small.setFixedSize(50, 50);
    TGraphXY none(&small);
    EXPECT_TRUE(none.RenderImage(2).isNull());
    TTempDir dir;
    none.SavePng(dir.File("graph"), 2);
    EXPECT_FALSE(fs::exists(dir.File("graph.png")));
}

}  // namespace
