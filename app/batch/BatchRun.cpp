// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/batch/BatchRun.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iterator>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>

#include "app/ConvergenceWindow.h"
#include "app/RunGraphs.h"
#include "app/SeriesAnimation.h"
#include "app/batch/BatchCommandLine.h"
#include "app/batch/StandardOutput.h"
#include "graph/GraphXY.h"
#include "numtext/FieldRead.h"
#include "numtext/NumberText.h"
#include "numtext/SystemLocale.h"
#include "platform/Language.h"
#include "platform/qt/Translations.h"
#include "platform/MemoryRoom.h"
#include "platform/qt/DateText.h"
#include "poly/CoeffList.h"
#include "run/Session.h"
#include "run/RunTexts.h"
#include "run/SessionFile.h"
#include "platform/PlatformTexts.h"
#include "platform/TextFile.h"
#include "run/SpectrumExport.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

static_assert(kMaxFrames == kMaxAnimationFrames, "--frames takes as many frames as an animation holds");

namespace {

using Kind = TBatchStep::Kind;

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
    // The boxes shown while a setting's text is read name the option and its text first
    // ("dtf-batch: -n '12a': message: ..."); an empty context ends that.
    void SetContext(std::string context) { context_ = std::move(context); }
    // A line of dtf-batch's own (prefixed "dtf-batch: "): a warning leaves the exit status
    // as it is, a refusal makes it 1.
    void Note(const std::string& line, bool refusal) {
        err_ << "dtf-batch: " << line << '\n';
        err_.flush();
        if (refusal) refusalShown_ = true;
    }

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
        if (!context_.empty()) err_ << "dtf-batch: " << context_ << ": ";
        err_ << BatchMessageLine(kind, text) << '\n';
        err_.flush();
    }

    std::ostream& err_;
    IDialogHandler* previous_;
    std::optional<std::string> fileName_;
    std::string context_;
    bool refusalShown_ = false;
};

// The separator and the export date of the call, put back when the call ends.
class TCallSettings {
public:
    explicit TCallSettings(const TBatchCommandLine& cl)
        : separator_(DecimalSeparator()), language_(CurrentLanguage()), dated_(cl.hasDateText) {
        TLanguage language = LanguageFromEnvironment();
        if (!cl.language.empty()) LanguageFromName(cl.language, language);
        SetLanguage(language);
        // Its English from the translation, read without the toolkit; it shows none of the
        // toolkit's own dialogs.
        translations::FollowLanguage(false);
        ReadSystemDecimalSeparator();
        if (cl.decimalSeparator) SetDecimalSeparator(cl.decimalSeparator);
        if (dated_) SetDateTimeTextOverride(&cl.dateText);
    }
    ~TCallSettings() {
        if (dated_) SetDateTimeTextOverride(nullptr);
        SetDecimalSeparator(separator_);
        SetLanguage(language_);
        translations::FollowLanguage(false);
    }
    TCallSettings(const TCallSettings&) = delete;
    TCallSettings& operator=(const TCallSettings&) = delete;

private:
    char separator_;
    TLanguage language_;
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

// No display is needed: the offscreen platform, unless the caller chose one. A call that saves
// no picture takes the minimal platform, without the font database (whose start is most of
// the toolkit's): its graphs' pixels are never seen, and their scales and messages are the
// same without the texts' shapes. The widgets' application object only for a call that
// needs a widget (the convergence window); the graphs of a run alone need none.
std::unique_ptr<QGuiApplication> MakeApplication(bool pictureSaved, bool widgets) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform) ::setenv("QT_QPA_PLATFORM", pictureSaved ? "offscreen" : "minimal", 1);
    // The toolkit reads options of its own from its arguments: it gets none of ours.
    static int argc = 1;
    static char name[] = "dtf-batch";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app =
        widgets ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QGuiApplication>(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("dtf-batch"));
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

// How the messages name the standard input.
constexpr const char* kStandardInputName = "standard input";

// "-" as a file to write: the standard output, by the name the system gives it.
std::string StandardOutputName() {
    std::error_code error;
    return std::filesystem::exists("/dev/stdout", error) ? "/dev/stdout" : "/proc/self/fd/1";
}

// The coefficient list the window starts with (its form's list, written with a comma): each
// text takes the decimal separator in force, as the window's do.
constexpr const char* kDefaultCoefficients[] = {"0,8", "1,2", "-3", "-0,8", "1", "-0,4"};

