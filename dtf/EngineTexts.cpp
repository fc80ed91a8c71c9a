// SPDX-License-Identifier: GPL-3.0-or-later
// The texts declared in EngineTexts.h.
#include "dtf/EngineTexts.h"

// Fixed texts for the engine's dialogs and exceptions; the header's extern declarations give these
// const arrays the external linkage other files link against.
constinit const char kMsgBeginNotBelowEnd[] =
    "Начальное значение аргумента не может быть\r\nбольше или равно конечнонму значению...";
// Calculate shows this too when the stored interval is not increasing.
constinit const char kMsgEndNotAboveBegin[] =
    "Конечное значение аргумента не может быть\r\nМеньше или равно начальному значению...";
// Shown only if the sweep may replace the transform: mode not On, at most 2^28 harmonic-point
// pairs; otherwise bad_alloc is rethrown.
constinit const char kMsgHarmonicsWithoutTransform[] =
    "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ БЫСТРОГО ПРЕОБРАЗОВАНИЯ ФУРЬЕ.\r\nГармоники вычислены суммированием по точкам таблицы.";
constinit const char kMsgSeriesWithoutTransform[] =
    "НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ БЫСТРОГО ПРЕОБРАЗОВАНИЯ ФУРЬЕ.\r\nРяд вычислен суммированием по гармоникам.";
constinit const char kMsgIntervalTooLong[] =
    "Длина интервала аргумента (Xe - Xb) не может\r\nпревышать наибольшее значение числа...";
constinit const char kFaultOverflowText[] = "Floating point overflow";
constinit const char kFaultInvalidOpText[] = "Invalid floating point operation";
constinit const char kFaultZeroDivideText[] = "Floating point division by zero";
// FaultText returns this for a kind outside its three cases.
constinit const char kFaultOtherText[] = "Floating point error";
