// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/Language.h"
#include "platform/PlatformTexts.h"
#include "platform/qt/Translations.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace qtdialogs {
namespace {

// Boxes show CR LF, a lone CR and a lone LF each as one line break.
QString BoxText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // CR LF has to go before the lone CR: the other way round, "a\r\nb" would become "a\n\nb" and
    // show an empty line between the two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Splits at each run of semicolons and white space, so "*.a; *.b" and "*.a *.b" both give two
// patterns. TranslateFilter uses it for the filter's pattern half and for the parentheses in a
// description, which makes the two lists comparable.
QStringList SplitPatterns(const QString& patterns) {
    QStringList list;
    for (const QString& p : patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
        list << p;
    return list;
}

}  // namespace

QStringList TranslateFilter(const std::string& filter) {
    QStringList result;
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    // Descriptions and patterns alternate, so the loop goes by pairs. A last description without
    // patterns is dropped: "A|*.a|B" has three parts and gives one entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        const QStringList patterns = SplitPatterns(parts[i + 1]);
        if (patterns.isEmpty()) continue;
        // "Text files (*.txt)" with the pattern "*.TXT": the description already names the
        // pattern (the dialog matches without regard to case), so it is kept as it is.
        static const QRegularExpression tail(QStringLiteral("\\(([^()]*)\\)\\s*$"));
        const QRegularExpressionMatch m = tail.match(desc);
        bool named = false;
        if (m.hasMatch()) {
            const QStringList own = SplitPatterns(m.captured(1));
            // Named means the same patterns in the same order, case aside. "Text (*.b *.a)" with
            // "*.a;*.b" does not count, and the patterns are appended to it.
            named = own.size() == patterns.size();
            for (qsizetype k = 0; named && k < own.size(); ++k)
                named = own[k].compare(patterns[k], Qt::CaseInsensitive) == 0;
        }
        // An empty description takes the patterns as its label: "|*.a;*.b" becomes "*.a *.b (*.a
        // *.b)".
        const QString label = desc.isEmpty() ? patterns.join(QLatin1Char(' ')) : desc;
        result << (named ? desc : label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return result;
}

bool UnsafeDialogFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir()) return true;
    // The real place, links resolved (/dev/fd leads into /proc).
    const QString real = info.canonicalFilePath();
    // The canonical path is empty when the folder cannot be resolved, for instance because it
    // vanished after the check above; that counts as unsafe too.
    if (real.isEmpty()) return true;
    for (const char* system : {"/proc", "/sys", "/dev"}) {
        const QString root = QString::fromLatin1(system);
        // The slash is added so that only the folder itself and what lies under it match:
        // "/dev/shm" is caught, "/development" is not.
        if (real == root || real.startsWith(root + QLatin1Char('/'))) return true;
    }
    return false;
}

TDialogPlace DialogPlace(const std::string& initialDir, const std::string& fileName, const QString& lastFolder) {
    const QString name = QString::fromStdString(fileName);
    const QFileInfo file(name);
    TDialogPlace place;
    // A proposed name decides the folder only if it contains a slash. With no initial folder,
    // "sub/a.txt" opens "sub" under the current folder, while a bare "a.txt" leaves the choice to
    // the last folder.
    if (!initialDir.empty())
        place.Folder = QString::fromStdString(initialDir);
    else if (!name.isEmpty() && name.contains(QLatin1Char('/')))
        place.Folder = file.absolutePath();
    else if (!lastFolder.isEmpty())
        place.Folder = lastFolder;
    else
        place.Folder = QDir::currentPath();
    // A relative initial folder is made absolute against the current one before the check, so the
    // path tested is the one the dialog gets.
    place.Folder = QDir::cleanPath(QDir(place.Folder).absolutePath());
    place.FileName = name;
    if (UnsafeDialogFolder(place.Folder)) {
        place.Folder = QDir::homePath();
        // The proposed name without its folder, so that the dialog stays in the home folder.
        place.FileName = name.isEmpty() ? QString() : file.fileName();
    }
    return place;
}

QString MessageDlgTitle(TMsgDlgType type) {
    switch (type) {
    case mtWarning: return ProgramText(kWarningBoxTitle);
    case mtError: return ProgramText(kErrorBoxTitle);
    case mtInformation: return ProgramText(kInformationBoxTitle);
    case mtConfirmation: return ProgramText(kConfirmationBoxTitle);
    case mtCustom: break;
    }
    return QCoreApplication::applicationName();
}

}  // namespace qtdialogs

// Looked up anew for each box, so without a set owner it is the window active at that moment, or
// null if there is none. The pointer is not owned: a window set here must be replaced by SetOwner
// before it is destroyed.
QWidget* TQtDialogs::Owner() const { return owner_ ? owner_ : QApplication::activeWindow(); }

