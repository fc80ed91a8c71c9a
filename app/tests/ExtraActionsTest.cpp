// SPDX-License-Identifier: GPL-3.0-or-later
// What the window offers beyond its classic controls: the graphs' context menus (PNG files
// through the window's save dialog), the tables as CSV files, and coefficient files named
// on the command line or dropped on the window.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DesktopFiles.h"
#include "run/TableExport.h"
#include "app/tests/FormTest.h"
#include "graph/GraphXY.h"
#include "testing/SameBits.h"
#include "testing/expected/AppTexts.h"
#include "testing/TempDir.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

namespace fs = std::filesystem;

// Tests built on this fixture queue the file name or answer a dialog will get, act on a control,
// and then compare the recorded boxes, the written files and the window's state. Queueing has to
// come before the action, because the dialog runs inside it, and Clear() separates one step's
// boxes from the next.
class ExtraActionsTest : public TFormTest {
protected:
    // Copies the texts out in list order, so a result kept from before an action can be compared
    // with the list after it.
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        auto* list = W<QListWidget>("ListBoxCoeff");
        for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
        return items;
    }
    std::string Label(const char* name) const { return W<QLabel>(name)->text().toStdString(); }
    // Finds the item by its object name, not by its visible text. A missing item fails the test,
    // but ASSERT_NE returns only from this helper: the caller goes on, and its own box count then
    // fails as well.
    void TriggerGraphItem(TGraphXY* graph, const char* item) {
        QAction* a = graph->ContextMenu()->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }
};

// Returns the text before each LF, so "a\nb\n" gives {"a", "b"}. An empty text gives no lines at
// all, which is why callers assert the size before they index.
std::vector<std::string> SplitLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // After the loop start is just past the last LF. Characters left behind it are not returned as
    // a line; they only fail this check.
    EXPECT_EQ(start, text.size()) << "the text ends with a line break";
    return lines;
}

// Splits at each comma with no regard for quotes, which is enough for numbers written with a
// point. Empty fields are kept, so a line with four commas always gives five fields.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = line.find(',', start)) != std::string::npos; start = end + 1)
        fields.push_back(line.substr(start, end - start));
    // What follows the last comma is a field even when it is empty: "1,2," gives "1", "2" and "".
    // Without this line a row whose last column is empty would come out one field short.
    fields.push_back(line.substr(start));
    return fields;
}

// strtold under the C locale, the way a script reads the file.
long double ReadBack(const std::string& text) {
    // setlocale returns a pointer to storage that a later setlocale call may overwrite, so the
    // name is copied before the locale is changed.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // In a locale with a decimal comma strtold would stop at the point and read "0.5" as 0. The
    // locale belongs to the whole process, so it is put back before returning.
    std::setlocale(LC_NUMERIC, "C");
    char* end = nullptr;
    const long double v = std::strtold(text.c_str(), &end);
    // strtold stops quietly at the first character it cannot use; requiring the terminating NUL
    // here catches a text that is a number only at its start.
    EXPECT_EQ(*end, '\0') << text;
    std::setlocale(LC_NUMERIC, saved.c_str());
    return v;
}

// ---- Graph pictures --------------------------------------------------------------------

TEST_F(ExtraActionsTest, EachGraphsMenuSavesPngThroughTheSharedDialog) {
    TTempDir dir;
    Run();
    struct TCase {
        TGraphXY* graph;
        const char* item;
        const char* name;
        QSize size;
    };
    // The file names differ on purpose: a foreign extension, none at all, and .png after another
    // dot. The size of the second case is the graph's 557 x 501 doubled, which goes with the item
    // "SaveGraphPng2".
    const TCase cases[] = {
        {form->GraphP(), "SaveGraphPng", "poly.jpg", QSize(557, 501)},
        {form->GraphI(), "SaveGraphPng2", "dtf", QSize(1114, 1002)},
        {form->GraphD(), "SaveGraphPng", "err.old.png", QSize(557, 501)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Clear();
        dialogs.QueueFileName(dir.File(c.name));
        TriggerGraphItem(c.graph, c.item);
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        EXPECT_EQ(dialogs.Boxes()[0].kind, TRecordedBox::Kind::SaveDialog);
        EXPECT_EQ(dialogs.Boxes()[0].params.Filter, expected::kGraphPngFilter);
        const std::string file = TGraphXY::PngFileName(dir.File(c.name));
        // QImage's comparison also looks at the pixel format, so the loaded file is brought to
        // RGB32 first. Converting a null image gives a null image, so the check below still
        // notices a file that is missing or unreadable.
        const QImage png = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(png.isNull()) << file;
        EXPECT_EQ(png.size(), c.size);
        // The width gives the render scale: 557 / 557 = 1 and 1114 / 557 = 2. The file must equal
        // a fresh rendering at that scale pixel for pixel.
        EXPECT_EQ(png, c.graph->RenderImage(c.size.width() / 557));
    }
    // The dialog is the one the JPEG saves use: it proposes the name chosen last.
    dialogs.Clear();
    // No name is queued this time, so the dialog ends as cancelled and only what it proposed is of
    // interest.
    Press("SpButSavePolinomGraphic");
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].params.FileName, dir.File("err.old.png"));
}

