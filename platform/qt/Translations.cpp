// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>
#include <set>
#include <string>

#include "platform/Language.h"

namespace translations {

const std::vector<TSourceText>& SourceTexts() {
    static const std::vector<TSourceText> texts = {
#include "TranslationSources.inc"
    };
    return texts;
}

namespace {

// A translator loaded once and kept to the end of the process: never destroyed, so that no
// toolkit object outlives the toolkit's own data at exit. nullptr when there is no such file.
QTranslator* LoadedOnce(const QLocale& locale, const QString& name, const QString& folder) {
    auto t = std::make_unique<QTranslator>();
    return t->load(locale, name, QStringLiteral("_"), folder) ? t.release() : nullptr;
}

QTranslator* EnglishTranslator() {
    // dtf_en.qm by the toolkit's naming of translation files.
    static QTranslator* const english =
        LoadedOnce(QLocale(QLocale::English), QStringLiteral("dtf"), QStringLiteral(":/i18n"));
    return english;
}

// The English of the plain libraries, given once: the texts of "Texts" first, then those
// of the form that the libraries do not have.
void GiveEnglishTexts() {
    static const bool given = [] {
        const QTranslator* english = EnglishTranslator();
        if (!english) return false;
        std::vector<TEnglishText> texts;
        std::set<std::string> seen;
        for (const bool form : {false, true})
            for (const TSourceText& s : SourceTexts()) {
                if ((std::string(s.context) == kFormContext) != form || !seen.insert(s.text).second) continue;
                const QString e = english->translate(s.context, s.text);
                if (!e.isEmpty()) texts.push_back({s.text, e.toStdString()});
            }
        SetEnglishTexts(std::move(texts));
        return true;
    }();
    (void)given;
}

// Debian's Russian of the toolkit's own dialogs (qt6-translations-l10n), loaded once.
QTranslator* ToolkitRussian() {
    static QTranslator* const russian = LoadedOnce(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return russian;
}

// A translator that the application has or has not, loaded when it is first installed (a
// call of dtf-batch that shows no dialog loads none). The application keeps a list, in which
// a translator installed twice would stand twice: what is installed is remembered here, for
// the application object it was installed in.
class TInstalled {
public:
    using TLoad = QTranslator* (*)();
    explicit TInstalled(TLoad load) : load_(load) {}
    void Set(bool in) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        if (app != app_) in_ = false;  // a new application object has none of ours
        app_ = app;
        if (in == in_) return;
        if (in && !translator_) translator_ = load_();
        if (!translator_) return;
        if (in)
            QCoreApplication::installTranslator(translator_);
        else
            QCoreApplication::removeTranslator(translator_);
        in_ = in;
    }

private:
    TLoad load_;
    QTranslator* translator_ = nullptr;
    QCoreApplication* app_ = nullptr;
    bool in_ = false;
};

}  // namespace

const QTranslator* English() { return EnglishTranslator(); }

void FollowLanguage(bool toolkitDialogs) {
    const bool english = CurrentLanguage() == TLanguage::English;
    if (english) GiveEnglishTexts();
    static TInstalled toolkitRussian(ToolkitRussian);
    static TInstalled programEnglish(EnglishTranslator);
    if (toolkitDialogs) toolkitRussian.Set(!english);
    programEnglish.Set(english);
}

}  // namespace translations

QString ProgramText(const char* text) { return QCoreApplication::translate(translations::kTextsContext, text); }

QString ProgramText(std::string_view text) { return ProgramText(std::string(text).c_str()); }
