// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as its form description builds it: every control's name, kind, place,
// texts and initial state, the tabs, the menu, fonts, glyphs, the log view and the
// handlers of the window itself (multipliers, closing).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/CalcTexts.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/expected/PolyTexts.h"
#include "testing/FindControl.h"
#include "testing/ScriptedDialogs.h"

#include "numtext/NumberText.h"

using enum TMsgDlgType;

namespace {

// True when some pixel of the picture is not wholly transparent.
bool HasInk(const QPixmap& pm) {
    // ARGB32 keeps alpha as a separate, unmultiplied byte, so qAlpha reads it the same way
    // whatever format the pixmap came in. One pixel with alpha above 0 settles the answer and ends
    // the scan.
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    // Reached for a wholly transparent picture and also for a null one: its image has height 0, so
    // the loops do not run.
    return false;
}

// Gives each test a freshly built and shown window, with the dialogs scripted so that a message
// box becomes a record to check instead of waiting for a click.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the window is built, because the start texts and the expected numbers are
        // written with a comma, such as "0,8" and "-0,4". The multiplier tests rely on it too:
        // "2.5" has to be refused as a number.
        SetDecimalSeparator(',');
        form = std::make_unique<TForm1>();
        form->show();  // the window's layout takes effect when it is shown
    }
    // Destroys the window while `dialogs` still exists. A test that has already reset `form`
    // itself is fine, since resetting an empty unique_ptr does nothing.
    void TearDown() override { form.reset(); }

    // Looks a control up by object name inside the current window. Without a template argument it
    // returns a plain QWidget, enough for geometry and fonts; pass the widget class to reach its
    // own methods.
    template <class T = QWidget>
    T* W(const char* name) const {
        return FindControl<T>(*form, name);
    }
    // Expects the name of an existing line edit, since the result of the lookup is used straight
    // away. The text comes back as UTF-8.
    std::string Text(const char* name) const { return W<QLineEdit>(name)->text().toStdString(); }

    // Declared before `form`, so C++ destroys it after `form`: whatever the window does while it
    // goes away still finds the scripted dialogs in place. Boxes and Messages gather over a whole
    // test unless Clear is called.
    TScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

// QString to UTF-8, the form in which the expected Cyrillic literals are compared and in which
// gtest prints them on failure.
std::string S(const QString& s) { return s.toStdString(); }

// ---- The control table ------------------------------------------------------------------

enum class K { Panel, Sunken, Label, AutoLabel, WrapLabel, Static, Speed, Edit, Combo, List, Check, Memo, Image };

// One row of the expected layout. `kind` decides which checks the row gets and what `text` is
// compared with; for panels, the list, the memo and the image `text` is not looked at.
struct TControl {
    const char* name;
    K kind;
    // Object name of the direct parent widget. x and y count from that parent's corner, not from
    // the window's.
    const char* parent;
    int x, y, w, h;    // w, h unused for labels sized to their text
    // nullptr is allowed for a Static row and skips the text comparison there. Kinds whose text is
    // compared without that test need a real string.
    const char* text;  // caption, edit text, or the hint of a speed button
};

// Fits AutoLabel rows, the one kind whose size comparison is skipped; in another row it would
// demand a control of size 0 by 0.
constexpr int A = 0;  // size of an auto-sized label: not fixed

