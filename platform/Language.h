// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Language: the language the program speaks, Russian (the default) or English, and the
// English of its texts. The program's texts are Russian constants composed into messages
// and log lines by the plain C++ libraries; in English each such text is replaced where it
// stands in what is shown (the message boxes, the log's plain lines, the graphs' titles and
// notes, the labels that show a composed line). The English comes from the program's
// translation, i18n/dtf_en.ts, built into a Qt .qm file: the front ends read it
// (platform/qt/Translations.h) and hand its texts here. The widgets' own texts are the
// toolkit's business: the form's by uic's retranslateUi, the others' by ProgramText.

#include <string>
#include <string_view>
#include <vector>

enum class TLanguage { Russian, English };
inline constexpr const char* kLanguageNames[] = {"ru", "en"};

TLanguage CurrentLanguage();
void SetLanguage(TLanguage language);

// The language the environment asks for, as programs of the desktop choose it: the first
// entry of LANGUAGE (when LC_ALL, LC_MESSAGES or LANG set a locale other than C/POSIX),
// else LC_ALL, LC_MESSAGES, LANG in that order. English for "en..." ; Russian for "ru...",
// C, POSIX, an empty or unset environment and every other language.
TLanguage LanguageFromEnvironment();
// "ru" or "en" as a language; false for any other text.
bool LanguageFromName(std::string_view name, TLanguage& language);

// One text of the program and its English.
struct TEnglishText {
    std::string russian;
    std::string english;
};
// The English of the program's texts from now on, in place of any given before; a pair with
// an empty side is left out. Until some are given, English shows the Russian texts.
void SetEnglishTexts(std::vector<TEnglishText> texts);

// text as shown in the current language: itself in Russian; in English with every Russian
// text of SetEnglishTexts replaced by its English one, the longest first.
std::string Translated(std::string_view text);
// The same in place, doing nothing (and fast) for a text without a Cyrillic letter.
void Translate(std::string& text);
