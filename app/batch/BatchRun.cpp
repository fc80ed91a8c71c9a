// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch/BatchRun.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>

#include "app/SpectrumExport.h"
#include "app/MainWindow.h"
#include "app/ConvergenceWindow.h"
#include "app/batch/BatchCommandLine.h"
#include "app/batch/StandardOutput.h"
#include "numtext/NumberText.h"
#include "numtext/SystemLocale.h"
#include "graph/GraphXY.h"
#include "poly/CoeffTools.h"
#include "ui_MainWindow.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

using Kind = TBatchStep::Kind;

// The items of the log command list CBoxReportCmd.
constexpr int kReportCmdClearLog = 0;
constexpr int kReportCmdSaveLog = 2;

// The boxes of the window as lines of the error stream; the file dialogs answered with the
// file of the action in progress.
class TBatchDialogs : public IDialogHandler {
public:
    explicit TBatchDialogs(std::ostream& err) : err_(err), previous_(SetDialogHandler(this)) {}
    ~TBatchDialogs() override { SetDialogHandler(previous_); }
    TBatchDialogs(const TBatchDialogs&) = delete;
    TBatchDialogs& operator=(const TBatchDialogs&) = delete;

    // The name the next file dialog gives back (for one action); Forget cancels later ones.
    void Answer(const std::string& fileName) { fileName_ = fileName; }
    void Forget() { fileName_.reset(); }
    // True once a box other than an information was shown: an error, a warning or a plain
    // message, each of which tells of something refused or failed.
    bool RefusalShown() const { return refusalShown_; }

    void ShowMessage(const std::string& text) override {
        Print(BatchKindWord(mtCustom), text);
        refusalShown_ = true;
    }

    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons, int) override {
        // Replacing an existing file: a command-line tool does so without asking.
        if (buttons.count(mbYes) && buttons.count(mbNo)) return mrYes;
        Print(BatchKindWord(type), text);
        if (type != mtInformation) refusalShown_ = true;
        // The first button of the box, as the window shows them (Yes, No, OK, Cancel).
        if (buttons.count(mbYes)) return mrYes;
        if (buttons.count(mbNo)) return mrNo;
        if (buttons.count(mbCancel) && !buttons.count(mbOK)) return mrCancel;
        return mrOk;
    }

    bool OpenDialog(TFileDialogParams& params) override { return FileDialog(params); }
    bool SaveDialog(TFileDialogParams& params) override { return FileDialog(params); }

private:
    bool FileDialog(TFileDialogParams& params) {
        if (!fileName_) return false;
        params.FileName = *fileName_;
        fileName_.reset();
        return true;
    }
    void Print(const char* kind, const std::string& text) {
        err_ << BatchMessageLine(kind, text) << '\n';
        err_.flush();
    }

    std::ostream& err_;
    IDialogHandler* previous_;
    std::optional<std::string> fileName_;
    bool refusalShown_ = false;
};

// The separator and the export date of the call, put back when the call ends.
class TCallSettings {
public:
    explicit TCallSettings(const TBatchCommandLine& cl) : separator_(DecimalSeparator()), dated_(cl.hasDateText) {
        ReadSystemDecimalSeparator();
        if (cl.decimalSeparator) SetDecimalSeparator(cl.decimalSeparator);
        if (dated_) SetDateTimeTextOverride(&cl.dateText);
    }
    ~TCallSettings() {
        if (dated_) SetDateTimeTextOverride(nullptr);
        SetDecimalSeparator(separator_);
    }
    TCallSettings(const TCallSettings&) = delete;
    TCallSettings& operator=(const TCallSettings&) = delete;

private:
    char separator_;
    bool dated_;
};

// The toolkit's own notes (debug, information, warnings) are not the program's messages
// and stay off the error stream; its critical and fatal errors are shown as ours.
std::ostream* gToolkitErr = nullptr;

void ToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtCriticalMsg && type != QtFatalMsg) return;
    if (gToolkitErr) *gToolkitErr << "dtf-batch: " << BatchMessageLine("toolkit", text.toStdString()) << std::endl;
}

class TToolkitMessages {
public:
    explicit TToolkitMessages(std::ostream& err) : previousErr_(gToolkitErr) {
        gToolkitErr = &err;
        previous_ = qInstallMessageHandler(ToolkitMessage);
    }
    ~TToolkitMessages() {
        qInstallMessageHandler(previous_);
        gToolkitErr = previousErr_;
    }
    TToolkitMessages(const TToolkitMessages&) = delete;
    TToolkitMessages& operator=(const TToolkitMessages&) = delete;

private:
    std::ostream* previousErr_;
    QtMessageHandler previous_ = nullptr;
};

