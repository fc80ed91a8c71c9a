// SPDX-License-Identifier: GPL-3.0-or-later
// The graph panel on a 577 x 545 host (bitmap 557 x 501): controls, scales, grid and
// labels read back from the bitmap, curves, messages, the inspection cursor and the files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graph/GraphXY.h"
#include "graph/tests/GraphTestSupport.h"
#include "graph/tests/JpegRead.h"
#include "numtext/NumberText.h"
#include "testing/expected/GraphTexts.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TPenMode;

namespace {

namespace fs = std::filesystem;

using namespace graphtest;

// Curves are plotted with kGreenColor and kBlueColor but found again by these opaque pixel values,
// so a change of either pen colour has to be made here too.
const QRgb kGreen = qRgb(0, 127, 0);
const QRgb kBlue = qRgb(0, 0, 127);

QRgb Background() { return ColorToRgb(clWindow); }

// The pixel an inverted-XOR pen leaves behind. On white the pen itself shows: FFFFFF ^ FF7F00 =
// 0080FF, and its complement is FF7F00. Applying it twice gives the old pixel back, which is what
// lets the cursor line be erased. The mask and the forced FF alpha make the result comparable with
// QImage::pixel() on an opaque image.
QRgb NotXor(QRgb pixel, QRgb pen) { return (~(pixel ^ pen) & 0x00FFFFFFu) | 0xFF000000u; }

// Matches exact colours, so a blended pixel would not count. The set is sorted, which lets callers
// take begin() and rbegin() as the outermost columns.
std::set<int> ColumnsWith(const QImage& img, int row, QRgb color) {
    std::set<int> s;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, row) == color) s.insert(x);
    return s;
}

std::set<int> RowsWith(const QImage& img, int column, QRgb color) {
    std::set<int> s;
    for (int y = 0; y < img.height(); ++y)
        if (img.pixel(column, y) == color) s.insert(y);
    return s;
}

int Count(const QImage& img, QRgb color) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == color) ++n;
    return n;
}

// Measures with a canvas of its own, since text widths depend on the font of the machine. The 4 x
// 4 size does not matter because nothing is drawn. Expected label positions that depend on the
// text size are built from this and not from fixed numbers.
TSize Extent(const std::string& text) {
    QImage scratch = MakeCanvasBitmap(4, 4);
    TCanvas c(scratch);
    return c.TextExtent(text);
}

// The label's box at (x, y) holds exactly the text as the canvas writes it in black on
// the background brush.
void ExpectLabel(const QImage& img, int x, int y, const std::string& text) {
    // The reference has the size of the tested picture, so both are read at the same coordinates.
    // The box must lie inside the picture, because pixel() is meant for valid positions.
    QImage ref = MakeCanvasBitmap(img.width(), img.height());
    // A fill unlike the label colours: a pixel of the box that TextOut leaves unpainted keeps
    // 1,2,3 and then differs from the background in the tested picture.
    ref.fill(qRgb(1, 2, 3));
    TCanvas c(ref);
    // The background brush makes the reference box opaque. A grid line or curve running through
    // the label in the tested picture therefore counts as a mismatch, not just wrong glyphs.
    c.Brush.Color = clWindow;
    c.Font.Color = clBlack;
    c.TextOut(x, y, text);
    const TSize e = c.TextExtent(text);
    // Differences are summed first so that a wrong label gives one failure with its text and place
    // instead of one per pixel.
    int mismatches = 0;
    for (int yy = y; yy < y + e.cy; ++yy)
        for (int xx = x; xx < x + e.cx; ++xx)
            if (img.pixel(xx, yy) != ref.pixel(xx, yy)) ++mismatches;
    EXPECT_EQ(mismatches, 0) << "label \"" << text << "\" at " << x << "," << y;
}

// Right and bottom are exclusive, so W and H can be passed for the picture's edges. Only exact
// black counts; grey grid lines are no ink.
bool HasInk(const QImage& img, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (img.pixel(x, y) == kBlack) return true;
    return false;
}

// Records a copy of the picture at every message box, so a test can see what the picture
// showed when the box appeared.
class TSnapshotDialogs : public TScriptedDialogs {
public:
    // Not owned, and null until the fixture has built its graph. The shots are of this graph even
    // when a box comes from another one, as in the small host test.
    const TGraphXY* graph = nullptr;
    std::vector<QImage> shots;
    void ShowMessage(const std::string& text) override {
        // The shot comes before the base class handles the box, so it holds what the graph had
        // drawn by the time it asked for the message.
        Shoot();
        TScriptedDialogs::ShowMessage(text);
    }
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                            int helpCtx) override {
        Shoot();
        return TScriptedDialogs::MessageDlg(text, type, buttons, helpCtx);
    }

private:
    // copy() makes a deep copy at once, so later drawing in the bitmap cannot change an earlier
    // shot. Without a graph a null image is stored, which keeps shots and boxes at the same index.
    void Shoot() { shots.push_back(graph ? graph->Bitmap().copy() : QImage()); }
};

// An expected message box. The type is compared for kDlg entries alone; kShow entries carry
// mtCustom as a filler.
struct TBox {
    TRecordedBox::Kind kind;
    TMsgDlgType type;
    std::string text;
};
const auto kShow = TRecordedBox::Kind::ShowMessage;
const auto kDlg = TRecordedBox::Kind::MessageDlg;

// Compares count, order, kind and text of the recorded boxes; for MessageDlg also the type and
// that OK is the single button. The ASSERT on the count guards the indexing below, but it leaves
// just this function: the calling test goes on.
void ExpectBoxes(const TScriptedDialogs& dialogs, const std::vector<TBox>& expected, const std::string& what) {
    const auto& boxes = dialogs.Boxes();
    ASSERT_EQ(boxes.size(), expected.size()) << what;
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].kind, expected[i].kind) << what << " #" << i;
        EXPECT_EQ(boxes[i].text, expected[i].text) << what << " #" << i;
        if (expected[i].kind == kDlg) {
            EXPECT_EQ(boxes[i].type, expected[i].type) << what << " #" << i;
            EXPECT_EQ(boxes[i].buttons, TMsgDlgButtons{mbOK}) << what << " #" << i;
        }
    }
}

// The diagonal of the square -1..1. Two points are enough for a fit, and the round scales (556 / 2
// = 278 and 500 / 2 = 250 pixels per unit) make expected pixels easy to work out.
TGraphArr Square() { return {{-1, -1}, {1, 1}}; }

// Builds one graph on a shown host for each test. Member order matters: the graph is destroyed
// first, while its host still lives, and the dialogs go last, so they outlast both.
class GraphTest : public ::testing::Test {
protected:
    GraphTest() {
        // Labels and the read-out are compared with decimal commas, so the separator is set before
        // anything is formatted.
        SetDecimalSeparator(',');
        // The host gets its size before the graph is built, because the bitmap is sized from it:
        // 577 - 20 = 557 wide and 545 - 44 = 501 high.
        host.setFixedSize(577, 545);
        host.show();
        graph = std::make_unique<TGraphXY>(&host);
        dialogs.graph = graph.get();
    }

    const QImage& Bitmap() const { return graph->Bitmap(); }

