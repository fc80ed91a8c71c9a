// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The polynomial's texts: its evaluation and log messages, the coefficient file's dialog
// texts and messages, and the coefficient tools' messages.

#include "platform/PlatformTexts.h"

// Message of a failed evaluation (a text that is not a number, or an overflow or invalid
// operation in a term or in the sum).
inline constexpr const char* kPolynomialErrorMessage = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ ПОЛИНОМА:";
// What the P(X) field shows when the evaluation fails.
inline constexpr const char* kPolynomialErrorField = "ERROR";
// Log line of an empty list, and the start of the line of a list.
inline constexpr const char* kNoPolynomialLine = "Полином не задан";
inline constexpr const char* kCoefficientsLinePrefix = "Коэффициенты: ";

// The coefficient file.
inline constexpr const char* kCoeffFileFilter = "ListBox string files (*.lbx)|*.LBX";
inline constexpr const char* kNewCoeffListName = "Новый список коэффициентов";
inline constexpr const char* kCoeffFileExistsQuestion = kFileExistsQuestion;
// Followed by the path (and, for a save, kSaveFailureHint on the next line).
inline constexpr const char* kCoeffLoadErrorHead = "ОШИБКА ЗАГРУЗКИ КОЭФФИЦИЕНТОВ ИЗ ФАЙЛА:\r\n";
inline constexpr const char* kCoeffSaveErrorHead = "ОШИБКА СОХРАНЕНИЯ КОЭФФИЦИЕНТОВ В ФАЙЛ:\r\n";

// Message of an append with an empty field.
inline constexpr const char* kSetCoefficientFirstMessage = "Внаале установите значение коэффициента.";