// No display is needed: the offscreen platform, unless the caller chose one.
std::unique_ptr<QApplication> MakeApplication() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The toolkit reads options of its own from its arguments: it gets none of ours.
    static int argc = 1;
    static char name[] = "dtf-batch";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dtf-batch"));
    return app;
}

bool HasAction(const TBatchCommandLine& cl) {
    for (const TBatchStep& step : cl.steps)
        if (step.IsAction()) return true;
    return false;
}

// False, with a message, when the log could not be written (a full disk). A pipe that its
// reader has closed (head) is no failure: the call ends quietly, as other commands do.
bool OutputWritten(std::ostream& out, std::ostream& err) {
    out.flush();
    if (out) return true;
    if (&out == &std::cout && StandardOutputReaderGone()) return true;
    err << "dtf-batch: cannot write the standard output\n";
    err.flush();
    return false;
}

// A file name of the command line as a file dialog gives it back: absolute (from the
// working folder) and clean, links left as they are, its bytes otherwise as written.
std::string AbsoluteFileName(const std::string& name) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(name), error);
    if (error) return name;  // no working folder: the name as it stands
    return path.lexically_normal().string();
}

// What the settings of a call set beside the window's controls.
struct TBatchState {
    int graphScale = 1;  // the size factor of the PNG pictures
};

// One setting or action on the hidden window.
void DoStep(TForm1& form, TBatchDialogs& dialogs, const TBatchStep& step, std::ostream& out, TBatchState& state) {
    Ui::TForm1& ui = form.Controls();
    const QString text = QString::fromStdString(step.text);
    // A file action: its dialog is answered with the action's file, named as the window's
    // dialog gives it (absolute and clean).
    auto withFile = [&](void (TForm1::*handler)()) {
        dialogs.Answer(AbsoluteFileName(step.text));
        (form.*handler)();
        dialogs.Forget();
    };
    auto logCommand = [&](int command) {
        ui.CBoxReportCmd->setCurrentIndex(command);
        withFile(&TForm1::SpButRunReportFuncClick);
    };
    switch (step.kind) {
    case Kind::Coeffs:
        SetCoefficientTexts(ui.ListBoxCoeff, step.list);
        UpdateCoeffInfo(ui.ListBoxCoeff, ui.StaticTextCoffCount, ui.StaticTextMaxPower);
        break;
    case Kind::N: ui.EditNumP->setText(text); break;
    case Kind::Xb: ui.EditXB->setText(text); break;
    case Kind::Xe: ui.EditXE->setText(text); break;
    case Kind::Method: ui.CmbBoxDTFMhet->setCurrentIndex(step.index); break;
    case Kind::Degrees: ui.CheckBoxOutDeg->setChecked(step.index == 1); break;
    case Kind::CoeffStyle: ui.ComboBoxDTFCoeffStyle->setCurrentIndex(step.index); break;
    case Kind::Report: ui.ComboBoxReportStyle->setCurrentIndex(step.index); break;
    case Kind::FFT: {
        const TDTFFFTMode modes[] = {TDTFFFTMode::Auto, TDTFFFTMode::On, TDTFFFTMode::Off};
        form.SetFFTMode(modes[step.index]);
        break;
    }
    case Kind::GraphScale: state.graphScale = step.index + 1; break;
    case Kind::Harmonics: form.SetSeriesChoice(step.index, form.SeriesFejer()); break;
    case Kind::Fejer: form.SetSeriesChoice(form.SeriesHarmonics(), step.index == 1); break;

    case Kind::Run: form.SpButCalcDTFClick(); break;
    case Kind::PrintLog:
        try {
            PrintLog(form.Log(), out);
        } catch (const std::bad_alloc&) {
            // The rows' formatting buffers did not fit: the run's own memory message, for the
            // table the log holds (the point count may have been changed since the run).
            const size_t n = form.Run().ArrP.size();
            if (n == 0) throw;
            MessageDlg(PointCountMemoryMessage(static_cast<int32_t>(n)), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        }
        break;
    case Kind::ClearLog: logCommand(kReportCmdClearLog); break;
    case Kind::SaveLog: logCommand(kReportCmdSaveLog); break;
    case Kind::ExportLumenar: withFile(&TForm1::Lumenar1Click); break;
    case Kind::ExportVexilor: withFile(&TForm1::Vexilor1Click); break;
    case Kind::SaveGraph:
        withFile(step.graph == 'p'   ? &TForm1::SpButSavePolinomGraphicClick
                 : step.graph == 'i' ? &TForm1::SpButSaveGraphIntegtalClick
                 : step.graph == 's' ? &TForm1::SaveSpectrumGraphic
                 : step.graph == 'c' ? &TForm1::SaveConvergenceGraphic
                                     : &TForm1::SpButSaveAbsErrorGraphicClick);
        break;
    case Kind::SaveGraphPng: {
        // The item of the graph's context menu, at the size the last --graph-scale chose.
        TGraphXY* graph = nullptr;
        if (step.graph == 's' || step.graph == 'c') {
            if (!form.UpdateConvergenceView()) break;
            graph = step.graph == 's' ? form.ConvergenceForm()->GraphS() : form.ConvergenceForm()->GraphC();
        } else {
            graph = step.graph == 'p' ? form.GraphP() : step.graph == 'i' ? form.GraphI() : form.GraphD();
        }
        if (!graph) break;
        const QString item = state.graphScale == 2 ? QStringLiteral("SaveGraphPng2") : QStringLiteral("SaveGraphPng");
        if (QAction* action = graph->ContextMenu()->findChild<QAction*>(item)) {
            dialogs.Answer(AbsoluteFileName(step.text));
            action->trigger();
            dialogs.Forget();
        }
        break;
    }
    case Kind::ExportCsv: withFile(&TForm1::CSV1Click); break;
    case Kind::ExportConvergence: withFile(&TForm1::ExportConvergenceCsv); break;
    case Kind::LoadCoeffs: withFile(&TForm1::SpButLoadCoeffClick); break;
    case Kind::SaveCoeffs: withFile(&TForm1::SpButSaveCoeffClick); break;
    case Kind::Maclaurin:
        ui.CmbBoxFuncInd->setCurrentIndex(step.index);
        form.SpButLoadFuncCoeffClick();
        break;
    }
}

}  // namespace

