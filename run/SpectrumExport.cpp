// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/SpectrumExport.h"

#include <functional>
#include <optional>
#include <utility>

#include "run/RunTexts.h"
#include "dtf/FourierEngine.h"
#include "numtext/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/TextFile.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;
using enum TModalResult;

namespace {

// An engaged override wins over the source, even when its text is empty, because DateTimeNowText
// tests the optional and not the string.
std::optional<std::string> gDateTimeOverride;
std::function<std::string()> gDateTimeSource;

// Phase in radians whatever the engine's degree setting: the column is declared "Phs(rad)".
Extended PhaseRadians(const TDTF03& engine, uint32_t n) {
    // Reads the stored Pn directly. An index past the stored harmonics gives 0, so the row still
    // gets its phase field.
    return n < engine.Harmonics.size() ? engine.Harmonics[n].Pn : 0;
}

// The file's path as its header line shows it: a line break or another control character
// in a name would end the line, and the rest would no longer start with "//".
std::string NameForHeaderLine(const std::string& fileName) {
    std::string name = fileName;
    // The cast matters where char is signed: bytes of a UTF-8 letter would be negative there,
    // compare below 0x20 and turn into "?".
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return name;
}

}  // namespace

std::vector<std::string> HarmonicsFileLines(const TDTF03& engine, TSpectrumFormat kind, const std::string& fileName,
                                            const std::string& dateText) {
    const bool vexilor = kind == TSpectrumFormat::Vexilor;
    const int32_t m = engine.MaxHarmonic;
    std::vector<std::string> lines;
    // Eight head lines, m + 1 rows (n = 0 to m inclusive) and two closing lines: m = 3 gives 14.
    // Adding a line here means raising the 11 to keep the reservation exact.
    lines.reserve(static_cast<size_t>(m) + 11);
    lines.push_back(vexilor ? kSpectrumVexilorTitleLine : kSpectrumLumenarTitleLine);
    lines.push_back(kSpectrumFileLine + NameForHeaderLine(fileName));
    lines.push_back(kSpectrumVersionLine);
    lines.push_back(kSpectrumSavedLine + dateText);
    lines.push_back(kSpectrumXBeginLine + FloatToStr(engine.XBegin));
    lines.push_back(kSpectrumXEndLine + FloatToStr(engine.XEnd));
    lines.push_back(vexilor ? kSpectrumVexilorColumnsLine : kSpectrumLumenarColumnsLine);
    lines.push_back("//");
    for (int32_t n = 0; n <= m; ++n) {
        const auto un = static_cast<uint32_t>(n);
        std::string line;
        // Only Vexilor rows carry n as a first field; in a Lumenar row the harmonic's number
        // follows from its position.
        if (vexilor) line = IntToStr(n) + "\t";
        line += FloatToStr(engine.GetCn(un));
        line += '\t';
        line += FloatToStr(PhaseRadians(engine, un));
        lines.push_back(std::move(line));
    }
    lines.push_back("// ");
    lines.push_back(kSpectrumEndLine);
    return lines;
}

std::string ExportExistsQuestion(const std::string& fileName) {
    return kSpectrumExistsHead + fileName + kSpectrumExistsTail;
}

std::string ExportSaveErrorMessage(const std::string& fileName) { return kSpectrumSaveErrorHead + fileName; }

bool WriteHarmonicsFile(const TDTF03* engine, const std::string& fileName, TSpectrumFormat kind, bool askOverwrite) {
    // Returns without a box, as a declined overwrite does, so false alone does not mean that
    // writing failed.
    if (!engine || engine->MaxHarmonic <= 0) return false;
    if (askOverwrite && textfile::FileExists(fileName)) {
        if (MessageDlg(ExportExistsQuestion(fileName), mtInformation, {mbYes, mbNo}, 0) != mrYes) return false;
    }
    bool written = false;
    try {
        // The whole text is built and converted before the write starts, so an exception from
        // either step leaves an existing file untouched.
        const std::string bytes =
            textfile::LinesToCp1251Text(HarmonicsFileLines(*engine, kind, fileName, DateTimeNowText()));
        written = filesave::WriteFileReplacing(fileName, bytes);
    } catch (const std::exception&) {
        written = false;  // the lines built so far are dropped
    }
    // Reached both by a write that returned false and by a caught exception, so either shows one
    // box.
    if (!written) MessageDlg(ExportSaveErrorMessage(fileName), mtError, {mbOK}, 0);
    return written;
}

void ExportHarmonics(const TDTF03* engine, TSpectrumFormat kind) {
    const std::string ext = ".txt";
    TFileDialogParams dialog;  // a fresh dialog for this call: no initial name
    dialog.Filter = kSpectrumFileFilter;
    if (!ExecuteSaveDialog(dialog)) return;
    // The extension is added before the overwrite check, so the question concerns the final name:
    // "a" is checked as "a.txt". The result can be dropped because WriteHarmonicsFile shows its
    // own error box.
    WriteHarmonicsFile(engine, textfile::WithExtension(dialog.FileName, ext), kind);
}

std::string DateTimeNowText() {
    if (gDateTimeOverride) return *gDateTimeOverride;
    // Calling an empty std::function would throw, hence the test.
    return gDateTimeSource ? gDateTimeSource() : std::string();
}

void SetDateTimeTextSource(std::function<std::string()> source) { gDateTimeSource = std::move(source); }

void SetDateTimeTextOverride(const std::string* text) {
    // The text is copied, so the caller's string may go away afterwards; null returns control to
    // the installed source.
    if (text)
        gDateTimeOverride = *text;
    else
        gDateTimeOverride.reset();
}
