// SPDX-License-Identifier: GPL-3.0-or-later
// The English of composed texts: each Russian text of the program that a message holds is
// replaced by its English where it stands, the longest first; Russian stays as it is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Language.h"

namespace {

class TEnglishScope {
public:
    explicit TEnglishScope(std::vector<TEnglishText> texts) {
        SetEnglishTexts(std::move(texts));
        SetLanguage(TLanguage::English);
    }
    ~TEnglishScope() {
        SetLanguage(TLanguage::Russian);
        SetEnglishTexts({});
    }
};

TEST(EnglishTexts, EachTextIsReplacedWhereItStandsTheLongestFirst) {
    const TEnglishScope scope({
        {"Файл", "File"},
        {"Файл данных:", "Data file:"},  // given after the shorter text it holds
        {"ОШИБКА:", "ERROR:"},
        {"пусто", ""},  // no English: left out
        {"", "nothing"},
    });
    const struct {
        const char* text;
        const char* english;
    } cases[] = {
        {"Файл данных: a.txt", "Data file: a.txt"},
        {"Файл", "File"},
        {"ОШИБКА: Файл\r\nОШИБКА: Файл данных:", "ERROR: File\r\nERROR: Data file:"},
        {"ОШИБКАОШИБКА:", "ОШИБКАERROR:"},  // a part of a text that is no text of the table
        {"пусто", "пусто"},
        {"Неизвестный текст 1,5", "Неизвестный текст 1,5"},
        {"plain text, no Russian", "plain text, no Russian"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Translated(c.text), c.english);
        std::string inPlace = c.text;
        Translate(inPlace);
        EXPECT_EQ(inPlace, c.english);
    }
    SetLanguage(TLanguage::Russian);
    EXPECT_EQ(Translated("Файл данных: a.txt"), "Файл данных: a.txt");
}

// Until the front end gives the translation's texts, English shows the Russian ones; new
// texts take the place of the old.
TEST(EnglishTexts, TheTextsGivenLastAreTheOnesUsed) {
    const TEnglishScope scope({});
    EXPECT_EQ(Translated("Файл"), "Файл");
    SetEnglishTexts({{"Файл", "File"}});
    EXPECT_EQ(Translated("Файл"), "File");
    SetEnglishTexts({{"Файл", "Dossier"}});
    EXPECT_EQ(Translated("Файл"), "Dossier");
}

}  // namespace
