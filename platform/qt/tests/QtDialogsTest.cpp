// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt handler of the dialog seam: message boxes with the kind's icon and the buttons
// asked for, plain boxes, and file dialogs with the translated filter and proposed name.
// Each modal box is answered from a timer that runs inside its event loop.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Language.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/Translations.h"
#include "testing/expected/NumTextTexts.h"
#include "testing/expected/PlatformTexts.h"
#include "testing/TempDir.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

std::string S(const QString& s) { return s.toStdString(); }

// Answers the next modal box or dialog once it is up. The dialog may run events of its own
// before it becomes modal (a file dialog starts listing its folder), so a one-shot look could
// find nothing and leave the dialog waiting for ever: look again until it is there. An answer
// that fails (or leaves its box open) closes the box, so that the test goes on to report why
// instead of waiting in the box's event loop.
void AnswerNextModal(std::function<void(QWidget*)> answer) {
    auto* poll = new QTimer;
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(poll, &QTimer::timeout, [poll, since, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && since->elapsed() < 30000) return;
        poll->stop();
        poll->deleteLater();
        if (!modal) {
            ADD_FAILURE() << "no modal box or dialog appeared";
            return;
        }
        const QPointer<QWidget> box(modal);
        answer(modal);
        if (box && box->isVisible()) {
            ADD_FAILURE() << "the answer left the box \"" << S(box->windowTitle()) << "\" open: closed";
            if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                dialog->reject();
            else
                box->close();
        }
    });
    poll->start(5);
}

// Chooses path in a file dialog and presses its OK button. While the name field has the
// keyboard focus (the dialog's window became active before the answer ran), selectFile leaves
// the field as it is, as for a user typing in it: the dialog then takes its folder for the
// choice and goes into it instead of closing. So the focus leaves the field first, and the
// answer checks that the dialog took the name and closed.
void ChooseFile(QWidget* w, const std::string& path) {
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    if (QWidget* focus = QApplication::focusWidget(); focus && dlg->isAncestorOf(focus)) focus->clearFocus();
    dlg->selectFile(QString::fromStdString(path));
    ASSERT_EQ(S(dlg->selectedFiles().value(0)), path) << "the dialog did not take the name";
    static_cast<QDialog*>(dlg)->accept();  // as the OK button does
    ASSERT_FALSE(dlg->isVisible()) << "the dialog refused " << path;
}

struct TSeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::string title, text;
    std::vector<std::string> buttons;
};

TSeenBox Look(QWidget* w) {
    TSeenBox seen;
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) return seen;
    seen.icon = box->icon();
    seen.title = S(box->windowTitle());
    seen.text = S(box->text());
    for (QAbstractButton* b : box->buttons()) seen.buttons.push_back(S(b->text()));
    std::sort(seen.buttons.begin(), seen.buttons.end());
    return seen;
}

void Click(QWidget* w, const char* text) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons())
        if (S(b->text()) == text) {
            b->click();
            return;
        }
    FAIL() << "no button " << text;
}

TEST(QtDialogsTest, MessageDlgShowsTheKindsIconAndButtonsAndReturnsTheAnswer) {
    const std::string &kYes = expected::kYesButton, &kNo = expected::kNoButton, &kOk = expected::kOkButton,
                      &kCancel = expected::kCancelButton;  // "OK" sorts before the Cyrillic ones
    struct TCase {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        std::string click;
        QMessageBox::Icon icon;
        std::vector<std::string> shown;  // sorted
        TModalResult result;
    };
    const TCase cases[] = {
        {mtInformation, {mbYes, mbNo}, kNo, QMessageBox::Information, {kYes, kNo}, mrNo},
        {mtInformation, {mbYes, mbNo}, kYes, QMessageBox::Information, {kYes, kNo}, mrYes},
        {mtError, {mbOK}, kOk, QMessageBox::Critical, {kOk}, mrOk},
        {mtInformation, {mbYes}, kYes, QMessageBox::Information, {kYes}, mrYes},
        {mtWarning, {mbOK, mbCancel}, kCancel, QMessageBox::Warning, {kOk, kCancel}, mrCancel},
    };
    TQtDialogs qt;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.click);
        TSeenBox seen;
        AnswerNextModal([&](QWidget* w) {
            seen = Look(w);
            Click(w, c.click.c_str());
        });
        EXPECT_EQ(qt.MessageDlg("Первая строка\r\nвторая", c.type, c.buttons, 0), c.result);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.shown);
        EXPECT_EQ(seen.text, "Первая строка\nвторая");
    }
}

