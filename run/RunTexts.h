// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's texts: its guards' messages, the log reports' lines, the log file, the harmonics
// file, the CSV tables and the series choice's lines. Texts that end in a colon or a space
// are followed by a value; the functions that build those messages are beside their code.
// Defined in RunTexts.cpp: include this header only where a text is shown.

#include <string>

// ---- The run's guards ----
// "НЕДОПУСТИМОЕ ЧИСЛО ТОЧЕК: <Nx>" and the rule on the next line.
extern const char kPointCountRangeHead[];
extern const char kPointCountRangeRule[];
// "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ <N> ТОЧЕК." and the advice on the next line.
extern const char kPointCountMemoryHead[];
extern const char kPointCountMemoryTail[];
// Followed by the text of the floating-point fault.
extern const char kDTFFaultHead[];

// ---- The log reports ----
extern const char kPolynomialTableTitle[];
extern const char kPolynomialStepLine[];
extern const char kTablePointLine[];
extern const char kPolynomialColumnsLine[];
// The head of a table made by a formula or read from a data file, and the line of a run
// that made no table from them.
extern const char kFunctionTableTitle[];
extern const char kFormulaTextLine[];
extern const char kFunctionStepLine[];
extern const char kFunctionColumnsLine[];
extern const char kDataTableTitle[];
// "    Файл данных: <name>, точек: <N>"
extern const char kDataFileLine[];
extern const char kDataPointCountText[];
extern const char kDataStepLine[];
extern const char kNoTableLine[];

extern const char kHarmonicsTableTitle[];
extern const char kHarmonicNumberLine[];
extern const char kHarmonicsColumnsCnPn[];
extern const char kHarmonicsColumnsAnBn[];
// The line of a half-range series in the harmonics table's head.
extern const char kEvenExtensionLine[];
extern const char kOddExtensionLine[];

extern const char kApproximationTableTitle[];
extern const char kApproximationColumnsLine[];
extern const char kLargestErrorIndexLine[];
extern const char kLargestErrorLine[];
extern const char kMeanErrorLine[];
extern const char kErrorRootLine[];
extern const char kRelativeErrorLine[];
extern const char kPercentSuffix[];

// ---- The log file ----
extern const char kLogFileFilter[];
extern const char* const kLogFileExistsQuestion;
// Followed by the path, then kSaveFailureHint on the next line.
extern const char kLogSaveErrorHead[];

// ---- The harmonics (spectrum) file ----
extern const char kSpectrumVexilorTitleLine[];
extern const char kSpectrumLumenarTitleLine[];
extern const char kSpectrumFileLine[];
extern const char kSpectrumVersionLine[];
extern const char kSpectrumSavedLine[];
extern const char kSpectrumXBeginLine[];
extern const char kSpectrumXEndLine[];
extern const char kSpectrumVexilorColumnsLine[];
extern const char kSpectrumLumenarColumnsLine[];
extern const char kSpectrumEndLine[];
extern const char kSpectrumFileFilter[];
// "Уже существует файл с именем:\r\n<name>\r\nЗаменить его на новый?"
extern const char kSpectrumExistsHead[];
extern const char kSpectrumExistsTail[];
// Followed by the name.
extern const char kSpectrumSaveErrorHead[];

// ---- The tables as CSV files (the overwrite question and the error box are the harmonics
// file's) ----
extern const char kTablesCsvFileFilter[];
extern const char kPointsCsvHeader[];
extern const char kHarmonicsCsvHeader[];
extern const char kHarmonicsCsvSuffix[];
// Shown instead of the save dialog while there is no table to save.
extern const char kTablesCsvNoTableMessage[];
// Shown after the tables were saved with the harmonics file empty of rows: the engine's
// harmonics are those of an earlier table.
extern const char kHarmonicsOfAnotherTableMessage[];

// ---- The series with the first K harmonics and the convergence window ----
// "    Аппроксимация частичной суммой ряда, гармоник K = <K> из M = <M>", with Fejér's means
// the other head; a K above M adds " (задано K = <K>)".
extern const char kPartialSumLineHead[];
extern const char kFejerLineHead[];
extern const char kLanczosLineHead[];
extern const char kCosineLineHead[];
// The head of each series kind's line, in the order of the kinds.
extern const char* const kSeriesKindLineHeads[];
extern const char kHarmonicsOfMText[];
extern const char kHarmonicsAskedHead[];
extern const char kHarmonicsAskedTail[];
// "Наклон lg ошибки по lg K (K = 8 ... 256): макс. -1,00; ср.кв. -1,50" and the same two
// of Fejér's means when they are shown.
extern const char kRatesHead[];
extern const char kRatesRangeSeparator[];
extern const char kRatesMaxText[];
extern const char kRatesRmsText[];
extern const char kRatesFejerText[];
// The rates of each kind after the first kind's own, in the order of the kinds; and those
// of the kind shown first (the partial sums': "): макс. ").
extern const char* const kSeriesKindRatesTexts[];
extern const char* const kSeriesKindLeadingRatesTexts[];
// "Выброс Гиббса при K = 49: S_K 8,96 %; Фейер 0,00 %": the Gibbs figure of the kinds shown.
extern const char kGibbsHead[];
extern const char* const kSeriesKindShortNames[];
extern const char kGibbsPercentText[];
extern const char kNoRateText[];
extern const char kConvergenceCsvHeader[];
// The exact coefficients' CSV, and the information instead of its save dialog when the last
// run's table was not the polynomial's.
extern const char kExactCsvHeader[];
extern const char kExactNotPolynomialMessage[];
// The session file (run/SessionFile.h): the heads of the messages (followed by the path;
// the load's with a line of the reason), and the reasons.
extern const char kSessionFileFilter[];
extern const std::string kSessionSaveErrorHead;
extern const std::string kSessionLoadErrorHead;
extern const std::string kSessionForeignText;
extern const std::string kSessionLineText;        // followed by the line's number and ": "
extern const std::string kSessionUnknownLineText; // followed by the line in quotes
extern const std::string kSessionRepeatedText;    // after the key in quotes
extern const std::string kSessionBadValueHead;    // the value in quotes, the tail, the key in quotes
extern const std::string kSessionBadValueTail;
extern const std::string kSessionMissingText;     // followed by the key in quotes
extern const std::string kSessionUnreadableText;  // followed by the system's description
