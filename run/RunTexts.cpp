// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in RunTexts.h.
#include "run/RunTexts.h"

#include "platform/PlatformTexts.h"

// Defines the fixed Russian and English wording that the run's messages, log reports, text and CSV
// files and session errors are built from. Many entries are fragments rather than whole sentences:
// a caller puts a number, name or path between a head and a tail, so leading and trailing spaces,
// brackets and line breaks belong to the result. The arrays of pointers are indexed by series kind
// and must keep one common order. Including RunTexts.h here matters to linking: a const object at
// namespace scope is internal to its file unless an earlier extern declaration has given it
// external linkage.
constinit const char kPointCountRangeHead[] = "НЕДОПУСТИМОЕ ЧИСЛО ТОЧЕК: ";
// The leading line break puts the rule under the number that the head ends with; 2147483647 is the
// largest value of a signed 32-bit integer.
constinit const char kPointCountRangeRule[] = "\r\nЧисло точек должно быть целым числом не больше 2147483647.";
constinit const char kPointCountMemoryHead[] = "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ ";
// The leading space separates the number from the word, since the head's own space stands before
// the number.
constinit const char kPointCountMemoryTail[] = " ТОЧЕК.\r\nУменьшите число точек.";
constinit const char kDTFFaultHead[] = "ОШИБКА ПРИ ВЫЧИСЛЕНИИ DTF:\r\n";
constinit const char kPolynomialTableTitle[] = "=== ТАБЛИЦА ЗНАЧЕНИЙ ПОЛИНОМА ===";
constinit const char kPolynomialStepLine[] = "    Шаг (по X) вычислений полинома = ";
constinit const char kTablePointLine[] = "    i - номер точки табличной функции";
constinit const char kPolynomialColumnsLine[] = "    Столбцы: i, Xi, Yi";
constinit const char kFunctionTableTitle[] = "=== ТАБЛИЦА ЗНАЧЕНИЙ ФУНКЦИИ ===";
constinit const char kFormulaTextLine[] = "    Функция F(X) = ";
constinit const char kFunctionStepLine[] = "    Шаг (по X) вычислений функции = ";
constinit const char kFunctionColumnsLine[] = "    Столбцы: i, Xi, F(Xi)";
constinit const char kDataTableTitle[] = "=== ТАБЛИЦА ДАННЫХ ИЗ ФАЙЛА ===";
constinit const char kDataFileLine[] = "    Файл данных: ";
constinit const char kDataPointCountText[] = ", точек: ";
constinit const char kDataStepLine[] = "    Шаг (по X) таблицы = ";
constinit const char kNoTableLine[] = "Таблица не задана";
constinit const char kHarmonicsTableTitle[] = "=== ТАБЛИЦА КОЭФФИЦИЕНТОВ РЯДА ФУРЬЕ ===";
constinit const char kHarmonicNumberLine[] = "    n - номер гармоники";
constinit const char kHarmonicsColumnsCnPn[] = "    Столбцы: n, Cn, Pn";
constinit const char kHarmonicsColumnsAnBn[] = "    Столбцы: n, An, Bn";
// The period is twice the table's interval because the table is continued by its mirror image:
// with Xb = 0 and Xe = 5 it is 10.
constinit const char kEvenExtensionLine[] = "    Ряд по косинусам: четное продолжение таблицы, период 2*(Xe - Xb)";
constinit const char kOddExtensionLine[] = "    Ряд по синусам: нечетное продолжение таблицы, период 2*(Xe - Xb)";
constinit const char kApproximationTableTitle[] = "=== ТАБЛИЦА АППРОКСИМАЦИИ РЯДОМ ФУРЬЕ ===";
constinit const char kApproximationColumnsLine[] = "    Столбцы: i, Xi, Yi, DTF-Yi, AbsError";
// The five labels from here to the relative error are padded so that "=" falls in column 23 of
// each; a reworded label needs its spaces counted again.
constinit const char kLargestErrorIndexLine[] = "Индекс макс.абс.ошиб. = ";
constinit const char kLargestErrorLine[] = "Макс.абс.ошибка       = ";
constinit const char kMeanErrorLine[] = "Средняя абс.ошибка    = ";
constinit const char kErrorRootLine[] = "Дисперсия абс.ошибки  = ";
constinit const char kRelativeErrorLine[] = "Прив.относит.ошибка   = ";
constinit const char kPercentSuffix[] = "(%)";
constinit const char kLogFileFilter[] = "Memo string files (*.txt)|*.TXT";
// Shares the platform's question instead of holding a copy, so a change of wording there shows
// here too. The second const makes the pointer itself constant.
constinit const char* const kLogFileExistsQuestion = kFileExistsQuestion;
constinit const char kLogSaveErrorHead[] = "ОШИБКА СОХРАНЕНИЯ ЖУРНАЛА В ФАЙЛ:\r\n";
constinit const char kSpectrumVexilorTitleLine[] = "// СПЕКТР(Cn,Pn) Vexilor";
constinit const char kSpectrumLumenarTitleLine[] = "// СПЕКТР(Cn,Pn) Lumenar";
constinit const char kSpectrumFileLine[] = "// ФАЙЛ : ";
constinit const char kSpectrumVersionLine[] = "// СПЕКТР Ver 1.01.";
constinit const char kSpectrumSavedLine[] = "// ФАЙЛ СОХРАНЕН : ";
constinit const char kSpectrumXBeginLine[] = "// XB ";
constinit const char kSpectrumXEndLine[] = "// XE ";
constinit const char kSpectrumVexilorColumnsLine[] = "// Колонки :  Num,  Amp,  Phs(rad)";
// Unlike the Vexilor line, this one names no number column, so the two column lines cannot be
// interchanged.
constinit const char kSpectrumLumenarColumnsLine[] = "// Колонки : Amp,  Phs(rad)";
constinit const char kSpectrumEndLine[] = "// КОНЕЦ";
constinit const char kSpectrumFileFilter[] = "Spectr files (*.txt)|*.TXT";
constinit const char kSpectrumExistsHead[] = "Уже существует файл с именем:\r\n";
constinit const char kSpectrumExistsTail[] = "\r\nЗаменить его на новый?";
constinit const char kSpectrumSaveErrorHead[] = "Ошибка при сохранении файла: \r\n";
constinit const char kTablesCsvFileFilter[] = "CSV files (*.csv)|*.csv";
constinit const char kPointsCsvHeader[] = "i,x,y,series,error";
constinit const char kHarmonicsCsvHeader[] = "n,An,Bn,Cn,Pn_rad";
// Holds no extension, so ".csv" has to come after it in a file name.
constinit const char kHarmonicsCsvSuffix[] = "-harmonics";
constinit const char kTablesCsvNoTableMessage[] = "НЕТ ТАБЛИЦЫ ДЛЯ СОХРАНЕНИЯ.\r\nСначала вычислите DTF.";
constinit const char kHarmonicsOfAnotherTableMessage[] =
    "ГАРМОНИКИ ОТНОСЯТСЯ К ДРУГОЙ ТАБЛИЦЕ.\r\nФайл гармоник записан без строк: вычислите DTF для этой таблицы.";
