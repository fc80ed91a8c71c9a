// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Translations: the program's English by the toolkit's means. i18n/dtf_en.ts (Qt Linguist)
// is built by CMake into dtf_en.qm, embedded as the resource :/i18n/dtf_en.qm. Its contexts:
// "TForm1" for the window's form (uic's retranslateUi asks for that one), "Texts" for the
// texts of the plain libraries and the widget code (ProgramText).

#include <string>
#include <string_view>
#include <vector>

class QString;
class QTranslator;

namespace translations {

// The contexts of the program's translation.
inline constexpr char kFormContext[] = "TForm1";
inline constexpr char kTextsContext[] = "Texts";

// One message of the translation's source: its context and its Russian text.
struct TSourceText {
    const char* context;
    const char* text;
};
// Every message of i18n/dtf_en.ts, as the build read it from there.
const std::vector<TSourceText>& SourceTexts();

// The program's English, loaded once from the resource (no application object needed);
// nullptr when it could not be loaded.
const QTranslator* English();

// Puts in force the translations of the language the program speaks now (CurrentLanguage()):
// in English the plain libraries' texts get their English from the translation
// (SetEnglishTexts), and where an application object exists the translation is installed in
// it for the window's form and ProgramText, the toolkit's own English left as it is; in
// Russian the toolkit's own dialogs get Debian's Russian (qtbase_ru, when installed) and the
// program's texts are their own. Safe to call again: it changes only what differs. A caller
// that shows none of the toolkit's own dialogs (dtf-batch) leaves their texts as they are.
void FollowLanguage(bool toolkitDialogs = true);

}  // namespace translations

// A text of the program set in the widget code, in the language the program speaks: the
// installed translation's English of it (context "Texts"), or itself.
QString ProgramText(const char* text);
QString ProgramText(std::string_view text);