TEST_F(ExtraActionsTest, APngThatCannotBeWrittenGetsTheBoxOfTheJpegSave) {
    TTempDir dir;
    Run();
    // The JPEG save's box for a missing folder, then the PNG save's for the same place.
    dialogs.QueueFileName(dir.File("missing/err"));
    Press("SpButSaveAbsErrorGraphic");
    dialogs.QueueFileName(dir.File("missing/err"));
    TriggerGraphItem(form->GraphD(), "SaveGraphPng2");
    const std::vector<TRecordedBox>& boxes = dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    // Each attempt records its save dialog and then its error box, so the dialogs are at 0 and 2
    // and the error boxes at 1 and 3.
    for (size_t i : {1u, 3u}) {
        EXPECT_EQ(boxes[i].kind, TRecordedBox::Kind::MessageDlg);
        EXPECT_EQ(boxes[i].type, mtError);
        EXPECT_EQ(boxes[i].buttons, TMsgDlgButtons{mbOK});
    }
    const std::string jpegBox = boxes[1].text, pngBox = boxes[3].text;
    // The box names the file with the extension already added to the typed "missing/err". The two
    // texts therefore differ in .jpg and .png only.
    EXPECT_EQ(jpegBox, dir.File("missing/err.jpg") + "\r\n" + "No such file or directory");
    EXPECT_EQ(pngBox, dir.File("missing/err.png") + "\r\n" + "No such file or directory");

    // Cancelled: nothing.
    dialogs.Clear();
    TriggerGraphItem(form->GraphP(), "SaveGraphPng");
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
}

// ---- Tables as CSV ---------------------------------------------------------------------

TEST_F(ExtraActionsTest, CsvNumbersAreShortestRoundTripTextsWithAPoint) {
    struct TCase {
        long double v;
        const char* text;
    };
    // The expected text is the shorter of the plain and the exponent form: "1e-05" has 5
    // characters against 7 for "0.00001", while the 18-digit integer is shorter written out. An
    // exponent has at least two digits and carries its sign.
    const TCase cases[] = {
        {0.0L, "0"},
        {1.0L, "1"},
        {-0.25L, "-0.25"},
        {0.1L, "0.1"},
        {1e-5L, "1e-05"},
        {123456789012345678.0L, "123456789012345678"},
        {1e300L, "1e+300"},
        // The Extended nearest to pi is 3.14159265358979323851280895...; its unit in the
        // last place is 2^-62 (2.2e-19), so 20 digits are needed and enough.
        {3.14159265358979323851L, "3.1415926535897932385"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CsvNumber(c.v), c.text);
        // The text alone would not show that it restores the value, and reading back alone would
        // not show that it is the shortest, so both are checked.
        EXPECT_TRUE(SameBits(ReadBack(CsvNumber(c.v)), c.v)) << c.text;
    }
    // 0.1 as a double (0.1000000000000000055511151231...) is not 0.1L: with a unit in the
    // last place of 2^-67 (6.8e-21) it needs 20 digits.
    EXPECT_EQ(CsvNumber(static_cast<long double>(0.1)), "0.10000000000000000555");
    // The regional separator plays no part.
    SetDecimalSeparator(',');
    EXPECT_EQ(CsvNumber(-2.5L), "-2.5");
}