void PrintLog(const TLog& log, std::ostream& out) {
    // The rows formatted in blocks on the machine's cores, each block written in one call;
    // a stream that fails takes nothing more.
    WriteLogText(*log.Snapshot(), "\n", nullptr, [&out](std::string_view block) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        return static_cast<bool>(out);
    });
    out.flush();
}

const char* BatchKindWord(TMsgDlgType type) {
    switch (type) {
    case mtError: return "error";
    case mtWarning: return "warning";
    case mtInformation: return "information";
    case mtConfirmation: return "confirmation";
    case mtCustom: break;
    }
    return "message";
}

std::string BatchMessageLine(const char* kindWord, const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string line = std::string(kindWord) + ": ";
    line.reserve(line.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += " / ";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Any other control character (from a file name, say) as \xNN, as the option
            // errors show them: it never reaches the terminal as a command.
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 15];
        } else {
            line += c;
        }
    }
    return line;
}

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool endProcess) {
    TBatchCommandLine cl;
    std::string error;
    if (!ParseBatchCommandLine(args, cl, error)) {
        err << "dtf-batch: " << error << "\nTry 'dtf-batch --help'.\n";
        err.flush();
        return kBatchExitUsage;
    }
    if (cl.help || cl.version) {
        out << (cl.help ? BatchHelpText() : BatchVersionText());
        return OutputWritten(out, err) ? kBatchExitOk : kBatchExitError;
    }
    // No action: one run, then the log.
    if (!HasAction(cl)) {
        for (const Kind kind : {Kind::Run, Kind::PrintLog}) {
            cl.steps.emplace_back(kind);
            cl.steps.back().action = true;
        }
    }

    TToolkitMessages toolkitMessages(err);
    std::unique_ptr<QApplication> ownApp;
    if (!QCoreApplication::instance()) ownApp = MakeApplication();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        err << "dtf-batch: the window's controls need a QApplication\n";
        return kBatchExitError;
    }

    TBatchDialogs dialogs(err);
    bool failed = false;
    {
        TCallSettings settings(cl);
        try {
            TForm1 form;  // never shown: the graphs draw into their off-screen pictures
            form.setAttribute(Qt::WA_DontShowOnScreen);
            TBatchState state;
            for (const TBatchStep& step : cl.steps) DoStep(form, dialogs, step, out, state);
            if (endProcess) {
                // Every file is written and closed by now; only the streams are left.
                const bool written = OutputWritten(out, err);
                err.flush();
                std::fflush(nullptr);
                std::_Exit(!written || dialogs.RefusalShown() ? kBatchExitError : kBatchExitOk);
            }
        } catch (const std::bad_alloc&) {
            err << "dtf-batch: not enough memory\n";
            failed = true;
        } catch (const std::exception& e) {
            err << BatchMessageLine("dtf-batch", e.what()) << '\n';
            failed = true;
        }
    }
    if (!OutputWritten(out, err)) failed = true;
    err.flush();
    return failed || dialogs.RefusalShown() ? kBatchExitError : kBatchExitOk;
}