constinit const char kPartialSumLineHead[] = "    Аппроксимация частичной суммой ряда, гармоник K = ";
constinit const char kFejerLineHead[] = "    Аппроксимация средними Фейера, гармоник K = ";
constinit const char kLanczosLineHead[] = "    Аппроксимация сигма-множителями Ланцоша, гармоник K = ";
constinit const char kCosineLineHead[] = "    Аппроксимация приподнятым косинусом, гармоник K = ";
// The order is partial sums, Fejér, Lanczos, raised cosine, as in the three other arrays by kind
// below. A new kind needs an entry at the same position in all four; the header declares them
// without a size, so the compiler cannot report a short one to their users.
constinit const char* const kSeriesKindLineHeads[] = {kPartialSumLineHead, kFejerLineHead, kLanczosLineHead,
                                                      kCosineLineHead};
constinit const char kHarmonicsOfMText[] = " из M = ";
constinit const char kHarmonicsAskedHead[] = " (задано K = ";
constinit const char kHarmonicsAskedTail[] = ")";
constinit const char kRatesHead[] = "Наклон lg ошибки по lg K (K = ";
constinit const char kRatesRangeSeparator[] = " ... ";
constinit const char kRatesMaxText[] = "): макс. ";
constinit const char kRatesRmsText[] = "; ср.кв. ";
constinit const char kRatesFejerText[] = "; Фейер: макс. ";
// These entries open with ";" because they continue a line in which another kind's rates already
// stand.
constinit const char* const kSeriesKindRatesTexts[] = {"; S_K: макс. ", kRatesFejerText, "; Ланцош: макс. ",
                                                       "; косинус: макс. "};
