// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in PolyTexts.h.
#include "poly/PolyTexts.h"

#include "platform/PlatformTexts.h"

// Holds the wording of the polynomial and coefficient messages as constants that are ready before
// any code runs. Several are fragments to be joined with a path, a number or a typed text, so
// their spaces, quotes and line breaks are part of the layout.
constinit const char kPolynomialErrorMessage[] = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ ПОЛИНОМА:";
constinit const char kPolynomialErrorField[] = "ERROR";
constinit const char kNoPolynomialLine[] = "Полином не задан";
constinit const char kCoefficientsLinePrefix[] = "Коэффициенты: ";
constinit const char kCoeffFileFilter[] = "ListBox string files (*.lbx)|*.LBX";
constinit const char kNewCoeffListName[] = "Новый список коэффициентов";
constinit const char* const kCoeffFileExistsQuestion = kFileExistsQuestion;
// Ends with a line break so that the path appended to it starts on its own line.
constinit const char kCoeffLoadErrorHead[] = "ОШИБКА ЗАГРУЗКИ КОЭФФИЦИЕНТОВ ИЗ ФАЙЛА:\r\n";
constinit const char kCoeffSaveErrorHead[] = "ОШИБКА СОХРАНЕНИЯ КОЭФФИЦИЕНТОВ В ФАЙЛ:\r\n";
constinit const char kSetCoefficientFirstMessage[] = "Внаале установите значение коэффициента.";
constinit const char kPasteCoeffsMenuText[] = "Вставить список";
constinit const char kUndoCoeffsMenuText[] = "Отменить изменение списка";
constinit const char kClearCoeffsMenuText[] = "Очистить список";
constinit const char kPasteNoCoefficientsMessage[] =
    "В буфере обмена нет коэффициентов.\r\nКоэффициенты разделяются знаком \";\" или переводом строки.";
// The three pieces enclose the item's number and its text: item 3 with the text abc reads: Список
// не вставлен: элемент 3 ("abc") - не число.
constinit const char kPasteNotANumberHead[] = "Список не вставлен: элемент ";
constinit const char kPasteNotANumberText[] = " (\"";
constinit const char kPasteNotANumberTail[] = "\") - не число.";
constinit const char kPasteNoRoomMessage[] = "Список не вставлен: для него не хватает памяти.";
