// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/DateText.h"

#include <QDateTime>
#include <QLocale>

std::string SystemDateTimeText() {
    const QLocale locale = QLocale::system();
    // The long time format without the time zone, as the system's clock shows it.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    timeFormat = timeFormat.trimmed();
    const QDateTime now = QDateTime::currentDateTime();
    const QString text =
        locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(now.time(), timeFormat);
    return text.toStdString();
}
