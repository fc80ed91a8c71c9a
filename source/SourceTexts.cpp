// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in SourceTexts.h.
#include "source/SourceTexts.h"

// Holds the Russian wording for refused formulas and data files as constant arrays, several of
// them pieces to be joined into one message. The heads end in CR LF so that what follows starts a
// new line, and the pieces carry their own spaces and full stops, so trimming one would run words
// together. constinit makes the compiler reject an initializer that is not constant, so the texts
// exist before any dynamic initialization.
constinit const char kFormulaErrorHead[] = "ОШИБКА В ФОРМУЛЕ:\r\n";
constinit const char kFormulaPositionPrefix[] = "Символ ";
constinit const char kFormulaEmpty[] = "Формула не задана.";
constinit const char kFormulaTooLongHead[] = "Формула длиннее ";
constinit const char kFormulaTooLongTail[] = " символов.";
constinit const char kFormulaTooDeep[] = "слишком много вложенных скобок, функций и знаков.";
constinit const char kFormulaExpectOperand[] = "ожидается число, X, pi, e, функция или \"(\".";
constinit const char kFormulaExpectOperatorOrEnd[] = "ожидается знак операции или конец формулы.";
constinit const char kFormulaExpectOperatorOrClose[] = "ожидается знак операции или \")\".";
constinit const char kFormulaExpectOperatorOrNext[] = "ожидается знак операции, \";\" или \")\".";
constinit const char kFormulaExpectOpenAfter[] = "ожидается \"(\" после имени функции ";
constinit const char kFormulaUnknownName[] = "неизвестное имя ";
constinit const char kFormulaNumberRange[] = "число вне допустимого диапазона.";
// The name goes between this piece and one of the four below: "функция " + "sin" + " требует 1
// аргумент.".
constinit const char kFormulaArgumentsHead[] = "функция ";
constinit const char kFormulaArgumentsOne[] = " требует 1 аргумент.";
constinit const char kFormulaArgumentsTwo[] = " требует 2 аргумента.";
constinit const char kFormulaArgumentsThree[] = " требует 3 аргумента.";
constinit const char kFormulaArgumentsTwoOrMore[] = " требует не меньше 2 аргументов.";
constinit const char kFormulaFaultHead[] = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ ФОРМУЛЫ:\r\n";
constinit const char kFormulaFaultAt[] = "Значение F(X) не определено при X = ";

constinit const char kDataLoadErrorHead[] = "ОШИБКА ЗАГРУЗКИ ДАННЫХ ИЗ ФАЙЛА:\r\n";
constinit const char kDataLinePrefix[] = "Строка ";
constinit const char kDataUnreadableLine[] = "не читается: ожидается одно число (Y) или два числа (X Y).";
constinit const char kDataColumnCount[] = "число столбцов не такое, как в первой строке данных: ";
constinit const char kDataOutOfStep[] = "X выпадает из равномерного шага по X.";
constinit const char kDataNotIncreasing[] = "X последней строки данных не больше X первой.";
constinit const char kDataTooFewPoints[] = "В файле меньше двух точек.";
// The limit is written into this text, unlike that of the formula's length, which is put between
// two pieces at run time.
constinit const char kDataTooManyPoints[] = "В файле больше 2147483647 точек.";
constinit const char kDataMemory[] = "Недостаточно памяти для таблицы из файла.";
constinit const char kDataOpenFailed[] = "Файл не открывается: ";
constinit const char kDataNoFile[] = "Файл данных не задан.";
