// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DesktopFiles: the program's command line (--help, --version and one coefficient file)
// and coefficient files (*.lbx) handed to the program by the desktop: named on the command
// line, or dropped on the window. The drop filter sits on the window and on each of its
// controls that take drops of their own (the edit fields, the memo), so that a coefficient
// file dropped anywhere on the window is loaded, while every other drop (a text, another
// file, several files) goes on as before.
//
// Both ways take a file by the same rule as the load dialog's filter, the package's file
// type and the save (which adds ".lbx"): a coefficient file is a file whose name ends in
// ".lbx", in any letter case. Neither way shows a dialog in which the user sees what is
// taken, and a file of another kind would replace the list with its lines.

#include <QObject>
#include <QStringList>

#include <functional>
#include <string>

class QMimeData;

class QWidget;

// Whether the name is that of a coefficient file: it ends in ".lbx", any letter case.
bool IsCoefficientFileName(const QString& name);

// What the program's arguments ask for.
struct TStartRequest {
    enum class TKind {
        Window,   // open the window, with `file` loaded when not empty
        Help,     // print `text` (the usage) on standard output, exit with 0
        Version,  // print `text` on standard output, exit with 0
        Refused,  // print `text` (what is wrong, then the usage) on standard error, exit with 2
    };
    TKind kind = TKind::Window;
    std::string file;  // the coefficient file as an absolute path, or ""
    std::string text;
    // Refused for an option that the toolkit may yet take for itself.
    bool toolkitMayTakeIt = false;
    std::string language{};  // --language: "ru" or "en"; "" for the environment's
};

// Reads the program's arguments (the first is the program). --help and --version win over
// anything else. Every answer but a Window start or an unknown option is final before the
// toolkit starts (and needs no display); those two hold once the toolkit has taken its own
// options (-platform NAME, -style NAME, ...) out of the arguments.
TStartRequest ReadStartArguments(const QStringList& arguments);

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
