/*
 * Paints the window's pictures with QPainter at run time, so no image files are needed. A button's
 * object name is looked up in a table of motif functions, and the motif found is run twice through
 * Paint, for a small and a double-size pixmap. Motifs draw in units of a 16 x 16 grid and share
 * one painter when they are combined, so each must set the pen and brush it relies on. The formula
 * picture goes its own way: it is laid out in real pixels from font metrics.
 */
#include "app/Glyphs.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <functional>

namespace glyphs {
namespace {

constexpr int kGlyphSize = 16;

using TPaint = std::function<void(QPainter&)>;

// Runs one motif on a fresh pixmap. The fill is needed because a new pixmap's content is
// undefined. The painter is declared after the pixmap and so is destroyed before it, as a paint
// device must outlive its painter.
QPixmap Paint(int size, const TPaint& paint) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Pens and fonts are scaled too: at size 32 the factor is 2 and a pen of width 1 covers 2
    // pixels. The divisor is 16.0 so that a size such as 24 gives 1.5, not 1.
    p.scale(size / 16.0, size / 16.0);  // every motif is drawn on a 16 x 16 grid
    paint(p);
    return pm;
}

// Draws the motif anew for 16 and for 32 pixels instead of enlarging the small picture, so the
// lines stay sharp where QIcon picks the larger one.
QIcon Icon(const TPaint& paint) {
    QIcon icon;
    icon.addPixmap(Paint(kGlyphSize, paint));
    icon.addPixmap(Paint(2 * kGlyphSize, paint));
    return icon;
}

const QColor kDarkBlue(0, 0, 127);
const QColor kDarkGreen(0, 127, 0);
const QColor kRed(192, 0, 0);
const QColor kInk(32, 32, 32);

// Centres the text in r, and leaves its font and pen set on the painter. `pixels` is in grid
// units, so 11 becomes 22 device pixels in the 32-pixel picture. The style hint picks a similar
// face where the named one is missing.
void Text(QPainter& p, const QRectF& r, const QString& s, const QColor& c, qreal pixels, bool bold = true,
          bool serif = false, bool italic = false) {
    QFont f(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
    f.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
    f.setPixelSize(static_cast<int>(std::lround(pixels)));
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, s);
}

// A floppy disk: saving something to a file.
void Floppy(QPainter& p) {
    // The shapes are layered: each later one covers part of those before it, so their order
    // matters.
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(40, 70, 150));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(4, 1.5, 8, 5));          // shutter label
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(9, 2.5, 2, 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 9, 9, 5.5));        // paper label
    p.setPen(QPen(QColor(150, 150, 150), 0.8));
    p.drawLine(QPointF(5, 11), QPointF(11, 11));
    p.drawLine(QPointF(5, 13), QPointF(11, 13));
}

// A floppy with a small graph: saving a graph picture.
void FloppyGraph(QPainter& p) {
    Floppy(p);
    p.setPen(QPen(kDarkGreen, 1.4));
    // Floppy leaves a white brush behind, and drawPath would fill the curve with it.
    p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(4.2, 13.8));
    path.cubicTo(QPointF(6.5, 8.5), QPointF(8.5, 15.5), QPointF(11.8, 9.5));
    p.drawPath(path);
}

// An open folder: loading from a file.
void Folder(QPainter& p) {
    p.setPen(QPen(QColor(120, 90, 10), 1));
    p.setBrush(QColor(240, 200, 80));
    p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(13.5, 5),
                             QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
    p.setBrush(QColor(252, 226, 130));
    // The front flap comes last, to cover the lower part of the back. It shares the back's bottom
    // corners, while its top edge is shifted right to 15, which makes the folder look open.
    p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15, 7.5), QPointF(13.5, 13.5)}));
}

// A green triangle: run the chosen command.
void Run(QPainter& p) {
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.setBrush(QColor(40, 170, 40));
    p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13.5, 8), QPointF(4, 14)}));
}

