// SPDX-License-Identifier: GPL-3.0-or-later
// dtf-batch run as a process, against the window driven by its controls in this test: the
// same inputs give the window's log on standard output, its boxes as lines on standard
// error, and its files byte for byte.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <thread>
#include <iterator>
#include <cmath>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgressWindow.h"
#include "run/SpectrumExport.h"
#include "app/ConvergenceWindow.h"
#include "app/MainWindow.h"
#include "app/SeriesAnimation.h"
#include "app/SourceWindow.h"
#include "app/batch/BatchCommandLine.h"
#include "app/batch/BatchRun.h"
#include "numtext/NumberText.h"
#include "graph/GraphXY.h"
#include "platform/Parallel.h"
#include "testing/expected/AppTexts.h"
#include "testing/expected/EngineTexts.h"
#include "testing/expected/GraphTexts.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/expected/PolyTexts.h"
#include "testing/expected/SourceTexts.h"
#include "testing/expected/TableSourceTexts.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempDir.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

using TArgs = std::vector<std::string>;

const char* const kDateText = "30.12.2026 12:00:00";

// ---- dtf-batch as a process --------------------------------------------------------------

struct TBatchResult {
    int status = -1;
    std::string out;
    std::string err;
};

TBatchResult Batch(const TArgs& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                   const std::string& folder = {}, const std::string& input = {}) {
    QProcess process;
    process.setProcessEnvironment(env);
    if (!folder.empty()) process.setWorkingDirectory(QString::fromStdString(folder));
    QStringList list;
    // The bytes these tests compare are the Russian ones, whatever language the environment
    // of the machine asks for; a test of the language names its own.
    if (std::find(args.begin(), args.end(), "--language") == args.end()) list << QStringLiteral("--language") << QStringLiteral("ru");
    for (const std::string& a : args) list << QString::fromStdString(a);
    process.start(QStringLiteral(DTF_BATCH_EXE), list);
    TBatchResult r;
    if (process.waitForStarted(30000)) {
        process.write(input.data(), static_cast<qint64>(input.size()));
        process.closeWriteChannel();
    }
    if (process.state() == QProcess::NotRunning && process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "dtf-batch did not start";
        return r;
    }
    if (!process.waitForFinished(300000)) {
        ADD_FAILURE() << "dtf-batch did not run to its end";
        process.kill();
        process.waitForFinished();
        return r;
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    r.status = process.exitCode();
    r.out = process.readAllStandardOutput().toStdString();
    r.err = process.readAllStandardError().toStdString();
    return r;
}

// The window's separator for the whole call.
TArgs Comma(TArgs args) {
    args.insert(args.begin(), {"--decimal-separator", ","});
    return args;
}

// ---- the window, driven by its controls --------------------------------------------------

class TWindow {
public:
    TWindow() {
        SetDecimalSeparator(',');
        form = std::make_unique<TForm1>();
    }

    template <class T>
    T* W(const char* name) const {
        T* w = form->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Set(const char* edit, const char* text) { W<QLineEdit>(edit)->setText(QString::fromUtf8(text)); }
    void Pick(const char* combo, int index) { W<QComboBox>(combo)->setCurrentIndex(index); }
    void Check(const char* box, bool on) { W<QCheckBox>(box)->setChecked(on); }
    void Press(const char* button) { W<QToolButton>(button)->click(); }
    void Menu(const char* item) { W<QAction>(item)->trigger(); }
    // An item of a graph's context menu.
    void GraphMenu(TGraphXY* graph, const char* item) {
        QAction* a = graph->ContextMenu()->findChild<QAction*>(QString::fromUtf8(item));
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }
    void Run() { Press("SpButCalcDTF"); }
    void File(const std::string& path) { dialogs.QueueFileName(path); }
    void SetList(const std::vector<const char*>& texts) {
        auto* list = W<QListWidget>("ListBoxCoeff");
        list->clear();
        for (const char* t : texts) list->addItem(QString::fromUtf8(t));
    }
    // What --print-log writes at this point.
    void Print() {
        for (const std::string& line : form->Log().Lines()) printed += line + "\n";
    }

    // The boxes the window showed, as dtf-batch writes them: the kind, then the text with
    // its line breaks as " / ". Yes/No questions (replacing a file) are answered, not shown.
    std::string BoxLines() const {
        std::string lines;
        for (const TRecordedBox& box : dialogs.Boxes()) {
            std::string kind;
            if (box.kind == TRecordedBox::Kind::ShowMessage) {
                kind = "message";
            } else if (box.kind == TRecordedBox::Kind::MessageDlg) {
                if (box.buttons.count(mbYes) && box.buttons.count(mbNo)) continue;
                kind = box.type == mtError ? "error" : box.type == mtInformation ? "information" : "?";
            } else {
                continue;
            }
            std::string text = box.text;
            for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " / ");
            lines += kind + ": " + text + "\n";
        }
        return lines;
    }
    // A box that tells of something refused or failed: any but an information (and but the
    // Yes/No question of replacing a file, which dtf-batch answers without showing it).
    bool RefusalShown() const {
        for (const TRecordedBox& box : dialogs.Boxes()) {
            if (box.kind == TRecordedBox::Kind::ShowMessage) return true;
            if (box.kind != TRecordedBox::Kind::MessageDlg) continue;
            if (box.buttons.count(mbYes) && box.buttons.count(mbNo)) continue;
            if (box.type != mtInformation) return true;
        }
        return false;
    }

    TScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    std::string printed;
};

// ---- the log and the boxes ---------------------------------------------------------------

// The error stream of dtf-batch as the window's boxes: without dtf-batch's own warnings and
// without the option that a box of a setting's text starts with ("dtf-batch: -n 'x': ").
std::string WindowsBoxLines(const std::string& err) {
    std::string boxes;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("dtf-batch: warning: ", 0) == 0) continue;
        if (line.rfind("dtf-batch: -", 0) == 0) {
            const size_t end = line.find("': ");
            if (end != std::string::npos) line.erase(0, end + 3);
        }
        boxes += line + "\n";
    }
    return boxes;
}

struct TLogCase {
    const char* name;
    TArgs args;  // after --decimal-separator ,
    std::function<void(TWindow&, const TTempDir&)> window;
    int status;
    std::optional<std::string> goldenErr;  // the exact error stream, where it matters
};

TEST(BatchRun, PrintsTheWindowsLogAndBoxes) {
    TTempDir dir;
    const std::string lbx = dir.File("coeffs.lbx");
    WriteAllBytes(lbx, "2\r\n-1,5\r\n0,25\r\n");

    const TLogCase cases[] = {
        {"default run (no action)",
         {},
         [](TWindow& w, auto&) {
             w.Run();
             w.Print();
         },
         0,
         ""},
        {"Simpson, even N",
         {"-n", "64", "--method", "simpson", "--run", "--print-log"},
         [](TWindow& w, auto&) {
             w.Set("EditNumP", "64");
             w.Pick("CmbBoxDTFMhet", 1);
             w.Run();
             w.Print();
         },
         0,
         ""},
        {"report style 0, the sums",
         {"--report", "sums"},
         [](TWindow& w, auto&) {
             w.Pick("ComboBoxReportStyle", 0);
             w.Run();
             w.Print();
         },
         0,
         ""},
        {"N = 128, then N = 4 on the same engine and arrays",
         {"-n", "128", "--run", "-n", "4", "--run", "--print-log"},
         [](TWindow& w, auto&) {
             w.Set("EditNumP", "128");
             w.Run();
             w.Set("EditNumP", "4");
             w.Run();
             w.Print();
         },
         0,
         std::nullopt},
        {"two prints around a second run",
         {"-n", "16", "--run", "--print-log", "--xe", "3", "--run", "--print-log"},
         [](TWindow& w, auto&) {
             w.Set("EditNumP", "16");
             w.Run();
             w.Print();
             w.Set("EditXE", "3");
             w.Run();
             w.Print();
         },
         0,
         ""},
        {"Maclaurin list, An/Bn, degrees",
         {"--maclaurin", "6", "-n", "32", "--xb", "0", "--xe", "1,5", "--coeff-style", "an-bn", "--degrees", "on",
          "--run", "--print-log"},
         [](TWindow& w, auto&) {
             w.Pick("CmbBoxFuncInd", 6);
             w.Press("SpButLoadFuncCoeff");
             w.Set("EditNumP", "32");
             w.Set("EditXB", "0");
             w.Set("EditXE", "1,5");
             w.Pick("ComboBoxDTFCoeffStyle", 1);
             w.Check("CheckBoxOutDeg", true);
             w.Run();
             w.Print();
         },
         0,
         ""},
        {"coefficient list texts, one not a number (named, the status kept)",
         {"--coeffs", "0,5; -2;x;1e-1", "-n", "20"},
         [](TWindow& w, auto&) {
             w.SetList({"0,5", " -2", "x", "1e-1"});
             w.Set("EditNumP", "20");
             w.Run();
             w.Print();
         },
         0,
         "dtf-batch: warning: coefficient 3 (C2) 'x' is not a number with the decimal separator ',': taken as 0\n"},
        {"coefficient file",
         {"--load-coeffs", lbx, "-n", "10", "--run", "--print-log"},
         [&](TWindow& w, auto&) {
             w.File(lbx);
             w.Press("SpButLoadCoeff");
             w.Set("EditNumP", "10");
             w.Run();
             w.Print();
         },
         0,
         ""},
        {"cleared log",
         {"--run", "--clear-log", "--print-log"},
         [](TWindow& w, auto&) {
             w.Run();
             w.Pick("CBoxReportCmd", 0);
             w.Press("SpButRunReportFunc");
             w.Print();
         },
         0,
         ""},
        {"a field that is not a number",
         {"-n", "abc"},
         [](TWindow& w, auto&) {
             w.Set("EditNumP", "abc");
             w.Run();
             w.Print();
         },
         1,
         "dtf-batch: -n 'abc': message: " + expected::kNotANumber + "\n"},
        {"Xe <= Xb: the engine's error box",
         {"--xb", "1", "--xe", "1"},
         [](TWindow& w, auto&) {
             w.Set("EditXB", "1");
             w.Set("EditXE", "1");
             w.Run();
             w.Print();
         },
         1,
         "error: " + expected::OneLine(expected::kBeginNotBelowEnd) + "\n" + "message: " + expected::kGraphNoArray +
             "\n" + "message: " + expected::kGraphNoArray + "\n" + "message: " + expected::kGraphNoArray + "\n"},
    };
    for (const TLogCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWindow window;
        c.window(window, dir);
        EXPECT_EQ(window.RefusalShown(), c.status == 1);

        const TBatchResult r = Batch(Comma(c.args));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, window.printed);
        EXPECT_EQ(WindowsBoxLines(r.err), window.BoxLines());
        if (c.goldenErr) {
            EXPECT_EQ(r.err, *c.goldenErr);
        }
    }
}

