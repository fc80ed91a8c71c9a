// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in AppTexts.h.
#include "app/AppTexts.h"

#include "platform/PlatformTexts.h"

// Holds the window's texts as arrays and pointer lists that constinit makes the compiler fill in,
// so they are ready before code runs that initialises other static objects. External linkage comes
// from the extern declarations in the included header; without that include these const objects
// would be private to this file and the users would not link. The lists are picked from by
// position, and the header declares them without a length, so their order and count have to be
// kept in step with the code by hand.
constinit const char kGraphPTitle[] = "График полинома Y = P(X)";
constinit const char kGraphITitle[] = "График DTF";
constinit const char kGraphDTitle[] = "График Y = Abs-ошибка аппроксимации";
// A dialog filter is a pair of parts split by a bar: the words shown, then the pattern the files
// must match.
constinit const char kGraphFileFilter[] = "Graphics files (*.jpg)|*.JPG";
constinit const char kGraphPngFileFilter[] = "PNG (*.png)|*.png";
constinit const char kMultiplierOverflowMessage[] = "Переполнение при операции с плавающей точкой.";
constinit const char kProgressTitle[] = "Аппроксимация рядом Фурье";
constinit const char kProgressHarmonicsStage[] = "Вычисление гармоник...";
constinit const char kProgressSeriesStage[] = "Вычисление ряда в точках таблицы...";
constinit const char kProgressPrepareStage[] = "Подготовка вычисления...";
constinit const char kProgressTabulateStage[] = "Табулирование полинома...";
constinit const char kProgressHandOverStage[] = "Передача результатов...";
constinit const char kProgressReportStage[] = "Вывод результатов...";
constinit const char kProgressConvergenceStage[] = "Сходимость ряда...";
// A pointer to the platform's own button text, not a copy, so the two cannot come to differ.
constinit const char* const kProgressCancelText = kCancelButtonText;
constinit const char kConvergenceMenuText[] = "Сходимость ряда и спектр...";
constinit const char kConvergenceWindowTitle[] = "Сходимость ряда Фурье";
constinit const char kSpectrumGraphTitle[] = "Спектр: lg Cn от n";
constinit const char kConvergenceGraphTitle[] = "Ошибки: lg от lg K";
constinit const char kHarmonicsChoiceLabel[] = "Гармоник в ряде K:";
// The harmonics spin box shows this word in place of its lowest value, 0.
constinit const char kAllHarmonicsItem[] = "все";
constinit const char kSeriesKindLabel[] = "Ряд:";
// An item's place is the index of its series kind: KindCombo adds kSeriesKindCount items from
// here, and kKindColors is ordered alike. A new kind needs an entry in both at the same place.
constinit const char* const kSeriesKindItems[] = {"частичная сумма S_K", "средние Фейера", "множители Ланцоша",
                                                  "приподнятый косинус"};
constinit const char kComparedKindLabel[] = "Рядом:";
constinit const char kGibbsPlotCheckText[] = "Выброс Гиббса от lg K";
constinit const char kGibbsGraphTitle[] = "Выброс Гиббса, %, от lg K";
constinit const char kExactButtonText[] = "Точные коэффициенты...";
constinit const char kExactWindowTitle[] = "Точные коэффициенты полинома";
constinit const char kExactGraphTitle[] = "lg |разность квадратуры и точного| от n";
// The five titles follow the columns of TExactModel::data: index, exact An and Bn, then the
// differences, computed minus exact.
constinit const char* const kExactColumnTitles[] = {"n", "An точный", "Bn точный", "An - точный", "Bn - точный"};
// Names in words the colours that kKindColors sets, so a colour changed there has to be renamed
// here.
constinit const char kConvergenceLegend[] =
    "Красный: макс.абс.ошибка, синий: ср.кв.ошибка; средние Фейера: оранжевый и зеленый; множители Ланцоша: "
    "лиловый и голубой; приподнятый косинус: коричневый и серый.";
constinit const char kUnsavedLogQuestion[] =
    "Журнал операций изменен вручную и не сохранен.\r\nСохранить его перед выходом?";
