// SPDX-License-Identifier: GPL-3.0-or-later
// Reading edit fields: value, background color and the message of a refused text; the
// decimal separator taken from the system's regional settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "numtext/EditRead.h"
#include "numtext/NumberText.h"
#include "numtext/SystemLocale.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/ScriptedDialogs.h"

namespace {

// Drives the field readers through real QLineEdit widgets and the locale watcher through sent
// events. EditReadTest puts a text in a field, reads it, then compares the value, the palette and
// the boxes recorded in dialogs_. SystemLocale plants a separator and checks that the system's
// replaces it. The separator is shared by the whole program, so both fixtures set it again in
// TearDown: EditReadTest to the value it saved, SystemLocale to ".".
const std::string kMessage = expected::kNotANumber;

QColor ToQColor(TColor c) { return QColor(int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))); }

// The color painted in the middle of the field's face, away from the frame and the text.
QColor PaintedBackground(QLineEdit& edit) {
    const QImage image = edit.grab().toImage();
    // In a 120 by 24 image this is the point (114, 12), to the right of short left-aligned texts
    // such as "2,5".
    return image.pixelColor(image.width() - 6, image.height() / 2);
}

class EditReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldSeparator_ = DecimalSeparator();
        // The accepted texts below depend on this: "0,8" is a number and "1.5" is refused.
        SetDecimalSeparator(',');
        edit_ = std::make_unique<QLineEdit>();
        edit_->resize(120, 24);
        // Taken before any read can color the field, as the reference for the color a successful
        // read must bring back.
        normalBase_ = edit_->palette().color(QPalette::Active, QPalette::Base);
    }
    void TearDown() override { SetDecimalSeparator(oldSeparator_); }

    // Sets the text and reads it with ReadNumber (or ReadCoefficient).
    bool Read(const char* text, Extended& value, bool coefficient = false) {
        edit_->setText(QString::fromUtf8(text));
        return coefficient ? ReadCoefficient(edit_.get(), value) : ReadNumber(edit_.get(), value);
    }

    TScriptedDialogs dialogs_;
    std::unique_ptr<QLineEdit> edit_;
    QColor normalBase_;
    char oldSeparator_ = '.';
};

TEST_F(EditReadTest, AcceptedTextGivesValueAndNormalColorWithoutMessage) {
    struct Case {
        const char* text;
        Extended value;
    };
    // Blanks around the number are skipped, a lone separator reads as 0, and an exponent letter
    // without digits leaves the number before it, so "1E" is 1.
    const Case cases[] = {{"0,8", 0.8L}, {"  -3  ", -3.0L}, {"1,5e+3", 1500.0L}, {",", 0.0L}, {"1E", 1.0L}};
    for (bool coefficient : {false, true}) {
        for (const auto& c : cases) {
            // None of the cases expects 42, so a reader that returned true without storing a value
            // would be caught.
            Extended value = 42;
            EXPECT_TRUE(Read(c.text, value, coefficient)) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(EditColor(edit_.get()), clWindow);
            EXPECT_EQ(edit_->text().toStdString(), c.text);  // not trimmed or rewritten
        }
    }
    EXPECT_TRUE(dialogs_.Boxes().empty());
}

TEST_F(EditReadTest, RefusedTextPaintsTheFailureColorAndShowsTheMessage) {
    struct Case {
        bool coefficient;
        const char* text;
        TColor color;
    };
    // The color tells the readers apart: ReadNumber paints clCream, ReadCoefficient the red.
    // Refused here are a separator other than the current one, an empty text, a leading tab, a
    // blank between digits, letters, and an exponent beyond the extended range (about 1.2E4932).
    const Case cases[] = {
        {false, "1.5", clCream},
        {false, "", clCream},
        {false, "\t1", clCream},
        {true, "1 000", RGB(240, 127, 127)},
        {true, "один", RGB(240, 127, 127)},
        {true, "1E5000", RGB(240, 127, 127)},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the count of one below belongs to this read alone.
        dialogs_.Clear();
        Extended value = 42;
        EXPECT_FALSE(Read(c.text, value, c.coefficient)) << c.text;
        EXPECT_EQ(value, 42) << "the output must stay untouched";
        EXPECT_EQ(EditColor(edit_.get()), c.color) << c.text;
        EXPECT_EQ(edit_->palette().color(QPalette::Active, QPalette::Base), ToQColor(c.color));
        EXPECT_EQ(edit_->text().toStdString(), c.text);
        // Must stop the test on failure, since the next lines index the first box.
        ASSERT_EQ(dialogs_.Boxes().size(), 1u) << c.text;
        EXPECT_EQ(dialogs_.Boxes()[0].kind, TRecordedBox::Kind::ShowMessage);
        EXPECT_EQ(dialogs_.Boxes()[0].text, kMessage);
    }
}

