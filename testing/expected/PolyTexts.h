// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the polynomial and the coefficient file as the tests expect them: typed here
// once, never taken from the code under test, so that a changed text fails the tests that show
// it. Texts ending in a colon or a space are followed by a value, as in the program.

#include <string>

namespace expected {

// ---- The polynomial and the coefficient file ----
inline const std::string kPolynomialFault = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ ПОЛИНОМА:";
inline const std::string kPolynomialErrorField = "ERROR";
inline const std::string kNoPolynomial = "Полином не задан";
inline const std::string kCoefficientsLine = "Коэффициенты: ";
inline const std::string kNewCoeffListName = "Новый список коэффициентов";
inline const std::string kCoeffFileFilter = "ListBox string files (*.lbx)|*.LBX";
inline const std::string kSetCoefficientFirst = "Внаале установите значение коэффициента.";
inline const std::string kCoeffLoadError = "ОШИБКА ЗАГРУЗКИ КОЭФФИЦИЕНТОВ ИЗ ФАЙЛА:\r\n";
inline const std::string kCoeffSaveError = "ОШИБКА СОХРАНЕНИЯ КОЭФФИЦИЕНТОВ В ФАЙЛ:\r\n";

// ---- The list's own menu and the paste of a list ----
inline const std::string kPasteCoeffsMenu = "Вставить список";
inline const std::string kUndoCoeffsMenu = "Отменить изменение списка";
inline const std::string kClearCoeffsMenu = "Очистить список";
inline const std::string kPasteNoCoefficients =
    "В буфере обмена нет коэффициентов.\r\nКоэффициенты разделяются знаком \";\" или переводом строки.";
inline const std::string kPasteNoRoom = "Список не вставлен: для него не хватает памяти.";
inline std::string PasteNotANumber(const std::string& item, const std::string& text) {
    return "Список не вставлен: элемент " + item + " (\"" + text + "\") - не число.";
}

}  // namespace expected
