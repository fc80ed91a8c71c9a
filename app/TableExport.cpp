// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TableExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "app/AppTexts.h"
#include "app/Run.h"
#include "app/SpectrumExport.h"
#include "dtf/FourierEngine.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/TextFile.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

const std::string kCsvExt = ".csv";

// Whether the approximation arrays were computed for this table.
bool ApproximationFits(const TRunState& state) {
    const size_t n = state.ArrP.size();
    if (state.GraphArrDTF.size() != n || state.GraphArrErr.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!(state.GraphArrDTF[i].X == state.ArrP[i].X) || !(state.GraphArrErr[i].X == state.ArrP[i].X)) return false;
    return true;
}

}  // namespace

std::string CsvNumber(Extended v) {
    // Without a format std::to_chars gives the shortest text that reads back as v, in
    // plain or exponent form, whichever is shorter; it never uses the C locale.
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string PointsCsvText(const TRunState& state) {
    const bool series = ApproximationFits(state);
    std::string text = std::string(kPointsCsvHeader) + '\n';
    for (size_t i = 0; i < state.ArrP.size(); ++i) {
        text += std::to_string(i);
        text += ',';
        text += CsvNumber(state.ArrP[i].X);
        text += ',';
        text += CsvNumber(state.ArrP[i].Y);
        text += ',';
        if (series) text += CsvNumber(state.GraphArrDTF[i].Y);
        text += ',';
        if (series) text += CsvNumber(state.GraphArrErr[i].Y);
        text += '\n';
    }
    return text;
}

std::string HarmonicsCsvText(const TDTF03* engine) {
    std::string text = std::string(kHarmonicsCsvHeader) + '\n';
    if (!engine || engine->MaxHarmonic <= 0) return text;
    const size_t rows = std::min(engine->Harmonics.size(), static_cast<size_t>(engine->MaxHarmonic) + 1);
    for (size_t n = 0; n < rows; ++n) {
        const TDTFHarmonic& h = engine->Harmonics[n];
        // The phase as stored, in radians, whatever the engine's degree setting.
        text += std::to_string(n) + ',' + CsvNumber(h.An) + ',' + CsvNumber(h.Bn) + ',' + CsvNumber(h.Cn) + ',' +
                CsvNumber(h.Pn) + '\n';
    }
    return text;
}

std::string HarmonicsCsvName(const std::string& pointsFileName) {
    const std::string ext = textfile::ExtractFileExt(pointsFileName);
    if (textfile::LowerCase(ext) == kCsvExt)
        return pointsFileName.substr(0, pointsFileName.size() - ext.size()) + kHarmonicsCsvSuffix + ext;
    return pointsFileName + kHarmonicsCsvSuffix;
}

bool WriteTablesCsv(const TRunState& state, const std::string& fileName, bool askOverwrite) {
    if (state.ArrP.empty()) return false;
    const std::string names[2] = {fileName, HarmonicsCsvName(fileName)};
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
    for (int k = 0; k < 2; ++k) {
        bool written = false;
        try {
            const std::string text = k == 0 ? PointsCsvText(state) : HarmonicsCsvText(state.DTFEngine.get());
            written = filesave::WriteFileReplacing(names[k], text);
        } catch (const std::exception&) {
            written = false;  // a table too large for the memory left: nothing is written
        }
        if (!written) {
            MessageDlg(ExportSaveErrorMessage(names[k]), mtError, {mbOK}, 0);
            return false;
        }
    }
    return true;
}

void ExportTablesCsv(const TRunState& state) {
    TFileDialogParams dialog;  // a fresh dialog for this call: no initial name
    dialog.Filter = kTablesCsvFileFilter;
    if (!ExecuteSaveDialog(dialog)) return;
    WriteTablesCsv(state, textfile::WithExtension(dialog.FileName, kCsvExt));
}
