// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/TableExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <future>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "run/RunTexts.h"
#include "run/Run.h"
#include "run/SpectrumExport.h"
#include "dtf/FourierEngine.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/Parallel.h"
#include "platform/PlatformTexts.h"
#include "platform/TextFile.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

const std::string kCsvExt = ".csv";

// Whether the approximation arrays were computed from this very table (the same x values
// are not enough: a run that faults after its table keeps the previous approximation).
bool ApproximationFits(const TRunState& state) {
    const size_t n = state.ArrP.size();
    return state.ApproximationTableId == state.TableId && state.ArrDTF.size() == n &&
           state.ArrErr.size() == n;
}

void AppendNumber(std::string& text, Extended v) {
    // Without a format std::to_chars gives the shortest text that reads back as v, in
    // plain or exponent form, whichever is shorter; it never uses the C locale.
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    text.append(buffer, r.ptr);
}

void AppendIndex(std::string& text, size_t i) {
    char buffer[24];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, i);
    text.append(buffer, r.ptr);
}

// The header line, then the rows, formatted side by side on the machine's cores in blocks
// and joined in order: the same text as row by row. row(text, i) appends row i and only reads.
template <class TRow>
std::string CsvText(const char* header, size_t count, const TRow& row) {
    constexpr size_t kBlock = 4096;
    constexpr double kRowCost = 100;  // four or five shortest texts of 80-bit values
    const size_t blocks = (count + kBlock - 1) / kBlock;
    std::vector<std::string> parts(blocks);
    ParallelFor(blocks, kRowCost * kBlock, [&](size_t b) {
        const size_t end = std::min(count, (b + 1) * kBlock);
        for (size_t i = b * kBlock; i < end; ++i) row(parts[b], i);
    });
    size_t size = std::char_traits<char>::length(header) + 1;
    for (const std::string& part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    text += header;
    text += '\n';
    for (std::string& part : parts) {
        text += part;
        std::string().swap(part);
    }
    return text;
}

// Work run on a thread of its own when the system starts one, otherwise where its result
// is asked for: the same result either way.
template <class F>
auto Beside(F work) -> std::future<decltype(work())> {
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

}  // namespace

std::string CsvNumber(Extended v) {
    std::string text;
    AppendNumber(text, v);
    return text;
}

std::string PointsCsvText(const TRunState& state) {
    const bool series = ApproximationFits(state);
    return CsvText(kPointsCsvHeader, state.ArrP.size(), [&](std::string& text, size_t i) {
        AppendIndex(text, i);
        text += ',';
        AppendNumber(text, state.ArrP[i].X);
        text += ',';
        AppendNumber(text, state.ArrP[i].Y);
        text += ',';
        if (series) AppendNumber(text, state.ArrDTF[i].Y);
        text += ',';
        if (series) AppendNumber(text, state.ArrErr[i].Y);
        text += '\n';
    });
}

namespace {

// Whether the engine's harmonics were computed from the table the state holds.
bool HarmonicsFit(const TRunState& state) { return state.HarmonicsTableId == state.TableId && !state.ArrP.empty(); }

}  // namespace

std::string HarmonicsCsvText(const TRunState& state) {
    return HarmonicsCsvText(HarmonicsFit(state) ? state.DTFEngine.get() : nullptr);
}

std::string HarmonicsCsvText(const TDTF03* engine) {
    size_t rows = 0;
    if (engine && engine->MaxHarmonic > 0)
        rows = std::min(engine->Harmonics.size(), static_cast<size_t>(engine->MaxHarmonic) + 1);
    return CsvText(kHarmonicsCsvHeader, rows, [&](std::string& text, size_t n) {
        const TDTFHarmonic& h = engine->Harmonics[n];
        AppendIndex(text, n);
        // The phase as stored, in radians, whatever the engine's degree setting.
        for (Extended v : {h.An, h.Bn, h.Cn, h.Pn}) {
            text += ',';
            AppendNumber(text, v);
        }
        text += '\n';
    });
}

std::string HarmonicsCsvName(const std::string& pointsFileName) {
    const std::string ext = textfile::ExtractFileExt(pointsFileName);
    if (textfile::LowerCase(ext) == kCsvExt)
        return pointsFileName.substr(0, pointsFileName.size() - ext.size()) + kHarmonicsCsvSuffix + ext;
    return pointsFileName + kHarmonicsCsvSuffix;
}

bool WriteTablesCsv(const TRunState& state, const std::string& fileName, bool askOverwrite) {
    if (state.ArrP.empty()) return false;
    const bool device = textfile::IsDeviceName(fileName);
    const std::string names[2] = {fileName, device ? fileName : HarmonicsCsvName(fileName)};
    // Both names are checked before either file is written: a pair is saved whole or not at
    // all when a name cannot be.
    for (const std::string& name : names)
        if (!filesave::CheckSaveName(name)) {
            MessageDlg(ExportSaveErrorMessage(name), mtError, {mbOK}, 0);
            return false;
        }
    if (askOverwrite)
        for (const std::string& name : names)
            if (textfile::FileExists(name) &&
                MessageDlg(ExportExistsQuestion(name), mtInformation, {mbYes, mbNo}, 0) != mrYes)
                return false;
    // The harmonics' text is formatted while the points' one is; then the pair is saved as
    // one: neither file replaces its old one before both are complete, and when the second
    // cannot be put in place the first gets its old contents back.
    std::string texts[2];
    size_t failed = 0;
    try {
        std::future<std::string> harmonicsText =
            Beside([&state] { return HarmonicsCsvText(state); });
        texts[0] = PointsCsvText(state);
        failed = 1;
        texts[1] = harmonicsText.get();
    } catch (const std::exception&) {
        // A table too large for the memory left: nothing is written.
        MessageDlg(ExportSaveErrorMessage(names[failed]), mtError, {mbOK}, 0);
        return false;
    }
    // A device (the standard output, a FIFO) takes both tables, the harmonics after the
    // points: a name beside it would be a file made in /dev.
    if (device) {
        std::string both = std::move(texts[0]);
        both += texts[1];
        if (!filesave::WriteFileReplacing(fileName, both)) {
            MessageDlg(ExportSaveErrorMessage(fileName), mtError, {mbOK}, 0);
            return false;
        }
        return true;
    }
    bool restored = false;
    if (!filesave::WriteFilesAsOne({{names[0], texts[0]}, {names[1], texts[1]}}, nullptr, &failed, &restored)) {
        std::string message = ExportSaveErrorMessage(names[failed]);
        if (restored) message += std::string("\r\n") + kFilesRestoredNote;
        MessageDlg(message, mtError, {mbOK}, 0);
        return false;
    }
    if (!HarmonicsFit(state)) MessageDlg(kHarmonicsOfAnotherTableMessage, mtInformation, {mbOK}, 0);
    return true;
}

void ExportTablesCsv(const TRunState& state) {
    if (state.ArrP.empty()) {
        MessageDlg(kTablesCsvNoTableMessage, mtInformation, {mbOK}, 0);
        return;
    }
    TFileDialogParams dialog;  // a fresh dialog for this call: no initial name
    dialog.Filter = kTablesCsvFileFilter;
    if (!ExecuteSaveDialog(dialog)) return;
    WriteTablesCsv(state, textfile::WithExtension(dialog.FileName, kCsvExt));
}
