// SPDX-License-Identifier: GPL-3.0-or-later
// dtf-approx: approximation of tabulated polynomials by Fourier series. One window; no
// settings kept between starts. "dtf-approx FILE.lbx" starts with that coefficient file
// loaded, as if it had been chosen in the load dialog.

#include <QApplication>
#include <QTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/DesktopFiles.h"
#include "app/MainWindow.h"
#include "numtext/SystemLocale.h"
#include "platform/FileSave.h"
#include "platform/qt/QtDialogs.h"

int main(int argc, char** argv) {
    filesave::IgnoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dtf-approx"));
    QGuiApplication::setDesktopFileName(QStringLiteral("dtf-approx"));

    // The toolkit's own texts (file dialogs, standard buttons) in Russian, as the program's.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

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
        // The first argument that the toolkit did not take for itself names the file; it
        // is loaded once the window is on the screen, so that a failure's box has its owner.
        const std::string file = CoefficientFileArgument(QApplication::arguments());
        if (!file.empty()) QTimer::singleShot(0, &Form1, [&Form1, file] { Form1.OpenCoefficientFile(file); });
        exitCode = QApplication::exec();
        dialogs.SetOwner(nullptr);
    }  // the window is destroyed here: FormDestroy, then the run arrays are emptied
    SetDialogHandler(nullptr);
    return exitCode;
}
