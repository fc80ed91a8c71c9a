// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/WidgetTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <string>

#include "platform/Language.h"

// Replaces the texts of Qt controls in place with what Translated() returns for them.
// TranslatedText converts a single string, TranslateWidgets applies it to a widget tree, and an
// event filter on the application runs TranslateWidgets on each top-level window as it is shown.
// In Russian all three entry points leave texts alone. Source texts are not kept, so nothing here
// can turn a translated window back.
QString TranslatedText(const QString& text) {
    if (CurrentLanguage() == TLanguage::Russian || text.isEmpty()) return text;
    return QString::fromStdString(Translated(text.toStdString()));
}

void TranslateWidgets(QWidget* root) {
    if (!root || CurrentLanguage() == TLanguage::Russian) return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns descendants only, so root is added by hand.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->windowTitle().isEmpty()) w->setWindowTitle(TranslatedText(w->windowTitle()));
        if (!w->toolTip().isEmpty()) w->setToolTip(TranslatedText(w->toolTip()));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(TranslatedText(label->text()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setText(TranslatedText(button->text()));
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            box->setTitle(TranslatedText(box->title()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Only the item's text changes; its index, data and the current selection stay.
            for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, TranslatedText(combo->itemText(i)));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, TranslatedText(tabs->tabText(i)));
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->setTitle(TranslatedText(menu->title()));
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            spin->setSpecialValueText(TranslatedText(spin->specialValueText()));
        }
    }
    // Actions are not widgets, so the walk above misses them.
    for (QAction* a : root->findChildren<QAction*>()) {
        a->setText(TranslatedText(a->text()));
        if (!a->toolTip().isEmpty()) a->setToolTip(TranslatedText(a->toolTip()));
    }
}

namespace {

class TWindowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(watched);
            // Child widgets get Show events too; the window's own walk already covers them.
            if (w && w->isWindow()) TranslateWidgets(w);
        }
        // The base returns false, so the widget still receives its Show event, with the texts
        // already replaced.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void TranslateWindowsAsTheyShow(QObject* owner) {
    // The language is checked once: called in Russian, this installs no watch for a later switch.
    if (CurrentLanguage() == TLanguage::Russian || !qApp) return;
    qApp->installEventFilter(new TWindowWatch(owner));
}
