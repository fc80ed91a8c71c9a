// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt side of the dialog seam: message boxes with QMessageBox, file dialogs with
// QFileDialog. The program installs one TQtDialogs with SetDialogHandler at start.

#include <QString>
#include <QStringList>

#include "platform/Dialogs.h"

class QWidget;

class TQtDialogs : public IDialogHandler {
public:
    // Boxes and dialogs are shown over the given window (may be null: the active window).
    explicit TQtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessage(const std::string& text) override;
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                            int helpCtx) override;
    bool OpenDialog(TFileDialogParams& params) override;
    bool SaveDialog(TFileDialogParams& params) override;

private:
    bool FileDialog(TFileDialogParams& params, bool save);
    QWidget* Owner() const;
    QWidget* owner_;
    QString lastFolder_;  // of the last file chosen
};

namespace qtdialogs {

// "Desc|*.ext|Desc 2|*.a;*.b" -> {"Desc (*.ext)", "Desc 2 (*.a *.b)"}. A description that
// already ends with its own patterns in parentheses is kept as it stands.
QStringList TranslateFilter(const std::string& filter);

// A folder the file dialog must not open: one that does not exist (or is no folder), and
// any under /proc, /sys or /dev, where listing the files can block for ever (/proc/kmsg).
bool UnsafeDialogFolder(const QString& folder);

// Where a file dialog opens and the name it proposes: the initial folder, else the folder
// of the proposed name, else the folder of the last file chosen, else the current one; the
// user's home folder (with the proposed name alone) instead of an unsafe folder.
struct TDialogPlace {
    QString Folder;
    QString FileName;
};
TDialogPlace DialogPlace(const std::string& initialDir, const std::string& fileName, const QString& lastFolder = {});

// The title of a MessageDlg box of the given kind.
QString MessageDlgTitle(TMsgDlgType type);

}  // namespace qtdialogs
