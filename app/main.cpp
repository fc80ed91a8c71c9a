// SPDX-License-Identifier: GPL-3.0-or-later
// dtf-approx: approximation of tabulated polynomials by Fourier series. One window; no
// settings kept between starts. "dtf-approx FILE.lbx" starts with that coefficient file
// loaded, as if it had been chosen in the load dialog; --help and --version print and end,
// a bad option or argument ends with the usage and status 2 (ReadStartArguments).

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <string>

#include "app/DesktopFiles.h"
#include "app/MainWindow.h"
#include "platform/TextFile.h"
#include "numtext/SystemLocale.h"
#include "platform/FileSave.h"
#include "platform/Language.h"
#include "platform/MemoryRoom.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/Translations.h"

namespace {

// Prints the text; the status, or 1 when the text could not be written.
int Print(const std::string& text, FILE* to, int status) {
    const bool written = std::fwrite(text.data(), 1, text.size(), to) == text.size();
    return std::fflush(to) == 0 && written ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    filesave::IgnoreFileSizeLimitSignal();
    // --help, --version and a wrong file are answered before the toolkit starts: they need
    // no display.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
        const TStartRequest early = ReadStartArguments(arguments);
        if (early.kind == TStartRequest::TKind::Help || early.kind == TStartRequest::TKind::Version)
            return Print(early.text, stdout, 0);
        if (early.kind == TStartRequest::TKind::Refused && !early.toolkitMayTakeIt) return Print(early.text, stderr, 2);
    }
    if (!memoryroom::RoomToStart()) return Print("dtf-approx: not enough memory\n", stderr, 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dtf-approx"));
    QGuiApplication::setDesktopFileName(QStringLiteral("dtf-approx"));
    // The rest once the toolkit has taken its own options out of the arguments.
    const TStartRequest start = ReadStartArguments(QApplication::arguments());
    if (start.kind != TStartRequest::TKind::Window) return Print(start.text, stderr, 2);

    // The language: --language, else the environment's (Russian unless it asks for English).
    TLanguage language = LanguageFromEnvironment();
    if (!start.language.empty()) LanguageFromName(start.language, language);
    SetLanguage(language);
    // The translations of that language: the program's English (i18n/dtf_en.ts) for the
    // window, its boxes and its log; in Russian the toolkit's own dialogs (file dialogs,
    // standard buttons) take Debian's Russian, in English they keep the toolkit's own.
    translations::FollowLanguage();

    TQtDialogs dialogs;
    SetDialogHandler(&dialogs);

    // The decimal separator of the regional settings, now and whenever they change.
    ReadSystemDecimalSeparator();
    WatchSystemLocale(app);

    int exitCode = 0;
    {
        TForm1 Form1;
        dialogs.SetOwner(&Form1);
        Form1.show();
        // The file of the command line is loaded once the window is on the screen, so that
        // a failure's box has its owner.
        const std::string file = start.file;
        // A session file (*.dtfs) opens as a session, any other as a coefficient file.
        const bool session = textfile::LowerCase(textfile::ExtractFileExt(file)) == kSessionFileExt;
        if (!file.empty())
            QTimer::singleShot(0, &Form1, [&Form1, file, session] {
                if (session)
                    Form1.OpenSessionFile(file);
                else
                    Form1.OpenCoefficientFile(file);
            });
        // The backups left by saves that were killed while writing a file in place.
        QTimer::singleShot(0, &Form1, [] {
            for (const std::string& message : filesave::FindLeftBackups())
                MessageDlg(message, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, 0);
        });
        exitCode = QApplication::exec();
        dialogs.SetOwner(nullptr);
    }  // the window is destroyed here: FormDestroy, then the run arrays are emptied
    SetDialogHandler(nullptr);
    return exitCode;
}