TEST_F(ExtraActionsTest, TheTablesGoToTwoCsvFilesThatReadBackBitForBit) {
    TTempDir dir;
    Set("EditNumP", "21");
    Run();
    // form->Run() only hands out the state of the last run; the fixture's own Run() above is what
    // starts one. The reference gives the values in memory that the files must reproduce.
    const TRunState& state = form->Run();
    ASSERT_EQ(state.ArrP.size(), 21u);
    dialogs.QueueFileName(dir.File("run"));
    W<QAction>("CSV1")->trigger();
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].kind, TRecordedBox::Kind::SaveDialog);
    EXPECT_EQ(dialogs.Boxes()[0].params.Filter, expected::kTablesCsvFilter);

    const std::string points = ReadAllBytes(dir.File("run.csv"));
    const std::string harmonics = ReadAllBytes(dir.File("run-harmonics.csv"));
    // SplitLf would leave a CR at the end of the last field of each line, so the line ends are
    // checked on the raw bytes first.
    EXPECT_EQ(points.find('\r'), std::string::npos);
    EXPECT_EQ(harmonics.find('\r'), std::string::npos);

    const std::vector<std::string> p = SplitLf(points);
    ASSERT_EQ(p.size(), 22u);
    EXPECT_EQ(p[0], expected::kPointsCsvHeader);
    // The first point of the default run: x = -1, P(-1) = 0,8 - 1,2 - 3 + 0,8 + 1 + 0,4.
    EXPECT_EQ(p[1].substr(0, 5), "0,-1,");
    for (size_t i = 0; i < 21; ++i) {
        const std::vector<std::string> f = SplitFields(p[i + 1]);
        ASSERT_EQ(f.size(), 5u) << p[i + 1];
        EXPECT_EQ(f[0], std::to_string(i));
        EXPECT_TRUE(SameBits(ReadBack(f[1]), state.ArrP[i].X)) << f[1];
        EXPECT_TRUE(SameBits(ReadBack(f[2]), state.ArrP[i].Y)) << f[2];
        EXPECT_TRUE(SameBits(ReadBack(f[3]), state.ArrDTF[i].Y)) << f[3];
        EXPECT_TRUE(SameBits(ReadBack(f[4]), state.ArrErr[i].Y)) << f[4];
    }

    const TDTF03& engine = *state.DTFEngine;
    const std::vector<std::string> h = SplitLf(harmonics);
    // Harmonics run from 0 to MaxHarmonic inclusive, which is MaxHarmonic + 1 rows, and the header
    // adds one more line.
    ASSERT_EQ(h.size(), static_cast<size_t>(engine.MaxHarmonic) + 2);
    EXPECT_EQ(h[0], expected::kHarmonicsCsvHeader);
    for (size_t n = 0; n + 1 < h.size(); ++n) {
        const std::vector<std::string> f = SplitFields(h[n + 1]);
        ASSERT_EQ(f.size(), 5u) << h[n + 1];
        EXPECT_EQ(f[0], std::to_string(n));
        EXPECT_TRUE(SameBits(ReadBack(f[1]), engine.Harmonics[n].An)) << f[1];
        EXPECT_TRUE(SameBits(ReadBack(f[2]), engine.Harmonics[n].Bn)) << f[2];
        EXPECT_TRUE(SameBits(ReadBack(f[3]), engine.Harmonics[n].Cn)) << f[3];
        EXPECT_TRUE(SameBits(ReadBack(f[4]), engine.Harmonics[n].Pn)) << f[4];
    }
    // Messages() does not include the save dialog that Boxes() recorded above, so an empty list
    // means that the export showed no box of its own.
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
}

TEST_F(ExtraActionsTest, CsvFileNamesTakeTheExtensionAndTheSecondTheSuffix) {
    struct TCase {
        const char* typed;
        const char* first;
        const char* second;
    };
    // An extension .csv counts in either case and stays as typed, and any other one is kept with
    // .csv added after it. The suffix goes before the final extension, and a dot in a folder name
    // is not taken for one.
    const TCase cases[] = {
        {"t", "t.csv", "t-harmonics.csv"},
        {"t.csv", "t.csv", "t-harmonics.csv"},
        {"t.CSV", "t.CSV", "t-harmonics.CSV"},
        {"t.txt", "t.txt.csv", "t.txt-harmonics.csv"},
        {"my.dir/t", "my.dir/t.csv", "my.dir/t-harmonics.csv"},
    };
    Run();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new folder for each case: "t" and "t.csv" lead to the same files, and in a shared
        // folder the second case would meet the question about existing files.
        TTempDir dir;
        fs::create_directory(dir.Path() / "my.dir");
        EXPECT_EQ(HarmonicsCsvName(c.first), c.second);
        dialogs.Clear();
        dialogs.QueueFileName(dir.File(c.typed));
        W<QAction>("CSV1")->trigger();
        EXPECT_TRUE(fs::exists(dir.File(c.first)));
        EXPECT_TRUE(fs::exists(dir.File(c.second)));
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    }
}