TCoeffTexts DefaultCoefficients() {
    TCoeffTexts list;
    for (const char* text : kDefaultCoefficients) {
        std::string t = text;
        for (char& c : t)
            if (c == ',') c = DecimalSeparator();
        list.push_back(std::move(t));
    }
    return list;
}

// The graphs of a call that draws: the three of a run in hosts of the window's size (never
// shown), and the convergence window's two, made at first use. They exist only for such a
// call, so that a call that draws nothing starts no toolkit.
class TBatchPictures {
public:
    TBatchPictures() {
        InstallFontSubstitutions();
        CreateUnshownRunGraphs(graphP_, graphI_, graphD_);
        adapters_ = std::make_unique<TRunGraphAdapters>(graphP_, graphI_, graphD_);
        seriesAdapters_ = std::make_unique<TRunGraphAdapters>(nullptr, graphI_, graphD_);
    }
    ~TBatchPictures() {
        for (TGraphXY** graph : {&graphP_, &graphI_, &graphD_}) {
            if (*graph) (*graph)->Destroy();
            *graph = nullptr;
        }
    }
    TBatchPictures(const TBatchPictures&) = delete;
    TBatchPictures& operator=(const TBatchPictures&) = delete;

    const TRunGraphs& RunGraphs() const { return adapters_->Graphs(); }
    const TRunGraphs& SeriesGraphs() const { return seriesAdapters_->Graphs(); }
    TGraphXY* Graph(TGraphId id) const {
        switch (id) {
        case TGraphId::P: return graphP_;
        case TGraphId::I: return graphI_;
        case TGraphId::D: return graphD_;
        case TGraphId::S: return convergence_ ? convergence_->GraphS() : nullptr;
        case TGraphId::C: return convergence_ ? convergence_->GraphC() : nullptr;
        }
        return nullptr;
    }
    TConvergenceForm* Convergence(const TSeriesChoice& choice) {
        if (!convergence_) {
            // The toolkit cannot fail cleanly while it builds a window (its fonts, its forms):
            // without the room for one, none (the caller gives the memory message).
            if (!memoryroom::RoomToStart()) return nullptr;
            // A window of its own over a host that is never shown, as the window's is over the
            // main window.
            if (!host_) {
                host_ = std::make_unique<QWidget>();
                host_->setAttribute(Qt::WA_DontShowOnScreen);
                host_->setFont(WindowFont());
            }
            convergence_ = new TConvergenceForm(host_.get());
            convergence_->setAttribute(Qt::WA_DontShowOnScreen);
            convergence_->SetChoice(choice);
        }
        return convergence_;
    }
    TConvergenceForm* ExistingConvergence() const { return convergence_; }

private:
    std::unique_ptr<QWidget> host_;  // the convergence window's, made with it
    TGraphXY* graphP_ = nullptr;
    TGraphXY* graphI_ = nullptr;
    TGraphXY* graphD_ = nullptr;
    std::unique_ptr<TRunGraphAdapters> adapters_, seriesAdapters_;
    TConvergenceForm* convergence_ = nullptr;  // a child of the host, freed with it
};

// The inputs a call has set so far, as the window's controls would hold them, and the
// session they run on.
struct TBatchState {
    TRunSession session;
    TCoeffTexts coeffs = DefaultCoefficients();
    TTableSource source = TTableSource::Coefficients;
    std::string formula, dataFile;
    TDTFExtension extension = TDTFExtension::Period;
    std::string shownFileName;  // the coefficient file's name, as the window shows it
    std::string nText = "128", xbText = "-1", xeText = "1";
    // The options that set those texts, as the boxes of a text that is no number name them.
    std::string nOption = "-n", xbOption = "--xb", xeOption = "--xe";
    TQuadrature method = TQuadrature::Trapezoid;
    bool degrees = false;
    TCoeffStyle coeffStyle = TCoeffStyle::CnPn;
    TReportStyle reportStyle = TReportStyle::Errors;
    int graphScale = 1;  // the size factor of the PNG pictures
    int framesFirst = 0, framesLast = 0;  // the frames' K1 .. K2 of an animation; 0: the grid
    std::unique_ptr<TBatchPictures> pictures;
    TConvergenceView view;  // the convergence view of the last run, once formed