// To add a control to the form, add a row here with its object name. The two rows with nullptr
// show values derived from the coefficient list; their texts, "6" and "5", are checked together
// with that list in CombosListAndMemoStartAsDescribed.
const TControl kControls[] = {
    // Regions.
    {"Panel3", K::Panel, "ClientArea", 5, 4, 404, 461, ""},
    {"Panel2", K::Panel, "ClientArea", 5, 470, 161, 169, ""},
    {"Panel6", K::Panel, "ClientArea", 176, 469, 233, 169, ""},
    {"Panel8", K::Panel, "Panel3", 184, 100, 212, 89, ""},
    {"Panel7", K::Panel, "Panel3", 184, 192, 212, 81, ""},
    {"Panel4", K::Panel, "Panel3", 186, 277, 210, 173, ""},
    {"Panel5", K::Sunken, "Panel3", 8, 52, 170, 65, ""},
    {"Image1", K::Image, "Panel5", 1, 1, 168, 63, ""},
    {"Panel1", K::Panel, "TabSheet1", 0, 0, 577, 601, ""},
    {"PanelP", K::Panel, "TabSheet2", 0, 56, 577, 545, ""},
    {"PanelI", K::Panel, "TabSheet3", 0, 56, 577, 545, ""},
    {"PanelD", K::Panel, "TabSheet4", 0, 56, 577, 545, ""},
    // The log tab.
    {"CBoxReportCmd", K::Combo, "Panel1", 7, 11, 257, 21, "Очистить журнал"},
    {"SpButRunReportFunc", K::Speed, "Panel1", 276, 10, 24, 24, "Выполнить выбранную функцию журнала"},
    {"Label5", K::AutoLabel, "Panel1", 8, 38, A, A, "Журнал операций"},
    {"MemoReport", K::Memo, "Panel1", 8, 58, 561, 535, ""},
    // The graph tabs.
    {"SpButSavePolinomGraphic", K::Speed, "TabSheet2", 513, 16, 24, 22, "Сохранить график P(X) в файл как *.jpg"},
    {"SpButSaveGraphIntegtal", K::Speed, "TabSheet3", 528, 16, 24, 22, "Сохранить график в файл как *.jpg"},
    {"SpButSaveAbsErrorGraphic", K::Speed, "TabSheet4", 508, 16, 24, 22, "Сохранить график AbsError в файл как *.jpg"},
    {"Label20", K::WrapLabel, "TabSheet2", 7, 3, 498, 45,
     "График полинома, а также графики интеграла и абсолютной ошибки между точным и квадратурным способом "
     "вычисления интегралов представлены на этой и последующих вкладках. Графики автомасштабируются. Детали "
     "смотрим с помощью Click на поле графика."},
    {"Label18", K::WrapLabel, "TabSheet3", 8, 4, 481, 43,
     "Совместный график табличной функции на базе полинома F(X) и ее аппроксимации рядом Фурье ( DTF ).  Детали "
     "смотрим с помощью Click на поле графика. Расшифровка деталей идет по графику аппроксимации."},
    {"Label19", K::AutoLabel, "TabSheet4", 4, 4, A, A, "AbsError(X) = F(X) [квадратурой] -  F(X) [точное]"},
    {"Label21", K::WrapLabel, "TabSheet4", 4, 20, 493, 33,
     "При значениях X соответствующих первым четырем точкам  табличного представления  P(X) алгоритм "
     "автоматически использует упрощенные квадратуры, что приводит к пикам ошибки. "},
    // Coefficient tools.
    {"Label15", K::AutoLabel, "Panel3", 11, 9, A, A, "Имя файла rкоэффициентов полинома"},
    {"StaticTextFileName", K::Static, "Panel3", 10, 27, 303, 17, ""},
    {"SpButLoadCoeff", K::Speed, "Panel3", 320, 24, 24, 22, "Загрузка коэфф. из файлов *.lbx (Ctrl+O)"},
    {"SpButSaveCoeff", K::Speed, "Panel3", 352, 24, 24, 22,
     "Сохранить коэфф. Cn в txt-файл c расширением *.lbx (Ctrl+S)"},
    {"Label6", K::AutoLabel, "Panel3", 190, 52, A, A, "Коэфф.  Cn  для функций :"},
    {"CmbBoxFuncInd", K::Combo, "Panel3", 189, 71, 155, 21, " Sin (X)"},
    {"SpButLoadFuncCoeff", K::Speed, "Panel3", 351, 70, 24, 24, "Загрузить коэфф. Маклорена для функции."},
    {"Label1", K::AutoLabel, "Panel3", 9, 122, A, A, "Список коэффициентов Cn"},
    {"ListBoxCoeff", K::List, "Panel3", 10, 143, 167, 266, ""},
    {"Label13", K::AutoLabel, "Panel3", 10, 417, A, A, "Всего коэфф."},
    {"Label14", K::AutoLabel, "Panel3", 97, 417, A, A, "Макс. степень"},
    {"StaticTextCoffCount", K::Static, "Panel3", 11, 434, 78, 17, nullptr},
    {"StaticTextMaxPower", K::Static, "Panel3", 96, 433, 79, 17, nullptr},
    {"Label2", K::AutoLabel, "Panel8", 14, 11, A, A, "Выбранный коэффициент"},
    {"EditCoeff", K::Edit, "Panel8", 13, 28, 186, 21, ""},
    {"SpButAddCoeff", K::Speed, "Panel8", 14, 58, 24, 22, "Добавить значение коэффициента для степени N+1"},
    {"SpButEditCoeff", K::Speed, "Panel8", 46, 59, 24, 22, "Изменить значение выбранного коэффициента"},
    {"Label23", K::AutoLabel, "Panel8", 80, 64, A, A, "Степень"},
    {"StaticTextCoeffPower", K::Static, "Panel8", 129, 62, 32, 17, ""},
    {"SpButDelCoeff", K::Speed, "Panel8", 174, 59, 24, 22, "Удалить выбранный коэффициент"},
    {"Label24", K::AutoLabel, "Panel7", 36, 5, A, A, "Вычислить  полином"},
    {"Label10", K::AutoLabel, "Panel7", 8, 26, A, A, " X"},
    {"EditX", K::Edit, "Panel7", 38, 24, 132, 21, "0"},
    {"SpButCalcPolinom", K::Speed, "Panel7", 178, 22, 24, 24, "Вычислить  полином P(X)"},
    {"Label11", K::AutoLabel, "Panel7", 8, 55, A, A, "P( X)"},
    {"EditPolinom", K::Edit, "Panel7", 37, 51, 164, 21, ""},
    // Calculator.
    {"Label17", K::AutoLabel, "Panel4", 8, 8, A, A, "Минимальный калькулятор"},
    {"Label3", K::AutoLabel, "Panel4", 9, 33, A, A, "Op1"},
    {"EditOp1", K::Edit, "Panel4", 42, 29, 154, 21, "0"},
    {"Label9", K::AutoLabel, "Panel4", 10, 59, A, A, "Op2"},
    {"EditOp2", K::Edit, "Panel4", 42, 56, 155, 21, "1"},
    {"Label16", K::AutoLabel, "Panel4", 10, 86, A, A, "Итог"},
    {"EditRes", K::Edit, "Panel4", 41, 82, 155, 21, ""},
    {"SpButPlus", K::Speed, "Panel4", 15, 110, 24, 24, "Итог = Op1 + Op2"},
    {"SpButMinus", K::Speed, "Panel4", 47, 110, 24, 24, "Итог = Op1 - Op2"},
    {"SpButMult", K::Speed, "Panel4", 79, 110, 24, 24, "Итог = Op1 * Op2"},
    {"SpButDiv", K::Speed, "Panel4", 111, 110, 24, 24, "Итог = Op1 / Op2"},
    {"CbBoxSelFunc", K::Combo, "Panel4", 12, 142, 149, 21, " Квадрат (Op1)"},
    {"SpButFunc", K::Speed, "Panel4", 172, 141, 24, 24, "Итог = Вычислить функцию "},
    // Interval.
    {"Label4", K::AutoLabel, "Panel2", 16, 10, A, A, "Начальное значение Xb "},
    {"EditXB", K::Edit, "Panel2", 15, 30, 130, 21, "-1"},
    {"Label7", K::AutoLabel, "Panel2", 16, 56, A, A, "Конечное значение Xe"},
    {"EditXE", K::Edit, "Panel2", 15, 75, 130, 21, "1"},
    {"EditScale", K::Edit, "Panel2", 16, 104, 65, 21, "2"},
    {"SpButPi", K::Speed, "Panel2", 89, 102, 24, 24, "Умножить на ПИ "},
    {"SpButE", K::Speed, "Panel2", 121, 102, 24, 24, "Умножить на Е "},
    {"CbBoxXbXeX", K::Combo, "Panel2", 16, 136, 129, 21, " Поместить в  Xe"},
    // Approximation control.
    {"Label26", K::AutoLabel, "Panel6", 16, 8, A, A, "Управление аппроксимацией"},
    {"Label8", K::AutoLabel, "Panel6", 18, 30, A, A, "Число точек "},
    {"EditNumP", K::Edit, "Panel6", 92, 26, 46, 21, "128"},
    {"SpButCalcDTF", K::Speed, "Panel6", 196, 26, 24, 24, "Вычислить DTF в области Xb до Xe (F9)"},
    {"CheckBoxOutDeg", K::Check, "Panel6", 16, 50, 153, 17, "Вывод фазы в градусах"},
    {"Label12", K::AutoLabel, "Panel6", 16, 71, A, A, "Метод вычисления интегралов DTF"},
    {"CmbBoxDTFMhet", K::Combo, "Panel6", 16, 88, 208, 21, "Метод трапеций"},
    {"Label22", K::AutoLabel, "Panel6", 16, 120, A, A, "Вид DTF-отчета"},
    {"Label25", K::AutoLabel, "Panel6", 128, 118, A, A, "Вид DTF-коэфф."},
    {"ComboBoxReportStyle", K::Combo, "Panel6", 16, 136, 105, 21, "Абс. ошибки"},
    {"ComboBoxDTFCoeffStyle", K::Combo, "Panel6", 128, 136, 97, 21, "Cn, Pn"},
};