TEST_F(ExtraActionsTest, CsvWithoutTableWithoutSeriesOrOverAnExistingFile) {
    TTempDir dir;
    // No table, before any run or after one whose table was emptied (P overflows at x = 1):
    // an information box says why, no dialog asks for a name, nothing is written.
    for (bool emptied : {false, true}) {
        SCOPED_TRACE(emptied);
        if (emptied) {
            // P is 1E4000 + 1E4000·x here. The first point, x = 0, still gives 1E4000, but at the
            // next one the product is near 1E5000 divided by the number of steps, beyond the
            // largest Extended of about 1.19E4932.
            SetList({"1E4000", "1E4000"});
            Set("EditXB", "0");
            Set("EditXE", "1E1000");
            Run();
            ASSERT_TRUE(form->Run().ArrP.empty());
        }
        // Drops the boxes the failing run has shown, so that the count below covers the export
        // alone.
        dialogs.Clear();
        dialogs.QueueFileName(dir.File("early"));
        W<QAction>("CSV1")->trigger();
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        EXPECT_EQ(dialogs.Boxes()[0].kind, TRecordedBox::Kind::MessageDlg);
        EXPECT_EQ(dialogs.Boxes()[0].text, expected::kTablesCsvNoTable);
        EXPECT_EQ(dialogs.Boxes()[0].type, mtInformation);
        EXPECT_EQ(dialogs.Boxes()[0].buttons, TMsgDlgButtons{mbOK});
        EXPECT_TRUE(fs::is_empty(dir.Path()));
    }
    // Puts back a list and an interval that can be tabulated, since the emptied case left values
    // that overflow.
    SetList({"0,8", "1,2", "-3", "-0,8", "1", "-0,4"});
    Set("EditXB", "-1");
    Set("EditXE", "1");

    // Four points: a table, but too few for harmonics: empty series columns, no rows.
    Set("EditNumP", "4");
    Run();
    dialogs.Clear();
    dialogs.QueueFileName(dir.File("few"));
    W<QAction>("CSV1")->trigger();
    const std::vector<std::string> p = SplitLf(ReadAllBytes(dir.File("few.csv")));
    // The header and four points make five lines, so p[4] is the point with index 3. Its ending
    // ",," means that the last two of its five fields, series and error, are empty.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[4].substr(0, 2), "3,");
    EXPECT_EQ(p[4].substr(p[4].size() - 2), ",,");
    EXPECT_EQ(ReadAllBytes(dir.File("few-harmonics.csv")), expected::kHarmonicsCsvHeader + "\n");

    // An existing second file: the export's question; "no" writes neither file.
    WriteAllBytes(dir.File("old.csv"), "keep 1");
    WriteAllBytes(dir.File("old-harmonics.csv"), "keep 2");
    dialogs.Clear();
    dialogs.QueueFileName(dir.File("old"));
    // The first answer allows old.csv to be replaced, the second refuses the harmonics file. That
    // old.csv keeps its bytes all the same shows that both questions are settled before anything
    // is written.
    dialogs.QueueAnswer(mrYes);
    dialogs.QueueAnswer(mrNo);
    W<QAction>("CSV1")->trigger();
    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{
                  expected::kSpectrumExists + dir.File("old.csv") + expected::kSpectrumExistsEnd,
                  expected::kSpectrumExists + dir.File("old-harmonics.csv") + expected::kSpectrumExistsEnd}));
    EXPECT_EQ(ReadAllBytes(dir.File("old.csv")), "keep 1");
    EXPECT_EQ(ReadAllBytes(dir.File("old-harmonics.csv")), "keep 2");

    // A folder that does not exist: the export's error box with the first file.
    dialogs.Clear();
    dialogs.QueueFileName(dir.File("missing/t"));
    W<QAction>("CSV1")->trigger();
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{expected::kSpectrumSaveError + dir.File("missing/t.csv")});
    // Box 0 is the save dialog and box 1 the error. There is no second error for the harmonics
    // file, because the export stops at the first failure.
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[1].type, mtError);
}

// ---- Coefficient files from the desktop ------------------------------------------------

