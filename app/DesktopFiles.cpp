// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DesktopFiles.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

std::string CoefficientFileArgument(const QStringList& arguments) {
    if (arguments.size() < 2 || arguments.at(1).isEmpty()) return {};
    return QFileInfo(arguments.at(1)).absoluteFilePath().toStdString();
}

std::string DroppedCoefficientFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    if (info.suffix().compare(QStringLiteral("lbx"), Qt::CaseInsensitive) != 0) return {};
    return info.absoluteFilePath().toStdString();
}

TCoeffFileDrop::TCoeffFileDrop(QWidget* window, std::function<void(const std::string&)> onFile)
    : QObject(window), onFile_(std::move(onFile)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->acceptDrops()) w->installEventFilter(this);
}

bool TCoeffFileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (DroppedCoefficientFile(e->mimeData()).empty()) break;
        e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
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