constinit const char kOpenSessionMenuText[] = "Открыть сеанс…";
constinit const char kSaveSessionMenuText[] = "Сохранить сеанс…";
constinit const char kPlayAnimationText[] = "Показать сборку ряда";
constinit const char kStopAnimationText[] = "Остановить показ";
constinit const char kSaveAnimationText[] = "Сохранить сборку ряда...";
// Two pairs, hence four parts: the GIF comes first and the numbered PNG frames second.
constinit const char kAnimationFileFilter[] = "GIF (*.gif)|*.gif|PNG, кадры по номерам (*.png)|*.png";
constinit const char kAnimationNoFramesMessage[] =
    "Нет кадров: сборка ряда показывается после расчёта, для K от 1 до M";
constinit const char kAnimationMemoryMessage[] = "Недостаточно памяти для кадров анимации";
constinit const char kSourceMenuText[] = "Источник таблицы...";
constinit const char kSourceWindowTitle[] = "Источник таблицы";
constinit const char kSourceCoefficientsText[] = "Список коэффициентов полинома P(X)";
constinit const char kSourceFormulaText[] = "Формула F(X):";
constinit const char kSourceDataText[] = "Файл данных:";
constinit const char kSourceExamplesLabel[] = "Примеры:";
constinit const char kSourceChooseDataText[] = "Выбрать...";
constinit const char kSourceDataHint[] =
    "Одна точка в строке: Y или X Y (через пробел, табуляцию или \";\"), X с равным шагом; # - комментарий.";
constinit const char kNoDataFileText[] = "(файл не выбран)";
// Several patterns of one pair are split by semicolons; the bar still divides the words from the
// patterns.
constinit const char kDataFileFilter[] = "Data files (*.txt *.dat *.csv)|*.txt;*.dat;*.csv|All files (*)|*";
constinit const char kSourceShownHead[] = "Таблица: ";
constinit const char kSourceShownCoefficients[] = "полином P(X)";
// The trailing space stands between the equals sign and the formula put after it.
constinit const char kSourceShownFormula[] = "F(X) = ";
constinit const char kSourceShownData[] = "файл ";
constinit const char kGraphFTitle[] = "График функции Y = F(X)";
constinit const char kGraphDataTitle[] = "График табличной функции Y(X)";
// Points at the three titles above, so a title is worded once.
constinit const char* const kGraphPTitles[] = {kGraphPTitle, kGraphFTitle, kGraphDataTitle};

constinit const char kExtensionLabel[] = "Ряд Фурье:";
constinit const char* const kExtensionItems[] = {"по периоду таблицы Xe - Xb",
                                                 "по косинусам: четное продолжение, период 2*(Xe - Xb)",
                                                 "по синусам: нечетное продолжение, период 2*(Xe - Xb)"};
// The wordings for cosines and sines open with a comma because they continue a line already begun.
constinit const char* const kExtensionShownTexts[] = {"", ", ряд по косинусам", ", ряд по синусам"};
constinit const char kSaveConvergenceCsvText[] = "Сохранить таблицу сходимости (CSV)…";
// The threshold is written out as words, so it has to be edited here if the one used to form the
// spectrum changes.
constinit const char kSpectrumEmptyText[] =
    "Спектр пуст: меньше двух гармоник n ≥ 1 с амплитудой выше порога 1E-12, который отсекает шум округления.";
constinit const char kSpectrumAxesNote[] = "X: n, Y: lg Cn";
constinit const char kConvergenceAxesNote[] = "X: lg K, Y: lg ошибки";
// The Gibbs figure is plotted in percent as it is, while the errors above go through lg; only X is
// logarithmic in both.
constinit const char kGibbsAxesNote[] = "X: lg K, Y: выброс Гиббса, %";
// Opens with a colon because DrawConvergence appends it directly to the short name of a kind.
constinit const char kLegendMaxText[] = ": макс.абс.ошибка";
constinit const char kLegendRmsText[] = ": ср.кв.ошибка";