TEST_F(ExtraActionsTest, TheFileOfTheCommandLineIsLoadedAsFromTheDialog) {
    TTempDir dir;
    WriteAllBytes(dir.File("c.lbx"), "1\r\n2,5\r\n-3\r\n");
    // The first argument is the program's own name, so a list with nothing after it names no file
    // and gives an empty text.
    EXPECT_EQ(ReadStartArguments({"dtf-approx"}).file, "");
    const std::string file = ReadStartArguments({"dtf-approx", QString::fromStdString(dir.File("c.lbx"))}).file;
    EXPECT_EQ(file, dir.File("c.lbx"));
    // A relative name becomes absolute, as the dialog gives names.
    const fs::path cwd = fs::current_path();
    // The current folder belongs to the whole process. The expected fs::absolute below depends on
    // it too, so both names have to be formed before the old folder is restored.
    fs::current_path(dir.Path());
    EXPECT_EQ(ReadStartArguments({"dtf-approx", "c.lbx"}).file, fs::absolute("c.lbx").string());
    fs::current_path(cwd);

    form->OpenCoefficientFile(file);
    EXPECT_EQ(Items(), (std::vector<std::string>{"1", "2,5", "-3"}));
    // The label shows the name without its folder, while the load dialog below proposes the full
    // path.
    EXPECT_EQ(Label("StaticTextFileName"), "c.lbx");
    EXPECT_EQ(Label("StaticTextCoffCount"), "3");
    EXPECT_TRUE(dialogs.Boxes().empty());
    // The load dialog proposes that file next time.
    Press("SpButLoadCoeff");
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].params.FileName, file);
}

TEST_F(ExtraActionsTest, AFileThatCannotBeReadShowsTheLoadMessageAndKeepsTheDefaults) {
    TTempDir dir;
    const std::vector<std::string> defaults = Items();
    const std::string name = Label("StaticTextFileName");
    const std::string count = Label("StaticTextCoffCount");
    // The message the load dialog's way gives for the same file.
    dialogs.QueueFileName(dir.File("none.lbx"));
    Press("SpButLoadCoeff");
    // A copy, because Clear() empties the recorded boxes before the second way of loading the same
    // file is tried.
    const std::vector<std::string> viaDialog = dialogs.Messages();
    ASSERT_EQ(viaDialog.size(), 1u);
    dialogs.Clear();
    form->OpenCoefficientFile(dir.File("none.lbx"));
    EXPECT_EQ(dialogs.Messages(), viaDialog);
    EXPECT_EQ(Items(), defaults);
    EXPECT_EQ(Label("StaticTextFileName"), name);
    EXPECT_EQ(Label("StaticTextCoffCount"), count);
}

// A drag over a widget and the drop, as the toolkit delivers them.
bool DragAndDrop(QWidget* target, const QList<QUrl>& urls, const QString& text = {}) {
    // The events keep only a pointer to this object. It can live on the stack because sendEvent
    // returns after the event has been handled, so it outlasts both deliveries.
    QMimeData data;
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A target that refuses the drag gets no drop, so false means that either of the two steps was
    // refused.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST_F(ExtraActionsTest, OneDroppedLbxFileIsLoadedAndAnythingElseIsLeftAlone) {
    TTempDir dir;
    WriteAllBytes(dir.File("d.LBX"), "7\r\n8\r\n");
    WriteAllBytes(dir.File("e.lbx"), "9\r\n");
    WriteAllBytes(dir.File("f.txt"), "1\r\n");
    const std::vector<std::string> defaults = Items();
    const QUrl d = QUrl::fromLocalFile(QString::fromStdString(dir.File("d.LBX")));
    const QUrl e = QUrl::fromLocalFile(QString::fromStdString(dir.File("e.lbx")));
    const QUrl f = QUrl::fromLocalFile(QString::fromStdString(dir.File("f.txt")));

    // Each refusal has one cause: a wrong extension, two files at once though each loads alone,
    // and an address that is no local file though it ends in .lbx.
    EXPECT_FALSE(DragAndDrop(form.get(), {f}));
    EXPECT_FALSE(DragAndDrop(form.get(), {d, e}));
    EXPECT_FALSE(DragAndDrop(form.get(), {QUrl("https://example.org/g.lbx")}));
    EXPECT_EQ(Items(), defaults);
    EXPECT_TRUE(dialogs.Boxes().empty());

    EXPECT_TRUE(DragAndDrop(form.get(), {d}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(Label("StaticTextFileName"), "d.LBX");

    // On a field that takes text drops of its own, the file is loaded as well and the
    // field keeps its text.
    auto* edit = W<QLineEdit>("EditXB");
    const QString before = edit->text();
    // Both events go to the field itself, not to the window. The file e.lbx holds other
    // coefficients than d.LBX, so the list below can only come from this drop.
    EXPECT_TRUE(DragAndDrop(edit, {e}));
    EXPECT_EQ(Items(), std::vector<std::string>{"9"});
    EXPECT_EQ(edit->text(), before);
    EXPECT_TRUE(dialogs.Boxes().empty());
}

}  // namespace
