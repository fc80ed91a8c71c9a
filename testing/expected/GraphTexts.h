// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the graph panel as the tests expect them: typed here once, never taken from the
// code under test, so that a changed text fails the tests that show it. Texts ending in a
// colon or a space are followed by a value, as in the program.

#include <string>

namespace expected {

// ---- The graph ----
inline const std::string kGraphFirstCaption = "Панель ZudodEZa1 для отображения табличных функций";
inline const std::string kGraphXRange = "TGraphXY : Функция с инверсным\r\nили очень малым диапазоном по X.";
inline const std::string kGraphNoArray = "TGraphXY : Массив функции не задан";
inline const std::string kGraphZeroScale = "TGraphXY : По одной из осей нулевой масштаб";
inline const std::string kGraphBadScales = "TGraphXY : Неправильные масштабы по осям";
inline const std::string kGraphFewPoints = "TGraphXY : Чило точек функции меньше двух";
inline const std::string kGraphCannotDraw = "TGraphXY : не могу прорисовать график";
// FitScales' boxes: "<title>:\r\n", then one of these.
inline const std::string kPlotCancelled = "Построение графика отменено...";
// The animated GIF's reasons for not writing a file.
inline const std::string kGifNoFrames = "Анимация не содержит ни одного кадра";
inline const std::string kGifFrameSize = "Кадры анимации должны быть одного размера, не больше 65535 точек";
inline const std::string kGifDelay = "Задержка кадра анимации вне диапазона 0 … 65535 сотых секунды";
inline const std::string kGifLoops = "Число повторов анимации вне диапазона 0 … 65535";
inline const std::string kNoPlotPoints = "Массив точек графика не задан\r\n" + kPlotCancelled;
inline const std::string kOnePlotPoint = "Чило точек графика меньше двух\r\n" + kPlotCancelled;
inline const std::string kInvertedPlotRange = "График с инверсным диапазоном по X\r\n" + kPlotCancelled;
inline const std::string kXLimited =
    "Выполено ограничение диапозона по Х\r\nВсе значения вне диапозона показаны\r\nв граничных точках.";
inline const std::string kYLimited =
    "Выполено ограничение диапозона по Y\r\nВсе значения вне диапозона показаны\r\nограничены до 1E4000";
// The picture's context menu.
inline const std::string kMenuCopyGraph = "Копировать график";
inline const std::string kMenuSavePng = "Сохранить график как PNG…";
inline const std::string kMenuSavePng2 = "Сохранить график как PNG (×2)…";

}  // namespace expected