// These entries open with ")" because they close the bracket that kRatesHead opens. With Lanczos
// first, K from 8 to 256 gives "(K = 8 ... 256): Ланцош: макс. ".
constinit const char* const kSeriesKindLeadingRatesTexts[] = {kRatesMaxText, "): Фейер: макс. ",
                                                              "): Ланцош: макс. ", "): косинус: макс. "};
constinit const char kGibbsHead[] = "Выброс Гиббса при K = ";
constinit const char* const kSeriesKindShortNames[] = {"S_K", "Фейер", "Ланцош", "косинус"};
constinit const char kGibbsPercentText[] = " %";
constinit const char kNoRateText[] = "—";
// The adjacent literals join into one line of 13 columns, so the comma that ends a piece must stay
// or two names would merge. The error pairs of the four kinds come first, then their four Gibbs
// percentages, both in the order of the kinds.
constinit const char kConvergenceCsvHeader[] =
    "K,max_abs_error,rms_error,fejer_max_abs_error,fejer_rms_error,lanczos_max_abs_error,lanczos_rms_error,"
    "cosine_max_abs_error,cosine_rms_error,gibbs_percent,fejer_gibbs_percent,lanczos_gibbs_percent,"
    "cosine_gibbs_percent";
constinit const char kExactCsvHeader[] = "n,An_exact,Bn_exact,An,Bn,An_difference,Bn_difference";
constinit const char kExactNotPolynomialMessage[] =
    "ТОЧНЫЕ КОЭФФИЦИЕНТЫ ИЗВЕСТНЫ ТОЛЬКО ДЛЯ ПОЛИНОМА P(X).\r\nВычислите DTF по списку коэффициентов.";
constinit const char kSessionFileFilter[] = "DTF Approx sessions (*.dtfs)|*.dtfs|All files (*)|*";
// The session texts are std::string objects without constinit, so nothing guarantees that they are
// built before another file's static objects. Read them after start-up, not from a static
// initialiser.
const std::string kSessionSaveErrorHead = "ОШИБКА СОХРАНЕНИЯ СЕАНСА В ФАЙЛ:\r\n";
const std::string kSessionLoadErrorHead = "ОШИБКА ЗАГРУЗКИ СЕАНСА ИЗ ФАЙЛА:\r\n";
const std::string kSessionForeignText = "Это не файл сеанса DTF Approx.";
const std::string kSessionLineText = "Строка ";
const std::string kSessionUnknownLineText = "непонятная строка ";
const std::string kSessionRepeatedText = " задано второй раз.";
const std::string kSessionBadValueHead = "значение ";
const std::string kSessionBadValueTail = " не подходит для ";
const std::string kSessionMissingText = "Нет строки ";
const std::string kSessionUnreadableText = "Файл не прочитан: ";