// A sampled curve and its smooth approximation: the DTF run.
void Approximation(QPainter& p) {
    p.setPen(QPen(QColor(128, 128, 128), 0.8));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    p.drawLine(QPointF(2, 1.5), QPointF(2, 14.5));
    QPainterPath wave;
    // 27 points half a unit apart, from x = 2 to x = 15: one full sine period of 13 units. y grows
    // downwards, hence the minus: the crest near x = 5.25 lies at 8 - 5.2 = 2.8, and the curve
    // crosses the axis at 8.5.
    for (int i = 0; i <= 26; ++i) {
        const double x = 2 + i * 0.5;
        const double y = 8 - 5.2 * std::sin((x - 2) * 3.14159265358979 / 6.5);
        if (i == 0) wave.moveTo(x, y); else wave.lineTo(x, y);
    }
    p.setPen(QPen(kDarkBlue, 1.6));
    // Without this the path would be filled with the brush still set, for example the cream
    // background of ProgramIcon.
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    p.setPen(Qt::NoPen);
    p.setBrush(kDarkGreen);
    for (double x : {3.5, 6.0, 8.5, 11.0, 13.5}) {
        // The same formula as the curve's, so that the dots sit on it; change both together. At x
        // = 8.5 the sine is 0 and the dot lies on the axis.
        const double y = 8 - 5.2 * std::sin((x - 2) * 3.14159265358979 / 6.5);
        p.drawEllipse(QPointF(x, y), 1.3, 1.3);
    }
}

// The flat caps end the bars exactly at 2.5 and 13.5, so both are 11 units long.
void Plus(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
    p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
}

void Minus(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
}

// `half` is the reach from the centre (8, 8): 4.5 spans 3.5 to 12.5. The round caps add 1.2 more,
// half the pen's width.
void Cross(QPainter& p, const QColor& c, double half) {
    p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8 - half, 8 - half), QPointF(8 + half, 8 + half));
    p.drawLine(QPointF(8 - half, 8 + half), QPointF(8 + half, 8 - half));
}

// Uses Minus as its bar, which spans y from 6.7 to 9.3. The pen is then switched off so that the
// dots keep their radius of 1.6; the upper one ends at 5.6, clear of the bar.
void Divide(QPainter& p, const QColor& c) {
    Minus(p, c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(8, 4), 1.6, 1.6);
    p.drawEllipse(QPointF(8, 12), 1.6, 1.6);
}

// A pencil over a line: change the selected coefficient.
void Pencil(QPainter& p) {
    // The pencil is drawn lying along the x axis around the origin, then turned about the grid's
    // centre. Its point at (-7.5, 0) lands near (2.7, 13.3), at the lower left. Without the
    // restore the line below would be moved and turned as well.
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(240, 190, 60));
    p.drawRect(QRectF(-4.5, -1.8, 8, 3.6));
    p.setBrush(QColor(230, 120, 120));
    p.drawRect(QRectF(3.5, -1.8, 2.2, 3.6));
    p.setBrush(QColor(245, 220, 170));
    p.drawPolygon(QPolygonF({QPointF(-4.5, -1.8), QPointF(-7.5, 0), QPointF(-4.5, 1.8)}));
    p.restore();
    p.setPen(QPen(kDarkBlue, 1));
    p.drawLine(QPointF(1, 15), QPointF(9, 15));
}

void AddCoefficient(QPainter& p) { Plus(p, kDarkGreen); }
void DeleteCoefficient(QPainter& p) { Cross(p, kRed, 4.5); }

