// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in AppTexts.h.
#include "app/AppTexts.h"

#include "platform/PlatformTexts.h"

constinit const char kGraphPTitle[] = "График полинома Y = P(X)";
constinit const char kGraphITitle[] = "График DTF";
constinit const char kGraphDTitle[] = "График Y = Abs-ошибка аппроксимации";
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
constinit const char* const kProgressCancelText = kCancelButtonText;
constinit const char kConvergenceMenuText[] = "Сходимость ряда и спектр...";
constinit const char kConvergenceWindowTitle[] = "Сходимость ряда Фурье";
constinit const char kSpectrumGraphTitle[] = "Спектр: lg Cn от n";
constinit const char kConvergenceGraphTitle[] = "Ошибки: lg от lg K";
constinit const char kHarmonicsChoiceLabel[] = "Гармоник в ряде K:";
constinit const char kAllHarmonicsItem[] = "все";
constinit const char kFejerCheckText[] = "Средние Фейера";
constinit const char kConvergenceLegend[] =
    "Красный: макс.абс.ошибка, синий: ср.кв.ошибка; средние Фейера: оранжевый и зеленый.";
