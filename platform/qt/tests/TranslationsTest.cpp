// SPDX-License-Identifier: GPL-3.0-or-later
// The program's translation as built: every message of i18n/dtf_en.ts has its English in the
// embedded .qm, and the translations follow the language the program speaks, in the plain
// libraries' texts and in the application's translators alike.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <cstring>
#include <string>

#include "platform/Language.h"
#include "platform/qt/Translations.h"

namespace {

bool HasCyrillic(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
    return false;
}

class TLanguageScope {
public:
    explicit TLanguageScope(TLanguage language) : old_(CurrentLanguage()) {
        SetLanguage(language);
        translations::FollowLanguage();
    }
    ~TLanguageScope() {
        SetLanguage(old_);
        translations::FollowLanguage();
    }

private:
    TLanguage old_;
};

// A message left out of the .qm (unfinished, empty, vanished, or the build's file stale)
// fails here with its text; a text the translation does not have is not found.
TEST(TranslationsTest, EveryMessageOfTheTranslationHasItsEnglishInTheQm) {
    const QTranslator* english = translations::English();
    ASSERT_NE(english, nullptr) << "the resource :/i18n/dtf_en.qm";
    EXPECT_EQ(english->language(), QStringLiteral("en"));
    const auto& sources = translations::SourceTexts();
    ASSERT_GT(sources.size(), 300u);
    size_t form = 0;
    for (const translations::TSourceText& s : sources) {
        const bool known = std::strcmp(s.context, translations::kFormContext) == 0 ||
                           std::strcmp(s.context, translations::kTextsContext) == 0;
        EXPECT_TRUE(known) << "context " << s.context << " of \"" << s.text << "\"";
        if (std::strcmp(s.context, translations::kFormContext) == 0) ++form;
        const QString e = english->translate(s.context, s.text);
        EXPECT_FALSE(e.isEmpty()) << "no English in the .qm, context " << s.context << ": \"" << s.text << "\"";
        EXPECT_FALSE(HasCyrillic(e)) << s.context << ": \"" << s.text << "\" -> \"" << e.toStdString() << "\"";
    }
    EXPECT_GT(form, 50u);  // the window's form has its own context
    EXPECT_TRUE(english->translate(translations::kTextsContext, "Текст, которого нет в переводе").isEmpty());
    EXPECT_TRUE(english->translate(translations::kFormContext, "Вычисление гармоник...").isEmpty());
}

// The application's translators and the plain libraries' texts change with the language,
// however often the same language is put in force; Russian is the program's own bytes.
TEST(TranslationsTest, TheTranslationsFollowTheLanguage) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    const char* const formText = "Файлы";
    const char* const libraryText = "Вычисление гармоник...";
    const std::string composed = std::string("== ") + libraryText + " ==";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            TLanguageScope english(TLanguage::English);
            translations::FollowLanguage();  // again: nothing more to do
            EXPECT_EQ(QCoreApplication::translate(translations::kFormContext, formText), QStringLiteral("Files"));
            EXPECT_EQ(ProgramText(libraryText), QStringLiteral("Calculating the harmonics..."));
            EXPECT_EQ(Translated(composed), "== Calculating the harmonics... ==");
        }
        TLanguageScope russian(TLanguage::Russian);
        translations::FollowLanguage();
        EXPECT_EQ(QCoreApplication::translate(translations::kFormContext, formText).toStdString(), formText);
        EXPECT_EQ(ProgramText(libraryText).toStdString(), libraryText);
        EXPECT_EQ(Translated(composed), composed);
    }
}

// The toolkit's own dialogs speak the program's language: Debian's Russian in Russian (where
// qt6-translations-l10n is installed), the toolkit's English in English.
TEST(TranslationsTest, TheToolkitsOwnTextsSpeakTheProgramsLanguage) {
    const char* const context = "QPlatformTheme";
    const char* const cancel = "Cancel";
    {
        TLanguageScope english(TLanguage::English);
        EXPECT_EQ(QCoreApplication::translate(context, cancel), QStringLiteral("Cancel"));
    }
    QTranslator debian;
    if (!debian.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        GTEST_SKIP() << "no qtbase_ru.qm (qt6-translations-l10n)";
    TLanguageScope russian(TLanguage::Russian);
    EXPECT_EQ(QCoreApplication::translate(context, cancel), debian.translate(context, cancel));
    EXPECT_NE(QCoreApplication::translate(context, cancel), QStringLiteral("Cancel"));
}

}  // namespace