    // The button is the one that changed and held is the state after the event, as Qt reports it.
    // A press thus has its own button in both, a move has no changed button, and a release has
    // nothing held any more.
    void Mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
        graphtest::SendMouse(*graph, type, x, button, held);
    }
    void Press(int x, Qt::MouseButton b = Qt::LeftButton) { Mouse(QEvent::MouseButtonPress, x, b, b); }
    void Drag(int x) { Mouse(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton); }
    void Hover(int x) { Mouse(QEvent::MouseMove, x, Qt::NoButton, Qt::NoButton); }
    void Release(int x, Qt::MouseButton b = Qt::LeftButton) { Mouse(QEvent::MouseButtonRelease, x, b, Qt::NoButton); }
    std::string LabelText() const { return graph->TitleLabel()->text().toStdString(); }

    TSnapshotDialogs dialogs;
    QWidget host;
    std::unique_ptr<TGraphXY> graph;
};

// ---------------------------------------------------------------------------------------

TEST_F(GraphTest, BuildsItsFourControlsAtTheirPlaces) {
    // The picture sits 4 pixels inside its frame on each side: 6 + 4 = 10, 30 + 4 = 34, 565 - 8 =
    // 557, 509 - 8 = 501. The fourth control, the title label, is checked apart because its size
    // follows its text.
    struct Case {
        const char* name;
        QRect geometry;
    } cases[] = {
        {"BevelWImgXY", QRect(6, 30, 565, 509)},
        {"WImgXY", QRect(10, 34, 557, 501)},
        {"StTxtWImgXY", QRect(6, 7, 12, 12)},
    };
    for (const Case& c : cases) {
        // A search among direct children fails if a control ever becomes nested in another one,
        // which would also change what its geometry is relative to.
        auto* w = host.findChild<QWidget*>(QString::fromLatin1(c.name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name;
    }
    EXPECT_EQ(graph->Frame()->frameShape(), QFrame::Box);
    EXPECT_EQ(graph->ColourBox()->frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(graph->ColourBox()->text().isEmpty());

    QLabel* label = host.findChild<QLabel*>(QStringLiteral("LabelWImgXY"));
    ASSERT_EQ(label, graph->TitleLabel());
    EXPECT_EQ(label->pos(), QPoint(22, 6));
    EXPECT_EQ(LabelText(), expected::kGraphFirstCaption);
    EXPECT_EQ(label->size(), label->sizeHint());

    EXPECT_TRUE(graph->HasImage());
    EXPECT_TRUE(graph->MouseActive());
    EXPECT_EQ(Bitmap().size(), QSize(W, H));
    // Nothing is drawn before the first fit: the new bitmap is plain background. The same count
    // after SetTitle below shows that the title lives in the label and not in the picture.
    EXPECT_EQ(Count(Bitmap(), Background()), W * H);
    EXPECT_TRUE(dialogs.Boxes().empty());

    graph->SetTitle("График DTF");
    EXPECT_EQ(LabelText(), "График DTF");
    EXPECT_EQ(graph->Title(), "График DTF");
    EXPECT_EQ(label->font().pointSize(), 8);
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_EQ(Count(Bitmap(), Background()), W * H);
}

TEST_F(GraphTest, DestroyFreesTheControls) {
    QWidget other;
    other.setFixedSize(577, 545);
    TGraphXY* g = TGraphXY::Create(&other);
    // The search is recursive, so 4 also means that no control brings child widgets of its own.
    EXPECT_EQ(other.findChildren<QWidget*>().size(), 4);
    g->Destroy();
    EXPECT_TRUE(other.findChildren<QWidget*>().isEmpty());

    // A host that goes first takes the controls with it; the graph then frees nothing.
    auto gone = std::make_unique<QWidget>();
    // Large enough for controls to exist; at 62 x 66 or less there would be none to lose, and the
    // null image below would prove nothing.
    gone->setFixedSize(200, 200);
    TGraphXY* orphan = TGraphXY::Create(gone.get());
    gone.reset();
    EXPECT_EQ(orphan->Image(), nullptr);
    orphan->Destroy();
}

TEST_F(GraphTest, AHostOf62x66OrLessGetsNoControlsAndTheOperationsReturn) {
    // Each size is at the limit in one direction and roomy in the other, so either one alone must
    // be enough to leave the controls out.
    const QSize sizes[] = {QSize(62, 300), QSize(300, 66)};
    for (const QSize& size : sizes) {
        QWidget small;
        small.setFixedSize(size);
        TGraphXY g(&small);
        EXPECT_FALSE(g.HasImage());
        EXPECT_TRUE(small.findChildren<QWidget*>().isEmpty());
        g.SetTitle("Малый");
        // The format is kept even though there is no picture to redraw with it.
        g.SetNumberFormat("%2.1e");
        EXPECT_EQ(g.YLabelFormat(), "%2.1e");
        g.ClearGraph();
        TGraphArr pts = Square();
        g.FitScales(pts);
        g.PlotCurve(pts, kGreenColor);
        TTempDir dir;
        g.SaveImage(dir.File("graph"), 'J');
        EXPECT_TRUE(fs::is_empty(dir.Path()));
        EXPECT_TRUE(dialogs.Boxes().empty());
        // DrawCurve stores the curve and reports the missing scales.
        g.DrawCurve(pts, kGreenColor);
        EXPECT_EQ(g.Curve(), TCurveView(pts));
        ExpectBoxes(dialogs, {{kShow, mtCustom, expected::kGraphBadScales}}, "small host");
        // The dialogs belong to the fixture and live through both sizes; without this the second
        // pass would find the first one's message where it expects none.
        dialogs.Clear();
    }
    QWidget least;
    // One pixel more than the limit each way. The margins are those of the large host: 63 - 20 =
    // 43 and 67 - 44 = 23.
    least.setFixedSize(63, 67);
    TGraphXY g(&least);
    EXPECT_TRUE(g.HasImage());
    EXPECT_EQ(g.Bitmap().size(), QSize(43, 23));
}

// ---------------------------------------------------------------------------------------
// Scales, axes, grid and labels

TEST_F(GraphTest, UnitSquareGivesScales278And250AndTheAxesThroughZero) {
    TGraphArr pts = Square();
    graph->FitScales(pts);
    EXPECT_TRUE(dialogs.Boxes().empty());
    // The scale is pixels per unit over the distance between the edge pixels, 556 / 2 and 500 / 2.
    // Columns count up from the low X, while rows count down from the high Y: y = 1 gives row 0
    // and y = -1 gives (1 + 1) * 250 = 500, the last row.
    EXPECT_EQ(graph->XScale(), 278);
    EXPECT_EQ(graph->YScale(), 250);
    EXPECT_EQ(graph->XLow(), -1);
    EXPECT_EQ(graph->XHigh(), 1);
    EXPECT_EQ(graph->YLow(), -1);
    EXPECT_EQ(graph->YHigh(), 1);
    EXPECT_EQ(graph->XOrigin(), 0);
    EXPECT_EQ(graph->YOrigin(), 0);
    EXPECT_EQ(graph->XCross(), 0);
    EXPECT_EQ(graph->YCross(), 0);
    EXPECT_EQ(graph->XToPixel(0), 278);
    EXPECT_EQ(graph->YToPixel(0), 250);
    EXPECT_EQ(graph->XToPixel(-1), 0);
    EXPECT_EQ(graph->XToPixel(1), W - 1);
    EXPECT_EQ(graph->YToPixel(1), 0);
    EXPECT_EQ(graph->YToPixel(-1), H - 1);

    // Row 0 crosses every vertical line, column 0 every horizontal one; none at +-1.
    const QImage& b = Bitmap();
    // Lines stand a tenth of the range apart, here 0.2 * 278 = 55.6 pixels, and each is rounded by
    // itself: 278 - 55.6 = 222.4 gives 222 and 278 - 111.2 = 166.8 gives 167. Gaps of 55 and 56
    // therefore alternate without the error adding up.
    EXPECT_EQ(ColumnsWith(b, 0, kGrey), (std::set<int>{56, 111, 167, 222, 334, 389, 445, 500}));
    EXPECT_EQ(ColumnsWith(b, 0, kBlack), (std::set<int>{278}));
    // Eight grey lines and the black axis leave W - 9 columns of plain background, so nothing else
    // may touch the top row.
    EXPECT_EQ(ColumnsWith(b, 0, Background()).size(), size_t(W - 9));
    EXPECT_EQ(RowsWith(b, 0, kGrey), (std::set<int>{50, 100, 150, 200, 300, 350, 400, 450}));
    EXPECT_EQ(RowsWith(b, 0, kBlack), (std::set<int>{250}));
    EXPECT_EQ(RowsWith(b, 0, Background()).size(), size_t(H - 9));
    // The axes run through the whole picture.
    EXPECT_EQ(RowsWith(b, 278, kBlack).count(10), 1u);
    EXPECT_EQ(RowsWith(b, 278, kBlack).count(H - 1), 1u);
    EXPECT_EQ(ColumnsWith(b, 250, kBlack).count(W - 1), 1u);

    // X labels hang below the axis right of their line, Y labels right of the axis below
    // their line.
    ExpectLabel(b, 58, 256, "-0,80");
    ExpectLabel(b, 224, 256, "-0,20");
    ExpectLabel(b, 502, 256, "0,80");
    ExpectLabel(b, 288, 52, "0,80");
    ExpectLabel(b, 288, 452, "-0,80");
    // The ticks are in the font color across the axis.
    const QRgb ink = ColorToRgb(clWindowText);
    // A tick covers rows 247 to 252 around the axis at 250. Both ends are checked, and the grey
    // just past the end shows that the grid line goes on. The Y ticks do the same with columns 275
    // to 280 around 278.
    EXPECT_EQ(b.pixel(56, 247), ink);
    EXPECT_EQ(b.pixel(56, 252), ink);
    EXPECT_EQ(b.pixel(56, 253), kGrey);
    EXPECT_EQ(b.pixel(275, 50), ink);
    EXPECT_EQ(b.pixel(280, 50), ink);
    EXPECT_EQ(b.pixel(281, 50), kGrey);
}

TEST_F(GraphTest, GridIsAnchoredAtTheAxisForEveryXRange) {
    // The axis stands at 0 when the range holds it, ends included, and otherwise at the end
    // nearest to 0: 2 for 2..5 and -1 for -3..-1. Grid lines are counted from the axis, not from
    // the left edge. For -1..3 the scale is 556 / 4 = 139, so the axis is at column 139 and the
    // next line at 139 + 0.4 * 139 = 194.6, which is 195.
    struct Case {
        const char* name;
        Extended x0, x1;
        Extended origin;
        std::set<int> greyColumns;
        int axisColumn;
    } cases[] = {
        {"2..5", 2, 5, 2, {56, 111, 167, 222, 278, 334, 389, 445, 500}, 0},
        // From 0, right after a range with another origin: the axis moves to 0.
        {"0..1", 0, 1, 0, {56, 111, 167, 222, 278, 334, 389, 445, 500}, 0},
        {"-3..-1", -3, -1, -1, {56, 111, 167, 222, 278, 334, 389, 445, 500}, 556},
        {"-1..3", -1, 3, 0, {28, 83, 195, 250, 306, 361, 417, 473, 528}, 139},
    };
    for (const Case& c : cases) {
        TGraphArr pts{{c.x0, -1}, {c.x1, 1}};
        graph->ClearGraph();
        graph->FitScales(pts);
        EXPECT_EQ(graph->XOrigin(), c.origin) << c.name;
        EXPECT_EQ(graph->XCross(), c.origin) << c.name;
        EXPECT_EQ(ColumnsWith(Bitmap(), 0, kGrey), c.greyColumns) << c.name;
        EXPECT_EQ(ColumnsWith(Bitmap(), 0, kBlack), std::set<int>{c.axisColumn}) << c.name;
    }
    EXPECT_TRUE(dialogs.Boxes().empty());

    // 2..5: the first X label is 2,30 just right of its line.
    TGraphArr a{{2, -1}, {5, 1}};
    graph->ClearGraph();
    graph->FitScales(a);
    // The first line is one tenth of the range from the axis, 2 + 0.3, and the last one at column
    // 500 is 2 + 9 * 0.3 = 4.7.
    ExpectLabel(Bitmap(), 58, 256, "2,30");
    ExpectLabel(Bitmap(), 502, 256, "4,70");

    // -3..-1: the Y labels no longer fit right of the axis and go to its left.
    TGraphArr b{{-3, -1}, {-1, 1}};
    graph->ClearGraph();
    graph->FitScales(b);
    // Left of the axis the start depends on the text's width, so it is measured: the label begins
    // its own width plus 6 pixels before column 556. The longer "-0,80" thus begins further left
    // than "0,80".
    ExpectLabel(Bitmap(), 556 - Extent("0,80").cx - 8 + 2, 52, "0,80");
    ExpectLabel(Bitmap(), 556 - Extent("-0,80").cx - 8 + 2, 452, "-0,80");
    ExpectLabel(Bitmap(), 58, 256, "-2,80");

    // -1..3: labels on both sides of the axis, anchored at it.
    TGraphArr d{{-1, -1}, {3, 1}};
    graph->ClearGraph();
    graph->FitScales(d);
    ExpectLabel(Bitmap(), 30, 256, "-0,80");
    ExpectLabel(Bitmap(), 85, 256, "-0,40");
    ExpectLabel(Bitmap(), 197, 256, "0,40");
}

TEST_F(GraphTest, ALabelThatWouldCrossTheBottomEdgeIsNotDrawn) {
    // Y from -0.82: the line at -0.8 lies on row 495, too low for its label.
    TGraphArr pts{{-1, -0.82L}, {1, 1.18L}};
    graph->FitScales(pts);
    // (1.18 + 0.8) * 250 = 495. Its label would start on row 497, with four rows left down to 500.
    // The line at -0.6 lies on row 445, and its label on 447 still fits.
    EXPECT_EQ(graph->YToPixel(-0.8L), 495);
    EXPECT_EQ(Bitmap().pixel(0, 495), kGrey);
    // The search starts at column 284, past the axis at 278 and its ticks, because the black axis
    // reaches the bottom row and would count as ink.
    EXPECT_FALSE(HasInk(Bitmap(), 284, 496, W, H));
    ExpectLabel(Bitmap(), 288, 447, "-0,60");
}

TEST_F(GraphTest, AZeroCurveGetsATinySymmetricRangeAndLabelsThatStay) {
    TGraphArr zero{{-1, 0}, {0, 0}, {1, 0}};
    graph->PlotCurve(zero, kGreenColor);
    EXPECT_TRUE(dialogs.Boxes().empty());
    // A range of no height would make the scale divide by zero, so the fit widens it by 1e-99 both
    // ways. 0 then falls in the middle, on row 250, where the axis lies.
    EXPECT_EQ(graph->YMin(), -1e-99L);
    EXPECT_EQ(graph->YMax(), 1e-99L);
    EXPECT_EQ(graph->YLow(), -1e-99L);
    EXPECT_EQ(graph->YHigh(), 1e-99L);
    EXPECT_EQ(graph->YOrigin(), 0);
    EXPECT_EQ(graph->YCross(), 0);
    // The fit also changes the Y label format: with two decimals each label of this range would
    // read as zero.
    EXPECT_EQ(graph->YLabelFormat(), "%2.1e");
    EXPECT_EQ(graph->YToPixel(0), 250);
    EXPECT_EQ(RowsWith(Bitmap(), 0, kGrey), (std::set<int>{50, 100, 150, 200, 300, 350, 400, 450}));
    // The curve is painted over the axis on the same row. A flat curve colours one column less
    // than the width, here and in the constant curve test.
    EXPECT_EQ(ColumnsWith(Bitmap(), 250, kGreen).size(), size_t(W - 1));
    // A step is a tenth of 2e-99, so the line at row 200, one above the axis, is 2e-100 and the
    // one at row 450, four below it, is -8e-100.
    ExpectLabel(Bitmap(), 288, 202, "2,0E-100");
    ExpectLabel(Bitmap(), 288, 452, "-8,0E-100");

    // The format stays for the next curves of this graph ...
    TGraphArr pts = Square();
    graph->ClearGraph();
    graph->PlotCurve(pts, kGreenColor);
    EXPECT_EQ(graph->YLabelFormat(), "%2.1e");
    ExpectLabel(Bitmap(), 288, 52, "8,0E-001");
    ExpectLabel(Bitmap(), 58, 256, "-0,80");  // X labels keep their own format
    // ... until SetNumberFormat, which redraws the empty grid at once.
    ASSERT_GT(Count(Bitmap(), kGreen), 0);
    graph->SetNumberFormat("%-0.2f");
    EXPECT_EQ(Count(Bitmap(), kGreen), 0);
    ExpectLabel(Bitmap(), 288, 52, "0,80");
    EXPECT_EQ(graph->XScale(), 278);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

// The range of a constant runs from 0 to 1.1 times the value. For 5 that is 0..5.5 and 500 / 5.5 =
// 90.9 pixels per unit, so the curve is on row 0.5 * 90.9 = 45. For -5 the axis is at the top and
// the curve on row 5 * 90.9 = 454.5..., rounded to 455. Near the bottom the X labels move above
// the axis, which makes their row depend on the text height.
TEST_F(GraphTest, AConstantCurveLiesAtOneOverOnePointOneOfTheHeight) {
    struct Case {
        const char* name;
        Extended value;
        Extended low, high;
        int axisRow;
        int curveRow;
        int xLabelRow;
        const char* nearAxisLabel;  // the Y label nearest the axis
        const char* farLabel;
    } cases[] = {
        {"5", 5, 0, 5.5L, 500, 45, 500 - Extent("-0,80").cy - 4 + 2, "0,55", "4,95"},
        {"-5", -5, -5.5L, 0, 0, 455, 6, "-0,55", "-4,95"},
    };
    for (const Case& c : cases) {
        TGraphArr pts{{-1, c.value}, {0, c.value}, {1, c.value}};
        graph->ClearGraph();
        graph->FitScales(pts);
        EXPECT_TRUE(dialogs.Boxes().empty()) << c.name;
        // The limits come from a multiplication by a factor that has no exact binary form, so they
        // are compared with a tolerance.
        EXPECT_NEAR(static_cast<double>(graph->YLow()), static_cast<double>(c.low), 1e-15) << c.name;
        EXPECT_NEAR(static_cast<double>(graph->YHigh()), static_cast<double>(c.high), 1e-15) << c.name;
        EXPECT_EQ(graph->YOrigin(), 0) << c.name;
        const QImage& b = Bitmap();
        // With the axis on an edge nine lines fit inside, a tenth of the range or 50 rows apart;
        // in the unit square the axis took the place of one.
        EXPECT_EQ(RowsWith(b, 0, kGrey), (std::set<int>{50, 100, 150, 200, 250, 300, 350, 400, 450})) << c.name;
        EXPECT_EQ(RowsWith(b, 0, kBlack), std::set<int>{c.axisRow}) << c.name;
        ExpectLabel(b, 58, c.xLabelRow, "-0,80");
        const bool positive = c.value > 0;
        // The label next to the axis is at the bottom for a positive constant and at the top for a
        // negative one. Its value is one step, 5.5 / 10 = 0.55, and the far one is nine steps,
        // 4.95.
        ExpectLabel(b, 288, positive ? 452 : 52, c.nearAxisLabel);
        ExpectLabel(b, 288, positive ? 52 : 452, c.farLabel);
        // PlotCurve keeps these scales and draws the constant.
        graph->PlotCurve(pts, kGreenColor);
        // The reference b looks at the live bitmap, so it shows the curve drawn after it was
        // taken.
        EXPECT_EQ(ColumnsWith(b, c.curveRow, kGreen).size(), size_t(W - 1)) << c.name;
    }
}

// ---------------------------------------------------------------------------------------
// Messages

// A curve's maker may hand its ranges over with it (found in its own pass, part by part): the
// fit then reads no point but the ends, and its scales, picture and messages are those of its own scan;
// a held curve fitted again (the table's graph and then the graph of the table and its
// series) is not read again either.
TEST_F(GraphTest, RangesHandedOverFitAsTheGraphsOwnScan) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    // The curves hold what a range scan can get wrong: zeros of both signs, a curve made of
    // nothing but such zeros, and infinities, a NaN and finite values beyond the limit in X and in
    // Y.
    const std::vector<TGraphArr> curves = {
        {{-1, 0.0L}, {-0.5L, -0.0L}, {0, 2}, {1, -3}},
        {{0, -0.0L}, {1, 0.0L}, {2, -0.0L}},
        {{0, 1}, {1, inf}, {2, nan}, {3, -1e4500L}, {1e4001L, 2}},
    };
    graph->SetTitle("График P(X)");
    for (size_t c = 0; c < curves.size(); ++c) {
        SCOPED_TRACE(c);
        struct TFit {
            std::vector<Extended> scales;
            QImage picture;
            std::vector<std::string> messages;
        };
        // Clears messages and picture before each fit, so that two results can differ only through
        // the view that was passed in.
        auto fit = [&](TCurveView view) {
            dialogs.Clear();
            graph->ClearGraph();
            graph->FitScales(view);
            return TFit{{graph->XMin(), graph->XMax(), graph->YMin(), graph->YMax(), graph->XScale(), graph->YScale(),
                         graph->XOrigin(), graph->YOrigin()},
                        Bitmap(),
                        dialogs.Messages()};
        };
        const TFit scanned = fit(TCurveView(curves[c]));
        // The ranges of two parts, joined in order.
        TCurveRanges head, tail;
        // The first two points go into one part and the rest into the other, and Join then appends
        // the later part to the earlier. The order counts because the ranges stand for one curve
        // read from left to right.
        for (size_t i = 0; i < curves[c].size(); ++i) (i < 2 ? head : tail).Take(curves[c][i].X, curves[c][i].Y);
        head.Join(tail);
        // What the fit must not read: every point but the ends (which tell a range that runs back).
        TGraphArr poisoned = curves[c];
        // Inner points become NaN, so a fit that read one of them would give other scales or an
        // extra limit message. Writing i + 1 < size() instead of i < size() - 1 avoids the
        // unsigned wrap on an empty curve.
        for (size_t i = 1; i + 1 < poisoned.size(); ++i) poisoned[i] = {nan, nan};
        const TFit handed = fit(TCurveView(poisoned).WithRanges(head));
        EXPECT_EQ(handed.scales, scanned.scales);
        EXPECT_EQ(handed.picture, scanned.picture);
        EXPECT_EQ(handed.messages, scanned.messages);
    }
    // A held curve: the second fit of the same arrays takes the first one's ranges.
    auto held = std::make_shared<TGraphArr>(TGraphArr{{0, 1}, {1, 5}});
    // Passing the shared pointer along with the data marks the arrays as held, which is what
    // allows the ranges to be remembered.
    const TCurveView view(held->data(), nullptr, held->size(), TCurveView::TYSource::Points, held);
    graph->ClearGraph();
    TCurveView first = view;
    graph->FitScales(first);
    const Extended yMax = graph->YMax();
    (*held)[1].Y = 50;  // held arrays no longer change: a change is not seen
    // Copied from the view that was never fitted itself, so the result does not rest on anything
    // the first fit wrote into its own argument. A new scan would find 50 instead of 5.
    TCurveView again = view;
    graph->FitScales(again);
    EXPECT_EQ(graph->YMax(), yMax);
}

// Each case runs on a cleared graph and lists its boxes in order. Direction is judged by the ends:
// 2, 3, 1 is refused although its highest X lies above its lowest. The message for a too small X
// range comes without the title in front.
TEST_F(GraphTest, FittingMessagesHaveTheirTextsKindsAndOrder) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const std::string t = "График P(X):\r\n";
    const std::string xLimit = t + expected::kXLimited;
    const std::string yLimit = t + expected::kYLimited;
    struct Case {
        const char* name;
        TGraphArr points;
        bool scaled;
        std::vector<TBox> boxes;
    } cases[] = {
        {"no points", {}, false, {{kDlg, mtError, t + expected::kNoPlotPoints}}},
        {"one point", {{1, 2}}, false, {{kDlg, mtError, t + expected::kOnePlotPoint}}},
        {"same X", {{1, 0}, {1, 5}}, false, {{kDlg, mtError, t + expected::kInvertedPlotRange}}},
        {"X falling", {{2, 0}, {3, 1}, {1, 1}}, false, {{kDlg, mtError, t + expected::kInvertedPlotRange}}},
        {"X range 1e-101", {{0, 0}, {1e-101L, 1}}, false, {{kDlg, mtError, expected::kGraphXRange}}},
        {"Y infinite", {{0, 0}, {1, inf}}, true, {{kDlg, mtInformation, yLimit}}},
        {"X and Y beyond",
         {{0, -inf}, {nan, 1}, {1, 1e4500L}},
         true,
         {{kDlg, mtInformation, xLimit}, {kDlg, mtInformation, yLimit}}},
    };
    graph->SetTitle("График P(X)");
    // FitScales may change the view it is given, so the views are kept for the checks after the
    // loop. Those use fixed positions, 5 for "Y infinite" and 6 for "X and Y beyond": a case added
    // before them shifts the indexes.
    std::vector<TCurveView> fitted;
    for (Case& c : cases) {
        dialogs.Clear();
        dialogs.shots.clear();
        graph->ClearGraph();
        fitted.emplace_back(c.points);
        graph->FitScales(fitted.back());
        ExpectBoxes(dialogs, c.boxes, c.name);
        EXPECT_EQ(graph->XScale() > 0 && graph->YScale() > 0, c.scaled) << c.name;
        if (!c.scaled) {
            // A refused fit leaves the cleared picture alone.
            EXPECT_EQ(Count(Bitmap(), Background()), W * H) << c.name;
        } else {
            // The limit messages follow the redrawn frame.
            ASSERT_FALSE(dialogs.shots.empty());
            EXPECT_EQ(dialogs.shots.front(), Bitmap()) << c.name;
            EXPECT_LT(Count(dialogs.shots.front(), Background()), W * H) << c.name;
        }
    }
    // The values beyond the limit were replaced in the graph's copy, which the view now reads;
    // the caller's array is as it was. A fit that replaced nothing keeps the caller's points.
    const TCurveView& beyond = fitted[6];
    EXPECT_NE(beyond.PointsData(), cases[6].points.data());
    EXPECT_EQ(beyond[0].Y, -1e4000L);
    EXPECT_EQ(beyond[1].X, -1e4000L);  // not a number counts as negative
    EXPECT_EQ(beyond[2].Y, 1e4000L);
    EXPECT_EQ(beyond[2].X, 1);
    EXPECT_EQ(fitted[5][1].Y, 1e4000L);
    EXPECT_EQ(cases[6].points[0].Y, -inf);
    EXPECT_TRUE(std::isnan(cases[6].points[1].X));
    EXPECT_EQ(cases[6].points[2].Y, 1e4500L);
    EXPECT_EQ(cases[5].points[1].Y, inf);
    EXPECT_EQ(fitted[2], TCurveView(cases[2].points));
    EXPECT_EQ(graph->YHigh(), 1e4000L);

    // The Extended nearest to 1e4000 itself passes, and so does the next one up. The Y
    // range is then one unit in the last place: the grid walk must still end.
    TGraphArr edge{{0, 1e4000L}, {1, std::nextafter(1e4000L, inf)}};
    dialogs.Clear();
    graph->ClearGraph();
    graph->FitScales(edge);
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(edge[1].Y, std::nextafter(1e4000L, inf));

    // An empty title makes the messages begin with ":".
    graph->SetTitle("");
    dialogs.Clear();
    TGraphArr none;
    graph->FitScales(none);
    ExpectBoxes(dialogs, {{kDlg, mtError, ":\r\n" + expected::kNoPlotPoints}}, "empty title");
}

TEST_F(GraphTest, CurveMessagesHaveTheirTexts) {
    graph->SetTitle("График P(X)");
    const std::string t = "График P(X):\r\n";
    TGraphArr empty;
    TGraphArr one{{1, 2}};
    TGraphArr tiny{{0, 0}, {1e-101L, 1}};

    // An empty array is refused before any fit, so each call gives one message. With one point or
    // a tiny X range PlotCurve goes on after the fit's own message and reports the missing scale
    // as a second box.
    graph->PlotCurve(empty, kGreenColor);
    graph->DrawCurve(empty, kGreenColor);
    ExpectBoxes(dialogs, {{kShow, mtCustom, expected::kGraphNoArray}, {kShow, mtCustom, expected::kGraphNoArray}},
                "empty");
    EXPECT_TRUE(graph->Curve().empty());

    dialogs.Clear();
    graph->PlotCurve(one, kGreenColor);
    ExpectBoxes(dialogs, {{kDlg, mtError, t + expected::kOnePlotPoint}, {kShow, mtCustom, expected::kGraphZeroScale}},
                "one point");

    dialogs.Clear();
    graph->PlotCurve(tiny, kGreenColor);
    ExpectBoxes(dialogs, {{kDlg, mtError, expected::kGraphXRange}, {kShow, mtCustom, expected::kGraphZeroScale}},
                "tiny X range");

    // Without scales DrawCurve refuses, yet the array becomes the inspected curve.
    dialogs.Clear();
    TGraphArr pts = Square();
    graph->ClearGraph();
    graph->DrawCurve(pts, kGreenColor);
    ExpectBoxes(dialogs, {{kShow, mtCustom, expected::kGraphBadScales}}, "no scales");
    EXPECT_EQ(graph->Curve(), TCurveView(pts));
    EXPECT_EQ(Count(Bitmap(), Background()), W * H);
    // The read-out works without scales because it picks the point by its index: column 0 gives
    // the first point.
    Press(0);
    EXPECT_EQ(LabelText(), "График P(X)  ( X = -1; Y = -1 )");
    Release(0);

    dialogs.Clear();
    // Plotting first supplies valid scales, so the refusal that follows can come from the number
    // of points and not from the missing scales. The refused array still becomes the inspected
    // curve.
    graph->PlotCurve(pts, kGreenColor);
    graph->DrawCurve(one, kBlueColor);
    ExpectBoxes(dialogs, {{kShow, mtCustom, expected::kGraphFewPoints}}, "one point drawn");
    EXPECT_EQ(graph->Curve(), TCurveView(one));
}

// ---------------------------------------------------------------------------------------
// Curves

TEST_F(GraphTest, APlottedCurveSpansTheWholePictureWithItsExtremesOnTheEdges) {
    TGraphArr sine = Sine();
    graph->ClearGraph();
    graph->PlotCurve(sine, kGreenColor);
    EXPECT_TRUE(dialogs.Boxes().empty());
    const QImage& b = Bitmap();
    EXPECT_EQ(b.pixel(0, 250), kGreen);      // first point, on the vertical axis
    // With X from 0 to 1 over 556 pixels, 0.25 falls on column 139 and 0.75 on 417. The extremes
    // lie exactly on the first and last row because the fit adds no margin to a curve that is not
    // constant.
    EXPECT_EQ(b.pixel(139, 0), kGreen);      // the maximum at x = 0.25 on the top row
    EXPECT_EQ(b.pixel(417, H - 1), kGreen);  // the minimum at x = 0.75 on the bottom row
    EXPECT_FALSE(RowsWith(b, W - 1, kGreen).empty());
    // Only the flat tops around the extremes (x within 0.03 of them) touch those rows.
    const std::set<int> top = ColumnsWith(b, 0, kGreen);
    const std::set<int> bottom = ColumnsWith(b, H - 1, kGreen);
    // 0.03 * 556 is 16.7 pixels, which gives 139 +- 17 = 122..156 here and 417 +- 17 = 400..434
    // for the minimum.
    EXPECT_TRUE(*top.begin() >= 122 && *top.rbegin() <= 156) << ::testing::PrintToString(top);
    EXPECT_TRUE(*bottom.begin() >= 400 && *bottom.rbegin() <= 434) << ::testing::PrintToString(bottom);
    EXPECT_EQ(graph->Curve(), TCurveView(sine));
    EXPECT_EQ(graph->ColourBox()->palette().color(QPalette::Window), QColor(0, 127, 0));

    // A second curve beyond the range is drawn where it crosses the picture, unscaled.
    TGraphArr steep{{0, -1}, {1, 1e15L}};
    graph->DrawCurve(steep, kBlueColor);
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(RowsWith(Bitmap(), 0, kBlue).size(), size_t(H));
    EXPECT_EQ(graph->YHigh(), sine[25].Y);
    EXPECT_EQ(graph->ColourBox()->palette().color(QPalette::Window), QColor(0, 0, 127));
    EXPECT_EQ(graph->Curve(), TCurveView(steep));
}

TEST_F(GraphTest, APixelBeyond64BitsEndsTheDrawingWithItsMessage) {
    TGraphArr pts = Square();
    graph->PlotCurve(pts, kGreenColor);
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    struct Case {
        const char* name;
        TGraphArr points;
    } cases[] = {
        {"pixel beyond 2^63", {{-1, 0}, {0, 0}, {0.5L, 1e30L}, {1, 0}}},
        {"not a number", {{-1, 0}, {0, 0}, {0.5L, nan}, {1, 0}}},
        {"product overflows", {{-1, 0}, {0, 0}, {1e4931L, 0}, {1, 0}}},
    };
    for (Case& c : cases) {
        dialogs.Clear();
        graph->DrawCurve(c.points, kBlueColor);
        ExpectBoxes(dialogs, {{kShow, mtCustom, expected::kGraphCannotDraw}}, c.name);
        // The segment before the failure stays; the color box keeps the last color.
        EXPECT_EQ(Bitmap().pixel(100, 250), kBlue) << c.name;
        EXPECT_NE(Bitmap().pixel(400, 250), kBlue) << c.name;
        EXPECT_EQ(graph->ColourBox()->palette().color(QPalette::Window), QColor(0, 127, 0)) << c.name;
        EXPECT_EQ(graph->Curve(), TCurveView(c.points)) << c.name;
        // Removes the blue segment. Otherwise the check at column 100 would pass in the next case
        // even if nothing had been drawn.
        graph->RedrawFrame();
    }
}

// ---------------------------------------------------------------------------------------
// Point inspection

TEST_F(GraphTest, IndexAtPixelSpreadsThePointsOverTheWidth) {
    TGraphArr pts(101);
    for (int i = 0; i < 101; ++i) pts[i] = {i / 100.0L, 0};
    graph->PlotCurve(pts, kGreenColor);
    struct Case {
        int column, index;
    } cases[] = {{278, 50}, {0, 0}, {5, 0}, {6, 1}, {556, 100}, {557, 100}, {100000, 100}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(graph->IndexAtPixel(c.column), c.index) << c.column;

    // More points than columns: the last ones lie beyond the right edge.
    TGraphArr many(1200);
    for (int i = 0; i < 1200; ++i) many[i] = {static_cast<Extended>(i), 0};
    graph->DrawCurve(many, kGreenColor);
    // 556 * 1200 / 557 = 1197.8, so the last visible column reaches point 1197. Column 600 would
    // give 1292 and is held at 1199.
    EXPECT_EQ(graph->IndexAtPixel(556), 1197);
    EXPECT_EQ(graph->IndexAtPixel(600), 1199);

    TGraphArr one{{0, 0}};
    graph->DrawCurve(one, kGreenColor);
    EXPECT_EQ(graph->IndexAtPixel(10), -1);
}

TEST_F(GraphTest, TheCursorShowsValuesWhileDraggedAndLeavesThePictureAsItWas) {
    graph->SetTitle("График DTF");
    TGraphArr pts{{0, 1}, {0.25L, 1.0625L}, {0.5L, 1.25L}, {0.75L, 1.5625L}, {1, 2}};
    graph->PlotCurve(pts, kGreenColor);
    const QImage picture = Bitmap().copy();
    const QRgb orange = qRgb(255, 127, 0);
    // True if the whole column, top to bottom, is the saved picture combined with the orange pen.
    // Together with differingColumns it shows that one line is there and that the one before it
    // was fully taken back.
    auto lineAt = [&](int column) {
        for (int y = 0; y < H; ++y)
            if (Bitmap().pixel(column, y) != NotXor(picture.pixel(column, y), orange)) return false;
        return true;
    };
    auto differingColumns = [&] {
        std::set<int> cols;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Bitmap().pixel(x, y) != picture.pixel(x, y)) cols.insert(x);
        return cols;
    };

    Hover(150);  // no button held: nothing
    EXPECT_FALSE(graph->CursorShown());
    EXPECT_EQ(Bitmap(), picture);

    Press(150);
    EXPECT_TRUE(graph->CursorShown());
    EXPECT_TRUE(graph->ButtonDown());
    EXPECT_EQ(graph->CursorX(), 150);
    // Five points share the width: 150 * 5 / 557 = 1.3 gives the second point, 300 gives 2.7 and
    // so the third, and the release at 450 gives 4.04, the fifth.
    EXPECT_EQ(LabelText(), "График DTF  ( X = 0,25; Y = 1,0625 )");
    EXPECT_EQ(differingColumns(), std::set<int>{150});
    EXPECT_TRUE(lineAt(150));
    EXPECT_EQ(Bitmap().pixel(150, 5), orange);  // orange on the white background

    Drag(300);
    EXPECT_EQ(LabelText(), "График DTF  ( X = 0,5; Y = 1,25 )");
    EXPECT_EQ(differingColumns(), std::set<int>{300});
    EXPECT_TRUE(lineAt(300));

    // A release updates the read-out but not the line, so afterwards the label can tell of another
    // column than the one marked.
    Release(450);  // the line stays; the label shows the release column
    EXPECT_FALSE(graph->ButtonDown());
    EXPECT_TRUE(graph->CursorShown());
    EXPECT_EQ(LabelText(), "График DTF  ( X = 1; Y = 2 )");
    EXPECT_EQ(differingColumns(), std::set<int>{300});

    // A press while the line is shown changes nothing; its release shows its column.
    Press(10, Qt::RightButton);
    EXPECT_EQ(LabelText(), "График DTF  ( X = 1; Y = 2 )");
    EXPECT_EQ(graph->CursorX(), 300);
    Release(10, Qt::RightButton);
    EXPECT_EQ(LabelText(), "График DTF  ( X = 0; Y = 1 )");
    EXPECT_EQ(differingColumns(), std::set<int>{300});

    // Dragged left out of the image the line is out of sight and no point is shown.
    Press(10);
    Drag(-5);
    EXPECT_EQ(Bitmap(), picture);
    EXPECT_EQ(LabelText(), "График DTF");
    Drag(200);
    EXPECT_TRUE(lineAt(200));
    EXPECT_EQ(LabelText(), "График DTF  ( X = 0,25; Y = 1,0625 )");
    Release(200);

    // Erasing (here by a refused DrawCurve) gives the picture back bit for bit.
    TGraphArr empty;
    // The cursor line is taken away before the array is checked, so even a refused call erases it
    // and puts the plain title back.
    graph->DrawCurve(empty, kBlueColor);
    EXPECT_FALSE(graph->CursorShown());
    EXPECT_EQ(Bitmap(), picture);
    EXPECT_EQ(LabelText(), "График DTF");
    // The pen must return to normal copying after the line; left in the inverting mode, the next
    // curve would be combined with the picture instead of painted over it.
    EXPECT_EQ(graph->Canvas().Pen.Mode, pmCopy);

    // Drawing a curve removes the line first, so the curve is never drawn over it.
    Press(250);
    Release(250);
    graph->DrawCurve(pts, kBlueColor);
    EXPECT_FALSE(graph->CursorShown());
    EXPECT_EQ(Bitmap().pixel(250, 5), Background());
    EXPECT_EQ(LabelText(), "График DTF");
}

TEST_F(GraphTest, ACursorWithoutCurveOrAfterClearingStillWorks) {
    graph->SetTitle("График DTF");
    Press(100);  // no curve yet: the line, but the label stays
    EXPECT_TRUE(graph->CursorShown());
    EXPECT_EQ(LabelText(), "График DTF");
    Release(100);

    TGraphArr pts{{0, 1}, {0.25L, 1.0625L}, {0.5L, 1.25L}, {0.75L, 1.5625L}, {1, 2}};
    graph->PlotCurve(pts, kGreenColor);
    // Clearing empties the picture but keeps the inspected curve, so the read-out goes on working
    // on a blank background.
    graph->ClearGraph();
    EXPECT_EQ(Count(Bitmap(), Background()), W * H);
    Press(150);
    EXPECT_EQ(LabelText(), "График DTF  ( X = 0,25; Y = 1,0625 )");
    // The inspection reads the caller's array as it is now.
    pts[1].Y = 7;
    Drag(151);
    EXPECT_EQ(LabelText(), "График DTF  ( X = 0,25; Y = 7 )");
    Release(151);
}

TEST_F(GraphTest, MouseHooksGetTheEventArgumentsAfterTheGraph) {
    std::vector<std::string> calls;
    // The hook notes whether the cursor is shown when it runs. The word "shown" in the expected
    // text proves that the graph handled the press first and the hook came second.
    graph->OnMouseDownHook = [&](QObject* sender, TMouseButton button, TShiftState shift, int x, int) {
        calls.push_back("down " + std::to_string(static_cast<int>(button)) + " " + std::to_string(x) +
                        (shift & ssRight ? " right" : "") + (graph->CursorShown() ? " shown" : "") +
                        (sender == graph->Image() ? " image" : ""));
    };
    graph->OnMouseMoveHook = [&](QObject*, TShiftState shift, int x, int) {
        calls.push_back("move " + std::to_string(x) + (shift & ssLeft ? " left" : ""));
    };
    graph->OnMouseUpHook = [&](QObject*, TMouseButton button, TShiftState, int x, int) {
        calls.push_back("up " + std::to_string(static_cast<int>(button)) + " " + std::to_string(x));
    };
    Press(20, Qt::RightButton);
    Hover(30);
    Release(40, Qt::RightButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"down 1 20 right shown image", "move 30", "up 1 40"}));
}