void TQtDialogs::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), qtdialogs::BoxText(text), QMessageBox::Ok,
                    Owner());
    // Qt would otherwise guess the format, and a message holding something like "<b>" could be
    // taken for rich text, losing its tags and line breaks.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TModalResult TQtDialogs::MessageDlg(const std::string& text, TMsgDlgType type, const TMsgDlgButtons& buttons,
                                    int /*helpCtx: there is no help file*/) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type) {
    case mtWarning: icon = QMessageBox::Warning; break;
    case mtError: icon = QMessageBox::Critical; break;
    case mtInformation: icon = QMessageBox::Information; break;
    case mtConfirmation: icon = QMessageBox::Question; break;
    case mtCustom: break;
    }
    QMessageBox box(icon, qtdialogs::MessageDlgTitle(type), qtdialogs::BoxText(text), QMessageBox::NoButton, Owner());
    box.setTextFormat(Qt::PlainText);

    struct TButtonDef {
        TMsgDlgBtn btn;
        QMessageBox::StandardButton std;
        const char* text;
    };
    // The order of this table, not the caller's, decides the default button: the first entry that
    // was asked for. No and Cancel together make No the default. A button kind without an entry
    // here is not shown.
    static const TButtonDef kButtons[] = {
        {mbYes, QMessageBox::Yes, kYesButtonText},
        {mbNo, QMessageBox::No, kNoButtonText},
        {mbOK, QMessageBox::Ok, kOkButtonText},
        {mbCancel, QMessageBox::Cancel, kCancelButtonText},
    };
    QAbstractButton* first = nullptr;
    for (const TButtonDef& def : kButtons) {
        if (!buttons.count(def.btn)) continue;
        QPushButton* b = box.addButton(def.std);
        b->setText(ProgramText(def.text));
        if (!first) first = b;
    }
    if (!first) first = box.addButton(QMessageBox::Ok);  // a box always has a way out
    // The cast holds because each candidate for first came from addButton with a standard button,
    // which returns a QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(first));
    box.exec();

    // Closing the box by Esc or its frame counts as a click on Qt's escape button: Cancel where
    // there is one, or a lone button, so a box with only OK returns mrOk.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Cancel: return mrCancel;
    default: return mrCancel;
    }
}

// Shared by OpenDialog and SaveDialog. The parameters and lastFolder_ are written only after a
// file was chosen, so a cancelled dialog returns false and leaves both as they were.
bool TQtDialogs::FileDialog(TFileDialogParams& params, bool save) {
    // The title and the filter's names as the libraries compose them, in the program's language.
    QString title = QString::fromStdString(Translated(params.Title));
    if (title.isEmpty()) title = ProgramText(save ? kSaveDialogTitle : kOpenDialogTitle);
    // Always a folder of our choosing, and never one the dialog cannot list safely: it
    // starts listing the folder it is made with.
    const qtdialogs::TDialogPlace place = qtdialogs::DialogPlace(params.InitialDir, params.FileName, lastFolder_);
    QFileDialog dlg(Owner(), title, place.Folder);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks its own overwrite question where it wants one.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);

    const QStringList filters = qtdialogs::TranslateFilter(Translated(params.Filter));
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // FilterIndex counts from 1 and the list from 0: 2 selects filters[1]. Anything out of
        // range, such as 0 or 4 with three filters, falls back to the first.
        const int index = params.FilterIndex >= 1 && params.FilterIndex <= filters.size() ? params.FilterIndex - 1 : 0;
        dlg.selectNameFilter(filters[index]);
    }
    QString ext = QString::fromStdString(params.DefaultExt);
    // The extension may come with or without its dot: ".txt" and "txt" both give the suffix "txt".
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    if (!ext.isEmpty()) dlg.setDefaultSuffix(ext);
    if (!place.FileName.isEmpty()) dlg.selectFile(place.FileName);

    if (dlg.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dlg.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return false;
    params.FileName = chosen.first().toStdString();
    // DialogPlace gets this folder next time and uses it when neither an initial folder nor a path
    // in the proposed name decides.
    lastFolder_ = QFileInfo(chosen.first()).absolutePath();
    const qsizetype filterIndex = filters.indexOf(dlg.selectedNameFilter());
    // Back to counting from 1. Without a match, as when there are no filters, the caller's index
    // stays.
    if (filterIndex >= 0) params.FilterIndex = static_cast<int>(filterIndex) + 1;
    return true;
}

bool TQtDialogs::OpenDialog(TFileDialogParams& params) { return FileDialog(params, false); }
bool TQtDialogs::SaveDialog(TFileDialogParams& params) { return FileDialog(params, true); }
