// SPDX-License-Identifier: GPL-3.0-or-later
// The graph panel's controls: the image control that shows the picture and hands the mouse
// and the keys to the graph, their construction and freeing, the title.
#include "graph/GraphXY.h"

#include "platform/Language.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include "graph/GraphTexts.h"
#include "platform/qt/Translations.h"

using enum TMouseButton;

namespace {

// Connects the graph to Qt: an image widget paints the graph's picture and translates Qt mouse and
// key events into calls on the graph, while the graph builds, updates and frees the widgets around
// it. Constructors size the bitmap before clearing it. A picture change travels back through
// Changed or CursorChanged, which advance version counters and request a repaint; paintEvent then
// fetches the current image. Widgets are held through QPointer, so the code also works when there
// are none or the host has already destroyed them.
TShiftState ShiftOf(const QMouseEvent* e) {
    TShiftState s = 0;
    const Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// For other buttons, such as the side buttons, the result is false and button stays unassigned, so
// callers must return before reading it.
bool ButtonOf(const QMouseEvent* e, TMouseButton& button) {
    switch (e->button()) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
    }
}

// The image control: shows the graph's bitmap and hands its mouse events to the graph.
// Qt keeps sending moves and the release to it while a button is held, also outside it.
class TGraphImage final : public QWidget {
public:
    TGraphImage(QWidget* parent, TGraphXY* graph) : QWidget(parent), graph_(graph) {
        // Qt then skips erasing the background before a paint, so paintEvent has to cover the
        // whole widget; the bitmap is made in the widget's size for this.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt reports moves only while a button is held.
        setMouseTracking(true);
        // Reached by Tab and by a click, so that the menu's keys work on it.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal ratio = devicePixelRatioF();
        // At a ratio of 1 the bitmap is drawn directly; at 1.5 ScreenImage supplies a drawing made
        // at factor 2.
        painter.drawImage(0, 0, ratio > 1 ? graph_->ScreenImage(ratio) : graph_->Bitmap());
        if (hasFocus()) {
            // The focus mark is the screen's only: it is no part of the picture.
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = rect().adjusted(1, 1, -1, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }
    void keyPressEvent(QKeyEvent* e) override {
        // The keypad flag is masked out before comparing, so it cannot spoil the match, while
        // Ctrl+Shift+F10 still fails it.
        const bool shiftF10 = e->key() == Qt::Key_F10 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
        if (e->key() == Qt::Key_Menu || shiftF10) {
            // One key press may arrive both here and as a context menu event; both handlers test
            // visibility so that the menu is not opened twice.
            if (!graph_->ContextMenu()->isVisible()) graph_->KeyboardContextMenu();
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        TMouseButton button;
        if (!ButtonOf(e, button)) return;
        const QPoint p = e->position().toPoint();
        graph_->ImageMouseDown(this, button, ShiftOf(e), p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        graph_->ImageMouseMove(this, ShiftOf(e), p.x(), p.y());
    }
    // Qt leaves the released button out of buttons(), so after a plain left release the shift
    // state lacks ssLeft; button tells which one went up.
    void mouseReleaseEvent(QMouseEvent* e) override {
        TMouseButton button;
        if (!ButtonOf(e, button)) return;
        const QPoint p = e->position().toPoint();
        graph_->ImageMouseUp(this, button, ShiftOf(e), p.x(), p.y());
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (e->reason() == QContextMenuEvent::Mouse)
            graph_->ImageContextMenu(e->globalPos(), e->pos().x(), e->pos().y());
        else if (!graph_->ContextMenu()->isVisible())
            graph_->KeyboardContextMenu();  // the system's key for the menu, sent as an event
        e->accept();
    }

private:
    // Not owned: the graph deletes this widget in FreeControls.
    TGraphXY* graph_;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction and controls

TGraphXY::TGraphXY(QWidget* Host) : host_(Host), canvas_(bitmap_) {
    // Has to precede ClearPicture, since it creates the bitmap and sets hasImage_.
    BuildControls(Host);
    ClearPicture();
    mouseActive_ = true;
}

TGraphXY::TGraphXY(int HostWidth, int HostHeight) : canvas_(bitmap_) {
    // The smallest host that gets a picture is 63 x 67, giving a bitmap of 43 x 23; at 62 x 66
    // hasImage_ stays false.
    if (HostWidth > 62 && HostHeight > 66) {
        bitmap_ = MakeCanvasBitmap(HostWidth - 20, HostHeight - 44);  // the image's place in BuildControls
        hasImage_ = true;
    }
    ClearPicture();
}

TGraphXY::~TGraphXY() { FreeControls(); }

void TGraphXY::BuildControls(QWidget* Host) {
    if (!Host) return;
    const int wp = Host->width();
    const int hp = Host->height();
    if (wp <= 62 || hp <= 66) return;

    auto* frame = new QFrame(Host);
    frame->setObjectName(QStringLiteral("BevelWImgXY"));
    // Leaves 6 pixels free at the left, right and bottom; the image below lies 4 pixels further in
    // on every side, so the border stays visible around it.
    frame->setGeometry(6, 30, wp - 12, hp - 36);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // A child added to a host that is already visible stays hidden until shown explicitly.
    frame->show();
    frame_ = frame;

    auto* image = new TGraphImage(Host, this);
    image->setObjectName(QStringLiteral("WImgXY"));
    image->setGeometry(10, 34, wp - 20, hp - 44);  // as TGraphXY(int, int) sizes its picture
    image->setEnabled(true);
    image->show();
    image_ = image;
    bitmap_ = MakeCanvasBitmap(wp - 20, hp - 44);
    hasImage_ = true;

    auto* box = new QLabel(Host);
    box->setObjectName(QStringLiteral("StTxtWImgXY"));
    box->setGeometry(6, 7, 12, 12);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(1);
    box->setText(QString());
    box->setAutoFillBackground(true);
    box->show();
    colourBox_ = box;

    auto* label = new QLabel(Host);
    label->setObjectName(QStringLiteral("LabelWImgXY"));
    // Keeps a title containing characters such as < from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(22, 6);
    label->setText(ProgramText(kGraphFirstCaption));
    label->adjustSize();
    label->show();
    titleLabel_ = label;
}

void TGraphXY::FreeControls() {
    // The host is the parent of these widgets and may have deleted them first; their QPointers are
    // then null and delete does nothing.
    delete colourBox_.data();
    delete titleLabel_.data();
    delete frame_.data();
    delete image_.data();
    if (host_) host_->update();
}

QWidget* TGraphXY::Image() const { return image_.data(); }
QFrame* TGraphXY::Frame() const { return frame_.data(); }
QLabel* TGraphXY::ColourBox() const { return colourBox_.data(); }
QLabel* TGraphXY::TitleLabel() const { return titleLabel_.data(); }

// Advances both counters, since CursorChanged adds to pictureVersion_. A moved cursor line leaves
// contentVersion_ alone, which lets a drawing kept without the line remain valid.
void TGraphXY::Changed() {
    ++contentVersion_;
    CursorChanged();
}

void TGraphXY::CursorChanged() {
    ++pictureVersion_;
    if (image_) image_->update();
}

// Changes only the label, never title_, so a text shown here for a while can be replaced by the
// stored title again.
void TGraphXY::ShowTitle(const std::string& Text) {
    if (!titleLabel_) return;
    titleLabel_->setText(QString::fromStdString(Text));
    titleLabel_->adjustSize();
}

void TGraphXY::SetTitle(const std::string& Text) {
    title_ = Translated(Text);  // in the language the program speaks
    if (!titleLabel_) return;
    // The font is set before the text because ShowTitle sizes the label by the font in force.
    titleLabel_->setFont(QFont(QString::fromStdString(titleFontName_), titleFontSize_));
    ShowTitle(title_);
}

void TGraphXY::SetNumberFormat(const std::string& Format) {
    yLabelFormat_ = Format;
    // Without an image the format is only stored.
    if (hasImage_) RedrawFrame();
}
