// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's and the run's texts: graph titles, message boxes, the log reports' lines,
// the progress window and the harmonics file. Texts that end in a colon or a space are
// followed by a value; the functions that build those messages are beside their code.

#include "platform/PlatformTexts.h"

// ---- The window ----
inline constexpr const char* kGraphPTitle = "График полинома Y = P(X)";
inline constexpr const char* kGraphITitle = "График DTF";
inline constexpr const char* kGraphDTitle = "График Y = Abs-ошибка аппроксимации";
inline constexpr const char* kGraphFileFilter = "Graphics files (*.jpg)|*.JPG";
// The PNG pictures of the graphs' context menus.
inline constexpr const char* kGraphPngFileFilter = "PNG (*.png)|*.png";
// Shown when a multiple of pi or e leaves the range of the numbers.
inline constexpr const char* kMultiplierOverflowMessage = "Переполнение при операции с плавающей точкой.";

// ---- The run's guards ----
// "НЕДОПУСТИМОЕ ЧИСЛО ТОЧЕК: <Nx>" and the rule on the next line.
inline constexpr const char* kPointCountRangeHead = "НЕДОПУСТИМОЕ ЧИСЛО ТОЧЕК: ";
inline constexpr const char* kPointCountRangeRule = "\r\nЧисло точек должно быть целым числом не больше 2147483647.";
// "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ <N> ТОЧЕК." and the advice on the next line.
inline constexpr const char* kPointCountMemoryHead = "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ ";
inline constexpr const char* kPointCountMemoryTail = " ТОЧЕК.\r\nУменьшите число точек.";
// Followed by the text of the floating-point fault.
inline constexpr const char* kDTFFaultHead = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ DTF:\r\n";

// ---- The log reports ----
inline constexpr const char* kPolynomialTableTitle = "=== ТАБЛИЦА ЗНАЧЕНИЙ ПОЛИНОМА ===";
inline constexpr const char* kPolynomialStepLine = "    Шаг (по X) вычислений полинома = ";
inline constexpr const char* kTablePointLine = "    i - номер точки табличной функции";
inline constexpr const char* kPolynomialColumnsLine = "    Столбцы: i, Xi, Yi";

inline constexpr const char* kHarmonicsTableTitle = "=== ТАБЛИЦА КОЭФФИЦИЕНТОВ РЯДА ФУРЬЕ ===";
inline constexpr const char* kHarmonicNumberLine = "    n - номер гармоники";
inline constexpr const char* kHarmonicsColumnsCnPn = "    Столбцы: n, Cn, Pn";
inline constexpr const char* kHarmonicsColumnsAnBn = "    Столбцы: n, An, Bn";

inline constexpr const char* kApproximationTableTitle = "=== ТАБЛИЦА АППРОКСИМАЦИИ РЯДОМ ФУРЬЕ ===";
inline constexpr const char* kApproximationColumnsLine = "    Столбцы: i, Xi, Yi, DTF-Yi, AbsError";
inline constexpr const char* kLargestErrorIndexLine = "Индекс макс.абс.ошиб. = ";
inline constexpr const char* kLargestErrorLine = "Макс.абс.ошибка       = ";
inline constexpr const char* kMeanErrorLine = "Средняя абс.ошибка    = ";
inline constexpr const char* kErrorRootLine = "Дисперсия абс.ошибки  = ";
inline constexpr const char* kRelativeErrorLine = "Прив.относит.ошибка   = ";
inline constexpr const char* kPercentSuffix = "(%)";

// ---- The log file ----
inline constexpr const char* kLogFileFilter = "Memo string files (*.txt)|*.TXT";
inline constexpr const char* kLogFileExistsQuestion = kFileExistsQuestion;
// Followed by the path, then kSaveFailureHint on the next line.
inline constexpr const char* kLogSaveErrorHead = "ОШИБКА СОХРАНЕНИЯ ЖУРНАЛА В ФАЙЛ:\r\n";

// ---- The progress window ----
inline constexpr const char* kProgressTitle = "Аппроксимация рядом Фурье";
inline constexpr const char* kProgressHarmonicsStage = "Вычисление гармоник...";
inline constexpr const char* kProgressSeriesStage = "Вычисление ряда в точках таблицы...";
inline constexpr const char* kProgressPrepareStage = "Подготовка вычисления...";
inline constexpr const char* kProgressTabulateStage = "Табулирование полинома...";
inline constexpr const char* kProgressHandOverStage = "Передача результатов...";
inline constexpr const char* kProgressReportStage = "Вывод результатов...";
inline constexpr const char* kProgressCancelText = kCancelButtonText;

