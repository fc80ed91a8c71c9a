// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Fourier engine's own texts: its message boxes and the texts of its floating-point
// faults (shown after the run's fault message).

inline constexpr const char* kMsgBeginNotBelowEnd =
    "Начальное значение аргумента не может быть\r\nбольше или равно конечнонму значению...";
inline constexpr const char* kMsgEndNotAboveBegin =
    "Конечное значение аргумента не может быть\r\nМеньше или равно начальному значению...";
inline constexpr const char* kMsgIntervalTooLong =
    "Длина интервала аргумента (Xe - Xb) не может\r\nпревышать наибольшее значение числа...";

inline constexpr const char* kFaultOverflowText = "Floating point overflow";
inline constexpr const char* kFaultInvalidOpText = "Invalid floating point operation";
inline constexpr const char* kFaultZeroDivideText = "Floating point division by zero";
inline constexpr const char* kFaultOtherText = "Floating point error";
