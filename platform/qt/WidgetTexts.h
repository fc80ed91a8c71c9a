// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WidgetTexts: the texts of a window's controls in the language the program speaks
// (platform/Language.h): labels, buttons, boxes, lists, tabs, menus and their items, hints
// and the window's title, replaced where they stand.

class QObject;
class QString;
class QWidget;

// Every text of root and of the controls and actions below it; nothing in Russian.
void TranslateWidgets(QWidget* root);
// One text, for one set while the program runs.
QString TranslatedText(const QString& text);
// From now on every window that is shown (the program's own windows and boxes) has its
// texts translated as it shows; owner holds the watch.
void TranslateWindowsAsTheyShow(QObject* owner);