    const TRunGraphs& RunGraphs() const {
        static const TRunGraphs none;
        return pictures ? pictures->RunGraphs() : none;
    }
    const TRunGraphs& SeriesGraphs() const {
        static const TRunGraphs none;
        return pictures ? pictures->SeriesGraphs() : none;
    }
    // The view of the last run, formed when it is not yet; the convergence window's graphs
    // drawn from it where the call saves their pictures. False when it could not be formed.
    bool UpdateView() {
        if (!session.ViewStale()) return true;
        TConvergenceView fresh;
        if (!session.FormView(fresh)) return false;
        if (pictures) {
            TConvergenceForm* form = pictures->Convergence(session.Series());
            if (!form) {
                MessageDlg(PointCountMemoryMessage(static_cast<int32_t>(session.Run().ArrP.size())),
                           TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
                return false;
            }
            form->ShowView(fresh, session.Series());
            view = form->View();
        } else {
            view = std::move(fresh);
        }
        session.MarkViewCurrent();
        return true;
    }
};

// At most this many coefficients that are no number are named one by one before a run;
// the rest are counted in one line.
constexpr size_t kNamedUnreadCoefficients = 10;

// A setting's text read as the window reads its field; a box it shows names the option and
// the text first.
bool ReadSettingNumber(TBatchDialogs& dialogs, const std::string& option, const std::string& text, Extended& value) {
    dialogs.SetContext(option + " '" + BatchMessageLine("", text).substr(2) + "'");
    const bool read = ReadNumberText(text, value);
    dialogs.SetContext({});
    return read;
}

// The coefficients that the run takes as 0 (the window's rule), named on the error stream:
// the item's place and power, its text and the separator in force.
void WarnUnreadCoefficients(TBatchDialogs& dialogs, const TCoeffTexts& coeffs) {
    const std::string separator(1, DecimalSeparator());
    size_t unread = 0;
    for (size_t i = 0; i < coeffs.size(); ++i) {
        Extended c = 0;
        if (TryStrToFloat(coeffs[i], c)) continue;
        if (++unread > kNamedUnreadCoefficients) continue;
        dialogs.Note(BatchMessageLine("warning", "coefficient " + std::to_string(i + 1) + " (C" + std::to_string(i) +
                                                     ") '" + coeffs[i] +
                                                     "' is not a number with the decimal separator '" + separator +
                                                     "': taken as 0"),
                     false);
    }
    if (unread > kNamedUnreadCoefficients)
        dialogs.Note(BatchMessageLine("warning", std::to_string(unread - kNamedUnreadCoefficients) +
                                                     " more coefficients are not numbers with the decimal separator '" +
                                                     separator + "': taken as 0"),
                     false);
}

// The window's run button: the inputs as its controls hold them. An empty list, where the
// window's button does nothing, is said and refused.
void Calculate(TBatchState& state, TBatchDialogs& dialogs) {
    if (state.source == TTableSource::Coefficients && state.coeffs.empty()) {
        dialogs.Note("error: the coefficient list is empty: there is nothing to run", true);
        return;
    }
    TRunInputs in;
    // A data file's points are its own count: the text of N is not read for it.
    if (state.source != TTableSource::Data && !ReadSettingNumber(dialogs, state.nOption, state.nText, in.Nx)) return;
    if (!ReadSettingNumber(dialogs, state.xbOption, state.xbText, in.Xb)) return;
    if (!ReadSettingNumber(dialogs, state.xeOption, state.xeText, in.Xe)) return;
    if (state.source == TTableSource::Coefficients) WarnUnreadCoefficients(dialogs, state.coeffs);
    in.Coefficients = state.coeffs;
    in.Method = state.method;
    in.PhaseInDegrees = state.degrees;
    in.CoeffStyle = state.coeffStyle;
    in.ReportStyle = state.reportStyle;
    in.Source = state.source;
    in.Formula = state.formula;
    in.DataFile = state.dataFile;
    in.Extension = state.extension;
    if (state.pictures) TitleTableGraph(state.pictures->Graph(TGraphId::P), in.Source);
    state.session.Calculate(std::move(in), state.RunGraphs());
    if (state.pictures)
        TitleSeriesGraph(state.pictures->Graph(TGraphId::I), state.session.Series(), state.session.Run().DTFEngine.get());
}

void SetSeriesChoice(TBatchState& state, const TSeriesChoice& choice) {
    if (choice == state.session.Series()) return;
    if (state.pictures)
        if (TConvergenceForm* form = state.pictures->ExistingConvergence()) form->SetChoice(choice);
    state.session.SetSeriesChoice(choice, state.SeriesGraphs());
    if (state.pictures && state.session.HasRun())
        TitleSeriesGraph(state.pictures->Graph(TGraphId::I), state.session.Series(), state.session.Run().DTFEngine.get());
}

// --load-coeffs -: the list from the standard input, read whole first, by the rules of a
// coefficient file; input that cannot be read gives the file's message and changes nothing.
// Everything the stream holds; false when it cannot be read to its end, or the memory for it
// runs out.
bool ReadWholeInput(std::istream& in, std::string& bytes) {
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void LoadCoefficientsFromInput(TBatchState& state, std::istream& in) {
    std::string bytes;
    bool read = ReadWholeInput(in, bytes);
    TCoeffTexts texts;
    if (read) {
        try {
            texts = CoefficientsFromFileBytes(bytes);
        } catch (const std::bad_alloc&) {
            read = false;
        }
    }
    if (!read || !CoefficientListFits(texts)) {
        MessageDlg(CoeffLoadErrorMessage(kStandardInputName), mtError, {mbOK}, 0);
        return;
    }
    state.coeffs = std::move(texts);
    state.shownFileName.clear();
}

// The settings of a call as a session file holds them, and a session's settings put into
// the call's.
TSessionSettings SessionOfState(const TBatchState& state) {
    TSessionSettings s;
    s.Coefficients = state.coeffs;
    s.N = state.nText;
    s.Xb = state.xbText;
    s.Xe = state.xeText;
    s.Method = state.method;
    s.PhaseInDegrees = state.degrees;
    s.CoeffStyle = state.coeffStyle;
    s.ReportStyle = state.reportStyle;
    s.FFTMode = state.session.FFTMode;
    s.Series = state.session.Series();
    s.Source = state.source;
    s.Formula = state.formula;
    s.DataFile = state.dataFile;
    s.Extension = state.extension;
    return s;
}

void ApplySession(TBatchState& state, const TSessionSettings& s) {
    state.coeffs = s.Coefficients;
    state.nText = s.N;
    state.xbText = s.Xb;
    state.xeText = s.Xe;
    state.method = s.Method;
    state.degrees = s.PhaseInDegrees;
    state.coeffStyle = s.CoeffStyle;
    state.reportStyle = s.ReportStyle;
    state.session.FFTMode = s.FFTMode;
    state.source = s.Source;
    state.formula = s.Formula;
    state.dataFile = s.DataFile;
    state.extension = s.Extension;
    SetSeriesChoice(state, s.Series);
}

// --load-session FILE ("-": the standard input): a file that is not a session, or breaks
// its rules, gives its message and changes nothing.
void LoadSession(TBatchState& state, const std::string& name) {
    TSessionSettings settings;
    std::string reason;
    std::string shown = name == "-" ? kStandardInputName : AbsoluteFileName(name);
    bool read = false;
    if (name == "-") {
        std::string bytes;
        try {
            read = ReadWholeInput(std::cin, bytes) && ReadSessionText(bytes, settings, reason);
        } catch (const std::bad_alloc&) {
            read = false;
        }
        if (!read && reason.empty()) reason = kSessionUnreadableText;
    } else {
        read = ReadSessionFile(shown, settings, reason);
    }
    if (!read) {
        MessageDlg(SessionLoadErrorMessage(shown, reason), mtError, {mbOK});
        return;
    }
    ApplySession(state, settings);
}

// --save-session FILE: ".dtfs" added as the window adds it ("-": the standard output).
void SaveSession(const TBatchState& state, const std::string& name) {
    const std::string path =
        name == "-" ? StandardOutputName() : textfile::WithExtension(AbsoluteFileName(name), kSessionFileExt);
    if (!WriteSessionFile(path, SessionOfState(state))) MessageDlg(SessionSaveErrorMessage(path), mtError, {mbOK});
}

// One setting or action of the call.
void DoStep(TBatchState& state, TBatchDialogs& dialogs, const TBatchStep& step, std::ostream& out) {
    TRunSession& session = state.session;
    // A file action: its dialog is answered with the action's file, named as the window's
    // dialog gives it (absolute and clean).
    auto withFile = [&](auto action) {
        dialogs.Answer(step.text == "-" ? StandardOutputName() : AbsoluteFileName(step.text));
        action();
        dialogs.Forget();
    };
    auto picture = [&](TPictureKind kind, int factor) {
        TGraphId id = TGraphId::P;
        if (!state.pictures || !GraphIdOfLetter(step.graph, id)) return;
        if ((id == TGraphId::S || id == TGraphId::C) && !state.UpdateView()) return;
        withFile([&] { SaveGraphPicture(session.SaveDialog1(), state.pictures->Graph(id), kind, factor); });
    };
    switch (step.kind) {
    case Kind::Coeffs: state.coeffs = step.list; break;
    case Kind::N: state.nText = step.text; break;
    case Kind::Xb: state.xbText = step.text; break;
    case Kind::Xe: state.xeText = step.text; break;
    case Kind::Method: state.method = KindOfIndex<TQuadrature>(step.index, std::size(kQuadratureNames)); break;
    case Kind::Degrees: state.degrees = step.index == 1; break;
    case Kind::CoeffStyle:
        state.coeffStyle = KindOfIndex<TCoeffStyle>(step.index, std::size(kCoeffStyleNames));
        break;
    case Kind::Report:
        state.reportStyle = KindOfIndex<TReportStyle>(step.index, std::size(kReportStyleNames));
        break;
    case Kind::FFT: {
        // The choices in the order of the option's names.
        constexpr TDTFFFTMode kModes[] = {TDTFFFTMode::Auto, TDTFFFTMode::On, TDTFFFTMode::Off};
        session.FFTMode = kModes[step.index];
        break;
    }
    case Kind::GraphScale: state.graphScale = step.index + 1; break;
    case Kind::Harmonics: SetSeriesChoice(state, {step.index, session.Series().Kind}); break;
    case Kind::Fejer:
        SetSeriesChoice(state, {session.Series().Harmonics, step.index == 1 ? TSeriesKind::Fejer : TSeriesKind::Partial});
        break;
    case Kind::Series:
        SetSeriesChoice(state, {session.Series().Harmonics,
                                KindOfIndex<TSeriesKind>(step.index, static_cast<int>(kSeriesKindCount))});
        break;

    case Kind::Run: Calculate(state, dialogs); break;
    case Kind::PrintLog:
        try {
            PrintLog(session.Log(), out);
        } catch (const std::bad_alloc&) {
            // The rows' formatting buffers did not fit: the run's own memory message, for the
            // table the log holds (the point count may have been changed since the run).
            const size_t n = session.Run().ArrP.size();
            if (n == 0) throw;
            MessageDlg(PointCountMemoryMessage(static_cast<int32_t>(n)), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        }
        break;
    case Kind::ClearLog: session.ClearLog(); break;
    case Kind::SaveLog: withFile([&] { session.SaveLog(); }); break;
    case Kind::ExportLumenar: withFile([&] { session.ExportHarmonics(TSpectrumFormat::Lumenar); }); break;
    case Kind::ExportVexilor: withFile([&] { session.ExportHarmonics(TSpectrumFormat::Vexilor); }); break;
    case Kind::SaveGraph: picture(TPictureKind::Jpeg, 1); break;
    case Kind::SaveGraphPng: picture(TPictureKind::Png, state.graphScale); break;
    case Kind::ExportCsv: withFile([&] { session.ExportTablesCsv(); }); break;
    case Kind::ExportConvergence:
        withFile([&] {
            if (state.UpdateView()) session.ExportConvergenceCsv(state.view);
        });
        break;
    case Kind::ExportExact:
        withFile([&] {
            if (state.UpdateView()) session.ExportExactCsv(state.view);
        });
        break;
    case Kind::Frames:
        state.framesFirst = step.index;
        state.framesLast = step.last;
        break;
    case Kind::SaveAnimation:
        if (!state.pictures) break;
        withFile([&] {
            // The K of the run's harmonics: those of the last run (none before one).
            const int32_t M = session.HasRun() && session.Run().DTFEngine
                                  ? EffectiveHarmonics(*session.Run().DTFEngine, kAllHarmonics)
                                  : 0;
            const std::vector<int32_t> Ks = state.framesLast > 0
                                                ? AnimationHarmonics(M, state.framesFirst, state.framesLast)
                                                : AnimationHarmonics(M);
            TFileDialogParams dialog;  // the GIF filter: a name without ".png" is the GIF's
            const TSeriesChoice previous = session.Series();
            SaveSeriesAnimation(dialog, *state.pictures->Graph(TGraphId::I), Ks, previous.Kind, state.graphScale,
                                previous, [&](const TSeriesChoice& choice) { SetSeriesChoice(state, choice); });
        });
        break;
    case Kind::LoadCoeffs:
        if (step.text == "-") {
            LoadCoefficientsFromInput(state, std::cin);
            break;
        }
        withFile([&] { LoadCoefficientTexts(session.OpenDialog1(), state.coeffs, state.shownFileName); });
        break;
    case Kind::SaveCoeffs:
        withFile([&] { SaveCoefficientTexts(session.SaveDialog1(), state.coeffs, state.shownFileName); });
        break;
    case Kind::Maclaurin: MaclaurinCoefficientTexts(step.index, state.coeffs, session.Run().ArrCoeff); break;
    case Kind::Formula:
        state.formula = step.text;
        state.source = TTableSource::Formula;
        break;
    case Kind::Data:
        // The file as the open dialog gives it (absolute and clean).
        state.dataFile = AbsoluteFileName(step.text);
        state.source = TTableSource::Data;
        break;
    case Kind::Source:
        state.source = KindOfIndex<TTableSource>(step.index, kTableSourceCount);
        break;
    case Kind::Extension:
        state.extension = step.index >= 0 && step.index < kExtensionCount ? static_cast<TDTFExtension>(step.index)
                                                                          : TDTFExtension::Period;
        break;
    case Kind::LoadSession: LoadSession(state, step.text); break;
    case Kind::SaveSession: SaveSession(state, step.text); break;
    }
}

// Whether a step draws a graph: a run and a new series choice draw the run's graphs (and
// their fitting may show the graphs' own messages, as the window's do), the convergence
// steps the convergence window's, and the picture saves save them. Only then does the call
// start the toolkit (its fonts); a call of settings, logs and exports alone runs without it.
bool DrawsGraphs(const TBatchCommandLine& cl) {
    for (const TBatchStep& step : cl.steps) {
        switch (step.kind) {
        case Kind::Run:
        case Kind::Harmonics:
        case Kind::Fejer:
        case Kind::Series:
        case Kind::LoadSession:  // its series choice, as --harmonics
        case Kind::SaveGraph:
        case Kind::SaveGraphPng:
        case Kind::ExportConvergence:
        case Kind::SaveAnimation: return true;
        default: break;
        }
    }
    return false;
}

// Whether a step needs the convergence window (a widget): its exports and its pictures. The
// run's graphs are never shown and need none.
bool NeedsWidgets(const TBatchCommandLine& cl) {
    for (const TBatchStep& step : cl.steps) {
        TGraphId id = TGraphId::P;
        if (step.kind == Kind::ExportConvergence || step.kind == Kind::ExportExact) return true;
        if ((step.kind == Kind::SaveGraph || step.kind == Kind::SaveGraphPng) && GraphIdOfLetter(step.graph, id) &&
            (id == TGraphId::S || id == TGraphId::C))
            return true;
    }
    return false;
}

// Whether a step saves a picture (the only place the graphs' pixels go).
bool SavesPictures(const TBatchCommandLine& cl) {
    for (const TBatchStep& step : cl.steps)
        if (step.kind == Kind::SaveGraph || step.kind == Kind::SaveGraphPng || step.kind == Kind::SaveAnimation)
            return true;
    return false;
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
    // The toolkit's application object only for a call that draws (the graphs' fonts), and
    // the widgets' one only for a call that needs a widget; any other call runs without it.
    std::unique_ptr<QGuiApplication> ownApp;
    const bool pictures = DrawsGraphs(cl);
    if (pictures) {
        const bool widgets = NeedsWidgets(cl);
        if (!QCoreApplication::instance()) ownApp = MakeApplication(SavesPictures(cl), widgets);
        const QCoreApplication* app = QCoreApplication::instance();
        if (widgets ? !qobject_cast<const QApplication*>(app) : !qobject_cast<const QGuiApplication*>(app)) {
            err << (widgets ? "dtf-batch: the graphs need a QApplication\n" : "dtf-batch: the graphs need a QGuiApplication\n");
            return kBatchExitError;
        }
    }
    SetDateTimeTextSource(&SystemDateTimeText);

    TBatchDialogs dialogs(err);
    bool failed = false;
    {
        TCallSettings settings(cl);
        try {
            TBatchState state;
            if (pictures) state.pictures = std::make_unique<TBatchPictures>();
            for (const TBatchStep& step : cl.steps) DoStep(state, dialogs, step, out);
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
