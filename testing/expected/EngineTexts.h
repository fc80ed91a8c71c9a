// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the Fourier engine as the tests expect them: typed here once, never taken from
// the code under test, so that a changed text fails the tests that show it. Texts ending in a
// colon or a space are followed by a value, as in the program.

#include <string>

namespace expected {

// ---- The engine ----
inline const std::string kBeginNotBelowEnd =
    "Начальное значение аргумента не может быть\r\nбольше или равно конечнонму значению...";
inline const std::string kEndNotAboveBegin =
    "Конечное значение аргумента не может быть\r\nМеньше или равно начальному значению...";
inline const std::string kIntervalTooLong =
    "Длина интервала аргумента (Xe - Xb) не может\r\nпревышать наибольшее значение числа...";
inline const std::string kHarmonicsWithoutTransform =
    "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ БЫСТРОГО ПРЕОБРАЗОВАНИЯ ФУРЬЕ.\r\nГармоники вычислены суммированием по точкам таблицы.";
inline const std::string kSeriesWithoutTransform =
    "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ БЫСТРОГО ПРЕОБРАЗОВАНИЯ ФУРЬЕ.\r\nРяд вычислен суммированием по гармоникам.";
inline const std::string kOverflowFault = "Floating point overflow";

}  // namespace expected
