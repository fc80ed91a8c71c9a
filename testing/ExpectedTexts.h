// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own texts as the tests expect them: typed here once, never taken from the
// code under test, so that a changed text fails the tests that show it. Texts ending in a
// colon or a space are followed by a value, as in the program.

#include <string>
#include <vector>

namespace expected {

// ---- Message boxes and file dialogs of the toolkit seam ----
inline const std::string kErrorBoxTitle = "Ошибка";
inline const std::string kInformationBoxTitle = "Информация";
inline const std::string kYesButton = "Да";
inline const std::string kNoButton = "Нет";
inline const std::string kOkButton = "OK";
inline const std::string kCancelButton = "Отмена";
// The break is the two-character "\r\n", not a bare "\n". OneLine replaces the pair only, so a
// text typed with "\n" alone would stay on two lines there and would not equal a text that has the
// pair.
inline const std::string kFileExistsQuestion = "Указанный Файл уже существует.\r\nЗаменить его на новый?";
// The log's memo: the box of a long log made ready for editing, and its memory message.
inline const std::string kLogFillTitle = "Журнал операций";
inline const std::string kLogFillText = "Подготовка журнала к правке...";
inline const std::string kLogMemoryMessage =
    "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ПРАВКИ ЖУРНАЛА.\r\nОчистите журнал или уменьшите число точек.";
inline const std::string kSaveFailureHint =
    "Возможно диск переполнен или защищен.\r\nПроверьте также права доступа ...";

// ---- The calculator and the edit fields ----
inline const std::string kNotANumber = "НЕ МОГУ ПРЕОБРАЗОВАТЬ В ЦИФРУ";
inline const std::string kCalcAddFault = "Ошибка вычисления при суммировании";
inline const std::string kCalcSubtractFault = "Ошибка вычисления при вычитании";
inline const std::string kCalcMultiplyFault = "Ошибка вычисления при умножении";
inline const std::string kCalcDivideFault = "Ошибка вычисления при делении";
inline const std::string kCalcFunctionFault = "Ошибка вычисления функции";
// The calculator's function list, in index order.
inline const std::vector<const char*> kCalcFunctionItems = {
    " Квадрат (Op1)", " Корень (Op1) ",    " Power (Op1, Op2)", " Exp (Op1)",       " Ln (Op1)",    " Log2 (Op1)",
    " Log10 (Op1)",   " 20 * Log10 (Op1)", " DegToRad  (Op1) ", " RadToDeg (Op1)",  " Sin (Op1)",   "  ArcSin (Op1)",
    " Cos (Op1)",     " ArcCos (Op1)",     " Tan (Op1)",        " ArcTan (Op1)",    " CoTan (Op1)", " ArcCoTan (Op1)",
    " Sec (Op1)",     " ArcSec (Op1)",     " SinH (Op1)",       " ArcSinH (Op1)",   " CosH (Op1)",  " ArcCosH (Op1)",
    " TanH (Op1)",    " ArcTanH (Op1)",    " CoTanH (Op1)",     " ArcCoTanH (Op1)", " SecH (Op1)",  " ArcSecH (Op1)",
};

// ---- The engine ----
inline const std::string kBeginNotBelowEnd =
    "Начальное значение аргумента не может быть\r\nбольше или равно конечнонму значению...";
// This text and kBeginNotBelowEnd both name equality as a fault, so Xb = Xe fits either wording. A
// test with equal ends has to say which of the two it expects.
inline const std::string kEndNotAboveBegin =
    "Конечное значение аргумента не может быть\r\nМеньше или равно начальному значению...";
inline const std::string kIntervalTooLong =
    "Длина интервала аргумента (Xe - Xb) не может\r\nпревышать наибольшее значение числа...";
// kDTFOverflow is built from this text, so a change here also changes what is expected of the DTF
// message.
inline const std::string kOverflowFault = "Floating point overflow";

// ---- The graph ----
inline const std::string kGraphFirstCaption = "Панель ZudodEZa1 для отображения табличных функций";
// The texts that start with "TGraphXY : " carry a space before the colon as well as after it, and
// the comparison depends on both.
inline const std::string kGraphXRange = "TGraphXY : Функция с инверсным\r\nили очень малым диапазоном по X.";
inline const std::string kGraphNoArray = "TGraphXY : Массив функции не задан";
inline const std::string kGraphZeroScale = "TGraphXY : По одной из осей нулевой масштаб";
inline const std::string kGraphBadScales = "TGraphXY : Неправильные масштабы по осям";
inline const std::string kGraphFewPoints = "TGraphXY : Чило точек функции меньше двух";
inline const std::string kGraphCannotDraw = "TGraphXY : не могу прорисовать график";
// FitScales' boxes: "<title>:\r\n", then one of these.
inline const std::string kPlotCancelled = "Построение графика отменено...";
// kPlotCancelled has to stay defined above this line. These strings are built at program start in
// order of definition, so a part defined later would still be unconstructed when it is joined
// here.
inline const std::string kNoPlotPoints = "Массив точек графика не задан\r\n" + kPlotCancelled;
// Two lines: the reason, then the shared kPlotCancelled. kNoPlotPoints and kInvertedPlotRange end
// the same way, so editing that one constant changes all three expectations.
inline const std::string kOnePlotPoint = "Чило точек графика меньше двух\r\n" + kPlotCancelled;
inline const std::string kInvertedPlotRange = "График с инверсным диапазоном по X\r\n" + kPlotCancelled;
// Unlike the three texts above, this one does not end in kPlotCancelled: it tells of values shown
// at the boundary points, not of a cancelled plot.
inline const std::string kXLimited =
    "Выполено ограничение диапозона по Х\r\nВсе значения вне диапозона показаны\r\nв граничных точках.";
inline const std::string kYLimited =
    "Выполено ограничение диапозона по Y\r\nВсе значения вне диапозона показаны\r\nограничены до 1E4000";
// The picture's context menu.
inline const std::string kMenuCopyGraph = "Копировать график";
// The text ends in the single character "…", not in three dots as the progress stages do. The two
// look alike on screen but compare as different strings.
inline const std::string kMenuSavePng = "Сохранить график как PNG…";
// The factor is written with the multiplication sign "×", not with the letter x.
inline const std::string kMenuSavePng2 = "Сохранить график как PNG (×2)…";

// ---- The polynomial and the coefficient file ----
inline const std::string kPolynomialFault = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ ПОЛИНОМА:";
inline const std::string kPolynomialErrorField = "ERROR";
inline const std::string kNoPolynomial = "Полином не задан";
inline const std::string kCoefficientsLine = "Коэффициенты: ";
inline const std::string kNewCoeffListName = "Новый список коэффициентов";
// The part before "|" is the label shown to the user and the part after it is the pattern. The
// label has the extension in lower case and the pattern in upper case, and an exact comparison
// sees the difference.
inline const std::string kCoeffFileFilter = "ListBox string files (*.lbx)|*.LBX";
inline const std::string kSetCoefficientFirst = "Внаале установите значение коэффициента.";
// The closing "\r\n" puts the reason that follows on a line of its own, so a test appends the
// reason directly, without another break.
inline const std::string kCoeffLoadError = "ОШИБКА ЗАГРУЗКИ КОЭФФИЦИЕНТОВ ИЗ ФАЙЛА:\r\n";
inline const std::string kCoeffSaveError = "ОШИБКА СОХРАНЕНИЯ КОЭФФИЦИЕНТОВ В ФАЙЛ:\r\n";

// ---- The window and the run ----
inline const std::string kGraphPTitle = "График полинома Y = P(X)";
inline const std::string kGraphITitle = "График DTF";
inline const std::string kGraphDTitle = "График Y = Abs-ошибка аппроксимации";
inline const std::string kMultiplierOverflow = "Переполнение при операции с плавающей точкой.";
// First part of a message that PointCountRangeMessage completes: the number goes straight after
// the trailing space, and kPointCountRule begins with the line break that ends the number's line.
inline const std::string kPointCountRange = "НЕДОПУСТИМОЕ ЧИСЛО ТОЧЕК: ";
// 2147483647 is the largest value of a signed 32-bit integer. The limit is typed out here as text,
// so it does not follow a change of the number type.
inline const std::string kPointCountRule = "\r\nЧисло точек должно быть целым числом не больше 2147483647.";
inline const std::string kPointCountMemory = "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ ";
inline const std::string kPointCountMemoryEnd = " ТОЧЕК.\r\nУменьшите число точек.";
inline const std::string kDTFFault = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ DTF:\r\n";
// The joined text is "ОШИБКА ПРИ ВЫЧИСЛЕНИИ DTF:", a line break and "Floating point overflow".
// Both parts must be defined earlier in this header, as they are joined during initialization.
inline const std::string kDTFOverflow = kDTFFault + kOverflowFault;
inline const std::string kLogSaveError = "ОШИБКА СОХРАНЕНИЯ ЖУРНАЛА В ФАЙЛ:\r\n";
inline const std::string kProgressHarmonicsStage = "Вычисление гармоник...";
inline const std::string kProgressSeriesStage = "Вычисление ряда в точках таблицы...";
inline const std::string kProgressPrepareStage = "Подготовка вычисления...";
inline const std::string kProgressTabulateStage = "Табулирование полинома...";
inline const std::string kProgressHandOverStage = "Передача результатов...";
inline const std::string kProgressReportStage = "Вывод результатов...";

// The messages with a value in them.
inline std::string PointCountRangeMessage(const std::string& n) { return kPointCountRange + n + kPointCountRule; }
// The number comes in as text, so the caller decides its form. For "500" the first line reads
// "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ 500 ТОЧЕК." and the advice follows on the second; the spaces
// around the number belong to the two constants.
inline std::string PointCountMemoryMessage(const std::string& n) {
    return kPointCountMemory + n + kPointCountMemoryEnd;
}

// ---- The log reports: the fixed lines (a line with a value starts with its label) ----
inline const std::string kPolynomialTableTitle = "=== ТАБЛИЦА ЗНАЧЕНИЙ ПОЛИНОМА ===";
// The four leading spaces are part of the line, as in the other indented report lines. A search
// for the start of a line must include them.
inline const std::string kPolynomialStep = "    Шаг (по X) вычислений полинома = ";
inline const std::string kTablePointLine = "    i - номер точки табличной функции";
inline const std::string kPolynomialColumns = "    Столбцы: i, Xi, Yi";
inline const std::string kHarmonicsTableTitle = "=== ТАБЛИЦА КОЭФФИЦИЕНТОВ РЯДА ФУРЬЕ ===";
inline const std::string kHarmonicNumberLine = "    n - номер гармоники";
inline const std::string kHarmonicsColumnsCnPn = "    Столбцы: n, Cn, Pn";
inline const std::string kHarmonicsColumnsAnBn = "    Столбцы: n, An, Bn";
inline const std::string kApproximationTableTitle = "=== ТАБЛИЦА АППРОКСИМАЦИИ РЯДОМ ФУРЬЕ ===";
inline const std::string kApproximationColumns = "    Столбцы: i, Xi, Yi, DTF-Yi, AbsError";
// In this label and the four below it the padding puts "=" in the 23rd column, so the values line
// up in the log. A reworded label needs its spaces counted again.
inline const std::string kLargestErrorIndex = "Индекс макс.абс.ошиб. = ";
inline const std::string kLargestError = "Макс.абс.ошибка       = ";
inline const std::string kMeanError = "Средняя абс.ошибка    = ";
inline const std::string kErrorRoot = "Дисперсия абс.ошибки  = ";
inline const std::string kRelativeError = "Прив.относит.ошибка   = ";

// ---- The harmonics file ----
inline const std::string kSpectrumLumenarTitle = "// СПЕКТР(Cn,Pn) Lumenar";
inline const std::string kSpectrumVexilorTitle = "// СПЕКТР(Cn,Pn) Vexilor";
inline const std::string kSpectrumLumenarColumns = "// Колонки : Amp,  Phs(rad)";
// Here two spaces follow the colon, while kSpectrumLumenarColumns has one. This layout also has
// the Num column in front of Amp and Phs.
inline const std::string kSpectrumVexilorColumns = "// Колонки :  Num,  Amp,  Phs(rad)";
inline const std::string kSpectrumFile = "// ФАЙЛ : ";
inline const std::string kSpectrumVersion = "// СПЕКТР Ver 1.01.";
inline const std::string kSpectrumSaved = "// ФАЙЛ СОХРАНЕН : ";
inline const std::string kSpectrumEnd = "// КОНЕЦ";
// The file name goes between this text and kSpectrumExistsEnd. The break at the end of this one
// and the break at the start of the other leave the name alone on the middle line.
inline const std::string kSpectrumExists = "Уже существует файл с именем:\r\n";
inline const std::string kSpectrumExistsEnd = "\r\nЗаменить его на новый?";
// A space stands before the line break, so OneLine turns the end of this text into a colon, two
// spaces, a slash and a space.
inline const std::string kSpectrumSaveError = "Ошибка при сохранении файла: \r\n";

// ---- The tables as CSV files and the PNG pictures ----
inline const std::string kMenuTablesCsv = "Сохранить таблицы в CSV…";
inline const std::string kTablesCsvFilter = "CSV files (*.csv)|*.csv";
// The CSV headers have no space after the commas, unlike the column lines of the log reports, so
// the two kinds cannot share a constant.
inline const std::string kPointsCsvHeader = "i,x,y,series,error";
inline const std::string kHarmonicsCsvHeader = "n,An,Bn,Cn,Pn_rad";
inline const std::string kTablesCsvNoTable = "НЕТ ТАБЛИЦЫ ДЛЯ СОХРАНЕНИЯ.\r\nСначала вычислите DTF.";
inline const std::string kGraphPngFilter = "PNG (*.png)|*.png";

// A message as dtf-batch writes it on one line: each line break becomes " / ".
inline std::string OneLine(std::string text) {
    // The search goes on 3 characters further because " / " is that long, which puts it just past
    // the inserted text. Two breaks in a row are both replaced: "a\r\n\r\nb" becomes "a / \r\nb"
    // and then "a /  / b".
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 3))
        text.replace(at, 2, " / ");
    return text;
}

}  // namespace expected
