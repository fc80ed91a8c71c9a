// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/SystemLocale.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QObject>

#include "numtext/NumberText.h"

namespace {

// Copies the system's decimal point into the program's separator, once when watching starts and
// again on each LocaleChange event that reaches the application's filter. A point of several
// characters, or one that could be mistaken for another part of a number, gives way to ".".
bool UsableSeparator(char16_t c) {
    if (c <= 0x20 || c >= 0x7F) return false;  // blanks, controls and anything beyond ASCII
    if (c >= '0' && c <= '9') return false;
    return c != '+' && c != '-' && c != 'E' && c != 'e';
}

class TLocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange) ReadSystemDecimalSeparator();
        // The event is only observed: the base class returns false, so it still reaches its
        // target.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ReadSystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    char separator = '.';
    if (point.size() == 1 && UsableSeparator(point.at(0).unicode())) separator = char(point.at(0).unicode());
    SetDecimalSeparator(separator);
}

void WatchSystemLocale(QApplication& app) {
    ReadSystemDecimalSeparator();
    // One watcher per application, owned by it.
    static const QString kName = QStringLiteral("dtfLocaleWatcher");
    // The object name marks the watcher, so a repeated call only refreshes the separator.
    if (app.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
    auto* watcher = new TLocaleWatcher(&app);
    watcher->setObjectName(kName);
    app.installEventFilter(watcher);
}
