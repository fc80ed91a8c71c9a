// dtf-approx: approximation of tabulated polynomials by Fourier series. One window; no
// command-line arguments, no settings kept between starts.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/MainWindow.h"
#include "calc/SystemLocale.h"
#include "platform/TextFile.h"
#include "platform/qt/QtDialogs.h"

int main(int argc, char** argv) {
    textfile::IgnoreFileSizeLimitSignal();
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
        exitCode = QApplication::exec();
        dialogs.SetOwner(nullptr);
    }  // the window is destroyed here: FormDestroy, then the run arrays are emptied
    SetDialogHandler(nullptr);
    return exitCode;
}