// Walks the table: the checks common to all rows come first (parent, position, size, not hidden),
// then the switch casts the widget to the class its kind calls for and checks what is particular
// to it.
TEST_F(WindowTest, EveryControlHasItsNameKindPlaceAndText) {
    for (const TControl& c : kControls) {
        // Adds the control's name to every failure message of this pass; without it a failed
        // comparison would not tell which row it belongs to.
        SCOPED_TRACE(c.name);
        QWidget* w = W(c.name);
        // A name that is not found ends this row but not the loop, so the rest of the table is
        // still compared. A failed ASSERT further down does end the whole test.
        if (!w) continue;
        ASSERT_NE(w->parentWidget(), nullptr);
        // Parent and position are meaningful together, since pos() is relative to the parent.
        // Panel8 at 184, 100 lies in Panel3, which is itself at 5, 4, so within ClientArea it
        // starts at 189, 104.
        EXPECT_EQ(S(w->parentWidget()->objectName()), c.parent);
        EXPECT_EQ(w->pos(), QPoint(c.x, c.y));
        // The size of such a label follows from the font in use, which can differ between
        // machines, so it gets a lower bound in the label case instead of an exact size.
        const bool autoSized = c.kind == K::AutoLabel;
        if (!autoSized) {
            EXPECT_EQ(w->size(), QSize(c.w, c.h));
        }
        // isHidden rather than isVisible: a control on a tab that is not in front is not visible,
        // yet it has not been hidden itself and must pass here.
        EXPECT_FALSE(w->isHidden());

        switch (c.kind) {
        case K::Panel:
        case K::Sunken: {
            // Both panel kinds are the same frame shape and differ in the shadow alone, which is
            // why they share this case.
            auto* f = qobject_cast<QFrame*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->frameShape(), QFrame::Panel);
            EXPECT_EQ(f->frameShadow(), c.kind == K::Panel ? QFrame::Raised : QFrame::Sunken);
            break;
        }
        case K::Label:
        case K::AutoLabel:
        case K::WrapLabel: {
            auto* l = qobject_cast<QLabel*>(w);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(S(l->text()), c.text);
            // With plain text Qt shows the caption literally; its automatic mode could take
            // characters in a caption for markup.
            EXPECT_EQ(l->textFormat(), Qt::PlainText);
            EXPECT_EQ(l->wordWrap(), c.kind == K::WrapLabel);
            // A label sized to its text shows all of it.
            if (autoSized) {
                // The size hint is what the text needs in the font actually found, so a narrower
                // label would cut its caption off.
                EXPECT_GE(l->width(), l->sizeHint().width());
            }
            break;
        }
        case K::Static: {
            // A Static is a QLabel as well, told from the other labels by its sunken panel frame;
            // QLabel inherits the frame properties from QFrame.
            auto* l = qobject_cast<QLabel*>(w);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->frameShape(), QFrame::Panel);
            EXPECT_EQ(l->frameShadow(), QFrame::Sunken);
            // Empty and nullptr differ: "" demands an empty text, as for StaticTextFileName before
            // a file is loaded, while nullptr leaves the text to another test.
            if (c.text) {
                EXPECT_EQ(S(l->text()), c.text);
            }
            break;
        }
        case K::Speed: {
            auto* b = qobject_cast<QToolButton*>(w);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(S(b->toolTip()), c.text);
            EXPECT_FALSE(b->icon().isNull()) << "every speed button carries a glyph";
            EXPECT_FALSE(b->icon().pixmap(16, 16).isNull());
            // An icon can be present and still draw nothing, and the two checks above would pass
            // then. Looking for a pixel that is not transparent catches a drawing that failed to
            // load.
            EXPECT_TRUE(HasInk(b->icon().pixmap(16, 16))) << "the glyph's drawing was read";
            break;
        }
        case K::Edit: {
            auto* e = qobject_cast<QLineEdit*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(S(e->text()), c.text);
            EXPECT_FALSE(e->isReadOnly());
            break;
        }
        case K::Combo: {
            auto* cb = qobject_cast<QComboBox*>(w);
            ASSERT_NE(cb, nullptr);
            EXPECT_TRUE(cb->isEditable());
            // In an editable combo this is the content of its edit line, compared with leading
            // spaces included, as in " Sin (X)".
            EXPECT_EQ(S(cb->currentText()), c.text);
            break;
        }
        case K::List: EXPECT_NE(qobject_cast<QListWidget*>(w), nullptr); break;
        case K::Check: {
            auto* ch = qobject_cast<QCheckBox*>(w);
            ASSERT_NE(ch, nullptr);
            EXPECT_EQ(S(ch->text()), c.text);
            EXPECT_FALSE(ch->isChecked());
            break;
        }
        case K::Memo: EXPECT_NE(qobject_cast<QPlainTextEdit*>(w), nullptr); break;
        case K::Image: {
            auto* l = qobject_cast<QLabel*>(w);
            ASSERT_NE(l, nullptr);
            const QPixmap pm = l->pixmap();
            // The same size as the Image1 row of the table. Panel5 is 170 by 65 and the image sits
            // at 1, 1, which leaves a border of one pixel on each side.
            EXPECT_EQ(pm.size(), QSize(168, 63));
            EXPECT_TRUE(pm.hasAlphaChannel()) << "the formula picture is transparent";
            break;
        }
        }
    }
    // Checked apart from the table because the `text` of an Edit row holds the content of the
    // field and leaves no place for a hint.
    EXPECT_EQ(S(W<QLineEdit>("EditScale")->toolTip()), "Множитель для Pi или  E");
}

