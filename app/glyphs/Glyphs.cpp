// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/glyphs/Glyphs.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The drawings are compiled into the static library dtf_app, whose resource initializer no
// program references: the resource is registered by hand before the first drawing is read.
static void RegisterGlyphResource() { Q_INIT_RESOURCE(glyphs); }

namespace glyphs {
namespace {

constexpr int kGlyphSize = 16;

// Renders the drawing twice, at 16 x 16 and at 32 x 32, so that QIcon can pick the closer picture
// instead of scaling one bitmap. A drawing that cannot be read still gives a non-null icon, with
// two transparent pictures.
QIcon IconOf(const QString& file) {
    QIcon icon;
    icon.addPixmap(RenderDrawing(file, QSize(kGlyphSize, kGlyphSize)));
    icon.addPixmap(RenderDrawing(file, QSize(2 * kGlyphSize, 2 * kGlyphSize)));
    return icon;
}

// The drawing of each speed button, by object name.
const QHash<QString, QString>& GlyphTable() {
    // Built on the first call and shared afterwards. Keys match case-sensitively, letter for
    // letter; values are bare names that SpeedButtonGlyph completes to a path, and several buttons
    // may share one.
    static const QHash<QString, QString> table = {
        {QStringLiteral("SpButCalcDTF"), QStringLiteral("approximation")},
        {QStringLiteral("SpButRunReportFunc"), QStringLiteral("run")},
        {QStringLiteral("SpButPi"), QStringLiteral("pi")},
        {QStringLiteral("SpButE"), QStringLiteral("e")},
        {QStringLiteral("SpButSavePolinomGraphic"), QStringLiteral("floppy-graph")},
        {QStringLiteral("SpButSaveGraphIntegtal"), QStringLiteral("floppy-graph")},
        {QStringLiteral("SpButSaveAbsErrorGraphic"), QStringLiteral("floppy-graph")},
        {QStringLiteral("SpButLoadCoeff"), QStringLiteral("folder")},
        {QStringLiteral("SpButSaveCoeff"), QStringLiteral("floppy")},
        {QStringLiteral("SpButLoadFuncCoeff"), QStringLiteral("function-to-list")},
        {QStringLiteral("SpButAddCoeff"), QStringLiteral("add-coefficient")},
        {QStringLiteral("SpButEditCoeff"), QStringLiteral("pencil")},
        {QStringLiteral("SpButDelCoeff"), QStringLiteral("delete-coefficient")},
        {QStringLiteral("SpButCalcPolinom"), QStringLiteral("evaluate-polynomial")},
        {QStringLiteral("SpButPlus"), QStringLiteral("plus")},
        {QStringLiteral("SpButMinus"), QStringLiteral("minus")},
        {QStringLiteral("SpButMult"), QStringLiteral("multiply")},
        {QStringLiteral("SpButDiv"), QStringLiteral("divide")},
        {QStringLiteral("SpButFunc"), QStringLiteral("function-of-operand")},
    };
    return table;
}

}  // namespace

QPixmap RenderDrawing(const QString& file, const QSize& size) {
    // The static's initializer runs once, on the first call, so the resource is in place before
    // QSvgRenderer opens a path under ":/".
    static const bool registered = (RegisterGlyphResource(), true);
    (void)registered;
    QPixmap pm(size);
    // A new QPixmap has undefined contents; without the fill, garbage would show wherever the
    // drawing paints nothing.
    pm.fill(Qt::transparent);
    QSvgRenderer drawing(file);
    if (drawing.isValid()) {
        // The painter lives only in this block, so it has finished with the pixmap before the
        // return.
        QPainter p(&pm);
        // The target rectangle sets both sides independently: a 168 x 63 drawing asked for at 168
        // x 126 comes out stretched to twice its height.
        drawing.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return pm;
}

QIcon SpeedButtonGlyph(const QString& buttonName) {
    const auto& table = GlyphTable();
    const auto it = table.find(buttonName);
    // "SpButPi" finds "pi" and loads ":/glyphs/pi.svg"; an unknown name returns before anything is
    // rendered.
    return it == table.end() ? QIcon() : IconOf(QStringLiteral(":/glyphs/%1.svg").arg(*it));
}

QIcon ProgramIcon() { return IconOf(QString::fromLatin1(kProgramIconFile)); }

QPixmap FormulaPicture(int width, int height) {
    return RenderDrawing(QStringLiteral(":/glyphs/formula.svg"), QSize(width, height));
}

}  // namespace glyphs