// ---- files -------------------------------------------------------------------------------

// The SOF0 frame of a baseline JPEG file: width and height.
bool BaselineJpegSize(const std::string& bytes, int& width, int& height) {
    auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return false;
    for (size_t i = 2; i + 9 < bytes.size();) {
        if (byte(i) != 0xFF) return false;
        const unsigned marker = byte(i + 1);
        if (marker == 0xC0) {
            height = static_cast<int>(byte(i + 5) << 8 | byte(i + 6));
            width = static_cast<int>(byte(i + 7) << 8 | byte(i + 8));
            return true;
        }
        if (marker == 0xDA || (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC))
            return false;  // image data, or a frame other than baseline, before any SOF0
        i += 2 + (byte(i + 2) << 8 | byte(i + 3));
    }
    return false;
}

struct TFileCase {
    const char* name;
    const char* file;
    TArgs action;  // the action's option(s), before the file
    std::function<void(TWindow&, const std::string& path)> window;
};

TEST(BatchRun, WritesTheWindowsFilesAndReplacesWithoutAQuestion) {
    TTempDir dir;
    const std::string date = kDateText;
    auto runThen = [](std::function<void(TWindow&, const std::string&)> action) {
        return [action](TWindow& w, const std::string& path) {
            w.Run();
            w.File(path);
            action(w, path);
        };
    };
    const TFileCase cases[] = {
        {"Lumenar export", "lumenar.txt", {"--export-lumenar"}, runThen([](TWindow& w, auto&) { w.Menu("Lumenar1"); })},
        {"Vexilor export", "vexilor.txt", {"--export-vexilor"}, runThen([](TWindow& w, auto&) { w.Menu("Vexilor1"); })},
        {"saved log", "log.txt", {"--save-log"}, runThen([](TWindow& w, auto&) {
             w.Pick("CBoxReportCmd", 2);
             w.Press("SpButRunReportFunc");
         })},
        {"coefficient file",
         "list.lbx",
         {"--save-coeffs"},
         [](TWindow& w, const std::string& path) {
             w.File(path);
             w.Press("SpButSaveCoeff");
         }},
        {"graph P", "p.jpg", {"--save-graph", "p"}, runThen([](TWindow& w, auto&) {
             w.Press("SpButSavePolinomGraphic");
         })},
        {"graph I", "i.jpg", {"--save-graph", "i"}, runThen([](TWindow& w, auto&) {
             w.Press("SpButSaveGraphIntegtal");
         })},
        {"graph D", "d.jpg", {"--save-graph", "d"}, runThen([](TWindow& w, auto&) {
             w.Press("SpButSaveAbsErrorGraphic");
         })},
        {"PNG of graph P", "p.png", {"--save-graph-png", "p"}, runThen([](TWindow& w, auto&) {
             w.GraphMenu(w.form->GraphP(), "SaveGraphPng");
         })},
        {"PNG of graph I at twice the size",
         "i2.png",
         {"--graph-scale", "2", "--save-graph-png", "i"},
         runThen([](TWindow& w, auto&) { w.GraphMenu(w.form->GraphI(), "SaveGraphPng2"); })},
        {"PNG of graph D after going back to 1",
         "d.png",
         {"--graph-scale", "2", "--graph-scale", "1", "--save-graph-png", "d"},
         runThen([](TWindow& w, auto&) { w.GraphMenu(w.form->GraphD(), "SaveGraphPng"); })},
        {"tables as CSV", "t.csv", {"--export-csv"}, runThen([](TWindow& w, auto&) { w.Menu("CSV1"); })},
    };
    SetDateTimeTextOverride(&date);
    for (const TFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.file);
        std::string windowBytes;
        {
            TWindow window;
            c.window(window, path);
            EXPECT_EQ(window.BoxLines(), "");
            windowBytes = ReadAllBytes(path);
        }
        ASSERT_FALSE(windowBytes.empty());
        if (std::string(c.file).ends_with(".jpg")) {
            int width = 0, height = 0;
            ASSERT_TRUE(BaselineJpegSize(windowBytes, width, height));
            EXPECT_EQ(width, 557);
            EXPECT_EQ(height, 501);
        }
        if (std::string(c.file).ends_with(".png")) {
            const QImage png = QImage::fromData(QByteArray::fromStdString(windowBytes), "PNG");
            EXPECT_EQ(png.size(), std::string(c.file) == "i2.png" ? QSize(1114, 1002) : QSize(557, 501));
        }
        // The tables' second file, beside the first.
        const std::string second = std::string(c.file) == "t.csv" ? dir.File("t-harmonics.csv") : std::string();
        std::string secondBytes;
        if (!second.empty()) {
            secondBytes = ReadAllBytes(second);
            ASSERT_FALSE(secondBytes.empty());
            WriteAllBytes(second, "old contents\r\n");
        }

        // The file now exists: dtf-batch replaces it without a question.
        WriteAllBytes(path, "old contents\r\n");
        TArgs args = Comma({"--date-text", kDateText, "--run"});
        args.insert(args.end(), c.action.begin(), c.action.end());
        args.push_back(path);
        const TBatchResult r = Batch(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadAllBytes(path), windowBytes);
        if (!second.empty()) {
            EXPECT_EQ(ReadAllBytes(second), secondBytes);
        }
    }
    SetDateTimeTextOverride(nullptr);
}

// ---- the command line itself -------------------------------------------------------------

TEST(BatchRun, InvalidArgumentsEndTheCallBeforeAnyAction) {
    TTempDir dir;
    const std::string log = dir.File("log.txt");
    struct {
        TArgs args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "dtf-batch: unknown option '--bogus'\n"},
        {{"--method", "gauss"}, "dtf-batch: option --method takes trapezoid|simpson, not 'gauss'\n"},
        {{"-n"}, "dtf-batch: option -n needs a value\n"},
        {{"--run", "--save-log", log, "--maclaurin", "9"},
         "dtf-batch: option --maclaurin takes a function number 0 to 8, not '9'\n"},
        {{"--run", "--save-log", log, "--harmonics", "0"},
         "dtf-batch: option --harmonics takes all or a whole number of at least 1, not '0'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const TBatchResult r = Batch(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(c.error) + "Try 'dtf-batch --help'.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(log));
}