// Pixels that lie wholly inside one shape of a glyph's drawing have exactly that shape's
// colour; a corner outside every shape stays transparent.
TEST_F(WindowTest, GlyphsAndIconShowTheirDrawings) {
    // One sample point: the icon is rendered at `size` by `size` and the pixel at x, y compared. A
    // null `button` picks the window's own icon.
    struct TPixel {
        const char* button;
        int size, x, y;
        // Written as 0xAARRGGBB: 0xff28aa28 is opaque with red 28, green aa and blue 28, and
        // 0x00000000 is wholly transparent.
        QRgb argb;
    };
    // The run button is sampled at 6, 8 in size 16 and at 12, 16 in size 32, the same spot of the
    // drawing doubled, so both sizes must scale alike. When a drawing changes, choose points well
    // inside a shape: smoothed edges mix colours.
    const TPixel pixels[] = {
        {"SpButRunReportFunc", 16, 6, 8, 0xff28aa28},  // the green triangle
        {"SpButRunReportFunc", 16, 0, 0, 0x00000000},
        {"SpButSaveCoeff", 16, 2, 7, 0xff284696},   // the floppy's body
        {"SpButDelCoeff", 16, 8, 8, 0xffc00000},    // the red cross
        {"SpButAddCoeff", 16, 8, 8, 0xff007f00},    // the green plus
        {"SpButLoadCoeff", 16, 8, 11, 0xfffce282},  // the folder's front
        {"SpButRunReportFunc", 32, 12, 16, 0xff28aa28},
        {nullptr, 16, 5, 5, 0xfffffbf0},  // the program icon's paper
        {nullptr, 32, 10, 10, 0xfffffbf0},
        {nullptr, 32, 0, 0, 0x00000000},
    };
    for (const TPixel& c : pixels) {
        // The null button name is replaced first, because building a std::string from a null
        // pointer is not allowed.
        SCOPED_TRACE(std::string(c.button ? c.button : "program icon") + " " + std::to_string(c.size));
        const QIcon icon = c.button ? W<QToolButton>(c.button)->icon() : form->windowIcon();
        // The unmultiplied format is needed for an exact comparison of colour values with the
        // table.
        const QImage image = icon.pixmap(c.size, c.size).toImage().convertToFormat(QImage::Format_ARGB32);
        // QIcon may return a smaller pixmap than asked for. Stopping here keeps the pixel
        // coordinates below inside the image.
        ASSERT_EQ(image.size(), QSize(c.size, c.size));
        EXPECT_EQ(image.pixel(c.x, c.y), c.argb) << std::hex << image.pixel(c.x, c.y);
    }
}

