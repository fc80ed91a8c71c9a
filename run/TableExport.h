// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TableExport: the tables of the last run as two CSV files for spreadsheets and scripts: the
// points (i, x, y, series, error) and the harmonics (n, An, Bn, Cn, Pn in radians). UTF-8,
// LF line ends, one header row, "," between fields and "." as the decimal point whatever
// the locale; every number with the fewest digits that read back as the same Extended.

#include <string>

#include "platform/Extended.h"

struct TRunState;
class TDTF03;

// A number as the CSV files write it: shortest round-trip text, "." as decimal point.
std::string CsvNumber(Extended v);

// The files' texts. The series and error columns are empty unless the run's approximation
// was computed from the table the run state holds.
std::string PointsCsvText(const TRunState& state);
// The harmonics file has its rows only beside the table they were computed from (a run
// whose harmonics faulted keeps the previous table's harmonics): otherwise its header alone.
std::string HarmonicsCsvText(const TRunState& state);
std::string HarmonicsCsvText(const TDTF03* engine);

// The second file's name: "-harmonics" before the extension ".csv" (any letter case).
std::string HarmonicsCsvName(const std::string& pointsFileName);

// Writes both files: nothing without a table (no message, as the harmonics export without
// harmonics); the overwrite question for each file that exists (any answer but yes writes
// nothing); the export's error box when a file cannot be written. Each file is replaced
// only once its new content is complete. Harmonics of another table: the harmonics file
// gets its header alone, and an information box says why. True when both were written.
bool WriteTablesCsv(const TRunState& state, const std::string& fileName, bool askOverwrite = true);

// Without a table, says so in an information box and asks nothing. Otherwise asks for the
// first file's name in a save dialog made for this call, adds ".csv" unless the name has
// that extension in any letter case, then WriteTablesCsv.
void ExportTablesCsv(const TRunState& state);
