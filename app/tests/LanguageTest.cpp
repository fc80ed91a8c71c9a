// SPDX-License-Identifier: GPL-3.0-or-later
// The program's language: chosen from the environment as desktop programs choose it, and in
// English nothing of the window, its boxes or its log in Russian, while Russian stays the
// program's own bytes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ConvergenceWindow.h"
#include "app/MainWindow.h"
#include "numtext/NumberText.h"
#include "platform/Language.h"
#include "run/Run.h"
#include "testing/ScriptedDialogs.h"

namespace {

bool HasCyrillic(const std::string& text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0xD0 || b == 0xD1) return true;
    }
    return false;
}

// Sets the locale variables for its life, and puts them back.
class TEnvironment {
public:
    TEnvironment(std::optional<std::string> language, std::optional<std::string> all, std::optional<std::string> messages,
                 std::optional<std::string> lang) {
        const std::pair<const char*, std::optional<std::string>> wanted[] = {
            {"LANGUAGE", language}, {"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}};
        for (const auto& [name, value] : wanted) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    ~TEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class TLanguageScope {
public:
    explicit TLanguageScope(TLanguage language) : old_(CurrentLanguage()) { SetLanguage(language); }
    ~TLanguageScope() { SetLanguage(old_); }

private:
    TLanguage old_;
};

TEST(LanguageTest, TheEnvironmentChoosesAsDesktopProgramsDo) {
    using S = std::optional<std::string>;
    struct TCase {
        S language, all, messages, lang;
        TLanguage expected;
    };
    const TCase cases[] = {
        {{}, {}, {}, {}, TLanguage::Russian},                              // nothing set
        {{}, {}, {}, S("C"), TLanguage::Russian},                          // C
        {{}, S("POSIX"), {}, {}, TLanguage::Russian},                      // POSIX
        {{}, {}, {}, S("C.UTF-8"), TLanguage::Russian},                    // Debian's default
        {S("en"), {}, {}, S("C.UTF-8"), TLanguage::Russian},               // LANGUAGE needs a locale
        {{}, {}, {}, S("en_US.UTF-8"), TLanguage::English},
        {{}, {}, S("en_GB.UTF-8"), S("ru_RU.UTF-8"), TLanguage::English},  // LC_MESSAGES over LANG
        {{}, S("ru_RU.UTF-8"), S("en_GB.UTF-8"), {}, TLanguage::Russian},  // LC_ALL over both
        {S("en:ru"), {}, {}, S("ru_RU.UTF-8"), TLanguage::English},        // LANGUAGE's first
        {S("ru:en"), {}, {}, S("en_US.UTF-8"), TLanguage::Russian},
        {{}, {}, {}, S("de_DE.UTF-8"), TLanguage::Russian},                // any other language
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.lang.value_or("-") + " " + c.language.value_or("-"));
        TEnvironment env(c.language, c.all, c.messages, c.lang);
        EXPECT_EQ(LanguageFromEnvironment(), c.expected);
    }
    TLanguage l = TLanguage::Russian;
    EXPECT_TRUE(LanguageFromName("en", l));
    EXPECT_EQ(l, TLanguage::English);
    EXPECT_FALSE(LanguageFromName("de", l));
}

// In English: every control of the window, its menus and the source window, every line of a
// default run's log and the boxes, without a Russian letter; in Russian the same as before.
TEST(LanguageTest, InEnglishNothingIsRussianAndRussianIsAsItWas) {
    SetDecimalSeparator(',');
    {
        TLanguageScope english(TLanguage::English);
        TScriptedDialogs dialogs;
        auto form = std::make_unique<TForm1>();
        form->SourceForm()->show();  // its texts as it shows
        std::vector<std::string> texts;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            texts.push_back(w->toolTip().toStdString());
            if (auto* l = qobject_cast<QLabel*>(w)) texts.push_back(l->text().toStdString());
            if (auto* b = qobject_cast<QAbstractButton*>(w)) texts.push_back(b->text().toStdString());
            if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i) texts.push_back(c->itemText(i).toStdString());
            if (auto* m = qobject_cast<QMenu*>(w)) texts.push_back(m->title().toStdString());
        }
        for (QAction* a : form->findChildren<QAction*>()) texts.push_back(a->text().toStdString());
        for (const std::string& t : texts) EXPECT_FALSE(HasCyrillic(t)) << t;
        // Alt letters in English are Latin.
        for (QMenu* m : {form->findChild<QMenu*>("N1"), form->findChild<QMenu*>("N8")}) {
            ASSERT_NE(m, nullptr);
            const std::string title = m->title().toStdString();
            ASSERT_GE(title.size(), 2u);
            EXPECT_EQ(title[0], '&');
            EXPECT_TRUE((title[1] >= 'A' && title[1] <= 'Z') || (title[1] >= 'a' && title[1] <= 'z')) << title;
        }
        form->findChild<QToolButton*>("SpButCalcDTF")->click();
        ASSERT_GT(form->Log().Count(), 100);
        for (const std::string& line : form->Log().Lines()) EXPECT_FALSE(HasCyrillic(line)) << line;
        form->findChild<QLineEdit*>("EditNumP")->setText(QStringLiteral("x"));
        form->findChild<QToolButton*>("SpButCalcDTF")->click();
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_FALSE(HasCyrillic(dialogs.Messages()[0])) << dialogs.Messages()[0];
    }
    // Russian: the program's own texts.
    TScriptedDialogs dialogs;
    auto form = std::make_unique<TForm1>();
    form->findChild<QToolButton*>("SpButCalcDTF")->click();
    ASSERT_GT(form->Log().Count(), 0);
    EXPECT_EQ(form->Log()[0], "=== ТАБЛИЦА ЗНАЧЕНИЙ ПОЛИНОМА ===");
}

// Every text that a person can read in the windows below root and its own: titles, hints,
// labels, buttons, list items, tabs, boxes' titles, menus, spin boxes' words, table headers.
std::vector<std::string> ShownTexts(QWidget* root) {
    std::vector<std::string> texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    const auto add = [&texts](const QString& t) { texts.push_back(t.toStdString()); };
    for (QWidget* w : widgets) {
        add(w->windowTitle());
        add(w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b->text());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
        if (auto* m = qobject_cast<QMenu*>(w)) add(m->title());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(g->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) add(t->tabText(i));
        if (auto* spin = qobject_cast<QSpinBox*>(w)) add(spin->specialValueText());
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
            for (int i = 0; i < view->model()->columnCount(); ++i)
                add(view->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    for (QAction* a : root->findChildren<QAction*>()) {
        add(a->text());
        add(a->toolTip());
    }
    return texts;
}

// In English after a run, with the convergence window, its table of exact coefficients and
// the source window open: not a Russian letter in any of the program's windows.
TEST(LanguageTest, InEnglishEveryWindowAfterARun) {
    SetDecimalSeparator(',');
    TLanguageScope english(TLanguage::English);
    TScriptedDialogs dialogs;
    auto form = std::make_unique<TForm1>();
    form->findChild<QToolButton*>("SpButCalcDTF")->click();
    ASSERT_GT(form->Log().Count(), 100);
    form->findChild<QAction*>("Convergence1")->trigger();
    ASSERT_NE(form->ConvergenceForm(), nullptr);
    form->ConvergenceForm()->findChild<QPushButton*>("ButtonExact")->click();
    form->SourceForm()->show();
    const std::vector<std::string> texts = ShownTexts(form.get());
    ASSERT_GT(texts.size(), 200u);
    for (const std::string& t : texts) EXPECT_FALSE(HasCyrillic(t)) << t;
    EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
