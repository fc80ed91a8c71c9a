// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the table's own source as the tests expect them: the head of the log's table
// for a formula and a data file, the source window's controls and the menu bar's line of the
// source in force. Typed here once, never taken from the code under test.

#include <string>

namespace expected {

// ---- The log: the head of the table ----
inline const std::string kFunctionTableTitle = "=== ТАБЛИЦА ЗНАЧЕНИЙ ФУНКЦИИ ===";
inline const std::string kFormulaTextLine = "    Функция F(X) = ";
inline const std::string kFunctionStep = "    Шаг (по X) вычислений функции = ";
inline const std::string kFunctionColumns = "    Столбцы: i, Xi, F(Xi)";
inline const std::string kDataTableTitle = "=== ТАБЛИЦА ДАННЫХ ИЗ ФАЙЛА ===";
inline const std::string kDataFileLine = "    Файл данных: ";  // then the name, kDataPointCount and N
inline const std::string kDataPointCount = ", точек: ";
inline const std::string kDataStep = "    Шаг (по X) таблицы = ";
inline const std::string kNoTable = "Таблица не задана";

// ---- The source window and the menu bar ----
inline const std::string kSourceMenuItem = "Источник таблицы...";
inline const std::string kSourceWindowTitle = "Источник таблицы";
inline const std::string kSourceShownCoefficients = "Таблица: полином P(X)";
inline const std::string kSourceShownFormula = "Таблица: F(X) = ";  // then the formula
inline const std::string kSourceShownData = "Таблица: файл ";     // then the file's name
inline const std::string kNoDataFile = "(файл не выбран)";
inline const std::string kGraphFTitle = "График функции Y = F(X)";
inline const std::string kGraphDataTitle = "График табличной функции Y(X)";

}  // namespace expected
