// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in GraphTexts.h.
#include "graph/GraphTexts.h"

// Stores the graph's Russian texts as constant arrays that other sources reach through extern
// declarations. Including the header is essential: without its extern, a const array at namespace
// scope has internal linkage and the linker would not find it. constinit guarantees that the
// arrays exist before any dynamic initialisation, so even a static object's constructor may read
// them.
constinit const char kGraphFirstCaption[] = "Панель ZudodEZa1 для отображения табличных функций";
constinit const char kMenuCopyGraph[] = "Копировать график";
constinit const char kMenuSavePng[] = "Сохранить график как PNG…";
constinit const char kMenuSavePng2[] = "Сохранить график как PNG (×2)…";
constinit const char kMsgXRange[] = "TGraphXY : Функция с инверсным\r\nили очень малым диапазоном по X.";
constinit const char kMsgYScale[] = "GraphXY : Не могу вычислить масштаб для оси Y";
constinit const char kMsgXGrid[] = "TGraphXY : Функция с нулевым диапазоном по X";
constinit const char kMsgYGrid[] = "TGraphXY : Функция с нулевым диапазоном по Y";
constinit const char kMsgNoArray[] = "TGraphXY : Массив функции не задан";
constinit const char kMsgZeroScale[] = "TGraphXY : По одной из осей нулевой масштаб";
constinit const char kMsgBadScales[] = "TGraphXY : Неправильные масштабы по осям";
constinit const char kMsgFewPoints[] = "TGraphXY : Чило точек функции меньше двух";
constinit const char kMsgCannotDraw[] = "TGraphXY : не могу прорисовать график";
// The closing line break lets the next text joined to this one start on its own line; the two
// texts below end the same way.
constinit const char kMsgNoPlotPoints[] = "Массив точек графика не задан\r\n";
constinit const char kMsgOnePlotPoint[] = "Чило точек графика меньше двух\r\n";
constinit const char kMsgInvertedPlotRange[] = "График с инверсным диапазоном по X\r\n";
constinit const char kMsgPlotCancelled[] = "Построение графика отменено...";
constinit const char kMsgXLimited[] =
    "Выполено ограничение диапозона по Х\r\n"
    "Все значения вне диапозона показаны\r\n"
    "в граничных точках.";
// Ends in a space, not a line break, because the limit continues this line.
constinit const char kMsgYLimited[] =
    "Выполено ограничение диапозона по Y\r\n"
    "Все значения вне диапозона показаны\r\n"
    "ограничены до ";
constinit const char kMsgGifNoFrames[] = "Анимация не содержит ни одного кадра";
constinit const char kMsgGifFrameSize[] = "Кадры анимации должны быть одного размера, не больше 65535 точек";
// The bounds are typed into the text, so a changed limit needs a changed text too; 65535
// hundredths are 655.35 seconds.
constinit const char kMsgGifDelay[] = "Задержка кадра анимации вне диапазона 0 … 65535 сотых секунды";
constinit const char kMsgGifLoops[] = "Число повторов анимации вне диапазона 0 … 65535";
constinit const char kMsgGifEncoder[] = "Ошибка записи GIF: ";