TEST_F(EditReadTest, FailureColorStaysUntilTheNextSuccessfulRead) {
    Extended value = 0;
    ASSERT_FALSE(Read("1,5,0", value));
    EXPECT_EQ(PaintedBackground(*edit_), ToQColor(clCream));

    // Editing the text or reading a different field changes nothing.
    edit_->setText("2,5");
    QLineEdit other;
    other.setText("x");
    EXPECT_FALSE(ReadCoefficient(&other, value));
    EXPECT_EQ(EditColor(edit_.get()), clCream);
    EXPECT_EQ(EditColor(&other), RGB(240, 127, 127));

    // A second failure of the same field keeps the color and shows the message again.
    ASSERT_FALSE(Read("x", value));
    EXPECT_EQ(EditColor(edit_.get()), clCream);
    // One message per failed read: "1,5,0" and "x" in edit_, and "x" in the other field. Setting a
    // text shows none.
    EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{kMessage, kMessage, kMessage}));

    ASSERT_TRUE(Read("2,5", value));
    EXPECT_EQ(value, 2.5L);
    EXPECT_EQ(EditColor(edit_.get()), clWindow);
    EXPECT_EQ(edit_->palette().color(QPalette::Active, QPalette::Base), normalBase_);
    EXPECT_EQ(PaintedBackground(*edit_), normalBase_);
    // The successful read of edit_ clears its own color only; the other field has not been read
    // again.
    EXPECT_EQ(EditColor(&other), RGB(240, 127, 127));
}

TEST_F(EditReadTest, SelectionCursorAndTextAreLeftAlone) {
    edit_->setText("12,5x");
    // Three characters from index 1 select "2,5", which would be accepted by itself. The refusal
    // therefore also shows that the whole text is read, not the selection.
    edit_->setSelection(1, 3);
    Extended value = 0;
    EXPECT_FALSE(ReadNumber(edit_.get(), value));
    EXPECT_EQ(edit_->selectionStart(), 1);
    EXPECT_EQ(edit_->selectedText(), "2,5");
    EXPECT_EQ(edit_->text(), "12,5x");

    edit_->setText("12,5");
    // setText leaves the cursor at the end, position 4, so a reader that set the text again would
    // move it away from 2.
    edit_->setCursorPosition(2);
    EXPECT_TRUE(ReadNumber(edit_.get(), value));
    EXPECT_EQ(edit_->cursorPosition(), 2);
    EXPECT_FALSE(edit_->hasSelectedText());
}

TEST_F(EditReadTest, OtherPaletteSettingsSurviveTheColorChanges) {
    QPalette pal = edit_->palette();
    // A reader that replaced the whole palette, when painting the failure or when restoring the
    // normal color, would lose this blue.
    pal.setColor(QPalette::Text, Qt::blue);
    edit_->setPalette(pal);
    Extended value = 0;
    ASSERT_FALSE(Read("?", value, true));
    ASSERT_TRUE(Read("1", value, true));
    EXPECT_EQ(edit_->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(EditColor(edit_.get()), clWindow);

    SetEditColor(edit_.get(), RGB(1, 2, 3));
    EXPECT_EQ(EditColor(edit_.get()), RGB(1, 2, 3));
    // The color must reach the disabled state too, while the checks above look at the active
    // group.
    EXPECT_EQ(edit_->palette().color(QPalette::Disabled, QPalette::Base), QColor(1, 2, 3));
}

// ------------------------------------------------------------------------------ separator

char ExpectedSystemSeparator() {
    // Worked out from QLocale again, independently of the code under test. A point outside
    // printable ASCII, such as U+066B, gives ".".
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() > 0x20 && point[0].unicode() < 0x7F) return char(point[0].unicode());
    return '.';
}

class SystemLocale : public ::testing::Test {
protected:
    void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(SystemLocale, SeparatorComesFromTheSystemSettings) {
    // A marker that regional settings are not expected to use, so the check fails if the call
    // writes nothing.
    SetDecimalSeparator('#');
    ReadSystemDecimalSeparator();
    EXPECT_EQ(DecimalSeparator(), ExpectedSystemSeparator());
    // The run with LC_NUMERIC=ru_RU.UTF-8 in the environment names what it must give.
    if (const char* expected = std::getenv("DTF_EXPECT_SEPARATOR"); expected && *expected) {
        // Only the first character of the variable counts; when it is unset or empty this check is
        // skipped.
        EXPECT_EQ(DecimalSeparator(), expected[0]);
    }
}

TEST_F(SystemLocale, ReadAgainWhenTheSystemAnnouncesAChange) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    WatchSystemLocale(*app);
    WatchSystemLocale(*app);  // a second call adds no second watcher
    EXPECT_EQ(DecimalSeparator(), ExpectedSystemSeparator());

    // Planted after the first read, so only the event can bring the system's separator back.
    SetDecimalSeparator('#');
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers before it returns, so the result can be checked without running an event
    // loop.
    QCoreApplication::sendEvent(app, &change);
    EXPECT_EQ(DecimalSeparator(), ExpectedSystemSeparator());

    // The change reaches the program through any widget as well.
    SetDecimalSeparator('#');
    QLineEdit edit;
    QEvent widgetChange(QEvent::LocaleChange);
    // A filter on the application object sees events sent to other objects in its thread, which is
    // why the widget needs no filter of its own.
    QCoreApplication::sendEvent(&edit, &widgetChange);
    EXPECT_EQ(DecimalSeparator(), ExpectedSystemSeparator());
    EXPECT_EQ(app->findChildren<QObject*>("dtfLocaleWatcher", Qt::FindDirectChildrenOnly).size(), 1);
}

}  // namespace