// f(x) with an arrow into a list: load the Maclaurin coefficients of a function.
void FunctionToList(QPainter& p) {
    Text(p, QRectF(0, 0, 11, 11), QStringLiteral("f"), kDarkBlue, 11, true, true, true);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 6.5, 6, 9));
    p.setPen(QPen(kDarkBlue, 0.9));
    // The last gap is 1.5 instead of 2, which keeps the fourth line clear of the sheet's bottom
    // edge at 15.5.
    for (double y : {8.5, 10.5, 12.5, 14.0}) p.drawLine(QPointF(11, y), QPointF(14.5, y));
    p.setPen(QPen(kDarkGreen, 1.4));
    p.drawLine(QPointF(2.5, 13), QPointF(8, 13));
    p.setBrush(kDarkGreen);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(8.8, 13), QPointF(6, 10.8), QPointF(6, 15.2)}));
}

// "P=": evaluate the polynomial at X.
void EvaluatePolynomial(QPainter& p) {
    // The rectangle ends at x = 10, where the bars of the equals sign begin.
    Text(p, QRectF(-1, 0, 11, 16), QStringLiteral("P"), kDarkBlue, 13, true, true, true);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(10, 6.5), QPointF(15, 6.5));
    p.drawLine(QPointF(10, 10.5), QPointF(15, 10.5));
}

void FunctionOfOperand(QPainter& p) {
    // Wider than the grid, to give the four characters room, but still centred on x = 8.
    Text(p, QRectF(-1, 0, 18, 16), QStringLiteral("f(x)"), kDarkBlue, 10, true, true, true);
}

// Small letters sit low in their line box, so the rectangle is shifted up to bring them near the
// middle: by 1 here, by 2 for the "e".
void PiGlyph(QPainter& p) { Text(p, QRectF(0, -1, 16, 16), QString(QChar(0x03C0)), kDarkBlue, 15, true, true); }
void EGlyph(QPainter& p) { Text(p, QRectF(0, -2, 16, 16), QStringLiteral("e"), kDarkBlue, 15, true, true, true); }

// Built on the first call and kept. The keys must match the buttons' object names letter for
// letter, odd spellings included: a button without an entry gets an empty icon and no error.
const QHash<QString, TPaint>& GlyphTable() {
    static const QHash<QString, TPaint> table = {
        {QStringLiteral("SpButCalcDTF"), Approximation},
        {QStringLiteral("SpButRunReportFunc"), Run},
        {QStringLiteral("SpButPi"), PiGlyph},
        {QStringLiteral("SpButE"), EGlyph},
        {QStringLiteral("SpButSavePolinomGraphic"), FloppyGraph},
        {QStringLiteral("SpButSaveGraphIntegtal"), FloppyGraph},
        {QStringLiteral("SpButSaveAbsErrorGraphic"), FloppyGraph},
        {QStringLiteral("SpButLoadCoeff"), Folder},
        {QStringLiteral("SpButSaveCoeff"), Floppy},
        {QStringLiteral("SpButLoadFuncCoeff"), FunctionToList},
        {QStringLiteral("SpButAddCoeff"), AddCoefficient},
        {QStringLiteral("SpButEditCoeff"), Pencil},
        {QStringLiteral("SpButDelCoeff"), DeleteCoefficient},
        {QStringLiteral("SpButCalcPolinom"), EvaluatePolynomial},
        {QStringLiteral("SpButPlus"), [](QPainter& p) { Plus(p, kInk); }},
        {QStringLiteral("SpButMinus"), [](QPainter& p) { Minus(p, kInk); }},
        {QStringLiteral("SpButMult"), [](QPainter& p) { Cross(p, kInk, 3.8); }},
        {QStringLiteral("SpButDiv"), [](QPainter& p) { Divide(p, kInk); }},
        {QStringLiteral("SpButFunc"), FunctionOfOperand},
    };
    return table;
}

}  // namespace

QIcon SpeedButtonGlyph(const QString& buttonName) {
    const auto& table = GlyphTable();
    const auto it = table.find(buttonName);
    // Dereferencing a QHash iterator gives the value, here the motif function, not a key and value
    // pair.
    return it == table.end() ? QIcon() : Icon(*it);
}

