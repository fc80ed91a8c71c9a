// The Qt handler of the dialog seam: message boxes with the kind's icon and the buttons
// asked for, plain boxes, and file dialogs with the translated filter and proposed name.
// Each modal box is answered from a timer that runs inside its event loop.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "platform/qt/QtDialogs.h"
#include "testing/ExpectedTexts.h"
#include "testing/TempDir.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

std::string S(const QString& s) { return s.toStdString(); }

// Runs `answer` on the modal widget of the next box or dialog that opens.
void AnswerNextModal(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        answer(modal);
    });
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
        if (S(b->text()) == text) { b->click(); return; }
    FAIL() << "no button " << text;
}

TEST(QtDialogsTest, MessageDlgShowsTheKindsIconAndButtonsAndReturnsTheAnswer) {
    const std::string &kYes = expected::kYesButton, &kNo = expected::kNoButton, &kOk = expected::kOkButton,
                      &kCancel = expected::kCancelButton;   // "OK" sorts before the Cyrillic ones
    struct TCase {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        std::string click;
        QMessageBox::Icon icon;
        std::vector<std::string> shown;   // sorted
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
        AnswerNextModal([&](QWidget* w) { seen = Look(w); Click(w, c.click.c_str()); });
        EXPECT_EQ(qt.MessageDlg("Первая строка\r\nвторая", c.type, c.buttons, 0), c.result);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.shown);
        EXPECT_EQ(seen.text, "Первая строка\nвторая");
    }
}

TEST(QtDialogsTest, ShowMessageIsAPlainBoxWithOK) {
    TQtDialogs qt;
    TSeenBox seen;
    AnswerNextModal([&](QWidget* w) { seen = Look(w); Click(w, "OK"); });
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
        dlg->selectFile(QString::fromStdString(dir.File("new.log")));
        static_cast<QDialog*>(dlg)->accept();   // as the OK button does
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

TEST(QtDialogsTest, FiltersTranslateToQtForm) {
    struct TCase { const char* filter; QStringList expected; };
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