TEST_F(WindowTest, CaptionSizeAndFonts) {
    EXPECT_EQ(S(form->objectName()), "Form1");
    EXPECT_EQ(S(form->windowTitle()),
              "  Аппроксимация рядами Фурье табличных функций, созданных степенными полиномами. Ver.3.3.");
    // Measures the area for the controls, without the menu bar, so the figure does not depend on
    // the height the platform's style gives the menu.
    EXPECT_EQ(form->centralWidget()->size(), QSize(1012, 646));
    EXPECT_FALSE(form->windowIcon().isNull());
    // Both sizes must be stored in the icon itself; pixmap() alone could hide a missing one by
    // scaling another.
    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));

    // The faces asked for; the font system picks what stands in for them.
    EXPECT_EQ(S(form->font().family()), "MS Sans Serif");
    EXPECT_EQ(form->font().pointSize(), 8);
    EXPECT_EQ(S(W("Label19")->font().family()), "MS Sans Serif");
    // Points are 1/72 of an inch, so 12 pixels at 96 dpi make 12 * 72 / 96 = 9 points. The label
    // thus differs from the 8 points of the form.
    EXPECT_EQ(W("Label19")->font().pointSize(), 9);  // character height 12 pixels at 96 dpi
    auto* memo = W<QPlainTextEdit>("MemoReport");
    EXPECT_EQ(S(memo->font().family()), "Courier New");
    EXPECT_EQ(memo->font().pointSize(), 8);
    // QFontInfo describes the font really used, whereas family() above repeats the one requested.
    // Even a substitute for Courier New has to be monospaced.
    EXPECT_TRUE(QFontInfo(memo->font()).fixedPitch());
    // Cyrillic renders in both faces.
    for (const QFont& f : {form->font(), memo->font()}) {
        // U+0416 is the Cyrillic capital Zhe; it stands here for the alphabet the captions are
        // written in.
        EXPECT_TRUE(QFontMetrics(f).inFont(QChar(0x0416)));
    }
}

// The controls sit at fixed places, so the window keeps its size: no maximise button, its
// smallest and largest size are its size (what a window manager is told), and a resize
// request changes nothing.
TEST_F(WindowTest, TheWindowHasAFixedSizeAndCannotBeMaximised) {
    // The outer size depends on the menu bar's height, so it is taken from the window as shown and
    // used as the reference, while the central area has a fixed figure.
    const QSize shown = form->size();
    EXPECT_EQ(form->centralWidget()->size(), QSize(1012, 646));
    EXPECT_EQ(form->minimumSize(), shown);
    EXPECT_EQ(form->maximumSize(), shown);
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Larger than the maximum in both directions; Qt clips the request to the minimum and maximum
    // size, which are equal here.
    form->resize(shown + QSize(300, 200));
    EXPECT_EQ(form->size(), shown);
    // Lets pending layout and resize events run, so that a size change arriving late would be
    // noticed as well as an immediate one.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), shown);
    EXPECT_EQ(form->centralWidget()->size(), QSize(1012, 646));
}

