// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the formula F(X) and the data file as the tests expect them: typed here once,
// never taken from the code under test, so that a changed text fails the tests that show it.
// Texts ending in a colon or a space are followed by a value, as in the program.

#include <string>

namespace expected {

// ---- The formula ----
inline const std::string kFormulaError = "ОШИБКА В ФОРМУЛЕ:\r\n";
inline const std::string kFormulaAt = "Символ ";
inline const std::string kFormulaEmpty = "Формула не задана.";
inline const std::string kFormulaTooLong = "Формула длиннее 10000 символов.";
inline const std::string kFormulaTooDeep = "слишком много вложенных скобок, функций и знаков.";
inline const std::string kExpectOperand = "ожидается число, X, pi, e, функция или \"(\".";
inline const std::string kExpectOperatorOrEnd = "ожидается знак операции или конец формулы.";
inline const std::string kExpectOperatorOrClose = "ожидается знак операции или \")\".";
inline const std::string kExpectOperatorOrNext = "ожидается знак операции, \";\" или \")\".";
inline const std::string kExpectOpenAfter = "ожидается \"(\" после имени функции ";
inline const std::string kUnknownName = "неизвестное имя ";
inline const std::string kNumberRange = "число вне допустимого диапазона.";
inline const std::string kFunction = "функция ";
inline const std::string kArgumentsOne = " требует 1 аргумент.";
inline const std::string kArgumentsTwo = " требует 2 аргумента.";
inline const std::string kArgumentsThree = " требует 3 аргумента.";
inline const std::string kArgumentsTwoOrMore = " требует не меньше 2 аргументов.";
inline const std::string kFormulaFault = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ ФОРМУЛЫ:\r\nЗначение F(X) не определено при X = ";

// ---- The data file ----
inline const std::string kDataLoadError = "ОШИБКА ЗАГРУЗКИ ДАННЫХ ИЗ ФАЙЛА:\r\n";
inline const std::string kDataLine = "Строка ";
inline const std::string kDataUnreadable = "не читается: ожидается одно число (Y) или два числа (X Y).";
inline const std::string kDataColumns = "число столбцов не такое, как в первой строке данных: ";
inline const std::string kDataOutOfStep = "X выпадает из равномерного шага по X.";
inline const std::string kDataNotIncreasing = "X последней строки данных не больше X первой.";
inline const std::string kDataTooFew = "В файле меньше двух точек.";
inline const std::string kDataMemory = "Недостаточно памяти для таблицы из файла.";
inline const std::string kDataOpenFailed = "Файл не открывается: ";
inline const std::string kDataNoFile = "Файл данных не задан.";

}  // namespace expected
