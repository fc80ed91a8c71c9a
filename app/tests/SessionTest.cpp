// SPDX-License-Identifier: GPL-3.0-or-later
// Sessions: the session file's text, its round trip through the window's menu items, and
// bad or foreign files, which give their message and change nothing.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>

#include <string>
#include <vector>

#include "app/tests/FormTest.h"
#include "run/SessionFile.h"
#include "testing/TempDir.h"
#include "testing/expected/AppTexts.h"

using enum TMsgDlgType;

namespace {

// Every setting away from its default, and the file that holds them.
TSessionSettings OtherSettings() {
    TSessionSettings s;
    // The entries are kept as typed: the blank in " 0" and the decimal comma in "1,5" have to
    // survive the file, so the list is compared as strings, not as numbers.
    s.Coefficients = {"0", " 0", "1,5"};
    s.N = "64";
    s.Xb = "0";
    s.Xe = "3,5";
    s.Method = TQuadrature::Simpson;
    s.PhaseInDegrees = true;
    s.CoeffStyle = TCoeffStyle::AnBn;
    s.ReportStyle = TReportStyle::Sums;
    s.FFTMode = TDTFFFTMode::Off;
    s.Series = {7, TSeriesKind::Fejer};
    s.Source = TTableSource::Formula;
    s.Formula = "abs(sin(3*X))";
    s.DataFile = "/data/samples.txt";
    s.Extension = TDTFExtension::Even;
    return s;
}

const char kOtherSettingsFile[] =
    "dtf-approx session 1\n"
    "n=64\nxb=0\nxe=3,5\nmethod=simpson\ndegrees=on\ncoeff-style=an-bn\nreport=sums\nfft=off\n"
    "harmonics=7\nseries=fejer\nsource=formula\nformula=abs(sin(3*X))\ndata-file=/data/samples.txt\n"
    "extension=even\ncoefficient=0\ncoefficient= 0\ncoefficient=1,5\n";

TEST(SessionFile, TextHoldsEverySettingAndReadsBack) {
    std::string text;
    ASSERT_TRUE(SessionFileText(OtherSettings(), text));
    EXPECT_EQ(text, kOtherSettingsFile);
    TSessionSettings read;
    std::string reason;
    ASSERT_TRUE(ReadSessionText(text, read, reason)) << reason;
    EXPECT_TRUE(read == OtherSettings());
    // CR LF line ends, comments and empty lines read the same.
    std::string crlf;
    // Each line end becomes two CR LF pairs, so one pass gives both the other line ending and an
    // empty line after every line.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    // The comment goes in just after the first line end, which leaves the header as the first line
    // of the text.
    crlf.insert(crlf.find('\n') + 1, "# saved by hand\r\n");
    TSessionSettings again;
    ASSERT_TRUE(ReadSessionText(crlf, again, reason)) << reason;
    EXPECT_TRUE(again == OtherSettings());
    // The defaults, and an empty list.
    TSessionSettings none;
    none.Coefficients.clear();
    ASSERT_TRUE(SessionFileText(none, text));
    // read still holds the three coefficients of the first pass, so the comparison with an empty
    // list holds only if reading replaces the list and does not add to it.
    ASSERT_TRUE(ReadSessionText(text, read, reason));
    EXPECT_TRUE(read == none);
    // A text the file could not give back is not written.
    TSessionSettings broken;
    // The file keeps one value to a line, so this formula would come back as "X" followed by a
    // stray line "+1".
    broken.Formula = "X\n+1";
    std::string kept = "kept";
    // On refusal the output string must keep what it held; a caller sees the failure in the result
    // alone.
    EXPECT_FALSE(SessionFileText(broken, kept));
    EXPECT_EQ(kept, "kept");
}

TEST(SessionFile, BadOrForeignTextsAreRefusedWithTheirReason) {
    const std::string file = kOtherSettingsFile;
    // Changes the first occurrence only. The searched text must be in the file: otherwise find
    // gives npos and replace throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = file;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        const char* name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"empty", "", "Это не файл сеанса DTF Approx."},
        {"a coefficient file", "0,8\r\n1,2\r\n", "Это не файл сеанса DTF Approx."},
        {"another version", replaced("session 1", "session 2"), "Это не файл сеанса DTF Approx."},
        {"a binary file", std::string("dtf-approx session 1\n\0x", 23), "Это не файл сеанса DTF Approx."},
        {"an unknown key", replaced("degrees=on", "colour=on"), "Строка 6: непонятная строка \"colour=on\""},
        {"no '='", replaced("degrees=on", "degrees"), "Строка 6: непонятная строка \"degrees\""},
        {"a bad name", replaced("method=simpson", "method=gauss"),
         "Строка 5: значение \"gauss\" не подходит для \"method\""},
        {"a bad K", replaced("harmonics=7", "harmonics=07"), "Строка 10: значение \"07\" не подходит для \"harmonics\""},
        {"a K of 0", replaced("harmonics=7", "harmonics=0"), "Строка 10: значение \"0\" не подходит для \"harmonics\""},
        {"K beyond 32 bits", replaced("harmonics=7", "harmonics=2147483648"),
         "Строка 10: значение \"2147483648\" не подходит для \"harmonics\""},
        {"a repeated key", replaced("fft=off\n", "fft=off\nfft=on\n"), "Строка 10: \"fft\" задано второй раз."},
        {"a missing key", replaced("series=fejer\n", ""), "Нет строки \"series\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSessionSettings settings = OtherSettings();
        settings.N = "unchanged";
        const TSessionSettings before = settings;
        std::string reason;
        EXPECT_FALSE(ReadSessionText(c.text, settings, reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(settings == before);
    }
}

// The window's menu items: a session saved from every control and window, and opened
// again into a window at its defaults, gives the same settings; ".dtfs" is added.
TEST_F(TFormTest, SessionRoundTripThroughTheMenu) {
    TTempDir dir;
    QAction* save = form->findChild<QAction*>(QStringLiteral("SaveSession1"));
    QAction* open = form->findChild<QAction*>(QStringLiteral("OpenSession1"));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(save->text().toStdString(), expected::kMenuSaveSession);
    EXPECT_EQ(open->text().toStdString(), expected::kMenuOpenSession);
    EXPECT_TRUE(W<QMenu>("N1")->actions().contains(save));

    form->ApplySessionSettings(OtherSettings());
    // The controls are looked at directly as well, since a form that merely stored the settings
    // and handed them back would pass the comparison below.
    EXPECT_EQ(W<QLineEdit>("EditXE")->text().toStdString(), "3,5");
    EXPECT_EQ(W<QComboBox>("CmbBoxDTFMhet")->currentIndex(), 1);
    EXPECT_TRUE(W<QCheckBox>("CheckBoxOutDeg")->isChecked());
    EXPECT_TRUE(form->SessionSettings() == OtherSettings());
    // The name is queued before the action is triggered, because the dialog takes its answer
    // during the trigger. It has no ending, so the file is looked for as run.dtfs.
    dialogs.QueueFileName(dir.File("run"));
    save->trigger();
    EXPECT_EQ(ReadAllBytes(dir.File("run.dtfs")), kOtherSettingsFile);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Boxes().at(0).params.Filter, expected::kSessionFilter);

    TForm1 fresh;
    // Taken before the session is opened, as the undo check at the end needs the list that the
    // opening replaces.
    const TSessionSettings defaults = fresh.SessionSettings();
    EXPECT_EQ(defaults.Coefficients, (std::vector<std::string>{"0,8", "1,2", "-3", "-0,8", "1", "-0,4"}));
    dialogs.QueueFileName(dir.File("run.dtfs"));
    fresh.findChild<QAction*>(QStringLiteral("OpenSession1"))->trigger();
    EXPECT_TRUE(fresh.SessionSettings() == OtherSettings());
    // The list it replaced is one Ctrl+Z away.
    fresh.UndoCoefficientsClick();
    // Only the list is compared: the undo is asked to bring back the coefficients, not the other
    // settings.
    EXPECT_EQ(fresh.SessionSettings().Coefficients, defaults.Coefficients);
}

// A bad or foreign file: its message, and the window as it was.
TEST_F(TFormTest, BadSessionFilesChangeNothing) {
    TTempDir dir;
    const std::string lbx = dir.File("list.lbx"), missing = dir.File("missing.dtfs");
    WriteAllBytes(lbx, "1\r\n2\r\n");
    const TSessionSettings before = form->SessionSettings();
    const struct {
        std::string path;
        // Only the start of the reason is compared; whatever follows "Файл не прочитан: " is left
        // open.
        std::string reasonHead;
    } cases[] = {
        {lbx, expected::kSessionForeign},
        {missing, "Файл не прочитан: "},
        {dir.Path().string(), "Файл не прочитан: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The recorder is shared by all cases, so without clearing it the count of one message
        // would fail from the second case on.
        dialogs.Clear();
        dialogs.QueueFileName(c.path);
        form->OpenSession1Click();
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        const std::string head = expected::kSessionLoadError + c.path + "\r\n" + c.reasonHead;
        EXPECT_EQ(dialogs.Messages()[0].substr(0, head.size()), head);
        // Boxes also records the file dialog, so the message box is the last entry, not the first.
        EXPECT_EQ(dialogs.Boxes().back().type, mtError);
        EXPECT_TRUE(form->SessionSettings() == before);
        // A failed opening must not leave an undo step either, or Ctrl+Z would offer to take back
        // a change that never happened.
        EXPECT_FALSE(form->CanUndoCoefficients());
    }
    // A save that cannot be written: its message, and no file.
    dialogs.Clear();
    // The folders do not exist, so the write fails. The message names the path with ".dtfs", which
    // shows that the ending is added before the write is tried.
    dialogs.QueueFileName(dir.File("no/such/folder/s"));
    form->SaveSession1Click();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], expected::kSessionSaveError + dir.File("no/such/folder/s.dtfs"));
}

}  // namespace