TEST(QtDialogsTest, ShowMessageIsAPlainBoxWithOK) {
    TQtDialogs qt;
    TSeenBox seen;
    AnswerNextModal([&](QWidget* w) {
        seen = Look(w);
        Click(w, "OK");
    });
    qt.ShowMessage(expected::kNotANumber);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(seen.text, expected::kNotANumber);
}

TEST(QtDialogsTest, SaveDialogTakesFilterAndNameAndGivesTheChoiceBack) {
    TTempDir dir;
    TQtDialogs qt;
    TFileDialogParams params;
    params.Filter = "Memo string files (*.txt)|*.TXT";
    params.FileName = dir.File("old.txt");
    QStringList filters;
    std::string proposed;
    AnswerNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        filters = dlg->nameFilters();
        proposed = dlg->selectedFiles().value(0).toStdString();
        EXPECT_TRUE(dlg->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
        ChooseFile(dlg, dir.File("new.log"));
    });
    ASSERT_TRUE(qt.SaveDialog(params));
    EXPECT_EQ(filters, QStringList{"Memo string files (*.txt)"});
    EXPECT_EQ(proposed, dir.File("old.txt"));
    EXPECT_EQ(params.FileName, dir.File("new.log"));

    // Cancelled: false, the name stays.
    AnswerNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(qt.SaveDialog(params));
    EXPECT_EQ(params.FileName, dir.File("new.log"));
}

// In English a box's title, text and buttons, and a file dialog's title and filters, are
// English: the texts set here by the translation, those composed by the libraries as they
// are shown. In Russian the same calls show the program's own texts.
TEST(QtDialogsTest, BoxesAndFileDialogsSpeakTheProgramsLanguage) {
    TQtDialogs qt;
    IDialogHandler* previous = SetDialogHandler(&qt);
    const auto speak = [](TLanguage language) {
        SetLanguage(language);
        translations::FollowLanguage();
    };
    const std::string question = expected::kFileExistsQuestion;
    struct TCase {
        TLanguage language;
        std::string title, text;
        std::vector<std::string> buttons;  // sorted
        std::string dialogTitle;
        QStringList filters;
    };
    const TCase cases[] = {
        {TLanguage::English, "Confirmation", "The specified file already exists.\nReplace it with the new one?",
         {"No", "Yes"}, "Open", {"GIF (*.gif)", "PNG, numbered frames (*.png)"}},
        {TLanguage::Russian, "Подтверждение", "Указанный Файл уже существует.\nЗаменить его на новый?",
         {expected::kYesButton, expected::kNoButton}, "Открыть", {"GIF (*.gif)", "PNG, кадры по номерам (*.png)"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.title);
        speak(c.language);
        TSeenBox seen;
        AnswerNextModal([&](QWidget* w) {
            seen = Look(w);
            Click(w, c.buttons.back().c_str());
        });
        EXPECT_EQ(MessageDlg(question, mtConfirmation, {mbYes, mbNo}, 0), c.language == TLanguage::English ? mrYes : mrNo);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.buttons, c.buttons);

        TFileDialogParams params;
        params.Filter = "GIF (*.gif)|*.gif|PNG, кадры по номерам (*.png)|*.png";
        QString title;
        QStringList filters;
        AnswerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            if (auto* dlg = qobject_cast<QFileDialog*>(w)) filters = dlg->nameFilters();
            qobject_cast<QDialog*>(w)->reject();
        });
        EXPECT_FALSE(qt.OpenDialog(params));
        EXPECT_EQ(S(title), c.dialogTitle);
        EXPECT_EQ(filters, c.filters);
    }
    speak(TLanguage::Russian);
    SetDialogHandler(previous);
}

