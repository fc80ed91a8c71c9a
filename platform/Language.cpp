// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Language.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using TEnglishTexts = std::vector<TEnglishText>;

std::atomic<TLanguage> gLanguage{TLanguage::Russian};

// The pairs of SetEnglishTexts, the longest Russian text first, so that a text that holds a
// shorter one is replaced whole. Shared, so that a text being translated on one thread keeps
// its table while another thread gives a new one.
std::mutex gTextsMutex;
std::shared_ptr<const TEnglishTexts> gTexts;

std::shared_ptr<const TEnglishTexts> LongestFirst() {
    std::lock_guard lock(gTextsMutex);
    return gTexts;
}

// Cyrillic letters in UTF-8 start with the byte 0xD0 or 0xD1.
bool HasCyrillic(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0xD0 || b == 0xD1;
    });
}

bool IsPlainLocale(std::string_view value) {
    return value.empty() || value == "C" || value == "POSIX" || value.substr(0, 2) == "C.";
}

}  // namespace

TLanguage CurrentLanguage() { return gLanguage.load(); }

void SetLanguage(TLanguage language) { gLanguage.store(language); }

bool LanguageFromName(std::string_view name, TLanguage& language) {
    if (name == "ru") {
        language = TLanguage::Russian;
        return true;
    }
    if (name == "en") {
        language = TLanguage::English;
        return true;
    }
    return false;
}

TLanguage LanguageFromEnvironment() {
    const auto get = [](const char* name) -> std::string_view {
        const char* v = std::getenv(name);
        return v ? std::string_view(v) : std::string_view();
    };
    // The locale in force for messages.
    std::string_view locale = get("LC_ALL");
    if (locale.empty()) locale = get("LC_MESSAGES");
    if (locale.empty()) locale = get("LANG");
    std::string_view chosen = locale;
    // GNU's LANGUAGE list takes precedence where a locale other than C is set.
    const std::string_view list = get("LANGUAGE");
    if (!list.empty() && !IsPlainLocale(locale)) chosen = list.substr(0, list.find(':'));
    if (IsPlainLocale(chosen)) return TLanguage::Russian;
    return chosen.substr(0, 2) == "en" ? TLanguage::English : TLanguage::Russian;
}

void SetEnglishTexts(std::vector<TEnglishText> texts) {
    std::erase_if(texts, [](const TEnglishText& t) { return t.russian.empty() || t.english.empty(); });
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TEnglishText& a, const TEnglishText& b) { return a.russian.size() > b.russian.size(); });
    auto shared = std::make_shared<const TEnglishTexts>(std::move(texts));
    std::lock_guard lock(gTextsMutex);
    gTexts = std::move(shared);
}

void Translate(std::string& text) {
    if (CurrentLanguage() == TLanguage::Russian || !HasCyrillic(text)) return;
    const std::shared_ptr<const TEnglishTexts> texts = LongestFirst();
    if (!texts) return;
    for (const TEnglishText& p : *texts) {
        for (size_t at = text.find(p.russian); at != std::string::npos; at = text.find(p.russian, at + p.english.size()))
            text.replace(at, p.russian.size(), p.english);
        if (!HasCyrillic(text)) return;
    }
}

std::string Translated(std::string_view text) {
    std::string out(text);
    Translate(out);
    return out;
}
