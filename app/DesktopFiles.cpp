// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DesktopFiles.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <string_view>

#include "platform/Language.h"

namespace {

constexpr std::string_view kUsage = "Usage: dtf-approx [OPTION]... [FILE.lbx]\n";
constexpr std::string_view kTryHelp = "Try 'dtf-approx --help'.\n";

constexpr std::string_view kHelpBody = R"(
Opens the window of the Fourier series approximation of a tabulated polynomial. With
FILE.lbx, a coefficient file (a name that ends in .lbx, in any letter case), the window
starts with that file loaded, as if it had been chosen in the load dialog. A file of
another name is refused, here as when it is dropped on the window.

Options:
  -h, --help     show this text and exit
  -v, --version  show the version and exit
  --language ru|en
                 the language of the window and its texts (the default: the
                 environment's, LANGUAGE or LC_MESSAGES; Russian unless English)
  --             every argument after it is a file name, even one that starts with "-"

The toolkit's own options (-platform NAME, -style NAME, -reverse, ...) are taken too.

Exit status: 0 when the window is closed; 2 for an invalid option or argument (the
window does not open then).
)";

// Builds a refusal around one message. The text ends with the usage line and the pointer to
// --help, not with the whole help body. toolkitMayTakeIt keeps its default of false, so a refusal
// is final unless the caller sets the flag afterwards.
TStartRequest Refused(const std::string& what) {
    return {TStartRequest::TKind::Refused, {}, "dtf-approx: " + what + "\n" + std::string(kUsage) + std::string(kTryHelp)};
}

// The argument that the parser reports as the unknown option `name` (without its dashes
// and a value after "="), as typed.
QString AsTyped(const QStringList& arguments, const QString& name) {
    // Starts at 1, since the first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // What follows "--" is a file name, so a file called "-x" is never taken for the option x.
        if (a == QStringLiteral("--")) break;
        if (!a.startsWith(QLatin1Char('-'))) continue;
        // Takes off one or two dashes, then compares the part before "=": "--size=3" gives
        // "size=3", then "size".
        const QString bare = a.mid(a.startsWith(QStringLiteral("--")) ? 2 : 1);
        if (bare.section(QLatin1Char('='), 0, 0) == name) return a;
    }
    return name;
}

}  // namespace

bool IsCoefficientFileName(const QString& name) { return name.endsWith(QStringLiteral(".lbx"), Qt::CaseInsensitive); }

// Declared here because ReadStartArguments calls it before its definition below.
TStartRequest WindowRequest(const QStringList& files);

TStartRequest ReadStartArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-help" is one long option, as in most desktop programs, not -h -e -l -p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("ru|en"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(language);
    // A failed parse is not reported yet: help and version are looked at first, so "--help
    // --nonsense" still prints the help.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help)) return {TStartRequest::TKind::Help, {}, std::string(kUsage) + std::string(kHelpBody)};
    if (parser.isSet(version)) return {TStartRequest::TKind::Version, {}, "dtf-approx " DTF_VERSION "\n"};
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        // With no unknown option the parser failed on something else, such as --language as the
        // last argument without its value; its own message is used.
        if (unknown.isEmpty()) return Refused(parser.errorText().toStdString());
        const QString typed = AsTyped(arguments, unknown.first());
        TStartRequest r = Refused("unknown option '" + typed.toStdString() + "'");
        // Has to be settled before the file names are read. In "-platform xcb" the parser takes
        // "platform" for an unknown option and "xcb" for a file name; returning here keeps "xcb"
        // from being refused as a wrong coefficient file.
        r.toolkitMayTakeIt = true;
        return r;
    }
    std::string chosen;
    if (parser.isSet(language)) {
        chosen = parser.value(language).toStdString();
        // Receives the result of the check only; the request carries the text in `chosen`, which
        // stays empty without the option.
        TLanguage l = TLanguage::Russian;
        if (!LanguageFromName(chosen, l)) return Refused("--language takes ru or en, not '" + chosen + "'");
    }
    TStartRequest window = WindowRequest(parser.positionalArguments());
    if (window.kind == TStartRequest::TKind::Window) window.language = chosen;
    return window;
}

// Turns the file names left after the options into a request. The count is checked before the
// name, and whether the file exists is not checked here.
TStartRequest WindowRequest(const QStringList& files) {
    // Three names a.lbx, b.lbx and c.lbx give "not 3 ('a.lbx', 'b.lbx', ...)"; with two, the list
    // closes without the dots.
    if (files.size() > 1)
        return Refused("one coefficient file at most, not " + std::to_string(files.size()) + " ('" +
                       files.at(0).toStdString() + "', '" + files.at(1).toStdString() + (files.size() > 2 ? "', ...)" : "')"));
    // The default request is a Window start with no file.
    if (files.isEmpty()) return {};
    if (!IsCoefficientFileName(files.first()))
        return Refused("'" + files.first().toStdString() + "' is no coefficient file (its name must end in .lbx)");
    return {TStartRequest::TKind::Window, QFileInfo(files.first()).absoluteFilePath().toStdString(), {}};
}

std::string DroppedCoefficientFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    // Two files are turned down even if both end in .lbx, and so is a URL that is not a local
    // file.
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    if (!IsCoefficientFileName(path)) return {};
    return QFileInfo(path).absoluteFilePath().toStdString();
}

// The window becomes the filter's parent and so deletes it; the creator keeps no pointer.
TCoeffFileDrop::TCoeffFileDrop(QWidget* window, std::function<void(const std::string&)> onFile)
    : QObject(window), onFile_(std::move(onFile)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Qt hands a drag to the innermost widget that accepts drops, so a filter on the window alone
    // would miss those over an edit field. Controls added after this loop are not watched.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->acceptDrops()) w->installEventFilter(this);
}

// Returning true ends the event here, so an edit field does not also insert the file's URL as
// text. Leaving the switch passes the event on to the widget's own handling.
bool TCoeffFileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (DroppedCoefficientFile(e->mimeData()).empty()) break;
        e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // Same test as during the drag, so what was accepted while hovering is what gets loaded.
        const std::string path = DroppedCoefficientFile(e->mimeData());
        if (path.empty()) break;
        e->acceptProposedAction();
        if (onFile_) onFile_(path);
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