// ---------------------------------------------------------------------------------------
// Image files

TEST_F(GraphTest, SaveImageNamesTheFileByKindCutAtTheFirstDot) {
    TGraphArr pts = Square();
    graph->PlotCurve(pts, kGreenColor);
    struct Case {
        const char* name;
        char kind;
        const char* written;  // "" = nothing
    } cases[] = {
        {"out/graph", 'J', "out/graph.jpg"},
        {"out/graph.bmp", 'J', "out/graph.jpg"},
        {"out/graph.", 'J', "out/graph.jpg"},
        {"out/graph.old.jpg", 'j', "out/graph.jpg"},
        {"out/graph.jpg", 'b', "out/graph.bmp"},
        {"out/graph", 'B', "out/graph.bmp"},
        {"my.dir/graph", 'J', "my.dir/graph.jpg"},
        {"out/.jpg", 'J', ""},
        {"out/graph", 'x', ""},
        {"out/graph", 'P', ""},
        {"out/", 'J', ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the files found are those of this one save. The recursive
        // search also finds a file written in the wrong folder.
        TTempDir dir;
        fs::create_directory(dir.Path() / "out");
        fs::create_directory(dir.Path() / "my.dir");
        graph->SaveImage(dir.File(c.name), c.kind);
        std::set<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
            if (e.is_regular_file()) files.insert(fs::relative(e.path(), dir.Path()).string());
        const std::set<std::string> expected = *c.written ? std::set<std::string>{c.written} : std::set<std::string>{};
        EXPECT_EQ(files, expected) << c.name << " " << c.kind;
        EXPECT_EQ(TGraphXY::ImageFileName(c.name, c.kind), c.written) << c.name << " " << c.kind;
    }
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(GraphTest, SavedJpegIsABaselineColorPictureOfTheBitmap) {
    TGraphArr pts = Sine();
    graph->PlotCurve(pts, kGreenColor);
    // A filled block painted straight into the bitmap gives a known strong colour to look for in
    // the decoded picture; swapped red and blue would show at once as 90 against 200.
    graph->Canvas().Brush.Color = RGB(200, 30, 90);
    graph->Canvas().FillRect({100, 100, 200, 180});
    TTempDir dir;
    // An older file under the target name has to be replaced, and its content would not decode as
    // a JPEG.
    WriteAllBytes(dir.File("graph.jpg"), "old");
    graph->SaveImage(dir.File("graph"), 'J');
    const std::string bytes = ReadAllBytes(dir.File("graph.jpg"));
    const TDecodedJpeg d = DecodeJpeg(bytes, W, H);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, W);
    EXPECT_EQ(d.height, H);
    EXPECT_EQ(d.components, 3);
    EXPECT_EQ(d.colorSpace, JCS_YCbCr);
    EXPECT_FALSE(d.progressive);
    EXPECT_TRUE(d.baseline);
    // Pixel (150, 140) is the centre of the block, far from edges that the lossy compression
    // blurs, so a tolerance of 6 is enough. The second sample at (30, 30) lies clear of grid,
    // labels and curve.
    const unsigned char* block = &d.rgb[(size_t(140) * W + 150) * 3];
    EXPECT_NEAR(block[0], 200, 6);
    EXPECT_NEAR(block[1], 30, 6);
    EXPECT_NEAR(block[2], 90, 6);
    const unsigned char* white = &d.rgb[(size_t(30) * W + 30) * 3];
    EXPECT_NEAR(white[0], qRed(Background()), 6);
    EXPECT_NEAR(white[2], qBlue(Background()), 6);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST_F(GraphTest, SavedBmpHoldsTheBitmapWithTheCursorLine) {
    TGraphArr pts = Sine();
    graph->PlotCurve(pts, kGreenColor);
    // The line stays after the release, so it is part of the bitmap when the file is written.
    Press(300);
    Release(300);
    TTempDir dir;
    graph->SaveImage(dir.File("graph.jpg"), 'b');
    const std::string bmp = ReadAllBytes(dir.File("graph.bmp"));
    const size_t row = 1672;  // 557 * 3 bytes padded to 4
    ASSERT_EQ(bmp.size(), 54 + row * H);
    // Reads four bytes, lowest first. The cast to unsigned char comes before the widening; a
    // signed char above 127 would otherwise fill the higher bits with ones.
    auto u32 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bmp[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
               static_cast<unsigned>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
               static_cast<unsigned>(static_cast<unsigned char>(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), bmp.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), unsigned(W));
    EXPECT_EQ(u32(22), unsigned(H));
    // The bit count has two bytes; the mask drops the next two, which belong to the following
    // field.
    EXPECT_EQ(u32(28) & 0xFFFF, 24u);
    EXPECT_EQ(u32(30), 0u);
    int mismatches = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Rows are stored bottom up and pixels as blue, green, red, so y = 0 is the last row
            // of the file and the red byte is at + 2.
            const size_t at = 54 + row * size_t(H - 1 - y) + size_t(x) * 3;
            const QRgb p = Bitmap().pixel(x, y);
            if (qRgb(static_cast<unsigned char>(bmp[at + 2]), static_cast<unsigned char>(bmp[at + 1]),
                     static_cast<unsigned char>(bmp[at])) != p)
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    // The orange cursor line is in the file.
    const size_t top = 54 + row * size_t(H - 1 - 5) + 300 * 3;
    EXPECT_EQ(static_cast<unsigned char>(bmp[top + 2]), 255);
    EXPECT_EQ(static_cast<unsigned char>(bmp[top + 1]), 127);
    EXPECT_EQ(static_cast<unsigned char>(bmp[top]), 0);
}

TEST_F(GraphTest, AWriteErrorReachesTheCallerWithTheSystemText) {
    TGraphArr pts = Square();
    graph->PlotCurve(pts, kGreenColor);
    TTempDir dir;
    fs::create_directory(dir.Path() / "graph.jpg");  // the targets are folders
    fs::create_directory(dir.Path() / "graph.bmp");
    struct Case {
        std::string name;
        int error;
    } cases[] = {{dir.File("graph"), EISDIR}, {dir.File("missing/graph"), ENOENT}};
    for (const Case& c : cases) {
        try {
            graph->SaveImage(c.name, 'J');
            // Reached when SaveImage returns normally; without it a save that reported no error
            // would pass the test unnoticed.
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const EGraphImageError& e) {
            EXPECT_EQ(std::string(e.what()), std::strerror(c.error)) << c.name;
            EXPECT_EQ(e.FileName, TGraphXY::ImageFileName(c.name, 'J'));
        }
        std::string text;
        // The same failure without an exception: TrySaveImage returns false and hands over the
        // text, here for the other file kind.
        EXPECT_FALSE(graph->TrySaveImage(c.name, 'B', &text));
        EXPECT_EQ(text, std::strerror(c.error)) << c.name;
    }
    // A failed save must not remove or replace what stood at the target, and it leaves the message
    // to the caller, so no box appears.
    EXPECT_TRUE(fs::is_directory(dir.Path() / "graph.jpg"));
    EXPECT_TRUE(dialogs.Boxes().empty());
}

}  // namespace