QIcon ProgramIcon() {
    // Layered from back to front: the framed sheet, the grid lines, then the curve, which must
    // come last to stay on top.
    const TPaint motif = [](QPainter& p) {
        p.setPen(QPen(QColor(20, 40, 110), 0.8));
        p.setBrush(QColor(255, 251, 240));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
        p.setPen(QPen(QColor(190, 190, 190), 0.5));
        for (double v : {4.0, 8.0, 12.0}) {
            p.drawLine(QPointF(v, 1.5), QPointF(v, 14.5));
            p.drawLine(QPointF(1.5, v), QPointF(14.5, v));
        }
        Approximation(p);
    };
    QIcon icon;
    icon.addPixmap(Paint(16, motif));
    icon.addPixmap(Paint(32, motif));
    return icon;
}

// Writes the formula from left to right, with x as the running position and `base` as the base
// line. The font sizes are fixed: width and height do not scale the formula, and a pixmap that is
// too narrow cuts off its right end.
QPixmap FormulaPicture(int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    auto font = [](int pixels, bool italic) {
        QFont f(QStringLiteral("Liberation Serif"));
        f.setStyleHint(QFont::Serif);
        f.setPixelSize(pixels);
        f.setItalic(italic);
        return f;
    };
    const QColor ink(0, 0, 0);
    p.setPen(ink);
    // drawText takes the base line, not the top, of the text. A height of 60 gives 37, which puts
    // the middle of the letters near half the height.
    const int base = height / 2 + 7;   // base line of the main row

    // "P(X) ="
    p.setFont(font(18, true));
    QString lhs = QStringLiteral("P(X) =");
    int x = 6;
    p.drawText(x, base, lhs);
    // The metrics are those of the font now set, so the width has to be read before the next
    // setFont.
    x += p.fontMetrics().horizontalAdvance(lhs) + 6;

    // The summation sign with its limits.
    p.setFont(font(34, false));
    const QString sigma(QChar(0x03A3));
    const int sigmaWidth = p.fontMetrics().horizontalAdvance(sigma);
    const int sigmaX = x;
    p.drawText(sigmaX, base + 6, sigma);
    p.setFont(font(11, true));
    // A copy that stays with the 11-pixel italic font when the painter's font changes; it measures
    // the limits here and the index "n" further on.
    const QFontMetrics small = p.fontMetrics();
    const QString upper = QStringLiteral("N");
    const QString lower = QStringLiteral("n=0");
    // Centres the limit on the sign: a sign 24 wide and a text 18 wide give an offset of 3. A text
    // wider than the sign gives a negative offset and hangs over on both sides.
    p.drawText(sigmaX + (sigmaWidth - small.horizontalAdvance(upper)) / 2, base - 21, upper);
    p.drawText(sigmaX + (sigmaWidth - small.horizontalAdvance(lower)) / 2, base + 18, lower);
    x = sigmaX + sigmaWidth + 4;

    // "Cn · X^n"
    p.setFont(font(18, true));
    p.drawText(x, base, QStringLiteral("C"));
    x += p.fontMetrics().horizontalAdvance(QStringLiteral("C"));
    p.setFont(font(11, true));
    // Below the base line for the index; the exponent further on is raised by 9 instead.
    p.drawText(x, base + 4, QStringLiteral("n"));
    x += small.horizontalAdvance(QStringLiteral("n")) + 2;
    p.setFont(font(18, false));
    const QString dot(QChar(0x00B7));
    p.drawText(x, base, dot);
    x += p.fontMetrics().horizontalAdvance(dot) + 2;
    p.setFont(font(18, true));
    p.drawText(x, base, QStringLiteral("X"));
    x += p.fontMetrics().horizontalAdvance(QStringLiteral("X"));
    p.setFont(font(11, true));
    p.drawText(x + 1, base - 9, QStringLiteral("n"));
    return pm;
}

}  // namespace glyphs
