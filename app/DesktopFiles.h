// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DesktopFiles: coefficient files (*.lbx) handed to the program by the desktop: named on
// the command line, or dropped on the window. The drop filter sits on the window and on
// each of its controls that take drops of their own (the edit fields, the memo), so that a
// coefficient file dropped anywhere on the window is loaded, while every other drop (a
// text, another file, several files) goes on as before.

#include <QObject>
#include <QStringList>

#include <functional>
#include <string>

class QMimeData;

class QWidget;

// The file named by the program's arguments (those the toolkit left; the first is the
// program), as an absolute path; "" when there is none.
std::string CoefficientFileArgument(const QStringList& arguments);

// The local file that a drop carrying exactly one *.lbx file (any letter case) names, or "".
std::string DroppedCoefficientFile(const QMimeData* data);

class TCoeffFileDrop : public QObject {
public:
    // Watches the window and its controls; onFile gets the dropped file's absolute path.
    TCoeffFileDrop(QWidget* window, std::function<void(const std::string&)> onFile);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::string&)> onFile_;
};