// ---- The harmonics (spectrum) file ----
inline constexpr const char* kSpectrumVexilorTitleLine = "// СПЕКТР(Cn,Pn) Vexilor";
inline constexpr const char* kSpectrumLumenarTitleLine = "// СПЕКТР(Cn,Pn) Lumenar";
inline constexpr const char* kSpectrumFileLine = "// ФАЙЛ : ";
inline constexpr const char* kSpectrumVersionLine = "// СПЕКТР Ver 1.01.";
inline constexpr const char* kSpectrumSavedLine = "// ФАЙЛ СОХРАНЕН : ";
inline constexpr const char* kSpectrumXBeginLine = "// XB ";
inline constexpr const char* kSpectrumXEndLine = "// XE ";
inline constexpr const char* kSpectrumVexilorColumnsLine = "// Колонки :  Num,  Amp,  Phs(rad)";
inline constexpr const char* kSpectrumLumenarColumnsLine = "// Колонки : Amp,  Phs(rad)";
inline constexpr const char* kSpectrumEndLine = "// КОНЕЦ";
inline constexpr const char* kSpectrumFileFilter = "Spectr files (*.txt)|*.TXT";
// "Уже существует файл с именем:\r\n<name>\r\nЗаменить его на новый?"
inline constexpr const char* kSpectrumExistsHead = "Уже существует файл с именем:\r\n";
inline constexpr const char* kSpectrumExistsTail = "\r\nЗаменить его на новый?";
// Followed by the name.
inline constexpr const char* kSpectrumSaveErrorHead = "Ошибка при сохранении файла: \r\n";

// ---- The tables as CSV files (the overwrite question and the error box are the harmonics
// file's) ----
inline constexpr const char* kTablesCsvFileFilter = "CSV files (*.csv)|*.csv";
inline constexpr const char* kPointsCsvHeader = "i,x,y,series,error";
inline constexpr const char* kHarmonicsCsvHeader = "n,An,Bn,Cn,Pn_rad";
inline constexpr const char* kHarmonicsCsvSuffix = "-harmonics";
// Shown instead of the save dialog while there is no table to save.
inline constexpr const char* kTablesCsvNoTableMessage = "НЕТ ТАБЛИЦЫ ДЛЯ СОХРАНЕНИЯ.\r\nСначала вычислите DTF.";

// ---- The series with the first K harmonics and the convergence window ----
// "    Аппроксимация частичной суммой ряда, гармоник K = <K> из M = <M>", with Fejér's means
// the other head; a K above M adds " (задано K = <K>)".
inline constexpr const char* kPartialSumLineHead = "    Аппроксимация частичной суммой ряда, гармоник K = ";
inline constexpr const char* kFejerLineHead = "    Аппроксимация средними Фейера, гармоник K = ";
inline constexpr const char* kHarmonicsOfMText = " из M = ";
inline constexpr const char* kHarmonicsAskedHead = " (задано K = ";
inline constexpr const char* kHarmonicsAskedTail = ")";
inline constexpr const char* kConvergenceMenuText = "Сходимость ряда и спектр...";
inline constexpr const char* kConvergenceWindowTitle = "Сходимость ряда Фурье";
inline constexpr const char* kSpectrumGraphTitle = "Спектр: lg Cn от n";
inline constexpr const char* kConvergenceGraphTitle = "Ошибки: lg от lg K";
inline constexpr const char* kHarmonicsChoiceLabel = "Гармоник в ряде K:";
inline constexpr const char* kAllHarmonicsItem = "все";
inline constexpr const char* kFejerCheckText = "Средние Фейера";
// "Наклон lg ошибки по lg K (K = 8 ... 256): макс. -1,00; ср.кв. -1,50" and the same two
// of Fejér's means when they are shown.
inline constexpr const char* kRatesHead = "Наклон lg ошибки по lg K (K = ";
inline constexpr const char* kRatesRangeSeparator = " ... ";
inline constexpr const char* kRatesMaxText = "): макс. ";
inline constexpr const char* kRatesRmsText = "; ср.кв. ";
inline constexpr const char* kRatesFejerText = "; Фейер: макс. ";
inline constexpr const char* kNoRateText = "—";
inline constexpr const char* kConvergenceLegend =
    "Красный: макс.абс.ошибка, синий: ср.кв.ошибка; средние Фейера: оранжевый и зеленый.";
inline constexpr const char* kConvergenceCsvHeader = "K,max_abs_error,rms_error,fejer_max_abs_error,fejer_rms_error";
