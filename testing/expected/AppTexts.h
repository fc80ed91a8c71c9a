// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the window, the run, the log reports, the harmonics file and the CSV tables as
// the tests expect them: typed here once, never taken from the code under test, so that a
// changed text fails the tests that show it. Texts ending in a colon or a space are followed
// by a value, as in the program.

#include <string>

#include "testing/expected/EngineTexts.h"

namespace expected {

// ---- The window and the run ----
inline const std::string kGraphPTitle = "График полинома Y = P(X)";
inline const std::string kGraphITitle = "График DTF";
inline const std::string kGraphDTitle = "График Y = Abs-ошибка аппроксимации";
inline const std::string kMultiplierOverflow = "Переполнение при операции с плавающей точкой.";
inline const std::string kPointCountRange = "НЕДОПУСТИМОЕ ЧИСЛО ТОЧЕК: ";
inline const std::string kPointCountRule = "\r\nЧисло точек должно быть целым числом не больше 2147483647.";
inline const std::string kPointCountMemory = "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ ";
inline const std::string kPointCountMemoryEnd = " ТОЧЕК.\r\nУменьшите число точек.";
inline const std::string kDTFFault = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ DTF:\r\n";
inline const std::string kDTFOverflow = kDTFFault + kOverflowFault;
inline const std::string kLogSaveError = "ОШИБКА СОХРАНЕНИЯ ЖУРНАЛА В ФАЙЛ:\r\n";
inline const std::string kProgressHarmonicsStage = "Вычисление гармоник...";
inline const std::string kProgressSeriesStage = "Вычисление ряда в точках таблицы...";
inline const std::string kProgressPrepareStage = "Подготовка вычисления...";
inline const std::string kProgressTabulateStage = "Табулирование полинома...";
inline const std::string kProgressHandOverStage = "Передача результатов...";
inline const std::string kProgressReportStage = "Вывод результатов...";
inline const std::string kProgressConvergenceStage = "Сходимость ряда...";

// The messages with a value in them.
inline std::string PointCountRangeMessage(const std::string& n) { return kPointCountRange + n + kPointCountRule; }
inline std::string PointCountMemoryMessage(const std::string& n) {
    return kPointCountMemory + n + kPointCountMemoryEnd;
}

// ---- The log reports: the fixed lines (a line with a value starts with its label) ----
inline const std::string kPolynomialTableTitle = "=== ТАБЛИЦА ЗНАЧЕНИЙ ПОЛИНОМА ===";
inline const std::string kPolynomialStep = "    Шаг (по X) вычислений полинома = ";
inline const std::string kTablePointLine = "    i - номер точки табличной функции";
inline const std::string kPolynomialColumns = "    Столбцы: i, Xi, Yi";
inline const std::string kHarmonicsTableTitle = "=== ТАБЛИЦА КОЭФФИЦИЕНТОВ РЯДА ФУРЬЕ ===";
inline const std::string kHarmonicNumberLine = "    n - номер гармоники";
inline const std::string kHarmonicsColumnsCnPn = "    Столбцы: n, Cn, Pn";
inline const std::string kHarmonicsColumnsAnBn = "    Столбцы: n, An, Bn";
inline const std::string kApproximationTableTitle = "=== ТАБЛИЦА АППРОКСИМАЦИИ РЯДОМ ФУРЬЕ ===";
inline const std::string kApproximationColumns = "    Столбцы: i, Xi, Yi, DTF-Yi, AbsError";
inline const std::string kLargestErrorIndex = "Индекс макс.абс.ошиб. = ";
inline const std::string kLargestError = "Макс.абс.ошибка       = ";
inline const std::string kMeanError = "Средняя абс.ошибка    = ";
inline const std::string kErrorRoot = "Дисперсия абс.ошибки  = ";
inline const std::string kRelativeError = "Прив.относит.ошибка   = ";

// ---- The harmonics file ----
inline const std::string kSpectrumLumenarTitle = "// СПЕКТР(Cn,Pn) Lumenar";
inline const std::string kSpectrumVexilorTitle = "// СПЕКТР(Cn,Pn) Vexilor";
inline const std::string kSpectrumLumenarColumns = "// Колонки : Amp,  Phs(rad)";
inline const std::string kSpectrumVexilorColumns = "// Колонки :  Num,  Amp,  Phs(rad)";
inline const std::string kSpectrumFile = "// ФАЙЛ : ";
inline const std::string kSpectrumVersion = "// СПЕКТР Ver 1.01.";
inline const std::string kSpectrumSaved = "// ФАЙЛ СОХРАНЕН : ";
inline const std::string kSpectrumEnd = "// КОНЕЦ";
inline const std::string kSpectrumExists = "Уже существует файл с именем:\r\n";
inline const std::string kSpectrumExistsEnd = "\r\nЗаменить его на новый?";
inline const std::string kSpectrumSaveError = "Ошибка при сохранении файла: \r\n";

// ---- The tables as CSV files and the PNG pictures ----
inline const std::string kMenuTablesCsv = "Сохранить таблицы в CSV…";
inline const std::string kUnsavedLogQuestion =
    "Журнал операций изменен вручную и не сохранен.\r\nСохранить его перед выходом?";
inline const std::string kMenuOpenSession = "Открыть сеанс…";
inline const std::string kMenuSaveSession = "Сохранить сеанс…";
inline const std::string kSessionFilter = "DTF Approx sessions (*.dtfs)|*.dtfs|All files (*)|*";
inline const std::string kSessionSaveError = "ОШИБКА СОХРАНЕНИЯ СЕАНСА В ФАЙЛ:\r\n";
inline const std::string kSessionLoadError = "ОШИБКА ЗАГРУЗКИ СЕАНСА ИЗ ФАЙЛА:\r\n";
inline const std::string kSessionForeign = "Это не файл сеанса DTF Approx.";
inline const std::string kTablesCsvFilter = "CSV files (*.csv)|*.csv";
inline const std::string kPointsCsvHeader = "i,x,y,series,error";
inline const std::string kHarmonicsCsvHeader = "n,An,Bn,Cn,Pn_rad";
inline const std::string kTablesCsvNoTable = "НЕТ ТАБЛИЦЫ ДЛЯ СОХРАНЕНИЯ.\r\nСначала вычислите DTF.";
inline const std::string kHarmonicsOfAnotherTableMessage =
    "ГАРМОНИКИ ОТНОСЯТСЯ К ДРУГОЙ ТАБЛИЦЕ.\r\nФайл гармоник записан без строк: вычислите DTF для этой таблицы.";
inline const std::string kGraphPngFilter = "PNG (*.png)|*.png";

// ---- The series building up ----
inline const std::string kPlayAnimation = "Показать сборку ряда";
inline const std::string kStopAnimation = "Остановить показ";
inline const std::string kSaveAnimation = "Сохранить сборку ряда...";
inline const std::string kAnimationFilter = "GIF (*.gif)|*.gif|PNG, кадры по номерам (*.png)|*.png";
inline const std::string kAnimationNoFrames = "Нет кадров: сборка ряда показывается после расчёта, для K от 1 до M";
inline const std::string kAnimationMemory = "Недостаточно памяти для кадров анимации";

// A message as dtf-batch writes it on one line: each line break becomes " / ".
inline std::string OneLine(std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 3))
        text.replace(at, 2, " / ");
    return text;
}

}  // namespace expected
