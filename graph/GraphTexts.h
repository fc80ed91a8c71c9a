// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graph's texts: the caption of an empty panel, its message boxes and the picture's
// context menu. The boxes of
// FitScales start with the graph's title and a colon on a line of their own.

inline constexpr const char* kGraphFirstCaption = "Панель ZudodEZa1 для отображения табличных функций";

// The picture's context menu.
inline constexpr const char* kMenuCopyGraph = "Копировать график";
inline constexpr const char* kMenuSavePng = "Сохранить график как PNG…";
inline constexpr const char* kMenuSavePng2 = "Сохранить график как PNG (×2)…";

inline constexpr const char* kMsgXRange = "TGraphXY : Функция с инверсным\r\nили очень малым диапазоном по X.";
inline constexpr const char* kMsgYScale = "GraphXY : Не могу вычислить масштаб для оси Y";
inline constexpr const char* kMsgXGrid = "TGraphXY : Функция с нулевым диапазоном по X";
inline constexpr const char* kMsgYGrid = "TGraphXY : Функция с нулевым диапазоном по Y";
inline constexpr const char* kMsgNoArray = "TGraphXY : Массив функции не задан";
inline constexpr const char* kMsgZeroScale = "TGraphXY : По одной из осей нулевой масштаб";
inline constexpr const char* kMsgBadScales = "TGraphXY : Неправильные масштабы по осям";
inline constexpr const char* kMsgFewPoints = "TGraphXY : Чило точек функции меньше двух";
inline constexpr const char* kMsgCannotDraw = "TGraphXY : не могу прорисовать график";

// FitScales: after the title line, one of these, then (for the first three) kMsgPlotCancelled.
inline constexpr const char* kMsgNoPlotPoints = "Массив точек графика не задан\r\n";
inline constexpr const char* kMsgOnePlotPoint = "Чило точек графика меньше двух\r\n";
inline constexpr const char* kMsgInvertedPlotRange = "График с инверсным диапазоном по X\r\n";
inline constexpr const char* kMsgPlotCancelled = "Построение графика отменено...";
inline constexpr const char* kMsgXLimited =
    "Выполено ограничение диапозона по Х\r\n"
    "Все значения вне диапозона показаны\r\n"
    "в граничных точках.";
// Followed by the limit as FloatToStr writes it.
inline constexpr const char* kMsgYLimited =
    "Выполено ограничение диапозона по Y\r\n"
    "Все значения вне диапозона показаны\r\n"
    "ограничены до ";
