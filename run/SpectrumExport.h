// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Export of the harmonics of the last run as a text file for outside spectral tools: the Lumenar
// and the Vexilor format. Both are Windows-1251 text, CR LF after
// every line, TAB between fields.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDTF03;

enum class TSpectrumFormat : uint8_t { Lumenar, Vexilor };

// The file's lines (UTF-8) for the engine's harmonics; dateText is line 4's date and time.
// Line 2 holds fileName with each control character (a line break, a tab) written as "?".
// The phase column is always in radians, as both formats declare it ("Phs(rad)").
std::vector<std::string> HarmonicsFileLines(const TDTF03& engine, TSpectrumFormat kind, const std::string& fileName,
                                            const std::string& dateText);

// The export's overwrite question and its error box, with the file's name (the CSV tables
// share them).
std::string ExportExistsQuestion(const std::string& fileName);
std::string ExportSaveErrorMessage(const std::string& fileName);

// Writes the file of that kind: nothing without harmonics (M <= 0); the overwrite question
// when the file exists (unless askOverwrite is false); the error box when writing fails.
// An existing file is replaced only once the new one is complete. True when written.
bool WriteHarmonicsFile(const TDTF03* engine, const std::string& fileName, TSpectrumFormat kind, bool askOverwrite = true);

// Asks for the file name in a save dialog made for this call, adds ".txt" unless the name
// has that extension in any letter case, then WriteHarmonicsFile.
void ExportHarmonics(const TDTF03* engine, TSpectrumFormat kind);

// The current date and time as the system writes them (short date, long time): the text
// of the source the front end installed (the toolkit's locale), "" without one; a fixed
// text once SetDateTimeTextOverride has been given one (for reproducible files).
std::string DateTimeNowText();
void SetDateTimeTextSource(std::function<std::string()> source);
void SetDateTimeTextOverride(const std::string* text);
