// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/SessionFile.h"

#include <array>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>

#include "platform/FileSave.h"
#include "platform/TextFile.h"
#include "run/RunTexts.h"

namespace {

// The names of the summations, in the command line's order.
constexpr const char* kFFTModeNames[] = {"auto", "on", "off"};
// Runs parallel to kFFTModeNames: the same position in both arrays means the same mode, so the
// names do not depend on the enum's numeric values.
constexpr TDTFFFTMode kFFTModes[] = {TDTFFFTMode::Auto, TDTFFFTMode::On, TDTFFFTMode::Off};
// The position is the boolean's value: 0 is "off", 1 is "on".
constexpr const char* kOnOffNames[] = {"off", "on"};

// The keys that stand once each, in the order the file writes them.
enum TKey : size_t { kN, kXb, kXe, kMethod, kDegrees, kCoeffStyle, kReport, kFFT, kHarmonics, kSeries, kSource,
                     kFormula, kDataFile, kExtension, kKeyCount };
// Indexed by TKey, so both lists must change together. A name too few would still compile and
// leave a null pointer at the end, which NameIndex would then compare with.
constexpr const char* kKeys[kKeyCount] = {"n",      "xb",        "xe",     "method",  "degrees",
                                          "coeff-style", "report", "fft",    "harmonics", "series",
                                          "source", "formula",   "data-file", "extension"};
// Kept out of kKeys because it may stand any number of times, including none.
constexpr std::string_view kCoefficientKey = "coefficient";

// The file has one line per value and no escapes, so a text with a line break or a NUL could not
// be read back. The explicit length 3 keeps the NUL in the set; without it the view would end
// before it.
bool Storable(const std::string& text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos; }

// The match is exact, including case and spaces: "on" is found, "On" and "on " are not. The
// array's size is deduced, so a longer name table needs no change here.
template <size_t Count>
std::optional<size_t> NameIndex(std::string_view value, const char* const (&names)[Count]) {
    for (size_t i = 0; i < Count; ++i)
        if (value == names[i]) return i;
    return std::nullopt;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Builds the whole text in a local string and hands it over at the end, so a refusal leaves the
// caller's text as it was. The order is the head line, the single keys in TKey order, then the
// coefficients in list order.
bool SessionFileText(const TSessionSettings& s, std::string& text) {
    // None is refused before these values serve as indexes into the name tables below.
    if (s.CoeffStyle == TCoeffStyle::None || s.ReportStyle == TReportStyle::None || s.Method == TQuadrature::None)
        return false;
    for (const std::string& t : s.Coefficients)
        if (!Storable(t)) return false;
    for (const std::string* t : {&s.N, &s.Xb, &s.Xe, &s.Formula, &s.DataFile})
        if (!Storable(*t)) return false;
    std::string values[kKeyCount];
    values[kN] = s.N;
    values[kXb] = s.Xb;
    values[kXe] = s.Xe;
    // The enum's value is the index here, as for the other names looked up by a cast, so those
    // tables must follow their enums' order.
    values[kMethod] = kQuadratureNames[static_cast<size_t>(s.Method)];
    values[kDegrees] = kOnOffNames[s.PhaseInDegrees ? 1 : 0];
    values[kCoeffStyle] = kCoeffStyleNames[static_cast<size_t>(s.CoeffStyle)];
    values[kReport] = kReportStyleNames[static_cast<size_t>(s.ReportStyle)];
    for (size_t i = 0; i < std::size(kFFTModes); ++i)
        if (kFFTModes[i] == s.FFTMode) values[kFFT] = kFFTModeNames[i];
    values[kHarmonics] = s.Series.Harmonics == kAllHarmonics ? "all" : std::to_string(s.Series.Harmonics);
    values[kSeries] = kSeriesKindNames[SeriesKindIndex(s.Series.Kind)];
    values[kSource] = kTableSourceNames[static_cast<size_t>(s.Source)];
    values[kExtension] = kExtensionNames[static_cast<size_t>(s.Extension)];
    values[kFormula] = s.Formula;
    values[kDataFile] = s.DataFile;
    std::string out = std::string(kSessionFileHead) + "\n";
    // An "=" inside a value needs no escape, because the reader splits at the first one:
    // "formula=a=b" comes back as "a=b".
    for (size_t k = 0; k < kKeyCount; ++k) out += std::string(kKeys[k]) + "=" + values[k] + "\n";
    for (const std::string& t : s.Coefficients) out += std::string(kCoefficientKey) + "=" + t + "\n";
    text = std::move(out);
    return true;
}

// Reads line by line into a fresh object and moves it into settings after the last check, so a
// failure leaves the caller's settings alone and sets reason. Single keys may come in any order,
// but each must stand exactly once.
bool ReadSessionText(std::string_view text, TSessionSettings& settings, std::string& reason) {
    TSessionSettings s;
    // Drops any default coefficients, so that the list holds just those of the file.
    s.Coefficients.clear();
    std::array<bool, kKeyCount> seen{};
    size_t lineNumber = 0;
    bool headRead = false;
    // Returns false so that a caller can set the reason and leave in one statement; the number is
    // that of the line being read.
    auto lineReason = [&](const std::string& what) {
        reason = kSessionLineText + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a line feed is taken whole and ends the loop. For "n=5\nxb=0" the
        // first pass finds nl = 3, takes "n=5" and leaves "xb=0"; the second finds none and leaves
        // nothing.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNumber;
        // Accepts CRLF line ends by dropping one carriage return; one anywhere else marks the file
        // as foreign below.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos || line.find('\r') != std::string_view::npos) {
            reason = kSessionForeignText;
            return false;
        }
        // The head must be the very first line: not even a blank line or a "#" line may precede
        // it.
        if (!headRead) {
            if (line != kSessionFileHead) {
                reason = kSessionForeignText;
                return false;
            }
            headRead = true;
            continue;
        }
        // Skipped lines have already been counted, so the numbers in messages match those of a
        // text editor.
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return lineReason(kSessionUnknownLineText + Quoted(line));
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == kCoefficientKey) {
            s.Coefficients.emplace_back(value);
            continue;
        }
        std::optional<size_t> k = NameIndex(key, kKeys);
        if (!k) return lineReason(kSessionUnknownLineText + Quoted(line));
        // A second occurrence is an error rather than an override, so no value is silently
        // replaced.
        if (seen[*k]) return lineReason(Quoted(key) + kSessionRepeatedText);
        seen[*k] = true;
        const std::string bad = kSessionBadValueHead + Quoted(value) + kSessionBadValueTail + Quoted(key);
        // NameIndex returned a position below kKeyCount, so the cast gives one of the real keys.
        switch (static_cast<TKey>(*k)) {
        case kN: s.N = value; break;
        case kXb: s.Xb = value; break;
        case kXe: s.Xe = value; break;
        case kMethod: {
            const auto i = NameIndex(value, kQuadratureNames);
            if (!i) return lineReason(bad);
            s.Method = static_cast<TQuadrature>(*i);
            break;
        }
        case kDegrees: {
            const auto i = NameIndex(value, kOnOffNames);
            if (!i) return lineReason(bad);
            s.PhaseInDegrees = *i == 1;
            break;
        }
        case kCoeffStyle: {
            const auto i = NameIndex(value, kCoeffStyleNames);
            if (!i) return lineReason(bad);
            s.CoeffStyle = static_cast<TCoeffStyle>(*i);
            break;
        }
        case kReport: {
            const auto i = NameIndex(value, kReportStyleNames);
            if (!i) return lineReason(bad);
            s.ReportStyle = static_cast<TReportStyle>(*i);
            break;
        }
        case kFFT: {
            const auto i = NameIndex(value, kFFTModeNames);
            if (!i) return lineReason(bad);
            s.FFTMode = kFFTModes[*i];
            break;
        }
        case kHarmonics: {
            if (value == "all") {
                s.Series.Harmonics = kAllHarmonics;
                break;
            }
            int64_t K = 0;
            // At most ten digits are let through, so the sum below cannot exceed 9999999999 and
            // fits int64_t. Refusing a leading zero also refuses "0" itself.
            if (value.empty() || value.size() > 10 || value.front() == '0') return lineReason(bad);
            for (char c : value) {
                if (c < '0' || c > '9') return lineReason(bad);
                K = K * 10 + (c - '0');
            }
            // The length test alone is not enough: 2147483648 has ten digits too, and is one more
            // than int32_t can hold.
            if (K > std::numeric_limits<int32_t>::max()) return lineReason(bad);
            s.Series.Harmonics = static_cast<int32_t>(K);
            break;
        }
        case kSeries: {
            const auto i = NameIndex(value, kSeriesKindNames);
            if (!i) return lineReason(bad);
            s.Series.Kind = static_cast<TSeriesKind>(*i);
            break;
        }
        case kSource: {
            const auto i = NameIndex(value, kTableSourceNames);
            if (!i) return lineReason(bad);
            s.Source = static_cast<TTableSource>(*i);
            break;
        }
        case kFormula: s.Formula = value; break;
        case kDataFile: s.DataFile = value; break;
        case kExtension: {
            const auto i = NameIndex(value, kExtensionNames);
            if (!i) return lineReason(bad);
            s.Extension = static_cast<TDTFExtension>(*i);
            break;
        }
        case kKeyCount: break;
        }
    }
    // Reached without a head when the text is empty, since any other first line has been judged in
    // the loop.
    if (!headRead) {
        reason = kSessionForeignText;
        return false;
    }
    // All the single keys are required, and the first one missing in file order is reported. An
    // empty value counts as present, so "formula=" is enough for that key.
    for (size_t k = 0; k < kKeyCount; ++k)
        if (!seen[k]) {
            reason = kSessionMissingText + Quoted(kKeys[k]);
            return false;
        }
    settings = std::move(s);
    return true;
}

// False covers settings that cannot be stored, memory that ran out while the text was built, and a
// failed write; the caller cannot tell them apart. The text is complete before the file is
// touched.
bool WriteSessionFile(const std::string& path, const TSessionSettings& settings) {
    std::string text;
    try {
        if (!SessionFileText(settings, text)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return filesave::WriteFileReplacing(path, text);
}

// A file that cannot be read gives the system's description as the reason; one that is read but
// does not parse gives the reason from ReadSessionText.
bool ReadSessionFile(const std::string& path, TSessionSettings& settings, std::string& reason) {
    std::string bytes, error;
    if (!textfile::ReadFileBytes(path, bytes, &error)) {
        reason = kSessionUnreadableText + error;
        return false;
    }
    try {
        return ReadSessionText(bytes, settings, reason);
    } catch (const std::bad_alloc&) {
        reason = kSessionUnreadableText;
        return false;
    }
}

std::string SessionSaveErrorMessage(const std::string& path) { return kSessionSaveErrorHead + path; }

// The head ends in its own line break, so the path stands on the second line and the reason on the
// third.
std::string SessionLoadErrorMessage(const std::string& path, const std::string& reason) {
    return kSessionLoadErrorHead + path + "\r\n" + reason;
}