// The exit status tells a script whether something was refused: 1 after any box but an
// information; the file names of the messages and the exports are absolute, as the
// window's file dialog gives them.
TEST(BatchRun, ExitStatusTellsOfARefusalAndFileNamesAreAbsolute) {
    TTempDir dir;
    const std::string folder = dir.Path().string();
    const std::string missing = folder + "/missing.lbx";
    const std::string limited = "information: " + expected::kGraphPTitle + ": / ";
    const struct {
        const char* name;
        TArgs args;
        int status;
        std::string errHead;  // the error stream begins with it
    } cases[] = {
        {"N that is not a number", {"-n", "12a", "--run"}, 1, "dtf-batch: -n '12a': message: " + expected::kNotANumber + "\n"},
        {"Xe <= Xb",
         {"--xb", "1", "--xe", "1", "--run"},
         1,
         "error: " + expected::OneLine(expected::kBeginNotBelowEnd)},
        {"a missing file, by a relative name",
         {"--load-coeffs", "missing.lbx"},
         1,
         "error: " + expected::OneLine(expected::kCoeffLoadError + missing) + "\n"},
        {"the same through dots",
         {"--load-coeffs", "./gone/../missing.lbx"},
         1,
         "error: " + expected::OneLine(expected::kCoeffLoadError + missing) + "\n"},
        {"only information boxes",
         {"--xb", "-1E4001", "--xe", "1E4001", "--coeffs", "1", "-n", "17", "--run"},
         0,
         limited},
        {"a whole run", {"--run"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBatchResult r = Batch(Comma(c.args), QProcessEnvironment::systemEnvironment(), folder);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.substr(0, c.errHead.size()), c.errHead);
        if (c.errHead.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }

    // The exports name their file by its absolute path in their second line.
    const TBatchResult r =
        Batch(Comma({"--run", "--export-lumenar", "lumenar", "--export-vexilor", "sub/../vexilor.txt"}),
              QProcessEnvironment::systemEnvironment(), folder);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* name : {"lumenar.txt", "vexilor.txt"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadAllBytes(folder + "/" + name);
        const size_t first = bytes.find("\r\n");
        ASSERT_NE(first, std::string::npos);
        const std::string second = bytes.substr(first + 2, bytes.find("\r\n", first + 2) - first - 2);
        EXPECT_EQ(second, "// \xD4\xC0\xC9\xCB : " + folder + "/" + name);  // "// ФАЙЛ : " in Windows-1251
    }
}

TEST(BatchRun, HelpDocumentsEveryOption) {
    const TBatchResult r = Batch({"--run", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, BatchHelpText());
    // Every option the parser takes is in the help, its example before the next option.
    const std::vector<TBatchOptionInfo> options = BatchOptions();
    ASSERT_GE(options.size(), 28u);
    for (const TBatchOptionInfo& option : options) {
        const std::string line = std::string(option.name) + ' ';
        const size_t at = r.out.find("  " + line);
        ASSERT_NE(at, std::string::npos) << option.name;
        const size_t example = r.out.find("example: " + std::string(option.example), at);
        const size_t next = r.out.find("\n  -", at + 2);
        if (!option.example.empty()) {
            EXPECT_LT(example, next) << option.name;
        }
    }
    // The rule of the exit status and of the file names, in the help and in the man page.
    EXPECT_NE(r.out.find("File names in the messages and in the exports are absolute, as the window's file dialog\n"
                         "gives them.\n\n"
                         "Exit status: 0 success; 1 when any message other than an information was shown (an\n"
                         "error or a plain message: something was refused or failed), or the output failed; 2 for\n"
                         "an invalid option or value (nothing is done then).\n"),
              std::string::npos);
    const std::string man = ReadAllBytes(DTF_MAN_PAGE);
    EXPECT_NE(man.find(".SH EXIT STATUS\n"
                       "0 on success; 1 when any message other than an information was shown (an error or a\n"
                       "plain message, such as a text that is not a number: something was refused or failed), or\n"
                       "the log could not be written"),
              std::string::npos);
    EXPECT_NE(man.find("2 for an invalid option or value"), std::string::npos);
    EXPECT_NE(man.find("the messages and the export files name\nit by its absolute path"), std::string::npos);
}

// "-" is the standard output for every file an action writes (the standard input for
// --load-coeffs): the same bytes as the file of that name, the export's own name line
// naming the standard output; --export-csv gives both tables, the harmonics after the points.
TEST(BatchRun, DashIsTheStandardOutputOrInput) {
    TTempDir dir;
    const std::string folder = dir.Path().string();
    const TArgs run = {"--date-text", kDateText, "-n", "16", "--run"};
    const struct {
        const char* name;
        TArgs action;                    // the action with "-" as its file
        std::vector<std::string> files;  // the same action into FILE writes these, in order
        bool namesItself;                // the file names itself: its name line differs
    } cases[] = {
        {"--save-log", {"--save-log", "-"}, {"f.txt"}, false},
        {"--export-lumenar", {"--export-lumenar", "-"}, {"f.txt"}, true},
        {"--export-vexilor", {"--export-vexilor", "-"}, {"f.txt"}, true},
        {"--save-graph", {"--save-graph", "i", "-"}, {"f.jpg"}, false},
        {"--save-graph-png", {"--save-graph-png", "s", "-"}, {"f.png"}, false},
        {"--export-csv", {"--export-csv", "-"}, {"f.csv", "f-harmonics.csv"}, false},
        {"--export-convergence", {"--export-convergence", "-"}, {"f.csv"}, false},
        {"--save-coeffs", {"--save-coeffs", "-"}, {"f.lbx"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TArgs toFile = run, toDash = run;
        toDash.insert(toDash.end(), c.action.begin(), c.action.end());
        toFile.insert(toFile.end(), c.action.begin(), c.action.end());
        toFile.back() = "f";
        const TBatchResult file = Batch(toFile, QProcessEnvironment::systemEnvironment(), folder);
        const TBatchResult dash = Batch(toDash, QProcessEnvironment::systemEnvironment(), folder);
        EXPECT_EQ(file.status, 0);
        EXPECT_EQ(dash.status, 0);
        EXPECT_EQ(dash.err, "");
        std::string expected;
        for (const std::string& name : c.files) {
            expected += ReadAllBytes(folder + "/" + name);
            std::filesystem::remove(folder + "/" + name);
        }
        if (c.namesItself) {
            const std::string name = folder + "/f.txt";
            const size_t at = expected.find(name);
            ASSERT_NE(at, std::string::npos);
            expected.replace(at, name.size(), "/dev/stdout");
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(dash.out == expected) << dash.out.size() << " bytes against " << expected.size();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0) << "a file was made";
    }

    // The list from the standard input, by the rules of a coefficient file.
    const TBatchResult typed = Batch(Comma({"--coeffs", "2;-1,5;0,25", "-n", "10", "--run", "--print-log"}));
    const TBatchResult piped = Batch(Comma({"--load-coeffs", "-", "-n", "10", "--run", "--print-log"}),
                                     QProcessEnvironment::systemEnvironment(), folder, "2\r\n-1,5\n0,25");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, typed.out);
    // Nothing on the standard input: an empty list, which the run refuses.
    const TBatchResult none = Batch({"--load-coeffs", "-", "--run"}, QProcessEnvironment::systemEnvironment(), folder);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "dtf-batch: error: the coefficient list is empty: there is nothing to run\n");
}

// A name that is an existing device or FIFO is written as it is named: no extension is
// added (no "fifo.txt" beside it), and the reader gets the bytes of the file.
TEST(BatchRun, DevicesAndFifosGetNoExtension) {
    TTempDir dir;
    const std::string folder = dir.Path().string();
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const TArgs run = {"--date-text", kDateText, "-n", "16", "--run"};
    const struct {
        const char* name;
        TArgs action;  // the action, its file last
        std::vector<std::string> files;
    } cases[] = {
        {"--save-log", {"--save-log", "x"}, {"x.txt"}},
        {"--save-graph", {"--save-graph", "d", "x"}, {"x.jpg"}},
        {"--save-coeffs", {"--save-coeffs", "x"}, {"x.lbx"}},
        {"--export-csv", {"--export-csv", "x"}, {"x.csv", "x-harmonics.csv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TArgs toFile = run, toFifo = run;
        toFile.insert(toFile.end(), c.action.begin(), c.action.end());
        toFifo.insert(toFifo.end(), c.action.begin(), c.action.end());
        toFifo.back() = fifo;
        std::string expected;
        EXPECT_EQ(Batch(toFile, QProcessEnvironment::systemEnvironment(), folder).status, 0);
        for (const std::string& name : c.files) {
            expected += ReadAllBytes(folder + "/" + name);
            std::filesystem::remove(folder + "/" + name);
        }
        std::string received;
        std::thread reader([&] {
            std::ifstream in(fifo, std::ios::binary);
            received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        });
        const TBatchResult r = Batch(toFifo, QProcessEnvironment::systemEnvironment(), folder);
        // A reader still waiting (the call never opened the FIFO) gets its end of file.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        reader.join();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(received == expected) << received.size() << " bytes against " << expected.size();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "a file was made";
    }
    // /dev/null: nothing is made beside it (as root a "/dev/null.txt" could be).
    const TBatchResult r = Batch({"--run", "--save-log", "/dev/null", "--export-csv", "/dev/null"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* made : {"/dev/null.txt", "/dev/null.csv", "/dev/null-harmonics.csv"})
        EXPECT_FALSE(std::filesystem::exists(made)) << made;
}

// --save-session and --load-session: the file of the window's "Сохранить сеанс…", read back
// into the same settings; a bad or foreign file gives its message and changes nothing.
TEST(BatchRun, SessionsSaveAndLoadEverySetting) {
    TTempDir dir;
    const std::string folder = dir.Path().string();
    const TArgs settings = {"--coeffs", "0; 0;1,5", "-n", "64", "--xb", "0", "--xe", "3,5", "--method", "simpson",
                            "--degrees", "on", "--coeff-style", "an-bn", "--report", "sums", "--fft", "off",
                            "--harmonics", "7", "--fejer", "on", "--formula", "abs(sin(3*X))", "--extension", "odd"};
    TArgs save = settings;
    save.insert(save.end(), {"--save-session", "s"});
    const TBatchResult saved = Batch(Comma(save), QProcessEnvironment::systemEnvironment(), folder);
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.err, "");
    const std::string file = ReadAllBytes(folder + "/s.dtfs");
    EXPECT_EQ(file,
              "dtf-approx session 1\n"
              "n=64\nxb=0\nxe=3,5\nmethod=simpson\ndegrees=on\ncoeff-style=an-bn\nreport=sums\nfft=off\n"
              "harmonics=7\nseries=fejer\nsource=formula\nformula=abs(sin(3*X))\ndata-file=\n"
              "extension=odd\ncoefficient=0\ncoefficient= 0\ncoefficient=1,5\n");
    // Loaded, the run is the run of the settings themselves.
    TArgs direct = settings;
    direct.insert(direct.end(), {"--run", "--print-log"});
    const TBatchResult byOptions = Batch(Comma(direct), QProcessEnvironment::systemEnvironment(), folder);
    const TBatchResult bySession = Batch(Comma({"--load-session", "s.dtfs", "--run", "--print-log"}),
                                         QProcessEnvironment::systemEnvironment(), folder);
    EXPECT_EQ(bySession.status, 0);
    EXPECT_EQ(bySession.err, "");
    EXPECT_EQ(bySession.out, byOptions.out);
    const TBatchResult again = Batch({"--load-session", "-", "--save-session", "-"},
                                     QProcessEnvironment::systemEnvironment(), folder, file);
    EXPECT_EQ(again.out, file);

    // Bad files: the message, and the defaults stay.
    WriteAllBytes(folder + "/list.lbx", "1\r\n2\r\n");
    const TBatchResult defaults = Batch({"--save-session", "-"});
    for (const char* bad : {"list.lbx", "missing.dtfs"}) {
        SCOPED_TRACE(bad);
        const TBatchResult r = Batch({"--load-session", bad, "--save-session", "-"},
                                     QProcessEnvironment::systemEnvironment(), folder);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.substr(0, 7 + expected::OneLine(expected::kSessionLoadError).size()),
                  "error: " + expected::OneLine(expected::kSessionLoadError));
        EXPECT_NE(r.err.find(folder + "/" + bad + " / "), std::string::npos) << r.err;
        EXPECT_EQ(r.out, defaults.out);
    }
}

// The locale Debian starts with: the decimal point.
QProcessEnvironment PointLocale() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LANGUAGE", "LC_NUMERIC"}) env.remove(QString::fromUtf8(name));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

// Input that the run cannot read is never silent: each coefficient text taken as 0 is named
// with its place, its power, its text and the separator (the exit status stays), a refused
// setting names its option and text before the window's box, and an empty list says so.
TEST(BatchRun, UnreadableInputIsNeverSilent) {
    auto warning = [](int item, const std::string& text) {
        return "dtf-batch: warning: coefficient " + std::to_string(item) + " (C" + std::to_string(item - 1) + ") '" +
               text + "' is not a number with the decimal separator '.': taken as 0\n";
    };
    const std::string notANumber = "message: " + expected::kNotANumber + "\n";
    const std::string empty = "dtf-batch: error: the coefficient list is empty: there is nothing to run\n";
    std::string twelve, twelveWarnings;
    for (int i = 1; i <= 12; ++i) {
        twelve += (i > 1 ? ";" : "") + std::string("y");
        if (i <= 10) twelveWarnings += warning(i, "y");
    }
    twelveWarnings += "dtf-batch: warning: 2 more coefficients are not numbers with the decimal separator '.': "
                      "taken as 0\n";
    const struct {
        const char* name;
        TArgs args;
        int status;
        std::string err;
        bool printed;  // the log has the run's lines
    } cases[] = {
        {"the comma list under the point", {"--coeffs", "0,8;1,2;-3", "-n", "8"}, 0,
         warning(1, "0,8") + warning(2, "1,2"), true},
        {"a comma item", {"--coeffs", "1;2,5", "-n", "8"}, 0, warning(2, "2,5"), true},
        {"a letter", {"--coeffs", "1;2;x;3", "-n", "8"}, 0, warning(3, "x"), true},
        {"an empty item and a control character", {"--coeffs", "1;;a\tb", "-n", "8"}, 0,
         warning(2, "") + warning(3, "a\\x09b"), true},
        {"beyond ten, counted", {"--coeffs", twelve, "-n", "8"}, 0, twelveWarnings, true},
        {"a readable list", {"--coeffs", "1; 2.5;-3", "-n", "8"}, 0, "", true},
        {"each run names them", {"--coeffs", "z", "-n", "8", "--run", "--run"}, 0, warning(1, "z") + warning(1, "z"),
         false},
        {"a formula does not read the list", {"--coeffs", "x", "--formula", "X", "-n", "8"}, 0, "", true},
        {"--xe", {"--xe", "3,5"}, 1, "dtf-batch: --xe '3,5': " + notANumber, false},
        {"--xb", {"--xb", "-1,5", "--xe", "2"}, 1, "dtf-batch: --xb '-1,5': " + notANumber, false},
        {"-n, also by its long name", {"--n", "1x"}, 1, "dtf-batch: -n '1x': " + notANumber, false},
        {"a field is read before the list", {"--coeffs", "x", "-n", "q"}, 1, "dtf-batch: -n 'q': " + notANumber,
         false},
        {"an empty list", {"--coeffs", ""}, 1, empty, false},
        {"an empty list, then a list", {"--coeffs", "", "--run", "--coeffs", "1", "-n", "8", "--run", "--print-log"},
         1, empty, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBatchResult r = Batch(c.args, PointLocale());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out.find("Прив.относит.ошибка") != std::string::npos, c.printed) << r.out.substr(0, 200);
    }
}

// The examples of --help, each as a whole command line, run verbatim under the point: no
// warning, no box, status 0 (the settings' examples with the default run after them).
TEST(BatchRun, HelpExamplesRunVerbatimUnderThePoint) {
    TTempDir dir;
    WriteAllBytes(dir.File("samples.txt"), "# X Y\n0 1\n0.5 2\n1 0\n1.5 -1\n2 3\n");
    const std::string help = BatchHelpText();
    std::vector<std::string> lines;
    for (size_t at = help.find("example: "); at != std::string::npos; at = help.find("example: ", at)) {
        at += 9;
        const std::string example = help.substr(at, help.find('\n', at) - at);
        for (const TBatchOptionInfo& o : BatchOptions())
            if (!o.action && o.example == example) lines.push_back(example);
    }
    const size_t examples = help.find("\nExamples:\n");
    ASSERT_NE(examples, std::string::npos);
    for (size_t at = help.find("  dtf-batch", examples); at != std::string::npos; at = help.find("  dtf-batch", at)) {
        at += 11;
        std::string line = help.substr(at, help.find('\n', at) - at);
        lines.push_back(line.empty() ? line : line.substr(1));
    }
    EXPECT_GE(lines.size(), 20u);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        TArgs args;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ' ' && !quoted) {
                args.emplace_back();
            } else {
                if (args.empty()) args.emplace_back();
                args.back() += c;
            }
        }
        const TBatchResult r = Batch(args, PointLocale(), dir.Path().string());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
}

// --version prints the name and the version of the build, as dtf-approx --version does,
// and nothing else happens; --help wins over it.
TEST(BatchRun, VersionPrintsTheVersionAndDoesNothingElse) {
    TTempDir dir;
    const std::string log = dir.File("log.txt");
    const std::string version = "dtf-batch " DTF_PROJECT_VERSION "\n";
    const struct {
        TArgs args;
        std::string out;
    } cases[] = {
        {{"--version"}, version},
        {{"-v"}, version},
        {{"--run", "--save-log", log, "--version", "--print-log"}, version},
        {{"--version", "--help"}, BatchHelpText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        const TBatchResult r = Batch(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(std::filesystem::exists(log));
    }
    EXPECT_EQ(std::string(BatchVersionText()), version);
}

// Every option stands in the man page as the tag of an item (".TP" then the tag line), the
// settings under SETTINGS and the actions under ACTIONS; names are written with "\\-".
TEST(BatchRun, ManPageNamesEveryOption) {
    const std::string man = ReadAllBytes(DTF_MAN_PAGE);
    std::string tags[2];  // the tag lines of the settings and of the actions
    int section = -1;
    for (size_t at = 0; at < man.size();) {
        const size_t end = man.find('\n', at);
        const std::string line = man.substr(at, end - at);
        if (line.rfind(".SH ", 0) == 0) section = line == ".SH SETTINGS" ? 0 : line == ".SH ACTIONS" ? 1 : -1;
        if (line == ".TP" && section >= 0 && end != std::string::npos) {
            const size_t tagEnd = man.find('\n', end + 1);
            tags[section] += man.substr(end + 1, tagEnd - end - 1) + '\n';
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    auto named = [](const std::string& tag, std::string_view name) {
        std::string escaped;
        for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        for (size_t at = tag.find(escaped); at != std::string::npos; at = tag.find(escaped, at + 1)) {
            const char before = at == 0 ? ' ' : tag[at - 1];
            const char after = at + escaped.size() < tag.size() ? tag[at + escaped.size()] : '\n';
            if (before != '-' && after != '\\' && !std::isalnum(static_cast<unsigned char>(after))) return true;
        }
        return false;
    };
    for (const TBatchOptionInfo& option : BatchOptions()) {
        EXPECT_TRUE(named(tags[option.action ? 1 : 0], option.name)) << option.name;
        EXPECT_FALSE(named(tags[option.action ? 0 : 1], option.name)) << option.name;
    }
}

// ---- the series with the first K harmonics --------------------------------------------------

// A new choice of the series needs a table to form the series of: after a run that made
// none (too few points, a table the memory cannot hold), --harmonics and --fejer do nothing
// and say nothing.
TEST(BatchRun, ASeriesChoiceWithoutATableDoesNothing) {
    for (const char* n : {"3", "1000000000"}) {
        SCOPED_TRACE(n);
        const TBatchResult alone = Batch(Comma({"-n", n, "--run"}));
        const TBatchResult chosen = Batch(Comma({"-n", n, "--run", "--harmonics", "5", "--fejer", "on"}));
        EXPECT_EQ(chosen.err, alone.err);
        EXPECT_EQ(chosen.status, alone.status);
    }
}

TEST(BatchRun, SeriesWithTheFirstKHarmonics) {
    // "all" is the default run byte for byte; a K (or the Fejer means) changes only the
    // approximation rows and statistics and adds its line; a K after the run forms the same
    // log; a K above M takes all M and says so.
    const TArgs dot = {"--decimal-separator", "."};
    auto log = [&](TArgs args) {
        args.insert(args.begin(), dot.begin(), dot.end());
        const TBatchResult r = Batch(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        std::vector<std::string> lines;
        for (size_t at = 0; at < r.out.size();) {
            const size_t nl = r.out.find('\n', at);
            lines.push_back(r.out.substr(at, nl - at));
            at = nl + 1;
        }
        return lines;
    };
    const std::vector<std::string> whole = log({"--run", "--print-log"});
    ASSERT_EQ(whole.size(), 5u + 128 + 5 + 32 + 5 + 128 + 6);
    EXPECT_EQ(log({"--harmonics", "all", "--run", "--print-log"}), whole);
    EXPECT_EQ(log({"--harmonics", "31", "--run", "--print-log"}), whole);
    const struct {
        TArgs args;
        const char* line;
    } cases[] = {
        {{"--harmonics", "5", "--run", "--print-log"}, "    Аппроксимация частичной суммой ряда, гармоник K = 5 из M = 31"},
        {{"--run", "--harmonics", "5", "--print-log"}, "    Аппроксимация частичной суммой ряда, гармоник K = 5 из M = 31"},
        {{"--fejer", "on", "--harmonics", "20", "--run", "--print-log"},
         "    Аппроксимация средними Фейера, гармоник K = 20 из M = 31"},
        {{"--series", "fejer", "--harmonics", "20", "--run", "--print-log"},
         "    Аппроксимация средними Фейера, гармоник K = 20 из M = 31"},
        {{"--series", "lanczos", "--harmonics", "20", "--run", "--print-log"},
         "    Аппроксимация сигма-множителями Ланцоша, гармоник K = 20 из M = 31"},
        {{"--run", "--series", "cosine", "--harmonics", "9", "--print-log"},
         "    Аппроксимация приподнятым косинусом, гармоник K = 9 из M = 31"},
        {{"--series", "lanczos", "--fejer", "off", "--harmonics", "5", "--run", "--print-log"},
         "    Аппроксимация частичной суммой ряда, гармоник K = 5 из M = 31"},
        {{"--harmonics", "100", "--run", "--print-log"},
         "    Аппроксимация частичной суммой ряда, гармоник K = 31 из M = 31 (задано K = 100)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<std::string> lines = log(c.args);
        ASSERT_EQ(lines.size(), whole.size() + 1);
        EXPECT_EQ(lines.back(), c.line);
        // The polynomial and harmonics tables and the approximation's head are as before.
        const size_t rows = 5 + 128 + 5 + 32 + 5;
        EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + rows, lines.begin()));
        const bool same = std::equal(whole.begin(), whole.end(), lines.begin());
        EXPECT_EQ(same, std::string(c.line).find("задано") != std::string::npos);
    }
}

// --save-animation: the window's frames byte for byte (the numbered PNG files of its save
// button), each frame the PNG save of the approximation graph at its K with the label; the
// GIF beside them; the log and the exit as without it; no frames without a run or beyond M.
TEST(BatchRun, SaveAnimationIsTheWindowsFrames) {
    TTempDir dir;
    TWindow w;
    w.Set("EditNumP", "128");
    w.Run();
    TConvergenceForm* window = w.form->ConvergenceForm();
    ASSERT_TRUE(w.form->UpdateConvergenceView());
    window->Kind()->setCurrentIndex(1);  // Fejer's means
    w.File(dir.File("w.png"));
    window->SaveAnimationButton()->click();
    const size_t frames = window->AnimationHarmonics().size();
    ASSERT_EQ(frames, 31u);

    const TArgs head = Comma({"-n", "128", "--series", "fejer", "--run"});
    TArgs args = head;
    args.insert(args.end(), {"--frames", "1..5", "--save-animation", dir.File("b.png"), "--frames", "grid",
                             "--save-animation", dir.File("b"), "--frames", "30..40", "--save-animation",
                             dir.File("r.png"), "--harmonics", "3", "--save-graph-png", "i", dir.File("i3.png"),
                             "--harmonics", "all", "--print-log"});
    const TBatchResult r = Batch(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    TArgs plain = head;
    plain.insert(plain.end(), {"--harmonics", "3", "--harmonics", "all", "--print-log"});
    EXPECT_EQ(r.out, Batch(plain).out);  // the choice before came back
    for (size_t k = 1; k <= 5; ++k)
        EXPECT_EQ(ReadAllBytes(dir.File("b-000" + std::to_string(k) + ".png")),
                  ReadAllBytes(dir.File("w-000" + std::to_string(k) + ".png")))
            << k;
    EXPECT_FALSE(std::filesystem::exists(dir.File("b-0006.png")));
    EXPECT_EQ(ReadAllBytes(dir.File("r-0001.png")), ReadAllBytes(dir.File("w-0030.png")));
    EXPECT_EQ(ReadAllBytes(dir.File("r-0002.png")), ReadAllBytes(dir.File("w-0031.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("r-0003.png")));
    // Frame 3 is the approximation graph's PNG at K = 3 outside the label's box.
    const QImage frame = QImage(QString::fromStdString(dir.File("b-0003.png"))).convertToFormat(QImage::Format_RGB32);
    const QImage graph = QImage(QString::fromStdString(dir.File("i3.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.size(), graph.size());
    const QRect box = AnimationLabelRect("Фейер, K = 3");
    int differences = 0;
    for (int y = 0; y < graph.height(); ++y)
        for (int x = 0; x < graph.width(); ++x)
            if (!box.contains(x, y) && frame.pixel(x, y) != graph.pixel(x, y)) ++differences;
    EXPECT_EQ(differences, 0);
    EXPECT_NE(frame.copy(box), graph.copy(box));
    // The GIF: ".gif" added, one image a frame of the grid.
    const std::string gif = ReadAllBytes(dir.File("b.gif"));
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");

    // No frames: before a run, or K1 beyond M; nothing written, the error said.
    const std::string noFrames = "error: " + expected::kAnimationNoFrames + "\n";
    for (const TArgs& none : {TArgs{"--save-animation", dir.File("none.gif")},
                              Comma({"-n", "128", "--run", "--frames", "32..40", "--save-animation", dir.File("none")})}) {
        const TBatchResult n = Batch(none);
        EXPECT_EQ(n.status, 1);
        EXPECT_EQ(n.err, noFrames);
        EXPECT_FALSE(std::filesystem::exists(dir.File("none.gif")));
    }
    // At --graph-scale 2 the frames are twice the size.
    const TBatchResult big = Batch(Comma({"-n", "128", "--run", "--graph-scale", "2", "--frames", "2..2",
                                          "--save-animation", dir.File("big.png")}));
    EXPECT_EQ(big.status, 0);
    const QImage bigFrame(QString::fromStdString(dir.File("big-0001.png")));
    EXPECT_EQ(bigFrame.size(), graph.size() * 2);
}

TEST(BatchRun, ConvergenceTableAndPictures) {
    TTempDir dir;
    const TBatchResult r = Batch({"-n", "4097", "--run", "--export-convergence", dir.File("conv"), "--save-graph", "s",
                                  dir.File("s.jpg"), "--save-graph-png", "c", dir.File("c.png")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string csv = ReadAllBytes(dir.File("conv.csv"));
    // The five columns of old first, then the other two kinds' errors and each kind's Gibbs figure.
    const std::string header =
        "K,max_abs_error,rms_error,fejer_max_abs_error,fejer_rms_error,lanczos_max_abs_error,lanczos_rms_error,"
        "cosine_max_abs_error,cosine_rms_error,gibbs_percent,fejer_gibbs_percent,lanczos_gibbs_percent,"
        "cosine_gibbs_percent\n1,";
    ASSERT_EQ(csv.substr(0, header.size()), header);
    EXPECT_EQ(std::count(csv.begin(), csv.begin() + static_cast<std::ptrdiff_t>(csv.find('\n', header.size())), ','),
              24);  // twelve in the header and twelve in the row of K = 1
    // The grid of M = 1024: every K up to 256, then four steps per doubling up to M.
    std::vector<int> K;
    for (size_t at = csv.find('\n') + 1; at < csv.size(); at = csv.find('\n', at) + 1)
        K.push_back(std::stoi(csv.substr(at, csv.find(',', at) - at)));
    ASSERT_EQ(K.size(), 264u);
    EXPECT_EQ(K[255], 256);
    EXPECT_EQ(K[256], 304);
    EXPECT_EQ(K.back(), 1024);
    EXPECT_EQ(ReadAllBytes(dir.File("s.jpg")).substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(ReadAllBytes(dir.File("c.png")).substr(0, 8), "\x89PNG\r\n\x1A\n");

    // Each letter saves its own graph: the window's pictures of the spectrum and of the error
    // curves, pixel for pixel, and the two differ; the table is the window's too.
    const TBatchResult both = Batch(Comma({"-n", "4097", "--run", "--save-graph-png", "s", dir.File("bs.png"),
                                           "--save-graph-png", "c", dir.File("bc.png"), "--save-graph", "c",
                                           dir.File("bc.jpg"), "--export-convergence", dir.File("bconv.csv")}));
    EXPECT_EQ(both.status, 0);
    {
        TWindow w;
        w.Set("EditNumP", "4097");
        w.Run();
        ASSERT_TRUE(w.form->UpdateConvergenceView());
        w.File(dir.File("ws.png"));
        w.GraphMenu(w.form->ConvergenceForm()->GraphS(), "SaveGraphPng");
        w.File(dir.File("wc.png"));
        w.GraphMenu(w.form->ConvergenceForm()->GraphC(), "SaveGraphPng");
        w.File(dir.File("wc.jpg"));
        w.form->SaveConvergenceGraphic();
        w.File(dir.File("wconv.csv"));
        w.form->ExportConvergenceCsv();
        EXPECT_EQ(w.BoxLines(), "");
    }
    const auto picture = [&](const char* name) { return QImage(QString::fromStdString(dir.File(name))); };
    ASSERT_FALSE(picture("bs.png").isNull());
    EXPECT_EQ(picture("bs.png"), picture("ws.png"));
    EXPECT_EQ(picture("bc.png"), picture("wc.png"));
    EXPECT_NE(picture("bs.png"), picture("bc.png"));
    EXPECT_EQ(ReadAllBytes(dir.File("bc.jpg")), ReadAllBytes(dir.File("wc.jpg")));
    EXPECT_EQ(ReadAllBytes(dir.File("wconv.csv")), ReadAllBytes(dir.File("bconv.csv")));
    EXPECT_EQ(ReadAllBytes(dir.File("bconv.csv")), csv);
    // Without a run there are no curves: no file, the information of the tables' CSV.
    TTempDir empty;
    const TBatchResult none = Batch({"--export-convergence", empty.File("c.csv")});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "information: НЕТ ТАБЛИЦЫ ДЛЯ СОХРАНЕНИЯ. / Сначала вычислите DTF.\n");
    EXPECT_FALSE(std::filesystem::exists(empty.File("c.csv")));
}

// ---- the summation ------------------------------------------------------------------------

namespace {

// The tokens of a log line: runs of characters between blanks and '=' (so "SSn1=0.25"
// gives "SSn1" and "0.25").
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : line + ' ') {
        if (c == ' ' || c == '=' || c == '\t') {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    return tokens;
}

// A printed number and one unit of its last printed digit; false for any other token.
bool PrintedNumber(const std::string& printed, long double& value, long double& unit) {
    std::string token = printed;  // either decimal separator
    for (char& c : token)
        if (c == ',') c = '.';
    size_t used = 0;
    try {
        value = std::stold(token, &used);
    } catch (...) {
        return false;
    }
    if (used != token.size() || token.find_first_of("0123456789") == std::string::npos) return false;
    const size_t e = token.find_first_of("eE");
    const std::string mantissa = token.substr(0, e);
    const size_t point = mantissa.find_first_of(".,");
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(token.substr(e + 1));
    unit = std::pow(10.0L, exponent - decimals);
    return true;
}

}  // namespace

TEST(BatchRun, TransformOnAndOffAgreeOnEveryPrintedNumber) {
    // At N = 8001 the sweep and the transform print the same log, every number within one
    // unit of its last printed digit, except where that digit lies below the sweep's own
    // rounding: its kernel angles (n w)(k h + Xb) carry the rounding of numbers up to about
    // M * 2 pi, so its harmonics are good to about 2e-17 and its series to about M pi 2^-64,
    // 3.4e-16, here (the transform is the more accurate of the two, see the engine's
    // accuracy test). Where a printed digit asks for more, the two may differ by that much:
    // the error column of the approximation table and the statistics from it, the phase
    // of a small harmonic (by 2e-17 / Cn) and the quadrature sums (by 2e-17 (N - 1)).
    const long double kHarmonicSlack = 4e-17L, kSeriesSlack = 4e-16L;
    const TArgs common = {"--decimal-separator", ","};
    for (const TArgs& settings : {TArgs{"-n", "8001"}, TArgs{"-n", "8001", "--method", "simpson"},
                                  TArgs{"-n", "8000", "--method", "simpson", "--report", "sums"},
                                  TArgs{"-n", "8001", "--coeff-style", "an-bn", "--degrees", "on"}}) {
        std::string trace;
        for (const std::string& a : settings) trace += a + " ";
        SCOPED_TRACE(trace);
        TArgs on = common, off = common;
        for (TArgs* args : {&on, &off}) {
            args->insert(args->end(), settings.begin(), settings.end());
            args->push_back("--fft");
            args->push_back(args == &on ? "on" : "off");
            args->push_back("--run");
            args->push_back("--print-log");
        }
        const TBatchResult a = Batch(on), b = Batch(off);
        ASSERT_EQ(a.status, 0);
        ASSERT_EQ(b.status, 0);
        EXPECT_EQ(a.err, b.err);
        const long double N = std::stold(settings[1]);
        std::istringstream sa(a.out), sb(b.out);
        std::string la, lb;
        int lines = 0, numbers = 0, differ = 0, beyondTheDigit = 0;
        while (std::getline(sa, la)) {
            ASSERT_TRUE(std::getline(sb, lb)) << "line " << lines;
            ++lines;
            std::vector<std::string> ta = Tokens(la), tb = Tokens(lb);
            ASSERT_EQ(ta.size(), tb.size()) << la << " | " << lb;
            const bool tableRow = !ta.empty() && ta[0].find_first_not_of("0123456789") == std::string::npos;
            const bool sums = !ta.empty() && (ta[0].rfind("SSn", 0) == 0 || ta[0].rfind("SCs", 0) == 0 ||
                                              ta[0].rfind("MSn", 0) == 0 || ta[0].rfind("MCs", 0) == 0);
            for (size_t i = 0; i < ta.size(); ++i) {
                for (std::string* t : {&ta[i], &tb[i]})
                    if (t->size() > 3 && t->compare(t->size() - 3, 3, "(%)") == 0) t->resize(t->size() - 3);
                long double va = 0, vb = 0, ua = 0, ub = 0;
                if (!(PrintedNumber(ta[i], va, ua) && PrintedNumber(tb[i], vb, ub))) {
                    EXPECT_EQ(ta[i], tb[i]) << la << " | " << lb;
                    continue;
                }
                ++numbers;
                if (ta[i] == tb[i]) continue;
                ++differ;
                long double slack = 0;
                long double first = 0, firstUnit = 0;
                if (tableRow && ta.size() == 5 && i == 4) {
                    slack = kSeriesSlack;  // the approximation's error
                } else if (tableRow && ta.size() == 3 && i == 2 && PrintedNumber(ta[1], first, firstUnit)) {
                    // Cn, Pn rows: the phase of a small amplitude (radians, or degrees);
                    // An, Bn rows: the harmonic itself.
                    slack = std::max(kHarmonicSlack, kHarmonicSlack / std::fabs(first) * 60);
                } else if (tableRow && ta.size() == 3) {
                    slack = kHarmonicSlack;
                } else if (sums) {
                    slack = kHarmonicSlack * (N - 1);
                } else if (!tableRow) {
                    slack = 1e-11L * std::fabs(va);  // the statistics of the error column
                }
                const long double unit = std::max(ua, ub);
                if (std::fabs(va - vb) > unit * 1.000001L) ++beyondTheDigit;
                EXPECT_LE(std::fabs(va - vb), unit * 1.000001L + slack) << la << " | " << lb;
            }
        }
        EXPECT_FALSE(std::getline(sb, lb));
        EXPECT_GT(lines, 1000);
        EXPECT_GT(numbers, 7000);
        EXPECT_GT(differ, 0);  // two summations, not one
        std::printf("%s: %d numbers, %d printed differently, %d by more than one unit of the last digit\n",
                    trace.c_str(), numbers, differ, beyondTheDigit);
    }
}

// ---- the environment ---------------------------------------------------------------------

TEST(BatchRun, SystemSeparatorAndNoDisplay) {
    TWindow window;
    window.Run();
    window.Print();

    QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "LANG", "LANGUAGE", "LC_NUMERIC"})
        plain.remove(QString::fromUtf8(name));
    QProcessEnvironment russian = plain, neutral = plain;
    russian.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    neutral.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));

    const struct {
        const char* name;
        QProcessEnvironment env;
        TArgs args;
        std::string out, err;
    } cases[] = {
        {"Russian settings: the comma", russian, {}, window.printed, ""},
        {"neutral settings, the comma by option", neutral, {"--decimal-separator", ","}, window.printed, ""},
        {"neutral settings: the point",
         neutral,
         {"-n", "128,0", "--run"},
         "",
         "dtf-batch: -n '128,0': message: " + expected::kNotANumber + "\n"},
        {"the option wins over the settings",
         russian,
         {"--decimal-separator", ".", "-n", "128,0", "--run"},
         "",
         "dtf-batch: -n '128,0': message: " + expected::kNotANumber + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBatchResult r = Batch(c.args, c.env);
        EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);  // a refused number ends in status 1
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// A table too short for the engine keeps the harmonics of the table before it, and the sums
// report then gives their quadrature sums, as the run of that table with the report does.
TEST(BatchRun, TheSumsReportOfKeptHarmonicsGivesTheirSums) {
    const TBatchResult own = Batch({"-n", "10000", "--report", "sums", "--run", "--print-log"});
    const TBatchResult kept = Batch({"-n", "10000", "--run", "-n", "5", "--report", "sums", "--run", "--print-log"});
    ASSERT_EQ(own.status, 0);
    ASSERT_EQ(kept.status, 0);
    const size_t at = own.out.find("SSn0=");
    ASSERT_NE(at, std::string::npos);
    const size_t keptAt = kept.out.find("SSn0=");
    ASSERT_NE(keptAt, std::string::npos);
    EXPECT_EQ(kept.out.substr(keptAt), own.out.substr(at));
}

// A call that saves no picture draws its graphs on the toolkit's minimal platform, without
// the font database: it prints what the same call prints on the offscreen platform, the
// graphs' own messages included; a call that saves one takes the offscreen platform, whose
// pictures are the window's.
TEST(BatchRun, CallsWithoutPicturesPrintTheSameOnTheLighterPlatform) {
    QProcessEnvironment chosen = QProcessEnvironment::systemEnvironment();
    chosen.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcessEnvironment offscreen = chosen;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const std::vector<TArgs> calls = {
        {"--run", "--print-log"},
        // Beyond the range limit in X: the messages of the table's and the error's graphs.
        {"--coeffs", "1", "-n", "17", "--xb", "-2E4000", "--xe", "2E4000", "--run", "--print-log"},
        {"-n", "4001", "--run", "--harmonics", "5", "--series", "lanczos", "--print-log"},
        {"--coeffs", "1", "-n", "17", "--xb", "0", "--xe", "1E-200", "--run"},
    };
    for (const TArgs& args : calls) {
        SCOPED_TRACE(args[1]);
        const TBatchResult light = Batch(args, chosen), full = Batch(args, offscreen);
        EXPECT_EQ(light.status, full.status);
        EXPECT_EQ(light.out, full.out);
        EXPECT_EQ(light.err, full.err);
    }
    TTempDir dir;
    const TBatchResult saved = Batch({"-n", "8", "--run", "--save-graph-png", "i", dir.File("light")}, chosen);
    const TBatchResult full = Batch({"-n", "8", "--run", "--save-graph-png", "i", dir.File("full")}, offscreen);
    ASSERT_EQ(saved.status, 0);
    ASSERT_EQ(full.status, 0);
    const QImage a(QString::fromStdString(dir.File("light.png"))), b(QString::fromStdString(dir.File("full.png")));
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a, b);
}

// The window's default texts take the separator of the call, so the default run is the
// same polynomial under any settings: the same log as under the Russian ones, with a point.
TEST(BatchRun, DefaultRunIsTheSameUnderAnySeparator) {
    TWindow window;
    window.Run();
    window.Print();
    // The numbers of the log with a point (a comma between two digits is a number's).
    std::string pointLog = window.printed;
    for (size_t i = 1; i + 1 < pointLog.size(); ++i)
        if (pointLog[i] == ',' && std::isdigit(static_cast<unsigned char>(pointLog[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(pointLog[i + 1])))
            pointLog[i] = '.';

    QProcessEnvironment neutral = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LANGUAGE", "LC_NUMERIC"}) neutral.remove(QString::fromUtf8(name));
    neutral.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const struct {
        const char* name;
        TArgs args;
        std::string out;
    } cases[] = {
        {"C.UTF-8 settings", {}, pointLog},
        {"the point by option", {"--decimal-separator", "."}, pointLog},
        {"the comma by option", {"--decimal-separator", ","}, window.printed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBatchResult r = Batch(c.args, neutral);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out == c.out);  // (the whole log: not printed)
        const std::string d(1, c.out == pointLog ? '.' : ',');
        EXPECT_NE(r.out.find("\n\n  0        -1" + d + "0000000000000000        -1" + d + "2000000000000000\n"),
                  std::string::npos);
    }
}

// ---- no progress window ------------------------------------------------------------------

// Counts every top-level widget that is shown.
class TShownWindows : public QObject {
public:
    TShownWindows() { QCoreApplication::instance()->installEventFilter(this); }
    ~TShownWindows() override { QCoreApplication::instance()->removeEventFilter(this); }
    int progressWindows = 0;
    int windows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                ++windows;
                if (widget->objectName() == QLatin1String(TProgressWindow::kObjectName)) ++progressWindows;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST(BatchRun, ShowsNoWindowInTheCallingProcess) {
    // One thread reports after its first item; the window program's progress window then
    // shows at once.
    SetThreadCount(1);
    TProgressWindow::SetShowDelayMs(0);
    {
        // The check sees a progress window where the window program shows one.
        TWindow window;
        window.form->setAttribute(Qt::WA_DontShowOnScreen);
        window.form->show();
        window.Set("EditNumP", "512");
        TShownWindows shown;
        window.Run();
        EXPECT_GE(shown.progressWindows, 1);
        window.Print();

        TShownWindows batchShown;
        std::ostringstream out, err;
        EXPECT_EQ(RunBatch(Comma({"-n", "512"}), out, err), 0);
        EXPECT_EQ(batchShown.windows, 0);
        EXPECT_EQ(out.str(), window.printed);
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(DecimalSeparator(), ',') << "the call puts the separator back";
    }
    TProgressWindow::SetShowDelayMs(500);
    SetThreadCount(0);
}

}  // namespace

// ---- the table's own function -------------------------------------------------------------

namespace {

// A data file of 33 points "X;Y" with the decimal comma: X = -1 ... 1 by 1/16, Y a few
// eighths.
std::string CommaDataFile() {
    std::string bytes = "# X; Y\r\n";
    for (int i = 0; i <= 32; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.4f; %.3f\r\n", (i - 16) / 16.0, (i * i % 17) / 8.0);
        for (char* c = line; *c; ++c)
            if (*c == '.') *c = ',';
        bytes += line;
    }
    return bytes;
}

// The window's source window, as a user sets it: an example picked, or a data file chosen in
// the open dialog.
TSourceForm* OpenSourceWindow(TWindow& w) {
    w.Menu("Source1");
    return w.form->findChild<TSourceForm*>(QStringLiteral("SourceForm"));
}

void PickExample(TWindow& w, int index) {
    TSourceForm* s = OpenSourceWindow(w);
    ASSERT_NE(s, nullptr);
    s->Examples()->setCurrentIndex(index);
    emit s->Examples()->activated(index);
}

void ChooseDataFile(TWindow& w, const std::string& path) {
    TSourceForm* s = OpenSourceWindow(w);
    ASSERT_NE(s, nullptr);
    w.File(path);
    s->ChooseData()->click();
}

}  // namespace

TEST(BatchRun, FormulaAndDataFileGiveTheWindowsLogTablesAndPictures) {
    // The same inputs through the window's source window and through --formula / --data: the
    // log, the CSV tables and the pictures of graphs P and I byte for byte.
    TTempDir dir;
    const std::string data = dir.File("measured.txt");
    WriteAllBytes(data, CommaDataFile());
    const std::string piecewise = kFormulaExamples[5].Formula;
    ASSERT_EQ(piecewise, "if(X < 0; -X^2; X^3)");
    const struct {
        const char* name;
        TArgs source;  // the options of the source and N
        std::function<void(TWindow&)> window;
        std::string head;  // the log's first line
    } cases[] = {
        {"formula", {"--formula", piecewise, "-n", "64"},
         [](TWindow& w) {
             w.Set("EditNumP", "64");
             PickExample(w, 5);
         },
         expected::kFunctionTableTitle},
        {"formula on [-pi; 2pi] by Simpson",
         {"--formula", "abs(sin(X))", "--xb", "-3,14159265358979", "--xe", "6,28318530717959", "--method", "simpson"},
         [](TWindow& w) {
             TSourceForm* s = OpenSourceWindow(w);
             ASSERT_NE(s, nullptr);
             s->FormulaEdit()->setText(QStringLiteral("abs(sin(X))"));
             emit s->FormulaEdit()->textEdited(s->FormulaEdit()->text());
             w.Set("EditXB", "-3,14159265358979");
             w.Set("EditXE", "6,28318530717959");
             w.Pick("CmbBoxDTFMhet", 1);
         },
         expected::kFunctionTableTitle},
        {"data file", {"--data", data},
         [data](TWindow& w) { ChooseDataFile(w, data); },
         expected::kDataTableTitle},
        // Each source keeps what it holds: back to the list after a formula.
        {"the list again", {"--formula", "sign(X)", "--source", "coeffs"},
         [](TWindow& w) {
             PickExample(w, 0);
             TSourceForm* s = OpenSourceWindow(w);
             ASSERT_NE(s, nullptr);
             s->Coefficients()->click();
         },
         expected::kPolynomialTableTitle},
    };
    const std::string date = kDateText;
    SetDateTimeTextOverride(&date);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New names for each case: neither front end is asked about replacing a file.
        const std::string w = dir.File("w" + std::to_string(++number)), b = dir.File("b" + std::to_string(number));
        const std::string csv = w + ".csv", p = w + "-p.jpg", i = w + "-i.png";
        TWindow window;
        c.window(window);
        window.Run();
        window.Print();
        window.File(csv);
        window.Menu("CSV1");
        window.File(p);
        window.Press("SpButSavePolinomGraphic");
        window.File(i);
        window.GraphMenu(window.form->GraphI(), "SaveGraphPng");
        EXPECT_EQ(window.BoxLines(), "");
        ASSERT_FALSE(window.form->Log().Lines().empty());
        EXPECT_EQ(window.form->Log().Lines()[0], c.head);

        const std::string bcsv = b + ".csv", bp = b + "-p.jpg", bi = b + "-i.png";
        TArgs args = c.source;
        args.insert(args.end(), {"--date-text", kDateText, "--run", "--print-log", "--export-csv", bcsv,
                                 "--save-graph", "p", bp, "--save-graph-png", "i", bi});
        const TBatchResult r = Batch(Comma(args));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, window.printed);
        for (const auto& [mine, theirs] : {std::pair{csv, bcsv}, std::pair{w + "-harmonics.csv", b + "-harmonics.csv"},
                                           std::pair{p, bp}, std::pair{i, bi}}) {
            const std::string bytes = ReadAllBytes(mine);
            EXPECT_FALSE(bytes.empty()) << mine;
            EXPECT_EQ(ReadAllBytes(theirs), bytes) << theirs;
        }
    }
    SetDateTimeTextOverride(nullptr);
}

TEST(BatchRun, ABadFormulaOrDataFileIsRefusedAsTheWindowRefusesIt) {
    // The window's box as the error line (and, for a table emptied, the graphs' notes of
    // their empty arrays), with exit status 1 and nothing on standard output.
    TTempDir dir;
    const std::string bad = dir.File("bad.txt");
    WriteAllBytes(bad, "0 1\n0,5 y\n1 3\n");
    const std::string missing = dir.File("missing.txt");
    const std::string empty = "message: " + expected::kGraphNoArray + "\n";
    const struct {
        const char* name;
        TArgs args;
        std::function<void(TWindow&)> window;  // nullptr: no window can make it
        std::string err;
    } cases[] = {
        {"a syntax error", {"--formula", "X +"},
         [](TWindow& w) {
             TSourceForm* s = OpenSourceWindow(w);
             ASSERT_NE(s, nullptr);
             s->FormulaEdit()->setText(QStringLiteral("X +"));
             emit s->FormulaEdit()->textEdited(s->FormulaEdit()->text());
         },
         "error: " + expected::OneLine(expected::kFormulaError) + expected::kFormulaAt + "4: " +
             expected::kExpectOperand + "\n"},
        {"an empty formula", {"--formula", ""},
         [](TWindow& w) {
             TSourceForm* s = OpenSourceWindow(w);
             ASSERT_NE(s, nullptr);
             s->Formula()->click();
         },
         "error: " + expected::OneLine(expected::kFormulaError) + expected::kFormulaEmpty + "\n"},
        {"a value that cannot be computed", {"--formula", "ln(X)"},
         [](TWindow& w) {
             TSourceForm* s = OpenSourceWindow(w);
             ASSERT_NE(s, nullptr);
             s->FormulaEdit()->setText(QStringLiteral("ln(X)"));
             emit s->FormulaEdit()->textEdited(s->FormulaEdit()->text());
         },
         "error: " + expected::OneLine(expected::kFormulaFault) + "-1\n" + empty + empty + empty},
        {"an unreadable line", {"--data", bad},
         [bad](TWindow& w) { ChooseDataFile(w, bad); },
         "error: " + expected::OneLine(expected::kDataLoadError + bad + "\r\n" + expected::kDataLine + "2: " +
                                       expected::kDataUnreadable) + "\n"},
        {"a missing file", {"--data", missing},
         [missing](TWindow& w) { ChooseDataFile(w, missing); },
         "error: " + expected::OneLine(expected::kDataLoadError + missing + "\r\n" + expected::kDataOpenFailed) +
             "No such file or directory.\n"},
        {"the data source without a file", {"--source", "data"}, nullptr,
         "error: " + expected::OneLine(expected::kDataLoadError + expected::kDataNoFile) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TArgs args = c.args;
        args.push_back("--run");
        const TBatchResult r = Batch(Comma(args), QProcessEnvironment::systemEnvironment(), dir.Path().string());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        if (c.window) {
            TWindow window;
            c.window(window);
            window.Run();
            EXPECT_EQ(window.BoxLines(), c.err);
            EXPECT_TRUE(window.RefusalShown());
        }
    }
}

TEST(BatchRun, ExactCoefficientsBesideTheQuadratures) {
    // The default polynomial on [-1; 1]: harmonics 0 ... M with the exact values, the
    // quadrature's and their differences, which fall as h^2 for the trapezoid and h^4 for
    // Simpson's rule: from N = 1025 to 4097 (h / 4) by 16 and by 256, lg slope -2 and -4.
    const std::string header = "n,An_exact,Bn_exact,An,Bn,An_difference,Bn_difference\n";
    auto field = [](const std::string& row, int column) {
        size_t at = 0;
        for (int c = 0; c < column; ++c) at = row.find(',', at) + 1;
        return std::stold(row.substr(at, row.find_first_of(",\n", at) - at));
    };
    for (const auto& [method, slope] : {std::pair<const char*, double>{"trapezoid", -2}, {"simpson", -4}}) {
        SCOPED_TRACE(method);
        Extended difference[2] = {};
        for (int i = 0; i < 2; ++i) {
            TTempDir dir;
            const std::string n = i == 0 ? "1025" : "4097";
            const TBatchResult r = Batch({"-n", n, "--method", method, "--run", "--export-exact", dir.File("exact")});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            const std::string csv = ReadAllBytes(dir.File("exact.csv"));
            ASSERT_EQ(csv.substr(0, header.size()), header);
            EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), (i == 0 ? 257 : 1025) + 1);
            // Harmonic 4, each column read back.
            size_t at = header.size();
            for (int k = 0; k < 4; ++k) at = csv.find('\n', at) + 1;
            const std::string row = csv.substr(at, csv.find('\n', at) - at + 1);
            ASSERT_EQ(row.substr(0, 2), "4,");
            EXPECT_EQ(field(row, 5), field(row, 3) - field(row, 1));
            EXPECT_EQ(field(row, 6), field(row, 4) - field(row, 2));
            difference[i] = std::hypot(field(row, 5), field(row, 6));
        }
        EXPECT_NEAR(static_cast<double>(std::log10(difference[1] / difference[0]) / std::log10(4.0L)), slope, 0.05);
    }
    // The half-range series on [Xb; 2]: the exact values are those of the polynomial on the
    // table's own interval (the engine's extended table is not the polynomial beyond Xb), in
    // the engine's angle n w x; the trapezoid's difference falls as h^2 again. At Xb = 0 the
    // even series has no sines and the odd one no cosines.
    for (const char* extension : {"even", "odd"}) {
        for (const char* xb : {"0", "0.5"}) {
            SCOPED_TRACE(std::string(extension) + " Xb = " + xb);
            Extended difference[2] = {};
            for (int i = 0; i < 2; ++i) {
                TTempDir dir;
                const TBatchResult r = Batch({"-n", i == 0 ? "1025" : "4097", "--xb", xb, "--xe", "2", "--extension",
                                              extension, "--method", "trapezoid", "--run", "--export-exact",
                                              dir.File("exact.csv")});
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.err, "");
                const std::string csv = ReadAllBytes(dir.File("exact.csv"));
                size_t at = header.size();
                for (int k = 0; k < 4; ++k) at = csv.find('\n', at) + 1;
                const std::string row = csv.substr(at, csv.find('\n', at) - at + 1);
                ASSERT_EQ(row.substr(0, 2), "4,");
                if (std::string(xb) == "0") {
                    EXPECT_EQ(field(row, std::string(extension) == "even" ? 1 : 2), 0);
                }
                difference[i] = std::hypot(field(row, 5), field(row, 6));
                EXPECT_LT(difference[i], 1e-4L * std::hypot(field(row, 1), field(row, 2)));
            }
            EXPECT_NEAR(static_cast<double>(std::log10(difference[1] / difference[0]) / std::log10(4.0L)), -2, 0.05);
        }
    }
    // A formula's table has none: the information, and no file.
    TTempDir dir;
    const TBatchResult r = Batch({"--formula", "X", "--run", "--export-exact", dir.File("exact.csv")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "information: ТОЧНЫЕ КОЭФФИЦИЕНТЫ ИЗВЕСТНЫ ТОЛЬКО ДЛЯ ПОЛИНОМА P(X). / Вычислите DTF по списку "
                     "коэффициентов.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("exact.csv")));
}

// --language: the log and the boxes in English, nothing Russian left; an unknown language is a
// bad option. The exports' formats and the CSV headers are the same in either language.
TEST(BatchRun, TheLanguageOfTheLogAndTheBoxes) {
    const auto cyrillic = [](const std::string& text) {
        for (char c : text)
            if (static_cast<unsigned char>(c) == 0xD0 || static_cast<unsigned char>(c) == 0xD1) return true;
        return false;
    };
    const TBatchResult english = Batch({"--language", "en", "-n", "33", "--run", "--print-log", "-n", "x", "--run"});
    EXPECT_EQ(english.status, 1);
    EXPECT_GT(english.out.size(), 1000u);
    EXPECT_FALSE(cyrillic(english.out)) << english.out.substr(0, 400);
    EXPECT_FALSE(english.err.empty());
    EXPECT_FALSE(cyrillic(english.err)) << english.err;
    const TBatchResult russian = Batch({"--language", "ru", "-n", "33", "--run", "--print-log"});
    EXPECT_EQ(russian.out.substr(0, russian.out.find('\n')), "=== ТАБЛИЦА ЗНАЧЕНИЙ ПОЛИНОМА ===");
    TTempDir dir;
    const TBatchResult csv = Batch({"--language", "en", "-n", "33", "--run", "--export-csv", dir.File("t.csv")});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(ReadAllBytes(dir.File("t.csv")).substr(0, 19), "i,x,y,series,error\n");
    const TBatchResult bad = Batch({"--language", "de"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "dtf-batch: option --language takes ru|en, not 'de'\nTry 'dtf-batch --help'.\n");
}