TEST_F(WindowTest, CombosListAndMemoStartAsDescribed) {
    // Start state of one combo: its items in order, the index selected at first and how many rows
    // the opened list shows before it scrolls. The order matters, because tests and commands
    // choose items by index.
    struct TCombo {
        const char* name;
        std::vector<const char*> items;
        int index;
        int visible;
    };
    const TCombo combos[] = {
        {"CBoxReportCmd", {"Очистить журнал", "Вывести коэффициенты полинома", "Сохранить журнал в файл"}, 0, 8},
        {"CmbBoxFuncInd",
         {" Sin (X)", " SI (X) Интегр. SIN", " Sin(X) / X", " Sh (X) Гиперб. SIN", " Cos (X)", " Ch (X) Гиперб. COS",
          " Exp (X)", " ArcSin (X), |X| <=1", " ArcTg (X)"},
         0,
         9},  // all nine at once
        {"CbBoxSelFunc", expected::kCalcFunctionItems, 0, 12},
        {"CbBoxXbXeX", {" Поместить в  Xe", " Поместить в  Xb", "  Поместить в  X"}, 0, 8},
        {"CmbBoxDTFMhet", {"Метод трапеций", "Симпсон M и Симпсон"}, 0, 8},
        {"ComboBoxReportStyle", {"DTF- суммы", "Абс. ошибки"}, 1, 8},
        {"ComboBoxDTFCoeffStyle", {"Cn, Pn", "An, Bn"}, 0, 8},
    };
    for (const TCombo& c : combos) {
        SCOPED_TRACE(c.name);
        auto* cb = W<QComboBox>(c.name);
        ASSERT_NE(cb, nullptr);
        // Has to hold before the loop, which uses the combo's count to index the expected items.
        ASSERT_EQ(cb->count(), static_cast<int>(c.items.size()));
        for (int i = 0; i < cb->count(); ++i) {
            EXPECT_EQ(S(cb->itemText(i)), c.items[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(cb->currentIndex(), c.index);
        // Checked beside currentIndex because the two can part once the user types: ComboItemIndex
        // goes by the text in the edit line. At the start they must agree.
        EXPECT_EQ(ComboItemIndex(cb), c.index);
        EXPECT_EQ(cb->maxVisibleItems(), c.visible);
        EXPECT_EQ(cb->insertPolicy(), QComboBox::NoInsert) << "typed text never becomes an item";
    }

    auto* list = W<QListWidget>("ListBoxCoeff");
    // The position in the list is the power: "0,8" is c0 and "-0,4" is c5. Six entries therefore
    // give a count of 6 and a highest power of 5, the two texts checked below.
    const char* coefficients[] = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};
    ASSERT_EQ(list->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(S(list->item(i)->text()), coefficients[i]);
    }
    // No coefficient is chosen at the start, which agrees with EditCoeff and StaticTextCoeffPower
    // being empty in the control table.
    EXPECT_EQ(list->selectedItems().size(), 0);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), 13);
    EXPECT_EQ(S(W<QLabel>("StaticTextCoffCount")->text()), "6");
    EXPECT_EQ(S(W<QLabel>("StaticTextMaxPower")->text()), "5");

    auto* memo = W<QPlainTextEdit>("MemoReport");
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // The log object and the memo that displays it are separate stores, so each is checked for
    // being empty.
    EXPECT_EQ(form->Log().Count(), 0);
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// ComboItemIndex finds an item when the edit text equals it exactly, including case, and gives -1
// otherwise. "Cn" is merely the beginning of "Cn, Pn" and "an, bn" differs in case, so neither
// selects anything, and typing adds no item.
TEST_F(WindowTest, TypedOverComboSelectsNoItem) {
    auto* cb = W<QComboBox>("ComboBoxDTFCoeffStyle");
    cb->setEditText(QStringLiteral("Cn"));
    EXPECT_EQ(ComboItemIndex(cb), -1);
    EXPECT_EQ(cb->count(), 2);
    cb->setEditText(QStringLiteral("An, Bn"));  // exactly the text of an item
    EXPECT_EQ(ComboItemIndex(cb), 1);
    cb->setEditText(QStringLiteral("an, bn"));
    EXPECT_EQ(ComboItemIndex(cb), -1);
}

TEST_F(WindowTest, TabsInOrderFirstInFront) {
    auto* tabs = W<QTabWidget>("PageControl1");
    ASSERT_EQ(tabs->count(), 4);
    const char* names[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
    const char* captions[] = {"Журнал операций", "График полинома", "Полином и аппроксимация DTF",
                              "График абс. ошибки"};
    for (int i = 0; i < 4; ++i) {
        // Names and captions are tied to the position, so swapping two pages fails here even if
        // both still exist.
        EXPECT_EQ(S(tabs->widget(i)->objectName()), names[i]);
        EXPECT_EQ(S(tabs->tabText(i)), captions[i]);
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The log panel and the graph hosts fit on their tabs.
    const char* hosts[] = {"Panel1", "PanelP", "PanelI", "PanelD"};
    // Each tab is brought to the front before measuring, since a page of a tab widget takes up its
    // real size when it is shown.
    for (int i = 0; i < 4; ++i) {
        tabs->setCurrentIndex(i);
        QWidget* h = W(hosts[i]);
        // QRect::right() is left + width - 1, so a panel 577 wide at x = 0 has its right edge at
        // 576.
        EXPECT_LE(h->geometry().right(), h->parentWidget()->width()) << hosts[i];
        EXPECT_LE(h->geometry().bottom(), h->parentWidget()->height()) << hosts[i];
    }
    tabs->setCurrentIndex(0);
}

TEST_F(WindowTest, MenuFilesWithItsItemsAndSeparators) {
    auto* bar = W<QMenuBar>("MainMenu1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(form->menuBar(), bar);
    ASSERT_EQ(bar->actions().size(), 2);
    auto* n1 = W<QMenu>("N1");
    ASSERT_NE(n1, nullptr);
    // A menu appears in the bar through its menuAction, so comparing the actions proves that Файлы
    // comes first.
    EXPECT_EQ(bar->actions().first(), n1->menuAction());
    EXPECT_EQ(S(n1->title()), "&Файлы");  // "Файлы", its Ф underlined for Alt+Ф

    struct TItem {
        const char* name;
        const char* caption;
    };  // caption nullptr: separator
    // Separators carry object names too, so they take part in the order check like other entries
    // and are marked by a null caption instead of being left out.
    const TItem items[] = {
        {"N5", "Загрузить коэффициенты полинома"},
        {"N6", nullptr},
        {"N7", "Сохранить коэффициенты полинома как ..."},
        {"N4", nullptr},
        {"Lumenar1", "Экспорт спектра по формату системы Lumenar"},
        {"Vexilor1", "Экспорт спектра по формату классов Vexilor"},
        {"CSV1", expected::kMenuTablesCsv.c_str()},
        {"OpenSession1", expected::kMenuOpenSession.c_str()},
        {"SaveSession1", expected::kMenuSaveSession.c_str()},
        {"N2", nullptr},
        {"N3", "Выход"},
    };
    const QList<QAction*> actions = n1->actions();
    // Guards the loop, which reads eleven entries from both lists.
    ASSERT_EQ(actions.size(), 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(S(actions[i]->objectName()), items[i].name);
        EXPECT_EQ(actions[i]->isSeparator(), items[i].caption == nullptr);
        if (items[i].caption) {
            EXPECT_EQ(S(actions[i]->text()), items[i].caption);
        }
    }
}

// Checks the second menu of the bar and that its first item's check mark and the window's FFTMode
// follow each other in both directions: a click changes the mode, and setting the mode changes the
// mark.
TEST_F(WindowTest, MenuCalculationBesideFilesWithTheTransformItemChecked) {
    auto* bar = W<QMenuBar>("MainMenu1");
    ASSERT_NE(bar, nullptr);
    auto* n8 = W<QMenu>("N8");
    ASSERT_NE(n8, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[1], n8->menuAction());
    EXPECT_EQ(S(n8->title()), "&Вычисление");  // "Вычисление", its В underlined for Alt+В
    ASSERT_EQ(n8->actions().size(), 3);
    EXPECT_EQ(S(n8->actions()[1]->objectName()), "Convergence1");
    EXPECT_EQ(S(n8->actions()[1]->text()), "Сходимость ряда и спектр...");
    EXPECT_EQ(S(n8->actions()[2]->objectName()), "Source1");
    EXPECT_EQ(S(n8->actions()[2]->text()), "Источник таблицы...");
    QAction* fft = n8->actions().first();
    EXPECT_EQ(S(fft->objectName()), "FFT1");
    EXPECT_EQ(S(fft->text()), "Быстрое преобразование Фурье при больших N");
    EXPECT_TRUE(fft->isCheckable());
    EXPECT_TRUE(fft->isChecked());
    // The check mark has two states and the mode three. Auto and On both show it and Off clears
    // it, so a click that sets the mark leads to Auto, and On is set here through SetFFTMode.
    EXPECT_EQ(form->FFTMode(), TDTFFFTMode::Auto);

    // A click takes the check away (always the sweep) and the next one gives it back.
    fft->trigger();
    EXPECT_FALSE(fft->isChecked());
    EXPECT_EQ(form->FFTMode(), TDTFFFTMode::Off);
    fft->trigger();
    EXPECT_TRUE(fft->isChecked());
    EXPECT_EQ(form->FFTMode(), TDTFFFTMode::Auto);
    form->SetFFTMode(TDTFFFTMode::On);
    EXPECT_TRUE(fft->isChecked());
    form->SetFFTMode(TDTFFFTMode::Off);
    EXPECT_FALSE(fft->isChecked());
    form->SetFFTMode(TDTFFFTMode::Auto);
}

// Goes through both ways of closing, the menu item and close(), which is what the title bar button
// leads to. Closing leaves the object alive, as the unique_ptr owns it, so the same window can be
// shown again in between.
TEST_F(WindowTest, ExitAndTitleBarCloseTheWindowWithoutQuestion) {
    form->show();
    ASSERT_TRUE(form->isVisible());
    W<QAction>("N3")->trigger();
    EXPECT_FALSE(form->isVisible());
    form->show();
    // close() returns true when the window accepted the request; a handler that refused would give
    // false and leave the window visible.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.Boxes().empty());
    // Destroying the window releases the engine and the graphs in order and empties the arrays.
    form.reset();
}

// ---- The multiplier buttons --------------------------------------------------------------

TEST_F(WindowTest, MultipliersPutTheProductIntoTheChosenField) {
    // One click: the factor typed into EditScale, the item chosen as target, the button pressed,
    // and the field that must then hold the product.
    struct TCase {
        const char* factor;
        // 0 is Xe, 1 is Xb and 2 is X. `before` and `fields` below are in the same order, which
        // lets this index also tell which field may change.
        int target;  // item index of CbBoxXbXeX
        const char* button;
        const char* field;
        const char* expected;  // 15 significant digits of the exact product
    };
    // 2*pi = 6.283185307179586477..., e = 2.718281828459045235..., 3*pi = 9.424777960769379715...
    const TCase cases[] = {
        {"2", 0, "SpButPi", "EditXE", "6,28318530717959"},
        {"1", 1, "SpButE", "EditXB", "2,71828182845905"},
        {"-3", 2, "SpButPi", "EditX", "-9,42477796076938"},
        {"0,5", 0, "SpButE", "EditXE", "1,35914091422952"},  // e/2 = 1.3591409142295226...
        {"1E20", 1, "SpButPi", "EditXB", "3,14159265358979E20"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.factor);
        // A new window for each case puts the fields back to their start values, so a product from
        // the previous case cannot pass for the result of this one.
        form = std::make_unique<TForm1>();
        W<QLineEdit>("EditScale")->setText(QString::fromUtf8(c.factor));
        W<QComboBox>("CbBoxXbXeX")->setCurrentIndex(c.target);
        // Read after the factor and target are set but before the click, so the comparison below
        // shows the effect of the button alone.
        const std::string before[] = {Text("EditXE"), Text("EditXB"), Text("EditX")};
        W<QToolButton>(c.button)->click();
        EXPECT_EQ(Text(c.field), c.expected);
        const char* fields[] = {"EditXE", "EditXB", "EditX"};
        for (int i = 0; i < 3; ++i)
            if (i != c.target) {
                EXPECT_EQ(Text(fields[i]), before[i]) << fields[i];
            }
        EXPECT_TRUE(dialogs.Boxes().empty());
    }
}

TEST_F(WindowTest, MultiplierWithoutTargetOrWithBadFactorChangesNothing) {
    // The start values of the three fields, as in the control table. Called after each attempt, it
    // also shows that no earlier attempt left a trace.
    auto unchanged = [this] {
        EXPECT_EQ(Text("EditXE"), "1");
        EXPECT_EQ(Text("EditXB"), "-1");
        EXPECT_EQ(Text("EditX"), "0");
    };
    // The target list typed over: no item, so no field.
    W<QComboBox>("CbBoxXbXeX")->setEditText(QStringLiteral("Xe"));
    // The factor is still the valid "2" here, so the missing target is the sole reason why nothing
    // is written, and it is passed over without a message.
    W<QToolButton>("SpButPi")->click();
    W<QToolButton>("SpButE")->click();
    unchanged();
    EXPECT_TRUE(dialogs.Boxes().empty());

    // A factor that is not a number: ReadNumber's message, whatever the target.
    W<QLineEdit>("EditScale")->setText(QStringLiteral("2.5"));
    W<QToolButton>("SpButE")->click();
    unchanged();
    // Comparing with a list of one entry proves both the wording and that a single click gives a
    // single message.
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kNotANumber});

    // A product beyond the range of the numbers: a message, no field changes.
    dialogs.Clear();
    // A valid target is chosen again, otherwise the fields would stay unchanged for want of a
    // target and the overflow would prove nothing.
    W<QComboBox>("CbBoxXbXeX")->setCurrentIndex(0);
    // This factor by itself is still accepted as a number; the product with pi, about 3.14E4932,
    // is what exceeds the range. The message checked below is therefore the overflow one and not
    // kNotANumber.
    W<QLineEdit>("EditScale")->setText(QStringLiteral("1E4932"));
    W<QToolButton>("SpButPi")->click();
    unchanged();
    // Stops the test unless there is exactly one box, because the next lines index the first one.
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, expected::kMultiplierOverflow);
    EXPECT_EQ(dialogs.Boxes()[0].type, mtError);
}

// ---- The log view ------------------------------------------------------------------------

TEST_F(WindowTest, MemoShowsTheLogAndLargeReportsArriveInOneGo) {
    auto* memo = W<QPlainTextEdit>("MemoReport");
    form->Log().Add("первая");
    form->Log().Add("");
    form->Log().Add("  третья  ");
    // Lines are joined with a newline and none follows the last. The empty line and the spaces
    // around the third one have to survive.
    EXPECT_EQ(S(memo->toPlainText()), "первая\n\n  третья  ");

    int changes = 0;
    // Counts the memo's textChanged signals. It is connected after the three lines above were
    // added, so the count starts with the large report.
    QObject::connect(memo, &QPlainTextEdit::textChanged, [&changes] { ++changes; });
    {
        // Groups the changes of the log for as long as it lives. The enclosing braces end it
        // before the checks, so Clear and the 30000 calls of Add together may cause a single
        // change of the memo.
        TLogUpdate update(form->Log());
        form->Log().Clear();
        for (int i = 0; i < 30000; ++i) form->Log().Add("line " + std::to_string(i));
    }
    // One text block per line, numbered from 0, so the last is 29999. A newline after the last
    // line would show up as an extra block.
    EXPECT_EQ(memo->blockCount(), 30000);
    EXPECT_EQ(memo->document()->findBlockByNumber(29999).text().toStdString(), "line 29999");
    EXPECT_EQ(changes, 1) << "the memo is refilled once, not once per line";

    form->Log().Clear();
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

TEST_F(WindowTest, UserEditsOfTheMemoReachTheLogBeforeACommand) {
    auto* memo = W<QPlainTextEdit>("MemoReport");
    form->Log().Add("a");
    form->Log().Add("b");
    // Edits the memo's document directly, as typing would, without going through the log.
    // Inserting "c\nновая" at the end of "a\nb" continues the second line to "bc" and begins a
    // third.
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("c\nновая"));
    EXPECT_EQ(form->Log().Count(), 2) << "the log learns of the edit when a command reads it";
    // Takes the memo's text back into the log; from here both hold the same three lines.
    form->SyncLogFromMemo();
    EXPECT_EQ(form->Log().Lines(), (std::vector<std::string>{"a", "bc", "новая"}));

    // The command "Вывести коэффициенты полинома" appends to the text as the user left it.
    cursor.movePosition(QTextCursor::End);
    // Changes the memo again without calling SyncLogFromMemo, so the command itself has to fetch
    // the edit before it appends; otherwise the "!" would be lost.
    cursor.insertText(QStringLiteral("!"));
    W<QComboBox>("CBoxReportCmd")->setCurrentIndex(1);
    W<QToolButton>("SpButRunReportFunc")->click();
    EXPECT_EQ(form->Log().Lines(),
              (std::vector<std::string>{
                  "a", "bc", "новая!",
                  expected::kCoefficientsLine + "c0=0,8;  c1=1,2;  c2=-3;  c3=-0,8;  c4=1;  c5=-0,4;  "}));
    // The memo must show the user's edit and the appended line together, ending with the two
    // spaces that follow the last coefficient.
    EXPECT_EQ(S(memo->toPlainText()), "a\nbc\nновая!\n" + expected::kCoefficientsLine +
                                          "c0=0,8;  c1=1,2;  c2=-3;  c3=-0,8;  c4=1;  c5=-0,4;  ");

    // "Очистить журнал".
    W<QComboBox>("CBoxReportCmd")->setCurrentIndex(0);
    W<QToolButton>("SpButRunReportFunc")->click();
    EXPECT_EQ(form->Log().Count(), 0);
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    // A command typed over: nothing.
    form->Log().Add("x");
    // The start of an item's text selects no item, so nothing is cleared and the line "x" stays in
    // the log.
    W<QComboBox>("CBoxReportCmd")->setEditText(QStringLiteral("Очистить"));
    W<QToolButton>("SpButRunReportFunc")->click();
    EXPECT_EQ(form->Log().Count(), 1);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

// The two conversions are free functions, so this test needs neither the fixture nor a window.
TEST(MemoLinesTest, TextAndLinesConvertBothWays) {
    struct TCase {
        const char* text;
        std::vector<std::string> lines;
    };
    // A newline ends a line rather than opening another: "a" and "a\n" both give one line, and
    // "\n" gives one empty line, while an empty text gives none. Spaces at either end of a line
    // are kept.
    const TCase cases[] = {
        {"", {}},       {"a", {"a"}},
        {"a\n", {"a"}}, {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},   {"  x  \n y", {"  x  ", " y"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MemoLines(QString::fromUtf8(c.text)), c.lines);
    }
    // The way back puts newlines between the lines and none at the end, so text that ended with
    // one does not regain it.
    EXPECT_EQ(S(LogText({"a", "", "b"})), "a\n\nb");
    EXPECT_EQ(S(LogText({})), "");
}

}  // namespace