// A dialog never opens in a folder it cannot list safely, nor in one that is gone: it
// opens in the home folder instead, with the proposed name without its folder.
TEST(QtDialogsTest, DialogsOpenInTheHomeFolderInsteadOfASystemOrMissingOne) {
    TTempDir dir;
    const QString home = QDir::homePath();
    const QString tmp = QString::fromStdString(dir.Path().string());
    const struct {
        const char* name;
        std::string initialDir, fileName;
        QString lastFolder;
        QString folder, proposed;
    } cases[] = {
        {"a file in /proc", "", "/proc/a", {}, home, "a"},
        {"a file under /sys", "", "/sys/kernel/notes.txt", {}, home, "notes.txt"},
        {"a device", "", "/dev/null", {}, home, "null"},
        {"the initial folder /proc", "/proc", "b.txt", {}, home, "b.txt"},
        {"a link into /proc", "/dev/fd", "", {}, home, ""},
        {"/proc itself, from the last choice", "", "b.txt", "/proc", home, "b.txt"},
        {"a folder that is gone", "", dir.File("gone/a.lbx"), {}, home, "a.lbx"},
        {"a name in an ordinary folder", "", dir.File("a.lbx"), {}, tmp, QString::fromStdString(dir.File("a.lbx"))},
        {"an ordinary initial folder", dir.Path().string(), "b.txt", {}, tmp, "b.txt"},
        {"the last choice's folder", "", "b.txt", tmp, tmp, "b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qtdialogs::TDialogPlace place = qtdialogs::DialogPlace(c.initialDir, c.fileName, c.lastFolder);
        EXPECT_EQ(S(place.Folder), S(c.folder));
        EXPECT_EQ(S(place.FileName), S(c.proposed));
    }
    for (const char* folder : {"/proc", "/proc/self", "/sys", "/dev", "/dev/shm", "/no/such/folder"})
        EXPECT_TRUE(qtdialogs::UnsafeDialogFolder(QString::fromUtf8(folder))) << folder;
    for (const char* folder : {"/", "/usr", "/tmp"})
        EXPECT_FALSE(qtdialogs::UnsafeDialogFolder(QString::fromUtf8(folder))) << folder;

    // A file in /proc was chosen for the coefficients (and the save failed); the shared
    // dialog, opened next for the log, proposes that name: it opens in the home folder.
    // (Choosing in the dialog a file of /proc would list /proc here: not done.)
    TQtDialogs qt;
    TFileDialogParams params;
    std::string opened, proposed;
    auto look = [&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        opened = S(dlg->directory().absolutePath());
        proposed = S(dlg->selectedFiles().value(0));
        dlg->reject();
    };
    params.FileName = "/proc/a";
    AnswerNextModal(look);
    EXPECT_FALSE(qt.SaveDialog(params));
    EXPECT_EQ(opened, S(home));
    EXPECT_EQ(proposed, S(home + "/a"));

    // The last file chosen lay in a folder that is gone since: the next dialog that has
    // no folder of its own opens in the home folder.
    const std::filesystem::path gone = dir.Path() / "gone";
    std::filesystem::create_directory(gone);
    AnswerNextModal([&](QWidget* w) { ChooseFile(w, (gone / "c.lbx").string()); });
    params.FileName.clear();
    ASSERT_TRUE(qt.SaveDialog(params));
    EXPECT_EQ(params.FileName, (gone / "c.lbx").string());
    params.FileName.clear();
    AnswerNextModal(look);
    EXPECT_FALSE(qt.SaveDialog(params));
    EXPECT_EQ(opened, (gone).string());  // still there: its own folder
    std::filesystem::remove(gone);
    AnswerNextModal(look);
    EXPECT_FALSE(qt.SaveDialog(params));
    EXPECT_EQ(opened, S(home));
}

TEST(QtDialogsTest, FiltersTranslateToQtForm) {
    struct TCase {
        const char* filter;
        QStringList expected;
    };
    const TCase cases[] = {
        {"Graphics files (*.jpg)|*.JPG", {"Graphics files (*.jpg)"}},
        {"Memo string files (*.txt)|*.TXT", {"Memo string files (*.txt)"}},
        {"ListBox string files (*.lbx)|*.LBX", {"ListBox string files (*.lbx)"}},
        {"Text|*.txt|All files|*.*", {"Text (*.txt)", "All files (*.*)"}},
        {"Pictures|*.jpg;*.bmp", {"Pictures (*.jpg *.bmp)"}},
        {"Pictures (*.jpg)|*.jpg;*.bmp", {"Pictures (*.jpg) (*.jpg *.bmp)"}},
        {"", {}},
        {"Lonely description", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(qtdialogs::TranslateFilter(c.filter), c.expected);
    }
    EXPECT_EQ(S(qtdialogs::MessageDlgTitle(mtError)), expected::kErrorBoxTitle);
    EXPECT_EQ(S(qtdialogs::MessageDlgTitle(mtInformation)), expected::kInformationBoxTitle);
}

}  // namespace
